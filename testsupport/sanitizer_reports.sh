# Sourced by the scripts that run the test programs and the real program:
# the sanitizer reports of every program they start go to files of a private
# folder instead of the program's output, each frame written as module and
# offset. The symbolizer then starts only for a report, not at every exit of
# a program that uses the toolkit (its leaks are suppressed by their module's
# name, which needs no symbolizer); on this machine the symbolizer's start
# costs each such exit about a third of a CPU-second and 12,000 page faults.
#
# sanitizer_errors: succeeds when a program has reported an error so far.
# finish_sanitizer_reports: prints each report that holds an error or a
#   warning with its frames symbolized, removes the folder, and fails when a
#   program reported an error, also one killed before it could exit.
sanitizer_reports=$(mktemp -d)
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}symbolize=0:log_path=$sanitizer_reports/report"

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

finish_sanitizer_reports() {
  local report errors=0
  for report in "$sanitizer_reports"/report.*; do
    [ -f "$report" ] || continue
    grep -q -e 'ERROR: ' -e 'runtime error' "$report" && errors=1
    if grep -q -e 'ERROR: ' -e 'runtime error' -e 'WARNING: ' "$report"; then
      echo "sanitizer report of process ${report##*.}:"
      symbolized "$report"
    fi
  done
  rm -rf "$sanitizer_reports"
  if [ "$errors" -eq 1 ]; then
    echo "a program reported a sanitizer error"
    return 1
  fi
}
