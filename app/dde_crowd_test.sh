#!/usr/bin/env bash
# No local client can shut the program's data exchange socket, on the shipped
# program under openbox, with the socket's own protocol spoken from a script:
# sixteen connections that send nothing and a seventeenth do not keep a proper
# request out (the quietest gives its place up), a connection that sends
# nothing is closed after a few seconds, and a client that sends requests
# without pause does not keep another client's request waiting.
# Usage: dde_crowd_test.sh <xvfb-run> <program> <sample data folder> <query client>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3 query=$4 socket=$5
  source "$(dirname "$0")/user_input.sh"
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  for _ in $(seq 100); do [ -S "$socket" ] && break; sleep 0.1; done
  /usr/bin/python3 - "$socket" "$query" <<'PY'
import socket, struct, subprocess, sys, threading, time
path, query = sys.argv[1], sys.argv[2]
failed = False
def fail(text):
    global failed
    failed = True
    print("FAIL: " + text, flush=True)
def counted(data):
    return struct.pack("<I", len(data)) + data
def connect(topic):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(path)
    s.sendall(b"\x0a" + counted(topic))
    return s
def asked(item):
    """A proper request through the toolkit's own client: its answer and how long it took."""
    start = time.monotonic()
    try:
        out = subprocess.run([query, path, item], capture_output=True, text=True, timeout=20).stdout.strip()
    except subprocess.TimeoutExpired:
        out = "no answer within 20 s"
    return out, time.monotonic() - start
# Seventeen connections that send nothing after they connect (or nothing at all).
idle = []
for n in range(17):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(path)
    idle.append(s)
    time.sleep(0.02)
answer, took = asked("System/Status")
if answer == 'System/Status: "Ready"' and took < 3:
    print(f"ok: a request beside seventeen silent connections is answered in {took:.2f} s", flush=True)
else:
    fail(f"beside seventeen silent connections the request gave {answer!r} in {took:.2f} s")
# A connection that sends nothing is closed by the program after a few seconds.
time.sleep(7)
closed = 0
for s in idle:
    s.settimeout(1)
    try:
        if s.recv(16) == b"":
            closed += 1
    except (socket.timeout, ConnectionResetError):
        if isinstance(sys.exc_info()[1], ConnectionResetError):
            closed += 1
    s.close()
if closed == len(idle):
    print(f"ok: all {closed} silent connections were closed by the program", flush=True)
else:
    fail(f"{len(idle) - closed} of {len(idle)} silent connections were still open after 7 s")
# A client that sends requests without pause, reading its answers.
flooder = connect(b"VSIDB")
flooder.recv(1)
request = b"\x02" + counted(b"@C2026H") + b"\x00"
stop = threading.Event()
def send():
    while not stop.is_set():
        try:
            flooder.sendall(request * 512)
        except OSError:
            return
def read():
    flooder.settimeout(5)
    while not stop.is_set():
        try:
            if not flooder.recv(1 << 20):
                return
        except OSError:
            return
threads = [threading.Thread(target=send, daemon=True), threading.Thread(target=read, daemon=True)]
for t in threads:
    t.start()
time.sleep(1)
answer, took = asked("System/Status")
stop.set()
flooder.shutdown(socket.SHUT_RDWR)
for t in threads:
    t.join(10)
flooder.close()
if answer == 'System/Status: "Ready"' and took < 3:
    print(f"ok: a request beside a client that never pauses is answered in {took:.2f} s", flush=True)
else:
    fail(f"beside a client that never pauses the request gave {answer!r} in {took:.2f} s")
sys.exit(1 if failed else 0)
PY
  [ $? -eq 0 ] || failed=1
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3 query=$4
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
drive_in_test_home 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn" "$query" \
  "$home/runtime/quorvane/QVN5.socket"
echo "no local client shuts the data exchange socket"
