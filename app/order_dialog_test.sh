#!/usr/bin/env bash
# The first dialogs of a session as a user meets them, on the shipped
# program under openbox on a 1600x1000 display, acted on from outside: Quick
# Start, which the start opens over the main window, is centred on it and
# shows its Close whole. The main window is then maximized, and the first
# dialog after that, "Hedger or Speculator Setup", which the View menu's
# Enable Physical Commodities opens the first time, comes centred, its
# buttons whole, nothing it shows cut off by its edges; Escape closes it.
# Then the order toolbar's FUT button
# (found on the screen by its label's colour beside CALL and PUT) is pressed
# and the chart clicked. "Place Futures Order" comes up centred on the main
# window, every button of it whole and of a button's height inside it, and
# the focus in the quantity field (typing goes there). Escape closes it. The
# same for the first "Place Options Order" (CALL pressed and the chart
# clicked 28 bars back).
# The buttons, the focus and their places are read through the desktop's
# accessibility service, the windows' places from the window manager.
# Usage: order_dialog_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--session" ]; then
  program=$2 book=$3
  source "$here/user_input.sh"
  # "x y width height" of a window's client area on the screen.
  client_rect() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                             /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
  }
  # The titles of the program's shown windows.
  program_windows() {
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$program_pid" --name . 2>/dev/null); do
      printf '"%s" ' "$(xdotool getwindowname "$w")"
    done
  }
  # Waits up to 10 s for the program's dialog titled $1 and lets the window
  # manager place it; its id in $dialog.
  open_dialog() {
    wait_for_window "$1" 10 || return 1
    dialog=$window
    sleep 1.5
  }
  # The dialog $dialog titled $1 on its first showing: centred on the main
  # window, and every element the accessibility service shows of it inside
  # it, the buttons named after the title ($2...) whole, of a button's size.
  # The dialog's part of the tree in $section.
  check_whole_and_centred() {
    local title=$1 button line bx by bw bh ex ey ew eh outside
    shift
    read -r dx dy dw dh < <(client_rect "$dialog")
    echo "main window ${mw}x${mh} at $mx,$my; \"$title\" ${dw}x${dh} at $dx,$dy"
    off_x=$(((dx + dw / 2) - (mx + mw / 2))) off_y=$(((dy + dh / 2) - (my + mh / 2)))
    # The window manager's frame around the dialog moves its client a little.
    if [ "${off_x#-}" -gt 30 ] || [ "${off_y#-}" -gt 30 ]; then
      fail "\"$title\" has its centre $off_x,$off_y pixels from the main window's"
    else
      echo "ok: \"$title\" is centred on the main window"
    fi
    read_tree
    section=$(awk -v t="$title" '$0 ~ "^[a-z ]*\\|" && index($0, "|" t "|") { on = 1; print; next } on && /^[a-z]/ { exit } on' <<<"$tree")
    [ -n "$section" ] || { fail "the accessibility service shows no \"$title\""; return; }
    for button in "$@"; do
      line=$(grep -m1 -F "push button|$button|" <<<"$section")
      if [ -z "$line" ]; then fail "\"$title\" shows no $button button"; continue; fi
      IFS=, read -r bx by bw bh <<<"$(cut -d'|' -f3 <<<"$line")"
      if [ "$bh" -lt 20 ] || [ "$bw" -lt 40 ]; then
        fail "the $button button of \"$title\" is ${bw}x${bh}"
      elif [ "$bx" -lt "$dx" ] || [ "$by" -lt "$dy" ] || [ $((bx + bw)) -gt $((dx + dw)) ] || [ $((by + bh)) -gt $((dy + dh)) ]; then
        fail "the $button button of \"$title\" (${bw}x${bh} at $bx,$by) lies outside it"
      else
        echo "ok: $button of \"$title\" is whole, ${bw}x${bh}"
      fi
    done
    # Nothing it shows is cut off by its edges.
    outside=$(tail -n +2 <<<"$section" | while IFS='|' read -r role name box _; do
      IFS=, read -r ex ey ew eh <<<"$box"
      [ -n "$eh" ] && [ "$ew" -gt 0 ] && [ "$eh" -gt 0 ] || continue
      if [ "$ex" -lt "$dx" ] || [ "$ey" -lt "$dy" ] || [ $((ex + ew)) -gt $((dx + dw)) ] || [ $((ey + eh)) -gt $((dy + dh)) ]; then
        echo "${role# *} \"$name\" ${ew}x${eh} at $ex,$ey;"
      fi
    done)
    if [ -n "$outside" ]; then fail "\"$title\" cuts off: $outside"; else echo "ok: all of \"$title\" is inside it"; fi
  }
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  # Quick Start, which every start opens over the main window: centred on
  # it, as it is once the toolkit has measured its texts.
  read -r mx my mw mh < <(client_rect "$main_window")
  if open_dialog "Quorvane Commodities & Futures: Quick Start"; then
    read -r mx my mw mh < <(client_rect "$main_window")
    check_whole_and_centred "Quorvane Commodities & Futures: Quick Start" Close
  else
    fail "no Quick Start window came over the main window"
  fi
  close_quick_start || exit 1
  activate_main_window || exit 1
  # The window maximized (as with its title bar's button): the first dialog
  # of the start after that, the hedging question, comes whole and centred.
  wmctrl -i -r "$main_window" -b add,maximized_vert,maximized_horz
  _maximized() { read -r mx my mw mh < <(client_rect "$main_window"); [ "$mw" -ge 1590 ]; }
  within 10 _maximized || fail "the main window did not maximize (${mw}x${mh})"
  sleep 1
  read -r mx my mw mh < <(client_rect "$main_window")
  # The first switch-on of physical commodities asks whether the user hedges.
  activate_main_window || true
  xdotool key --clearmodifiers alt+v
  sleep 0.5
  if shown "check menu item" "Enable Physical Commodities"; then
    IFS=, read -r ix iy iw ih <<<"$(cut -d'|' -f3 <<<"$line")"
    xdotool mousemove --sync $((ix + iw / 2)) $((iy + ih / 2)) click 1
    if open_dialog "Hedger or Speculator Setup"; then
      check_whole_and_centred "Hedger or Speculator Setup" OK
      # Escape closes it, as it closes the other dialogs, and stores nothing.
      window=$dialog
      close_window Escape
    else
      fail "Enable Physical Commodities opened no Hedger or Speculator Setup dialog"
    fi
  else
    fail "the View menu shows no Enable Physical Commodities"
    xdotool key --clearmodifiers Escape
  fi
  activate_main_window || exit 1
  read -r fx fy < <(python3 "$here/screen_pixels.py" find 2060C0 309030 C02020)
  [ -n "${fx:-}" ] || { fail "no FUT button on the order toolbar"; finish_driving; }
  xdotool mousemove --sync "$fx" "$fy" click 1
  sleep 0.5
  xdotool mousemove --sync $((mx + mw * 60 / 100)) $((my + mh * 45 / 100)) click 1
  if open_dialog "Place Futures Order"; then
    check_whole_and_centred "Place Futures Order" OK Cancel "Help >>>"
    # The quantity field: the text field under the order row's "Qty" heading.
    focused=$(grep -m1 'FOCUSED' <<<"$section")
    IFS=, read -r qx _ qw _ <<<"$(grep -m1 -F 'label|Qty|' <<<"$section" | cut -d'|' -f3)"
    IFS=, read -r fx _ fw _ <<<"$(cut -d'|' -f3 <<<"$focused")"
    if [[ "$focused" != *"text|"* ]] || [ -z "${qx:-}" ] || [ "$fx" -gt $((qx + qw)) ] || [ $((fx + fw)) -lt "$qx" ]; then
      fail "the focus is on \"${focused# *}\", not in the quantity field under Qty (x ${qx:-?})"
    else
      echo "ok: the focus is in the quantity field"
    fi
    window=$dialog
    close_window Escape
  else
    fail "the chart click with FUT opened no Place Futures Order dialog"
  fi

  # The first option order of the session: CALL, then a click on the chart,
  # 28 bars back (Chart > Play > Reverse Step 28), where the chart's options trade.
  play_item 1 || fail "the main window did not come back after the futures order"
  sleep 0.5
  read -r cx cy < <(python3 "$here/screen_pixels.py" find 309030 C02020)
  if [ -z "${cx:-}" ]; then
    fail "no CALL button on the order toolbar"
  else
    xdotool mousemove --sync "$cx" "$cy" click 1
    sleep 0.5
    xdotool mousemove --sync $((mx + mw * 60 / 100)) $((my + mh * 40 / 100)) click 1
    if open_dialog "Place Options Order"; then
      check_whole_and_centred "Place Options Order" OK Cancel Help
      window=$dialog
      close_window Escape
    else
      fail "the chart click with CALL opened no Place Options Order dialog (windows: $(program_windows))"
    fi
  fi

  # Alt+F4 asks to save the book when it was modified: Enter saves and quits.
  finish_driving saving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
test_screen=1600x1000
drive_with_accessibility 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
echo "the first order dialogs and the hedging question open whole and centred, the futures order with the focus in its quantity"
