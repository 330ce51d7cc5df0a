/*
 * Builds a modal dialog over a SpreadMarginsEdit, which holds the list being edited while the
 * controls show it and pass their texts to it. Choosing a row copies its record into the fields.
 * The action buttons change the edit object and then call Fill, which rebuilds the rows and
 * chooses one again, so that the fields follow. OK goes through Confirm, and the window stays open
 * when that fails.
 */
#include "app/SpreadMarginsDialog.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "app/SpreadMarginsEdit.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"

namespace orva::app {

namespace {

class SpreadMarginsDialog : public wxDialog {
public:
    // edit_ is ready before the body runs, which needs it for the symbol codes and for the first
    // Fill. The handlers are bound before that Fill, because choosing a row there raises the
    // selection event that fills the fields.
    SpreadMarginsDialog(wxWindow* parent, orva::marketdata::VSymbolDatabase& database)
        : wxDialog(parent, wxID_ANY, "Spread Margins", wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, kSpreadMarginsDialogName),
          edit_(database) {
        auto* top = new wxBoxSizer(wxVERTICAL);
        list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(560, 260),
                               wxLC_REPORT | wxLC_SINGLE_SEL);
        // The symbols' codes to the left, the numbers to the right.
        for (const char* title : {"Leg 1", "Count", "Leg 2", "Count", "Initial Margin", "Maintenance Margin"})
            list_->AppendColumn(title, title[0] == 'L' ? wxLIST_FORMAT_LEFT : wxLIST_FORMAT_RIGHT);
        top->Add(list_, 1, wxEXPAND | wxALL, 10);

        // Collected once and shared by both leg boxes. The boxes also accept typed text, so a code
        // that is not among these is turned down only in SpreadMarginsEdit::Enter.
        const wxArrayString codes = [this] {
            wxArrayString a;
            for (const std::string& code : edit_.SymbolCodes()) a.Add(wxString::FromUTF8(code));
            return a;
        }();
        // Four columns take the twelve controls in the order they are added: leg 1 and its count,
        // leg 2 and its count, then the two margins, each after its label. Adding a control in
        // between shifts all that follow.
        auto* fields = new wxFlexGridSizer(4, wxSize(8, 6));
        auto label = [this, fields](const char* text) {
            fields->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
        };
        label("Leg &1:");
        leg1_ = new wxComboBox(this, wxID_ANY, "", wxDefaultPosition, wxSize(120, -1), codes);
        fields->Add(leg1_);
        label("Count:");
        count1_ = new wxTextCtrl(this, wxID_ANY, "1", wxDefaultPosition, wxSize(60, -1));
        fields->Add(count1_);
        label("Leg &2:");
        leg2_ = new wxComboBox(this, wxID_ANY, "", wxDefaultPosition, wxSize(120, -1), codes);
        fields->Add(leg2_);
        label("Count:");
        count2_ = new wxTextCtrl(this, wxID_ANY, "1", wxDefaultPosition, wxSize(60, -1));
        fields->Add(count2_);
        label("&Initial margin:");
        initial_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(120, -1));
        fields->Add(initial_);
        label("&Maintenance margin:");
        maintenance_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(120, -1));
        fields->Add(maintenance_);
        top->Add(fields, 0, wxLEFT | wxRIGHT, 10);

        auto* actions = new wxBoxSizer(wxHORIZONTAL);
        auto* enter = new wxButton(this, wxID_ANY, "&Add / Replace");
        auto* remove = new wxButton(this, wxID_ANY, "&Delete");
        auto* defaults = new wxButton(this, wxID_ANY, "&Restore Factory Defaults");
        actions->Add(enter, 0, wxRIGHT, 8);
        actions->Add(remove, 0, wxRIGHT, 8);
        actions->Add(defaults, 0);
        top->Add(actions, 0, wxALL, 10);
        top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
        SetSizerAndFit(top);
        CentreOnParent();

        // The event carries the item data set in Fill, which is the record's row in the edit
        // object.
        list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) { ShowRow(static_cast<std::size_t>(e.GetData())); });
        enter->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Enter(); });
        remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveChosen(); });
        // Replaces the working list without asking; the database's own list is not touched until
        // OK.
        defaults->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            edit_.RestoreDefaults();
            Fill(0);
        });
        // This handler does not skip the event, so wxDialog's own handling of OK, which would
        // close the window, does not run and Confirm decides. Cancel has no handler here and keeps
        // the standard behaviour.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Confirm(); }, wxID_OK);
        Fill(0);
        list_->SetFocus();
    }

private:
    // The list's rows, the one at `chosen` chosen (none when the list is empty).
    void Fill(std::size_t chosen) {
        list_->DeleteAllItems();
        const std::vector<SpreadMarginRow> rows = edit_.Rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const SpreadMarginRow& r = rows[i];
            const long item = list_->InsertItem(static_cast<long>(i), wxString::FromUTF8(r.leg1));
            list_->SetItem(item, 1, wxString::Format("%d", r.count1));
            list_->SetItem(item, 2, wxString::FromUTF8(r.leg2));
            list_->SetItem(item, 3, wxString::Format("%d", r.count2));
            list_->SetItem(item, 4, wxString::FromUTF8(r.initial));
            list_->SetItem(item, 5, wxString::FromUTF8(r.maintenance));
            // Set before the row is chosen below, since ShowRow reads it from the selection event.
            list_->SetItemData(item, static_cast<long>(i));
        }
        for (int c = 0; c < list_->GetColumnCount(); ++c) list_->SetColumnWidth(c, wxLIST_AUTOSIZE_USEHEADER);
        // With no rows there is nothing to choose, and rows.size() - 1 would wrap round to a huge
        // number. The fields keep their last texts.
        if (rows.empty()) return;
        // Keeps the choice inside the list: after the last of five rows is deleted, chosen is 4
        // while four rows are left, so row 3 is chosen.
        const long item = static_cast<long>(std::min(chosen, rows.size() - 1));
        list_->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list_->EnsureVisible(item);
    }

    // Copies the record at the row into the fields, replacing whatever was typed there.
    // ChangeValue sets a text without sending a text event.
    void ShowRow(std::size_t row) {
        const SpreadMarginEntry e = edit_.EntryAt(row);
        leg1_->SetValue(wxString::FromUTF8(e.leg1));
        count1_->ChangeValue(wxString::FromUTF8(e.count1));
        leg2_->SetValue(wxString::FromUTF8(e.leg2));
        count2_->ChangeValue(wxString::FromUTF8(e.count2));
        initial_->ChangeValue(wxString::FromUTF8(e.initial));
        maintenance_->ChangeValue(wxString::FromUTF8(e.maintenance));
    }

    // Hands the fields' texts over unchecked, as the edit object does the parsing and the range
    // checks. On success the list is rebuilt with the record's row chosen, which also rewrites the
    // fields in their standard form: a margin typed as 1250 comes back as 1250.00. On failure the
    // message is shown and the fields stay as typed, ready to be corrected.
    void Enter() {
        const SpreadMarginEntry e{leg1_->GetValue().utf8_string(),   count1_->GetValue().utf8_string(),
                                  leg2_->GetValue().utf8_string(),   count2_->GetValue().utf8_string(),
                                  initial_->GetValue().utf8_string(), maintenance_->GetValue().utf8_string()};
        std::string error;
        if (const std::optional<std::size_t> row = edit_.Enter(e, error)) {
            Fill(*row);
            return;
        }
        platform::ShowMessageBox(platform::Utf8ToWide(error), L"Spread Margins", platform::kMbOk | platform::kMbIconError,
                                 platform::PromptOwner::MainWindow);
    }

    // Does nothing when no row is chosen, which GetNextItem reports as -1.
    void RemoveChosen() {
        const long item = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        if (item < 0) return;
        edit_.Remove(static_cast<std::size_t>(list_->GetItemData(item)));
        // Asks for the same position again, so the record that followed the deleted one is chosen,
        // or the new last one when the end was deleted.
        Fill(static_cast<std::size_t>(item));
    }

    // Ends the dialog only when the edit object has written the list; otherwise the message is
    // shown and the user can try again or cancel.
    void Confirm() {
        std::string error;
        if (!edit_.Confirm(error)) {
            platform::ShowMessageBox(platform::Utf8ToWide(error), L"Spread Margins", platform::kMbOk | platform::kMbIconError,
                                 platform::PromptOwner::MainWindow);
            return;
        }
        EndModal(wxID_OK);
    }

    SpreadMarginsEdit edit_;
    // The controls are children of the dialog, which destroys them with itself, so these pointers
    // are not deleted here.
    wxListCtrl* list_ = nullptr;
    wxComboBox* leg1_ = nullptr;
    wxComboBox* leg2_ = nullptr;
    wxTextCtrl* count1_ = nullptr;
    wxTextCtrl* count2_ = nullptr;
    wxTextCtrl* initial_ = nullptr;
    wxTextCtrl* maintenance_ = nullptr;
};

}  // namespace

// ShowModal blocks until the dialog ends. Confirm is the one place here that ends it with wxID_OK,
// so true means that the list was saved.
bool RunSpreadMargins(wxWindow* parent, orva::marketdata::VSymbolDatabase& database) {
    SpreadMarginsDialog dialog(parent, database);
    return dialog.ShowModal() == wxID_OK;
}

}  // namespace orva::app
