/*
 * Draws the line through ToolLine2 and then paints a filled triangle over the ends that
 * GetOptional chooses. Draw hands both anchors to one lambda, tip first, and RotatedPoint works
 * out the back corners from the tip toward the other anchor, so a head's size does not follow the
 * line's length.
 */
#include "tools/ToolArrow.h"

#include <cmath>

#include "platform/PrintScale.h"

namespace orva::tools {

namespace {
/// Half the opening of an arrowhead, in radians (21 degrees).
constexpr double kHalfAngle = 0.3665083333333333;
}  // namespace

ToolArrow::ToolArrow(ToolChart* owner) : ToolLine2(owner, tooltype::kArrow) {}

double ToolArrow::GetAngle(int x1, int y1, int x2, int y2) {
    // Widening to double before subtracting keeps far-apart points from overflowing int. Equal
    // points give atan2(0, 0), which is 0, so the direction is then to the right.
    return std::atan2(static_cast<double>(y2) - y1, static_cast<double>(x2) - x1);
}

Point ToolArrow::RotatedPoint(int x1, int y1, int x2, int y2, double length, double offset) {
    const double a = GetAngle(x1, y1, x2, y2) + offset;
    return Point{x1 + static_cast<int>(std::trunc(std::cos(a) * length)),
                 y1 + static_cast<int>(std::trunc(std::sin(a) * length))};
}

void ToolArrow::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    RaisePenWidth();
    ToolLine2::Draw(dc);
    dc.SelectBrush(orva::platform::Brush::Solid(style_.background.color));
    // The null pen leaves the triangles without an outline, so they are fill alone.
    dc.SelectPen(orva::platform::Pen{orva::platform::kPenStyleNull, 1, 0});
    const double length = 15.0 * orva::platform::PrintScale();
    const Point a = A(), b = B();
    auto head = [&](Point tip, Point other) {
        const Point corners[3] = {tip, RotatedPoint(tip.x, tip.y, other.x, other.y, length, kHalfAngle),
                                  RotatedPoint(tip.x, tip.y, other.x, other.y, length, -kHalfAngle)};
        dc.Polygon(corners, orva::platform::FillMode::Winding);
    };
    const int choice = GetOptional();
    if (choice == 0 || choice == 2) head(a, b);
    if (choice == 1 || choice == 2) head(b, a);
}

std::string ToolArrow::GetSetText(const std::string& text, int version) {
    return NestedText<ToolLine2>("<TOOL_ARROW>", "<TOOL_LINE2>", text, version);
}

}  // namespace orva::tools
