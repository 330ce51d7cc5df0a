#pragma once
// The hidden ball game's window: the frame swaps it into the chart pane's
// place. It draws the game off screen and copies it to the window, moves the
// paddle with the mouse and runs the game's timer; Escape, or declining
// another game, asks the frame to bring the charts back.
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>

#include "app/HiddenGame.h"

namespace orva::app {

inline constexpr const char* kHiddenViewName = "HiddenView";

class HiddenView : public wxWindow {
public:
    static constexpr int kTimerId = 2399;
    static constexpr int kTickMs = 50;
    /// `showCharts` is called (later, from the event loop) when the player leaves the game.
    HiddenView(wxWindow* parent, std::function<void()> showCharts);
    ~HiddenView() override;

    /// A new game: one ball, the timer running.
    void StartGame();
    /// No balls, the timer stopped.
    void StopGame();
    bool IsRunning() const { return timer_.IsRunning(); }
    HiddenGame& Game() { return game_; }
    /// The picture the window paints, drawn afresh at its client size.
    wxImage CaptureImage();

private:
    void OnPaint(wxPaintEvent&);
    void OnSize(wxSizeEvent&);
    void OnMotion(wxMouseEvent&);
    void OnKeyUp(wxKeyEvent&);
    void OnTimer(wxTimerEvent&);
    void TakeClientArea();
    void Draw(wxDC& dc, const wxSize& size);

    std::function<void()> showCharts_;
    HiddenGame game_;
    wxTimer timer_;
    wxBitmap offScreen_;
    wxSize lastSize_;
};

}  // namespace orva::app
