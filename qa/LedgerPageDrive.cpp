#include "qa/LedgerPageDrive.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>
#include <wx/dialog.h>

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
#include "trading/OrvaAccount.h"

namespace orva::qa {

using namespace orva::panel;

namespace {

/// Cancels the modal dialog of a window name once it shows (the deposit
/// dialog the Deposit button opens) and remembers that it showed.
class LedgerDriveDialogCanceller : public wxTimer {
public:
    explicit LedgerDriveDialogCanceller(const char* name) : name_(name) { Start(100); }
    void Notify() override {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->GetName() == name_ && d->IsModal()) {
                seen_ = true;
                Stop();
                d->EndModal(wxID_CANCEL);
                return;
            }
        if (++ticks_ > 100) Stop();
    }
    bool Seen() const { return seen_; }

private:
    wxString name_;
    bool seen_ = false;
    int ticks_ = 0;
};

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

/// The header click the list reports for column `column`.
void ClickHeader(ExtendedListCtrl& list, int column) {
    wxListEvent click(wxEVT_LIST_COL_CLICK, list.GetId());
    click.SetEventObject(&list);
    click.m_col = column;
    list.GetEventHandler()->ProcessEvent(click);
}

/// The Delete key on row `row` of the list, selected first as a click would.
void PressDeleteOn(ExtendedListCtrl& list, long row) {
    list.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    wxListEvent key(wxEVT_LIST_KEY_DOWN, list.GetId());
    key.SetEventObject(&list);
    key.m_code = WXK_DELETE;
    list.GetEventHandler()->ProcessEvent(key);
}

/// A press of a push-like view button.
void PressToggle(wxWindow* parent, int id) {
    auto* button = dynamic_cast<wxToggleButton*>(parent->FindWindow(id));
    if (!button) return;
    button->SetValue(true);
    wxCommandEvent press(wxEVT_TOGGLEBUTTON, id);
    press.SetEventObject(button);
    press.SetInt(1);
    button->GetEventHandler()->ProcessEvent(press);
}

}  // namespace

DriveReport DriveLedger(ControlPanel& panel, const std::function<LedgerPage*()>& ledgerOf,
                                   document::COrvaDoc& doc, const std::filesystem::path& reportBase) {
    DriveReport report;
    auto check = [&report](bool ok, const std::string& step, const std::string& detail) {
        return report.Check(ok, step, detail);
    };
    trading::OrvaAccount& account = doc.GetAccount();

    // The user chooses the "My Account" tab: the statistics fill it and the
    // main frame puts the ledger in its lower pane.
    panel.SelectPage(PageKind::Account);
    for (int i = 0; i < 50 && !ledgerOf(); ++i) wxTheApp->Yield(true);
    wxTheApp->Yield(true);
    AccountPage* stats = panel.Account();
    const std::string date = account.GetDate().Format(1);
    check(stats && stats->List()->GetItemCount() == 17 && stats->CellText(0, kStatsTotal) == platform::Utf8ToWide(date) &&
              stats->CellText(0, kStatsDescription) == L"Accounting Date",
          "the account tab shows the account's statistics",
          stats ? std::to_string(stats->List()->GetItemCount()) + " rows, date \"" +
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
    ClickHeader(list, 1);
    const std::vector<std::string> ascending = ColumnTexts(list, 1);
    const std::vector<std::string> ascendingKinds = ColumnTexts(list, 3);
    ClickHeader(list, 1);
    const std::vector<std::string> descending = ColumnTexts(list, 1);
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
    check(ledger->SortColumn() == 1 && ascendingSorted && ascending == reversed && ascending != descending,
          "a click on a column header sorts the ledger, a second click reverses it",
          "ascending " + Joined(ascending) + "; descending " + Joined(descending));

    // The deposits view: the account's transactions; a withdrawal entered
    // shows as a row, and the Delete key removes it again.
    // The Deposit button also opens the deposit dialog, cancelled here.
    const std::size_t transactionsBefore = account.Transactions().size();
    {
        LedgerDriveDialogCanceller deposit("depositDialog");
        PressToggle(ledger, 1015);
        check(deposit.Seen() && account.Transactions().size() == transactionsBefore,
              "the Deposit button opens the deposit dialog; Cancel books nothing",
              "dialog shown " + std::to_string(deposit.Seen()));
    }
    const std::size_t transactions = account.Transactions().size();
    check(ledger->View() == kDepositsWithdrawals && ledger->Rows().size() == transactions &&
              LedgerDriveText(list.OnGetItemText(0, 1)) == "Deposit",
          "the deposits view lists the account's transactions",
          std::to_string(ledger->Rows().size()) + " rows for " + std::to_string(transactions) + " transactions");
    account.InsertTransaction({account.GetDate(), -125.0, true});
    doc.UpdateAllViews(orva::document::hint::kTransactionsChanged);
    long withdrawal = -1;
    for (long i = 0; i < list.GetItemCount(); ++i)
        if (LedgerDriveText(list.OnGetItemText(i, 1)) == "Withdrawal") withdrawal = i;
    const bool listed = list.GetItemCount() == static_cast<long>(transactions + 1) && withdrawal >= 0;
    if (withdrawal >= 0) PressDeleteOn(list, withdrawal);
    check(listed && account.Transactions().size() == transactions &&
              list.GetItemCount() == static_cast<long>(transactions),
          "the Delete key removes a withdrawal from the account and the ledger",
          std::to_string(list.GetItemCount()) + " rows, " + std::to_string(account.Transactions().size()) +
              " transactions");
    // A pending stop order entered in the account shows in Pending Orders;
    // the Delete key removes it from the account, the ledger and the chart's markers.
    PressToggle(ledger, 213);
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
        if (row >= 0) PressDeleteOn(list, row);
        const auto after = account.MarkedOrders();
        check(row >= 0 && onChart && !account.FindOrder(placed) && FindRowOfObject(ledger->Rows(), placed) < 0 &&
                  std::find(after.begin(), after.end(), placed) == after.end(),
              "a pending order deleted in the ledger leaves the account, the ledger and the chart",
              "row " + std::to_string(row) + (onChart ? ", on the chart" : ", not on the chart") +
                  (account.FindOrder(placed) ? ", still in the account" : ""));
    } else {
        check(false, "a pending order deleted in the ledger leaves the account, the ledger and the chart",
              "no current chart");
    }
    PressToggle(ledger, 214);

    // Ctrl with a right click on a view button shows the hidden "All
    // Activity" button; a second one hides it again.
    {
        wxWindow* pending = ledger->FindWindow(213);
        auto ctrlRightClick = [pending] {
            wxMouseEvent up(wxEVT_RIGHT_UP);
            up.SetEventObject(pending);
            up.SetControlDown(true);
            pending->GetEventHandler()->ProcessEvent(up);
        };
        const bool hidden = pending && !ledger->AllActivityButton()->IsShown();
        if (pending) ctrlRightClick();
        const bool shown = ledger->AllActivityButton()->IsShown();
        if (pending) ctrlRightClick();
        check(hidden && shown && !ledger->AllActivityButton()->IsShown(),
              "Ctrl with a right click on a view button shows and hides All Activity",
              std::string("hidden first ") + (hidden ? "yes" : "no") + ", shown after " + (shown ? "yes" : "no"));
    }

    // The trade log of the whole account, written in both forms.
    TradeLogDialog log(ledger, account, doc.GetTitle());
    TradeLogRange range = log.Range();
    range.from.SetYmd(1990, 1, 1);
    log.SetRange(range);
    std::filesystem::path txt = reportBase, csv = reportBase;
    txt += ".txt";
    csv += ".csv";
    const std::string txtError = log.SaveTo(txt), csvError = log.SaveTo(csv);
    check(txtError.empty() && csvError.empty() && !log.Report().rows.empty() &&
              log.Grid()->GetNumberRows() == static_cast<int>(log.Report().rows.size()),
          "the trade log is written as text and comma-separated files", txtError + csvError);
    std::printf("ledger trade log: %zu rows, %d orders displayed; status \"%s\"\n", log.Report().rows.size(),
                log.Report().displayed, platform::WideToUtf8(log.Result().status).c_str());
    for (const TradeLogRow& row : log.Report().rows)
        std::printf("ledger trade log row: %s\n", platform::WideToUtf8(row.detail).c_str());

    // The contract filter: choosing one contract keeps only its rows; "All
    // Charts" brings every row back.
    const std::size_t allRows = log.Report().rows.size();
    wxChoice* filter = log.Filter();
    auto choose = [filter](int item) {
        filter->SetSelection(item);
        wxCommandEvent e(wxEVT_CHOICE, filter->GetId());
        e.SetEventObject(filter);
        e.SetInt(item);
        filter->GetEventHandler()->ProcessEvent(e);
    };
    if (filter->GetCount() >= 2) {
        choose(1);
        const std::wstring contract = filter->GetString(1).ToStdWstring();
        bool onlyIt = !log.Report().rows.empty();
        for (const TradeLogRow& row : log.Report().rows) onlyIt = onlyIt && row.contract.find(contract) != std::wstring::npos;
        const std::size_t filtered = log.Report().rows.size();
        std::printf("ledger trade log filtered by %s: %zu of %zu rows (%u filter items)\n",
                    platform::WideToUtf8(contract).c_str(), filtered, allRows, filter->GetCount());
        choose(0);
        check(onlyIt && filtered <= allRows && log.Report().rows.size() == allRows &&
                  log.Grid()->GetNumberRows() == static_cast<int>(allRows),
              "the trade log's contract filter keeps one contract's rows",
              platform::WideToUtf8(contract) + ": " + std::to_string(filtered) + " of " + std::to_string(allRows) +
                  " rows" + (onlyIt ? "" : ", other contracts among them"));
    } else {
        check(false, "the trade log's contract filter keeps one contract's rows", "the filter lists no contract");
    }
    return report;
}

}  // namespace orva::qa
