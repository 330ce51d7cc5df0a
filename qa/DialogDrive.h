#pragma once
// Acting on the trading dialogs while they run modally, for the tests of the
// real program: a timer finds each shown dialog of a window name and acts on
// it as a user would, with the mouse and the keyboard through the X server
// (qa/RealInput.h): a field clicked and typed into, a list's item reached
// with the keys, a radio button or a button clicked.
#include <wx/gdicmn.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <functional>
#include <string>

class wxDialog;
class wxWindow;

namespace orva::qa {

/// Every tenth of a second looks for a shown top-level dialog of the given
/// window name; each time one appears it runs the action with the number of
/// that appearance (0 for the first), once the dialog is the active window
/// and has stood still on the screen a while (the window manager has placed
/// it: a click aimed at its controls lands on them). A dialog the action
/// leaves open is not acted on again; the timer's ticks while the action
/// runs (its waits run the event loop) are let pass; it stops after ten
/// seconds without a dialog.
class ModalDialogDriver : public wxTimer {
public:
    ModalDialogDriver(std::string windowName, std::function<void(wxDialog&, int)> act);
    void Notify() override;
    /// How many appearances it acted on.
    int Runs() const { return runs_; }

private:
    std::string name_;
    std::function<void(wxDialog&, int)> act_;
    int runs_ = 0;
    int idleTicks_ = 0;
    bool waitingForClose_ = false;
    bool acting_ = false;
    wxDialog* settling_ = nullptr;  ///< the dialog whose place is being watched
    wxRect lastRect_;
    int stillTicks_ = 0;
};

/// Acts on the next shown top-level window of the class `Dialog`, while it
/// runs modally: every tenth of a second it looks for one and, once it is
/// shown, runs the action on it; it stops after ten seconds without one.
template <class Dialog>
class NextDialogDriver : public wxTimer {
public:
    explicit NextDialogDriver(std::function<void(Dialog&)> act) : act_(std::move(act)) { Start(100); }
    void Notify() override {
        for (wxWindow* w : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<Dialog*>(w);
            if (dialog == nullptr || !dialog->IsShown()) continue;
            Stop();
            acted_ = true;
            act_(*dialog);
            return;
        }
        if (++ticks_ > 100) Stop();
    }
    bool Acted() const { return acted_; }

private:
    std::function<void(Dialog&)> act_;
    int ticks_ = 0;
    bool acted_ = false;
};

/// Clicks the button `id` of the dialog and waits until its click has been
/// handled (a message it asks is answered, the dialog may have closed);
/// false when the button is not there or never had the click.
bool PressButton(wxWindow& dialog, int id);
/// Clicks into the edit `id` and types `text` over all it held.
bool TypeIntoField(wxWindow& dialog, int id, const std::string& text);
/// Reaches item `index` of the list `id` with the keyboard.
bool ChooseItem(wxWindow& dialog, int id, int index);
/// Clicks the radio button `id` until it is chosen.
bool ClickRadio(wxWindow& dialog, int id);
/// The text a control shows: an edit's value, a list's chosen item, a label.
std::string DriveText(wxWindow& dialog, int id);

}  // namespace orva::qa
