/*
 * Edits a text tool's fields in a modal dialog and installs the hooks through which tools open it
 * or ask for a colour. The constructor builds the controls, fills them from a copy of the fields
 * and only then binds the handlers. Font, size, justification and colours go into that copy as
 * they change, while text, border, width and fill are collected by ReadFields, which runs on OK
 * and can keep the dialog open. The installed editor writes the copy to the tool only after OK.
 */
#include "chartview/wx/TextOptionsDialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/fontenum.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <cstdlib>

#include "document/ActiveDocument.h"
#include "document/COrvaDoc.h"
#include "platform/Prompt.h"
#include "platform/wx/ControlWidth.h"
#include "platform/wx/FontMatch.h"
#include "tools/ToolChart.h"
#include "tools/ToolText.h"

namespace orva::chartview {

namespace {

// Unpacks a colour whose lowest byte is red, then green, then blue: 0x0000FF gives red and
// 0xFF0000 gives blue. Bits above the low 24 are ignored.
wxColour TextOptionsColour(std::uint32_t c) {
    return wxColour(static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                    static_cast<unsigned char>((c >> 16) & 0xFF));
}

// Runs the system colour dialog with the start colour preselected. Cancelling gives nullopt, which
// callers can tell apart from choosing black, whose value is 0.
std::optional<std::uint32_t> TextOptionsAskColour(wxWindow* parent, std::uint32_t start) {
    wxColourData data;
    data.SetColour(TextOptionsColour(start));
    wxColourDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    const wxColour c = dialog.GetColourData().GetColour();
    // Packs the bytes in the order TextOptionsColour reads them, so a colour survives the round
    // trip; alpha is dropped.
    return static_cast<std::uint32_t>(c.Red()) | (static_cast<std::uint32_t>(c.Green()) << 8) |
           (static_cast<std::uint32_t>(c.Blue()) << 16);
}

/// The dialog's text uses line feeds; the tool keeps CR LF.
std::wstring TextOptionsToStored(const wxString& shown) {
    std::wstring out;
    for (wchar_t c : shown.ToStdWstring()) {
        // Existing carriage returns are dropped and each line feed gets a new one, so "a\nb" and
        // "a\r\nb" both become "a\r\nb" and no pair is doubled.
        if (c == L'\r') continue;
        if (c == L'\n') out += L'\r';
        out += c;
    }
    return out;
}

// Reverses TextOptionsToStored for text with CR LF line ends. A carriage return without a line
// feed disappears too, which joins the text on either side of it.
wxString TextOptionsToShown(const std::wstring& stored) {
    std::wstring out;
    for (wchar_t c : stored)
        if (c != L'\r') out += c;
    return wxString(out);
}

}  // namespace

// The controls are children of the dialog, which deletes them; the member pointers do not own
// them. The options are copied, so the caller's fields stay untouched whatever happens here.
TextOptionsDialog::TextOptionsDialog(wxWindow* parent, const orva::tools::TextOptions& options)
    : wxDialog(parent, wxID_ANY, "Text Tool Options", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      options_(options),
      chooser_(&TextOptionsAskColour) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Two rows of four columns, filled row by row: first the four labels, then their controls in
    // the same order.
    auto* top = new wxFlexGridSizer(2, 4, FromDIP(2), FromDIP(6));
    wxArrayString faces = wxFontEnumerator::GetFacenames();
    faces.Sort();
    face_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, faces);
    wxArrayString sizes;
    for (std::wstring_view s : orva::tools::TextOptions::SizeItems()) sizes.Add(wxString(std::wstring(s)));
    size_ = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, sizes, wxCB_DROPDOWN);
    platform::SizeToTexts(*size_, sizes);
    wxArrayString justifies;
    for (std::wstring_view s : orva::tools::TextOptions::JustifyItems()) justifies.Add(wxString(std::wstring(s)));
    justify_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, justifies);
    textColour_ = new wxButton(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(28), -1));
    for (const char* label : {"Font", "Size", "Justify:", "Color"})
        top->Add(new wxStaticText(this, wxID_ANY, label));
    top->Add(face_, 1, wxEXPAND);
    top->Add(size_);
    top->Add(justify_);
    top->Add(textColour_);
    column->Add(top, 0, wxALL | wxEXPAND, FromDIP(6));

    auto* style = new wxBoxSizer(wxHORIZONTAL);
    style->Add(new wxStaticText(this, wxID_ANY, "Style"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    // The style buttons are as wide as their letters need, and no narrower than square.
    bold_ = new wxToggleButton(this, wxID_ANY, "B", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    italic_ = new wxToggleButton(this, wxID_ANY, "I", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    underline_ = new wxToggleButton(this, wxID_ANY, "U", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    for (wxToggleButton* b : {bold_, italic_, underline_}) {
        b->SetMinSize(wxSize(std::max(b->GetBestSize().x, b->GetBestSize().y), -1));
        style->Add(b, 0, wxRIGHT, FromDIP(2));
    }
    column->Add(style, 0, wxLEFT | wxRIGHT, FromDIP(6));

    text_ = new wxTextCtrl(this, wxID_ANY, TextOptionsToShown(options_.text), wxDefaultPosition,
                           wxSize(FromDIP(420), FromDIP(150)), wxTE_MULTILINE | wxTE_RICH2);
    column->Add(text_, 1, wxALL | wxEXPAND, FromDIP(6));

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    border_ = new wxCheckBox(this, wxID_ANY, "Display Border:");
    borderColour_ = new wxButton(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(28), -1));
    width_ = new wxTextCtrl(this, wxID_ANY, wxString::Format("%d", options_.borderWidth));
    platform::SizeToText(*width_, "000");
    fill_ = new wxCheckBox(this, wxID_ANY, "Fill Background:");
    fillColour_ = new wxButton(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(28), -1));
    bottom->Add(border_, 0, wxALIGN_CENTER_VERTICAL);
    bottom->Add(new wxStaticText(this, wxID_ANY, "Color"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(4));
    bottom->Add(borderColour_, 0, wxLEFT, FromDIP(2));
    bottom->Add(new wxStaticText(this, wxID_ANY, "Width"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
    bottom->Add(width_, 0, wxLEFT, FromDIP(2));
    bottom->Add(fill_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(12));
    bottom->Add(new wxStaticText(this, wxID_ANY, "Color"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(4));
    bottom->Add(fillColour_, 0, wxLEFT, FromDIP(2));
    column->Add(bottom, 0, wxLEFT | wxRIGHT, FromDIP(6));
    column->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, FromDIP(6));
    SetSizerAndFit(column);

    // The fields into the controls.
    int faceAt = face_->FindString(options_.logFont.FaceName(), false);
    if (faceAt == wxNOT_FOUND && !face_->IsEmpty()) {
        // A face this system does not have: a face it has takes its place,
        // the one the list shows, the text box draws and OK keeps (the face
        // the system draws in its place, else the screen's own face, else a
        // common one, before the first of the list).
        faceAt = platform::DrawnFaceIndex(face_->GetStrings(), options_.logFont.FaceName());
        for (const wxString& stand : {wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName(),
                                      wxString("DejaVu Sans"), wxString("Liberation Sans"), wxString("Noto Sans")})
            if (faceAt == wxNOT_FOUND) faceAt = face_->FindString(stand, false);
        if (faceAt == wxNOT_FOUND) faceAt = 0;
        // The copy takes the replacement without any click, so the list, the fields and the font
        // drawn by ShowFont agree from the start.
        options_.ChooseFace(face_->GetString(static_cast<unsigned>(faceAt)).ToStdWstring());
    }
    // When the system lists no faces at all, faceAt is still wxNOT_FOUND and nothing is selected.
    face_->SetSelection(faceAt);
    const wxString sizeText(options_.SizeText());
    const int sizeAt = size_->FindString(sizeText, false);
    // A size missing from the list is shown as if typed; ChangeValue sets it without sending a
    // text event.
    if (sizeAt != wxNOT_FOUND) size_->SetSelection(sizeAt);
    else size_->ChangeValue(sizeText);
    // A stored value outside 0 to 2 leaves the list with nothing selected.
    justify_->SetSelection(options_.justify >= 0 && options_.justify <= 2 ? options_.justify : wxNOT_FOUND);
    border_->SetValue(options_.showBorder != 0);
    fill_->SetValue(options_.fillBackground != 0);
    // Any weight other than 400 shows the button pressed, the same test the toggle handler uses.
    bold_->SetValue(options_.logFont.weight != 400);
    italic_->SetValue(options_.logFont.italic != 0);
    underline_->SetValue(options_.logFont.underline != 0);
    // Both calls read options_ and write to text_, so they come after the face is settled and the
    // controls exist.
    ShowColours();
    ShowFont();
    text_->SetFocus();

    // The handlers are bound only now, so filling the controls above cannot write back into
    // options_.
    face_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        if (face_->GetSelection() != wxNOT_FOUND) options_.ChooseFace(face_->GetStringSelection().ToStdWstring());
        ShowFont();
    });
    // Typing reports here at every edit, so the font follows the size while it is being typed. A
    // pick from the list is read from the selection in the next handler.
    size_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        options_.ChooseSize(size_->GetValue().ToStdWstring());
        ShowFont();
    });
    size_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        options_.ChooseSize(size_->GetStringSelection().ToStdWstring());
        ShowFont();
    });
    justify_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { options_.ChooseJustify(justify_->GetSelection()); });
    bold_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) {
        options_.ToggleBold();
        // The weight left by the toggle decides how the button looks, not the click itself.
        bold_->SetValue(options_.logFont.weight != 400);
        ShowFont();
    });
    italic_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) {
        options_.ToggleItalic();
        ShowFont();
    });
    underline_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) {
        options_.ToggleUnderline();
        ShowFont();
    });
    textColour_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PickColour(options_.textColor); });
    borderColour_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PickColour(options_.borderColor); });
    fillColour_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PickColour(options_.fillColor); });
    // ReadFields stores the fill flag before it checks the width, so its result can be ignored
    // here: the text box background follows the check box even when the width is refused.
    fill_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        ReadFields();
        ShowColours();
    });
    // Skipping the event lets wxDialog's own handling close the dialog with wxID_OK. When the
    // width is refused the event stops here and the dialog stays open.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        if (ReadFields()) e.Skip();
    }, wxID_OK);
}

// Text and check boxes are stored before the width is checked, so a false result still leaves them
// updated in options_. An empty answer from CheckWidth means the width was accepted; otherwise its
// text is shown and the focus returns to the width field.
bool TextOptionsDialog::ReadFields() {
    options_.text = TextOptionsToStored(text_->GetValue());
    options_.showBorder = border_->GetValue() ? 1 : 0;
    options_.fillBackground = fill_->GetValue() ? 1 : 0;
    const std::wstring problem = options_.CheckWidth(width_->GetValue().ToStdWstring());
    if (problem.empty()) return true;
    orva::platform::ShowMessageBox(problem, L"Text Tool Options");
    width_->SetFocus();
    return false;
}

// Paints the colour buttons and the text box from options_, so it must run again after any change
// to a colour or to the fill flag.
void TextOptionsDialog::ShowColours() {
    textColour_->SetBackgroundColour(TextOptionsColour(options_.textColor));
    borderColour_->SetBackgroundColour(TextOptionsColour(options_.borderColor));
    fillColour_->SetBackgroundColour(TextOptionsColour(options_.fillColor));
    // The text as it will look on the chart.
    text_->SetForegroundColour(TextOptionsColour(options_.textColor));
    // Without a fill the text lies directly on the chart, so the chart's background colour stands
    // behind it.
    text_->SetBackgroundColour(
        TextOptionsColour(options_.fillBackground != 0 ? options_.fillColor : options_.chartBackColor));
    text_->Refresh();
    Refresh();
}

void TextOptionsDialog::ShowFont() {
    // The text in the tool's font: its face, size (tenths of a point) and style.
    const orva::platform::LogFont& f = options_.logFont;
    // The height may have either sign: 140 and -140 both give 14 points. A height of 0 returns
    // early, and the box keeps the font it had.
    const double points = std::abs(f.height) / 10.0;
    if (!(points > 0)) return;
    wxFont font(wxFontInfo(points)
                    .FaceName(wxString(f.FaceName()))
                    .Bold(f.weight >= 600)
                    .Italic(f.italic != 0)
                    .Underlined(f.underline != 0));
    if (!font.IsOk()) return;
    text_->SetFont(font);
    text_->Refresh();
}

// The reference must be to one of the colour fields in options_, since ShowColours repaints from
// there. A cancelled choice, or an empty chooser, leaves the field as it was.
void TextOptionsDialog::PickColour(std::uint32_t& field) {
    if (chooser_)
        if (const auto chosen = chooser_(this, field)) field = *chosen;
    ShowColours();
}

// Both hooks look up the top window when they are called, not when they are installed, so this may
// run before the main window exists.
void InstallToolDialogs() {
    orva::tools::Tool::SetColourAsker([](std::uint32_t start) {
        return TextOptionsAskColour(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr, start);
    });
    orva::tools::ToolText::SetEditor([](orva::tools::ToolText& tool) {
        // A tool without a chart gets white as the background shown behind its text.
        const orva::tools::ToolChart* chart = tool.GetOwner();
        TextOptionsDialog dialog(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr,
                                 orva::tools::TextOptions::Of(tool, chart ? chart->GetBackgroundColor() : 0xFFFFFF));
        // Cancel returns before ApplyTo, so the tool keeps its fields.
        if (dialog.ShowModal() != wxID_OK) return false;
        const bool changed = dialog.Options().ApplyTo(tool);
        // The tool has its new values even when no chart document is active. With one, the views
        // are updated after every OK, but the document is marked modified only when a value
        // changed.
        if (orva::document::COrvaDoc* doc = orva::document::GetActiveChartDoc()) {
            if (changed) doc->SetModifiedFlag(true);
            // The hint is passed as the address of this local, so it is valid only during the
            // UpdateAllViews call.
            int type = orva::tools::tooltype::kText;
            doc->UpdateAllViews(orva::document::hint::kToolPage, &type);
        }
        return changed;
    });
}

}  // namespace orva::chartview
