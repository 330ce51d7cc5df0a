/*
 * Checks the day counter's label texts and its drag rules on seven bars with known closes and
 * dates. The label cases go through Draw and compare the recorded texts, so they cover the
 * counting, the wording and the order of the labels together. The drag test looks at the stored
 * anchors instead.
 */
#include "tools/ToolDayOffset.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

class ToolDayOffsetTest : public ::testing::Test {
protected:
    ToolDayOffsetTest() {
        // Closes 100, 101, 99, 102, 98, 98, 97 on bars 0 to 6, two calendar days apart.
        for (float close : {100.0f, 101.0f, 99.0f, 102.0f, 98.0f, 98.0f, 97.0f})
            chart_.bars.push_back({close, close + 1, close - 1, close});
        chart_.firstDate = marketdata::VDate(40000);
        // With two days per bar the calendar count differs from the bar count, so a mix-up of the
        // two would show.
        chart_.dayStep = 2;
    }
    // The points go in through SetPoint and not by dragging, so the new highs and lows are first
    // counted when the label text is built.
    std::unique_ptr<ToolDayOffset> Counter(int bar0, int bar1) {
        auto tool = std::make_unique<ToolDayOffset>(&chart_);
        tool->SetDrawContext(test::TestContext(&origin_));
        tool->SetPoint(bar0, 100.0f, 50, 0, true);
        tool->SetPoint(bar1, 100.0f, 50, 1, true);
        tool->SetFlag(ToolDayOffset::kBarCount | ToolDayOffset::kCalendarDays | toolflag::kShowText, true);
        return tool;
    }
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

TEST_F(ToolDayOffsetTest, TheLabelsCountBarsNewClosesAndCalendarDays) {
    struct Case {
        const char* name;
        int bar0, bar1, chartType;
        std::string bars, days;
    };
    // The row from bar 4 to bar 9 runs past the last bar, 6. The bar text still says 6 because it
    // uses the anchors alone, while the closes 98, 98, 97 give 1 lower and the day text is
    // missing.
    const Case cases[] = {
        {"one bar: both counts inclusive, words plural", 2, 2, 1, "1 Trading Days", "1 Actual Days"},
        {"a span with new highs and lows", 0, 6, 1, "7 Trading Days 2 higher 3 lower", "13 Actual Days"},
        {"anchors in either order", 6, 0, 1, "7 Trading Days 2 higher 3 lower", "13 Actual Days"},
        {"closes that only fall show no higher count", 3, 6, 1, "4 Trading Days 2 lower", "7 Actual Days"},
        {"weekly chart", 0, 1, 3, "2 Weeks 1 higher", "3 Actual Days"},
        {"monthly chart", 0, 1, 4, "2 Months 1 higher", "3 Actual Days"},
        {"spread chart: no counts", 0, 6, 5, "7 Trading Days", "13 Actual Days"},
        {"an anchor past the bars: no calendar days", 4, 9, 1, "6 Trading Days 1 lower", ""},
    };
    for (const Case& c : cases) {
        chart_.chartType = c.chartType;
        // A new tool for each row starts with uncounted highs and lows, so nothing carries over
        // from the row before.
        auto tool = Counter(c.bar0, c.bar1);
        platform::RecordingSurface dc;
        tool->Draw(dc);
        // Draw writes the bar text before the day text, and an empty day text is not drawn at all,
        // so the list then has one entry.
        std::vector<std::string> expected{c.bars};
        if (!c.days.empty()) expected.push_back(c.days);
        EXPECT_EQ(dc.Texts(), expected) << c.name << "\n" << dc.Dump();
    }
}

TEST_F(ToolDayOffsetTest, DraggingKeepsTheLineLevelAtTheBarCentres) {
    auto tool = Counter(1, 3);
    tool->DragHandle(58, 30, 1, false);  // bar 5 (cell 50..60), a higher point
    EXPECT_EQ(tool->GetHandleChartPoint(1), (ChartPoint{5, 100.0f, 50})) << "anchor 1 keeps anchor 0's price";
    // The span is now bars 1 to 5 with closes 101, 99, 102, 98, 98, and only 102 beats the first
    // close. The drag itself did the recount.
    EXPECT_EQ(tool->GetHigherCount(), 1);
    tool->DragHandle(-40, 30, 0, false);  // left of the data
    EXPECT_EQ(tool->GetHandleChartPoint(0).bar, 0) << "a negative bar becomes 0";
    EXPECT_EQ(tool->GetHandleChartPoint(0).price, 100.0f) << "anchor 0 takes anchor 1's price once placed";
}

}  // namespace
}  // namespace orva::tools
