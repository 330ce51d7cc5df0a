#pragma once
// Every dialog of the program opens whole and centred on the window it
// belongs to. A dialog sizes and centres itself when it is made, but the
// toolkit measures its controls for good only once the dialog is on the
// screen, and the window manager places and sizes it then too: a dialog
// centred while narrower grew to one side, or one mapped before its size
// was applied came up cut at the screen's corner. So, at its first showing
// (and once more when the window manager has had its say), a dialog laid
// out by sizers is grown to the size its controls and its title need, kept inside the
// screen, and centred on its parent window (on the screen when it has
// none). Installed once for the whole program (an event filter sees every
// window's events).
#include <wx/eventfilter.h>
#include <wx/timer.h>

#include <map>
#include <memory>

class wxDialog;

namespace orva::app {

class DialogPlacement : public wxEventFilter {
public:
    DialogPlacement();
    ~DialogPlacement() override;
    DialogPlacement(const DialogPlacement&) = delete;
    DialogPlacement& operator=(const DialogPlacement&) = delete;

    int FilterEvent(wxEvent& event) override;

    /// Grows the dialog to the size its sizer needs (within the screen's
    /// work area) and centres it on its parent, or the screen.
    static void FitAndCentre(wxDialog& dialog);

private:
    // The dialogs shown so far that are still open, each with the timer of
    // its second look once the window manager has placed it.
    std::map<const wxObject*, std::unique_ptr<wxTimer>> shown_;
};

}  // namespace orva::app
