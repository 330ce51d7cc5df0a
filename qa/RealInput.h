#pragma once
// Input as a user's arrives: mouse clicks and keys sent through the X server
// (wxUIActionSimulator, over the XTest extension), which the window manager
// and the toolkit handle as any other; nothing calls a handler directly. The
// window acted on must be shown and uncovered where it is clicked.
#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

class wxWindow;

namespace orva::qa {

/// Moves the pointer to the middle of the window and clicks its left button.
void ClickOn(wxWindow& window);
/// Types the characters of `text` on the keyboard, into the window that has the focus.
void TypeKeys(const std::string& text);
/// Presses and releases one key (a wx key code such as WXK_ESCAPE) on the keyboard.
void PressKey(int keyCode);

/// Input steps run one after another, each a while after the one before,
/// so that the toolkit has handled it (a dialog's layout has followed a
/// choice) before the next finds where to click. Runs inside a dialog's
/// modal loop as outside; stops after the last step.
class InputSteps : public wxTimer {
public:
    explicit InputSteps(std::vector<std::function<void()>> steps, int gapMilliseconds = 250);
    void Notify() override;
    bool Done() const { return next_ >= steps_.size(); }

private:
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
};

}  // namespace orva::qa
