#pragma once
// The Data tab: the bars of the active book's current chart, newest first,
// in a grid whose columns are the bar number and every visible data set's
// columns (dates, prices, the indicators the chart shows). A bar's prices,
// volume and open interest are corrected in place and saved to the
// contract's data file on Save; Add Data types a day by hand; the radio
// pair switches the symbol's prices between decimal and fractional; Export
// writes the columns as comma-separated text.
#include <wx/panel.h>

#include <filesystem>
#include <memory>
#include <string>

#include "marketdata/ContractKey.h"
#include "panel/AddDayOfData.h"
#include "panel/ControlPanelModel.h"
#include "panel/DataSetInfo.h"

class wxButton;
class wxBitmapButton;
class wxGrid;
class wxGridEvent;
class wxStaticText;
class wxToggleButton;

namespace orva::panel {

class DataPage : public wxPanel, public PanelTab {
public:
    explicit DataPage(wxWindow* parent);

    void OnPanelAction(TabAction action, int hint, void* argument) override;
    /// Takes the active book's current chart; rebuilds the grid when its
    /// contract changed or the page is not up to date.
    void RefreshData(bool clearUpToDate = false);
    /// Lays out the buttons and rebuilds the grid.
    void FillGrid();
    /// A finished edit of a cell: row 1 (the newest bar) to n, column 1 on
    /// (grid column 0 is the row labels' bar number); the grid's notification
    /// and the test drive call it.
    void EndEdit(int row, int column);
    /// Save: asks to confirm, then writes the chart's bars; a failed write says so.
    /// `confirmed` answers the question without asking (null: ask).
    void Save(const bool* confirmed = nullptr);
    void Reload();
    void ChoosePriceForm(bool fractional);
    /// Runs the Add Data loop with these hooks, then redraws and reloads the chart.
    void AddData(const AddDataLoopHooks& hooks);
    /// The column setup's answer: the groups of `types` first in that order,
    /// those of `hidden` not shown; each group's place is stored under its
    /// type and the grid rebuilt. False when the store refused a place.
    bool ApplyColumnChoice(const std::vector<int>& types, const std::vector<int>& hidden);
    /// Writes the grid's columns as comma-separated text; empty on success, else why not.
    std::string ExportTo(const std::filesystem::path& file);

    wxGrid* Grid() const { return grid_; }
    wxStaticText* Title() const { return title_; }
    wxButton* AddDataButton() const { return addData_; }
    const DataSetInfoArray& Sets() const { return *sets_; }

private:
    void OnCellChanged(wxGridEvent& event);
    void OnAddDataButton();
    void OnExportButton();
    void OnCustomize();
    void SetupColumns();
    void ShowButtons(bool chart, bool spread);

    wxBitmapButton* save_ = nullptr;
    wxBitmapButton* reload_ = nullptr;
    wxToggleButton* decimal_ = nullptr;
    wxToggleButton* fractional_ = nullptr;
    wxButton* addData_ = nullptr;
    wxButton* export_ = nullptr;
    wxButton* customize_ = nullptr;
    wxStaticText* title_ = nullptr;
    wxGrid* grid_ = nullptr;
    std::unique_ptr<DataSetInfoArray> sets_;
    bool upToDate_ = false;
    marketdata::ContractKey shown_;
};

}  // namespace orva::panel
