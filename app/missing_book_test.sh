#!/usr/bin/env bash
# Starting the program on a book that is not there: the message the user gets
# has the program's name as its caption, names the file and says why it
# cannot be opened, and the program goes on with a new book. The program
# answers its own questions in this run and writes them to its output, where
# this test reads the message.
# Usage: missing_book_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
missing=$home/missing.qvn
run_in_test_home 60 "$xvfb_run" ORVA_CLOSE_WHEN_SHOWN=1 -- "$program" /IGNORE_CSIDL_COMMON_APPDATA "$missing"
echo "$out"
[ "$code" -eq 0 ] || { echo "FAIL: the program exited with $code"; exit 1; }
expected="message box \"Quorvane Commodities & Futures\": Failed to open document.\\n\\n$missing\\n\\nNo such file or directory."
grep -qF "$expected" <<<"$out" || { echo "FAIL: no message naming the file and the reason: $expected"; exit 1; }
grep -q '^main frame shown: .*title "Untitled Book File - ' <<<"$out" || { echo "FAIL: no new book after the message"; exit 1; }
echo "the message names the missing book and the reason; the program goes on with a new book"
