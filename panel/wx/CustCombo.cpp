/*
 * Fills a drop-down whose first item opens a chooser, and moves the selection itself on wheel
 * steps, telling the state object of drop-downs and wheel moves so it can judge each choice.
 */
#include "panel/wx/CustCombo.h"

namespace orva::panel {

CustCombo::CustCombo(wxWindow* parent, wxWindowID id)
    : OwnerDrawnCombo(parent, id) {
    Append(wxString(CustComboState::kChooseCommoditiesText));
    Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& e) {
        state_.OnDropDown();
        e.Skip();
    });
    Bind(wxEVT_MOUSEWHEEL, &CustCombo::OnWheel, this);
}

void CustCombo::OnWheel(wxMouseEvent& event) {
    const int from = GetSelection();
    const int count = static_cast<int>(GetCount());
    int to = from + (event.GetWheelRotation() > 0 ? -1 : 1);
    // A step past either end is dropped without an event: wheel up from item 0 gives -1.
    if (to < 0 || to >= count) return;
    // The state must know of the move before the event is sent, as TryBefore asks it during that
    // event.
    state_.OnWheelMove(from, to);
    SetSelection(to);
    wxCommandEvent chosen(wxEVT_COMBOBOX, GetId());
    chosen.SetEventObject(this);
    chosen.SetInt(to);
    GetEventHandler()->ProcessEvent(chosen);
}

bool CustCombo::TryBefore(wxEvent& event) {
    if (event.GetEventType() == wxEVT_COMBOBOX && event.GetEventObject() == this &&
        state_.ChoiceOpensChooser(static_cast<wxCommandEvent&>(event).GetSelection()) && chooser_)
        chooser_();
    return OwnerDrawnCombo::TryBefore(event);
}

}  // namespace orva::panel
