#!/usr/bin/env bash
# The README and the contributor's guide say what the tree holds: the README
# stays one page, every file of the repository they name exists, the guide's
# layer order is the build's and its list of fuzz targets is the one the
# build makes.
# Usage: docs_match_build_test.sh <source folder> "<layers>" "<fuzz targets>"
# (an empty list of fuzz targets: the build makes none, and the list is not held to it)
set -uo pipefail
source=$1 layers=$2 fuzz=$3
readme=$source/README.md guide=$source/docs/CONTRIBUTING.md
most_readme_lines=180
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

lines=$(wc -l <"$readme")
if [ "$lines" -gt "$most_readme_lines" ]; then
  fail "README.md has $lines lines, more than the $most_readme_lines of one page: move the contributor's matters to docs/"
else
  echo "ok: README.md has $lines lines (at most $most_readme_lines)"
fi

# Files named in backticks or as a link target, under a folder of the
# repository (a header and source pair may be named without its extension);
# names with a placeholder or a pattern in them are left out.
folders="docs|scripts|cmake|testsupport|bench|\\.ci|${layers// /|}"
for doc in "$readme" "$source"/docs/*.md; do
  named=$(grep -oE "(\`|\]\()($folders)/[^\`) ]+" "$doc" | sed -E 's/^(`|\]\()//' | grep -vE '[<>*{}]|\.\.\.' | sort -u)
  for path in $named; do
    [ -e "$source/$path" ] || compgen -G "$source/$path.*" >/dev/null || fail "${doc#"$source"/} names $path, which is not in the repository"
  done
done

said=$(grep -E "^    platform " "$guide" | sed -E 's/^ +//')
if [ "$said" = "$layers" ]; then
  echo "ok: the guide's layer order is the build's"
else
  fail "the guide gives the layers \"$said\", the build \"$layers\""
fi

if [ -n "$fuzz" ]; then
  listed=$(grep -oE '^- `[A-Za-z0-9]+_fuzz`' "$guide" | sed -E 's/^- `(.*)`$/\1/' | sort)
  built=$(tr ' ;' '\n\n' <<<"$fuzz" | grep . | sort)
  if [ "$listed" = "$built" ]; then
    echo "ok: the guide lists the $(wc -l <<<"$built") fuzz targets the build makes"
  else
    fail "the guide's fuzz targets differ from the build's (< the guide only, > the build only):"
    diff <(echo "$listed") <(echo "$built") | grep '^[<>]'
  fi
fi
exit "$status"
