#pragma once
// The program run without a user, for the tests of the real program: the
// questions and file dialogs are answered by the run itself and written to
// the standard output, and a list of steps named in the environment drives
// the main frame (maximize, restore, the File commands, every chart of the
// book) and reports what the user would see after each.
#include <wx/timer.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/DocManagerEx.h"
#include "platform/Prompt.h"

namespace orva::document {
class BookChart;
class COrvaDoc;
}  // namespace orva::document

namespace orva::app {
class CMainFrame;
}  // namespace orva::app

namespace orva::qa {

class ShellProbe;

/// Answers every message box with its safest button (SafeAnswer) and writes
/// it to the standard output as `message box "<caption>": <text>`, line ends
/// of the text written as "\n".
class UnattendedPrompter : public platform::Prompter {
public:
    int Ask(const platform::PromptRequest& request) override;
    /// A posted box is written and answered at once.
    void Post(const platform::PromptRequest& request) override { Ask(request); }
};

/// Cancels every file dialog and writes what it would have shown:
/// `file dialog "<title>": folder "<folder>", name "<name>"`.
class UnattendedFileDialogs : public orva::document::FileDialogRunner {
public:
    std::optional<std::filesystem::path> Run(const orva::document::FileDialogRequest& request) override;
};

/// The steps of a run, from a comma-separated list: "maximize", "restore" (a
/// double click on the title bar, which the window manager answers),
/// "report", "each-chart" (each chart chosen with a click in the Charts list
/// and checked), "new", "open", "save-as", "about" (from the menu bar with
/// the keys), "save-button" (the book marked modified as an edit leaves it,
/// the File bar's Save button clicked: the book must be written and
/// unmodified), and the checks of
/// the shell (ShellProbes.h): "status", "toolbars", "toolbars-after-restart",
/// "playback", "help"; "download" presses the Download Data button, "revert"
/// runs Help > Revert to Factory Settings; "upper-row" and "upper-row-after-restart"
/// drag and check the divider above the lower pane; "dialogs" and
/// "hidden-game" are checks of the shell too, and "tool-look"; "hold-ctrl-shift" presses Ctrl
/// and Shift on the display and keeps them down (the run's close then sees
/// them held); "bar-reach" watches the toolbars until the frame closes
/// (BarReachProbe.h), "pane-heights" the chart's and the lower pane's
/// heights (PaneHeightsProbe.h); "long-report" downloads and reads the
/// report's box (LongReportProbe.h, with the boxes shown on the screen). Nothing for an
/// unknown step, with its name in `error`.
enum class WindowStep {
    Maximize, Restore, Report, EachChart, New, Open, SaveAs, SaveButton, About,
    Status, Toolbars, ToolbarsAfterRestart, Playback, Help, Download, Revert, UpperRow, UpperRowAfterRestart,
    Dialogs, HiddenGame, HoldCtrlShift, ToolLook, ChartsTab, BarReach, PaneHeights, LongReport
};
std::optional<std::vector<WindowStep>> ParseWindowSteps(const std::string& text, std::string& error);

/// Runs the steps one after the other on the main loop. Each step waits until
/// the frame's rectangle has held still for a few ticks (the window manager
/// has done its part), acts, waits again and reports on the standard output;
/// problems it finds are added to the faults. Then `done` is called.
class WindowScript : public wxEvtHandler {
public:
    WindowScript(app::CMainFrame& frame, orva::document::COrvaDoc& doc, std::vector<WindowStep> steps,
                 std::vector<std::string>& faults);
    ~WindowScript() override;
    void Start(std::function<void()> done);

private:
    void OnTick(wxTimerEvent&);
    bool Settled();
    void Act(WindowStep step);
    void ActStep(WindowStep step);
    void Report(const char* after);
    void CheckChart(int index, int count);
    void CheckNoChartPicture();
    void CheckSavedByButton();
    void ChooseInChartsList(int row, const orva::document::BookChart* chart);

    app::CMainFrame& frame_;
    orva::document::COrvaDoc& doc_;
    std::vector<WindowStep> steps_;
    std::vector<std::string>& faults_;
    std::function<void()> done_;
    wxTimer timer_;
    std::size_t next_ = 0;
    bool acted_ = false;          ///< the current step has acted and waits to report
    int stillTicks_ = 0;          ///< ticks the frame's rectangle has held still
    int waitedTicks_ = 0;         ///< ticks spent on the current wait
    wxRect lastRect_;
    int chartIndex_ = -1;         ///< the chart shown by each-chart, -1 before the first
    std::filesystem::file_time_type savedBefore_;  ///< the book file's time before save-button
    std::unique_ptr<ShellProbe> probe_;  ///< the check of the shell the current step runs
};

}  // namespace orva::qa
