/*
 * Leaves drawing to the multi-point line until four points are placed, then draws them as a single
 * cubic curve. As text, the curve wraps the element of its base class in its own.
 */
#include "tools/ToolBezier.h"

namespace orva::tools {

ToolBezier::ToolBezier(ToolChart* owner) : ToolLineMulti(owner, tooltype::kLineMulti) {
    // The base is built with the multi-point type and the kind changed afterwards, so the base
    // constructor still works with kLineMulti.
    SetKind(tooltype::kBezier);
    pointCount_ = 4;
}

void ToolBezier::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    if (handlesPlaced_ < pointCount_) {
        ToolLineMulti::Draw(dc);
        return;
    }
    dc.SelectPen(GeometricPen(style_.foreground.style, ScaledPenWidth(), style_.foreground.color));
    const Point curve[4] = {ChartToScreen(points_[0]), ChartToScreen(points_[1]), ChartToScreen(points_[2]),
                            ChartToScreen(points_[3])};
    dc.PolyBezier(curve);
    DrawHandles(dc);
}

std::string ToolBezier::GetSetText(const std::string& text, int version) {
    return NestedText<ToolLineMulti>("<TOOL_BEZIER>", "<TOOL_LINEMULTI>", text, version);
}

}  // namespace orva::tools
