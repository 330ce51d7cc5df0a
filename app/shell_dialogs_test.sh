#!/usr/bin/env bash
# The shell's dialogs and hidden game in the real program on the sample book.
# First run (the dialogs' buttons clicked and the meeting id typed through
# the X server, as a user does, and the commands chosen from the menu bar
# with F10, the arrows and Return): the Quick Start window opens at the
# book's first activation; its help link opens the manual's start page,
# "Don't Show Again" with Cancel closes it for good; View > Enable Physical
# Commodities asks Hedger or Speculator
# (Hedger, Grains and Metals: stored, hedging on, the View menu's position
# filters a hedger's); Help > Live Tech Support opens the meeting of the
# digits typed; Help > View EULA shows the agreement without the accept choice; a circle drawn
# with the mouse after the Circle button has the look saved for circles.
# Second run: the hidden game takes the chart pane's place, paints, and
# Escape pressed on the keyboard brings the charts back; a lost game asks to
# play again, and No (Alt+N, from outside) brings the charts back and the
# high score of one ball is stored.
# Third run: closing with Ctrl and Shift held asks to revert to the factory
# settings; Yes (Alt+Y) reverts them and says so (Enter), and the next start
# shows the Quick Start window again (its "Don't Show Again" was a user
# preference). The messages of these two runs are the program's own, found on
# the screen and read through the desktop's accessibility service.
# Usage: shell_dialogs_test.sh <xvfb-run> <program> <sample data folder>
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

run_in_test_home_wm 150 "$xvfb_run" ORVA_WINDOW_STEPS="dialogs,tool-look" ORVA_URL_LOG=1 -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA /nologo "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || fail "the dialogs run exited with $code"
grep -q '^dialogs: Quick Start shown ' <<<"$out" || fail "the Quick Start window was not shown"
grep -q '^open url: file://.*/share/quorvane/manual/index\.html$' <<<"$out" ||
  fail "the Quick Start window's help link did not open the manual's start page"
grep -q '^dialogs: Quick Start closed, not shown again' <<<"$out" || fail "Don't Show Again was not kept"
grep -q '^dialogs: View menu with physical filter 1, futures filter 0' <<<"$out" ||
  fail "the View menu does not show a hedger's position filters"
grep -q '^open url: https://meet.quorvane.example/join/123456789$' <<<"$out" ||
  fail "live support did not open the meeting of the typed digits"
grep -q '^dialogs: agreement of [0-9]* characters, accept choice 0' <<<"$out" ||
  fail "the agreement was not shown for viewing"
grep -q '^tool look: circle placed 1, its look the saved one 1, ' <<<"$out" ||
  fail "a circle drawn after its button did not take the circle's saved look"

run_in_test_home_wm 150 "$xvfb_run" ORVA_WINDOW_STEPS="hidden-game" ORVA_PROMPTS_ON_SCREEN=1 -- \
  dbus-run-session -- bash "$0" --answering \
  "YOU LOSE|YOU LOSE  New High Score: 1 balls  Would you like to try again?|alt+n" -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA /nologo "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || fail "the hidden game run exited with $code"
grep -q '^hidden game: 1 window, shown 1, running 1, chart window in the pane 0' <<<"$out" ||
  fail "the hidden game did not take the chart pane's place once"
grep -q '^hidden game: background 000000, paddle B40000' <<<"$out" || fail "the game was not painted"
grep -q '^hidden game: Escape brought the charts back' <<<"$out" || fail "Escape did not leave the game"
grep -q '^hidden game: after the loss, chart window back 1, high score 1' <<<"$out" ||
  fail "declining another game did not bring the charts back with the high score stored"

run_in_test_home_wm 150 "$xvfb_run" ORVA_WINDOW_STEPS="hold-ctrl-shift" ORVA_PROMPTS_ON_SCREEN=1 -- \
  dbus-run-session -- bash "$0" --answering \
  "Revert to Factory Settings|This will revert all of your user preferences|alt+y" \
  "Revert to Factory Settings|The factory settings have been restored.|Return" -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA /nologo "$home/sample/SampleBook.qvn"
echo "$out"
[ "$code" -eq 0 ] || fail "the reverting run exited with $code"
grep -q '^ctrl and shift held: 1 1' <<<"$out" || fail "the keys were not held on the display"
[ "$failed" -eq 0 ] || exit 1
echo "the dialogs, the hidden game and the reverting close work in the real program"
