#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home on
# the sample book under the openbox window manager, then drives the Key tab
# as a user would: it shows the current daily chart's contract terms, and a
# minimum move typed into it reaches the chart's symbol and its ".sym" file.
# The file in the test home's data folder must then differ from the shipped
# sample's. Numbers no contract has (3e38, 1e-38, nan, inf, 1e999, a hundred
# nines), typed with the keys into the cells, are refused with the message
# that gives the row's range, -5 without a word, and the symbol and its file
# keep what they held.
# Fails unless every step passed and the program exits with 0.
# Usage: key_tab_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
run_on_sample_book_wm 120 "$xvfb_run" "$program" ORVA_DRIVE_KEYTAB=1
expect_steps "key tab drive" "the Key tab shows the current chart's contract" \
                             "a minimum move typed in the Key tab is written to the symbol file" \
                             "the Key tab shows the new minimum move" \
                             "numbers out of range typed into the Key tab are refused and say why"
expect_passed "key tab drive" "the Key tab did not pass every step"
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
