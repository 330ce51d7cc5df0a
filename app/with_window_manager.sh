#!/usr/bin/env bash
# Runs a program on the current X display under the openbox window manager:
# starts openbox, waits until it manages the screen, runs the program and
# stops openbox again. The program's exit code is this script's.
# Usage: with_window_manager.sh <program> <args...>
set -u
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# A loaded machine can take a while to start it: up to 60 s while it runs;
# one that ends before it manages the screen is started again, three times.
ready=0
for _attempt in 1 2 3; do
  openbox --sm-disable >>"$log" 2>&1 &
  wm=$!
  for _ in $(seq 600); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then ready=1; break; fi
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  [ "$ready" -eq 1 ] && break
  wait "$wm" 2>/dev/null
  echo "openbox ended with $? before it managed $DISPLAY" >>"$log"
done
if [ "$ready" -ne 1 ]; then
  echo "openbox did not start on $DISPLAY:"
  cat "$log"
  kill "$wm" 2>/dev/null
  exit 1
fi
"$@"
code=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$code"
