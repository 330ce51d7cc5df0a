#!/usr/bin/env bash
# The program as shipped opens the sample book after one of its commodities
# was taken out of the selection (active.dbi), on a private virtual display
# with a window manager and a private home with a copy of the sample data,
# acted on from outside only: the message that the book has unselected
# commodities comes up active, its text read through the desktop's
# accessibility service; Enter closes it, and the commodity is selected again.
# Usage: book_commodities_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(dirname "$0")
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3
  source "$here/user_input.sh"
  question="Book Has Unselected Commodities"
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" &
  program_pid=$!
  says_unselected() { read_tree; grep -q "^ *label|This book file has commodities that aren.t selected" <<<"$tree"; }
  if await_window 90 "$question"; then
    within 10 says_unselected || fail "the message does not say that the book has unselected commodities: $tree"
    close_window Return
  else
    fail "the program did not say that the book has unselected commodities"
  fi
  # Its OK goes on to download the commodity's data; the download window is closed with Escape.
  if await_window 30 "Data Download"; then
    close_window Escape
  else
    fail "the message's OK did not go on to download the commodity's data"
  fi
  # The book's window follows.
  within 60 main_window_shown || { fail "the main window did not open after the message"; kill "$program_pid"; exit 1; }
  close_quick_start || fail "Quick Start"
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
home_with_sample_book "$data"
lists=$home/sample/VSIDB/active.dbi
grep -a -q '<CONTRACT>1139 ' "$home/sample/SampleBook.qvn" || { echo "the sample book has no chart of 1139"; exit 1; }
head -n 1 "$lists" | grep -q ',1139,' || { echo "1139 is not selected in the sample data"; exit 1; }
# The selection is the first line: 1139 leaves it, the second line stays.
sed -i '1s/,1139,/,/' "$lists"
run_in_test_home_wm 90 "$xvfb_run" -- dbus-run-session -- bash "$0" --drive "$program" "$home/sample/SampleBook.qvn"
grep -v -e '^dbus-daemon' -e 'Gtk-WARNING' -e 'Gtk-CRITICAL' -e 'Atk-CRITICAL' -e '^$' <<<"$out"
[ "$code" -eq 0 ] || { echo "the driver failed ($code)"; exit 1; }
head -n 1 "$lists" | grep -q ',1139,' || { echo "the commodity was not selected again"; exit 1; }
echo "the book's unselected commodity was found and selected"
