#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home on
# the sample book under openbox, lets it paint its chart window, then drives
# the control panel with the mouse and the keyboard as a user would: the panel shows its Charts,
# Notes and COT tabs; the Charts tab lists the book's charts; the strike list
# on the indicator bar lists the current chart's options; the sort button
# turns the chart list round and back; choosing another chart in the Charts
# tab paints that chart in the chart window (checked on the captured image);
# the COT tab lists the commodity's reports; text typed in the Notes tab is
# the chart's note and is kept when the book is saved and opened again.
# Then the divider above the lower pane is dragged with the mouse, and after a restart the
# upper row has the dragged height.
# Fails unless every step passed and the program exits with 0.
# Usage: control_panel_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
run_on_sample_book_wm 120 "$xvfb_run" "$program" ORVA_DRIVE_PANEL=1 ORVA_CHECK_SCREEN=1
expect_steps "panel drive" "the control panel shows its Charts, Notes and COT tabs" \
                           "the Charts tab lists the book's charts with the current one selected" \
                           "the strike list on the indicator bar lists the current chart's options" \
                           "the sort button turns the chart list's order round and back" \
                           "choosing another chart in the Charts tab paints it" \
                           "the COT tab lists the current commodity's reports, newest first" \
                           "typing in the Notes tab stores the note" "a save and reopen keeps the note"
expect_passed "panel drive" "the control panel did not pass every step"
# The saved book holds the typed note in its chart block.
if ! grep -aq "Typed in the Notes tab: watch the support at the March low." "$capture.panel.qvn"; then
  echo "the saved book does not hold the typed note"
  exit 1
fi
# The upper row above the lower pane: shown as the control panel asks for
# it, its divider dragged down by the user, the new height stored; on the
# next start the row comes back at that height.
run_in_test_home_wm 120 "$xvfb_run" ORVA_WINDOW_STEPS="upper-row" -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA /nologo "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || { echo "the run that drags the upper row exited with $code"; exit 1; }
dragged=$(sed -n 's/^upper row dragged to \([0-9]*\) pixels: the frame.s height \1, stored \1$/\1/p' <<<"$out")
first=$(sed -n 's/^upper row with the lower pane shown: \([0-9]*\) pixels.*/\1/p' <<<"$out")
if [ -z "$dragged" ] || [ -z "$first" ] || [ "$dragged" -eq "$first" ]; then
  echo "the dragged upper row height is not the row's and the stored one (first \"$first\", dragged \"$dragged\")"
  exit 1
fi
run_in_test_home_wm 120 "$xvfb_run" ORVA_WINDOW_STEPS="upper-row-after-restart" -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA /nologo "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || { echo "the restarted run exited with $code"; exit 1; }
if ! grep -q "^upper row after restart: $dragged pixels (the frame's height $dragged, stored $dragged)" <<<"$out"; then
  echo "after a restart the upper row is not back at the dragged height $dragged"
  exit 1
fi
echo "control panel driven and checked; the upper row's height survives a restart; exit code 0"
