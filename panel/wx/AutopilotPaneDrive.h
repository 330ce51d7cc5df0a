#pragma once
// Drives the Autopilot page of the real program as a user would: the
// statistics list and the balance graph show the current chart's back-test,
// and typing a new initial balance or fee into the results bar updates them.
#include "chartview/wx/ChartViewDrive.h"

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {

class AutopilotPane;

/// `captureGraph` writes the graph window's picture beside the capture.
chartview::DriveReport DriveAutopilotPane(AutopilotPane& pane, document::COrvaDoc& doc);

}  // namespace orva::panel
