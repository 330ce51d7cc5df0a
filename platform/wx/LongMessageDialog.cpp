/*
 * Builds a modal box around a read-only text area sized from the room it is given, with an
 * optional icon beside it and a row of buttons below. One style value chooses the icon, the
 * buttons, the default button and what Return and Escape stand for. The constructor does all the
 * work; each button then ends the modal loop with its own id, so the caller gets the answer from
 * ShowModal().
 */
#include "platform/wx/LongMessageDialog.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "platform/wx/WxPrompter.h"

namespace orva::platform {

namespace {

// The first matching flag wins, from error down to information; with none the id is empty and the
// row gets no bitmap.
wxArtID IconArt(long style) {
    if (style & wxICON_ERROR) return wxART_ERROR;
    if (style & wxICON_WARNING) return wxART_WARNING;
    if (style & wxICON_QUESTION) return wxART_QUESTION;
    if (style & wxICON_INFORMATION) return wxART_INFORMATION;
    return wxArtID();
}

}  // namespace

LongMessageDialog::LongMessageDialog(wxWindow* parent, const std::wstring& caption, const std::wstring& text,
                                     const WxPromptStyle& style, MessageRoom room)
    : wxDialog(parent, wxID_ANY, wxString(caption.c_str()), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | (style.style & wxSTAY_ON_TOP), kName) {
    text_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_BESTWRAP, wxDefaultValidator, "LongMessageText");
    // ChangeValue, unlike SetValue, sends no text event.
    text_->ChangeValue(wxString(text.c_str()));
    text_->ShowPosition(0);
    // The room of a message box on this screen; the area scrolls over the rest.
    text_->SetInitialSize(text_->GetSizeFromTextSize(text_->GetCharWidth() * static_cast<int>(room.lineChars),
                                                     text_->GetCharHeight() * static_cast<int>(room.lines)));

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    if (const wxArtID art = IconArt(style.style); !art.empty())
        row->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmapBundle(art, wxART_MESSAGE_BOX)), 0,
                 wxALIGN_TOP | wxRIGHT, FromDIP(12));
    row->Add(text_, 1, wxEXPAND);

    // The buttons of the box's type, with the labels it gives them, in the
    // desktop's order.
    auto* buttons = new wxStdDialogButtonSizer();
    auto add = [&](int id, const std::string& label) {
        auto* button = new wxButton(this, id, label.empty() ? wxString() : wxString::FromUTF8(label));
        // The id is captured by value because the handler runs long after add has returned.
        button->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { EndModal(id); });
        buttons->AddButton(button);
    };
    const bool yesNo = (style.style & wxYES_NO) != 0;
    const bool cancel = (style.style & wxCANCEL) != 0;
    if (yesNo) {
        add(wxID_YES, style.yesLabel);
        add(wxID_NO, style.noLabel);
    } else {
        add(wxID_OK, style.okLabel);
    }
    if (cancel) add(wxID_CANCEL, style.cancelLabel);
    // Realize() lays out the buttons added so far, so it must follow the last add.
    buttons->Realize();
    // wxCANCEL_DEFAULT outranks wxNO_DEFAULT: wxYES_NO | wxNO_DEFAULT gives wxID_NO, and adding
    // wxCANCEL | wxCANCEL_DEFAULT gives wxID_CANCEL.
    int defaultId = wxID_OK;
    if (style.style & wxCANCEL_DEFAULT) defaultId = wxID_CANCEL;
    else if (yesNo) defaultId = style.style & wxNO_DEFAULT ? wxID_NO : wxID_YES;
    SetAffirmativeId(yesNo ? wxID_YES : wxID_OK);
    SetEscapeId(cancel ? wxID_CANCEL : yesNo ? wxID_NO : wxID_OK);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 1, wxEXPAND | wxALL, FromDIP(12));
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizerAndFit(sizer);
    if (auto* button = dynamic_cast<wxButton*>(FindWindow(defaultId))) {
        button->SetDefault();
        button->SetFocus();
    }
    // Centred last, once the fit has settled the size.
    CentreOnParent();
}

}  // namespace orva::platform
