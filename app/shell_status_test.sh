#!/usr/bin/env bash
# The main frame's status bar on the sample book, under a window manager:
# with the pointer away from the chart window the panes show the current bar
# ("Last:" and its date, open, close); with the pointer over a bar left of
# the current one they show that bar ("Cursor:", its high, the RSI value of
# that bar and the price under the pointer), and the current price bar shows
# that bar in its "Cursor" row and the current bar in its "Last" row; a chart
# of another commodity chosen with a click in the Charts list makes the price
# pane show a price of that chart.
# Usage: shell_status_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
run_in_test_home_wm 120 "$xvfb_run" ORVA_WINDOW_STEPS="status" -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
[ "$code" -eq 0 ] || fail "the program exited with $code"
for step in "pointer away: date pane \"Last: " "pointer away: open pane \"O: " "pointer away: close pane \"C: " \
            "pointer over a bar: date pane \"Cursor: " "pointer over a bar: high pane \"H: " \
            "pointer over a bar: study pane \"RSI: " "pointer over a bar: price pane \"P: " \
            "price bar: Cursor date" "price bar: Cursor close" "price bar: Cursor indicator" \
            "price bar: Last close" "price bar: indicator header \"RSI\"" \
            "another chart chosen: price pane \"P: "; do
  grep -qF "status ok: $step" <<<"$out" || fail "missing: $step"
done
grep -q '^status bar checked' <<<"$out" || fail "the status bar check did not finish"
[ "$failed" -eq 0 ] || exit 1
echo "the status bar shows the current bar, the bar under the pointer and its study value"
