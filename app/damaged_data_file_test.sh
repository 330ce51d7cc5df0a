#!/usr/bin/env bash
# A futures file cut inside a record, read by the shipped program under
# openbox when it opens the book of that commodity: a box says which file is
# damaged and what was left out, once; Return closes it and the book's chart
# opens with the records before the cut.
# Usage: damaged_data_file_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--session" ]; then
  program=$2 book=$3
  source "$here/user_input.sh"
  # The data are read with the book, before the main window shows: the box comes first.
  start_program_at_box "Damaged Data Files" \
    "the futures file 1134.fut is damaged: it ends inside a record (5 of 32 bytes)" \
    "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || finish_driving
  [ "$failed" -eq 0 ] && echo "ok: the box names the futures file and the partial record left out"
  close_quick_start || fail "the Quick Start window did not open, or Escape did not close it"
  window_shown "Damaged Data Files" && fail "the damage was told again"
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
[ -f "$data/SampleTools.qvn" ] || { echo "no tool book in $data"; exit 1; }
make_test_home "$data"
fut=$home/sample/VSIDB/1134.fut
# The last record is cut to its first 5 bytes.
truncate -s $(($(stat -c %s "$fut") - 27)) "$fut"
drive_with_accessibility 240 "$xvfb_run" "$0" "$program" "$home/sample/SampleTools.qvn"
echo "a futures file cut inside a record is told once, naming the file and what was left out"
