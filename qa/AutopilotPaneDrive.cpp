/*
 * Drives the Autopilot pane, its tab and its dialogs with simulated mouse and keyboard input, and
 * compares what they show with the engine's own figures. DriveAutopilotPane creates the report and
 * the other functions add to it. A step typically notes a value, sends input, waits a bounded time
 * for the effect and then records one check with the values seen. State carries over between the
 * functions: the balance, fee, quantity, system and stop set by one are still in force in the
 * next, and the stored Q-Calc bounds of the stop are written by the search's drive and later
 * changed through the dialog.
 */
#include "qa/AutopilotPaneDrive.h"

#include "qa/RealInput.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>
#include <memory>
#include <cstdio>
#include <string>

#include "autopilot/AutopilotEngine.h"
#include "autopilot/QCalcRanges.h"
#include "chart/OrvaChart.h"
#include "tools/Tool.h"
#include "document/BookAutopilot.h"
#include "document/COrvaDoc.h"
#include "panel/AutopilotStatsColumns.h"
#include "panel/AutopilotTab.h"
#include "panel/wx/AutopilotPage.h"
#include "panel/wx/AutopilotDialogs.h"
#include "panel/wx/AutopilotPane.h"
#include "panel/wx/AutopilotPrintDialog.h"
#include "panel/AutopilotReport.h"
#include "platform/NumberText.h"

namespace orva::qa {

using namespace orva::panel;

namespace {

std::string PaneDriveText(const wxString& s) { return s.utf8_string(); }

/// A step passed, or failed with what was seen.
bool PaneDriveCheck(DriveReport& report, bool ok, const std::string& step, const std::string& detail) {
    // Returns the outcome, so callers can use a check as a guard before going on. The detail text
    // is built by the caller before the call, even for a step that passes, so its expressions must
    // hold in both cases, as with a null button or an empty list.
    return report.Check(ok, step, detail);
}

/// The list column of a statistics column under the stored choice; -1 when hidden.
long PaneDriveListColumn(int statsColumn) {
    // The flags are read afresh at each call, because the choice of columns can change while the
    // program runs. Each list position is then asked which statistic it shows until one matches.
    const StatsColumnFlags flags = ReadStatsColumnFlags();
    for (long s = 0; s < kStatsColumnCount; ++s)
        if (StatsColumnOfListColumn(flags, static_cast<int>(s)) == statsColumn) return s;
    return -1;
}

/// Answers the file dialog that the menu's choice opens with a path typed
/// into its name field (all it proposed chosen first) and Return, once the
/// dialog has held the keyboard a while: the toolkit's file dialog is not one
/// of the program's windows, so it is seen as the main window no longer active.
class ExportDialogInput : public wxTimer {
public:
    // The timer runs from construction, every 50 ms. The menu is held by reference and must
    // outlive this object, so callers declare the menu first.
    ExportDialogInput(const PopupChoice& menu, const std::string& path) : menu_(menu), path_(path) {
        Start(50);
    }
    void Notify() override {
        if (++ticks_ > 300) Stop();  // fifteen seconds without the dialog
        bool own = false;
        for (wxWindow* w : wxTopLevelWindows) own = own || static_cast<wxTopLevelWindow*>(w)->IsActive();
        // Counts only consecutive ticks: the count falls back to zero while the menu item is not
        // yet chosen or while any of the program's own windows is active.
        inactiveTicks_ = menu_.Chosen() && !own ? inactiveTicks_ + 1 : 0;
        // Ten ticks of 50 ms are half a second, which keeps a short change of focus, such as the
        // menu closing, from being taken for the file dialog.
        if (inactiveTicks_ < 10) return;
        // Stopped before typing, so that no later tick can type the path a second time.
        Stop();
        typed_ = true;
        wxUIActionSimulator keys;
        // Selects the proposed name, so that the typed path replaces it instead of being added to
        // it.
        keys.Char('A', wxMOD_CONTROL);
        keys.Text(path_.c_str());
        keys.Char(WXK_RETURN);
    }
    bool Typed() const { return typed_; }

private:
    const PopupChoice& menu_;
    std::string path_;
    int ticks_ = 0;
    int inactiveTicks_ = 0;
    bool typed_ = false;
};

/// The Q-Calc progress dialog on the screen; null when none is shown.
wxWindow* ShownQCalcProgress() {
    // The title alone is not enough: the window must also have a Cancel button somewhere among its
    // descendants, which is what the callers click.
    for (wxWindow* w : wxTopLevelWindows)
        if (w->IsShown() && w->GetLabel() == "Q-Calc" && w->FindWindow(wxID_CANCEL) != nullptr) return w;
    return nullptr;
}

/// Pixels of a colour in the graph's picture, drawn as the window draws it.
int PaneDriveCurvePixels(AutopilotPane& pane, platform::Color colour) {
    // A failed capture gives -1 and not 0, so the detail of a failed check tells a missing picture
    // from one without the colour.
    const wxImage image = pane.CaptureGraph();
    if (!image.IsOk()) return -1;
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += image.GetRed(x, y) == platform::ColorRed(colour) && image.GetGreen(x, y) == platform::ColorGreen(colour) &&
                 image.GetBlue(x, y) == platform::ColorBlue(colour);
    return n;
}

}  // namespace

// Runs first and returns the report that the later drives add to. Without an engine it records one
// failure and stops, which is why the tab's and the search's drives can return silently in the
// same case.
DriveReport DriveAutopilotPane(AutopilotPane& pane, document::COrvaDoc& doc) {
    DriveReport report;
    auto check = [&report](bool ok, const std::string& step, const std::string& detail) {
        return PaneDriveCheck(report, ok, step, detail);
    };
    document::BookAutopilot ap(&doc);
    autopilot::AutopilotEngine* engine = ap.Engine();
    if (!check(engine != nullptr, "the book has a current chart with a strategy", "no current chart")) return report;
    // The flag is set on the engine directly and not through the page's box, so the page is
    // refreshed before anything is read from it.
    engine->AutoRecalc = true;
    pane.RefreshPage(true);
    wxTheApp->ProcessPendingEvents();

    // The statistics list shows the run's counts and money.
    const double trades = ap.Statistic(autopilot::kTradeCount);
    const std::string tradesCell = PaneDriveText(pane.StatsCell(0, 0));
    // The statistic is a double and is cut to an integer before it becomes text: 12.0 gives "12",
    // the form the cell has, while to_string on the double would give "12.000000".
    check(trades > 0 && tradesCell == std::to_string(static_cast<int>(trades)),
          "the statistics list shows the number of trades of the chart's strategy",
          "cell \"" + tradesCell + "\", trades " + std::to_string(trades));
    const long totalColumn = PaneDriveListColumn(21);
    const std::string total = PaneDriveText(pane.StatsCell(1, totalColumn));
    check(totalColumn >= 0 && total == "$" + platform::FixedText(ap.Statistic(autopilot::kTotalPL), 2),
          "the statistics list shows the total profit or loss", "cell \"" + total + "\"");

    // The graph holds the balance curve and draws it in the chart's up colour.
    const std::size_t points = pane.GraphData().points.size();
    // The same number of points as the engine's curve shows that the graph was filled from this
    // run; two is the least that can form a line.
    check(points == engine->EquityCurve().size() && points >= 2, "the graph holds the run's balance curve",
          std::to_string(points) + " points");
    // The colour is taken from the look worked out for this chart and is not fixed here, so the
    // count holds for whatever colours the chart uses.
    const platform::Color curve = EquityGraphLookOf(*ap.Chart()).curve;
    const int curvePixels = PaneDriveCurvePixels(pane, curve);
    check(curvePixels > 20, "the graph draws the balance curve", std::to_string(curvePixels) + " curve pixels");

    // Show Orders places the run's orders on the chart as markers; Hide Orders removes them.
    auto autopilotMarkers = [&ap] {
        int n = 0;
        // A removed marker can stay in the chart's tool list, flagged for deletion, so those are
        // left out; otherwise Hide Orders would seem to do nothing.
        for (const auto& tool : ap.Chart()->GetTools()) n += !tool->IsMarkedForDeletion() && tool->IsAutopilotOrder();
        return n;
    };
    auto pressShowOrders = [&pane] {
        wxToggleButton* b = pane.ShowOrdersButton();
        // The state before the click is remembered and the wait is for any change from it, so the
        // same helper serves for showing and for hiding.
        const bool was = b->GetValue();
        ClickOn(*b);
        WaitUntil([&] { return b->GetValue() != was; });
        wxTheApp->ProcessPendingEvents();
    };
    // Gives a known start: the first press must show the orders and the second must hide them.
    engine->ShowOrders = false;
    pressShowOrders();
    // The count and the caption are copied now, because the second press changes both before the
    // check is made.
    const int shownMarkers = autopilotMarkers();
    const std::string shownCaption = PaneDriveText(pane.ShowOrdersButton()->GetLabel());
    pressShowOrders();
    check(shownMarkers > 0 && shownCaption == "Hide Orders" && autopilotMarkers() == 0 &&
              pane.ShowOrdersButton()->GetLabel() == "Show Orders",
          "Show Orders places the run's orders on the chart and Hide Orders removes them",
          std::to_string(shownMarkers) + " markers shown, caption \"" + shownCaption + "\"");

    // A new initial balance: the curve starts there and the gain follows.
    const int refreshes = pane.RefreshCount();
    // 123456.5 has an exact binary form, so the balance read back from the edit can be compared
    // with ==. The refresh count noted above proves that the page was redrawn and not only the
    // engine changed.
    TypeInto(*pane.InitialBalanceEdit(), "123456.5");
    WaitUntil([&] { return engine->InitialBalance == 123456.5; }, 3000);
    const auto& after = pane.GraphData().points;
    check(engine->InitialBalance == 123456.5 && pane.RefreshCount() > refreshes && !after.empty() &&
              after.begin()->second.Value == 123456.5,
          "typing an initial balance updates the results and the graph",
          "balance " + std::to_string(engine->InitialBalance) + ", first point " +
              (after.empty() ? std::string("none") : std::to_string(after.begin()->second.Value)));

    // A fee: the fee column and the total follow.
    const long feeColumn = PaneDriveListColumn(12);
    TypeInto(*pane.FeeEdit(), "12.5");
    WaitUntil([&] { return ap.Statistic(autopilot::kTotalFees) > 0.0; }, 3000);
    const std::string feeCell = PaneDriveText(pane.StatsCell(0, feeColumn));
    // The cell spells out the sum and does not show its result: with 8 trades and a fee of 12.5 it
    // must read "Trades(8)*12.50".
    const std::string expectedFee =
        "Trades(" + std::to_string(static_cast<int>(ap.Statistic(autopilot::kTradeCount))) + ")*12.50";
    check(feeColumn >= 0 && feeCell == expectedFee && ap.Statistic(autopilot::kTotalFees) > 0.0,
          "typing a fee updates the fee column", "cell \"" + feeCell + "\"");
    return report;
}

// Needs the pane as well as the tab, because each change made in the tab is checked by its effect
// on the pane's list and graph.
void DriveAutopilotTab(AutopilotPage& tab, AutopilotPane& pane, document::COrvaDoc& doc,
                       DriveReport& report) {
    auto check = [&report](bool ok, const std::string& step, const std::string& detail) {
        return PaneDriveCheck(report, ok, step, detail);
    };
    document::BookAutopilot ap(&doc);
    autopilot::AutopilotEngine* engine = ap.Engine();
    if (engine == nullptr) return;
    // The cast gives null both for a missing control and for one of another kind, so the check
    // below covers the two cases.
    auto* qty = dynamic_cast<wxTextCtrl*>(tab.Control(apctl::kQty));
    auto* system = dynamic_cast<wxChoice*>(tab.Control(apctl::kSystem));
    if (!check(qty && system, "the Autopilot tab has its controls", "no quantity edit or system list")) return;
    // With the percentage off, the edit must hold the plain quantity of the strategy. The change
    // is made behind the tab's back, hence the refresh.
    engine->strategy.UsePercentQty = false;
    tab.Tab().Refresh(false);
    wxTheApp->ProcessPendingEvents();
    const std::wstring systemName = autopilot::SystemName(engine->strategy.System);
    check(qty->GetValue() == std::to_string(engine->strategy.Qty) && system->GetSelection() >= 0 &&
              system->GetCount() > 0,
          "the Autopilot tab shows the chart's strategy",
          "quantity \"" + PaneDriveText(qty->GetValue()) + "\", " + std::to_string(system->GetCount()) + " systems");

    // A larger quantity: the strategy takes it, and the page's results follow.
    const long totalColumn = PaneDriveListColumn(21);
    const std::string totalBefore = PaneDriveText(pane.StatsCell(1, totalColumn));
    const double plBefore = ap.Statistic(autopilot::kTotalPL);
    const int refreshes = pane.RefreshCount();
    // Two more than the present quantity, so the typed value differs whatever the chart came with:
    // 1 becomes 3.
    const std::int32_t newQty = engine->strategy.Qty + 2;
    TypeInto(*qty, std::to_string(newQty));
    WaitUntil([&] { return engine->strategy.Qty == newQty && pane.RefreshCount() > refreshes; }, 3000);
    const double plAfter = ap.Statistic(autopilot::kTotalPL);
    const std::string totalAfter = PaneDriveText(pane.StatsCell(1, totalColumn));
    // The total is compared as a number and as the cell's text, each against its value before, so
    // a new run that the page does not yet show fails as well as a page that did not recalculate.
    check(engine->strategy.Qty == newQty && pane.RefreshCount() > refreshes && plAfter != plBefore &&
              totalAfter == "$" + platform::FixedText(plAfter, 2) && totalAfter != totalBefore,
          "a quantity typed into the tab updates the page's results",
          "quantity " + std::to_string(engine->strategy.Qty) + ", total " + totalBefore + " -> " + totalAfter);
    const auto& points = pane.GraphData().points;
    // A changed quantity can leave the number of points as it was, so the size alone would not
    // reveal an old curve; the last entry is compared too.
    check(!points.empty() && points.size() == engine->EquityCurve().size() &&
              points.rbegin()->second == engine->EquityCurve().rbegin()->second,
          "the graph follows the tab's change", std::to_string(points.size()) + " points");

    // Another system chosen in the list becomes the strategy's system.
    if (system->GetCount() > 1) {
        // Gives an index that differs from the present one: 0 leads to 1, and any other, such as
        // 3, leads to 0. Two entries are enough, which the condition above ensures.
        const int other = system->GetSelection() == 0 ? 1 : 0;
        ChooseWithKeys(*system, other);
        WaitUntil([&] { return autopilot::SystemName(engine->strategy.System) != systemName; }, 3000);
        wxTheApp->ProcessPendingEvents();
        check(autopilot::SystemName(engine->strategy.System) != systemName && engine->IsCalculated(),
              "a system chosen in the tab becomes the strategy's",
              "system " + std::to_string(engine->strategy.System));
    }
}

// Runs three stop searches with the same button: one cancelled at its first step, one cancelled
// under load, and one left to finish. The first two must leave the strategy unchanged, so the last
// still starts from the one-tic stop.
void DriveAutopilotQCalc(AutopilotPage& tab, AutopilotPane& pane, document::COrvaDoc& doc,
                         DriveReport& report) {
    auto check = [&report](bool ok, const std::string& step, const std::string& detail) {
        return PaneDriveCheck(report, ok, step, detail);
    };
    document::BookAutopilot ap(&doc);
    autopilot::AutopilotEngine* engine = ap.Engine();
    if (engine == nullptr) return;
    // A one-tic stop, searched over 1 to 150 tics.
    autopilot::AutopilotStrategy& s = engine->strategy;
    s.UseStop = true;
    s.StopStyle = autopilot::kStopTics;
    s.StopAmount = 1.0;
    // These two bounds are kept in storage outside the strategy under the key -5. The same pair is
    // read back in DriveAutopilotDialogs.
    autopilot::WriteQCalcBound(-5, 1, 1.0);
    autopilot::WriteQCalcBound(-5, 2, 150.0);
    tab.Tab().Refresh(false);
    wxTheApp->ProcessPendingEvents();
    auto* stopEdit = dynamic_cast<wxTextCtrl*>(tab.Control(apctl::kStopAmount));
    if (!check(stopEdit && stopEdit->GetValue() == "1", "the tab shows a one-tic stop", "no stop edit")) return;

    // The stop's Q-Calc button, scrolled into sight and clicked through the X
    // server; the search runs in the program's loop, its progress dialog
    // yielding between the trials.
    wxWindow* button = tab.Control(apctl::kQCalcStop);
    // The wheel turned over the page until the button is wholly in sight.
    if (button != nullptr) WheelIntoSight(tab, *button);
    // Both rectangles are in screen coordinates, since the button may lie several windows deep.
    // Contains asks for the whole button, not just an edge of it.
    const bool inSight = button != nullptr && WaitUntil([&] {
        return wxRect(tab.ClientToScreen(wxPoint(0, 0)), tab.GetClientSize()).Contains(button->GetScreenRect());
    }, 1000);
    // inSight is false for a null button, so IsEnabled is not reached then; the detail text tests
    // for null on its own because it is built in either case.
    if (!check(inSight && button->IsEnabled(), "the stop's Q-Calc button is in sight",
               button == nullptr ? std::string("no Q-Calc button of the stop")
                                 : std::string(inSight ? "" : "not in sight; ") +
                                       (button->IsEnabled() ? "enabled" : "disabled") +
                                       (button->IsShownOnScreen() ? ", shown" : ", not shown")))
        return;
    auto press = [&](int& steps) {
        const int before = steps;
        ClickOn(*button);
        // Until the search has begun, then until it has ended.
        if (RunLoopUntil([&] { return steps > before || tab.QCalcRunning(); }, 5000))
            RunLoopUntil([&] { return !tab.QCalcRunning(); }, 120000);
    };

    // Cancel clicked in the progress dialog at its first step: nothing changes.
    const autopilot::AutopilotStrategy before = s;
    int steps = 0;
    bool cancelClicked = false;
    // The observer is called from inside the running search and captures this function's locals by
    // reference. It must therefore be replaced or cleared before they go out of scope, which is
    // done after each later search.
    tab.SetQCalcObserver([&](QCalcProgress&) {
        // The increment comes first in the test, so every step is counted while only the first one
        // goes on to the click.
        if (steps++ != 0 || cancelClicked) return;
        wxWindow* dialog = ShownQCalcProgress();
        // Where the window manager placed it, once it holds still.
        wxRect at;
        // Two looks in a row must give the same rectangle. The first look compares with an empty
        // one, so the wait cannot end on it.
        WaitUntil([&] {
            if (dialog == nullptr || !dialog->IsShownOnScreen()) return false;
            const wxRect now = dialog->GetScreenRect();
            const bool still = now == at;
            at = now;
            return still;
        }, 3000);
        wxWindow* cancel = dialog != nullptr ? dialog->FindWindow(wxID_CANCEL) : nullptr;
        cancelClicked = cancel != nullptr && ClickButton(*dialog, wxID_CANCEL);
        // A disabled Cancel button is the sign that the click was handled; returning earlier would
        // let the search go on before it knew.
        if (cancelClicked) WaitUntil([&] { return !cancel->IsEnabled(); }, 3000);
    });
    press(steps);
    check(cancelClicked && steps > 0 && s == before && stopEdit->GetValue() == "1",
          "a stop search cancelled from its progress dialog leaves the strategy as it was",
          std::string(cancelClicked ? "" : "Cancel was not clicked; ") + std::to_string(steps) +
              " progress steps, stop " + std::to_string(s.StopAmount));

    // A long stop search (1 to 999,999 tics) while the machine is kept busy,
    // a spinning thread on every core: the trial count moves, and Cancel,
    // clicked once the search has run for a while, closes the dialog and ends
    // the search's threads at once (within 0.5 s in this instrumented build on
    // a machine loaded twice over; it took the rest of the search, seconds,
    // while every step disabled and repainted the other windows).
    {
        autopilot::WriteQCalcBound(-5, 2, 999999.0);
        std::atomic<bool> hogsStop{false};
        std::vector<std::thread> hogs;
        // hardware_concurrency may return 0 when the number is unknown, so at least one thread is
        // started.
        for (unsigned k = 0; k < std::max(1u, std::thread::hardware_concurrency()); ++k)
            hogs.emplace_back([&hogsStop] {
                // The volatile counter keeps the loop from being optimised away. Relaxed loads are
                // enough, since nothing but the flag itself passes between the threads.
                for (volatile unsigned long spin = 0; !hogsStop.load(std::memory_order_relaxed); spin = spin + 1) {
                }
            });
        auto threadCount = [] {
            // On Linux this directory has one entry per thread of the process. If it cannot be
            // opened, the error code takes the place of an exception and the count is 0.
            std::error_code error;
            return std::distance(std::filesystem::directory_iterator("/proc/self/task", error),
                                 std::filesystem::directory_iterator());
        };
        // Taken after the busy threads have started, and again before they are told to stop, so
        // they are in both figures and any difference comes from the search.
        const auto threadsBefore = threadCount();
        using Clock = std::chrono::steady_clock;
        Clock::time_point firstStep{}, clicked{};
        std::vector<std::int64_t> counts;
        bool longClicked = false, pointerOnCancel = false;
        steps = 0;
        tab.SetQCalcObserver([&](QCalcProgress& progress) {
            ++steps;
            if (longClicked) return;
            if (counts.empty()) firstStep = Clock::now();
            // A repeated figure is stored once: progress of 0, 0, 5, 5, 9, 12 leaves the four
            // entries 0, 5, 9, 12. The size of the list thus measures movement and not the number
            // of steps.
            if (counts.empty() || counts.back() != progress.Done()) counts.push_back(progress.Done());
            wxWindow* dialog = ShownQCalcProgress();
            wxWindow* cancel = dialog != nullptr ? dialog->FindWindow(wxID_CANCEL) : nullptr;
            if (cancel == nullptr || !cancel->IsShownOnScreen()) return;
            // The pointer rests on Cancel first; the click is timed from the press.
            const wxRect at = cancel->GetScreenRect();
            wxUIActionSimulator mouse;
            if (!pointerOnCancel) {
                mouse.MouseMove(at.GetLeft() + at.GetWidth() / 2, at.GetTop() + at.GetHeight() / 2);
                pointerOnCancel = true;
                return;
            }
            // Cancel is held back until the search has run for 0.4 s and shown four different
            // figures, so both the movement and the stop of a search well under way are tested.
            if (Clock::now() - firstStep < std::chrono::milliseconds(400) || counts.size() < 4) return;
            clicked = Clock::now();
            // The click is left to the program's loop, as a user's is: the search yields to it between its steps.
            longClicked = mouse.MouseClick();
        });
        press(steps);
        const auto stopped = Clock::now();
        wxTheApp->ProcessPendingEvents();
        const auto threadsAfter = threadCount();
        hogsStop = true;
        // A thread must be joined before its object is destroyed, or the program is terminated;
        // the threads also read hogsStop, which lives in this block.
        for (std::thread& hog : hogs) hog.join();
        // The observer refers to locals of this block, so it is cleared before the block ends. The
        // upper bound then goes back to 150 for the full search.
        tab.SetQCalcObserver({});
        autopilot::WriteQCalcBound(-5, 2, 150.0);
        // -1 marks a search in which Cancel was never clicked; the check refuses negative times,
        // so this cannot pass as a quick stop.
        const long long ms =
            longClicked ? std::chrono::duration_cast<std::chrono::milliseconds>(stopped - clicked).count() : -1;
        const bool moving = counts.size() >= 4 && std::is_sorted(counts.begin(), counts.end());
        // The figure itself, for the measurements kept with the suite's output.
        std::fprintf(stderr, "q-calc cancel on a busy machine: the search ended %lld ms after the click, %zu counts seen\n",
                     ms, counts.size());
        check(longClicked && ms >= 0 && ms <= 500 && ShownQCalcProgress() == nullptr && threadsAfter <= threadsBefore &&
                  moving && s == before && stopEdit->GetValue() == "1",
              "on a busy machine a long search's progress moves and Cancel ends it at once",
              std::string(longClicked ? "" : "Cancel was not clicked; ") + "ended " + std::to_string(ms) +
                  " ms after the click; " + std::to_string(counts.size()) + " counts seen, the last " +
                  (counts.empty() ? std::string("none") : std::to_string(counts.back())) + "; threads " +
                  std::to_string(threadsBefore) + " before, " + std::to_string(threadsAfter) + " after" +
                  (ShownQCalcProgress() != nullptr ? "; the dialog is still shown" : ""));
    }

    // The whole search: the graph window paints between the trials.
    int paintsAtStart = -1;
    bool repainted = false;
    steps = 0;
    tab.SetQCalcObserver([&](QCalcProgress&) {
        // The first step only notes the paint count, -1 meaning not yet noted; a higher count at a
        // later step shows that a paint came in between. This is why the check asks for more than
        // one step.
        if (paintsAtStart < 0) paintsAtStart = pane.GraphPaintCount();
        else if (pane.GraphPaintCount() > paintsAtStart) repainted = true;
        ++steps;
        // Asks for a new paint at every step. The request is carried out only if the search lets
        // the event loop run before its next step.
        pane.GraphWindow()->Refresh();
    });
    const int refreshes = pane.RefreshCount();
    press(steps);
    tab.SetQCalcObserver({});
    wxTheApp->ProcessPendingEvents();
    // The max covers a search that never took a step: with a paint count of 7 and the start still
    // at -1, the detail says 7 and not 8.
    check(steps > 1 && repainted, "the windows repaint while the stop search runs",
          std::to_string(steps) + " progress steps, graph painted " +
              std::to_string(pane.GraphPaintCount() - std::max(paintsAtStart, 0)) + " times");
    const std::string shown = PaneDriveText(stopEdit->GetValue());
    // The search started from 1, so a result still at 1 counts as no improvement; the result must
    // also lie within the stored bounds and appear in the edit without decimals.
    check(s.StopAmount != 1.0 && s.StopAmount >= 1.0 && s.StopAmount <= 150.0 &&
              shown == platform::FixedText(s.StopAmount, 0),
          "the search ends with a better stop shown in the tab",
          "stop " + std::to_string(s.StopAmount) + ", shown \"" + shown + "\"");
    const long totalColumn = PaneDriveListColumn(21);
    const std::string total = PaneDriveText(pane.StatsCell(1, totalColumn));
    check(pane.RefreshCount() > refreshes && total == "$" + platform::FixedText(ap.Statistic(autopilot::kTotalPL), 2),
          "the page shows the results of the better stop", "total " + total);
}

// Leaves silently when the run cannot be calculated. The path given is removed and written anew,
// so it should not name a file worth keeping.
void DriveAutopilotTrades(AutopilotPane& pane, document::COrvaDoc& doc, const std::string& exportFile,
                          DriveReport& report) {
    auto check = [&report](bool ok, const std::string& step, const std::string& detail) {
        return PaneDriveCheck(report, ok, step, detail);
    };
    document::BookAutopilot ap(&doc);
    if (!ap.EnsureCalculated()) return;
    const auto& trades = ap.Engine()->Trades();
    // The "Trades" and "Graph" buttons clicked, each until its page shows.
    auto press = [&pane](wxWindow* button, int page) {
        auto* toggle = dynamic_cast<wxToggleButton*>(button);
        // A missing or hidden button is passed over without waiting; the check after each press
        // then reports the wrong page.
        if (toggle == nullptr || !toggle->IsShownOnScreen()) return;
        ClickOn(*toggle);
        WaitUntil([&] { return pane.ShownPage() == page; });
    };
    press(pane.FindWindow(189), 0);
    // The engine keeps the trades oldest first and the list shows them the other way round: of 5
    // trades, row 0 must show the exit date of trades[4].
    const std::string newestExit = trades.empty() ? std::string() : PaneDriveText(wxString(trades.back().ExitDateText));
    check(pane.ShownPage() == 0 && pane.TradesList()->IsShown() && !pane.GraphWindow()->IsShown() &&
              pane.TradesList()->GetItemCount() == static_cast<long>(trades.size()) && !trades.empty() &&
              PaneDriveText(pane.TradeCell(0, 4)) == newestExit,
          "Trades lists the run's trades, newest first",
          std::to_string(pane.TradesList()->GetItemCount()) + " rows of " + std::to_string(trades.size()) +
              ", first exit \"" + PaneDriveText(pane.TradeCell(0, 4)) + "\"");
    // A double click on the newest trade, through the X server, singles out its signal on the chart.
    wxListCtrl& list = *pane.TradesList();
    wxRect row;
    // The point to be clicked, 20 pixels in and halfway down the first row, must lie within the
    // list's client area; otherwise the double click would land on something else.
    const bool rowShown = list.GetItemCount() > 0 && list.GetItemRect(0, row) &&
                          wxRect(list.GetClientSize()).Contains(row.GetLeftTop() + wxPoint(20, row.height / 2));
    // The bar marked beforehand must differ from the newest trade's entry bar, or the check could
    // pass without the double click having done anything.
    const int markedBefore = ap.Chart()->tradeMarkBar;
    if (rowShown && !trades.empty()) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(list.ClientToScreen(row.GetLeftTop() + wxPoint(20, row.height / 2)));
        mouse.MouseDblClick();
        WaitUntil([&] { return ap.Chart()->tradeMarkBar == trades.back().EntryBar; }, 3000);
    }
    check(rowShown && !trades.empty() && markedBefore != trades.back().EntryBar &&
              ap.Chart()->tradeMarkBar == trades.back().EntryBar,
          "a trade chosen in the list is marked on the chart",
          std::string(rowShown ? "" : "no row of the list in sight; ") + "marked bar " +
              std::to_string(markedBefore) + " -> " + std::to_string(ap.Chart()->tradeMarkBar));

    // A right click on the list offers "Export Trades", chosen with the keys;
    // the file dialog takes the file's path typed into its name field.
    std::filesystem::remove(exportFile);
    // Without a visible row the right click goes to the middle of the list's height, so the menu
    // is still tried.
    const wxPoint spot = rowShown ? row.GetLeftTop() + wxPoint(20, row.height / 2) : wxPoint(20, list.GetClientSize().y / 2);
    // The menu helper and the dialog helper both stand ready before the right click. The dialog
    // helper refers to the menu, and being declared second it is destroyed first.
    auto menu = std::make_unique<PopupChoice>(list, std::vector<std::string>{"Export Trades"});
    ExportDialogInput dialog(*menu, exportFile);
    {
        wxUIActionSimulator mouse;
        mouse.MouseMove(list.ClientToScreen(spot));
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    }
    WaitUntil([&] { return std::filesystem::exists(exportFile); }, 8000);
    const bool typed = dialog.Typed();
    if (check(menu->Chosen() && menu->Labels() == std::vector<std::string>{"Export Trades"} && typed &&
                  std::filesystem::exists(exportFile),
              "the trades are exported",
              std::string(menu->Chosen() ? "" : "Export Trades was not chosen: " + menu->Problem() + "; ") +
                  (typed ? "" : "no file dialog took the path; ") + "no file at " + exportFile))
        std::printf("autopilot trades exported: %zu to %s\n", trades.size(), exportFile.c_str());
    // Besides testing the button, this brings the graph window back; DriveAutopilotQCalc later
    // counts its paints, and a hidden window gets none.
    press(pane.FindWindow(905), 1);
    check(pane.ShownPage() == 1 && pane.GraphWindow()->IsShown() && !pane.TradesList()->IsShown(),
          "Graph shows the graph again", "page " + std::to_string(pane.ShownPage()));
}

// The dialog is shown without a modal loop, so this function keeps control and calls its methods
// directly instead of sending input.
void DriveAutopilotPrint(wxWindow* parent, document::COrvaDoc& doc, const std::string& imageFile,
                         DriveReport& report) {
    auto check = [&report](bool ok, const std::string& step, const std::string& detail) {
        return PaneDriveCheck(report, ok, step, detail);
    };
    AutopilotPrintDialog dialog(parent, doc);
    dialog.Show();
    wxTheApp->ProcessPendingEvents();
    const wxImage first = dialog.PreviewImage();
    int ink = 0;
    if (first.IsOk())
        for (int y = 0; y < first.GetHeight(); ++y)
            for (int x = 0; x < first.GetWidth(); ++x) ink += first.GetRed(x, y) < 128 && first.GetBlue(x, y) < 128;
    // Six arrows fit four sections when the first can only go down, the last only up and the two
    // between both ways: 1 + 2 + 2 + 1.
    check(first.IsOk() && ink > 500 && dialog.Arrows().size() == 6,
          "the print preview shows the report with the arrows of its four sections",
          std::to_string(ink) + " dark pixels, " + std::to_string(dialog.Arrows().size()) + " arrows");

    // Graph off: Trades' up arrow then passes it and lands above Stats.
    dialog.ToggleSection(kReportGraph);
    // The preview is made again before the arrows are read, so that their rectangles belong to the
    // layout without the graph.
    dialog.PreviewImage();
    // Stays at a point outside the picture if no up arrow of Trades is found, so the click hits
    // nothing and the check below fails. Otherwise it is the middle of the arrow's rectangle:
    // edges 10 and 20 give 15.
    platform::Point up{-1, -1};
    for (const ReportArrow& a : dialog.Arrows())
        if (a.section == kReportTrades && a.up) up = platform::Point{(a.rect.left + a.rect.right) / 2, (a.rect.top + a.rect.bottom) / 2};
    const std::size_t arrowsWithoutGraph = dialog.Arrows().size();
    dialog.ClickPreview(up);
    const ReportChoice& choice = dialog.Choice();
    // Three sections leave four arrows, 1 + 2 + 1.
    check(arrowsWithoutGraph == 4 && choice.position[kReportTrades] == 1 && choice.position[kReportStats] == 3,
          "a section switched off and one moved up change the report's order",
          std::to_string(arrowsWithoutGraph) + " arrows, Trades at " + std::to_string(choice.position[kReportTrades]));

    std::wstring error;
    const bool saved = dialog.SaveImageTo(imageFile, &error);
    wxImage back;
    const wxSize size = dialog.PreviewImage().GetSize();
    // The file is loaded again and its size compared with the preview's, so a success reported
    // without a readable picture does not pass.
    check(saved && back.LoadFile(wxString::FromUTF8(imageFile)) && back.GetSize() == size,
          "the preview is saved as a picture and read back", PaneDriveText(wxString(error)));
    // A string of its own, so that a message left by the first save cannot be mistaken for the
    // reason of this refusal.
    std::wstring psdError;
    check(!dialog.SaveImageTo(imageFile + ".psd", &psdError) && !psdError.empty(),
          "a PSD picture is refused with its reason", "no refusal");
    const int pages = dialog.CountPrintedPages(300);
    check(pages >= 1, "the printed report lays out its pages", std::to_string(pages) + " pages");
    std::printf("autopilot report pages at 300 dpi: %d\n", pages);
    dialog.Hide();
}

// Changes the stored column choice and the stored bounds of the stop, and leaves both changed.
void DriveAutopilotDialogs(AutopilotPage& tab, AutopilotPane& pane, DriveReport& report) {
    auto check = [&report](bool ok, const std::string& step, const std::string& detail) {
        return PaneDriveCheck(report, ok, step, detail);
    };
    wxListCtrl* stats = pane.StatsList();
    const int before = stats->GetColumnCount();
    {
        StatsColumnsDialog dialog(wxGetTopLevelParent(&pane));
        dialog.Show();
        wxListCtrl* list = dialog.List();
        // The user clears "Repeated Wins" and tries to clear "No. RT Trades".
        list->CheckItem(2, false);
        // This row must refuse to be cleared. If it gave way, two columns would go and the count
        // below would not be exactly one less.
        list->CheckItem(0, false);
        wxTheApp->ProcessPendingEvents();
        dialog.StoreAndClose();
    }
    // The list takes up the stored choice only here, after the dialog has stored it and its scope
    // has ended.
    pane.RebuildStatsColumns();
    bool repeatedWins = false;
    for (int c = 0; c < stats->GetColumnCount(); ++c) {
        wxListItem item;
        // GetColumn fills in only the fields named in the mask; without this the heading would
        // come back empty.
        item.SetMask(wxLIST_MASK_TEXT);
        stats->GetColumn(c, item);
        repeatedWins |= item.GetText() == "Repeated Wins";
    }
    wxListItem first;
    first.SetMask(wxLIST_MASK_TEXT);
    stats->GetColumn(0, first);
    check(stats->GetColumnCount() == before - 1 && !repeatedWins && first.GetText() == "No. RT Trades",
          "Column Setup hides a statistics column and keeps the first",
          std::to_string(before) + " -> " + std::to_string(stats->GetColumnCount()) + " columns");

    // The stop's Q-Calc button, right-clicked through the X server, offers
    // Range Settings; in the dialog a bound its rule refuses is typed, then
    // another, and OK clicked.
    QCalcRangesDialog unserved(wxGetTopLevelParent(&pane), -11);
    wxWindow* stopButton = tab.Control(apctl::kQCalcStop);
    if (stopButton != nullptr) WheelIntoSight(tab, *stopButton);
    std::string corrected = "no dialog", second;
    bool okClicked = false, typed = false, secondFocused = false;
    // Waiting before the menu is opened, since the handler has to work while the dialog is up. The
    // results go into the locals above, as the dialog is gone when they are checked.
    WhenShown dialog([](wxWindow& w) { return dynamic_cast<QCalcRangesDialog*>(&w) != nullptr; },
                     [&](wxWindow& w) {
                         auto& ranges = static_cast<QCalcRangesDialog&>(w);
                         WaitUntilPlaced(ranges);
                         ClickOn(*ranges.Box(1));
                         WaitUntil([&] { return wxWindow::FindFocus() == ranges.Box(1); }, 3000);
                         {
                             WindowInput keys(*ranges.Box(1));
                             keys.Key('A', wxMOD_CONTROL);
                             keys.Key('0');
                         }
                         // Read before the box is left and before OK, so the change from the typed
                         // 0 to 1 must come from the typing itself.
                         corrected = PaneDriveText(ranges.Box(1)->GetValue());
                         ClickOn(*ranges.Box(2));
                         const bool focused = WaitUntil([&] { return wxWindow::FindFocus() == ranges.Box(2); }, 3000);
                         {
                             WindowInput keys(*ranges.Box(2));
                             keys.Key('A', wxMOD_CONTROL);
                             keys.Key('3');
                             keys.Key('3');
                         }
                         typed = ranges.Box(2)->GetValue() == "33";
                         secondFocused = focused;
                         second = PaneDriveText(ranges.Box(2)->GetValue());
                         okClicked = ClickButton(ranges, wxID_OK);
                         // A dialog left open would hold up the rest of the run, so it is ended as
                         // cancelled when OK could not be clicked.
                         if (!okClicked) ranges.EndModal(wxID_CANCEL);
                     });
    std::string problem = "no Q-Calc button of the stop";
    if (stopButton != nullptr && stopButton->IsShownOnScreen()) {
        PopupChoice menu(*stopButton, {"Range Settings"});
        WindowInput input(*stopButton);
        input.Click(wxPoint(stopButton->GetClientSize().x / 2, stopButton->GetClientSize().y / 2), 0, wxMOUSE_BTN_RIGHT);
        // Trouble with the menu ends the wait too, so a menu that never opened does not cost the
        // full eight seconds.
        WaitUntil([&] { return dialog.Acted() || !menu.Problem().empty(); }, 8000);
        problem = menu.Chosen() ? std::string() : "Range Settings was not chosen: " + menu.Problem();
    }
    // The dialog has closed once its OK has been handled.
    WaitUntil([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (dynamic_cast<QCalcRangesDialog*>(w) != nullptr && w->IsShown()) return false;
        return true;
    }, 3000);
    // Read from storage and not from the dialog. DriveAutopilotQCalc left 150 as the upper bound,
    // so 33 can only have been stored by this OK.
    const autopilot::QCalcBounds bounds = autopilot::ReadQCalcBounds(-5);
    check(!unserved.Served() && problem.empty() && typed && okClicked && corrected == "1" && bounds(1) == 1.0 &&
              bounds(2) == 33.0,
          "Range Settings corrects a typed bound and stores the bounds on OK",
          problem + (problem.empty() ? "" : "; ") + "box 1 \"" + corrected + "\", box 2 \"" + second + "\"" +
              (typed ? "" : secondFocused ? " (not typed)" : " (the click did not focus it)") + (okClicked ? "" : ", OK not clicked") + ", stored " +
              std::to_string(bounds(1)) + " and " + std::to_string(bounds(2)));
}

}  // namespace orva::qa
