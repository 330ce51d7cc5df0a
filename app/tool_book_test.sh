#!/usr/bin/env bash
# The drawing tools' book of the sample data in the real program, on a private
# virtual display and a private home with a copy of the sample data: the
# program opens the book (one tool of each kind with a class) and paints its
# chart with the tools, is made to edit the book (the current bar steps back
# one) and to autosave it every second. The autosaved book must hold the same
# tools in the same order. Before that, each tool is shown alone, painted and
# looked for in the window's image, then pressed on: its settings page shows
# and a colour picked there repaints it. That book is opened and autosaved the same way, and
# its tools must come back byte for byte. (A first paint can change what a
# tool derives from the screen: the 1-2-3 tool's prediction point and the
# outline tools' line-width option, both recomputed at every paint.)
# Usage: tool_book_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
[ -f "$data/SampleTools.qvn" ] || { echo "no tool book in $data"; exit 1; }
make_test_home "$data"

fail() {
  echo "FAILED: $*"
  exit 1
}

autosaved_book() {
  local f
  while IFS= read -r f; do
    [ "$(head -c 15 "$f" 2>/dev/null)" = "<QVN_PRO5_FILE>" ] && { echo "$f"; return; }
  done < <(find "$home/cache" -name 'Autosave*.sav' -type f 2>/dev/null)
}

descendants() {
  local p
  for p in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    echo "$p"
    descendants "$p"
  done
}

# The <TOOLS> elements of a book, as they stand in the file.
tools_of() { sed -n '/^<TOOLS>\r$/,/^<\/TOOLS>\r$/p' "$1"; }

# open_and_autosave <book> <copy>: the program opens the book, edits and
# autosaves it; the autosaved book is copied to <copy>.
open_and_autosave() {
  local book=$1 copy=$2 started found="" p
  rm -f "$home"/cache/Autosave*.sav
  env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
      XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" GSETTINGS_BACKEND=memory \
      ORVA_INSTALL_FILE="$home/install.ini" ORVA_EDIT_WHEN_SHOWN=1 ORVA_AUTOSAVE_SECONDS=1 \
      timeout 150 "$xvfb_run" -a -s "-screen 0 1280x1024x24 -dpi 96 $no_gl" \
      "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" >"$home/run.log" 2>&1 &
  started=$!
  for _ in $(seq 1 240); do
    found=$(autosaved_book)
    [ -n "$found" ] && break
    kill -0 "$started" 2>/dev/null || break
    sleep 0.5
  done
  sleep 1  # a whole autosave, not one being written
  found=$(autosaved_book)
  cat "$home/run.log"
  [ -n "$found" ] || fail "the program never autosaved $book"
  cp "$found" "$copy"
  for p in $(descendants "$started"); do
    [ "$(ps -o comm= -p "$p" 2>/dev/null)" = "QVN5" ] && kill -KILL "$p"
  done
  wait "$started"
  { grep -q 'runtime error\|AddressSanitizer' "$home/run.log" || sanitizer_errors; } && fail "the sanitizers stopped the program"
  return 0
}

book=$home/sample/SampleTools.qvn
expected=$(tools_of "$book")
elements=$(grep -c $'^<TOOL>\r$' <<<"$expected")  # one root element per tool
[ "$elements" -ge 15 ] || fail "the tool book holds $elements tools"

# Each tool alone on the chart window: the image shows its lines, texts and
# pictures where the painter's recording of its drawing puts them.
# Then, in the same start, with the
# mouse and the keys through the X server: the Preferences tab is clicked,
# each tool is clicked on in the chart window, the Preferences tab shows its
# settings page with its colour, and a colour picked there (the list opened
# with a click, the colour reached with the arrow keys and Return) repaints
# the tool in it; the text tool's options dialog changes its text on OK only
# (and the book only when something changed); pictures (BMP, GIF, JPEG)
# imported with the stamp's page's Import button are listed with their
# pictures as their icons and, clicked, painted as the stamp; a right-click
# on a picture offers Delete, which deletes its file only after Yes to the
# question; the line picked with a click on its toolbar button shows its
# page, where a colour picked paints the line drawn next by a drag of the
# mouse and not the line already there.
run_in_test_home 240 "$xvfb_run" ORVA_CAPTURE_FILE="$home/tools.png" ORVA_CHECK_TOOLS=1 ORVA_DRIVE_TOOL_PAGES=1 -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book"
echo "$out"
[ "$code" -eq 0 ] || fail "the program exited with $code from the tool check"
found=$(sed -n '/^tools found:$/,/^tool check passed$/p' <<<"$out" | grep -cE '^[A-Za-z0-9 /%-]+ [1-9][0-9]*/[1-9][0-9]*$')
[ "$found" -ge 15 ] || fail "only $found tools were found in the chart window's image"
grep -q '^tool check passed$' <<<"$out" || fail "the tools were not all painted where their drawing puts them"
repainted=$(grep -c '^tool pages drive ok: a colour picked on the .* page repaints it$' <<<"$out")
[ "$repainted" -ge 20 ] || fail "only $repainted tools showed their page and took a colour picked there"
for step in "a click on the Preferences tab shows it" \
            "OK with a new text changes the text tool and modifies the book" \
            "OK with nothing changed leaves the book unmodified" \
            "Cancel leaves the text tool as it was" \
            "an imported picture is listed on the flag page" \
            "each entry of the flag page shows its picture as its icon" \
            "the flag list on the screen shows the pictures, not only their names" \
            "a picture picked on the flag page is the stamp's, painted on the chart" \
            "a JPEG picture picked on the flag page is painted as the stamp in place of the BMP" \
            "a right-click on a flag offers Delete, which asks and after No keeps the file" \
            "after Yes the flag's file is deleted and the list shows the folder without it" \
            "picking the line shows the line page with the look of the next line" \
            "a colour picked on the line page is the next line's" \
            "the line drawn next is painted in the colour picked on its page" \
            "the line already on the chart keeps its colour"; do
  grep -qF "tool pages drive ok: $step" <<<"$out" || fail "missing step: $step"
done
grep -q '^tool pages drive passed$' <<<"$out" || fail "the drawing-tool pages did not pass every step"

kinds() { grep -o $'^<TOOL_[A-Z_0-9]*>\r$' <<<"$1" | tr -d '\r' | tr '\n' ' '; }
open_and_autosave "$book" "$home/first.qvn"
first=$(tools_of "$home/first.qvn")
[ "$(grep -c $'^<TOOL>\r$' <<<"$first")" -eq "$elements" ] || fail "the autosaved book does not hold the $elements tools"
[ "$(kinds "$first")" = "$(kinds "$expected")" ] || fail "the autosaved book holds other tools or another order"
open_and_autosave "$home/first.qvn" "$home/second.qvn"
[ "$(tools_of "$home/second.qvn")" = "$first" ] || {
  diff <(tools_of "$home/first.qvn") <(tools_of "$home/second.qvn") | head -40
  fail "the tools changed when the saved book was opened again"
}
echo "the program read, painted and wrote all $elements drawing tools of the tool book; opened again they were the same byte for byte"
