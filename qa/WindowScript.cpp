/*
 * Runs a list of named steps against the live main window, paced by a repeating timer. Each step
 * first waits for the frame to hold still, acts, waits again, and then has its result checked and
 * reported before the next step begins. Steps that walk the charts or use a probe stay current for
 * as many settled rounds as they need. The position in the list, the acted flag, the probe, the
 * chart index and the tick counters carry the state from one tick to the next, and failures gather
 * in a list owned by the caller. Message boxes and file dialogs are answered here too, so that no
 * step waits for a user.
 */
#include "qa/WindowScript.h"

#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdio>
#include <sstream>

#include "app/MainFrame.h"
#include "app/FrameCommands.h"
#include "qa/BarReachProbe.h"
#include "qa/LongReportProbe.h"
#include "qa/ChartsTabProbe.h"
#include "qa/PaneHeightsProbe.h"
#include "qa/ShellProbes.h"
#include "qa/UpperRowProbe.h"
#include "chart/OrvaChart.h"
#include "qa/ChartImageCheck.h"
#include "chartview/wx/ChartView.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "panel/wx/ChartsPage.h"
#include "panel/wx/ControlPanel.h"
#include "platform/Utf8.h"
#include "qa/RealInput.h"

namespace orva::qa {

using namespace orva::app;

namespace {

// The unit of the two tick counts below: 4 ticks make 400 ms of stillness.
constexpr int kTickMs = 100;
constexpr int kStillTicks = 4;      // the frame held still this long: the window manager is done
constexpr int kMostWaitTicks = 80;  // a step that never settles reports after 8 s
constexpr int kFileSaveCommand = 57603;  // the File bar's Save button
constexpr int kTitleBarRow = 8;          // pixels below the frame's top edge: on its title bar

// Keeps a text on one output line: "a\r\nb" comes out as a, a backslash, n, b. Working byte by
// byte is fine in UTF-8, because the bytes of a multi-byte character are all 0x80 or above and
// cannot be mistaken for a line break.
std::string Escaped(const std::wstring& text) {
    std::string out;
    for (char c : platform::WideToUtf8(text)) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

// These names are both what the parser accepts and what the reports print, so renaming one changes
// the input and the output together. They must stay distinct, since the parser adds a step for
// each name that matches.
const char* StepName(WindowStep step) {
    switch (step) {
        case WindowStep::Maximize: return "maximize";
        case WindowStep::Restore: return "restore";
        case WindowStep::Report: return "report";
        case WindowStep::EachChart: return "each-chart";
        case WindowStep::New: return "new";
        case WindowStep::Open: return "open";
        case WindowStep::SaveAs: return "save-as";
        case WindowStep::SaveButton: return "save-button";
        case WindowStep::About: return "about";
        case WindowStep::Status: return "status";
        case WindowStep::Toolbars: return "toolbars";
        case WindowStep::ToolbarsAfterRestart: return "toolbars-after-restart";
        case WindowStep::Playback: return "playback";
        case WindowStep::Help: return "help";
        case WindowStep::Download: return "download";
        case WindowStep::Revert: return "revert";
        case WindowStep::UpperRow: return "upper-row";
        case WindowStep::UpperRowAfterRestart: return "upper-row-after-restart";
        case WindowStep::Dialogs: return "dialogs";
        case WindowStep::HiddenGame: return "hidden-game";
        case WindowStep::HoldCtrlShift: return "hold-ctrl-shift";
        case WindowStep::ToolLook: return "tool-look";
        case WindowStep::ChartsTab: return "charts-tab";
        case WindowStep::BarReach: return "bar-reach";
        case WindowStep::PaneHeights: return "pane-heights";
        case WindowStep::LongReport: return "long-report";
    }
    return "?";
}

// The parser looks through this table alone, so a new step has to be added here as well as to
// StepName, or its name is rejected as unknown.
constexpr WindowStep kAllSteps[] = {WindowStep::Maximize, WindowStep::Restore, WindowStep::Report,
                                    WindowStep::EachChart, WindowStep::New,     WindowStep::Open,
                                    WindowStep::SaveAs,    WindowStep::SaveButton, WindowStep::About,
                                    WindowStep::Status,
                                    WindowStep::Toolbars, WindowStep::ToolbarsAfterRestart, WindowStep::Playback,
                                    WindowStep::Help, WindowStep::Download, WindowStep::Revert,
                                    WindowStep::UpperRow, WindowStep::UpperRowAfterRestart,
                                    WindowStep::Dialogs, WindowStep::HiddenGame, WindowStep::HoldCtrlShift,
                                    WindowStep::ToolLook, WindowStep::ChartsTab, WindowStep::BarReach,
                                    WindowStep::PaneHeights, WindowStep::LongReport};

}  // namespace

// The answer is chosen from the prompt's type alone; caption and text are just printed.
int UnattendedPrompter::Ask(const platform::PromptRequest& request) {
    std::printf("message box \"%s\": %s\n", Escaped(request.caption).c_str(), Escaped(request.text).c_str());
    std::fflush(stdout);
    return platform::SafeAnswer(request.type);
}

std::optional<std::filesystem::path> UnattendedFileDialogs::Run(const orva::document::FileDialogRequest& request) {
    std::printf("file dialog \"%s\": folder \"%s\", name \"%s\"\n", Escaped(request.title).c_str(),
                request.initialFolder.string().c_str(), request.initialName.string().c_str());
    std::fflush(stdout);
    // An empty optional means no file was chosen.
    return std::nullopt;
}

// Steps keep their order and may repeat. Empty parts are skipped, so "maximize,,report" gives two
// steps and an empty text gives an empty list, not an error. Spaces are not trimmed: " report" is
// unknown. The first unknown name ends the parsing with the error set, and the steps found before
// it are dropped.
std::optional<std::vector<WindowStep>> ParseWindowSteps(const std::string& text, std::string& error) {
    std::vector<WindowStep> steps;
    std::istringstream in(text);
    std::string name;
    while (std::getline(in, name, ',')) {
        if (name.empty()) continue;
        bool known = false;
        for (WindowStep step : kAllSteps) {
            if (name == StepName(step)) {
                steps.push_back(step);
                known = true;
            }
        }
        if (!known) {
            error = "unknown step \"" + name + "\"";
            return std::nullopt;
        }
    }
    return steps;
}

WindowScript::WindowScript(CMainFrame& frame, orva::document::COrvaDoc& doc, std::vector<WindowStep> steps,
                           std::vector<std::string>& faults)
    : frame_(frame), doc_(doc), steps_(std::move(steps)), faults_(faults), timer_(this) {
    // The timer sends its events to this object, but it does not run until Start is called.
    Bind(wxEVT_TIMER, &WindowScript::OnTick, this);
}

WindowScript::~WindowScript() = default;

void WindowScript::Start(std::function<void()> done) {
    done_ = std::move(done);
    // Taking the rectangle now gives the first tick something real to compare with.
    lastRect_ = frame_.GetRect();
    timer_.Start(kTickMs);
}

// Counts ticks in a row with an unchanged rectangle and begins again at each change. If the frame
// last differs at tick 3, ticks 4 to 7 are still and the seventh settles. After 80 ticks the
// answer is true even if the frame is still moving. Each call advances both counters, so it must
// be called once per tick.
bool WindowScript::Settled() {
    const wxRect rect = frame_.GetRect();
    stillTicks_ = rect == lastRect_ ? stillTicks_ + 1 : 0;
    lastRect_ = rect;
    ++waitedTicks_;
    return stillTicks_ >= kStillTicks || waitedTicks_ >= kMostWaitTicks;
}

void WindowScript::OnTick(wxTimerEvent&) {
    // An empty list of steps ends up here on the first tick.
    if (next_ >= steps_.size()) {
        timer_.Stop();
        if (done_) {
            // The callback is moved out and the member cleared before the call, so it cannot be
            // run a second time from here.
            auto done = std::move(done_);
            done_ = nullptr;
            done();
        }
        return;
    }
    const WindowStep step = steps_[next_];
    // A maximize or restore is done when the window manager has done it.
    bool reached = true;
    // Asked only once the action has been taken; before that, stillness is enough.
    if (acted_ && step == WindowStep::Maximize) reached = frame_.IsMaximized();
    if (acted_ && step == WindowStep::Restore) reached = !frame_.IsMaximized();
    // Settled has to come first, because it must count on every tick. A maximize that leaves the
    // frame still but not yet maximized goes on waiting, until the limit of 80 ticks lets the step
    // be reported anyway.
    if (!Settled() || (!reached && waitedTicks_ < kMostWaitTicks)) return;
    // Each round, not each step, gets the full waiting time.
    waitedTicks_ = stillTicks_ = 0;
    if (!acted_) {
        // Set before acting, so that a tick handled while the action yields to the event loop does
        // not repeat it.
        acted_ = true;
        Act(step);
        return;
    }
    if (step == WindowStep::EachChart) {
        // One chart per settled paint: check the chart shown, then show the next.
        std::vector<orva::document::BookChart*> charts;
        // Gathered afresh in each round, so no chart pointer is kept from one tick to the next.
        for (orva::document::BookChart* c = doc_.GetFirstChart(); c; c = doc_.GetNextChart()) charts.push_back(c);
        // The index is -1 in the first round, so nothing is checked and chart 0 is chosen. With
        // two charts, the second round checks 0 and chooses 1, and the third checks 1, moves the
        // index to 2 and falls through to the report.
        if (chartIndex_ >= 0 && chartIndex_ < static_cast<int>(charts.size()))
            CheckChart(chartIndex_, static_cast<int>(charts.size()));
        ++chartIndex_;
        if (chartIndex_ < static_cast<int>(charts.size())) {
            ChooseInChartsList(chartIndex_, charts[static_cast<std::size_t>(chartIndex_)]);
            return;
        }
        if (charts.empty()) faults_.push_back("each-chart: the book has no charts");
        // Choosing a chart in the list marks the book modified; the choices
        // are the run's, not edits to keep, and the steps after it start
        // from the book as it was opened.
        doc_.SetModifiedFlag(false);
    }
    // A check of the shell runs phase after phase, the frame settling between them.
    if (probe_ && !probe_->Tick()) return;
    // Reached when the probe has finished or the step has none. While a probe returns false the
    // step stays current, and its next phase waits for the frame to settle again.
    probe_.reset();
    // These two checks run a settled round after the command was given, which leaves the program
    // time to carry it out.
    if (step == WindowStep::New) CheckNoChartPicture();
    if (step == WindowStep::SaveButton) CheckSavedByButton();
    Report(StepName(step));
    // Clearing the flag makes the next settled round act on the following step.
    acted_ = false;
    ++next_;
}

// A probe that finishes in its first phase is dropped here; otherwise the next round would call
// Tick on it again. That round then goes straight to the report.
void WindowScript::Act(WindowStep step) {
    ActStep(step);
    // A check of the shell takes its first phase at once.
    if (probe_ && probe_->Tick()) probe_.reset();
}

// Starts a step without judging its outcome: it sends the input or creates the probe, and OnTick
// looks at the result later. Input that fails is recorded under the step's name, as in "open: "
// followed by the problem, and the script carries on.
void WindowScript::ActStep(WindowStep step) {
    // A command chosen from the menu bar with the keys, a button clicked, as a user does.
    auto command = [this, step](int id) {
        if (std::string problem; !ChooseCommandFromMenuBar(frame_, id, problem))
            faults_.push_back(std::string(StepName(step)) + ": " + problem);
    };
    auto button = [this, step](int command) {
        if (std::string problem; !ClickToolbarButton(frame_, command, problem))
            faults_.push_back(std::string(StepName(step)) + ": " + problem);
    };
    switch (step) {
        // The window manager maximizes and restores, as on a double click on
        // the title bar (the frame's rectangle holds its decorations; the title
        // bar is their top row).
        case WindowStep::Maximize:
        case WindowStep::Restore: {
            // A double click on the title bar toggles the state, so on a frame already in the
            // wanted state it would do the opposite.
            if (frame_.IsMaximized() == (step == WindowStep::Maximize)) break;  // already so
            const wxRect frame = frame_.GetScreenRect();
            wxUIActionSimulator mouse;
            // For a frame at 100,50 that is 800 wide, the pointer goes to 500,58.
            mouse.MouseMove(frame.x + frame.width / 2, frame.y + kTitleBarRow);
            mouse.MouseDblClick();
            break;
        }
        case WindowStep::Report: break;
        // Marks that this step has not shown a chart yet.
        case WindowStep::EachChart: chartIndex_ = -1; break;
        case WindowStep::New: command(wxID_NEW); break;
        case WindowStep::Open: command(wxID_OPEN); break;
        case WindowStep::SaveAs: command(wxID_SAVEAS); break;
        case WindowStep::SaveButton: {
            std::error_code error;
            // With an error code a missing file does not throw but gives the smallest time, from
            // which the time of a file written later differs.
            savedBefore_ = std::filesystem::last_write_time(doc_.GetPathName(), error);
            // Marked modified so that the check can see the save clear the flag.
            doc_.SetModifiedFlag(true);
            button(kFileSaveCommand);
            break;
        }
        case WindowStep::About: command(wxID_ABOUT); break;
        case WindowStep::Status: probe_ = MakeStatusProbe(frame_, doc_, faults_); break;
        case WindowStep::Toolbars: probe_ = MakeToolbarProbe(frame_, doc_, faults_, false); break;
        case WindowStep::ToolbarsAfterRestart: probe_ = MakeToolbarProbe(frame_, doc_, faults_, true); break;
        case WindowStep::Playback: probe_ = MakePlaybackProbe(frame_, doc_, faults_); break;
        case WindowStep::Help: probe_ = MakeHelpProbe(frame_, doc_, faults_); break;
        case WindowStep::Download: button(32836); break;
        case WindowStep::Revert: command(MenuIdOf(frame_cmd::kRevertSettings)); break;
        case WindowStep::UpperRow: probe_ = MakeUpperRowProbe(frame_, faults_, false); break;
        case WindowStep::UpperRowAfterRestart: probe_ = MakeUpperRowProbe(frame_, faults_, true); break;
        case WindowStep::Dialogs: probe_ = MakeDialogsProbe(frame_, doc_, faults_); break;
        case WindowStep::HiddenGame: probe_ = MakeHiddenGameProbe(frame_, faults_); break;
        case WindowStep::ToolLook: probe_ = MakeToolLookProbe(frame_, doc_, faults_); break;
        case WindowStep::ChartsTab: probe_ = MakeChartsTabProbe(frame_, doc_, faults_); break;
        case WindowStep::BarReach: probe_ = MakeBarReachProbe(frame_); break;
        case WindowStep::PaneHeights: probe_ = MakePaneHeightsProbe(frame_); break;
        case WindowStep::LongReport: probe_ = MakeLongReportProbe(frame_, faults_); break;
        // The keys are not released in this step, so they are still down when it ends.
        case WindowStep::HoldCtrlShift: {
            wxUIActionSimulator keys;
            keys.KeyDown(WXK_CONTROL);
            keys.KeyDown(WXK_SHIFT);
            // Lets pending events through before the key state is read.
            wxYield();
            std::printf("ctrl and shift held: %d %d\n", wxGetKeyState(WXK_CONTROL) ? 1 : 0,
                        wxGetKeyState(WXK_SHIFT) ? 1 : 0);
            std::fflush(stdout);
            break;
        }
    }
}

// A click on the chart's row of the control panel's Charts list (the Charts
// tab clicked first when another is shown); the rows are the book's charts in order.
void WindowScript::ChooseInChartsList(int row, const orva::document::BookChart* chart) {
    // Both the list and the tabs are needed: the tab click brings the list on screen so that its
    // row can be clicked.
    orva::panel::ControlPanel* panel = frame_.GetControlPanelWindow();
    wxListCtrl* list = panel != nullptr && panel->Charts() != nullptr ? panel->Charts()->List() : nullptr;
    wxNotebook* tabs = panel != nullptr ? panel->Notebook() : nullptr;
    if (list == nullptr || tabs == nullptr) {
        faults_.push_back("each-chart: no Charts list in the control panel");
        return;
    }
    if (!list->IsShownOnScreen()) ClickTab(*tabs, tabs->FindPage(panel->Charts()));
    // The click travels through the event system, so the document gets up to three seconds to make
    // the chart current. If the click itself fails, the wait is skipped. Rows count from 0 here
    // and from 1 in the message.
    if (!ClickListRow(*list, row) || !WaitUntil([&] { return doc_.GetCurrentChart() == chart; }, 3000))
        faults_.push_back("each-chart: a click on row " + std::to_string(row + 1) +
                          " of the Charts list did not choose its chart");
}

void WindowScript::Report(const char* after) {
    const wxRect r = frame_.GetRect();
    // Either window may be absent; its sizes are then printed as -1.
    const wxWindow* panel = frame_.GetControlPanel();
    const wxWindow* chart = frame_.GetChartPane();
    std::printf("after %s: window %dx%d at %d,%d, maximized %d, control panel %d wide (its own width %d), "
                "chart window %dx%d, title \"%s\"\n",
                after, r.width, r.height, r.x, r.y, frame_.IsMaximized() ? 1 : 0, panel ? panel->GetSize().x : -1,
                frame_.GetPanelWidth(), chart ? chart->GetSize().x : -1, chart ? chart->GetSize().y : -1,
                frame_.GetTitle().utf8_string().c_str());
    std::fflush(stdout);
}

// The File bar's Save button wrote the book: its file is newer and the book
// is no longer modified.
void WindowScript::CheckSavedByButton() {
    std::error_code error;
    const auto after = std::filesystem::last_write_time(doc_.GetPathName(), error);
    // Any difference in the file's time counts as written, while a file whose time cannot be read
    // counts as not written.
    const bool written = !error && after != savedBefore_;
    std::printf("save-button: book %s, %s\n", written ? "written" : "not written",
                doc_.IsModified() ? "modified" : "unmodified");
    std::fflush(stdout);
    if (!written || doc_.IsModified()) faults_.push_back("save-button: the File bar's Save button did not save the book");
}

// A book without charts: the chart window shows the picture that says so,
// its text drawn in white.
void WindowScript::CheckNoChartPicture() {
    orva::chartview::ChartView* view = frame_.GetChartView();
    if (!view) {
        faults_.push_back("new: no chart window");
        return;
    }
    const wxImage image = view->CaptureImage();
    int white = 0;
    // The image data holds three bytes per pixel, red, green and blue, without padding between
    // rows, so one pointer can run through all of it.
    const unsigned char* p = image.GetData();
    for (long i = 0, n = static_cast<long>(image.GetWidth()) * image.GetHeight(); i < n; ++i, p += 3)
        if (p[0] == 255 && p[1] == 255 && p[2] == 255) ++white;
    std::printf("new book: %d charts, %d white text pixels in the chart window\n", doc_.GetChartCount(), white);
    std::fflush(stdout);
    if (doc_.GetChartCount() != 0) faults_.push_back("new: the book still has charts");
    // At least 200 pure white pixels are taken as proof of text: 199 is a fault, 200 is not. The
    // whole captured window is counted.
    if (white < 200) faults_.push_back("new: the chart window shows no text for a book without charts");
}

// The chart just shown: its last bar must lie in the drawn range and inside
// the price area, and the painted image must show its bars where its layout says.
void WindowScript::CheckChart(int index, int count) {
    orva::chartview::ChartView* view = frame_.GetChartView();
    const orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc_.GetCurrentChart());
    if (!view || !chart) {
        faults_.push_back("each-chart: no chart window or no chart object for chart " + std::to_string(index + 1));
        return;
    }
    const wxImage image = view->CaptureImage();
    const orva::chartview::ChartViewGeometry& g = view->GetGeometry();
    const int last = g.barCount - 1;
    const int x = g.BarX(last);
    const auto& area = g.zones.priceAreaRect;
    // Both ends of the drawn range belong to it: with 500 bars the last is 499, which a range of
    // 400 to 499 includes.
    const bool inRange = last >= g.drawStart && last <= g.drawEnd;
    // The left edge is inside the area and the right edge is not: in an area from 10 to 800, x 799
    // passes and 800 fails.
    const bool inArea = x >= area.left && x < area.right;
    const orva::qa::ChartImageCheck check = orva::qa::CheckChartImage(image, g, *chart);
    const std::string name = platform::WideToUtf8(chart->GetContractText());
    std::printf("chart %d/%d \"%s\": bars %d-%d of %d drawn, current bar %d, last bar at x %d in %d-%d, "
                "autoscale %d; %s\n",
                index + 1, count, name.c_str(), g.drawStart, g.drawEnd, g.barCount, g.currentBar, x, area.left,
                area.right, chart->settings.AUTOSCALE, check.Summary().c_str());
    std::fflush(stdout);
    // The two faults are independent: a chart may show its last bar and still fail the comparison
    // of its painted bars with the layout, or fail both.
    if (!inRange || !inArea) faults_.push_back("chart \"" + name + "\" does not show its last bar");
    if (!check.Passed()) faults_.push_back("chart \"" + name + "\" does not show its bars where its layout says");
}

}  // namespace orva::qa
