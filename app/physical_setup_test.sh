#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home on
# the sample book under the openbox window manager, switches physical
# commodities on from the View menu with the keys (the "Physical
# Commodities Setup" dialog then opens by itself) and drives the dialog as a
# user would: its hedge setup page loads in the web view, a position typed
# into the page and saved reaches the account and the positions list, a cash
# transaction's dialog on it, the position chosen in its list with the keys,
# shows what is left and the delivery place, a cash transaction placed with
# CASH and a click on the chart shows and reads its price in the chart's
# dollars (3.90 typed is 390 cents), the Option Strategy Calculator opened
# with the Options tab's Calculate shows its close, a leg's strike and its
# graph increment in those dollars and draws the increment typed, the
# page shows that position when its row is chosen, the page's breakeven,
# total and tonne conversions, its guide and its checks give what a user
# expects for grain, canola, cattle, hogs and cotton positions, and the page
# cannot navigate away from itself, and Escape closes the dialog.
# Usage: physical_setup_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
run_on_sample_book_wm 150 "$xvfb_run" "$program" ORVA_DRIVE_PHYSICAL=1
expect_steps "physical setup drive" "switching on physical commodities opens the setup" \
                                    "the hedge setup page loads in the web view and asks for its document" \
                                    "the page opens on the chart's commodity and warns when it is not supported" \
                                    "choosing a commodity in the page lists its months from the program" \
                                    "leaving the yield field makes the total from acres and yield" \
                                    "a position saved from the page reaches the account and the list" \
                                    "the physical transaction dialog offsets the chosen position and shows where the commodity is delivered" \
                                    "the page shows the saved position when its row is chosen" \
                                    "the page's form and guide fit the view" \
                                    "the page converts breakevens, totals and tonnes and checks its entries as a user expects" \
                                    "the page cannot navigate away" \
                                    "Escape closes the setup" \
                                    "the View menu offers Physical Commodities Setup after Enable Physical Commodities" \
                                    "a cash transaction placed with CASH shows and reads its price in the chart's unit" \
                                    "the option strategy calculator shows and reads its prices and its increment in the chart's unit"
expect_passed "physical setup drive" "the setup dialog did not pass every step"
echo "Physical Commodities Setup driven and checked; exit code 0"
