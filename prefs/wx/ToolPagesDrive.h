#pragma once
// Drives the drawing-tool settings pages of the real program as a user
// would: each drawing tool of the current chart (one of every kind with a
// page) is pressed on in the chart window, the Preferences tab must then show
// that tool's page with the tool's line colour, and a new colour picked in
// the page must repaint the tool in that colour.
#include "chartview/wx/ChartViewDrive.h"

namespace orva::document {
class COrvaDoc;
}
namespace orva::chartview {
class ChartView;
}
namespace orva::panel {
class ControlPanel;
}

namespace orva::prefs {

chartview::DriveReport DriveToolPages(orva::panel::ControlPanel& panel, document::COrvaDoc& doc,
                                      chartview::ChartView& view);

}  // namespace orva::prefs
