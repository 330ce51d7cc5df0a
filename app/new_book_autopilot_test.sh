#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home on
# the sample book under the openbox window manager, clicks the control
# panel's Autopilot tab, types a balance and a fee into the Autopilot page's
# results bar and chooses File > New from the menu bar: the new, empty book's
# page shows a new book's balance, fee and Auto Recalc., not the values typed
# for the chart of the book before.
# Usage: new_book_autopilot_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
run_in_test_home_wm 120 "$xvfb_run" ORVA_CLOSE_WHEN_SHOWN=1 ORVA_DRIVE_NEW_BOOK=1 -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || { echo "the program exited with $code"; exit 1; }
expect_steps "new book drive" "the new book's Autopilot page shows a new book's settings"
expect_passed "new book drive" "the new book drive did not pass"
echo "a new book's Autopilot page shows a new book's settings; exit code 0"
