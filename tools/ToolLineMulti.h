#pragma once
// The multi-point line: up to 20 points joined by lines, optionally by
// swinging arcs, with a Roman numeral at each point; the base of the 1-2-3,
// Elliott wave, dart and Bezier tools.
#include <array>

#include "tools/Tool.h"

namespace orva::tools {

class ToolLineMulti : public Tool {
public:
    explicit ToolLineMulti(ToolChart* owner = nullptr, int kind = tooltype::kLineMulti);

    static constexpr int kSlots = 20;
    /// The bar of a point not yet set.
    static constexpr int kUnsetBar = -2147483647;

    void Draw(DrawSurface& dc) override;
    void SetPoint(int bar, float price, int position, int index, bool placed) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    int HitTestHandle(int x, int y) override;
    bool HitTestBody(int x, int y) override;
    void MoveBy(int x, int y) override;
    Point GetHandleScreenPoint(int index) override;
    ChartPoint GetHandleChartPoint(int index) override;
    std::string GetSetText(const std::string& text, int version) override;
    void Serialize(ToolArchive& archive) override;

    /// The handle rectangle of every placed point: its screen point +-2 pixels.
    virtual void ComputeHandleRects();
    const ChartPoint& GetPoint(int i) const { return points_[Slot(i)]; }
    const Rect& GetLabelRect(int i) const { return labelRects_[Slot(i)]; }
    const Rect& GetHandleRect(int i) const { return handleRects_[Slot(i)]; }

    /// The letters of the Roman numeral of n > 0, units first ("VI" for 4).
    static std::string RomanNumeral(int n);
    /// The label of point i (from 0) in a label style: 0 and 1 numbers, 2 and 3
    /// lower-case Roman numerals, 4 and 5 upper-case ones, 6 and 7 lower-case
    /// letters, 8 and 9 upper-case letters; other styles no text. With
    /// `parentheses` the text stands between "(" and ")".
    static std::string PointLabel(int i, int style, bool parentheses);
    /// The look bit that draws half circles at the points.
    static constexpr std::uint32_t kShowArcs = 0x2;

protected:
    static int Slot(int i) { return i < 0 ? 0 : (i >= kSlots ? kSlots - 1 : i); }
    /// The label rectangle of every placed point, gap pixels below a point
    /// lower on the screen than the one before it, above it otherwise.
    void PlaceLabels(int textHeight, DrawSurface& dc, int gap);
    /// Points that count: the placed ones, up to the class's point count.
    int PlacedCount() const { return std::min(handlesPlaced_, std::min(pointCount_, kSlots)); }
    void DrawHandles(DrawSurface& dc);
    /// The arc rectangles of the placed points (kept for the body test) and,
    /// when `show`, their half circles in a solid pen of `width`.
    void DrawArcs(DrawSurface& dc, int width, bool show);

    std::array<ChartPoint, kSlots> points_;
    std::array<Rect, kSlots> handleRects_{};
    std::array<Rect, kSlots> labelRects_{};
    std::array<Rect, kSlots> extraRects_{};
};

}  // namespace orva::tools
