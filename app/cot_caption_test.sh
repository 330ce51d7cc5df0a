#!/usr/bin/env bash
# The Commitment of Traders panel's caption as a user reads it, on the
# shipped program under openbox, acted on from outside only: the study is
# switched on from the chart's right-click menu (Indicators, Commitment of
# Traders, found through the accessibility service); the caption column at
# the right of the indicator pane is then read off the screen. Its two scales
# (the positions and the open interest) are told apart: the open interest's
# labels are drawn in the yellow of its line (made readable on the column's
# light face), as its name "Open Int." is; and no text of the column lies on
# another: no pixel row holds both the black ink of the position scale and
# the yellow ink of the open interest (the open interest's bottom label lay
# on "Open Int.", the position scale's bottom label on the names). Checked at
# the default window and at 1024x700.
# Usage: cot_caption_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = "--session" ]; then
  program=$2 book=$3
  source "$here/user_input.sh"
  ok() { echo "ok: $*"; }
  shots=$(mktemp -d)
  # chart_box: the chart pane (the rightmost of the panes beside the control
  # panel) in $cx $cy $cw $ch.
  chart_box() {
    read_tree
    read -r cx cy cw ch <<<"$(grep -E '^     panel\|\|' <<<"$tree" | cut -d'|' -f3 | tr , ' ' | sort -n | tail -n 1)"
    [ -n "${ch:-}" ]
  }
  # caption_ink <what>: reads the caption column of the indicator pane off
  # the screen: the column is the light face at the pane's right edge, below
  # the price axis. Prints "<yellow rows in the column's upper third> <rows
  # holding black and yellow ink>" and the column's box.
  caption_ink() {
    python3 "$here/screen_pixels.py" ppm "$shots/$1.ppm"
    python3 - "$shots/$1.ppm" "$cx" "$cy" "$cw" "$ch" <<'PY'
import sys
path, cx, cy, cw, ch = sys.argv[1], *map(int, sys.argv[2:])
data = open(path, "rb").read()
header, pixels = data.split(b"\n", 1)
_, width, height, _ = header.split()
width = int(width)
def px(x, y):
    at = 3 * (y * width + x)
    return pixels[at], pixels[at + 1], pixels[at + 2]
def light(p):
    return min(p) >= 0xE0 and max(p) - min(p) <= 8
# The column: on a row in the lower part of the pane, the rightmost run of
# the light face (its text's ink breaking it for a few pixels at most).
probe = cy + ch * 9 // 10
right = cx + cw - 1
while right > cx and not light(px(right, probe)):
    right -= 1
left, gap = right, 0
while left > cx and gap <= 12:
    left -= 1
    gap = 0 if light(px(left, probe)) else gap + 1
left += gap
# Its top and bottom: the face up and down along its right side.
edge = right - 2
top = probe
while top > cy and light(px(edge, top - 1)):
    top -= 1
bottom = probe
while bottom < cy + ch - 1 and light(px(edge, bottom + 1)):
    bottom += 1
def black(p):
    return max(p) < 0x50
def yellow(p):
    r, g, b = p
    return r > 0x60 and g > 0x60 and abs(r - g) < 0x40 and b + 0x40 < min(r, g)
both = 0
yellow_top = 0
for y in range(top + 2, bottom - 1):
    row = [px(x, y) for x in range(left + 2, right - 1)]
    has_black = any(black(p) for p in row)
    has_yellow = any(yellow(p) for p in row)
    both += has_black and has_yellow
    if y < top + (bottom - top) // 3:
        yellow_top += has_yellow
print(yellow_top, both, left, top, right - left, bottom - top)
PY
  }
  check_caption() {
    local what=$1 yellow_top both box
    read -r yellow_top both box <<<"$(caption_ink "$2")"
    if [ "${yellow_top:-0}" -gt 3 ]; then ok "$what: the open interest's top label is drawn in its line's yellow ($yellow_top rows)"
    else fail "$what: the caption column shows no yellow open-interest label in its upper third (${yellow_top:-?} rows; column $box)"; fi
    if [ "${both:-1}" -eq 0 ]; then ok "$what: no text of the caption lies on another"
    else fail "$what: $both pixel rows of the caption column hold both the position scale's black and the open interest's yellow (column $box)"; fi
  }

  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  activate_main_window || exit 1
  chart_box || { fail "no chart pane"; finish_driving; }
  # The chart's menu, its Indicators submenu, Commitment of Traders.
  xdotool mousemove --sync $((cx + cw / 2)) $((cy + ch / 3)) sleep 0.3 click 3
  if within 10 shown "menu" "Indicators"; then
    IFS=, read -r mx my mw mh <<<"$(cut -d'|' -f3 <<<"$line")"
    xdotool mousemove --sync $((mx + mw / 2)) $((my + mh / 2))
    if within 5 shown "menu item" "COT  Commitment of Traders"; then
      IFS=, read -r mx my mw mh <<<"$(cut -d'|' -f3 <<<"$line")"
      xdotool mousemove --sync $((mx + mw / 2)) $((my + mh / 2)) sleep 0.2 click 1
    else
      fail "the Indicators submenu offers no Commitment of Traders"
      finish_driving
    fi
  else
    fail "a right click on the chart opened no menu"
    finish_driving
  fi
  sleep 2
  chart_box
  check_caption "at the default window" default
  # The window made 1024x700, as a smaller screen gives it.
  wmctrl -i -r "$main_window" -e 0,0,0,1024,700
  sleep 2
  chart_box
  check_caption "at 1024x700" small
  finish_driving saving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
drive_with_accessibility 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
