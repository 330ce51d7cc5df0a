#!/usr/bin/env bash
# The program as shipped, built without instrumentation, opens a book of
# 256 MB whose bytes are nearly all one chart's notes (the sample book, its
# first chart's notes that long) within twice the book's size plus the
# program's own 125 MB of resident memory at its peak. The peak is the
# process's high-water mark (VmHWM), read once the "Notes Shortened" box the
# opening shows is on the screen and the mark has held still; the sample
# book alone gives the program's own share for comparison.
# Usage: note_heavy_memory_test.sh <xvfb-run> <uninstrumented program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
if [ ! -x "$program" ]; then
  echo "SKIP: no uninstrumented build of the program at $program (scripts/test builds it)"
  exit 77
fi
if nm -D "$program" 2>/dev/null | grep -q __asan_init; then
  echo "SKIP: $program is built with AddressSanitizer, whose memory says nothing of the program's"
  exit 77
fi
source "$(dirname "$0")/test_home.sh"
home_with_sample_book "$data"
mb=256
python3 - "$home/sample/SampleBook.qvn" "$home/sample/NoteHeavy.qvn" "$mb" <<'PY' || exit 1
import sys
book = open(sys.argv[1], "rb").read()
start = book.index(b"<NOTES>") + 7
end = book.index(b"</NOTES>", start)
with open(sys.argv[2], "wb") as out:
    out.write(book[:start])
    chunk = b"n" * (1 << 20)
    for _ in range(int(sys.argv[3])):
        out.write(chunk)
    out.write(book[end:])
PY
size=$(stat -c %s "$home/sample/NoteHeavy.qvn")

# Runs the program on a book inside the virtual display and prints its peak
# resident size in kB once the window named <title> is shown and the peak
# has held for two seconds (the program is then stopped).
cat >"$home/peak.sh" <<'SH'
book=$1 title=$2
"$PROGRAM" /IGNORE_CSIDL_COMMON_APPDATA "$book" >"$HOME/program.out" 2>&1 &
pid=$!
shown=0 last=0 still=0
for _ in $(seq 600); do
  sleep 0.1
  peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  [ -n "$peak" ] || break
  [ "$shown" -eq 1 ] || { xdotool search --name "$title" >/dev/null 2>&1 && shown=1; }
  if [ "$peak" = "$last" ]; then still=$((still + 1)); else still=0; fi
  last=$peak
  [ "$shown" -eq 1 ] && [ "$still" -ge 20 ] && break
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ "$shown" -eq 1 ] || { echo "no window \"$title\" came"; cat "$HOME/program.out"; exit 1; }
echo "peak $last"
SH
peak_of() {
  run_in_test_home 120 "$xvfb_run" PROGRAM="$program" -- bash "$home/peak.sh" "$@"
  sed -n 's/^peak //p' <<<"$out"
}
own=$(peak_of "$home/sample/SampleBook.qvn" "SampleBook.qvn")
[ -n "$own" ] || { echo "FAIL: the sample book's peak could not be read: $out"; exit 1; }
heavy=$(peak_of "$home/sample/NoteHeavy.qvn" "Notes Shortened")
[ -n "$heavy" ] || { echo "FAIL: the note-heavy book's peak could not be read: $out"; exit 1; }
limit=$(( 2 * size / 1024 + 125 * 1024 ))
echo "the sample book: peak $((own / 1024)) MB; the $((size >> 20)) MB note-heavy book: peak $((heavy / 1024)) MB" \
     "($(awk -v h="$heavy" -v o="$own" -v s="$size" 'BEGIN { printf "%.2f", (h - o) * 1024 / s }') times the book above the program's own)," \
     "at most $((limit / 1024)) MB allowed"
if [ "$heavy" -gt "$limit" ]; then
  echo "FAIL: the note-heavy book takes more than twice its size plus 125 MB"
  exit 1
fi
echo "the note-heavy book opens within twice its size plus 125 MB"
