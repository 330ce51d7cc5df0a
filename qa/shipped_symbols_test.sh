#!/usr/bin/env bash
# The program users run holds none of the test program's code: no symbol of
# a drive, probe, image check, window script or self-answering dialog of
# qa/ is in it. Arguments: the program, and the test program, in which every
# name looked for must be found (so that a renamed unit cannot slip past).
set -uo pipefail
program=$1 test_program=$2
command -v nm >/dev/null || { echo "nm is not installed"; exit 1; }
# The units of qa/ by the names of their classes and functions.
names=(
  'orva::qa::'
  'UnattendedPrompter' 'UnattendedFileDialogs' 'UnattendedOrderDialogs'
  'DescribeFuturesOrderEntry' 'DescribeSpreadOrderEntry' 'RecordingSoundOutput'
  'ChartImageCheck' 'OverlayImageCheck' 'ToolImageCheck'
  'CheckChartImage' 'CheckIndicatorPanels' 'CheckOverlaysOnWindow' 'CheckToolsOnWindow'
  'FindOverlayInImage' 'FindToolsInImage' 'CheckedOverlays' 'CheckedToolKinds'
  'DriveReport' 'DriveChartView' 'DriveControlPanel' 'DriveKeyTab' 'DriveDataTab' 'CheckDataTab'
  'DriveSpreadsTab' 'DriveLedger' 'DriveOptionsTab' 'DrivePhysicalSetup' 'DrivePrefsTab' 'CheckPrefsTab'
  'DriveOverlayPages' 'DriveToolPages' 'DriveAutopilot' 'DriveAutopilotPane'
  'DriveFuturesOrderDialog' 'DriveAccountDialogs' 'DriveSpreadOrderDialogs' 'DriveOptionDialogs'
  'MarkerDrive' 'WindowScript' 'WindowStep' 'ParseWindowSteps' 'ShellProbe'
  'MakeStatusProbe' 'MakeToolbarProbe' 'MakePlaybackProbe' 'MakeHelpProbe' 'MakeDialogsProbe'
  'MakeHiddenGameProbe' 'MakeToolLookProbe' 'MakeUpperRowProbe'
)
pattern=$(IFS='|'; echo "${names[*]}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
nm -C "$program" >"$work/shipped" || { echo "nm cannot read $program"; exit 1; }
nm -C "$test_program" >"$work/tested" || { echo "nm cannot read $test_program"; exit 1; }
status=0
if grep -qE "\\b($pattern)" "$work/shipped"; then
  echo "The program holds test code (symbols named for units of qa/, with their counts):"
  grep -oE "\\b($pattern)" "$work/shipped" | sort | uniq -c
  grep -E "\\b($pattern)" "$work/shipped" | head -20
  status=1
fi
grep -oE "\\b($pattern)" "$work/tested" | sort -u >"$work/found"
for name in "${names[@]}"; do
  grep -qxF "$name" "$work/found" || { echo "no symbol named $name in the test program: the list is out of date"; status=1; }
done
[ "$status" -eq 0 ] && echo "the program holds none of the ${#names[@]} test units' names"
exit "$status"
