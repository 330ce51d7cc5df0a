/*
 * Shows the active chart's bars in a grid and carries edits, saving, price form, added days and
 * column choice back to the chart. Operations on the chart look up the active one anew each time
 * and do nothing when there is none. FillGrid rebuilds the grid: SetupColumns makes the column
 * sets, then each cell's text is asked for. RefreshData skips this while upToDate_ is set and
 * shown_ matches the chart's contract, so an operation that needs a rebuild clears the flag and
 * calls FillGrid. The panel's data functions count rows and columns from 1, the grid from 0.
 */
#include "panel/wx/DataPage.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/rearrangectrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <algorithm>

#include "chart/OrvaChart.h"
#include "document/ActiveDocument.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "indicators/IndicatorIds.h"
#include "panel/wx/AddDataDialog.h"
#include "platform/AtomicFile.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"

namespace orva::panel {

namespace {

// Either the chart type or the chart's own spread flag is enough. A spread gets read-only cells
// and no button but Customize.
bool IsSpreadChart(const chart::OrvaChart& chart) {
    return chart.GetChartType() == chart::chart_type::kSpread || chart.IsSpread();
}

// Takes UTF-8, since the error texts of the save, price form and add data functions arrive as
// narrow strings, and widens it for the message box.
void Warn(const std::string& text, const wchar_t* caption) {
    platform::ShowMessageBox(platform::Utf8ToWide(text), caption, platform::kMbOk | platform::kMbIconWarning);
}

constexpr int kConfirmDatabaseChanges = 2;  // the book's question "Confirm Database Changes"

}  // namespace

// The controls are child windows of the page and are destroyed with it, so the raw pointers kept
// here are not deleted.
DataPage::DataPage(wxWindow* parent) : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "DataPage") {
    const wxSize icon = FromDIP(wxSize(16, 16));
    save_ = new wxBitmapButton(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_FILE_SAVE, wxART_BUTTON, icon),
                               wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, "DataSave");
    save_->SetToolTip("Save data changes");
    reload_ = new wxBitmapButton(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_REDO, wxART_BUTTON, icon),
                                 wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, "DataReload");
    reload_->SetToolTip("Reload data from disk");
    // The price-form buttons are as wide as their labels need.
    decimal_ = new wxToggleButton(this, wxID_ANY, ".5", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                                  wxDefaultValidator, "DataDecimal");
    decimal_->SetToolTip("O/H/L/C as decimal values");
    fractional_ = new wxToggleButton(this, wxID_ANY, "1/2", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                                     wxDefaultValidator, "DataFractional");
    fractional_->SetToolTip("O/H/L/C as fractional values");
    addData_ = new wxButton(this, wxID_ANY, "Add Data", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            "DataAddData");
    addData_->SetToolTip("Add a day of data...");
    export_ = new wxButton(this, wxID_ANY, "Export", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                           "DataExport");
    export_->SetToolTip("Export Data");
    customize_ = new wxButton(this, wxID_ANY, "Customize", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              "DataCustomize");
    customize_->SetToolTip("Customize the data columns...");
    title_ = new wxStaticText(this, wxID_ANY, "No Open Charts.", wxDefaultPosition, wxDefaultSize,
                              wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE, "DataTitle");
    grid_ = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxWANTS_CHARS, "DataGrid");
    // No rows and one column to begin with; SetupColumns replaces the column once a chart is
    // shown.
    grid_->CreateGrid(0, 1);
    grid_->SetDefaultCellBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // The bar numbers are the row labels and "Day" the corner: they stay in
    // place while the columns scroll.
    grid_->SetCornerLabelValue("Day");
    grid_->SetRowLabelAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    grid_->SetColLabelAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    grid_->DisableDragRowSize();
    grid_->SetDefaultCellAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* w : std::initializer_list<wxWindow*>{save_, reload_, decimal_, fractional_, addData_, export_,
                                                        customize_})
        buttons->Add(w, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, FromDIP(2));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(buttons, 0, wxLEFT | wxTOP, FromDIP(2));
    sizer->Add(title_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(2));
    sizer->Add(grid_, 1, wxEXPAND | wxALL, FromDIP(2));
    SetSizer(sizer);

    grid_->Bind(wxEVT_GRID_CELL_CHANGED, &DataPage::OnCellChanged, this);
    save_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Save(); });
    reload_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Reload(); });
    decimal_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { ChoosePriceForm(false); });
    fractional_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { ChoosePriceForm(true); });
    addData_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddDataButton(); });
    export_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExportButton(); });
    customize_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCustomize(); });
    // Until a chart is shown only Save and Reload are there.
    addData_->Hide();
    decimal_->Hide();
    fractional_->Hide();
    customize_->Hide();
    export_->Hide();
    // Sets() dereferences this pointer, so it must hold an array even before a chart is shown.
    sets_ = std::make_unique<DataSetInfoArray>();
}

void DataPage::OnPanelAction(TabAction action, int, void*) {
    if (action == TabAction::Shown) RefreshData();
    // Clearing the flag makes a refresh rebuild the grid even when the contract is the same.
    if (action == TabAction::Refresh) RefreshData(true);
}

void DataPage::RefreshData(bool clearUpToDate) {
    if (clearUpToDate) upToDate_ = false;
    chart::OrvaChart* chart = document::ActiveChartObject();
    // Without a chart this shortcut does not apply, and FillGrid runs to clear the rows. Only the
    // last key is kept, so going from contract A to B and back to A rebuilds both times.
    if (chart && chart->GetContractKey() == shown_ && upToDate_) return;
    if (chart) shown_ = chart->GetContractKey();
    upToDate_ = false;
    FillGrid();
}

// With (true, true) only Customize is left; with (false, false) all seven buttons are hidden. The
// caller must run Layout afterwards, since showing or hiding a window does not move its
// neighbours.
void DataPage::ShowButtons(bool chart, bool spread) {
    save_->Show(chart && !spread);
    reload_->Show(chart && !spread);
    decimal_->Show(chart && !spread);
    fractional_->Show(chart && !spread);
    addData_->Show(chart && !spread);
    export_->Show(chart && !spread);
    customize_->Show(chart);
}

void DataPage::SetupColumns() {
    chart::OrvaChart* chart = document::ActiveChartObject();
    try {
        // A failure while the sets are built is logged and a default array takes their place, so
        // the headers below can still be made and the page is drawn.
        sets_ = chart ? std::make_unique<DataSetInfoArray>(*chart) : std::make_unique<DataSetInfoArray>();
    } catch (const std::exception& e) {
        if (chart) chart->LogFailure("the Data tab's columns could not be built", e);
        sets_ = std::make_unique<DataSetInfoArray>();
    }
    const std::vector<std::wstring> header = DataHeaderTexts(*sets_);
    if (grid_->GetNumberRows() > 0) grid_->DeleteRows(0, grid_->GetNumberRows());
    if (grid_->GetNumberCols() > 0) grid_->DeleteCols(0, grid_->GetNumberCols());
    // Header text 0 belongs to the row labels, so the grid gets one column fewer than there are
    // texts: 6 texts make 5 columns, and text c heads grid column c - 1.
    grid_->AppendCols(static_cast<int>(header.size()) - 1);
    for (int c = 1; c < static_cast<int>(header.size()); ++c)
        grid_->SetColLabelValue(c - 1, wxString(header[static_cast<std::size_t>(c)]));
}

void DataPage::FillGrid() {
    chart::OrvaChart* chart = document::ActiveChartObject();
    // Holds back painting while the grid is emptied and refilled. Freeze and Thaw must balance, so
    // each return below has its own Thaw.
    Freeze();
    if (!chart) {
        // This path does not set upToDate_, so after RefreshData has found no chart, the next one
        // is filled in even if its key equals shown_.
        ShowButtons(false, false);
        title_->SetLabel("No Open Charts.");
        if (grid_->GetNumberRows() > 0) grid_->DeleteRows(0, grid_->GetNumberRows());
        grid_->AutoSizeColumns();
        Layout();
        Thaw();
        return;
    }
    const bool spread = IsSpreadChart(*chart);
    ShowButtons(true, spread);
    // SetupColumns also deletes the rows, so the columns are counted and the bar rows appended
    // only after it.
    SetupColumns();
    // ShowButtons has just shown Add Data for any chart that is not a spread; this narrows it to
    // charts that can take a day.
    if (!spread) addData_->Show(ChartCanAddData(*chart));
    title_->SetLabel(wxString(chart->GetContractDisplayName(1)));
    const int n = chart->GetBarCount();
    const int columns = grid_->GetNumberCols();
    marketdata::VDataSetOptions* option = FindDataOption(*chart);
    if (n > 0) grid_->AppendRows(n);
    for (int row = 1; row <= n; ++row) {
        // Column 0 is the text for the row label. The text of row 1, column 1 goes to grid cell
        // (0, 0).
        grid_->SetRowLabelValue(row - 1, wxString(DataCellText(*chart, *sets_, row, 0)));
        for (int c = 1; c <= columns; ++c) {
            grid_->SetCellValue(row - 1, c - 1, wxString(DataCellText(*chart, *sets_, row, c, option)));
            // A spread locks every cell; otherwise the column sets decide which columns can be
            // typed into.
            grid_->SetReadOnly(row - 1, c - 1, spread || !IsDataColumnEditable(*sets_, c));
        }
    }
    grid_->SetRowLabelSize(wxGRID_AUTOSIZE);
    // Any choice but 1 counts as decimal. Both toggles are set from the chart, so exactly one is
    // down whatever the last click did.
    const bool fractional = DataPriceFormChoice(*chart) == 1;
    decimal_->SetValue(!fractional);
    fractional_->SetValue(fractional);
    grid_->AutoSizeColumns();
    upToDate_ = true;
    Layout();
    Thaw();
}

void DataPage::OnCellChanged(wxGridEvent& event) {
    // The numbers are turned to counting from 1 and copied into the lambda, because the event no
    // longer exists when the deferred call runs.
    const int row = event.GetRow() + 1, column = event.GetCol() + 1;
    // A rebuild below replaces the grid's cells: let the edit finish first.
    CallAfter([this, row, column] { EndEdit(row, column); });
}

void DataPage::EndEdit(int row, int column) {
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    chart::OrvaChart* chart = document::ActiveChartObject();
    // The chart or the grid may have changed between the edit and this deferred call, so the
    // position is checked against the grid as it is now.
    if (!doc || !chart || row < 1 || row > grid_->GetNumberRows() || column < 1 || column > grid_->GetNumberCols())
        return;
    const std::wstring text = grid_->GetCellValue(row - 1, column - 1).ToStdWstring();
    // The result decides what follows. Rebuild fills the whole grid again, which replaces the
    // typed text with the chart's; Stored leaves the grid alone, marks the chart as edited and
    // updates the views; any other result does nothing more here.
    switch (ApplyDataEdit(*chart, *sets_, row, column, text)) {
        case DataEdit::Rebuild:
            upToDate_ = false;
            FillGrid();
            break;
        case DataEdit::Stored:
            doc->SetCurrentChartEdited(1);
            doc->UpdateAllViews(document::hint::kChartDisplay);
            break;
        default: break;
    }
}

void DataPage::Save(const bool* confirmed) {
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    chart::OrvaChart* chart = document::ActiveChartObject();
    if (!doc || !chart) return;
    // Only the answer 1 goes on; any other ends here with nothing written.
    const bool ok = confirmed ? *confirmed : doc->AskUser(kConfirmDatabaseChanges) == 1;
    if (!ok) return;
    const std::string error = SaveChartBars(*chart);
    if (!error.empty()) Warn(error, L"Data not saved");
}

void DataPage::Reload() {
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    chart::OrvaChart* chart = document::ActiveChartObject();
    if (!doc || !chart) return;
    // The indicators are invalidated before FillGrid, so that its indicator columns are not filled
    // from values that were valid until now.
    chart->InvalidateIndicator(indicators::kAllIndicatorIds);
    upToDate_ = false;
    FillGrid();
    doc->UpdateAllViews(document::hint::kChartDisplay);
}

void DataPage::ChoosePriceForm(bool fractional) {
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    chart::OrvaChart* chart = document::ActiveChartObject();
    if (!doc || !chart) return;
    // The qualified name is needed: a bare ChoosePriceForm would find this member instead of the
    // panel's function.
    const PriceFormOutcome out = panel::ChoosePriceForm(*chart, fractional);
    if (!out.writeError.empty()) Warn(out.writeError, L"Symbol file not written");
    // Rebuilt even when nothing changed, because the click has already flipped a toggle. Clicking
    // the button that is down pops it up, and FillGrid presses it again to match the chart.
    upToDate_ = false;
    FillGrid();
    if (out.changed) doc->UpdateAllViews(document::hint::kRedraw);
}

void DataPage::AddData(const AddDataLoopHooks& hooks) {
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    chart::OrvaChart* chart = document::ActiveChartObject();
    if (!doc || !chart) return;
    const AddDataOutcome out = RunAddDataLoop(*chart, hooks);
    // A write error is told whether or not the loop finished; `finish` alone decides about the
    // redraw and reload.
    if (!out.writeError.empty()) Warn(out.writeError, L"Data not saved");
    if (!out.finish) return;
    // The views are updated both before and after the chart reloads its data, and the grid is
    // filled only from the reloaded chart.
    doc->UpdateAllViews(document::hint::kChartDisplay);
    chart->ReloadData();
    upToDate_ = false;
    FillGrid();
    doc->UpdateAllViews(document::hint::kChartDisplay);
}

void DataPage::OnAddDataButton() {
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    chart::OrvaChart* chart = document::ActiveChartObject();
    if (!doc || !chart) return;
    // One dialog serves every round of the loop. AddData returns only after the loop has ended, so
    // the hooks can refer to this local object.
    AddDataDialog dialog(this, *chart);
    AddData({[&dialog](AddDataValues& values) {
                 dialog.SetValues(values);
                 // Cancel returns false and leaves `values` as they were.
                 if (dialog.ShowModal() != wxID_OK) return false;
                 values = dialog.Values();
                 return true;
             },
             [doc] { return doc->AskUser(kConfirmDatabaseChanges) == 1; },
             [](const AddDataMessage& m) {
                 platform::ShowMessageBox(platform::Utf8ToWide(m.text), platform::Utf8ToWide(m.caption),
                                          platform::kMbOk | platform::kMbIconWarning);
             }});
}

std::string DataPage::ExportTo(const std::filesystem::path& file) {
    chart::OrvaChart* chart = document::ActiveChartObject();
    if (!chart) return "There is no chart to export.";
    std::string error;
    // The text comes from the chart through the column sets, not from the grid's cells, and is
    // complete before writing starts.
    if (!platform::WriteFileAtomically(file, DataCsvText(*chart, *sets_, FindDataOption(*chart)),
                                       platform::AtomicWriteOptions{}, &error)) return error;
    return {};
}

void DataPage::OnExportButton() {
    constexpr int kStopPlayback = 32791;
    if (wxWindow* top = wxGetTopLevelParent(this)) {
        wxCommandEvent stop(wxEVT_MENU, kStopPlayback);
        // The command is processed at once, before the chart is looked up, so whatever its handler
        // changes is in effect when the export begins.
        top->GetEventHandler()->ProcessEvent(stop);
    }
    chart::OrvaChart* chart = document::ActiveChartObject();
    if (!chart) return;
    wxFileDialog dialog(this, "Export Data", wxEmptyString, wxString(chart->GetSymbolCodeText()) + ".csv",
                        "Comma separated values (*.csv)|*.csv|All files (*)|*", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    const std::string error = ExportTo(std::filesystem::path(dialog.GetPath().utf8_string()));
    if (!error.empty()) Warn("The data could not be exported: " + error, L"Export Data");
}

void DataPage::OnCustomize() {
    if (!sets_ || sets_->Count() == 0) return;
    wxArrayString names;
    wxArrayInt order;
    for (int i = 0; i < sets_->Count(); ++i) {
        names.Add(wxString((*sets_)[i].GetLongName()));
        // The dialog marks an unchecked item by the complement of its index: set 2 is 2 when shown
        // and ~2 = -3 when hidden. A minus sign would not do, since 0 has no negative.
        order.Add((*sets_)[i].IsVisible() ? i : ~i);
    }
    wxRearrangeDialog dialog(this, "Choose the data columns and their order:", "Customize Data Columns", order, names);
    if (dialog.ShowModal() != wxID_OK) return;
    // Each group's place is kept under its own type: groups this chart lacks keep theirs.
    std::vector<int> types, hidden;
    for (int item : dialog.GetOrder()) {
        // The answer uses the same coding, so -3 leads back to set 2. `types` gets shown and
        // hidden groups alike in the chosen order, and `hidden` repeats the unchecked ones.
        const int type = (*sets_)[item >= 0 ? item : ~item].GetType();
        types.push_back(type);
        if (item < 0) hidden.push_back(type);
    }
    if (!ApplyColumnChoice(types, hidden)) Warn("The column choice could not be stored.", L"Customize Data Columns");
}

bool DataPage::ApplyColumnChoice(const std::vector<int>& types, const std::vector<int>& hidden) {
    if (!sets_) return false;
    // The order matters: the sets are arranged, that arrangement is stored, and only then does
    // FillGrid run, which replaces sets_ with a newly built array when there is a chart. The
    // rebuild happens even if storing failed.
    sets_->Arrange(types, hidden);
    const bool stored = SaveDataColumnChoice(*sets_);
    upToDate_ = false;
    FillGrid();
    return stored;
}

}  // namespace orva::panel
