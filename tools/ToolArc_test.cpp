/*
 * Checks the arc tool on a fixed pair of anchors: the recorded curve, the limits on dragging its
 * two extra handles, and the trip of its fractions through the tagged text.
 */
#include "tools/ToolArc.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

// Anchor 0 is the upper left corner and anchor 1 the lower right, 80 pixels apart in x. The arc is
// declared last because it is built with a pointer to the chart.
class ToolArcTest : public ::testing::Test {
protected:
    ToolArcTest() {
        arc_.SetDrawContext(test::TestContext(&origin_));
        arc_.SetPoint(2, 108.0f, 50, 0, true);   // (25, 16)
        arc_.SetPoint(10, 100.0f, 50, 1, true);  // (105, 80)
    }
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
    ToolArc arc_{&chart_};
};

TEST_F(ToolArcTest, TheArchBulgesTowardAnchor0FromAQuarterToThreeQuarters) {
    EXPECT_FALSE(arc_.HasBackground());
    platform::RecordingSurface dc;
    arc_.Draw(dc);
    const auto curves = dc.CallsOf(platform::DrawCall::Kind::Bezier);
    ASSERT_EQ(curves.size(), 1u) << dc.Dump();
    // The ends take anchor 1's y and the control points anchor 0's. Their x are 25 + 80 * 0.25 =
    // 45 and 25 + 80 * 0.75 = 85.
    EXPECT_EQ(curves[0]->points, (std::vector<Point>{{25, 80}, {45, 16}, {85, 16}, {105, 80}}));
    EXPECT_EQ(dc.Count(platform::DrawCall::Kind::Polygon), 2) << "the two triangular handles of a selected arc";
}

TEST_F(ToolArcTest, TheArcHandlesMoveTheControlPointsWithinTheWidth) {
    struct Case {
        const char* name;
        int handle;
        int x;
        float left, right;
    };
    // The cases share one arc and build on each other, so their order matters. In the second, x =
    // 100 asks for 75 / 80 = 0.9375 and stops at the right fraction, 0.75; that left value then
    // stays and holds back the right handle in the last case.
    const Case cases[] = {
        {"left handle to a tenth", 8, 33, 0.1f, 0.75f},
        {"left handle past the right one stops there", 8, 100, 0.75f, 0.75f},
        {"right handle beyond the rectangle clamps to 1", 9, 300, 0.75f, 1.0f},
        {"right handle before the left one stops there", 9, 0, 0.75f, 0.75f},
    };
    for (const Case& c : cases) {
        arc_.DragHandle(c.x, 90, c.handle, false);
        EXPECT_FLOAT_EQ(arc_.GetLeftFraction(), c.left) << c.name;
        EXPECT_FLOAT_EQ(arc_.GetRightFraction(), c.right) << c.name;
    }
    // The handles sit just under the arch's ends and answer 8 and 9.
    ToolArc fresh(&chart_);
    fresh.SetDrawContext(test::TestContext(&origin_));
    fresh.SetPoint(2, 108.0f, 50, 0, true);
    fresh.SetPoint(10, 100.0f, 50, 1, true);
    // Clicks at x 45 and 85 meet the handles' middles, and y 83 lies within their span from 81 to
    // 86.
    EXPECT_EQ(fresh.HitTestHandle(45, 83), 8);
    EXPECT_EQ(fresh.HitTestHandle(85, 83), 9);
    EXPECT_EQ(fresh.GetArcHandleRect(0), (Rect{43, 81, 47, 86}));
}

TEST_F(ToolArcTest, TheFractionsTravelInBothForms) {
    // Moves the left fraction off its default, so that a reader ignoring the tag would be noticed.
    arc_.DragHandle(33, 90, 8, false);
    const std::string text = arc_.GetSetText("<GET>", 22);
    ASSERT_TRUE(text.starts_with("<TOOL_ARC>\r\n<LEFT_ARC>0.100000</LEFT_ARC>\r\n<RIGHT_ARC>0.750000</RIGHT_ARC>\r\n"
                                 "<TOOL_RECT>\r\n"))
        << text;
    ToolArc read(&chart_);
    // Strips the outer tag: 12 characters at the front and 13 at the end, line breaks included.
    ASSERT_EQ(read.GetSetText(text.substr(12, text.size() - 12 - 13), 22), "<SUCCESS>");
    EXPECT_FLOAT_EQ(read.GetLeftFraction(), 0.1f);
    EXPECT_EQ(read.GetSetText("<GET>", 22), text);
}

}  // namespace
}  // namespace orva::tools
