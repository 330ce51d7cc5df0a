#include "qa/LedgerPageDrive.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "panel/AccountStats.h"
#include "panel/PanelPages.h"
#include "panel/wx/AccountPage.h"
#include "panel/wx/ControlPanel.h"
#include "panel/wx/ExtendedListCtrl.h"
#include "panel/wx/LedgerPage.h"
#include "panel/wx/TradeLogDialog.h"
#include "platform/Utf8.h"
#include "qa/ControlPanelDrive.h"
#include "qa/DialogDrive.h"
#include "qa/RealInput.h"
#include "trading/OrvaAccount.h"
#include "tradingui/TransactionDialog.h"

namespace orva::qa {

using namespace orva::panel;

namespace {

std::string LedgerDriveText(const wxString& text) { return text.utf8_string(); }

/// The texts of a shown column (by its place) of every row, as the list shows them.
std::vector<std::string> ColumnTexts(ExtendedListCtrl& list, int column) {
    std::vector<std::string> texts;
    for (long i = 0; i < list.GetItemCount(); ++i) texts.push_back(LedgerDriveText(list.OnGetItemText(i, column)));
    return texts;
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "" : " | ") + t;
    return out;
}

std::string Problems(const WindowInput& input) {
    std::string out;
    for (const std::string& p : input.Problems()) out += (out.empty() ? "" : "; ") + p;
    return out;
}

/// Row `row` clicked, then the Delete key pressed in the list.
std::string PressDeleteOn(ExtendedListCtrl& list, long row) {
    std::string problem = ClickListCell(list, row, 1);
    wxPoint at = ListPoint(list, row, 1);
    if (!problem.empty() || at.x < 0) return problem;
    WindowInput input(*WindowUnder(list, at));
    input.Key(WXK_DELETE);
    wxTheApp->Yield(true);
    return Problems(input);
}

/// Presses a key once a window other than the main frame is active (the
/// question a double click asks), a while after it came up; again each
/// second while the question stays (a key the box took before it had the
/// keyboard), ten times at most; it waits thirty seconds for the question.
class AnswerQuestion : public wxTimer {
public:
    AnswerQuestion(wxTopLevelWindow& frame, int key) : frame_(frame), key_(key) { Start(50); }
    void Notify() override {
        if (frame_.IsActive()) {
            away_ = 0;
            if (presses_ > 0 || ++ticks_ > 600) Stop();  // answered, or thirty seconds without a question
            return;
        }
        if (++away_ < 10 || (presses_ > 0 && away_ % 20 != 0)) return;
        if (presses_ == 10) {
            Stop();
            return;
        }
        ++presses_;
        PressKey(key_);
    }
    bool Answered() const { return presses_ > 0; }

private:
    wxTopLevelWindow& frame_;
    int key_;
    int ticks_ = 0, away_ = 0, presses_ = 0;
};

/// A click on a button of the ledger, until `done` holds (a dialog it
/// opens is handled while it waits); false when the button is not in sight.
bool PressButtonOf(wxWindow* parent, int id, const std::function<bool()>& done) {
    wxWindow* button = parent->FindWindow(id);
    if (button == nullptr || !button->IsShownOnScreen()) return false;
    ClickOn(*button);
    return WaitUntil(done, 10000);
}

/// The view button `id` pressed, until the ledger shows its view.
bool ShowView(LedgerPage& ledger, int id, int view) {
    return PressButtonOf(&ledger, id, [&] { return ledger.View() == view; });
}

}  // namespace

DriveReport DriveLedger(ControlPanel& panel, const std::function<LedgerPage*()>& ledgerOf,
                                   document::COrvaDoc& doc, const std::filesystem::path& reportBase) {
    DriveReport report;
    auto check = [&report](bool ok, const std::string& step, const std::string& detail) {
        // Said at once: a step that hangs leaves the ones before it in the output.
        std::printf("ledger step %s: %s%s\n", ok ? "done" : "failed", step.c_str(), ok ? "" : (": " + detail).c_str());
        std::fflush(stdout);
        return report.Check(ok, step, detail);
    };
    trading::OrvaAccount& account = doc.GetAccount();
    if (!check(WaitUntilPlaced(panel), "the main window is placed and active", "not within ten seconds"))
        return report;

    // The user clicks the "My Account" tab: the statistics fill it and the
    // main frame puts the ledger in its lower pane.
    const bool tabShown = ClickPanelTab(panel, PageKind::Account);
    WaitUntil([&] { return ledgerOf() != nullptr && ledgerOf()->IsShownOnScreen(); }, 3000);
    wxTheApp->Yield(true);
    AccountPage* stats = panel.Account();
    const std::string date = account.GetDate().Format(1);
    check(tabShown && stats && stats->List()->GetItemCount() == 17 &&
              stats->CellText(0, kStatsTotal) == platform::Utf8ToWide(date) &&
              stats->CellText(0, kStatsDescription) == L"Accounting Date",
          "the account tab shows the account's statistics",
          !tabShown ? std::string("a click on the tab did not show it")
          : stats   ? std::to_string(stats->List()->GetItemCount()) + " rows, date \"" +
                        platform::WideToUtf8(stats->CellText(0, kStatsTotal)) + "\""
                    : "no account tab");
    if (stats) {
        std::string equity;
        for (std::size_t i = 0; i < stats->ShownKinds().size(); ++i)
            if (stats->ShownKinds()[i] == 10) equity = platform::WideToUtf8(stats->CellText(static_cast<long>(i), kStatsTotal));
        std::printf("ledger stats: date %s equity %s\n", date.c_str(), equity.c_str());
    }

    LedgerPage* ledger = ledgerOf();
    if (!check(ledger && ledger->IsShownOnScreen(), "the ledger shows in the lower pane",
               ledger ? "the ledger is not on screen" : "no ledger page"))
        return report;
    ExtendedListCtrl& list = *ledger->List();
    const std::size_t rows = ledger->Rows().size();
    std::vector<std::string> symbols = ColumnTexts(list, 1);
    std::printf("ledger open positions: %zu rows: %s\n", rows, Joined(symbols).c_str());
    check(ledger->View() == kOpenPositions && rows >= 2 && list.GetItemCount() == static_cast<long>(rows),
          "the ledger lists the account's open positions",
          "view " + std::to_string(ledger->View()) + ", " + std::to_string(rows) + " rows, " +
              std::to_string(list.GetItemCount()) + " items");

    // A click on the "Symbol" header sorts by it; a second click reverses.
    // The header's arrow, as the list draws it: "-" for none, else the
    // column and "^" up or "v" down.
    const auto arrow = [&list] {
        const int column = list.GetSortIndicator();
        return column < 0 ? std::string("-") : std::to_string(column) + (list.IsAscendingSortIndicator() ? "^" : "v");
    };
    std::string problem = ClickListCell(list, -1, 1, wxMOUSE_BTN_LEFT, 1, 0.3);
    const std::vector<std::string> ascending = ColumnTexts(list, 1);
    const std::vector<std::string> ascendingKinds = ColumnTexts(list, 3);
    const std::string ascendingArrow = arrow();
    if (problem.empty()) problem = ClickListCell(list, -1, 1, wxMOUSE_BTN_LEFT, 1, 0.7);
    const std::vector<std::string> descending = ColumnTexts(list, 1);
    const std::string descendingArrow = arrow();
    std::printf("ledger sorted by symbol: %s / reversed: %s\n", Joined(ascending).c_str(), Joined(descending).c_str());
    std::vector<std::string> reversed(descending.rbegin(), descending.rend());
    // Futures rows order by their contract text; option rows have no symbol
    // key and come before them ascending.
    std::vector<std::string> futures;
    bool optionsFirst = true, futuresSeen = false;
    for (std::size_t i = 0; i < ascending.size() && i < ascendingKinds.size(); ++i) {
        const bool option = ascendingKinds[i] == "Option";
        if (option && futuresSeen) optionsFirst = false;
        if (!option) {
            futuresSeen = true;
            futures.push_back(ascending[i]);
        }
    }
    const bool ascendingSorted = std::is_sorted(futures.begin(), futures.end()) && futures.size() >= 2 && optionsFirst;
    check(problem.empty() && ledger->SortColumn() == 1 && ascendingSorted && ascending == reversed &&
              ascending != descending,
          "a click on a column header sorts the ledger, a second click reverses it",
          problem + " ascending " + Joined(ascending) + "; descending " + Joined(descending));

    // The header's arrow points the way the rows run: up, then down on the
    // symbol; the "Date" header clicked twice keeps the descending order and
    // then turns it, its arrow down and then up. A click on a column by
    // which the rows are not ordered (the first in sight after the symbol, a
    // column of numbers as "Gain" is) leaves them as they were and shows no arrow.
    std::string arrows = ascendingArrow + " " + descendingArrow;
    std::string clickProblem = ClickListCell(list, -1, 0, wxMOUSE_BTN_LEFT, 1, 0.3);
    const std::vector<std::string> byDateDescending = ColumnTexts(list, 0);
    arrows += " " + arrow();
    if (clickProblem.empty()) clickProblem = ClickListCell(list, -1, 0, wxMOUSE_BTN_LEFT, 1, 0.7);
    const std::vector<std::string> byDateAscending = ColumnTexts(list, 0);
    arrows += " " + arrow();
    wxListItem head;
    head.SetMask(wxLIST_MASK_TEXT);
    const std::string unordered = list.GetColumnCount() > 2 && list.GetColumn(2, head) ? LedgerDriveText(head.GetText()) : "";
    if (unordered.empty() && clickProblem.empty()) clickProblem = "no third column";
    if (clickProblem.empty()) clickProblem = ClickListCell(list, -1, 2, wxMOUSE_BTN_LEFT, 1, 0.3);
    const std::vector<std::string> afterUnordered = ColumnTexts(list, 0);
    arrows += " " + arrow();
    std::printf("ledger header arrows (Symbol twice, Date twice, %s): %s; by date %s / %s\n", unordered.c_str(),
                arrows.c_str(), Joined(byDateDescending).c_str(), Joined(byDateAscending).c_str());
    check(problem.empty() && clickProblem.empty() && arrows == "1^ 1v 0v 0^ -" && afterUnordered == byDateAscending,
          "the header's arrow points the way the rows run, and shows on no column that does not order them",
          clickProblem + " arrows " + arrows + " (expected 1^ 1v 0v 0^ -); dates after the click on " + unordered + " " +
              Joined(afterUnordered) + ", before " + Joined(byDateAscending));

    // The deposits view: the account's transactions. The Deposit button
    // opens the deposit dialog, whose Cancel books nothing.
    const std::size_t transactionsBefore = account.Transactions().size();
    {
        ModalDialogDriver deposit(tradingui::TransactionDialog::kDepositWindowName,
                                  [](wxDialog& d, int) { PressButton(d, wxID_CANCEL); });
        const bool pressed = PressButtonOf(ledger, 1015, [&] {
            return deposit.Runs() > 0 && ledger->View() == kDepositsWithdrawals &&
                   !wxWindow::FindWindowByName(tradingui::TransactionDialog::kDepositWindowName);
        });
        check(pressed && account.Transactions().size() == transactionsBefore,
              "the Deposit button opens the deposit dialog; Cancel books nothing",
              "dialog shown " + std::to_string(deposit.Runs()) + " times, " +
                  std::to_string(account.Transactions().size() - transactionsBefore) + " transactions booked");
    }
    const std::size_t transactions = account.Transactions().size();
    check(ledger->View() == kDepositsWithdrawals && ledger->Rows().size() == transactions &&
              LedgerDriveText(list.OnGetItemText(0, 1)) == "Deposit",
          "the deposits view lists the account's transactions",
          std::to_string(ledger->Rows().size()) + " rows for " + std::to_string(transactions) + " transactions");
    // A withdrawal entered with the Withdraw button shows as a row, and the
    // Delete key removes it again.
    {
        ModalDialogDriver withdraw(tradingui::TransactionDialog::kWithdrawWindowName, [](wxDialog& d, int) {
            TypeIntoField(d, tradingui::TransactionDialog::kWithdrawAmountId, "125");
            PressButton(d, wxID_OK);
        });
        PressButtonOf(ledger, 1016, [&] { return account.Transactions().size() > transactions; });
    }
    WaitUntil([&] { return list.GetItemCount() > static_cast<long>(transactions); }, 3000);
    long withdrawal = -1;
    for (long i = 0; i < list.GetItemCount(); ++i)
        if (LedgerDriveText(list.OnGetItemText(i, 1)) == "Withdrawal") withdrawal = i;
    const bool listed = list.GetItemCount() == static_cast<long>(transactions + 1) && withdrawal >= 0;
    const std::string deleted = withdrawal >= 0 ? PressDeleteOn(list, withdrawal) : "no withdrawal row";
    WaitUntil([&] { return account.Transactions().size() == transactions; }, 3000);
    check(listed && deleted.empty() && account.Transactions().size() == transactions &&
              list.GetItemCount() == static_cast<long>(transactions),
          "the Delete key removes a withdrawal from the account and the ledger",
          deleted + (listed ? "" : " the withdrawal was not listed; ") + std::to_string(list.GetItemCount()) +
              " rows, " + std::to_string(account.Transactions().size()) + " transactions");

    // A pending stop order in the account (put there by the test: placing it
    // is the order dialogs' test) shows in Pending Orders; the row's right-click
    // menu deletes it from the account, the ledger and the chart's markers.
    ShowView(*ledger, 213, kPendingOrders);
    chart::OrvaChart* current = document::ChartObjectOf(doc.GetCurrentChart());
    if (current != nullptr && current->GetBarCount() > 0) {
        auto stop = std::make_unique<trading::FuturesOrder>();
        stop->SetContract(current->GetContractKey());
        stop->SetAllDates(account.GetDate());
        stop->orderType = trading::kStop;
        stop->buy = true;
        stop->quantity = 1;
        stop->orderPrice = 2.0 * current->GetClose(current->GetBarCount() - 1);
        stop->history.Add(stop->orderDate, 1, static_cast<float>(stop->orderPrice));
        const trading::OrderBase* placed = stop.get();
        account.AddOrder(std::move(stop));
        account.Refresh();
        doc.UpdateAllViews(orva::document::hint::kChartDisplay);
        const int row = FindRowOfObject(ledger->Rows(), placed);
        const auto marked = account.MarkedOrders();
        const bool onChart = std::find(marked.begin(), marked.end(), placed) != marked.end();
        std::string clicked = "no row of the order";
        PopupChoice choice(*ledger, {"Delete Order"});
        if (row >= 0) clicked = ClickListCell(list, row, 1, wxMOUSE_BTN_RIGHT);
        WaitUntil([&] { return choice.Chosen() || !choice.Problem().empty(); }, 8000);
        WaitUntil([&] { return !account.FindOrder(placed); }, 3000);
        const auto after = account.MarkedOrders();
        check(row >= 0 && clicked.empty() && choice.Chosen() && onChart && !account.FindOrder(placed) &&
                  FindRowOfObject(ledger->Rows(), placed) < 0 &&
                  std::find(after.begin(), after.end(), placed) == after.end(),
              "a pending order deleted from its row's menu leaves the account, the ledger and the chart",
              clicked + " " + choice.Problem() + " menu \"" + Joined(choice.Labels()) + "\", row " +
                  std::to_string(row) + (onChart ? ", on the chart" : ", not on the chart") +
                  (account.FindOrder(placed) ? ", still in the account" : ""));
    } else {
        check(false, "a pending order deleted from its row's menu leaves the account, the ledger and the chart",
              "no current chart");
    }
    ShowView(*ledger, 214, kOpenPositions);

    // Ctrl with a right click on a view button shows the hidden "All
    // Activity" button, which opens the trade log; a second one hides it again.
    wxWindow* pending = ledger->FindWindow(213);
    // Ctrl held on the keyboard while the right button clicks (the click
    // carries the key's state, which the button reads).
    auto ctrlRightClick = [pending] {
        WindowInput input(*pending);
        const wxSize size = pending->GetClientSize();
        wxUIActionSimulator().KeyDown(WXK_CONTROL);
        input.Click(wxPoint(size.x / 2, size.y / 2), 0, wxMOUSE_BTN_RIGHT);
        wxUIActionSimulator().KeyUp(WXK_CONTROL);
        wxTheApp->Yield(true);
        return Problems(input);
    };
    const bool hidden = pending && !ledger->AllActivityButton()->IsShown();
    problem = pending ? ctrlRightClick() : "no Pending Orders button";
    const bool shown = WaitUntil([&] { return ledger->AllActivityButton()->IsShownOnScreen(); }, 3000);

    // The trade log of the whole account, written in both forms; its
    // contract filter chosen with the keys keeps one contract's rows, "All
    // Charts" brings every row back.
    bool logShown = false, escapeFailed = false;
    {
        ModalDialogDriver driver(TradeLogDialog::kWindowName, [&](wxDialog& d, int) {
            auto* log = dynamic_cast<TradeLogDialog*>(&d);
            if (log == nullptr) return;
            logShown = true;
            // The range from the account's start on (set, as the date pickers would).
            TradeLogRange range = log->Range();
            range.from.SetYmd(1990, 1, 1);
            log->SetRange(range);
            std::filesystem::path txt = reportBase, csv = reportBase;
            txt += ".txt";
            csv += ".csv";
            const std::string txtError = log->SaveTo(txt), csvError = log->SaveTo(csv);
            check(txtError.empty() && csvError.empty() && !log->Report().rows.empty() &&
                      log->Grid()->GetNumberRows() == static_cast<int>(log->Report().rows.size()),
                  "the trade log is written as text and comma-separated files", txtError + csvError);
            std::printf("ledger trade log: %zu rows, %d orders displayed; status \"%s\"\n", log->Report().rows.size(),
                        log->Report().displayed, platform::WideToUtf8(log->Result().status).c_str());
            for (const TradeLogRow& row : log->Report().rows)
                std::printf("ledger trade log row: %s\n", platform::WideToUtf8(row.detail).c_str());
            const std::size_t allRows = log->Report().rows.size();
            wxChoice* filter = log->Filter();
            if (filter->GetCount() >= 2) {
                const bool chose = ChooseItem(d, filter->GetId(), 1);
                WaitUntil([&] { return log->Report().rows.size() != allRows; }, 1000);
                const std::wstring contract = filter->GetString(1).ToStdWstring();
                bool onlyIt = !log->Report().rows.empty();
                for (const TradeLogRow& row : log->Report().rows)
                    onlyIt = onlyIt && row.contract.find(contract) != std::wstring::npos;
                const std::size_t filtered = log->Report().rows.size();
                std::printf("ledger trade log filtered by %s: %zu of %zu rows (%u filter items)\n",
                            platform::WideToUtf8(contract).c_str(), filtered, allRows, filter->GetCount());
                const bool back = ChooseItem(d, filter->GetId(), 0) &&
                                  WaitUntil([&] { return log->Report().rows.size() == allRows; }, 3000);
                check(chose && back && onlyIt && filtered < allRows && log->Report().rows.size() == allRows &&
                          log->Grid()->GetNumberRows() == static_cast<int>(allRows),
                      "the trade log's contract filter keeps one contract's rows",
                      platform::WideToUtf8(contract) + ": " + std::to_string(filtered) + " of " +
                          std::to_string(allRows) + " rows" + (onlyIt ? "" : ", other contracts among them") +
                          (chose && back ? "" : ", the keys did not choose the filter's items"));
            } else {
                check(false, "the trade log's contract filter keeps one contract's rows", "the filter lists no contract");
            }
            // Escape closes it (else it is closed for the run to go on, and the step fails).
            PressKey(WXK_ESCAPE);
            if (!WaitUntil([&] { return !d.IsModal(); }, 3000)) {
                escapeFailed = true;
                d.EndModal(wxID_CANCEL);
            }
        });
        const bool opened = shown && PressButtonOf(ledger, 216, [&] {
            return driver.Runs() > 0 && !wxWindow::FindWindowByName(TradeLogDialog::kWindowName);
        });
        check(opened && logShown && !escapeFailed, "the All Activity button opens the trade log, and Escape closes it",
              escapeFailed ? "Escape did not close it"
              : opened     ? "not the trade log"
                           : "the trade log did not open and close");
    }
    if (problem.empty() && pending) problem = ctrlRightClick();
    check(hidden && shown && problem.empty() &&
              WaitUntil([&] { return !ledger->AllActivityButton()->IsShown(); }, 3000),
          "Ctrl with a right click on a view button shows and hides All Activity",
          problem + std::string(" hidden first ") + (hidden ? "yes" : "no") + ", shown after " + (shown ? "yes" : "no"));

    // A double click on the row of a spread's leg asks which chart to open:
    // Escape opens none, Return the spread's.
    {
        long row = -1;
        for (std::size_t i = 0; i < ledger->Rows().size() && row < 0; ++i)
            if (const trading::FuturesOrder* f = ledger->Rows()[i].FuturesOrder(); f != nullptr && f->positionHasLegs)
                row = static_cast<long>(i);
        const trading::FuturesOrder* leg = row >= 0 ? ledger->Rows()[static_cast<std::size_t>(row)].FuturesOrder() : nullptr;
        const marketdata::ContractKey spread = leg != nullptr ? leg->positionSpreadKey : marketdata::ContractKey();
        const document::BookChart* before = doc.GetCurrentChart();
        auto* frame = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(ledger));
        std::string clicked = row >= 0 ? std::string() : "no row of a spread's leg";
        bool escaped = false, returned = false;
        if (row >= 0 && frame != nullptr) {
            AnswerQuestion escape(*frame, WXK_ESCAPE);
            clicked = ClickListCell(list, row, 1, wxMOUSE_BTN_LEFT, 2);
            // A loaded machine can take many seconds to bring the question up.
            escaped = WaitUntil([&] { return escape.Answered() && frame->IsActive(); }, 30000);
            wxTheApp->Yield(true);
        }
        const bool kept = doc.GetCurrentChart() == before;
        if (clicked.empty() && escaped) {
            row = -1;
            for (std::size_t i = 0; i < ledger->Rows().size() && row < 0; ++i)
                if (ledger->Rows()[i].FuturesOrder() != nullptr && ledger->Rows()[i].FuturesOrder()->positionHasLegs)
                    row = static_cast<long>(i);
            AnswerQuestion enter(*frame, WXK_RETURN);
            clicked = ClickListCell(list, row, 1, wxMOUSE_BTN_LEFT, 2);
            returned = WaitUntil([&] { return enter.Answered() && frame->IsActive(); }, 30000) &&
                       WaitUntil([&] { return doc.GetCurrentChart() != nullptr && doc.GetCurrentChart()->GetContractKey() == spread; }, 5000);
        }
        const document::BookChart* now = doc.GetCurrentChart();
        check(clicked.empty() && escaped && kept && returned,
              "a double click on a spread leg's row asks for the chart: Escape opens none, Return the spread's",
              clicked + (escaped ? "" : " the question was not answered with Escape;") +
                  (kept ? "" : " Escape changed the current chart;") +
                  (now ? " the current chart is " + platform::WideToUtf8(now->GetContractText()) : std::string(" no chart")));
    }
    return report;
}

}  // namespace orva::qa
