#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home on
# the sample book under openbox and drives the Options tab with the mouse and
# the keyboard as a user would (its buttons clicked, its lists chosen with the
# keys): the "Date" view
# lists the current chart's options with the premiums of their records on
# the current bar, the note line tells that the values are estimates, the
# "Strike" view lists a chosen option's history and the main window's strike
# list follows it (and the other way round), "Export" writes the chain and an
# option's history as comma-separated text (read back by Python's csv module),
# the "Rate" view lists the interest rates, and "Calculate" opens the option strategy calculator, which
# draws the profit line of a bought call, prints it beside the legs table
# (the printed page drawn as the printer gets it) and places it as an option order.
# Usage: options_tab_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
run_on_sample_book_wm 120 "$xvfb_run" "$program" ORVA_DRIVE_OPTIONS=1 ORVA_CHECK_SCREEN=1
expect_steps "options tab drive" "the current chart has options for the Options tab" \
                                 "the Date view lists the chart's options with their premiums" \
                                 "the note line tells what is shown" \
                                 "the title names the contract" \
                                 "the Strike view lists the chosen option's history" \
                                 "the main window has a strike list" \
                                 "the main window's strike list and the chart follow the strike chosen in the tab" \
                                 "the tab lists the history of the strike chosen in the main window's list" \
                                 "Export writes the chain and an option's history" \
                                 "the Rate view lists the interest rates" \
                                 "Calculate opens the calculator, whose leg is placed as an option order"
expect_passed "options tab drive" "the Options tab did not pass every step"
# The calculator drew its profit line (blue) for the leg it was given.
pixels=$(sed -n 's/^option strategy calculator ".*": 1 leg(s), first "Buy 1 Call [^"]*" at [^,]*, \([0-9]*\) pixels of the profit line.*/\1/p' <<<"$out")
if [ -z "$pixels" ] || [ "$pixels" -lt 100 ]; then
  echo "the calculator did not draw its profit line for one bought call (pixels \"$pixels\")"
  exit 1
fi
# "Print Graph..." prints the legs table with the graph beside it.
read -r table_width printed_line table_ink < <(sed -n 's/^option strategy calculator print: button enabled, table \([0-9]*\) pixels wide, \([0-9]*\) pixels of the profit line right of it, \([0-9]*\) dark pixels in the table$/\1 \2 \3/p' <<<"$out")
if [ -z "${table_width:-}" ] || [ "$table_width" -lt 100 ] || [ "$printed_line" -lt 100 ] || [ "$table_ink" -lt 200 ]; then
  echo "the printed page lacks the legs table or the graph (table ${table_width:-?} wide, line ${printed_line:-?}, ink ${table_ink:-?})"
  exit 1
fi
# The calculator's Help button leads to its page of the manual installed beside the program.
grep -q '^option strategy calculator help button enabled, page file://.*/share/quorvane/manual/node-[0-9]*\.html$' <<<"$out" ||
  { echo "the calculator's Help button does not lead to a help page"; exit 1; }
# The exported files read back with an independent CSV reader: the chain has
# one record per option of the tab, the history one per bar of the option.
read -r options chain_file history_file < <(sed -n 's/^options export: \([0-9]*\) options in \(.*\), history of .* in \(.*\)$/\1 \2 \3/p' <<<"$out")
python3 - "$options" "$chain_file" "$history_file" <<'PY' || exit 1
import csv, sys
options, chain_file, history_file = int(sys.argv[1]), sys.argv[2], sys.argv[3]
header = ["Date", "Strike", "Type", "Premium", "Theoretical", "$ Value", "Change", "Diff", "IVol",
          "Delta", "Gamma", "Theta", "Vega", "Rho"]
with open(chain_file, newline="", encoding="utf-8") as f:
    chain = list(csv.reader(f, strict=True))
with open(history_file, newline="", encoding="utf-8") as f:
    history = list(csv.reader(f, strict=True))
problems = []
if chain[0] != header: problems.append("chain header %r" % chain[0])
if len(chain) != options + 1: problems.append("%d chain records for %d options" % (len(chain) - 1, options))
if any(len(r) != 14 or not r[3] for r in chain[1:]): problems.append("a chain record without 14 fields or a premium")
if len({r[0] for r in chain[1:]}) != 1: problems.append("the chain spans several dates")
if history[0] != header or len(history) < 2: problems.append("history %d records" % len(history))
if len({(r[1], r[2]) for r in history[1:]}) != 1: problems.append("the history names several options")
if history[-1][0] != chain[1][0]: problems.append("the history ends on %s, not the current bar %s" % (history[-1][0], chain[1][0]))
if problems:
    print("options export: " + "; ".join(problems)); sys.exit(1)
print("options export read back: %d options on %s, %d bars of %s %s" % (options, chain[1][0], len(history) - 1, history[1][1], history[1][2]))
PY
echo "Options tab driven and checked; the calculator drew $pixels pixels of its profit line; exit code 0"
