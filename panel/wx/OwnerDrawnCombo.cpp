#include "panel/wx/OwnerDrawnCombo.h"

#include <wx/combobox.h>

#include <optional>

namespace orva::panel {

namespace {

/// The combo-box colours of the current theme, read when first needed.
std::optional<wxVisualAttributes>& OwnerDrawnComboTheme() {
    static std::optional<wxVisualAttributes> theme;
    return theme;
}

}  // namespace

OwnerDrawnCombo::OwnerDrawnCombo(wxWindow* parent, wxWindowID id, const wxSize& size, const wxArrayString& choices,
                                 long style) {
    // Created here, not by the base's constructor, so that OnThemeChange below is the one called.
    Create(parent, id, wxEmptyString, wxDefaultPosition, size, choices, style);
    // A theme change reads the colours again before the toolkit's handler calls OnThemeChange.
    Bind(wxEVT_SYS_COLOUR_CHANGED, [](wxSysColourChangedEvent& event) {
        OwnerDrawnComboTheme().reset();
        event.Skip();
    });
}

bool OwnerDrawnCombo::ProcessEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP || type == wxEVT_CHAR) {
        const auto& key = static_cast<const wxKeyEvent&>(event);
        // Not handled here: the toolkit passes it on to the menu bar.
        if (key.AltDown() || key.RawControlDown()) return false;
    }
    return wxOwnerDrawnComboBox::ProcessEvent(event);
}

void OwnerDrawnCombo::OnThemeChange() {
#if defined(__WXGTK__) || defined(__WXMSW__)
    std::optional<wxVisualAttributes>& theme = OwnerDrawnComboTheme();
    if (!theme) theme = wxComboBox::GetClassDefaultAttributes();
    // As the toolkit does: the text area takes the combo box's background
    // unless the program set one, the text its foreground, and the control
    // itself its parent's background (it has transparent parts).
    if (!m_hasTcBgCol) m_tcBgCol = theme->colBg;
    if (!m_hasFgCol) SetOwnForegroundColour(theme->colFg);
    if (!HasTransparentBackground()) SetOwnBackgroundColour(GetParent()->GetBackgroundColour());
#else
    wxOwnerDrawnComboBox::OnThemeChange();
#endif
}

}  // namespace orva::panel
