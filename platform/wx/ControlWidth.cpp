#include "platform/wx/ControlWidth.h"

#include <wx/control.h>

#include <algorithm>

namespace orva::platform {

void SizeToTexts(wxControl& control, const wxArrayString& texts) {
    int widest = 0;
    for (const wxString& text : texts) widest = std::max(widest, control.GetTextExtent(text).x);
    control.SetInitialSize(wxSize(control.GetSizeFromTextSize(widest).x, -1));
}

void SizeToText(wxControl& control, const wxString& text) {
    wxArrayString texts;
    texts.Add(text);
    SizeToTexts(control, texts);
}

}  // namespace orva::platform
