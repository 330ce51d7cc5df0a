#pragma once
// The arc: a cubic Bezier arch whose ends lie at anchor 1's height and whose
// control points lie at anchor 0's height, at adjustable fractions of the
// width; two triangular handles (8 and 9) move the control points.
#include "tools/ToolRect.h"

namespace orva::tools {

class ToolArc : public ToolRect {
public:
    explicit ToolArc(ToolChart* owner = nullptr);

    void Draw(DrawSurface& dc) override;
    void DrawBackground(DrawSurface& dc) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    int HitTestHandle(int x, int y) override;
    std::string GetSetText(const std::string& text, int version) override;
    void Serialize(ToolArchive& archive) override;
    void ComputeHandleRects() override;

    float GetLeftFraction() const { return leftFraction_; }
    float GetRightFraction() const { return rightFraction_; }
    const Rect& GetArcHandleRect(int i) const { return arcHandles_[i == 0 ? 0 : 1]; }

private:
    /// The control points' x: the smaller anchor x plus the fractions of the width.
    std::pair<int, int> ControlXs() const;

    float leftFraction_ = 0.25f;
    float rightFraction_ = 0.75f;
    std::array<Rect, 2> arcHandles_{};
};

}  // namespace orva::tools
