#pragma once
// The "Trade Log" dialog: the account's order activity between two dates in
// a grid, a contract filter, the result line with its details, Print and
// Save (tab- or comma-separated text). The rows and texts come from the core
// TradeLog; the account is only read.
#include <wx/dialog.h>

#include <filesystem>
#include <string>
#include <vector>

#include "panel/TradeLog.h"

class wxButton;
class wxChoice;
class wxDatePickerCtrl;
class wxGrid;
class wxStaticText;

namespace orva::trading {
class OrvaAccount;
}

namespace orva::panel {

class TradeLogDialog : public wxDialog {
public:
    /// The dialog's window name, by which a test of the program finds it.
    static constexpr const char* kWindowName = "tradeLogDialog";

    /// The report of `account` (which outlives the dialog) of the book titled `bookTitle`.
    TradeLogDialog(wxWindow* parent, trading::OrvaAccount& account, std::wstring bookTitle);

    /// Rebuilds the grid for the range and the filter.
    void BuildReport();
    /// Rebuilds the filter list, keeping the selected contract when it is still listed.
    void FillFilterList();
    /// The range the pickers show.
    void SetRange(const TradeLogRange& range);
    const TradeLogRange& Range() const { return range_; }
    /// Selects a filter item by its text; false when the list has none.
    bool SelectFilter(const std::wstring& text);
    /// Save: asks for a file, then writes it (SaveTo).
    void SaveReport();
    /// Writes the report to `file` in the form its extension asks for; on
    /// success the file's folder is remembered for the next save. Empty on
    /// success, else the message shown.
    std::string SaveTo(const std::filesystem::path& file);

    const TradeLogReport& Report() const { return report_; }
    wxGrid* Grid() const { return grid_; }
    wxChoice* Filter() const { return filter_; }
    wxStaticText* Status() const { return status_; }
    const TradeLogResult& Result() const { return result_; }

private:
    void ShowResult();
    void FitColumns();
    void DatesChanged();

    trading::OrvaAccount& account_;
    std::wstring bookTitle_;
    TradeLogRange range_;
    TradeLogReport report_;
    TradeLogResult result_;
    std::vector<std::wstring> filterItems_;
    wxDatePickerCtrl* from_ = nullptr;
    wxDatePickerCtrl* to_ = nullptr;
    wxChoice* filter_ = nullptr;
    wxButton* info_ = nullptr;
    wxStaticText* status_ = nullptr;
    wxGrid* grid_ = nullptr;
};

}  // namespace orva::panel
