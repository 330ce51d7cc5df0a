#!/usr/bin/env bash
# The program as shipped, on a private virtual display with a window manager
# and a private home whose symbol database holds a discontinued symbol (a
# copy of the S&P 500's symbol file, its id changed to a discontinued one),
# acted on from outside only. Once the main window is up the program asks
# "Delete Discontinued Contracts?", active; Enter (its OK) removes the
# symbol's file, and the Commodity Chooser follows so that the user chooses
# the commodities to keep: read through the desktop's accessibility service,
# it lists the S&P 500 once, no longer with its removed copy; Enter closes it.
# Usage: discontinued_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(dirname "$0")
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3
  source "$here/user_input.sh"
  question="Delete Discontinued Contracts?"
  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  if await_window 30 "$question"; then
    close_window Return
  else
    fail "the program did not ask to delete the discontinued contracts"
  fi
  if await_window 30 "Commodity Chooser"; then
    lists_symbols() { read_tree; grep -q '^ *table cell|ES|' <<<"$tree"; }
    if within 10 lists_symbols; then
      listed=$(grep -c '^ *table cell|S&P 500 (Electronic)|' <<<"$tree")
      [ "$listed" = 1 ] || fail "the Commodity Chooser lists the S&P 500 $listed times, not once without its removed copy"
    else
      fail "the Commodity Chooser lists no symbols: $tree"
    fi
    close_window Return
  else
    fail "the Commodity Chooser did not follow the question's OK"
  fi
  within 5 window_shown "Quorvane Commodities & Futures: Quick Start" && { close_quick_start || fail "Quick Start"; }
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
home_with_sample_book "$data"
db=$home/sample/VSIDB
discontinued=1123
[ -f "$db/1144.sym" ] || { echo "no symbol file 1144.sym in the sample data"; exit 1; }
# The symbol file names its id after its 23-byte signature, at byte 115.
python3 - "$db/1144.sym" "$db/$discontinued.sym" "$discontinued" <<'PY' || exit 1
import struct, sys
source, target, new_id = sys.argv[1], sys.argv[2], int(sys.argv[3])
data = bytearray(open(source, "rb").read())
assert struct.unpack_from("<i", data, 115)[0] == 1144, "the symbol file does not name its id where expected"
struct.pack_into("<i", data, 115, new_id)
open(target, "wb").write(bytes(data))
PY
run_in_test_home_wm 120 "$xvfb_run" -- dbus-run-session -- bash "$0" --drive "$program" "$home/sample/SampleBook.qvn"
grep -v -e '^dbus-daemon' -e 'Gtk-WARNING' -e 'Gtk-CRITICAL' -e 'Atk-CRITICAL' -e '^$' -e 'SpiRegistry daemon' <<<"$out"
fail() {
  echo "FAILED: $*"
  exit 1
}
[ "$code" -eq 0 ] || fail "the driver failed ($code)"
[ ! -e "$db/$discontinued.sym" ] || fail "the discontinued symbol's file is still in the database"
[ -f "$db/1144.sym" ] || fail "the symbol file of a current symbol was removed"
echo "the discontinued contracts were removed and the Commodity Chooser followed"
