#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home,
# with a private copy of the sample data folder as its data folder (the
# program writes its log and database files there), lets it show and check its
# main frame and close it, and fails unless it exits with 0 after showing it.
# Usage: window_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
run_in_test_home 60 "$xvfb_run" ORVA_CLOSE_WHEN_SHOWN=1 -- "$program" /IGNORE_CSIDL_COMMON_APPDATA
echo "$out"
if [ "$code" -ne 0 ]; then
  echo "the program exited with $code"
  exit 1
fi
if ! grep -q '^main frame shown: ' <<<"$out"; then
  echo "the program exited without showing its main frame"
  exit 1
fi
if ! grep -q "Quorvane Error Log" "$home/sample/error.log" 2>/dev/null; then
  echo "the program did not start its log in the data folder of the installation values"
  exit 1
fi
echo "main frame shown and closed; exit code 0"
