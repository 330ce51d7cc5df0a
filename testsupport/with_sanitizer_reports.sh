#!/usr/bin/env bash
# Runs a test program with its sanitizer reports gathered as
# sanitizer_reports.sh describes, prints them symbolized at the end and exits
# with the program's exit code, or 1 when the program exited with 0 although
# it (or a process it started) reported an error.
# Usage: with_sanitizer_reports.sh <program> <args...>
set -u
source "$(dirname "$0")/sanitizer_reports.sh"
"$@"
code=$?
finish_sanitizer_reports || { [ "$code" -eq 0 ] && code=1; }
exit "$code"
