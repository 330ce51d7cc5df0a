/*
 * Converts a stored font record and a packed colour into the toolkit's own types and applies them
 * to a static text, redrawing after each change.
 */
#include "panel/wx/CColorStatic.h"

#include <wx/dcclient.h>

#include "platform/wx/WxSurface.h"

namespace orva::panel {

CColorStatic::CColorStatic(wxWindow* parent, wxWindowID id, const wxString& text) : wxStaticText(parent, id, text) {}

void CColorStatic::SetLogFont(const platform::LogFont& font) {
    int ppi = wxClientDC(this).GetPPI().y;
    // A display that reports no usable resolution is treated as 96 pixels per inch, so the font
    // conversion gets a positive value.
    if (ppi <= 0) ppi = 96;
    SetFont(platform::WxFontOf(font, ppi));
    Refresh();
}

void CColorStatic::SetTextColor(platform::Color color) {
    SetForegroundColour(wxColour(static_cast<unsigned char>(platform::ColorRed(color)),
                                 static_cast<unsigned char>(platform::ColorGreen(color)),
                                 static_cast<unsigned char>(platform::ColorBlue(color))));
    Refresh();
}

}  // namespace orva::panel
