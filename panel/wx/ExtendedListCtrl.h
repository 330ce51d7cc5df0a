#pragma once
// The program's extended list control: a virtual report list whose columns
// come from a column table (ListColumnDef) with the user's choice of shown
// columns and widths kept under the list's name in the settings store, a row
// table for lists whose rows the user chooses, a header that marks the sort
// column, and a header menu (right click) with "Column Setup" and the three
// filters. After a change it notifies its parent, as the registered messages
// "UWM_ELC_HEADER_CHANGED", "UWM_ELC_ROWS_CHANGED" and
// "UWM_ELC_FILTER_CHANGED" do: the events below, posted to the parent (the
// filter's number 0 to 2 in the event's int). Ctrl+A selects every row and
// Ctrl+C copies the selected rows as tab-separated text.
#include <wx/event.h>
#include <wx/listctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panel/ListChoices.h"

class wxMenu;

namespace orva::panel {

wxDECLARE_EVENT(EVT_ELC_HEADER_CHANGED, wxCommandEvent);
wxDECLARE_EVENT(EVT_ELC_ROWS_CHANGED, wxCommandEvent);
wxDECLARE_EVENT(EVT_ELC_FILTER_CHANGED, wxCommandEvent);

class ExtendedListCtrl : public wxListCtrl {
public:
    ExtendedListCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, long style = wxLC_REPORT | wxLC_VIRTUAL);

    /// The list's title, registry name, column table and header-menu flag;
    /// nothing happens when the name or the table is empty. The columns are
    /// rebuilt with the stored choices applied.
    void SetListInfo(const std::wstring& title, const std::string& listName, std::vector<ListColumnDef> columns,
                     bool headerMenu);
    /// The row table for the row chooser (the columns stay); nothing for an
    /// empty name or table.
    void SetRowInfo(const std::string& listName, std::vector<ListRowDef> rows, bool option, const std::wstring& title);
    /// Rebuilds the columns from the table and the stored choices.
    void LoadColumnSetup();
    /// Stored column choices that do not hold one entry per column of the
    /// table, and stored row choices longer than the row table, are ignored
    /// (set before SetListInfo and SetRowInfo).
    void SetExactFit(bool exact) { exactFit_ = exact; }
    /// Forgets the stored widths: the next rebuild uses the table's.
    void DeleteColumnWidths();

    const std::vector<ListColumnDef>& Columns() const { return columns_; }
    const std::vector<ListRowDef>& Rows() const { return rows_; }
    /// The data id of a column as shown (its sub-item number); -1 out of range.
    int ColumnDataId(int column) const;

    /// The cell texts, by row and the column's data id.
    void SetCellText(std::function<wxString(long row, int dataId)> cellText) { cellText_ = std::move(cellText); }
    /// The image of a row in the small image list (-1: none).
    void SetRowImage(std::function<int(long row)> rowImage) { rowImage_ = std::move(rowImage); }
    int OnGetItemImage(long item) const override { return rowImage_ ? rowImage_(item) : -1; }
    /// The look of a row (colours, font); null: the list's own. The toolkit's
    /// virtual list draws a look per row, not per cell.
    void SetRowLook(std::function<wxItemAttr*(long row)> look) { rowLook_ = std::move(look); }
    wxItemAttr* OnGetItemAttr(long item) const override { return rowLook_ ? rowLook_(item) : nullptr; }
    wxString OnGetItemText(long item, long column) const override;

    /// Marks a shown column as the sort column (-1 none), its header's arrow
    /// pointing up when the rows are ascending and down when descending.
    void SetSortColumn(int column, bool ascending = true);

    /// The header menu as built for a right click on the header.
    std::unique_ptr<wxMenu> BuildHeaderMenu() const;
    /// Runs a header command: the choosers open their dialogs; filters notify the parent.
    void RunHeaderCommand(HeaderCommand command);
    /// The column chooser's result: the shown flag of every table entry. On a
    /// change the choice is stored, the columns rebuilt and the parent told.
    bool ApplyColumnChoice(const std::vector<bool>& shown);
    /// The row chooser's result, stored and told the same way.
    bool ApplyRowChoice(const std::vector<bool>& shown);

    void SelectAll();
    /// The selected rows as the clipboard gets them (the shown columns' texts).
    std::wstring SelectionText() const;
    bool CopySelection();

private:
    void Notify(const wxEventType& type, int value);
    void OnHeaderRightClick(wxListEvent& event);
    void OnColumnDragged(wxListEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void RunColumnChooser();
    void RunRowChooser();

    std::wstring title_;
    std::string listName_;
    std::vector<ListColumnDef> table_;    ///< as the owner gave it
    std::vector<ListColumnDef> columns_;  ///< with the stored choices
    std::vector<int> shownIds_;           ///< data id of each shown column, in order
    bool headerMenu_ = false;
    bool exactFit_ = false;
    std::string rowListName_;
    std::vector<ListRowDef> rows_;
    std::wstring rowTitle_;
    int sortColumn_ = -1;
    std::function<wxString(long, int)> cellText_;
    std::function<int(long)> rowImage_;
    std::function<wxItemAttr*(long)> rowLook_;
};

}  // namespace orva::panel
