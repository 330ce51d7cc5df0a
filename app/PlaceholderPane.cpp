/*
 * A bare, borderless child window that starts one pixel square and carries the background colour
 * it is given.
 */
#include "app/PlaceholderPane.h"

namespace orva::app {

PlaceholderPane::PlaceholderPane(wxWindow* parent, wxWindowID id, const wxColour& background,
                                 const wxString& name)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(1, 1), wxBORDER_NONE, name) {
    SetBackgroundColour(background);
}

}  // namespace orva::app
