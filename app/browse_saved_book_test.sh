#!/usr/bin/env bash
# Looking at charts leaves a book the user has changed and saved as it was
# saved, on the shipped program acted on from outside with the mouse and
# keys under openbox: the sample book is opened, its Quick Start window
# closed with Escape, the March corn stepped back a day (Chart > Play >
# Reverse Step 1) to where the account holds its corn position, a deposit
# made with the ledger's Deposit button (the amount typed, Return) and the
# book saved with Ctrl+S. Then every chart of the Charts list is chosen in
# turn (a click on the list, then Down) and the chart window's Previous
# pressed three times, once without a save until the end and once with a
# save after each: the chart it stands on must have changed as asked, and
# the saved account block (the deposit, every order and position order,
# their flags, prices, dates, histories and places in the list) must be the
# one saved after the deposit, byte for byte.
# Usage: browse_saved_book_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--session" ]; then
  program=$2 book=$3
  source "$here/user_input.sh"
  account_block() { sed -n '/^<ACCOUNT>\r\?$/,/^<\/ACCOUNT>\r\?$/p' "$1"; }
  # The instance id and the current bar of the saved book's current chart.
  current_chart() {
    awk '/<CURRENT_CHART \/>/ { current = 1 }
         current && /<CHART_INSTANCE_ID>/ { line = $0; sub(/.*<CHART_INSTANCE_ID>/, "", line); sub(/<.*/, "", line); id = line }
         current && /<CURRENT_DATE>/ { gsub(/<[^>]*>|\r/, ""); print id " " $0; exit }' "$1"
  }
  # showing <role> <name regex>: a showing element of that role whose name
  # matches; its box in $x $y $w $h.
  showing() {
    read_tree
    local line
    line=$(grep -m1 -E "^ *$1\|$2\|" <<<"$tree") || return 1
    IFS=, read -r x y w h <<<"$(cut -d'|' -f3 <<<"$line")"
  }
  click_middle() { xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.2 click 1 sleep 0.5; }
  click() {
    xdotool mousemove --window "$main_window" "$1" "$2" click 1
    sleep 0.7
  }
  charts=$(grep -c '^<CHART>' "$book")
  read_deposits=$(grep -c '<TRANSACTION>' "$book")
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || fail "the Quick Start window did not open, or Escape did not close it"
  activate_main_window || exit 1

  # The book opens on the March corn, whose protective stop filled on its
  # last bar: one reverse step (Chart > Play > Reverse Step 1) takes the
  # account back to the day it still held the corn position.
  play_item 2 || fail "the Play menu"
  sleep 1
  # The user's change: a deposit of $2,500 on the account date, saved. The
  # Account tab puts the ledger, with its Deposit button, in the lower pane.
  within 20 showing "page tab" "Account" || { fail "the control panel shows no Account tab"; finish_driving; }
  click_middle
  within 20 showing "toggle button" "Deposit" || { fail "the ledger shows no Deposit button"; finish_driving; }
  click_middle
  await_window 20 "Deposit" || { fail "the Deposit button opened no Deposit dialog"; finish_driving; }
  within 10 showing "text" "[0-9.,]+" && click_middle
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 60 "2500"
  close_window Return
  save_book "$book" || { fail "the book was not saved after the deposit"; finish_driving; }
  saved=$(account_block "$book")
  deposits=$(grep -c '<TRANSACTION>' "$book")
  positions=$(grep -c '<DESCRIPTION>Futures Position</DESCRIPTION>' <<<"$saved")
  if [ "$deposits" -eq $((read_deposits + 1)) ] && grep -q '<AMOUNT>2500.000000</AMOUNT>' <<<"$saved"; then
    echo "ok: the deposit of 2500 is saved ($deposits transactions, $positions futures positions)"
  else
    fail "the saved book holds $deposits transactions (read $read_deposits) and no deposit of 2500"
  fi
  seen=$(current_chart "$book")

  # Saves and checks the book after an action: the current chart (or its bar)
  # changed, and the account block is the one saved after the deposit.
  check() {
    local what=$1 now
    save_book "$book" || { fail "$what: the book was not saved"; return; }
    now=$(current_chart "$book")
    [ "$now" != "$seen" ] || fail "$what: the book still stands on chart and bar $now"
    seen=$now
    if [ "$(account_block "$book")" = "$saved" ]; then
      echo "ok: $what (chart and bar $now): the account block is the one saved"
    else
      fail "$what (chart and bar $now): the saved account block differs from the one saved after the deposit:"
      diff <(echo "$saved") <(account_block "$book") | head -30
    fi
  }
  # Back on the Charts tab: its list's rows and the chart window's Previous
  # button, as the browsing test of the book as read finds them on this display.
  within 20 showing "page tab" "Charts" || { fail "the control panel shows no Charts tab"; finish_driving; }
  click_middle
  activate_main_window || exit 1
  browse() {
    local i
    for i in $(seq "$charts"); do
      if [ "$i" -eq 1 ]; then click 60 204; else xdotool key --clearmodifiers Down; sleep 0.7; fi
      $1 "chart $i of the Charts list"
    done
    # Previous goes round the charts of the current one's kind: from the
    # list's last chart (the spread, the only one of its kind) one row up first.
    xdotool key --clearmodifiers Up
    sleep 0.7
    $1 "the row above in the Charts list"
    for i in 1 2 3; do
      click 430 98
      $1 "Previous $i"
    done
  }
  # First only looked at, then saved once; then saved after each look.
  browse :
  check "every chart looked at, then Previous three times"
  browse check
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
drive_with_accessibility 240 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
echo "browsing every chart leaves the book the user changed and saved as it was saved"
