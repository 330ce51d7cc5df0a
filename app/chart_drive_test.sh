#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home on
# the sample book under the openbox window manager, lets it paint and capture
# its chart window, then drives the chart window with the mouse and the keys
# through the X server as a user does, the popup menus shown on the screen
# and chosen from the keyboard: the price
# and date axes and the caption are read back from the paint, Shift+wheel and
# Ctrl+arrow keys scroll, the arrow keys step the replay position, the date
# axis's button zooms, a right click opens the chart menu and a study switched
# on from it shows its caption; the header line (F9), the buy/sell markers,
# the last-price line and the cursor lines show where they belong; with hedging
# on, the hedge, net position and crop cost lines show and the price axis
# marks the physical position's spot price; a crosshair drawn
# with the mouse stays where it was let go, a right press on it opens its menu
# whose Lock locks it; the keypad changes a dollar calculator's quantity; a line,
# a rectangle, a pitchfork and a text block placed with the mouse, one dragged,
# come back from the saved book; a line drawn with Ctrl held stays level and a
# head and shoulders placed with five clicks has its neckline on its troughs; a rectangle being drawn when Tab
# shows the next chart is dropped, on neither chart. The program's sound player, its output
# replaced by a record, plays its installed fill sound for the sample account's
# order filled on the book's date and the corner sound for a Ctrl+click on the
# corner box. First of all, the long-term oil chart is chosen with a click in
# the Charts list and zoomed out to a pixel a bar with eight clicks on the
# date axis's left button, where the labels of each row of the date axis keep
# apart on the screen, and the March 2026 corn chosen with a click shows
# its bars on the screen. Fails unless every step passed and the
# program exits with 0.
# Usage: chart_drive_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
sounds=$home/sounds.txt
run_on_sample_book_wm 120 "$xvfb_run" "$program" ORVA_DRIVE_CHART=1 ORVA_SOUND_RECORD="$sounds"
for step in "price axis labels on the rows of their prices" "date axis labels" \
            "Shift+wheel away scrolls five bars" "Ctrl+Left twice moves the bars 6 pixels left" \
            "the bar spacing button zooms out" "a right click in the price area opens the chart menu" \
            "switching a study on from the menu shows its caption" \
            "F9 on shows the header line, off hides it" \
            "buy/sell markers stand under the lows and over the highs" \
            "the last-price line crosses the price area at the close" \
            "the cursor lines follow the mouse into the indicator pane" "the cursor lines go when the mouse leaves" \
            "a crosshair drawn with the mouse stands where it was let go" \
            "a plain click with the regression channel makes no tool" \
            "a line, a rectangle, a pitchfork and a text block placed with the mouse" \
            "a rectangle dragged with the mouse moves with it" \
            "saved and opened again, the four tools stand where they were" \
            "a line drawn with Ctrl held stays level" \
            "a head and shoulders placed with five clicks has its neckline on the troughs" \
            "a tool being drawn when Tab shows the next chart is dropped" \
            "with hedging on the hedge and net position lines follow the header" \
            "a crop hedge shows its cost and profit at the top right" \
            "with hedging on the price axis marks the physical position's spot price" \
            "a right press on a tool opens its menu and Lock locks it" \
            "keypad + and - change a selected dollar calculator's quantity" \
            "Ctrl+click on the corner box asks for the corner sound" \
            "the Charts list names each chart's commodity as it is named" \
            "zoomed out, the date axis labels keep apart" \
            "a chart chosen in the Charts list after another was zoomed out shows its own bars"; do
  if ! grep -q "^chart drive ok: $step" <<<"$out"; then
    echo "missing step: $step"
    exit 1
  fi
done
expect_passed "chart drive" "the chart window did not pass every step"
# The player found the installed files beside the program's bin folder and
# decoded them: one channel of 16-bit samples, the frames the file holds.
installed=$(cd "$(dirname "$program")/.." && pwd -P)/share/quorvane/sounds
for sound in ding.wav corner.wav; do
  size=$(stat -c %s "$installed/$sound" 2>/dev/null) || { echo "no installed sound $installed/$sound"; exit 1; }
  expected="played $installed/$sound: 1 channels, 22050 Hz, 16 bit, $(( (size - 44) / 2 )) frames"
  if ! grep -qxF "$expected" "$sounds" 2>/dev/null; then
    echo "the sound player did not play $sound: expected \"$expected\" in the record:"
    cat "$sounds" 2>/dev/null
    exit 1
  fi
done
echo "chart window driven and checked; exit code 0"
