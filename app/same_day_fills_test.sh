#!/usr/bin/env bash
# One position, one open profit and loss: the real program on a private
# virtual display and home with the sample book, under openbox, acted on with
# the mouse and the keyboard as a user does (qa/SameDayFillsDrive): Reverse
# Step 1 on the Play Controls, FUT and a click on the chart, a market order
# to buy 30 typed into the order dialog, Step 1. That order and the book's
# protective stop fill on the same bar; the position marker's label, the
# ledger's open position row and the Account tab's Open Futures P/L of the
# chart must show the same open profit and loss to the cent.
# Usage: same_day_fills_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
run_on_sample_book_wm 150 "$xvfb_run" "$program" ORVA_DRIVE_SAME_DAY_FILLS=1 ORVA_CHECK_SCREEN=1
expect_steps "same-day fills drive" "Reverse Step 1 steps the chart back a bar" \
                                    "FUT and a click on the chart place a market order to buy 30" \
                                    "Step 1 steps the chart on a bar" \
                                    "the chart marks the position with its open profit and loss" \
                                    "a click on the Account tab shows the account" \
                                    "the ledger shows the open positions" \
                                    "the ledger's Total Gain is the marker's open profit and loss, its Gain that before the fees" \
                                    "the Account tab's Open Futures P/L of the chart is the marker's open profit and loss" \
                                    "the Account tab's footnote says how the realized total and the closed positions pair fills"
expect_passed "same-day fills drive" "the marker, the ledger and the Account tab do not agree"
echo "the marker, the ledger and the Account tab show one open profit and loss"
