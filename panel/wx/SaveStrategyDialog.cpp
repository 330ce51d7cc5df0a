/*
 * Asks for the name of a new strategy and whether it is to be the default one. The dialog object
 * lives on the stack of the function that runs it, so its controls can still be read after the
 * modal loop has ended. An answer is built only when the loop ends with wxID_OK, which the Save
 * handler allows only for a name that is not empty.
 */
#include "panel/wx/SaveStrategyDialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/Prompt.h"

namespace orva::panel {

namespace {

class SaveStrategyDialog : public wxDialog {
public:
    SaveStrategyDialog(wxWindow* parent, const std::wstring& name, const std::wstring& description)
        : wxDialog(parent, wxID_ANY, "Save New Strategy") {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, "Strategy Name:"), 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(8));
        name_ = new wxTextCtrl(this, 540, wxString(name));
        sizer->Add(name_, 0, wxEXPAND | wxALL, FromDIP(8));
        auto* text = new wxTextCtrl(this, 913, wxString(description), wxDefaultPosition,
                                    wxSize(FromDIP(360), FromDIP(120)), wxTE_MULTILINE | wxTE_READONLY);
        // The description alone has a growth share, so it takes whatever height the other rows
        // leave.
        sizer->Add(text, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
        isDefault_ = new wxCheckBox(this, 912, "Default Strategy");
        sizer->Add(isDefault_, 0, wxALL, FromDIP(8));
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        auto* save = new wxButton(this, wxID_OK, "Save");
        // Enter pressed in the name box acts as Save.
        save->SetDefault();
        buttons->Add(save, 0, wxRIGHT, FromDIP(6));
        buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
        sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, FromDIP(8));
        SetSizerAndFit(sizer);
        // This handler runs before the dialog's own treatment of wxID_OK and does not skip the
        // event. Returning after the message therefore keeps the dialog open with the user's
        // entries.
        save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // The text is tested as typed, without trimming, so a name of blanks passes.
            if (name_->GetValue().empty()) {
                platform::ShowMessageBox(L"This strategy needs a name.\nPlease fill in a name for this strategy.",
                                         wxTheApp->GetAppDisplayName().ToStdWstring(), platform::kMbOk,
                                         platform::PromptOwner::MainWindow);
                return;
            }
            EndModal(wxID_OK);
        });
    }
    std::wstring Name() const { return name_->GetValue().ToStdWstring(); }
    bool IsDefault() const { return isDefault_->GetValue(); }

private:
    wxTextCtrl* name_ = nullptr;
    wxCheckBox* isDefault_ = nullptr;
};

}  // namespace

std::optional<NewStrategyAnswer> RunSaveStrategyDialog(wxWindow* parent, const std::wstring& name,
                                                       const std::wstring& description) {
    SaveStrategyDialog dialog(parent, name, description);
    // Escape and the window's close button end the dialog as Cancel does, so they also give no
    // answer.
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return NewStrategyAnswer{dialog.Name(), dialog.IsDefault()};
}

}  // namespace orva::panel
