#!/usr/bin/env bash
# Starts the shipped program on a private virtual display under openbox and a
# private home, with a private copy of the sample data folder as its data
# folder (the program writes its log and database files there) and no book
# named, and uses it from outside as a user does: its main window comes up
# with a new book's title, Quick Start is closed with Escape, the main window
# is then the active one, the log was started in the data folder of the
# installation values, and Alt+F4 closes the program (with 0, a new book
# asking nothing).
# Usage: window_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 log=$3
  source "$(dirname "$0")/user_input.sh"
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA || exit 1
  title=$(xdotool getwindowname "$main_window")
  case "$title" in
    Untitled*"$main_title") echo "ok: the main window shows a new book: \"$title\"" ;;
    *) fail "the main window's title is \"$title\"" ;;
  esac
  close_quick_start || exit 1
  if wait_for_active "$title"; then echo "ok: the main window is active once Quick Start is closed"; else fail "the main window is not active"; fi
  if grep -q "Quorvane Error Log" "$log" 2>/dev/null; then
    echo "ok: the log is started in the data folder of the installation values"
  else
    fail "the program did not start its log at $log"
  fi
  finish_driving
fi
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
drive_in_test_home 90 "$xvfb_run" "$0" "$program" "$home/sample/error.log"
echo "main window shown, active and closed with Alt+F4; exit code 0"
