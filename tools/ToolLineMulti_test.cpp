/*
 * These tests pin down how the multi-point line tool numbers its points, chooses what to draw and
 * shapes its arcs. The fixture supplies a fake chart and a three-point tool. The tests then set a
 * style, draw onto a recording surface and compare the recorded calls with expected values. The
 * label test needs none of this, because it calls the static PointLabel directly.
 */
#include "tools/ToolLineMulti.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

using platform::DrawCall;
using platform::RecordingSurface;

// Bar b at x = 5 + 10 b; price p at y = (110 - p) * 8.
Point MultiScreen(int bar, float price) { return Point{5 + 10 * bar, static_cast<int>((110.0f - price) * 8.0f)}; }

class ToolLineMultiTest : public ::testing::Test {
protected:
    // Forty equal bars are enough, since the points under test get their prices from the pointer
    // and not from the bars.
    void SetUp() override { chart_.bars.assign(40, test::FakeBar{50, 51, 49, 50}); }
    /// A peak, a trough and a peak, placed and read back unselected.
    std::unique_ptr<ToolLineMulti> ZigZag(int kind = tooltype::kLineMulti) {
        // Each point takes two calls with handle -1 at the same spot: the first without adding, as
        // a pointer move would, the second adding the point.
        auto tool = std::make_unique<ToolLineMulti>(&chart_, kind);
        tool->SetDrawContext(test::TestContext(&origin_));
        for (const Point p : points_) {
            tool->DragHandle(p.x, p.y, -1, false);
            tool->DragHandle(p.x, p.y, -1, true);
        }
        // Selection alone brings the segments into view, so a tool left selected would spoil the
        // cases that expect no polyline.
        tool->SetSelected(false);
        return tool;
    }
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    // The draw context receives this address, so the value lives in the fixture, which outlasts
    // the tool held by a test body.
    int origin_ = 5;
    // On screen these are (25, 80), (55, 112) and (85, 48). A higher price has a smaller y, so the
    // first and third are the peaks.
    const Point points_[3] = {MultiScreen(2, 100), MultiScreen(5, 96), MultiScreen(8, 104)};
};

// PointLabel counts points from zero, so point 11 reads 12. Letters start again after 26, so point
// 27 becomes b.
TEST_F(ToolLineMultiTest, LabelStylesNumberTheirPoints) {
    struct Case {
        const char* name;
        int point;
        int style;
        bool parentheses;
        std::string label;
    };
    const Case cases[] = {
        {"numbers", 0, 0, false, "1"},
        {"numbers in parentheses", 11, 1, true, "(12)"},
        {"fourth point, lower-case Roman in parentheses", 3, 3, true, "(iv)"},
        {"ninth point, upper-case Roman", 8, 4, false, "IX"},
        {"lower-case letters wrap after z", 27, 6, false, "b"},
        {"upper-case letters", 2, 8, false, "C"},
        {"a style above 9: empty parentheses", 0, 10, true, "()"},
        {"a style above 9 without them: nothing", 5, 12, false, ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ToolLineMulti::PointLabel(k.point, k.style, k.parentheses), k.label) << k.name;
}

TEST_F(ToolLineMultiTest, TheLookDecidesBetweenLinesLabelsAndArcs) {
    struct Case {
        const char* name;
        int kind;
        std::uint32_t flags;
        bool selected;
        int backgroundWidth;
        bool polyline;
        std::vector<std::string> labels;
        int arcs;
    };
    const std::vector<std::string> abc = {"A", "B", "C"};
    const Case cases[] = {
        {"text and arcs: labels and arcs only", tooltype::kLineMulti, 0x3, false, 1, false, abc, 3},
        {"selected: the segments too", tooltype::kLineMulti, 0x3, true, 1, true, abc, 3},
        {"always show lines", tooltype::kLineMulti, 0x20003, false, 1, true, abc, 3},
        {"no background width: no arcs", tooltype::kLineMulti, 0x3, false, 0, false, abc, 0},
        {"neither text nor arcs: the segments", tooltype::kLineMulti, 0x0, false, 1, true, {}, 0},
        {"another kind on the base: no labels of the base's", tooltype::kDart, 0x1, false, 1, false, {}, 0},
    };
    for (const Case& k : cases) {
        // A fresh tool for each case keeps one case's flags and selection from leaking into the
        // next.
        auto tool = ZigZag(k.kind);
        ToolStyle look = tool->GetStyle();
        look.flags = k.flags;
        look.optional[0] = 8;
        look.background.width.x = k.backgroundWidth;
        tool->SetStyle(look);
        tool->SetSelected(k.selected);
        RecordingSurface dc;
        tool->Draw(dc);
        // The segments are expected as one polyline call, whatever the number of points, hence one
        // or none.
        EXPECT_EQ(dc.CallsOf(DrawCall::Kind::Polyline).size(), k.polyline ? 1u : 0u) << k.name << "\n" << dc.Dump();
        EXPECT_EQ(dc.Texts(), k.labels) << k.name;
        EXPECT_EQ(dc.Count(DrawCall::Kind::Arc), k.arcs) << k.name;
    }
}

TEST_F(ToolLineMultiTest, ArcsAreHalfCirclesOverPeaksAndUnderTroughs) {
    auto tool = ZigZag();
    ToolStyle look = tool->GetStyle();
    look.flags = ToolLineMulti::kShowArcs;
    look.background.width.x = 1;
    tool->SetStyle(look);
    RecordingSurface dc;
    tool->Draw(dc);
    const std::vector<const DrawCall*> arcs = dc.CallsOf(DrawCall::Kind::Arc);
    ASSERT_EQ(arcs.size(), 3u) << dc.Dump();
    const bool peaks[3] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        const Point p = points_[i];
        const Rect box{p.x - 7, p.y - 7, p.x + 7, p.y + 7};
        EXPECT_EQ(arcs[i]->rect, box) << "point " << i;
        // For the third point the box is (78, 41) to (92, 55), so the ends are (78, 48) and (92,
        // 48), level with the point itself.
        const Point left{box.left, p.y}, right{box.right, p.y};
        // Counter-clockwise: right to left over the top, left to right under the bottom.
        const std::vector<Point> ends = peaks[i] ? std::vector<Point>{right, left} : std::vector<Point>{left, right};
        EXPECT_EQ(arcs[i]->points, ends) << "point " << i << (peaks[i] ? " a peak" : " a trough");
        EXPECT_EQ(arcs[i]->pen.style, platform::kPenStyleSolid) << "point " << i;
    }
    // The arc rectangles count for the body test, off the segments too.
    const Point aboveHead{points_[2].x, points_[2].y - 5};
    // This probes y = 43, inside the third box, which starts at 41. The next check probes y = 33,
    // above the box.
    EXPECT_TRUE(tool->HitTestBody(aboveHead.x, aboveHead.y));
    EXPECT_FALSE(tool->HitTestBody(aboveHead.x, aboveHead.y - 10));
}

}  // namespace
}  // namespace orva::tools
