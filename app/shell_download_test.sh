#!/usr/bin/env bash
# The Download Data button of the real program on the sample book: alone, the
# download starts (and, with no data service set, offers to enter its
# address); with a second instance of the program running on the same
# data, it is refused with the message that only one copy may run during a
# download. Two real processes share one private home.
# Usage: shell_download_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
run_in_test_home 120 "$xvfb_run" ORVA_WINDOW_STEPS="download" -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || fail "the lone instance exited with $code"
grep -q '^message box "Data Download": No data service is set.' <<<"$out" ||
  fail "alone, the download did not start"
grep -q '^message box "Data Download": Another copy' <<<"$out" && fail "alone, the download was refused"

# The second instance plays its chart for a while (about fifteen seconds).
( run_in_test_home 120 "$xvfb_run" ORVA_WINDOW_STEPS="playback" -- \
    "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
  echo "$out" >"$home/second.out" ) &
second=$!
sleep 5
run_in_test_home 120 "$xvfb_run" ORVA_WINDOW_STEPS="download" -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
wait "$second"
[ "$code" -eq 0 ] || fail "the first instance exited with $code"
grep -q '^message box "Data Download": Another copy of Quorvane Commodities & Futures is running.' <<<"$out" ||
  fail "with a second instance running the download was not refused"
grep -q '^message box "Data Download": No data service is set.' <<<"$out" && fail "the download started beside another instance"
grep -q '^playback checked' "$home/second.out" || fail "the second instance did not run"
[ "$failed" -eq 0 ] || exit 1
echo "the download starts alone and is refused beside a second instance"
