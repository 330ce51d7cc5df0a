#include "panel/wx/DateField.h"

#include <wx/combo.h>
#include <wx/dateevt.h>

namespace orva::panel {

DateField::DateField(wxWindow* parent, wxWindowID id, const wxDateTime& date, long style, const wxString& name)
    : wxDatePickerCtrl(parent, id, date, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, name) {
    // The focus leaving the field (its parts tell it as the field's own).
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        if (typed_) CallAfter([this] { TellTypedDate(); });
    });
}

bool DateField::Typing() const {
    const wxWindow* focus = FindFocus();
    if (focus == nullptr) return false;
    // The picker's parts: a text field and the button of a calendar that
    // drops down in a window of its own.
    for (const wxWindow* child : GetChildren())
        if (const auto* combo = dynamic_cast<const wxComboCtrl*>(child); combo && combo->IsPopupShown()) return false;
    for (const wxWindow* w = focus; w != nullptr && !w->IsTopLevel(); w = w->GetParent())
        if (w == this) return true;
    return false;
}

void DateField::TellTypedDate() {
    if (!typed_ || Typing()) return;
    typed_ = false;
    const wxDateTime date = GetValue();
    if (!date.IsValid()) return;
    telling_ = true;
    wxDateEvent event(this, date, wxEVT_DATE_CHANGED);
    ProcessWindowEvent(event);
    telling_ = false;
}

bool DateField::TryBefore(wxEvent& event) {
    if (event.GetEventType() == wxEVT_DATE_CHANGED && event.GetEventObject() == this && !telling_ && Typing()) {
        // Told once the user leaves the field.
        typed_ = true;
        return true;
    }
    return wxDatePickerCtrl::TryBefore(event);
}

}  // namespace orva::panel
