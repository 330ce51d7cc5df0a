#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home on
# the sample book under openbox and drives the account pages with the mouse
# and the keyboard as a user would: a click on the "My Account" tab shows the
# account's statistics, the ledger under the chart lists the open positions,
# a header click sorts them and a second click reverses them, the header's
# arrow pointing the way they run (none on the Gain column, which orders
# nothing), the Deposit button's dialog is cancelled, a withdrawal entered in the Withdraw dialog
# shows in the deposits view and the Delete key removes it, a pending order
# deleted from its row's right-click menu leaves the account and the chart's
# markers, Ctrl with a right click shows "All Activity", whose trade log is
# written as ".txt" and ".csv", its contract filter chosen with the keys keeps
# one contract's rows and Escape closes it; a double click on a spread leg's
# row asks which chart to open, Escape opening none and Return the spread's. The files are read back: the comma-separated one with
# Python's csv module. The program runs under umask 077: both files are the
# user's alone (mode 600).
# Usage: account_ledger_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
command -v python3 >/dev/null || { echo "python3 is not installed (bash scripts/install-deps --tests)"; exit 1; }
home_with_sample_book "$data"
umask 077
run_on_sample_book_wm 120 "$xvfb_run" "$program" ORVA_DRIVE_LEDGER=1 ORVA_CHECK_SCREEN=1
expect_steps "ledger drive" "the account tab shows the account's statistics" \
                            "the ledger shows in the lower pane" \
                            "the ledger lists the account's open positions" \
                            "a click on a column header sorts the ledger, a second click reverses it" \
                            "the header's arrow points the way the rows run, and shows on no column that does not order them" \
                            "the Deposit button opens the deposit dialog; Cancel books nothing" \
                            "the deposits view lists the account's transactions" \
                            "the Delete key removes a withdrawal from the account and the ledger" \
                            "a pending order deleted from its row's menu leaves the account, the ledger and the chart" \
                            "the trade log is written as text and comma-separated files" \
                            "the trade log's contract filter keeps one contract's rows" \
                            "the All Activity button opens the trade log, and Escape closes it" \
                            "Ctrl with a right click on a view button shows and hides All Activity" \
                            "a double click on a spread leg's row asks for the chart: Escape opens none, Return the spread's"
expect_passed "ledger drive" "the ledger did not pass every step"

rows=$(sed -n 's/^ledger trade log: \([0-9]*\) rows.*$/\1/p' <<<"$out" | head -1)
[ -n "$rows" ] && [ "$rows" -gt 0 ] || { echo "the drive reported no trade log rows"; exit 1; }
base=${capture%.png}.tradelog
expect_file_modes 600 "$base.csv" "$base.txt"
mapfile -t details < <(sed -n 's/^ledger trade log row: //p' <<<"$out")

# The comma-separated file, read by an independent reader: the header, one
# record of four fields per row, the details as the dialog showed them.
python3 - "$base.csv" "$rows" "${details[@]}" <<'PY' || exit 1
import csv, sys
path, rows, details = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
with open(path, newline="", encoding="utf-8") as f:
    data = f.read()
assert data.endswith("\r\n") and "\n" not in data.replace("\r\n", ""), "every line ends with CR LF"
records = list(csv.reader(data.splitlines(), strict=True))
assert records[0] == ["Placement Date", "Activity Date", "Contract", "Activity Detail"], records[0]
assert len(records) == rows + 1, (len(records), rows)
assert all(len(r) == 4 for r in records), [r for r in records if len(r) != 4][:2]
assert [r[3] for r in records[1:]] == details, ([r[3] for r in records[1:]], details)
assert all(", " in r[0] for r in records[1:]), "dates hold their comma inside one field"
print("trade log read back: %d records" % (len(records) - 1))
PY

# The tab-separated file: as many lines, four cells each, every column as
# wide as its widest text.
python3 - "$base.txt" "$rows" <<'PY' || exit 1
import sys
path, rows = sys.argv[1], int(sys.argv[2])
with open(path, encoding="utf-8", newline="") as f:
    lines = f.read().split("\r\n")
assert lines[-1] == "", "the file ends with CR LF"
cells = [line.split("\t") for line in lines[:-1]]
assert len(cells) == rows + 1 and all(len(c) == 4 for c in cells), (len(cells), rows)
for column in range(4):
    widths = {len(c[column]) for c in cells}
    assert len(widths) == 1, ("column %d is not padded to one width" % column, widths)
assert cells[0][0].rstrip() == "Placement Date", cells[0]
print("tab-separated trade log read back: %d lines" % len(cells))
PY
echo "Account pages driven and checked; exit code 0"
