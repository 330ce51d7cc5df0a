/*
 * Shows a commodity choice as a list with two boxes per row and passes the user's clicks back to
 * it. The choice object holds the state, and the list is rebuilt from it after each change, so
 * what is on screen follows the choice and not the click. Toggles and the two Choose buttons
 * change the choice in memory; Accept asks it to write itself and closes the window when that
 * succeeds.
 */
#include "app/wx/UsableComms.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/Prompt.h"

namespace orva::app {


namespace {
// These numbers are the positions in which the constructor appends the columns and ShowChoice
// pushes the values. A column moved in one place must move in all three, or OnToggle takes a click
// for the wrong box.
enum Column { kFuturesColumn = 0, kOptionsColumn, kSymbolColumn, kNameColumn, kGroupColumn };
}  // namespace

UsableComms::UsableComms(wxWindow* parent, orva::marketdata::VSymbolDatabase& database)
    : wxDialog(parent, wxID_ANY, "Commodity Chooser", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      choice_(database) {
    const int gap = ConvertDialogToPixels(wxSize(7, 7)).x;
    auto* intro = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(choice_.IntroText()));
    list_ = new wxDataViewListCtrl(this, wxID_ANY, wxDefaultPosition, ConvertDialogToPixels(wxSize(300, 160)));
    list_->AppendToggleColumn("Futures", wxDATAVIEW_CELL_ACTIVATABLE, wxCOL_WIDTH_AUTOSIZE);
    list_->AppendToggleColumn("Options", wxDATAVIEW_CELL_ACTIVATABLE, wxCOL_WIDTH_AUTOSIZE);
    list_->AppendTextColumn("Symbol");
    list_->AppendTextColumn("Name", wxDATAVIEW_CELL_INERT, ConvertDialogToPixels(wxSize(120, 0)).x);
    list_->AppendTextColumn("Group");
    estimate_ = new wxStaticText(this, wxID_ANY, wxEmptyString);
    auto* all = new wxButton(this, wxID_ANY, "Choose &All");
    auto* none = new wxButton(this, wxID_ANY, "Choose &None");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(all, 0, wxRIGHT, gap);
    buttons->Add(none, 0);
    buttons->AddStretchSpacer();
    buttons->Add(CreateButtonSizer(wxOK | wxCANCEL));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(intro, 0, wxALL, gap);
    // The proportion of 1 gives the list the extra height when the window is enlarged; the other
    // parts keep theirs.
    sizer->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    sizer->Add(estimate_, 0, wxALL, gap);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizerAndFit(sizer);
    CentreOnParent();
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        choice_.ChooseAll(true);
        ShowChoice();
    });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        choice_.ChooseAll(false);
        ShowChoice();
    });
    // The handler does not skip the event, so wxDialog's own OK handling stays out and a failed
    // save can leave the window open.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Accept(); }, wxID_OK);
    list_->Bind(wxEVT_DATAVIEW_ITEM_VALUE_CHANGED, &UsableComms::OnToggle, this);
    // The first fill comes last because it needs both list_ and estimate_ to exist.
    ShowChoice();
}

void UsableComms::ShowChoice() {
    // Without emptying the list first, every refresh would add the rows a second time. Rows are
    // appended in the order of Rows(), which lets OnToggle use a list row as an index into the
    // choice.
    list_->DeleteAllItems();
    for (const orva::dataservice::CommodityRow& row : choice_.Rows()) {
        wxVector<wxVariant> values;
        values.push_back(wxVariant(row.futures));
        values.push_back(wxVariant(row.options));
        values.push_back(wxVariant(wxString::FromUTF8(row.code)));
        values.push_back(wxVariant(wxString::FromUTF8(row.name)));
        values.push_back(wxVariant(wxString::FromUTF8(row.group)));
        list_->AppendItem(values);
    }
    estimate_->SetLabel(wxString::FromUTF8(choice_.EstimateText()));
}

void UsableComms::OnToggle(wxDataViewEvent& event) {
    const int row = list_->ItemToRow(event.GetItem());
    const int column = event.GetColumn();
    // A negative row means the item is no longer in the list. Changes in the text columns are
    // ignored too, as they have no counterpart in the choice.
    if (row < 0 || (column != kFuturesColumn && column != kOptionsColumn)) return;
    // The control already holds the new state when this event arrives, so the value read is the
    // one the user just set.
    const bool on = list_->GetToggleValue(static_cast<unsigned>(row), static_cast<unsigned>(column));
    if (column == kFuturesColumn) choice_.SetFutures(static_cast<std::size_t>(row), on);
    else choice_.SetOptions(static_cast<std::size_t>(row), on);
    // The other box may follow (options need the futures); show the row as the choice has it.
    CallAfter([this] { ShowChoice(); });
}

void UsableComms::Accept() {
    if (!choice_.Apply()) {
        platform::ShowMessageBox(L"The choice of commodities could not be saved (active.dbi in the data folder).",
                                 L"Commodity Chooser", platform::kMbOk | platform::kMbIconError);
        return;
    }
    EndModal(wxID_OK);
}

}  // namespace orva::app
