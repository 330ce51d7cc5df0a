#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home on
# the sample book and drives every overlay settings page in one start: each
# overlay is switched on for the current chart and its settings asked for;
# the Preferences tab shows the overlay's page under its caption, a value
# changed on the page (typed, chosen, a slider moved) becomes the chart's and
# repaints the price area (checked on the chart window's image), and the old
# value put back paints the first picture again.
# Usage: overlay_pages_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
[ -f "$data/SampleBook.qvn" ] || { echo "no sample book in $data"; exit 1; }
make_test_home "$data"
capture=$home/chart.png
run_in_test_home 150 "$xvfb_run" ORVA_CAPTURE_FILE="$capture" ORVA_DRIVE_PREFS=overlays -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || { echo "the program exited with $code"; exit 1; }
pages=("Bollinger Bands" "Donchian Channels" "Moving Averages" "Wilder's Parabolic Time/Price"
       "Average True Range Stop" "Pivot Points" "10x8 and 3x3 Moving Average Convergence" "Zig Zag" "Alligator"
       "Keltner Bands" "Herd Tide" "Crest Lines" "Ribbon Overlay" "Ichimoku Kinko Hyo"
       "Candlestick Auto-Recognition" "Historical Averages" "Volume By Price")
for name in "${pages[@]}"; do
  for step in "the Preferences tab shows the page of $name" \
              "a value changed on the page of $name repaints the overlay" \
              "the old value put back on the page of $name paints the first picture"; do
    grep -qF "prefs drive ok: $step" <<<"$out" || { echo "missing step: $step"; exit 1; }
  done
done
grep -q "^prefs drive passed" <<<"$out" || { echo "the overlay pages did not pass every step"; exit 1; }
echo "every overlay page driven and checked; exit code 0"
