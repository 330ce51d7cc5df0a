#!/usr/bin/env bash
# The main window's placement across starts, under a window manager, as a user
# meets it: the program is started on the sample book (on a fresh profile the
# window opens centred on the screen), maximized and closed;
# started again it opens maximized, is restored and closed; started a third
# time it must open at a usable size, not maximized, with the control panel
# at its stored width. Maximized and restored with a double click on the
# title bar, which openbox answers. Each start runs in the same private home (the stored
# placement and settings carry over) on a private virtual display with openbox.
# Usage: window_placement_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
book=$home/sample/SampleBook.qvn
min_width=640 min_height=400
failed=0

start() {  # start <steps>: runs the program with these steps, fails on a bad exit
  run_in_test_home_wm 90 "$xvfb_run" ORVA_WINDOW_STEPS="$1" -- "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book"
  echo "--- start with steps $1 (exit code $code)"
  echo "$out"
  if [ "$code" -ne 0 ]; then echo "FAIL: the program exited with $code"; failed=1; fi
}

# report <step>: the report line after that step; fails when there is none.
report() {
  local line
  line=$(grep "^after $1: " <<<"$out" | tail -n 1)
  if [[ ! "$line" =~ window\ ([0-9]+)x([0-9]+)\ at\ (-?[0-9]+),(-?[0-9]+),\ maximized\ ([01]),\ control\ panel\ (-?[0-9]+)\ wide\ \(its\ own\ width\ ([0-9]+)\) ]]; then
    echo "FAIL: no readable report after $1: $line"; failed=1; return 1
  fi
  w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
  max=${BASH_REMATCH[5]} panel=${BASH_REMATCH[6]} own=${BASH_REMATCH[7]}
}

# check <step> <maximized 0|1> [<width>x<height>]: the last report after that
# step shows a usable window in that state (of that size when given) with the
# control panel at its stored width.
check() {
  report "$1" || return
  if [ "$w" -lt "$min_width" ] || [ "$h" -lt "$min_height" ]; then
    echo "FAIL: after $1 the window is ${w}x${h}, smaller than ${min_width}x${min_height}"; failed=1
  fi
  if [ -n "${3:-}" ] && [ "${w}x${h}" != "$3" ]; then
    echo "FAIL: after $1 the window is ${w}x${h}, not its normal size $3"; failed=1
  fi
  if [ "$max" != "$2" ]; then echo "FAIL: after $1 maximized is $max, expected $2"; failed=1; fi
  if [ "$panel" != "$own" ] || [ "$own" != 385 ]; then
    echo "FAIL: after $1 the control panel is $panel wide, its stored width is $own (385 expected)"; failed=1
  fi
}

# First start: the first window, maximized, restored to it, maximized again.
start "report,maximize,restore,maximize"
report report || exit 1
normal=${w}x${h}
check report 0
# A fresh profile: nine tenths of the 1280x1024 screen's width and 8.5 tenths
# of its height, centred on it.
if [ "$normal" != 1152x870 ] || [ "$x,$y" != 64,77 ]; then
  echo "FAIL: the first window is $normal at $x,$y, not 1152x870 centred at 64,77"; failed=1
fi
check maximize 1
check restore 0 "$normal"
# Second start: it opens maximized; restore gives the normal size back.
start "report,restore"
check report 1
check restore 0 "$normal"
# Third start: closed restored, it opens at the normal size.
start "report"
check report 0 "$normal"
[ "$failed" -eq 0 ] || exit 1
echo "maximized, restored, closed and started again: a ${normal} window with the control panel at its stored width"
