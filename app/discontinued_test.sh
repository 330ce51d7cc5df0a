#!/usr/bin/env bash
# Starts the real program on a private virtual display and a private home
# whose symbol database holds a discontinued symbol (a copy of a sample
# symbol's file, its id changed to a discontinued one). At start the program asks "Delete
# Discontinued Contracts?"; OK removes the symbol's file, and the Commodity
# Chooser follows so that the user chooses the commodities to keep; it no
# longer offers the removed symbol.
# Usage: discontinued_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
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
run_in_test_home 90 "$xvfb_run" ORVA_CAPTURE_FILE="$home/chart.png" ORVA_DRIVE_DISCONTINUED=1 -- \
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
echo "$out"
fail() {
  echo "FAILED: $*"
  exit 1
}
[ "$code" -eq 0 ] || fail "the program exited with $code"
line_of() { grep -n -m1 -F -- "$1" <<<"$out" | cut -d: -f1; }
[ -n "$(line_of 'discontinued contracts held: 1')" ] || fail "the database did not hold the discontinued symbol"
shown=$(line_of 'discontinued question "Delete Discontinued Contracts?" shown: 1')
chooser=$(line_of 'commodity chooser: ')
asked=$(line_of 'discontinued question asked: 1; discontinued contracts held after it: 0')
[ -n "$shown" ] || fail "the question about discontinued contracts was not shown"
[ -n "$asked" ] || fail "OK did not remove the discontinued contracts"
[ -n "$chooser" ] && [ "$chooser" -gt "$shown" ] && [ "$chooser" -lt "$asked" ] ||
  fail "the Commodity Chooser did not follow the question's OK"
offered=$(sed -n "${chooser}p" <<<"$out")
grep -qw -- 1144 <<<"$offered" || fail "the chooser does not offer the sample's symbols: $offered"
grep -qw -- "$discontinued" <<<"$offered" && fail "the chooser still offers the removed symbol: $offered"
[ ! -e "$db/$discontinued.sym" ] || fail "the discontinued symbol's file is still in the database"
[ -f "$db/1144.sym" ] || fail "the symbol file of a current symbol was removed"
echo "the discontinued contracts were removed and the Commodity Chooser followed"
