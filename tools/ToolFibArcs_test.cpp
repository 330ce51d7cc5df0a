/*
 * Checks the Fibonacci arcs by their recorded calls: box and end points of each arc, place and
 * font of the labels, and then the version 0 switches and the binary record. Arcs builds a tool
 * from two chart points and a full set of flags. In the drawing cases anchor 1 stays at (105,
 * 160), so the expected boxes depend on the radius alone.
 */
#include "tools/ToolFibArcs.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolArchive.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

class ToolFibArcsTest : public ::testing::Test {
protected:
    std::unique_ptr<ToolFibArcs> Arcs(ChartPoint a, ChartPoint b, std::uint32_t flags) {
        auto arcs = std::make_unique<ToolFibArcs>(&chart_);
        arcs->SetDrawContext(test::TestContext(&origin_));
        arcs->SetPoint(a.bar, a.price, a.position, 0, true);
        arcs->SetPoint(b.bar, b.price, b.position, 1, true);
        ToolStyle look = arcs->GetStyle();
        // The flags replace the whole set, so only the options named by a case are on.
        look.flags = flags;
        arcs->SetStyle(look);
        // A new tool starts selected; clearing that records the drawing of an unselected tool.
        arcs->SetSelected(false);
        return arcs;
    }
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

// The first four cases put the anchors 100 pixels apart, so each radius is its percentage rounded
// down: 61.8 gives 61 and 130.9 gives 130. Flag 0x1 turns on the labels, 0x400 adds the 23.6 and
// 76.4 arcs and 0x80 the extensions. With both anchors on one point the arcs are still drawn, with
// radius 0.
TEST_F(ToolFibArcsTest, HalfCirclesAroundAnchor1BulgeTowardAnchor0) {
    struct Case {
        const char* name;
        ChartPoint a;
        std::uint32_t flags;
        std::vector<int> radii;
        bool upper;
    };
    // Anchor 1 at bar 10, price 90: (105, 160).
    const Case cases[] = {
        {"anchor 0 100 pixels above: upper halves", {10, 102.5f, 50}, 0x1, {38, 50, 61}, true},
        {"with 23.6 and 76.4", {10, 102.5f, 50}, 0x401, {38, 50, 61, 23, 76}, true},
        {"with the extensions", {10, 102.5f, 50}, 0x81, {38, 50, 61, 130, 161}, true},
        {"anchors at one height: lower halves", {0, 90.0f, 50}, 0x1, {38, 50, 61}, false},
        {"anchors on one point: radius 0", {10, 90.0f, 50}, 0x1, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        auto arcs = Arcs(c.a, {10, 90.0f, 50}, c.flags);
        platform::RecordingSurface dc;
        arcs->Draw(dc);
        const auto drawn = dc.CallsOf(platform::DrawCall::Kind::Arc);
        // Stops the test on a wrong count, because the loop below indexes the expected radii by
        // the arcs drawn.
        ASSERT_EQ(drawn.size(), c.radii.size()) << c.name << "\n" << dc.Dump();
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const int r = c.radii[i];
            EXPECT_EQ(drawn[i]->rect, (Rect{105 - r, 160 - r, 105 + r, 160 + r})) << c.name << " arc " << i;
            const Point right{105 + r, 160}, left{105 - r, 160};
            EXPECT_EQ(drawn[i]->points, c.upper ? (std::vector<Point>{right, left}) : (std::vector<Point>{left, right}))
                << c.name << " arc " << i;
        }
        // Each arc is labelled at both ends.
        EXPECT_EQ(dc.Texts().size(), 2 * c.radii.size()) << c.name;
    }
}

TEST_F(ToolFibArcsTest, LabelsRunUpwardOnTheFlatSideAwayFromAnchor0) {
    auto arcs = Arcs({10, 102.5f, 50}, {10, 90.0f, 50}, 0x1);
    platform::RecordingSurface dc;
    arcs->Draw(dc);
    const platform::DrawCall* label = dc.FindText("38.2%");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font.escapement, 900);
    // Draw turns the tool's own font rather than a copy, so the 90 degrees, given in tenths, are
    // still there afterwards.
    EXPECT_EQ(arcs->GetLogFont().escapement, 900) << "the upright font stays in the tool's look";
    // "130.9%" is 6 characters of 7 pixels: 42 long, 13 high; the row starts 5 below anchor 1.
    EXPECT_EQ(label->points.at(0), (Point{105 - 38 - 13 / 2, 160 + 5 + 42}));
}

TEST_F(ToolFibArcsTest, OldBooksSwitchTheArcsAndTheBinaryRecordCarriesAPadByte) {
    ToolFibArcs tool(&chart_);
    const std::string line = ToolFibArcs(&chart_).GetSetText("<GET>", 22);
    // Cuts the inner line element out of a default tool's text, so that the old switches can be
    // put in front of it as version 0 has them.
    const std::string content = line.substr(line.find("<TOOL_LINE2>"), line.rfind("</TOOL_FIB_ARCS>") - line.find("<TOOL_LINE2>"));
    ASSERT_EQ(tool.GetSetText("<SHOW_EXT>1</SHOW_EXT>\r\n<SHOW_DAYLINES>1</SHOW_DAYLINES>\r\n<SHOW_23_78>0</SHOW_23_78>\r\n" +
                                  content,
                              0),
              "<SUCCESS>");
    EXPECT_TRUE(tool.HasFlag(toolflag::kShowExtensions));
    EXPECT_TRUE(tool.HasFlag(toolflag::kShowDayLines));
    EXPECT_FALSE(tool.HasFlag(toolflag::kShow23And78));

    ToolArchive out = ToolArchive::ForStoring(22);
    tool.Serialize(out);
    // The sum is 197 bytes: 196 from the two-point line and the pad byte at the end.
    EXPECT_EQ(out.Bytes().size(), 16u + 156u + 2u * 12u + 1u);
    ToolFibArcs read(&chart_);
    // Loading uses the version the bytes were stored with, so both sides agree on the layout and
    // nothing should remain.
    ToolArchive in = ToolArchive::ForLoading(out.Bytes(), 22);
    read.Serialize(in);
    EXPECT_EQ(in.Remaining(), 0u) << "the pad byte is read past";
}

}  // namespace
}  // namespace orva::tools
