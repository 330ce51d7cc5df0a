/*
 * Shows the orders, positions and money transactions of the active book's account as a virtual
 * list and passes the user's commands on rows back to that account. RebuildRows reads the stored
 * filter and view, has the core build rows_ from source_, and sets the list's item count; the list
 * then fetches each cell through CellText. The commands look up the selected entries of rows_,
 * call the account and send hints to the book's views. Hints that come back through OnDocUpdate
 * rebuild the rows, so an index or a reference into rows_ must not be kept across an account call.
 */
#include "panel/wx/LedgerPage.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

#include "chart/OrvaChart.h"
#include "document/ActiveDocument.h"
#include "document/COrvaDoc.h"
#include "panel/wx/ExtendedListCtrl.h"
#include "panel/wx/TradeLogDialog.h"
#include "trading/OrvaAccount.h"

namespace orva::panel {

namespace {

/// "Spread Chart" or "Contract Chart" for an order of a spread: true for the spread's chart.
/// Which chart a row of a spread or of a spread's leg opens, as the user
/// answers: the spread's, the contract's, or none (Cancel, Escape).
enum class SpreadChartAnswer { Spread, Contract, None };

// Asks with a Yes/No/Cancel box whose Yes means the spread and whose No means the contract.
// Whatever else ShowModal returns becomes None, and callers must then leave everything as it was.
SpreadChartAnswer LedgerAsksForSpreadChart(wxWindow* parent) {
    wxMessageDialog ask(parent, "Open the chart of the spread or of this contract?", "Open Chart",
                        wxYES_NO | wxCANCEL | wxICON_QUESTION);
    // The labels change just the text on the buttons: ShowModal still reports wxID_YES and
    // wxID_NO.
    ask.SetYesNoLabels("Spread Chart", "Contract Chart");
    const int answer = ask.ShowModal();
    return answer == wxID_YES  ? SpreadChartAnswer::Spread
           : answer == wxID_NO ? SpreadChartAnswer::Contract
                               : SpreadChartAnswer::None;
}

}  // namespace

// Loads the stored settings first, because the columns and the pressed button depend on view_. The
// rows are not built here: rows_ stays empty until RebuildRows first runs with an active book.
LedgerPage::LedgerPage(wxWindow* parent, document::COrvaDoc& doc)
    : wxPanel(parent, 1274, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "AccountLedgerPage"),
      doc_(doc),
      source_(nullptr) {
    const LedgerSettings settings = LoadLedgerSettings();
    sortDirection_ = settings.sortDirection;
    sortColumn_ = settings.sortColumn;
    filter_ = settings.filter;
    view_ = settings.view;

    static const char* const kViewTexts[] = {"Pending\nOrders", "Open\nPositions", "Closed\nPositions"};
    static const int kViewIds[] = {213, 214, 215};
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    // The index v is also the view number: ShowView stores it as view_ and MarkViewButtons
    // compares view_ with it. Texts, ids and views must therefore keep the same order.
    for (int v = 0; v < 3; ++v) {
        viewButtons_[v] = new wxToggleButton(this, kViewIds[v], kViewTexts[v], wxDefaultPosition, FromDIP(wxSize(80, 36)));
        viewButtons_[v]->Bind(wxEVT_TOGGLEBUTTON, [this, v](wxCommandEvent&) { ShowView(v); });
        // Ctrl with a right click on a view button shows or hides "All Activity".
        viewButtons_[v]->Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& e) {
            if (e.ControlDown()) ToggleAllActivity();
            e.Skip();
        });
        buttons->Add(viewButtons_[v], 0, wxALL, 2);
    }
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    allActivity_ = new wxButton(this, 216, "All Activity");
    allActivity_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AllActivity(); });
    // Starts hidden and is brought up by ToggleAllActivity.
    allActivity_->Hide();
    deposit_ = new wxToggleButton(this, 1015, "Deposit");
    deposit_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { Deposit(); });
    withdraw_ = new wxToggleButton(this, 1016, "Withdraw");
    withdraw_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { Withdraw(); });
    top->Add(allActivity_, 0, wxALL, 2);
    top->AddStretchSpacer();
    top->Add(deposit_, 0, wxALL, 2);
    top->Add(withdraw_, 0, wxALL, 2);

    // A virtual list holds no text of its own, so its item count must follow the size of rows_.
    // Single selection is why the commands below can work on the first selected row alone.
    list_ = new ExtendedListCtrl(this, 916, wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    list_->SetExactFit(true);
    list_->SetCellText([this](long row, int column) { return wxString(CellText(row, column)); });
    list_->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { SortByColumn(e.GetColumn()); });
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { RowDoubleClicked(e.GetIndex()); });
    // RebuildRows selects rows by code, and that can raise this same event. Without the
    // rebuilding_ test, a rebuild would run RowClicked and redraw the views as if the user had
    // clicked.
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        if (!rebuilding_) RowClicked(e.GetIndex());
    });
    list_->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &LedgerPage::OnRightClick, this);
    // Keys other than Delete are skipped, so the list still handles arrows, paging and the like.
    list_->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& e) {
        if (e.GetKeyCode() == WXK_DELETE) DeleteKey();
        else e.Skip();
    });
    // Both events are bound at the list and at the page, so they are handled whichever window they
    // are sent to. The handlers do not call Skip, so an event handled at the list does not travel
    // on to the page a second time.
    auto filterChanged = [this](wxCommandEvent& e) { OnFilterChanged(e.GetInt()); };
    auto headerChanged = [this](wxCommandEvent&) { list_->LoadColumnSetup(); };
    list_->Bind(EVT_ELC_FILTER_CHANGED, filterChanged);
    list_->Bind(EVT_ELC_HEADER_CHANGED, headerChanged);
    Bind(EVT_ELC_FILTER_CHANGED, filterChanged);
    Bind(EVT_ELC_HEADER_CHANGED, headerChanged);
    wxFont bold = list_->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    list_->SetHeaderAttr(wxItemAttr(wxNullColour, wxNullColour, bold));

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(top, 0, wxEXPAND);
    right->Add(list_, 1, wxEXPAND | wxALL, 2);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(buttons, 0, wxTOP, FromDIP(24));
    sizer->Add(right, 1, wxEXPAND);
    SetSizer(sizer);

    SetupColumns();
    MarkViewButtons();
    // Registered last: a hint could call OnDocUpdate at once, and that uses the list and the
    // buttons made above.
    doc_.AddObserver(this);
}

// Without this the book would go on calling a destroyed page.
LedgerPage::~LedgerPage() { doc_.RemoveObserver(this); }

// Goes through source_, which RebuildRows points at the active book; the commands below ask the
// active book directly instead.
trading::OrvaAccount* LedgerPage::Account() { return source_.Account(); }

// An index outside rows_ gives an empty text: with 3 rows, row 3 is already outside. Without an
// active book the cell is empty too, even if rows_ still holds entries.
std::wstring LedgerPage::CellText(long row, int column) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size() || document::GetActiveChartDoc() == nullptr)
        return {};
    return LedgerCellText(source_, view_, rows_[static_cast<std::size_t>(row)], column);
}

// Sets the pressed state from view_, because a toggle button flips itself on a click, whatever the
// page then does. With view_ at 1, just the second of the three view buttons is down.
void LedgerPage::MarkViewButtons() {
    for (int v = 0; v < 3; ++v) viewButtons_[v]->SetValue(view_ == v);
    // Deposit and Withdraw lead to the same view; the Deposit button stands for it, and Withdraw
    // springs back.
    deposit_->SetValue(view_ == kDepositsWithdrawals);
    withdraw_->SetValue(false);
}

// Title, list name and columns are all chosen by view_, so this has to run after view_ has
// changed.
void LedgerPage::SetupColumns() {
    // Widths at 96 dots per inch: the list scales them to the screen.
    list_->SetListInfo(LedgerTitle(view_), LedgerListName(view_), LoadLedgerColumns(view_, 96), true);
}

// The extra Refresh matters when there is no active book: RebuildRows then returns early, and the
// repaint lets CellText blank the cells.
void LedgerPage::UpdateLedger() {
    RebuildRows();
    list_->Refresh();
}

// Filter and view are read again from the stored settings, so a caller that changes one must store
// it first or the old value comes back. Sort column and direction are not reread; the page's own
// values stay in force.
void LedgerPage::RebuildRows() {
    const LedgerSettings settings = LoadLedgerSettings();
    filter_ = settings.filter;
    view_ = settings.view;
    document::COrvaDoc* active = document::GetActiveChartDoc();
    if (active == nullptr) return;
    // Held until the selection below is done, so that it is not taken for a click.
    rebuilding_ = true;
    source_.SetDocument(active);
    source_.Refresh();
    rows_ = BuildLedgerRows(source_, view_, filter_, sortColumn_, sortDirection_);
    list_->SetItemCount(static_cast<long>(rows_.size()));
    // Stays -1 when the account has no flagged order or the view is Closed Positions; the loop
    // below then matches no row and clears each one.
    int selected = -1;
    if (view_ != kClosedPositions)
        if (const trading::OrderBase* order = active->GetAccount().FindFirstFlaggedOrder())
            selected = FindRowOfObject(rows_, order);
    // The list keeps its selection by index, and after a rebuild an index may show another object.
    // With 4 rows and selected at 2, rows 0, 1 and 3 are cleared and row 2 is set.
    for (long i = 0; i < list_->GetItemCount(); ++i)
        list_->SetItemState(i, i == selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    if (selected >= 0) list_->EnsureVisible(selected);
    MarkViewButtons();
    list_->Refresh();
    rebuilding_ = false;
}

// Choosing the view already shown changes no rows, but the click has flipped the toggle button, so
// the marks are set again.
void LedgerPage::ShowView(int view) {
    if (view == view_) {
        MarkViewButtons();
        return;
    }
    view_ = view;
    // Must come before RebuildRows, which loads the view from the settings and would otherwise
    // return to the previous one.
    StoreLedgerView(view);
    RebuildRows();
    SetupColumns();
}

// Switches to the transactions first, so the user sees the list while entering the deposit, and
// rebuilds afterwards to pick up the new entry. Without an active book no deposit is asked for.
void LedgerPage::Deposit() {
    ShowView(kDepositsWithdrawals);
    if (trading::OrvaAccount* account = document::GetActiveChartDoc() ? &document::GetActiveChartDoc()->GetAccount() : nullptr)
        account->OnDeposit();
    RebuildRows();
}

// Takes the same path as Deposit, with the account's OnWithdraw in the middle.
void LedgerPage::Withdraw() {
    ShowView(kDepositsWithdrawals);
    if (trading::OrvaAccount* account = document::GetActiveChartDoc() ? &document::GetActiveChartDoc()->GetAccount() : nullptr)
        account->OnWithdraw();
    RebuildRows();
}

// ShowModal holds this call until the trade log is closed; without an active book no dialog opens.
void LedgerPage::AllActivity() {
    document::COrvaDoc* active = document::GetActiveChartDoc();
    if (active == nullptr) return;
    TradeLogDialog dialog(nullptr, active->GetAccount(), active->GetTitle());
    dialog.ShowModal();
}

void LedgerPage::ToggleAllActivity() {
    allActivity_->Show(!allActivity_->IsShown());
    // A hidden button takes no room in its sizer, so the row has to be laid out again whenever the
    // button appears or goes.
    Layout();
}

// Works out the new column and direction, then reorders rows_ in place without asking the account
// again. Later rebuilds use the same two members, so the order lasts.
void LedgerPage::SortByColumn(int column) {
    LedgerHeaderClicked(column, sortColumn_, sortDirection_);
    wxBusyCursor wait;
    SortLedgerRows(rows_, sortColumn_, sortDirection_);
    rebuilding_ = true;
    // The selection belongs to an index, not to an object: left alone, it would now mark whatever
    // row was sorted into that place.
    for (long i = 0; i < list_->GetItemCount(); ++i) list_->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    rebuilding_ = false;
    const LedgerSortMark mark = LedgerSortMarkOf(sortColumn_, sortDirection_);
    list_->SetSortColumn(mark.column, mark.ascending);
    list_->Refresh();
}

// Walks the list's selection from the top, so the indexes come in ascending order. Those at or
// past the end of rows_ are left out, which lets callers index rows_ without another check.
std::vector<long> LedgerPage::SelectedRows() const {
    std::vector<long> rows;
    for (long i = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = list_->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (static_cast<std::size_t>(i) < rows_.size()) rows.push_back(i);
    return rows;
}

// Marks the clicked row's order in the account and redraws the views. A row that carries no order
// leaves the previous marks alone, since the check comes before the reset.
void LedgerPage::RowClicked(long row) {
    document::COrvaDoc* active = document::GetActiveChartDoc();
    if (active == nullptr || row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
    const LedgerItem& item = rows_[static_cast<std::size_t>(row)];
    trading::OrderBase* order = const_cast<trading::OrderBase*>(item.Order());
    if (order == nullptr) return;
    trading::OrvaAccount& account = active->GetAccount();
    // Runs before the two flags are set, so nothing it resets can undo them.
    account.ResetOrderDrawState();
    order->SetAssociation(trading::AssocSelected, true);
    order->SetAssociation(trading::AssocShown, true);
    account.AddOrderMarker(*order);
    active->UpdateAllViews(orva::document::hint::kRedraw);
}

// Opens the chart that belongs to the row. A closed position needs its key alone, while an order
// is also marked in the account. Cancelling the question returns before the account or the chart
// is touched.
void LedgerPage::RowDoubleClicked(long row) {
    document::COrvaDoc* active = document::GetActiveChartDoc();
    if (active == nullptr || row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
    // Copied, not referenced: opening a chart can send a hint that rebuilds rows_ while this
    // method still runs.
    const LedgerItem item = rows_[static_cast<std::size_t>(row)];
    trading::OrvaAccount& account = active->GetAccount();
    if (const ClosedPosition* closed = item.Closed()) {
        const SpreadChartAnswer answer = closed->spread ? LedgerAsksForSpreadChart(this) : SpreadChartAnswer::Contract;
        if (answer == SpreadChartAnswer::None) return;
        account.ResetOrderDrawState();
        active->OpenChartAndModify(answer == SpreadChartAnswer::Spread ? closed->spreadKey : closed->key);
    } else if (trading::OrderBase* order = const_cast<trading::OrderBase*>(item.Order())) {
        // The order's own contract is the default; the spread answer below replaces it.
        marketdata::ContractKey key = order->contract;
        if (const trading::FuturesOrder* f = item.FuturesOrder()) {
            // An order can belong to a spread in two ways, each with its own key. A spread leg
            // uses spreadKey; an order without that flag whose position has legs uses
            // positionSpreadKey. The Contract answer keeps order->contract in both cases.
            const bool spreadOrder = f->TestAssociation(trading::AssocSpreadLeg);
            if (spreadOrder || f->positionHasLegs) {
                const SpreadChartAnswer answer = LedgerAsksForSpreadChart(this);
                if (answer == SpreadChartAnswer::None) return;
                if (answer == SpreadChartAnswer::Spread) key = spreadOrder ? f->spreadKey : f->positionSpreadKey;
            }
        }
        active->OpenChartAndModify(key);
        account.ResetOrderDrawState();
        order->SetAssociation(trading::AssocSelected, true);
        account.AddOrderMarker(*order);
    } else {
        return;
    }
    active->UpdateAllViews(orva::document::hint::kCurrentChanged);
    RebuildRows();
}

// The item pointer serves only to choose the menu's entries. The command that runs afterwards
// looks up the selection afresh, so it does not depend on a pointer held while the menu was open.
void LedgerPage::OnRightClick(wxListEvent& event) {
    const long row = event.GetIndex();
    const LedgerItem* item =
        row >= 0 && static_cast<std::size_t>(row) < rows_.size() ? &rows_[static_cast<std::size_t>(row)] : nullptr;
    const std::vector<LedgerMenuItem> items = LedgerMenuItems(view_, item);
    if (items.empty()) return;
    // The commands' own numbers lie above the toolkit's range of menu ids:
    // the menu numbers its items by place and the place names the command.
    constexpr int kFirstItemId = wxID_HIGHEST + 1;
    wxMenu menu;
    for (std::size_t i = 0; i < items.size(); ++i) menu.Append(kFirstItemId + static_cast<int>(i), wxString(items[i].text));
    // Turns the id back into a place: wxID_HIGHEST is 5999, so the third entry has id 6002 and
    // gives 2. A dismissed menu returns wxID_NONE, which ends up negative and is dropped below.
    const int chosen = GetPopupMenuSelectionFromUser(menu) - kFirstItemId;
    if (chosen < 0 || chosen >= static_cast<int>(items.size())) return;
    switch (items[static_cast<std::size_t>(chosen)].command) {
        case LedgerCommand::EditOrder: EditSelected(); break;
        case LedgerCommand::DeleteOrder: DeleteSelected(); break;
        case LedgerCommand::ClosePosition: ClosePositionOfSelected(); break;
        case LedgerCommand::Exercise: ExerciseSelected(); break;
        default: break;
    }
}

// The row's kind is found by asking for each type in turn until one is not null, and each kind has
// its own edit call on the account. With nothing selected no edit runs, but markers and views are
// still brought up to date.
void LedgerPage::EditSelected() {
    document::COrvaDoc* active = document::GetActiveChartDoc();
    if (active == nullptr) return;
    trading::OrvaAccount& account = active->GetAccount();
    // Each edit may rebuild the account's lists: take the objects first.
    std::vector<LedgerItem> chosen;
    for (long r : SelectedRows()) chosen.push_back(rows_[static_cast<std::size_t>(r)]);
    for (const LedgerItem& item : chosen) {
        if (auto* p = const_cast<trading::FuturesPhysicalOrder*>(item.PhysicalOrder()))
            account.EditPhysicalOrder(p, account.GetDate(), p->orderPrice, false);
        else if (auto* f = const_cast<trading::FuturesOrder*>(item.FuturesOrder()))
            f->TestAssociation(trading::AssocSpreadLeg) ? static_cast<void>(account.EditSpreadOrder(f, account.GetDate(), f->spreadPrice, false))
                                                        : static_cast<void>(account.EditFuturesOrder(f, account.GetDate(), f->orderPrice, false));
        else if (auto* o = const_cast<trading::FuturesOptionOrder*>(item.OptionOrder()))
            account.EditOptionOrder(o, false);
        else if (const trading::OrvaDeposit* t = item.Transaction()) {
            // EditTransaction wants an index while the row holds a pointer, so the entry is found
            // by its address: the third transaction gives 2.
            const auto& list = account.Transactions();
            for (std::size_t i = 0; i < list.size(); ++i)
                if (&list[i] == t) account.EditTransaction(i);
        }
        break;  // the account's lists may have changed under the other rows
    }
    account.SyncOrderMarkers();
    active->UpdateAllViews(orva::document::hint::kCurrentChanged);
    active->UpdateAllViews(orva::document::hint::kRedraw);
}

// Deletes the first selected row: an option through DeleteOrder, other kinds by the route the
// Delete key uses. The views are told even when nothing was selected.
void LedgerPage::DeleteSelected() {
    document::COrvaDoc* active = document::GetActiveChartDoc();
    if (active == nullptr) return;
    trading::OrvaAccount& account = active->GetAccount();
    const std::vector<long> selected = SelectedRows();
    if (!selected.empty()) {
        // A copy, because the deletion may lead to a rebuild that replaces rows_.
        const LedgerItem item = rows_[static_cast<std::size_t>(selected.front())];
        if (item.Kind() == LedgerKind::Option)
            account.DeleteOrder(const_cast<trading::OrderBase*>(item.Order()), true);
        else
            DeleteLedgerRowByKey(account, item);
    }
    active->UpdateAllViews(orva::document::hint::kCurrentChanged);
    active->UpdateAllViews(orva::document::hint::kRedraw);
}

// Unlike DeleteSelected, it returns without updating the views when no row is selected. A selected
// row without an order closes nothing.
void LedgerPage::ClosePositionOfSelected() {
    document::COrvaDoc* active = document::GetActiveChartDoc();
    if (active == nullptr) return;
    const std::vector<long> selected = SelectedRows();
    if (selected.empty()) return;
    if (auto* order = const_cast<trading::OrderBase*>(rows_[static_cast<std::size_t>(selected.front())].Order()))
        active->GetAccount().ClosePosition(order);
    active->UpdateAllViews(orva::document::hint::kCurrentChanged);
    active->UpdateAllViews(orva::document::hint::kRedraw);
}

// Acts on option rows alone: for other kinds OptionOrder gives null and the account is not called.
void LedgerPage::ExerciseSelected() {
    document::COrvaDoc* active = document::GetActiveChartDoc();
    if (active == nullptr) return;
    const std::vector<long> selected = SelectedRows();
    if (selected.empty()) return;
    if (auto* option = const_cast<trading::FuturesOptionOrder*>(rows_[static_cast<std::size_t>(selected.front())].OptionOrder()))
        active->GetAccount().ExerciseOption(option);
    active->UpdateAllViews(orva::document::hint::kCurrentChanged);
    active->UpdateAllViews(orva::document::hint::kRedraw);
}

// Sends each kind of row, options included, through DeleteLedgerRowByKey, where the menu's delete
// command treats options separately.
void LedgerPage::DeleteKey() {
    document::COrvaDoc* active = document::GetActiveChartDoc();
    if (active == nullptr) return;
    const std::vector<long> selected = SelectedRows();
    if (!selected.empty()) DeleteLedgerRowByKey(active->GetAccount(), rows_[static_cast<std::size_t>(selected.front())]);
    active->UpdateAllViews(orva::document::hint::kCurrentChanged);
}

void LedgerPage::OnFilterChanged(int filter) {
    if (filter == filter_) return;
    filter_ = filter;
    // Stored before the rebuild, which reads the filter back from the settings.
    StoreLedgerFilter(filter);
    RebuildRows();
}

void LedgerPage::OnDocUpdate(int hint, void*) {
    // Every change of the account or of the book's charts: the rows are
    // built again before the list asks for a cell (no row may outlive its object).
    namespace h = orva::document::hint;
    // The middle test is a numeric range, so it depends on the order of the hint constants: a new
    // hint placed between these two would also cause a rebuild.
    if (hint == h::kGeneral || (hint >= h::kChartDisplay && hint <= h::kTransactionsChanged) ||
        hint == h::kBookUnloaded || hint == h::kBookOpened) {
        // The account's objects are about to go, so the rows are dropped and the count set to 0
        // rather than built again from that account.
        if (hint == h::kBookUnloaded) {
            rows_.clear();
            list_->SetItemCount(0);
            list_->Refresh();
            return;
        }
        RebuildRows();
    }
}

}  // namespace orva::panel
