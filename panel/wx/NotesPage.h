#pragma once
// The Notes tab: one multi-line box with the current chart's notes; every
// change is written to the chart at once (the book saves it).
#include <wx/panel.h>

#include "panel/ControlPanelModel.h"

class wxTextCtrl;

namespace orva::panel {

class NotesPage : public wxPanel, public PanelTab {
public:
    explicit NotesPage(wxWindow* parent);

    void OnPanelAction(TabAction action, int hint, void* argument) override;
    /// Shows the active book's current chart's notes (empty without one).
    void ShowCurrentNotes();
    wxTextCtrl* Text() const { return text_; }

private:
    wxTextCtrl* text_ = nullptr;
};

}  // namespace orva::panel
