#include "tools/ToolGannFan.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::RecordingSurface;
using platform::Segment;

class ToolGannFanTest : public ::testing::Test {
protected:
    std::unique_ptr<ToolGannFan> Fan(ChartPoint a, ChartPoint b, bool labels, bool extend) {
        auto fan = std::make_unique<ToolGannFan>(&chart_);
        fan->SetDrawContext(test::TestContext(&origin_));
        fan->SetPoint(a.bar, a.price, a.position, 0, true);
        fan->SetPoint(b.bar, b.price, b.position, 1, true);
        fan->SetFlag(toolflag::kShowText, labels);
        fan->SetFlag(toolflag::kShowExtensions, extend);
        fan->SetSelected(false);
        return fan;
    }
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

TEST_F(ToolGannFanTest, NineRatioLinesRunFromTheOriginTowardTheBox) {
    // Origin (25, 16) at bar 2 price 108; far corner (185, 144) at bar 18 price 92.
    auto fan = Fan({2, 108.0f, 50}, {18, 92.0f, 50}, false, false);
    RecordingSurface dc;
    fan->Draw(dc);
    const std::vector<Segment> lines = dc.AllLines();
    const std::vector<Segment> expected = {
        {{25, 16}, {185, 16}}, {{25, 16}, {25, 144}},                                       // the box's edges
        {{25, 16}, {45, 144}}, {{25, 16}, {78, 144}}, {{25, 16}, {185, 144}},              // 1x8, 1x3, 1x1
        {{25, 16}, {185, 58}}, {{25, 16}, {185, 32}},                                       // 3x1, 8x1
        {{25, 16}, {65, 144}}, {{25, 16}, {105, 144}}, {{25, 16}, {185, 80}}, {{25, 16}, {185, 48}},  // dotted
    };
    EXPECT_EQ(lines, expected) << dc.Dump();
}

TEST_F(ToolGannFanTest, TheExtensionKeepsTheDirectionAndReachesPastThePanel) {
    // Anchor 1 moves to 10 pixels beyond the edge (of the two it faces) that
    // it lies farther from, along the line from the origin; the chart
    // drawing clips what runs past the panel.
    struct Case {
        const char* name;
        Point a, b;
        Point expected;
    };
    const Rect panel{0, 0, 400, 256};
    const Case cases[] = {
        {"down right, farther from the right edge", {20, 20}, {120, 220}, {410, 800}},
        {"down right, farther from the bottom", {20, 20}, {380, 60}, {2234, 266}},
        {"up right", {20, 200}, {120, 100}, {410, -190}},
        {"down left", {300, 20}, {200, 220}, {-10, 640}},
        {"up left, farther from the top", {300, 200}, {100, 150}, {-540, -10}},
        {"coincident anchors divide by nothing", {50, 50}, {50, 50}, {410, 410}},
    };
    for (const Case& c : cases) {
        const Point e = ToolGannFan::Extend(c.a, c.b, panel);
        EXPECT_EQ(e, c.expected) << c.name << ": got (" << e.x << ", " << e.y << ")";
        // The direction from the origin stays that of anchor 1.
        const long long cross = 1LL * (c.b.x - c.a.x) * (e.y - c.a.y) - 1LL * (c.b.y - c.a.y) * (e.x - c.a.x);
        if (c.a != c.b) EXPECT_EQ(cross, 0) << c.name;
    }
}

TEST_F(ToolGannFanTest, LabelsStandBeyondTheBoxAndGiveWayWhenCrowded) {
    // A wide box: every label fits.
    auto wide = Fan({2, 108.0f, 50}, {32, 78.0f, 50}, true, false);
    RecordingSurface dc;
    wide->Draw(dc);
    for (int i = 0; i < ToolGannFan::kLabels; ++i) EXPECT_TRUE(wide->IsLabelShown(i)) << ToolGannFan::LabelText(i);
    // Origin (25, 16), far corner (325, 256): the row 5 pixels below the box, the column 5 right of it.
    EXPECT_EQ(wide->GetLabelRect(0).top, 256 + 5);
    EXPECT_EQ(wide->GetLabelRect(4).left, 325 + 5);
    EXPECT_EQ(wide->GetLabelRect(8).left, 325 + 5);

    // Anchor 1 up and left of the origin: the row above the box, the column left of it.
    auto mirrored = Fan({32, 80.0f, 50}, {2, 110.0f, 50}, true, false);
    RecordingSurface mdc;
    mirrored->Draw(mdc);
    EXPECT_EQ(mirrored->GetLabelRect(0).bottom, 0 - 5);
    EXPECT_EQ(mirrored->GetLabelRect(4).right, 25 - 5);

    // A small box: the 1x8 and 1x3 labels would touch their neighbours and go.
    auto small = Fan({2, 108.0f, 50}, {5, 105.0f, 50}, true, false);
    RecordingSurface sdc;
    small->Draw(sdc);
    EXPECT_FALSE(small->IsLabelShown(0)) << "1x8";
    EXPECT_FALSE(small->IsLabelShown(2)) << "1x3";
    EXPECT_TRUE(small->IsLabelShown(4)) << "1x1 always";
    EXPECT_EQ(sdc.FindText("1x8"), nullptr);
    EXPECT_NE(sdc.FindText("1x1"), nullptr);

    // Without labels nothing is written, and the extension leaves the labels at the box.
    auto extended = Fan({2, 108.0f, 50}, {32, 78.0f, 50}, true, true);
    RecordingSurface edc;
    extended->Draw(edc);
    EXPECT_EQ(extended->GetLabelRect(4).left, 325 + 5);
    auto quiet = Fan({2, 108.0f, 50}, {32, 78.0f, 50}, false, false);
    RecordingSurface qdc;
    quiet->Draw(qdc);
    EXPECT_TRUE(qdc.Texts().empty());
}

}  // namespace
}  // namespace orva::tools
