#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home on
# the sample book and drives the Data tab as a user would: the tab shows a
# daily chart's bars, a corrected close is saved, the columns are exported
# a day is added through the Add Data dialog, and the column setup puts the
# prices first and hides the dates. The export is read back with Python's csv
# module. The program is then started again on the same data: the chart must
# hold the added day and the saved close, and each column group its place.
# Usage: data_tab_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
command -v python3 >/dev/null || { echo "python3 is not installed (bash scripts/install-deps --tests)"; exit 1; }
home_with_sample_book "$data"
run_on_sample_book 120 "$xvfb_run" "$program" ORVA_DRIVE_DATATAB=1
expect_steps "data tab drive" "the book has a daily chart for the Data tab" \
                              "the Data tab shows the current chart's bars" \
                              "a close corrected in the Data tab is saved" \
                              "the Data tab exports its columns" \
                              "a day added through the Add Data dialog is the chart's new last bar" \
                              "the Bollinger Bands overlay has a column group in the Data tab" \
                              "the column setup orders and hides column groups, each kept under its own type"
expect_passed "data tab drive" "the Data tab did not pass every step"

key=$(sed -n 's/^data tab chart \(.*\)$/\1/p' <<<"$out" | head -1)
read -r saved_date saved_close < <(sed -n 's/^data tab saved close \([0-9]*\) \(.*\)$/\1 \2/p' <<<"$out" | head -1)
read -r bars columns newest < <(sed -n 's/^data tab exported \([0-9]*\) bars in \([0-9]*\) columns; newest close \(.*\)$/\1 \2 \3/p' <<<"$out" | head -1)
read -r added_date added_close added_bars < <(sed -n 's/^data tab added \([0-9]*\) with close \(.*\); bars \([0-9]*\)$/\1 \2 \3/p' <<<"$out" | head -1)
[ -n "$key" ] && [ -n "$saved_date" ] && [ -n "$bars" ] && [ -n "$added_date" ] || { echo "the drive did not report its values"; exit 1; }

# The export, read by an independent reader: a header starting with "Day",
# one record per bar, newest first, every record as wide as the header.
python3 - "${capture%.png}.csv" "$bars" "$columns" "$newest" <<'PY' || exit 1
import csv, sys
path, bars, columns, newest = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
with open(path, newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f, strict=True))
assert rows[0][0] == "Day" and "Close" in rows[0], rows[0]
assert len(rows) == bars + 1, (len(rows), bars)
assert all(len(r) == columns for r in rows), [len(r) for r in rows if len(r) != columns][:3]
assert rows[1][0] == str(bars) and rows[-1][0] == "1", (rows[1][0], rows[-1][0])
assert rows[1][rows[0].index("Close")] == newest, (rows[1], newest)
print("export read back: %d records of %d fields" % (len(rows), columns))
PY

# Started again on the same data: the added day and the saved close are there.
run_in_test_home 120 "$xvfb_run" ORVA_CAPTURE_FILE="$capture" ORVA_DRIVE_DATATAB=check -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || { echo "the program exited with $code on the second start"; exit 1; }
grep -qF "data tab drive ok: the column choice of each group is kept after a restart" <<<"$out" ||
  { echo "the Data tab's column choice was not kept after a restart"; exit 1; }
line=$(grep -F "data tab check $key bars " <<<"$out" | head -1)
[ -n "$line" ] || { echo "the chart $key is not listed on the second start"; exit 1; }
grep -qF "bars $added_bars:" <<<"$line" || { echo "the chart has not $added_bars bars after a restart: $line"; exit 1; }
grep -qF " $added_date=$added_close" <<<"$line" || { echo "the added day $added_date=$added_close is missing: $line"; exit 1; }
grep -qF " $saved_date=$saved_close" <<<"$line" || { echo "the saved close $saved_date=$saved_close is missing: $line"; exit 1; }
echo "Data tab driven and checked; exit code 0"
