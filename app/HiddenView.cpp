/*
 * Runs a ball game inside one window. Timer ticks advance the game and mouse moves place the
 * paddle; both then ask for a repaint, which draws the whole picture into a bitmap and copies it
 * to the screen. All handlers share one game object, whose area has to match the client size
 * before play starts. Leaving the game stops the timer and queues the callback given at
 * construction, so the window is never swapped out from within its own event handler.
 */
#include "app/HiddenView.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <memory>
#include <random>
#include <string>

#include "platform/Prompt.h"
#include "platform/Utf8.h"

namespace orva::app {

namespace {

constexpr const char* kGameCreditLine = "Quorvane Commodities & Futures: keep every ball in the air!";

// The engine sits behind a shared pointer, so copies of the returned function draw from one
// sequence instead of repeating each other's numbers. The mask clears the top bit: 0xFFFFFFFF
// becomes 0x7FFFFFFF, so the result is never negative.
GameRandom GameSeededRandom() {
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return static_cast<int>((*engine)() & 0x7fffffff); };
}

// Splits 0xRRGGBB into its bytes: 0xB40000 gives red 180, green 0, blue 0. Bits above the lowest
// 24 are ignored.
wxColour GameColour(std::uint32_t rgb) { return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

HiddenView::HiddenView(wxWindow* parent, std::function<void()> showCharts)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE,
               kHiddenViewName),
      showCharts_(std::move(showCharts)),
      game_(GameSeededRandom()),
      timer_(this, kTimerId) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);  // the paint covers every pixel
    Bind(wxEVT_PAINT, &HiddenView::OnPaint, this);
    Bind(wxEVT_SIZE, &HiddenView::OnSize, this);
    Bind(wxEVT_MOTION, &HiddenView::OnMotion, this);
    Bind(wxEVT_KEY_UP, &HiddenView::OnKeyUp, this);
    // The id must be the one the timer was constructed with, or the ticks find no handler.
    Bind(wxEVT_TIMER, &HiddenView::OnTimer, this, kTimerId);
    TakeClientArea();
}

HiddenView::~HiddenView() { timer_.Stop(); }

void HiddenView::StartGame() {
    TakeClientArea();
    game_.Start();
    timer_.Start(kTickMs);
    // Key events go to the focused window; without this Escape would not reach OnKeyUp.
    SetFocus();
}

void HiddenView::StopGame() {
    game_.Stop();
    timer_.Stop();
}

// The area starts at 0,0 in client coordinates, the same ones that mouse events and drawing use.
void HiddenView::TakeClientArea() {
    const wxSize size = GetClientSize();
    game_.SetArea({0, 0, size.x, size.y});
}

void HiddenView::OnSize(wxSizeEvent& event) {
    event.Skip();
    const wxSize size = GetClientSize();
    if (size == lastSize_) return;
    lastSize_ = size;
    TakeClientArea();
    // A bitmap needs both sides above zero. At an empty size the old one stays, and OnPaint
    // replaces it once the sizes differ.
    if (size.x > 0 && size.y > 0) offScreen_ = wxBitmap(size.x, size.y);
    Refresh(false);
}

void HiddenView::OnMotion(wxMouseEvent& event) {
    game_.SetMouse(event.GetX(), event.GetY());
    // The paddle follows at once instead of waiting up to 50 ms for the next tick.
    Refresh(false);
}

void HiddenView::OnKeyUp(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_ESCAPE) {
        event.Skip();
        return;
    }
    // The game stops at once: its timer would otherwise keep a slow machine's
    // event loop busy and hold back the queued switch to the charts.
    timer_.Stop();
    if (showCharts_) CallAfter([this] { showCharts_(); });
}

void HiddenView::OnTimer(wxTimerEvent&) {
    const HiddenGame::TickResult result = game_.Tick();
    if (result.lost) {
        // Stopped before the question, so that no further tick runs on the lost game while the box
        // waits for an answer.
        timer_.Stop();
        Refresh(false);
        const int answer = platform::ShowMessageBox(platform::Utf8ToWide(result.question), L"YOU LOSE",
                                                    platform::kMbYesNo);
        // StartGame starts the timer again; an answer other than Yes leaves the game.
        if (answer == platform::kIdYes)
            StartGame();
        else if (showCharts_)
            CallAfter([this] { showCharts_(); });
        return;
    }
    Refresh(false);
}

void HiddenView::OnPaint(wxPaintEvent&) {
    // Created before the early return, because a paint handler has to make its paint DC even when
    // it draws nothing.
    wxPaintDC screen(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    // Covers a paint that comes before the size event, or after a size for which no bitmap was
    // made.
    if (!offScreen_.IsOk() || offScreen_.GetSize() != size) offScreen_ = wxBitmap(size.x, size.y);
    {
        // The block ends the memory DC, which frees the bitmap for the copy to the screen.
        wxMemoryDC dc(offScreen_);
        Draw(dc, size);
    }
    screen.DrawBitmap(offScreen_, 0, 0);
}

// Draws into a bitmap of its own and leaves the one used for painting alone. An empty client area
// gives an invalid image.
wxImage HiddenView::CaptureImage() {
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return {};
    wxBitmap picture(size.x, size.y);
    {
        wxMemoryDC dc(picture);
        Draw(dc, size);
    }
    return picture.ConvertToImage();
}

// Draws from back to front, so the credit line lies over balls and paddle. It also changes the
// game: a credit line that is unplaced or has run out gets its new start here.
void HiddenView::Draw(wxDC& dc, const wxSize& size) {
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    // The paddle, raised.
    const GameArea paddle = PaddleRect(game_.Area(), game_.MouseX());
    const wxColour red(180, 0, 0);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(red));
    dc.DrawRectangle(paddle.left, paddle.top, paddle.right - paddle.left, paddle.bottom - paddle.top);
    dc.SetPen(wxPen(wxColour(240, 120, 120)));
    // A line leaves out its end point, and the paddle's right and bottom lie just outside it. With
    // left 10 and right 60 the light top edge covers 10 to 58, and the dark right edge takes
    // column 59.
    dc.DrawLine(paddle.left, paddle.top, paddle.right - 1, paddle.top);
    dc.DrawLine(paddle.left, paddle.top, paddle.left, paddle.bottom - 1);
    dc.SetPen(wxPen(wxColour(90, 0, 0)));
    dc.DrawLine(paddle.left, paddle.bottom - 1, paddle.right, paddle.bottom - 1);
    dc.DrawLine(paddle.right - 1, paddle.top, paddle.right - 1, paddle.bottom);
    // The balls: filled in their colour, then outlined in their outline colour.
    for (const EggBall& ball : game_.Balls()) {
        const wxColour fill = GameColour(ball.Fill());
        dc.SetBrush(wxBrush(fill));
        dc.SetPen(wxPen(fill));
        dc.DrawCircle(ball.X(), ball.Y(), EggBall::kRadius);
        // The transparent brush keeps the second circle from painting over the fill.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(GameColour(ball.Outline()), 1));
        dc.DrawCircle(ball.X(), ball.Y(), EggBall::kRadius);
    }
    // The credit line runs from the right edge to the left, then starts again.
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetTextForeground(red);
    const wxSize text = dc.GetTextExtent(kGameCreditLine);
    // A text 300 wide is still kept at x = -300, where the sum is 0; at -301 it starts again at
    // the right edge.
    if (!game_.CreditPlaced() || game_.CreditX() + text.x < 0) game_.SetCreditX(size.x);
    dc.DrawText(kGameCreditLine, game_.CreditX(), size.y - text.y - 5);
}

}  // namespace orva::app
