#!/usr/bin/env bash
# The program update check, on the shipped program driven from outside under
# openbox, with the local data service set (its address and key as a user
# sets them) offering a newer program that it sends a byte a second. The
# weekly check of the start offers it, in a box centred over the main window
# (as is the offer of the download below); the user agrees, and the new program
# downloads in a window that shows how much has come while the window keeps
# working; Escape there stops the download at once, keeps nothing and says no
# error. Every data download starts with the update check: File > Download
# Data first asks the service for a program update (whose offer the user
# declines) and only then for its symbols and data; the download ends with
# its "Data Download" report. The service's log of requests is read.
# Usage: update_check_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3 log=$4 address=$5 home=$6
  source "$(dirname "$0")/user_input.sh"
  now_ms() { date +%s%3N; }
  offer="Version 9.9.9 of the program is available."
  says() { read_tree; grep -qF -- "label|$1" <<<"$tree"; }
  # The received bytes the download's window shows ("Downloading the new program: 5 of 90 bytes").
  received() {
    read_tree
    grep -m1 -o 'label|Downloading the new program: [0-9]*' <<<"$tree" | grep -o '[0-9]*$'
  }
  # click_on <role> <name>: clicks the middle of that element where the accessibility service shows it.
  click_on() {
    local x y w h
    within 20 shown "$1" "$2" || { fail "no $1 \"$2\" to click"; return 1; }
    IFS=, read -r x y w h <<<"$(cut -d'|' -f3 <<<"$line")"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.2 click 1
  }
  # centred_over_main <what>: the window $window has its centre within 30
  # pixels of the main window's (the window manager's frames aside).
  centred_over_main() {
    local wx wy ww wh mx my mw mh
    eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/w/')"
    eval "$(xdotool getwindowgeometry --shell "$main_window" | sed 's/^/m/')"
    local dx=$(((wX + wWIDTH / 2) - (mX + mWIDTH / 2))) dy=$(((wY + wHEIGHT / 2) - (mY + mHEIGHT / 2)))
    if [ "${dx#-}" -gt 30 ] || [ "${dy#-}" -gt 30 ]; then
      fail "$1 (${wWIDTH}x${wHEIGHT} at $wX,$wY) is not over the main window (${mWIDTH}x${mHEIGHT} at $mX,$mY): its centre is $dx,$dy pixels off"
    else
      echo "ok: $1 is centred over the main window"
    fi
  }
  # await_offer <seconds>: the offer's question is shown; $window is it.
  await_offer() {
    within "$1" says "$offer" || return 1
    window=$(window_of "Program Update")
    [ -n "$window" ]
  }

  start_program env ORVA_DATA_SERVICE_ADDRESS="$address" ORVA_DATA_SERVICE_KEY="test key" \
    "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  # The weekly check of the start offers the new program: the user agrees with OK.
  if await_offer 60; then
    centred_over_main "the start's update offer"
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    click_on "push button" "OK"
    # The download's window shows the bytes as they come: its window's thread is free.
    first=
    within 20 eval 'first=$(received); [ -n "$first" ]'
    if [ -z "$first" ]; then
      fail "no window showed the new program's download: $(grep -F 'label|' <<<"$tree" | tr '\n' ';')"
    else
      sleep 3
      later=$(received)
      if [ -n "$later" ] && [ "$later" -gt "$first" ]; then
        echo "ok: the download's window went from $first to $later bytes"
      else
        fail "the download's window stayed at \"$first\" bytes (then \"$later\")"
      fi
      window=$(window_of "Program Update")
      xdotool windowactivate --sync "$window" >/dev/null 2>&1
      [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] || fail "the download's window did not take the focus"
      pressed=$(now_ms)
      xdotool key --clearmodifiers Escape
      closed_ms=-1
      for _ in $(seq 100); do
        if [ -z "$(window_of "Program Update")" ]; then closed_ms=$(($(now_ms) - pressed)); break; fi
        sleep 0.05
      done
      if [ "$closed_ms" -ge 0 ] && [ "$closed_ms" -le 1000 ]; then
        echo "ok: Escape closed the download's window in $closed_ms ms"
      else
        fail "the download's window was still open $closed_ms ms after Escape"
      fi
      sleep 1
      [ -z "$(shown_window "Error")" ] || fail "the cancelled download was told as an error"
      [ -z "$(find "$home" -name 'QVN5.new*')" ] || fail "the cancelled download left $(find "$home" -name 'QVN5.new*')"
    fi
  else
    fail "the start's update check offered no program: $(grep -F 'label|' <<<"$tree" | tr '\n' ';')"
  fi
  # Quick Start is closed, as a user does before working.
  close_quick_start || fail "Quick Start did not open over the main window"
  # The new-data check of the start offers a download; it is declined here.
  if wait_for_window "New Data Available for Download" 20; then
    xdotool windowactivate --sync "$window"
    xdotool key --clearmodifiers Escape
  fi
  before=$(wc -l <"$log")
  activate_main_window && menu_keys alt+f d
  # The offer again, declined: the download goes on.
  if await_offer 60; then
    centred_over_main "the download's update offer"
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    click_on "push button" "Cancel"
  else
    fail "the download's update check offered no program"
  fi
  if wait_for_window "Data Download" 120; then
    first=$(tail -n +"$((before + 1))" "$log" | grep -m1 -o 'POST /qvn5/[a-z0-9./-]*')
    if [ "$first" = "POST /qvn5/updates-5.0.1.cgi" ]; then
      echo "ok: the download asked for an update first"
    else
      fail "the download's first request was \"$first\", not the update check"
    fi
    grep -q 'symlist-5.0.cgi' <(tail -n +"$((before + 1))" "$log") || fail "the download did not go on"
    # The download's window, then its report: each is closed with Return
    # until neither is left.
    for _ in $(seq 30); do
      wait_for_window "Data Download" 3 || break
      xdotool windowactivate --sync "$window"
      xdotool key --clearmodifiers Return
    done
    # The charts took their data again: the book is saved before the program closes.
    activate_main_window && xdotool key --clearmodifiers ctrl+s
    sleep 2
  else
    fail "File > Download Data ended without its report"
  fi
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
# The program offered: bytes that gzip cannot shrink, sent a byte a second.
head -c 90 /dev/urandom >"$home/QVN5"
# The service serves the sample data up to a day before the book's data.
start_data_service "$data" --until 20200101 --offer 9.9.9 "$home/QVN5" --slow '^/program/'
command -v xdotool >/dev/null && command -v dbus-run-session >/dev/null && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "xdotool, dbus-run-session or python3-pyatspi is missing (bash scripts/install-deps --tests)"; exit 1; }
# On a session bus of its own, so that the accessibility service shows what the windows say.
run_in_test_home_wm 250 "$xvfb_run" -- dbus-run-session -- \
  bash "$0" --drive "$program" "$home/sample/SampleBook.qvn" "$home/service.log" "$address" "$home"
grep -v -e '^dbus-daemon' -e 'Gtk-WARNING' -e 'Gtk-CRITICAL' -e 'Atk-CRITICAL' -e 'GLib-GObject-CRITICAL' -e '^$' \
  -e 'SpiRegistry daemon' -e 'pixman' -e 'BUG \*\*\*' -e '_pixman_log_error' <<<"$out"
[ "$code" -eq 0 ] || exit 1
echo "the update check offers, downloads beside the window, cancels at once, and starts every data download"
