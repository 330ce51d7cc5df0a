#include "panel/wx/NotesPage.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "document/ActiveDocument.h"
#include "panel/NotesPane.h"

namespace orva::panel {

NotesPage::NotesPage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    // Enter starts a new line inside the box; it never closes the page.
    text_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB | wxVSCROLL, wxDefaultValidator,
                           "NotesText");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text_, 1, wxEXPAND | wxRIGHT | wxBOTTOM, FromDIP(2));
    SetSizer(sizer);
    // Each keystroke, paste or deletion writes the whole text to the chart.
    text_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        StoreNotes(document::GetActiveChartDoc(), text_->GetValue().ToStdWstring());
    });
    ShowCurrentNotes();
}

void NotesPage::OnPanelAction(TabAction action, int, void*) {
    if (action == TabAction::SetChart) ShowCurrentNotes();
}

void NotesPage::ShowCurrentNotes() {
    const wxString notes(NotesOf(document::GetActiveChartDoc()));
    // Only a different text is put in, so the caret stays while the user types.
    if (text_->GetValue() != notes) text_->ChangeValue(notes);
}

}  // namespace orva::panel
