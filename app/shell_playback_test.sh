#!/usr/bin/env bash
# Chart playback on the sample book through the Play Controls buttons: End
# shows the last bar, Reverse Step 28 goes back 20 bars, and Play steps the
# chart on (the painted current bar moves) until it stops by itself at the
# last bar.
# Usage: shell_playback_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
run_in_test_home_wm 150 "$xvfb_run" ORVA_WINDOW_STEPS="playback" -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
[ "$code" -eq 0 ] || fail "the program exited with $code"
for step in "Reverse Step 28" "End" "Reverse Step 28 from the end" "Play to the end"; do
  grep -q "^playback ok: $step: " <<<"$out" || fail "missing: $step"
done
grep -q '^playback checked' <<<"$out" || fail "the playback check did not finish"
[ "$failed" -eq 0 ] || exit 1
echo "playback steps the chart and stops at its last bar"
