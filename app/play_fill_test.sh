#!/usr/bin/env bash
# A fill while the chart plays stops the playback, on the shipped program
# driven from outside through the Chart > Play menu with the keyboard: the
# sample book's corn (its current chart) was bought 40 bars before its last
# bar; stepped back to the bar before that, Play stops on the fill's bar and
# stays there (at two bars a second it would have run on by several bars).
# Where the chart stands is read from the book saved with Ctrl+S.
# Usage: play_fill_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3
  source "$(dirname "$0")/user_input.sh"
  last=$(current_bar "$book")
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  # Runs Play menu items until the saved book's current bar is the expected one.
  step_to() {
    local expected=$1 _
    shift
    for item in "$@"; do play_item "$item"; done
    save_book "$book"
    local bar
    bar=$(current_bar "$book")
    [ "$bar" = "$expected" ] || { fail "after the Play items $*: current bar $bar, expected $expected"; return 1; }
    echo "ok: Play items $* show bar $bar"
  }
  step_to $((last - 41)) 1 1 2 &&
    {
      play_item 5
      sleep 5
      save_book "$book"
      bar=$(current_bar "$book")
      if [ "$bar" = $((last - 40)) ]; then
        echo "ok: Play stopped on the fill at bar $bar"
      else
        fail "Play from bar $((last - 41)) stands at bar $bar after 5 s, expected it stopped on the fill at bar $((last - 40))"
      fi
    }
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
drive_in_test_home 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
echo "a fill during Play stops the playback"
