#pragma once
// A run of the real program that reads, as a user reads them, the texts
// that tell the control panel's controls and lists apart: each page is
// brought forward with a click on its tab and worked with the keys, and then
// every control named below must be as wide as its longest text needs
// (measured in its own font, GetTextExtent) and every list column as wide
// as its widest cell and its heading, inside the page's edge. Every check
// is reported on the standard output ("control widths ok: ...", "control
// widths passed"); what is cut goes to `faults` with the text, the width it
// has and the width it needs.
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
inline constexpr const char* kDriveWidthsVariable = "ORVA_DRIVE_WIDTHS";

void DriveControlWidths(app::CMainFrame& frame, orva::document::COrvaDoc& doc, std::vector<std::string>& faults);

}  // namespace orva::qa
