# Sourced by the tests that start the real program: a private home with its
# own settings, state and cache folders and a private copy of the sample data
# folder named as the data folder by the installation values, so that the
# program never touches the user's own files.
#
# make_test_home <sample data folder>: sets $home (removed on exit) and writes
#   $home/install.ini naming $home/sample as the data folder.
# run_in_test_home <seconds> <xvfb-run> <NAME=value...> -- <program> <args...>:
#   runs the program on a private virtual display inside that home; its output
#   is in $out and its exit code in $code. GSettings keeps its values in
#   memory (no dconf service on a bare virtual display).
# run_in_test_home_wm: the same with the openbox window manager on the display.
# autosaved_books: the autosave files of the home that hold a book (not a
#   slot's placeholder). descendants <pid>: every process below it.
#
# Sanitizer reports of every program the test starts go to files of a private
# folder instead of the program's output, with each frame as module and
# offset: the symbolizer then starts only for a report, not at every exit of
# the program (the toolkit's leaks are suppressed by their module's name,
# which needs no symbolizer), which costs each start about a third of a
# CPU-second. When the test ends, each report that holds an error or a
# warning is printed with its frames symbolized, and an error reported by any
# of its programs, even one killed afterwards, fails the test.
# finish_test [<exit code>]: does that and removes the home; the EXIT trap
#   runs it (a test that sets its own EXIT trap calls it from there).
# sanitizer_errors: succeeds when a program has reported an error so far.
sanitizer_reports=$(mktemp -d)
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}symbolize=0:log_path=$sanitizer_reports/report"
trap finish_test EXIT

sanitizer_errors() {
  grep -qs -e 'ERROR: ' -e 'runtime error' "$sanitizer_reports"/report.*
}

symbolized() {
  local tool
  tool=$(command -v asan_symbolize || command -v asan_symbolize-14 || true)
  if [ -n "$tool" ] && grep -q '^ *#[0-9]* 0x[0-9a-f]* *(' "$1"; then
    "$tool" <"$1"
  else
    cat "$1"
  fi
}

finish_test() {
  local status=${1:-$?} report errors=0
  for report in "$sanitizer_reports"/report.*; do
    [ -f "$report" ] || continue
    grep -q -e 'ERROR: ' -e 'runtime error' "$report" && errors=1
    if grep -q -e 'ERROR: ' -e 'runtime error' -e 'WARNING: ' "$report"; then
      echo "sanitizer report of process ${report##*.}:"
      symbolized "$report"
    fi
  done
  rm -rf "$sanitizer_reports" ${home:+"$home"}
  if [ "$status" -eq 0 ] && [ "$errors" -eq 1 ]; then
    echo "a program of the test reported a sanitizer error"
    exit 1
  fi
}

make_test_home() {
  local data=$1
  [ -d "$data" ] || { echo "no sample data folder: $data"; exit 1; }
  home=$(mktemp -d)
  mkdir -p "$home/config" "$home/data" "$home/state" "$home/cache" "$home/runtime"
  chmod 700 "$home"/*
  cp -r "$data" "$home/sample" || exit 1
  printf '[Software\\Velmor Software\\Quorvane 5.0]\nAppDataDir=%s\n' "$home/sample" >"$home/install.ini"
}

run_in_test_home() {
  local seconds=$1 xvfb_run=$2
  shift 2
  local vars=()
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do vars+=("$1"); shift; done
  shift
  out=$(env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
        XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
        GSETTINGS_BACKEND=memory \
        ORVA_INSTALL_FILE="$home/install.ini" "${vars[@]}" \
        timeout "$seconds" "$xvfb_run" -a -s "-screen 0 1280x1024x24 -dpi 96" "$@" 2>&1)
  code=$?
}

run_in_test_home_wm() {
  command -v openbox >/dev/null || { echo "openbox is not installed (bash scripts/install-deps --tests)"; exit 1; }
  local args=() wrapped=0 a
  for a in "$@"; do
    args+=("$a")
    if [ "$wrapped" -eq 0 ] && [ "$a" = "--" ]; then
      args+=(bash "$(dirname "${BASH_SOURCE[0]}")/with_window_manager.sh")
      wrapped=1
    fi
  done
  run_in_test_home "${args[@]}"
}

autosaved_books() {
  local f
  while IFS= read -r f; do
    [ "$(head -c 15 "$f" 2>/dev/null | tr -d '\0')" = "<QVN_PRO5_FILE>" ] && echo "$f"
  done < <(find "$home/cache" -name 'Autosave*.sav' -type f 2>/dev/null)
}

descendants() {
  local p
  for p in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    echo "$p"
    descendants "$p"
  done
}

# The start most tests make: the program on the test home's copy of the
# sample book, its chart window captured to $capture, then the steps it
# reports checked.
#
# home_with_sample_book <sample data folder>: make_test_home, after checking
#   that the folder holds the sample book; sets $capture to $home/chart.png.
# run_on_sample_book <seconds> <xvfb-run> <program> [NAME=value...]: runs the
#   program on $home/sample/SampleBook.qvn with ORVA_CAPTURE_FILE=$capture and
#   the given values, prints its output ($out) and fails unless it exits with 0.
# expect_steps <prefix> <step...>: fails unless the output says
#   "<prefix> ok: <step>" for every step, naming the first one missing.
# expect_passed <prefix> <what failed>: fails unless a line of the output
#   starts with "<prefix> passed".
home_with_sample_book() {
  [ -f "$1/SampleBook.qvn" ] || { echo "no sample book in $1"; exit 1; }
  make_test_home "$1"
  capture=$home/chart.png
}

run_on_sample_book() {
  local seconds=$1 xvfb_run=$2 program=$3
  shift 3
  run_in_test_home "$seconds" "$xvfb_run" ORVA_CAPTURE_FILE="$capture" "$@" -- \
    "$program" /IGNORE_CSIDL_COMMON_APPDATA "$home/sample/SampleBook.qvn"
  echo "$out"
  [ "$code" -eq 0 ] || { echo "the program exited with $code"; exit 1; }
}

expect_steps() {
  local prefix=$1 step
  shift
  for step in "$@"; do
    grep -qF "$prefix ok: $step" <<<"$out" || { echo "missing step: $step"; exit 1; }
  done
}

expect_passed() {
  grep -q "^$1 passed" <<<"$out" || { echo "$2"; exit 1; }
}
