#pragma once
// The mouse wheel over a control that takes a value from it (a drop-down
// list, a colour or font list, a spin control, a slider) scrolls the page
// that holds the control, unless the control has the focus: a user scrolling
// a settings page or the Autopilot tab passes over such controls, and they
// must not change the chart or the strategy on the way. Installed once for
// the whole program (an event filter sees every window's events).
#include <wx/eventfilter.h>

namespace orva::app {

class WheelToPage : public wxEventFilter {
public:
    WheelToPage();
    ~WheelToPage() override;
    WheelToPage(const WheelToPage&) = delete;
    WheelToPage& operator=(const WheelToPage&) = delete;

    int FilterEvent(wxEvent& event) override;
};

}  // namespace orva::app
