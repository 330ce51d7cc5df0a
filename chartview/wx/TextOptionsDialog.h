#pragma once
// The modal "Text Tool Options" dialog of a text tool: the text, its font
// (face, size, bold, italic, underline), text colour, justification, an
// optional border (colour, width) and an optional background fill. It edits
// a copy of the fields (tools/TextOptions) and hands them back on OK; the
// text box shows the text in the colours it will have on the chart.
#include <wx/dialog.h>

#include <functional>
#include <optional>

#include "tools/TextOptions.h"

class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxTextCtrl;
class wxToggleButton;
class wxButton;

namespace orva::chartview {

class TextOptionsDialog : public wxDialog {
public:
    /// Asks for a colour starting from the given one; nullopt when cancelled.
    using ColourChooser = std::function<std::optional<std::uint32_t>(wxWindow* parent, std::uint32_t start)>;

    TextOptionsDialog(wxWindow* parent, const orva::tools::TextOptions& options);

    /// The fields as the dialog holds them (read after OK).
    const orva::tools::TextOptions& Options() const { return options_; }
    void SetColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }

    // The controls, for drives.
    wxTextCtrl* TextBox() const { return text_; }
    wxComboBox* SizeBox() const { return size_; }
    wxChoice* JustifyList() const { return justify_; }
    wxChoice* FaceList() const { return face_; }
    wxTextCtrl* WidthField() const { return width_; }
    wxCheckBox* BorderCheck() const { return border_; }
    wxCheckBox* FillCheck() const { return fill_; }
    wxButton* TextColourButton() const { return textColour_; }

private:
    /// Reads the fields the dialog exchanges with its controls (text, border,
    /// width, fill); false (with the message shown) when the width is refused.
    bool ReadFields();
    void ShowColours();
    /// The text box shows the text in the tool's font.
    void ShowFont();
    void PickColour(std::uint32_t& field);

    orva::tools::TextOptions options_;
    ColourChooser chooser_;
    wxTextCtrl* text_ = nullptr;
    wxComboBox* size_ = nullptr;
    wxChoice* face_ = nullptr;
    wxChoice* justify_ = nullptr;
    wxTextCtrl* width_ = nullptr;
    wxCheckBox* border_ = nullptr;
    wxCheckBox* fill_ = nullptr;
    wxButton* textColour_ = nullptr;
    wxButton* borderColour_ = nullptr;
    wxButton* fillColour_ = nullptr;
    wxToggleButton* bold_ = nullptr;
    wxToggleButton* italic_ = nullptr;
    wxToggleButton* underline_ = nullptr;
};

/// Installs the drawing tools' dialogs: the text tools edit themselves in
/// this dialog (on OK the tool takes the fields, the book is marked modified
/// when a value changed, and the Preferences tab is told the text tool's
/// page); a tool's colour choice is the system colour dialog.
void InstallToolDialogs();

}  // namespace orva::chartview
