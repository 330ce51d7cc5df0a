#!/usr/bin/env bash
# A line with action/reaction pairs and linear extensions, on the shipped
# program acted on from outside under openbox. The book holds one such line
# (two pairs, 15 and 30 pixels from it) and no other tool. Started with the
# book on its command line, the chart shows the line with its four parallel
# lines across the price pane, each within 5 pixels of where File > Open of
# the same book in the running program draws it. The pairs are derived from
# the screen at the first paint, and the start paints the chart window at
# sizes the user never sees before the main window stands at its place: the
# pairs were built there and drawn off the pane.
# Usage: line_pairs_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3
  source "$(dirname "$0")/user_input.sh"
  # The chart's price pane of the main window at this display's layout, as
  # a picture: $1.
  capture_pane() {
    xdotool mousemove --window "$main_window" 1000 10
    sleep 1
    import -window "$main_window" -crop 630x440+400+140 +repage "$1"
  }
  # Pictures $1 and $2 of the pane, compared where the line and its pairs
  # cross the rows: rows with five runs of the line's colour (RoyalBlue) or
  # more in each, and there the runs' places, which agree within 5 pixels.
  compare_pairs() {
    /usr/bin/python3 - "$1" "$2" <<'PY'
import subprocess, sys
def runs(path):
    w, h = map(int, subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, check=True).stdout.split())
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    rows = {}
    for y in range(h):
        found, start = [], None
        for x in range(w + 1):
            r, g, b = data[(y * w + x) * 3:(y * w + x) * 3 + 3] if x < w else (0, 0, 0)
            line = abs(r - 65) < 40 and abs(g - 105) < 40 and abs(b - 225) < 40
            if line and start is None:
                start = x
            if not line and start is not None:
                found.append((start + x - 1) / 2)
                start = None
        if len(found) >= 5:
            rows[y] = found
    return rows
started, opened = runs(sys.argv[1]), runs(sys.argv[2])
apart = [y for y in opened if y in started and (len(started[y]) != len(opened[y]) or
         any(abs(a - b) > 5 for a, b in zip(started[y], opened[y])))]
print(f"{len(started)} rows with the line and its pairs at the start, {len(opened)} after File > Open, "
      f"{len(apart)} of them with the lines elsewhere")
sys.exit(0 if len(opened) >= 50 and len(started) >= 0.9 * len(opened) and len(apart) <= len(opened) // 10 else 1)
PY
  }
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  wait_for_title "$(basename "$book")$main_title" || exit 1
  close_quick_start || fail "the Quick Start window did not open and close"
  capture_pane started.png
  # File > Open of the same book.
  activate_main_window && xdotool key --clearmodifiers ctrl+o
  if wait_for_active "Open"; then
    sleep 0.5
    xdotool key --clearmodifiers ctrl+l
    xdotool type --delay 10 "$book"
    xdotool key Return
    wait_for_active "$(basename "$book")$main_title" || fail "the book opened from File > Open is not the active window"
    sleep 1
    capture_pane opened.png
    if compared=$(compare_pairs started.png opened.png); then
      echo "ok: the line's pairs are drawn at the start as File > Open draws them ($compared)"
    else
      fail "the start does not draw the line's pairs as File > Open does: $compared"
    fi
  else
    fail "Ctrl+O opened no file dialog"
  fi
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
book=$home/sample/Pairs.qvn
# The drawing tools' sample book with its line alone, given two pairs at 15
# and 30 pixels and its linear extensions (flag 0x80).
/usr/bin/python3 - "$home/sample/SampleTools.qvn" "$book" <<'PY' || { echo "the book with the line was not made"; exit 1; }
import re, sys
text = open(sys.argv[1], "rb").read()
def keep(match):
    return match.group(0) if match.group(1) == b"TOOL_LINE_AR" else b""
text, tools = re.subn(rb"<(TOOL_[A-Z0-9_]+)>.*?</\1>\r?\n", keep, text, flags=re.S)
lines = text.count(b"<TOOL_LINE_AR>")
text = text.replace(b"<MASK_EXT>0</MASK_EXT>", b"<MASK_EXT>3</MASK_EXT>")
text = re.sub(rb"<AR_EXTENSIONS>[^<]*</AR_EXTENSIONS>",
              b"<AR_EXTENSIONS>15.000000,30.000000,45.000000,60.000000,75.000000,90.000000,105.000000,120.000000</AR_EXTENSIONS>", text)
start = text.index(b"<TOOL_LINE_AR>")
flags = re.compile(rb"<FLAGS>(\d+)</FLAGS>")
m = flags.search(text, start)
text = text[:m.start()] + b"<FLAGS>%d</FLAGS>" % (int(m.group(1)) | 0x80) + text[m.end():]
if lines != 1 or tools < 5:
    sys.exit(f"{lines} lines with pairs among {tools} tools")
open(sys.argv[2], "wb").write(text)
PY
drive_in_test_home 150 "$xvfb_run" "$0" "$program" "$book"
echo "a line's pairs are drawn at the start as after File > Open"
