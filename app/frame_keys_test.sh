#!/usr/bin/env bash
# The frame's keys on the shipped program, pressed from outside under openbox
# on the sample book, each judged by what the screen shows: F9 switches the
# chart's on-screen text (a second F9 gives the same picture back), Space moves
# the chart to its next study, and H collapses the control panel (the chart
# takes its column from the window's left edge) and a second H gives the
# column back as it was (only the panel's focus mark may differ); View > Status
# Bar hides and shows the status bar; Escape gives up a tool being placed
# (123 / ABC chosen on its button, two of its three points clicked on the
# chart: where it was drawn the chart is as before).
# Usage: frame_keys_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3
  here=$(dirname "$0")
  source "$here/user_input.sh"
  shots=$(mktemp -d)
  trap 'rm -rf "$shots"' EXIT
  shot() {
    sleep 1.5
    python3 "$here/screen_pixels.py" ppm "$shots/$1.ppm"
  }
  # "count left top right bottom" of the pixels two pictures differ in.
  # Within the box "left top right bottom" when one follows.
  changed() { python3 "$here/screen_pixels.py" diff "$shots/$1.ppm" "$shots/$2.ppm" "${@:3}"; }
  # A picture counts as the same with fewer than this many pixels changed.
  same=40
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  activate_main_window || exit 1
  eval "$(xdotool getwindowgeometry --shell "$main_window")"
  # A click on the chart, well right of the control panel, gives it the keys.
  xdotool mousemove --sync $((X + WIDTH * 3 / 4)) $((Y + HEIGHT / 2)) click 1
  xdotool mousemove --sync $((X + WIDTH - 5)) $((Y + HEIGHT - 5))
  shot start
  xdotool key --clearmodifiers F9
  shot f9
  xdotool key --clearmodifiers F9
  shot f9again
  read -r n _ <<<"$(changed start f9)"
  if [ "$n" -ge "$same" ]; then echo "ok: F9 changes $n pixels of the chart"; else fail "F9 changed $n pixels"; fi
  read -r n _ <<<"$(changed start f9again)"
  if [ "$n" -lt "$same" ]; then echo "ok: a second F9 gives the picture back"; else fail "after a second F9 $n pixels differ from the start"; fi

  xdotool key --clearmodifiers space
  shot space
  read -r n _ <<<"$(changed f9again space)"
  if [ "$n" -ge "$same" ]; then echo "ok: Space changes $n pixels"; else fail "Space changed $n pixels"; fi

  xdotool key --clearmodifiers h
  shot collapsed
  xdotool key --clearmodifiers h
  shot restored
  read -r n left _ <<<"$(changed space collapsed)"
  collapsed=$n
  # The panel's column starts at the window's left edge.
  if [ "$n" -ge "$same" ] && [ "${left:-9999}" -le $((X + 20)) ]; then
    echo "ok: H collapses the control panel ($n pixels from x $left)"
  else
    fail "H changed $n pixels from x ${left:-none}"
  fi
  # The panel's focus mark may differ; a column of another width would move
  # the whole chart.
  read -r n left top right bottom <<<"$(changed space restored)"
  if [ "$collapsed" -ge "$same" ] && [ $((n * 100)) -lt "$collapsed" ]; then echo "ok: a second H gives the panel back"
  else fail "after a second H $n pixels differ, from $left,$top to $right,$bottom"; fi

  # View > Status Bar hides the bar along the window's bottom, and shows it again.
  activate_main_window || exit 1
  menu_keys alt+v s
  shot nostatus
  menu_keys alt+v s
  shot status
  read -r n left top right bottom <<<"$(changed restored nostatus)"
  if [ "$n" -ge "$same" ] && [ "${bottom:-0}" -ge $((Y + HEIGHT - 30)) ]; then
    echo "ok: View > Status Bar hides the status bar ($n pixels, down to y $bottom)"
  else
    fail "View > Status Bar changed $n pixels, down to y ${bottom:-none}"
  fi
  read -r n _ <<<"$(changed restored status)"
  if [ "$n" -lt "$same" ]; then echo "ok: a second View > Status Bar shows it again"
  else fail "after a second View > Status Bar $n pixels differ"; fi

  # The 123 / ABC button, found by its green label left of the green "50".
  read -r bx by _ < <(python3 "$here/screen_pixels.py" findrow 309030 309030)
  if [ -z "${by:-}" ]; then
    fail "no 123 / ABC button on the screen"
  else
    # The pointer passes where the points will be clicked, so that the chart
    # last saw it there before each picture.
    for at in "55 45" "70 35"; do
      read -r px py <<<"$at"
      xdotool mousemove --sync $((X + WIDTH * px / 100)) $((Y + HEIGHT * py / 100))
      sleep 0.3
    done
    xdotool mousemove --sync $((X + WIDTH - 5)) $((Y + HEIGHT - 5))
    shot beforetool
    xdotool mousemove --sync "$bx" "$by" click 1
    for at in "55 45" "70 35"; do
      read -r px py <<<"$at"
      xdotool mousemove --sync $((X + WIDTH * px / 100)) $((Y + HEIGHT * py / 100)) click 1
      sleep 0.3
    done
    xdotool mousemove --sync $((X + WIDTH - 5)) $((Y + HEIGHT - 5))
    shot placing
    xdotool key --clearmodifiers Escape
    shot escaped
    # Around the clicked points, clear of the chart's header text (which
    # follows the clicked bar), the title and the status bar.
    box="$((X + WIDTH * 45 / 100)) $((Y + HEIGHT * 28 / 100)) $((X + WIDTH * 85 / 100)) $((Y + HEIGHT * 60 / 100))"
    read -r n _ <<<"$(changed beforetool placing $box)"
    if [ "$n" -ge "$same" ]; then echo "ok: the tool being placed shows ($n pixels)"; else fail "placing the tool changed $n pixels"; fi
    read -r n left top right bottom <<<"$(changed beforetool escaped $box)"
    if [ "$n" -lt "$same" ]; then echo "ok: Escape gives up the tool being placed"
    else fail "after Escape $n pixels differ from before the tool, from $left,$top to $right,$bottom"; fi
  fi
  # The tool given up marked the book modified, as Delete does: saved, it closes without a question.
  save_book "$book" || fail "Ctrl+S did not save the book"
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
drive_in_test_home 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
echo "the frame's keys reach their commands"
