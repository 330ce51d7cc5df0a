#!/usr/bin/env bash
# The control panel's fields as a user sees them, on the shipped program
# under openbox, acted on from outside only (xdotool's clicks and keys; the
# tabs, buttons and fields found and read back through the accessibility
# service, testsupport/accessible_tree.py; colours read off the screen,
# app/screen_pixels.py). One start:
#   - the Account tab's table shows its rows' colours: the Accounting Date
#     row's green background and the dark red of a row whose figures are
#     both losses;
#   - the Data tab's ".5" and "1/2" buttons show their labels;
#   - a date typed into the date field of the Data tab's Add Data dialog,
#     and the field left with Tab, reads as typed; typed as digits alone
#     ("07012026") it reads with its slashes;
#   - the font-size lists of the Prefs tab's chart page show their sizes
#     whole ("10" and "7.5", where they showed "1" and "7");
#   - the ledger the Account tab put under the chart is gone once another
#     tab is shown (it stayed drawn over the pages and the chart);
#   - the Autopilot tab at the panel's own width shows its 13 Q-Calc
#     buttons inside the panel, and the Autopilot page under the chart
#     gives its balance graph room.
# Usage: control_panel_fields_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = "--session" ]; then
  program=$2 book=$3
  source "$here/user_input.sh"
  ok() { echo "ok: $*"; }
  click_middle() { xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.2 click 1 sleep 0.5; }
  pixels() { python3 "$here/screen_pixels.py" count "$@"; }

  start_program "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  close_quick_start || exit 1
  # The user gives the main window the whole screen.
  wmctrl -i -r "$main_window" -b add,maximized_vert,maximized_horz
  sleep 1
  activate_main_window || exit 1

  # The Account tab: the statistics table in its colours.
  if within 10 showing "page tab" "Account"; then
    click_middle
    sleep 1
    within 10 showing "page tab" "Account" && tab_x=$x tab_y=$y
    # The tab's page lies below the tab row, the width of the control panel.
    main_box=$(xdotool getwindowgeometry --shell "$main_window")
    eval "$main_box"
    box=("$X" $((tab_y + 30)) 400 400)
    green=$(pixels "${box[@]}" cdedce)
    red=$(pixels "${box[@]}" 960000)
    gain=$(pixels "${box[@]}" 008000)
    if [ "$green" -gt 300 ]; then ok "the Accounting Date row has its green background ($green pixels)"
    else fail "the Account tab's table shows no green row background ($green pixels)"; fi
    # Which rows are losses or gains depends on the sample's prices; a row of
    # either is written in its colour.
    if [ "$red" -gt 10 ] || [ "$gain" -gt 10 ]; then
      ok "rows of losses and gains are written in dark red and green ($red and $gain pixels)"
    else
      fail "the Account tab's table shows neither dark red losses nor green gains ($red and $gain pixels)"
    fi
  else
    fail "no Account tab"
  fi

  # The Data tab: its price-form buttons.
  date_text='[01][0-9]/[0-3][0-9]/[0-9]{4}'
  if tab_to Data; then
    sleep 1
    for label in '\.5' '1/2'; do
      if within 10 showing "toggle button" "$label"; then
        dark=$(pixels $((x + 2)) $((y + 2)) $((w - 4)) $((h - 4)) dark)
        if [ "$dark" -gt 5 ]; then ok "the \"$name\" button shows its label ($dark dark pixels in ${w}x$h)"
        else fail "the \"$name\" button is blank ($dark dark pixels in ${w}x$h)"; fi
      else
        fail "the Data tab shows no \"$label\" button"
      fi
    done
    # The Add Data dialog's date field takes a typed date.
    if within 10 showing "push button" "Add Data"; then
      click_middle
      if within 15 showing "text" "$date_text"; then
        before=$name
        # What is typed replaces the field's text, and Tab leaves the field:
        # true once the field, no longer focused, reads the date expected.
        date_reads() {
          xdotool key --clearmodifiers ctrl+a
          xdotool type --delay 80 "$1"
          xdotool key --clearmodifiers Tab
          _reads() {
            showing "text" "$date_text" && [ "$name" = "$1" ] && ! grep -qE "^ *text\|$1\|.*FOCUSED" <<<"$tree"
          }
          within 5 _reads "$2" && return 0
          read_tree
          fail "the date typed as $1 reads \"$name\" after Tab, not $2; the fields: $(grep -E '^ *text\|' <<<"$tree" | tr '\n' ';')"
          return 1
        }
        click_middle
        date_reads "12/30/2025" "12/30/2025" &&
          ok "the typed date 12/30/2025 stays in the Add Data dialog's field (it read $before)"
        # Typed as digits alone, in the order the field shows month, day and
        # year, a date reads with its slashes; Shift+Tab goes back to the field.
        xdotool key --clearmodifiers shift+Tab
        date_reads "07012026" "07/01/2026" && ok "the date typed as 07012026 reads 07/01/2026 in the Add Data dialog's field"
        xdotool key --clearmodifiers Escape
        within 10 eval '! showing "text" "$date_text"' || fail "Escape left the Add Data dialog open"
      else
        fail "the Add Data button opened no dialog with a date field"
      fi
    else
      fail "the Data tab shows no Add Data button"
    fi
  else
    fail "the tab row's arrow did not lead to the Data tab"
  fi

  # The Prefs tab's chart page: its font-size lists show their sizes whole,
  # each character drawn ("10", not "1").
  if tab_to Prefs; then
    sleep 1
    read_tree
    # The ledger under the chart went with the Account tab.
    if ledger=$(grep -E '^ *toggle button\|(Deposit|Withdraw|Open Positions)\|' <<<"$tree"); then
      fail "the Account tab's ledger is still on the screen over the Prefs tab: $(tr '\n' ';' <<<"$ledger")"
    else
      ok "the ledger is gone from under the chart with the Prefs tab"
    fi
    sizes=$(grep -A1 -E '^ *combo box\|\|' <<<"$tree" | grep -E '^ *text\|[0-9]+(\.[0-9]+)?\|' | head -2)
    [ -n "$sizes" ] || fail "the chart page shows no font-size list"
    while IFS='|' read -r _ size box _; do
      [ -n "$size" ] || continue
      IFS=, read -r x y w h <<<"$box"
      drawn=$(python3 "$here/screen_pixels.py" glyphs "$x" $((y + 4)) "$w" $((h - 8)))
      if [ "$drawn" -ge "${#size}" ]; then ok "the font size \"$size\" shows whole ($drawn characters in $w pixels)"
      else fail "the font size \"$size\" shows $drawn of its ${#size} characters in its $w pixels"; fi
    done <<<"$sizes"
  else
    fail "the tab row's arrow did not lead to the Prefs tab"
  fi

  # The Autopilot tab at the control panel's own width: every control of
  # the page, its 13 Q-Calc buttons among them, lies inside the panel (the
  # buttons lay past its right edge), and the page under the chart leaves
  # its balance graph, under the Graph, Trades and Print buttons, a graph's
  # height.
  if tab_to Autopilot; then
    sleep 1.5
    read_tree
    controls=$(TREE=$tree python3 - <<'PY'
import os, re
lines = os.environ["TREE"].splitlines()
depth = lambda line: len(line) - len(line.lstrip())
tabs = next(l for l in lines if re.match(r"^ *page tab list\|", l))
left, _, width, _ = [int(v) for v in tabs.split("|")[2].split(",")]
start = next(i for i, l in enumerate(lines) if re.match(r"^ *page tab\|Autopilot\|.*SELECTED", l)) + 1
qcalcs, outside = 0, []
for line in lines[start + 1:]:
    if depth(line) <= depth(lines[start]):
        break
    role, name, box = line.strip().split("|")[:3]
    if role in ("panel", "scroll bar"):
        continue
    x, y, w, h = [int(v) for v in box.split(",")]
    qcalcs += name == "Q-Calc"
    if x < left or x + w > left + width:
        outside.append("%s \"%s\" at %d..%d" % (role, name, x, x + w))
print(left, left + width, qcalcs, "; ".join(outside) or "none")
PY
)
    read -r panel_left panel_right count outside <<<"$controls"
    if [ "${count:-0}" -eq 13 ] && [ "$outside" = none ]; then
      ok "the Autopilot tab's controls, 13 Q-Calc buttons among them, lie inside the panel ($panel_left..$panel_right)"
    else
      fail "the Autopilot tab shows ${count:-no} Q-Calc buttons (13 expected) and these controls past the panel's edges ($panel_left..$panel_right): ${outside:-?}"
    fi
    graph=$(TREE=$tree python3 - <<'PY'
import os, re, sys
lines = os.environ["TREE"].splitlines()
def box(line):
    return [int(v) for v in line.split("|")[2].split(",")]
for i, line in enumerate(lines):
    if re.match(r"^ *push button\|Print\|", line):
        depth = len(line) - len(line.lstrip())
        bottom = sum(box(line)[1::2])
        # The graph: a window beside the buttons in the page, below them.
        for other in lines:
            if len(other) - len(other.lstrip()) == depth and other.lstrip().startswith("panel|"):
                x, y, w, h = box(other)
                if y >= bottom:
                    print(w, h)
                    sys.exit()
PY
)
    read -r graph_width graph_height <<<"$graph"
    if [ -n "${graph_height:-}" ] && [ "$graph_height" -ge 120 ]; then
      ok "the balance graph under the page buttons is ${graph_width}x$graph_height"
    else
      fail "the balance graph under the page buttons is ${graph_width:-?}x${graph_height:-?}, expected 120 or more pixels high"
    fi
  else
    fail "the tab row's arrow did not lead to the Autopilot tab"
  fi
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
make_test_home "$data"
command -v dbus-run-session >/dev/null && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "dbus-run-session or python3-pyatspi is missing (bash scripts/install-deps --tests)"; exit 1; }
for tool in xdotool wmctrl; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (bash scripts/install-deps --tests)"; exit 1; }
done
run_in_test_home_wm 150 "$xvfb_run" -- dbus-run-session -- bash "$0" --session "$program" "$home/sample/SampleBook.qvn"
grep -v -e '^dbus-daemon' -e 'Gtk-WARNING' -e 'Gtk-CRITICAL' -e 'Atk-CRITICAL' -e 'GLib-GObject-CRITICAL' -e '^$' \
  -e 'Unrecognized accel key' -e 'SpiRegistry daemon' <<<"$out"
[ "$code" -eq 0 ] || { echo "the control panel's fields did not pass (exit code $code)"; exit 1; }
echo "the control panel's fields show and take what they should"
