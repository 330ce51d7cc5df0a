/*
 * Runs the Autopilot pane's scripted drive inside the main frame, prints the steps that passed and
 * adds each failure to the caller's fault list.
 */
#include "app/AutopilotDrive.h"

#include <cstdio>

#include "app/MainFrame.h"
#include "document/COrvaDoc.h"
#include "panel/wx/AutopilotPane.h"
#include "panel/wx/AutopilotPaneDrive.h"

namespace orva::app {

void DriveAutopilot(CMainFrame& frame, orva::document::COrvaDoc& doc, std::vector<std::string>& faults) {
    orva::panel::AutopilotPane* pane = frame.GetAutopilotPage();
    if (!pane) {
        faults.push_back("no Autopilot page to drive");
        return;
    }
    // The page is shown and laid out before the drive starts working on it.
    frame.ShowHideAutopilot(1);
    pane->Layout();
    const orva::chartview::DriveReport report = orva::panel::DriveAutopilotPane(*pane, doc);
    for (const std::string& step : report.steps) std::printf("autopilot drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("autopilot drive: " + failure);
    if (report.Passed()) std::printf("autopilot drive passed\n");
    std::fflush(stdout);
    // The flag is cleared whether the drive passed or failed.
    doc.SetModifiedFlag(false);
}

}  // namespace orva::app
