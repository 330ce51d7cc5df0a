#!/usr/bin/env bash
# Every data download starts with the program's update check, on the shipped
# program driven from outside: with the local data service set (its address
# and key as a user sets them), File > Download Data first asks the service
# for a program update and only then for its symbols and data; the download
# ends with its "Data Download" report. The service's log of requests is read.
# Usage: update_check_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3 log=$4 address=$5
  source "$(dirname "$0")/user_input.sh"
  start_program env ORVA_DATA_SERVICE_ADDRESS="$address" ORVA_DATA_SERVICE_KEY="test key" \
    "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  # Quick Start is closed first, as a user does before working.
  close_quick_start || fail "Quick Start did not open over the main window"
  # The new-data check of the start offers a download; it is declined here.
  if wait_for_window "New Data Available for Download" 20; then
    xdotool windowactivate --sync "$window"
    xdotool key --clearmodifiers Escape
  fi
  before=$(wc -l <"$log")
  activate_main_window && menu_keys alt+f d
  if wait_for_window "Data Download" 120; then
    first=$(tail -n +"$((before + 1))" "$log" | grep -m1 -o 'POST /qvn5/[a-z0-9./-]*')
    if [ "$first" = "POST /qvn5/updates-5.0.1.cgi" ]; then
      echo "ok: the download asked for an update first"
    else
      fail "the download's first request was \"$first\", not the update check"
    fi
    grep -q 'symlist-5.0.cgi' <(tail -n +"$((before + 1))" "$log") || fail "the download did not go on"
    # The download's window, then its report: each is closed with Return
    # until neither is left.
    for _ in $(seq 30); do
      wait_for_window "Data Download" 3 || break
      xdotool windowactivate --sync "$window"
      xdotool key --clearmodifiers Return
    done
    # The charts took their data again: the book is saved before the program closes.
    activate_main_window && xdotool key --clearmodifiers ctrl+s
    sleep 2
  else
    fail "File > Download Data ended without its report"
  fi
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
# The service serves the sample data up to a day before the book's data.
start_data_service "$data" --until 20200101
drive_in_test_home 250 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn" "$home/service.log" "$address"
echo "a data download starts with the update check"
