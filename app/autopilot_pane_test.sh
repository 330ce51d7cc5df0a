#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home on
# the sample book under the openbox window manager and works the Autopilot
# page, brought under the chart by a click on the control panel's Autopilot
# tab: it shows the statistics and the balance graph of the current chart's
# strategy, and a new initial balance or fee typed into the results bar
# through the X server updates them (Show Orders, clicked, puts the run's
# orders on the chart, Hide Orders takes them off); so do a quantity typed and
# a system chosen with the keys in the Autopilot tab. Trades, clicked, lists
# the run's trades (Graph, clicked, shows the graph again); a double click on
# the newest marks its signal on the chart, and a right click on the list
# offers Export Trades, chosen with the keys, whose file dialog takes the
# file's path typed into it; Python's csv module reads the export back. The
# stop's Q-Calc button, clicked: Cancel, clicked in its progress dialog,
# changes nothing; so does Cancel clicked in a long search while a spinning
# thread on every core keeps the machine busy, the trial count moving and the
# dialog gone and the search ended at once; the whole search lets the windows repaint and ends with a
# better stop in the tab and the page. Column Setup stores the user's choice;
# Range Settings, chosen with the keys from the menu a right click on the
# stop's Q-Calc button opens, corrects a bound typed into it by its rule and
# stores the bounds on OK clicked. The Print Setup dialog previews the report, reorders
# it, saves it as a picture and lays out its printed pages. The candle
# pattern page, asked for from the chart's right-click menu (Overlay
# Preferences), and a right click on one of its Q-Calc buttons opens that
# search's range settings. The program runs under umask 077: the trades
# export and the pictures are the user's alone (mode 600).
# Usage: autopilot_pane_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
umask 077
run_in_test_home_wm 270 "$xvfb_run" ORVA_CLOSE_WHEN_SHOWN=1 ORVA_DRIVE_AUTOPILOT=1 ORVA_AUTOPILOT_PICTURE="$home/graph.png" \
  ORVA_AUTOPILOT_TRADES="$home/trades.csv" ORVA_AUTOPILOT_REPORT="$home/report.png" -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || { echo "the program exited with $code"; exit 1; }
expect_steps "autopilot drive" "the book has a current chart with a strategy" \
                               "the statistics list shows the number of trades of the chart's strategy" \
                               "the statistics list shows the total profit or loss" \
                               "the graph holds the run's balance curve" \
                               "the graph draws the balance curve" \
                               "Show Orders places the run's orders on the chart and Hide Orders removes them" \
                               "typing an initial balance updates the results and the graph" \
                               "typing a fee updates the fee column" \
                               "the Autopilot tab shows the Autopilot page under the chart" \
                               "Trades lists the run's trades, newest first" \
                               "a trade chosen in the list is marked on the chart" \
                               "the trades are exported" \
                               "Graph shows the graph again" \
                               "the Autopilot tab has its controls" \
                               "the Autopilot tab shows the chart's strategy" \
                               "a quantity typed into the tab updates the page's results" \
                               "the graph follows the tab's change" \
                               "a system chosen in the tab becomes the strategy's" \
                               "the tab shows a one-tic stop" \
                               "the stop's Q-Calc button is in sight" \
                               "a stop search cancelled from its progress dialog leaves the strategy as it was" \
                               "on a busy machine a long search's progress moves and Cancel ends it at once" \
                               "the windows repaint while the stop search runs" \
                               "the search ends with a better stop shown in the tab" \
                               "the page shows the results of the better stop" \
                               "the print preview shows the report with the arrows of its four sections" \
                               "a section switched off and one moved up change the report's order" \
                               "the preview is saved as a picture and read back" \
                               "a PSD picture is refused with its reason" \
                               "the printed report lays out its pages" \
                               "Column Setup hides a statistics column and keeps the first" \
                               "Range Settings corrects a typed bound and stores the bounds on OK" \
                               "a right click on a candle pattern's Q-Calc button opens its range settings"
expect_passed "autopilot drive" "the Autopilot page did not pass every step"
# The export read by Python's csv module: the header, then 11 fields a trade.
count=$(sed -n 's/^autopilot trades exported: \([0-9]*\) to .*/\1/p' <<<"$out")
python3 - "$home/trades.csv" "$count" <<'PY' || { echo "the trades export is not the run's trades as CSV"; exit 1; }
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    data = f.read()
assert data.endswith("\n") and "\r" not in data, "lines end with a single line feed"
rows = list(csv.reader(data.splitlines(keepends=True)))
assert rows[0] == ["B/S", "QTY", "Entry Time", "Entry", "Exit Time", "Exit", "Exit Type", "P/L", "Fees",
                   "Balance", "Daily Realized"], rows[0]
trades = rows[1:]
assert len(trades) == int(sys.argv[2]) > 0, (len(trades), sys.argv[2])
for row in trades:
    assert row == ["No More Money in Account!"] or (len(row) == 11 and row[0] in ("B", "S")), row
    if len(row) == 11:
        assert row[7].startswith("$") and row[9].startswith("$"), row
print("trades export read back:", len(trades), "trades")
PY
[ -s "$home/graph.png" ] || { echo "no picture of the balance graph at $home/graph.png"; exit 1; }
[ -s "$home/report.png" ] || { echo "no picture of the report at $home/report.png"; exit 1; }
expect_file_modes 600 "$home/trades.csv" "$home/graph.png" "$home/report.png"
[ -n "${ORVA_KEEP_PICTURES:-}" ] && cp "$home/graph.png" "$home/report.png" "$ORVA_KEEP_PICTURES/"
echo "Autopilot page driven and checked; exit code 0"
