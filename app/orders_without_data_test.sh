#!/usr/bin/env bash
# The sample book with a futures order and a physical order of a corn month
# the data folder does not hold, opened by the shipped program under openbox
# and acted on from outside with the keys: before the main window shows, the
# box "Orders Without Market Data" names both orders (side, quantity, symbol,
# month, kind and placement date); Ctrl+S then writes them back into the book
# as they were read, where they used to be dropped.
# Usage: orders_without_data_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--session" ]; then
  program=$2 book=$3 futures=$4 physical=$5 blocks=$6
  source "$here/user_input.sh"
  _box_names() { read_tree; grep -qF -- "$futures" <<<"$tree" && grep -qF -- "$physical" <<<"$tree"; }
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" &
  program_pid=$!
  if await_window 90 "Orders Without Market Data"; then
    within 10 _box_names || fail "the box does not name \"$futures\" and \"$physical\": $(grep -F 'label|' <<<"$tree")"
    [ "$failed" -eq 0 ] && echo "ok: the box names the futures order and the physical order it cannot value"
    close_window Return
  else
    fail "no box named the orders of the month without data"
  fi
  within 60 main_window_shown || { fail "the main window did not show after the box"; finish_driving; }
  close_quick_start || fail "the Quick Start window did not open, or Escape did not close it"
  save_book "$book" || fail "Ctrl+S did not save the book"
  # Each order block inserted into the book is in the saved book, whole.
  kept() { /usr/bin/python3 - "$book" "$blocks" <<'EOF'
import sys
saved = open(sys.argv[1], "rb").read()
blocks = open(sys.argv[2], "rb").read().split(b"\0")
sys.exit(0 if all(b in saved for b in blocks) else 1)
EOF
  }
  kept && echo "ok: the saved book holds both orders as they were read" ||
    fail "the saved book lost an order of the month without data: $(grep -a -c '1134 2035H' "$book") lines name it"
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
book=$home/nodata.qvn
blocks=$home/blocks
# A copy of the book's first single corn futures order moved to March 2035,
# a month the sample data does not hold, and a physical sale of the same
# month on the order's date, each block as the program writes it.
named=$(/usr/bin/python3 - "$home/sample/SampleBook.qvn" "$book" "$blocks" <<'EOF'
import re, sys
text = open(sys.argv[1], "rb").read()
orders = text[text.index(b"<ORDERS-OPTIONS>"):text.index(b"</ORDERS-OPTIONS>")]
single = None
for m in re.finditer(rb"<ORDER>\r\n.*?</ORDER>\r\n", orders, re.S):
    b = m.group(0)
    flags = int(re.search(rb"<ASSOCIATION_FLAGS>(\d+)<", b).group(1))
    if b"<CHART_ID_YEARMON>1134 " in b and b"<SPREAD_ID>" not in b and b"<OCO_ORDER>" not in b and not flags & 0x800:
        single = b
        break
if single is None:
    sys.exit(1)
month = re.search(rb"<CHART_ID_YEARMON>1134 (\w+)<", single).group(1)
futures = single.replace(month, b"2035H")
placed = re.search(rb"<ORDER_DATE>([^<]*)<", single).group(1)
look = (b"<PREF_ORDER_FILL_COLOR>FF0000</PREF_ORDER_FILL_COLOR>\r\n<PREF_ORDER_FILL_COLOR1>A5FF</PREF_ORDER_FILL_COLOR1>\r\n"
        b"<PREF_ORDER_FONT_COLOR>FFFFFF</PREF_ORDER_FONT_COLOR>\r\n<PREF_ORDER_NOFILL_COLOR>0</PREF_ORDER_NOFILL_COLOR>\r\n"
        b"<PREF_ORDER_FONT>Arial,100,700,0,0,0,0</PREF_ORDER_FONT>\r\n<PREF_ORDER_OUTLINT_COLOR>FF0000,0,1</PREF_ORDER_OUTLINT_COLOR>\r\n"
        b"<PREF_ORDER_OUTLINT_COLOR1>A5FF,0,1</PREF_ORDER_OUTLINT_COLOR1>\r\n<PREF_ORDER_SHOW_TEXT>694815</PREF_ORDER_SHOW_TEXT>\r\n")
code = re.search(rb"<CHART_ID>([^<]*)<", futures).group(1)
physical = (b"<ORDER>\r\n<ASSOCIATION_FLAGS>2</ASSOCIATION_FLAGS>\r\n<CHART_ID>" + code + b"</CHART_ID>\r\n"
            b"<CHART_ID_YEARMON>1134 2035H</CHART_ID_YEARMON>\r\n<ORDER_DATE>" + placed + b"</ORDER_DATE>\r\n"
            b"<FILLED_DATE>" + placed + b"</FILLED_DATE>\r\n<ORDER_PRICE>3.900000</ORDER_PRICE>\r\n"
            b"<USER_PRICE>0.000000</USER_PRICE>\r\n<USER_DATE>" + placed + b"</USER_DATE>\r\n"
            b"<FILLED_PRICE>3.900000</FILLED_PRICE>\r\n<BUY_ORDER>0</BUY_ORDER>\r\n<ORDER_QUANTITY>5000</ORDER_QUANTITY>\r\n"
            b"<ORDER_ORIGINAL_QUANTITY>0</ORDER_ORIGINAL_QUANTITY>\r\n<ORDER_TYPE>0</ORDER_TYPE>\r\n"
            b"<DESCRIPTION></DESCRIPTION>\r\n<CANCELLED>0</CANCELLED>\r\n<ORDER_HISTORY>\r\n<ENTRY><DATE>" + placed +
            b"</DATE><AMOUNT>3.900000</AMOUNT><QUANTITY>5000</QUANTITY></ENTRY>\r\n</ORDER_HISTORY>\r\n" + look +
            b"<USER_DESCRIPTION></USER_DESCRIPTION>\r\n<DELIVERY_DATE>1/1/1901</DELIVERY_DATE>\r\n"
            b"<DELIVER_TOFROM></DELIVER_TOFROM>\r\n</ORDER>\r\n")
end = text.index(b"</ORDERS-OPTIONS>\r\n") + len(b"</ORDERS-OPTIONS>\r\n")
book = text[:end - len(b"</ORDERS-OPTIONS>\r\n")] + futures + b"</ORDERS-OPTIONS>\r\n"
book += b"<ORDERS-PHYSICAL>\r\n" + physical + b"</ORDERS-PHYSICAL>\r\n" + text[end:]
open(sys.argv[2], "wb").write(book)
open(sys.argv[3], "wb").write(futures + b"\0" + physical)
quantity = re.search(rb"<ORDER_QUANTITY>(\d+)<", single).group(1).decode()
side = "Buy" if b"<BUY_ORDER>1<" in single else "Sell"
kinds = ["Market", "Stop", "Limit", "Market If Touched", "Market On Close", "Market On Open"]
kind = kinds[int(re.search(rb"<ORDER_TYPE>(\d+)<", single).group(1))]
print(f"{side} {quantity} Corn (Electronic) 2035H Futures {kind}, placed {placed.decode()}")
print(f"Sell 5000 Corn (Electronic) 2035H Physical, placed {placed.decode()}")
EOF

) || { echo "no single corn futures order to copy in the sample book"; exit 1; }
futures=$(sed -n 1p <<<"$named") physical=$(sed -n 2p <<<"$named")
drive_with_accessibility 240 "$xvfb_run" "$0" "$program" "$book" "$futures" "$physical" "$blocks"
echo "orders of a month without data are named in a box and kept by a save"
