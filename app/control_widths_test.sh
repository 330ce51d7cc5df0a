#!/usr/bin/env bash
# Starts the real program on the sample book under openbox on a private
# virtual display, first at 1600x1000 (the window at its default size), then
# at 1024x700, and reads the control panel's pages as a user reads them:
# each page brought forward with a click on its tab and worked with the keys,
# every control named must be as wide as its longest text needs in its own
# font and every list column as wide as its widest cell and its heading.
# Usage: control_widths_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
failed=0
for test_screen in 1600x1000 1024x700; do
  home_with_sample_book "$data"
  echo "=== a screen of $test_screen"
  run_in_test_home_wm 150 "$xvfb_run" ORVA_CAPTURE_FILE="$capture" ORVA_DRIVE_WIDTHS=1 -- \
    "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
  echo "$out"
  [ "$code" -eq 0 ] || { echo "FAIL: at $test_screen the program exited with $code"; failed=1; }
  grep -q '^control widths passed' <<<"$out" || { echo "FAIL: at $test_screen not every text is shown whole"; failed=1; }
  rm -rf "$home"
done
[ "$failed" -eq 0 ] && echo "every control and column checked shows its text whole; exit code 0"
exit "$failed"
