#!/usr/bin/env bash
# The real program's data exchange server, asked by another process of the
# same user over the local socket in the private runtime folder: the System
# topic's items, a corn contract's last close (the same with text after a
# comma), a contract the database lacks (a failed request), and a topic the
# server does not have (refused).
# Usage: shell_dde_test.sh <xvfb-run> <program> <sample data folder> <query client>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3 query=$4
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
socket=$home/runtime/quorvane/QVN5.socket
# The program plays its chart for a while (about fifteen seconds) and is asked meanwhile.
( run_in_test_home 120 "$xvfb_run" ORVA_WINDOW_STEPS="playback" -- \
    "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
  echo "$out" >"$home/program.out"; echo "$code" >"$home/program.code" ) &
program_pid=$!
# A loaded machine may take a while to start the program: wait up to a
# minute for its socket, and no longer once the program has ended.
for _ in $(seq 1 600); do [ -S "$socket" ] || [ -e "$home/program.code" ] && break; sleep 0.1; done
[ -S "$socket" ] || fail "no socket $socket"
[ "$(stat -c %a "$home/runtime/quorvane")" = 700 ] || fail "the socket's folder is not private"
answers=$("$query" "$socket" System/Topics System/SysItems System/Help System/Status System/Nothing \
  VSIDB/TopicItemList "VSIDB/@C2026H" "VSIDB/@C2026H,last" VSIDB/@X2026H Other/Topics 2>&1)
echo "$answers"
wait "$program_pid"
cat "$home/program.out"
[ "$(cat "$home/program.code")" = 0 ] || fail "the program exited with $(cat "$home/program.code")"
expect() { grep -qxF "$1" <<<"$answers" || fail "expected: $1"; }
expect 'System/Topics: "System|VSIDB"'
expect 'System/SysItems: "Topics|SysItems|TopicItemList|Formats"'
expect 'System/Help: "Not Implemented"'
expect 'System/Status: "Ready"'
expect 'System/Nothing: failed'
expect 'VSIDB/TopicItemList: "TopicItemList|Formats"'
expect 'VSIDB/@X2026H: failed'
expect 'Other/Topics: refused'
close=$(grep '^VSIDB/@C2026H: ' <<<"$answers" | sed 's/.*: "\(.*\)"/\1/')
[[ "$close" =~ ^[0-9]+\.[0-9]{6}$ ]] || fail "the corn contract's last close is not a price: $close"
grep -qxF "VSIDB/@C2026H,last: \"$close\"" <<<"$answers" || fail "text after a comma changed the answer"
[ "$failed" -eq 0 ] || exit 1
echo "the data exchange server answers its topics and items over the local socket"
