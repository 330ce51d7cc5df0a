#!/usr/bin/env bash
# Printing and the chart's picture on the shipped program, driven from
# outside with keys and clicks under openbox: Ctrl+P opens the print dialog,
# Down picks "Print to File" and Enter prints the chart to a PDF file whose
# text holds the chart's title and its price labels, every word of it in a
# colour that stands out from what it is printed on; File > Print Preview
# opens the preview of the chart on top, active, and Escape closes it, also
# when it is opened a second time and Tab has moved its focus; the
# File bar's Screen Capture button asks for a file name and writes a PNG
# picture of the chart window, which is found pixel for pixel in a capture
# of the main window. The program runs under umask 077, and the PDF file and
# the picture it writes are the user's alone (mode 600).
# Usage: print_capture_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3
  source "$(dirname "$0")/user_input.sh"
  # The print dialog writes its file to the folder the program started in.
  cd "$HOME" || exit 1
  top_title() {
    local top
    top=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //; s/.*# //')
    xdotool getwindowname "$(printf '%d' "$top")"
  }
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  wait_for_title "SampleBook.qvn$main_title" || exit 1
  close_quick_start

  # Ctrl+P, "Print to File" (the only printer here) and Enter: a PDF file of the chart.
  activate_main_window && xdotool key --clearmodifiers ctrl+p
  if wait_for_active "Print"; then
    sleep 1
    xdotool key Down
    sleep 0.5
    xdotool key Return
    for _ in $(seq 150); do [ -s output.pdf ] && break; sleep 0.2; done
    sleep 1
    if [ -s output.pdf ]; then
      text=$(pdftotext -layout output.pdf - 2>&1)
      labels=$(grep -oE '(^| )[0-9]{3}-[0-9]/4( |$)' <<<"$text" | wc -l)
      if grep -q "Corn (Electronic) - March 2026 : C2026H" <<<"$text" && [ "$labels" -ge 5 ]; then
        echo "ok: Ctrl+P printed the chart to a PDF file ($labels price labels)"
      else
        fail "the printed page lacks the chart's title or its price labels: $text"
      fi
      # Every word printed can be read: the page drawn at 100 dots an inch,
      # the pixels in each word's box span a good part of the scale from dark
      # to light (white or pale text on the white paper does not).
      pdftotext -bbox output.pdf words.html && pdftoppm -r 100 -png -singlefile output.pdf page
      if unreadable=$(/usr/bin/python3 - words.html page.png <<'PY'
import re, subprocess, sys
words = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
                   open(sys.argv[1]).read())
path = sys.argv[2]
w, h = map(int, subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, check=True).stdout.split())
data = subprocess.run(["convert", path, "-depth", "8", "gray:-"], capture_output=True, check=True).stdout
scale = 100 / 72
bad = []
for x0, y0, x1, y1, text in words:
    xs = range(max(int(float(x0) * scale), 0), min(int(float(x1) * scale) + 1, w))
    ys = range(max(int(float(y0) * scale), 0), min(int(float(y1) * scale) + 1, h))
    values = [data[y * w + x] for y in ys for x in xs]
    if values and max(values) - min(values) < 60:
        bad.append(f"{text!r} at {float(x0):.0f},{float(y0):.0f} ({min(values)}-{max(values)})")
print(f"{len(words)} words, {len(bad)} unreadable: " + "; ".join(bad[:8]))
sys.exit(1 if bad or len(words) < 20 else 0)
PY
); then
        echo "ok: every word of the printed page can be read ($unreadable)"
      else
        fail "printed words that cannot be read: $unreadable"
      fi
    else
      fail "Ctrl+P and Enter wrote no PDF file"
    fi
  else
    fail "Ctrl+P opened no print dialog"
  fi

  # File > Print Preview: the preview window on top, active, showing the chart.
  activate_main_window && menu_keys alt+f v
  if wait_for_active "Print Preview"; then
    sleep 2
    [ "$(top_title)" = "Print Preview" ] || fail "the preview is not on top: \"$(top_title)\" is"
    import -window "$(xdotool getactivewindow)" preview.png
    # The chart's overlays and bars bring many colours; an empty page has a few greys.
    colours=$(convert preview.png -format %k info:)
    if [ "$colours" -ge 200 ]; then echo "ok: File > Print Preview shows the chart on top"; else fail "the preview shows $colours colours, no chart"; fi
    xdotool key Escape
    wait_for_active "SampleBook.qvn$main_title" || fail "Escape did not close the preview"
  else
    fail "File > Print Preview opened no preview window"
  fi
  # Opened a second time, the preview is again the active window and takes
  # the keys without a click into it: Tab moves within it and Escape closes it.
  sleep 1
  activate_main_window && menu_keys alt+f v
  if wait_for_active "Print Preview"; then
    sleep 2
    xdotool key Tab
    sleep 0.5
    xdotool key Escape
    if wait_for_active "SampleBook.qvn$main_title"; then
      echo "ok: opened again, the preview takes the keys and Escape closes it"
    else
      fail "Escape did not close the preview opened a second time"
    fi
  else
    fail "File > Print Preview opened a second time is not the active window"
  fi
  # A preview left open (a failure above) is closed for the steps below.
  if window_shown "Print Preview"; then
    wmctrl -c "Print Preview"
    wait_for_active "SampleBook.qvn$main_title"
  fi

  # The File bar's Screen Capture button (its fourth), a file name and Enter:
  # a name of a format the program does not write is refused with a message.
  capture_as() {
    activate_main_window
    xdotool mousemove --window "$main_window" 108 40 click 1
    wait_for_active "Save Chart Picture" || return 1
    sleep 1
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 10 "$1"
    xdotool key Return
  }
  if capture_as "$HOME/chart.gif"; then
    if wait_for_active "Screen Capture" && [ ! -e chart.gif ]; then
      echo "ok: a GIF file name is refused with a message"
      xdotool key Return
    else
      fail "a GIF file name was not refused"
    fi
  fi
  if capture_as "$HOME/chart.png"; then
    for _ in $(seq 100); do [ -s chart.png ] && break; sleep 0.2; done
    wait_for_active "SampleBook.qvn$main_title"
    xdotool mousemove --window "$main_window" 108 40
    sleep 2
    import -window "$main_window" window.png
    if [ -s chart.png ] && [ "$(identify -format %m chart.png)" = PNG ]; then
      if found=$(/usr/bin/python3 - chart.png window.png <<'PY'
import subprocess, sys
def pixels(path):
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    w, h = map(int, subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, check=True).stdout.split())
    return w, h, [data[y * w * 3:(y + 1) * w * 3] for y in range(h)]
cw, ch, chart = pixels(sys.argv[1])
ww, wh, window = pixels(sys.argv[2])
probe = ch // 2
for y in range(wh - ch + 1):
    x3 = window[y + probe].find(chart[probe])
    if x3 < 0 or x3 % 3:
        continue
    x = x3 // 3
    same = sum(window[y + r][x3:x3 + cw * 3] == chart[r] for r in range(ch))
    if same >= ch * 0.95:
        print(f"{cw}x{ch} at {x},{y}: {same} of {ch} rows the same")
        sys.exit(0)
print(f"the {cw}x{ch} picture is nowhere in the main window")
sys.exit(1)
PY
); then
        echo "ok: Screen Capture wrote the chart window's picture ($found)"
      else
        fail "Screen Capture's picture is not the chart window: $found"
      fi
    else
      fail "Screen Capture wrote no PNG file"
    fi
  else
    fail "Screen Capture asked for no file name"
  fi
  # A name without an extension takes the chosen type's (PNG, the first).
  if capture_as "$HOME/plain"; then
    for _ in $(seq 100); do
      [ -s plain.png ] && break
      window_shown "Screen Capture" && break
      sleep 0.2
    done
    if [ -s plain.png ] && [ "$(identify -format %m plain.png)" = PNG ] && [ ! -e plain ]; then
      echo "ok: a name without an extension is saved with the chosen type's (plain.png)"
    else
      fail "a name without an extension was not saved as plain.png (files: $(ls))"
      window_shown "Screen Capture" && xdotool key Return
    fi
    wait_for_active "SampleBook.qvn$main_title"
  else
    fail "Screen Capture asked for no file name the third time"
  fi
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
command -v pdftotext >/dev/null || { echo "pdftotext is not installed (bash scripts/install-deps --tests)"; exit 1; }
make_test_home "$data"
umask 077
drive_in_test_home 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
expect_file_modes 600 "$home/output.pdf" "$home/chart.png"
echo "the chart is printed, previewed and saved as a picture"
