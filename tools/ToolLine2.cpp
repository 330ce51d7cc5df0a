/*
 * Keeps a line as two chart-coordinate ends in points_ and converts them to screen points for
 * drawing, hit-testing and constrained drags. SetPoint and DragHandle store an end and, when it is
 * being placed, raise handlesPlaced_; the handle queries report an end only once that count has
 * reached it. With Ctrl held and both ends placed, a dragged or moved end is positioned relative
 * to the other one. Handle rectangles are derived from the ends and recomputed before use.
 */
#include "tools/ToolLine2.h"

#include <algorithm>
#include <cmath>

#include "platform/PrintScale.h"
#include "tools/ToolArchive.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;

ToolLine2::ToolLine2(ToolChart* owner, int kind) : Tool(owner, kind) {
    pointCount_ = 2;
    // User defaults load after the factory ones, so they have the last word. Calls made here do
    // not reach a derived class's versions, which is why ToolLineAR loads both again in its own
    // constructor.
    LoadFactoryDefaults();
    LoadUserDefaults();
}

void ToolLine2::ComputeHandleRects() {
    for (int i = 0; i < 2; ++i) {
        const Point p = ChartToScreen(points_[i]);
        handleRects_[i] = Rect{p.x - 2, p.y - 2, p.x + 2, p.y + 2};
    }
}

Rect ToolLine2::GetHandleRect(int index) const {
    if (index < 0 || index >= static_cast<int>(handleRects_.size())) return Rect{-1, -1, -1, -1};
    return handleRects_[index];
}

void ToolLine2::DrawHandles(DrawSurface& dc, int count) {
    if (!IsSelected() || dc.IsPrinting()) return;
    orva::platform::SurfaceStateGuard guard(dc);
    dc.SelectPen(orva::platform::Pen::Solid(style_.foreground.color));
    dc.SelectBrush(orva::platform::Brush::Hollow());
    for (int i = 0; i < count && i < static_cast<int>(handleRects_.size()); ++i) {
        const Rect r = GetHandleRect(i);
        if (r.left == -1 && r.right == -1) continue;
        dc.Rectangle(r);
    }
}

void ToolLine2::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    RaisePenWidth();  // a width of 0 is drawn, and kept, one pixel wide
    dc.SetBackgroundColor(style_.background.color);
    dc.SelectPen(GeometricPen(style_.foreground.style, ScaledPenWidth(), style_.foreground.color));
    // The flag governs the line and its extensions only; handles are still computed and, on a
    // selected tool, drawn.
    if (HasFlag(toolflag::kLineWidth)) {
        const Point a = A();
        const Point b = B();
        dc.Line(a, b);
        if (HasFlag(toolflag::kShowExtensions)) DrawExtensions(dc, a, b);
    }
    ComputeHandleRects();
    DrawHandles(dc, 2);
}

void ToolLine2::DrawExtensions(DrawSurface& dc, Point a, Point b) const {
    // The line's own panel (the price panel for a tool on prices).
    const Rect& area = IsInPriceChart() ? context_.priceRect : context_.plotRect;
    // Level and vertical lines are handled first because the slope further down divides by b.x -
    // a.x.
    if (a.y == b.y) {
        // Level (a single point too): each end on to the edge on its side.
        dc.Line(a, Point{a.x < b.x ? area.left : area.right, a.y});
        dc.Line(b, Point{a.x < b.x ? area.right : area.left, b.y});
        return;
    }
    if (a.x == b.x) {
        // Vertical: an end inside the panel runs on to the edge beyond it; one outside gets none.
        if (area.top < a.y && a.y < area.bottom) dc.Line(a, Point{a.x, a.y < b.y ? area.top : area.bottom});
        if (area.top < b.y && b.y < area.bottom) dc.Line(b, Point{b.x, a.y < b.y ? area.bottom : area.top});
        return;
    }
    // Ends (105, 128) and (205, 28) give m = -1 and c = 233, so with edges at 0 and 400 the
    // strokes finish at y 233 and -167. These y values are not cut to the panel's height.
    const double m = static_cast<double>(b.y - a.y) / static_cast<double>(b.x - a.x);
    const double c = b.y - m * b.x;
    dc.Line(a, Point{area.left, ScreenCoord(m * area.left + c)});
    dc.Line(b, Point{area.right, ScreenCoord(m * area.right + c)});
}

void ToolLine2::SetPoint(int bar, float price, int position, int index, bool placed) {
    // The count rises first, so an index of -1 uses the new count as its slot.
    if (placed) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    const int slot = index == -1 ? handlesPlaced_ : index;
    if (slot < 0 || slot >= kSlots) return;
    points_[static_cast<std::size_t>(slot)] = ChartPoint{bar, price, position};
}

ChartPoint ToolLine2::ConstrainedPoint(int x, int y, const ChartPoint& anchor, bool horizontalAtPointer,
                                       bool steepIsDiagonal) {
    const Point a = ChartToScreen(anchor);
    if (x == a.x) return ScreenToChart(x, y);
    if (y == a.y) {
        ChartPoint p = ScreenToChart(x, y);
        p.price = anchor.price;
        return p;
    }
    const Point c = ChartToScreen(ScreenToChart(x, y));  // the pointer moved onto the bar grid
    const int dx = a.x - c.x;
    // Pointer (205, 40) against anchor (105, 128) gives 88 / -100 = -0.88, so the point goes to y
    // 128 - 100 = 28. The divisor 1 is for a pointer that snaps onto the anchor's own bar, where
    // dx is 0 and the slope would be infinite or undefined.
    const float s = static_cast<float>(a.y - c.y) / static_cast<float>(dx == 0 ? 1 : dx);
    if (s > -0.5f && s <= 0.5f) {
        ChartPoint p = horizontalAtPointer ? ScreenToChart(x, y) : ScreenToChart(c.x, a.y);
        p.price = anchor.price;
        return p;
    }
    if (s > 0.5f && s <= 2.0f) return ScreenToChart(c.x, ScreenCoord(static_cast<double>(a.y) + (c.x - a.x)));
    if (s > -2.0f && s <= -0.5f) return ScreenToChart(c.x, ScreenCoord(static_cast<double>(a.y) - (c.x - a.x)));
    if (steepIsDiagonal) return ScreenToChart(a.x, ScreenCoord(static_cast<double>(a.y) + (c.x - a.x)));
    return ScreenToChart(a.x, c.y);
}

void ToolLine2::DragHandle(int x, int y, int handle, bool add) {
    const Point p = SnapToBarPrice(x, y);
    if (add) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    if (!HasFlag(toolflag::kCtrlHeld)) {
        const int slot = handle == -1 ? handlesPlaced_ : handle;
        if (slot >= 0 && slot < kSlots) points_[static_cast<std::size_t>(slot)] = ScreenToChart(p.x, p.y);
        return;
    }
    // Ctrl held: horizontal, 45 degrees or vertical from the fixed end.
    if (handlesPlaced_ == 1 && handle == 0) {
        // Only end 0 has been placed, so there is no other end to constrain it to.
        points_[0] = ScreenToChart(p.x, p.y);
        return;
    }
    if (handle < 0 || handle >= kSlots) return;
    const ChartPoint anchor = points_[handle == 1 ? 0 : 1];
    points_[static_cast<std::size_t>(handle)] = ConstrainedPoint(p.x, p.y, anchor, true);
}

int ToolLine2::HitTestHandle(int x, int y) {
    // The ends may have changed since the last Draw, so the rectangles are computed afresh.
    ComputeHandleRects();
    for (int i = 0; i < 2; ++i)
        if (PtInHandle(handleRects_[i], Point{x, y})) return i;
    return -1;
}

bool ToolLine2::HitTestBody(int x, int y) {
    const Point a = A(), b = B();
    return HitTestSegment(a.x, a.y, b.x, b.y, x, y, 3);
}

void ToolLine2::MoveBy(int x, int y) {
    const ChartPoint p = ScreenToChart(x, y);
    // Each end shifts by the pointer's travel since anchor_, and anchor_ then takes the new
    // position, so successive calls add up without counting a distance twice. anchor_ has to be
    // set before the first move.
    for (int i = 0; i < 2; ++i) Offset(points_[i], p, anchor_);
    if (HasFlag(toolflag::kCtrlHeld)) {
        // End 1 placed again from the pointer, constrained relative to the moved end 0.
        if (GetKind() == tooltype::kGannFan) {
            const Point a = A();
            const Point c = ChartToScreen(ScreenToChart(x, y));
            points_[1] = ScreenToChart(c.x, ScreenCoord(static_cast<double>(a.y) + (c.x - a.x)));
        } else {
            points_[1] = ConstrainedPoint(x, y, points_[0], false);
        }
    }
    anchor_ = p;
}

Point ToolLine2::GetHandleScreenPoint(int index) {
    // An end counts once it is placed.
    if (index < 0 || index >= 2 || handlesPlaced_ < index + 1) return Point{-1, -1};
    return ChartToScreen(points_[index]);
}

ChartPoint ToolLine2::GetHandleChartPoint(int index) {
    if (index < 0 || index >= 2 || handlesPlaced_ < index + 1) return ChartPoint{-1, -1.0f, 0};
    return points_[index];
}

std::string ToolLine2::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        std::string inner = tooltext::PointLines(points_);
        const std::string root = Tool::GetSetText(text, version);
        if (root != kTagError) inner += root;
        return tooltext::Wrap("<TOOL_LINE2>", inner);
    }
    int cursor = 0;
    if (!tooltext::ReadPointLines(text, cursor, points_)) return kTagError;
    // The search starts at the cursor left by the point lines, so the TOOL section must follow
    // them in the text.
    const std::string root = ExtractTagValue(text, "<TOOL>", cursor);
    if (root == kTagError) return kTagError;
    return Tool::GetSetText(root, version);
}

void ToolLine2::SerializePoints(ToolArchive& archive, int count) {
    for (int i = 0; i < count && i < kSlots; ++i) archive.TransferPoint(points_[i]);
}

void ToolLine2::Serialize(ToolArchive& archive) {
    // The base record goes first and the points follow. This order is the stored layout, so
    // changing it would misread archives already written.
    Tool::Serialize(archive);
    SerializePoints(archive, pointCount_);
}

}  // namespace orva::tools
