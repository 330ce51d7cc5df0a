#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home,
# with a private copy of the sample data folder as its data folder and the
# sample book named on its command line, under the openbox window manager.
# The program waits until its chart window has painted, captures the chart
# window to a PNG file with the layout numbers of that paint beside it, reads
# the image back, checks that the price bars and the grid lines are where the
# layout says, reads the chart window back from the screen as the user sees
# it and looks for them there too, and closes its window.
# Fails unless the program reports the check passed and exits with 0.
# Usage: chart_capture_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
run_on_sample_book_wm 90 "$xvfb_run" "$program" ORVA_CHECK_SCREEN=1
if ! grep -q '^main frame shown: .*title "SampleBook.qvn - ' <<<"$out"; then
  echo "the program did not show the sample book in its main frame"
  exit 1
fi
if ! grep -q "^chart captured to $capture: " <<<"$out"; then
  echo "the program did not capture its chart window"
  exit 1
fi
if ! grep -q "^chart on the screen: " <<<"$out"; then
  echo "the program did not read its chart window back from the screen"
  exit 1
fi
if [ ! -s "$capture" ] || [ ! -s "$capture.layout.txt" ]; then
  echo "the capture or its layout was not written"
  exit 1
fi
echo "chart window painted, captured and checked; exit code 0"
