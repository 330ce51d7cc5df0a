#!/usr/bin/env bash
# The book's account in the program as shipped, on a private virtual display
# with a window manager and a private home with a copy of the sample data,
# acted on from outside. The sample book's account holds corn bought and a
# protective stop that filled on the last day, so that its book holds no corn
# position. The program is started on it, Quick Start closed, the current bar
# stepped back one day with Chart > Play > Reverse Step 1 and the book saved
# with Ctrl+S: stepping enters nothing into the account, so the saved book
# must hold the account as it was read (the stop filled, no corn position
# order, the deposit, option and spread orders), and every chart's Autopilot
# strategy as it was read.
# Usage: account_book_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3 copy=$4
  source "$(dirname "$0")/user_input.sh"
  before=$(current_bar "$book")
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || fail "Quick Start"
  play_item 2 || fail "the Play menu"
  save_book "$book" || fail "the book was not saved"
  [ "$(current_bar "$book")" = $((before - 1)) ] || fail "Reverse Step 1 left the chart at bar $(current_bar "$book"), not $((before - 1))"
  cp "$book" "$copy"
  finish_driving
fi
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
book=$home/sample/SampleBook.qvn
read_book=$home/read.qvn
cp "$book" "$read_book"

fail() {
  echo "FAILED: $*"
  exit 1
}

# The order block (from "<ORDER>" to "</ORDER>") whose description is $2, of the book $1.
order_block() {
  awk -v want="<DESCRIPTION>$2</DESCRIPTION>" '
    /^<ORDER>/ { block = ""; depth++ }
    depth > 0 { block = block $0 "\n" }
    /^<\/ORDER>/ { depth--; if (depth == 0 && index(block, want)) { printf "%s", block; exit } }
  ' "$1" | tr -d '\r'
}
value_of() { grep -o "<$1>[^<]*" | head -n 1 | sed "s/<$1>//"; }
# The number of position orders of the March corn contract in the book $1.
corn_positions() {
  tr -d '\r' <"$1" | awk '
    /^<ORDER>/ { block = ""; depth++ }
    depth > 0 { block = block $0 "\n" }
    /^<\/ORDER>/ { depth--; if (depth == 0 && index(block, "<DESCRIPTION>Futures Position</DESCRIPTION>") &&
                                index(block, "<CHART_ID_YEARMON>1134 2026H</CHART_ID_YEARMON>")) n++ }
    END { print n + 0 }'
}

# What the sample book holds: the stop filled on the last day, no corn position.
stop=$(order_block "$book" "Protective stop")
[ -n "$stop" ] || fail "the sample book has no protective stop"
[ "$(value_of ORDER_DATE <<<"$stop")" != "$(value_of FILLED_DATE <<<"$stop")" ] ||
  fail "the sample book's stop is not filled"
grep -q '<DESCRIPTION>Futures Position</DESCRIPTION>' "$book" || fail "the sample book has no position orders"

drive_in_test_home 150 "$xvfb_run" "$0" "$program" "$book" "$home/saved.qvn"
book=$read_book

stop=$(order_block "$home/saved.qvn" "Protective stop")
echo "the stop in the saved book:"
grep -E 'ORDER_DATE|FILLED_DATE' <<<"$stop"
[ -n "$stop" ] || fail "the saved book lost the protective stop"
[ "$stop" = "$(order_block "$book" "Protective stop")" ] ||
  fail "stepping a day back changed the saved stop (it was filled on the last day)"
[ "$(corn_positions "$book")" -eq 0 ] || fail "the sample book holds a corn position after the stop"
[ "$(corn_positions "$home/saved.qvn")" -eq 0 ] || fail "stepping a day back saved a corn position order"
for kept in '<AMOUNT>50000.000000</AMOUNT>' '<OPTIONS_DESCRIPTION>Call on the March corn</OPTIONS_DESCRIPTION>' \
            '<DESCRIPTION>Spread Position</DESCRIPTION>' '<SPREAD_ID_YEARMON>1134 2026K</SPREAD_ID_YEARMON>'; do
  grep -qF "$kept" "$home/saved.qvn" || fail "the saved account lost $kept"
done
echo "stepping the current bar back a day saved the book's account as it was read"

# Every chart carries its Autopilot strategy, and the program saves it as it read it.
strategies() { tr -d '\r' <"$1" | sed -n '/^<AP>$/,/^<\/AP>$/p'; }
[ "$(strategies "$book" | grep -c '^<AP_SYSTEM>')" -eq "$(grep -c '^<CHART>' "$book")" ] ||
  fail "not every chart of the sample book has a strategy block"
! strategies "$book" | grep -q '^<AP_SYSTEM>27</AP_SYSTEM>$' || fail "a chart of the sample book trades no system"
[ "$(strategies "$home/saved.qvn")" = "$(strategies "$book")" ] || fail "the saved book's strategies changed"
echo "every chart's strategy was saved as read"
