/*
 * Checks the fan's lines, labels, handles, hit testing and text form on a fake chart. The helper
 * places points by pixel through the chart's own conversion, so each expected position has also
 * passed through bars and ticks. Drawings go to a recording surface, from which the tests read
 * lines, texts and rectangles back. Several checks rely on the default look, which shows both
 * lines and labels.
 */
#include "tools/ToolTrendFan.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::RecordingSurface;
using platform::Segment;

class ToolTrendFanTest : public ::testing::Test {
protected:
    // Bars give the chart its tick of a quarter.
    void SetUp() override { chart_.bars.assign(40, test::FakeBar{100, 101, 99, 100}); }
    /// A fan from the origin through the given screen points, all placed.
    std::unique_ptr<ToolTrendFan> Fan(Point origin, std::initializer_list<Point> ends) {
        auto fan = std::make_unique<ToolTrendFan>(&chart_);
        fan->SetDrawContext(test::TestContext(&origin_));
        // With snapping on, a point would move to its bar's centre and might be pulled to a bar
        // price.
        fan->SetFlag(toolflag::kSnap, false);
        // Prices are rounded to a quarter, which is 2 pixels at 8 pixels to a unit. The tests use
        // even y values, so each point comes back on the pixel it was given.
        const ChartPoint o = fan->ScreenToChart(origin.x, origin.y);
        fan->SetPoint(o.bar, o.price, o.position, 0, true);
        // Point 0 is the origin, so the line ends are numbered from 1.
        int i = 1;
        for (const Point& p : ends) {
            const ChartPoint c = fan->ScreenToChart(p.x, p.y);
            fan->SetPoint(c.bar, c.price, c.position, i++, true);
        }
        return fan;
    }
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

TEST_F(ToolTrendFanTest, ExtendedLinesRunToThePanelsEdge) {
    struct Case {
        const char* name;
        Point end;
        Point expected;
    };
    // The price panel is 0..400 x 0..256; the origin at (105, 128).
    const Case cases[] = {
        {"straight up reaches the top", {105, 64}, {105, 0}},
        {"straight down reaches the bottom", {105, 200}, {105, 256}},
        {"level to the right reaches the right edge", {205, 128}, {400, 128}},
        {"level to the left reaches the left edge", {45, 128}, {0, 128}},
        {"rising to the right meets the top", {155, 104}, {371, 0}},
        {"falling to the left meets the bottom", {45, 158}, {-151, 256}},
    };
    // The last case shows that the end may lie outside the panel: through (45, 158) the slope is
    // -0.5 and b is 180.5, so y 256 is reached at x -151.
    for (const Case& c : cases) {
        auto fan = Fan({105, 128}, {c.end});
        fan->SetFlag(toolflag::kShowExtensions, true);
        fan->SetSelected(false);
        RecordingSurface dc;
        fan->Draw(dc);
        // Comparing the whole list also proves that nothing but the one line was drawn.
        EXPECT_EQ(dc.AllLines(), (std::vector<Segment>{{{105, 128}, c.expected}})) << c.name;
        EXPECT_TRUE(dc.Texts().empty()) << c.name << ": extended fans carry no labels";
    }
}

TEST_F(ToolTrendFanTest, LabelsFollowTheStyleAndStandBeyondTheLineEnds) {
    struct Case {
        const char* name;
        int style;
        bool parentheses;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"numbers", 0, false, {"1", "2", "3"}},
        {"numbers in parentheses", 1, true, {"(1)", "(2)", "(3)"}},
        {"lower-case letters", 7, false, {"a", "b", "c"}},
        {"upper-case Roman numerals", 4, false, {"I", "II", "III"}},
        {"lower-case Roman numerals", 2, false, {"i", "ii", "iii"}},
        {"a style above 9 keeps only the parentheses", 12, true, {"()", "()", "()"}},
    };
    for (const Case& c : cases) {
        auto fan = Fan({105, 128}, {{205, 128}, {105, 48}, {45, 128}});
        ToolStyle look = fan->GetStyle();
        look.optional[0] = c.style;
        // Extensions are switched off along with turning labels on, because an extended fan draws
        // no labels.
        look.flags = (look.flags | toolflag::kShowText) & ~toolflag::kShowExtensions;
        look.flags = c.parentheses ? (look.flags | toolflag::kParentheses) : (look.flags & ~toolflag::kParentheses);
        fan->SetStyle(look);
        RecordingSurface dc;
        fan->Draw(dc);
        std::vector<std::string> texts;
        for (const std::string& t : dc.Texts()) texts.push_back(t);
        EXPECT_EQ(texts, c.labels) << c.name;
    }
    // The label centres: 15 pixels beyond each end along its line (13 x 7 pixel "1" and so on).
    auto fan = Fan({105, 128}, {{205, 128}, {105, 48}, {45, 128}});
    // This fan keeps its default look, so the three texts also show that labels are on by default.
    RecordingSurface dc;
    fan->Draw(dc);
    const std::vector<const platform::DrawCall*> texts = dc.CallsOf(platform::DrawCall::Kind::Text);
    ASSERT_EQ(texts.size(), 3u);
    // Halving cuts the fraction off here as it does in the label code. A label 13 wide centred on
    // 220 runs from 214 to 227, and half of 441 is 220 again.
    auto centre = [](const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    EXPECT_EQ(centre(texts[0]->rect), (Point{220, 128})) << "right of a level line";
    EXPECT_EQ(centre(texts[1]->rect), (Point{105, 33})) << "above a line straight up";
    EXPECT_EQ(centre(texts[2]->rect), (Point{30, 128})) << "left of a line to the left";
}

TEST_F(ToolTrendFanTest, WithoutLinesOnlyTheSelectedFanShowsThem) {
    auto fan = Fan({105, 128}, {{205, 100}, {205, 160}});
    ToolStyle look = fan->GetStyle();
    // With both flags cleared an unselected fan draws nothing at all, so the recording must be
    // empty.
    look.flags &= ~(toolflag::kLineWidth | toolflag::kShowText);
    fan->SetStyle(look);
    fan->SetSelected(false);
    RecordingSurface hidden;
    fan->Draw(hidden);
    EXPECT_TRUE(hidden.Calls().empty()) << hidden.Dump();
    fan->SetSelected(true);
    RecordingSurface shown;
    fan->Draw(shown);
    EXPECT_EQ(shown.AllLines().size(), 2u);
    EXPECT_EQ(shown.Count(platform::DrawCall::Kind::Rectangle), 3) << "the origin's and two ends' handles";
    // The body is the lines; off them nothing hits.
    EXPECT_TRUE(fan->HitTestBody(155, 114));
    // The first line passes through (155, 114) at its midpoint. At x 155 the two lines lie at y
    // 114 and y 144, so y 128 falls in the gap, far beyond the 3 pixel reach.
    EXPECT_FALSE(fan->HitTestBody(155, 128));
}

TEST_F(ToolTrendFanTest, TheTextFormWrapsTheMultiPointLine) {
    auto fan = Fan({105, 128}, {{205, 100}, {205, 160}});
    const std::string written = fan->GetSetText("<GET>", 22);
    ASSERT_TRUE(written.starts_with("<TOOL_TREND_FAN>\r\n<TOOL_LINEMULTI>\r\n<POINT_0>")) << written;
    // The reader must find its own inner element; the content of a different one is refused.
    EXPECT_EQ(ToolTrendFan(&chart_).GetSetText("<TOOL>\r\n</TOOL>", 22), "<ERROR>");
}

}  // namespace
}  // namespace orva::tools
