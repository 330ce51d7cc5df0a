/*
 * Gives a report list a stored column setup, a stored row setup and a header menu. SetListInfo
 * keeps the caller's column table; LoadColumnSetup combines it with the list's name to rebuild the
 * shown columns, and choices and dragged widths are saved under that name. Cell text is asked for
 * by column id, so the owner need not know the order on screen. Choices are reported to the parent
 * by queued events, which leaves the filtering and the change of rows to the receiver.
 */
#include "panel/wx/ExtendedListCtrl.h"

#include <wx/choicdlg.h>
#include <wx/menu.h>

#include "panel/RowsText.h"
#include "panel/wx/ListKeys.h"

namespace orva::panel {

wxDEFINE_EVENT(EVT_ELC_HEADER_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_ELC_ROWS_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_ELC_FILTER_CHANGED, wxCommandEvent);

namespace {

/// Menu ids of the header commands.
constexpr int kFirstHeaderId = wxID_HIGHEST + 700;
// The id is the base plus the command's value, so the constructor's bindings and the items of
// BuildHeaderMenu agree.
int MenuId(HeaderCommand c) { return kFirstHeaderId + static_cast<int>(c); }

// Any value other than 1 and 2 aligns left.
wxListColumnFormat FormatOf(int align) {
    if (align == 1) return wxLIST_FORMAT_CENTRE;
    if (align == 2) return wxLIST_FORMAT_RIGHT;
    return wxLIST_FORMAT_LEFT;
}

}  // namespace

ExtendedListCtrl::ExtendedListCtrl(wxWindow* parent, wxWindowID id, long style)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style | wxLC_REPORT) {
    Bind(wxEVT_LIST_COL_RIGHT_CLICK, &ExtendedListCtrl::OnHeaderRightClick, this);
    Bind(wxEVT_LIST_COL_END_DRAG, &ExtendedListCtrl::OnColumnDragged, this);
    Bind(wxEVT_KEY_DOWN, &ExtendedListCtrl::OnKeyDown, this);
    // A popup menu sends its command to the window that shows it, so binding once here serves each
    // menu built later.
    for (HeaderCommand c : {HeaderCommand::ColumnSetup, HeaderCommand::RowSetup, HeaderCommand::FilterAll,
                            HeaderCommand::FilterCurrentChart, HeaderCommand::FilterCurrentBase})
        Bind(wxEVT_MENU, [this, c](wxCommandEvent&) { RunHeaderCommand(c); }, MenuId(c));
}

void ExtendedListCtrl::SetListInfo(const std::wstring& title, const std::string& listName,
                                   std::vector<ListColumnDef> columns, bool headerMenu) {
    // Without a name or columns the earlier setup stays whole, since nothing has been assigned
    // yet.
    if (listName.empty() || columns.empty()) return;
    title_ = title;
    listName_ = listName;
    table_ = std::move(columns);
    headerMenu_ = headerMenu;
    LoadColumnSetup();
}

void ExtendedListCtrl::SetRowInfo(const std::string& listName, std::vector<ListRowDef> rows, bool,
                                  const std::wstring& title) {
    if (listName.empty() || rows.empty()) return;
    rowListName_ = listName;
    rows_ = LoadRowSetup(listName, std::move(rows), exactFit_);
    rowTitle_ = title;
}

void ExtendedListCtrl::LoadColumnSetup() {
    // Starts from the caller's table_ and not from columns_, so repeated loads do not build on
    // each other.
    columns_ = panel::LoadColumnSetup(listName_, table_, exactFit_);
    DeleteAllColumns();
    // Entry i is the id of screen column i, so this list must be rebuilt together with the
    // columns. With ids 4 and 7 shown in that order, ColumnDataId(1) gives 7.
    shownIds_.clear();
    for (const ListColumnDef& c : ShownColumnsInOrder(columns_)) {
        AppendColumn(wxString(c.heading), FormatOf(c.align), FromDIP(c.width));
        shownIds_.push_back(c.id);
    }
    // Fewer columns may be shown now: a sort column of 3 with 3 columns left is past the end and
    // becomes -1, unsorted.
    if (sortColumn_ >= GetColumnCount()) sortColumn_ = -1;
    Refresh();
}

void ExtendedListCtrl::DeleteColumnWidths() { panel::DeleteColumnWidths(listName_); }

int ExtendedListCtrl::ColumnDataId(int column) const {
    if (column < 0 || static_cast<std::size_t>(column) >= shownIds_.size()) return -1;
    return shownIds_[static_cast<std::size_t>(column)];
}

wxString ExtendedListCtrl::OnGetItemText(long item, long column) const {
    const int id = ColumnDataId(static_cast<int>(column));
    // Until the owner has set the callback, and for a column without an id, the cell is empty.
    return cellText_ && id >= 0 ? cellText_(item, id) : wxString();
}

void ExtendedListCtrl::SetSortColumn(int column, bool ascending) {
    // A column out of range means unsorted. Only the header's mark changes here; the rows are not
    // sorted.
    sortColumn_ = column >= 0 && column < GetColumnCount() ? column : -1;
    if (sortColumn_ >= 0) ShowSortIndicator(sortColumn_, ascending);
    else RemoveSortIndicator();
}

std::unique_ptr<wxMenu> ExtendedListCtrl::BuildHeaderMenu() const {
    auto menu = std::make_unique<wxMenu>();
    for (const HeaderMenuItem& item : HeaderMenuItems(!rows_.empty())) {
        if (item.command == HeaderCommand::None) {
            menu->AppendSeparator();
            continue;
        }
        // A filter number of 0 or more makes the command a check item; the others are plain items.
        if (FilterOf(item.command) >= 0) {
            menu->AppendCheckItem(MenuId(item.command), wxString(item.text))->Check(item.checked);
        } else {
            menu->Append(MenuId(item.command), wxString(item.text));
        }
    }
    return menu;
}

void ExtendedListCtrl::OnHeaderRightClick(wxListEvent& event) {
    if (listName_.empty() || table_.empty() || !headerMenu_) {
        event.Skip();
        return;
    }
    const std::unique_ptr<wxMenu> menu = BuildHeaderMenu();
    // PopupMenu returns after the menu has closed, so the menu can be freed at the end of this
    // function.
    PopupMenu(menu.get());
}

void ExtendedListCtrl::RunHeaderCommand(HeaderCommand command) {
    switch (command) {
        case HeaderCommand::ColumnSetup: RunColumnChooser(); return;
        case HeaderCommand::RowSetup: RunRowChooser(); return;
        default: break;
    }
    const int filter = FilterOf(command);
    if (filter >= 0) Notify(EVT_ELC_FILTER_CHANGED, filter);
}

void ExtendedListCtrl::Notify(const wxEventType& type, int value) {
    wxWindow* parent = GetParent();
    if (!parent) return;
    auto* event = new wxCommandEvent(type, GetId());
    event->SetEventObject(this);
    event->SetInt(value);
    // Queued rather than processed at once, so the parent's handler runs after the current one has
    // returned and may rebuild the list. The queue takes ownership of the event.
    wxQueueEvent(parent->GetEventHandler(), event);
}

void ExtendedListCtrl::RunColumnChooser() {
    if (columns_.empty()) return;
    wxArrayString names;
    wxArrayInt selected;
    // Hidden columns are listed too, so a position in the dialog is also the index into columns_.
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        names.Add(wxString(columns_[i].heading));
        if (columns_[i].shown) selected.Add(static_cast<int>(i));
    }
    wxMultiChoiceDialog dialog(this, "Choose the columns to show", title_.empty() ? wxString("Column Setup") : wxString(title_),
                               names);
    dialog.SetSelections(selected);
    if (dialog.ShowModal() != wxID_OK) return;
    std::vector<bool> shown(columns_.size(), false);
    for (int i : dialog.GetSelections()) shown[static_cast<std::size_t>(i)] = true;
    ApplyColumnChoice(shown);
}

bool ExtendedListCtrl::ApplyColumnChoice(const std::vector<bool>& shown) {
    // The flags go into a copy, so a refusal leaves columns_ unchanged. Saving must come before
    // LoadColumnSetup, which loads the setup again under the same name.
    std::vector<ListColumnDef> chosen = columns_;
    if (!ApplyShownFlags(chosen, shown)) return false;
    SaveColumnSetup(listName_, chosen);
    LoadColumnSetup();
    Notify(EVT_ELC_HEADER_CHANGED, 0);
    return true;
}

void ExtendedListCtrl::RunRowChooser() {
    if (rows_.empty()) return;
    wxArrayString names;
    wxArrayInt selected;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        names.Add(wxString(rows_[i].label));
        if (rows_[i].shown) selected.Add(static_cast<int>(i));
    }
    wxMultiChoiceDialog dialog(this, "Choose the rows to show", rowTitle_.empty() ? wxString("Row Setup") : wxString(rowTitle_),
                               names);
    dialog.SetSelections(selected);
    if (dialog.ShowModal() != wxID_OK) return;
    std::vector<bool> shown(rows_.size(), false);
    for (int i : dialog.GetSelections()) shown[static_cast<std::size_t>(i)] = true;
    ApplyRowChoice(shown);
}

bool ExtendedListCtrl::ApplyRowChoice(const std::vector<bool>& shown) {
    // Here the flags go straight into rows_ and nothing is loaded again; a refusal neither saves
    // nor notifies.
    if (!ApplyShownFlags(rows_, shown)) return false;
    SaveRowSetup(rowListName_, rows_);
    Notify(EVT_ELC_ROWS_CHANGED, 0);
    return true;
}

void ExtendedListCtrl::OnColumnDragged(wxListEvent& event) {
    event.Skip();
    // The user's width is kept for the next start.
    const int id = ColumnDataId(event.GetColumn());
    if (id < 0) return;
    // Undoes the FromDIP of LoadColumnSetup: at 150 percent scaling, 120 pixels are kept as 80.
    const int width = ToDIP(GetColumnWidth(event.GetColumn()));
    for (ListColumnDef& c : columns_)
        if (c.id == id) c.width = width;
    SaveColumnSetup(listName_, columns_);
}

void ExtendedListCtrl::SelectAll() {
    for (long i = 0; i < GetItemCount(); ++i) SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

std::wstring ExtendedListCtrl::SelectionText() const {
    std::vector<TextRow> rows;
    std::vector<long> picked;
    for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        TextRow row;
        for (int c = 0; c < GetColumnCount(); ++c) row.push_back(OnGetItemText(i, c).ToStdWstring());
        // `rows` holds only the selected rows, so their positions are counted anew: list rows 5
        // and 9 become 0 and 1.
        picked.push_back(static_cast<long>(rows.size()));
        rows.push_back(std::move(row));
    }
    return RowsAsText(rows, picked);
}

bool ExtendedListCtrl::CopySelection() { return PutTextOnClipboard(SelectionText()); }

void ExtendedListCtrl::OnKeyDown(wxKeyEvent& event) {
    if (!HandleSelectCopyKeys(event, [this] { SelectAll(); }, [this] { CopySelection(); })) event.Skip();
}

}  // namespace orva::panel
