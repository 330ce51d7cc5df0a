#!/usr/bin/env bash
# A cancelled order dialog changes nothing, on the shipped program under
# openbox acted on from outside with the mouse and keys: the sample book is
# stepped back 28 bars (Chart > Play > Reverse Step 28, where the chart's
# options trade) and saved with Ctrl+S; then the order toolbar's CALL and
# FUT buttons (found on the screen by their labels' colours) are pressed
# in turn, the chart clicked and the order dialog that opens answered with
# Escape. After each the title still names the book without "(modified)",
# and at the end Alt+F4 closes the program without asking to save.
# Usage: cancelled_order_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3
  source "$here/user_input.sh"
  saved_title="SampleBook.qvn$main_title"
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  play_item 1 || exit 1
  sleep 0.5
  save_book "$book" || exit 1
  wait_for_title "$saved_title" || fail "the saved book's title is not \"$saved_title\""
  eval "$(xdotool getwindowgeometry --shell "$main_window")"
  # The order bar's labels: FUT blue, CALL green, PUT red; each button is
  # found by its label followed by the labels of the buttons after it.
  for order in "CALL|309030 C02020|Place Options Order" "FUT|2060C0 309030 C02020|Place Futures Order"; do
    IFS='|' read -r name colours title <<<"$order"
    activate_main_window || break
    read -r bx by < <(python3 "$here/screen_pixels.py" find $colours)
    [ -n "${by:-}" ] || { fail "no $name button on the order toolbar"; continue; }
    xdotool mousemove --sync "$bx" "$by" click 1
    sleep 0.5
    xdotool mousemove --sync $((X + WIDTH * 60 / 100)) $((Y + HEIGHT * 40 / 100)) click 1
    if await_window 10 "$title"; then
      close_window Escape
      sleep 1
      title_now=$(xdotool getwindowname "$main_window")
      if [ "$title_now" = "$saved_title" ]; then echo "ok: $name and a cancelled \"$title\" leave the book unmodified"
      else
        fail "$name and a cancelled \"$title\" leave the title \"$title_now\""
        save_book "$book"  # the next order starts from a saved book again
      fi
    else
      fail "$name and a click on the chart opened no \"$title\""
    fi
  done
  # Alt+F4 on a book that nothing changed closes without a question.
  activate_main_window || true
  xdotool key --clearmodifiers alt+F4
  asked() { [ -n "$(shown_window '^Quorvane Commodities & Futures$')" ]; }
  quit() { ! kill -0 "$program_pid" 2>/dev/null; }
  within 20 eval 'asked || quit'
  if asked; then
    fail "Alt+F4 asks to save a book only looked at"
    kill "$program_pid"
    wait_for_program
  else
    wait_for_program
    echo "ok: Alt+F4 closes the program without a question"
  fi
  [ "$program_code" -eq 0 ] || fail "the program exited with $program_code"
  exit "$failed"
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
drive_in_test_home 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
echo "cancelled order dialogs leave the book unmodified"
