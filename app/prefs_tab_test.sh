#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home on
# the sample book under the openbox window manager and drives the Preferences
# tab and the long-term settings with the mouse and the keys through the X
# server, as a user does: the RSI and the CCI of the sample book (each
# switched on from the chart's right-click menu, Indicators, when it is off)
# have their pages open from a click in the chart's study panel (a click on the panel's
# axis going on to the next study) and one on the Preferences tab, and a new
# period typed into each repaints its panel; the MACD switched on for the
# current chart from the same menu and asked for the same way shows the MACD page; a new period typed into it repaints the MACD panel
# (checked on the chart window's image); the tab's four buttons clicked:
# Apply To All Charts gives every chart that period, Save As My Default
# stores it, QVN Defaults brings the factory period back and My Defaults the
# stored one; the period is saved with the book; the long-term settings open from the View menu with each group's chart type
# picture on the screen beside its title, their check box clicked, a
# value typed and a choice made with the keys, OK stores their values and
# Cancel stores nothing. The program is then started again on the same book
# and profile: the chart has the new period and the dialog shows the stored
# values.
# Usage: prefs_tab_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
run_on_sample_book_wm 150 "$xvfb_run" "$program" ORVA_DRIVE_PREFS=1
expect_steps "prefs drive" "the control panel has a Preferences tab" \
                           "the RSI page opens from the Preferences tab" \
                           "a new RSI period repaints its panel" \
                           "the CCI page opens from the Preferences tab" \
                           "a new CCI period repaints its panel" \
                           "the Preferences tab shows the MACD page of the chart showing the MACD" \
                           "the typed period is the chart's" \
                           "the MACD panel is repainted with the new series" \
                           "Apply To All Charts gives every chart of the book the MACD period" \
                           "Save As My Default stores the MACD period as the user's default" \
                           "QVN Defaults shows the factory MACD period" \
                           "My Defaults shows the stored MACD period" \
                           "the book is saved with the new period" \
                           "the View menu opens the long-term settings" \
                           "the long-term groups show their chart types' pictures" \
                           "OK writes the long-term values" \
                           "the dialog shows the stored values when it opens again" \
                           "Cancel writes nothing"
expect_passed "prefs drive" "the Preferences tab did not pass every step"
read -r contract period < <(sed -n 's/^prefs drive macd \([^ ]*\) period \([0-9]*\)$/\1 \2/p' <<<"$out" | head -1)
[ -n "$period" ] || { echo "the drive did not report the period it typed"; exit 1; }

# Started again on the saved book: the chart shows the MACD with the new period.
run_in_test_home_wm 150 "$xvfb_run" ORVA_CAPTURE_FILE="$capture" ORVA_DRIVE_PREFS=check -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || { echo "the program exited with $code on the second start"; exit 1; }
grep -qF "prefs check macd $contract period $period shown 1" <<<"$out" ||
  { echo "the saved book does not hold the period $period of $contract"; exit 1; }
grep -qF "prefs check long term weekly skip 3 monthly from 1 daily from 0" <<<"$out" ||
  { echo "the long-term values did not survive the restart"; exit 1; }
grep -qF "prefs drive ok: the long-term dialog shows the values of the first run" <<<"$out" ||
  { echo "the long-term dialog does not show the stored values"; exit 1; }
echo "Preferences tab and long-term settings driven and checked; exit code 0"
