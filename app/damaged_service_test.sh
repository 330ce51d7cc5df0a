#!/usr/bin/env bash
# A data service whose replies arrive damaged never takes the program down or
# leaves the user guessing: for each kind of reply (the update check, the
# size list, the symbol list, the futures records, the interest rates) cut
# off in the middle, announcing a terabyte, or replaced by random bytes, the
# Download Data button, clicked, ends in a message that names what could not
# be downloaded and why, in words (no raw bytes of the reply), and the
# program goes on and closes normally.
# Usage: damaged_service_test.sh <xvfb-run> <program> <sample data folder>
set -uo pipefail
xvfb_run=$1 program=$2 data=$3
source "$(dirname "$0")/test_home.sh"
make_test_home "$data"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The request the service damages, how, and the message the download ends with.
cases=(
  "updates|junk|message box \"Error Checking For Update!\": the update reply is not an update reply"
  "updates|huge|message box \"Error Checking For Update!\": The update service could not be asked: The reply is larger than 268435456 bytes."
  "data/index.cgi|junk|message box \"Data Download\": The download size cannot be estimated:\\\\nThe list of data sizes was not used: "
  "symlist|cut|message box \"Data Download\": The data service could not be used:\\\\nThe symbol list could not be downloaded: transfer closed with "
  "symlist|huge|message box \"Data Download\": The data service could not be used:\\\\nThe symbol list could not be downloaded: The reply is larger than 268435456 bytes."
  "symlist|junk|message box \"Data Download\": The data service could not be used:\\\\nThe symbol list was not used: the data service answered with bytes that are not text"
  "fido|cut|message box \"Data Download\": .*Not everything could be downloaded:\\\\nCorn (Electronic) (1134): the futures records could not be downloaded: transfer closed with "
  "fido|junk|message box \"Data Download\": .*Not everything could be downloaded:\\\\nCorn (Electronic) (1134): the futures reply was not used (the data service answered with bytes that are not text)"
  "irate|junk|message box \"Data Download\": .*Not everything could be downloaded:.*\\\\nThe interest rates were not used: the data service answered with bytes that are not text"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r request kind expected <<<"$entry"
  if [ -n "${service:-}" ]; then kill "$service"; wait "$service" 2>/dev/null; fi
  start_data_service "$data" --damage "$request" "$kind"
  run_in_test_home_wm 120 "$xvfb_run" ORVA_WINDOW_STEPS="download" ORVA_DATA_SERVICE_ADDRESS="$address" \
    ORVA_DATA_SERVICE_KEY="test key" -- "$program" /IGNORE_CSIDL_COMMON_APPDATA
  messages=$(grep '^message box ' <<<"$out")
  what="$request replies $kind"
  grep -q "answered damaged\|$request" "$home/service.log" || fail "$what: the program did not ask for it"
  if [ "$code" -ne 0 ]; then
    echo "$out"
    fail "$what: the program exited with $code"
  elif ! grep -q '^after download: ' <<<"$out"; then
    fail "$what: the program did not go on after the download"
  elif ! grep -qE -- "^$(sed 's/[()]/\\&/g' <<<"$expected")" <<<"$messages"; then
    fail "$what: expected the message \"$expected\"; the program showed: ${messages:-no message}"
  elif LC_ALL=C grep -q $'\xef\xbf\xbd\|[\x01-\x08\x0e-\x1f\x7f]' <<<"$messages"; then
    fail "$what: the message shows bytes of the reply: $messages"
  else
    echo "ok: $what: $(cut -c1-200 <<<"$messages" | head -2 | tr '\n' ' ')"
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "every damaged reply is told in words and the program goes on"
