#pragma once
// Drives the Options tab of the real program as a user would, with the mouse
// and the keyboard through the X server (qa/RealInput.h), under a window
// manager: a click on the tab brings it forward; it shows
// the current chart's option chain on its current bar with premiums read from
// the option records and the estimate note; the "Strike" button and a chosen
// option list that option's history; the "Rate" button lists the interest
// rates; the main window's strike list and the tab's follow each other;
// "Export" writes the chain and an option's history; "Calculate" runs the account's option strategy command, which opens
// the calculator (the caller's dialogs decide what it does).
#include <filesystem>

#include "qa/ChartViewDrive.h"

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {
class ControlPanel;
}  // namespace orva::panel

namespace orva::qa {

/// The chain is exported to `exportFile`, an option's history next to it ("history-" before its name).
DriveReport DriveOptionsTab(panel::ControlPanel& panel, document::COrvaDoc& doc,
                                       const std::filesystem::path& exportFile);

}  // namespace orva::qa
