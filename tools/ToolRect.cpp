/*
 * Draws, hits and edits a box spanned by two chart anchors. The anchors are the only geometry
 * kept: the normalised rectangle and the eight handle boxes are worked out again from their screen
 * points when drawing or hit testing. The handle numbers tie the parts together, since the order
 * in which the boxes are laid out is the order that the drag switch expects.
 */
#include "tools/ToolRect.h"

#include "platform/PrintScale.h"
#include "tools/ToolArchive.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;

ToolRect::ToolRect(ToolChart* owner, int kind) : ToolLine2(owner, kind) {
    pointCount_ = 8;
    hasBackground_ = 1;
    hasForeground_ = 1;
}

Rect ToolRect::AnchorRect() const {
    const Point a = A(), b = B();
    return Rect{a.x, a.y, b.x, b.y}.Normalized();
}

// Runs row by row from anchor 0's corner to anchor 1's, without normalising: if anchor 1 lies to
// the upper left, handle 0 is the lower right corner and still moves anchor 0. The sums are 64
// bits wide so that far-off coordinates cannot overflow.
void ToolRect::ComputeHandleRects() {
    const Point a = A();
    Point b = B();
    const int mx = static_cast<int>((static_cast<std::int64_t>(a.x) + b.x) / 2);
    const int my = static_cast<int>((static_cast<std::int64_t>(a.y) + b.y) / 2);
    const Point corners[8] = {{a.x, a.y}, {mx, a.y}, {b.x, a.y}, {a.x, my},
                              {b.x, my}, {a.x, b.y}, {mx, b.y}, {b.x, b.y}};
    for (int i = 0; i < 8; ++i)
        handleRects_[i] = Rect{corners[i].x - 2, corners[i].y - 2, corners[i].x + 2, corners[i].y + 2};
}

void ToolRect::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    const std::int64_t scaled = static_cast<std::int64_t>(style_.foreground.width.x) * orva::platform::PrintScale();
    // A foreground width of 0 clears the flag and with it the outline; the handle step below still
    // runs.
    SetFlag(toolflag::kLineWidth, scaled > 0);
    if (HasFlag(toolflag::kLineWidth)) {
        dc.SelectPen(GeometricPen(style_.foreground.style, ScaledPenWidth(), style_.foreground.color));
        dc.SelectBrush(orva::platform::Brush::Hollow());
        // Its outline runs through both corners' pixels.
        const Rect r = AnchorRect();
        dc.Rectangle(Rect{r.left, r.top, r.right + 1, r.bottom + 1});
    }
    ComputeHandleRects();
    DrawHandles(dc, 8);
}

void ToolRect::DrawBackground(DrawSurface& dc) {
    if (!HasFlag(toolflag::kFill)) return;
    orva::platform::SurfaceStateGuard guard(dc);
    dc.FillRect(AnchorRect(), style_.background.color);
}

void ToolRect::DragHandle(int x, int y, int handle, bool add) {
    const Point s = SnapToBarPrice(x, y);
    const ChartPoint c = ScreenToChart(s.x, s.y);
    ChartPoint& p0 = points_[0];
    ChartPoint& p1 = points_[1];
    switch (handle) {
        case 0: p0 = c; break;
        case 1: p0.price = c.price; break;
        case 2: p0.price = c.price; p1.bar = c.bar; p1.position = c.position; break;
        case 3: p0.bar = c.bar; p0.position = c.position; break;
        case 4: p1.bar = c.bar; p1.position = c.position; break;
        case 5: p0.bar = c.bar; p0.position = c.position; p1.price = c.price; break;
        case 6: p1.price = c.price; break;
        default: p1 = c; break;
    }
    if (add) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    // Only corner 7 or a negative handle moves both coordinates of anchor 1, so only these can end
    // a click without a drag. At scale 1 the default size puts anchor 1 at 32 pixels right and
    // down.
    if (add && (handle < 0 || handle > 6) && p1 == p0) {
        // A click without a drag still gives a rectangle to work with.
        const int scale = orva::platform::PrintScale();
        p1 = ScreenToChart(ScreenCoord(static_cast<double>(s.x) + static_cast<double>(defaultSize_.cx) * scale),
                           ScreenCoord(static_cast<double>(s.y) + static_cast<double>(defaultSize_.cy) * scale));
        if (p1 == p0) p0.position = p1.position = 50;
    }
    // Ctrl held: corner 1 placed again from the pointer, level, at 45 degrees
    // or vertical from corner 0, whatever handle was dragged.
    if (HasFlag(toolflag::kCtrlHeld)) {
        const bool fan = GetKind() == tooltype::kFibonacci || GetKind() == tooltype::kGannFan;
        p1 = ConstrainedPoint(s.x, s.y, p0, false, fan);
    }
}

// The lowest index wins where boxes overlap, so on a very small rectangle the corner of anchor 0
// is found first.
int ToolRect::HitTestHandle(int x, int y) {
    ComputeHandleRects();
    for (int i = 0; i < 8; ++i)
        if (PtInHandle(GetHandleRect(i), Point{x, y})) return i;
    return -1;
}

bool ToolRect::HitTestBody(int x, int y) { return AnchorRect().Contains(Point{x, y}); }

std::string ToolRect::GetSetText(const std::string& text, int version) {
    return NestedText<ToolLine2>("<TOOL_RECT>", "<TOOL_LINE2>", text, version);
}

void ToolRect::Serialize(ToolArchive& archive) {
    // The line's form with its two anchors.
    Tool::Serialize(archive);
    // The count is given as 2 because pointCount_ is 8 here, one for each handle, while only two
    // points are anchors.
    SerializePoints(archive, 2);
}

}  // namespace orva::tools
