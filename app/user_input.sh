# Sourced by the tests that act on the shipped program from outside, as a
# user does: keys and clicks sent through the X server with xdotool, and what
# the window manager and the saved book show read back.
#
# start_program <program> <args...>: starts the program in the background
#   (its pid in $program_pid) and waits until its main window is mapped (its
#   id in $main_window); fails after 90 s.
# activate_main_window: gives the main window the focus (as a click on it does).
# close_quick_start: waits for the Quick Start window the program opens over
#   its main window at every start (it comes a moment after the main window)
#   and closes it with Escape, as a user does before working; fails when it
#   does not come within 20 s or does not close.
# menu_keys <key...>: opens a menu of the main window's menu bar and walks it
#   with the given keys (xdotool key names), each sent on its own.
# wait_for_title <title>: waits up to 30 s until the main window's title is
#   <title>; fails naming the title it shows instead.
# wait_for_active <title>: waits up to 30 s until the active window (the
#   program's or one of its dialogs) has that title; fails naming the one active.
# wait_for_window <title> <seconds>: waits until a shown window of the
#   program has exactly that title; its id in $window; fails after <seconds>.
# current_bar <book file>: the saved current bar of the book's current chart.
# play_item <n>: runs the item n places below the first (Beginning) of the
#   Chart > Play submenu: Beginning, Reverse Step 28, Reverse Step 1, Play
#   Chart (backward), Stop, Play Chart, Step 1, Step 28, End.
# save_book <book file>: saves with Ctrl+S and waits until the file is written again.
# quit_program: closes the main window with Alt+F4 and waits for the program;
#   its exit code is in $program_code (124 when it did not end within 60 s).
# quit_saving: closes the main window with Alt+F4 and, when the program asks
#   whether to save the book, answers with Enter (saves); waits for the
#   program like quit_program.
# wait_for_program: waits up to 60 s for the program to end (its exit code in
#   $program_code, 124 when it did not end and was stopped).
# fail <text>: reports a failed check; the driver goes on ($failed becomes 1).
# within <seconds> <command...>: true once the command succeeds, false when
#   it has not within that time.
# read_tree: what the program's windows show, as the desktop's accessibility
#   service reads it (testsupport/accessible_tree.py), in $tree; the driver
#   runs on the program's session bus (dbus-run-session around both).
# shown <role> <name>: an element of that role and name is showing; its line
#   of the tree in $line.
# showing <role> <name regex>: a showing element of that role whose name
#   matches the pattern; its box in $x $y $w $h and its name in $name.
# tab_to <name>: clicks the arrow at the right end of the control panel's
#   tab row as often as it takes to show the tab of that name; false when
#   12 clicks did not.
# await_window <seconds> <title>: waits that long for the program's window of
#   that title and then for it to be the active window (fails when it is not);
#   its id in $window. False when no such window came.
# close_window <key...>: presses the keys in the window await_window found and
#   waits up to 10 s for it to close; fails when it stays.
# main_window_shown: the program's main window is shown; its id in $main_window.
# start_program_at_box <title> <says> <program> <args...>: starts the program
#   (its pid in $program_pid) on a file it tells about before its main window
#   shows, waits up to 90 s for its box of that title, checks that the box
#   says <says> (read with read_tree), closes it with Return and waits up to
#   60 s for the main window; false (after fail) when any of these does not come.
# answer_message <title> <text> <key>: waits up to 60 s for the program's
#   message box of that title, checks that it is the active window and that
#   its text (read with read_tree) begins with <text> (line ends read as
#   spaces), and answers it with the key (Return: its default button).
# answering <answer...> -- <program> <args...>: starts the program with its
#   output in a file, answers its message boxes in order, each answer given
#   as "<title>|<text>|<key>", waits up to 120 s for it to end, prints its
#   output and exits with its exit code (1 when an answer failed).
# window_of <title>: the id of the program's shown window of that title (the
#   whole title, taken as it is); window_shown <title>: whether there is one.
# finish_driving [saving]: quits the program (with quit_saving when asked),
#   fails unless it exited with 0, and ends the driver with 0 when no check
#   failed.
#
# The program's title ends in this text; the windows of other programs on
# the display never do.
main_title=" - QVN Commodities & Futures"
failed=0

fail() {
  echo "FAIL: $*"
  failed=1
}

within() {
  local until=$((SECONDS + $1))
  shift
  while ! "$@"; do
    [ "$SECONDS" -ge "$until" ] && return 1
    sleep 0.2
  done
}

# The first of the program's shown windows whose title matches the pattern
# (xdotool's search); empty when there is none. The list is read whole: cut
# off by head, a search that matched two windows ends on a broken pipe, and
# under pipefail the caller takes the found window for a failure.
shown_window() {
  local ids
  ids=$(xdotool search --all --onlyvisible --pid "$program_pid" --name "$1" 2>/dev/null)
  printf '%s\n' "${ids%%$'\n'*}"
}

window_of() {
  shown_window "^$(sed 's/[][\.*^$()+?{}|]/\\&/g' <<<"$1")\$"
}
window_shown() { [ -n "$(window_of "$1")" ]; }

await_window() {
  within "$1" window_shown "$2" || return 1
  window=$(window_of "$2")
  wait_for_active "$2" || fail "\"$2\" is not the active window"
  return 0
}

close_window() {
  local key title
  title=$(xdotool getwindowname "$window" 2>/dev/null)
  for key in "$@"; do xdotool key --clearmodifiers "$key"; done
  _closed() { ! xdotool search --all --onlyvisible --pid "$program_pid" --name . 2>/dev/null | grep -qx "$window"; }
  within 10 _closed || fail "\"$title\" stayed open after $*"
}

main_window_shown() {
  main_window=$(shown_window "$main_title\$")
  [ -n "$main_window" ]
}

answer_message() {
  local title=$1 text=$2 key=$3
  await_window 60 "$title" || { fail "no message \"$title\" came"; return 1; }
  _says() { read_tree; grep -qF -- "label|$text" <<<"$tree"; }
  within 10 _says || fail "the message \"$title\" does not begin \"$text\": $(grep -F 'label|' <<<"$tree")"
  close_window "$key"
}

answering() {
  local answers=() answer title text key output
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do answers+=("$1"); shift; done
  shift
  output=$(mktemp)
  "$@" >"$output" 2>&1 &
  program_pid=$!
  for answer in "${answers[@]}"; do
    IFS='|' read -r title text key <<<"$answer"
    answer_message "$title" "$text" "$key" || break
  done
  within 120 eval '! kill -0 "$program_pid" 2>/dev/null' || { fail "the program did not end"; kill "$program_pid"; }
  wait "$program_pid"
  program_code=$?
  cat "$output"
  rm -f "$output"
  [ "$failed" -eq 0 ] || exit 1
  exit "$program_code"
}

read_tree() {
  tree=$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../testsupport/accessible_tree.py" QVN5 2>/dev/null)
}

shown() {
  read_tree
  line=$(grep -m1 -E "^ *$1\|$(sed 's/[][\.*^$()+?{}|]/\\&/g' <<<"$2")\|" <<<"$tree")
  [ -n "$line" ]
}

showing() {
  read_tree
  local found
  found=$(grep -m1 -E "^ *$1\|$2\|" <<<"$tree") || return 1
  name=$(cut -d'|' -f2 <<<"$found")
  IFS=, read -r x y w h <<<"$(cut -d'|' -f3 <<<"$found")"
}

tab_to() {
  local _ right row
  showing "page tab list" "" || return 1
  right=$((x + w - 8)) row=$((y + 15))
  for _ in $(seq 12); do
    read_tree
    grep -qE "^ *page tab\|$1\|.*SELECTED" <<<"$tree" && return 0
    xdotool mousemove "$right" "$row" sleep 0.2 click 1
    sleep 0.7
  done
  return 1
}

finish_driving() {
  if [ "${1:-}" = saving ]; then quit_saving; else quit_program; fi
  [ "$program_code" -eq 0 ] || fail "the program exited with $program_code"
  exit "$failed"
}

start_program_at_box() {
  local title=$1 says=$2
  shift 2
  "$@" &
  program_pid=$!
  await_window 90 "$title" || { fail "no box \"$title\" came"; main_window_shown; return 1; }
  _box_says() { read_tree; grep -qF -- "$says" <<<"$tree"; }
  within 10 _box_says || fail "the box \"$title\" does not say \"$says\": $(grep -F 'label|' <<<"$tree")"
  close_window Return
  within 60 main_window_shown || { fail "the main window did not show after the box \"$title\""; return 1; }
}

start_program() {
  "$@" &
  program_pid=$!
  main_window=
  local _
  for _ in $(seq 900); do
    main_window=$(shown_window "$main_title\$")
    [ -n "$main_window" ] && return 0
    kill -0 "$program_pid" 2>/dev/null || { echo "the program ended before it showed its window"; return 1; }
    sleep 0.1
  done
  echo "the program showed no main window within 90 s"
  return 1
}

close_quick_start() {
  local quick= _
  for _ in $(seq 200); do
    quick=$(shown_window "Quick Start$")
    [ -n "$quick" ] && break
    sleep 0.1
  done
  [ -n "$quick" ] || { echo "the Quick Start window did not open"; return 1; }
  xdotool windowactivate --sync "$quick" >/dev/null 2>&1
  xdotool key --clearmodifiers Escape
  for _ in $(seq 50); do
    xdotool search --all --onlyvisible --pid "$program_pid" --name "Quick Start$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "Escape left the Quick Start window open"
  return 1
}

activate_main_window() {
  xdotool windowactivate --sync "$main_window" >/dev/null 2>&1
  local _
  for _ in $(seq 50); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$main_window" ] && return 0
    sleep 0.1
  done
  echo "the main window did not take the focus"
  return 1
}

menu_keys() {
  local key
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.3
  done
}

wait_for_title() {
  local _ title
  for _ in $(seq 300); do
    title=$(xdotool getwindowname "$main_window" 2>/dev/null)
    [ "$title" = "$1" ] && return 0
    sleep 0.1
  done
  echo "the main window's title is \"$title\", not \"$1\""
  return 1
}

play_item() {
  local downs=() _
  for _ in $(seq "$1"); do downs+=(Down); done
  activate_main_window || return 1
  # The Chart menu's last item is its Play submenu, which opens on its first item.
  menu_keys alt+c Up Right "${downs[@]}" Return
}

save_book() {
  local book=$1 before _
  before=$(date -r "$book" +%s%N)
  activate_main_window || return 1
  xdotool key --clearmodifiers ctrl+s
  for _ in $(seq 100); do
    [ "$(date -r "$book" +%s%N)" != "$before" ] && { sleep 0.3; return 0; }
    sleep 0.1
  done
  echo "Ctrl+S did not save the book"
  return 1
}

_window_found() { window=$(window_of "$1"); [ -n "$window" ]; }
wait_for_window() { within "$2" _window_found "$1"; }

active_title() { xdotool getwindowname "$(xdotool getactivewindow 2>/dev/null)" 2>/dev/null; }

wait_for_active() {
  local _
  for _ in $(seq 150); do
    [ "$(active_title)" = "$1" ] && return 0
    sleep 0.2
  done
  echo "the active window is \"$(active_title)\", not \"$1\""
  return 1
}

current_bar() {
  awk '/<CURRENT_CHART \/>/ { current = 1 }
       current && /<CURRENT_DATE>/ { gsub(/<[^>]*>|\r/, ""); print; exit }' "$1"
}

quit_program() {
  activate_main_window || true
  xdotool key --clearmodifiers alt+F4
  wait_for_program
}

# Waits up to 60 s for the program to end; its exit code in $program_code
# (124 when it did not end: it is stopped).
wait_for_program() {
  local _
  program_code=124
  for _ in $(seq 600); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
      wait "$program_pid"
      program_code=$?
      return 0
    fi
    sleep 0.1
  done
  kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
}

quit_saving() {
  activate_main_window || true
  xdotool key --clearmodifiers alt+F4
  local ask= _
  for _ in $(seq 50); do
    kill -0 "$program_pid" 2>/dev/null || break
    ask=$(shown_window '^Quorvane Commodities & Futures$')
    [ -n "$ask" ] && break
    sleep 0.1
  done
  if [ -n "$ask" ]; then
    xdotool windowactivate --sync "$ask" >/dev/null 2>&1
    sleep 0.5
    xdotool key --clearmodifiers Return
  fi
  wait_for_program
}

# View > Enable Physical Commodities chosen through the menu, Hedger and OK
# clicked in the question it asks, and the setup window that follows closed
# with Escape; a step that does not come is a failure of the test.
enable_hedging() {
  xdotool key --clearmodifiers alt+v
  sleep 0.5
  if within 10 shown "check menu item" "Enable Physical Commodities"; then
    click_element "check menu item" "Enable Physical Commodities"
    if wait_for_window "Hedger or Speculator Setup" 15; then
      sleep 1
      click_element "radio button" "Hedger" || fail "the hedging question shows no Hedger choice"
      sleep 1
      click_element "push button" "OK" || fail "the hedging question shows no OK"
      if wait_for_window "Physical Commodities Setup" 30; then
        sleep 2
        xdotool windowactivate --sync "$window" >/dev/null 2>&1
        close_window Escape
      else
        fail "the physical commodities setup did not open after Hedger and OK"
      fi
    else
      fail "Enable Physical Commodities did not ask whether the user hedges"
    fi
  else
    fail "the View menu shows no Enable Physical Commodities"
  fi
}
