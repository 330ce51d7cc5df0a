#pragma once
// The trend channel: two lines placed by four clicks (points 0-1 and 2-3),
// the area between them optionally filled; two more handles at the middles
// of the lines' far ends shift a whole line up or down. The base of the wedge.
#include <algorithm>
#include <array>

#include "tools/Tool.h"

namespace orva::tools {

class ToolTChannel : public Tool {
public:
    explicit ToolTChannel(ToolChart* owner = nullptr, int kind = tooltype::kTChannel);

    static constexpr int kSlots = 6;
    /// Look bit that shows the two middle handles of a placed channel.
    static constexpr std::uint32_t kShowMiddleHandles = 0x400000;

    void Draw(DrawSurface& dc) override;
    void DrawBackground(DrawSurface& dc) override;
    /// Stores a corner (0 to 3) directly, as the sample book and the tests
    /// do; the chart window places the channel through DragHandle.
    void SetPoint(int bar, float price, int position, int index, bool placed) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    int HitTestHandle(int x, int y) override;
    bool HitTestBody(int x, int y) override;
    void MoveBy(int x, int y) override;
    Point GetHandleScreenPoint(int index) override;
    ChartPoint GetHandleChartPoint(int index) override;
    std::string GetSetText(const std::string& text, int version) override;
    void Serialize(ToolArchive& archive) override;

    const ChartPoint& GetPoint(int i) const { return points_[Slot(i)]; }
    const Rect& GetHandleRect(int i) const { return handleRects_[Slot(i)]; }

protected:
    static int Slot(int i) { return i < 0 ? 0 : (i >= kSlots ? kSlots - 1 : i); }
    /// Slot 4: the middle of points 1 and 2; slot 5: of points 0 and 3.
    void ComputeMidpoints();
    void ComputeHandleRects();
    /// The class's point count held within the slots (a book may hold any count).
    int Capacity() const { return std::clamp(pointCount_, 0, 4); }

    std::array<ChartPoint, kSlots> points_{};
    std::array<Rect, kSlots> handleRects_{};
};

}  // namespace orva::tools
