/*
 * Lets the user edit the long-term settings of each period through controls tied to one settings_
 * object. The constructor opens the settings, builds a set of controls for each of the
 * LongTermGroups and fills them with ShowSettings. The handlers pass each edit on to settings_ at
 * once; OK calls its Ok before closing, while Cancel closes without that call. The small pictures
 * beside the titles are drawn by a painter the caller supplies.
 */
#include "prefs/wx/LongTermDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "platform/wx/WxSurface.h"

namespace orva::prefs {

namespace {

/// The side of a picture's square and of the picture in it, in pixels at 96 per inch.
constexpr int kPictureSquare = 16;
constexpr int kPictureSide = 14;

}  // namespace

LongTermPicture::LongTermPicture(wxWindow* parent, int command, const CommandPicturePainter& painter)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(wxSize(kPictureSquare, kPictureSquare))),
      command_(command),
      painter_(painter) {
    // wxAutoBufferedPaintDC needs this style. The window then erases nothing by itself, so Render
    // has to fill the whole background.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(GetSize());
    // A disabled window takes neither the focus nor clicks.
    Enable(false);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        Render(dc);
    });
}

void LongTermPicture::Render(wxDC& dc) const {
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(wxRect(size));
    {
        // The block ends the surface's life before the same dc gets the pen and brush of the
        // frame.
        orva::platform::WxSurface surface(dc);
        painter_(surface, command_, FromDIP(kPictureSide));
    }
    // The frame comes last and unfilled, so the picture cannot cover it and stays visible inside.
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxRect(size));
}

namespace {

// The static line has proportion 1 and so takes the width left beside the picture and the text.
void LongTermTitle(wxWindow* parent, wxSizer* column, const wxString& title, LongTermPicture* picture) {
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(picture, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, parent->FromDIP(4));
    line->Add(new wxStaticText(parent, wxID_ANY, title), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, parent->FromDIP(4));
    line->Add(new wxStaticLine(parent), 1, wxALIGN_CENTER_VERTICAL);
    column->Add(line, 0, wxEXPAND | wxTOP, parent->FromDIP(6));
}

}  // namespace

LongTermDialog::LongTermDialog(wxWindow* parent, const CommandPicturePainter& pictures)
    : wxDialog(parent, wxID_ANY, "Long Term Settings", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               kLongTermDialogName) {
    settings_.Open();
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto picture = [&](int command) { return pictures_.emplace_back(new LongTermPicture(this, command, pictures)); };
    LongTermTitle(this, column, "Daily Contract Month", picture(kContractMonthPictureCommand));
    // The groups in the order of the dialog: daily, weekly, monthly.
    for (const LongTermGroup& g : LongTermGroups()) {
        // The period's value indexes from_, check_ and edit_, here and again in ShowSettings.
        const auto i = static_cast<std::size_t>(g.period);
        const LongTermPeriod period = g.period;
        LongTermTitle(this, column, wxString(std::wstring(g.title)), picture(g.pictureCommand));
        auto* fromLine = new wxBoxSizer(wxHORIZONTAL);
        fromLine->Add(new wxStaticText(this, wxID_ANY, "Build Long Term From:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                      FromDIP(4));
        from_[i] = new wxChoice(this, g.fromCombo);
        for (std::wstring_view item : LongTermFromItems()) from_[i]->Append(wxString(std::wstring(item)));
        fromLine->Add(from_[i], 0);
        column->Add(fromLine, 0, wxLEFT | wxTOP, FromDIP(12));
        check_[i] = new wxCheckBox(this, g.skipCheck,
                                   "Read ahead to next contract month before the end\nof the current contract month.");
        column->Add(check_[i], 0, wxLEFT | wxTOP, FromDIP(12));
        auto* skipLine = new wxBoxSizer(wxHORIZONTAL);
        skipLine->Add(new wxStaticText(this, wxID_ANY, "Ignore the last"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                      FromDIP(4));
        // The validator lets only digits be typed, which keeps a typed sign or decimal point from
        // TypeSkip.
        edit_[i] = new wxTextCtrl(this, g.skipEdit, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(50), -1), 0,
                                  wxTextValidator(wxFILTER_DIGITS));
        skipLine->Add(edit_[i], 0, wxRIGHT, FromDIP(4));
        skipLine->Add(new wxStaticText(this, wxID_ANY, "Day(s)."), 0, wxALIGN_CENTER_VERTICAL);
        column->Add(skipLine, 0, wxLEFT | wxTOP, FromDIP(24));

        // period and i are captured by value because the handlers run long after the loop is over.
        from_[i]->Bind(wxEVT_CHOICE, [this, period, i](wxCommandEvent&) {
            settings_.SelectFrom(period, from_[i]->GetSelection());
        });
        check_[i]->Bind(wxEVT_CHECKBOX, [this, period, i](wxCommandEvent&) {
            settings_.CheckSkip(period, check_[i]->GetValue());
            // Brings the edit's enabled state and text in line with the new tick.
            ShowSettings();
        });
        edit_[i]->Bind(wxEVT_TEXT, [this, period, i](wxCommandEvent&) {
            if (!showing_) settings_.TypeSkip(period, edit_[i]->GetValue().ToStdWstring());
        });
    }
    column->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(8));
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(outer);
    // The settings take the OK before EndModal ends the dialog. The event is not skipped, so
    // wxDialog's own OK handling does not run as well.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        settings_.Ok();
        EndModal(wxID_OK);
    }, wxID_OK);
    ShowSettings();
}

void LongTermDialog::ShowSettings() {
    showing_ = true;
    for (const LongTermGroup& g : LongTermGroups()) {
        const auto i = static_cast<std::size_t>(g.period);
        from_[i]->SetSelection(settings_.FromSelection(g.period));
        // The same state ticks the box and enables the edit, so the two cannot disagree after a
        // refresh.
        check_[i]->SetValue(settings_.SkipEditEnabled(g.period));
        const wxString text(settings_.SkipText(g.period));
        // Rewriting equal text could move the caret. ChangeValue, unlike SetValue, sends no text
        // event.
        if (edit_[i]->GetValue() != text) edit_[i]->ChangeValue(text);
        edit_[i]->Enable(settings_.SkipEditEnabled(g.period));
    }
    showing_ = false;
}

// The modal result is not needed, since the OK handler has already called Ok on the settings.
void RunLongTermDialog(wxWindow* parent, const CommandPicturePainter& pictures) {
    LongTermDialog dialog(parent, pictures);
    dialog.ShowModal();
}

}  // namespace orva::prefs
