#!/usr/bin/env bash
# The trading dialogs in the real program under openbox, on a private virtual display and a
# private home with a copy of the sample data. The program opens the sample
# book, steps its current bar back two days, runs the Place Futures Order
# command and clicks on the chart above the current bar's close; the order
# dialog is filled in as a user would, its fields clicked and typed into, its
# lists walked with the keys and its buttons clicked through the X server:
# quantity 0 is refused by the dialog,
# a limit to buy above the close is refused by the account and the dialog
# opens again with the entries kept, then a market order to buy is accepted.
# The current bar then steps on a day, and the book is autosaved every
# second: the autosaved book must hold the new order, placed on the clicked
# bar's date and filled on the next one, with the rest of the account kept
# (the drive goes on, and steps the current bar back, once that book is taken).
# Then a deposit (a text that is no number refused, then an amount in the
# user's form), an option order picked from the chart's strikes (quantity 0
# and Enter said once in a box on the screen, closed with Enter, the dialog
# kept with the quantity 1; no premium asked about and declined), part of that position closed (more than it
# holds refused) and part of it exercised, each through its dialog, with
# what the exercise costs read on the Account tab. Then a spread order with
# the order tool on the account's spread chart (a price the dialog refuses,
# then placed), edited from the ledger's right-click menu; a double-click on
# an open position in the ledger opens its chart. Last an order too big for
# the account's margin runs into a margin call, answered with a deposit.
# Usage: order_entry_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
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
    ORVA_INSTALL_FILE="$home/install.ini" ORVA_ORDER_WHEN_SHOWN="$home/placed.go" ORVA_AUTOSAVE_SECONDS=1 \
    timeout 150 "$xvfb_run" -a -s "-screen 0 1280x1024x24 -dpi 96 $no_gl" \
    bash "$(dirname "$0")/with_window_manager.sh" "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" >"$home/run.log" 2>&1 &
started=$!
saved=""
for _ in $(seq 1 240); do
  if grep -q '^order placed at bar' "$home/run.log" 2>/dev/null; then
    # The line comes after the fill, and the drive keeps the book as it is
    # until the go file exists: an autosave written after the line holds the fill.
    touch "$home/placed.mark"
    await_autosave_after "$home/placed.mark" "$home/saved.qvn" "$started" && saved=$home/saved.qvn
    touch "$home/placed.go"
    break
  fi
  kill -0 "$started" 2>/dev/null || break
  sleep 0.5
done
# The other dialogs' steps run on.
for _ in $(seq 1 120); do
  grep -q '^trading dialogs drive done' "$home/run.log" && break
  kill -0 "$started" 2>/dev/null || break
  sleep 0.5
done
for p in $(descendants "$started"); do
  [ "$(ps -o comm= -p "$p" 2>/dev/null)" = "QVN5" ] && kill -KILL "$p"
done
wait "$started" 2>/dev/null
grep -v '^ *#\|^$' "$home/run.log" | grep -v "Gtk-" | head -60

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
fill=$(sed -n 's/^new futures order of [0-9\/]*: filled \([01]\) on \([0-9\/]*\); the next bar'"'"'s date \([0-9\/]*\)$/\1 \2 \3/p' "$home/run.log")
read -r fill_done fill_date next_date <<<"$fill"
[ "$fill_done" = 1 ] && [ "$fill_date" = "$next_date" ] || fail "the new market order was not filled on the next bar ($fill)"
echo "the order placed with the futures order tool filled a bar later and was saved with the book"

# Each dialog's steps, in the order they were taken.
expect() { grep -qF -- "$1" "$home/run.log" || fail "$2"; }
expect 'futures dialog shows: type Stop, quantity 1, ' "a new order does not start as a stop for the stored quantity"
expect 'message box "Invalid Quantity": Quantity field is invalid.\n\nOrders can only be placed for positive\nquantity values.  Please correct the\nvalue in the quantity field.' \
  "quantity 0 was not refused with its message"
expect 'futures dialog after quantity 0: open' "the dialog closed on a refused quantity"
expect 'message box "Incorrect Order": Limit orders to buy must be placed below\nthe placement date'"'"'s market close price.' \
  "the account did not refuse a limit to buy above the close"
expect 'futures dialog opened again: type Limit, quantity 2, commission $4.25' \
  "the refused order's dialog did not open again with the entries kept"
grep -q 'marked orders on the chart \([0-9]*\) before, \([0-9]*\) after' "$home/run.log" || fail "no marker count"
marks=$(sed -n 's/.*marked orders on the chart \([0-9]*\) before, \([0-9]*\) after.*/\1 \2/p' "$home/run.log")
read -r marks_before marks_after <<<"$marks"
[ "$marks_after" -eq $((marks_before + 1)) ] || fail "the new order is not marked on the chart ($marks)"
expect 'deposit dialog "Deposit": amount 0.00' "the deposit dialog did not open"
expect 'message box "Quorvane": Please enter a number.' "a deposit that is no number was not refused"
expect 'deposit dialog after "ten": open' "the deposit dialog closed on a text that is no number"
expect 'amount 1250.50 on the account date' "the deposit typed as \$1,250.50 was not booked"
grep -q '^option dialog "Place Options Order": [1-9][0-9]* strikes, ' "$home/run.log" ||
  fail "the option order dialog showed no strikes of the chart"
expect 'message box "Warning: Invalid Premium [ 0' "a premium of 0 was not asked about"
expect 'option dialog after quantity 0 and Enter: open, quantity 1, 1 message box "Please enter a positive quantity."' \
  "quantity 0 and Enter did not say so once and keep the option dialog with the quantity 1"
expect 'option dialog after premium 0: open' "answering No did not keep the option dialog"
grep -q '^option order: placed, \([0-9]*\) orders before, .* quantity 3$' "$home/run.log" ||
  fail "the option order was not placed with the quantity typed"
# The close dialog proposes the whole position: the contracts placed, with any
# the book held of that strike already.
held=$(sed -n 's/^option position a bar later: open, quantity \([0-9]*\)$/\1/p' "$home/run.log")
[ -n "$held" ] && [ "$held" -ge 3 ] || fail "the option position a bar later does not hold the 3 contracts placed (${held:-none})"
expect "close dialog \"Close Position\": quantity ${held:-3}" "the close dialog did not propose the whole position"
expect "message box \"Close Position\": The position holds ${held:-3} contracts.\\nYou cannot close more than that (you entered 9)." \
  "closing more than held was not refused"
grep -q '^close position: \([0-9]*\) orders before, \([0-9]*\) after$' "$home/run.log" || fail "no close report"
closed=$(sed -n 's/^close position: \([0-9]*\) orders before, \([0-9]*\) after$/\1 \2/p' "$home/run.log")
read -r close_before close_after <<<"$closed"
[ "$close_after" -eq $((close_before + 1)) ] || fail "closing part of the position placed no order ($closed)"
# The closing order is still pending: the whole position is open for the exercise.
expect "exercise dialog \"Exercise Option\": quantity ${held:-3}, commission \$4.25" \
  "the exercise dialog did not show the open quantity and the stored commission"
expect 'exercise: 1, exercise orders 0 before, 1 after' "the exercise placed no futures order"
# What the exercise costs, on the Account tab a bar after its futures order
# fills, against the same bar without it: the premium paid and its commission
# are realised, the cash falls by the broker fee only (it never rises by an
# exercise), and the equity holds the futures bought at the strike in place
# of the call's worth.
python3 - "$home/run.log" <<'PY' || fail "the exercise did not cost what it should"
import re, sys
log = open(sys.argv[1]).read()
def figures(which):
    m = re.search(r"^account two bars after the option's fill %s: cash (\S+), realized (\S+), equity (\S+)$" % which, log, re.M)
    if not m: sys.exit("no Account tab figures %s" % which)
    return [float(v.replace(",", "")) for v in m.groups()]
without, with_ = figures("without an exercise"), figures("with the exercise")
m = re.search(r"^exercised call: strike (\S+), premium paid (\S+), option commission (\S+), fee \$?(\S+), point value (\S+); "
              r"two bars after its fill the close (\S+) and the call's value (\S+)$", log, re.M)
if not m: sys.exit("no facts of the exercised call")
strike, premium, commission, fee, point, close, value = (float(v) for v in m.groups())
expected = {"cash": -fee, "realized": -(premium * point + commission),
            "equity": -value * point + (close - strike) * point - fee}
print("exercise without -> with: cash %.2f -> %.2f, realized %.2f -> %.2f, equity %.2f -> %.2f" %
      (without[0], with_[0], without[1], with_[1], without[2], with_[2]))
bad = []
for i, name in enumerate(("cash", "realized", "equity")):
    change = with_[i] - without[i]
    if abs(change - expected[name]) > 0.015:
        bad.append("%s changed by %.2f, expected %.2f" % (name, change, expected[name]))
if with_[0] > without[0]: bad.append("the cash rose by the exercise")
if bad: sys.exit("; ".join(bad))
PY
# The spread order dialog on the account's spread chart: a buy stop at the
# close refused by the dialog itself, a tick above placed as two linked legs;
# then the ledger's right-click menu opens it again for an edit.
expect 'spread dialog "Place Spread Order": Leg 1: ' "the order tool on the spread chart opened no spread dialog with its leg descriptions"
grep -q '^spread dialog "Place Spread Order": .*; Leg 1 (Buy) @C2026K ratio 1, Leg 2 (Sell) @C2026N, type Stop, side buy, fills shown 0$' \
  "$home/run.log" || fail "the new spread order's legs, type or side are not as the click proposed them"
expect 'message box "Incorrect Order": Stop orders to buy must be placed above\nthe placement date'"'"'s market close price.' \
  "a spread buy stop at the close was not refused"
expect 'spread dialog after a buy stop at the close: open' "the spread dialog closed on a refused price"
spread=$(sed -n 's/^spread order placed: \([0-9]*\) orders before, \([0-9]*\) after; buy leg \([^ ]*\) x \([0-9]*\), sell leg \([^ ]*\) x \([0-9]*\), price \([-0-9.]*\) (close \([-0-9.]*\))$/\1 \2 \3 \4 \5 \6 \7 \8/p' "$home/run.log")
read -r sp_before sp_after sp_buy sp_bq sp_sell sp_sq sp_price sp_close <<<"$spread"
[ -n "$spread" ] && [ "$sp_after" -eq $((sp_before + 1)) ] || fail "the spread order was not placed ($spread)"
[ "$sp_buy" = "@C2026K" ] && [ "$sp_sell" = "@C2026N" ] && [ "$sp_bq" = 2 ] && [ "$sp_sq" = 2 ] ||
  fail "the spread's legs are not 2 bought of leg 1 and 2 sold of leg 2 ($spread)"
python3 -c "import sys; sys.exit(0 if abs(float('$sp_price') - float('$sp_close') - 0.25) < 1e-6 else 1)" ||
  fail "the spread order is not a tick above the close ($spread)"
expect 'spread order in the pending orders: row ' "the new spread order is not listed in the ledger's pending orders"
expect 'spread edit dialog "Edit Spreads Order": quantity 2, type Stop, price '"$sp_price"', date label Placed on:, fills shown 0' \
  "the ledger's Edit Order did not open the spread dialog with the pending order"
expect 'spread order after the ledger'"'"'s edit: menu shown 1, dialog runs 1, buy leg x 3, sell leg x 3' \
  "the right-click menu's Edit Order did not change the spread to 3"
grep -q '^ledger double-click on [^ ]*: its chart current 1, its marker selected 1$' "$home/run.log" ||
  fail "a double-click on an open position in the ledger did not open its chart with its marker selected"
# A margin call's deposit, made from its dialog's "Make A Deposit...": while
# the dialog is up the Account tab shows the account of the call's date, and
# the deposit counts in its usable margin and cash at once.
python3 - "$home/run.log" <<'PY' || fail "the margin call's deposit did not show at once on the Account tab"
import re, sys
log = open(sys.argv[1]).read()
m = re.search(r"^margin call order: (\d+) orders before, (\d+) after$", log, re.M)
if not m or int(m.group(2)) != int(m.group(1)) + 1: sys.exit("the order of 200 contracts was not placed")
m = re.search(r"^margin call dialog: .* as of (\S+?)\.; the Account tab while it was up: date (\S+), usable margin (\S+), cash (\S+)$", log, re.M)
if not m: sys.exit("no margin call dialog came up a bar on")
called, shown, usable, cash = m.group(1), m.group(2), float(m.group(3).replace(",", "")), float(m.group(4).replace(",", ""))
if shown != called: sys.exit("while the margin call of %s asked, the Account tab showed the date %s" % (called, shown))
if usable >= 0: sys.exit("the Account tab showed a usable margin of %.2f in a margin call" % usable)
m = re.search(r"^margin call deposit: 1, runs 1 and 1, amount (\S+); the Account tab after it: date (\S+), usable margin (\S+), cash (\S+)$", log, re.M)
if not m: sys.exit("the deposit dialog's OK booked no deposit")
amount, after = float(m.group(1)), [float(v.replace(",", "")) for v in m.group(3, 4)]
print("margin call of %s: usable margin %.2f -> %.2f, cash %.2f -> %.2f after a deposit of %.2f" %
      (called, usable, after[0], cash, after[1], amount))
if m.group(2) != called or abs(after[0] - (usable + amount)) > 0.005 or abs(after[1] - (cash + amount)) > 0.005:
    sys.exit("after the deposit the Account tab shows %s, usable margin %.2f and cash %.2f" % (m.group(2), after[0], after[1]))
PY
echo "the trading dialogs refused, kept and accepted the entries as a user typed them"
