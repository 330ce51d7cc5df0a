#!/usr/bin/env bash
# A book whose account is in a margin call on its current chart's bar, opened
# from the command line of the shipped program: the "Margin Call..." question
# comes once the main window is on the screen, over it (inside its rectangle,
# about centred on it), on top and focused, never over the splash before the
# main window exists. Return on its "Make A Deposit..." and Return in the
# deposit dialog (which offers the call's amount) book the deposit: the book
# saved with Ctrl+S holds one transaction more.
# Usage: open_margin_call_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(dirname "$0")
if [ "${1:-}" = "--drive" ]; then
  program=$2 book=$3
  source "$here/user_input.sh"
  "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" &
  program_pid=$!
  call=
  for _ in $(seq 900); do
    call=$(shown_window "^Margin Call\.\.\.$")
    [ -n "$call" ] && break
    kill -0 "$program_pid" 2>/dev/null || { echo "the program ended before it asked"; exit 1; }
    sleep 0.1
  done
  [ -n "$call" ] || { fail "no \"Margin Call...\" question within 90 s of the start"; kill "$program_pid"; exit 1; }
  echo "ok: the book's margin call is asked at the start"
  if main_window_shown; then
    # The question is the active window and stays so once the window manager is done.
    within 10 bash -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = $call ]" ||
      fail "the margin call is not the active window (active: $(active_title))"
    eval "$(xdotool getwindowgeometry --shell "$main_window" | sed 's/^/M/')"
    eval "$(xdotool getwindowgeometry --shell "$call" | sed 's/^/C/')"
    echo "main window ${MWIDTH}x${MHEIGHT}+${MX}+${MY}, margin call ${CWIDTH}x${CHEIGHT}+${CX}+${CY}"
    if [ "$CX" -ge "$MX" ] && [ "$CY" -ge "$MY" ] && [ $((CX + CWIDTH)) -le $((MX + MWIDTH)) ] &&
       [ $((CY + CHEIGHT)) -le $((MY + MHEIGHT)) ]; then
      echo "ok: the margin call lies inside the main window"
    else
      fail "the margin call is not inside the main window"
    fi
    dx=$(((CX + CWIDTH / 2) - (MX + MWIDTH / 2))) dy=$(((CY + CHEIGHT / 2) - (MY + MHEIGHT / 2)))
    [ "${dx#-}" -le 40 ] && [ "${dy#-}" -le 40 ] || fail "the margin call is off the main window's centre by ${dx},${dy}"
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING)
    top=$(printf '%d' "$(sed 's/.*, //; s/.*# //' <<<"$stacking")")
    [ "$top" = "$call" ] || fail "the margin call is not on top ($stacking)"
  else
    fail "the margin call was asked before the main window was shown"
  fi
  before=$(grep -c "<TRANSACTION>" "$book")
  xdotool windowactivate --sync "$call" >/dev/null 2>&1
  xdotool key --clearmodifiers Return
  if wait_for_window "Deposit" 20; then
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key --clearmodifiers Return
  else
    fail "Make A Deposit... opened no deposit dialog"
  fi
  for _ in $(seq 100); do window_shown "Margin Call..." || break; sleep 0.1; done
  window_shown "Margin Call..." && fail "the deposit left the margin call open"
  [ -n "${main_window:-}" ] || main_window_shown
  close_quick_start || true
  save_book "$book" || exit 1
  after=$(grep -c "<TRANSACTION>" "$book")
  if [ "$after" = $((before + 1)) ]; then
    echo "ok: the deposit asked for by the margin call is booked"
  else
    fail "the book holds $after transactions after the deposit, $before before"
  fi
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
book="$home/sample/SampleBook.qvn"
# The current chart's bought order trades 50 times as many contracts, more
# than the account's margin holds, and its protective stop is taken out: the
# big position is still open on the last bar, where the chart opens, and the
# account is in a margin call there.
bought=$(awk '/<CURRENT_CHART \/>/ { current = 1 }
              current && /<CONTRACT>/ { gsub(/<[^>]*>|\r/, ""); split($0, c, " "); print "C" c[2] c[3]; exit }' "$book")
awk -v chart="$bought" '
    /<ORDER>/ { block = ""; inside = 1 }
    inside { block = block $0 "\n"
             if ($0 ~ /<CHART_ID>/) { id = $0; gsub(/<[^>]*>|\r/, "", id) }
             if ($0 ~ /<BUY_ORDER>0/) sold = 1
             if ($0 ~ /<\/ORDER>/) { inside = 0; if (!(id == chart && sold)) printf "%s", block; id = ""; sold = 0 }
             next }
    { print }' "$book" | awk -v chart="$bought" '
    /<ORDER>/ { scaled = 0 }
    /<CHART_ID>/ { id = $0; gsub(/<[^>]*>|\r/, "", id); scaled = id == chart }
    scaled && /<(ORDER_QUANTITY|ORDER_ORIGINAL_QUANTITY)>/ { match($0, /[0-9]+/); $0 = substr($0, 1, RSTART - 1) (substr($0, RSTART, RLENGTH) * 50) substr($0, RSTART + RLENGTH) }
    scaled && /<ENTRY>/ { match($0, /<QUANTITY>[0-9]+/); q = substr($0, RSTART + 10, RLENGTH - 10) * 50
                          $0 = substr($0, 1, RSTART + 9) q substr($0, RSTART + RLENGTH) }
    { print }' >"$book.new" && mv "$book.new" "$book"
drive_in_test_home 150 "$xvfb_run" "$0" "$program" "$book"
echo "a margin call found while a book opens is asked over the shown main window, and its deposit is booked"
