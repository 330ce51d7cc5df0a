/*
 * Builds a question dialog with placeholder texts and fills it from its public members when the
 * init event arrives, so the owner must set them before ShowModal or InitDialog. The buttons and
 * the close event end in Finish, which reads the check box back, records the choice and ends the
 * dialog. DocumentAnswer then turns choice and return code into the document's number, and
 * RunAskUserDlg makes the whole round for one question.
 */
#include "app/wx/AskUserDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace orva::app {

namespace {
// The dialog's size in dialog units; the question wraps to its width.
constexpr int kWidthDlu = 273;
constexpr int kHeightDlu = 90;
}  // namespace

AskUserDlg::AskUserDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Dialog", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
    icon_ = new wxStaticBitmap(this, kIdIcon, wxArtProvider::GetBitmap(wxART_QUESTION, wxART_MESSAGE_BOX));
    text_ = new wxStaticText(this, kIdQuestion, "This is the error description...");
    dontAsk_ = new wxCheckBox(this, kIdDontAskAgain, "Don't ask me again.");
    webPage_ = new wxButton(this, kIdWebPage, "Web Page");
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    ok->SetDefault();
    webPage_->Hide();

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(icon_, 0, wxALL, 10);
    top->Add(text_, 1, wxTOP | wxRIGHT | wxBOTTOM | wxEXPAND, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(dontAsk_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    buttons->AddStretchSpacer();
    buttons->Add(webPage_, 0, wxRIGHT, 6);
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(cancel, 0, wxRIGHT, 10);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 1, wxEXPAND);
    all->Add(buttons, 0, wxEXPAND | wxBOTTOM, 10);
    SetSizer(all);

    Bind(wxEVT_INIT_DIALOG, &AskUserDlg::OnInitDialog, this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(kChoiceOk, wxID_OK); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(kChoiceCancel, wxID_CANCEL); }, wxID_CANCEL);
    // The return code is the same as for Cancel, so only `choice` tells the two apart.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(kChoiceWebPage, wxID_CANCEL); }, kIdWebPage);
    // Escape and the title bar's close button count as Cancel.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Finish(kChoiceCancel, wxID_CANCEL); });
}

void AskUserDlg::OnInitDialog(wxInitDialogEvent&) {
    SetTitle(wxString(caption.c_str()));
    icon_->SetBitmap(wxArtProvider::GetBitmap(icon, wxART_MESSAGE_BOX));
    webPage_->Show(showWebPageButton);
    TransferDataToWindow();
    const wxSize size = ConvertDialogToPixels(wxSize(kWidthDlu, kHeightDlu));
    // Follows the new icon and text, as it depends on both, and precedes SetSizeHints, so that the
    // dialog grows to the wrapped height. With 546 pixels of width and a 48 pixel icon the text
    // wraps at 458.
    text_->Wrap(std::max(size.x - icon_->GetBestSize().x - 40, 100));
    GetSizer()->SetMinSize(size);
    GetSizer()->SetSizeHints(this);
    Layout();
    if (beep) wxBell();
}

bool AskUserDlg::TransferDataToWindow() {
    // SetLabelText shows an ampersand as itself, where SetLabel would take it for a shortcut mark.
    text_->SetLabelText(wxString(question.c_str()));
    dontAsk_->SetValue(dontAskAgain != 0);
    return true;
}

bool AskUserDlg::TransferDataFromWindow() {
    dontAskAgain = dontAsk_->GetValue() ? 1 : 0;
    return true;
}

void AskUserDlg::Finish(int closeChoice, int result) {
    TransferDataFromWindow();
    choice = closeChoice;
    // EndDialog merely hides a dialog that is not modal and drops the result, so the code is set
    // here for DocumentAnswer.
    SetReturnCode(result);
    EndDialog(result);
}

int AskUserDlg::DocumentAnswer() const {
    switch (choice) {
        // `choice` starts as kChoiceOk, so the return code is needed to tell a pressed OK from a
        // dialog not yet closed.
        case kChoiceOk: return GetReturnCode() == wxID_OK ? 1 : 0;
        case kChoiceWebPage: return 2;
        default: return 0;
    }
}

int RunAskUserDlg(wxWindow* parent, const std::wstring& caption, const std::wstring& text, bool webPageButton,
                  bool& dontAskAgain) {
    AskUserDlg dialog(parent);
    dialog.caption = caption;
    dialog.question = text;
    dialog.icon = wxART_QUESTION;
    dialog.showWebPageButton = webPageButton;
    dialog.ShowModal();
    // Written after Cancel too; the caller's incoming value is not used, and the box starts clear.
    dontAskAgain = dialog.dontAskAgain != 0;
    return dialog.DocumentAnswer();
}

}  // namespace orva::app
