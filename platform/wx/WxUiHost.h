#pragma once
// The wxWidgets side of the core's UiHost: pumping the main thread's events
// during long work, and whether the program's main window exists.
#include "platform/UiHost.h"

class wxWindow;

namespace orva::platform {

class WxUiHost : public UiHost {
public:
    /// Dispatches the pending events of the main thread. Safe to call from
    /// inside an event handler: a nested call while a pump is running, or a
    /// call from another thread, does nothing. User input to the windows is
    /// not dispatched while pumping, so no command can start half way
    /// through the work that pumps.
    void PumpMessages() override;
    bool HasMainWindow() const override;

    /// The main window, set when it is created and cleared when it is destroyed.
    void SetMainWindow(wxWindow* window) { mainWindow_ = window; }
    wxWindow* MainWindow() const { return mainWindow_; }

private:
    wxWindow* mainWindow_ = nullptr;
    bool pumping_ = false;
};

}  // namespace orva::platform
