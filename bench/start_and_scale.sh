#!/usr/bin/env bash
# The program's start and its scale as a user meets them, measured on the
# real program under a virtual display with the openbox window manager (as
# the real-program tests run it), each start on a private home with a fresh
# copy of its data folder:
#   sample  the sample book: from the program's start to its main window
#           shown and to the chart's bars on the screen, and the peak
#           resident size once it has settled;
#   charts  the same for a book of 200 charts over the sample data;
#   long    the same for a chart of 50,000 daily bars (a data folder of its
#           own), then its scroll and zoom steps: Ctrl+Left and Left with
#           keys, Bars Narrower and Bars Wider with clicks on their toolbar
#           buttons, each timed until the chart's pixels change;
#   steps   the same steps on the sample book's chart, beside the long ones.
# Each figure is the median of the runs (5 unless --runs says otherwise).
# With a second build folder (the tree compared, built the same way) both
# programs run in turns in the same run and their figures print side by
# side. The books and the long chart's data are written by the first build's
# orva_bench_books.
#
# Usage: bash bench/start_and_scale.sh [--runs N] [--only sample,charts,long,steps] <build> [<build compared>]
#   <build>: a build folder of the release preset ("build"), holding
#   app/QVN5, sampledata/data and bench/orva_bench_books.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=5
only=sample,charts,long,steps
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || [ $# -eq 2 ] || { sed -n '2,24p' "$0"; exit 2; }
builds=()
for b in "$@"; do
  b=$(cd "$b" && pwd) || exit 2
  for f in app/QVN5 sampledata/data/SampleBook.qvn; do
    [ -e "$b/$f" ] || { echo "no $f in $b (cmake --preset release && cmake --build --preset release)"; exit 2; }
  done
  builds+=("$b")
done
writer=${builds[0]}/bench/orva_bench_books
[ -x "$writer" ] || { echo "no $writer (the benchmarks' build: ORVA_BUILD_BENCH=ON)"; exit 2; }
for tool in xvfb-run openbox xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (bash scripts/install-deps --tests)"; exit 2; }
done

source "$here/../app/test_home.sh"
work=$(mktemp -d)
trap 'rm -rf "$work" ${home:+"$home"}' EXIT
sample=${builds[0]}/sampledata/data
# The 200 charts' book is written into a copy of the sample data (the book
# opens from the data folder, as the sample book does).
charts_data=$work/charts
cp -r "$sample" "$charts_data"
"$writer" charts "$charts_data" "$charts_data/Book200.qvn" 200 >/dev/null 2>&1 || { echo "the book of 200 charts was not written"; exit 1; }
long_data=$work/long
"$writer" long "$long_data" "$long_data/Long.qvn" 50000 >/dev/null 2>&1 || { echo "the chart of 50,000 bars was not written"; exit 1; }

# one_run <program> <data folder> <book name> [steps]: the driver's lines, in $out.
one_run() {
  make_test_home "$2"
  run_in_test_home_wm 300 xvfb-run -- python3 "$here/screen_watch.py" "$1" "$home/sample/$3" ${4:-}
  rm -rf "$home"
  home=
  [ "$code" -eq 0 ] || { echo "the run of $1 on $3 failed (exit code $code):"; echo "$out" | grep -v -e '^$' | tail -5; return 1; }
}

# median <numbers...>
median() { printf '%s\n' "$@" | grep -v '^-$' | sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A figures  # "<build index> <scenario> <figure>" -> the values of every run
record() {
  local key=$1 line name
  while IFS= read -r line; do
    name=${line%% *}
    case $name in mapped | painted | peak | scroll | step | narrower | wider)
      figures["$key $name"]+=" ${line#* }" ;;
    esac
  done <<<"$out"
}

scenario() {
  local name=$1 data=$2 book=$3 steps=${4:-} i b order
  for i in $(seq "$runs"); do
    # The programs take turns, the first one first in odd runs.
    order=$(seq 0 $((${#builds[@]} - 1)))
    [ $((i % 2)) -eq 0 ] && order=$(tac <<<"$order")
    for b in $order; do
      one_run "${builds[$b]}/app/QVN5" "$data" "$book" "$steps" || exit 1
      record "$b $name"
    done
  done
}

report() {
  local name=$1 figure unit b values
  shift
  for figure in "$@"; do
    case $figure in peak) unit=MB ;; *) unit=ms ;; esac
    printf '%-8s %-9s' "$name" "$figure"
    for b in "${!builds[@]}"; do
      values=${figures["$b $name $figure"]:-}
      # shellcheck disable=SC2086
      local m; m=$(median $values)
      [ "$unit" = MB ] && [ "$m" != - ] && m=$(awk -v k="$m" 'BEGIN { printf "%.1f", k / 1024 }')
      printf ' %12s %s' "$m" "$unit"
    done
    echo
  done
}

echo "start_and_scale: $runs runs; load: $(uptime | sed 's/.*load average/load average/')"
for b in "${!builds[@]}"; do echo "  program $((b + 1)): ${builds[$b]}/app/QVN5 ($(git -C "${builds[$b]}/.." log -1 --format=%h 2>/dev/null || echo '?'))"; done
[[ ,$only, == *,sample,* ]] && scenario sample "$sample" SampleBook.qvn
[[ ,$only, == *,charts,* ]] && scenario charts "$charts_data" Book200.qvn
[[ ,$only, == *,long,* ]] && scenario long "$long_data" Long.qvn steps
[[ ,$only, == *,steps,* ]] && scenario steps "$sample" SampleBook.qvn steps
echo "load at the end: $(uptime | sed 's/.*load average/load average/')"
printf '%-18s' "median of $runs"
for b in "${!builds[@]}"; do printf ' %15s' "program $((b + 1))"; done
echo
[[ ,$only, == *,sample,* ]] && report sample mapped painted peak
[[ ,$only, == *,charts,* ]] && report charts mapped painted peak
[[ ,$only, == *,long,* ]] && report long mapped painted peak scroll step narrower wider
[[ ,$only, == *,steps,* ]] && report steps scroll step narrower wider
exit 0
