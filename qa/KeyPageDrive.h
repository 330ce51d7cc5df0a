#pragma once
// Drives the Key tab of the real program as a user would: the tab shows the
// current daily chart's contract terms; a new minimum move typed
// into its cell goes to the chart's symbol and its ".sym" file; numbers out
// of a row's range typed with the keys are refused with the message that
// gives the range, and change nothing.
#include "qa/ChartViewDrive.h"

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {
class ControlPanel;
}  // namespace orva::panel

namespace orva::qa {

DriveReport DriveKeyTab(panel::ControlPanel& panel, document::COrvaDoc& doc);

}  // namespace orva::qa
