/*
 * Draws an arch as one cubic Bezier curve between two anchors and lets the user pull its control
 * points sideways. Two fractions of the width are the only state added to the rectangle tool.
 * Drawing and the handle rectangles both turn them into pixels through the same helper, and
 * dragging turns a pixel back into a fraction. The remaining handles, text fields and record
 * fields are passed to the rectangle base class.
 */
#include "tools/ToolArc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/ToolArchive.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;

ToolArc::ToolArc(ToolChart* owner) : ToolRect(owner, tooltype::kArc) { hasBackground_ = 0; }

// Measures from the smaller x, so the fractions run left to right whichever anchor lies left.
// Anchors at x 25 and 105 with 0.25 and 0.75 give 45 and 85.
std::pair<int, int> ToolArc::ControlXs() const {
    const Point a = A(), b = B();
    // Subtracting as doubles keeps far apart coordinates from overflowing an int.
    const double w = std::fabs(static_cast<double>(a.x) - b.x);
    const double x0 = std::min(a.x, b.x);
    auto at = [&](float f) {
        const double x = x0 + std::trunc(w * static_cast<double>(f));
        // Converting NaN to int is undefined, so such a fraction falls back to the left edge.
        if (std::isnan(x)) return static_cast<int>(x0);  // a fraction read from a damaged record
        return ScreenCoord(x);
    };
    return {at(leftFraction_), at(rightFraction_)};
}

// The arc's own handles start one pixel below anchor 1's height, centred on the control points' x.
void ToolArc::ComputeHandleRects() {
    ToolRect::ComputeHandleRects();
    const Point b = B();
    const auto [c1, c2] = ControlXs();
    arcHandles_[0] = Rect{c1 - 2, b.y + 1, c1 + 2, b.y + 6};
    arcHandles_[1] = Rect{c2 - 2, b.y + 1, c2 + 2, b.y + 6};
}

void ToolArc::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    RaisePenWidth();
    dc.SetBackgroundColor(style_.background.color);
    const int width = ScaledPenWidth();
    dc.SelectPen(GeometricPen(style_.foreground.style, width, style_.foreground.color));
    // Keeps the selection rectangle below from painting over the curve already drawn.
    dc.SelectBrush(orva::platform::Brush::Hollow());
    const Point a = A(), b = B();
    const auto [c1, c2] = ControlXs();
    // The first control point is the left one, so the curve must start at the left end. With the
    // anchors swapped the end points change places; otherwise the curve would cross over itself.
    if (points_[0].bar <= points_[1].bar) {
        const Point curve[4] = {{a.x, b.y}, {c1, a.y}, {c2, a.y}, {b.x, b.y}};
        dc.PolyBezier(curve);
    } else {
        const Point curve[4] = {{b.x, b.y}, {c1, a.y}, {c2, a.y}, {a.x, b.y}};
        dc.PolyBezier(curve);
    }
    if (IsSelected() && !dc.IsPrinting()) {
        dc.SelectPen(GeometricPen(orva::platform::kPenStyleDot, width, style_.foreground.color));
        dc.Rectangle(Rect{a.x, a.y, b.x, b.y});
        ComputeHandleRects();
        DrawHandles(dc, 8);
        dc.SelectPen(orva::platform::Pen::Solid(style_.foreground.color));
        for (const Rect& r : arcHandles_) {
            // The base lies at the bottom and the tip points up toward the arch.
            const Point triangle[3] = {{r.left, r.bottom}, {r.right, r.bottom}, {r.left + r.Width() / 2, r.top}};
            dc.Polygon(triangle);
        }
    }
}

void ToolArc::DrawBackground(DrawSurface& /*dc*/) {}  // an arc is never filled

// For handles 8 and 9 only x counts: with anchors at 25 and 105, x = 33 gives 8 / 80 = 0.1.
// Neither fraction can be dragged past the other, so left <= right holds.
void ToolArc::DragHandle(int x, int y, int handle, bool add) {
    if (handle == 8 || handle == 9) {
        const Point a = A(), b = B();
        double w = std::fabs(static_cast<double>(a.x) - b.x);
        // Anchors at one x would otherwise divide by zero.
        if (w == 0.0) w = 1.0;
        const float f = std::clamp(static_cast<float>((x - static_cast<double>(std::min(a.x, b.x))) / w), 0.0f, 1.0f);
        if (handle == 8) {
            leftFraction_ = std::min(f, rightFraction_);
        } else {
            rightFraction_ = std::max(f, leftFraction_);
        }
        return;
    }
    if (handle >= -1 && handle <= 7) ToolRect::DragHandle(x, y, handle, add);
}

// The arc's handles are tested first and win where they overlap one of the rectangle's.
int ToolArc::HitTestHandle(int x, int y) {
    ComputeHandleRects();
    if (arcHandles_[0].Contains(Point{x, y})) return 8;
    if (arcHandles_[1].Contains(Point{x, y})) return 9;
    return ToolRect::HitTestHandle(x, y);
}

// Writes on the get request and otherwise reads. A missing fraction tag keeps the current value,
// but a missing rectangle block makes the read fail.
std::string ToolArc::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        std::string inner = tooltext::Line("<LEFT_ARC>", orva::settings::FormatReal(leftFraction_)) +
                            tooltext::Line("<RIGHT_ARC>", orva::settings::FormatReal(rightFraction_));
        const std::string rect = ToolRect::GetSetText(text, version);
        if (rect != kTagError) inner += rect;
        return tooltext::Wrap("<TOOL_ARC>", inner);
    }
    int cursor = 0;
    if (const std::string v = ExtractTagValue(text, "<LEFT_ARC>", cursor); v != kTagError)
        leftFraction_ = tooltext::ToFloat(orva::settings::ReadReal(v));
    if (const std::string v = ExtractTagValue(text, "<RIGHT_ARC>", cursor); v != kTagError)
        rightFraction_ = tooltext::ToFloat(orva::settings::ReadReal(v));
    const std::string rect = ExtractTagValue(text, "<TOOL_RECT>", cursor);
    if (rect == kTagError) return kTagError;
    return ToolRect::GetSetText(rect, version);
}

// The base fields come first, then left and right. This order is the stored format and serves both
// directions.
void ToolArc::Serialize(ToolArchive& archive) {
    ToolRect::Serialize(archive);
    archive.Transfer(leftFraction_);
    archive.Transfer(rightFraction_);
}

}  // namespace orva::tools
