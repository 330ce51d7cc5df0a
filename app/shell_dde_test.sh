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
# A peer of the same user sends a connect whose topic claims four gigabytes,
# and another one half a message and then nothing: the first is refused at
# once, the second holds nothing up, the program does not grow by the gigabytes
# the topic claims, and the proper requests below are answered meanwhile.
/usr/bin/python3 - "$socket" "$home/requests.done" >"$home/hostile.out" 2>&1 <<'PY' &
import os, socket, struct, sys, time
def rss(pid):
    with open(f"/proc/{pid}/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))
held = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
held.connect(sys.argv[1])
pid = struct.unpack("3i", held.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, 12))[0]
before = rss(pid)
held.sendall(b"\x0a\x05\x00\x00\x00VS")
crafted = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
crafted.connect(sys.argv[1])
crafted.settimeout(20)
crafted.sendall(b"\x0a\xff\xff\xff\xff0123456789")
reply = b""
try:
    while True:
        part = crafted.recv(64)
        if not part:
            break
        reply += part
except socket.timeout:
    reply += b"(no end)"
time.sleep(1)
print(f"reply {reply!r} growth {rss(pid) - before} kB")
sys.stdout.flush()
# The half message stays open while the requests below are answered.
for _ in range(600):
    if os.path.exists(sys.argv[2]):
        break
    time.sleep(0.1)
PY
hostile_pid=$!
for _ in $(seq 1 300); do [ -s "$home/hostile.out" ] && break; sleep 0.1; done
answers=$("$query" "$socket" System/Topics System/SysItems System/Help System/Status System/Nothing \
  VSIDB/TopicItemList "VSIDB/@C2026H" "VSIDB/@C2026H,last" VSIDB/@X2026H Other/Topics 2>&1)
echo "$answers"
touch "$home/requests.done"
wait "$hostile_pid"
hostile=$(cat "$home/hostile.out")
echo "$hostile"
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
[[ "$hostile" =~ ^reply\ b\'\\t\'\ growth\ (-?[0-9]+)\ kB$ ]] || fail "the four-gigabyte topic was not refused at once: $hostile"
[ "${BASH_REMATCH[1]:-0}" -lt 1048576 ] || fail "the program grew by ${BASH_REMATCH[1]} kB on a crafted message"
close=$(grep '^VSIDB/@C2026H: ' <<<"$answers" | sed 's/.*: "\(.*\)"/\1/')
[[ "$close" =~ ^[0-9]+\.[0-9]{6}$ ]] || fail "the corn contract's last close is not a price: $close"
grep -qxF "VSIDB/@C2026H,last: \"$close\"" <<<"$answers" || fail "text after a comma changed the answer"
[ "$failed" -eq 0 ] || exit 1
echo "the data exchange server answers its topics and items over the local socket"
