#!/usr/bin/env bash
# A futures order placed in the real program, on a private virtual display and
# a private home with a copy of the sample data. The program opens the sample
# book, steps its current bar back two days, runs the Place Futures Order
# command and clicks on the chart above the current bar's close; the order
# dialog is accepted as it opens (a market order to buy). The current bar then
# steps on a day, and the book is autosaved every second: the autosaved book
# must hold the new order, placed on the clicked bar's date and filled on the
# next one, with the rest of the account kept.
# Usage: order_entry_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
[ -f "$data/SampleBook.qvn" ] || { echo "no sample book in $data"; exit 1; }
make_test_home "$data"
book=$home/sample/SampleBook.qvn

fail() {
  echo "FAILED: $*"
  exit 1
}

# The top-level order blocks of the book $1 dated $2 with an empty description
# (not a position or a sample order), one per line as "ORDER_DATE FILLED_DATE BUY_ORDER ORDER_TYPE".
new_orders() {
  tr -d '\r' <"$1" | awk -v want="$2" '
    function value(tag,   s) { s = block; if (!match(s, "<" tag ">[^<]*")) return ""; return substr(s, RSTART + length(tag) + 2, RLENGTH - length(tag) - 2) }
    /^<ORDER>/ { depth++; if (depth == 1) block = "" }
    depth == 1 { block = block $0 "\n" }
    /^<(OCO_ORDER|OPTION)>/ { inner++ }
    /^<\/(OCO_ORDER|OPTION)>/ { inner-- }
    /^<\/ORDER>/ {
      if (depth == 1 && value("ORDER_DATE") == want && value("DESCRIPTION") == "")
        print value("ORDER_DATE"), value("FILLED_DATE"), value("BUY_ORDER"), value("ORDER_TYPE")
      depth--
    }'
}

env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" GSETTINGS_BACKEND=memory \
    ORVA_INSTALL_FILE="$home/install.ini" ORVA_ORDER_WHEN_SHOWN=1 ORVA_AUTOSAVE_SECONDS=1 \
    timeout 150 "$xvfb_run" -a -s "-screen 0 1280x1024x24 -dpi 96" \
    "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" >"$home/run.log" 2>&1 &
started=$!
saved=""
for _ in $(seq 1 240); do
  if grep -q '^order placed at bar' "$home/run.log"; then
    saved=$(autosaved_books | head -n 1)
    [ -n "$saved" ] && break
  fi
  kill -0 "$started" 2>/dev/null || break
  sleep 0.5
done
# A whole autosave written after the order, not one being written.
[ -n "$saved" ] && sleep 2 && saved=$(autosaved_books | head -n 1) && cp "$saved" "$home/saved.qvn"
for p in $(descendants "$started"); do
  [ "$(ps -o comm= -p "$p" 2>/dev/null)" = "QVN5" ] && kill -KILL "$p"
done
wait "$started" 2>/dev/null
grep -v '^ *#\|^$' "$home/run.log" | grep -v 'Gtk-CRITICAL' | head -20

dialog=$(grep -m1 '^order dialog "Place Futures Order": ' "$home/run.log")
[ -n "$dialog" ] || fail "the click with the futures order tool opened no order dialog"
placed=$(grep -m1 '^order placed at bar' "$home/run.log")
[ -n "$placed" ] || fail "the program did not place its order"
before=$(sed -n 's/.*: \([0-9]*\) orders before, \([0-9]*\) after.*/\1/p' <<<"$placed")
after=$(sed -n 's/.*: \([0-9]*\) orders before, \([0-9]*\) after.*/\2/p' <<<"$placed")
[ -n "$before" ] && [ "$after" -gt "$before" ] || fail "the account has no new order after the dialog's OK"
grep -q 'mode 0, buy ' <<<"$dialog" || fail "a click above the close did not propose a new order to buy: $dialog"
ymd=$(sed -n 's/.* on \([0-9]\{8\}\)$/\1/p' <<<"$dialog")
[ -n "$ymd" ] || fail "the order dialog shows no date"
date="$((10#${ymd:4:2}))/$((10#${ymd:6:2}))/${ymd:0:4}"
[ -n "$saved" ] || fail "the book with the order was never autosaved"

[ -z "$(new_orders "$book" "$date")" ] || fail "the sample book already holds an order of $date"
orders=$(new_orders "$home/saved.qvn" "$date")
echo "new orders of $date in the autosaved book (order date, fill date, buy, type): $orders"
[ "$(wc -l <<<"$orders")" -eq 1 ] && [ -n "$orders" ] || fail "the autosaved book does not hold one new order of $date"
read -r ordered filled buy type <<<"$orders"
[ "$buy" = 1 ] && [ "$type" = 0 ] || fail "the new order is not a market order to buy"
[ "$filled" != "$ordered" ] || fail "a bar after its placement the market order is not filled"
for kept in '<AMOUNT>50000.000000</AMOUNT>' '<DESCRIPTION>Protective stop</DESCRIPTION>' \
            '<OPTIONS_DESCRIPTION>Call on the March corn</OPTIONS_DESCRIPTION>'; do
  grep -qF "$kept" "$home/saved.qvn" || fail "the autosaved account lost $kept"
done
echo "the order placed with the futures order tool filled a bar later and was saved with the book"
