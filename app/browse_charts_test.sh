#!/usr/bin/env bash
# Looking at charts leaves the book's orders as they were, on the shipped
# program acted on from outside with the mouse and keys under openbox: the
# sample book is opened, its Quick Start window closed with Escape, every
# chart of the Charts list chosen in turn (a click on the list, then Down),
# the list gone up and down again (a second look at every chart must save
# the same bytes as the first), the chart window's Previous and Next pressed
# and the corn chart that holds the orders stepped back through the
# Chart > Play menu. After each of these the book is saved with Ctrl+S: the
# chart it stands on must have changed as asked, and the saved account block
# (orders, fills, premiums, transactions) must be the one the book was opened
# with, byte for byte.
# Usage: browse_charts_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3
  source "$(dirname "$0")/user_input.sh"
  account_block() { sed -n '/^<ACCOUNT>\r\?$/,/^<\/ACCOUNT>\r\?$/p' "$1"; }
  # The instance id and the current bar of the saved book's current chart.
  current_chart() {
    awk '/<CURRENT_CHART \/>/ { current = 1 }
         current && /<CHART_INSTANCE_ID>/ { line = $0; sub(/.*<CHART_INSTANCE_ID>/, "", line); sub(/<.*/, "", line); id = line }
         current && /<CURRENT_DATE>/ { gsub(/<[^>]*>|\r/, ""); print id " " $0; exit }' "$1"
  }
  original=$(account_block "$book")
  [ -n "$original" ] || { echo "the sample book has no account block"; exit 1; }
  charts=$(grep -c '^<CHART>' "$book")
  seen=$(current_chart "$book")
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  # The Quick Start window a new user meets first, closed with Escape.
  close_quick_start || fail "the Quick Start window did not open, or Escape did not close it"
  # Saves and checks the book after an action: the current chart (or its bar)
  # changed, unless a second argument says it may stay, and the account
  # block is the one read.
  check() {
    local what=$1 may_stay=${2:-} now
    save_book "$book" || { fail "$what: the book was not saved"; return; }
    now=$(current_chart "$book")
    [ "$now" != "$seen" ] || [ -n "$may_stay" ] || fail "$what: the book still stands on chart and bar $now"
    seen=$now
    if [ "$(account_block "$book")" = "$original" ]; then
      echo "ok: $what (chart and bar $now): the account block is the one read"
    else
      fail "$what (chart and bar $now): the saved account block differs from the one read:"
      diff <(echo "$original") <(account_block "$book") | head -20
    fi
  }
  click() {
    xdotool mousemove --window "$main_window" "$1" "$2" click 1
    sleep 0.7
  }
  # The window's layout on this display: the Charts list's rows start at
  # (60, 204) of the main window, 23 pixels apart; the chart window's
  # navigation bar, "Previous" at its left end and "Next" at its right, is at
  # height 98.
  activate_main_window || exit 1
  # The list's first row may be the chart the book opens on (the March corn,
  # first of the corn months): chosen again, the book stays where it stands.
  for i in $(seq "$charts"); do
    if [ "$i" -eq 1 ]; then click 60 204; else xdotool key --clearmodifiers Down; sleep 0.7; fi
    if [ "$i" -eq 1 ]; then check "chart 1 of the Charts list" may-stay; else check "chart $i of the Charts list"; fi
  done
  # Looked at again, each chart is where it was: up the list to its first
  # row and back down to the last, every chart shown once more, the book
  # saved on the same chart writes the same bytes as after the first round.
  cp "$book" "$book.round"
  for i in $(seq $((charts - 1))); do xdotool key --clearmodifiers Up; sleep 0.7; done
  for i in $(seq $((charts - 1))); do xdotool key --clearmodifiers Down; sleep 0.7; done
  if ! save_book "$book"; then
    fail "the book was not saved after the second round of the Charts list"
  elif cmp -s "$book" "$book.round"; then
    echo "ok: a second look at every chart saves the book as the first did, byte for byte"
  else
    fail "a second look at every chart changes what a save writes:"
    diff <(tr -d '\r' <"$book.round") <(tr -d '\r' <"$book") | head -20
  fi
  rm -f "$book.round"
  # Previous and Next go round the charts of the current one's kind: from
  # the list's last chart (the spread, the only one of its kind) one row up.
  xdotool key --clearmodifiers Up
  sleep 0.7
  check "the row above in the Charts list"
  for i in 1 2 3 4; do
    click 430 98
    check "Previous $i"
  done
  # On the March corn, where the orders are: Chart > Play > Reverse Step 1
  # (the Play submenu's third item), twice, which takes the account back
  # before the protective stop's fill.
  play_item 2 && sleep 0.5 && play_item 2
  check "two reverse steps"
  click 1090 98
  check "Next"
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
drive_in_test_home 200 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
echo "browsing every chart leaves the book's account as it was"
