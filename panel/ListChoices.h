#pragma once
// The column and row tables of the program's extended list controls, and the
// user's choices of them kept in the settings store: per list name, the shown
// flags ("<name>_SHOW_COLUMNS", one byte per column) and the widths
// ("<name>_COLUMN_WIDTHS", one 32-bit int per column) under
// "User Profile\ExtListCtrl", and the shown rows ("<name>_SHOW_ROWS", one
// byte per row) under "User Profile\RowChooser". A stored value longer than
// the table has entries for columns the list does not have: those are
// ignored and the rest applied; a shorter one leaves the remaining columns at
// their table defaults.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orva::panel {

/// One column: its data id (the sub-item number), display position, width in
/// pixels, alignment (0 left, 1 centred, 2 right), shown flag, heading and
/// description (the tooltip), and a spare int.
struct ListColumnDef {
    int id = 0;
    int position = 0;
    int width = 0;
    int align = 0;
    bool shown = true;
    std::wstring heading;
    std::wstring description;
    int spare = -1;
};

struct ListRowDef {
    int id = 0;
    bool shown = true;
    std::wstring label;
    std::wstring description;
};

inline constexpr const char* kExtListCtrlKey = "Software\\Velmor Software\\QVN5\\User Profile\\ExtListCtrl";
inline constexpr const char* kRowChooserKey = "Software\\Velmor Software\\QVN5\\User Profile\\RowChooser";
/// Stored widths are kept within 0 and this many pixels.
inline constexpr int kMaxStoredColumnWidth = 4000;

/// The table with the stored shown flags and widths of the list applied.
/// With `exactFit`, a stored value that does not hold exactly one entry per
/// column of the table (the state of another column set) is ignored.
std::vector<ListColumnDef> LoadColumnSetup(std::string_view listName, std::vector<ListColumnDef> columns,
                                           bool exactFit = false);
/// Stores the shown flags and widths of every column; false when the store refused.
bool SaveColumnSetup(std::string_view listName, const std::vector<ListColumnDef>& columns);
/// Forgets the stored widths, so the next rebuild uses the table's.
bool DeleteColumnWidths(std::string_view listName);

/// The rows with the stored shown flags applied. With `longerIgnored`, a
/// stored value with more entries than the table has rows is not applied
/// (it belongs to another row set); a shorter one sets the first rows.
std::vector<ListRowDef> LoadRowSetup(std::string_view listName, std::vector<ListRowDef> rows,
                                     bool longerIgnored = false);
/// Stores the shown flags of every row, the first always as shown.
bool SaveRowSetup(std::string_view listName, const std::vector<ListRowDef>& rows);

/// The columns to insert, in display position order (the shown ones only).
std::vector<ListColumnDef> ShownColumnsInOrder(const std::vector<ListColumnDef>& columns);

/// Applies the shown flags a chooser returned (one per entry; missing ones
/// stay); true when any flag changed. The first row of a row table is
/// always shown (`keepFirst`).
bool ApplyShownFlags(std::vector<ListColumnDef>& columns, const std::vector<bool>& shown);
bool ApplyShownFlags(std::vector<ListRowDef>& rows, const std::vector<bool>& shown, bool keepFirst = true);

/// The header menu of a list: "Column Setup", "Row Setup" when the list has
/// a row table, a separator and the three filters, the one of the stored
/// filter value (program value 176) checked.
enum class HeaderCommand { None, ColumnSetup, RowSetup, FilterAll, FilterCurrentChart, FilterCurrentBase };
struct HeaderMenuItem {
    HeaderCommand command;  ///< None for the separator
    std::wstring text;
    bool checked = false;
};
std::vector<HeaderMenuItem> HeaderMenuItems(bool hasRowTable);
/// The filter number (0 to 2) that a filter command posts; -1 for the other commands.
int FilterOf(HeaderCommand command);

}  // namespace orva::panel
