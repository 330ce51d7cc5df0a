#!/usr/bin/env bash
# Runs a program on the current X display under the openbox window manager:
# starts openbox, waits until it manages the screen, runs the program and
# stops openbox again. The program's exit code is this script's.
# Usage: with_window_manager.sh <program> <args...>
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
ready=0
for _ in $(seq 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then ready=1; break; fi
  sleep 0.1
done
if [ "$ready" -ne 1 ]; then
  echo "openbox did not start on $DISPLAY"
  kill "$wm" 2>/dev/null
  exit 1
fi
"$@"
code=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$code"
