/*
 * Draws two filled barbs and a filled middle triangle, then lets the multi-point line base draw on
 * top of them. The shapes are worked out in screen coordinates on each Draw, and how many appear
 * depends on the number of handles placed so far. Text and binary storage are left to the base,
 * apart from one flag that is cleared afterwards.
 */
#include "tools/ToolDart.h"

#include "platform/PrintScale.h"

namespace orva::tools {

ToolDart::ToolDart(ToolChart* owner) : ToolLineMulti(owner, tooltype::kDart) { pointCount_ = 3; }

void ToolDart::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    const int s = orva::platform::PrintScale();
    const Point p0 = ChartToScreen(points_[0]), p1 = ChartToScreen(points_[1]), p2 = ChartToScreen(points_[2]);
    {
        orva::platform::SurfaceStateGuard shapes(dc);
        dc.SelectBrush(orva::platform::Brush::Solid(style_.foreground.color));
        // The null pen leaves the shapes without an outline, so the fill alone sets their size.
        dc.SelectPen(orva::platform::Pen{orva::platform::kPenStyleNull, 1, 0});
        // A barb is a right triangle that starts at the end point and extends away from the
        // middle. For an end at (105, 112) and a middle at (65, 80), the other corners are (105,
        // 122) and (115, 122). Equal coordinates take the minus side.
        auto barb = [&](Point end, Point middle) {
            const int v = end.y > middle.y ? end.y + 10 * s : end.y - 10 * s;
            const int h = end.x > middle.x ? end.x + 10 * s : end.x - 10 * s;
            const Point shape[4] = {end, {end.x, v}, {h, v}, end};
            dc.Polygon(shape, orva::platform::FillMode::Winding);
        };
        const int placed = handlesPlaced_;
        if (placed == 2 || placed == 3) barb(p2, p1);
        if (placed >= 1 && placed <= 3) {
            Point apex, left, right;
            // Screen y grows downwards, so this is the case of an end lower than the middle: the
            // triangle points up. Otherwise it points down, with its base 3 units above the point
            // instead of 5 below.
            if (p2.y > p1.y) {
                apex = {p1.x, p1.y - 5 * s};
                left = {p1.x - 5 * s, p1.y + 5 * s};
                right = {p1.x + 5 * s, p1.y + 5 * s};
            } else {
                apex = {p1.x, p1.y + 5 * s};
                left = {p1.x - 5 * s, p1.y - 3 * s};
                right = {p1.x + 5 * s, p1.y - 3 * s};
            }
            const Point shape[4] = {apex, left, right, apex};
            dc.Polygon(shape, orva::platform::FillMode::Winding);
        }
        if (placed >= 0 && placed <= 3) barb(p0, p1);
    }
    ToolLineMulti::Draw(dc);
}

std::string ToolDart::GetSetText(const std::string& text, int version) {
    return NestedText<ToolLineMulti>("<TOOL_DART>", "<TOOL_LINEMULTI>", text, version);
}

void ToolDart::Serialize(ToolArchive& archive) {
    ToolLineMulti::Serialize(archive);
    // This comes after the base call because loading can bring the bit back in. It also runs when
    // storing, so saving a dart clears the flag on the live object too.
    SetFlag(0x2, false);  // a dart draws no arcs
}

}  // namespace orva::tools
