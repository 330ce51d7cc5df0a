#!/usr/bin/env bash
# Every toolbar button stays within reach as a user meets the window: the
# test program on the sample book under openbox on a 1600x1000 display,
# acted on from outside. Each time the frame settles the run writes whether
# each button of the shown bars lies whole inside the window (or, on a bar
# longer than the window, behind its overflow button) and how many rows the
# top bars take (BarReachProbe). Hedging is switched on as a user does it
# (View > Enable Physical Commodities, Hedger, OK, the setup closed with
# Escape), which puts CASH and PHYS on the Order Placement bar; the window is
# then made 1000 and 700 pixels wide (its edge dragged), maximized and
# restored, and the book saved and the program closed at 700 pixels. At each
# size every button must be reachable, no bar may show an overflow button
# when all its buttons fit, and the maximized window takes fewer top rows
# than the narrow one; started again the program opens at 700 pixels in as
# many rows as before, and maximized the rows come back together again.
# Usage: toolbar_reach_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--session" ]; then
  program=$2 book=$3 log=$4
  source "$here/user_input.sh"
  reports=0
  # await_report <what> <window width|max>: waits up to 30 s for the next
  # report of the bars at that width (the frame's client is its window's
  # width less the frame's border); its line in $report, its top rows in $rows.
  await_report() {
    local what=$1 want=$2 line width _
    for _ in $(seq 150); do
      line=$(grep '^bars at ' "$log" | tail -n +$((reports + 1)) | tail -n 1)
      if [ -n "$line" ]; then
        width=${line#bars at }; width=${width%%x*}
        if { [ "$want" = max ] && [ "$width" -gt 1500 ]; } ||
           { [ "$want" != max ] && [ $((want - width)) -ge -4 ] && [ $((want - width)) -le 12 ]; }; then
          reports=$(grep -c '^bars at ' "$log")
          report=$line
          rows=$(sed -E 's/.* buttons in ([0-9]+) top rows.*/\1/' <<<"$line")
          echo "$what: $report"
          if [[ "$report" != *"every one reachable" && "$report" != *"every one reachable; overflow "* ]]; then
            fail "$what: $report"
          fi
          return 0
        fi
      fi
      sleep 0.2
    done
    fail "$what: no report of the bars at a window $want wide (last: $(grep '^bars at ' "$log" | tail -n 1))"
    return 1
  }
  click_element() {  # click_element <role> <name> [last]: a click on the element's centre
    local found
    read_tree
    found=$(grep -E "^ *$1\|$2\|" <<<"$tree" | tail -n 1)
    [ -n "$found" ] || return 1
    IFS=, read -r ix iy iw ih <<<"$(cut -d'|' -f3 <<<"$found")"
    xdotool mousemove --sync $((ix + iw / 2)) $((iy + ih / 2)) click 1
  }
  start_program bash -c 'ORVA_WINDOW_STEPS=bar-reach exec "$0" "$@" >>"'"$log"'" 2>&1' "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  activate_main_window || exit 1
  await_report "at the first width without hedging" 1440
  # Hedging on, as a user switches it on the first time.
  enable_hedging
  activate_main_window
  await_report "at the first width with hedging" 1440
  for width in 1000 700; do
    xdotool windowsize --sync "$main_window" "$width" 900
    await_report "$width pixels wide with hedging" "$width"
  done
  narrow_rows=$rows
  # Indicator Buttons, longer than the window: the buttons past its edge are
  # listed by its overflow button, by name.
  activate_main_window
  xdotool key --clearmodifiers alt+v
  sleep 0.5
  if within 10 shown "check menu item" "Indicator Buttons"; then
    click_element "check menu item" "Indicator Buttons"
    await_report "Indicator Buttons shown at 700 pixels" 700
    if [[ "$report" =~ overflow\ \"Indicator\ Buttons\"\ at\ ([0-9]+),([0-9]+) ]]; then
      xdotool mousemove --sync "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" click 1
      for item in "Toggle Relative Strength Index" "Toggle Quartz Nine"; do
        within 10 shown "check menu item" "$item" || fail "the overflow button of Indicator Buttons does not list \"$item\""
      done
      xdotool key --clearmodifiers Escape
    else
      fail "Indicator Buttons at 700 pixels show no overflow button: $report"
    fi
  else
    fail "the View menu shows no Indicator Buttons"
  fi
  wmctrl -i -r "$main_window" -b add,maximized_vert,maximized_horz
  if await_report "maximized" max; then
    [ "$rows" -lt "$narrow_rows" ] ||
      fail "maximized the top bars keep $rows rows, as many as at 700 pixels ($narrow_rows): the wrapped rows did not come back together"
  fi
  wide_rows=$rows
  wmctrl -i -r "$main_window" -b remove,maximized_vert,maximized_horz
  if await_report "restored to 700 pixels" 700; then
    [ "$rows" -eq "$narrow_rows" ] || fail "restored to 700 pixels the top bars take $rows rows, before $narrow_rows"
  fi
  save_book "$book" || fail "the book was not saved"
  quit_program
  [ "$program_code" -eq 0 ] || fail "the first run exited with $program_code"

  # Started again: the window 700 pixels wide as it was closed, its bars in as
  # many rows as then; maximized, in as few as before.
  reports=$(grep -c '^bars at ' "$log")
  start_program bash -c 'ORVA_WINDOW_STEPS=bar-reach exec "$0" "$@" >>"'"$log"'" 2>&1' "$program" /IGNORE_CSIDL_COMMON_APPDATA /nologo "$book" || exit 1
  activate_main_window || exit 1
  if await_report "started again at 700 pixels" 700; then
    [ "$rows" -eq "$narrow_rows" ] || fail "started again at 700 pixels the top bars take $rows rows, before $narrow_rows"
  fi
  wmctrl -i -r "$main_window" -b add,maximized_vert,maximized_horz
  if await_report "maximized after the restart" max; then
    [ "$rows" -eq "$wide_rows" ] ||
      fail "maximized after the restart the top bars take $rows rows, before the restart $wide_rows"
  fi
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
test_screen=1600x1000
drive_with_accessibility 240 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn" "$home/bars.log"
echo "every toolbar button within reach at 1438, 1000 and 700 pixels and maximized, with hedging on and after a restart"
