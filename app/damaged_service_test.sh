#!/usr/bin/env bash
# A data service whose replies arrive damaged never takes the program down or
# leaves the user guessing: for each kind of reply (the update check, the
# size list, the symbol list, the contract terms, the futures records, the
# interest rates, the interest-rate file) cut off in the middle, announcing a
# terabyte, or replaced by random bytes, the Download Data button, clicked,
# ends in a message that names what could not be downloaded and why, in
# words (no raw bytes of the reply), and the program goes on and closes
# normally. The contract terms are asked for when the data folder holds an
# older revision of a symbol's terms than the service; the interest-rate
# file comes whole with the history download that opening a book whose
# commodities are not chosen starts. The symbol file and the interest-rate
# file the folder held are kept as they were.
# Usage: damaged_service_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The data folder the program starts on, the request the service damages,
# how, and the message the download ends with. The folder is the sample's
# copy ("sample"), that copy with the Corn terms one revision older than the
# service's ("older-terms"), both downloaded with the Download Data button,
# or the copy with no commodity chosen and no records ("unchosen"), the
# sample book opened on it.
cases=(
  "sample|updates|junk|message box \"Error Checking For Update!\": the update reply is not an update reply"
  "sample|updates|huge|message box \"Error Checking For Update!\": The update service could not be asked: The reply is larger than 268435456 bytes."
  "sample|data/index.cgi|junk|message box \"Data Download\": The download size cannot be estimated:\\\\nThe list of data sizes was not used: "
  "sample|symlist|cut|message box \"Data Download\": The data service could not be used:\\\\nThe symbol list could not be downloaded: transfer closed with "
  "sample|symlist|huge|message box \"Data Download\": The data service could not be used:\\\\nThe symbol list could not be downloaded: The reply is larger than 268435456 bytes."
  "sample|symlist|junk|message box \"Data Download\": The data service could not be used:\\\\nThe symbol list was not used: the data service answered with bytes that are not text"
  "sample|fido|cut|message box \"Data Download\": .*Not everything could be downloaded:\\\\nCorn (Electronic) (1134): the futures records could not be downloaded: transfer closed with "
  "sample|fido|junk|message box \"Data Download\": .*Not everything could be downloaded:\\\\nCorn (Electronic) (1134): the futures reply was not used (the data service answered with bytes that are not text)"
  "sample|irate|junk|message box \"Data Download\": .*Not everything could be downloaded:.*\\\\nThe interest rates were not used: the data service answered with bytes that are not text"
  "older-terms|specs|cut|message box \"Data Download\": The data service could not be used:\\\\nThe symbols' contract terms could not be downloaded: transfer closed with "
  "older-terms|specs|huge|message box \"Data Download\": The data service could not be used:\\\\nThe symbols' contract terms could not be downloaded: The reply is larger than 268435456 bytes."
  "older-terms|specs|junk|message box \"Data Download\": The data service could not be used:\\\\nThe symbols' contract terms were not used: the data service answered with bytes that are not text"
  "unchosen|vdb.ird|cut|message box \"Data Download\": .*Not everything could be downloaded:\\\\nThe interest rates could not be downloaded: transfer closed with "
  "unchosen|vdb.ird|huge|message box \"Data Download\": .*Not everything could be downloaded:\\\\nThe interest rates could not be downloaded: The reply is larger than 268435456 bytes."
  "unchosen|vdb.ird|junk|message box \"Data Download\": .*Not everything could be downloaded:\\\\nThe interest rates were not used: the file is not an interest-rate file."
)
for entry in "${cases[@]}"; do
  IFS='|' read -r folder request kind expected <<<"$entry"
  if [ -n "${service:-}" ]; then kill "$service"; wait "$service" 2>/dev/null; fi
  if [ "$folder" != sample ] || [ "${last_folder:-sample}" != sample ]; then
    rm -rf "$home/sample" && cp -r "$data" "$home/sample" || exit 1
  fi
  last_folder=$folder
  case "$folder" in
    older-terms) python3 - "$home/sample/VSIDB/1134.sym" <<'PY' || exit 1
import struct, sys
# The terms revision of a symbol file, at byte 27, made one older than the service's.
with open(sys.argv[1], "r+b") as f:
    f.seek(27)
    (revision,) = struct.unpack("<i", f.read(4))
    f.seek(27)
    f.write(struct.pack("<i", revision - 1))
PY
      cp "$home/sample/VSIDB/1134.sym" "$home/terms-before"
      ;;
    unchosen)
      find "$home/sample/VSIDB" \( -name '*.fut' -o -name '*.opt' -o -name '*.cot' \) -delete
      printf ',\r\n,\r\n' >"$home/sample/VSIDB/active.dbi"
      ;;
  esac
  # The Download Data button clicked, or the book opened whose commodities the download selects.
  step=download book=()
  [ "$folder" = unchosen ] && step=report book=("$home/sample/SampleBook.qvn")
  start_data_service "$data" --damage "$request" "$kind"
  run_in_test_home_wm 120 "$xvfb_run" ORVA_WINDOW_STEPS="$step" ORVA_DATA_SERVICE_ADDRESS="$address" \
    ORVA_DATA_SERVICE_KEY="test key" -- "$program" /IGNORE_CSIDL_COMMON_APPDATA "${book[@]}"
  messages=$(grep '^message box ' <<<"$out")
  what="$request replies $kind"
  grep -q "answered damaged\|$request" "$home/service.log" || fail "$what: the program did not ask for it"
  if [ "$code" -ne 0 ]; then
    echo "$out"
    fail "$what: the program exited with $code"
  elif ! grep -q "^after $step: " <<<"$out"; then
    fail "$what: the program did not go on after the download"
  elif ! grep -qE -- "^$(sed 's/[()]/\\&/g' <<<"$expected")" <<<"$messages"; then
    fail "$what: expected the message \"$expected\"; the program showed: ${messages:-no message}"
  elif LC_ALL=C grep -q $'\xef\xbf\xbd\|[\x01-\x08\x0e-\x1f\x7f]' <<<"$messages"; then
    fail "$what: the message shows bytes of the reply: $messages"
  elif [ "$request" = vdb.ird ] && ! cmp -s "$data/VSIDB/vdb.ird" "$home/sample/VSIDB/vdb.ird"; then
    fail "$what: the interest-rate file the data folder held was not kept"
  elif [ "$request" = specs ] && ! cmp -s "$home/terms-before" "$home/sample/VSIDB/1134.sym"; then
    fail "$what: the symbol file of the terms asked for was changed"
  else
    echo "ok: $what: $(cut -c1-200 <<<"$messages" | head -2 | tr '\n' ' ')"
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "every damaged reply is told in words and the program goes on"
