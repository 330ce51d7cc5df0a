/*
 * Keeps one chart anchor and turns it into screen lines, a price label and a small handle, with
 * tagged text and a binary record as its stored forms. Drawing and hit testing both convert
 * centre_ to screen coordinates on each call, so they follow the chart's present scale instead of
 * a kept pixel position. The style flags decide which lines are drawn and which of them answer the
 * mouse. The anchor changes through SetPoint, DragHandle and the two loading paths.
 */
#include "tools/ToolCrosshair.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/PrintScale.h"
#include "tools/ToolArchive.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;

// A pointCount_ of 1 is the cap that SetPoint and DragHandle put on handlesPlaced_, so repeated
// placing can't count past the one anchor.
ToolCrosshair::ToolCrosshair(ToolChart* owner) : Tool(owner, tooltype::kCrosshair) {
    pointCount_ = 1;
    LoadFactoryDefaults();
    LoadUserDefaults();
}

// The two pixels on each side are not multiplied by the print scale, because the handle is left
// out when printing. A centre at (35, 80) gives the rectangle 33, 78, 37, 82.
void ToolCrosshair::ComputeHandleRect() {
    const Point p = ChartToScreen(centre_);
    handleRect_ = Rect{p.x - 2, p.y - 2, p.x + 2, p.y + 2};
}

void ToolCrosshair::SetPoint(int bar, float price, int position, int /*index*/, bool placed) {
    if (placed) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    centre_ = ChartPoint{bar, price, position};
}

void ToolCrosshair::DragHandle(int x, int y, int /*handle*/, bool add) {
    // Snapping happens in screen space first, and the snapped point is then converted back, so the
    // stored centre is the snapped one and not the raw mouse position.
    const Point p = SnapToBarPrice(x, y);
    if (add) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    centre_ = ScreenToChart(p.x, p.y);
}

int ToolCrosshair::HitTestHandle(int x, int y) {
    // The rectangle is rebuilt before the test, since a scroll or rescale since the last drawing
    // would leave the old one in the wrong place.
    ComputeHandleRect();
    return PtInHandle(handleRect_, Point{x, y}) ? 0 : -1;
}

bool ToolCrosshair::HitTestBody(int x, int y) {
    const Point p = ChartToScreen(centre_);
    // Each line is tested on one axis alone, so a hit counts anywhere along its length. A distance
    // of 2 hits and 3 misses. Widening to long long before subtracting keeps far-off coordinates
    // from overflowing int.
    return (HasFlag(kVertical) && std::abs(static_cast<long long>(x) - p.x) < 3) ||
           (HasFlag(kHorizontal) && std::abs(static_cast<long long>(y) - p.y) < 3);
}

void ToolCrosshair::MoveBy(int /*x*/, int /*y*/) {}  // moved only by its handle

Point ToolCrosshair::GetHandleScreenPoint(int index) {
    // The pair -1, -1 stands for "no such handle": either the index is not 0 or nothing has been
    // placed yet.
    if (index != 0 || handlesPlaced_ < 1) return Point{-1, -1};
    return ChartToScreen(centre_);
}

ChartPoint ToolCrosshair::GetHandleChartPoint(int index) {
    if (index != 0 || handlesPlaced_ < 1) return ChartPoint{-1, -1.0f, 0};
    return centre_;
}

void ToolCrosshair::DrawPriceLabel(DrawSurface& dc, const Rect& panel) {
    orva::platform::SurfaceStateGuard guard(dc);
    RaisePenWidth();
    const int s = orva::platform::PrintScale();
    dc.SetBackgroundColor(style_.background.color);
    dc.SelectPen(GeometricPen(style_.foreground.style, ScaledPenWidth(), style_.foreground.color));
    const Point p = ChartToScreen(centre_);
    // Across the whole panel (the chart drawing clips to it).
    if (HasFlag(kVertical)) dc.Line(Point{p.x, panel.top}, Point{p.x, panel.bottom});
    if (HasFlag(kHorizontal)) dc.Line(Point{panel.left, p.y}, Point{panel.right, p.y});
    // Selecting the tool shows the price even when texts are switched off, but outside the price
    // chart neither condition brings up the label.
    if ((HasFlag(toolflag::kShowText) || IsSelected()) && IsInPriceChart()) {
        orva::platform::SurfaceStateGuard textGuard(dc);
        const std::string text = PriceText(centre_.price);
        dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
        dc.SetTextColor(style_.fontColor);
        dc.SelectFont(style_.font);
        dc.Line(p, Point{p.x + 5 * s, p.y - 5 * s});
        const int average = dc.TextExtent("x").cx;
        const int height = dc.TextHeight();
        // The text is set back from the right edge by its length plus one spare character, using
        // the width of "x" as an estimate. With "100.00", 7 pixels per character and a right edge
        // of 400, it starts at 400 - 7 * 7 = 351.
        dc.TextOut(panel.right - (static_cast<int>(text.size()) + 1) * average, p.y - 5 * s - height, text);
    }
    if (IsSelected() && !dc.IsPrinting()) {
        ComputeHandleRect();
        dc.SelectBrush(orva::platform::Brush::Hollow());
        dc.Rectangle(handleRect_);
    }
}

void ToolCrosshair::DrawVerticalLine(DrawSurface& dc, int top, int bottom) {
    if (!HasFlag(kVertical) || !HasFlag(kOtherPanels)) return;
    orva::platform::SurfaceStateGuard guard(dc);
    RaisePenWidth();
    dc.SetBackgroundColor(style_.background.color);
    // The line style comes from the background entry here, while DrawPriceLabel takes it from the
    // foreground entry, so the two panels can show different styles in the same colour.
    dc.SelectPen(GeometricPen(style_.background.style, ScaledPenWidth(), style_.foreground.color));
    const Point p = ChartToScreen(centre_);
    dc.Line(Point{p.x, top}, Point{p.x, bottom});
}

std::string ToolCrosshair::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        std::string inner = tooltext::Line("<POINT>", orva::settings::FormatChartPoint(centre_));
        const std::string root = Tool::GetSetText(text, version);
        if (root != kTagError) inner += root;
        return tooltext::Wrap("<TOOL_CROSSHAIR>", inner);
    }
    int cursor = 0;
    const std::string point = ExtractTagValue(text, "<POINT>", cursor);
    // A text without a point keeps the present centre, whereas a point that can't be scanned fails
    // the whole read.
    if (point != kTagError) {
        const std::optional<orva::settings::ChartPoint> centre = orva::settings::ScanChartPoint(point);
        if (!centre) return kTagError;
        centre_ = *centre;
    }
    if (version == 0) {
        // The flag tags are read with a copy of the cursor, so the search for the root tag below
        // starts right after the point whatever these reads do.
        int at = cursor;
        tooltext::ReadFlagBit(text, "<SHOW_HORZ>", at, style_.flags, kHorizontal);
        tooltext::ReadFlagBit(text, "<SHOW_VERT>", at, style_.flags, kVertical);
    }
    const std::string root = ExtractTagValue(text, "<TOOL>", cursor);
    if (root == kTagError) return kTagError;
    return Tool::GetSetText(root, version);
}

void ToolCrosshair::Serialize(ToolArchive& archive) {
    // The root goes first and the centre last, in storing and loading alike; swapping them would
    // make existing records unreadable.
    Tool::Serialize(archive);
    archive.TransferPoint(centre_);
}

}  // namespace orva::tools
