#pragma once
// The account ledger page of the main frame's lower pane: the view buttons
// (Pending Orders, Open Positions, Closed Positions), Deposit and Withdraw,
// the hidden "All Activity" button of the trade log, and the ledger list of
// the active book's account (rows, cells and order from the core
// AccountLedger). The rows are built again on every change of the account
// the book reports, so no row outlives the object it shows.
#include <wx/panel.h>

#include <memory>
#include <vector>

#include "document/DocObserver.h"
#include "panel/AccountLedger.h"

class wxButton;
class wxListEvent;
class wxToggleButton;

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {

class ExtendedListCtrl;

class LedgerPage : public wxPanel, public document::DocObserver {
public:
    /// The ledger of the book `doc` (which outlives the page).
    LedgerPage(wxWindow* parent, document::COrvaDoc& doc);
    ~LedgerPage() override;

    /// Rebuilds the rows and repaints the list (the main frame's refresh).
    void UpdateLedger();
    void RebuildRows();
    void SetupColumns();

    /// The view buttons, Deposit and Withdraw, and "All Activity".
    void ShowView(int view);
    void Deposit();
    void Withdraw();
    void AllActivity();
    /// A click on the header column at `column` (as shown): sorts the rows.
    void SortByColumn(int column);
    /// Toggles the "All Activity" button (Ctrl with a right click on a view button).
    void ToggleAllActivity();

    // Commands on the selected rows.
    void EditSelected();
    void DeleteSelected();
    void ClosePositionOfSelected();
    void ExerciseSelected();
    /// The Delete key.
    void DeleteKey();
    /// A click and a double-click on a row.
    void RowClicked(long row);
    void RowDoubleClicked(long row);

    // DocObserver
    void OnDocUpdate(int hint, void* argument) override;

    int View() const { return view_; }
    int SortColumn() const { return sortColumn_; }
    int SortDirection() const { return sortDirection_; }
    const std::vector<LedgerItem>& Rows() const { return rows_; }
    ExtendedListCtrl* List() const { return list_; }
    wxButton* AllActivityButton() const { return allActivity_; }
    /// A cell's text as the list shows it (row, column id).
    std::wstring CellText(long row, int column);

private:
    void OnRightClick(wxListEvent& event);
    void OnFilterChanged(int filter);
    void MarkViewButtons();
    std::vector<long> SelectedRows() const;
    trading::OrvaAccount* Account();

    document::COrvaDoc& doc_;
    DocLedgerSource source_;
    int sortColumn_ = 0;
    int sortDirection_ = 0;
    int filter_ = 0;
    int view_ = kOpenPositions;
    std::vector<LedgerItem> rows_;
    ExtendedListCtrl* list_ = nullptr;
    wxToggleButton* viewButtons_[3] = {nullptr, nullptr, nullptr};
    wxToggleButton* deposit_ = nullptr;
    wxToggleButton* withdraw_ = nullptr;
    wxButton* allActivity_ = nullptr;
    bool rebuilding_ = false;  ///< selections made by the rebuild are not the user's clicks
};

}  // namespace orva::panel
