#pragma once
// The splash window shown while the main frame is built: the program's
// picture and a progress bar that each start-up step moves on. GTK shows
// windows from the main thread only, and the frame is built before the main
// event loop runs: showing the splash waits (handling the display's events)
// until it is on the screen and painted, and every step handles the
// display's pending events again, so that the progress is seen. Input
// events wait for the main loop. It closes when the main frame is shown.
#include <wx/frame.h>

class wxGauge;

namespace orva::app {

class SplashWindow : public wxFrame {
public:
    SplashWindow();
    /// One step is done: the progress bar moves on and the window repaints.
    void Step(const char* text);
    int Steps() const { return steps_; }
    /// Handles the display's pending window events (not input or timers)
    /// until the window has been painted, for at most `milliseconds`.
    void WaitUntilPainted(int milliseconds);

private:
    void OnPaint(wxPaintEvent& event);
    wxGauge* gauge_ = nullptr;
    wxBitmap picture_;
    int steps_ = 0;
    bool painted_ = false;
};

/// The splash window while it is shown (null otherwise); start-up steps report to it.
SplashWindow* CurrentSplash();
/// Shows the splash window, unless one is shown.
void ShowSplash();
/// A start-up step reports: the splash window's progress moves on when it is shown.
void ReportSplashStep(const char* text);
/// Closes the splash window; returns the steps it counted (0 when none was shown).
int CloseSplash();

}  // namespace orva::app
