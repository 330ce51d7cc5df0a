/*
 * Checks the switch from polyline to curve at the fourth point, and the text form. Drawing goes to
 * recording surfaces, one before and one after the last point, so the two stages can be compared
 * by the kind of call they left. The text test writes a curve, reads it into a second one and
 * writes that again.
 */
#include "tools/ToolBezier.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

class ToolBezierTest : public ::testing::Test {
protected:
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

TEST_F(ToolBezierTest, TheFourthPointTurnsTheLineIntoTheCurve) {
    ToolBezier curve(&chart_);
    EXPECT_EQ(curve.GetKind(), tooltype::kBezier);
    EXPECT_EQ(curve.GetCommandId(), -1);
    curve.SetDrawContext(test::TestContext(&origin_));
    const ChartPoint points[] = {{2, 100.0f, 50}, {4, 108.0f, 50}, {8, 108.0f, 50}, {10, 100.0f, 50}};
    for (int i = 0; i < 3; ++i) curve.SetPoint(points[i].bar, points[i].price, 50, i, true);
    platform::RecordingSurface three;
    curve.Draw(three);
    EXPECT_EQ(three.Count(platform::DrawCall::Kind::Bezier), 0) << three.Dump();
    EXPECT_EQ(three.Count(platform::DrawCall::Kind::Polyline), 1) << "three of four placed: a polyline";

    curve.SetPoint(points[3].bar, points[3].price, 50, 3, true);
    platform::RecordingSurface four;
    curve.Draw(four);
    const auto beziers = four.CallsOf(platform::DrawCall::Kind::Bezier);
    ASSERT_EQ(beziers.size(), 1u) << four.Dump();
    // Bars 2, 4, 8 and 10 give x 25, 45, 85 and 105; price 100 gives y 80 and 108 gives y 16. The
    // order matters, as the middle two are the control points.
    EXPECT_EQ(beziers[0]->points, (std::vector<Point>{{25, 80}, {45, 16}, {85, 16}, {105, 80}}));
    EXPECT_EQ(four.Count(platform::DrawCall::Kind::Rectangle), 4) << "the handles of the selected curve";
}

TEST_F(ToolBezierTest, TheCurveIsWrittenAsItsOwnElementAroundTheMultiPointLine) {
    ToolBezier curve(&chart_);
    curve.SetPoint(2, 100.0f, 50, 0, true);
    const std::string text = curve.GetSetText("<GET>", 22);
    ASSERT_TRUE(text.starts_with("<TOOL_BEZIER>\r\n<TOOL_LINEMULTI>\r\n")) << text;
    ASSERT_TRUE(text.ends_with("</TOOL_LINEMULTI>\r\n</TOOL_BEZIER>\r\n")) << text;
    ToolBezier read(&chart_);
    // The opening tag with its line break takes 15 characters and the closing one 16, so the curve
    // is handed the bare multi-point element and must accept it without its own wrapper.
    ASSERT_EQ(read.GetSetText(text.substr(15, text.size() - 15 - 16), 22), "<SUCCESS>");
    EXPECT_EQ(read.GetKind(), tooltype::kBezier) << "a saved curve comes back as a curve";
    EXPECT_EQ(read.GetSetText("<GET>", 22), text);
}

}  // namespace
}  // namespace orva::tools
