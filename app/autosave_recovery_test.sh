#!/usr/bin/env bash
# Crash recovery of the real program on a private virtual display and a
# private home with a copy of the sample data. Each round starts the test
# program on the sample book, has it edit the book (the current bar steps
# back one) and autosave every second, waits until the autosave file holds
# the edited book and kills the program with SIGKILL, as a crash would. The
# program as shipped is then started under a window manager and acted on
# from outside, its windows read through the desktop's accessibility service:
# Every start asks its question over the splash, which is on the screen and
# painted first: owned by it, about centred on it, on top and active.
#  1. it asks "Auto Recover" whether to recover the book; Enter (Yes), then a
#     file name without extension typed into "Save Recovered Book As" and
#     Enter copy the edited book to "<name>.qvn", which is opened;
#  2. Yes and Escape in the Save As dialog open the edited book untitled and
#     keep the autosave file: closing with Alt+F4 asks to save the untitled
#     book, No leaves the file, and the start after that offers it again,
#     where No (Alt+N) declines it and the file goes.
# Usage: autosave_recovery_test.sh <xvfb-run> <test program> <sample data folder> <program>
set -uo pipefail
here=$(dirname "$0")
if [ "${1:-}" = "--drive" ]; then
  # One start after the crash: <round> is "save" (Yes, then the name <rescued>
  # typed), "cancel" (Yes, then the Save As dialog cancelled) or "decline" (No).
  round=$2 program=$3 rescued=${4:-}
  source "$here/user_input.sh"
  "$program" /IGNORE_CSIDL_COMMON_APPDATA &
  program_pid=$!
  recover="Auto Recover" save_as="Save Recovered Book As"
  # The question ($window, the active window) comes over the splash, which
  # is on the screen and painted before it: owned by the splash (so the
  # window manager keeps it above it), centred on it and on top.
  over_the_splash() {
    local splash owner top shot colours dark extents was=$failed
    splash=$(shown_window '^Quorvane$')
    if [ -z "$splash" ]; then
      fail "the recovery question came with no splash on the screen"
      return
    fi
    owner=$(xprop -id "$window" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*# //p')
    [ -n "$owner" ] && [ "$(printf '%d' "$owner")" = "$splash" ] ||
      fail "the recovery question is not owned by the splash (its owner: ${owner:-none})"
    # Centred as the user sees them, the question with its window frame (the
    # toolkit's box grows a little once placed, as over the main window).
    eval "$(xdotool getwindowgeometry --shell "$splash" | sed 's/^/S/')"
    eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/Q/')"
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r left right above below <<<"${extents:-0,0,0,0}"
    QX=$((QX - left)) QY=$((QY - above)) QWIDTH=$((QWIDTH + left + right)) QHEIGHT=$((QHEIGHT + above + below))
    local dx=$(((QX + QWIDTH / 2) - (SX + SWIDTH / 2))) dy=$(((QY + QHEIGHT / 2) - (SY + SHEIGHT / 2)))
    [ "${dx#-}" -le 40 ] && [ "${dy#-}" -le 40 ] ||
      fail "the recovery question (${QWIDTH}x${QHEIGHT}+${QX}+${QY} with its frame) is off the splash's centre (${SWIDTH}x${SHEIGHT}+${SX}+${SY}) by ${dx},${dy}"
    top=$(printf '%d' "$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //; s/.*# //')")
    [ "$top" = "$window" ] || fail "the recovery question is not on top"
    # The splash's picture shows above the question: its dark chart with
    # its bars and title in the band the question leaves free.
    shot=$(mktemp --suffix=.png)
    import -window root -crop "$((SWIDTH - 20))x40+$((SX + 10))+$((SY + 10))" "$shot" 2>/dev/null
    colours=$(convert "$shot" -format '%k' info: 2>/dev/null)
    dark=$(convert "$shot" -colorspace Gray -format '%[fx:mean<0.4]' info: 2>/dev/null)
    rm -f "$shot"
    [ "${colours:-0}" -gt 10 ] && [ "$dark" = 1 ] ||
      fail "the splash above the question is not painted (${colours:-no} colours, dark ${dark:-?})"
    [ "$failed" = "$was" ] && echo "ok: the recovery question is over the painted splash, owned by it, centred and on top"
  }
  offers() { read_tree; grep -q '^ *label|An auto recovery file has been found' <<<"$tree"; }
  if ! await_window 90 "$recover"; then
    fail "no recovery was offered"
    kill "$program_pid"
    exit 1
  fi
  within 10 offers || fail "the question does not say that an auto recovery file was found: $tree"
  over_the_splash
  if [ "$round" = decline ]; then close_window alt+n; else close_window Return; fi
  if [ "$round" != decline ]; then
    if await_window 30 "$save_as"; then
      if [ "$round" = save ]; then
        xdotool type --delay 20 "$rescued"
        sleep 0.3
        close_window Return
      else
        close_window Escape
      fi
    else
      fail "Yes did not ask where to save the recovered book"
    fi
  fi
  within 60 main_window_shown || { fail "the main window did not open"; kill "$program_pid"; exit 1; }
  case $round in
    save) wait_for_title "$(basename "$rescued").qvn$main_title" || fail "the recovered book was not opened" ;;
    cancel) wait_for_title "Untitled Book File (modified)$main_title" ||
      fail "the recovered book was not opened untitled and modified" ;;
  esac
  close_quick_start || fail "Quick Start"
  if [ "$round" = cancel ]; then
    activate_main_window
    xdotool key --clearmodifiers alt+F4
    asks() { read_tree; grep -q '^ *label|Save changes to Untitled Book File' <<<"$tree"; }
    if within 15 asks; then
      xdotool key --clearmodifiers alt+w  # Close without Saving
    else
      fail "closing did not offer to save the book"
    fi
    within 30 eval '! kill -0 "$program_pid" 2>/dev/null' || { fail "the program did not end"; kill "$program_pid"; }
    wait "$program_pid"
    exit "$failed"
  fi
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3 shipped=$4
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
book=$home/sample/SampleBook.qvn

fail() {
  echo "FAILED: $*"
  exit 1
}

# start_edit_kill <snapshot>: the crashed run; the autosaved book is copied to <snapshot>.
start_edit_kill() {
  local snapshot=$1 started pid p found=""
  env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
      XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" ORVA_INSTALL_FILE="$home/install.ini" \
      ORVA_EDIT_WHEN_SHOWN=1 ORVA_AUTOSAVE_SECONDS=1 \
      timeout 150 "$xvfb_run" -a -s "-screen 0 1280x1024x24 $no_gl" \
      "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" >"$home/crashed.log" 2>&1 &
  started=$!
  for _ in $(seq 1 240); do
    found=$(autosaved_books | head -n 1)
    [ -n "$found" ] && break
    kill -0 "$started" 2>/dev/null || break
    sleep 0.5
  done
  cat "$home/crashed.log"
  [ -n "$found" ] || fail "the edited book was never autosaved"
  grep -q '^book edited: ' "$home/crashed.log" || fail "the program did not edit its book"
  for p in $(descendants "$started"); do
    [ "$(ps -o comm= -p "$p" 2>/dev/null)" = "QVN5" ] && kill -KILL "$p"
  done
  wait "$started"
  [ -n "$(autosaved_books)" ] || fail "the killed program's autosave is gone"
  # The autosave as the crash left it (the program may have saved again
  # between finding the file and being killed).
  cp "$(autosaved_books | head -n 1)" "$snapshot"
}

# after_crash <round> [<name>]: the shipped program's start after the crash, driven from outside.
after_crash() {
  run_in_test_home_wm 120 "$xvfb_run" -- dbus-run-session -- bash "$0" --drive "$1" "$shipped" "${2:-}"
  grep -v -e '^dbus-daemon' -e 'Gtk-WARNING' -e 'Gtk-CRITICAL' -e 'Atk-CRITICAL' -e '^$' -e 'SpiRegistry daemon' <<<"$out"
  [ "$code" -eq 0 ] || fail "the start after the crash failed ($code)"
}

current_dates() { grep -a -o '<CURRENT_DATE>[0-9]*' "$1" | tr '\n' ' '; }

# --- Round 1: Yes, and a name without extension -------------------------------
start_edit_kill "$home/snapshot1.sav"
[ "$(current_dates "$home/snapshot1.sav")" != "$(current_dates "$book")" ] ||
  fail "the autosave does not hold the edit"
after_crash save "$home/rescued"
cmp -s "$home/rescued.qvn" "$home/snapshot1.sav" || fail "the recovered book is not the edited book"
[ -z "$(autosaved_books)" ] || fail "an autosave is left after the recovery"

# --- Round 2: Yes, then the Save As dialog is cancelled -------------------------
start_edit_kill "$home/snapshot2.sav"
kept=$(autosaved_books | head -n 1)
after_crash cancel
cmp -s "$kept" "$home/snapshot2.sav" || fail "the autosave was not kept until the book is saved"

after_crash decline
[ -z "$(autosaved_books)" ] || fail "a declined autosave is left"
echo "autosaved books were recovered after a crash"
