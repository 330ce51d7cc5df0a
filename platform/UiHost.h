#pragma once
// What core code asks of the user interface besides message boxes: keeping the
// windows responsive during long work and whether the main window exists. The
// UI installs its UiHost at start-up; without one, pumping does nothing and
// there is no main window.
namespace orva::platform {

class UiHost {
public:
    virtual ~UiHost() = default;
    /// Dispatches every event waiting for the calling (main) thread, then returns.
    virtual void PumpMessages() = 0;
    /// True once the program's main window exists.
    virtual bool HasMainWindow() const = 0;
};

/// Installs the host and returns the previous one (nullptr: none). The caller
/// keeps it alive while installed.
UiHost* SetUiHost(UiHost* host);
UiHost* GetUiHost();

/// Dispatches every pending event of the calling thread through the host;
/// called between steps of long work so that windows keep painting.
void PumpMessages();

/// Whether the program's main window exists (false without a host).
bool HasMainWindow();

}  // namespace orva::platform
