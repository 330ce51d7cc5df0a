#!/usr/bin/env bash
# The Help menu of the real program on the sample book, under a window
# manager, opened and walked with keys sent through the X server (Alt+H, then
# Up to its last item or Enter on its first): the About box names the
# program; Online Manual opens the manual's first page; F1 over the chart
# window with the RSI study selected opens the RSI page. The run writes the
# pages it would open instead of starting a browser.
# Usage: shell_help_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
run_in_test_home_wm 120 "$xvfb_run" ORVA_WINDOW_STEPS="help" ORVA_URL_LOG=1 -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
[ "$code" -eq 0 ] || fail "the program exited with $code"
grep -q '^message box "About Quorvane Commodities & Futures": Quorvane Commodities & Futures' <<<"$out" ||
  fail "the About box does not name the program"
grep '^message box "About Quorvane Commodities & Futures": ' <<<"$out" | grep -q 'Software\.\\nVersion: QVN5 v5\.0\.0\.1\\n$' ||
  fail "the About box does not give the version read from the program's file"
# The first page opened after a step's keys.
opened_after() { sed -n "/^help: $1/,\$p" <<<"$out" | grep -m1 '^open url: '; }
# The pages are those of the manual installed beside the program.
[[ "$(opened_after 'Online Manual')" == 'open url: file://'*/share/quorvane/manual/index.html ]] ||
  fail "Online Manual did not open the manual's first page"
[[ "$(opened_after 'context help over the chart window, RSI selected')" == 'open url: file://'*/share/quorvane/manual/node-1558.html ]] ||
  fail "context help did not open the RSI page"
[ "$failed" -eq 0 ] || exit 1
echo "the About box and the Help menu's pages open"
