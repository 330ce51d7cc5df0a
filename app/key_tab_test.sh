#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home on
# the sample book, then drives the Key tab as a user would: it shows the
# current daily chart's contract terms, and a minimum move typed
# into it reaches the chart's symbol and its ".sym" file. The file in the
# test home's data folder must then differ from the shipped sample's.
# Fails unless every step passed and the program exits with 0.
# Usage: key_tab_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
[ -f "$data/SampleBook.qvn" ] || { echo "no sample book in $data"; exit 1; }
make_test_home "$data"
capture=$home/chart.png
run_in_test_home 120 "$xvfb_run" ORVA_CAPTURE_FILE="$capture" ORVA_DRIVE_KEYTAB=1 -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
if [ "$code" -ne 0 ]; then
  echo "the program exited with $code"
  exit 1
fi
for step in "the Key tab shows the current chart's contract" \
            "a minimum move typed in the Key tab is written to the symbol file" \
            "the Key tab shows the new minimum move"; do
  if ! grep -qF "key tab drive ok: $step" <<<"$out"; then
    echo "missing step: $step"
    exit 1
  fi
done
if ! grep -q "^key tab drive passed" <<<"$out"; then
  echo "the Key tab did not pass every step"
  exit 1
fi
# The symbol file the program says it wrote lies in the test home and is no
# longer the shipped one.
written=$(sed -n 's/^key tab wrote \(.*\) with tick size .*/\1/p' <<<"$out" | head -1)
case "$written" in
  "$home"/sample/*) ;;
  *) echo "the symbol file written is not in the test home: $written"; exit 1 ;;
esac
shipped=$data/${written#"$home"/sample/}
[ -f "$written" ] && [ -f "$shipped" ] || { echo "missing $written or $shipped"; exit 1; }
if cmp -s "$written" "$shipped"; then
  echo "the symbol file $written still holds the shipped contents"
  exit 1
fi
echo "Key tab driven and checked; exit code 0"
