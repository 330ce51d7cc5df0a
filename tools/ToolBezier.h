#pragma once
// The Bezier curve: a four-point line while it is being placed, drawn as one
// cubic curve (points 0 and 3 its ends, 1 and 2 its control points) once all
// four are placed. It takes the multi-point line's look (its own type keeps
// none) and is written as "<TOOL_BEZIER>" around the multi-point element.
#include "tools/ToolLineMulti.h"

namespace orva::tools {

class ToolBezier : public ToolLineMulti {
public:
    explicit ToolBezier(ToolChart* owner = nullptr);

    void Draw(DrawSurface& dc) override;
    std::string GetSetText(const std::string& text, int version) override;
};

}  // namespace orva::tools
