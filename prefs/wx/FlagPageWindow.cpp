#include "prefs/wx/FlagPageWindow.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "prefs/FlagPage.h"

namespace orva::prefs {

namespace {

std::filesystem::path FlagPageAskFile(wxWindow* parent) {
    wxFileDialog dialog(parent, "Select graphics file to import", wxEmptyString, wxEmptyString,
                        "All Graphics Formats |*.BMP;*.RLE;*.DIB;*.GIF;*.JPG;*.JPEG;*.WMF;*.EMF;*.PNG;*.bmp;*.gif;"
                        "*.jpg;*.jpeg;*.png|PNG Pictures (*.PNG)|*.PNG;*.png|All Files (*.*)|*.*",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return {};
    return std::filesystem::path(dialog.GetPath().utf8_string());
}

}  // namespace

FlagPageWindow::FlagPageWindow(wxWindow* parent, FlagPage& page, std::function<void()> help)
    : wxPanel(parent, wxID_ANY), page_(page), chooser_(&FlagPageAskFile) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* helpButton = new wxButton(this, wxID_ANY, "Help");
    import_ = new wxButton(this, wxID_ANY, "Import Image...");
    top->Add(helpButton, 0, wxRIGHT, FromDIP(6));
    top->Add(new wxStaticText(this, wxID_ANY, "Flag Tool"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    top->Add(import_);
    column->Add(top, 0, wxALL, FromDIP(3));
    list_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, FromDIP(140)));
    column->Add(list_, 1, wxALL | wxEXPAND, FromDIP(3));
    SetSizer(column);

    helpButton->Bind(wxEVT_BUTTON, [help](wxCommandEvent&) {
        if (help) help();
    });
    import_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const std::filesystem::path chosen = chooser_ ? chooser_(this) : std::filesystem::path();
        if (chosen.empty()) return;
        page_.ImportPicture(chosen);
        ShowState();
        // Taking the focus may select a row by itself; that is not the user's click.
        showing_ = true;
        list_->SetFocus();
        showing_ = false;
    });
    list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        if (showing_) return;
        page_.Click(list_->GetSelection());
        ShowState();
    });
}

void FlagPageWindow::ShowState() {
    showing_ = true;
    list_->Clear();
    for (const std::filesystem::path& entry : page_.Entries()) list_->Append(wxString::FromUTF8(entry.filename().string()));
    if (page_.Selection() >= 0) list_->SetSelection(page_.Selection());
    showing_ = false;
}

}  // namespace orva::prefs
