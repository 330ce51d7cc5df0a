#!/usr/bin/env bash
# A book whose text tool lost its end tag, opened by the shipped program under
# openbox and acted on from outside with the keys: the program says in a box
# which chart lost how many drawing tools, opens the chart with the tools
# after the damaged one, and Ctrl+S asks before it writes over the file.
# Cancel leaves the file as it was; Yes saves every tool but the damaged one.
# Usage: damaged_tool_book_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--session" ]; then
  program=$2 book=$3 chart=$4
  source "$here/user_input.sh"
  tools=$(grep -c $'^<TOOL>\r$' "$book")
  copy=$(mktemp)
  cp "$book" "$copy"
  # The book is read before the main window shows: the box comes first.
  start_program_at_box "Damaged Book File" "the chart $chart: 1 drawing tool could not be read" \
    "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || finish_driving
  [ "$failed" -eq 0 ] && echo "ok: the box names the chart $chart and the one tool that could not be read"
  close_quick_start || fail "the Quick Start window did not open, or Escape did not close it"
  activate_main_window || exit 1
  xdotool key --clearmodifiers ctrl+s
  await_window 20 "Quorvane Commodities & Futures" || { fail "Ctrl+S did not ask before writing over the file"; finish_driving; }
  _asks() { read_tree; grep -qF "was opened with losses" <<<"$tree" && grep -qF "the chart $chart: 1 drawing tool" <<<"$tree"; }
  within 10 _asks || fail "the question does not say what would be lost: $(grep -F 'label|' <<<"$tree")"
  close_window Escape
  cmp -s "$book" "$copy" && echo "ok: Cancel left the file as it was" || fail "the file changed though the save was cancelled"
  activate_main_window || exit 1
  xdotool key --clearmodifiers ctrl+s
  await_window 20 "Quorvane Commodities & Futures" || { fail "the second Ctrl+S did not ask"; finish_driving; }
  close_window alt+y
  _saved() { ! cmp -s "$book" "$copy"; }
  within 20 _saved || fail "Yes did not save the book"
  saved=$(grep -c $'^<TOOL>\r$' "$book")
  [ "$saved" -eq $((tools - 1)) ] && echo "ok: the saved book holds $saved of the $tools tools: only the damaged one is gone" ||
    fail "the saved book holds $saved tools, the damaged book $tools (the damaged one only should be gone)"
  rm -f "$copy"
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
[ -f "$data/SampleTools.qvn" ] || { echo "no tool book in $data"; exit 1; }
make_test_home "$data"
book=$home/damaged.qvn
# The first text tool's end tag is taken out; the tools after it stay whole.
awk 'BEGIN { RS = "\n"; ORS = "\n" }
     !done && /^<\/TOOL_TEXT>\r$/ { done = 1; next } { print }' "$home/sample/SampleTools.qvn" >"$book"
[ "$(grep -c $'^</TOOL_TEXT>\r$' "$book")" -lt "$(grep -c $'^</TOOL_TEXT>\r$' "$home/sample/SampleTools.qvn")" ] ||
  { echo "the tool book has no text tool to damage"; exit 1; }
# The tool book's chart, as the program names its contract.
chart="Corn (Electronic) Mar"
drive_with_accessibility 240 "$xvfb_run" "$0" "$program" "$book" "$chart"
echo "a damaged text tool is told with its chart, the tools after it are kept, and Ctrl+S asks before writing"
