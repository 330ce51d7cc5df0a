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
#   memory (no dconf service on a bare virtual display). The display is
#   1280x1024 pixels unless $test_screen names another size ("1600x1200").
# run_in_test_home_wm: the same with the openbox window manager on the display.
# autosaved_books: the autosave files of the home that hold a book (not a
#   slot's placeholder). descendants <pid>: every process below it.
# await_autosave_after <mark file> <copy> <pid>: waits for an autosaved book
#   written after the mark file was touched and copies it; false when none
#   came while the process <pid> ran (60 seconds at most).
# start_data_service <served folder> <service options...>: starts the local
#   data service (scripts/data-service.py) on a free port, its requests logged
#   in $home/service.log; its pid in $service (stopped at exit), its address in
#   $address; ends the test when it does not start.
#
# expect_file_modes <mode> <file...>: ends the test when a file is missing or
#   its permission bits are not <mode> (octal as stat prints it, "600"): a
#   program run under umask 077 writes nothing that others may read.
#
# finish_test [<exit code>]: prints the sanitizer reports of the programs the
#   test started (../testsupport/sanitizer_reports.sh), fails the test when
#   one of them reported an error, and removes the home. The EXIT trap runs it
#   (a test that sets its own EXIT trap calls it from there).
# no_gl: the virtual display's arguments that leave out its GLX extension.
#   The program draws nothing with OpenGL; with GLX on the display every start
#   of the toolkit loads the software OpenGL driver (and the display server
#   its own), about 8,000 page faults a start.
no_gl="-extension GLX"

source "$(dirname "${BASH_SOURCE[0]}")/../testsupport/sanitizer_reports.sh"
trap finish_test EXIT

finish_test() {
  local status=${1:-$?}
  finish_sanitizer_reports || { [ "$status" -eq 0 ] && status=1; }
  rm -rf ${home:+"$home"}
  exit "$status"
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
        timeout "$seconds" "$xvfb_run" -a -s "-screen 0 ${test_screen:-1280x1024}x24 -dpi 96 $no_gl" "$@" 2>&1)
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

await_autosave_after() {
  local mark=$1 copy=$2 pid=$3 f
  for _ in $(seq 1 120); do
    f=$(autosaved_books | head -n 1)
    if [ -n "$f" ] && [ "$f" -nt "$mark" ]; then
      cp "$f" "$copy" && return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.5
  done
  return 1
}

start_data_service() {
  # A service started before in the same home wrote these files: the address
  # is read from the new one's only.
  rm -f "$home/service.out" "$home/service.log"
  python3 "$(dirname "${BASH_SOURCE[0]}")/../scripts/data-service.py" "$@" --port 0 \
    >"$home/service.out" 2>"$home/service.log" &
  service=$!
  trap 'status=$?; kill $service 2>/dev/null; finish_test "$status"' EXIT
  local _
  for _ in $(seq 50); do grep -q '^serving ' "$home/service.out" 2>/dev/null && break; sleep 0.2; done
  address=$(sed -n 's/^serving //p' "$home/service.out")
  [ -n "$address" ] || { echo "FAIL: the local data service did not start: $(cat "$home/service.out" "$home/service.log")"; exit 1; }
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
# run_on_sample_book_wm: the same under the openbox window manager, for runs
#   that act with real input (the keys go to the active window).
# expect_steps <prefix> <step...>: fails unless the output says
#   "<prefix> ok: <step>" for every step, naming the first one missing.
# expect_passed <prefix> <what failed>: fails unless a line of the output
#   starts with "<prefix> passed".
home_with_sample_book() {
  [ -f "$1/SampleBook.qvn" ] || { echo "no sample book in $1"; exit 1; }
  make_test_home "$1"
  capture=$home/chart.png
}

run_on_sample_book() { run_sample_book_with run_in_test_home "$@"; }
run_on_sample_book_wm() { run_sample_book_with run_in_test_home_wm "$@"; }

run_sample_book_with() {
  local runner=$1 seconds=$2 xvfb_run=$3 program=$4
  shift 4
  "$runner" "$seconds" "$xvfb_run" ORVA_CAPTURE_FILE="$capture" "$@" -- \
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

expect_file_modes() {
  local mode=$1 file
  shift
  for file in "$@"; do
    [ -e "$file" ] || { echo "no file at $file"; exit 1; }
    [ "$(stat -c %a "$file")" = "$mode" ] ||
      { echo "$file has mode $(stat -c %a "$file"), not $mode: the program did not honour the user's umask $(umask)"; exit 1; }
  done
  echo "ok: mode $mode on ${*##*/}"
}

expect_passed() {
  grep -q "^$1 passed" <<<"$out" || { echo "$2"; exit 1; }
}

# drive_with_accessibility <seconds> <xvfb-run> <script> <args...>: the same
#   with the desktop's accessibility service on a session bus of its own
#   ("bash <script> --session <args...>" under dbus-run-session), for a
#   script that reads what the program shows through testsupport/accessible_tree.py.
# drive_in_test_home <seconds> <xvfb-run> <script> <args...>: runs
#   "bash <script> --drive <args...>" under openbox on a private display inside
#   the test home, the script acting on the program from outside (xdotool,
#   app/user_input.sh); prints its output and fails when it failed.
drive_in_test_home() {
  local seconds=$1 xvfb_run=$2 script=$3
  shift 3
  command -v xdotool >/dev/null || { echo "xdotool is not installed (bash scripts/install-deps --tests)"; exit 1; }
  run_in_test_home_wm "$seconds" "$xvfb_run" -- bash "$script" --drive "$@"
  echo "$out"
  [ "$code" -eq 0 ] || exit 1
}

drive_with_accessibility() {
  local seconds=$1 xvfb_run=$2 script=$3
  shift 3
  command -v dbus-run-session >/dev/null && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    { echo "dbus-run-session or python3-pyatspi is missing (bash scripts/install-deps --tests)"; exit 1; }
  run_in_test_home_wm "$seconds" "$xvfb_run" -- dbus-run-session -- bash "$script" --session "$@"
  grep -v -e '^dbus-daemon' -e 'Gtk-WARNING' -e 'Gtk-CRITICAL' -e 'Atk-CRITICAL' -e 'GLib-GObject-CRITICAL' -e '^$' \
    -e 'SpiRegistry daemon' <<<"$out"
  [ "$code" -eq 0 ] || exit 1
}
