#!/usr/bin/env bash
# No source of the shipped programs names an environment switch of the
# program's own (ORVA_...) other than the ones a user sets, which the README
# documents: the installation values' file and the data service's address
# and account key. The test programs' switches belong to qa/, the tests and
# the test support. With a second argument, the program's binary is read
# too: the names its text holds (strings) are held to the same list.
# Usage: shipped_switches_test.sh <source folder> [<program>]
set -uo pipefail
source=$1 program=${2:-}
allowed='^(ORVA_INSTALL_FILE|ORVA_DATA_SERVICE_ADDRESS|ORVA_DATA_SERVICE_KEY)$'
cd "$source" || exit 1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files '*.cpp' '*.h' '*.inc')
else
  files=$(find . -name '*.cpp' -o -name '*.h' -o -name '*.inc' | sed 's|^\./||')
fi
shipped=$(grep -vE '^(qa|testsupport|bench|build[^/]*)/|(^|/)testdata/|_test\.cpp$|_fuzz\.cpp$|Testing\.h$|_test\.h$' <<<"$files")
status=0
found=$(xargs grep -noE '"ORVA_[A-Z0-9_]+' <<<"$shipped" | sed 's/"//' | awk -F: -v ok="$allowed" '$3 !~ ok')
if [ -n "$found" ]; then
  echo "Shipped sources that name a switch which is not the user's (file:line:name):"
  echo "$found"
  status=1
fi
if [ -n "$program" ]; then
  names=$(strings -a "$program" | grep -oE 'ORVA_[A-Z0-9_]+' | sort -u | grep -vE "$allowed")
  if [ -n "$names" ]; then
    echo "The program $program holds switch names which are not the user's:"
    echo "$names"
    status=1
  fi
fi
[ "$status" -eq 0 ] && echo "the shipped sources ($(wc -l <<<"$shipped") files) name only the user's switches"
exit "$status"
