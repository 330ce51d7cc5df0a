#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home on
# the sample book and drives the Spreads tab as a user would: the list shows
# the book's spread charts, a commodity and two months build the spread
# symbol text, a text naming no spread opens nothing, and "Open Chart" opens
# the spread chart with its legs; the chart window's picture of it must show
# its bars and grid, and is written beside the capture.
# Usage: spreads_tab_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
[ -f "$data/SampleBook.qvn" ] || { echo "no sample book in $data"; exit 1; }
make_test_home "$data"
capture=$home/chart.png
run_in_test_home 120 "$xvfb_run" ORVA_CAPTURE_FILE="$capture" ORVA_DRIVE_SPREADS=1 -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || { echo "the program exited with $code"; exit 1; }
for step in "the book has a daily chart of a futures symbol for the Spreads tab" \
            "the Spreads tab lists the book's spread charts" \
            "the Spreads tab offers the daily chart's commodity" \
            "choosing a commodity fills both legs' months" \
            "the legs build the spread symbol text" \
            "a text naming no spread opens nothing" \
            "Open Chart opens the spread chart and its legs and lists it" \
            "the spread chart is painted" \
            "choosing a listed spread makes it current and loads its legs" \
            "Delete removes the selected spread chart from the book and the list"; do
  grep -qF "spreads tab drive ok: $step" <<<"$out" || { echo "missing step: $step"; exit 1; }
done
grep -q "^spreads tab drive passed" <<<"$out" || { echo "the Spreads tab did not pass every step"; exit 1; }
[ -s "$capture.spread.png" ] || { echo "no picture of the spread chart at $capture.spread.png"; exit 1; }
echo "Spreads tab driven and checked; exit code 0"
