#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home,
# with a private copy of the sample data folder as its data folder (the
# program writes its log and database files there), lets it show and check its
# main frame and close it, and fails unless it exits with 0 after showing it.
# Usage: window_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
[ -d "$data" ] || { echo "no sample data folder: $data"; exit 1; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data" "$home/state" "$home/cache"
chmod 700 "$home"/*
cp -r "$data" "$home/sample" || exit 1
printf '[Software\\Velmor Software\\Quorvane 5.0]\nAppDataDir=%s\n' "$home/sample" >"$home/install.ini"

out=$(HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
      XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" \
      ORVA_INSTALL_FILE="$home/install.ini" ORVA_CLOSE_WHEN_SHOWN=1 \
      timeout 60 "$xvfb_run" -a -s "-screen 0 1280x1024x24" \
      "$program" /IGNORE_CSIDL_COMMON_APPDATA 2>&1)
code=$?
echo "$out"
if [ "$code" -ne 0 ]; then
  echo "the program exited with $code"
  exit 1
fi
if ! grep -q '^main frame shown: ' <<<"$out"; then
  echo "the program exited without showing its main frame"
  exit 1
fi
if ! grep -q "Quorvane Error Log" "$home/sample/error.log" 2>/dev/null; then
  echo "the program did not start its log in the data folder of the installation values"
  exit 1
fi
echo "main frame shown and closed; exit code 0"
