#pragma once
// The two-point line: two anchors (room for four), each with a handle
// rectangle; the base of the rectangle family and of the measuring, arrow
// and Fibonacci arcs tools.
#include <array>

#include "tools/Tool.h"

namespace orva::tools {

class ToolLine2 : public Tool {
public:
    explicit ToolLine2(ToolChart* owner = nullptr, int kind = tooltype::kLine2);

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

    /// The handle rectangle of every anchor: its screen point +-2 pixels.
    virtual void ComputeHandleRects();
    virtual Rect GetHandleRect(int index) const;

    static constexpr int kSlots = 4;
    const ChartPoint& GetAnchor(int i) const { return points_[Slot(i)]; }

protected:
    static int Slot(int i) { return i < 0 ? 0 : (i >= kSlots ? kSlots - 1 : i); }
    /// With Ctrl held: the chart point of the pointer (x, y) constrained
    /// relative to `anchor` to a vertical, a level or a 45-degree line (by the
    /// slope from the anchor to the pointer on the bar grid). A level point
    /// takes the anchor's exact price, at the pointer's x when
    /// `horizontalAtPointer` (a drag), else at the grid x (a move). With
    /// `steepIsDiagonal` a steep slope gives the anchor's x moved down by the
    /// pointer's x distance in place of a vertical.
    ChartPoint ConstrainedPoint(int x, int y, const ChartPoint& anchor, bool horizontalAtPointer,
                                bool steepIsDiagonal = false);
    /// The extensions of the segment a-b to the edges of its panel.
    void DrawExtensions(DrawSurface& dc, Point a, Point b) const;
    /// Serializes the anchors only (`count` of them).
    void SerializePoints(ToolArchive& archive, int count);
    /// Draws the handle rectangles 0 to count - 1 (selected, not printing).
    void DrawHandles(DrawSurface& dc, int count);
    /// The anchor's screen points.
    Point A() const { return ChartToScreen(points_[0]); }
    Point B() const { return ChartToScreen(points_[1]); }

    std::array<ChartPoint, kSlots> points_{};
    std::array<Rect, 8> handleRects_{};
};

}  // namespace orva::tools
