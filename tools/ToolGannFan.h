#pragma once
// The Gann fan: from anchor 0 nine ratio lines (1x8 to 8x1) toward the box
// whose opposite corner is anchor 1, with the box's two edges through the
// origin; optionally extended to the edge of the price panel.
#include <array>

#include "tools/ToolRect.h"

namespace orva::tools {

class ToolGannFan : public ToolRect {
public:
    explicit ToolGannFan(ToolChart* owner = nullptr);

    void Draw(DrawSurface& dc) override;
    std::string GetSetText(const std::string& text, int version) override;
    void ComputeHandleRects() override;

    /// The labels in the order 1x8, 1x4, 1x3, 1x2, 1x1, 2x1, 3x1, 4x1, 8x1.
    static constexpr int kLabels = 9;
    static const char* LabelText(int i);
    const Rect& GetLabelRect(int i) const { return labelRects_[static_cast<std::size_t>(i)]; }
    bool IsLabelShown(int i) const { return labelShown_[static_cast<std::size_t>(i)]; }

    /// Anchor 1's screen point moved along the line from anchor 0 to 10
    /// pixels beyond the nearer panel edge (the extension option).
    static Point Extend(Point a, Point b, const Rect& panel);

private:
    void PlaceLabels(DrawSurface& dc);

    std::array<Rect, kLabels> labelRects_{};
    std::array<bool, kLabels> labelShown_{};
};

}  // namespace orva::tools
