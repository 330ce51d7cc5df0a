/*
 * Works the trading dialogs of the running program with clicks and keys, then prints or reports
 * what the dialogs and the account hold. Each dialog's handler is set up before the click or bar
 * step that opens it, since a modal dialog has to be worked while it is up; afterwards the handler
 * is stopped and the account is compared with what was noted beforehand. The functions share the
 * document's account, current chart and current bar, so their order matters: the cash step needs a
 * hedge position already there, and the spread step needs a spread order. Stepping the current bar
 * on is what fills an order placed on the bar before.
 */
#include "qa/TradingDialogsDrive.h"

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/menuitem.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FrameCommands.h"
#include "app/FrameShell.h"
#include "app/MainFrame.h"
#include "app/Toolbars.h"
#include "chart/OrvaChart.h"
#include "chartview/ChartViewGeometry.h"
#include "chartview/wx/ChartView.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/VContractMonthOptions.h"
#include "panel/AccountLedger.h"
#include "panel/AccountStats.h"
#include "panel/PanelPages.h"
#include "panel/wx/AccountPage.h"
#include "panel/wx/ControlPanel.h"
#include "panel/wx/ExtendedListCtrl.h"
#include "panel/wx/LedgerPage.h"
#include "panel/wx/OptionsPage.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"
#include "platform/wx/WxPrompter.h"
#include "tools/ToolOrderFuturesOption.h"
#include "trading/FuturesOptionOrder.h"
#include "trading/OrderEntryDefaults.h"
#include "trading/OrvaAccount.h"
#include "tradingui/ClosePositionDialog.h"
#include "qa/ControlPanelDrive.h"
#include "qa/DialogDrive.h"
#include "qa/MarkerDrive.h"
#include "qa/PhysicalSetupDrive.h"
#include "trading/FuturesPhysicalOrder.h"
#include "tradingui/ExerciseDialog.h"
#include "tradingui/FuturesOrderDialog.h"
#include "tradingui/MarginCallDialog.h"
#include "tradingui/OptionOrderDialog.h"
#include "tradingui/OptionStrategyDialog.h"
#include "tradingui/PhysicalOrderDialog.h"
#include "tradingui/SpreadOrderDialog.h"
#include "tradingui/TransactionDialog.h"
#include "qa/RealInput.h"
#include "qa/UnattendedOrderDialogs.h"

namespace orva::qa {

using namespace orva::app;

namespace ui = orva::tradingui;

namespace {

/// The order toolbar's commands: FUT and CALL.
constexpr int kFuturesOrderTool = 32796;
constexpr int kCallOrderTool = 32794;
/// The Account tab's Deposit button.
constexpr int kDepositButton = 1015;

// Flushing after each line keeps the output complete up to the last step reached, even if the
// program then hangs or ends in the middle of a dialog.
void TradingDriveSay(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Used right after OK is pressed inside a dialog's handler, to tell a refused entry from an
// accepted one. Both tests must hold for "open", so a dialog that has ended its modal loop reads
// "closed" even if its window still exists.
std::string TradingDriveShown(wxDialog& dialog) { return dialog.IsShown() && dialog.IsModal() ? "open" : "closed"; }

/// The program's own message boxes on the screen while it lives, in place of
/// the run's answered ones: each box is counted, and closed with Enter on the
/// keyboard once it has been up a while, as a user reads and closes it.
class OnScreenBoxes : public wxTimer {
public:
    // counting_ is declared before previous_, so it is fully built when its address is handed to
    // SetPrompter. The timer ticks every 150 ms and needs a running event loop, which the message
    // box itself provides while it waits.
    OnScreenBoxes() : previous_(orva::platform::SetPrompter(&counting_)) { Start(150); }
    // The timer stops first, so no tick can press Enter once the boxes are out of this object's
    // hands. The earlier prompter must then be put back, because the program would otherwise keep
    // a pointer into a destroyed object.
    ~OnScreenBoxes() override {
        Stop();
        orva::platform::SetPrompter(previous_);
    }
    int Count() const { return counting_.asked; }
    bool Showing() const { return counting_.open > 0; }
    std::string Captions() const { return counting_.captions; }
    // Presses Enter on the first tick at least 800 ms after the box came up: with ticks falling
    // 150, 300, ... 750 and 900 ms after it opened, the one at 900 acts. Resetting `since` makes a
    // box that did not close wait another 800 ms before the next Enter, so that a stray second key
    // does not reach the dialog behind it.
    void Notify() override {
        if (counting_.open == 0) return;
        if (wxGetLocalTimeMillis() - counting_.since < 800) return;
        counting_.since = wxGetLocalTimeMillis();
        PressKey(WXK_RETURN);
    }

private:
    // Sits between the program and the real prompter: it keeps the figures that the timer and the
    // callers read, and leaves the showing and answering of the box to `screen`.
    struct Counting : orva::platform::Prompter {
        orva::platform::WxPrompter screen;
        int asked = 0;
        int open = 0;
        wxLongLong since;
        std::string captions;
        // `open` goes up and `since` is set before the real box is asked for, because Notify runs
        // from the event loop inside that call and would otherwise see no box to close. The count
        // drops again when the box is answered, so Showing() is true just for the time between.
        int Ask(const orva::platform::PromptRequest& request) override {
            ++asked;
            captions += (captions.empty() ? "\"" : ", \"") + orva::platform::WideToUtf8(request.caption) + "\"";
            ++open;
            since = wxGetLocalTimeMillis();
            const int answer = screen.Ask(request);
            --open;
            return answer;
        }
        // Goes through Ask so that a box without an answer is counted, captioned and closed in the
        // same way; the answer is dropped.
        void Post(const orva::platform::PromptRequest& request) override { Ask(request); }
    };
    Counting counting_;
    // Not owned: the prompter that was in place before, kept so that the destructor can put it
    // back.
    orva::platform::Prompter* previous_;
};

/// The ledger's view button (Pending Orders, Open Positions, ...) clicked until the ledger shows that view.
bool TradingDriveShowLedgerView(orva::panel::LedgerPage& ledger, int view) {
    // The view number is the index into the button ids, so view 0 is button 213 and view 2 is
    // button 215.
    static const int kViewButtons[] = {213, 214, 215};
    // A view already shown needs no click and succeeds at once. Any other number outside 0 to 2
    // finds no button and gives false, as does a button that is hidden.
    if (ledger.View() == view) return true;
    wxWindow* button = view >= 0 && view < 3 ? ledger.FindWindow(kViewButtons[view]) : nullptr;
    if (button == nullptr || !button->IsShownOnScreen()) return false;
    ClickOn(*button);
    return WaitUntil([&] { return ledger.View() == view; });
}

/// The Account tab clicked until the control panel shows it; its ledger page, or null.
orva::panel::LedgerPage* TradingDriveAccountTab(CMainFrame& frame) {
    // Each lookup is guarded by the one before it, so a missing panel, notebook or page ends as
    // wxNOT_FOUND and a null answer. The tab is clicked just when it is not the selected one.
    orva::panel::ControlPanel* panel = frame.GetControlPanelWindow();
    wxNotebook* tabs = panel != nullptr ? panel->Notebook() : nullptr;
    wxWindow* page = panel != nullptr ? panel->GetPageWindow(orva::panel::PageKind::Account) : nullptr;
    const int index = tabs != nullptr && page != nullptr ? tabs->FindPage(page) : wxNOT_FOUND;
    if (index == wxNOT_FOUND || (tabs->GetSelection() != index && !ClickTab(*tabs, index))) {
        TradingDriveSay("a click on the Account tab did not show it");
        return nullptr;
    }
    // The ledger page can come a little after the tab, so it is waited for. The answer is whatever
    // the frame holds after the wait, which is why callers that use the page test it for null.
    WaitUntil([&] { return frame.GetLedgerPage() != nullptr && frame.GetLedgerPage()->IsShownOnScreen(); });
    return frame.GetLedgerPage();
}

/// The Account tab's "Total" text of a row kind ("-" when the tab does not show it).
std::string TradingDriveStatsText(CMainFrame& frame, int kind) {
    orva::panel::ControlPanel* panel = frame.GetControlPanelWindow();
    orva::panel::AccountPage* stats = panel != nullptr ? panel->Account() : nullptr;
    // The place of the kind in ShownKinds() is also its row in the list, so the index found is
    // passed on as the row number. A kind the tab leaves out falls through to "-".
    if (stats != nullptr)
        for (std::size_t i = 0; i < stats->ShownKinds().size(); ++i)
            if (stats->ShownKinds()[i] == kind)
                return orva::platform::WideToUtf8(stats->CellText(static_cast<long>(i), orva::panel::kStatsTotal));
    return "-";
}

/// The Account tab's "Total" texts of Cash Balance, Total Realized P/L and
/// Account Equity, as the tab shows them after a click on it ("-" for a row
/// it does not show).
std::string TradingDriveAccountFigures(CMainFrame& frame) {
    // The tab is clicked first so that the figures are read from a tab in view. The text comes out
    // as "cash A, realized B, equity C", in that order and with the tab's own formatting, so two
    // readings can be compared as text.
    TradingDriveAccountTab(frame);
    std::string text;
    for (const auto& [kind, name] : {std::pair{9, "cash"}, std::pair{8, "realized"}, std::pair{10, "equity"}})
        text += std::string(text.empty() ? "" : ", ") + name + " " + TradingDriveStatsText(frame, kind);
    return text;
}

// Gives two decimals with a point, such as 412.5 as "412.50". The result is also typed into the
// spread dialog's price field, so it carries no currency sign or thousands separator.
std::string TradingDrivePrice(double price) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", price);
    return text;
}

}  // namespace

/// The order tool `command`'s button of the order toolbar clicked, then the
/// chart window clicked at (x, y), through the X server; what did not reach
/// its window is said in the run's output.
void ClickOrderToolOnChart(CMainFrame& frame, int command, int x, int y) {
    // The chart is clicked only after the tool button, since the tool decides what the chart click
    // does. Without a visible button the function returns before touching the chart, and a caller
    // sees that as a dialog that never ran.
    orva::chartview::ChartView& view = *frame.GetChartView();
    wxAuiToolBar* bar = frame.Shell().Toolbar(orva::app::bar_id::kOrderTools);
    const int button = MenuIdOf(command);
    if (bar == nullptr || !bar->IsShownOnScreen() || bar->FindTool(button) == nullptr) {
        TradingDriveSay("order tool: the order toolbar shows no button of the command " + std::to_string(command));
        return;
    }
    // The click goes to the middle of the button, in the toolbar's own coordinates: a button at x
    // 40 with a width of 24 is clicked at x 52.
    const wxRect r = bar->GetToolRect(button);
    WindowInput tools(*bar);
    tools.Click(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    WindowInput chart(view);
    chart.Click(wxPoint(x, y));
    for (const auto* input : {&tools, &chart})
        for (const std::string& problem : input->Problems()) TradingDriveSay("order tool: " + problem);
}

// Clicks CASH on the chart, fills in the dialog that opens, then looks for the resulting order in
// the account and gives one verdict covering the price shown, the price read and the order stored.
// The hedge position named by kSetupDriveDescription must exist beforehand, since the dialog's
// list is searched for it.
void DriveCashTransaction(CMainFrame& frame, document::COrvaDoc& doc, DriveReport& report) {
    const std::string step = "a cash transaction placed with CASH shows and reads its price in the chart's unit";
    constexpr int kCashTool = 33958;
    chart::OrvaChart* chart = document::ChartObjectOf(doc.GetCurrentChart());
    chartview::ChartView* view = frame.GetChartView();
    trading::OrvaAccount& account = doc.GetAccount();
    if (!chart || !view || !account.FindHedgeInfo(chart->GetContractKey(), kSetupDriveDescription)) {
        report.Check(false, step, "no chart, or no position \"Drive field north\" on it");
        return;
    }
    // CASH shows on the order toolbar while hedging is on.
    wxAuiToolBar* tools = frame.Shell().Toolbar(app::bar_id::kOrderTools);
    // The result of the wait is not needed here: ClickOrderToolOnChart looks for the button again
    // and says so when it is absent.
    WaitUntil([&] { return tools && tools->IsShownOnScreen() && tools->FindTool(app::MenuIdOf(kCashTool)); }, 5000);
    view->CaptureImage();  // a paint, for the geometry of the bars now shown
    const chartview::ChartViewGeometry& g = view->GetGeometry();
    const int bar = chart->GetCurrentBar();
    const double tick = chart->GetTickSize();
    // Four ticks above the close, so that the price proposed for the click can be told from the
    // close itself. The check allows two ticks for the rounding of a price to a pixel; a dialog
    // that proposed the close would be four ticks off and fail.
    const double clicked = static_cast<double>(chart->GetClose(bar)) + 4 * tick;
    std::string shown, problem;
    WhenShown act([](wxWindow& w) { return dynamic_cast<ui::PhysicalOrderDialog*>(&w) != nullptr; }, [&](wxWindow& w) {
        auto& d = static_cast<ui::PhysicalOrderDialog&>(w);
        // Read before any typing, because the price field is overwritten with 3.90 further down
        // and the proposed text would be lost.
        shown = d.PriceCtrl()->GetValue().utf8_string();
        const int hedge = d.DescriptionCtrl()->FindString(kSetupDriveDescription);
        // The chain stops at the first step that fails and keeps its message, so later fields are
        // not typed into a dialog already in a wrong state. OK is reached only when the position,
        // quantity and price were all taken.
        if (!WaitUntilPlaced(d)) problem = "the dialog was not placed on the screen";
        else if (hedge == wxNOT_FOUND || !ChooseWithKeys(*d.DescriptionCtrl(), hedge)) problem = "the keys did not choose the position";
        else if (!TypeInto(*d.QuantityCtrl(), "1000")) problem = "the quantity typed reads \"" + d.QuantityCtrl()->GetValue().utf8_string() + "\"";
        else if (!TypeInto(*d.PriceCtrl(), "3.90")) problem = "the price typed reads \"" + d.PriceCtrl()->GetValue().utf8_string() + "\"";
        else if (!ClickButton(d, wxID_OK)) problem = "OK did not take the click";
        // Runs after a failed step too, when OK was never clicked: the wait then lasts its five
        // seconds and the dialog is cancelled. Without that EndModal the modal loop would go on
        // and the run would hang. An earlier message is kept in preference to "stayed open".
        if (!WaitUntil([&] { return !d.IsModal(); }, 5000)) {
            problem += problem.empty() ? "the dialog stayed open after OK" : "";
            d.EndModal(wxID_CANCEL);
        }
    });
    ClickOrderToolOnChart(frame, kCashTool, g.BarX(bar), g.PriceY(clicked));
    act.Stop();
    // Found by its content: the typed quantity of 1000 and the chosen description. Entries marked
    // AssocPosition are passed over, because the account keeps positions in the same list as
    // orders.
    const trading::FuturesPhysicalOrder* placed = nullptr;
    for (const auto& o : account.PhysicalOrders())
        if (!o->TestAssociation(trading::AssocPosition) && o->quantity == 1000 && o->userDescription == kSetupDriveDescription)
            placed = o.get();
    // Texts are turned back into prices with the chart's own parser, so the comparison is in the
    // chart's price unit. On the grain chart "3.90" must read as 390, and that same 390 is then
    // expected in the order.
    const double shownPrice = chart->ParsePrice(platform::Utf8ToWide(shown));
    const double typedPrice = chart->ParsePrice(L"3.90");
    std::printf("physical setup: the cash dialog showed \"%s\" for a click at %.2f (the axis reads %s); placed %s at %.4f\n",
                shown.c_str(), clicked, platform::WideToUtf8(chart->FormatPrice(clicked)).c_str(), placed ? "an order" : "nothing",
                placed ? placed->orderPrice : 0.0);
    // Formatting the parsed price again must give exactly the text shown, which catches a price
    // shown in another unit or notation even when its number lies near the click. The grain test
    // guards the example itself, since 3.90 reads as 390 only in that unit.
    report.Check(act.Acted() && problem.empty() && chart->IsGrainSymbol() && typedPrice == 390.0 &&
                     std::fabs(shownPrice - clicked) <= 2 * tick &&
                     shown == platform::WideToUtf8(chart->FormatPrice(shownPrice)) && placed && placed->orderPrice == typedPrice,
                 step,
                 (act.Acted() ? "" : "no dialog; ") + problem + " the dialog showed \"" + shown + "\" for a click at " +
                     platform::WideToUtf8(chart->FormatPrice(clicked)) + ", the order " +
                     (placed ? "holds " + std::to_string(placed->orderPrice) : std::string("was not placed")));
}

// Opens the calculator from the Options tab, adds one leg through a second dialog, types an
// increment and compares texts with the numbers behind them. The handler only gathers values while
// the calculator is up; the judging is done after it has closed.
void DriveStrategyCalculatorUnits(CMainFrame& frame, document::COrvaDoc& doc, DriveReport& report) {
    const std::string step = "the option strategy calculator shows and reads its prices and its increment in the chart's unit";
    chart::OrvaChart* chart = document::ChartObjectOf(doc.GetCurrentChart());
    panel::ControlPanel* panel = frame.GetControlPanelWindow();
    panel::OptionsPage* page = panel ? panel->Options() : nullptr;
    if (!chart || !page || !chart->optionsMonth || !chart->IsGrainSymbol()) {
        report.Check(false, step, "no grain chart with options in hedging mode, or no Options tab");
        return;
    }
    // The Calculate button lies on this tab, so the tab must be in front before the button can
    // take a click.
    if (!ClickPanelTab(*panel, panel::PageKind::Options)) {
        report.Check(false, step, "a click on the Options tab did not show it");
        return;
    }
    const double close = chart->GetClose(chart->GetCurrentBar());
    const auto reads = [&](const wxString& text) { return chart->ParsePrice(text.ToStdWstring()); };
    std::string problem, closeText, stepText, strikeText, labels;
    double stepRead = 0, typedRead = 0, spacingBefore = 0, spacingAfter = 0, labelSpacing = 0, strike = 0;
    bool finished = false;
    using S = ui::OptionStrategyDialog;
    // The handler writes to the local variables by reference, so it must be finished or stopped
    // before this function returns. The wait on `finished` and act.Stop() further down see to
    // that.
    WhenShown act([](wxWindow& w) { return dynamic_cast<S*>(&w) != nullptr; }, [&](wxWindow& w) {
        auto& d = static_cast<S&>(w);
        const orva::trading::OptionStrategyCalc& calc = d.Calc();
        auto* edit = dynamic_cast<wxTextCtrl*>(d.FindWindow(S::kStepId));
        // The increment actually in force, measured as the price of the row after the close row
        // minus that of the close row. With 400 on the close row and 410 on the next it gives 10.
        auto spacing = [&] {
            const auto& rows = calc.Table().Rows();
            const int at = orva::trading::OptionStrategyTable::kCloseRow;
            return rows[std::size_t(at + 1)].price - rows[std::size_t(at)].price;
        };
        if (!WaitUntilPlaced(d) || !edit) {
            problem = "the calculator was not placed on the screen, or has no increment field";
        } else {
            // The close, increment and spacing are noted before the dialog is changed, so they
            // describe what the calculator opened with.
            closeText = DriveText(d, S::kCloseId);
            stepText = edit->GetValue().utf8_string();
            spacingBefore = spacing();
            // A leg: "Add New", and OK in the option order dialog it opens.
            WhenShown order([](wxWindow& o) { return o.GetName() == ui::OptionOrderDialog::kWindowName; },
                            [&](wxWindow& o) {
                                // This dialog stands on top of the calculator, so it has a handler
                                // of its own, set up before Add New is clicked. If OK does not
                                // close it, it is cancelled by force; otherwise the calculator
                                // underneath could not be worked or closed.
                                auto& od = static_cast<wxDialog&>(o);
                                if (!ClickButton(od, wxID_OK) || !WaitUntil([&] { return !od.IsModal(); }, 5000)) {
                                    problem = "the option order dialog did not close with OK";
                                    od.EndModal(wxID_CANCEL);
                                }
                            });
            // Expects a calculator that starts without legs, since it waits for the count to be
            // exactly one. The wait is long because the whole option order dialog is worked within
            // it.
            if (!ClickButton(d, S::kAddId) || !WaitUntil([&] { return calc.LegCount() == 1; }, 30000)) {
                problem += problem.empty() ? "Add New and OK added no leg" : "";
            } else {
                // The strike is taken twice, as the text in the leg's row and as the number in the
                // leg itself, for comparison later. An empty cell leaves strikeText empty, and the
                // check then fails on that alone.
                strikeText = calc.Cell(0, 4).empty() ? "" : platform::WideToUtf8(calc.Cell(0, 4));
                strike = calc.Leg(0)->GetStrike();
            }
            order.Stop();
            // In this unit 0.10 stands for 10, so the rows should end up 10 apart, for example 400
            // and 410.
            if (!TypeInto(*edit, "0.10")) problem += " the increment typed reads \"" + edit->GetValue().utf8_string() + "\"";
            // The table follows the typed text with a delay, so a change is waited for. If the
            // spacing was 10 from the start nothing changes: the wait runs out after three seconds
            // and the spacing read next is still the right one.
            WaitUntil([&] { return spacing() != spacingBefore; }, 3000);
            spacingAfter = spacing();
            const int at = orva::trading::OptionStrategyTable::kCloseRow;
            const std::string one = calc.Table().PriceLabel(at), next = calc.Table().PriceLabel(at + 1);
            labels = one + " " + next;
            // The same step measured through the printed labels, next row minus close row as in
            // `spacing`. It shows whether the labels are written in the unit that the chart's
            // parser reads.
            labelSpacing = reads(wxString::FromUTF8(next)) - reads(wxString::FromUTF8(one));
        }
        // Runs on every path, also when the calculator was not placed properly, because the
        // program stays behind this modal dialog until it ends.
        if (!ClickButton(d, wxID_CANCEL) || !WaitUntil([&] { return !d.IsModal(); }, 5000)) {
            problem += " Cancel did not close the calculator";
            d.EndModal(wxID_CANCEL);
        }
        // Set last, so the wait outside cannot end while the handler still has steps to do or
        // variables to write.
        finished = true;
    });
    WindowInput input(*page->CalculateButton());
    input.Click(wxPoint(page->CalculateButton()->GetClientSize().x / 2, page->CalculateButton()->GetClientSize().y / 2));
    // The click on Calculate does not by itself tell when the handler is through, hence the flag.
    // A calculator that never opens costs the full minute and is then reported through
    // act.Acted().
    WaitUntil([&] { return finished; }, 60000);
    act.Stop();
    stepRead = reads(wxString::FromUTF8(stepText));
    typedRead = reads("0.10");
    const double tick = chart->GetTickSize();
    std::printf("strategy calculator in cents mode: closed at \"%s\" (the close %.2f), increment \"%s\" for steps of "
                "%.4f, strike \"%s\" (%.2f); after 0.10 typed, steps of %.4f and labels \"%s\"\n",
                closeText.c_str(), close, stepText.c_str(), spacingBefore, strikeText.c_str(), strike, spacingAfter,
                labels.c_str());
    std::fflush(stdout);
    // Prices pass through text and back, so they are compared with a small tolerance instead of
    // exact equality.
    auto near = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
    // The close may be off by one tick because the table's close row need not carry the exact
    // close. The increment, the strike and both measured spacings must agree with their numbers,
    // and 0.10 must have been read as 10.
    report.Check(act.Acted() && problem.empty() && std::fabs(reads(wxString::FromUTF8(closeText)) - close) <= tick &&
                     near(stepRead, spacingBefore) && !strikeText.empty() &&
                     near(reads(wxString::FromUTF8(strikeText)), strike) && near(typedRead, 10.0) &&
                     near(spacingAfter, typedRead) && near(labelSpacing, typedRead),
                 step,
                 (act.Acted() ? "" : "no calculator; ") + problem + " closed at \"" + closeText + "\" for " +
                     std::to_string(close) + ", the increment \"" + stepText + "\" drew steps of " +
                     std::to_string(spacingBefore) + ", the strike \"" + strikeText + "\" is " + std::to_string(strike) +
                     ", 0.10 typed drew steps of " + std::to_string(spacingAfter) + " labelled \"" + labels + "\"");
}

// Places a futures order through two runs of the same dialog: the first is refused by the account,
// the second goes in as a market order. It steps back two bars and on by one, so the document is
// left one bar before where it began.
void DriveFuturesOrderDialog(CMainFrame& frame, orva::document::COrvaDoc& doc, const std::filesystem::path& goFile) {
    // Leaves later bars in the chart, which the order needs in order to be filled when the current
    // bar steps on.
    doc.StepCurrentBar(-2);
    orva::chart::OrvaChart& chart = *doc.GetCurrentChart()->GetOrvaChart();
    orva::chartview::ChartView& view = *frame.GetChartView();
    view.CaptureImage();  // a paint, for the geometry of the bars now shown
    const orva::chartview::ChartViewGeometry& g = view.GetGeometry();
    const int bar = chart.GetCurrentBar();
    // Ten ticks above the close: with a close of 400 and a tick of 0.25 the click is at 402.50. A
    // limit to buy up there is what the account refuses in the first run, so the distance is part
    // of the test.
    const double price = static_cast<double>(chart.GetClose(bar)) + 10.0 * static_cast<double>(chart.GetTickSize());
    const int x = g.BarX(bar), y = g.PriceY(price);
    const std::size_t before = doc.GetAccount().Orders().Size();
    const std::size_t markersBefore = doc.GetAccount().MarkedOrders().size();

    using F = ui::FuturesOrderDialog;
    // `run` counts the times the dialog has opened, starting at 0, and tells the first entry from
    // the one after the refusal. Any later opening gets the market order too, so the exchange does
    // not repeat the refused limit.
    ModalDialogDriver driver(F::kWindowName, [](wxDialog& d, int run) {
        auto& dialog = static_cast<F&>(d);
        if (run == 0) {
            TradingDriveSay("order dialog \"" + dialog.GetTitle().utf8_string() +
                            "\": " + DescribeFuturesOrderEntry(dialog.Answer()));
            TradingDriveSay("futures dialog shows: type " + DriveText(d, F::kTypeId) + ", quantity " +
                            DriveText(d, F::kQuantityId) + ", price " + DriveText(d, F::kPriceId) +
                            ", commission " + DriveText(d, F::kCommissionId) + ", date label " +
                            DriveText(d, F::kDateLabelId));
            // No quantity: the dialog refuses and stays.
            TypeIntoField(d, F::kQuantityId, "0");
            PressButton(d, wxID_OK);
            TradingDriveSay("futures dialog after quantity 0: " + TradingDriveShown(d));
            // A limit to buy above the close: the account refuses it and opens the dialog again.
            TypeIntoField(d, F::kQuantityId, "2");
            ChooseItem(d, F::kTypeId, 2);
            TypeIntoField(d, F::kCommissionId, "$4.25");
            PressButton(d, wxID_OK);
            return;
        }
        // The first run left quantity 2 and commission $4.25 in the fields, so these texts show
        // whether the dialog came back with the user's entries or with fresh ones.
        TradingDriveSay("futures dialog opened again: type " + DriveText(d, F::kTypeId) + ", quantity " +
                        DriveText(d, F::kQuantityId) + ", commission " + DriveText(d, F::kCommissionId));
        ChooseItem(d, F::kTypeId, 0);  // Market
        PressButton(d, wxID_OK);
    });
    ClickOrderToolOnChart(frame, kFuturesOrderTool, x, y);
    driver.Stop();
    // Counted before the bar steps on, so the figure shows the effect of placing the order and not
    // that of its fill.
    const std::size_t placed = doc.GetAccount().Orders().Size();
    TradingDriveSay("futures dialog runs: " + std::to_string(driver.Runs()) + "; marked orders on the chart " +
                    std::to_string(markersBefore) + " before, " +
                    std::to_string(doc.GetAccount().MarkedOrders().size()) + " after");
    doc.StepCurrentBar(1);
    // The new order, a bar later: filled on that bar's date.
    const orva::marketdata::VDate orderedOn = chart.GetBarDate(bar);
    // The order is recognised by the date of the bar it was placed on, read through the index
    // saved before the step. Positions share this list and are left out, as are futures orders
    // that carry a description.
    for (const auto& o : doc.GetAccount().Orders().Orders())
        if (o->Kind() == orva::trading::OrderKind::Futures && o->orderDate == orderedOn && o->description.empty() &&
            !o->TestAssociation(orva::trading::AssocPosition))
            std::printf("new futures order of %s: filled %d on %s; the next bar's date %s\n", orderedOn.Format(1).c_str(),
                        o->IsFilled() ? 1 : 0, o->filledDate.Format(1).c_str(),
                        chart.GetBarDate(chart.GetCurrentBar()).Format(1).c_str());
    std::printf("order placed at bar %d (x %d, y %d): %zu orders before, %zu after; current bar %d\n", bar, x, y,
                before, placed, chart.GetCurrentBar());
    std::fflush(stdout);
    // The autosave timer runs meanwhile; the next steps move the current bar back.
    if (!WaitUntil([&] { return std::filesystem::exists(goFile); }, 60000))
        TradingDriveSay("no go file " + goFile.string() + " came after the fill");
}

void DriveAccountDialogs(CMainFrame& frame, orva::document::COrvaDoc& doc) {
    orva::trading::OrvaAccount& account = doc.GetAccount();
    orva::chart::OrvaChart& chart = *doc.GetCurrentChart()->GetOrvaChart();

    // A deposit: a text that is no number is refused, then an amount in the user's form.
    {
        using T = ui::TransactionDialog;
        // The number of transactions beforehand is the measure of success: the wait, and the line
        // printed at the end, both compare against it.
        const std::size_t before = account.Transactions().size();
        ModalDialogDriver driver(T::kDepositWindowName, [](wxDialog& d, int) {
            TradingDriveSay("deposit dialog \"" + d.GetTitle().utf8_string() + "\": amount " +
                            DriveText(d, T::kDepositAmountId));
            TypeIntoField(d, T::kDepositAmountId, "ten");
            PressButton(d, wxID_OK);
            TradingDriveSay("deposit dialog after \"ten\": " + TradingDriveShown(d));
            TypeIntoField(d, T::kDepositAmountId, "$1,250.50");
            PressButton(d, wxID_OK);
        });
        // The Account tab's Deposit button, as a user asks for a deposit.
        orva::panel::LedgerPage* ledger = TradingDriveAccountTab(frame);
        wxWindow* button = ledger != nullptr ? ledger->FindWindow(kDepositButton) : nullptr;
        if (button != nullptr && button->IsShownOnScreen()) {
            ClickOn(*button);
            // Both conditions are needed: the driver's run shows that the dialog came up, the
            // changed count that its amount was booked. The click can return before either has
            // happened.
            WaitUntil([&] { return driver.Runs() > 0 && account.Transactions().size() != before; }, 20000);
        } else {
            TradingDriveSay("deposit: the Account tab shows no Deposit button");
        }
        driver.Stop();
        const bool deposited = account.Transactions().size() > before;
        const auto& t = account.Transactions();
        // Ends as the amount of the last transaction in the list dated on the account date, so an
        // earlier one of the same date does not hide the new deposit. It stays 0 when there is
        // none.
        double last = 0.0;
        for (const auto& one : t)
            if (one.date == account.GetDate()) last = one.amount;
        std::printf("deposit: %d, transactions %zu before, %zu after, amount %.2f on the account date\n", deposited,
                    before, t.size(), last);
        std::fflush(stdout);
    }

    // An option order on the current chart at the strike nearest the close,
    // four weeks back (before the options expire), then closed in part and
    // exercised in part; the current bar then comes back.
    constexpr int kWeeksBack = 20;
    // Remembered so that the bar can be restored whatever DriveOptionDialogs does with it.
    const int lastBar = chart.GetCurrentBar();
    doc.StepCurrentBar(-kWeeksBack);
    DriveOptionDialogs(frame, doc);
    // Works from the bar actually reached, not from kWeeksBack. From bar 500 the drive goes to
    // 480; if an option is placed DriveOptionDialogs leaves 481 and this steps 19, and if none is
    // placed it stays at 480 and this steps 20.
    doc.StepCurrentBar(lastBar - chart.GetCurrentBar());
}

// Buys three calls, closes one of them and exercises one, each through the dialog a user would
// meet. A step that yields nothing ends the function early, since the next works on its result. On
// return the current bar is one further on if an option was placed, and otherwise unchanged.
void DriveOptionDialogs(CMainFrame& frame, orva::document::COrvaDoc& doc) {
    orva::trading::OrvaAccount& account = doc.GetAccount();
    orva::chart::OrvaChart& chart = *doc.GetCurrentChart()->GetOrvaChart();
    orva::trading::FuturesOptionOrder* option = nullptr;
    orva::chartview::ChartView& view = *frame.GetChartView();
    if (chart.optionsMonth) {
        const int bar = chart.GetCurrentBar();
        const float close = chart.GetClose(bar);
        // The call strike nearest the close, used for the click; 0 means none found yet. With a
        // close of 412 and strikes 400, 410 and 420 it becomes 410, which is 2 away. On a tie the
        // strike met first stays.
        float strike = 0.0f;
        for (auto [it, end] = chart.optionsMonth->GetStrikes(); it != end; ++it)
            if (it->first.IsCall() && (strike == 0.0f || std::fabs(it->first.strike - close) < std::fabs(strike - close)))
                strike = it->first.strike;
        // The order goes on the call strike nearest the close of which the
        // book holds no call yet, chosen in the dialog's list, so that its
        // position is the new contracts alone whichever strike the click
        // proposed (the chart's pixels round a price to a strike either way).
        auto held = [&account, &chart](float at) {
            // Looks at every option entry of this contract, orders and positions alike, since
            // either would add to or mix with the new contracts at that strike.
            for (const auto& o : account.Orders().Orders())
                if (o->Kind() == orva::trading::OrderKind::Option && o->contract == chart.GetContractKey())
                    if (auto& c = static_cast<const orva::trading::FuturesOptionOrder&>(*o);
                        c.IsCall() && c.GetStrike() == at)
                        return true;
            return false;
        };
        // Same search as for `strike`, but passing over strikes already held. In the example with
        // 412, if a call at 410 is in the book this becomes 420, 8 away against 12 for 400.
        float placed = 0.0f;
        for (auto [it, end] = chart.optionsMonth->GetStrikes(); it != end; ++it)
            if (it->first.IsCall() && !held(it->first.strike) &&
                (placed == 0.0f || std::fabs(it->first.strike - close) < std::fabs(placed - close)))
                placed = it->first.strike;
        // Formatted by the chart so that it can be matched against the dialog's list, whose
        // entries are compared by how they begin.
        const std::wstring placedText = chart.FormatPrice(placed);
        using O = ui::OptionOrderDialog;
        ModalDialogDriver driver(O::kWindowName, [placedText](wxDialog& d, int) {
            auto* strikes = dynamic_cast<wxChoice*>(d.FindWindow(O::kStrikeId));
            TradingDriveSay("option dialog \"" + d.GetTitle().utf8_string() + "\": " +
                            std::to_string(strikes ? strikes->GetCount() : 0) + " strikes, first " +
                            (strikes && strikes->GetCount() ? strikes->GetString(0).utf8_string() : "") +
                            ", chosen " + DriveText(d, O::kStrikeId) + ", type " +
                            DriveText(d, O::kPutCallId) + ", premium " + DriveText(d, O::kPremiumId) +
                            ", delta " + DriveText(d, O::kDeltaId) + ", pay label " +
                            DriveText(d, O::kPayLabelId) + ", expiration " + DriveText(d, O::kExpirationId));
            // Quantity 0 and Enter, the message on the screen as a user meets
            // it: one box, closed with Enter, and the dialog waits with the
            // quantity back at 1.
            {
                OnScreenBoxes boxes;
                TypeIntoField(d, O::kQuantityId, "0");
                PressKey(WXK_RETURN);
                // First a box must have come and gone. Then a second box, or the dialog closing,
                // gets 1.5 seconds to show itself, and a second box is given time to be closed as
                // well. The count printed is therefore 1 when one Enter led to one message, and
                // higher when the key was handled twice.
                WaitUntil([&] { return boxes.Count() > 0 && !boxes.Showing(); }, 10000);
                WaitUntil([&] { return boxes.Showing() || !d.IsModal(); }, 1500);  // a second box, or the dialog closing
                WaitUntil([&] { return !boxes.Showing(); }, 5000);
                TradingDriveSay("option dialog after quantity 0 and Enter: " + TradingDriveShown(d) + ", quantity " +
                                DriveText(d, O::kQuantityId) + ", " + std::to_string(boxes.Count()) + " message box " +
                                boxes.Captions());
                // If the dialog has ended there are no fields left to work, and the line just
                // printed already says "closed".
                if (!d.IsModal()) return;
            }
            // The strike the order goes on, found by its text in the list, three contracts.
            for (unsigned i = 0; strikes && i < strikes->GetCount(); ++i)
                if (strikes->GetString(i).ToStdWstring().starts_with(placedText)) {
                    ChooseItem(d, O::kStrikeId, static_cast<int>(i));
                    break;
                }
            TypeIntoField(d, O::kQuantityId, "3");
            // Kept so that the dialog's own premium can be typed back after the trial with 0; the
            // order then goes in at the proposed price.
            const std::string premium = DriveText(d, O::kPremiumId);
            // No premium: the question's No keeps the dialog.
            TypeIntoField(d, O::kPremiumId, "0");
            PressButton(d, wxID_OK);
            TradingDriveSay("option dialog after premium 0: " + TradingDriveShown(d));
            TypeIntoField(d, O::kPremiumId, premium);
            TradingDriveSay("option dialog total for 3: " + DriveText(d, O::kTotalId) + ", strike " +
                            DriveText(d, O::kStrikeId));
            PressButton(d, wxID_OK);
        });
        const std::size_t before = account.Orders().Size();
        // The entries present before the click. The new order is recognised as an option entry
        // whose address is not among them, which works without relying on its place in the list.
        std::vector<const orva::trading::OrderBase*> earlier;
        for (const auto& o : account.Orders().Orders()) earlier.push_back(o.get());
        // CALL on the order toolbar, and a click on the current bar at the strike.
        view.CaptureImage();  // a paint, for the geometry of the bars now shown
        const orva::chartview::ChartViewGeometry& g = view.GetGeometry();
        // The click is aimed at the nearest strike, even when the order is to go on another one;
        // the handler picks that other strike in the dialog.
        ClickOrderToolOnChart(frame, kCallOrderTool, g.BarX(bar), g.PriceY(strike));
        driver.Stop();
        for (const auto& o : account.Orders().Orders())
            if (o->Kind() == orva::trading::OrderKind::Option &&
                std::find(earlier.begin(), earlier.end(), o.get()) == earlier.end())
                option = static_cast<orva::trading::FuturesOptionOrder*>(o.get());
        std::printf("option order: %s, %zu orders before, %zu after, strike %.2f, quantity %d\n",
                    option ? "placed" : "none", before, account.Orders().Size(), option ? option->GetStrike() : 0.0,
                    option ? static_cast<int>(option->GetQuantity()) : 0);
        std::fflush(stdout);
    } else {
        TradingDriveSay("option order: the current chart has no option chain");
    }
    if (option == nullptr) return;
    // A bar on the order is filled: its position's marker offers Close Position and Exercise.
    doc.StepCurrentBar(1);
    // The account builds its positions afresh as orders change: found again after each.
    auto findPosition = [&account, strike = option->GetStrike(), contract = option->contract] {
        // Searches by contract, strike and call instead of keeping a pointer, because position
        // entries are replaced when orders change. Strike and contract are copied into the lambda,
        // so it does not depend on the order object. Null means no such position is open.
        orva::trading::FuturesOptionOrder* found = nullptr;
        for (const auto& o : account.Orders().Orders())
            if (o->Kind() == orva::trading::OrderKind::Option && o->TestAssociation(orva::trading::AssocPosition))
                if (auto& p = static_cast<orva::trading::FuturesOptionOrder&>(*o);
                    p.IsCall() && p.GetStrike() == strike && p.contract == contract)
                    found = &p;
        return found;
    };
    orva::trading::FuturesOptionOrder* position = findPosition();
    std::printf("option position a bar later: %s, quantity %d\n", position ? "open" : "none",
                position ? static_cast<int>(position->GetQuantity()) : 0);
    std::fflush(stdout);
    if (position == nullptr) return;
    // An item of the right-click menu of a position's marker, chosen with the keys.
    auto chooseOnMarker = [&](const orva::trading::FuturesOptionOrder* order, const char* item) {
        view.CaptureImage();  // a paint, for the markers' places now
        auto* book = doc.GetCurrentChart();
        orva::chart::OrvaChart* chart = book != nullptr ? book->GetOrvaChart() : nullptr;
        orva::tools::ToolOrderFuturesOption* marker =
            chart != nullptr && order != nullptr ? OptionMarkerOf(*chart, order) : nullptr;
        // A non-empty answer from this lambda is a description of what went wrong; an empty one
        // means the item was chosen.
        if (marker == nullptr) return std::string("the chart shows no marker of the option position");
        // The marker's middle; a marker over it there (the closing order's)
        // is sent to the back first, as a user would.
        const orva::platform::Rect box = marker->GetMarkerRect();
        // Half way between the edges: a marker from 100 to 110 is clicked at 105.
        const wxPoint spot{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        bool covered = false;
        // Looks for another option marker whose rectangle contains the click point, edges
        // included. Markers set for deletion are ignored, as they are no obstacle to the click.
        for (const auto& t : chart->GetTools())
            if (auto* other = dynamic_cast<orva::tools::ToolOrderFuturesOption*>(t.get());
                other != nullptr && other != marker && !other->IsMarkedForDeletion()) {
                const orva::platform::Rect& r = other->GetMarkerRect();
                covered = covered || (r.left <= spot.x && spot.x <= r.right && r.top <= spot.y && spot.y <= r.bottom);
            }
        std::string problem;
        if (covered) {
            if (!RightClickChoose(view, spot, view, {"Send To Back"}, problem))
                return "Send To Back on the marker over the position's: " + problem;
            // The program gets time to carry out the menu command, and the chart is then painted
            // again, before the same point is clicked a second time for the wanted item.
            for (int i = 0; i < 10; ++i) wxTheApp->Yield(true);
            view.CaptureImage();
        }
        RightClickChoose(view, spot, view, {item}, problem);
        return problem;
    };

    // Part of the option position closed: more than it holds is refused.
    {
        using C = ui::ClosePositionDialog;
        // The order was for three contracts on a strike with no other call, so 9 is more than the
        // position holds and 1 is a part of it.
        ModalDialogDriver driver(C::kWindowName, [](wxDialog& d, int) {
            TradingDriveSay("close dialog \"" + d.GetTitle().utf8_string() + "\": quantity " +
                            DriveText(d, C::kQuantityId));
            TypeIntoField(d, C::kQuantityId, "9");
            PressButton(d, wxID_OK);
            TradingDriveSay("close dialog after 9: " + TradingDriveShown(d));
            TypeIntoField(d, C::kQuantityId, "1");
            PressButton(d, wxID_OK);
        });
        const std::size_t before = account.Orders().Size();
        const std::string problem = chooseOnMarker(position, "Close Position");
        // The closing order shows as a change in the number of entries. If the menu item could not
        // be chosen nothing changes, and the wait simply runs its five seconds before the problem
        // is printed.
        WaitUntil([&] { return account.Orders().Size() != before; }, 5000);
        driver.Stop();
        if (!problem.empty()) TradingDriveSay("close position: " + problem);
        std::printf("close position: %zu orders before, %zu after\n", before, account.Orders().Size());
        std::fflush(stdout);
    }

    // One contract exercised into futures. The Account tab two bars after
    // the option's fill is read without the exercise first (the current bar
    // steps on and back), then with it; the fee typed is the commission the
    // dialog shows, so that no other futures order's commission changes.
    {
        const std::string strikeText = TradingDrivePrice(option->GetStrike());
        const double premium = option->filledPrice;
        // The order was placed on one bar and filled on the next, so this is the second bar after
        // placing. The figures are read here without an exercise, and the step back returns to the
        // bar on which the exercise is made, so both readings are of the same bar.
        doc.StepCurrentBar(1);
        TradingDriveSay("account two bars after the option's fill without an exercise: " +
                        TradingDriveAccountFigures(frame));
        doc.StepCurrentBar(-1);
        using E = ui::ExerciseDialog;
        std::string fee;
        ModalDialogDriver driver(E::kWindowName, [&fee](wxDialog& d, int) {
            TradingDriveSay("exercise dialog \"" + d.GetTitle().utf8_string() + "\": quantity " +
                            DriveText(d, E::kQuantityId) + ", commission " + DriveText(d, E::kCommissionId));
            // The proposed commission is kept for the summary line and typed back unchanged.
            fee = DriveText(d, E::kCommissionId);
            TypeIntoField(d, E::kQuantityId, "1");
            TypeIntoField(d, E::kCommissionId, fee);
            PressButton(d, wxID_OK);
        });
        // Counts the children of all option entries, which is where an exercise leaves its order.
        // The count is compared before and after, so children already there do not pass for the
        // new one.
        auto exerciseOrders = [&account] {
            std::size_t n = 0;
            for (const auto& o : account.Orders().Orders())
                if (o->Kind() == orva::trading::OrderKind::Option)
                    n += static_cast<const orva::trading::FuturesOptionOrder&>(*o).Children().size();
            return n;
        };
        const std::size_t before = exerciseOrders();
        // The position is looked up again, because the closing order placed above may have
        // replaced the entry that `position` points to.
        const std::string problem = chooseOnMarker(findPosition(), "Exercise");
        WaitUntil([&] { return exerciseOrders() != before; }, 5000);
        driver.Stop();
        if (!problem.empty()) TradingDriveSay("exercise: " + problem);
        const bool exercised = problem.empty() && exerciseOrders() > before;
        std::printf("exercise: %d, exercise orders %zu before, %zu after\n", exercised, before, exerciseOrders());
        std::fflush(stdout);
        // Leaves the current bar on the option's fill bar, the same bar as the full path ends on,
        // so the caller's return step fits either way.
        if (!exercised) return;
        // A bar on the exercise's futures order is filled at the strike.
        doc.StepCurrentBar(1);
        const int bar = chart.GetCurrentBar();
        bool estimated = true;
        // The value of the call at the same strike on the bar just read. Together with the close,
        // the premium, the commissions and the point value it gives the figures from which the
        // account lines before and after can be worked out.
        const float value = chart.GetOptionPremium(bar, static_cast<float>(option->GetStrike()), 'C', estimated);
        char facts[256];
        std::snprintf(facts, sizeof facts,
                      "exercised call: strike %s, premium paid %.4f, option commission %.2f, fee %s, point value %.2f; "
                      "two bars after its fill the close %.4f and the call's value %.4f",
                      strikeText.c_str(), premium, orva::trading::FuturesOptionOrder::GetCommission(), fee.c_str(),
                      static_cast<double>(chart.GetPointValue()), static_cast<double>(chart.GetClose(bar)),
                      static_cast<double>(value));
        TradingDriveSay(facts);
        TradingDriveSay("account two bars after the option's fill with the exercise: " +
                        TradingDriveAccountFigures(frame));
        // Undoes the step made to fill the exercise order, leaving the function one bar further on
        // than it started.
        doc.StepCurrentBar(-1);
    }
}

// Takes the spread from an order already in the account, places a new spread order on its chart
// and edits that order from the ledger. It leaves the spread chart behind as the current one until
// DriveLedgerDoubleClick, called at the end, opens others.
void DriveSpreadOrderDialogs(CMainFrame& frame, orva::document::COrvaDoc& doc) {
    orva::trading::OrvaAccount& account = doc.GetAccount();
    // The spread of the account's spread order, opened as a chart.
    orva::marketdata::ContractKey spreadKey;
    // The key of the last spread leg in the list is kept. With no such leg the key stays empty, is
    // not a spread, and the function ends at the next test.
    for (const auto& o : account.Orders().Orders())
        if (o->Kind() == orva::trading::OrderKind::Futures)
            if (const auto& f = static_cast<const orva::trading::FuturesOrder&>(*o);
                f.TestAssociation(orva::trading::AssocSpreadLeg))
                spreadKey = f.spreadKey;
    // The order of the tests matters: the chart is opened only for a real spread key, and the
    // current chart is examined only after the opening has succeeded.
    if (!spreadKey.IsSpread() || !doc.OpenChart(spreadKey) || !doc.GetCurrentChart() ||
        !doc.GetCurrentChart()->GetOrvaChart()->IsSpread()) {
        TradingDriveSay("spread order: the account's spread opens no spread chart");
        return;
    }
    orva::chart::OrvaChart& chart = *doc.GetCurrentChart()->GetOrvaChart();
    orva::chartview::ChartView& view = *frame.GetChartView();
    for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);  // the chart window takes the new chart
    view.CaptureImage();
    const orva::chartview::ChartViewGeometry& g = view.GetGeometry();
    const int bar = chart.GetCurrentBar();
    const double close = static_cast<double>(chart.GetClose(bar)), tick = static_cast<double>(chart.GetTickSize());
    const std::size_t before = account.Orders().Size();

    // A new spread order with the order tool: a buy stop at the close is
    // refused by the dialog, which stays; a tick above is placed.
    using S = ui::SpreadOrderDialog;
    {
        // With a close of 25.00 and a tick of 0.25 the dialog first gets 25.00, which it refuses,
        // and then 25.25. The side is set to buy explicitly, since the rule tried here is that of
        // a buy stop, and type item 0 is chosen for it.
        ModalDialogDriver driver(S::kWindowName, [close, tick](wxDialog& d, int) {
            auto& dialog = static_cast<S&>(d);
            TradingDriveSay("spread dialog \"" + d.GetTitle().utf8_string() + "\": " +
                            dialog.Leg1Text()->GetLabel().utf8_string() + "; " + DriveText(d, S::kLeg1LabelId) +
                            " " + DriveText(d, S::kLeg1SymbolId) + " ratio " + DriveText(d, S::kLeg1RatioId) +
                            ", " + DriveText(d, S::kLeg2LabelId) + " " + DriveText(d, S::kLeg2SymbolId) +
                            ", type " + DriveText(d, S::kTypeId) + ", side " +
                            (dialog.BuyCtrl()->GetValue() ? "buy" : "sell") + ", fills shown " +
                            std::to_string(dialog.Leg1FillCtrl()->IsShown()));
            ClickRadio(d, dialog.BuyCtrl()->GetId());
            ChooseItem(d, S::kTypeId, 0);
            TypeIntoField(d, S::kPriceId, TradingDrivePrice(close));
            PressButton(d, wxID_OK);
            TradingDriveSay("spread dialog after a buy stop at the close: " + TradingDriveShown(d));
            TypeIntoField(d, S::kQuantityId, "2");
            TypeIntoField(d, S::kPriceId, TradingDrivePrice(close + tick));
            PressButton(d, wxID_OK);
        });
        const double above = close + tick;
        ClickOrderToolOnChart(frame, kFuturesOrderTool, g.BarX(bar), g.PriceY(above));
        driver.Stop();
        std::printf("spread order tool click: chart type %d, bar %d of %d at %d,%d (prices %.2f to %.2f), dialog runs %d\n",
                    chart.GetChartType(), bar, chart.GetBarCount(), g.BarX(bar), g.PriceY(above),
                    static_cast<double>(g.drawLow), static_cast<double>(g.drawHigh), driver.Runs());
    }
    // A leg that is not yet filled and has the same spread key; the last match wins, which favours
    // the newest where orders are appended. Its partner is reached through LinkedOrder(), which is
    // tested for null before each use.
    orva::trading::FuturesOrder* placed = nullptr;
    for (const auto& o : account.Orders().Orders())
        if (o->Kind() == orva::trading::OrderKind::Futures)
            if (auto& f = static_cast<orva::trading::FuturesOrder&>(*o);
                f.TestAssociation(orva::trading::AssocSpreadLeg) && !f.IsFilled() && f.spreadKey == spreadKey)
                placed = &f;
    std::printf("spread order placed: %zu orders before, %zu after; buy leg %s x %d, sell leg %s x %d, price %.2f "
                "(close %.2f)\n",
                before, account.Orders().Size(), placed ? orva::platform::WideToUtf8(placed->contract.GetText()).c_str() : "-",
                placed ? static_cast<int>(placed->quantity) : 0,
                placed && placed->LinkedOrder() ? orva::platform::WideToUtf8(placed->LinkedOrder()->contract.GetText()).c_str() : "-",
                placed && placed->LinkedOrder() ? static_cast<int>(placed->LinkedOrder()->quantity) : 0,
                placed ? placed->spreadPrice : 0.0, close);
    std::fflush(stdout);
    if (placed == nullptr) return;

    // The pending spread in the ledger: a right click on its row and the
    // menu's "Edit Order" open its dialog, where the quantity changes to 3.
    orva::panel::LedgerPage* ledger = TradingDriveAccountTab(frame);
    if (ledger == nullptr) {
        TradingDriveSay("spread order edit: no ledger page");
        return;
    }
    if (!TradingDriveShowLedgerView(*ledger, orva::panel::kPendingOrders))
        TradingDriveSay("spread order edit: a click on Pending Orders did not show them");
    // Found by the order's address, so another pending order with the same contract and price
    // cannot be mistaken for it. A negative row means the ledger does not list it.
    const int row = orva::panel::FindRowOfObject(ledger->Rows(), placed);
    std::printf("spread order in the pending orders: row %d, menu %s\n", row,
                row >= 0 ? orva::platform::WideToUtf8(orva::panel::LedgerMenuItems(orva::panel::kPendingOrders,
                                                                                  &ledger->Rows()[row])
                                                          .front()
                                                          .text)
                               .c_str()
                         : "-");
    std::fflush(stdout);
    if (row < 0) return;
    orva::panel::ExtendedListCtrl& list = *ledger->List();
    // The shortcut marks are removed because the item is looked for by the text the menu displays,
    // for example "Edit" for "&Edit".
    const std::string editItem =
        wxStripMenuCodes(wxString(orva::panel::LedgerMenuItems(orva::panel::kPendingOrders, &ledger->Rows()[row]).front().text))
            .utf8_string();
    ModalDialogDriver driver(S::kWindowName, [](wxDialog& d, int) {
        auto& dialog = static_cast<S&>(d);
        TradingDriveSay("spread edit dialog \"" + d.GetTitle().utf8_string() + "\": quantity " +
                        DriveText(d, S::kQuantityId) + ", type " + DriveText(d, S::kTypeId) + ", price " +
                        DriveText(d, S::kPriceId) + ", date label " + DriveText(d, S::kDateLabelId) +
                        ", fills shown " + std::to_string(dialog.Leg1FillCtrl()->IsShown()));
        TypeIntoField(d, S::kQuantityId, "3");
        PressButton(d, wxID_OK);
    });
    // A right click on the order's row, and the menu's first item chosen with the keys.
    list.EnsureVisible(row);
    wxTheApp->Yield(true);
    // A point within the first column of the row. A negative x means the row is not in view, so no
    // window is looked up and nothing is clicked.
    wxPoint at = ListPoint(list, row, 0, 0.3);
    wxWindow* rows = at.x >= 0 ? WindowUnder(list, at) : nullptr;
    std::string problem = rows != nullptr ? "" : "the order's row is not in sight";
    // The menu is tried only when the row's window was found; otherwise `problem` already holds
    // the reason and is printed as it stands.
    const bool chosen = rows != nullptr && RightClickChoose(*rows, at, *ledger, {editItem}, problem);
    if (!chosen) TradingDriveSay("spread order edit: " + problem);
    driver.Stop();
    // Reads the order found before the edit once more, both legs, so the line shows whether the
    // quantity of 3 reached the linked leg as well as the first.
    std::printf("spread order after the ledger's edit: menu shown %d, dialog runs %d, buy leg x %d, sell leg x %d\n",
                chosen ? 1 : 0, driver.Runs(), static_cast<int>(placed->quantity),
                placed->LinkedOrder() ? static_cast<int>(placed->LinkedOrder()->quantity) : 0);
    std::fflush(stdout);
    DriveLedgerDoubleClick(*ledger, doc);
}

// Opens the charts one after another until the open positions list one of another contract, then
// activates that row and checks that its chart becomes current. The search itself changes the
// current chart, and the chart opened last stays open when no row is found.
void DriveLedgerDoubleClick(orva::panel::LedgerPage& ledger, orva::document::COrvaDoc& doc) {
    // An open position of a single contract (a spread's legs would ask which
    // chart to open) whose chart is not the current one, from the first chart
    // of the book that lists one.
    long row = -1;
    const orva::trading::OrderBase* order = nullptr;
    for (orva::document::BookChart* chart : doc.Charts()) {
        const orva::marketdata::ContractKey shown = chart->GetContractKey();
        if (shown.IsSpread() || !doc.OpenChart(shown)) continue;
        for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);  // the ledger takes the chart
        if (!TradingDriveShowLedgerView(ledger, orva::panel::kOpenPositions)) {
            TradingDriveSay("ledger double-click: a click on Open Positions did not show them");
            return;
        }
        // Takes the first suitable row: the loop ends as soon as `row` is set. A row of the shown
        // contract is skipped, because activating it would not change the chart and would prove
        // nothing.
        for (std::size_t i = 0; i < ledger.Rows().size() && row < 0; ++i) {
            const orva::trading::OrderBase* o = ledger.Rows()[i].Order();
            const orva::trading::FuturesOrder* f = ledger.Rows()[i].FuturesOrder();
            if (o == nullptr || o->contract == shown ||
                (f && (f->positionHasLegs || f->TestAssociation(orva::trading::AssocSpreadLeg))))
                continue;
            row = static_cast<long>(i);
            order = o;
        }
        if (row >= 0) break;
    }
    if (row < 0) {
        TradingDriveSay("ledger double-click: no open position of a single contract off the current chart");
        return;
    }
    // A copy, because activating the row changes the chart and with it the ledger, whose rows may
    // then no longer be the ones read here.
    const orva::marketdata::ContractKey key = order->contract;
    // A click on the row and Return, through the X server: the list's activation, as a double-click gives it.
    orva::panel::ExtendedListCtrl& list = *ledger.List();
    list.EnsureVisible(row);
    wxTheApp->Yield(true);
    if (!ClickListRow(list, row)) TradingDriveSay("ledger activation: a click did not select the row");
    // Return goes to whichever window has the focus. A list control can hand the focus to a child
    // window of its own, so a focused window whose parent is the list counts too.
    WaitUntil([&] { const wxWindow* f = wxWindow::FindFocus(); return f != nullptr && (f == &list || f->GetParent() == &list); }, 2000);
    PressKey(WXK_RETURN);
    auto current = [&doc, &key] { return doc.GetCurrentChart() && doc.GetCurrentChart()->GetContractKey() == key; };
    // At most 40 rounds of 50 ms, so about two seconds, with events handled in each round so that
    // the program can open the chart.
    for (int i = 0; i < 40 && !current(); ++i) {
        wxMilliSleep(50);
        wxTheApp->Yield(true);
    }
    const bool opened = current();
    bool selected = false;
    // The address is compared with the marked orders before anything is read through it, so an
    // order that the account has replaced meanwhile is not touched and counts as not selected.
    for (const orva::trading::OrderBase* o : doc.GetAccount().MarkedOrders())
        if (o == order) selected = order->TestAssociation(orva::trading::AssocSelected);
    std::printf("ledger double-click on %s: its chart current %d, its marker selected %d\n",
                orva::platform::WideToUtf8(key.GetText()).c_str(), opened ? 1 : 0, selected ? 1 : 0);
    std::fflush(stdout);
}

// Buys too many contracts, steps a bar on so that the fill brings the margin call, and answers the
// call with a deposit. The Account tab is read during the call and after it. The document ends two
// bars before the last bar it stood on when the chart was opened.
void DriveMarginCallDeposit(CMainFrame& frame, orva::document::COrvaDoc& doc, const orva::marketdata::ContractKey& key) {
    if (!doc.OpenChart(key) || doc.GetCurrentChart() == nullptr) {
        TradingDriveSay("margin call: the chart of " + orva::platform::WideToUtf8(key.GetText()) + " did not open");
        return;
    }
    for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);  // the chart window takes the chart
    orva::trading::OrvaAccount& account = doc.GetAccount();
    orva::chart::OrvaChart& chart = *doc.GetCurrentChart()->GetOrvaChart();
    orva::chartview::ChartView& view = *frame.GetChartView();
    doc.StepCurrentBar(-3);
    // A market order to buy far more contracts than the account's margin holds.
    view.CaptureImage();  // a paint, for the geometry of the bars now shown
    const orva::chartview::ChartViewGeometry& g = view.GetGeometry();
    const int bar = chart.GetCurrentBar();
    const double price = static_cast<double>(chart.GetClose(bar)) + 10.0 * static_cast<double>(chart.GetTickSize());
    const std::size_t before = account.Orders().Size();
    {
        using F = ui::FuturesOrderDialog;
        ModalDialogDriver driver(F::kWindowName, [](wxDialog& d, int) {
            ChooseItem(d, F::kTypeId, 0);  // Market
            TypeIntoField(d, F::kQuantityId, "200");
            PressButton(d, wxID_OK);
        });
        ClickOrderToolOnChart(frame, kFuturesOrderTool, g.BarX(bar), g.PriceY(price));
        driver.Stop();
    }
    TradingDriveSay("margin call order: " + std::to_string(before) + " orders before, " +
                    std::to_string(account.Orders().Size()) + " after");
    // The tab has to be in front before the bar steps on: the margin call is modal, so the main
    // window takes no clicks while it is up, and the handler just reads the texts.
    if (TradingDriveAccountTab(frame) == nullptr) return;
    // A bar on the order fills: the margin call. The Account tab is read
    // while its dialog is up, then "Make A Deposit..." is clicked and the
    // deposit dialog's OK takes the amount it proposes.
    std::string during, dialogDate;
    // Set up before the margin call's handler runs, because the deposit dialog opens from a button
    // pressed inside that handler. Both have to be in place before the bar steps on.
    ModalDialogDriver deposit(ui::TransactionDialog::kDepositWindowName, [](wxDialog& d, int) {
        TradingDriveSay("margin call deposit dialog: amount " + DriveText(d, ui::TransactionDialog::kDepositAmountId));
        PressButton(d, wxID_OK);
    });
    ModalDialogDriver call(ui::MarginCallDialog::kWindowName, [&](wxDialog& d, int) {
        for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);  // what the tab paints while the dialog is up
        dialogDate = DriveText(d, ui::MarginCallDialog::kDateTextId);
        // Read before the deposit button is pressed, so these are the figures of the call itself;
        // the same three kinds are read again at the end for comparison.
        during = "date " + TradingDriveStatsText(frame, 0) + ", usable margin " + TradingDriveStatsText(frame, 15) +
                 ", cash " + TradingDriveStatsText(frame, 9);
        PressButton(d, ui::MarginCallDialog::kDepositId);
    });
    const std::size_t transactions = account.Transactions().size();
    doc.StepCurrentBar(1);
    call.Stop();
    deposit.Stop();
    for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
    // Stays 0 unless the number of transactions grew, so an earlier deposit of the same date is
    // not taken for this one. The 1 or 0 in the printed line is derived from it.
    double deposited = 0.0;
    if (account.Transactions().size() > transactions)
        for (const auto& t : account.Transactions())
            if (t.date == account.GetDate()) deposited = t.amount;
    TradingDriveSay("margin call dialog: " + dialogDate + "; the Account tab while it was up: " + during);
    char line[160];
    std::snprintf(line, sizeof line, "margin call deposit: %d, runs %d and %d, amount %.2f; ", deposited > 0.0 ? 1 : 0,
                  call.Runs(), deposit.Runs(), deposited);
    TradingDriveSay(line + std::string("the Account tab after it: date ") + TradingDriveStatsText(frame, 0) +
                    ", usable margin " + TradingDriveStatsText(frame, 15) + ", cash " + TradingDriveStatsText(frame, 9));
}

}  // namespace orva::qa
