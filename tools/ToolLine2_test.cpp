/*
 * Checks how the two-point line, and the rectangle and fan built on it, place, move and draw their
 * ends, using a fake chart and a surface that records drawing calls. Tools are positioned in
 * screen pixels through DragHandle, and results are read back as chart points or recorded shapes.
 * The mapping between the two is fixed, so expected values can be worked out by hand. Table cases
 * each build a fresh tool, so none starts from another's result.
 */
#include "tools/ToolLine2.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolGannFan.h"
#include "tools/ToolRect.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::RecordingSurface;
using platform::Segment;

// Holds the fake chart and the axis origin that tools are given pointers to; as members they
// outlive the tools a test body creates.
class ToolLine2Test : public ::testing::Test {
protected:
    // Bars far below the tools: snapping never moves a point.
    void SetUp() override { chart_.bars.assign(40, test::FakeBar{50, 51, 49, 50}); }
    /// A line with its ends at two screen points, both placed (the second
    /// through `secondHandle`).
    template <class T = ToolLine2>
    std::unique_ptr<T> Line(Point a, Point b, int secondHandle = 1) {
        auto line = std::make_unique<T>(&chart_);
        line->SetDrawContext(test::TestContext(&origin_));
        line->DragHandle(a.x, a.y, 0, true);
        line->DragHandle(b.x, b.y, secondHandle, true);
        // A deselected tool draws no handles, so the Rectangle calls counted by the outline test
        // are the outline's alone.
        line->SetSelected(false);
        return line;
    }
    // In place before any tool is made, since the tool constructors load user defaults.
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

// Bar b at x = 5 + 10 b; price p at y = (110 - p) * 8.
TEST_F(ToolLine2Test, CtrlKeepsADraggedEndLevelDiagonalOrVerticalFromTheOther) {
    struct Case {
        const char* name;
        int handle;
        Point pointer;
        ChartPoint end1;
    };
    const ChartPoint unchanged{30, 100.0f, 50};
    // The fixed end is (105, 128). Pointer (205, 40) is 88 up over 100 across, so y becomes 128 -
    // 100 = 28 and the price 110 - 28 / 8 = 106.5; pointer (205, 220) goes the other way, to y 228
    // and 81.5. Pointer (125, 20) rises 108 over 20, beyond the limit of 2, and keeps x 105.
    const Case cases[] = {
        {"on the anchor's x: the pointer's price", 1, {105, 40}, {10, 105.0f, 50}},
        {"on the anchor's y: the anchor's price", 1, {205, 128}, {20, 94.0f, 50}},
        {"a shallow slope: level at the anchor's price", 1, {205, 120}, {20, 94.0f, 50}},
        {"rising: 45 degrees", 1, {205, 40}, {20, 106.5f, 50}},
        {"falling: 45 degrees", 1, {205, 220}, {20, 81.5f, 50}},
        {"steep: vertical", 1, {125, 20}, {10, 107.5f, 50}},
        {"the next point (-1) changes nothing", -1, {205, 40}, unchanged},
        {"a handle beyond the four slots changes nothing", 7, {205, 40}, unchanged},
    };
    for (const Case& k : cases) {
        auto line = Line({105, 128}, {305, 80});
        line->SetFlag(toolflag::kCtrlHeld, true);
        line->DragHandle(k.pointer.x, k.pointer.y, k.handle, false);
        EXPECT_EQ(line->GetAnchor(0), (ChartPoint{10, 94.0f, 50})) << k.name;
        EXPECT_EQ(line->GetAnchor(1), k.end1) << k.name;
    }
}

TEST_F(ToolLine2Test, ExtensionsRunToThePanelEdgesByTheLinesDirection) {
    struct Case {
        const char* name;
        Point a, b;
        std::vector<Segment> lines;
    };
    // Segments are compared in drawing order: the line, the extension from a, then the one from b.
    // The sloped case follows y = 233 - x, which is 233 at the left edge 0 and -167 at the right
    // edge 400.
    const Case cases[] = {
        {"one point: a level line to both edges", {105, 128}, {105, 128},
         {{{105, 128}, {105, 128}}, {{105, 128}, {400, 128}}, {{105, 128}, {0, 128}}}},
        {"vertical inside the panel: each end on to its edge", {105, 40}, {105, 200},
         {{{105, 40}, {105, 200}}, {{105, 40}, {105, 0}}, {{105, 200}, {105, 256}}}},
        {"vertical with an end above the panel: that end gets none", {105, -48}, {105, 200},
         {{{105, -48}, {105, 200}}, {{105, 200}, {105, 256}}}},
        {"sloped: from edge to edge", {105, 128}, {205, 28},
         {{{105, 128}, {205, 28}}, {{105, 128}, {0, 233}}, {{205, 28}, {400, -167}}}},
    };
    for (const Case& k : cases) {
        auto line = Line(k.a, k.b);
        line->SetFlag(toolflag::kShowExtensions, true);
        RecordingSurface dc;
        line->Draw(dc);
        EXPECT_EQ(dc.AllLines(), k.lines) << k.name << "\n" << dc.Dump();
    }
}

TEST_F(ToolLine2Test, AZeroWidthIsDrawnAndKeptOnePixelWide) {
    auto line = Line({105, 128}, {205, 28});
    ToolStyle look = line->GetStyle();
    look.foreground.width.x = 0;
    line->SetStyle(look);
    RecordingSurface dc;
    line->Draw(dc);
    ASSERT_EQ(dc.AllLines().size(), 1u);
    EXPECT_EQ(dc.CallsOf(platform::DrawCall::Kind::Line)[0]->pen.width, 1);
    // RaisePenWidth changes the tool's own style, so the raised width outlasts the drawing call.
    EXPECT_EQ(line->GetStyle().foreground.width.x, 1);
    EXPECT_TRUE(line->HasFlag(toolflag::kLineWidth)) << "the show-lines option is the user's, not the width's";
}

TEST_F(ToolLine2Test, AnEndIsReportedOnlyOnceItIsPlaced) {
    // Built by hand because Line places both ends, and this test needs the states in between.
    ToolLine2 line(&chart_);
    line.SetDrawContext(test::TestContext(&origin_));
    EXPECT_EQ(line.GetHandleScreenPoint(0), (Point{-1, -1}));
    line.DragHandle(105, 128, 0, true);
    line.DragHandle(205, 28, 1, false);  // following the pointer
    EXPECT_EQ(line.GetHandleScreenPoint(0), (Point{105, 128}));
    EXPECT_EQ(line.GetHandleScreenPoint(1), (Point{-1, -1}));
    EXPECT_EQ(line.GetHandleChartPoint(1), (ChartPoint{-1, -1.0f, 0}));
    // The position is the same as before; only the raised count makes the queries report the end.
    line.DragHandle(205, 28, 1, true);
    EXPECT_EQ(line.GetHandleScreenPoint(1), (Point{205, 28}));
}

TEST_F(ToolLine2Test, MovingWithCtrlPlacesEndOneAgainFromThePointer) {
    struct Case {
        const char* name;
        bool gannFan;
        ChartPoint end1;
    };
    // End 0 moves one bar right to (115, 128); the pointer ends at (165, 78).
    const Case cases[] = {{"a line: 45 degrees up from end 0", false, {16, 100.25f, 50}},
                          {"a Gann fan: always 45 degrees down the screen", true, {16, 87.75f, 50}}};
    for (const Case& k : cases) {
        std::unique_ptr<ToolLine2> tool;
        if (k.gannFan)
            tool = Line<ToolGannFan>({105, 128}, {205, 28}, 7);  // a rectangle's corner 1
        else
            tool = Line({105, 128}, {205, 28});
        tool->SetFlag(toolflag::kSnap, true);
        tool->CacheAnchor(155, 78);
        tool->SetFlag(toolflag::kCtrlHeld, true);
        // Seen from end 0 at (115, 128), the pointer is 50 right and 50 up. The line's end lands
        // at y 78, price 100.25, and the fan's at y 128 + 50 = 178, price 87.75. Both replace the
        // plain shift, which would have put end 1 on bar 21.
        tool->MoveBy(165, 78);
        EXPECT_EQ(tool->GetAnchor(0), (ChartPoint{11, 94.0f, 50})) << k.name;
        EXPECT_EQ(tool->GetAnchor(1), k.end1) << k.name;
    }
}

TEST_F(ToolLine2Test, ARectangleClickedWithoutADragAndDraggedWithCtrl) {
    ToolRect rect(&chart_);
    rect.SetDrawContext(test::TestContext(&origin_));
    rect.SetFlag(toolflag::kSnap, true);
    rect.DragHandle(105, 128, 0, true);
    // The second click repeats the first, yet the corner goes to pixel (137, 160): nearest bar 13,
    // at x 135, and price 90.
    rect.DragHandle(105, 128, 7, true);
    EXPECT_EQ(rect.GetAnchor(1), (ChartPoint{13, 90.0f, 50})) << "32 pixels right and down";
    // With Ctrl, dragging corner 0 also places corner 1 at the pointer, level from corner 0.
    rect.SetFlag(toolflag::kCtrlHeld, true);
    rect.DragHandle(55, 120, 0, false);
    EXPECT_EQ(rect.GetAnchor(0), (ChartPoint{5, 95.0f, 50}));
    EXPECT_EQ(rect.GetAnchor(1), (ChartPoint{5, 95.0f, 50})) << "the pointer is on corner 0's x";
    // 4 pixels down over 100 across is a slope of 0.04, inside the 0.5 limit, so corner 1 takes
    // corner 0's price.
    rect.DragHandle(155, 124, 7, false);
    EXPECT_EQ(rect.GetAnchor(1), (ChartPoint{15, 95.0f, 50})) << "a shallow drag is level";
}

TEST_F(ToolLine2Test, ARectanglesOutlineRunsThroughBothCorners) {
    struct Case {
        const char* name;
        Point corner0, corner1;
    };
    const Case cases[] = {{"corner 0 top left", {105, 40}, {205, 128}},
                          {"corner 0 bottom right", {205, 128}, {105, 40}},
                          {"corner 0 bottom left", {105, 128}, {205, 40}}};
    for (const Case& k : cases) {
        auto rect = Line<ToolRect>(k.corner0, k.corner1, 7);
        RecordingSurface dc;
        rect->Draw(dc);
        const std::vector<const platform::DrawCall*> outline = dc.CallsOf(platform::DrawCall::Kind::Rectangle);
        ASSERT_EQ(outline.size(), 1u) << k.name;
        // The surface's outline covers right - 1 and bottom - 1: the far corner's pixels.
        EXPECT_EQ(outline[0]->rect, (Rect{105, 40, 206, 129})) << k.name;
    }
}

}  // namespace
}  // namespace orva::tools
