#!/usr/bin/env bash
# Installs the built program into a temporary prefix with cmake --install and
# checks what a desktop needs: the program, the sample data, its sounds, a desktop entry
# that desktop-file-validate accepts and that opens the book type, and the
# book type itself, which the shared MIME database then gives to "*.qvn" files
# and to files that start like a book. The installed sample holds the sample as
# the generator writes it and nothing else: not what a program started on the
# build's sample folder left there (its error.log, its data files' backups).
# Usage: install_test.sh <build folder> <sample generator> <build's sample folder> <its last day>
set -uo pipefail
build=$1 generator=$2 run_folder=$3 last_day=$4
prefix=$(mktemp -d)
fresh=$(mktemp -d)
stray=$run_folder/left-by-a-run-$$.txt
trap 'rm -rf "$prefix" "$fresh"; rm -f "$stray"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
# What a user's run of the build's program leaves in its data folder.
echo "written by a run of the program" >"$stray"
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "cmake --install failed"; exit 1; }
[ -x "$prefix/bin/QVN5" ] || fail "no program in $prefix/bin"
[ -f "$prefix/share/quorvane/sample/SampleBook.qvn" ] || fail "no sample book"
[ -f "$prefix/share/quorvane/sample/VSIDB/active.dbi" ] || fail "no sample symbol database"
# The program's manual, which the Help menu opens.
grep -q '<title>Keyboard shortcuts</title>' "$prefix/share/quorvane/manual/node-1474.html" 2>/dev/null ||
  fail "no manual in share/quorvane/manual"
# The same files, byte for byte, as the generator writes for the same last day,
# less the symbol files' backups.
"$generator" "$fresh/sample" "$last_day" >/dev/null || fail "the sample generator failed"
expected=$(cd "$fresh/sample" && find . -type f ! -name '*.sym.bak' | sort)
installed=$(cd "$prefix/share/quorvane/sample" && find . -type f | sort)
if [ "$expected" != "$installed" ]; then
  fail "the installed sample's files differ from the generated sample's:"
  diff <(echo "$expected") <(echo "$installed") | sed 's/^/  /'
else
  while read -r f; do
    cmp -s "$fresh/sample/$f" "$prefix/share/quorvane/sample/$f" || fail "the installed $f differs from the generated one"
  done <<<"$expected"
fi
# The notification sounds, as RIFF/WAVE files, where the program looks for them.
for sound in ding.wav corner.wav; do
  f=$prefix/share/quorvane/sounds/$sound
  [ "$(head -c 4 "$f" 2>/dev/null)" = RIFF ] && [ "$(head -c 12 "$f" | tail -c 4)" = WAVE ] ||
    fail "no sound $sound in share/quorvane/sounds"
done
entry=$prefix/share/applications/quorvane.desktop
[ -f "$entry" ] || fail "no desktop entry"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
else
  fail "desktop-file-validate is not installed (bash scripts/install-deps --tests)"
fi
grep -q '^MimeType=application/x-quorvane-book;$' "$entry" || fail "the entry does not open books"
grep -q '^Exec=QVN5 %f$' "$entry" || fail "the entry does not pass the file to the program"
[ -f "$prefix/share/icons/hicolor/scalable/apps/quorvane.svg" ] || fail "no icon"
mime=$prefix/share/mime
[ -f "$mime/packages/quorvane.xml" ] || fail "no book file type"
if command -v update-mime-database >/dev/null; then
  update-mime-database "$mime" || fail "update-mime-database refuses the book file type"
  grep -q '^application/x-quorvane-book:\*\.qvn$' "$mime/globs" || fail "the type does not claim *.qvn"
  grep -q 'QVN_PRO5_FILE' "$mime/magic" 2>/dev/null || grep -qa 'QVN_PRO5_FILE' "$mime/magic" ||
    fail "the type does not know a book by its first line"
else
  fail "update-mime-database is not installed"
fi
[ "$failed" -eq 0 ] || exit 1
echo "installed into $prefix: program, sample data, sounds, desktop entry, icon and book type"
