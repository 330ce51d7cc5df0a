#!/usr/bin/env bash
# The splash window as a user sees it while the shipped program starts on the
# sample book under openbox: before the main window comes, a window titled
# "Quorvane" is on the screen at the size of its picture and the strip under
# it (420 x 320), painted: the picture's dark chart with its white title in the
# upper part and the light strip under it. Once the main window is shown, the
# splash is gone.
# Usage: splash_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3
  source "$(dirname "$0")/user_input.sh"
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" &
  program_pid=$!
  splash=
  for _ in $(seq 600); do
    splash=$(shown_window '^Quorvane$')
    [ -n "$splash" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$splash" ]; then
    fail "no splash window came on the screen during the start"
  else
    # The window comes at its size; the toolkit paints it a moment later.
    size= colours= light= dark=
    for _ in $(seq 20); do
      size=$(xdotool getwindowgeometry "$splash" 2>/dev/null | awk '/Geometry:/ { print $2 }')
      shot=$(mktemp --suffix=.png)
      if [ "$size" = 420x320 ] && import -window "$splash" "$shot" 2>/dev/null; then
        # Colours in the picture (its gradient, bars and text), the strip's
        # mean brightness and the picture's (0..1).
        colours=$(convert "$shot" -crop 420x220+0+0 -format '%k' info: 2>/dev/null)
        light=$(convert "$shot" -crop 400x20+10+240 -colorspace Gray -format '%[fx:mean>0.6]' info: 2>/dev/null)
        dark=$(convert "$shot" -crop 420x220+0+0 -colorspace Gray -format '%[fx:mean<0.4]' info: 2>/dev/null)
      fi
      rm -f "$shot"
      [ "${colours:-0}" -gt 20 ] && [ "$light" = 1 ] && [ "$dark" = 1 ] && break
      sleep 0.05
    done
    if [ "$size" != 420x320 ]; then
      fail "the splash window is ${size:-gone} on the screen, not 420x320"
    elif [ "${colours:-0}" -le 20 ] || [ "$light" != 1 ] || [ "$dark" != 1 ]; then
      fail "the splash window is not painted: ${colours:-no} colours in its picture, dark picture ${dark:-?}, light strip ${light:-?}"
    else
      echo "ok: the splash is on the screen at 420x320, painted ($colours colours in its picture)"
    fi
  fi
  main_window=
  for _ in $(seq 900); do
    main_window=$(shown_window "$main_title\$")
    [ -n "$main_window" ] && break
    sleep 0.1
  done
  [ -n "$main_window" ] || { fail "the program showed no main window"; exit 1; }
  close_quick_start || fail "Quick Start did not open and close"
  if xdotool search --all --onlyvisible --pid "$program_pid" --name '^Quorvane$' >/dev/null 2>&1; then
    fail "the splash window stays on the screen over the main window"
  fi
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
drive_in_test_home 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
echo "the splash shows its picture while the program starts"
