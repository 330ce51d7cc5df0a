#!/usr/bin/env bash
# The README's download, as a new user follows it, on the shipped program
# driven from outside under openbox: the local data service serves the sample
# data (accepting one account key only), the program starts on an empty data
# folder with the service's address given as the README gives it, and File >
# Download Data asks for the account key (the sample it offers first is
# declined); a mistyped key is refused and asked
# for again, the right one lists the service's commodities in the Commodity
# Chooser, Choose All and OK download them, and the download's report says
# what came. No error box is shown at any moment (every window's title is
# watched through the start and the download), the downloaded files are the
# service's, and File > Data Download Settings edits the service's address.
# Usage: readme_download_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--drive" ]; then
  program=$2 folder=$3 address=$4 titles=$5 data=$6
  source "$here/user_input.sh"
  click_on() {
    local box x y w h
    within 20 shown "$1" "$2" || { fail "no $1 \"$2\" to click"; return 1; }
    box=$(cut -d'|' -f3 <<<"$line")
    IFS=, read -r x y w h <<<"$box"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.2 click 1
  }
  # type_key <key>: types the key into the "Data Service" key dialog and presses Return.
  type_key() {
    wait_for_window "Data Service" 60 || { fail "the download did not ask for the account key"; return 1; }
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    sleep 0.3
    xdotool type --delay 30 "$1"
    xdotool key --clearmodifiers Return
    for _ in $(seq 50); do xdotool search --all --onlyvisible --pid "$program_pid" --name "^Data Service\$" >/dev/null 2>&1 || return 0; sleep 0.1; done
  }

  # Every title a window of the program shows, written down as it comes.
  ( while :; do wmctrl -l 2>/dev/null | cut -d' ' -f5- >>"$titles"; sleep 0.2; done ) &
  watcher=$!
  env ORVA_DATA_SERVICE_ADDRESS="$address" "$program" /IGNORE_CSIDL_COMMON_APPDATA &
  program_pid=$!
  # On the empty data folder the program first offers the sample that came
  # with it; this user downloads the markets instead.
  if wait_for_window "Sample Data" 90; then
    click_on "push button" "No"
  else
    fail "the program offered no sample on the empty data folder"
  fi
  within 90 main_window_shown || { fail "no main window after the sample was declined"; exit 1; }
  close_quick_start || fail "Quick Start did not open over the main window"
  # Before any download the Commodity Chooser has nothing to list, and says why.
  activate_main_window && menu_keys alt+f
  click_on "menu item" "Commodity Chooser"
  if wait_for_window "Commodity Chooser" 20; then
    _chooser_says() {
      read_tree
      grep -qF "label|No commodities to choose from: the symbol database $folder/VSIDB holds no market yet." <<<"$tree"
    }
    if within 10 _chooser_says; then
      echo "ok: the empty Commodity Chooser says why it is empty"
    else
      fail "the empty Commodity Chooser does not say why it is empty: $(grep -F "label|No comm" <<<"$tree")"
    fi
    click_on "push button" "Cancel"
    for _ in $(seq 50); do wait_for_window "Commodity Chooser" 0 || break; sleep 0.1; done
  else
    fail "File > Commodity Chooser did not open"
  fi
  activate_main_window && menu_keys alt+f d
  type_key "mistyped key"
  # Refused: the key is asked for again, saying why.
  if wait_for_window "Data Service" 60 && shown "label" "The data service did not accept the account key."; then
    echo "ok: the refused key is asked for again"
  else
    fail "after the refusal the key was not asked for again"
  fi
  type_key "the right key"
  if wait_for_window "Commodity Chooser" 60; then
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    click_on "push button" "Choose All"
    sleep 0.5
    click_on "push button" "OK"
  else
    fail "the Commodity Chooser did not open"
  fi
  # The download's window, then its report.
  report=
  for _ in $(seq 600); do
    read_tree
    report=$(grep -m1 -o 'Downloaded [0-9]* symbols:[^|]*' <<<"$tree")
    [ -n "$report" ] && break
    sleep 0.3
  done
  if [ -n "$report" ]; then
    echo "ok: the report says \"$report\""
  else
    fail "the download did not report"
  fi
  # The report is closed with Return (and any window of the download left with it).
  for _ in $(seq 10); do
    wait_for_window "Data Download" 3 || break
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key --clearmodifiers Return
    sleep 0.5
  done
  for name in 1134.fut 1135.fut vdb.ird; do
    cmp -s "$data/VSIDB/$name" "$folder/VSIDB/$name" || fail "$name differs from the service's file"
  done

  # The address can be mended: File > Data Download Settings, a new address, OK.
  activate_main_window && menu_keys alt+f
  click_on "menu item" "Data Download Settings"
  if wait_for_window "Data Download Settings" 20; then
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "http://127.0.0.1:9/mended/"
    click_on "push button" "OK"
    for _ in $(seq 50); do wait_for_window "Data Download Settings" 0 || break; sleep 0.1; done
    activate_main_window && menu_keys alt+f
    click_on "menu item" "Data Download Settings"
    if wait_for_window "Data Download Settings" 20 && shown "text" "http://127.0.0.1:9/mended/"; then
      echo "ok: the settings keep the mended address"
    else
      fail "the mended address was not kept"
    fi
    xdotool key --clearmodifiers Escape
  else
    fail "File > Data Download Settings did not open"
  fi
  kill "$watcher" 2>/dev/null
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
# An empty data folder, as the README's commands make it.
mkdir -p "$home/empty"
printf '[Software\\Velmor Software\\Quorvane 5.0]\nAppDataDir=%s\n' "$home/empty" >"$home/install.ini"
start_data_service "$data" --key "the right key"
command -v xdotool >/dev/null && command -v wmctrl >/dev/null && command -v dbus-run-session >/dev/null &&
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "xdotool, wmctrl, dbus-run-session or python3-pyatspi is missing (bash scripts/install-deps --tests)"; exit 1; }
run_in_test_home_wm 250 "$xvfb_run" -- dbus-run-session -- \
  bash "$0" --drive "$program" "$home/empty" "$address" "$home/titles" "$data"
grep -v -e '^dbus-daemon' -e 'Gtk-WARNING' -e 'Gtk-CRITICAL' -e 'Atk-CRITICAL' -e 'GLib-GObject-CRITICAL' -e '^$' \
  -e 'SpiRegistry daemon' -e 'pixman' -e 'BUG \*\*\*' -e '_pixman_log_error' <<<"$out"
failed=0
[ "$code" -eq 0 ] || failed=1
# The boxes that tell of a failure, by their titles.
errors=$(sort -u "$home/titles" | grep -E 'Error|Database not found|Warning' )
if [ -n "$errors" ]; then
  echo "FAIL: an error box was shown: $errors"
  failed=1
fi
grep -q 'Commodity Chooser' "$home/titles" || { echo "FAIL: the watch of the titles saw no Commodity Chooser"; failed=1; }
[ "$failed" -eq 0 ] || exit 1
echo "the README's download works from an empty data folder without an error box"
