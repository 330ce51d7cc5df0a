#!/usr/bin/env bash
# The program downloads its data from the local data service: started on an
# empty data folder, the Download Data button asks the service for its
# symbols, the Commodity Chooser chooses them, the download window fills the
# data folder, and the files are those the service serves. In the same run,
# the Charts tab opens a Wheat contract month and the long-term weekly
# continuation of Euro FX from the downloaded data, clicked and typed as a
# user does, and both are painted. Started again on the sample book, every
# chart shows its last bar from the downloaded data.
# Usage: data_download_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The service serves the sample data; the program's own data folder starts empty.
start_data_service "$data" --quiet
rm -rf "$home/sample/VSIDB"

run_in_test_home_wm 300 "$xvfb_run" ORVA_WINDOW_STEPS="download,charts-tab" ORVA_DATA_SERVICE_ADDRESS="$address" \
  ORVA_DATA_SERVICE_KEY="test key" -- "$program" /IGNORE_CSIDL_COMMON_APPDATA
echo "$out"
[ "$code" -eq 0 ] || fail "the program exited with $code"
grep -q '^commodity chooser: Estimated download: ' <<<"$out" || fail "the Commodity Chooser did not choose"
grep -q '^message box "Data Download": Downloaded 12 symbols: ' <<<"$out" || fail "the download did not report its symbols"
grep -q '^charts tab: opened "Wheat.*(Wheat, CBOT (Electronic), type 1, ' <<<"$out" ||
  fail "the Charts tab did not open a Wheat contract chart"
grep -q '^charts tab: opened "Euro FX (Electronic) Long-Term Weekly.*type 3, ' <<<"$out" ||
  fail "the Charts tab did not open the long-term weekly chart of Euro FX"
grep -q '^charts tab: FAULT' <<<"$out" && fail "the charts opened from the Charts tab are not as chosen or not painted"
for f in "$data"/VSIDB/*.fut "$data"/VSIDB/*.opt "$data"/VSIDB/*.cot "$data"/VSIDB/vdb.ird; do
  name=$(basename "$f")
  cmp -s "$f" "$home/sample/VSIDB/$name" || fail "$name differs from the service's file"
done
grep -q ',1134,' "$home/sample/VSIDB/active.dbi" || fail "the choice of commodities was not saved"

# The sample book on the downloaded data.
cp "$data/SampleBook.qvn" "$home/sample/"
run_in_test_home_wm 300 "$xvfb_run" ORVA_WINDOW_STEPS="each-chart" -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || fail "the program on the sample book exited with $code"
charts=$(grep -c '<CHART>' "$home/sample/SampleBook.qvn")
shown=$(grep -c '^chart [0-9]*/[0-9]* "' <<<"$out")
[ "$charts" -gt 0 ] && [ "$shown" -eq "$charts" ] || fail "$shown of the book's $charts charts were shown and checked"
grep -q '^after each-chart: ' <<<"$out" || fail "the charts were not all shown"
grep -q 'does not show its last bar' <<<"$out" && fail "a chart does not show its last bar"

# A book whose commodities are known but not chosen and hold no data: the
# program selects them and downloads their history before showing the book;
# an order whose options are still not in the data folder is named, not dropped.
find "$home/sample/VSIDB" \( -name '*.fut' -o -name '*.opt' -o -name '*.cot' \) -delete
printf ',\r\n,\r\n' >"$home/sample/VSIDB/active.dbi"
run_in_test_home_wm 300 "$xvfb_run" ORVA_WINDOW_STEPS="each-chart" ORVA_DATA_SERVICE_ADDRESS="$address" \
  ORVA_DATA_SERVICE_KEY="test key" -- "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || fail "the program on the book of unchosen commodities exited with $code"
grep -q '^message box "Book Has Unselected Commodities": ' <<<"$out" || fail "the book's commodities were not found unchosen"
grep -q '^message box "Data Download": Downloaded [1-9][0-9]* symbols: ' <<<"$out" ||
  fail "the history of the book's commodities was not downloaded"
cmp -s "$data/VSIDB/1134.fut" "$home/sample/VSIDB/1134.fut" || fail "1134.fut differs after the history download"
# Their options were not chosen, so none came: the book keeps its call on the
# corn and says that the account cannot value it.
grep -q '^message box "Orders Without Market Data": .*Buy 1 Corn (Electronic) 20[0-9][0-9]H [0-9]* Call, placed ' <<<"$out" ||
  fail "the book's option order without market data was not named"
grep -q 'does not show its last bar' <<<"$out" && fail "a chart of the book does not show its last bar"
grep -q '^after each-chart: ' <<<"$out" || fail "the charts of the book were not all shown"
[ "$failed" -eq 0 ] || exit 1
echo "the program downloads the service's data and charts it"
