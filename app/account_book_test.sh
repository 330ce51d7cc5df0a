#!/usr/bin/env bash
# The book's account in the real program, on a private virtual display and a
# private home with a copy of the sample data. The sample book's account holds
# corn bought and a protective stop that filled on the last day, so that its
# book holds no corn position. The program is started on it, steps the
# current bar back one day (as the Left key does) and autosaves every second:
# stepping enters nothing into the account, so the autosaved book must hold
# the account as it was read (the stop filled, no corn position order, the
# deposit, option and spread orders), and every chart's Autopilot strategy as
# it was read.
# Usage: account_book_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
book=$home/sample/SampleBook.qvn

fail() {
  echo "FAILED: $*"
  exit 1
}

# The order block (from "<ORDER>" to "</ORDER>") whose description is $2, of the book $1.
order_block() {
  awk -v want="<DESCRIPTION>$2</DESCRIPTION>" '
    /^<ORDER>/ { block = ""; depth++ }
    depth > 0 { block = block $0 "\n" }
    /^<\/ORDER>/ { depth--; if (depth == 0 && index(block, want)) { printf "%s", block; exit } }
  ' "$1" | tr -d '\r'
}
value_of() { grep -o "<$1>[^<]*" | head -n 1 | sed "s/<$1>//"; }
# The number of position orders of the March corn contract in the book $1.
corn_positions() {
  tr -d '\r' <"$1" | awk '
    /^<ORDER>/ { block = ""; depth++ }
    depth > 0 { block = block $0 "\n" }
    /^<\/ORDER>/ { depth--; if (depth == 0 && index(block, "<DESCRIPTION>Futures Position</DESCRIPTION>") &&
                                index(block, "<CHART_ID_YEARMON>1134 2026H</CHART_ID_YEARMON>")) n++ }
    END { print n + 0 }'
}

# What the sample book holds: the stop filled on the last day, no corn position.
stop=$(order_block "$book" "Protective stop")
[ -n "$stop" ] || fail "the sample book has no protective stop"
[ "$(value_of ORDER_DATE <<<"$stop")" != "$(value_of FILLED_DATE <<<"$stop")" ] ||
  fail "the sample book's stop is not filled"
grep -q '<DESCRIPTION>Futures Position</DESCRIPTION>' "$book" || fail "the sample book has no position orders"

env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" GSETTINGS_BACKEND=memory \
    ORVA_INSTALL_FILE="$home/install.ini" ORVA_EDIT_WHEN_SHOWN=1 ORVA_AUTOSAVE_SECONDS=1 \
    timeout 150 "$xvfb_run" -a -s "-screen 0 1280x1024x24 $no_gl" \
    "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" >"$home/run.log" 2>&1 &
started=$!
saved=""
for _ in $(seq 1 240); do
  saved=$(autosaved_books | head -n 1)
  [ -n "$saved" ] && break
  kill -0 "$started" 2>/dev/null || break
  sleep 0.5
done
[ -n "$saved" ] && sleep 1 && cp "$saved" "$home/saved.qvn"
for p in $(descendants "$started"); do
  [ "$(ps -o comm= -p "$p" 2>/dev/null)" = "QVN5" ] && kill -KILL "$p"
done
wait "$started" 2>/dev/null
grep -v '^ *#\|^$' "$home/run.log" | grep -v 'Gtk-CRITICAL' | head -20
[ -n "$saved" ] || fail "the edited book was never autosaved"
grep -q '^book edited: ' "$home/run.log" || fail "the program did not step its current bar"

stop=$(order_block "$home/saved.qvn" "Protective stop")
echo "the stop in the autosaved book:"
grep -E 'ORDER_DATE|FILLED_DATE' <<<"$stop"
[ -n "$stop" ] || fail "the autosaved book lost the protective stop"
[ "$stop" = "$(order_block "$book" "Protective stop")" ] ||
  fail "stepping a day back changed the saved stop (it was filled on the last day)"
[ "$(corn_positions "$book")" -eq 0 ] || fail "the sample book holds a corn position after the stop"
[ "$(corn_positions "$home/saved.qvn")" -eq 0 ] || fail "stepping a day back saved a corn position order"
for kept in '<AMOUNT>50000.000000</AMOUNT>' '<OPTIONS_DESCRIPTION>Call on the March corn</OPTIONS_DESCRIPTION>' \
            '<DESCRIPTION>Spread Position</DESCRIPTION>' '<SPREAD_ID_YEARMON>1134 2025N</SPREAD_ID_YEARMON>'; do
  grep -qF "$kept" "$home/saved.qvn" || fail "the autosaved account lost $kept"
done
echo "stepping the current bar back a day saved the book's account as it was read"

# Every chart carries its Autopilot strategy, and the program saves it as it read it.
strategies() { tr -d '\r' <"$1" | sed -n '/^<AP>$/,/^<\/AP>$/p'; }
[ "$(strategies "$book" | grep -c '^<AP_SYSTEM>')" -eq "$(grep -c '^<CHART>' "$book")" ] ||
  fail "not every chart of the sample book has a strategy block"
! strategies "$book" | grep -q '^<AP_SYSTEM>27</AP_SYSTEM>$' || fail "a chart of the sample book trades no system"
[ "$(strategies "$home/saved.qvn")" = "$(strategies "$book")" ] || fail "the autosaved book's strategies changed"
echo "every chart's strategy was saved as read"
