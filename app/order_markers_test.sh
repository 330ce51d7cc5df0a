#!/usr/bin/env bash
# The order markers of the real program under openbox, on a private virtual display and a
# private home with a copy of the sample data. The program opens the sample
# book and steps it back a day, where the account's protective stop waits:
# its marker must stand at the stop's bar and price (the marker's pen shows
# there and goes when the View menu hides the positions). The marker is then
# dragged below the close with the mouse: the stop moves to the current bar at
# the new price, and the book autosaved every second must hold the moved
# stop. Then a click selects the marker, which shows its page in the
# Preferences tab with the stop's look; a colour picked there repaints the
# marker in it; the marker's right-click menu's Edit Order opens the stop's
# order dialog (cancelled); and the Delete key removes the stop:
# the next autosave must no longer hold it, with the rest of the account kept.
# Then the call position's marker: at its strike, its page shown by a click,
# and one contract exercised from its right-click menu's Exercise; the chart's
# right-click "Play To" on a bar before the call was bought then shows no
# marker of a held option and the Account tab as of that bar.
# Every action comes through the X server, as a user's mouse and keys.
# Usage: order_markers_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
book=$home/sample/SampleBook.qvn
go=$home/delete-now

fail() {
  echo "FAILED: $*"
  [ -n "${started:-}" ] && for p in $(descendants "$started"); do
    [ "$(ps -o comm= -p "$p" 2>/dev/null)" = "QVN5" ] && kill -KILL "$p"
  done
  [ -f "$home/run.log" ] && grep -v '^ *#\|^$' "$home/run.log" | grep -v 'Gtk-CRITICAL' | grep -m 30 '^marker drive\|^dialog input\|rror'
  exit 1
}

# The ORDER_PRICE of the top-level order described "Protective stop" in book $1 (empty when none).
stop_price() {
  tr -d '\r' <"$1" | awk '
    function value(tag,   s) { s = block; if (!match(s, "<" tag ">[^<]*")) return ""; return substr(s, RSTART + length(tag) + 2, RLENGTH - length(tag) - 2) }
    /^<ORDER>/ { depth++; if (depth == 1) block = "" }
    depth == 1 { block = block $0 "\n" }
    /^<\/ORDER>/ {
      if (depth == 1 && value("DESCRIPTION") == "Protective stop") print value("ORDER_PRICE")
      depth--
    }'
}

[ -n "$(stop_price "$book")" ] || fail "the sample book holds no protective stop"
env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" GSETTINGS_BACKEND=memory \
    ORVA_INSTALL_FILE="$home/install.ini" ORVA_MARKER_DRIVE="$go" ORVA_AUTOSAVE_SECONDS=1 \
    timeout 170 "$xvfb_run" -a -s "-screen 0 1280x1024x24 -dpi 96 $no_gl" \
    bash "$(dirname "$0")/with_window_manager.sh" "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" >"$home/run.log" 2>&1 &
started=$!

for _ in $(seq 1 240); do
  grep -q '^marker drive \(waiting\|ended\|passed\)' "$home/run.log" && break
  kill -0 "$started" 2>/dev/null || break
  sleep 0.5
done
grep -q '^marker drive waiting' "$home/run.log" || fail "the program did not place and drag the stop's marker"
for step in "the stop's marker stands at its bar and price" \
            "dragging the marker moves the stop to the current bar at the new price"; do
  grep -q "^marker drive ok: $step" "$home/run.log" || fail "missing step: $step"
done
moved=$(sed -n 's/^marker drive moved the stop to ORDER_PRICE \(.*\)$/\1/p' "$home/run.log")
[ -n "$moved" ] || fail "the program did not report the stop's new price"
touch "$home/moved.mark"
await_autosave_after "$home/moved.mark" "$home/moved.qvn" "$started" || fail "no book was autosaved after the drag"
saved=$(stop_price "$home/moved.qvn")
echo "the stop's price: $(stop_price "$book") in the sample book, $saved autosaved after the drag to $moved"
[ "$saved" = "$moved" ] || fail "the autosaved book holds the stop at $saved, not at the dragged $moved"

touch "$go"
for _ in $(seq 1 240); do
  grep -q '^marker drive \(passed\|ended\)' "$home/run.log" && break
  kill -0 "$started" 2>/dev/null || break
  sleep 0.5
done
for step in "selecting the stop's marker shows the futures order page with the stop's look" \
            "a colour picked on the page repaints the stop's marker in it" \
            "Edit Order on the stop's marker opens its order dialog" \
            "the call's marker stands at its strike" \
            "selecting the call's marker shows the option page of a call" \
            "Exercise on the call's marker exercises through the exercise dialog" \
            "played to a bar before the call was bought, nothing shows it held"; do
  grep -q "^marker drive ok: $step" "$home/run.log" || fail "missing step: $step"
done
grep -q '^marker drive passed' "$home/run.log" || fail "the marker drive did not pass"
touch "$home/deleted.mark"
await_autosave_after "$home/deleted.mark" "$home/deleted.qvn" "$started" || fail "no book was autosaved after the Delete"
for p in $(descendants "$started"); do
  [ "$(ps -o comm= -p "$p" 2>/dev/null)" = "QVN5" ] && kill -KILL "$p"
done
wait "$started" 2>/dev/null
grep '^marker drive' "$home/run.log"
[ -z "$(stop_price "$home/deleted.qvn")" ] || fail "the autosaved book still holds the deleted stop"
for kept in '<AMOUNT>50000.000000</AMOUNT>' '<OPTIONS_DESCRIPTION>Call on the March corn</OPTIONS_DESCRIPTION>'; do
  grep -qF "$kept" "$home/deleted.qvn" || fail "the autosaved account lost $kept"
done
echo "the stop's marker stood at its price, moved the stop when dragged and deleted it with the Delete key"
