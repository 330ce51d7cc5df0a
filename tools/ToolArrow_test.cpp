/*
 * Checks which ends get a head and where a head's back corners fall. The first test draws whole
 * arrows on a recording surface and compares the polygons it kept; the second calls the static
 * RotatedPoint directly, with no tool or surface.
 */
#include "tools/ToolArrow.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

class ToolArrowTest : public ::testing::Test {
protected:
    // Declared first, so the registry stands before the chart is built and is destroyed after it.
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

TEST_F(ToolArrowTest, TheChoiceOfEndsDrawsTheirHeads) {
    struct Case {
        const char* name;
        int choice;
        std::vector<Point> tips;
    };
    // Anchor 0 at (25, 80), anchor 1 at (105, 80): a level line.
    const Case cases[] = {
        {"end one", 0, {{25, 80}}},
        {"end two", 1, {{105, 80}}},
        {"both ends", 2, {{25, 80}, {105, 80}}},
        {"3 draws none", 3, {}},
        {"-1 draws none", -1, {}},
    };
    for (const Case& c : cases) {
        ToolArrow arrow(&chart_);
        arrow.SetDrawContext(test::TestContext(&origin_));
        // Bar 2 maps to x = 5 + 10 * 2 = 25, and price 100 to y = 80.
        arrow.SetPoint(2, 100.0f, 50, 0, true);
        arrow.SetPoint(10, 100.0f, 50, 1, true);
        ToolStyle look = arrow.GetStyle();
        look.optional[0] = c.choice;
        arrow.SetStyle(look);
        platform::RecordingSurface dc;
        arrow.Draw(dc);
        std::vector<Point> tips;
        for (const platform::DrawCall* head : dc.CallsOf(platform::DrawCall::Kind::Polygon)) {
            // Draw puts the tip first among a head's corners, so point 0 tells which end the head
            // belongs to.
            tips.push_back(head->points.at(0));
            EXPECT_EQ(head->brush, platform::Brush::Solid(look.background.color)) << c.name;
            EXPECT_FALSE(head->pen.Visible()) << c.name << ": no outline";
        }
        EXPECT_EQ(tips, c.tips) << c.name << "\n" << dc.Dump();
    }
}

TEST_F(ToolArrowTest, HeadsKeepTheirSizeWhateverTheLineLength) {
    struct Case {
        const char* name;
        Point from, to;
        Point left, right;
    };
    // 15 pixels at 21 degrees either side of the line's direction, cut toward zero.
    const Case cases[] = {
        {"pointing right", {0, 0}, {100, 0}, {14, 5}, {14, -5}},
        {"pointing down", {0, 0}, {0, 100}, {-5, 14}, {5, 14}},
        {"a zero-length line points along angle 0", {7, 7}, {7, 7}, {21, 12}, {21, 2}},
    };
    for (const Case& c : cases) {
        // kHalfAngle is local to ToolArrow.cpp and cannot be named here, so a change there must be
        // repeated in these literals. Pointing down, the direction is 90 degrees, and 90 + 21
        // gives about (-5.4, 14.0), cut to (-5, 14).
        EXPECT_EQ(ToolArrow::RotatedPoint(c.from.x, c.from.y, c.to.x, c.to.y, 15.0, 0.3665083333333333), c.left)
            << c.name;
        EXPECT_EQ(ToolArrow::RotatedPoint(c.from.x, c.from.y, c.to.x, c.to.y, 15.0, -0.3665083333333333), c.right)
            << c.name;
    }
}

}  // namespace
}  // namespace orva::tools
