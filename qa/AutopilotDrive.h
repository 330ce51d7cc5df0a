#pragma once
// A run of the real program that works the Autopilot as a user would, for its
// test on a virtual display: the lower pane shows the Autopilot page, whose
// statistics and balance graph show the current chart's back-test and follow
// the values typed into it. Every step is reported on the standard output
// ("autopilot drive ok: ...", "autopilot drive passed"); failures go to `faults`.
#include <string>
#include <vector>

namespace orva::document {
class COrvaDoc;
}  // namespace orva::document

namespace orva::app {
class CMainFrame;
}  // namespace orva::app

namespace orva::qa {

/// The switch of the drive.
inline constexpr const char* kDriveAutopilotVariable = "ORVA_DRIVE_AUTOPILOT";

void DriveAutopilot(app::CMainFrame& frame, orva::document::COrvaDoc& doc, std::vector<std::string>& faults);

/// The switch of the new book's drive.
inline constexpr const char* kDriveNewBookVariable = "ORVA_DRIVE_NEW_BOOK";

/// A balance and a fee typed into the Autopilot page, then File > New chosen
/// from the menu bar: the new book's page shows a new book's settings, not
/// the values typed for the chart of the book before. Reported as "new book
/// drive ok: ..." and "new book drive passed".
void DriveNewBookAutopilot(app::CMainFrame& frame, orva::document::COrvaDoc& doc, std::vector<std::string>& faults);

}  // namespace orva::qa
