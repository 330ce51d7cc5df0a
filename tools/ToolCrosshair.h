#pragma once
// The crosshair: a horizontal and/or vertical line through one anchor across
// the whole panel, with the anchor's price at the panel's right edge. The
// chart drawing draws it through DrawPriceLabel in the panel that holds it
// and DrawVerticalLine in the other panel; its Draw slot stays empty.
#include "tools/Tool.h"

namespace orva::tools {

class ToolCrosshair : public Tool {
public:
    explicit ToolCrosshair(ToolChart* owner = nullptr);

    static constexpr std::uint32_t kOtherPanels = 0x80;
    static constexpr std::uint32_t kVertical = 0x800;
    static constexpr std::uint32_t kHorizontal = 0x1000;

    /// Stores the centre (any index; a tool built from chart points, as the sample tool book is).
    /// The chart draws the crosshair pane by pane (DrawPriceLabel and
    /// DrawVerticalLine below), not as one layer.
    void Draw(DrawSurface& /*dc*/) override {}
    void SetPoint(int bar, float price, int position, int index, bool placed) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    int HitTestHandle(int x, int y) override;
    bool HitTestBody(int x, int y) override;
    void MoveBy(int x, int y) override;
    Point GetHandleScreenPoint(int index) override;
    ChartPoint GetHandleChartPoint(int index) override;
    std::string GetSetText(const std::string& text, int version) override;
    void Serialize(ToolArchive& archive) override;

    /// The crosshair in the panel that holds it (lines, price label, handle).
    void DrawPriceLabel(DrawSurface& dc, const Rect& panel);
    /// Only the vertical line, between two heights of another panel.
    void DrawVerticalLine(DrawSurface& dc, int top, int bottom);

    void ComputeHandleRect();
    Rect GetHandleRect() const { return handleRect_; }
    const ChartPoint& GetCentre() const { return centre_; }

private:
    ChartPoint centre_{0, 0.0f, 50};
    Rect handleRect_;
};

}  // namespace orva::tools
