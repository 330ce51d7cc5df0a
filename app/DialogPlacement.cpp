#include "app/DialogPlacement.h"

#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <algorithm>

#include "platform/wx/ControlWidth.h"

namespace orva::app {

namespace {

// The window manager maps, places and sizes a new window within a few
// event-loop turns of its showing; the second look comes after that.
constexpr int kSecondLookMs = 300;

}  // namespace

DialogPlacement::DialogPlacement() { wxEvtHandler::AddFilter(this); }

DialogPlacement::~DialogPlacement() {
    wxEvtHandler::RemoveFilter(this);
    for (auto& [dialog, timer] : shown_) timer->Stop();
}

void DialogPlacement::FitAndCentre(wxDialog& dialog) {
    if (!dialog.IsShown() || dialog.IsBeingDeleted()) return;
    wxSizer* sizer = dialog.GetSizer();
    if (sizer == nullptr) return;
    dialog.Layout();
    const int at = wxDisplay::GetFromWindow(&dialog);
    const wxRect work = wxDisplay(at == wxNOT_FOUND ? 0u : static_cast<unsigned>(at)).GetClientArea();
    wxSize need = sizer->ComputeFittingWindowSize(&dialog);
    // Wide enough for the window manager to show the title whole.
    need.x = std::max(need.x, platform::TitleBarWidth(dialog));
    const wxSize now = dialog.GetSize();
    const wxSize size(std::min(std::max(now.x, need.x), work.width), std::min(std::max(now.y, need.y), work.height));
    if (size != now) {
        dialog.SetSize(size);
        dialog.Layout();
    }
    const wxWindow* parent = dialog.GetParent() != nullptr ? wxGetTopLevelParent(dialog.GetParent()) : nullptr;
    if (parent != nullptr && parent->IsShownOnScreen())
        dialog.CentreOnParent();
    else
        dialog.CentreOnScreen();
}

int DialogPlacement::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_DESTROY) {
        // A window is told of its end from its base's destructor, when it is
        // no longer a dialog: it is known by its address.
        shown_.erase(event.GetEventObject());
        return Event_Skip;
    }
    if (type != wxEVT_SHOW || !static_cast<wxShowEvent&>(event).IsShown()) return Event_Skip;
    auto* dialog = dynamic_cast<wxDialog*>(event.GetEventObject());
    // The toolkit's own boxes (messages, files, colours, fonts) place
    // themselves over their parents; only dialogs of sizers are placed here.
    if (dialog == nullptr || dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr) return Event_Skip;
    if (shown_.count(event.GetEventObject()) != 0) return Event_Skip;
    auto timer = std::make_unique<wxTimer>();
    timer->Bind(wxEVT_TIMER, [dialog](wxTimerEvent&) { FitAndCentre(*dialog); });
    timer->StartOnce(kSecondLookMs);
    shown_.emplace(event.GetEventObject(), std::move(timer));
    dialog->CallAfter([dialog] { FitAndCentre(*dialog); });
    return Event_Skip;
}

}  // namespace orva::app
