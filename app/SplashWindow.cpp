#include "app/SplashWindow.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "app/SplashPicture.h"
#include "platform/wx/WxSurface.h"

namespace orva::app {

namespace {
SplashWindow* g_splash = nullptr;

/// Handles the display's pending events of windows (map, size, paint), not
/// input or timers, which wait for the main loop. Start-up has no event loop
/// yet: one runs for the while.
void HandleWindowEvents() {
    wxEventLoopGuarantor loop;
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive()) active->YieldFor(wxEVT_CATEGORY_UI);
}
}  // namespace

SplashWindow::SplashWindow()
    : wxFrame(nullptr, wxID_ANY, "Quorvane", wxDefaultPosition,
              wxSize(kSplashWidth, kSplashPictureHeight + kSplashStripHeight),
              wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_SIMPLE, "Splash"),
      picture_(kSplashWidth, kSplashPictureHeight, 24) {
    {
        wxMemoryDC dc(picture_);
        orva::platform::WxSurface surface(dc);
        DrawSplashPicture(surface);
    }
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    const int h = kSplashPictureHeight + kSplashStripHeight;
    gauge_ = new wxGauge(this, 1, kSplashSteps, wxPoint(2, h - 30), wxSize(kSplashWidth - 4, 15),
                         wxGA_HORIZONTAL | wxGA_SMOOTH);
    Bind(wxEVT_PAINT, &SplashWindow::OnPaint, this);
    SetClientSize(kSplashWidth, h);
    CentreOnScreen();
}

void SplashWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.DrawBitmap(picture_, 0, 0, false);
    // Painted once the whole picture was drawn, not at a size the toolkit passes through.
    if (GetClientSize().x >= kSplashWidth) painted_ = true;
}

void SplashWindow::WaitUntilPainted(int milliseconds) {
    const wxLongLong until = wxGetLocalTimeMillis() + milliseconds;
    HandleWindowEvents();
    while (!painted_ && wxGetLocalTimeMillis() < until) {
        wxMilliSleep(5);
        HandleWindowEvents();
    }
}

void SplashWindow::Step(const char*) {
    ++steps_;
    gauge_->SetValue(std::min(steps_, kSplashSteps));
    HandleWindowEvents();
}

SplashWindow* CurrentSplash() { return g_splash; }

void ShowSplash() {
    if (g_splash != nullptr) return;
    g_splash = new SplashWindow();
    g_splash->Show();
    // The toolkit maps a window without a caption at 1 x 1 pixel when it is
    // sized before it is shown: it is sized again once shown.
    g_splash->SetClientSize(kSplashWidth, kSplashPictureHeight + kSplashStripHeight);
    g_splash->CentreOnScreen();
    g_splash->Raise();
    // The window manager maps it and the toolkit paints it a moment later.
    g_splash->WaitUntilPainted(2000);
}

void ReportSplashStep(const char* text) {
    if (g_splash != nullptr) g_splash->Step(text);
}

int CloseSplash() {
    if (g_splash == nullptr) return 0;
    const int steps = g_splash->Steps();
    g_splash->Destroy();
    g_splash = nullptr;
    return steps;
}

}  // namespace orva::app
