#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home on
# the sample book under openbox and drives the Spreads tab with the mouse and
# the keyboard as a user would: the list shows
# the book's spread charts, a commodity and two months build the spread
# symbol text, a text naming no spread opens nothing and a message says why,
# "Open Chart" opens the spread written without the "@" of its codes
# (=1W2025N) as the same spread chart with its legs; the chart window's picture of it must show
# its bars and grid, and is written beside the capture.
# Usage: spreads_tab_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
run_on_sample_book_wm 120 "$xvfb_run" "$program" ORVA_DRIVE_SPREADS=1 ORVA_CHECK_SCREEN=1
expect_steps "spreads tab drive" "the book has a daily chart of a futures symbol for the Spreads tab" \
                                 "the Spreads tab lists the book's spread charts" \
                                 "the Spreads tab offers the daily chart's commodity" \
                                 "choosing a commodity fills both legs' months" \
                                 "the legs build the spread symbol text" \
                                 "a text naming no spread opens nothing" \
                                 "text typed into the symbol box reads as typed, in capitals" \
                                 "Open Chart opens the spread chart and its legs and lists it" \
                                 "the spread chart is painted" \
                                 "choosing a listed spread makes it current and loads its legs" \
                                 "Delete removes the selected spread chart from the book and the list"
expect_passed "spreads tab drive" "the Spreads tab did not pass every step"
# The text that names no spread was answered with a message that says why.
grep -q '^message box "Open Chart": "C2024Z" is not a spread symbol\. A spread is written =' <<<"$out" ||
  { echo "Open Chart said nothing of a text that names no spread"; exit 1; }
grep -q '^spreads tab opened =1@.* typed as =1[^@]*:[0-9][^@]*$' <<<"$out" ||
  { echo "the spread was not opened from its text written without \"@\""; exit 1; }
[ -s "$capture.spread.png" ] || { echo "no picture of the spread chart at $capture.spread.png"; exit 1; }
echo "Spreads tab driven and checked; exit code 0"
