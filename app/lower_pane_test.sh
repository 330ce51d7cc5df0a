#!/usr/bin/env bash
# The chart and the Autopilot pane share the window so that both can be read,
# at any size and whichever tabs were chosen before, on the test program
# under openbox acted on from outside: the run writes the heights of the
# chart window's price area and indicator panel and of the lower pane and
# its balance graph each time they settle (PaneHeightsProbe). On a 1024x700
# display the Autopilot tab is chosen with the keys (a click on the Charts
# tab, then End), left for the Charts tab and chosen again, and chosen after
# the Account tab: each time the price area and the graph keep a readable
# height, the same each time. On a 1600x1000 display the window maximized
# shows the lower pane as a share of it: the chart above it taller than the
# pane, the graph at its full least height.
# Usage: lower_pane_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--session" ]; then
  program=$2 book=$3 log=$4 size=$5
  source "$here/user_input.sh"
  seen=0
  # await_panes <what> <lower pane shown 0|1>: the next report with the lower
  # pane shown or not; its heights in $chart $price $panel $lower $graph.
  await_panes() {
    local line _
    for _ in $(seq 100); do
      line=$(grep '^panes at ' "$log" | tail -n +$((seen + 1)) | tail -n 1)
      if [[ "$line" =~ chart\ ([0-9]+)\ \(price\ area\ ([0-9]+),\ panel\ ([0-9]+)\),\ lower\ pane\ ([0-9]+)\ \(graph\ ([0-9]+)\) ]]; then
        chart=${BASH_REMATCH[1]} price=${BASH_REMATCH[2]} panel=${BASH_REMATCH[3]}
        lower=${BASH_REMATCH[4]} graph=${BASH_REMATCH[5]}
        if { [ "$2" = 1 ] && [ "$lower" -gt 0 ]; } || { [ "$2" = 0 ] && [ "$lower" -eq 0 ]; }; then
          seen=$(grep -c '^panes at ' "$log")
          echo "$1: $line"
          return 0
        fi
      fi
      sleep 0.2
    done
    fail "$1: no report with the lower pane $( [ "$2" = 1 ] && echo shown || echo hidden) (last: $(grep '^panes at ' "$log" | tail -n 1))"
    return 1
  }
  tab() {  # tab <name>: a click on the control panel's tab of that name
    within 10 shown "page tab" "$1" || { fail "no tab \"$1\" is shown"; return 1; }
    IFS=, read -r x y w h <<<"$(cut -d'|' -f3 <<<"$line")"
    xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 1
  }
  # readable <what> <least price area> <least graph>
  readable() {
    [ "$price" -ge "$2" ] || fail "$1: the chart's price area is $price pixels high (its panel $panel), less than $2"
    [ "$graph" -ge "$3" ] || fail "$1: the Autopilot graph is $graph pixels high, less than $3"
  }
  start_program bash -c 'ORVA_WINDOW_STEPS=pane-heights exec "$0" "$@" >>"'"$log"'" 2>&1' "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  activate_main_window || exit 1
  if [ "$size" = small ]; then
    await_panes "at the start" 0
    tab Charts && xdotool key --clearmodifiers End
    if await_panes "the Autopilot tab" 1; then
      readable "the Autopilot tab at 1024x700" 70 80
      first="$price $graph"
    fi
    xdotool key --clearmodifiers Home
    await_panes "back on the Charts tab" 0
    xdotool key --clearmodifiers End
    if await_panes "the Autopilot tab again" 1; then
      readable "the Autopilot tab chosen again" 70 80
      [ "$price $graph" = "${first:-}" ] || fail "chosen again the price area and graph are $price and $graph high, before ${first:-none}"
    fi
    xdotool key --clearmodifiers Home Right
    await_panes "the Account tab" 1
    xdotool key --clearmodifiers End
    if await_panes "the Autopilot tab after the Account tab" 1; then
      readable "the Autopilot tab after the Account tab" 70 80
      [ "$price $graph" = "${first:-}" ] || fail "after the Account tab the price area and graph are $price and $graph high, before ${first:-none}"
    fi
  else
    wmctrl -i -r "$main_window" -b add,maximized_vert,maximized_horz
    sleep 1
    tab Charts && xdotool key --clearmodifiers End
    if await_panes "the Autopilot tab maximized" 1; then
      readable "the Autopilot tab maximized" 250 140
      [ "$chart" -gt "$lower" ] || fail "maximized the chart ($chart high) is not taller than the lower pane ($lower)"
    fi
  fi
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
for screen in 1024x700:small 1600x1000:maximized; do
  make_test_home "$data"
  test_screen=${screen%%:*}
  echo "--- on a ${test_screen} display"
  drive_with_accessibility 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn" "$home/panes.log" "${screen##*:}" || exit 1
  rm -rf "$home"; home=
done
echo "the chart and the Autopilot pane both readable at 1024x700 and maximized, whichever tab came before"
