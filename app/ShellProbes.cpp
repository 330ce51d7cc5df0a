/*
 * Drives the running frame through its own windows and commands and compares what it shows with
 * what the chart says. A probe works in steps: Tick returns false while there is more to do and
 * true when it has ended, so the frame can handle events and repaint between an action and its
 * check. A mismatch is added to the caller's list of faults and the probe goes on, while a missing
 * chart or chart window ends it. Progress is printed to standard output and flushed. The factories
 * at the end are the way in.
 */
#include "app/ShellProbes.h"

#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdio>

#include "app/FrameShell.h"
#include "app/FrameStatusBar.h"
#include "app/FrameCommands.h"
#include "app/MainFrame.h"
#include "app/Playback.h"
#include "app/StatusTexts.h"
#include "app/Toolbars.h"
#include "chart/OrvaChart.h"
#include "chartview/wx/ChartView.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"

namespace orva::app {

namespace {

std::string Utf8(const wxString& text) { return text.utf8_string(); }

// Checks the status bar and the current price bar in three steps: set the scene, check with the
// pointer away and then aim it at a bar, and check again with the pointer there. The expected
// texts come from the chart's own formatting functions, so the check holds for whatever data is
// loaded.
class StatusProbe : public ShellProbe {
public:
    StatusProbe(CMainFrame& frame, orva::document::COrvaDoc& doc, std::vector<std::string>& faults)
        : frame_(frame), doc_(doc), faults_(faults) {}

    bool Tick() override {
        orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_.GetCurrentChart());
        orva::chartview::ChartView* view = frame_.GetChartView();
        // Tested on every call, not just the first, because the chart or its window may go between
        // two steps. Ten bars are the least that the step to the left is tried with.
        if (chart == nullptr || view == nullptr || chart->GetBarCount() < 10) {
            faults_.push_back("status: no chart window or no chart with bars");
            return true;
        }
        // The phase is advanced before the step runs, so a step that returns false is followed by
        // the next one on the next call.
        switch (phase_++) {
            case 0:
                // The pointer over the control panel: away from the chart window.
                if (wxWindow* panel = frame_.GetControlPanel()) panel->WarpPointer(5, 5);
                // The chart shows a study in its panel; the current price bar is shown.
                chart->SetStudyShown(22, true);
                // Study 22 must be both shown and current: the last step expects the study pane
                // and the indicator header to name RSI.
                chart->CURRENT_INDICATOR = 22;
                // The command is sent only when the bar is hidden; a bar that is already shown is
                // left as it is.
                if (!frame_.Shell().IsBarShown(bar_id::kCurrentPrice)) frame_.Shell().RunCommand(32940);
                return false;
            case 1: {
                const int current = chart->GetCurrentBar();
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
                // Ten bars left of the current one, but not left of the first bar drawn. With
                // current bar 100 and drawing from 20 the target is 90; drawing from 95 makes it
                // 95.
                target_ = std::max(g.drawStart, current - 10);
                const auto& area = g.zones.priceAreaRect;
                // Halfway down the price area, so that the pointer has a price as well as a bar.
                const wxPoint at(g.BarX(target_), area.top + area.Height() / 2);
                view->WarpPointer(at.x, at.y);
                // The pointer is moved for real, and the view is also sent a motion event with the
                // same position, so it learns of the move without waiting for one from the window
                // system.
                wxMouseEvent move(wxEVT_MOTION);
                move.SetEventObject(view);
                move.m_x = at.x;
                move.m_y = at.y;
                view->GetEventHandler()->ProcessEvent(move);
                return false;
            }
            case 2: {
                // From here on the texts are compared with the bar the renderer reports, not with
                // the one aimed at, so being one bar off does not make every other check fail.
                const int bar = view->Renderer().CursorBar();
                const std::string date = Utf8(frame_.Status().PaneText(status_pane::kDate));
                std::printf("status bar: pointer over bar %d (aimed at %d): \"%s\" \"%s\" \"%s\" \"%s\"\n", bar,
                            target_, date.c_str(), Utf8(frame_.Status().PaneText(status_pane::kHigh)).c_str(),
                            Utf8(frame_.Status().PaneText(status_pane::kStudy)).c_str(),
                            Utf8(frame_.Status().PaneText(status_pane::kPrice)).c_str());
                // Rounding to a pixel may land on a neighbour: aimed at 90, bars 89 to 91 pass and
                // 92 is a fault.
                if (std::abs(bar - target_) > 1) faults_.push_back("status: the pointer is not over the bar aimed at");
                Expect("pointer over a bar: date pane", "Cursor: " + chart->GetBarDate(bar).Format(3), date);
                Expect("pointer over a bar: high pane", "H: " + Narrow(chart->FormatHigh(bar)),
                       Utf8(frame_.Status().PaneText(status_pane::kHigh)));
                const std::string study = Utf8(frame_.Status().PaneText(status_pane::kStudy));
                Expect("pointer over a bar: study pane", Narrow(FormatStudyValue(chart, bar, false)), study);
                // Searching backwards from position 0 can match only at the start, so this tests
                // for the prefix. An empty text already fails that test, and back() is not called
                // on it.
                if (study.rfind("RSI: ", 0) != 0 || study.back() != '%')
                    faults_.push_back("status: the study pane does not show the RSI value: \"" + study + "\"");
                Expect("pointer over a bar: price pane", Narrow(FormatPricePane(*chart, view->Renderer().CursorPrice())),
                       Utf8(frame_.Status().PaneText(status_pane::kPrice)));
                // The current price bar: the bar under the pointer and the current bar.
                const PriceBarTexts& shown = frame_.Shell().PriceBarShown();
                const int current = chart->GetCurrentBar();
                // Slots 1, 5 and 6 of the cursor row hold the date, the close and the study value.
                // The row named last uses the same slot 5 for its close, but for the current bar.
                Expect("price bar: Cursor date", Narrow(chart->GetBarDateText(bar)), Narrow(shown.cursor[1]));
                Expect("price bar: Cursor close", Narrow(chart->FormatClose(bar)), Narrow(shown.cursor[5]));
                Expect("price bar: Cursor indicator", Narrow(FormatStudyValue(chart, bar, true)),
                       Narrow(shown.cursor[6]));
                Expect("price bar: Last close", Narrow(chart->FormatClose(current)), Narrow(shown.last[5]));
                Expect("price bar: indicator header", "RSI", Narrow(shown.headers[4]));
                std::printf("status bar checked\n");
                std::fflush(stdout);
                return true;
            }
        }
        // Reached only if the probe is called again after its last step; it then ends once more
        // without checking anything.
        return true;
    }

private:
    static std::string Narrow(const std::wstring& text) { return wxString(text).utf8_string(); }

    // The texts must be identical, spaces included. Flushing each time puts the line out at once,
    // so the output shows how far the probe came even if the program stops suddenly.
    void Expect(const std::string& what, const std::string& expected, const std::string& actual) {
        if (expected == actual) {
            std::printf("status ok: %s \"%s\"\n", what.c_str(), actual.c_str());
        } else {
            faults_.push_back("status: " + what + ": expected \"" + expected + "\", shown \"" + actual + "\"");
        }
        std::fflush(stdout);
    }

    CMainFrame& frame_;
    orva::document::COrvaDoc& doc_;
    std::vector<std::string>& faults_;
    int phase_ = 0;
    int target_ = 0;
};

// Presses a toolbar button as a click would: the bar sends the button's
// command to the frame. False when the button is not on screen or disabled.
bool PressButton(CMainFrame& frame, int barId, int command, std::vector<std::string>& faults) {
    wxAuiToolBar* bar = frame.Shell().Toolbar(barId);
    // The bar knows its buttons by menu id, so the command number is translated before the bar is
    // asked about it.
    const int id = MenuIdOf(command);
    // An empty rectangle means that the button has no place in the bar at present, even though the
    // bar itself is visible.
    if (bar == nullptr || !bar->IsShownOnScreen() || bar->GetToolRect(id).IsEmpty()) {
        faults.push_back("button " + std::to_string(command) + " is not on screen");
        return false;
    }
    // Runs the update handlers now, so that the enabled state read next fits the present state of
    // the program and not that of the last idle moment.
    bar->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
    if (!bar->GetToolEnabled(id)) {
        faults.push_back("button " + std::to_string(command) + " is disabled");
        return false;
    }
    wxCommandEvent click(wxEVT_TOOL, id);
    click.SetEventObject(bar);
    // A command event that the bar does not handle travels up to its parent windows, which is how
    // the press reaches the frame.
    bar->GetEventHandler()->ProcessEvent(click);
    return true;
}

// Works over two runs of the program. The first run checks the starting state of the bars, then
// switches two of them and checks the effect on the next call. The run after a restart expects
// that switched state to have been kept and ends after one call.
class ToolbarProbe : public ShellProbe {
public:
    ToolbarProbe(CMainFrame& frame, std::vector<std::string>& faults, bool restarted)
        : frame_(frame), faults_(faults), restarted_(restarted) {}

    bool Tick() override {
        if (phase_++ == 0) {
            for (const ToolbarDef& def : Toolbars()) Check(def);
            // After a restart nothing is toggled, so the state under test stays as it was loaded
            // and the probe falls through to its end.
            if (!restarted_) {
                frame_.Shell().RunCommand(32939);  // View > Charting Tools: hide
                frame_.Shell().RunCommand(32941);  // View > Indicator Buttons: show
                return false;
            }
        } else {
            Report("after toggling", bar_id::kChartTools);
            Report("after toggling", bar_id::kIndicators);
            if (frame_.Shell().IsBarShown(bar_id::kChartTools) || !frame_.Shell().IsBarShown(bar_id::kIndicators))
                faults_.push_back("toolbars: the View menu did not hide Charting Tools and show Indicator Buttons");
        }
        std::printf("toolbars checked\n");
        std::fflush(stdout);
        return true;
    }

private:
    // The bar id must be one that FindToolbar knows, since the caption is read from the result.
    // The window itself may be missing and is then printed as not on screen with size 0x0.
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
        // At a first start every bar is expected to be shown except these four.
        bool expected = !(def.barId == bar_id::kCurrentPrice || def.barId == bar_id::kOverlays ||
                          def.barId == bar_id::kIndicators || def.barId == bar_id::kAddOnIndicators);
        // These two lines mirror the toggles made in Tick. If other commands are sent there, the
        // expectation here has to change with them.
        if (restarted_ && def.barId == bar_id::kChartTools) expected = false;
        if (restarted_ && def.barId == bar_id::kIndicators) expected = true;
        if (frame_.Shell().IsBarShown(def.barId) != expected)
            faults_.push_back(std::string("toolbars: \"") + def.caption + "\" should be " +
                              (expected ? "shown" : "hidden"));
        wxAuiToolBar* bar = frame_.Shell().Toolbar(def.barId);
        // The buttons of a bar that is meant to be hidden have no place on screen to compare.
        if (!expected || bar == nullptr) return;
        if (!bar->IsShownOnScreen() || bar->GetSize().x < 10 || bar->GetSize().y < 10)
            faults_.push_back(std::string("toolbars: \"") + def.caption + "\" is not on screen");
        for (const ToolbarButton& b : def.buttons) {
            // An entry with command 0 has no command to look up, so there is no button to find for
            // it.
            if (b.command == 0) continue;
            // A bar wider than the frame offers the buttons past its edge
            // through its overflow button (they have no place in the bar).
            const wxRect r = bar->GetToolRect(MenuIdOf(b.command));
            // A bar smaller than its best size is clipped. At 300 pixels with a best width of 420,
            // a button without a place is no fault. At the full 420, a button at x 410 that is 24
            // wide would end at 434, outside the bar, and is reported.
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
    bool restarted_;
    int phase_ = 0;
};

// Presses the playback buttons one per call and checks on the next call where the chart went. Each
// check looks at two things, the chart's current bar and the bar the view painted, so a chart that
// moves without the picture following is noticed.
class PlaybackProbe : public ShellProbe {
public:
    PlaybackProbe(CMainFrame& frame, orva::document::COrvaDoc& doc, std::vector<std::string>& faults)
        : frame_(frame), doc_(doc), faults_(faults) {}

    bool Tick() override {
        orva::document::BookChart* chart = doc_.GetCurrentChart();
        orva::chartview::ChartView* view = frame_.GetChartView();
        // With at least 30 bars the last index is 29 or more, so 20 steps back from the end reach
        // bar 9 or later and leave room to play forward.
        if (chart == nullptr || view == nullptr || chart->GetBarCount() < 30) {
            faults_.push_back("playback: no chart window or no chart of 30 bars");
            return true;
        }
        const int last = chart->GetBarCount() - 1;
        switch (phase_++) {
            case 0:
                // Remembered before the press, because the next call can no longer ask the chart
                // where it started.
                from_ = chart->GetCurrentBar();
                PressButton(frame_, bar_id::kPlayControls, playback_cmd::kBack20, faults_);
                return false;
            case 1:
                // Stepping back stops at the first bar: from bar 12 the expected bar is 0, not -8.
                Expect("Reverse Step 28", std::max(from_ - 20, 0), chart->GetCurrentBar(), Painted(*view));
                PressButton(frame_, bar_id::kPlayControls, playback_cmd::kEnd, faults_);
                return false;
            case 2:
                Expect("End", last, chart->GetCurrentBar(), Painted(*view));
                PressButton(frame_, bar_id::kPlayControls, playback_cmd::kBack20, faults_);
                return false;
            case 3:
                // No lower limit is needed here, since the required 30 bars keep the result above
                // 0.
                Expect("Reverse Step 28 from the end", last - 20, chart->GetCurrentBar(), Painted(*view));
                PressButton(frame_, bar_id::kPlayControls, playback_cmd::kPlay, faults_);
                std::printf("playback: playing from bar %d every %d ms\n", chart->GetCurrentBar(),
                            frame_.Shell().GetPlayback().IntervalMs());
                std::fflush(stdout);
                return false;
            default: {
                // Playing: a step every half second until it stops at the last bar.
                const int painted = Painted(*view);
                // Several calls may come between two steps of the playback; only a change of the
                // painted bar is printed and counted.
                if (painted != lastPainted_) {
                    std::printf("playback: painted current bar %d\n", painted);
                    std::fflush(stdout);
                    // The first bar seen only sets the starting point, as lastPainted_ is still
                    // -1. Paints of bars 9, 10, 11 and 12 count as three moves.
                    if (lastPainted_ >= 0 && painted > lastPainted_) ++movedPaints_;
                    lastPainted_ = painted;
                }
                // Waits while the playback runs, but not for ever. The first call that gets here
                // has phase_ at 5, so the 396th reaches 400 and goes on to the final checks even
                // if playback is still running, and those then report it.
                if (frame_.Shell().GetPlayback().Running() && phase_ < 400) return false;
                Expect("Play to the end", last, chart->GetCurrentBar(), painted);
                if (doc_.GetPlaybackMotion() != playback_state::kStopped)
                    faults_.push_back("playback: not stopped at the end");
                // Reaching the last bar is not enough: a jump there in a single paint would count
                // as one move at most, so three are asked for.
                if (movedPaints_ < 3) faults_.push_back("playback: the painted bar did not move while playing");
                std::printf("playback checked: %d paints moved the current bar\n", movedPaints_);
                std::fflush(stdout);
                return true;
            }
        }
    }

private:
    // Makes the view paint itself now and reads the bar from the geometry of that painting,
    // independently of what the chart reports.
    static int Painted(orva::chartview::ChartView& view) {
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
    // -1 stands for nothing painted yet; real bars count from 0.
    int lastPainted_ = -1;
    int movedPaints_ = 0;
};

// Does everything in one call. It checks that the Help menu has its entries and then sends two
// help commands; which pages these open is not compared here.
class HelpProbe : public ShellProbe {
public:
    HelpProbe(CMainFrame& frame, orva::document::COrvaDoc& doc, std::vector<std::string>& faults)
        : frame_(frame), doc_(doc), faults_(faults) {}

    bool Tick() override {
        orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_.GetCurrentChart());
        orva::chartview::ChartView* view = frame_.GetChartView();
        if (chart == nullptr || view == nullptr) {
            faults_.push_back("help: no chart window or no chart");
            return true;
        }
        wxMenuBar* menus = frame_.GetMenuBar();
        const int help = menus != nullptr ? menus->FindMenu("Help") : wxNOT_FOUND;
        // The first test also covers a missing menu bar, because help is then wxNOT_FOUND and the
        // lookups after it are not made.
        if (help == wxNOT_FOUND || menus->FindItem(MenuIdOf(32856)) == nullptr ||
            menus->FindItem(MenuIdOf(57670)) == nullptr || menus->FindItem(wxID_ABOUT) == nullptr)
            faults_.push_back("help: the Help menu lacks Online Manual, context help or About");
        // The menu commands as the menu sends them.
        auto menu = [this](int command) {
            // The event goes to the frame's handler with the frame as its source, so it runs the
            // same handler as a choice from the menu.
            wxCommandEvent e(wxEVT_MENU, MenuIdOf(command));
            e.SetEventObject(&frame_);
            frame_.GetEventHandler()->ProcessEvent(e);
        };
        // Printed and flushed before the command is sent, so the output names the command even if
        // handling it goes wrong.
        std::printf("help: Online Manual\n");
        std::fflush(stdout);
        menu(32856);
        // Brings the chart into a known state before context help is asked for: the study is shown
        // and current, no drawing tool is selected or active, and the chart window has the focus.
        // A tool or focus left over from earlier use could lead to another topic.
        chart->SetStudyShown(22, true);
        chart->CURRENT_INDICATOR = 22;
        chart->settings.SHOW_ALL = 0;
        chart->DeselectAllTools();
        doc_.SetActiveToolKind(0);
        view->SetFocus();
        std::printf("help: context help over the chart window, RSI selected\n");
        std::fflush(stdout);
        menu(57670);
        return true;
    }

private:
    CMainFrame& frame_;
    orva::document::COrvaDoc& doc_;
    std::vector<std::string>& faults_;
};

}  // namespace

// The probe keeps references to the frame, the document and the fault list, so all three must
// outlive it. The same goes for what the other factories pass on.
std::unique_ptr<ShellProbe> MakeHelpProbe(CMainFrame& frame, orva::document::COrvaDoc& doc,
                                          std::vector<std::string>& faults) {
    return std::make_unique<HelpProbe>(frame, doc, faults);
}

// The document is left unnamed because the toolbar probe looks only at the frame. `restarted`
// selects which of its two sets of expectations applies.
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

}  // namespace orva::app
