#pragma once
// The splash window shown while the main frame is built: the program's
// picture and a progress bar that each start-up step moves on. GTK shows
// windows from the main thread only, so the steps repaint it themselves as
// they report. It closes when the main frame is shown.
#include <wx/frame.h>

class wxGauge;

namespace orva::app {

class SplashWindow : public wxFrame {
public:
    SplashWindow();
    /// One step is done: the progress bar moves on and the window repaints.
    void Step(const char* text);
    int Steps() const { return steps_; }

private:
    void OnPaint(wxPaintEvent& event);
    wxGauge* gauge_ = nullptr;
    wxBitmap picture_;
    int steps_ = 0;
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
