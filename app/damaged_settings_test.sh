#!/usr/bin/env bash
# Starting the program as the README says (the data folder from the
# installation values) on a settings store that holds random bytes, and again
# on a store whose shared-memory file is a planted link: each time the
# program says which file it set aside and where, starts with the sample
# data, and writes nothing through the link. The program answers its own
# questions in this run and writes them to its output, where this test reads
# them.
# Usage: damaged_settings_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
store=$home/config/Velmor\ Software/QVN5/registry.db
mkdir -p "$(dirname "$store")" && chmod 700 "$home/config" "$(dirname "$store")"
head -c 8192 /dev/urandom >"$store"
cp "$store" "$home/random.bytes"
run_in_test_home 90 "$xvfb_run" ORVA_CLOSE_WHEN_SHOWN=1 -- "$program" /IGNORE_CSIDL_COMMON_APPDATA
echo "$out"
[ "$code" -eq 0 ] || fail "the program exited with $code on a store of random bytes"
grep -qF "message box \"Settings\": The settings file\\n$store\\ncould not be read. It was set aside as\\n$store.damaged-" \
  <<<"$out" || fail "no message saying where the damaged store went"
grep -q '^main frame shown: ' <<<"$out" || fail "the program did not start on a store of random bytes"
aside=$(ls "$store".damaged-* 2>/dev/null | head -1)
cmp -s "$aside" "$home/random.bytes" || fail "the damaged store was not kept as it was: ${aside:-none}"
# The fresh store took the run's settings; now a link is planted beside it.
echo "not the store's" >"$home/elsewhere"
rm -f "$store-shm" "$store-wal"
ln -s "$home/elsewhere" "$store-shm"
run_in_test_home 90 "$xvfb_run" ORVA_CLOSE_WHEN_SHOWN=1 -- "$program" /IGNORE_CSIDL_COMMON_APPDATA
echo "$out"
[ "$code" -eq 0 ] || fail "the program exited with $code on a planted link"
# The box names the file that was set aside, and says the settings are kept.
grep -qF "message box \"Settings\": The settings file's journal\n$store-shm\nis not a plain file" <<<"$out" ||
  fail "the message does not name the planted journal file"
grep -F 'message box "Settings"' <<<"$out" | grep -q "your settings are kept" ||
  fail "the message does not say the settings are kept"
grep -q '^main frame shown: ' <<<"$out" || fail "the program did not start on a planted link"
[ "$(cat "$home/elsewhere")" = "not the store's" ] || fail "the store was written through the planted link"
[ -L "$store-shm" ] && fail "the planted link is still the store's shared-memory file"
[ "$failed" -eq 0 ] || exit 1
echo "a damaged settings store is set aside with a message, and the program starts"
