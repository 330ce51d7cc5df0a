#include "qa/RealInput.h"

#include <wx/uiaction.h>
#include <wx/window.h>

namespace orva::qa {

void ClickOn(wxWindow& window) {
    const wxRect screen = window.GetScreenRect();
    wxUIActionSimulator mouse;
    mouse.MouseMove(screen.GetLeft() + screen.GetWidth() / 2, screen.GetTop() + screen.GetHeight() / 2);
    mouse.MouseClick();
}

void TypeKeys(const std::string& text) {
    wxUIActionSimulator keys;
    keys.Text(text.c_str());
}

void PressKey(int keyCode) {
    wxUIActionSimulator keys;
    keys.Char(keyCode);
}

InputSteps::InputSteps(std::vector<std::function<void()>> steps, int gapMilliseconds) : steps_(std::move(steps)) {
    if (!steps_.empty()) Start(gapMilliseconds);
}

void InputSteps::Notify() {
    if (Done()) {
        Stop();
        return;
    }
    // The step may end the modal loop it runs in: the count goes first.
    const std::size_t step = next_++;
    if (Done()) Stop();
    steps_[step]();
}

}  // namespace orva::qa
