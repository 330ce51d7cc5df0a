#include "app/SplashWindow.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/settings.h>

#include "app/SplashPicture.h"
#include "platform/wx/WxSurface.h"

namespace orva::app {

namespace {
SplashWindow* g_splash = nullptr;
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
}

void SplashWindow::Step(const char*) {
    ++steps_;
    gauge_->SetValue(std::min(steps_, kSplashSteps));
    Update();
}

SplashWindow* CurrentSplash() { return g_splash; }

void ShowSplash() {
    if (g_splash != nullptr) return;
    g_splash = new SplashWindow();
    g_splash->Show();
    g_splash->Raise();
    g_splash->Update();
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
