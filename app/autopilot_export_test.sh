#!/usr/bin/env bash
# The Autopilot's trade export offers a file name that names the chart's
# contract with its year, on the shipped program under openbox acted on from
# outside only (xdotool's clicks and keys; the controls and the file dialog
# read through the accessibility service): the Autopilot tab clicked puts
# the Autopilot page under the chart, Trades clicked lists the run's trades,
# a right click on the list offers Export Trades, and its file dialog
# proposes "Exported_Trade_Data_" followed by the contract (@C2026H for the
# sample's corn March 2026, where it read "Corn (Electronic) Mar"); Escape
# closes the dialog.
# Usage: autopilot_export_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = "--session" ]; then
  program=$2 book=$3
  source "$here/user_input.sh"
  ok() { echo "ok: $*"; }
  click_middle() { xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) sleep 0.2 click "${1:-1}"; }

  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  activate_main_window || exit 1
  tab_to Autopilot || { fail "the tab row's arrow did not lead to the Autopilot tab"; finish_driving; }
  if ! within 15 showing "toggle button" "Trades"; then
    fail "the Autopilot page under the chart shows no Trades button"
    finish_driving
  fi
  click_middle
  # The trades list: the lower of the page's two lists (the statistics
  # stand above it), between the results bar and the page's buttons.
  trades_list() {
    read_tree
    local box
    box=$(awk -F'|' '/^ *label\|Initial Balance:\|/ { on = 1 } on && /^ *scroll pane\|/ { box = $3 }
                     on && /^ *toggle button\|Graph\|/ { print box; exit }' <<<"$tree")
    [ -n "$box" ] && IFS=, read -r x y w h <<<"$box"
  }
  if ! within 15 trades_list; then
    fail "Trades shows no list of trades"
    finish_driving
  fi
  sleep 1
  click_middle 3
  if within 10 showing "menu item" "Export Trades"; then
    click_middle
  else
    fail "a right click on the trades list offers no Export Trades"
    finish_driving
  fi
  if within 15 showing "(dialog|frame|file chooser)" "Save Trades to file - ?"; then
    ok "Export Trades opens its file dialog"
    # The dialog's name field holds the proposed name.
    proposed() {
      read_tree
      name=$(grep -m1 -oE '^ *text\|Exported_Trade_Data_[^|]*\|' <<<"$tree" | cut -d'|' -f2)
      [ -n "$name" ]
    }
    if within 10 proposed; then
      if [[ "$name" =~ ^Exported_Trade_Data_@C2026H(\.csv)?$ ]]; then ok "the file dialog proposes \"$name\""
      else fail "the file dialog proposes \"$name\", not the contract @C2026H with its year"; fi
    else
      fail "the file dialog shows no proposed name: $(grep -E '^ *text\|' <<<"$tree" | tr '\n' ';')"
    fi
    xdotool key --clearmodifiers Escape
    within 10 eval '! showing "(dialog|frame|file chooser)" "Save Trades to file - ?"' || fail "Escape left the file dialog open"
  else
    fail "Export Trades opened no file dialog"
  fi
  # The list's menu window is still the active one after its dialog
  # closed (the keys go to it, not to the main window): Escape ends it.
  sleep 1
  xdotool key --clearmodifiers Escape
  # Running the Autopilot may have changed the book: quitting saves it.
  finish_driving saving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
drive_with_accessibility 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn"
