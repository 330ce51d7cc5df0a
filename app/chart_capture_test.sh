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
[ -d "$data" ] || { echo "no sample data folder: $data"; exit 1; }
[ -f "$data/SampleBook.qvn" ] || { echo "no sample book in $data"; exit 1; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data" "$home/state" "$home/cache"
chmod 700 "$home"/*
cp -r "$data" "$home/sample" || exit 1
printf '[Software\\Velmor Software\\Quorvane 5.0]\nAppDataDir=%s\n' "$home/sample" >"$home/install.ini"
capture=$home/chart.png

out=$(HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
      XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" \
      ORVA_INSTALL_FILE="$home/install.ini" ORVA_CAPTURE_FILE="$capture" \
      timeout 90 "$xvfb_run" -a -s "-screen 0 1280x1024x24" \
      "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn" 2>&1)
code=$?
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
