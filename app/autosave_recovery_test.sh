#!/usr/bin/env bash
# Crash recovery of the real program on a private virtual display and a
# private home with a copy of the sample data. Each round starts the program
# on the sample book, has it edit the book (the current bar steps back one)
# and autosave every second, waits until the autosave file holds the edited
# book and kills the program with SIGKILL, as a crash would. Then:
#  1. the next start asks to recover it; Yes and a file name without
#     extension copy the edited book to "<name>.qvn", which is opened;
#  2. Yes and a cancelled Save As open the edited book untitled and keep the
#     autosave file (closing without saving leaves it), and the start after
#     that offers it again.
# Usage: autosave_recovery_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
book=$home/sample/SampleBook.qvn

fail() {
  echo "FAILED: $*"
  exit 1
}


# start_edit_kill <snapshot>: the crashed run; the autosaved book is copied to <snapshot>.
start_edit_kill() {
  local snapshot=$1 started pid p found=""
  env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
      XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" ORVA_INSTALL_FILE="$home/install.ini" \
      ORVA_EDIT_WHEN_SHOWN=1 ORVA_AUTOSAVE_SECONDS=1 \
      timeout 150 "$xvfb_run" -a -s "-screen 0 1280x1024x24 $no_gl" \
      "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" >"$home/crashed.log" 2>&1 &
  started=$!
  for _ in $(seq 1 240); do
    found=$(autosaved_books | head -n 1)
    [ -n "$found" ] && break
    kill -0 "$started" 2>/dev/null || break
    sleep 0.5
  done
  cat "$home/crashed.log"
  [ -n "$found" ] || fail "the edited book was never autosaved"
  grep -q '^book edited: ' "$home/crashed.log" || fail "the program did not edit its book"
  for p in $(descendants "$started"); do
    [ "$(ps -o comm= -p "$p" 2>/dev/null)" = "QVN5" ] && kill -KILL "$p"
  done
  wait "$started"
  [ -n "$(autosaved_books)" ] || fail "the killed program's autosave is gone"
  # The autosave as the crash left it (the program may have saved again
  # between finding the file and being killed).
  cp "$(autosaved_books | head -n 1)" "$snapshot"
}

current_dates() { grep -a -o '<CURRENT_DATE>[0-9]*' "$1" | tr '\n' ' '; }

# --- Round 1: Yes, and a name without extension -------------------------------
start_edit_kill "$home/snapshot1.sav"
[ "$(current_dates "$home/snapshot1.sav")" != "$(current_dates "$book")" ] ||
  fail "the autosave does not hold the edit"
run_in_test_home 120 "$xvfb_run" ORVA_CLOSE_WHEN_SHOWN=1 ORVA_ANSWERS=yes ORVA_RECOVERY_PATH="$home/rescued" -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA
echo "$out"
[ "$code" -eq 0 ] || fail "the program exited with $code"
grep -q '^message box "Auto Recover": An auto recovery file has been found' <<<"$out" || fail "no recovery was offered"
grep -q '^main frame shown: .*title "rescued.qvn - ' <<<"$out" || fail "the recovered book was not opened"
cmp -s "$home/rescued.qvn" "$home/snapshot1.sav" || fail "the recovered book is not the edited book"
[ -z "$(autosaved_books)" ] || fail "an autosave is left after the recovery"

# --- Round 2: Yes, then the Save As dialog is cancelled -------------------------
start_edit_kill "$home/snapshot2.sav"
kept=$(autosaved_books | head -n 1)
run_in_test_home 120 "$xvfb_run" ORVA_CLOSE_WHEN_SHOWN=1 ORVA_ANSWERS=yes,no ORVA_RECOVERY_PATH=cancel -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA
echo "$out"
[ "$code" -eq 0 ] || fail "the program exited with $code"
grep -q '^main frame shown: .*title "Untitled Book File (modified) - ' <<<"$out" ||
  fail "the recovered book was not opened untitled and modified"
grep -q '^message box ".*": Save changes to Untitled Book File' <<<"$out" || fail "closing did not offer to save the book"
cmp -s "$kept" "$home/snapshot2.sav" || fail "the autosave was not kept until the book is saved"

run_in_test_home 120 "$xvfb_run" ORVA_CLOSE_WHEN_SHOWN=1 ORVA_ANSWERS=no -- "$program" /IGNORE_CSIDL_COMMON_APPDATA
echo "$out"
[ "$code" -eq 0 ] || fail "the program exited with $code"
grep -q '^message box "Auto Recover": ' <<<"$out" || fail "the kept autosave was not offered again"
[ -z "$(autosaved_books)" ] || fail "a declined autosave is left"
echo "autosaved books were recovered after a crash"
