#include "qa/SameDayFillsDrive.h"

#include <wx/dialog.h>
#include <wx/notebook.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/MainFrame.h"
#include "chart/OrvaChart.h"
#include "chartview/ChartViewGeometry.h"
#include "chartview/wx/ChartView.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "panel/AccountStats.h"
#include "panel/PanelPages.h"
#include "panel/wx/AccountPage.h"
#include "panel/wx/ControlPanel.h"
#include "panel/wx/ExtendedListCtrl.h"
#include "panel/wx/LedgerPage.h"
#include "platform/Utf8.h"
#include "qa/DialogDrive.h"
#include "qa/RealInput.h"
#include "qa/ShellProbes.h"
#include "tools/ToolOrderFutures.h"
#include "trading/OrvaAccount.h"
#include "trading/FuturesOrder.h"
#include "tradingui/FuturesOrderDialog.h"

namespace orva::qa {

namespace {

/// The Play Controls' Reverse Step 1 and Step 1, and the order toolbar's FUT.
constexpr int kSameDayBack1 = 32789;
constexpr int kSameDayStep1 = 32782;
constexpr int kSameDayFutTool = 32796;

/// The ledger's columns Symbol, Instrument, Gain, Fees and Total Gain; the Account tab's row Open Futures P/L.
constexpr int kSameDaySymbol = 1, kSameDayInstrument = 3, kSameDayGain = 11, kSameDayFees = 12, kSameDayTotalGain = 13;
constexpr int kSameDayOpenFuturesRow = 1;

/// What the list shows in the row's cell of the column whose id is `id` ("" when that column is not shown).
std::string SameDayCell(panel::ExtendedListCtrl& list, long row, int id) {
    for (int c = 0; c < list.GetColumnCount(); ++c)
        if (list.ColumnDataId(c) == id) return list.OnGetItemText(row, c).utf8_string();
    return {};
}

/// The money a text shows ("$-2309.50", "-2,309.50"), in cents; false when it shows none.
bool SameDayCents(std::string text, long long& cents) {
    std::string digits;
    for (char ch : text)
        if ((ch >= '0' && ch <= '9') || ch == '-' || ch == '.') digits += ch;
    if (digits.empty()) return false;
    char* end = nullptr;
    const double dollars = std::strtod(digits.c_str(), &end);
    if (end == digits.c_str() || *end != '\0') return false;
    cents = std::llround(dollars * 100.0);
    return true;
}

void SameDaySay(const std::string& line) {
    std::printf("same-day fills: %s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

DriveReport DriveSameDayFills(app::CMainFrame& frame, document::COrvaDoc& doc) {
    DriveReport report;
    chart::OrvaChart& chart = *doc.GetCurrentChart()->GetOrvaChart();
    const orva::marketdata::ContractKey key = chart.GetContractKey();
    std::string problem;

    // Reverse Step 1, as the user goes back a day to trade on it.
    const int last = chart.GetCurrentBar();
    const bool back = ClickToolbarButton(frame, kSameDayBack1, problem) &&
                      WaitUntil([&] { return chart.GetCurrentBar() == last - 1; });
    if (!report.Check(back, "Reverse Step 1 steps the chart back a bar", problem)) return report;

    // FUT, a click above the close, 30 to buy at the market.
    chartview::ChartView& view = *frame.GetChartView();
    view.CaptureImage();  // a paint, for the geometry of the bars now shown
    const chartview::ChartViewGeometry& g = view.GetGeometry();
    const int bar = chart.GetCurrentBar();
    const double price = static_cast<double>(chart.GetClose(bar)) + 10.0 * static_cast<double>(chart.GetTickSize());
    const std::size_t before = doc.GetAccount().Orders().Size();
    using F = tradingui::FuturesOrderDialog;
    std::string typed;
    ModalDialogDriver driver(F::kWindowName, [&](wxDialog& d, int) {
        const bool ok = TypeIntoField(d, F::kQuantityId, "30") && ChooseItem(d, F::kTypeId, 0);
        typed = "quantity " + DriveText(d, F::kQuantityId) + ", type " + DriveText(d, F::kTypeId);
        if (ok) PressButton(d, wxID_OK);
    });
    const bool tool = ClickToolbarButton(frame, kSameDayFutTool, problem);
    WindowInput input(view);
    if (tool) input.Click(wxPoint(g.BarX(bar), g.PriceY(price)));
    const bool placed = tool && input.Problems().empty() &&
                        WaitUntil([&] { return doc.GetAccount().Orders().Size() > before; }, 20000);
    driver.Stop();
    for (const std::string& p : input.Problems()) problem += p + "; ";
    if (!report.Check(placed && typed == "quantity 30, type Market",
                      "FUT and a click on the chart place a market order to buy 30", problem + typed))
        return report;

    // Step 1: the order and the book's protective stop fill on the same bar.
    problem.clear();
    const bool on = ClickToolbarButton(frame, kSameDayStep1, problem) &&
                    WaitUntil([&] { return chart.GetCurrentBar() == bar + 1; });
    if (!report.Check(on, "Step 1 steps the chart on a bar", problem)) return report;
    for (int i = 0; i < 5; ++i) wxYield();

    // The position marker's label, as the chart draws it.
    std::string marker;
    int quantity = 0;
    for (const auto& t : chart.GetTools()) {
        auto* m = dynamic_cast<tools::ToolOrderFutures*>(t.get());
        tools::MarkedOrderValues values;
        if (m == nullptr || m->IsMarkedForDeletion() || m->GetOrder() == nullptr || !m->GetOrder()->Read(values) ||
            !values.position)
            continue;
        marker = m->LabelText(values);
        quantity = values.quantity;
    }
    SameDaySay("marker \"" + marker + "\"");
    const std::size_t pl = marker.find("PL: ");
    long long markerCents = 0;
    if (!report.Check(pl != std::string::npos && SameDayCents(marker.substr(pl + 4), markerCents),
                      "the chart marks the position with its open profit and loss", marker))
        return report;

    // The Account tab, clicked as the user looks at the account.
    panel::ControlPanel* panel = frame.GetControlPanelWindow();
    wxNotebook* tabs = panel != nullptr ? panel->Notebook() : nullptr;
    auto* account =
        panel != nullptr ? dynamic_cast<panel::AccountPage*>(panel->GetPageWindow(panel::PageKind::Account)) : nullptr;
    const int tab = tabs != nullptr && account != nullptr ? tabs->FindPage(account) : wxNOT_FOUND;
    const bool shown = tab != wxNOT_FOUND && (tabs->GetSelection() == tab || ClickTab(*tabs, tab)) &&
                       WaitUntil([&] { return account->IsShownOnScreen(); });
    if (!report.Check(shown, "a click on the Account tab shows the account", "not shown")) return report;
    std::string tabText;
    for (std::size_t row = 0; row < account->ShownKinds().size(); ++row)
        if (account->ShownKinds()[row] == kSameDayOpenFuturesRow)
            tabText = SameDayCell(*account->List(), static_cast<long>(row), panel::kStatsThisChart);
    // The footnote as one line: its label is wrapped to the tab's width.
    std::string footnote = account->Footnote()->GetLabel().utf8_string();
    std::replace(footnote.begin(), footnote.end(), '\n', ' ');
    SameDaySay("account tab Open Futures P/L of this chart \"" + tabText + "\"; footnote \"" + footnote + "\"");

    // The ledger's open position row of the chart's contract.
    panel::LedgerPage* ledger = frame.GetLedgerPage();
    wxWindow* openButton = ledger != nullptr ? ledger->FindWindow(214) : nullptr;
    if (ledger != nullptr && ledger->View() != 1 && openButton != nullptr && openButton->IsShownOnScreen())
        ClickOn(*openButton);
    const bool listed = ledger != nullptr && WaitUntil([&] { return ledger->View() == 1; });
    if (!report.Check(listed, "the ledger shows the open positions", "not shown")) return report;
    panel::ExtendedListCtrl& list = *ledger->List();
    const std::string symbol = platform::WideToUtf8(key.GetText());
    std::string gain, fees, total;
    for (long row = 0; row < list.GetItemCount(); ++row)
        if (SameDayCell(list, row, kSameDaySymbol) == symbol && SameDayCell(list, row, kSameDayInstrument) == "Futures") {
            gain = SameDayCell(list, row, kSameDayGain);
            fees = SameDayCell(list, row, kSameDayFees);
            total = SameDayCell(list, row, kSameDayTotalGain);
        }
    SameDaySay("ledger " + symbol + " Gain \"" + gain + "\", Fees \"" + fees + "\", Total Gain \"" + total + "\"");

    // Fees and Total Gain are columns the user may show: checked when shown;
    // Gain is the open profit before the commission of the position's contracts.
    long long tabCents = 0, gainCents = 0, feeCents = 0, totalCents = 0;
    const long long commissionCents =
        std::llround(static_cast<double>(quantity) * trading::FuturesOrder::GetCommission() * 100.0);
    const bool read = SameDayCents(tabText, tabCents) && SameDayCents(gain, gainCents);
    const bool ledgerAgrees = read && gainCents - commissionCents == markerCents &&
                              (fees.empty() || (SameDayCents(fees, feeCents) && feeCents == commissionCents)) &&
                              (total.empty() || (SameDayCents(total, totalCents) && totalCents == markerCents));
    report.Check(ledgerAgrees,
                 "the ledger's Total Gain is the marker's open profit and loss, its Gain that before the fees",
                 "marker " + marker + "; ledger Gain " + gain + ", Fees " + fees + ", Total Gain " + total);
    report.Check(read && tabCents == markerCents,
                 "the Account tab's Open Futures P/L of the chart is the marker's open profit and loss",
                 "marker " + marker + "; Account tab " + tabText);
    report.Check(footnote.find("last in, first out") != std::string::npos,
                 "the Account tab's footnote says how the realized total and the closed positions pair fills",
                 footnote);
    return report;
}

}  // namespace orva::qa
