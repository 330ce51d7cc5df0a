#pragma once
// Drives the Data tab of the real program as a user would. The first run
// shows a daily chart's bars in the tab, corrects a close and saves it,
// exports the columns to a file and adds a day through the Add Data dialog;
// the chart grows by that bar. The checking run (started again on the same
// data) lists the daily charts' last bars, so that a script can see that
// the saved close and the added day came back from the data files.
#include <filesystem>

#include "qa/ChartViewDrive.h"

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {
class ControlPanel;
}  // namespace orva::panel

namespace orva::qa {

DriveReport DriveDataTab(panel::ControlPanel& panel, document::COrvaDoc& doc,
                                    const std::filesystem::path& exportFile);
/// Prints every daily chart's bar count and its last three bars' dates and closes.
DriveReport CheckDataTab(document::COrvaDoc& doc);

}  // namespace orva::qa
