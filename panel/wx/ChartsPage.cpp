/*
 * Builds the controls that list the document's charts, sort them and open new ones, and keeps them
 * in step with the document. Panel actions lead to Fill or FillCommodities; the latter ends in
 * OnCommodityChosen, which rebuilds the contract combo and sets the symbol id that OnOpenChart
 * uses. The combos and the vectors behind them run in parallel, so each pair must be refilled
 * together. A row picked in the list goes to ChooseChart, while filling_ keeps the selection made
 * by Fill from doing the same.
 */
#include "panel/wx/ChartsPage.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "document/COrvaDoc.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "panel/ChartsList.h"
#include "panel/wx/CustCombo.h"
#include "platform/Log.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"
#include "platform/wx/ControlWidth.h"

namespace orva::panel {

ChartsPage::ChartsPage(wxWindow* parent, document::COrvaDoc& doc, std::function<void()> chooseCommodities)
    : wxPanel(parent, wxID_ANY), doc_(doc) {
    list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES, wxDefaultValidator, "ChartsList");
    const auto& columns = ChartsListColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        list_->AppendColumn(wxString(std::wstring(columns[i].heading)), wxLIST_FORMAT_LEFT,
                            FromDIP(columns[i].width));
    sortKey_ = new wxChoice(this, wxID_ANY);
    for (std::wstring_view name : ChartsSortKeyNames()) sortKey_->Append(wxString(std::wstring(name)));
    sortButton_ = new wxButton(this, kSortButtonId, wxString(std::wstring(SortDirectionText(true))));
    // Below the list, the new chart.
    commodity_ = new CustCombo(this);
    commodity_->SetName("NewChartCommodity");
    commodity_->SetToolTip("The commodity of the new chart");
    commodity_->SetChooser(std::move(chooseCommodities));
    contract_ = new OwnerDrawnCombo(this, wxID_ANY);
    contract_->SetName("NewChartContract");
    contract_->SetToolTip("The contract month, long-term continuation or spread of the new chart");
    open_ = new wxButton(this, wxID_ANY, "Open Chart");
    open_->SetName("NewChartOpen");
    // Its own size: a new text never asks the frame to lay out again.
    status_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    // The label starts empty, so the height is fixed at one line of text plus a little room; the
    // width of -1 sets no minimum.
    status_->SetMinSize(wxSize(-1, status_->GetCharHeight() + FromDIP(2)));
    auto* sortRow = new wxBoxSizer(wxHORIZONTAL);
    sortRow->Add(sortKey_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    sortRow->Add(sortButton_, 0, wxALIGN_CENTER_VERTICAL);
    auto* newChart = new wxBoxSizer(wxHORIZONTAL);
    newChart->Add(contract_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    newChart->Add(open_, 0, wxALIGN_CENTER_VERTICAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(sortRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(4));
    // The list alone has a stretch factor in the vertical sizer, so it takes all the spare height
    // and the rows around it keep theirs.
    sizer->Add(list_, 1, wxEXPAND | wxALL, FromDIP(4));
    sizer->Add(commodity_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(4));
    sizer->Add(newChart, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(4));
    sizer->Add(status_, 0, wxEXPAND | wxALL, FromDIP(4));
    SetSizer(sizer);
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, &ChartsPage::OnSelected, this);
    sortKey_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ChangeSort(ChartsSortChange::Key); });
    sortButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChangeSort(ChartsSortChange::Direction); });
    commodity_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnCommodityChosen(); });
    open_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOpenChart(); });
    // The three calls need all the controls above to exist: FillCommodities goes on to change the
    // contract combo, the open button and the status line.
    ShowSort();
    FillCommodities();
    Fill();
}

void ChartsPage::OnPanelAction(TabAction action, int, void*) {
    // Neither of these two actions reads the commodities again, so a contract chosen for a new
    // chart survives them.
    if (action == TabAction::Refresh || action == TabAction::Shown) Fill();
    if (action == TabAction::FillCombos) FillCommodities();
}

void ChartsPage::FillCommodities() {
    // The choice is remembered by its text, since positions can shift when the database is read
    // again. Position 0 (the chooser entry) and -1 (no selection) both give an empty string.
    const wxString chosen = commodity_->GetSelection() > 0 ? commodity_->GetString(commodity_->GetSelection()) : wxString();
    commodities_.clear();
    if (marketdata::VSymbolDatabase* db = doc_.GetSymbolDatabase()) {
        bool any = false;
        commodities_ = CommodityComboItems(*db, false, any);
    }
    // Items are deleted from the end until one is left, which keeps the chooser entry at position
    // 0.
    commodity_->Freeze();
    while (commodity_->GetCount() > 1) commodity_->Delete(commodity_->GetCount() - 1);
    // The chooser entry shifts everything by one: commodities_[0] is combo item 1, commodities_[1]
    // is item 2.
    for (std::size_t i = 0; i < commodities_.size(); ++i) {
        commodity_->Append(wxString(commodities_[i].text));
        commodity_->SetItemText(static_cast<int>(i) + 1, commodities_[i].text);
    }
    const int again = chosen.empty() ? wxNOT_FOUND : commodity_->FindString(chosen, true);
    commodity_->SetSelection(again);
    commodity_->Thaw();
    // Setting the selection in code sends no selection event, so the contract combo is updated by
    // a direct call. This also clears it when the earlier commodity is no longer listed.
    OnCommodityChosen();
}

void ChartsPage::OnCommodityChosen() {
    // Reset first, so that a missing database, an item without a code or a failed lookup leaves no
    // symbol chosen and the open button disabled.
    choices_ = {};
    chosenSymbol_ = 0;
    status_->SetLabel(wxEmptyString);
    // Item 1 becomes index 0. The chooser entry gives -1 and no selection gives -2, and both fail
    // the item >= 0 test below.
    const int item = commodity_->GetSelection() - 1;  // after "Choose Commodities"
    marketdata::VSymbolDatabase* db = doc_.GetSymbolDatabase();
    if (db && item >= 0 && static_cast<std::size_t>(item) < commodities_.size() && commodities_[item].code) {
        // The cast yields null for a symbol that is not a futures symbol as well as for a null
        // result, so one test covers both.
        auto* symbol = dynamic_cast<marketdata::VSymbolFutures*>(db->FindBySymbol(*commodities_[item].code));
        if (symbol) {
            chosenSymbol_ = symbol->GetId();
            try {
                choices_ = ChartChoicesFor(*symbol, marketdata::LocalToday());
            } catch (const std::exception& e) {
                // A symbol without a readable contract index offers no chart.
                platform::LogLine() << "The contract months of " << symbol->GetName() << " could not be read: "
                                    << e.what();
                choices_ = {};
            }
            if (choices_.proposed < 0)
                status_->SetLabel(wxString(OpenedChartMessage(OpenedChart::NoData, commodities_[item].text)));
        }
    }
    contract_->Freeze();
    contract_->Clear();
    for (const ChartChoiceItem& choice : choices_.items) contract_->Append(wxString(choice.text));
    contract_->SetSelection(choices_.proposed);
    contract_->Thaw();
    // Opening needs both a symbol and a proposed contract; the contract combo is then already set
    // to that proposal.
    open_->Enable(chosenSymbol_ != 0 && choices_.proposed >= 0);
}

void ChartsPage::OnOpenChart() {
    const int item = contract_->GetSelection();
    // The combo position is used directly as an index into choices_.items, without the shift by
    // one that the commodity combo needs.
    if (chosenSymbol_ == 0 || item < 0 || static_cast<std::size_t>(item) >= choices_.items.size()) return;
    const ChartChoiceItem& choice = choices_.items[static_cast<std::size_t>(item)];
    const wxString name = commodity_->GetString(commodity_->GetSelection()) + " " + wxString(choice.text);
    const OpenedChart result = OpenChosenChart(doc_, chosenSymbol_, choice);
    const std::wstring message = OpenedChartMessage(result, name.ToStdWstring());
    status_->SetLabel(wxString(message));
    // An empty message blanks the status line and brings up no box.
    if (!message.empty()) platform::ShowMessageBox(message, L"Open Chart", platform::kMbOk | platform::kMbIconInformation);
}

void ChartsPage::Fill() {
    // Selecting the current row makes the list send the same event as a user's click. The flag
    // stays set for the whole rebuild, so OnSelected does not pass that event on to ChooseChart.
    filling_ = true;
    const std::vector<TextRow> rows = ChartRows(doc_);
    list_->Freeze();
    list_->DeleteAllItems();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // A row without cells still gets an item, so list positions stay equal to row numbers, on
        // which the selection below and OnSelected rely.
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
    // The charts of one commodity differ only at the end of their names:
    // each column is as wide as its longest text.
    platform::WidenColumnsToCells(*list_);
    list_->Thaw();
    filling_ = false;
}

void ChartsPage::ShowSort() {
    const ChartsSort sort = StoredChartsSort();
    // A stored key is used only if it is a position in the choice: with three names, 0 to 2 would
    // pass, while -1 and 3 would show the first name.
    if (sort.key >= 0 && sort.key < static_cast<int>(sortKey_->GetCount())) sortKey_->SetSelection(sort.key);
    else sortKey_->SetSelection(0);  // other stored values order by name
    sortButton_->SetLabel(wxString(std::wstring(SortDirectionText(sort.ascending))));
    // Down arrow while ascending, up arrow while descending.
    sortButton_->SetBitmap(wxArtProvider::GetBitmapBundle(sort.ascending ? wxART_GO_DOWN : wxART_GO_UP, wxART_BUTTON));
    // The label and arrow have just changed and may need a different width, so the row is laid out
    // again.
    Layout();
}

void ChartsPage::ChangeSort(ChartsSortChange change) {
    ChartsSort sort = StoredChartsSort();
    // No selection is -1, which is raised to 0 and so stored as the first key.
    if (change == ChartsSortChange::Key) sort.key = std::max(0, sortKey_->GetSelection());
    else sort.ascending = !sort.ascending;
    SetChartsSort(doc_, sort);  // its hint lists the charts again
    ShowSort();
    // Only a new key refills the commodity combo. Turning the direction round leaves it alone, and
    // with it the contract picked for a new chart.
    if (change == ChartsSortChange::Key) FillCommodities();
}

void ChartsPage::OnSelected(wxListEvent& event) {
    // Skipped before the filling_ test, so other handlers get the event even when the page ignores
    // it.
    event.Skip();
    if (filling_) return;
    // The document's hints (current chart changed) bring the list up to date.
    ChooseChart(doc_, static_cast<int>(event.GetIndex()));
}

}  // namespace orva::panel
