#!/usr/bin/env bash
# The Commodity Chooser's OK downloads what it estimates, on the shipped
# program under openbox acted on from outside, with the local data service
# set (its address and key as a user sets them) and the data-size list of an
# earlier download in the data folder. File > Commodity Chooser (the menu
# item, clicked where the accessibility service shows it) opens the chooser,
# which shows its estimate; Cancel asks the service nothing. The File bar's
# Commodity Chooser button opens it again, and OK starts the download once
# the chooser has closed: the service is asked for a program update and then
# for its symbols, and the "Data Download" window comes (its windows are
# closed with Return until none is left).
# Usage: commodity_chooser_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--session" ]; then
  program=$2 book=$3 log=$4 address=$5
  source "$here/user_input.sh"
  click_on() {
    local x y w h
    within 10 shown "$1" "$2" || { fail "no $1 \"$2\" to click"; return 1; }
    IFS=, read -r x y w h <<<"$(cut -d'|' -f3 <<<"$line")"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.2 click 1
  }
  # The service's requests after line $1 of its log, but the new-data check
  # that the frame's timer makes at any time.
  requests_since() { tail -n +"$(($1 + 1))" "$log" | grep -o 'POST /qvn5/[a-z0-9./-]*' | grep -v '/newdata-'; }
  start_program env ORVA_DATA_SERVICE_ADDRESS="$address" ORVA_DATA_SERVICE_KEY="test key" \
    "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  # The new-data check of the start offers a download; it is declined here.
  if wait_for_window "New Data Available for Download" 10; then
    xdotool windowactivate --sync "$window"
    xdotool key --clearmodifiers Escape
    sleep 1
  fi
  before=$(wc -l <"$log")
  activate_main_window || exit 1
  xdotool key --clearmodifiers alt+f
  sleep 0.5
  if ! click_on "menu item" "Commodity Chooser"; then
    xdotool key --clearmodifiers Escape
    fail "the File menu has no Commodity Chooser"
  elif await_window 10 "Commodity Chooser"; then
    estimate() { read_tree; grep -qF 'label|Estimated download: 9.1 MB|' <<<"$tree"; }
    if within 10 estimate; then echo "ok: File > Commodity Chooser shows the estimate"
    else fail "the chooser shows no estimate of 9.1 MB: $(grep -F 'Estimated' <<<"$tree")"; fi
    click_on "push button" "Cancel"
    sleep 2
    [ -z "$(requests_since "$before")" ] || fail "the chooser's Cancel asked the service: $(requests_since "$before")"
  else
    fail "File > Commodity Chooser opened no chooser"
  fi

  # The File bar's fifth button (after New, Open, Save and Screen Capture).
  before=$(wc -l <"$log")
  activate_main_window || exit 1
  xdotool mousemove --window "$main_window" 132 40 click 1
  if await_window 10 "Commodity Chooser"; then
    click_on "push button" "OK"
    if wait_for_window "Data Download" 60; then
      asked=$(requests_since "$before" | tr '\n' ' ')
      if [[ "$asked" == "POST /qvn5/updates-5.0.1.cgi "*"symlist-5.0.cgi"* ]]; then
        echo "ok: the chooser's OK started the download ($asked)"
      else
        fail "the download after the chooser's OK asked the service \"$asked\""
      fi
      # On a loaded machine the next of its windows can take seconds to come.
      for _ in $(seq 30); do
        wait_for_window "Data Download" 12 || break
        xdotool windowactivate --sync "$window"
        xdotool key --clearmodifiers Return
      done
    else
      fail "the chooser's OK started no download (the service was asked \"$(requests_since "$before" | tr '\n' ' ')\")"
    fi
  else
    fail "the File bar's Commodity Chooser button opened no chooser"
  fi
  finish_driving saving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
# An earlier download's data-size list: the sample's corn futures, 9.1 MB.
printf '1134.fut|9542042\n' >"$home/sample/VSIDB/vdb.siz"
# The service serves the sample data up to a day before the book's data.
start_data_service "$data" --until 20200101
command -v xdotool >/dev/null && command -v dbus-run-session >/dev/null && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "xdotool, dbus-run-session or python3-pyatspi is missing (bash scripts/install-deps --tests)"; exit 1; }
run_in_test_home_wm 200 "$xvfb_run" -- dbus-run-session -- \
  bash "$0" --session "$program" "$home/sample/SampleBook.qvn" "$home/service.log" "$address"
grep -v -e '^dbus-daemon' -e 'Gtk-WARNING' -e 'Gtk-CRITICAL' -e 'Atk-CRITICAL' -e 'GLib-GObject-CRITICAL' -e '^$' \
  -e 'SpiRegistry daemon' <<<"$out"
[ "$code" -eq 0 ] || exit 1
echo "the Commodity Chooser's OK starts the download of what it estimates"
