#!/usr/bin/env bash
# The Account tab shows all its rows in hedging mode, as a user meets it on
# the shipped program under openbox on a 1600x1000 display, acted on from
# outside: the window maximized, hedging switched on (View > Enable Physical
# Commodities, Hedger, OK, the setup closed with Escape) and the Account tab
# clicked, which shows the ledger below. The web view's library is loaded
# by the setup's page, not at the start. The tab's table of rows and the
# footnote its "% Hedged/Sold *" row points to must lie inside the control
# panel, above the ledger (the table scrolling its rows itself when the
# panel is shorter than they are). What the windows show is read through the
# desktop's accessibility service.
# Usage: account_rows_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--session" ]; then
  program=$2 book=$3
  source "$here/user_input.sh"
  click_element() {  # click_element <role> <name>: a click on the last such element's centre
    local found
    read_tree
    found=$(grep -E "^ *$1\|$2\|" <<<"$tree" | tail -n 1)
    [ -n "$found" ] || return 1
    IFS=, read -r ix iy iw ih <<<"$(cut -d'|' -f3 <<<"$found")"
    xdotool mousemove --sync $((ix + iw / 2)) $((iy + ih / 2)) click 1
  }
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  activate_main_window || exit 1
  wmctrl -i -r "$main_window" -b add,maximized_vert,maximized_horz
  sleep 1
  # The web view's library (and the browser engine under it) comes with the
  # first web page, the physical commodities setup's, not with the start.
  web_view_loaded() { grep -q -e libwebkit2gtk -e libwx_gtk3u_webview "/proc/$program_pid/maps"; }
  if web_view_loaded; then fail "the web view's library is loaded at the start, before any web page is shown"
  else echo "ok: the started program has not loaded the web view's library"; fi
  enable_hedging
  if web_view_loaded; then echo "ok: the physical commodities setup loaded the web view's library"
  else fail "the physical commodities setup opened without the web view's library"; fi
  activate_main_window
  click_element "page tab" "Account" || fail "no Account tab"
  sleep 2
  read_tree
  IFS=, read -r px py pw ph <<<"$(grep -m1 -E '^ *page tab list\|' <<<"$tree" | cut -d'|' -f3)"
  note=$(grep -m1 -E '^ *label\|\* Any options position' <<<"$tree")
  if [ -z "$note" ] || [ -z "${ph:-}" ]; then
    fail "the Account tab shows no footnote for its % Hedged/Sold * row (or no tabs): $(grep -E 'label\|\*' <<<"$tree" | head -3)"
  else
    IFS=, read -r nx ny nw nh <<<"$(cut -d'|' -f3 <<<"$note")"
    if [ $((ny + nh)) -gt $((py + ph)) ]; then
      fail "the footnote (${nw}x${nh} at $nx,$ny) runs past the control panel's bottom at $((py + ph)), under the ledger"
    else
      echo "ok: the footnote ends at $((ny + nh)), inside the control panel (bottom $((py + ph)))"
    fi
  fi
  finish_driving saving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
test_screen=1600x1000
drive_with_accessibility 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
echo "the Account tab shows all its rows and its footnote in hedging mode, maximized"
