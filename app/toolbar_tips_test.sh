#!/usr/bin/env bash
# Toolbar tooltips open beside the button under the pointer, on the shipped
# program under openbox at its first window size, acted on from outside: the
# pointer moves along the File bar and the Charting Tools bar of the top
# row, and along the Order Placement bar, which the window's width wraps to
# the next row, from button to button as a hand moves it (a few small steps
# each); at every button the tooltip that shows (the desktop's tooltip
# window) opens by the pointer. The toolkit kept a shown tooltip where it
# opened while its text changed to the next button's name, so a user moving
# along a bar read each name under the button the tooltip first came for.
# Usage: toolbar_tips_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3
  source "$(dirname "$0")/user_input.sh"
  # The shown tooltip windows, one "<left> <width> <top>" line each.
  tips_shown() {
    local w
    for w in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
      xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP || continue
      xwininfo -id "$w" | grep -q 'IsViewable' || continue
      eval "$(xdotool getwindowgeometry --shell "$w" | sed 's/^/T/')"
      echo "$TX $TWIDTH $TY"
    done
  }
  # hover <bar> <x...>: the pointer brought onto each button of the bar (x
  # in the main window, at the bar's y) in small steps from the one before.
  # The tooltip must come within 5 s by the pointer: below it, the pointer's
  # x inside it or within 64 pixels of its edge (the toolkit places it from
  # the pointer it last saw, a step or two back, at times).
  hover() {
    local bar=$1 y=$2 x d px py near=0 total=0
    shift 2
    for x in "$@"; do
      for d in 12 8 5 3 1 0; do xdotool mousemove --window "$main_window" $((x - d)) "$y"; sleep 0.03; done
      total=$((total + 1))
      px=$((X + x)) py=$((Y + y))
      _beside() {
        local tx tw ty
        while read -r tx tw ty; do
          [ "$px" -ge $((tx - 64)) ] && [ "$px" -le $((tx + tw + 64)) ] && [ "$ty" -ge $((py - 8)) ] && return 0
        done < <(tips_shown)
        return 1
      }
      if within 5 _beside; then
        near=$((near + 1))
      elif [ -n "$(tips_shown)" ]; then
        fail "$bar: the tooltip for the button at x $px opened away from the pointer (left, width, top: $(tips_shown | tr '\n' ';'))"
      else
        fail "$bar: no tooltip came for the button at x $px"
      fi
    done
    [ "$near" = "$total" ] && echo "ok: $bar: the tooltip of each of its $total buttons opens by the pointer"
  }
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || fail "the Quick Start window did not open and close"
  activate_main_window || exit 1
  eval "$(xdotool getwindowgeometry --shell "$main_window")"
  xdotool mousemove --window "$main_window" 700 400
  sleep 0.5
  # The layout of the first window on a 1280x1024 display: the top row at y
  # 40, buttons 28 pixels apart; the Order Placement bar wrapped to y 72.
  hover "File bar" 40 26 54 82 108 136 164 192 222
  hover "Charting Tools bar" 40 $(seq 284 28 564)
  xdotool mousemove --window "$main_window" 700 400
  sleep 0.5
  hover "Order Placement bar" 72 46 116 186
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
drive_in_test_home 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
echo "toolbar tooltips open by the button under the pointer"
