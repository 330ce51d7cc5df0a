#pragma once
// The width a control with a text field needs: an editable list or a text
// field as wide as the widest of the texts it is to show, whole, with the
// toolkit's frame, padding and drop-down button around it.
#include <wx/arrstr.h>

class wxControl;

namespace orva::platform {

/// Sets the control's initial (and smallest) width to show the widest of
/// `texts` in the control's font; the height stays the control's own.
void SizeToTexts(wxControl& control, const wxArrayString& texts);
/// The same for one text.
void SizeToText(wxControl& control, const wxString& text);

}  // namespace orva::platform
