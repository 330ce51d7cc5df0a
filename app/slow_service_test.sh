#!/usr/bin/env bash
# A data service that hardly answers never holds the shipped program up,
# driven from outside under openbox: the service sends its update and symbol
# list replies a byte a second and never answers the new-data check. With the
# account key set and the weekly update check due, the main window comes up
# and takes keys while the start's check is still asking; File > Download
# Data waits for its update check in a window whose Cancel, clicked, closes it
# within a second, and then for the symbol list in the download window, whose
# Cancel, clicked, closes it within a second and downloads nothing; Alt+F4
# ends the program within two seconds while the new-data check still hangs.
# Usage: slow_service_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3 log=$4 address=$5
  source "$(dirname "$0")/user_input.sh"
  now_ms() { date +%s%3N; }
  # click_cancel <title>: clicks the Cancel button of that window where the
  # accessibility service shows it, and sets $closed_ms to the milliseconds
  # the window took to close (-1 when it stayed open for five seconds).
  click_cancel() {
    local x y w h clicked _
    closed_ms=-1
    within 6 shown "push button" "Cancel" || { echo "no Cancel button is shown"; return 1; }
    IFS=, read -r x y w h <<<"$(cut -d'|' -f3 <<<"$line")"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.3
    clicked=$(now_ms)
    xdotool click 1
    for _ in $(seq 100); do
      if ! xdotool search --all --onlyvisible --pid "$program_pid" --name "^$1\$" >/dev/null 2>&1; then
        closed_ms=$(($(now_ms) - clicked))
        return 0
      fi
      sleep 0.05
    done
  }
  requests() { grep -c "$1" "$log"; }

  start_program env ORVA_DATA_SERVICE_ADDRESS="$address" ORVA_DATA_SERVICE_KEY="test key" \
    "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  # The window answers keys while the update check of the start is still asking.
  close_quick_start || fail "Quick Start did not open and close over the main window"
  [ "$(requests 'updates-5.0.1.cgi')" -ge 1 ] || fail "the start's update check did not ask the service"
  for _ in $(seq 100); do grep -q 'newdata-5.0.cgi held' "$log" && break; sleep 0.2; done
  grep -q 'newdata-5.0.cgi held' "$log" || fail "the new-data check of the start did not ask the service"

  # cancel_within_a_second <title> <what waits>: the window of that title
  # comes, and its Cancel, clicked, closes it within a second.
  cancel_within_a_second() {
    if ! wait_for_window "$1" 20; then
      fail "no window \"$1\" came while $2 waited"
      return
    fi
    click_cancel "$1"
    if [ "$closed_ms" -ge 0 ] && [ "$closed_ms" -le 1000 ]; then
      echo "ok: Cancel closed \"$1\" in $closed_ms ms while $2 waited"
    else
      fail "\"$1\" was still open $closed_ms ms after its Cancel was clicked while $2 waited"
    fi
  }
  activate_main_window && menu_keys alt+f d
  cancel_within_a_second "Program Update" "the download's update check"
  for _ in $(seq 100); do grep -q 'symlist-5.0.cgi' "$log" && break; sleep 0.2; done
  cancel_within_a_second "Data Download" "the symbol list"
  sleep 2
  [ "$(requests 'fido-5.0.cgi\|specs-5.0.cgi')" -eq 0 ] || fail "the download went on after its Cancel"
  xdotool search --all --onlyvisible --pid "$program_pid" --name "^Data Download\$" >/dev/null 2>&1 &&
    fail "a Data Download window is open after the Cancel"

  # The charts took their data again after the download: the book is saved,
  # then the program is told to quit while the new-data check still hangs.
  activate_main_window && xdotool key --clearmodifiers ctrl+s
  sleep 2
  grep -q 'newdata-5.0.cgi held' "$log" || fail "the new-data check was not left hanging"
  activate_main_window
  asked=$(now_ms)
  xdotool key --clearmodifiers alt+F4
  ended=-1
  for _ in $(seq 200); do
    if ! kill -0 "$program_pid" 2>/dev/null; then ended=$(($(now_ms) - asked)); break; fi
    sleep 0.02
  done
  if [ "$ended" -lt 0 ]; then
    echo "the program's windows: $(wmctrl -l | cut -d' ' -f5- | tr '\n' ';')"
    kill "$program_pid" 2>/dev/null
  fi
  wait "$program_pid" 2>/dev/null
  program_code=$?
  if [ "$ended" -ge 0 ] && [ "$ended" -le 2000 ]; then
    echo "ok: the program ended $ended ms after it was told to quit"
  else
    fail "the program was still running $ended ms after it was told to quit"
  fi
  [ "$program_code" -eq 0 ] || fail "the program exited with $program_code"
  exit "$failed"
fi

xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
start_data_service "$data" --slow 'updates|symlist' --silent newdata
command -v xdotool >/dev/null && command -v dbus-run-session >/dev/null && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "xdotool, dbus-run-session or python3-pyatspi is missing (bash scripts/install-deps --tests)"; exit 1; }
# On a session bus of its own, so that the accessibility service shows where the buttons are.
run_in_test_home_wm 200 "$xvfb_run" -- dbus-run-session -- \
  bash "$0" --drive "$program" "$home/sample/SampleBook.qvn" "$home/service.log" "$address"
grep -v -e '^dbus-daemon' -e 'Gtk-WARNING' -e 'Gtk-CRITICAL' -e 'Atk-CRITICAL' -e 'GLib-GObject-CRITICAL' -e '^$' \
  -e 'SpiRegistry daemon' -e 'pixman' -e 'BUG \*\*\*' -e '_pixman_log_error' <<<"$out"
[ "$code" -eq 0 ] || exit 1
echo "a service that hardly answers holds up neither the window, its Cancel nor the quit"
