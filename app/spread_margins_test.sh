#!/usr/bin/env bash
# View > Spread Margins on the shipped program, under openbox, acted on with
# keys from outside: the window opens on top with the sample's spread
# margins, its first row's margins in the fields; a new initial margin typed
# and entered with Add / Replace is dropped by Escape (the margins file stays
# as it was) and kept by OK (the file's first record holds it). A leg code of
# 1,500 letters entered with Add / Replace is refused in a message box that
# fits the screen, on top and focused, which Return closes.
# Usage: spread_margins_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3
  here=$(dirname "$0")
  source "$here/user_input.sh"
  margins=$(dirname "$book")/VSIDB/spreads.dat
  # first_margins: the initial and maintenance margin of the file's first record.
  first_margins() {
    python3 -c 'import struct, sys; d = open(sys.argv[1], "rb").read(); print("%.2f %.2f" % struct.unpack("<ff", d[1:9]) if d[:1] == b"\1" else "none")' "$margins"
  }
  before=$(first_margins)
  # edit <closing key>: opens the window, types 777 as the first row's initial
  # margin, enters it and closes the window with the key.
  edit() {
    activate_main_window || return 1
    menu_keys alt+v Up Return
    wait_for_active "Spread Margins" || return 1
    dialog=$(xdotool getactivewindow)
    menu_keys alt+i ctrl+a
    xdotool type --delay 60 777
    menu_keys alt+a "$1"
    for _ in $(seq 50); do
      [ "$(xdotool getactivewindow 2>/dev/null)" = "$dialog" ] || return 0
      sleep 0.1
    done
    fail "$1 left the Spread Margins window open"
    return 1
  }
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  if edit Escape; then
    [ "$(first_margins)" = "$before" ] && echo "ok: Escape keeps the margins as they were ($before)" ||
      fail "after Escape the first spread margins are $(first_margins), not $before"
  fi
  if edit alt+o; then
    after=$(first_margins)
    [ "${after% *}" = 777.00 ] && [ "${after#* }" = "${before#* }" ] &&
      echo "ok: OK writes the entered initial margin ($after)" ||
      fail "after OK the first spread margins are $after, expected 777.00 and the maintenance ${before#* }"
  else
    fail "View > Spread Margins did not open its window"
  fi
  activate_main_window || exit 1
  menu_keys alt+v Up Return
  if wait_for_active "Spread Margins"; then
    dialog=$(xdotool getactivewindow)
    menu_keys alt+1 ctrl+a
    xdotool type --delay 0 "$(printf 'Q%.0s' $(seq 1500))"
    menu_keys alt+a
    box=
    for _ in $(seq 100); do
      box=$(xdotool getactivewindow 2>/dev/null)
      [ -n "$box" ] && [ "$box" != "$dialog" ] && break
      box=
      sleep 0.1
    done
    if [ -n "$box" ]; then
      sleep 1  # the window manager places the box
      read -r sw sh < <(xdotool getdisplaygeometry)
      eval "$(xdotool getwindowgeometry --shell "$box")"
      echo "screen ${sw}x${sh}, refusal box ${WIDTH}x${HEIGHT}+${X}+${Y} ($(xdotool getwindowname "$box"))"
      [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$sw" ] && [ $((Y + HEIGHT)) -le "$sh" ] &&
        echo "ok: the refusal of a 1,500-letter leg code fits the screen" ||
        fail "the refusal of a 1,500-letter leg code (${WIDTH}x${HEIGHT}+${X}+${Y}) does not fit the ${sw}x${sh} screen"
      [ "$(xdotool getactivewindow 2>/dev/null)" = "$box" ] || fail "the refusal box is not the active window"
      xdotool key --clearmodifiers Return
      for _ in $(seq 50); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$dialog" ] && break; sleep 0.1; done
      [ "$(xdotool getactivewindow 2>/dev/null)" = "$dialog" ] && echo "ok: Return closes the refusal" ||
        { fail "Return left the refusal box open"; xdotool key --clearmodifiers Escape; }
    else
      fail "a 1,500-letter leg code entered with Add / Replace brought no message"
    fi
    xdotool key --clearmodifiers Escape
    for _ in $(seq 50); do window_shown "Spread Margins" || break; sleep 0.1; done
  else
    fail "View > Spread Margins did not open its window again"
  fi
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
drive_in_test_home 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
echo "the spread margins are edited in their window and kept by OK only"
