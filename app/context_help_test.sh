#!/usr/bin/env bash
# Context help knows the control panel's tab, on the shipped program driven
# from outside: a click on the control panel's Account tab and F1 open the
# page of that tab in the manual installed beside the program; a click on the
# Charts tab and F1 the page of the Charts tab. The pages open in the user's
# web browser: a stand-in for xdg-open on the program's PATH writes the
# addresses it is given. With no browser to start (the stand-in gone), F1
# says so in a box that names the page's file.
# Usage: context_help_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3 bin=$4
  source "$(dirname "$0")/user_input.sh"
  opened=$bin/opened.txt
  mkdir -p "$bin"
  printf '#!/bin/sh\necho "$@" >>"%s"\n' "$opened" >"$bin/xdg-open"
  chmod +x "$bin/xdg-open"
  # Presses F1 and waits for the next address the browser is given.
  help_page() {
    local before _
    before=$(cat "$opened" 2>/dev/null | wc -l)
    xdotool key --clearmodifiers F1
    for _ in $(seq 100); do
      [ "$(cat "$opened" 2>/dev/null | wc -l)" -gt "$before" ] && { tail -1 "$opened"; return 0; }
      sleep 0.1
    done
    echo "no page opened"
  }
  expect_page() {
    local what=$1 expected=$2 title=$3 page
    page=$(help_page)
    if [[ "$page" == *"/$expected" ]]; then echo "ok: $what opens $page"; else fail "$what opened \"$page\", expected .../$expected"; fi
    # The page is a file of the program's manual, titled for what was asked.
    local file=${page#file://}
    if [ -f "$file" ] && grep -q "<title>$title</title>" "$file"; then echo "ok: the page $file is \"$title\""
    else fail "the page $file is not there, or its title is not \"$title\""; fi
  }
  start_program env PATH="$bin:$PATH" "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  activate_main_window
  # The control panel is the left column below the two rows of bars; its
  # tabs run along its top: Charts, then Account.
  click_tab() {
    xdotool mousemove --window "$main_window" "$1" 108 click 1
    sleep 0.5
  }
  click_tab 150
  expect_page "F1 on the Account tab" manual/node-1578.html "The Account tab"
  click_tab 30
  expect_page "F1 on the Charts tab" manual/node-1482.html "The Charts tab"
  # No browser: without the stand-in, nothing on this desktop opens a page,
  # and the program says which page it could not show.
  rm -f "$bin/xdg-open"
  xdotool key --clearmodifiers F1
  if await_window 30 "Open Page"; then
    echo "ok: a page that could not be opened is told"
    close_window Return
  else
    fail "F1 with no browser to start told nothing"
  fi
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
drive_in_test_home 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn" "$home/bin"
echo "context help opens the page of the control panel's tab"
