#!/usr/bin/env bash
# Two copies of the shipped program on one data folder, under openbox, acted
# on from outside: File > Download Data in the second copy says that another
# copy is running and will be brought to the foreground, and once its OK is
# pressed the first copy's main window is the active window, stacked above
# the second's; "/clearcache" refuses to delete the symbol database the first
# copy still reads.
# Usage: other_instance_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3
  here=$(dirname "$0")
  source "$here/user_input.sh"
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  first_pid=$program_pid first_window=$main_window
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  second_pid=$program_pid second_window=$main_window
  activate_main_window || exit 1
  menu_keys alt+f d
  if wait_for_active "Data Download"; then
    xdotool key --clearmodifiers Return
    active=
    for _ in $(seq 100); do
      active=$(xdotool getactivewindow 2>/dev/null)
      [ "$active" = "$first_window" ] && break
      sleep 0.1
    done
    if [ "$active" = "$first_window" ]; then
      echo "ok: the first copy's main window is the active window"
    else
      fail "the active window is $active ($(xdotool getwindowname "$active" 2>/dev/null)), not the first copy's $first_window"
    fi
    # Of the two main windows, the first copy's is stacked last: on top.
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep '^0x' |
               while read -r w; do printf '%d\n' "$w"; done | grep -xE "$first_window|$second_window" | tail -1)
    [ "$stacking" = "$first_window" ] && echo "ok: the first copy's window is stacked above the second's" ||
      fail "the window stacked on top is $stacking, not the first copy's $first_window"
  else
    fail "File > Download Data in the second copy showed no message"
  fi
  main_window=$second_window program_pid=$second_pid
  quit_program
  [ "$program_code" -eq 0 ] || fail "the second copy exited with $program_code"
  # "/clearcache" started beside the first copy refuses to delete the symbol
  # database that copy reads, and says so in a box that Return closes.
  cache=$(dirname "$book")/VSIDB
  "$program" /IGNORE_CSIDL_COMMON_APPDATA /clearcache &
  program_pid=$!
  if await_window 60 "Clear Cache"; then
    close_window Return
  else
    fail "/clearcache beside a running copy showed no refusal"
  fi
  wait_for_program
  [ "$program_code" -eq 1 ] || fail "/clearcache beside a running copy exited with $program_code, not 1"
  [ -f "$cache/active.dbi" ] && echo "ok: /clearcache left the running copy's symbol database" ||
    fail "/clearcache deleted $cache while another copy ran"
  grep -q "Refusing maintenance .*/clearcache: another copy of the program is running" "$(dirname "$book")/error.log" ||
    fail "the log does not say why /clearcache was refused"
  main_window=$first_window program_pid=$first_pid
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
drive_in_test_home 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
echo "a download refused beside another copy brings that copy to the front; /clearcache beside it is refused"
