#!/usr/bin/env bash
# Orders on the current bar and a margin call during Play, on the shipped
# program acted on from outside with the mouse and the keyboard, in one start.
# The sample book's March corn (its current chart) is stepped back to the bar
# its bought order was placed on (Chart > Play); the FUT button of the order
# toolbar is pressed and an older bar of the chart clicked: the "Place Futures
# Order" dialog opens and its OK places the order on the current bar, not on
# the clicked one (read from the book saved with Ctrl+S). The bought order
# trades more contracts than the account's margin holds (the book is changed
# so before the start), so Play runs into a margin call on its fill's bar:
# the playback stops there and the "Margin Call..." dialog comes up on top;
# Escape closes it without a deposit.
# Usage: order_margin_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(dirname "$0")
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3 placed=$4
  source "$here/user_input.sh"
  last=$(current_bar "$book")
  # The program's windows other than the main window, by title.
  other_windows() {
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$program_pid" --name . 2>/dev/null); do
      [ "$w" = "$main_window" ] || xdotool getwindowname "$w"
    done
  }
  # Waits up to $2 tenths of a second for a window of the program titled $1 (a regular expression).
  wait_window() {
    local _ w
    for _ in $(seq "$2"); do
      w=$(shown_window "$1")
      [ -n "$w" ] && { echo "$w"; return 0; }
      sleep 0.1
    done
    return 1
  }
  active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
  # The orders of the saved account as entered: one line per order (its
  # order date first), the position orders and the fill state that the
  # account derives for the date it is saved on left out.
  orders_of() {
    awk '/<ORDERS-OPTIONS>/ { on = 1 } on && /<ORDER>|<OPTION>/ { if (o != "" && o !~ /Position/) print o; o = "" }
         on && /<(ORDER_DATE|ORDER_PRICE|ORDER_QUANTITY|BUY_ORDER|CHART_ID|DESCRIPTION)>/ {
           line = $0; gsub(/\r/, "", line); o = o line }
         END { if (o != "" && o !~ /Position/) print o }' "$1" | sort
  }
  tag() { sed -n "s/.*<$1>\([^<]*\)<\/$1>.*/\1/p" <<<"$2"; }

  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  # The first start shows the Quick Start window: closed first, as a user does.
  if quick=$(wait_window "Quick Start" 100); then
    xdotool windowactivate --sync "$quick" >/dev/null 2>&1
    xdotool key --clearmodifiers Escape
    for _ in $(seq 50); do xdotool search --all --onlyvisible --pid "$program_pid" --name "Quick Start" >/dev/null 2>&1 || break; sleep 0.1; done
    xdotool search --all --onlyvisible --pid "$program_pid" --name "Quick Start" >/dev/null 2>&1 && fail "Escape left the Quick Start window open"
  fi
  # Play menu: Reverse Step 28 twice and Reverse Step 1 stand on the bar the bought order was placed on.
  # A step back into the weeks the big position is open asks about the margin call too; it is closed.
  for item in 1 1 2; do
    play_item "$item"
    if call=$(wait_window "^Margin Call\.\.\.$" 20); then
      xdotool windowactivate --sync "$call" >/dev/null 2>&1
      xdotool key --clearmodifiers Escape
      for _ in $(seq 50); do xdotool search --all --onlyvisible --pid "$program_pid" --name "^Margin Call" >/dev/null 2>&1 || break; sleep 0.1; done
    fi
  done
  save_book "$book" || exit 1
  bar=$(current_bar "$book")
  [ "$bar" = $((last - 41)) ] || fail "the Play items left the chart at bar $bar, expected $((last - 41))"
  before=$(orders_of "$book")

  # The FUT button (blue), beside CALL (green) and PUT (red), then a click far left in the chart.
  read -r fx fy < <(python3 "$here/screen_pixels.py" find 2060C0 309030 C02020)
  eval "$(xdotool getwindowgeometry --shell "$main_window")"
  if [ -z "${fx:-}" ]; then
    fail "no FUT button on the order toolbar"
  else
    xdotool mousemove --sync "$fx" "$fy" click 1
    sleep 0.5
    ox=$((X + WIDTH * 40 / 100)) oy=$((Y + HEIGHT * 40 / 100))
    xdotool mousemove --sync "$ox" "$oy" mousedown 1
    sleep 0.2
    xdotool mousemove --sync $((ox + 2)) "$oy" mouseup 1
    if dialog=$(wait_window "^Place Futures Order$" 100); then
      active_is "$dialog" || fail "the order dialog is not the active window"
      xdotool key --clearmodifiers alt+o  # its OK button (the focus starts on the help pane's button)
      sleep 1
      left=$(other_windows)
      [ -z "$left" ] || { fail "OK in the order dialog left: $left"; for _ in 1 2 3; do xdotool key --clearmodifiers Escape; sleep 0.3; done; }
    else
      fail "clicking the chart with the FUT tool opened no order dialog (windows: $(other_windows))"
    fi
  fi
  save_book "$book" || exit 1
  new=$(comm -13 <(echo "$before") <(orders_of "$book"))
  if [ "$(grep -c . <<<"$new")" != 1 ]; then
    fail "the order toolbar placed $(grep -c . <<<"$new") orders, expected one: $new"
  else
    date=$(tag ORDER_DATE "$new")
    if [ "$date" = "$placed" ]; then
      echo "ok: an order clicked on an old bar is dated $date, the current bar"
    else
      fail "an order clicked on an old bar is dated $date, the current bar is $placed"
    fi
  fi

  # Play into the margin call of the next bar.
  play_item 5
  if call=$(wait_window "^Margin Call\.\.\.$" 100); then
    echo "ok: Play brought up \"Margin Call...\""
    sleep 2
    active_is "$call" || fail "the margin call dialog is not the active window"
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING)
    top=$(printf '%d' "$(sed 's/.*, //; s/.*# //' <<<"$stacking")")
    [ "$top" = "$call" ] || fail "the margin call dialog is not on top ($stacking)"
    xdotool key --clearmodifiers Escape
    for _ in $(seq 50); do xdotool search --all --onlyvisible --pid "$program_pid" --name "^Margin Call" >/dev/null 2>&1 || break; sleep 0.1; done
    xdotool search --all --onlyvisible --pid "$program_pid" --name "^Margin Call" >/dev/null 2>&1 && fail "Escape left the margin call dialog open"
    sleep 2
    save_book "$book" || exit 1
    bar=$(current_bar "$book")
    if [ "$bar" = $((last - 40)) ]; then
      echo "ok: the margin call stopped the playback at bar $bar"
    else
      fail "after the margin call the chart stands at bar $bar, expected it stopped at $((last - 40))"
    fi
    grep -c "<TRANSACTION>" "$book" | grep -qx 1 || fail "closing the margin call without a deposit booked one"
  else
    fail "Play ran into no \"Margin Call...\" dialog within 10 s (windows: $(other_windows))"
    save_book "$book" && echo "the chart stands at bar $(current_bar "$book")"
  fi
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
book="$home/sample/SampleBook.qvn"
# The current chart's orders (a buy that its protective stop closes again)
# trade 50 times as many contracts, more than the account's margin holds:
# flat before the buy and after the stop, the account is in a margin call
# from the buy's fill on. The buy is placed on the bar the test steps back to.
bought=$(awk '/<CURRENT_CHART \/>/ { current = 1 }
              current && /<CONTRACT>/ { gsub(/<[^>]*>|\r/, ""); split($0, c, " "); print "C" c[2] c[3]; exit }' "$book")
placed=$(awk -v chart="$bought" '
    /<ORDER>/ { id = ""; od = ""; flags = "" }
    /<ASSOCIATION_FLAGS>/ { gsub(/<[^>]*>|\r/, ""); flags = $0 }
    /<CHART_ID>/ { gsub(/<[^>]*>|\r/, ""); id = $0 }
    /<ORDER_DATE>/ { gsub(/<[^>]*>|\r/, ""); od = $0 }
    /<BUY_ORDER>1/ { if (id == chart && flags + 0 < 2048) { print od; exit } }' "$book")
[ -n "$placed" ] || { echo "the sample book has no buy order of its current chart $bought"; exit 1; }
awk -v chart="$bought" '
    /<ORDER>/ { scaled = 0 }
    /<CHART_ID>/ { id = $0; gsub(/<[^>]*>|\r/, "", id); scaled = id == chart }
    scaled && /<(ORDER_QUANTITY|ORDER_ORIGINAL_QUANTITY)>/ { match($0, /[0-9]+/); $0 = substr($0, 1, RSTART - 1) (substr($0, RSTART, RLENGTH) * 50) substr($0, RSTART + RLENGTH) }
    scaled && /<ENTRY>/ { match($0, /<QUANTITY>[0-9]+/); q = substr($0, RSTART + 10, RLENGTH - 10) * 50
                          $0 = substr($0, 1, RSTART + 9) q substr($0, RSTART + RLENGTH) }
    { print }' "$book" >"$book.new" && mv "$book.new" "$book"
drive_in_test_home 150 "$xvfb_run" "$0" "$program" "$book" "$placed"
echo "an order on an old bar is dated on the current bar; a margin call during Play stops it and asks"
