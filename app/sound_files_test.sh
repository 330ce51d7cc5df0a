#!/usr/bin/env bash
# The fill sound comes from the data folder, where a user may put a ding.wav
# of their own, and otherwise from the program's installed sounds. A file of
# that name there that is no sound (random bytes, a header cut short inside
# its format chunk, a gigabyte, a named pipe) never silences the sound nor
# holds the program: opening the sample book, whose account has an order
# filled on the book's date, plays the installed ding.wav in its place, the
# log names the file passed over and why, and the program closes normally.
# Usage: sound_files_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
installed=$(cd "$(dirname "$program")/.." && pwd -P)/share/quorvane/sounds
size=$(stat -c %s "$installed/ding.wav" 2>/dev/null) || { echo "no installed sound $installed/ding.wav"; exit 1; }
played="played $installed/ding.wav: 1 channels, 22050 Hz, 16 bit, $(( (size - 44) / 2 )) frames"
mine=$home/sample/ding.wav
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# What the data folder's ding.wav is, and what the log says of it (empty: nothing).
cases=(
  "random bytes|not a RIFF/WAVE file"
  "a header cut short|the format chunk is too short"
  "a gigabyte|is too large for a sound (1073741824 bytes)"
  "a named pipe|"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r what logged <<<"$entry"
  rm -f "$mine" "$home/sounds.txt" "$home/sample/error.log"
  case "$what" in
    "random bytes") head -c 4096 /dev/urandom >"$mine" ;;
    "a header cut short") head -c 30 "$installed/ding.wav" >"$mine" ;;
    "a gigabyte") truncate -s 1G "$mine" ;;
    "a named pipe") mkfifo "$mine" ;;
  esac
  run_in_test_home 120 "$xvfb_run" ORVA_CAPTURE_FILE="$capture" ORVA_SOUND_RECORD="$home/sounds.txt" -- \
    "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
  log=$(grep -a "ding.wav" "$home/sample/error.log" 2>/dev/null)
  if [ "$code" -ne 0 ]; then
    echo "$out"
    fail "ding.wav as $what: the program exited with $code"
  elif ! grep -qxF "$played" "$home/sounds.txt" 2>/dev/null; then
    fail "ding.wav as $what: the installed fill sound was not played in its place; the record: $(cat "$home/sounds.txt" 2>/dev/null); the log: ${log:-nothing}"
  elif [ -n "$logged" ] && ! grep -qF "The sound cannot be played: $mine" <<<"$log"; then
    fail "ding.wav as $what: the log does not name the file passed over: ${log:-nothing}"
  elif [ -n "$logged" ] && ! grep -qF "$logged" <<<"$log"; then
    fail "ding.wav as $what: the log does not say \"$logged\": $log"
  else
    echo "ok: ding.wav as $what: ${log:-nothing logged}; $(head -1 "$home/sounds.txt")"
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "a data folder's ding.wav that is no sound leaves the fill sound to the installed one"
