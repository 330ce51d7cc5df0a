#!/usr/bin/env bash
# The chart's replay keys as a user meets them, on the shipped program under
# openbox acted on from outside with keys and clicks.
#
# No Ctrl sticks: End, then a Ctrl shortcut whose window takes the keys
# before Ctrl is let go (Ctrl+P and Escape in the print dialog; Ctrl+N on the
# modified book and Escape in its question), a click on the chart and Home go
# to the first bar, and End and Left one bar before the last (the saved
# book's current bar tells). Alt+F4 then asks to save the book with the
# buttons Close without Saving, Cancel and Save, left to right.
#
# Every replay step refreshes the Autopilot page under the chart (the
# Autopilot tab chosen with a click on the Charts tab and End): after
# Shift+Left, Left and "Play To" from the chart's right-click menu the page
# shows what it shows once the Play menu's Reverse Step 1 and Step 1 (which
# refresh it) have been through the same bar, and not what it showed before.
# Usage: chart_keys_test.sh <xvfb-run> <program> <sample data folder> ctrl|autopilot
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--session" ]; then
  program=$2 book=$3 part=$4
  source "$here/user_input.sh"
  shots=$(mktemp -d)
  trap 'rm -rf "$shots"' EXIT
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  activate_main_window || exit 1
  eval "$(xdotool getwindowgeometry --shell "$main_window")"
  chart_x=$((X + WIDTH * 3 / 4)) chart_y=$((Y + HEIGHT * 3 / 10))
  click_chart() {
    activate_main_window
    xdotool mousemove --sync "$chart_x" "$chart_y" click 1
    sleep 0.3
  }
  press() {
    xdotool key --clearmodifiers "$@"
    sleep 0.5
  }
  # The current bar of the book saved now.
  saved_bar() {
    save_book "$book" >/dev/null || { echo "unsaved"; return; }
    current_bar "$book"
  }
  if [ "$part" = ctrl ]; then
    click_chart
    press Home
    first=$(saved_bar)
    press End
    last=$(saved_bar)
    [ "$first" != "$last" ] || fail "Home and End leave the chart on bar $first"
    for shortcut in "ctrl+p|Print" "ctrl+n|Quorvane Commodities & Futures"; do
      IFS='|' read -r keys title <<<"$shortcut"
      for step in "Left|$((last - 1))|steps one bar back" "Home|$first|goes to the first bar"; do
        IFS='|' read -r key want what <<<"$step"
        click_chart
        press End
        xdotool key --clearmodifiers "$keys"
        if wait_for_active "$title" >/dev/null; then
          sleep 0.5
          xdotool key --clearmodifiers Escape
          wait_for_active "$(xdotool getwindowname "$main_window")" || fail "Escape left \"$title\" open"
        else
          fail "$keys opened no \"$title\""
        fi
        click_chart
        press "$key"
        bar=$(saved_bar)
        if [ "$bar" = "$want" ]; then echo "ok: after $keys and Escape, $key $what"
        else fail "after $keys and Escape, $key goes to bar $bar, not to bar $want"; fi
      done
    done
    # The question before the modified book closes: its buttons in the
    # desktop's words and order, left to right; Escape keeps the program.
    click_chart
    press End
    activate_main_window
    xdotool key --clearmodifiers alt+F4
    question="Save changes to $(basename "$book")?"
    if within 15 shown "label" "$question"; then
      # The question's own buttons: those of its part of the tree (an alert).
      buttons=$(awk -F'|' '/^[a-z]/ { on = /^alert\|/; next }
                           on && /^ *push button\|/ { split($3, p, ","); print p[1], $2 }' <<<"$tree" |
                sort -n | cut -d' ' -f2- | paste -sd'/' -)
      if [ "$buttons" = "Close without Saving/Cancel/Save" ]; then echo "ok: the close question's buttons read $buttons"
      else fail "the close question's buttons read \"$buttons\", not Close without Saving/Cancel/Save"; fi
      xdotool key --clearmodifiers Escape
      within 10 eval '! shown "label" "$question"' || fail "Escape left the close question open"
    else
      fail "Alt+F4 did not ask to save the modified book"
    fi
    finish_driving saving
  fi

  # The Autopilot tab, the control panel's last: its page takes the lower pane.
  if shown "page tab" "Charts"; then
    IFS=, read -r tx ty tw th <<<"$(cut -d'|' -f3 <<<"$line")"
    xdotool mousemove --sync $((tx + tw / 2)) $((ty + th / 2)) click 1
    sleep 0.5
    press End
  else
    fail "no Charts tab on the control panel"
  fi
  if within 10 shown "toggle button" "Graph"; then
    IFS=, read -r _ page_top _ _ <<<"$(cut -d'|' -f3 <<<"$line")"
    # The page's lists and graph, left of the tool bar along the window's right edge.
    page="$X $page_top $((X + WIDTH - 40)) $((Y + HEIGHT - 30))"
    # The pointer is kept off the page and the chart (no hover read-outs).
    shot() {
      xdotool mousemove $((X + WIDTH - 5)) $((Y + HEIGHT - 5))
      sleep 1.5
      python3 "$here/screen_pixels.py" ppm "$shots/$1.ppm"
    }
    changed() { python3 "$here/screen_pixels.py" diff "$shots/$1.ppm" "$shots/$2.ppm" $page; }
    # What the page shows of the bar the chart now stands on, refreshed by
    # the Play menu's steps there and back.
    refreshed_shot() {
      play_item 2
      sleep 0.5
      play_item 6
      shot "$1"
    }
    # The chart's menu, opened with a right click on an earlier bar: its
    # "Play To: <date>" item (found through the accessibility service) clicked.
    play_to_item() {
      read_tree
      line=$(grep -m1 -E '^ *menu item\|Play To: ' <<<"$tree")
      [ -n "$line" ]
    }
    play_to() {
      activate_main_window
      xdotool mousemove --sync $((X + WIDTH * 9 / 20)) "$chart_y" sleep 0.3 click 3
      if within 10 play_to_item; then
        IFS=, read -r ix iy iw ih <<<"$(cut -d'|' -f3 <<<"$line")"
        xdotool mousemove --sync $((ix + iw / 2)) $((iy + ih / 2)) sleep 0.3 click 1
        sleep 0.5
      else
        fail "the chart's menu shows no Play To item"
        xdotool key --clearmodifiers Escape
      fi
    }
    click_chart
    press End
    refreshed_shot refreshed
    for move in "shift+Left|Shift+Left" "Left|Left" "play_to|Play To"; do
      IFS='|' read -r action name <<<"$move"
      mv "$shots/refreshed.ppm" "$shots/before.ppm"
      click_chart
      if [ "$action" = play_to ]; then play_to; else press "$action"; fi
      shot after
      refreshed_shot refreshed
      read -r n _ <<<"$(changed before refreshed)"
      if [ "$n" -lt 40 ]; then
        fail "the Autopilot page shows the same before and after $name ($n pixels differ)"
        continue
      fi
      read -r n left top right bottom <<<"$(changed after refreshed)"
      if [ "$n" -lt 40 ]; then echo "ok: after $name the Autopilot page shows the new bar's results"
      else fail "after $name the Autopilot page differs from its refresh in $n pixels, from $left,$top to $right,$bottom"; fi
    done
  else
    fail "the Autopilot tab shows no Autopilot page under the chart: $(grep -E 'Graph|Autopilot' <<<"$tree")"
  fi
  finish_driving saving
fi

xvfb_run=$1 program=$2 data=$3 part=$4
source "$here/test_home.sh"
make_test_home "$data"
drive_with_accessibility 200 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn" "$part"
if [ "$part" = ctrl ]; then echo "no Ctrl sticks to the chart's keys"
else echo "every replay step refreshes the Autopilot page"; fi
