#!/usr/bin/env bash
# The File menu's recent files on the shipped program, driven from outside
# with the keyboard: the sample book opened from the command line heads the
# list (after File > New, File > 1 opens it); saved as a copy through File >
# Save As (typed into the file dialog), the copy heads it; after File > New,
# File > 1 opens the copy again; and after a restart on the sample book,
# which heads the list again, File > 2 opens the copy (the list is kept in
# the settings store).
# Usage: recent_files_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3 copy=$4
  source "$(dirname "$0")/user_input.sh"
  copy_title="Copy.qvn$main_title"
  open_first_recent() { activate_main_window && menu_keys alt+f 1; }
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  # The book opened from the command line heads the list: after File > New,
  # File > 1 opens it again.
  activate_main_window && xdotool key --clearmodifiers ctrl+n
  wait_for_title "Untitled Book File$main_title" || fail "File > New showed no new book"
  open_first_recent
  if wait_for_title "SampleBook.qvn$main_title"; then echo "ok: File > 1 opens the book of the command line"
  else fail "File > 1 did not open the book of the command line"; fi
  activate_main_window && menu_keys alt+f a
  # The file dialog has the name field focused: the copy's path replaces the proposed name.
  sleep 1
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 10 "$copy"
  xdotool key Return
  if wait_for_title "$copy_title" && [ -f "$copy" ]; then
    echo "ok: saved as the copy"
    activate_main_window && xdotool key --clearmodifiers ctrl+n
    wait_for_title "Untitled Book File$main_title" || fail "File > New showed no new book"
    open_first_recent
    if wait_for_title "$copy_title"; then echo "ok: File > 1 opens the copy"; else fail "File > 1 did not open the copy"; fi
  else
    fail "Save As did not save the copy"
  fi
  quit_program
  [ "$program_code" -eq 0 ] || fail "the program exited with $program_code"

  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  wait_for_title "SampleBook.qvn$main_title" || fail "the second start did not show the sample book"
  # The sample book of the command line is first now, the copy second.
  activate_main_window && menu_keys alt+f 2
  if wait_for_title "$copy_title"; then
    echo "ok: after a restart File > 2 opens the copy"
  else
    fail "after a restart File > 2 did not open the copy"
  fi
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
drive_in_test_home 200 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn" "$home/Copy.qvn"
echo "the recent files open their books, also after a restart"
