#pragma once
// The trend fan: straight lines from one origin (point 0) through each
// further point (up to 19), optionally carried to the price panel's top or
// bottom edge, each labelled beyond its end.
#include "tools/ToolLineMulti.h"

namespace orva::tools {

class ToolTrendFan : public ToolLineMulti {
public:
    explicit ToolTrendFan(ToolChart* owner = nullptr);

    void Draw(DrawSurface& dc) override;
    bool HitTestBody(int x, int y) override;
    std::string GetSetText(const std::string& text, int version) override;

    /// The label of line g (from 1) in a label style (the look's `optional`).
    static std::string LabelText(int g, int style, bool parentheses);
    /// Places the label rectangles of lines 1 to 19 in the surface's current font.
    void ComputeLabelRects(DrawSurface& dc);

private:
    /// The last line index drawn: the placed points, or the one following the pointer.
    int LastLine() const { return handlesPlaced_ < pointCount_ ? handlesPlaced_ : pointCount_ - 1; }
    /// The end of a line from s0 toward sg, carried to the price panel's edge.
    Point ExtendedEnd(Point s0, Point sg) const;
};

}  // namespace orva::tools
