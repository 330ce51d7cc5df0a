/*
 * Shows rows of text in a read-only wxGrid and copies the selected ones. The texts live in a table
 * object that the grid reads on demand, while the grid keeps its own row and column counts. So
 * each replacement of the table's vectors is followed by messages for what was removed and what
 * was added, and a change to the vectors without them would leave the grid with stale counts.
 */
#include "panel/wx/GridCtrl.h"

#include <algorithm>

#include "panel/wx/ListKeys.h"

namespace orva::panel {

/// The rows and headings the grid shows; it never changes them.
class GridCtrl::Table : public wxGridTableBase {
public:
    int GetNumberRows() override { return static_cast<int>(rows.size()); }
    int GetNumberCols() override { return static_cast<int>(columns.size()); }
    wxString GetValue(int row, int col) override {
        if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= rows.size()) return {};
        const TextRow& r = rows[static_cast<std::size_t>(row)];
        // A row may have fewer cells than there are columns: with two columns and a row of one
        // text, column 1 reads as empty.
        return static_cast<std::size_t>(col) < r.size() ? wxString(r[static_cast<std::size_t>(col)]) : wxString();
    }
    void SetValue(int, int, const wxString&) override {}
    wxString GetColLabelValue(int col) override {
        if (col < 0 || static_cast<std::size_t>(col) >= columns.size()) return {};
        return wxString(columns[static_cast<std::size_t>(col)].heading);
    }

    std::vector<GridColumn> columns;
    std::vector<TextRow> rows;
};

GridCtrl::GridCtrl(wxWindow* parent, wxWindowID id) : wxGrid(parent, id) {
    table_ = new Table;
    // Passing true gives the table to the grid, which deletes it; table_ is only a borrowed
    // pointer.
    SetTable(table_, true, wxGridSelectRows);
    EnableEditing(false);
    SetRowLabelSize(0);
    EnableDragGridSize(false);
    Bind(wxEVT_KEY_DOWN, &GridCtrl::OnKeyDown, this);
}

GridCtrl::~GridCtrl() = default;

void GridCtrl::SetColumns(std::vector<GridColumn> columns) {
    BeginBatch();
    // The rows go first, while the old columns still stand. Batches nest, so the repaint waits for
    // the outer EndBatch.
    SetRows({});
    // The old count must be taken before the move, as the removal message needs it: going from 4
    // columns to 2 reports 4 deleted, then 2 appended.
    const int before = static_cast<int>(table_->columns.size());
    table_->columns = std::move(columns);
    if (before > 0) {
        wxGridTableMessage gone(table_, wxGRIDTABLE_NOTIFY_COLS_DELETED, 0, before);
        ProcessTableMessage(gone);
    }
    if (!table_->columns.empty()) {
        wxGridTableMessage added(table_, wxGRIDTABLE_NOTIFY_COLS_APPENDED, static_cast<int>(table_->columns.size()));
        ProcessTableMessage(added);
    }
    for (std::size_t c = 0; c < table_->columns.size(); ++c) {
        const GridColumn& col = table_->columns[c];
        SetColSize(static_cast<int>(c), FromDIP(col.width));
        auto* attr = new wxGridCellAttr;
        // Values other than 1 and 2 align left.
        attr->SetAlignment(col.align == 1 ? wxALIGN_CENTRE : col.align == 2 ? wxALIGN_RIGHT : wxALIGN_LEFT,
                           wxALIGN_CENTRE);
        // SetColAttr takes over the reference to the new attribute, so it is not released here.
        SetColAttr(static_cast<int>(c), attr);
    }
    EndBatch();
}

void GridCtrl::SetRows(std::vector<TextRow> rows) {
    // The grid is told of the rows that went and came; the columns and their
    // widths stay.
    BeginBatch();
    const int before = static_cast<int>(table_->rows.size());
    table_->rows = std::move(rows);
    if (before > 0) {
        wxGridTableMessage gone(table_, wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, before);
        ProcessTableMessage(gone);
    }
    if (!table_->rows.empty()) {
        wxGridTableMessage added(table_, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(table_->rows.size()));
        ProcessTableMessage(added);
    }
    EndBatch();
    ForceRefresh();
}

const std::vector<TextRow>& GridCtrl::Rows() const { return table_->rows; }

std::wstring GridCtrl::SelectionText() const {
    wxArrayInt selected = GetSelectedRows();
    std::vector<long> rows(selected.begin(), selected.end());
    // The grid need not report selected rows in order; sorting makes the copy follow the grid, so
    // picking row 2 and then row 0 gives 0, 2.
    std::sort(rows.begin(), rows.end());
    return RowsAsText(table_->rows, rows);
}

bool GridCtrl::CopySelection() { return PutTextOnClipboard(SelectionText()); }

void GridCtrl::OnKeyDown(wxKeyEvent& event) {
    // A key the helper does not handle is skipped, so the grid's own navigation keeps working.
    if (!HandleSelectCopyKeys(event, [this] { SelectAll(); }, [this] { CopySelection(); })) event.Skip();
}

}  // namespace orva::panel
