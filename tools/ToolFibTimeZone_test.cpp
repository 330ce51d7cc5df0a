/*
 * Checks the zone lines against a recording surface and a fake chart. Most expectations rest on
 * the scale of the test context: bar b stands at x = 5 + 10 * b, and price 108 lies at y 16 and
 * price 100 at y 80, which makes 8 pixels for one unit of price. The other tests place the tool by
 * clicks and pass its text through a second tool.
 */
#include "tools/ToolFibTimeZone.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

class ToolFibTimeZoneTest : public ::testing::Test {
protected:
    // Anchor 0 gets the higher price, so it is the upper end of the lines. The spacing is put into
    // the context before the points are set, and a smaller one makes the bars narrow.
    std::unique_ptr<ToolFibTimeZone> Zones(int bar0, int bar1, int spacing = 10) {
        auto zones = std::make_unique<ToolFibTimeZone>(&chart_);
        ToolDrawContext context = test::TestContext(&origin_);
        context.barSpacing = spacing;
        zones->SetDrawContext(context);
        zones->SetPoint(bar0, 108.0f, 50, 0, true);
        zones->SetPoint(bar1, 100.0f, 50, 1, true);
        zones->SetSelected(false);
        return zones;
    }
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

TEST_F(ToolFibTimeZoneTest, LinesStandAtFibonacciDistancesTowardAnchor1) {
    struct Case {
        const char* name;
        int bar0, bar1;
        std::vector<int> bars;
        std::vector<std::string> numbers;
    };
    const Case cases[] = {
        {"seven bars right: 8 lies beyond anchor 1", 2, 9, {2, 3, 3, 4, 5, 7}, {"0", "1", "1", "2", "3", "5"}},
        {"anchor 1 left: the lines go left", 12, 5, {12, 11, 11, 10, 9, 7}, {"0", "1", "1", "2", "3", "5"}},
        {"one bar: one line, number 0", 4, 4, {4}, {"0"}},
    };
    for (const Case& c : cases) {
        auto zones = Zones(c.bar0, c.bar1);
        std::vector<int> bars;
        for (const auto& [bar, n] : zones->ZoneBars()) bars.push_back(bar);
        EXPECT_EQ(bars, c.bars) << c.name;
        platform::RecordingSurface dc;
        zones->Draw(dc);
        EXPECT_EQ(dc.Texts(), c.numbers) << c.name;
        const auto lines = dc.AllLines();
        ASSERT_EQ(lines.size(), c.bars.size()) << c.name << "\n" << dc.Dump();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Bar 7 is expected at 5 + 70 = 75.
            const int x = 5 + 10 * c.bars[i];
            EXPECT_EQ(lines[i], (platform::Segment{{x, 16}, {x, 80}})) << c.name << " line " << i;
        }
    }
    // The numbers stand 5 pixels under the lower anchor.
    auto zones = Zones(2, 9);
    platform::RecordingSurface dc;
    zones->Draw(dc);
    EXPECT_EQ(dc.FindText("5")->rect.top, 80 + 5);
}

TEST_F(ToolFibTimeZoneTest, NarrowBarsLeaveOutTheFirstDistances) {
    auto zones = Zones(0, 40, 5);  // "2" is 7 pixels wide
    platform::RecordingSurface dc;
    zones->Draw(dc);
    // The distances 1, 1, 2 and 3 lose their numbers because 5 is less than 7; the next distance
    // after 34 is 55, beyond bar 40.
    EXPECT_EQ(dc.Texts(), (std::vector<std::string>{"0", "5", "8", "13", "21", "34"}));
}

TEST_F(ToolFibTimeZoneTest, APlacingClickWithoutADragGivesAUsableTool) {
    ToolFibTimeZone zones(&chart_);
    zones.SetDrawContext(test::TestContext(&origin_));
    zones.DragHandle(35, 80, 0, true);
    // Handle 7 falls into the default case of DragHandle. With the same pixel as anchor 0 and add
    // set, anchor 1 is pushed away by 32 pixels: x 67 is bar 6, and 32 / 8 = 4 units of price
    // lower is 96.
    zones.DragHandle(35, 80, 7, true);
    EXPECT_EQ(zones.GetHandleChartPoint(0), (ChartPoint{3, 100.0f, 50}));
    EXPECT_EQ(zones.GetHandleChartPoint(1).bar, 6) << "32 pixels right";
    EXPECT_EQ(zones.GetHandleChartPoint(1).price, 96.0f) << "32 pixels down";
    // Every drag keeps the bar centre.
    zones.DragHandle(58, 40, 4, false);
    EXPECT_EQ(zones.GetHandleChartPoint(1).position, 50);
    EXPECT_EQ(zones.GetHandleChartPoint(1).bar, 5);
}

TEST_F(ToolFibTimeZoneTest, TheIntervalsSwitchTravelsWithTheTool) {
    auto zones = Zones(2, 9);
    const std::string text = zones->GetSetText("<GET>", 22);
    ASSERT_TRUE(text.starts_with("<TOOL_FIB_TIME>\r\n<IS_INTERVALS>1</IS_INTERVALS>\r\n<TOOL_RECT>\r\n")) << text;
    ToolFibTimeZone read(&chart_);
    // Cuts off the outer tag, since setting expects the inner text: 17 characters for the opening
    // tag with its line end, 18 for the closing one.
    std::string content = text.substr(17, text.size() - 17 - 18);
    content.replace(content.find("<IS_INTERVALS>1"), 15, "<IS_INTERVALS>7");
    ASSERT_EQ(read.GetSetText(content, 22), "<SUCCESS>");
    EXPECT_TRUE(read.IsIntervals());
    // Equality with the whole first text also shows that the anchors and style written by the base
    // survive the trip.
    EXPECT_EQ(read.GetSetText("<GET>", 22), text) << "written back as 1";
}

}  // namespace
}  // namespace orva::tools
