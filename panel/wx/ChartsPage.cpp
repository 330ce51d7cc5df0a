#include "panel/wx/ChartsPage.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include <algorithm>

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
    sortKey_ = new wxChoice(this, wxID_ANY);
    for (std::wstring_view name : ChartsSortKeyNames()) sortKey_->Append(wxString(std::wstring(name)));
    sortButton_ = new wxButton(this, kSortButtonId, wxString(std::wstring(SortDirectionText(true))));
    auto* sortRow = new wxBoxSizer(wxHORIZONTAL);
    sortRow->Add(sortKey_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    sortRow->Add(sortButton_, 0, wxALIGN_CENTER_VERTICAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(sortRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(4));
    sizer->Add(list_, 1, wxEXPAND | wxALL, FromDIP(4));
    SetSizer(sizer);
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, &ChartsPage::OnSelected, this);
    sortKey_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ChangeSort(ChartsSortChange::Key); });
    sortButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChangeSort(ChartsSortChange::Direction); });
    ShowSort();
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

void ChartsPage::ShowSort() {
    const ChartsSort sort = StoredChartsSort();
    if (sort.key >= 0 && sort.key < static_cast<int>(sortKey_->GetCount())) sortKey_->SetSelection(sort.key);
    else sortKey_->SetSelection(0);  // other stored values order by name
    sortButton_->SetLabel(wxString(std::wstring(SortDirectionText(sort.ascending))));
    // Down arrow while ascending, up arrow while descending.
    sortButton_->SetBitmap(wxArtProvider::GetBitmapBundle(sort.ascending ? wxART_GO_DOWN : wxART_GO_UP, wxART_BUTTON));
    Layout();
}

void ChartsPage::ChangeSort(ChartsSortChange change) {
    ChartsSort sort = StoredChartsSort();
    if (change == ChartsSortChange::Key) sort.key = std::max(0, sortKey_->GetSelection());
    else sort.ascending = !sort.ascending;
    SetChartsSort(doc_, sort);  // its hint lists the charts again
    ShowSort();
}

void ChartsPage::OnSelected(wxListEvent& event) {
    event.Skip();
    if (filling_) return;
    // The document's hints (current chart changed) bring the list up to date.
    ChooseChart(doc_, static_cast<int>(event.GetIndex()));
}

}  // namespace orva::panel
