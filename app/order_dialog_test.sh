#!/usr/bin/env bash
# The first "Place Futures Order" of a session as a user meets it, on the
# shipped program under openbox acted on from outside: the order toolbar's
# FUT button (found on the screen by its label's colour beside CALL and PUT)
# is pressed and the chart clicked. The dialog comes up centred on the main
# window, every button of it whole and of a button's height inside it, and
# the focus in the quantity field (typing goes there). Escape closes it.
# The buttons, the focus and their places are read through the desktop's
# accessibility service, the windows' places from the window manager.
# Usage: order_dialog_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--session" ]; then
  program=$2 book=$3
  source "$here/user_input.sh"
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  activate_main_window || exit 1
  read -r fx fy < <(python3 "$here/screen_pixels.py" find 2060C0 309030 C02020)
  [ -n "${fx:-}" ] || { fail "no FUT button on the order toolbar"; finish_driving; }
  eval "$(xdotool getwindowgeometry --shell "$main_window")"
  mx=$X my=$Y mw=$WIDTH mh=$HEIGHT
  xdotool mousemove --sync "$fx" "$fy" click 1
  sleep 0.5
  xdotool mousemove --sync $((mx + mw * 60 / 100)) $((my + mh * 45 / 100)) click 1
  dialog=
  for _ in $(seq 100); do
    dialog=$(shown_window '^Place Futures Order$')
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || { fail "the chart click with FUT opened no Place Futures Order dialog"; finish_driving; }
  sleep 1.5
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  dx=$X dy=$Y dw=$WIDTH dh=$HEIGHT
  echo "main window ${mw}x${mh} at $mx,$my; dialog ${dw}x${dh} at $dx,$dy"
  off_x=$(((dx + dw / 2) - (mx + mw / 2))) off_y=$(((dy + dh / 2) - (my + mh / 2)))
  # The window manager's frame around the dialog moves its client a little.
  if [ "${off_x#-}" -gt 30 ] || [ "${off_y#-}" -gt 30 ]; then
    fail "the dialog's centre is $off_x,$off_y pixels from the main window's"
  else
    echo "ok: the dialog is centred on the main window"
  fi
  read_tree
  section=$(awk '/^[a-z ]*\|Place Futures Order\|/ { on = 1; print; next } on && /^[a-z]/ { exit } on' <<<"$tree")
  for button in OK Cancel "Help >>>"; do
    line=$(grep -m1 -F "push button|$button|" <<<"$section")
    if [ -z "$line" ]; then fail "the dialog shows no $button button"; continue; fi
    IFS=, read -r bx by bw bh <<<"$(cut -d'|' -f3 <<<"$line")"
    if [ "$bh" -lt 20 ] || [ "$bw" -lt 40 ]; then
      fail "the $button button is ${bw}x${bh}"
    elif [ "$bx" -lt "$dx" ] || [ "$by" -lt "$dy" ] || [ $((bx + bw)) -gt $((dx + dw)) ] || [ $((by + bh)) -gt $((dy + dh)) ]; then
      fail "the $button button (${bw}x${bh} at $bx,$by) lies outside the dialog"
    else
      echo "ok: $button is whole, ${bw}x${bh}"
    fi
  done
  # The quantity field: the text field under the order row's "Qty" heading.
  focused=$(grep -m1 'FOCUSED' <<<"$section")
  IFS=, read -r qx _ qw _ <<<"$(grep -m1 -F 'label|Qty|' <<<"$section" | cut -d'|' -f3)"
  IFS=, read -r fx _ fw _ <<<"$(cut -d'|' -f3 <<<"$focused")"
  if [[ "$focused" != *"text|"* ]] || [ -z "${qx:-}" ] || [ "$fx" -gt $((qx + qw)) ] || [ $((fx + fw)) -lt "$qx" ]; then
    fail "the focus is on \"${focused# *}\", not in the quantity field under Qty (x ${qx:-?})"
  else
    echo "ok: the focus is in the quantity field"
  fi
  window=$dialog
  close_window Escape
  # Alt+F4 asks to save the book when it was modified: Enter saves and quits.
  finish_driving saving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
drive_with_accessibility 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
echo "the first order dialog opens whole, centred, with the focus in its quantity"
