#!/usr/bin/env bash
# The program as it is shipped, started as scripts/run starts it (the same
# arguments and installation values, on a private copy of the sample data
# folder and a private home), under the openbox window manager, and used only
# from outside with real key and mouse events (xdotool). What a user sees is
# read from the window manager (stacking, the active window, titles) and from
# the desktop's accessibility service (menu labels, buttons, messages, the
# focus; testsupport/accessible_tree.py). Two starts:
#   1. Quick Start opens on top of the main window with the focus on Close,
#      and Escape closes it; the chart's context menu names the studies in
#      its Indicators submenu, and one of them chosen there modifies the
#      book; the Chart menu's Play submenu tells its backward Play Chart
#      from the forward one; the Help menu's About item names the program
#      whole; a meeting id
#      typed into Live Tech Support opens the join address with all its
#      digits (in the browser the private home names: a script that writes
#      down what it is asked to open); Alt+F4 asks to save the modified book
#      and Escape keeps the program; File > Exit asks again and Enter saves
#      and quits.
#   2. Quick Start's Close button closes it; the saved book shows the chosen
#      study; Alt+F4 quits at once, with nothing left to save.
# Usage: shipped_program_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = "--session" ]; then
  # Inside the virtual display, the window manager and the session bus.
  shift
  program=$1 book=$2 start=$3 opened=$4
  source "$here/user_input.sh"
  quick_start="Quorvane Commodities & Futures: Quick Start"
  frame_title=$main_title
  failed=0
  fail() { echo "FAIL: $*"; failed=1; }
  ok() { echo "ok: $*"; }
  window_id() { wmctrl -l 2>/dev/null | awk -v t="$1" 'index($0, t) { print $1; exit }'; }
  has_window() { [ -n "$(window_id "$1")" ]; }
  no_window() { [ -z "$(window_id "$1")" ]; }
  decimal() { printf '%d' "$1"; }
  active_id() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'; }
  active_title() { xdotool getwindowname "$(decimal "$(active_id)")" 2>/dev/null; }
  active_is() { [[ "$(active_title)" == *"$1"* ]]; }
  # point_at <role> <name>: the pointer moved to the middle of that showing
  # element; click_on: and a left click there.
  point_at() {
    shown "$1" "$2" || { fail "no $1 \"$2\" to point at"; return 1; }
    local box x y w h
    box=$(cut -d'|' -f3 <<<"$line")
    IFS=, read -r x y w h <<<"$box"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.2
  }
  click_on() { point_at "$@" && xdotool click 1; }
  # stacking: the stacking order's position (0 at the bottom) of a window.
  stacking_position() {
    local want i=0 w
    want=$(decimal "$1")
    for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'); do
      [ "$(decimal "$w")" = "$want" ] && { echo "$i"; return; }
      i=$((i + 1))
    done
    echo -1
  }
  windows() { echo "windows (bottom to top): $(for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'); do printf '"%s" ' "$(xdotool getwindowname "$(decimal "$w")")"; done)"; }
  dump() { read_tree; echo "--- $1; active: \"$(active_title)\""; windows; echo "$tree"; }
  # The same arguments as scripts/run (the installation values are in
  # ORVA_INSTALL_FILE).
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  pid=$program_pid
  stop() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; exit 1; }

  # Quick Start: on top of the main window, active, its Close focused.
  if ! within 30 has_window "$quick_start"; then fail "Quick Start did not open"; dump "no Quick Start"; stop; fi
  within 5 active_is "$quick_start"
  qs=$(window_id "$quick_start") main=$(window_id "$frame_title")
  qs_at=$(stacking_position "$qs") main_at=$(stacking_position "$main")
  if [ "$qs_at" -gt "$main_at" ]; then ok "Quick Start is above the main window"
  else fail "Quick Start is at $qs_at in the stacking order, below the main window at $main_at"; windows; fi
  if active_is "$quick_start"; then ok "Quick Start is the active window"
  else fail "the active window is \"$(active_title)\", not Quick Start"; fi
  if within 5 shown "push button" "Close" && [[ "$line" == *FOCUSED* ]]; then ok "Quick Start's Close button has the focus"
  else fail "Quick Start's Close button has no focus: ${line:-not shown}"; dump "Quick Start"; fi

  if [ "$start" = 1 ]; then
    xdotool key Escape
    if within 10 no_window "$quick_start"; then ok "Escape closed Quick Start"
    else fail "Escape left Quick Start open"; xdotool key --window "$(decimal "$qs")" Escape; within 10 no_window "$quick_start"; fi
    within 5 active_is "$frame_title" || fail "the main window is not active after Quick Start: \"$(active_title)\""

    # The About item of the Help menu (labels are read whether or not the
    # menu is open: the tree lists only showing ones, so open it).
    # The Chart menu's Play submenu tells its two Play Chart items apart.
    xdotool key alt+c
    if within 10 shown "menu" "Play"; then
      point_at "menu" "Play"
      if within 5 shown "check menu item" "Play Chart (backward)" && shown "check menu item" "Play Chart"; then
        ok "Chart > Play shows \"Play Chart (backward)\" and \"Play Chart\""
      else
        fail "Chart > Play does not tell its two Play Chart items apart"; dump "Play menu"
      fi
    else
      fail "no Play submenu in the Chart menu"; dump "Chart menu"
    fi
    xdotool key Escape Escape
    within 5 active_is "$frame_title" || fail "the main window is not active after the Chart menu"

    xdotool key alt+h
    if within 10 shown "menu item" "About Quorvane Commodities & Futures..."; then ok "Help shows \"About Quorvane Commodities & Futures...\""
    else fail "no \"About Quorvane Commodities & Futures...\" in the Help menu"; dump "Help menu"; fi

    # Live Tech Support from the Help menu: what is typed reaches the field.
    click_on "menu item" "Live Tech Support..."
    if within 15 active_is "Live Technical Support: Enter ID"; then
      xdotool type --delay 40 "123-456 789"
      xdotool key Return
      expected=https://meet.quorvane.example/join/123456789
      if within 15 grep -qs . "$opened" && [ "$(cat "$opened")" = "$expected" ]; then ok "the meeting id typed opened $expected"
      else fail "typing \"123-456 789\" and Enter opened \"$(cat "$opened" 2>/dev/null)\", not $expected"; fi
      within 10 no_window "Live Technical Support" || { fail "Live Tech Support stayed open"; xdotool key Escape; }
    else
      fail "Live Tech Support did not open"; dump "Live Tech Support"
    fi
    within 5 active_is "$frame_title" || fail "the main window is not active after Live Tech Support"

    # The chart's context menu: the Indicators submenu names each study.
    main=$(window_id "$frame_title")
    eval "$(xdotool getwindowgeometry --shell "$(decimal "$main")")"
    # The chart lies right of the control panel (385 pixels wide); its
    # price area fills the upper part of it.
    xdotool mousemove $((X + 385 + (WIDTH - 385) / 2)) $((Y + HEIGHT / 3)) sleep 0.3 click 3
    if within 10 shown "menu" "Indicators"; then
      ok "a right click on the chart opened its menu"
      # The submenu opens under the pointer.
      point_at "menu" "Indicators"
      within 5 shown "menu item" "Show All" || fail "the Indicators submenu did not open"
      read_tree
      items=$(awk -F'|' '/^ *(check )?menu item\|/ { sub(/^ */, "", $1); print $2 }' <<<"$tree")
      missing=""
      for name in "Williams' Accum/Dist" "Average True Range" "Commodity Channel Index" "Moving Average Conv/Div" \
                  "Relative Strength Index" "Volume/Open Interest" "Quartz Nine"; do
        grep -qF -- "$name" <<<"$items" || missing+=" \"$name\""
      done
      if [ -z "$missing" ]; then ok "the Indicators submenu names the studies"
      else fail "the Indicators submenu lacks$missing; it shows: $(tr '\n' ';' <<<"$items")"; fi
      # Choosing a study there switches it on and modifies the book.
      atr=$(grep -m1 -F "Average True Range" <<<"$items")
      if [ -n "$atr" ]; then click_on "menu item" "$atr"; else click_on "menu item" "ATR"; fi
    else
      fail "a right click on the chart opened no menu"; dump "chart menu"
    fi
    if within 10 has_window "(modified)$frame_title"; then ok "the chosen study marks the book modified"
    else fail "the book is not marked modified: \"$(active_title)\""; xdotool key Escape Escape; fi

    # Alt+F4 asks to save; Escape keeps the program and the book.
    within 5 active_is "$frame_title"
    xdotool key alt+F4
    question="Save changes to $(basename "$book")?"
    if within 15 shown "label" "$question"; then
      ok "Alt+F4 asked \"$question\""
      xdotool key Escape
      within 10 eval '! shown "label" "$question"' || fail "Escape left the save question open"
      sleep 1
      if kill -0 "$pid" 2>/dev/null && has_window "(modified)$frame_title"; then ok "Escape kept the program and the modified book"
      else fail "the program or its modified book is gone after Escape"; fi
    else
      fail "Alt+F4 did not ask to save the modified book"; dump "Alt+F4"
    fi

    # File > Exit asks again; Enter (Yes) saves and quits.
    if kill -0 "$pid" 2>/dev/null; then
      within 5 active_is "$frame_title"
      xdotool key alt+f
      if within 10 shown "menu item" "Exit"; then
        xdotool key x
        if within 15 shown "label" "$question"; then
          ok "File > Exit asked \"$question\""
          xdotool key Return
        else
          fail "File > Exit did not ask to save the modified book"; dump "File > Exit"
        fi
      else
        fail "Alt+F opened no File menu"; dump "File menu"
      fi
    fi
  else
    click_on "push button" "Close"
    if within 10 no_window "$quick_start"; then ok "Close closed Quick Start"
    else fail "Close left Quick Start open"; fi
    within 5 active_is "$frame_title" || fail "the main window is not active after Quick Start"
    if has_window "(modified)"; then fail "the book opens modified"; fi
    # The study chosen before the save is on in the Indicators submenu.
    main=$(window_id "$frame_title")
    eval "$(xdotool getwindowgeometry --shell "$(decimal "$main")")"
    xdotool mousemove $((X + 385 + (WIDTH - 385) / 2)) $((Y + HEIGHT / 3)) sleep 0.3 click 3
    if within 10 shown "menu" "Indicators"; then
      point_at "menu" "Indicators"
      atr_on() { read_tree; grep -qE '^ *check menu item\|ATR( [^|]*)?\|[^|]*\|.*CHECKED' <<<"$tree"; }
      if within 5 atr_on; then ok "the saved book shows the study chosen before"
      else fail "the study chosen before the save is not on"; dump "Indicators after the save"; fi
      xdotool key Escape Escape
      within 5 eval '! shown "menu" "Indicators"' || fail "Escape left the chart's menu open"
    else
      fail "a right click on the chart opened no menu"; dump "chart menu"
    fi
    within 5 active_is "$frame_title"
    xdotool key alt+F4
  fi

  # The program ends, with no question left.
  if within 30 eval '! kill -0 "$pid" 2>/dev/null'; then
    wait "$pid"
    code=$?
    if [ "$code" -eq 0 ]; then ok "the program ended"; else fail "the program exited with $code"; fi
  else
    fail "the program did not end"; dump "not ended"
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  fi
  exit "$failed"
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
book=$home/sample/SampleBook.qvn
command -v dbus-run-session >/dev/null && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "dbus-run-session or python3-pyatspi is missing (bash scripts/install-deps --tests)"; exit 1; }
for tool in xdotool wmctrl xprop; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (bash scripts/install-deps --tests)"; exit 1; }
done
# The user's web browser is a script that writes down the address it gets.
opened=$home/opened
mkdir -p "$home/data/applications"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$opened" >"$home/browser"
chmod +x "$home/browser"
printf '[Desktop Entry]\nType=Application\nName=Browser\nExec=%s %%u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n' \
  "$home/browser" >"$home/data/applications/test-browser.desktop"
printf '[Default Applications]\nx-scheme-handler/http=test-browser.desktop\nx-scheme-handler/https=test-browser.desktop\n' \
  >"$home/config/mimeapps.list"

failed=0
for start in 1 2; do
  run_in_test_home_wm 150 "$xvfb_run" -- dbus-run-session -- bash "$0" --session "$program" "$book" "$start" "$opened"
  echo "--- start $start (exit code $code)"
  grep -v -e '^dbus-daemon' -e 'Gtk-WARNING' -e 'Gtk-CRITICAL' -e 'Atk-CRITICAL' -e 'GLib-GObject-CRITICAL' -e '^$' -e 'Unrecognized accel key' -e 'SpiRegistry daemon' <<<"$out"
  [ "$code" -eq 0 ] || failed=1
  if [ "$start" = 1 ]; then
    if cmp -s "$book" "$data/SampleBook.qvn"; then echo "FAIL: the book was not saved"; failed=1; fi
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "the shipped program: Quick Start on top and closed by Escape and Close, the studies named in the chart's menu, Live Tech Support keeps what is typed, Alt+F4 and File > Exit ask to save and quit"
