/*
 * Tests the risk/reward tool on a fake chart whose scale is simple enough to convert prices to
 * pixels by hand. LaidOut repeats the pointer sequence of a layout, and the cases start from the
 * tool it returns. They cover the mirrored levels, the label texts and places, the effect of a
 * zero width, the order kept while dragging, moving the whole tool, and the trip through text.
 * Prices are whole numbers, so they survive the way to pixels and back and can be compared
 * exactly.
 */
#include "tools/ToolRiskReward.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::RecordingSurface;

// The top of the chart is 110 and a point is eight pixels high: 100 lies at y = 80 and 98 at y =
// 96.
int RiskY(float price) { return static_cast<int>((110.0f - price) * 8.0f); }

class ToolRiskRewardTest : public ::testing::Test {
protected:
    /// Laid out as the chart window does: the press on the entry, the drag to the risk level.
    std::unique_ptr<ToolRiskReward> LaidOut(float entry, float risk) {
        auto tool = std::make_unique<ToolRiskReward>(&chart_);
        tool->SetDrawContext(test::TestContext(&origin_));
        // With snapping off the level takes the pointer's own price, not one taken from a bar.
        tool->SetFlag(toolflag::kSnap, false);
        tool->DragHandle(45, RiskY(entry), 0, true);
        // The pointer has not moved yet, so the distance is zero and all four levels coincide; the
        // next call spreads them.
        tool->DragHandle(45, RiskY(entry), 1, false);
        // x = 95 is bar 9 while the entry is on bar 4 at x = 45, which lets the tests see that the
        // other levels ignore the pointer's bar.
        tool->DragHandle(95, RiskY(risk), 1, false);
        tool->DragHandle(95, RiskY(risk), 1, true);
        return tool;
    }
    // Listed in the order of the Level values: entry, risk, reward, outer.
    std::array<float, 4> Prices(const ToolRiskReward& t) {
        return {t.GetAnchor(0).price, t.GetAnchor(1).price, t.GetAnchor(2).price, t.GetAnchor(3).price};
    }
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

TEST_F(ToolRiskRewardTest, TheLayoutMirrorsTheRiskAroundTheEntryOnOneColumn) {
    struct Case {
        const char* name;
        float entry, risk;
        float reward, outer;
    };
    const Case cases[] = {
        {"risk below the entry", 100.0f, 98.0f, 102.0f, 96.0f},
        {"risk above the entry", 100.0f, 103.0f, 97.0f, 106.0f},
    };
    for (const Case& c : cases) {
        auto tool = LaidOut(c.entry, c.risk);
        EXPECT_TRUE(tool->IsPlaced()) << c.name;
        EXPECT_EQ(tool->GetHandlesPlaced(), 4) << c.name;
        tool->ComputeHandleRects();
        const std::array<float, 4> expected = {c.entry, c.risk, c.reward, c.outer};
        EXPECT_EQ(Prices(*tool), expected) << c.name;
        // The column stays on the entry's bar whatever bar the pointer was over.
        EXPECT_EQ(tool->GetHandleChartPoint(1).bar, 4) << c.name;
        // Handles reach two pixels to each side of the column at x = 45.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(tool->GetHandleRect(i).left, 45 - 2) << c.name << ", level " << i;
    }
}

TEST_F(ToolRiskRewardTest, LabelsShowTheGapsInDollarsOrInPrice) {
    struct Case {
        const char* name;
        bool dollars;
        int quantity;
        std::array<std::string, 3> texts;
    };
    // A point value of 50 and gaps of 2.00.
    const Case cases[] = {
        {"one contract", true, 1, {"$100.00", "($100.00)", "$100.00"}},
        {"three contracts", true, 3, {"$300.00", "($300.00) (3)", "$300.00"}},
        {"price differences carry no quantity", false, 3, {"2.00", "2.00", "2.00"}},
    };
    for (const Case& c : cases) {
        auto tool = LaidOut(100.0f, 98.0f);
        ToolStyle look = tool->GetStyle();
        look.optional[0] = c.quantity;
        // The dollar flag is set or cleared explicitly, so a case does not depend on the factory
        // style.
        look.flags = c.dollars ? (look.flags | ToolRiskReward::kShowDollars) : (look.flags & ~ToolRiskReward::kShowDollars);
        look.flags |= toolflag::kShowText;
        tool->SetStyle(look);
        // The texts are checked directly first, then searched for among the drawn calls, so a
        // wrong amount can be told from a label that was not drawn.
        EXPECT_EQ(tool->LabelTexts(), c.texts) << c.name;
        RecordingSurface dc;
        tool->Draw(dc);
        for (const std::string& text : c.texts) EXPECT_NE(dc.FindText(text), nullptr) << c.name << ": " << text;
        // Each label starts 10 pixels right of the column, in its gap.
        EXPECT_EQ(tool->GetLabelRect(1).left, 55) << c.name;
        // Index 1 is the risk label, which fills the gap from the entry at y = 80 to the risk at y
        // = 96.
        EXPECT_EQ(tool->GetLabelRect(1).top, RiskY(100.0f)) << c.name;
        EXPECT_EQ(tool->GetLabelRect(1).bottom, RiskY(98.0f)) << c.name;
    }
}

TEST_F(ToolRiskRewardTest, AZeroWidthHidesTheColumnButNotTheMarks) {
    auto tool = LaidOut(100.0f, 98.0f);
    ToolStyle look = tool->GetStyle();
    look.foreground.width.x = 0;
    tool->SetStyle(look);
    tool->SetSelected(false);
    RecordingSurface dc;
    tool->Draw(dc);
    EXPECT_FALSE(tool->HasFlag(toolflag::kLineWidth));
    EXPECT_EQ(dc.Count(platform::DrawCall::Kind::Polyline), 0);
    const auto marks = dc.CallsOf(platform::DrawCall::Kind::Line);
    ASSERT_EQ(marks.size(), 4u) << dc.Dump();
    // The entry is marked first: seven pixels to each side of x = 45, at y = 80.
    EXPECT_EQ(marks[0]->points, (std::vector<Point>{{38, 80}, {52, 80}}));
    // A style width of 0 still gives the marks a pen one pixel wide.
    EXPECT_EQ(marks[0]->pen.width, 1);
}

TEST_F(ToolRiskRewardTest, DraggedLevelsKeepTheirOrder) {
    struct Case {
        const char* name;
        float entry, risk;  // the layout
        int handle;
        float to;
        std::array<float, 4> expected;  // entry, risk, reward, outer
    };
    // "up" has the reward above the entry and "down" below it. A level that stops takes its
    // neighbour's price; one that carries pushes the neighbour along, as the risk at 95 does with
    // the outer level that stood at 96.
    const Case cases[] = {
        {"up: the entry stops at the risk level", 100, 98, 0, 97, {98, 98, 102, 96}},
        {"up: the entry carries the reward level", 100, 98, 0, 104, {104, 98, 104, 96}},
        {"up: the risk level stops at the entry", 100, 98, 1, 101, {100, 100, 102, 96}},
        {"up: the risk level carries the outer level", 100, 98, 1, 95, {100, 95, 102, 95}},
        {"up: the reward level stops at the entry", 100, 98, 2, 99, {100, 98, 100, 96}},
        {"up: the outer level stops at the risk level", 100, 98, 3, 99, {100, 98, 102, 98}},
        {"down: the entry stops at the risk level", 100, 102, 0, 103, {102, 102, 98, 104}},
        {"down: the reward level stops at the entry", 100, 102, 2, 101, {100, 102, 100, 104}},
        {"down: the outer level stops at the risk level", 100, 102, 3, 101, {100, 102, 98, 102}},
    };
    for (const Case& c : cases) {
        auto tool = LaidOut(c.entry, c.risk);
        // x = 300 is far from the column, so just the height of the pointer may count.
        tool->DragHandle(300, RiskY(c.to), c.handle, false);
        tool->ComputeHandleRects();
        EXPECT_EQ(Prices(*tool), c.expected) << c.name;
        EXPECT_EQ(tool->GetHandleRect(c.handle).left, 43) << c.name << ": the level stays on the column";
    }
}

TEST_F(ToolRiskRewardTest, TheWholeToolMovesAndTheBodySpansAllLevels) {
    auto tool = LaidOut(100.0f, 98.0f);
    tool->SetSelected(false);
    // Between the entry and the risk level, on the column.
    EXPECT_TRUE(tool->HitTestBody(45, RiskY(99.0f)));
    // Fifteen pixels beside the column is more than the three pixels the hit test allows.
    EXPECT_FALSE(tool->HitTestBody(60, RiskY(99.0f)));
    // MoveBy works on the distance from this stored point: 30 pixels are three bars, from bar 4 to
    // bar 7, and the rise from 100 to 101 lifts each level by one.
    tool->CacheAnchor(45, RiskY(100.0f));
    tool->MoveBy(75, RiskY(101.0f));
    tool->ComputeHandleRects();
    EXPECT_EQ(Prices(*tool), (std::array<float, 4>{101, 99, 103, 97}));
    EXPECT_EQ(tool->GetHandleChartPoint(0).bar, 7);
}

TEST_F(ToolRiskRewardTest, TheQuantityTravelsWithTheTextAndTheRecord) {
    auto tool = LaidOut(100.0f, 98.0f);
    ToolStyle look = tool->GetStyle();
    look.optional[0] = 4;
    tool->SetStyle(look);
    const std::string written = tool->GetSetText("<GET>", 22);
    ASSERT_TRUE(written.starts_with("<TOOL_RISK_REWARD>\r\n<QUANTITY>4</QUANTITY>\r\n<TOOL_LINE2>\r\n")) << written;
    // Without the quantity element the look's optional word gives it.
    const std::size_t line = written.find("<TOOL_LINE2>");
    ToolRiskReward read(&chart_);
    // The passage handed over starts at the line element, so both the enclosing element and the
    // quantity are gone.
    EXPECT_EQ(read.GetSetText(written.substr(line, written.rfind("</TOOL_RISK_REWARD>") - line), 22), "<SUCCESS>");
    EXPECT_EQ(read.GetQuantity(), 4);
    EXPECT_TRUE(read.IsPlaced());
    ToolRiskReward broken(&chart_);
    // The quantity alone is not enough: without a line element reading reports an error, yet the
    // tool already counts as placed.
    EXPECT_EQ(broken.GetSetText("<QUANTITY>2</QUANTITY>", 22), "<ERROR>");
    EXPECT_TRUE(broken.IsPlaced());
}

}  // namespace
}  // namespace orva::tools
