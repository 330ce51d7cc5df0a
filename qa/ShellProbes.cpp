/*
 * Checks the program's main window by working it with simulated mouse and keyboard input and
 * comparing what it then shows, stores or paints with expected values. A probe is a small state
 * machine: Tick runs one phase, returns false while more is to come and true once it has finished.
 * Input is mostly sent in one tick and its effect checked in a later one, so the program's event
 * loop must run between ticks. Failures go as text into a list the caller owns and shares with the
 * probe; progress goes to standard output. Shared helpers above the probes click toolbar buttons,
 * choose menu commands and drive modal dialogs.
 */
#include "qa/ShellProbes.h"

#include <wx/aui/auibar.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/utils.h>
#include <wx/window.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>

#include "app/FrameShell.h"
#include "app/FrameStatusBar.h"
#include "app/HiddenGame.h"
#include "app/HiddenView.h"
#include "app/ShellDialogs.h"
#include "app/FrameCommands.h"
#include "app/MainFrame.h"
#include "app/Playback.h"
#include "app/StatusTexts.h"
#include "app/Toolbars.h"
#include "chart/OrvaChart.h"
#include "chartview/wx/ChartView.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "qa/RealInput.h"
#include "panel/wx/ChartsPage.h"
#include "panel/wx/ControlPanel.h"
#include "tools/Tool.h"

namespace orva::qa {

using namespace orva::app;

namespace {

std::string Utf8(const wxString& text) { return text.utf8_string(); }

// Compares the status bar and the current price bar with texts formatted from the chart: first
// with the pointer away from the chart, then over a bar about ten to the left of the current one,
// and last after another commodity's chart was chosen in the Charts list.
class StatusProbe : public ShellProbe {
public:
    // Keeps references, not copies, so the frame, the document and the fault list must outlive the
    // probe.
    StatusProbe(CMainFrame& frame, orva::document::COrvaDoc& doc, std::vector<std::string>& faults)
        : frame_(frame), doc_(doc), faults_(faults) {}

    bool Tick() override {
        // Both pointers are looked up afresh in each tick, because the third phase makes another
        // chart the current one and the last phase has to see that chart.
        orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_.GetCurrentChart());
        orva::chartview::ChartView* view = frame_.GetChartView();
        if (chart == nullptr || view == nullptr || chart->GetBarCount() < 10) {
            faults_.push_back("status: no chart window or no chart with bars");
            return true;
        }
        // The phase moves on before its case runs. A case that has to wait takes the step back
        // with --phase_, and the next tick then enters the same case again.
        switch (phase_++) {
            case 0:
                // The pointer over the control panel: away from the chart window.
                if (wxWindow* panel = frame_.GetControlPanel()) panel->WarpPointer(5, 5);
                // The chart shows a study in its panel; the current price bar is shown.
                chart->SetStudyShown(22, true);
                // Study 22 is made current as well as shown, because the third phase expects the
                // study pane to start with "RSI: " and the price bar's indicator header to read
                // RSI.
                chart->CURRENT_INDICATOR = 22;
                // The menu command is sent only while the bar is hidden. A bar already on show is
                // left as it is, since these View commands also serve to hide a bar.
                if (std::string problem; !frame_.Shell().IsBarShown(bar_id::kCurrentPrice) &&
                                         !ChooseCommandFromMenuBar(frame_, MenuIdOf(bar_id::kCurrentPrice), problem))
                    faults_.push_back("status: View > Current Price Bar: " + problem);
                // The texts are read on the next tick, after the event loop had a chance to handle
                // the pointer's move and the menu command.
                return false;
            case 1: {
                const int current = chart->GetCurrentBar();
                // The prefix tells which bar the pane describes: "Last: " goes with the current
                // bar while the pointer is away, "Cursor: " with the bar under the pointer in the
                // next phase.
                Expect("pointer away: date pane", "Last: " + chart->GetBarDate(current).Format(3),
                       Utf8(frame_.Status().PaneText(status_pane::kDate)));
                Expect("pointer away: open pane", "O: " + Narrow(chart->FormatOpen(current)),
                       Utf8(frame_.Status().PaneText(status_pane::kOpen)));
                Expect("pointer away: close pane", "C: " + Narrow(chart->FormatClose(current)),
                       Utf8(frame_.Status().PaneText(status_pane::kClose)));
                // The pointer over a bar ten bars left of the current one, as
                // the window paints now.
                view->CaptureImage();
                const orva::chartview::ChartViewGeometry& g = view->GetGeometry();
                std::printf("status bar: bars %d-%d drawn, current bar %d\n", g.drawStart, g.drawEnd, current);
                // Ten bars back, but not left of the first drawn bar, which has no place on the
                // screen to point at. With current bar 120 and drawing from 60 the target is 110;
                // drawing from 115 it is 115.
                target_ = std::max(g.drawStart, current - 10);
                const auto& area = g.zones.priceAreaRect;
                // Half way down the price area, so that the pointer has a price as well as a bar
                // and the price pane can be checked too. An area with top 40 and height 300 gives
                // y 190.
                aim_ = wxPoint(g.BarX(target_), area.top + area.Height() / 2);
                AimPointer(*view);
                return false;
            }
            case 2: {
                // On a loaded display the window manager may still move the
                // frame after the pointer was placed: aim again until the
                // pointer is over the chart window.
                if (!view->GetScreenRect().Contains(wxGetMousePosition()) && aimRetries_++ < 10) {
                    std::printf("status bar: the pointer is not over the chart window yet; aiming again\n");
                    AimPointer(*view);
                    // Brings this case back on the next tick. The retry count rises only while the
                    // pointer is outside the window; after ten retries the checks below run anyway
                    // and report what they find.
                    --phase_;
                    return false;
                }
                // The frame may have moved since without the pointer: it is
                // moved where the aimed point now is, and the status bar follows.
                AimPointer(*view);
                // The expected texts below are built from the bar the renderer reports, not from
                // target_, so a pointer that landed on the neighbouring bar does not make them all
                // fail.
                const int bar = view->Renderer().CursorBar();
                const std::string date = Utf8(frame_.Status().PaneText(status_pane::kDate));
                std::printf("status bar: pointer over bar %d (aimed at %d): \"%s\" \"%s\" \"%s\" \"%s\"\n", bar,
                            target_, date.c_str(), Utf8(frame_.Status().PaneText(status_pane::kHigh)).c_str(),
                            Utf8(frame_.Status().PaneText(status_pane::kStudy)).c_str(),
                            Utf8(frame_.Status().PaneText(status_pane::kPrice)).c_str());
                // One bar of rounding is allowed: for target 110 the bars 109 to 111 pass and 108
                // is a fault.
                if (std::abs(bar - target_) > 1) faults_.push_back("status: the pointer is not over the bar aimed at");
                Expect("pointer over a bar: date pane", "Cursor: " + chart->GetBarDate(bar).Format(3), date);
                Expect("pointer over a bar: high pane", "H: " + Narrow(chart->FormatHigh(bar)),
                       Utf8(frame_.Status().PaneText(status_pane::kHigh)));
                const std::string study = Utf8(frame_.Status().PaneText(status_pane::kStudy));
                Expect("pointer over a bar: study pane", Narrow(FormatStudyValue(chart, bar, false)), study);
                // rfind with position 0 is a test for a prefix. It comes first for a reason: an
                // empty pane already fails it, so back() is not called on an empty string.
                if (study.rfind("RSI: ", 0) != 0 || study.back() != '%')
                    faults_.push_back("status: the study pane does not show the RSI value: \"" + study + "\"");
                // The expected price comes from the renderer's own cursor position, so this
                // compares the pane with where the chart believes the pointer is, not with a price
                // worked out from aim_.
                Expect("pointer over a bar: price pane", Narrow(FormatPricePane(*chart, view->Renderer().CursorPrice())),
                       Utf8(frame_.Status().PaneText(status_pane::kPrice)));
                // The current price bar: the bar under the pointer and the current bar.
                const PriceBarTexts& shown = frame_.Shell().PriceBarShown();
                const int current = chart->GetCurrentBar();
                // In the cursor and last arrays index 1 is the date, 5 the close and 6 the
                // indicator's value. The headers are numbered differently: the indicator's header
                // is at index 4.
                Expect("price bar: Cursor date", Narrow(chart->GetBarDateText(bar)), Narrow(shown.cursor[1]));
                Expect("price bar: Cursor close", Narrow(chart->FormatClose(bar)), Narrow(shown.cursor[5]));
                Expect("price bar: Cursor indicator", Narrow(FormatStudyValue(chart, bar, true)),
                       Narrow(shown.cursor[6]));
                Expect("price bar: Last close", Narrow(chart->FormatClose(current)), Narrow(shown.last[5]));
                Expect("price bar: indicator header", "RSI", Narrow(shown.headers[4]));
                // A failed choice has already recorded its fault, and returning true ends the
                // probe there; the last phase would have no chosen chart to compare with.
                return !ChooseOtherCommodity(*chart);
            }
            case 3: {
                // Another commodity's chart, chosen with a click in the Charts
                // list: the price pane shows a price of that chart, where the
                // pointer last was on its price scale.
                const std::string price = Utf8(frame_.Status().PaneText(status_pane::kPrice));
                // Skips the three characters of "P: " before reading the number, so "P: 452.25"
                // gives 452.25. A text without that prefix counts as 0.
                const double value = price.rfind("P: ", 0) == 0 ? std::strtod(price.c_str() + 3, nullptr) : 0.0;
                // The chart must be the chosen one and the price must lie in the range it is drawn
                // with. A price left over from the chart before would normally fall outside, as
                // the new chart was picked for its distant close.
                const bool inRange = chart == other_ && value >= chart->drawLow && value <= chart->DRAW_HIGH;
                // The pane may follow the new chart a little late, so up to 50 further ticks are
                // allowed before the mismatch becomes a fault.
                if (!inRange && otherTicks_++ < 50) {
                    --phase_;
                    return false;
                }
                if (inRange) {
                    std::printf("status ok: another chart chosen: price pane \"%s\"\n", price.c_str());
                } else {
                    faults_.push_back("status: another chart chosen: price pane \"" + price + "\", its prices run from " +
                                      std::to_string(chart->drawLow) + " to " + std::to_string(chart->DRAW_HIGH));
                }
                std::printf("status bar checked\n");
                std::fflush(stdout);
                return true;
            }
        }
        return true;
    }

private:
    static std::string Narrow(const std::wstring& text) { return wxString(text).utf8_string(); }

    /// Clicks the Charts list's row of a chart of another commodity than
    /// `shown`'s; true when it became the current chart.
    bool ChooseOtherCommodity(const orva::chart::OrvaChart& shown) {
        // A missing panel, list or notebook ends as a null pointer here and is reported once,
        // together with the case that no chart qualifies, by the check after the loop.
        orva::panel::ControlPanel* panel = frame_.GetControlPanelWindow();
        wxListCtrl* list = panel != nullptr && panel->Charts() != nullptr ? panel->Charts()->List() : nullptr;
        wxNotebook* tabs = panel != nullptr ? panel->Notebook() : nullptr;
        const std::vector<orva::document::BookChart*> charts = doc_.Charts();
        int row = -1;
        // Stops at the first chart that qualifies. Its index in the document's chart list is used
        // directly as the row to click, so the Charts list must show the charts in that same
        // order.
        for (std::size_t i = 0; i < charts.size() && row < 0; ++i) {
            const orva::chart::OrvaChart* c = orva::document::ChartObjectOf(charts[i]);
            // More than ten bars keeps the chart acceptable to the check at the top of Tick. The
            // closes must differ by more than half of the shown one: for a close of 400 the other
            // has to be below 200 or above 600, so that a stale price stands out.
            if (c != nullptr && !c->IsSpread() && c->GetBarCount() > 10 &&
                charts[i]->GetContractKey().GetSymbolId() != doc_.GetCurrentChart()->GetContractKey().GetSymbolId() &&
                std::abs(c->GetClose(c->GetCurrentBar()) - shown.GetClose(shown.GetCurrentBar())) >
                    0.5 * std::abs(shown.GetClose(shown.GetCurrentBar())))
                row = static_cast<int>(i);
        }
        if (list == nullptr || tabs == nullptr || row < 0) {
            faults_.push_back("status: no Charts list, or no chart of another commodity at other prices");
            return false;
        }
        // The tab is clicked only when the list is not visible yet. FindPage can answer
        // wxNOT_FOUND, which must not be passed on to ClickTab as a page number.
        const int chartsTab = tabs->FindPage(panel->Charts());
        if (!list->IsShownOnScreen() && (chartsTab == wxNOT_FOUND || !ClickTab(*tabs, chartsTab))) {
            faults_.push_back("status: the Charts tab did not come up on a click");
            return false;
        }
        // Remembered for the last phase, which compares the current chart with this pointer.
        other_ = orva::document::ChartObjectOf(charts[static_cast<std::size_t>(row)]);
        // Two separate results are needed: ClickListRow tells that the row became selected in the
        // list, and the wait tells that the document then switched its current chart.
        if (!ClickListRow(*list, row) ||
            !WaitUntil([&] { return doc_.GetCurrentChart() == charts[static_cast<std::size_t>(row)]; })) {
            faults_.push_back("status: a click on another chart's row in the Charts list did not choose it");
            return false;
        }
        return true;
    }

    // A match is printed and a mismatch becomes a fault, so the output shows what was checked even
    // when nothing failed. Flushing puts the line out before a later step can hang or crash.
    void Expect(const std::string& what, const std::string& expected, const std::string& actual) {
        if (expected == actual) {
            std::printf("status ok: %s \"%s\"\n", what.c_str(), actual.c_str());
        } else {
            faults_.push_back("status: " + what + ": expected \"" + expected + "\", shown \"" + actual + "\"");
        }
        std::fflush(stdout);
    }

    /// The pointer moved over the aimed point through the X server, until the
    /// chart window has seen it arrive there (nothing when it is there already).
    void AimPointer(orva::chartview::ChartView& view) {
        // Made at the first use and kept between ticks, so that it remembers the last motion the
        // window saw and can tell when the pointer is already at the point.
        if (!pointer_) pointer_ = std::make_unique<WindowInput>(view);
        pointer_->MoveTo(aim_);
        for (const std::string& problem : pointer_->Problems()) faults_.push_back("status: " + problem);
        // The problem list of a WindowInput only grows. Starting a new one after a failure keeps
        // the next call from reporting the same problems again.
        if (!pointer_->Problems().empty()) pointer_ = std::make_unique<WindowInput>(view);
    }

    CMainFrame& frame_;
    orva::document::COrvaDoc& doc_;
    std::vector<std::string>& faults_;
    int phase_ = 0;
    // The bar index aimed at in the second phase, compared with the bar the renderer reports in
    // the third.
    int target_ = 0;
    // In client coordinates of the chart window, so it stays right when the frame moves on the
    // screen; the pointer has to be sent there again after such a move.
    wxPoint aim_;
    int aimRetries_ = 0;
    const orva::chart::OrvaChart* other_ = nullptr;  ///< the chart chosen in the Charts list
    // Ticks spent waiting for the price pane to follow the chosen chart.
    int otherTicks_ = 0;
    std::unique_ptr<WindowInput> pointer_;
};

}  // namespace

// Finds the button on a visible toolbar, makes sure it can be clicked and is enabled, and clicks
// its middle. True means that the toolbar received the click, not that the command has had its
// effect; callers have to wait for that themselves. The text in problem is written only on
// failure.
bool ClickToolbarButton(CMainFrame& frame, int command, std::string& problem) {
    const int id = MenuIdOf(command);
    wxAuiToolBar* bar = nullptr;
    // The loop does not stop at a match: if several visible bars carry the tool, the last one is
    // used. The tool is looked up by its menu id, which MenuIdOf derives from the command number.
    for (const ToolbarDef& def : Toolbars()) {
        wxAuiToolBar* candidate = frame.Shell().Toolbar(def.barId);
        if (candidate != nullptr && candidate->IsShownOnScreen() && candidate->FindTool(id) != nullptr) bar = candidate;
    }
    const wxRect rect = bar != nullptr ? bar->GetToolRect(id) : wxRect();
    // Client coordinates start at (0, 0), so this asks whether the whole button lies inside the
    // bar. One cut off by the bar's edge, with only the overflow button leading to it, counts as
    // not on screen.
    if (bar == nullptr || rect.IsEmpty() || !wxRect(bar->GetClientSize()).Contains(rect)) {
        problem = "button " + std::to_string(command) + " is not on screen";
        return false;
    }
    // Tools are enabled and disabled by update events, normally sent when the program is idle.
    // Sending them now makes the test below see the present state, not that of the last idle
    // moment.
    bar->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
    if (!bar->GetToolEnabled(id)) {
        problem = "button " + std::to_string(command) + " is disabled";
        return false;
    }
    WindowInput input(*bar);
    // Clicks the middle of the button: a tool at x 40 with width 24 is clicked at x 52.
    input.Click(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    if (!input.Problems().empty()) problem = "button " + std::to_string(command) + ": " + input.Problems().front();
    return input.Problems().empty();
}

// Turns a menu id into the menu title and item label that ChooseFromMenuBar walks to with the
// keys. The id is the one wx knows, so callers pass a command through MenuIdOf first, whereas
// ClickToolbarButton takes the plain command number.
bool ChooseCommandFromMenuBar(CMainFrame& frame, int id, std::string& problem) {
    wxMenuBar* menus = frame.GetMenuBar();
    wxMenu* menu = nullptr;
    // FindItem also stores the menu that holds the item in menu, which the loop needs to find the
    // title.
    const wxMenuItem* item = menus != nullptr ? menus->FindItem(id, &menu) : nullptr;
    // Compares the item's menu with the bar's own menus. An item inside a submenu belongs to a
    // menu that is not on the bar, so the loop finds no match and the function fails with the
    // message below.
    for (std::size_t at = 0; item != nullptr && at < menus->GetMenuCount(); ++at)
        if (menus->GetMenu(at) == menu)
            return ChooseFromMenuBar(frame, menus->GetMenuLabelText(at).utf8_string(),
                                     item->GetItemLabelText().utf8_string(), problem);
    problem = "no item of command " + std::to_string(id) + " in a menu of the menu bar";
    return false;
}

namespace {

// Presses a toolbar button with a click through the X server. False, with
// the reason in the faults, when the button is not on screen or disabled.
bool PressButton(CMainFrame& frame, int command, std::vector<std::string>& faults) {
    std::string problem;
    if (ClickToolbarButton(frame, command, problem)) return true;
    faults.push_back(problem);
    return false;
}

// On a first run it checks the toolbars' starting state, then hides one bar and shows another from
// the View menu and checks that on the second tick. On a restarted run it expects those two
// changes to have been kept and finishes in a single tick.
class ToolbarProbe : public ShellProbe {
public:
    ToolbarProbe(CMainFrame& frame, std::vector<std::string>& faults, bool restarted)
        : frame_(frame), faults_(faults), restarted_(restarted) {}

    bool Tick() override {
        if (phase_++ == 0) {
            for (const ToolbarDef& def : Toolbars()) Check(def);
            if (!restarted_) {
                // View > Charting Tools: hide; View > Indicator Buttons: show.
                for (int command : {32939, 32941}) {
                    // A failure is recorded and the loop goes on, so that the other command is
                    // still tried.
                    std::string problem;
                    if (!ChooseCommandFromMenuBar(frame_, MenuIdOf(command), problem))
                        faults_.push_back("toolbars: the View menu's " + std::to_string(command) + ": " + problem);
                }
                return false;
            }
        } else {
            Report("after toggling", bar_id::kChartTools);
            Report("after toggling", bar_id::kIndicators);
            // This looks at the state the shell records for each bar; the lines printed just
            // before also tell whether the bars are really on screen, and their size.
            if (frame_.Shell().IsBarShown(bar_id::kChartTools) || !frame_.Shell().IsBarShown(bar_id::kIndicators))
                faults_.push_back("toolbars: the View menu did not hide Charting Tools and show Indicator Buttons");
        }
        std::printf("toolbars checked\n");
        std::fflush(stdout);
        return true;
    }

private:
    void Report(const char* when, int barId) {
        const ToolbarDef* def = FindToolbar(barId);
        wxWindow* w = frame_.Shell().Toolbar(barId);
        std::printf("toolbar %s \"%s\": shown %d, on screen %d, %dx%d\n", when, def->caption,
                    frame_.Shell().IsBarShown(barId) ? 1 : 0, w && w->IsShownOnScreen() ? 1 : 0,
                    w ? w->GetSize().x : 0, w ? w->GetSize().y : 0);
        std::fflush(stdout);
    }

    void Check(const ToolbarDef& def) {
        Report(restarted_ ? "after restart" : "at start", def.barId);
        // Four bars are expected hidden at the start and the others shown. The next two lines turn
        // round the two bars the first run toggled: Indicator Buttons, for example, is expected
        // hidden at first and shown after a restart.
        bool expected = !(def.barId == bar_id::kCurrentPrice || def.barId == bar_id::kOverlays ||
                          def.barId == bar_id::kIndicators || def.barId == bar_id::kAddOnIndicators);
        if (restarted_ && def.barId == bar_id::kChartTools) expected = false;
        if (restarted_ && def.barId == bar_id::kIndicators) expected = true;
        if (frame_.Shell().IsBarShown(def.barId) != expected)
            faults_.push_back(std::string("toolbars: \"") + def.caption + "\" should be " +
                              (expected ? "shown" : "hidden"));
        wxAuiToolBar* bar = frame_.Shell().Toolbar(def.barId);
        // The checks of layout and buttons make sense only for a bar that should be visible and
        // exists.
        if (!expected || bar == nullptr) return;
        // A bar under ten pixels in either direction counts as not laid out, even if it reports
        // itself as shown.
        if (!bar->IsShownOnScreen() || bar->GetSize().x < 10 || bar->GetSize().y < 10)
            faults_.push_back(std::string("toolbars: \"") + def.caption + "\" is not on screen");
        // The sample book does not hedge: CASH and PHYS are not on the bar.
        for (const ToolbarButton& b : def.buttons)
            if (IsPhysicalCommodityButton(b.command) && bar->FindTool(MenuIdOf(b.command)) != nullptr)
                faults_.push_back(std::string("toolbars: \"") + def.caption + "\" shows button " +
                                  std::to_string(b.command) + " without hedging");
        for (const ToolbarButton& b : ShownButtons(def, false)) {
            // Entries with command 0 have no tool to look up on the bar.
            if (b.command == 0) continue;
            // A bar wider than the frame offers the buttons past its edge
            // through its overflow button (they have no place in the bar).
            const wxRect r = bar->GetToolRect(MenuIdOf(b.command));
            // A bar smaller than its best size cannot show all its tools. With a width of 600 and
            // a best width of 720 it counts as clipped, and the place of its buttons is then not
            // checked at all.
            const bool clipped = bar->GetSize().x < bar->GetBestSize().x || bar->GetSize().y < bar->GetBestSize().y;
            if (!clipped && (r.IsEmpty() || !wxRect(bar->GetSize()).Contains(r)))
                faults_.push_back(std::string("toolbars: \"") + def.caption + "\" does not show button " +
                                  std::to_string(b.command) + " (at " + std::to_string(r.x) + "," +
                                  std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                                  std::to_string(r.height) + " in a bar of " + std::to_string(bar->GetSize().x) +
                                  "x" + std::to_string(bar->GetSize().y) + ", best width " +
                                  std::to_string(bar->GetBestSize().x) + ")");
        }
    }

    CMainFrame& frame_;
    std::vector<std::string>& faults_;
    // True when the program was started again after a run of this probe that toggled the two bars.
    bool restarted_;
    int phase_ = 0;
};

// Plays the chart with the playback buttons: back, to the end, back again, then running until it
// stops by itself. A tick checks the effect of the button pressed in the tick before and presses
// the next one. Both the chart's current bar and the bar the window has painted must be right.
class PlaybackProbe : public ShellProbe {
public:
    PlaybackProbe(CMainFrame& frame, orva::document::COrvaDoc& doc, std::vector<std::string>& faults)
        : frame_(frame), doc_(doc), faults_(faults) {}

    bool Tick() override {
        orva::document::BookChart* chart = doc_.GetCurrentChart();
        orva::chartview::ChartView* view = frame_.GetChartView();
        // Thirty bars leave room for the twenty-bar step back from the end and for the playing
        // that follows it.
        if (chart == nullptr || view == nullptr || chart->GetBarCount() < 30) {
            faults_.push_back("playback: no chart window or no chart of 30 bars");
            return true;
        }
        const int last = chart->GetBarCount() - 1;
        switch (phase_++) {
            case 0:
                // Noted before the press, since the next tick needs to know where the step
                // started.
                from_ = chart->GetCurrentBar();
                PressButton(frame_, playback_cmd::kBack20, faults_);
                return false;
            case 1:
                // The step goes back twenty bars but not before the first: from bar 150 to 130,
                // from bar 12 to 0.
                Expect("Reverse Step 28", std::max(from_ - 20, 0), chart->GetCurrentBar(), Painted(*view));
                PressButton(frame_, playback_cmd::kEnd, faults_);
                return false;
            case 2:
                Expect("End", last, chart->GetCurrentBar(), Painted(*view));
                PressButton(frame_, playback_cmd::kBack20, faults_);
                return false;
            case 3:
                // Standing twenty bars before the end also prepares the next part, as playing
                // needs bars ahead of it.
                Expect("Reverse Step 28 from the end", last - 20, chart->GetCurrentBar(), Painted(*view));
                PressButton(frame_, playback_cmd::kPlay, faults_);
                std::printf("playback: playing from bar %d every %d ms\n", chart->GetCurrentBar(),
                            frame_.Shell().GetPlayback().IntervalMs());
                std::fflush(stdout);
                return false;
            default: {
                // Playing: a step every half second until it stops at the last bar.
                const int painted = Painted(*view);
                // Ticks and playing steps are not synchronized, so a painted bar may be seen twice
                // or skipped. Only changes are looked at: samples of 100, 101, 101 and 103 count
                // two moves, because the first merely sets the starting point.
                if (painted != lastPainted_) {
                    std::printf("playback: painted current bar %d\n", painted);
                    std::fflush(stdout);
                    if (lastPainted_ >= 0 && painted > lastPainted_) ++movedPaints_;
                    lastPainted_ = painted;
                }
                // phase_ keeps growing by one a tick in this case too, so it doubles as the time
                // limit. At 400 the checks below run even if the chart is still playing, and then
                // report it.
                if (frame_.Shell().GetPlayback().Running() && phase_ < 400) return false;
                Expect("Play to the end", last, chart->GetCurrentBar(), painted);
                // The document keeps its own record of the playing, apart from the shell's
                // Running(), and it must say stopped as well.
                if (doc_.GetPlaybackMotion() != playback_state::kStopped)
                    faults_.push_back("playback: not stopped at the end");
                // Three moves are asked for, not twenty, because ticks can miss steps. Fewer would
                // mean that the window did not follow while the bars advanced.
                if (movedPaints_ < 3) faults_.push_back("playback: the painted bar did not move while playing");
                std::printf("playback checked: %d paints moved the current bar\n", movedPaints_);
                std::fflush(stdout);
                return true;
            }
        }
    }

private:
    static int Painted(orva::chartview::ChartView& view) {
        // Capturing makes the window paint, so the geometry read next belongs to the present state
        // and not to an earlier paint.
        view.CaptureImage();
        return view.GetGeometry().currentBar;
    }
    void Expect(const char* what, int bar, int current, int painted) {
        if (current == bar && painted == bar) {
            std::printf("playback ok: %s: current bar %d, painted %d\n", what, current, painted);
        } else {
            faults_.push_back(std::string("playback: ") + what + ": expected bar " + std::to_string(bar) +
                              ", current " + std::to_string(current) + ", painted " + std::to_string(painted));
        }
        std::fflush(stdout);
    }

    CMainFrame& frame_;
    orva::document::COrvaDoc& doc_;
    std::vector<std::string>& faults_;
    int phase_ = 0;
    int from_ = 0;
    // -1 means that nothing has been sampled yet, so the first painted bar is not counted as a
    // move.
    int lastPainted_ = -1;
    int movedPaints_ = 0;
};

// Asks for About, the Online Manual and context help with the keyboard, one after another. It
// records faults for missing menu items or a missing chart, but does not check what the help
// commands open; it prints which one is being asked for.
class HelpProbe : public ShellProbe {
public:
    HelpProbe(CMainFrame& frame, orva::document::COrvaDoc& doc, std::vector<std::string>& faults)
        : frame_(frame), doc_(doc), faults_(faults) {}

    // The Help menu is opened and walked from the keyboard, as a user does:
    // Alt+H opens it on its first item, Online Manual, and Up wraps to its
    // last, About; F1 over the chart window asks for its help.
    bool Tick() override {
        // A new phase must not start while keys of the last one are still to be sent, or they
        // would end up in the wrong menu. waits_ is not reset between phases: past 100 waiting
        // ticks in all the probe ends.
        if (steps_ && !steps_->Done()) return ++waits_ > 100;  // the keys are still on their way
        orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_.GetCurrentChart());
        orva::chartview::ChartView* view = frame_.GetChartView();
        if (chart == nullptr || view == nullptr) {
            faults_.push_back("help: no chart window or no chart");
            return true;
        }
        auto openHelp = [] {
            // Captures nothing, because the steps are run by a timer after this Tick has returned
            // and its local variables are gone.
            wxUIActionSimulator keys;
            keys.Char('h', wxMOD_ALT);
        };
        switch (phase_++) {
            case 0: {
                wxMenuBar* menus = frame_.GetMenuBar();
                if (menus == nullptr || menus->FindMenu("Help") == wxNOT_FOUND ||
                    menus->FindItem(MenuIdOf(frame_cmd::kOnlineManual)) == nullptr || menus->FindItem(MenuIdOf(frame_cmd::kContextHelp)) == nullptr ||
                    menus->FindItem(wxID_ABOUT) == nullptr)
                    faults_.push_back("help: the Help menu lacks Online Manual, context help or About");
                steps_ = std::make_unique<InputSteps>(std::vector<std::function<void()>>{
                    openHelp, [] { PressKey(WXK_UP); }, [] { PressKey(WXK_RETURN); }}, 400);
                // The keys follow each other 400 ms apart, longer than the InputSteps default of
                // 250, which gives the menu time to open before the next key arrives.
                return false;
            }
            case 1:
                std::printf("help: Online Manual\n");
                std::fflush(stdout);
                steps_ = std::make_unique<InputSteps>(
                    std::vector<std::function<void()>>{openHelp, [] { PressKey(WXK_RETURN); }}, 400);
                return false;
            case 2:
                // Makes RSI the subject of the context help: the study is shown and current, no
                // tool on the chart is selected and no tool kind is active.
                chart->SetStudyShown(22, true);
                chart->CURRENT_INDICATOR = 22;
                chart->settings.SHOW_ALL = 0;
                chart->DeselectAllTools();
                doc_.SetActiveToolKind(0);
                // F1 goes to the window that has the focus, so the chart must have it before the
                // key is sent.
                view->SetFocus();
                std::printf("help: context help over the chart window, RSI selected\n");
                std::fflush(stdout);
                steps_ = std::make_unique<InputSteps>(std::vector<std::function<void()>>{[] { PressKey(WXK_F1); }}, 400);
                return false;
            // Reached only once the F1 step is done, as the check at the top holds the probe until
            // then.
            default: return true;
        }
    }

private:
    CMainFrame& frame_;
    orva::document::COrvaDoc& doc_;
    std::vector<std::string>& faults_;
    std::unique_ptr<InputSteps> steps_;
    int phase_ = 0;
    // Waiting ticks over the whole probe, not for one phase.
    int waits_ = 0;
};

// --- The shell's dialogs ------------------------------------------------------------

/// Acts on a modal dialog while it runs: every tenth of a second it looks for
/// the top-level window of that name and, once found, runs the action on it.
class ModalDriver : public wxTimer {
public:
    // Starts looking at once. It has to be made before the input that opens the dialog, because
    // that call returns only after the dialog has closed; meanwhile the dialog's own event loop
    // delivers the timer's events.
    ModalDriver(const char* name, std::function<void(wxWindow&)> act) : name_(name), act_(std::move(act)) {
        Start(100);
    }
    void Notify() override {
        for (wxWindow* w : wxTopLevelWindows) {
            if (w->GetName() != name_ || !w->IsShown()) continue;
            // Stopped before the action runs, so that events handled during the action cannot
            // start it a second time. Acted() relies on this as well.
            Stop();
            act_(*w);
            // Leaves the loop right after the action, which may have changed the list of top-level
            // windows being walked.
            return;
        }
        if (++ticks_ > 100) Stop();  // ten seconds without the dialog
    }
    // The timer is idle after either ending, so the count tells them apart: giving up leaves
    // ticks_ at 101, while a dialog that was found leaves it at 100 or less.
    bool Acted() const { return !IsRunning() && ticks_ <= 100; }

private:
    wxString name_;
    std::function<void(wxWindow&)> act_;
    int ticks_ = 0;
};

wxWindow* FindTopLevelWindow(const char* name) {
    // wx keeps a destroyed top-level window in its list until it is really deleted, so one that is
    // already on its way out is passed over.
    for (wxWindow* w : wxTopLevelWindows)
        if (w->GetName() == name && !w->IsBeingDeleted()) return w;
    return nullptr;
}

wxWindow* FindShownTopLevelWindow(const char* name) {
    wxWindow* w = FindTopLevelWindow(name);
    // Looks at the first window of that name only; if that one is hidden the answer is null.
    return w != nullptr && w->IsShownOnScreen() ? w : nullptr;
}

/// Clicks the middle of control `id` of the shown top-level window `name`,
/// found when the click is sent (an earlier click may have moved it).
void ClickOnControl(const char* name, int id) {
    wxWindow* window = FindTopLevelWindow(name);
    wxWindow* control = window != nullptr ? window->FindWindow(id) : nullptr;
    if (control == nullptr || !control->IsShownOnScreen()) {
        // This is only printed, as there is no fault list at hand. The missing click shows up
        // later, when the dialog's result is checked.
        std::printf("dialogs: no control %d shown in %s to click\n", id, name);
        std::fflush(stdout);
        return;
    }
    ClickOn(*control);
}

std::uint8_t DialogsSettingByte(int id) {
    // A start value that no check here expects: a read that stored nothing would not pass for 0 or
    // 1.
    std::uint8_t v = 0xEE;
    settings::GetProgVal(id, &v, sizeof v);
    return v;
}
std::int32_t DialogsSettingInt(int id) {
    // As with the byte above, -1 is not among the expected values, so a setting that was not read
    // shows up as a mismatch.
    std::int32_t v = -1;
    settings::GetProgVal(id, &v, sizeof v);
    return v;
}

// Goes through the Quick Start window, the hedging setup, the live support dialog and the
// agreement. Quick Start is handled over several ticks. The others are modal: the menu command
// that opens one returns only when it has closed, so the timers that click in it are set up first
// and do their work during that call.
class DialogsProbe : public ShellProbe {
public:
    DialogsProbe(CMainFrame& frame, orva::document::COrvaDoc& doc, std::vector<std::string>& faults)
        : frame_(frame), doc_(doc), faults_(faults) {}

    bool Tick() override {
        namespace setting = orva::settings::setting;
        namespace ctl = dialog_control;
        // The commands chosen from the menu bar with the keys (F10, the
        // arrows, Return); the dialog each opens runs before this returns.
        auto menu = [this](const char* title, const char* item) {
            std::string problem;
            if (!ChooseFromMenuBar(frame_, title, item, problem))
                faults_.push_back(std::string("dialogs: ") + title + " > " + item + ": " + problem);
        };
        switch (phase_++) {
            case 0:
                // The frame's first activation by the window manager opens
                // the Quick Start window (VIDEO_SHOW is set at first): it
                // comes in the first seconds of the run.
                if (FindShownTopLevelWindow(kQuickStartName) == nullptr && ++waits_ < 30) {
                    // Waits up to 30 ticks for the window. After that the next phase runs anyway
                    // and reports that it is missing.
                    --phase_;  // not yet
                    return false;
                }
                // The counter is used again in the phase that waits for the clicks.
                waits_ = 0;
                return false;
            case 1: {
                wxWindow* quick = FindShownTopLevelWindow(kQuickStartName);
                if (quick == nullptr) {
                    faults_.push_back("dialogs: the Quick Start window did not open at the first activation");
                    return false;
                }
                std::printf("dialogs: Quick Start shown %dx%d\n", quick->GetSize().x, quick->GetSize().y);
                // Clicked as a user does: the help link, Don't Show Again, Cancel.
                steps_ = std::make_unique<InputSteps>(std::vector<std::function<void()>>{
                    [] { ClickOnControl(kQuickStartName, ctl::kHelpLink); },
                    [] { ClickOnControl(kQuickStartName, ctl::kDontShowAgain); },
                    [] { ClickOnControl(kQuickStartName, wxID_CANCEL); }});
                // These clicks go on after this tick has returned, so their timer is kept in a
                // member. The modal dialogs below can use local ones.
                return false;
            }
            case 2:
                if (!steps_->Done() && ++waits_ < 100) {
                    --phase_;  // the clicks are still on their way
                    return false;
                }
                // The search includes hidden windows, so one that was merely hidden counts as
                // still there. The document's own record of the window must be cleared too.
                if (FindTopLevelWindow(kQuickStartName) != nullptr || doc_.HasHowToWindow())
                    faults_.push_back("dialogs: the Quick Start window stayed after Cancel");
                if (DialogsSettingByte(setting::VIDEO_SHOW) != 0)
                    faults_.push_back("dialogs: Don't Show Again did not store VIDEO_SHOW 0");
                else
                    std::printf("dialogs: Quick Start closed, not shown again\n");
                std::fflush(stdout);
                return false;
            case 3: {
                // Physical commodities switched on for the first time: the
                // Hedger or Speculator setup asks; Hedger with Grains and Metals.
                int speculatorHeight = 0, hedgerHeight = 0;
                // These are declared outside the callbacks because the callbacks fill them by
                // reference and their timers must live on after a callback has returned. They may
                // be locals since the menu call further down does not return before the dialogs
                // are closed.
                std::unique_ptr<ModalDriver> setupDriver;
                std::unique_ptr<InputSteps> steps, setupSteps;
                ModalDriver driver(kHedgerDialogName, [&](wxWindow& dialog) {
                    // Measured when the dialog has just opened, before Hedger is clicked; the
                    // second step measures it again once the layout has had time to follow the
                    // choice.
                    speculatorHeight = dialog.GetSize().y;
                    steps = std::make_unique<InputSteps>(std::vector<std::function<void()>>{
                        [] { ClickOnControl(kHedgerDialogName, ctl::kHedger); },
                        [&] {
                            if (wxWindow* shown = FindTopLevelWindow(kHedgerDialogName)) hedgerHeight = shown->GetSize().y;
                            ClickOnControl(kHedgerDialogName, 1000);
                        },
                        [] { ClickOnControl(kHedgerDialogName, 1004); },
                        [&] {
                            // Switching on then opens the physical commodities setup.
                            setupDriver = std::make_unique<ModalDriver>("PhysicalCommoditiesSetup", [&](wxWindow&) {
                                // The second dialog opens inside the first one's OK click, so its
                                // driver has to be waiting before that click is sent. The single
                                // click on control 1020 must close this setup, or the menu call
                                // would not come back.
                                setupSteps = std::make_unique<InputSteps>(std::vector<std::function<void()>>{
                                    [] { ClickOnControl("PhysicalCommoditiesSetup", 1020); }});
                            });
                            ClickOnControl(kHedgerDialogName, ctl::kLowerOk);
                        }});
                });
                // All the clicking above happens during this call; the lines after it look at the
                // results.
                menu("View", "Enable Physical Commodities");
                if (!driver.Acted()) faults_.push_back("dialogs: the Hedger or Speculator setup did not open");
                // setupDriver is still null if the steps never got as far as the last one, and
                // that counts as the setup not having opened.
                if (!setupDriver || !setupDriver->Acted())
                    faults_.push_back("dialogs: switching on hedging did not open the physical commodities setup");
                else
                    std::printf("dialogs: the physical commodities setup opened after the switch\n");
                std::printf("dialogs: hedger setup %d pixels high as a speculator, %d as a hedger\n", speculatorHeight,
                            hedgerHeight);
                // If the dialog did not open, both heights are still 0, and this check fails too.
                if (hedgerHeight <= speculatorHeight)
                    faults_.push_back("dialogs: choosing Hedger did not bring the hedging questions into view");
                // 72 is the stored value expected for the two groups ticked in the steps above.
                // The remaining settings are expected to change along with the switch.
                Expect("hedging groups", 72, DialogsSettingInt(setting::HEDGING_GROUPS));
                Expect("hedging enabled", 1, DialogsSettingByte(setting::IS_HEDGING_ENABLED));
                Expect("hedger question answered once", 1, DialogsSettingByte(setting::IS_HEDGING_ENABLED_ONETIMEPOP));
                Expect("filled orders on a position line hidden", 2, DialogsSettingInt(setting::HIDE_FILLED_ORDERS));
                if (!doc_.IsHedgingEnabled()) faults_.push_back("dialogs: the book's hedging is not on");
                // The menu is examined after the switch because its position filters depend on it:
                // a hedger has the physical filter in place of the futures one.
                wxMenuBar* menus = frame_.GetMenuBar();
                const bool physical = menus && menus->FindItem(MenuIdOf(frame_cmd::kPositionFilterPhysical));
                const bool futures = menus && menus->FindItem(MenuIdOf(frame_cmd::kPositionFilterFutures));
                std::printf("dialogs: View menu with physical filter %d, futures filter %d\n", physical, futures);
                if (!physical || futures) faults_.push_back("dialogs: the View menu's position filters are not a hedger's");
                std::fflush(stdout);
                return false;
            }
            case 4: {
                // A click into the meeting field, the digits typed, OK clicked.
                std::unique_ptr<InputSteps> steps;
                // The click into the field comes before the digits because TypeKeys sends them to
                // whatever has the focus. Only the opening of the dialog is checked, not what was
                // typed.
                ModalDriver driver(kLiveSupportDialogName, [&](wxWindow&) {
                    steps = std::make_unique<InputSteps>(std::vector<std::function<void()>>{
                        [] { ClickOnControl(kLiveSupportDialogName, ctl::kMeetingId); },
                        [] { TypeKeys("123456789"); },
                        [] { ClickOnControl(kLiveSupportDialogName, wxID_OK); }});
                });
                menu("Help", "Live Tech Support...");
                if (!driver.Acted()) faults_.push_back("dialogs: the live support dialog did not open");
                return false;
            }
            case 5: {
                // Both start with the values that fail, so a dialog that never opens does not pass
                // the checks on its text and its choice.
                std::size_t agreement = 0;
                bool choice = true;
                std::unique_ptr<InputSteps> steps;
                ModalDriver driver(kEulaDialogName, [&](wxWindow& dialog) {
                    if (auto* text = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ctl::kAgreement)))
                        agreement = text->GetValue().length();
                    // Asks whether the accept control exists at all; a hidden one would count as
                    // offered.
                    choice = dialog.FindWindow(ctl::kAccept) != nullptr;
                    steps = std::make_unique<InputSteps>(std::vector<std::function<void()>>{
                        [] { ClickOnControl(kEulaDialogName, wxID_OK); }});
                });
                menu("Help", "View EULA");
                if (!driver.Acted()) faults_.push_back("dialogs: View EULA did not open the agreement");
                std::printf("dialogs: agreement of %zu characters, accept choice %d\n", agreement, choice);
                if (agreement < 200) faults_.push_back("dialogs: the agreement shows no text");
                if (choice) faults_.push_back("dialogs: viewing the agreement offers the accept choice");
                std::fflush(stdout);
                return true;
            }
        }
        return true;
    }

private:
    void Expect(const char* what, long long expected, long long actual) {
        if (expected == actual) return;
        faults_.push_back(std::string("dialogs: ") + what + ": expected " + std::to_string(expected) + ", got " +
                          std::to_string(actual));
    }
    CMainFrame& frame_;
    orva::document::COrvaDoc& doc_;
    std::vector<std::string>& faults_;
    int phase_ = 0;
    std::unique_ptr<InputSteps> steps_;  ///< the Quick Start window's clicks
    int waits_ = 0;
};

// Opens the hidden game twice to see that one window is made, checks its picture, leaves it with
// Escape, then opens it again and loses on purpose to see the charts return and the high score
// stored.
class HiddenGameProbe : public ShellProbe {
public:
    HiddenGameProbe(CMainFrame& frame, std::vector<std::string>& faults) : frame_(frame), faults_(faults) {}

    bool Tick() override {
        switch (phase_++) {
            case 0:
                // Asked twice in a row: one hidden game window.
                frame_.ShowHiddenGame();
                frame_.ShowHiddenGame();
                return false;
            case 1: {
                HiddenView* view = frame_.GetHiddenView();
                int windows = 0;
                // Counts the game windows among the children of the view's parent by their name,
                // so a second one made by the repeated request would be noticed.
                if (wxWindow* pane = view != nullptr ? view->GetParent() : nullptr)
                    for (wxWindow* child : pane->GetChildren()) windows += child->GetName() == kHiddenViewName;
                std::printf("hidden game: %d window, shown %d, running %d, chart window in the pane %d\n", windows,
                            view != nullptr && view->IsShownOnScreen(), view != nullptr && view->IsRunning(),
                            frame_.GetChartView() != nullptr);
                // While the game is shown the frame must report no chart window, because the game
                // takes its place. The later phases tell from the same call whether the charts are
                // back.
                if (view == nullptr || windows != 1 || !view->IsShownOnScreen() || !view->IsRunning() ||
                    frame_.GetChartView() != nullptr) {
                    faults_.push_back("hidden game: not shown once, running, in the chart pane's place");
                    // The later phases use the game window without asking for it again in this
                    // way, so the probe ends here if it is not as expected.
                    return true;
                }
                CheckPicture(*view);
                // Escape pressed on the keyboard (the game has the focus) returns to the charts.
                PressKey(WXK_ESCAPE);
                return false;
            }
            case 2: {
                // Leaving the game hides its window without destroying it, so the view can still
                // be asked here, and showing the game again must bring back this same one.
                HiddenView* view = frame_.GetHiddenView();
                if (view->IsRunning()) faults_.push_back("hidden game: Escape did not stop the game");
                if (frame_.GetChartView() == nullptr || view->IsShown() || view->IsRunning())
                    faults_.push_back("hidden game: Escape did not bring the chart window back");
                else
                    std::printf("hidden game: Escape brought the charts back\n");
                frame_.ShowCharts();  // the charts are shown: nothing to do
                if (frame_.GetChartView() == nullptr) faults_.push_back("hidden game: Show Charts lost the charts");
                // Again, and this time the only ball falls past the paddle.
                frame_.ShowHiddenGame();
                if (frame_.GetHiddenView() != view) faults_.push_back("hidden game: a second window was made");
                HiddenGame& game = view->Game();
                const GameArea area = game.Area();
                game.Stop();
                // Starts the ball 8 pixels above the bottom edge, where it is soon lost. The last
                // number is y minus x of the start: with left 0 and bottom 400 the ball starts at
                // (100, 392) and the number is 292, so the line y = 1.0 * x + 292 runs through it.
                game.AddBall(EggBall(area, area.left + 100, area.bottom - 8, 1.0, area.bottom - 8 - (area.left + 100),
                                     true));
                // The paddle's place follows from the mouse position; far to the right it is well
                // away from the ball near the left edge.
                game.SetMouse(area.right + 500, 0);
                std::fflush(stdout);
                return false;
            }
            default: {
                // The lost game asks whether to play again; the run answers No.
                if (frame_.GetChartView() == nullptr && ++waited_ < 50) return false;
                std::printf("hidden game: after the loss, chart window back %d, high score %d\n",
                            frame_.GetChartView() != nullptr, ReadHighScore());
                std::fflush(stdout);
                if (frame_.GetChartView() == nullptr)
                    faults_.push_back("hidden game: declining another game did not bring the charts back");
                // Expects exactly 1, so the run has to begin without another high score stored.
                if (ReadHighScore() != 1) faults_.push_back("hidden game: the high score of one ball was not stored");
                return true;
            }
        }
    }

private:
    void CheckPicture(HiddenView& view) {
        // The picture is taken first and the ball and paddle are read straight after it. No events
        // are handled in between, so the positions are those that were painted.
        const wxImage image = view.CaptureImage();
        HiddenGame& game = view.Game();
        if (!image.IsOk() || game.Balls().empty()) {
            faults_.push_back("hidden game: nothing to look at");
            return;
        }
        const GameArea paddle = PaddleRect(game.Area(), game.MouseX());
        auto pixel = [&image](int x, int y) {
            // A point outside the picture gives a value that no 24-bit colour has, so it cannot
            // match by accident. The braces also fix its type: both returns must have the same one
            // for the lambda.
            if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return std::uint32_t{0xFFFFFFFF};
            // Packs red into the high byte, then green, then blue: (180, 0, 0) becomes 0xB40000,
            // the paddle colour tested below.
            return static_cast<std::uint32_t>(image.GetRed(x, y)) << 16 |
                   static_cast<std::uint32_t>(image.GetGreen(x, y)) << 8 | image.GetBlue(x, y);
        };
        const EggBall& ball = game.Balls().front();
        const std::uint32_t background = pixel(image.GetWidth() - 2, 2);
        // A few pixels inside the paddle, clear of its edge. If the paddle reaches past the left
        // border, with left at -12 for instance, the sample is taken at x 5 and not outside the
        // picture.
        const std::uint32_t paddleInside = pixel(std::max(paddle.left, 0) + 5, paddle.top + 2);
        const std::uint32_t ballCentre = pixel(ball.X(), ball.Y());
        std::printf("hidden game: background %06X, paddle %06X, ball %06X (its colour %06X)\n", background,
                    paddleInside, ballCentre, ball.Fill());
        if (background != 0) faults_.push_back("hidden game: the background is not black");
        if (paddleInside != 0xB40000) faults_.push_back("hidden game: the paddle is not drawn in its red");
        if (ballCentre != ball.Fill()) faults_.push_back("hidden game: the ball is not drawn in its colour");
    }

    CMainFrame& frame_;
    std::vector<std::string>& faults_;
    int phase_ = 0;
    int waited_ = 0;
};

/// A circle drawn with the mouse after its button was pressed takes the
/// circle's look as the user saved it.
class ToolLookProbe : public ShellProbe {
public:
    ToolLookProbe(CMainFrame& frame, orva::document::COrvaDoc& doc, std::vector<std::string>& faults)
        : frame_(frame), doc_(doc), faults_(faults) {}

    bool Tick() override {
        orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_.GetCurrentChart());
        orva::chartview::ChartView* view = frame_.GetChartView();
        if (chart == nullptr || view == nullptr) {
            faults_.push_back("tool look: no chart window or no chart");
            return true;
        }
        constexpr int kCircle = orva::tools::tooltype::kCircle;
        // The first tick saves a look and draws the circle; the second compares the placed circle
        // and its pixels with that look.
        if (phase_++ == 0) {
            const std::uint8_t on = 1;
            settings::SetProgVal(settings::setting::SHOW_TOOLS, &on, sizeof on);
            const int lookId = orva::tools::Tool::CommandIdOfType(kCircle);
            // Reads the present style first and changes only its foreground, so the other parts
            // are written back as they were.
            settings::GetProgDefaultToolStyle(lookId, look_);
            look_.foreground.color = platform::Rgb(0, 180, 255);
            look_.foreground.width = {3, 0};
            look_.foreground.style = platform::kPenSolid;
            // Saved before the button is pressed, since that is when the new circle is to pick up
            // its look.
            settings::SetProgValToolStyle(lookId, look_);
            // The Circle button clicked, then a drag across the price area.
            if (!PressButton(frame_, 32822, faults_)) return true;
            // A paint first, so that the price area used for the drag is the one now on screen.
            view->CaptureImage();
            const orva::chartview::ChartViewGeometry& g = view->GetGeometry();
            const platform::Rect& area = g.zones.priceAreaRect;
            // Starts a third of the way into the price area: with left 50 and width 900 that is x
            // 350, and the button is let go 60 pixels further right and down.
            press_ = {area.left + area.Width() / 3, area.top + area.Height() / 3};
            release_ = {press_.x + 60, press_.y + 60};
            WindowInput input(*view);
            input.Drag(wxPoint(press_.x, press_.y), wxPoint(release_.x, release_.y));
            for (const std::string& problem : input.Problems()) faults_.push_back("tool look: " + problem);
            return false;
        }
        const orva::tools::Tool* circle = nullptr;
        // Runs through all the tools without stopping, so the last circle in the chart's list is
        // the one compared.
        for (const auto& tool : chart->GetTools())
            if (tool->GetKind() == kCircle) circle = tool.get();
        const wxImage image = view->CaptureImage();
        // Counts pixels that have exactly the saved colour. The lowest byte of the colour is red:
        // for Rgb(0, 180, 255) the three tests look for red 0, green 180 and blue 255.
        int lit = 0;
        const platform::Color colour = look_.foreground.color;
        // Searches the dragged square with ten pixels around it, cut to the picture's edges so
        // that no pixel outside it is read. This relies on the drag going right and down.
        for (int y = std::max(press_.y - 10, 0); y < std::min(release_.y + 10, image.GetHeight()); ++y)
            for (int x = std::max(press_.x - 10, 0); x < std::min(release_.x + 10, image.GetWidth()); ++x)
                lit += image.GetRed(x, y) == (colour & 0xFF) && image.GetGreen(x, y) == (colour >> 8 & 0xFF) &&
                       image.GetBlue(x, y) == (colour >> 16 & 0xFF);
        std::printf("tool look: circle placed %d, its look the saved one %d, %d pixels in that colour\n",
                    circle != nullptr, circle != nullptr && circle->GetStyle() == look_, lit);
        std::fflush(stdout);
        if (circle == nullptr) faults_.push_back("tool look: no circle was placed");
        else if (!(circle->GetStyle() == look_)) faults_.push_back("tool look: the circle does not have the saved look");
        // Forty pixels are few for a line three wide, which leaves room for edge pixels blended
        // with the background; these do not count as matches.
        if (lit < 40) faults_.push_back("tool look: the circle is not drawn in the saved colour");
        return true;
    }

private:
    CMainFrame& frame_;
    orva::document::COrvaDoc& doc_;
    std::vector<std::string>& faults_;
    settings::ToolStyle look_;
    // Where the drag began and ended, in client coordinates of the chart window, kept from the
    // first tick for the search in the second.
    platform::Point press_, release_;
    int phase_ = 0;
};
}  // namespace

// The probe classes are private to this source file, so callers get them as a ShellProbe through
// functions like this one. The arguments are kept by reference and must outlive the returned
// probe.
std::unique_ptr<ShellProbe> MakeHelpProbe(CMainFrame& frame, orva::document::COrvaDoc& doc,
                                          std::vector<std::string>& faults) {
    return std::make_unique<HelpProbe>(frame, doc, faults);
}

// The document is left unnamed because this probe works from the frame alone. Pass restarted as
// true only after a run that toggled the two bars, or its expectations will not fit.
std::unique_ptr<ShellProbe> MakeToolbarProbe(CMainFrame& frame, orva::document::COrvaDoc&,
                                             std::vector<std::string>& faults, bool restarted) {
    return std::make_unique<ToolbarProbe>(frame, faults, restarted);
}

std::unique_ptr<ShellProbe> MakePlaybackProbe(CMainFrame& frame, orva::document::COrvaDoc& doc,
                                              std::vector<std::string>& faults) {
    return std::make_unique<PlaybackProbe>(frame, doc, faults);
}

std::unique_ptr<ShellProbe> MakeStatusProbe(CMainFrame& frame, orva::document::COrvaDoc& doc,
                                            std::vector<std::string>& faults) {
    return std::make_unique<StatusProbe>(frame, doc, faults);
}

// The probe leaves hedging switched on and Quick Start switched off. A toolbar probe run
// afterwards in the same program would not meet the book without hedging that it expects.
std::unique_ptr<ShellProbe> MakeDialogsProbe(CMainFrame& frame, orva::document::COrvaDoc& doc,
                                             std::vector<std::string>& faults) {
    return std::make_unique<DialogsProbe>(frame, doc, faults);
}

std::unique_ptr<ShellProbe> MakeHiddenGameProbe(CMainFrame& frame, std::vector<std::string>& faults) {
    return std::make_unique<HiddenGameProbe>(frame, faults);
}

// The probe leaves its look behind as the saved default for circles, along with the setting that
// shows tools.
std::unique_ptr<ShellProbe> MakeToolLookProbe(CMainFrame& frame, orva::document::COrvaDoc& doc,
                                              std::vector<std::string>& faults) {
    return std::make_unique<ToolLookProbe>(frame, doc, faults);
}

}  // namespace orva::qa
