#pragma once
// The circle: an ellipse inscribed in the rectangle of the two anchors,
// optionally filled, with handles only at the four edge midpoints.
#include "tools/ToolRect.h"

namespace orva::tools {

class ToolCircle : public ToolRect {
public:
    explicit ToolCircle(ToolChart* owner = nullptr);

    void Draw(DrawSurface& dc) override;
    void DrawBackground(DrawSurface& dc) override;
    int HitTestHandle(int x, int y) override;
    bool HitTestBody(int x, int y) override;
    std::string GetSetText(const std::string& text, int version) override;
    /// The corner handles 0, 2, 5 and 7 are {-1, -1, -1, -1} (no handle).
    Rect GetHandleRect(int index) const override;
};

}  // namespace orva::tools
