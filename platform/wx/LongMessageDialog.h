#pragma once
// The box of a message too long for a message box of the screen (a download
// report that names many symbols, a file name of thousands of characters):
// the whole text in a read-only area that scrolls, as tall as the room the
// screen gives a message box, with the box's icon beside it and its buttons
// below. The default button has the focus; Return presses it (in the text
// too), Escape presses Cancel (No where there is no Cancel, else OK).
// The buttons end the box with their ids (wxID_OK, wxID_YES, ...).
#include <wx/dialog.h>

#include <string>

#include "platform/Prompt.h"

class wxTextCtrl;

namespace orva::platform {

struct WxPromptStyle;

class LongMessageDialog : public wxDialog {
public:
    /// The window name the box is known by.
    static constexpr const char* kName = "LongMessage";

    LongMessageDialog(wxWindow* parent, const std::wstring& caption, const std::wstring& text,
                      const WxPromptStyle& style, MessageRoom room);

    wxTextCtrl* Text() const { return text_; }

private:
    wxTextCtrl* text_ = nullptr;
};

}  // namespace orva::platform
