#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home on
# the sample book under the openbox window manager and drives every overlay
# settings page in one start: each overlay is switched on for the current
# chart from the chart's right-click menu (Chart Overlays, its item chosen
# with the keys) and its settings asked for; the Preferences tab, clicked on its tab,
# shows the overlay's page under its caption, a value changed on the page with the mouse and the
# keys through the X server (typed over the old text, chosen with the arrow
# keys, a check box clicked, a slider's track clicked and its arrow keys
# pressed) becomes the chart's and repaints the price area (checked on the
# chart window's image), and the old value put back the same way paints the
# first picture again; the chart menu then switches the overlay back off.
# Usage: overlay_pages_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
run_on_sample_book_wm 150 "$xvfb_run" "$program" ORVA_DRIVE_PREFS=overlays
pages=("Bollinger Bands" "Donchian Channels" "Moving Averages" "Wilder's Parabolic Time/Price"
       "Average True Range Stop" "Pivot Points" "10x8 and 3x3 Moving Average Convergence" "Zig Zag" "Alligator"
       "Keltner Bands" "Herd Tide" "Crest Lines" "Ribbon Overlay" "Ichimoku Kinko Hyo"
       "Candlestick Auto-Recognition" "Historical Averages" "Volume By Price")
for name in "${pages[@]}"; do
  expect_steps "prefs drive" "the Preferences tab shows the page of $name" \
                             "a value changed on the page of $name repaints the overlay" \
                             "the old value put back on the page of $name paints the first picture" \
                             "the chart menu switches $name back as it was"
done
expect_passed "prefs drive" "the overlay pages did not pass every step"
echo "every overlay page driven and checked; exit code 0"
