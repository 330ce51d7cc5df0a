#!/usr/bin/env bash
# Runs the updater and, while its window is open, presses Return in it as a
# user closes its message (OK is the window's default button; while the
# replacement runs OK is off and the key does nothing). A window that closes
# by itself ends the loop. The updater's exit code is this script's.
# Usage: press_ok.sh <updater> <args...>
"$@" &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  window=$(xdotool search --onlyvisible --pid "$pid" --name '^QVN5Updater$' 2>/dev/null | head -1)
  [ -n "$window" ] && xdotool windowactivate --sync "$window" key --clearmodifiers Return 2>/dev/null
  sleep 0.5
done
wait "$pid"
