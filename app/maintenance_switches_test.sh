#!/usr/bin/env bash
# The maintenance switches of the program as it is shipped: "/clearcache"
# deletes the symbol database folder of the data folder and "/Uninstall" also
# removes the log, each without a window, a question or a warning in the way,
# and the program ends by itself with 0. A box left waiting for a user would
# keep the program running until the time is up.
# Usage: maintenance_switches_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
cache=$home/sample/VSIDB

check_run() {
  local what=$1
  shift
  run_in_test_home 40 "$xvfb_run" -- "$program" /IGNORE_CSIDL_COMMON_APPDATA "$@"
  echo "$out"
  [ "$code" -eq 0 ] || { echo "FAIL: $what: the program ended with $code (124: it waited for a user)"; exit 1; }
  [ ! -e "$cache" ] || { echo "FAIL: $what: $cache is still there"; exit 1; }
  echo "$what: ended by itself with 0 and the symbol database folder is gone"
}

[ -d "$cache" ] || { echo "FAIL: the sample data has no symbol database folder"; exit 1; }
check_run "/clearcache" /clearcache
grep -q "Attempting to clear cache from $cache" "$home/sample/error.log" ||
  { echo "FAIL: the log does not say what it clears"; exit 1; }
grep -q "Cleared: $cache ([0-9]* files, [0-9]* bytes) deleted" "$home/sample/error.log" ||
  { echo "FAIL: the log does not say what was cleared"; exit 1; }

mkdir -p "$cache/sub" && echo x >"$cache/sub/file"
check_run "/Uninstall" /Uninstall
[ ! -e "$home/sample/error.log" ] || { echo "FAIL: /Uninstall left the log"; exit 1; }
echo "the maintenance switches run silently and end the program"
