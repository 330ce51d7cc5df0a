#pragma once
// A plain window that holds a pane of the main frame until the window of its
// subsystem exists: it fills itself with one colour and draws nothing else.
#include <wx/window.h>

namespace orva::app {

class PlaceholderPane : public wxWindow {
public:
    PlaceholderPane(wxWindow* parent, wxWindowID id, const wxColour& background, const wxString& name);
};

}  // namespace orva::app
