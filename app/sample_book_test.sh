#!/usr/bin/env bash
# The sample book as a new user meets it, under a window manager: the program
# is started on it and each of its charts is chosen in turn with a click in
# the Charts list; every chart must show
# its last bar inside the chart window and its bars where the layout of the
# paint says. The File bar's Save button, clicked on the book marked
# modified, must write it. Then (each chosen from the menu bar with the keys) File > Save As must propose the book's file name, the
# first File > Open must start in the data folder, and the About box must
# name the program as the window title does; File > New must give an empty
# book whose chart window says in words that it has no charts. The program answers its own
# questions and file dialogs in this run and writes them to its output.
# Usage: sample_book_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
book=$home/sample/SampleBook.qvn
run_in_test_home_wm 150 "$xvfb_run" ORVA_WINDOW_STEPS="each-chart,save-button,save-as,open,about,new" -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book"
echo "$out"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
[ "$code" -eq 0 ] || fail "the program exited with $code"
charts=$(grep -c '<CHART>' "$book")
shown=$(grep -c '^chart [0-9]*/[0-9]* "' <<<"$out")
[ "$charts" -gt 0 ] && [ "$shown" -eq "$charts" ] || fail "$shown of the book's $charts charts were shown and checked"
grep -q '^after each-chart: ' <<<"$out" || fail "the charts were not all shown"
grep -qF "save-button: book written, unmodified" <<<"$out" || fail "the File bar's Save button did not save the book"
grep -qF "file dialog \"Save As\": folder \"$home/sample\", name \"$book\"" <<<"$out" ||
  fail "Save As did not propose the book's file name $book"
grep -qF "file dialog \"Open\": folder \"$home/sample\", name \"\"" <<<"$out" ||
  fail "the first File > Open did not start in the data folder $home/sample"
grep -q '^message box "About Quorvane Commodities & Futures": Quorvane Commodities & Futures 5.0 (QVN Commodities & Futures)' <<<"$out" ||
  fail "the About box does not name the program"
grep -q '^after about: .*title "SampleBook.qvn - QVN Commodities & Futures"' <<<"$out" ||
  fail "the window title does not name the book and the program"
grep -q '^new book: 0 charts, ' <<<"$out" || fail "File > New did not give an empty book"
grep -q '^main frame shown: .*title "Untitled Book File - QVN Commodities & Futures"' <<<"$out" ||
  fail "the new book is not the untitled book"
[ "$failed" -eq 0 ] || exit 1
echo "every chart of the sample book shows its last bar; Save As, Open and About as a user expects"
