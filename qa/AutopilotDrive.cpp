#include "qa/AutopilotDrive.h"

#include <cstdio>
#include <cstdlib>

#include "app/MainFrame.h"
#include "document/COrvaDoc.h"
#include <wx/app.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "panel/wx/AutopilotPage.h"
#include "panel/wx/AutopilotPane.h"
#include "panel/wx/ControlPanel.h"
#include "qa/AutopilotPaneDrive.h"

namespace orva::qa {

using namespace orva::app;

void DriveAutopilot(CMainFrame& frame, orva::document::COrvaDoc& doc, std::vector<std::string>& faults) {
    orva::panel::AutopilotPane* pane = frame.GetAutopilotPage();
    if (!pane) {
        faults.push_back("no Autopilot page to drive");
        return;
    }
    orva::panel::ControlPanel* panel = frame.GetControlPanelWindow();
    orva::panel::AutopilotPage* tab = panel ? panel->Autopilot() : nullptr;
    if (!tab) {
        faults.push_back("no Autopilot tab to drive");
        return;
    }
    // The Autopilot tab brings the Autopilot page into the lower pane.
    panel->SelectPage(orva::panel::PageKind::Autopilot);
    wxTheApp->ProcessPendingEvents();
    pane->Layout();
    orva::qa::DriveReport report = orva::qa::DriveAutopilotPane(*pane, doc);
    if (frame.GetAutopilotPane() != pane || !pane->IsShown())
        report.failures.push_back("the Autopilot tab did not show the Autopilot page under the chart");
    else
        report.steps.push_back("the Autopilot tab shows the Autopilot page under the chart");
    if (const char* file = std::getenv("ORVA_AUTOPILOT_TRADES"); file != nullptr && *file != '\0')
        orva::qa::DriveAutopilotTrades(*pane, doc, file, report);
    orva::qa::DriveAutopilotTab(*tab, *pane, doc, report);
    orva::qa::DriveAutopilotQCalc(*tab, *pane, doc, report);
    orva::qa::DriveAutopilotDialogs(*pane, report);
    if (const char* file = std::getenv("ORVA_AUTOPILOT_REPORT"); file != nullptr && *file != '\0')
        orva::qa::DriveAutopilotPrint(&frame, doc, file, report);
    // The graph's picture, for a look at it: ORVA_AUTOPILOT_PICTURE names the PNG file.
    if (const char* file = std::getenv("ORVA_AUTOPILOT_PICTURE"); file != nullptr && *file != '\0') {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        const wxImage graph = pane->CaptureGraph();
        if (!graph.IsOk() || !graph.SaveFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG))
            faults.push_back(std::string("the graph's picture could not be written to ") + file);
    }
    for (const std::string& step : report.steps) std::printf("autopilot drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("autopilot drive: " + failure);
    if (report.Passed()) std::printf("autopilot drive passed\n");
    std::fflush(stdout);
    doc.SetModifiedFlag(false);
}

}  // namespace orva::qa
