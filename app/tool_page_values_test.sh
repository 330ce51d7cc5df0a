#!/usr/bin/env bash
# The settings pages show the values the program will use, on the shipped
# program under openbox in a fresh profile, acted on from outside only
# (xdotool's clicks and drags; the pages' controls found and read through the
# accessibility service, testsupport/accessible_tree.py; what they draw read
# off the screen, app/screen_pixels.py). One start:
#   - the Prefs tab's chart page: its font lists show the face the chart's
#     text is drawn in, also where the stored face (Arial) is not installed
#     (they were blank boxes);
#   - the regression channel picked on the Charting Tools bar: its page shows
#     the look of the channel about to be drawn (the regression line's
#     RoyalBlue, the DarkYellow fill with Fill Background checked, its line
#     lists, bars and calculation), not black boxes and empty fields; the
#     channel then drawn with the mouse is painted in that RoyalBlue and the
#     page, now showing the drawn channel, looks as it did before.
# Usage: tool_page_values_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = "--session" ]; then
  program=$2 book=$3
  source "$here/user_input.sh"
  ok() { echo "ok: $*"; }
  pixels() { python3 "$here/screen_pixels.py" "$@"; }
  # after <role> <name regex> <n>: the box ("x y w h") and name of the n-th
  # element of the last tree after the first element of that role and name.
  after() {
    awk -F'|' -v role="$1" -v name="^($2)\$" -v n="$3" '
      found { if (++seen == n) { split($3, b, ","); print b[1], b[2], b[3], b[4], $2; exit } }
      !found { r = $1; sub(/^ */, "", r); if (r == role && $2 ~ name) found = 1 }' <<<"$tree"
  }
  # face_shown <what> <x y w h>: the font list's box shows a face name (its
  # text, left of the drop-down button, drawn in dark characters).
  face_shown() {
    local what=$1 fx=$2 fy=$3 fw=$4 fh=$5 drawn
    drawn=$(pixels glyphs $((fx + 4)) $((fy + 6)) $((fw - 34)) $((fh - 12)))
    if [ "$drawn" -ge 4 ]; then ok "the $what font list shows a face ($drawn characters)"
    else fail "the $what font list at $fx,$fy shows no face ($drawn characters)"; fi
  }

  shots=$(mktemp -d)
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  activate_main_window || exit 1

  # The chart page: the on-screen text's font list (before "Bold") and the
  # ruler font's (after its size list).
  tab_to Prefs || { fail "the tab row's arrow did not lead to the Prefs tab"; finish_driving; }
  if within 10 showing "check box" "Bold"; then
    read -r fx fy fw fh _ <<<"$(awk -F'|' '/^ *check box\|Bold\|/ { print prev; exit } { split($3, b, ","); prev = b[1] " " b[2] " " b[3] " " b[4] }' <<<"$tree")"
    face_shown "on-screen text" "$fx" "$fy" "$fw" "$fh"
    read -r fx fy fw fh _ <<<"$(after label "Ruler Font" 3)"
    face_shown "ruler" "$fx" "$fy" "$fw" "$fh"
  else
    fail "the Prefs tab shows no chart page"
  fi

  # The regression channel's button: of the toolbars in the window's top
  # rows, the Charting Tools bar shows two purple glyphs (the head and
  # shoulders and the regression channel); the channel's is the second.
  read_tree
  button=""
  while IFS=, read -r bx by bw bh; do
    mapfile -t runs < <(pixels columns "$bx" "$by" "$bw" "$bh" 703090)
    if [ "${#runs[@]}" -eq 2 ]; then
      read -r left right <<<"${runs[1]}"
      button="$(((left + right) / 2)) $((by + bh / 2))"
    fi
  done < <(grep -E '^   panel\|\|[0-9]+,[0-9]+,[0-9]+,(2[0-9]|3[0-9])\|' <<<"$tree" | cut -d'|' -f3)
  [ -n "$button" ] || { fail "no toolbar shows the regression channel's purple glyph"; finish_driving; }
  read -r bx by <<<"$button"
  xdotool mousemove --sync "$bx" "$by" click 1
  if ! within 10 showing label "Raff Regression Channel Tool"; then
    fail "the regression channel's button at $bx,$by did not show its page"
    finish_driving
  fi
  sleep 1
  read_tree
  read -r lx ly lw lh _ <<<"$(after label "Regression Line" 1)"
  read -r sx sy sw sh _ <<<"$(after label "Regression Line" 2)"
  read -r wx wy ww wh _ <<<"$(after label "Regression Line" 3)"
  read -r gx gy gw gh _ <<<"$(after label "Background" 1)"
  read -r _ _ _ _ bars <<<"$(after "check box" "Enable Line Extensions" 1)"
  read -r _ _ _ _ calculation <<<"$(after label "Calculation" 1)"
  blue=$(pixels count "$lx" "$ly" "$lw" "$lh" 4169e1)
  yellow=$(pixels count "$gx" "$gy" "$gw" "$gh" 232300)
  style=$(pixels count $((sx + 4)) $((sy + 4)) $((sw - 30)) $((sh - 8)) dark)
  width=$(pixels count $((wx + 4)) $((wy + 4)) $((ww - 30)) $((wh - 8)) dark)
  if [ "$blue" -gt 40 ]; then ok "the regression line's colour shows RoyalBlue ($blue pixels)"
  else fail "the regression line's colour list shows no RoyalBlue ($blue pixels) before a channel is drawn"; fi
  if [ "$yellow" -gt 40 ]; then ok "the fill colour shows DarkYellow ($yellow pixels)"
  else fail "the fill colour list shows no DarkYellow ($yellow pixels) before a channel is drawn"; fi
  if grep -qE '^ *check box\|Fill Background\|.*CHECKED' <<<"$tree"; then ok "Fill Background is checked"
  else fail "Fill Background is not checked before a channel is drawn"; fi
  if [ "$style" -gt 20 ] && [ "$width" -gt 20 ]; then ok "the line lists show their line ($style and $width dark pixels)"
  else fail "the regression line's style and width lists are empty ($style and $width dark pixels)"; fi
  if [[ "$bars" =~ ^[0-9]+$ ]]; then ok "the extension bars read $bars"
  else fail "the extension bars field reads \"$bars\""; fi
  if [ "$calculation" = Normal ]; then ok "the calculation reads Normal"
  else fail "the calculation list reads \"$calculation\""; fi

  # The channel drawn with the mouse across the chart's price area: painted
  # in RoyalBlue, and its page as it was.
  showing "scroll pane" "" && page_box="$x $y $((x + w - 1)) $((y + h - 1))"
  pixels ppm "$shots/before.ppm"
  # The chart pane: the rightmost of the panes beside the control panel.
  read -r cx cy cw ch <<<"$(grep -E '^     panel\|\|' <<<"$tree" | cut -d'|' -f3 | tr , ' ' | sort -n | tail -n 1)"
  chart_blue=$(pixels count "$cx" "$cy" "$cw" $((ch / 2)) 4169e1)
  from_x=$((cx + cw / 4)) from_y=$((cy + ch / 4)) to_x=$((cx + cw * 2 / 3)) to_y=$((cy + ch / 3))
  xdotool mousemove --sync "$from_x" "$from_y" mousedown 1
  for step in 1 2 3 4; do
    xdotool mousemove --sync $((from_x + (to_x - from_x) * step / 4)) $((from_y + (to_y - from_y) * step / 4))
    sleep 0.1
  done
  xdotool mouseup 1
  drawn_blue() { [ "$(pixels count "$cx" "$cy" "$cw" $((ch / 2)) 4169e1)" -gt $((chart_blue + 100)) ]; }
  if within 10 drawn_blue; then ok "the channel drawn is painted in RoyalBlue"
  else fail "the channel drawn shows no RoyalBlue on the chart"; fi
  sleep 1
  pixels ppm "$shots/after.ppm"
  # shellcheck disable=SC2086
  changed=$(pixels diff "$shots/before.ppm" "$shots/after.ppm" $page_box)
  if [ "$changed" = 0 ]; then ok "the page shows the drawn channel as it showed the channel to be drawn"
  else fail "the page changed when the channel was drawn ($changed: pixels and their box)"; fi
  finish_driving saving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
drive_with_accessibility 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
