/*
 * Shows the contract terms of the active chart as label and value rows with a paragraph below, and
 * writes edited values back. Panel actions lead to SetChart or FillSpecs, which build a fresh
 * sheet from the chart. A finished edit goes through OnCellChanged to a deferred EditValue, which
 * applies it, updates the document's views and refills the grid. The page keeps no chart pointer:
 * each step asks for the active chart again and must cope with there being none.
 */
#include "panel/wx/KeyPage.h"

#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "chart/OrvaChart.h"
#include "document/ActiveDocument.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"

namespace orva::panel {

KeyPage::KeyPage(wxWindow* parent) : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "KeyPage") {
    noCharts_ = new wxStaticText(this, wxID_ANY, "No open charts.");
    grid_ = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxWANTS_CHARS, "KeyGrid");
    // The grid starts without rows; FillSpecs adds as many as the sheet has.
    grid_->CreateGrid(0, 1);
    grid_->SetDefaultCellBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    grid_->SetColLabelValue(0, "Info");
    grid_->SetRowLabelAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    grid_->SetCornerLabelValue("Key");
    grid_->DisableDragRowSize();
    paragraph_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "KeyParagraph");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(noCharts_, 0, wxALL, FromDIP(4));
    sizer->Add(grid_, 0, wxEXPAND | wxRIGHT, FromDIP(2));
    sizer->AddSpacer(FromDIP(15));
    sizer->Add(paragraph_, 1, wxEXPAND | wxRIGHT, FromDIP(2));
    SetSizer(sizer);
    grid_->Bind(wxEVT_GRID_CELL_CHANGED, &KeyPage::OnCellChanged, this);
    // Enter and Escape end an edit inside the grid; they never close the page.
    SetChart();
}

void KeyPage::OnPanelAction(TabAction action, int, void*) {
    switch (action) {
        case TabAction::SetChart:
        case TabAction::Shown: SetChart(); break;
        case TabAction::FillSpecs: FillSpecs(); break;
        case TabAction::Clear: Clear(); break;
        default: break;
    }
}

// Either the notice or the grid with its paragraph is visible. Layout runs last because hiding and
// showing controls changes the space the sizer shares out.
void KeyPage::SetChart() {
    const bool has = document::ActiveChartObject() != nullptr;
    noCharts_->Show(!has);
    grid_->Show(has);
    paragraph_->Show(has);
    if (has) FillSpecs();
    Layout();
}

void KeyPage::Clear() {
    if (grid_->GetNumberRows() > 0) grid_->DeleteRows(0, grid_->GetNumberRows());
    paragraph_->SetLabel(wxEmptyString);
}

void KeyPage::FillSpecs() {
    chart::OrvaChart* chart = document::ActiveChartObject();
    if (!chart) return;
    const KeySheet sheet = KeySheetOf(*chart);
    const int rows = static_cast<int>(sheet.rows.size());
    // Rows are recreated only when their number differs; otherwise the existing cells are
    // overwritten in place.
    if (grid_->GetNumberRows() != rows) {
        if (grid_->GetNumberRows() > 0) grid_->DeleteRows(0, grid_->GetNumberRows());
        grid_->AppendRows(rows);
    }
    // A chart without contract data leaves the cells as they were.
    if (!sheet.hasData) return;
    // The full text is set anew on each fill because Wrap, further down, puts line breaks into the
    // label for the current width.
    paragraph_->SetLabel(wxString(sheet.paragraph));
    for (int r = 0; r < rows; ++r) {
        const KeySheetRow& row = sheet.rows[static_cast<std::size_t>(r)];
        grid_->SetRowLabelValue(r, wxString(row.label));
        grid_->SetCellValue(r, 0, wxString(row.value));
        grid_->SetReadOnly(r, 0, !row.editable);
        grid_->SetCellAlignment(r, 0, wxALIGN_LEFT, wxALIGN_TOP);
    }
    grid_->SetRowLabelSize(wxGRID_AUTOSIZE);
    // The label column must be sized first, since the value column gets what it leaves: a client
    // width of 300 with labels of 120 gives 180. The floor of 80, scaled for the display, keeps
    // the values readable on a narrow page.
    const int width = grid_->GetClientSize().GetWidth() - grid_->GetRowLabelSize();
    grid_->SetColSize(0, std::max(width, FromDIP(80)));
    grid_->ClearSelection();
    paragraph_->Wrap(std::max(GetClientSize().GetWidth() - FromDIP(4), FromDIP(100)));
    Layout();
}

void KeyPage::OnCellChanged(wxGridEvent& event) {
    const int row = event.GetRow();
    const wxString text = grid_->GetCellValue(row, 0);
    // The grid is rebuilt below: let the edit finish first.
    CallAfter([this, row, text] { EditValue(row, text); });
}

void KeyPage::EditValue(int gridRow, const wxString& text) {
    chart::OrvaChart* chart = document::ActiveChartObject();
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    // The chart may have been closed since the edit was queued, so both pointers are checked
    // again. Only grid rows 0 to kKeyRowsContract - 1 are accepted.
    if (!chart || !doc || gridRow < 0 || gridRow >= kKeyRowsContract) return;
    // KeyRow values lie one above the grid's rows: grid row 0 is passed as KeyRow 1.
    const KeyEditOutcome out = ApplyKeyEdit(*chart, static_cast<KeyRow>(gridRow + 1), text.utf8_string());
    if (!out.message.empty())
        platform::ShowMessageBox(platform::Utf8ToWide(out.message), platform::Utf8ToWide(kKeyInputErrorCaption),
                                 platform::kMbOk | platform::kMbIconInformation);
    if (!out.writeError.empty())
        platform::ShowMessageBox(platform::Utf8ToWide(out.writeError), L"Key Tab: Symbol file not written",
                                 platform::kMbOk | platform::kMbIconWarning);
    // This depends on the changed flag alone, so a failed file write does not keep the views from
    // being updated.
    if (out.changed) doc->UpdateAllViews(document::hint::kChartDisplay);
    // The refill also runs after a refused edit, so that the cell shows the chart's value again
    // instead of the typed text.
    FillSpecs();
}

}  // namespace orva::panel
