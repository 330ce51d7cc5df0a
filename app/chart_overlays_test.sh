#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home on
# the sample book under the openbox window manager, lets it paint and capture
# its chart window, clicks the frame's Bollinger Bands toolbar button twice
# through the X server (off and on again through the book and the chart
# window), then switches every price overlay on, alone and all together, and checks each one's pen
# colour in the captured image along the lines the painter's recording of the
# same paint puts there. The image with every overlay on is written beside
# the capture and removed with the private home. Fails unless every overlay
# was found and the program exits with 0.
# Usage: chart_overlays_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
run_on_sample_book_wm 120 "$xvfb_run" "$program" ORVA_CHECK_OVERLAYS=1
if ! grep -q "^overlay command switched Bollinger Bands off" <<<"$out" ||
   ! grep -q "^overlay command switched Bollinger Bands on" <<<"$out"; then
  echo "the frame's Bollinger Bands button did not switch the overlay off and on again"
  exit 1
fi
for overlay in "Bollinger Bands" "Moving Averages" "10 x 8 MAC" "3 x 3 MAC" "Donchian Channels" \
               "Alligator" "Keltner Bands" "Ribbon" "Parabolic SAR" "ATR Stop" "Herd Tide" "Crest Lines" \
               "Daily Pivot Points" "Zig Zag" "Ichimoku Kinko Hyo" "Candlestick Patterns"; do
  for way in alone together; do
    if ! grep -Eq "^$overlay $way [1-9][0-9]*/[1-9][0-9]*$" <<<"$out"; then
      echo "no finding for $overlay $way"
      exit 1
    fi
  done
done
expect_passed "overlay check" "the overlays were not all found where the painter's recording puts them"
if [ ! -s "$capture.overlays.png" ]; then
  echo "the image with every overlay on was not written"
  exit 1
fi
echo "every overlay painted where its series lie; exit code 0"
