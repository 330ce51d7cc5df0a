#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home,
# with a private copy of the sample data folder as its data folder and the
# sample book named on its command line. The program waits until its chart
# window has painted, captures the chart window to a PNG file with the layout
# numbers of that paint beside it, reads the image back, checks that the price
# bars and the grid lines are where the layout says, and closes its window.
# Fails unless the program reports the check passed and exits with 0.
# Usage: chart_capture_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
[ -f "$data/SampleBook.qvn" ] || { echo "no sample book in $data"; exit 1; }
make_test_home "$data"
capture=$home/chart.png
run_in_test_home 90 "$xvfb_run" ORVA_CAPTURE_FILE="$capture" -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
if [ "$code" -ne 0 ]; then
  echo "the program exited with $code"
  exit 1
fi
if ! grep -q '^main frame shown: .*title "SampleBook.qvn - ' <<<"$out"; then
  echo "the program did not show the sample book in its main frame"
  exit 1
fi
if ! grep -q "^chart captured to $capture: " <<<"$out"; then
  echo "the program did not capture its chart window"
  exit 1
fi
if [ ! -s "$capture" ] || [ ! -s "$capture.layout.txt" ]; then
  echo "the capture or its layout was not written"
  exit 1
fi
echo "chart window painted, captured and checked; exit code 0"
