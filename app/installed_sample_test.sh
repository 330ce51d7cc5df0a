#!/usr/bin/env bash
# The installed program on a new user's first start: installed with
# cmake --install into a temporary prefix and started with no arguments in a
# private home whose data folder is empty, it asks whether to open the sample
# that came with it. Accepted with the keyboard, the sample is copied into the
# data folder and its book opens with its charts painted; the installed
# sample is left as it was. With --from-build, the program is started from
# the build folder as built, which finds the build's copy of the sample as the
# installed program finds its own.
# Usage: installed_sample_test.sh <xvfb-run> <build folder> [--from-build]
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 data=$3 shots=$4
  source "$(dirname "$0")/user_input.sh"
  "$program" &
  program_pid=$!
  # window_of <title regex>: the program's visible window with that title.
  window_of() { shown_window "$1"; }
  active_window() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')"; }
  offer=
  for _ in $(seq 600); do
    offer=$(window_of '^Sample Data$')
    [ -n "$offer" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$offer" ] || { echo "FAIL: no offer of the sample on an empty data folder"; kill "$program_pid"; exit 1; }
  for _ in $(seq 50); do [ "$(active_window)" = "$offer" ] && break; sleep 0.1; done
  [ "$(active_window)" = "$offer" ] || fail "the offer is not the active window"
  echo "ok: the sample is offered"
  xdotool key --clearmodifiers Return
  main_window=
  for _ in $(seq 900); do
    main_window=$(window_of "$main_title\$")
    [ -n "$main_window" ] && break
    sleep 0.1
  done
  [ -n "$main_window" ] || { echo "FAIL: no main window after the offer was accepted"; kill "$program_pid"; exit 1; }
  if wait_for_title "SampleBook.qvn$main_title"; then
    echo "ok: the sample book opens"
  else
    fail "the sample book did not open"
  fi
  [ "$(dirname "$(readlink -f "$data/SampleBook.qvn")")" = "$(readlink -f "$data")" ] && [ -f "$data/VSIDB/active.dbi" ] ||
    fail "the sample was not copied into the data folder $data"
  # Quick Start opens over the book; Escape closes it.
  for _ in $(seq 150); do [ -n "$(window_of 'Quick Start$')" ] && break; sleep 0.1; done
  xdotool key --clearmodifiers Escape
  for _ in $(seq 50); do [ -z "$(window_of 'Quick Start$')" ] && break; sleep 0.1; done
  sleep 1
  # No message over the book (charts whose data is missing are reported in one).
  others=$(xdotool search --all --onlyvisible --pid "$program_pid" --name . 2>/dev/null | while read -r w; do
    name=$(xdotool getwindowname "$w"); [[ "$name" == *"$main_title" ]] || echo "$name"; done)
  [ -z "$others" ] || fail "windows over the book: $others"
  # The chart's bars are painted: the up bars' pure green.
  if import -window "$main_window" "$shots/book.png" 2>/dev/null; then
    green=$(convert "$shots/book.png" -fill black +opaque '#00ff00' -fill white -opaque '#00ff00' \
            -format '%[fx:round(mean*w*h)]' info:)
    if [ "${green:-0}" -ge 300 ]; then echo "ok: the chart's bars are painted ($green green pixels)"
    else fail "the book's chart shows no bars (${green:-no} green pixels)"; fi
  else
    fail "the main window could not be captured"
  fi
  finish_driving
fi

xvfb_run=$1 build=$2 from=${3:-}
source "$(dirname "$0")/test_home.sh"
prefix=$(mktemp -d)
trap 'status=$?; rm -rf "$prefix"; finish_test "$status"' EXIT
if [ "$from" = --from-build ]; then
  program=$build/app/QVN5 sample=$build/share/quorvane/sample
else
  cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "cmake --install failed"; exit 1; }
  program=$prefix/bin/QVN5 sample=$prefix/share/quorvane/sample
fi
sums() { (cd "$sample" && find . -type f -print0 | sort -z | xargs -0 md5sum) | md5sum; }
before=$(sums)
home=$(mktemp -d)
mkdir -p "$home/config" "$home/data" "$home/state" "$home/cache" "$home/runtime"
chmod 700 "$home"/*
drive_in_test_home 200 "$xvfb_run" "$0" "$program" "$home/data/Velmor Software/Quorvane 5.0" "$home"
[ "$(sums)" = "$before" ] || { echo "FAIL: the sample $sample was changed"; exit 1; }
echo "the program $program offers its sample on an empty data folder and opens its book"
