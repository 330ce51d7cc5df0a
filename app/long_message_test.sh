#!/usr/bin/env bash
# Started on a file name of 100,000 characters, the shipped program under
# openbox says that it cannot open it in a box that fits the screen, the
# whole message in a text area that scrolls; the key closes the box (run
# once with Return, once with Escape) and the program goes on with a new
# book. Run on a screen of 1280x1024 and on one of 800x600.
# Usage: long_message_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--drive" ]; then
  program=$2 name=$3 key=$4
  source "$here/user_input.sh"
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$name" &
  program_pid=$!
  title="Quorvane Commodities & Futures"
  if await_window 120 "$title"; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    read -r screen_w screen_h < <(xdotool getdisplaygeometry)
    echo "the box: ${WIDTH}x${HEIGHT} at ($X, $Y) on a screen of ${screen_w}x${screen_h}"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_w" ] && [ $((Y + HEIGHT)) -le "$screen_h" ] ||
      fail "the box ${WIDTH}x${HEIGHT} at ($X, $Y) does not fit the screen of ${screen_w}x${screen_h}"
    close_window "$key"
  else
    fail "no box \"$title\" came"
  fi
  within 60 main_window_shown || fail "the main window did not show after the box"
  close_quick_start || fail "the Quick Start window did not open, or Escape did not close it"
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
name=$home/$(head -c 100000 /dev/zero | tr '\0' 'x').qvn
# Closed with Return on the usual screen, with Escape on a small one.
for run in "Return 1280x1024" "Escape 800x600"; do
  read -r key test_screen <<<"$run"
  drive_in_test_home 200 "$xvfb_run" "$0" "$program" "$name" "$key"
done
echo "a message of a 100,000-character name fits the screen, Return and Escape close it"
