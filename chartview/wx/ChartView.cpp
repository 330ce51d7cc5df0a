#include "chartview/wx/ChartView.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "chartview/ChartDraw.h"
#include "document/COrvaDoc.h"
#include "platform/wx/WxSurface.h"

namespace chartview {

namespace {

orva::platform::Color FromWx(const wxColour& c) {
    return orva::platform::MakeColor(c.Red(), c.Green(), c.Blue());
}

FrameColours DesktopColours() {
    FrameColours colours;
    colours.face = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    colours.light = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    colours.highlight = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
    colours.shadow = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    colours.darkShadow = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW));
    colours.text = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    return colours;
}

}  // namespace

ChartView::ChartView(wxWindow* parent, orvadoc::COrvaDoc* document, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS,
               kWindowName) {
    // Everything is painted from the off-screen bitmap: no background erase.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    renderer_.SetFrameColours(DesktopColours());
    // The painters ask for Shift, Caps Lock and Ctrl (the bar highlight and the cursor lines).
    SetKeyboardQuery([] {
        return KeyboardState{wxGetKeyState(WXK_SHIFT), wxGetKeyState(WXK_CAPITAL), wxGetKeyState(WXK_CONTROL)};
    });
    Bind(wxEVT_PAINT, &ChartView::OnPaint, this);
    Bind(wxEVT_SIZE, &ChartView::OnSize, this);
    Bind(wxEVT_ERASE_BACKGROUND, &ChartView::OnEraseBackground, this);
    SetDocument(document);
    RecalcFixedSizes();
}

ChartView::~ChartView() {
    if (document_ != nullptr) document_->RemoveObserver(this);
}

void ChartView::SetDocument(orvadoc::COrvaDoc* document) {
    if (document_ == document) return;
    if (document_ != nullptr) document_->RemoveObserver(this);
    document_ = document;
    if (document_ != nullptr) document_->AddObserver(this);
    renderer_.RequestRelayout();
    renderer_.SetAllDirty();
    if (GetHandle() != nullptr) Refresh(false);
}

void ChartView::OnDocUpdate(int hint, void* argument) {
    (void)argument;
    const bool hasChart = document_ != nullptr && document_->GetCurrentChart() != nullptr;
    switch (hint) {
        case orvadoc::hint::kChartDisplay:      // 4090
        case orvadoc::hint::kReloadedToLastBar:  // 4095
        case orvadoc::hint::kPositionLastBar:    // 123130
        case 123131:
            // Without a chart these change nothing on the screen.
            if (!hasChart) return;
            break;
        case orvadoc::hint::kChartInserted:  // 4091: the layout must be rebuilt
        case orvadoc::hint::kBookOpened:     // a new book: its stored layouts are restored
            renderer_.RequestRelayout();
            break;
        default:
            break;
    }
    // The axes are measured in the current chart's fonts.
    if (hint == orvadoc::hint::kProgress || hint == orvadoc::hint::kCurrentChanged ||
        hint == orvadoc::hint::kChartInserted || hint == orvadoc::hint::kBookOpened)
        RecalcFixedSizes();
    // Whatever changed (the bar, the settings, the current chart, the book)
    // shows in the chart and its axes: every zone is painted again.
    renderer_.SetAllDirty();
    Refresh(false);
}

void ChartView::RecalcFixedSizes() {
    const wxSize ppi(96, 96);  // the drawing surface's screen resolution
    renderer_.SetScreenResolution(ppi.x, ppi.y);
    if (document_ == nullptr) return;
    wxBitmap probe(1, 1, 24);
    wxMemoryDC dc(probe);
    orva::platform::WxSurface surface(dc);
    renderer_.MeasureAxisSizes(surface, document_);
}

void ChartView::RecalcAxisWidth() {
    RecalcFixedSizes();
    renderer_.SetAllDirty();
    Refresh(false);
}

void ChartView::OnSize(wxSizeEvent& event) {
    RecalcFixedSizes();
    renderer_.SetAllDirty();
    Refresh(false);
    event.Skip();
}

void ChartView::OnEraseBackground(wxEraseEvent&) {}

void ChartView::EnsureBitmap() {
    const wxSize size = GetClientSize();
    const int w = std::max(size.x, 1);
    const int h = std::max(size.y, 1);
    if (offscreen_.IsOk() && offscreen_.GetWidth() == w && offscreen_.GetHeight() == h) return;
    offscreen_ = wxBitmap(w, h, 24);
    // A new bitmap holds nothing: it is painted whole, black where nothing is drawn.
    wxMemoryDC dc(offscreen_);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    renderer_.SetAllDirty();
}

void ChartView::PaintOffscreen() {
    EnsureBitmap();
    PaintOutcome outcome;
    {
        wxMemoryDC dc(offscreen_);
        orva::platform::WxSurface surface(dc);
        const Rect client{0, 0, offscreen_.GetWidth(), offscreen_.GetHeight()};
        outcome = renderer_.Paint(surface, document_, client);
    }
    ++paintCount_;
    // The follow-ups go out after the paint, never from inside it.
    if (!outcome.hintsToSelf.empty() || outcome.keepCurrentBarInSight) {
        CallAfter([this, hints = outcome.hintsToSelf, keep = outcome.keepCurrentBarInSight] {
            for (const int hint : hints) OnDocUpdate(hint, nullptr);
            if (keep && document_ != nullptr) document_->UpdateAllViews(1);
        });
    }
}

void ChartView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    PaintOffscreen();
    dc.DrawBitmap(offscreen_, 0, 0, false);
}

wxImage ChartView::CaptureImage() {
    renderer_.SetAllDirty();
    PaintOffscreen();
    return offscreen_.ConvertToImage();
}

}  // namespace chartview
