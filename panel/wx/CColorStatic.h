#pragma once
// A static text with its own text colour and font (the account and key
// readouts): the font comes from a stored font record.
#include <wx/stattext.h>

#include "platform/DrawRecords.h"
#include "platform/DrawSurface.h"

namespace orva::panel {

class CColorStatic : public wxStaticText {
public:
    CColorStatic(wxWindow* parent, wxWindowID id, const wxString& text);

    /// Replaces the font by the record's and redraws.
    void SetLogFont(const platform::LogFont& font);
    /// The text colour (red in the low byte), redrawn.
    void SetTextColor(platform::Color color);
};

}  // namespace orva::panel
