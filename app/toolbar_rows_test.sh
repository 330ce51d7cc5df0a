#!/usr/bin/env bash
# The top toolbar row on the shipped program, under openbox on a 1600x1200
# display, acted on from outside: the window made narrower than the row of
# bars along its top (as a user drags its edge) leaves no bar cut off at its
# right edge: the Order Placement bar, last in the row, goes on in the next
# row, which starts at the window's left edge (with the small Accounting
# Tools bar before it, which no longer fits either), its FUT, CALL and PUT
# buttons whole on the screen; at its first width the bar shows whole as well.
# Usage: toolbar_rows_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3
  here=$(dirname "$0")
  source "$here/user_input.sh"
  # order_bar <what>: the FUT, CALL and PUT labels (blue, green, red) in a
  # row, all of them inside the main window.
  order_bar() {
    local fx fy right
    sleep 1.5
    eval "$(xdotool getwindowgeometry --shell "$main_window")"
    read -r fx fy right < <(python3 "$here/screen_pixels.py" findrow 2060C0 309030 C02020)
    if [ -z "${right:-}" ]; then
      fail "$1: the FUT, CALL and PUT buttons are not all on the screen (window ${WIDTH}x${HEIGHT} at $X,$Y)"
      return 1
    fi
    if [ "$fx" -lt "$X" ] || [ "$right" -gt $((X + WIDTH)) ]; then
      fail "$1: the order buttons run from x $fx to $right, outside the window from $X to $((X + WIDTH))"
      return 1
    fi
    order_x=$fx order_y=$fy
    echo "ok: $1: FUT, CALL and PUT from x $fx to $right at y $fy, inside the window ${WIDTH} wide"
  }
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  activate_main_window || exit 1
  # The window at a width that holds the whole top row, then narrower than the row.
  xdotool windowsize --sync "$main_window" 1440 900
  order_bar "1440 pixels wide"
  first_y=${order_y:-0}
  xdotool windowsize --sync "$main_window" 1100 900
  if order_bar "1100 pixels wide"; then
    # The bar starts the next row: below where it was, at the window's left edge.
    [ "$order_y" -gt "$first_y" ] || fail "the order bar stayed in its row (y $order_y, before $first_y)"
    [ $((order_x - X)) -lt 160 ] || fail "the order bar's row does not start at the window's left edge (FUT at x $order_x)"
  fi
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
test_screen=1600x1200
drive_in_test_home 120 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
echo "the top row of bars wraps inside the window"
