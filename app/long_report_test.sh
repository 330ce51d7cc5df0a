#!/usr/bin/env bash
# A download in which every symbol's futures records and the interest rates
# come back damaged ends in a report of thirteen failures, longer than a
# message box has room for: under openbox, on a screen 1000 px high and on
# one of 1024x700, the report's box fits the screen with the focus on OK and
# holds the whole report, its last failure is brought into sight (on the
# small screen, where the box shows only part of it, with a click into its
# text and Page Down), and Return closes it (LongReportProbe); the program
# goes on and closes normally.
# Usage: long_report_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
start_data_service "$data" --damage "fido|irate" junk
failed=0
for test_screen in 1600x1000 1024x700; do
  echo "=== a screen of $test_screen"
  run_in_test_home_wm 150 "$xvfb_run" ORVA_WINDOW_STEPS="long-report" ORVA_PROMPTS_ON_SCREEN=1 \
    ORVA_DATA_SERVICE_ADDRESS="$address" ORVA_DATA_SERVICE_KEY="test key" -- "$program" /IGNORE_CSIDL_COMMON_APPDATA
  grep -v -e 'Gtk-WARNING' -e 'Gtk-CRITICAL' -e '^$' <<<"$out"
  if [ "$code" -ne 0 ]; then
    echo "FAIL: at $test_screen the program exited with $code"; failed=1
  elif ! grep -q '^long report passed' <<<"$out"; then
    echo "FAIL: at $test_screen the long report cannot be read whole"; failed=1
  elif [ "$test_screen" = 1024x700 ] && ! grep -q '^long report ok: the report is longer than its box shows' <<<"$out"; then
    echo "FAIL: at $test_screen the box shows the whole report at once: the scrolling is not tried"; failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "a report of thirteen failures fits the screen, scrolls to its last line and closes with Return"
exit "$failed"
