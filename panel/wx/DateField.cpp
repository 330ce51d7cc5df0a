#include "panel/wx/DateField.h"

#include <wx/combo.h>
#include <wx/dateevt.h>
#include <wx/textctrl.h>
#include <wx/uilocale.h>

#include "panel/DigitDate.h"

namespace orva::panel {

void TakeDigitDates(wxDatePickerCtrl& picker) {
    // The picker's parts: a text field inside a combo control.
    wxTextCtrl* text = nullptr;
    for (wxWindow* child : picker.GetChildren())
        if (auto* combo = dynamic_cast<wxComboCtrl*>(child)) text = combo->GetTextCtrl();
    if (text == nullptr) return;
    text->Bind(wxEVT_TEXT, [&picker, text](wxCommandEvent& event) {
        event.Skip();
        // The form the picker writes and reads its dates in.
        wxString format = wxUILocale::GetCurrent().GetInfo(wxLOCALE_SHORT_DATE_FMT);
        if (picker.HasFlag(wxDP_SHOWCENTURY)) format.Replace("%y", "%Y");
        const std::optional<std::wstring> shown = DigitDateText(text->GetValue().ToStdWstring(), format.ToStdWstring());
        if (!shown) return;
        // Once this change is done: the text set anew is read by the picker
        // as any date typed with its separators.
        picker.CallAfter([text, value = wxString(*shown)] {
            text->SetValue(value);
            text->SetInsertionPointEnd();
        });
    });
}

DateField::DateField(wxWindow* parent, wxWindowID id, const wxDateTime& date, long style, const wxString& name)
    : wxDatePickerCtrl(parent, id, date, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, name) {
    TakeDigitDates(*this);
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
