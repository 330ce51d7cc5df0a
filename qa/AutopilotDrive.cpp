/*
 * Works the running program's Autopilot through simulated clicks and typing, and hands the caller
 * a list of what went wrong. The main drive clicks the Autopilot tab, then passes one report
 * through the pane, trades, tab, Q-Calc, dialog and printing steps in a fixed order; each step
 * finds the strategy as the ones before it left it. The report's passes are printed on standard
 * output and its failures are copied to the caller's list with a prefix, while the start time of
 * each part goes to standard error. The new book's drive stands apart: it types two values,
 * chooses File > New and reads the page again, keeping its own list of failures. Both drives clear
 * the book's modified flag.
 */
#include "qa/AutopilotDrive.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/MainFrame.h"
#include "autopilot/AutopilotEngine.h"
#include "chart/OrvaChart.h"
#include "chartview/ChartMenus.h"
#include "chartview/wx/ChartView.h"
#include "document/BookAutopilot.h"
#include "document/COrvaDoc.h"
#include <wx/app.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/notebook.h>
#include <wx/toplevel.h>

#include "panel/AutopilotQCalc.h"
#include "panel/wx/AutopilotPage.h"
#include "panel/wx/AutopilotPane.h"
#include "panel/wx/ControlPanel.h"
#include "qa/AutopilotPaneDrive.h"
#include "qa/ChartMenuInput.h"
#include "qa/RealInput.h"

namespace orva::qa {

using namespace orva::app;

namespace {

/// The topmost "Q-Calc" button shown and enabled among the window's children.
wxButton* ShownQCalcButton(wxWindow& window) {
    // Searches depth first. A child that does not qualify itself is replaced by the best button
    // among its own descendants, so one comparison of screen heights serves both cases. The strict
    // comparison keeps the first button found when two stand at the same height, and the result is
    // null when none qualifies.
    wxButton* found = nullptr;
    for (wxWindow* child : window.GetChildren()) {
        wxButton* b = dynamic_cast<wxButton*>(child);
        if (!(b && b->GetLabel() == "Q-Calc" && b->IsShownOnScreen() && b->IsEnabled())) b = ShownQCalcButton(*child);
        if (b && (!found || b->GetScreenPosition().y < found->GetScreenPosition().y)) found = b;
    }
    return found;
}

/// The candlestick patterns' page of the Prefs tab, for a strategy that
/// trades them: a right click on its first Q-Calc button (the Hammer/Hanging
/// Man row's) offers "Range Settings", which opens the range settings of
/// that row's search.
void DriveCandleRangeSettings(CMainFrame& frame, orva::document::COrvaDoc& doc, orva::qa::DriveReport& report) {
    // With no engine for the current chart the step ends silently, adding neither a pass nor a
    // failure to the report.
    orva::document::BookAutopilot ap(&doc);
    if (ap.Engine() == nullptr) return;
    // Both values are written straight into the strategy and the chart's settings, and nothing
    // here puts them back. That is one more reason to keep this step after those that read
    // results.
    ap.Engine()->strategy.System = 26;
    ap.Chart()->settings.PAT_HHM_ENABLED = 1;
    // The page asked for as a user does, from the chart menu: the patterns
    // switched on from Chart Overlays when they are off, then their item of
    // Overlay Preferences.
    std::string problem;
    orva::chartview::ChartView* view = frame.GetChartView();
    orva::chart::OrvaChart* chart = ap.Chart();
    const int patternSwitch = ChartOverlaySwitch(orva::panel::kQCalcPatternKind);
    const int patternPrefs = ChartOverlayPrefsCommand(orva::panel::kQCalcPatternKind);
    // The order of the conditions matters. Patterns already on skip the menu, so the choice cannot
    // switch them off again. If the menu choice itself fails, the wait is skipped and the reason
    // that call gave is not overwritten by the general one.
    if (view == nullptr) problem = "no chart window";
    else if (!orva::chartview::SwitchOn(*chart, patternSwitch) &&
             ChooseFromChartMenu(*view, orva::chartview::cmd::kSwitchBase + patternSwitch, problem) &&
             !WaitUntil([&] { return orva::chartview::SwitchOn(*chart, patternSwitch); }, 3000))
        problem = "Chart Overlays did not switch the candle patterns on";
    // An earlier problem skips this choice, which also keeps a null view from being dereferenced.
    // A failure here does not end the step: the search for the button below decides, and the text
    // is used only when no button turns up.
    if (problem.empty()) ChooseFromChartMenu(*view, patternPrefs, problem);
    wxButton* button = nullptr;
    // The condition stores each search's result in button, so the pointer is the last answer when
    // the wait ends: the button, or null after three seconds.
    orva::qa::WaitUntil([&] { return (button = ShownQCalcButton(frame)) != nullptr; }, 3000);
    // The page is mapped and painted before the pointer goes to it.
    orva::qa::WaitUntil([] { return false; }, 700);
    std::string title;
    if (button != nullptr) {
        // Set up before the click, because the dialog appears only as a result of it. The handler
        // copies the title first, since the dialog is then closed through Cancel and its text is
        // needed for the check afterwards.
        orva::qa::WhenShown dialog([](wxWindow& w) { return w.GetLabel().StartsWith("Range settings"); },
                                   [&title](wxWindow& w) {
                                       title = w.GetLabel().utf8_string();
                                       orva::qa::ClickButton(w, wxID_CANCEL);
                                   });
        orva::qa::PopupChoice menu(*button, {"Range Settings"});
        orva::qa::WindowInput input(*button);
        input.Click(wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2), 0, wxMOUSE_BTN_RIGHT);
        orva::qa::WaitUntil([&] { return dialog.Acted(); }, 5000);
        // The labels are compared as a whole list, so a menu that offers anything besides Range
        // Settings fails too, even when the right item was chosen.
        const std::vector<std::string> labels = menu.Labels();
        report.Check(menu.Chosen() && labels == std::vector<std::string>{"Range Settings"} &&
                         title == "Range settings for Candlestick Auto-Recognition H/HM",
                     "a right click on a candle pattern's Q-Calc button opens its range settings",
                     "menu " + std::string(menu.Opened() ? "shown" : "not shown") + " with " +
                         std::to_string(labels.size()) + " items" + (menu.Problem().empty() ? "" : " (" + menu.Problem() + ")") +
                         ", dialog \"" + title + "\"");
    } else {
        report.Check(false, "a right click on a candle pattern's Q-Calc button opens its range settings",
                     "the candle pattern page shows no enabled Q-Calc button" + (problem.empty() ? "" : ": " + problem));
    }
}

}  // namespace

// A missing pane or tab ends the drive at once, since the later steps need both. A failed click on
// the tab is only noted and the drive goes on.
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
    // A click on the Autopilot tab brings the Autopilot page into the lower pane.
    wxNotebook* tabs = panel->Notebook();
    wxWindow* page = panel->GetPageWindow(orva::panel::PageKind::Autopilot);
    // A missing notebook, a missing page and a page that is not in the notebook all become
    // wxNOT_FOUND, so the next test never dereferences a null notebook.
    const int index = tabs != nullptr && page != nullptr ? tabs->FindPage(page) : wxNOT_FOUND;
    if (index == wxNOT_FOUND || !orva::qa::ClickTab(*tabs, index))
        faults.push_back("a click on the Autopilot tab did not show it");
    wxTheApp->ProcessPendingEvents();
    pane->Layout();
    // Each part's start, said at once, so that a run that never ends shows where it stood.
    const auto started = std::chrono::steady_clock::now();
    auto part = [&started](const char* name) {
        const std::chrono::duration<double> since = std::chrono::steady_clock::now() - started;
        std::fprintf(stderr, "autopilot drive: %s at %.1f s\n", name, since.count());
    };
    part("the page");
    orva::qa::DriveReport report = orva::qa::DriveAutopilotPane(*pane, doc);
    // The pane was fetched at the start through GetAutopilotPage; GetAutopilotPane must by now
    // return that same object, and it must be shown.
    if (frame.GetAutopilotPane() != pane || !pane->IsShown())
        report.failures.push_back("the Autopilot tab did not show the Autopilot page under the chart");
    else
        report.steps.push_back("the Autopilot tab shows the Autopilot page under the chart");
    part("the trades");
    // A variable that is set but empty counts as unset. The step is then left out without a
    // failure; the report's and the picture's variables work the same way.
    if (const char* file = std::getenv("ORVA_AUTOPILOT_TRADES"); file != nullptr && *file != '\0')
        orva::qa::DriveAutopilotTrades(*pane, doc, file, report);
    part("the tab");
    orva::qa::DriveAutopilotTab(*tab, *pane, doc, report);
    part("Q-Calc");
    orva::qa::DriveAutopilotQCalc(*tab, *pane, doc, report);
    part("the dialogs");
    orva::qa::DriveAutopilotDialogs(*tab, *pane, report);
    part("printing");
    if (const char* file = std::getenv("ORVA_AUTOPILOT_REPORT"); file != nullptr && *file != '\0')
        orva::qa::DriveAutopilotPrint(&frame, doc, file, report);
    // The graph's picture, for a look at it: ORVA_AUTOPILOT_PICTURE names the PNG file.
    if (const char* file = std::getenv("ORVA_AUTOPILOT_PICTURE"); file != nullptr && *file != '\0') {
        // A second PNG handler is not added when one is registered. wxImage takes ownership of the
        // handler given to it, so it is not deleted here.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        const wxImage graph = pane->CaptureGraph();
        if (!graph.IsOk() || !graph.SaveFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG))
            faults.push_back(std::string("the graph's picture could not be written to ") + file);
    }
    // Last: the Prefs tab it shows takes the Autopilot page from under the chart.
    part("the candle patterns' range settings");
    DriveCandleRangeSettings(frame, doc, report);
    part("the end");
    for (const std::string& step : report.steps) std::printf("autopilot drive ok: %s\n", step.c_str());
    for (const std::string& failure : report.failures) faults.push_back("autopilot drive: " + failure);
    if (report.Passed()) std::printf("autopilot drive passed\n");
    // Output sent to a file or pipe is held in a buffer; flushing brings the lines out even if the
    // program later ends abruptly.
    std::fflush(stdout);
    // The steps have changed the strategy; with the flag cleared the book counts as unmodified
    // again.
    doc.SetModifiedFlag(false);
}

void DriveNewBookAutopilot(CMainFrame& frame, orva::document::COrvaDoc& doc, std::vector<std::string>& faults) {
    orva::panel::AutopilotPane* pane = frame.GetAutopilotPage();
    orva::panel::ControlPanel* panel = frame.GetControlPanelWindow();
    if (pane == nullptr || panel == nullptr) {
        faults.push_back("new book drive: no Autopilot page or control panel");
        return;
    }
    // Kept apart from faults, which may already hold entries from elsewhere, so that the pass line
    // at the end depends on this drive alone.
    std::vector<std::string> failures;
    wxNotebook* tabs = panel->Notebook();
    wxWindow* page = panel->GetPageWindow(orva::panel::PageKind::Autopilot);
    const int index = tabs != nullptr && page != nullptr ? tabs->FindPage(page) : wxNOT_FOUND;
    if (index == wxNOT_FOUND || !orva::qa::ClickTab(*tabs, index)) failures.push_back("a click on the Autopilot tab did not show it");
    wxTheApp->ProcessPendingEvents();
    orva::document::BookAutopilot ap(&doc);
    // Read only up to File > New. After that the current chart is expected to be gone, and only
    // the page's own fields are looked at.
    const orva::autopilot::AutopilotEngine* engine = ap.Engine();
    if (engine == nullptr) failures.push_back("the book has no current chart with a strategy");
    if (failures.empty()) {
        // 777 and 3 differ from the 50000.00 and 0.00 expected of a new book, so a value left over
        // from the old chart shows up. Both are whole numbers, which a double holds exactly, so
        // comparing with == is sound.
        orva::qa::TypeInto(*pane->InitialBalanceEdit(), "777");
        orva::qa::TypeInto(*pane->FeeEdit(), "3");
        orva::qa::WaitUntil([&] { return engine->InitialBalance == 777.0 && engine->Fee == 3.0; }, 3000);
        if (engine->InitialBalance != 777.0 || engine->Fee != 3.0)
            failures.push_back("the typed balance and fee did not reach the chart's strategy");
    }
    if (failures.empty()) {
        // Whether the old book is saved is not asked about here.
        doc.SetModifiedFlag(false);
        std::string problem;
        if (!orva::qa::ChooseFromMenuBar(frame, "File", "New", problem))
            failures.push_back("File > New could not be chosen: " + problem);
        // A new book starts without a chart, so a null current chart is the sign that the old book
        // is gone.
        orva::qa::WaitUntil([&] { return doc.GetCurrentChart() == nullptr; }, 5000);
        // The wait ends as soon as the chart is gone; these rounds let events still queued be
        // handled before the fields are read.
        for (int i = 0; i < 5; ++i) wxYield();
        const std::string balance = pane->InitialBalanceEdit()->GetValue().utf8_string();
        const std::string fee = pane->FeeEdit()->GetValue().utf8_string();
        const bool recalc = pane->AutoRecalcBox()->GetValue();
        if (doc.GetCurrentChart() != nullptr)
            failures.push_back("File > New left a chart in the book");
        else if (balance == "50000.00" && fee == "0.00" && recalc)
            std::printf("new book drive ok: the new book's Autopilot page shows a new book's settings\n");
        else
            failures.push_back("the new book's Autopilot page shows balance \"" + balance + "\", fee \"" + fee +
                               "\", Auto Recalc. " + (recalc ? "on" : "off") +
                               " (a new book's: \"50000.00\", \"0.00\", on)");
    }
    for (const std::string& failure : failures) faults.push_back("new book drive: " + failure);
    if (failures.empty()) std::printf("new book drive passed\n");
    std::fflush(stdout);
}

}  // namespace orva::qa
