/*
 * Measures the span between two anchors in bars and in calendar days, and counts the closes in it
 * that set a new high or low. Dragging and moving recount at once; a tool whose points were set
 * another way is counted when its text is first needed, which the starting value of -1 signals.
 * Draw puts the bar text above the line and the day text below it. Both texts count the two end
 * bars.
 */
#include "tools/ToolDayOffset.h"

#include <algorithm>
#include <cstdlib>

#include "platform/PrintScale.h"
#include "tools/ToolArchive.h"
#include "tools/ToolChart.h"

namespace orva::tools {

namespace TextFormat = orva::platform::TextFormat;

ToolDayOffset::ToolDayOffset(ToolChart* owner) : ToolLine2(owner, tooltype::kDayOffset) {}

void ToolDayOffset::CountNewHighsLows() {
    // Both counts become 0 before the early returns, so a missing chart or a start outside the
    // data counts as done and BarCountText doesn't ask again.
    lowerCount_ = 0;
    higherCount_ = 0;
    const ToolChart* chart = GetOwner();
    if (chart == nullptr) return;
    const int count = chart->GetBarCount();
    const int first = std::min(points_[0].bar, points_[1].bar);
    const int last = std::max(points_[0].bar, points_[1].bar);
    if (first < 0 || first >= count) return;
    // The first close is the yardstick for both directions and is never counted itself. Closes of
    // 100, 101, 99, 102, 98, 98, 97 give 2 higher (101, 102) and 3 lower (99, 98, 97); the second
    // 98 only equals the low and is skipped.
    float high = chart->GetClose(first), low = high;
    // The second limit lets the later anchor lie beyond the data: the count just ends at the last
    // bar.
    for (int i = first; i <= last && i < count; ++i) {
        const float close = chart->GetClose(i);
        if (close > high) {
            ++higherCount_;
            high = close;
        }
        if (close < low) {
            ++lowerCount_;
            low = close;
        }
    }
}

void ToolDayOffset::DragHandle(int x, int y, int handle, bool add) {
    const Point s = SnapToBarPrice(x, y);
    ChartPoint c = ScreenToChart(s.x, s.y);
    c.position = 50;
    // A drag to the left of the data stops at bar 0, and the position is fixed at 50, so the mouse
    // chooses only a bar and, on first placing, a price.
    c.bar = std::max(c.bar, 0);
    if (add) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    if (handle == 1) {
        // Anchor 1 takes the price of anchor 0, so the height of the mouse has no effect and the
        // line stays level.
        points_[1] = ChartPoint{c.bar, points_[0].price, 50};
    } else if (handle == 0 && add) {
        // This is the only branch that takes its price from the mouse; it sets the level that the
        // other anchor copies.
        points_[0] = c;
    } else {
        // The line stays level once placed.
        points_[Slot(handle)] = ChartPoint{c.bar, points_[1].price, 50};
    }
    CountNewHighsLows();
}

void ToolDayOffset::MoveBy(int x, int y) {
    ToolLine2::MoveBy(x, y);
    CountNewHighsLows();
}

std::string ToolDayOffset::BarCountText() {
    if (higherCount_ < 0 || lowerCount_ < 0) CountNewHighsLows();
    // Adding 1 counts both end bars, so anchors on the same bar give 1 and anchors on bars 4 and 9
    // give 6. The subtraction is done in long long to avoid overflow.
    const long long n = std::llabs(static_cast<long long>(points_[0].bar) - points_[1].bar) + 1;
    const int type = GetOwner() ? GetOwner()->GetChartType() : chart_type::kContractDaily;
    std::string text = std::to_string(n) + (type == chart_type::kLongTermWeekly    ? " Weeks"
                                            : type == chart_type::kLongTermMonthly ? " Months"
                                                                                   : " Trading Days");
    // A spread chart shows the number of bars alone, and on other charts a count of 0 is left out
    // instead of being written as "0 higher".
    if (type != chart_type::kSpread) {
        if (higherCount_ > 0) text += " " + std::to_string(higherCount_) + " higher";
        if (lowerCount_ > 0) text += " " + std::to_string(lowerCount_) + " lower";
    }
    return text;
}

std::string ToolDayOffset::CalendarDaysText() const {
    const ToolChart* chart = GetOwner();
    if (chart == nullptr) return {};
    const int count = chart->GetBarCount();
    const int b0 = points_[0].bar, b1 = points_[1].bar;
    // Dates exist only for real bars, so an anchor outside the data gives an empty text, which
    // Draw then leaves out.
    if (b0 < 0 || b1 < 0 || b0 >= count || b1 >= count) return {};
    // The end day is included: bars 0 and 6 with dates two days apart are 12 days from each other
    // and give 13.
    const long long days = std::llabs(static_cast<long long>(chart->GetBarDate(b0).Compare(chart->GetBarDate(b1)))) + 1;
    return std::to_string(days) + " Actual Days";
}

void ToolDayOffset::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
    const int s = orva::platform::PrintScale();
    const Point a = A(), b = B();
    {
        orva::platform::SurfaceStateGuard ticks(dc);
        dc.SelectPen(GeometricPen(style_.foreground.style, ScaledPenWidth(), style_.foreground.color));
        for (Point p : {a, b}) dc.Line(Point{p.x, p.y - 5 * s}, Point{p.x, p.y + 5 * s});
    }
    ToolLine2::Draw(dc);
    if (!HasFlag(toolflag::kShowText)) return;
    orva::platform::SurfaceStateGuard textGuard(dc);
    dc.SetTextColor(style_.fontColor);
    dc.SelectFont(style_.font);
    const int h = dc.TextExtent("Mg").cy;
    // A sample text sets the half-width of the label boxes. Longer texts still show in full,
    // because they are centred and drawn without clipping.
    const int w = dc.TextExtent("0000 Trading Days").cx;
    // The difference is taken in 64 bits, since anchors far off both sides of the screen could
    // overflow an int.
    const int x = static_cast<int>(a.x + (static_cast<std::int64_t>(b.x) - a.x) / 2);
    labelRects_[0] = Rect{x - w, a.y - 5 * s - h, x + w, a.y - 5 * s};
    labelRects_[1] = Rect{x - w, a.y + 5 * s, x + w, a.y + 5 * s + h};
    if (HasFlag(kBarCount)) {
        Rect r = labelRects_[0];
        dc.DrawText(r, BarCountText(),
                    TextFormat::kSingleLine | TextFormat::kCenter | TextFormat::kBottom | TextFormat::kNoClip);
    }
    if (HasFlag(kCalendarDays)) {
        const std::string days = CalendarDaysText();
        Rect r = labelRects_[1];
        if (!days.empty())
            dc.DrawText(r, days, TextFormat::kSingleLine | TextFormat::kCenter | TextFormat::kTop | TextFormat::kNoClip);
    }
}

std::string ToolDayOffset::GetSetText(const std::string& text, int version) {
    if (text != tooltext::kGet && version == 0) {
        // Version 0 keeps these two switches as tags of the outer text, so they are read here
        // before the nested line text is handed on.
        int cursor = 0;
        tooltext::ReadFlagBit(text, "<SHOW_ACTUALDAYS>", cursor, style_.flags, kCalendarDays);
        tooltext::ReadFlagBit(text, "<SHOW_TRADINGDAYS>", cursor, style_.flags, kBarCount);
    }
    return NestedText<ToolLine2>("<TOOL_DAYOFFSET>", "<TOOL_LINE2>", text, version);
}

void ToolDayOffset::Serialize(ToolArchive& archive) {
    ToolLine2::Serialize(archive);
    // One loop serves both directions, which keeps the byte order the same for storing and
    // loading: calendar days first, then bar count. Changing the list would misread existing
    // records.
    for (std::uint32_t bit : {kCalendarDays, kBarCount}) {
        if (archive.IsStoring())
            archive.PutByte(HasFlag(bit) ? 1 : 0);
        else
            SetFlag(bit, archive.GetByte() != 0);
    }
}

}  // namespace orva::tools
