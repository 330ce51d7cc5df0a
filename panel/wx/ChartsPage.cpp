#include "panel/wx/ChartsPage.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "document/COrvaDoc.h"
#include "panel/ChartsList.h"

namespace orva::panel {

ChartsPage::ChartsPage(wxWindow* parent, document::COrvaDoc& doc) : wxPanel(parent, wxID_ANY), doc_(doc) {
    list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES, wxDefaultValidator, "ChartsList");
    const auto& columns = ChartsListColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        list_->AppendColumn(wxString(std::wstring(columns[i].heading)), wxLIST_FORMAT_LEFT,
                            FromDIP(columns[i].width));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 1, wxEXPAND | wxALL, FromDIP(4));
    SetSizer(sizer);
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, &ChartsPage::OnSelected, this);
    Fill();
}

void ChartsPage::OnPanelAction(TabAction action, int, void*) {
    if (action == TabAction::Refresh || action == TabAction::Shown) Fill();
}

void ChartsPage::Fill() {
    filling_ = true;
    const std::vector<TextRow> rows = ChartRows(doc_);
    list_->Freeze();
    list_->DeleteAllItems();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const long item = list_->InsertItem(static_cast<long>(r), wxString(rows[r].empty() ? L"" : rows[r][0]));
        for (std::size_t c = 1; c < rows[r].size(); ++c)
            list_->SetItem(item, static_cast<int>(c), wxString(rows[r][c]));
    }
    const int current = CurrentChartRow(doc_);
    if (current >= 0) {
        list_->SetItemState(current, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list_->EnsureVisible(current);
    }
    list_->Thaw();
    filling_ = false;
}

void ChartsPage::OnSelected(wxListEvent& event) {
    event.Skip();
    if (filling_) return;
    // The document's hints (current chart changed) bring the list up to date.
    ChooseChart(doc_, static_cast<int>(event.GetIndex()));
}

}  // namespace orva::panel
