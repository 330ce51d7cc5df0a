#include "app/WheelToPage.h"

#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/combobox.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/window.h>

namespace orva::app {

namespace {

bool TakesValueFromWheel(const wxWindow* w) {
    for (const wxClassInfo* kind : {wxCLASSINFO(wxChoice), wxCLASSINFO(wxComboBox), wxCLASSINFO(wxComboCtrl),
                                    wxCLASSINFO(wxSpinCtrl), wxCLASSINFO(wxSpinCtrlDouble), wxCLASSINFO(wxSpinButton),
                                    wxCLASSINFO(wxSlider)})
        if (w->IsKindOf(kind)) return true;
    return false;
}

bool HasFocusWithin(wxWindow& control) {
    wxWindow* focus = wxWindow::FindFocus();
    return focus != nullptr && (focus == &control || control.IsDescendant(focus));
}

/// The control the wheel would change at `window` (it or the control it is
/// part of), or null when the window takes no value from the wheel.
wxWindow* WheelValueControl(wxWindow* window) {
    // A combo's text field or button, or a spin control's parts, belong to it.
    for (int depth = 0; window != nullptr && depth < 3 && !window->IsTopLevel(); ++depth, window = window->GetParent())
        if (TakesValueFromWheel(window)) return window;
    return nullptr;
}

/// Scrolls the nearest scrolled page above `control` as the wheel event asks
/// (nothing when no page above it scrolls).
void ScrollPageAbove(wxWindow& control, const wxMouseEvent& wheel) {
    for (wxWindow* p = control.GetParent(); p != nullptr && !p->IsTopLevel(); p = p->GetParent()) {
        auto* page = dynamic_cast<wxScrollHelperBase*>(p);
        if (page == nullptr) continue;
        wxMouseEvent onPage(wheel);
        onPage.SetEventObject(p);
        onPage.SetPosition(p->ScreenToClient(control.ClientToScreen(wheel.GetPosition())));
        page->HandleOnMouseWheel(onPage);
        return;
    }
}

}  // namespace

WheelToPage::WheelToPage() { wxEvtHandler::AddFilter(this); }

WheelToPage::~WheelToPage() { wxEvtHandler::RemoveFilter(this); }

int WheelToPage::FilterEvent(wxEvent& event) {
    if (event.GetEventType() != wxEVT_MOUSEWHEEL) return Event_Skip;
    wxObject* object = event.GetEventObject();
    wxWindow* over = object != nullptr && object->IsKindOf(wxCLASSINFO(wxWindow)) ? static_cast<wxWindow*>(object) : nullptr;
    wxWindow* control = WheelValueControl(over);
    if (control == nullptr || HasFocusWithin(*control)) return Event_Skip;
    // Over a control without the focus the wheel is the page's, or nobody's.
    auto& wheel = static_cast<wxMouseEvent&>(event);
    if (over != control)
        wheel.SetPosition(control->ScreenToClient(over->ClientToScreen(wheel.GetPosition())));
    ScrollPageAbove(*control, wheel);
    return Event_Processed;
}

}  // namespace orva::app
