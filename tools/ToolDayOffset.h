#pragma once
// The day counter: a horizontal two-point line that shows the bars between
// its anchors (trading days, weeks or months by the chart type) with how
// many new highest and lowest closes fall in that span, and the calendar days.
#include "tools/ToolLine2.h"

namespace orva::tools {

class ToolDayOffset : public ToolLine2 {
public:
    explicit ToolDayOffset(ToolChart* owner = nullptr);

    static constexpr std::uint32_t kCalendarDays = 0x4000;
    static constexpr std::uint32_t kBarCount = 0x8000;

    void Draw(DrawSurface& dc) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    void MoveBy(int x, int y) override;
    std::string GetSetText(const std::string& text, int version) override;
    void Serialize(ToolArchive& archive) override;

    /// Recounts the bars of the span whose close is a new high or a new low.
    void CountNewHighsLows();
    int GetHigherCount() const { return higherCount_; }
    int GetLowerCount() const { return lowerCount_; }
    /// The bar-count and calendar-day texts ("" when not shown).
    std::string BarCountText();
    std::string CalendarDaysText() const;

private:
    std::array<Rect, 2> labelRects_{};
    int lowerCount_ = -1;
    int higherCount_ = -1;
};

}  // namespace orva::tools
