#!/usr/bin/env bash
# The chart and the Autopilot page share the window so that both can be
# read, at any size and whichever tabs were chosen before: the test program
# on the sample book under openbox, acted on from outside. Each time the
# frame settles with other heights the run writes the heights of the chart
# window's price area and indicator panel, of the lower pane, of its results
# bar (how much of it the page shows, and all of it) and of its balance graph
# (PaneHeightsProbe). The control panel's tabs are clicked as a user clicks
# them: Autopilot, Charts, Autopilot again, Account, Autopilot again. Each
# time the Autopilot page shows, its results bar is whole, the graph and the
# chart's price area keep their least heights, and the sizes are those of
# the first time. On a 1024x700 display the window keeps its first size; on
# the 1280x1024 display the window at its first size is then maximized (the
# chart and the page both grow, the chart above stays the taller) and
# restored (the sizes of before).
# Usage: lower_pane_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--session" ]; then
  program=$2 book=$3 log=$4 size=$5
  source "$here/user_input.sh"
  seen=0
  # await_panes <what> <hidden|autopilot|ledger> [<client size>|!<client size>]:
  # waits up to 30 s for a report since the last one taken with the lower
  # pane out of sight, showing the Autopilot page or showing the ledger (and
  # the frame's client of that size, or of another), then until the frame
  # holds still for a second; the client size in $client, the heights in
  # $chart $price $panel $lower $bar $bar_whole $graph.
  await_panes() {
    local line _ quiet=0 count
    for _ in $(seq 150); do
      line=$(grep '^panes at ' "$log" | tail -n +$((seen > 0 ? seen : 1)) | tail -n 1)
      count=$(grep -c '^panes at ' "$log")
      if _panes_are "$line" "$2" "${3:-}"; then
        # Settled: no other report for a second.
        if [ "$count" = "$quiet" ]; then
          seen=$count
          echo "$1: $line"
          return 0
        fi
        quiet=$count
        sleep 1
        continue
      fi
      quiet=0
      sleep 0.2
    done
    fail "$1: no report with the lower pane $2 ${3:+at $3 }(last: $(grep '^panes at ' "$log" | tail -n 1))"
    return 1
  }
  _panes_are() {
    client=${1#panes at }; client=${client%%:*}
    if [ -n "$3" ]; then
      if [ "${3#!}" != "$3" ]; then [ "$client" != "${3#!}" ] || return 1
      else [ "$client" = "$3" ] || return 1; fi
    fi
    [[ "$1" =~ chart\ ([0-9]+)\ \(price\ area\ ([0-9]+),\ panel\ ([0-9]+)\),\ lower\ pane\ ([0-9]+)\ \(results\ bar\ ([0-9]+)\ of\ ([0-9]+),\ graph\ ([0-9]+)\) ]] || return 1
    chart=${BASH_REMATCH[1]} price=${BASH_REMATCH[2]} panel=${BASH_REMATCH[3]}
    lower=${BASH_REMATCH[4]} bar=${BASH_REMATCH[5]} bar_whole=${BASH_REMATCH[6]} graph=${BASH_REMATCH[7]}
    case $2 in
      hidden) [ "$lower" -eq 0 ] ;;
      autopilot) [ "$lower" -gt 0 ] && [ "$bar_whole" -gt 0 ] ;;
      ledger) [ "$lower" -gt 0 ] && [ "$bar_whole" -eq 0 ] ;;
    esac
  }
  # tab <name> <keys>: a click on the control panel's tab of that name, where
  # the desktop's accessibility service says it is; when the tab strip is too
  # narrow to show it, a click on the first tab in sight and the keys ("End",
  # "Home Right") that go on to it.
  tab() {
    if within 3 shown "page tab" "$1"; then
      IFS=, read -r x y w h <<<"$(cut -d'|' -f3 <<<"$line")"
      xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 1
      return 0
    fi
    line=$(grep -m1 -E '^ *page tab\|' <<<"$tree")
    [ -n "$line" ] || { fail "no tab of the control panel is shown"; return 1; }
    IFS=, read -r x y w h <<<"$(cut -d'|' -f3 <<<"$line")"
    xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 1
    sleep 0.5
    xdotool key --clearmodifiers $2
  }
  # readable <what> <least price area> <least graph>: the Autopilot page as
  # the last report shows it.
  readable() {
    [ "$price" -ge "$2" ] || fail "$1: the chart's price area is $price pixels high (its panel $panel), less than $2"
    [ "$bar" -gt 0 ] && [ "$bar" -eq "$bar_whole" ] ||
      fail "$1: the page shows $bar of its results bar's $bar_whole pixels"
    [ "$graph" -ge "$3" ] || fail "$1: the Autopilot graph is $graph pixels high, less than $3"
  }
  # autopilot <what> <least price area> <least graph>: the Autopilot tab
  # clicked; the page readable, with the sizes of the first time.
  autopilot() {
    tab Autopilot End || return 1
    await_panes "$1" autopilot || return 1
    readable "$1" "$2" "$3"
    if [ -z "${first:-}" ]; then
      first="$chart $price $lower $bar $graph"
    else
      [ "$chart $price $lower $bar $graph" = "$first" ] ||
        fail "$1: chart, price area, lower pane, results bar and graph are $chart $price $lower $bar $graph high, the first time $first"
    fi
  }
  start_program bash -c 'ORVA_WINDOW_STEPS=pane-heights exec "$0" "$@" >>"'"$log"'" 2>&1' "$program" /IGNORE_CSIDL_COMMON_APPDATA "$book" || exit 1
  activate_main_window || exit 1
  await_panes "at the start" hidden
  # The least heights the program keeps are 100 pixels for the price area
  # and for the graph; a 1024x700 screen is too low for both rows at their
  # least, which then share the window in proportion.
  if [ "$size" = small ]; then least_price=90 least_graph=90; else least_price=100 least_graph=100; fi
  autopilot "the Autopilot tab" $least_price $least_graph
  tab Charts Home && await_panes "the Charts tab" hidden
  autopilot "the Autopilot tab again" $least_price $least_graph
  tab Account "Home Right" && await_panes "the Account tab" ledger
  autopilot "the Autopilot tab after the Account tab" $least_price $least_graph
  if [ "$size" != small ]; then
    before="$chart $price $lower $bar $graph" first_client=$client
    wmctrl -i -r "$main_window" -b add,maximized_vert,maximized_horz
    if await_panes "maximized" autopilot "!$first_client"; then
      readable "maximized" $least_price $least_graph
      read -r b_chart b_price b_lower _ b_graph <<<"$before"
      [ "$chart" -gt "$b_chart" ] && [ "$lower" -gt "$b_lower" ] ||
        fail "maximized the chart ($b_chart -> $chart) and the lower pane ($b_lower -> $lower) do not both grow"
      [ "$chart" -gt "$lower" ] || fail "maximized the chart ($chart high) is not taller than the lower pane ($lower)"
    fi
    wmctrl -i -r "$main_window" -b remove,maximized_vert,maximized_horz
    if await_panes "restored" autopilot "$first_client"; then
      [ "$chart $price $lower $bar $graph" = "$before" ] ||
        fail "restored, chart, price area, lower pane, results bar and graph are $chart $price $lower $bar $graph high, before $before"
    fi
  fi
  finish_driving
fi

xvfb_run=$1 program=$2 data=$3
source "$here/test_home.sh"
for screen in 1024x700:small 1280x1024:default; do
  make_test_home "$data"
  test_screen=${screen%%:*}
  echo "--- on a ${test_screen} display"
  drive_with_accessibility 150 "$xvfb_run" "$0" "$program" "$home/sample/SampleBook.qvn" "$home/panes.log" "${screen##*:}" || exit 1
  rm -rf "$home"; home=
done
echo "the chart and the Autopilot page both readable at 1024x700 and at the first size, maximized and restored, whichever tab came before"
