#!/usr/bin/env bash
# The mouse wheel over a drop-down list scrolls the page, on the shipped
# program under openbox acted on from outside: the Autopilot tab is chosen
# with a click on the control panel's first tab and End; the wheel turned
# down over the indicator list ("RSI") while the tab list has the focus
# leaves the list showing RSI and scrolls the page (the list moves up with
# it). What the list shows and where it is is read through the desktop's
# accessibility service.
# Usage: wheel_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--session" ]; then
  program=$2 book=$3
  source "$here/user_input.sh"
  # element <role> <name>: the first showing element of that role whose name
  # begins so; "x y width height" of it, or nothing.
  element() {
    read_tree
    grep -m1 -E "^ *$1\|$2" <<<"$tree" | cut -d'|' -f3 | tr , ' '
  }
  # The indicator list: the Autopilot page's second drop-down, beside "Indicator:".
  indicator_list() {
    read_tree
    awk -F'|' '/^ *label\|Indicator:\|/ { found = 1; next } found && /^ *combo box\|/ { print; exit }' <<<"$tree"
  }
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  activate_main_window || exit 1
  read -r x y w h <<<"$(element "page tab" "Charts\|")"
  [ -n "${h:-}" ] || { fail "no Charts tab on the control panel"; finish_driving; }
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 1
  sleep 0.5
  xdotool key --clearmodifiers End
  sleep 1.5
  before=$(indicator_list)
  [ -n "$before" ] || { fail "the Autopilot tab shows no indicator list"; finish_driving; }
  name=$(cut -d'|' -f2 <<<"$before")
  read -r x y w h <<<"$(cut -d'|' -f3 <<<"$before" | tr , ' ')"
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2))
  sleep 0.3
  for _ in 1 2 3; do xdotool click 5; sleep 0.3; done
  sleep 0.5
  after=$(indicator_list)
  name_after=$(cut -d'|' -f2 <<<"$after")
  read -r _ y_after _ _ <<<"$(cut -d'|' -f3 <<<"$after" | tr , ' ')"
  if [ "$name_after" != "$name" ]; then
    fail "the wheel over the indicator list without the focus changed it from \"$name\" to \"$name_after\""
  elif [ -z "${y_after:-}" ] || [ "$y_after" -ge "$y" ]; then
    fail "the wheel over the indicator list did not scroll the page (the list stands at y ${y_after:-?}, was $y)"
  else
    echo "ok: the wheel over the unfocused list scrolled the page ($y to $y_after) and the list shows \"$name\""
  fi
  # Alt+F4 asks to save the book when it was modified: Enter saves and quits.
  finish_driving saving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
drive_with_accessibility 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
echo "the wheel over an unfocused list scrolls the page and leaves the list as it was"
