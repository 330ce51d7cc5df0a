#pragma once
// The rectangle spanned by two anchors, with eight handles (corners and edge
// midpoints); the base of the channel, circle, arc, Gann fan and time-zone tools.
#include "tools/ToolLine2.h"

namespace orva::tools {

class ToolRect : public ToolLine2 {
public:
    explicit ToolRect(ToolChart* owner = nullptr, int kind = tooltype::kRect);

    void Draw(DrawSurface& dc) override;
    void DrawBackground(DrawSurface& dc) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    int HitTestHandle(int x, int y) override;
    bool HitTestBody(int x, int y) override;
    std::string GetSetText(const std::string& text, int version) override;
    void Serialize(ToolArchive& archive) override;
    void ComputeHandleRects() override;

    /// The size in pixels of a rectangle placed by a click without a drag.
    orva::platform::Size GetDefaultSize() const { return defaultSize_; }

protected:
    orva::platform::Size defaultSize_{32, 32};
    /// The rectangle of the two anchors' screen points, normalised.
    Rect AnchorRect() const;
};

}  // namespace orva::tools
