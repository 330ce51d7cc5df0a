#include "platform/wx/WxUiHost.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace orva::platform {

void WxUiHost::PumpMessages() {
    if (pumping_ || !wxTheApp || !wxIsMainThread()) return;
    pumping_ = true;
    // Paint and timer events go through; keyboard and mouse input waits
    // (wxSafeYield disables the top-level windows while it dispatches).
    // Before the main loop runs (during start-up) a loop of its own is made
    // active for the pump.
    if (wxEventLoopBase::GetActive()) {
        wxSafeYield(nullptr, true);
    } else {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        wxSafeYield(nullptr, true);
    }
    pumping_ = false;
}

bool WxUiHost::HasMainWindow() const { return mainWindow_ != nullptr; }

}  // namespace orva::platform
