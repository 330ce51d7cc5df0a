#pragma once
// The base of the program's owner-drawn drop-down lists (the colour, line,
// font and commodity lists). Creating a combo box of the toolkit reads the
// theme's combo-box colours, and on GTK that builds and throws away a native
// combo box each time: with a few hundred lists on the settings pages that
// was a large part of the program's start. This base creates the list in two
// steps so that its own theme hook runs, which reads those colours once per
// process and again after a theme change, and sets them as the toolkit does.
#include <wx/arrstr.h>
#include <wx/odcombo.h>

namespace orva::panel {

class OwnerDrawnCombo : public wxOwnerDrawnComboBox {
public:
    OwnerDrawnCombo(wxWindow* parent, wxWindowID id, const wxSize& size = wxDefaultSize,
                    const wxArrayString& choices = wxArrayString(), long style = wxCB_READONLY);

    /// A key pressed with Alt or Ctrl held belongs to the menus (Alt+F opens
    /// the File menu, Ctrl+S saves), never to the list, which would take it
    /// for a typed letter and choose an item by it.
    bool ProcessEvent(wxEvent& event) override;

protected:
    /// The toolkit's own colour choice, with the combo-box colours read once.
    void OnThemeChange() override;
};

}  // namespace orva::panel
