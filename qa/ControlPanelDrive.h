#pragma once
// Drives the control panel as a user would, with the mouse and the keyboard
// through the X server (qa/RealInput.h), and checks each answer: the panel shows its Charts, Notes
// and COT tabs; the Charts tab lists the book's charts; choosing another
// chart there makes it current and the chart window paints it; the COT tab
// lists the current commodity's reports; text typed in the Notes tab becomes
// the chart's notes and is still there after the book is saved and opened
// again. The program runs it on its real window in its test mode.
#include <filesystem>

#include "qa/ChartViewDrive.h"

namespace orva::document {
class COrvaDoc;
}
namespace orva::chartview {
class ChartView;
}

namespace orva::panel {
class ControlPanel;
enum class PageKind : int;
}  // namespace orva::panel

namespace orva::qa {

/// Brings the panel's page of `kind` forward as a user does: a click on its
/// tab (qa::ClickTab); false when the page is not shown after it.
bool ClickPanelTab(panel::ControlPanel& panel, panel::PageKind kind);

/// `saveAs`: where the book is saved and opened again from.
DriveReport DriveControlPanel(panel::ControlPanel& panel, document::COrvaDoc& doc, chartview::ChartView& view,
                                         const std::filesystem::path& saveAs);

}  // namespace orva::qa
