#!/usr/bin/env bash
# The updater program on a virtual display under openbox, in a private folder
# laid out as an installation (bin/QVN5 beside bin/QVN5Updater, the download
# in data/): it replaces the program and closes by itself; a missing
# download, a file that is not the program and a start without arguments are
# refused with their message, which Return (its OK) closes as a user would,
# and nothing changes.
# Usage: updater_test.sh <xvfb-run> <updater program>
set -uo pipefail
xvfb_run=$1 updater=$2
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

setup() {
  rm -rf "$tmp/bin" "$tmp/data"
  mkdir -p "$tmp/bin" "$tmp/data"
  cp "$updater" "$tmp/bin/QVN5Updater"
  printf 'old program' > "$tmp/bin/QVN5"; chmod 755 "$tmp/bin/QVN5"
  printf 'new program' > "$tmp/data/QVN5.new"; chmod 644 "$tmp/data/QVN5.new"
  printf 'not ours' > "$tmp/bin/other"
}
run() {
  ORVA_INSTALL_FILE="$tmp/none.ini" timeout 90 \
    "$xvfb_run" -a -s "-screen 0 1024x768x24" bash "$here/../../app/with_window_manager.sh" \
    bash "$here/press_ok.sh" "$tmp/bin/QVN5Updater" "$@" 2>&1
}

setup
out=$(run "$tmp/data/QVN5.new" "$tmp/bin/QVN5"); code=$?
echo "$out"
[ "$code" -eq 0 ] || fail "the updater exited with $code"
grep -q '^updater: replaced' <<<"$out" || fail "the updater did not report the replacement"
[ "$(cat "$tmp/bin/QVN5")" = "new program" ] || fail "the program was not replaced"
[ "$(cat "$tmp/bin/QVN5.old")" = "old program" ] || fail "the old program was not kept as QVN5.old"
[ -x "$tmp/bin/QVN5" ] || fail "the new program is not executable"
[ ! -e "$tmp/data/QVN5.new" ] || fail "the download is still there"

check_refused() {  # <what> <expected first line> <args...>
  local what=$1 expected=$2; shift 2
  setup
  out=$(run "$@"); code=$?
  echo "$out"
  [ "$code" -eq 0 ] || fail "$what: the updater exited with $code"
  grep -qF "updater: $expected" <<<"$out" || fail "$what: missing message \"$expected\""
  [ "$(cat "$tmp/bin/QVN5")" = "old program" ] || fail "$what: the program changed"
  [ "$(cat "$tmp/bin/other")" = "not ours" ] || fail "$what: another file changed"
  [ ! -e "$tmp/bin/QVN5.old" ] || fail "$what: a backup was made"
}
check_refused "missing download" "Copy source or destination file do not exist." "$tmp/data/missing" "$tmp/bin/QVN5"
check_refused "not the program" "The file to replace is not the installed program:" "$tmp/data/QVN5.new" "$tmp/bin/other"
check_refused "no arguments" "Incorrect number of arguments, nothing to copy."

[ "$failed" -eq 0 ] || exit 1
echo "the updater replaces the program and refuses what it must not do"
