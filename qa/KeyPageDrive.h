#pragma once
// Drives the Key tab of the real program as a user would: the tab shows the
// current daily chart's contract terms; a new minimum move typed
// into its cell goes to the chart's symbol and its ".sym" file; a bad market
// time is answered with its message and changes nothing.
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
