#!/usr/bin/env bash
# The main frame's toolbars on the sample book, under a window manager: on a
# first start the File, tool, order, sizing and play bars are on screen with
# all their buttons and the indicator, overlay and current price bars hidden;
# the View menu then hides Charting Tools and shows Indicator Buttons. The
# splash window counts a step for each bar and each settings page made. The program closes, starts
# again (without its splash, "/nologo") and must show the bars as they were
# left; in that run Revert to Factory Settings (its question answered Yes
# with Alt+Y and its confirmation with Enter from outside, the program's own
# messages read through the desktop's accessibility service), after which the
# next start shows the first layout once, and the start after that the layout
# saved again.
# Usage: shell_toolbars_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--answering" ]; then
  # Inside the display and the session bus: the run whose message boxes are answered from outside.
  shift
  source "$(dirname "$0")/user_input.sh"
  answering "$@"
fi
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
run_in_test_home_wm 120 "$xvfb_run" ORVA_WINDOW_STEPS="toolbars" -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || fail "the first run exited with $code"
# 15 steps of the bars and 50 of the Preferences tab (its 33 pages and the
# overlay host's 17 pages).
grep -q '^splash closed after 65 steps' <<<"$out" || fail "the splash window did not count the bars' and pages' steps"
grep -q '^toolbar at start "File Tool Bar": shown 1, on screen 1' <<<"$out" || fail "the File bar is not on screen"
grep -q '^toolbar at start "Play Controls": shown 1, on screen 1' <<<"$out" || fail "Play Controls are not on screen"
grep -q '^toolbar at start "Indicator Buttons": shown 0' <<<"$out" || fail "Indicator Buttons are shown at first"
grep -q '^toolbar after toggling "Charting Tools": shown 0' <<<"$out" || fail "Charting Tools were not hidden"
grep -q '^toolbar after toggling "Indicator Buttons": shown 1, on screen 1' <<<"$out" ||
  fail "Indicator Buttons were not shown"
# The second start shows the bars as they were left, then reverts to the
# factory settings: the layout saved when that run closes is passed over
# once, so the next start shows the first layout; the start after that
# restores the layout saved again.
run_in_test_home_wm 120 "$xvfb_run" ORVA_WINDOW_STEPS="toolbars-after-restart,revert" ORVA_PROMPTS_ON_SCREEN=1 -- \
  dbus-run-session -- bash "$0" --answering \
  "Revert to Factory Settings|This will revert all of your user preferences|alt+y" \
  "Revert to Factory Settings|The factory settings have been restored.|Return" -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA /nologo "$home/sample/SampleBook.qvn"
echo "$out"
grep -q '^splash closed' <<<"$out" && fail "the splash window showed with /nologo"
[ "$code" -eq 0 ] || fail "the second (reverting) run exited with $code"
grep -q '^toolbar after restart "Charting Tools": shown 0' <<<"$out" || fail "Charting Tools came back after a restart"
grep -q '^toolbar after restart "Indicator Buttons": shown 1, on screen 1' <<<"$out" ||
  fail "Indicator Buttons were not restored"
grep -q '^toolbar after restart "File Tool Bar": shown 1, on screen 1' <<<"$out" || fail "the File bar was lost"
run_in_test_home_wm 120 "$xvfb_run" ORVA_WINDOW_STEPS="toolbars" -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA /nologo "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || fail "the run after reverting did not start with the first layout (exit $code)"
run_in_test_home_wm 120 "$xvfb_run" ORVA_WINDOW_STEPS="toolbars-after-restart" -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA /nologo "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || fail "the layout saved after reverting was not restored (exit $code)"
[ "$failed" -eq 0 ] || exit 1
echo "the toolbars show with their buttons, their layout survives a restart and a revert resets it once"
