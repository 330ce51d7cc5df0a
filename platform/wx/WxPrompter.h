#pragma once
// Message boxes of the core shown as wxWidgets message dialogs. The type
// flags of a request choose the buttons, the icon and the default button; the
// button pressed comes back as the core's answer code (kIdOk, kIdYes, ...).
// Requests from other threads are shown on the main thread while the caller
// waits; posted requests are shown once the current event has been handled.
#include <cstdint>
#include <string>

#include "platform/Prompt.h"

class wxWindow;

namespace orva::platform {

/// How one request looks as a wx message dialog: the dialog's style flags and
/// the labels of buttons that need other texts than the stock ones.
struct WxPromptStyle {
    long style = 0;              ///< wxOK, wxYES_NO, wxCANCEL, icon and default-button flags
    std::string yesLabel;        ///< label of the wxID_YES button when not "Yes"
    std::string noLabel;         ///< label of the wxID_NO button when not "No"
    std::string okLabel;         ///< label of the wxID_OK button when not "OK"
    std::string cancelLabel;     ///< label of the wxID_CANCEL button when not "Cancel"
};

/// The dialog that shows a request of this type.
WxPromptStyle WxPromptStyleFor(std::uint32_t type);

/// The core's answer for the wx button id that closed a dialog of this type
/// (wxID_OK, wxID_CANCEL, wxID_YES, wxID_NO). An id the type cannot produce
/// gives SafeAnswer(type).
int WxPromptAnswer(std::uint32_t type, int wxButtonId);

/// The room for a message box's text on the screen of this window (the
/// first screen when null): half the screen's width and height.
MessageRoom WxMessageRoom(const wxWindow* near);

/// The Prompter of the program: modal wxMessageDialog on the main thread.
class WxPrompter : public Prompter {
public:
    int Ask(const PromptRequest& request) override;
    void Post(const PromptRequest& request) override;

private:
    static int AskOnMainThread(const PromptRequest& request);
};

}  // namespace orva::platform
