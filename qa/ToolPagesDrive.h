#pragma once
// Drives the drawing-tool settings pages of the real program as a user
// would: each drawing tool of the current chart (one of every kind with a
// page) is pressed on in the chart window, the Preferences tab must then show
// that tool's page with the tool's line colour, and a new colour picked in
// the page must repaint the tool in that colour. Then a tool is picked with
// the program's own command: the tab shows its page editing the look of the
// next tool, and the tool drawn next with the mouse is painted in a colour
// picked there while a tool of that type already on the chart keeps its own.
#include <functional>

#include "qa/ChartViewDrive.h"

namespace orva::document {
class COrvaDoc;
}
namespace orva::chartview {
class ChartView;
}
namespace orva::panel {
class ControlPanel;
}

namespace orva::qa {

/// `runCommand` runs one of the frame's commands by its number (as its menu item does).
DriveReport DriveToolPages(orva::panel::ControlPanel& panel, document::COrvaDoc& doc,
                                      chartview::ChartView& view, const std::function<void(int)>& runCommand);

}  // namespace orva::qa
