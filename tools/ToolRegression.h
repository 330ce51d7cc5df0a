#pragma once
// The regression channel: a least-squares line through the closes of the
// bars between two anchors, with an upper and a lower line at the channel's
// half-width (the largest excursion of the highs and lows, or two standard
// deviations of the closes), optionally extended some bars beyond the second
// anchor, the channel optionally filled.
#include <algorithm>
#include <array>

#include "platform/DrawRecords.h"
#include "tools/Tool.h"

namespace orva::tools {

class ToolRegression : public Tool {
public:
    explicit ToolRegression(ToolChart* owner = nullptr);

    enum PointIndex { kFirst = 0, kSecond = 1, kUpperFirst = 2, kUpperSecond = 3, kUpperEnd = 4,
                      kLowerFirst = 5, kLowerSecond = 6, kLowerEnd = 7 };
    enum LinePen { kUpperPen = 0, kLowerPen = 1, kUpperExtensionPen = 2, kLowerExtensionPen = 3 };
    /// `optional` value of the two-standard-deviation half-width.
    static constexpr int kTwoDeviations = 1;

    void Draw(DrawSurface& dc) override;
    void DrawBackground(DrawSurface& dc) override;
    /// Stores an anchor (0 or 1) directly, as the sample book and the tests
    /// do, and fits the channel; the chart window places it through DragHandle.
    void SetPoint(int bar, float price, int position, int index, bool placed) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    int HitTestHandle(int x, int y) override;
    bool HitTestBody(int x, int y) override;
    void MoveBy(int x, int y) override;
    Point GetHandleScreenPoint(int index) override;
    ChartPoint GetHandleChartPoint(int index) override;
    std::string GetSetText(const std::string& text, int version) override;
    void Serialize(ToolArchive& archive) override;
    void LoadFactoryDefaults() override;
    void LoadUserDefaults() override;
    void SaveUserDefaults() override;

    /// The fit and the derived points from the anchors' bars and the chart's bars.
    void RecomputeChannel();
    const ChartPoint& GetPoint(int i) const { return points_[static_cast<std::size_t>(std::clamp(i, 0, 7))]; }
    const orva::platform::LogPen& GetLinePen(int index) const;
    void SetLinePen(int index, std::uint32_t style, int widthX, int widthY, std::uint32_t color);
    Rect GetHandleRect(int index) const { return handleRects_[static_cast<std::size_t>(std::clamp(index, 0, 1))]; }

private:
    void ComputeHandleRects();
    std::array<ChartPoint, 8> points_{};
    std::array<Rect, 2> handleRects_{};
    std::array<orva::platform::LogPen, 4> linePens_{};
};

}  // namespace orva::tools
