#!/usr/bin/env bash
# The real program opens the sample book after one of its commodities was
# taken out of the selection (active.dbi): it says that the book has
# unselected commodities and selects it again, on a private virtual display
# and a private home with a copy of the sample data.
# Usage: book_commodities_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
lists=$home/sample/VSIDB/active.dbi
grep -a -q '<CONTRACT>1139 ' "$home/sample/SampleBook.qvn" || { echo "the sample book has no chart of 1139"; exit 1; }
head -n 1 "$lists" | grep -q ',1139,' || { echo "1139 is not selected in the sample data"; exit 1; }
# The selection is the first line: 1139 leaves it, the second line stays.
sed -i '1s/,1139,/,/' "$lists"
run_in_test_home 90 "$xvfb_run" ORVA_CLOSE_WHEN_SHOWN=1 ORVA_ANSWERS=ok -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || { echo "the program exited with $code"; exit 1; }
grep -q '^message box "Book Has Unselected Commodities": This book file has commodities that aren.t selected' <<<"$out" ||
  { echo "the program did not check the book's commodities"; exit 1; }
head -n 1 "$lists" | grep -q ',1139,' || { echo "the commodity was not selected again"; exit 1; }
echo "the book's unselected commodity was found and selected"
