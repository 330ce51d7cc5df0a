/*
 * Draws an ellipse in the rectangle of the two anchors and reuses ToolRect for the anchors and
 * handles. DrawBackground paints the fill and Draw the outline and handles, so the two can be
 * called separately. Hit testing works from the current anchors and does not need an earlier Draw.
 */
#include "tools/ToolCircle.h"

#include "platform/PrintScale.h"

namespace orva::tools {

ToolCircle::ToolCircle(ToolChart* owner) : ToolRect(owner, tooltype::kCircle) {}

Rect ToolCircle::GetHandleRect(int index) const {
    if (index == 0 || index == 2 || index == 5 || index == 7) return Rect{-1, -1, -1, -1};
    return ToolRect::GetHandleRect(index);
}

void ToolCircle::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    dc.SetBackgroundColor(style_.background.color);
    const std::int64_t scaled = static_cast<std::int64_t>(style_.foreground.width.x) * orva::platform::PrintScale();
    // Set anew on every Draw, so a width of zero or less hides the outline but not the handles.
    // The product is formed in 64 bits to keep a large width from overflowing.
    SetFlag(toolflag::kLineWidth, scaled > 0);
    const Point a = A(), b = B();
    if (HasFlag(toolflag::kLineWidth)) {
        orva::platform::SurfaceStateGuard shapeGuard(dc);
        dc.SelectPen(GeometricPen(style_.foreground.style, ScaledPenWidth(), style_.foreground.color));
        dc.SelectBrush(orva::platform::Brush::Hollow());
        dc.Ellipse(Rect{a.x, a.y, b.x, b.y});
    }
    ComputeHandleRects();
    DrawHandles(dc, 8);  // the corners answer no rectangle and are left out
}

void ToolCircle::DrawBackground(DrawSurface& dc) {
    if (!HasFlag(toolflag::kFill)) return;
    orva::platform::SurfaceStateGuard guard(dc);
    dc.SetBackgroundColor(style_.background.color);
    // The pen has the fill's colour, so the filled ellipse shows no edge of its own.
    dc.SelectPen(orva::platform::Pen::Solid(style_.background.color));
    dc.SelectBrush(orva::platform::Brush::Solid(style_.background.color));
    const Point a = A(), b = B();
    dc.Ellipse(Rect{a.x, a.y, b.x, b.y});
}

int ToolCircle::HitTestHandle(int x, int y) {
    // Handle rectangles are worked out afresh, as the anchors may have moved since they were last
    // computed.
    ComputeHandleRects();
    const Point p{x, y};
    // On a tiny circle the top and left handles overlap: drag anchor 1 to enlarge it.
    if (PtInHandle(GetHandleRect(1), p) && PtInHandle(GetHandleRect(3), p)) return 7;
    for (int i : {1, 3, 4, 6})
        if (PtInHandle(GetHandleRect(i), p)) return i;
    return -1;
}

bool ToolCircle::HitTestBody(int x, int y) {
    const Rect r = AnchorRect();
    const std::int64_t w = r.Width(), h = r.Height();
    const std::int64_t rx2 = (w / 2) * (w / 2), ry2 = (h / 2) * (h / 2);
    // The halves are whole numbers, so a side of 0 or 1 pixels gives a radius of 0; leaving here
    // avoids dividing by it.
    if (rx2 == 0 || ry2 == 0) return false;  // a flat circle has no inside
    const double cx = static_cast<double>(r.left + w / 2), cy = static_cast<double>(r.top + h / 2);
    const double dx = x - cx, dy = y - cy;
    // For the rectangle (25, 16)-(105, 80) the squared radii are 1600 and 1024. The point (104,
    // 48) gives 39 * 39 / 1600 = 0.95 and is inside.
    return dx * dx / static_cast<double>(rx2) + dy * dy / static_cast<double>(ry2) <= 1.0;
}

std::string ToolCircle::GetSetText(const std::string& text, int version) {
    return NestedText<ToolRect>("<TOOL_CIRCLE>", "<TOOL_RECT>", text, version);
}

}  // namespace orva::tools
