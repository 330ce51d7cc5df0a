#pragma once
// Acting on the trading dialogs while they run modally, for the tests of the
// real program: a timer finds each shown dialog of a window name and acts on
// it as a user would (typing, choosing, pressing buttons through their events).
#include <wx/timer.h>

#include <functional>
#include <string>

class wxDialog;
class wxWindow;

namespace orva::qa {

/// Every tenth of a second looks for a shown top-level dialog of the given
/// window name; each time one appears it runs the action with the number of
/// that appearance (0 for the first). A dialog the action leaves open is
/// not acted on again; it stops after ten seconds without a dialog.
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
};

/// Presses the button `id` of the dialog (its handlers run before this returns).
void DrivePress(wxWindow& dialog, int id);
/// Chooses item `index` of the list `id`, as a click on it would.
void DriveChoose(wxWindow& dialog, int id, int index);
/// Replaces the text of the edit `id`, as typing would (its change handlers run).
void DriveType(wxWindow& dialog, int id, const std::string& text);
/// Chooses the radio button `id`.
void DriveRadio(wxWindow& dialog, int id);
/// The text a control shows: an edit's value, a list's chosen item, a label.
std::string DriveText(wxWindow& dialog, int id);

}  // namespace orva::qa
