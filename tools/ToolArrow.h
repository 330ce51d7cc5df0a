#pragma once
// The arrow: a two-point line with filled heads at anchor 0 (`optional` 0),
// anchor 1 (1) or both (2); other values draw none.
#include "tools/ToolLine2.h"

namespace orva::tools {

class ToolArrow : public ToolLine2 {
public:
    explicit ToolArrow(ToolChart* owner = nullptr);

    void Draw(DrawSurface& dc) override;
    std::string GetSetText(const std::string& text, int version) override;

    /// The angle in radians of the vector from (x1, y1) to (x2, y2).
    static double GetAngle(int x1, int y1, int x2, int y2);
    /// (x1, y1) plus `length` along that angle turned by `offset`, each part cut toward zero.
    static Point RotatedPoint(int x1, int y1, int x2, int y2, double length, double offset);
};

}  // namespace orva::tools
