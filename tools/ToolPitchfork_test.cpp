/*
 * Places pitchforks on a fake chart through drag calls and compares their derived points, markers,
 * warning lines, hits and stored forms with values worked out by hand. The placed forks share one
 * fixed mapping between bars and pixels, so an expected value can be checked in either unit.
 * Drawing goes to a recording surface, whose calls are then read back. A change to the mapping or
 * to the standard fork shifts many of the literal numbers.
 */
#include "tools/ToolPitchfork.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolArchive.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::RecordingSurface;

// Bar b at x = 5 + 10 b; price p at y = (110 - p) * 8.
Point ForkScreen(int bar, float price) { return Point{5 + 10 * bar, static_cast<int>((110.0f - price) * 8.0f)}; }

// Owns the chart and the origin that are handed to the forks by address; the forks are locals of
// each test and are gone before these members are destroyed.
class ToolPitchforkTest : public ::testing::Test {
protected:
    void SetUp() override { chart_.bars.assign(40, test::FakeBar{50, 51, 49, 50}); }
    /// Placed as the chart window does: pivot, two reaction points, the median's end.
    std::unique_ptr<ToolPitchfork> Fork(Point p0, Point p1, Point p2, Point end) {
        auto fork = std::make_unique<ToolPitchfork>(&chart_);
        fork->SetDrawContext(test::TestContext(&origin_));
        // Without snapping the points keep the prices under the pointer, such as 106, although the
        // bars lie at 49 to 51.
        fork->SetFlag(toolflag::kSnap, false);
        // The press counts the pivot and starts point 1 on the same pixel. Each further point is
        // moved to first and then added, so the four adds give four handles placed.
        fork->DragHandle(p0.x, p0.y, 0, true);
        fork->DragHandle(p0.x, p0.y, 1, false);
        for (Point p : {p1, p2, end}) {
            fork->DragHandle(p.x, p.y, -1, false);
            fork->DragHandle(p.x, p.y, -1, true);
        }
        return fork;
    }
    // On screen the anchors are (25, 80), (85, 32) and (125, 112), which puts the reaction middle
    // at (105, 72). Of the end only bar 20 counts: its price of 90 is replaced by 102.25.
    std::unique_ptr<ToolPitchfork> Standard() {
        return Fork(ForkScreen(2, 100), ForkScreen(8, 106), ForkScreen(12, 96), ForkScreen(20, 90));
    }
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

// The tines keep their offset from the middle: point 1 is (-2, +5) from (10, 101), so its tine
// ends at (20 - 2, 102.25 + 5) = (18, 107.25). The prices are multiples of a quarter, which a
// float holds exactly, so equality needs no tolerance.
TEST_F(ToolPitchforkTest, ThreeAnchorsDeriveTheMedianTinesMidpointsAndSliders) {
    auto fork = Standard();
    EXPECT_EQ(fork->GetHandlesPlaced(), 4);
    // Reaction middle (10, 101); median slope (100 - 101) / (2 - 10) = 0.125 a bar.
    const ChartPoint expected[12] = {
        {2, 100.0f, 50},   {8, 106.0f, 50},  {12, 96.0f, 50},  {20, 102.25f, 50},
        {18, 107.25f, 50}, {22, 97.25f, 50}, {5, 103.0f, 50},  {7, 98.0f, 50},
        {9, 103.5f, 50},   {19, 104.75f, 50}, {11, 98.5f, 50}, {21, 99.75f, 50},
    };
    for (int i = 0; i < 12; ++i) EXPECT_EQ(fork->GetPoint(i), expected[i]) << "point " << i;
}

// The bars differ by 10 - 10 = 0, which cannot divide, so the slope is taken as 1. The median is
// counted from the pivot: 100 + (20 - 10) * 1 = 110, not 111 as from the middle's 101.
TEST_F(ToolPitchforkTest, APivotOnTheReactionMiddlesBarTakesASlopeOfOne) {
    auto fork = Fork(ForkScreen(10, 100), ForkScreen(8, 106), ForkScreen(12, 96), ForkScreen(20, 90));
    EXPECT_EQ(fork->GetPoint(3), (ChartPoint{20, 110.0f, 50}));
}

TEST_F(ToolPitchforkTest, ASlidLineStaysOnTheReactionLineWhenAReactionPointMoves) {
    auto fork = Standard();
    fork->SetFlag(ToolPitchfork::kShowSlider1, true);
    // Slide line one: the median's parallel through the pointer meets the reaction line.
    fork->DragHandle(95, 40, ToolPitchfork::kSlideHandle1, false);
    EXPECT_TRUE(fork->IsSliderMoved(0));
    EXPECT_FALSE(fork->IsSliderMoved(1));
    // The median rises 8 pixels over 80, so its parallel through (95, 40) meets the line from (85,
    // 32) to (125, 112) near (89.3, 40.6). That lies in bar 8, and pixel row 40 is price 110 - 40
    // / 8 = 105.
    EXPECT_EQ(fork->GetPoint(8).bar, 8);
    EXPECT_EQ(fork->GetPoint(8).price, 105.0f);
    // Moving reaction point one keeps line one on the new reaction line, not at its quarter.
    const Point moved = ForkScreen(6, 108);
    fork->DragHandle(moved.x, moved.y, 1, false);
    const Point s1 = fork->ChartToScreen(fork->GetPoint(1)), s2 = fork->ChartToScreen(fork->GetPoint(2));
    const Point base = fork->ChartToScreen(fork->GetPoint(8));
    const double onLine = s1.y + (base.x - s1.x) * double(s2.y - s1.y) / double(s2.x - s1.x);
    EXPECT_NEAR(base.y, onLine, 1.0) << "on the line through the reaction points";
    EXPECT_NE(fork->GetPoint(8).bar, 6 + (12 - 6) / 4) << "not back at the quarter point";
    // The body test reports the slid line as handle 5.
    const Point s8 = fork->ChartToScreen(fork->GetPoint(8)), s9 = fork->ChartToScreen(fork->GetPoint(9));
    EXPECT_EQ(fork->HitTestBodyCode((s8.x + s9.x) / 2, (s8.y + s9.y) / 2), ToolPitchfork::kSlideHandle1);
    const Point s0 = ForkScreen(2, 100), s3 = fork->ChartToScreen(fork->GetPoint(3));
    EXPECT_EQ(fork->HitTestBodyCode((s0.x + s3.x) / 2, (s0.y + s3.y) / 2), 1) << "the median";
    EXPECT_EQ(fork->HitTestBodyCode(395, 250), 0);
}

// A value counts only once its comma is reached, and an empty value ends the list unless it is the
// first one. That first empty value reads as ratio 0 with a bare percent sign for its label.
TEST_F(ToolPitchforkTest, MarkerListsFollowTheirCommas) {
    struct Case {
        const char* name;
        std::wstring list;
        std::vector<std::string> labels;
        std::vector<double> ratios;
    };
    const Case cases[] = {
        {"three values each with its comma", L"20.3,40,50,", {"20.3%", "40%", "50%"}, {0.203, 0.4, 0.5}},
        {"no final comma loses the last value", L"20,40", {"20%"}, {0.2}},
        {"an empty value ends the list", L"20,,40,", {"20%"}, {0.2}},
        {"an empty edit box: one marker at the middle", L",", {"%"}, {0.0}},
        {"nothing at all", L"", {}, {}},
    };
    for (const Case& c : cases) {
        ToolPitchfork fork(&chart_);
        ToolStyle look = fork.GetStyle();
        look.flags2 &= ~ToolPitchfork::kFibonacciMarkers;
        fork.SetStyle(look);
        fork.SetUserMarkers(c.list);
        std::vector<std::string> labels;
        std::vector<double> ratios;
        for (const auto& m : fork.Markers()) {
            labels.push_back(m.label);
            ratios.push_back(m.ratio);
        }
        EXPECT_EQ(labels, c.labels) << c.name;
        ASSERT_EQ(ratios.size(), c.ratios.size()) << c.name;
        for (std::size_t i = 0; i < ratios.size(); ++i) EXPECT_NEAR(ratios[i], c.ratios[i], 1e-12) << c.name;
    }
    ToolPitchfork fibonacci(&chart_);
    const auto set = fibonacci.Markers();
    ASSERT_EQ(set.size(), 9u) << "the factory look uses the Fibonacci set";
    EXPECT_EQ(set[4].label, "76.4%");
    EXPECT_DOUBLE_EQ(set[4].ratio, 0.764);
    EXPECT_DOUBLE_EQ(set[6].ratio, 1.309);
}

// A marker stands at x = 105 + 80 * ratio: 0.764 gives 166.12, drawn at 166. The ratio 1.309 gives
// 209.72, past the median's end at 205, so it and the larger ones are left out.
TEST_F(ToolPitchforkTest, MarkersStandOnlyShortOfTheMediansEnd) {
    auto fork = Standard();
    fork->SetFlag(ToolPitchfork::kShowMarkers, true);
    fork->SetSelected(false);
    RecordingSurface dc;
    fork->Draw(dc);
    // Q = (105, 72), 80 pixels ahead of the pivot; the median end at x 205: ratios up to 1.0 stand short of it.
    std::vector<int> xs;
    for (const Point& p : fork->GetMarkerPoints()) xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<int>{123, 135, 145, 154, 166, 185}));
    // A median end behind the reaction middle shows none.
    auto behind = Fork(ForkScreen(2, 100), ForkScreen(8, 106), ForkScreen(12, 96), ForkScreen(6, 90));
    behind->SetFlag(ToolPitchfork::kShowMarkers, true);
    RecordingSurface none;
    behind->Draw(none);
    // The end is at x 65 and the reaction middle at 105, so even a ratio of 0 would lie past the
    // end.
    EXPECT_TRUE(behind->GetMarkerPoints().empty());
}

TEST_F(ToolPitchforkTest, WarningLinesToggleOneBitAndStepHalfATineOut) {
    ToolPitchfork fork(&chart_);
    ToolStyle look = fork.GetStyle();
    look.optional[0] = 0x300;  // bits above 7 are kept but do not count
    fork.SetStyle(look);
    fork.ToggleWarningLine(7);
    fork.ToggleWarningLine(7);
    EXPECT_EQ(fork.GetOptional(), 0x300);
    for (int n = 0; n < 8; ++n) EXPECT_FALSE(fork.IsWarningLineShown(n)) << n;
    auto drawn = Standard();
    drawn->ToggleWarningLine(0);
    drawn->ToggleWarningLine(1);
    drawn->SetSelected(false);
    RecordingSurface dc;
    drawn->Draw(dc);
    const auto polylines = dc.CallsOf(platform::DrawCall::Kind::Polyline);
    // One polyline for each warning line: the rest of an unselected fork has to use other drawing
    // calls for this count to hold.
    ASSERT_EQ(polylines.size(), 2u) << dc.Dump();
    // S1 (85, 32), S2 (125, 112): half a tine is (20, 40); line 1 beyond tine two, line 2 beyond tine one.
    EXPECT_EQ(polylines[0]->points[0], (Point{85, 32}));
    EXPECT_EQ(polylines[0]->points[1], (Point{145, 152}));
    EXPECT_EQ(polylines[1]->points[0], (Point{125, 112}));
    EXPECT_EQ(polylines[1]->points[1], (Point{65, -8}));
}

TEST_F(ToolPitchforkTest, TheTextFormCarriesTwelvePointsTheListAndTheSliders) {
    auto fork = Standard();
    fork->SetUserMarkers(L"25,75,");
    const Point along = ForkScreen(10, 101);
    fork->DragHandle(along.x, along.y, ToolPitchfork::kSlideHandle2, false);
    const std::string written = fork->GetSetText("<GET>", 22);
    EXPECT_NE(written.find("<USER_MARKERS>25,75,</USER_MARKERS>\r\n<SLIDER_1>0</SLIDER_1>\r\n<SLIDER_2>1</SLIDER_2>"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("<POINT_11>"), std::string::npos);
    // Reading takes the content without its outer tag, so the first line and the closing tag are
    // cut off.
    const std::size_t open = written.find("\r\n") + 2;
    const std::string content = written.substr(open, written.rfind("</TOOL_PITCHFORK>") - open);
    ToolPitchfork read(&chart_);
    ASSERT_EQ(read.GetSetText(content, 22), "<SUCCESS>");
    EXPECT_EQ(read.GetHandlesPlaced(), 4);
    EXPECT_EQ(read.GetUserMarkers(), L"25,75,");
    EXPECT_TRUE(read.IsSliderMoved(1));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(read.GetPoint(i), fork->GetPoint(i)) << i;
    EXPECT_EQ(read.GetSetText("<GET>", 22), written);
    // Version 1 knew neither the list nor the sliders.
    ToolPitchfork old(&chart_);
    // The text still holds the newer tags here, so it is the version number alone that keeps the
    // list empty and the slider unmoved.
    ASSERT_EQ(old.GetSetText(content, 1), "<SUCCESS>");
    EXPECT_TRUE(old.GetUserMarkers().empty());
    EXPECT_FALSE(old.IsSliderMoved(1));
    // The binary record holds all twelve points.
    ToolArchive out = ToolArchive::ForStoring(22);
    fork->Serialize(out);
    EXPECT_EQ(out.Bytes().size(), 16u + 156u + 12u * 12u);
    ToolPitchfork loaded(&chart_);
    ToolArchive in = ToolArchive::ForLoading(out.Bytes(), 22);
    loaded.Serialize(in);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(loaded.GetPoint(i), fork->GetPoint(i)) << i;
    EXPECT_EQ(loaded.GetHandlesPlaced(), 4);
}

}  // namespace
}  // namespace orva::tools
