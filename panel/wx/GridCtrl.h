#pragma once
// The program's read-only grid (the account statistics and other tables of
// figures): a wxGrid over rows of cell texts with column headings and
// widths, rows selected whole; Ctrl+A selects every row and Ctrl+C copies
// the selected rows as tab-separated text.
#include <wx/grid.h>

#include <string>
#include <vector>

#include "panel/RowsText.h"

namespace orva::panel {

struct GridColumn {
    std::wstring heading;
    int width = 80;  ///< pixels at 96 dots per inch
    int align = 0;   ///< 0 left, 1 centred, 2 right
};

class GridCtrl : public wxGrid {
public:
    GridCtrl(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~GridCtrl() override;

    /// Sets the columns; the rows are emptied.
    void SetColumns(std::vector<GridColumn> columns);
    /// Replaces the rows (each row's cells in column order; missing cells are empty).
    void SetRows(std::vector<TextRow> rows);
    const std::vector<TextRow>& Rows() const;

    /// The selected rows as the clipboard gets them; empty when none is selected.
    std::wstring SelectionText() const;
    bool CopySelection();

private:
    class Table;
    void OnKeyDown(wxKeyEvent& event);
    Table* table_ = nullptr;  ///< owned by the grid
};

}  // namespace orva::panel
