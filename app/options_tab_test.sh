#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home on
# the sample book and drives the Options tab as a user would: the "Date" view
# lists the current chart's options with the premiums of their records on
# the current bar, the note line tells that the values are estimates, the
# "Strike" view lists a chosen option's history, the "Rate" view the
# interest rates, and "Calculate" opens the option strategy calculator, which
# draws the profit line of a bought call and places it as an option order.
# Usage: options_tab_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
[ -f "$data/SampleBook.qvn" ] || { echo "no sample book in $data"; exit 1; }
make_test_home "$data"
capture=$home/chart.png
run_in_test_home 120 "$xvfb_run" ORVA_CAPTURE_FILE="$capture" ORVA_DRIVE_OPTIONS=1 -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || { echo "the program exited with $code"; exit 1; }
for step in "the current chart has options for the Options tab" \
            "the Date view lists the chart's options with their premiums" \
            "the note line tells what is shown" \
            "the title names the contract" \
            "the Strike view lists the chosen option's history" \
            "the Rate view lists the interest rates" \
            "Calculate opens the calculator, whose leg is placed as an option order"; do
  grep -qF "options tab drive ok: $step" <<<"$out" || { echo "missing step: $step"; exit 1; }
done
grep -q "^options tab drive passed" <<<"$out" || { echo "the Options tab did not pass every step"; exit 1; }
# The calculator drew its profit line (blue) for the leg it was given.
pixels=$(sed -n 's/^option strategy calculator ".*": 1 leg(s), first "Buy 1 Call [^"]*" at [^,]*, \([0-9]*\) pixels of the profit line.*/\1/p' <<<"$out")
if [ -z "$pixels" ] || [ "$pixels" -lt 100 ]; then
  echo "the calculator did not draw its profit line for one bought call (pixels \"$pixels\")"
  exit 1
fi
echo "Options tab driven and checked; the calculator drew $pixels pixels of its profit line; exit code 0"
