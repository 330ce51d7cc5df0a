/*
 * Checks the hit areas, handles and fill of the circle. Circles are built from chart points whose
 * screen places are known, so the hit tests can use plain pixel positions, and drawing is judged
 * by the calls a recording surface kept.
 */
#include "tools/ToolCircle.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

class ToolCircleTest : public ::testing::Test {
protected:
    /// A circle over the screen rectangle of two chart points.
    std::unique_ptr<ToolCircle> Circle(ChartPoint a, ChartPoint b) {
        // The context is set before the anchors and points at origin_, so the circle must not be
        // used after the fixture is gone.
        auto c = std::make_unique<ToolCircle>(&chart_);
        c->SetDrawContext(test::TestContext(&origin_));
        c->SetPoint(a.bar, a.price, a.position, 0, true);
        c->SetPoint(b.bar, b.price, b.position, 1, true);
        return c;
    }
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

TEST_F(ToolCircleTest, TheWholeInsideHitsAndOnlyTheEdgeMidpointsAreHandles) {
    // Screen rectangle (25, 16)-(105, 80): centre (65, 48), radii 40 and 32.
    auto circle = Circle({2, 108.0f, 50}, {10, 100.0f, 50});
    struct Case {
        const char* name;
        Point p;
        bool body;
        int handle;
    };
    // The edge midpoints lie exactly on the ellipse, 40 * 40 / 1600 = 1, and count as body. The
    // point (27, 18) gives 0.90 + 0.88 = 1.78 and is outside; no handle answers there either,
    // since the corners have none.
    const Case cases[] = {
        {"centre", {65, 48}, true, -1},
        {"just inside the right edge", {104, 48}, true, 4},
        {"the corner of the rectangle is outside the ellipse", {27, 18}, false, -1},
        {"top midpoint handle", {65, 16}, true, 1},
        {"left midpoint handle", {25, 48}, true, 3},
        {"bottom midpoint handle", {65, 80}, true, 6},
        {"far outside", {200, 200}, false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(circle->HitTestBody(c.p.x, c.p.y), c.body) << c.name;
        EXPECT_EQ(circle->HitTestHandle(c.p.x, c.p.y), c.handle) << c.name;
    }
    EXPECT_EQ(circle->GetHandleRect(0), (Rect{-1, -1, -1, -1}));
    EXPECT_EQ(circle->GetHandleRect(7), (Rect{-1, -1, -1, -1}));

    platform::RecordingSurface dc;
    circle->Draw(dc);
    EXPECT_EQ(dc.Count(platform::DrawCall::Kind::Ellipse), 1);
    EXPECT_EQ(dc.Count(platform::DrawCall::Kind::Rectangle), 4) << "handles 1, 3, 4 and 6 of a selected circle";
}

TEST_F(ToolCircleTest, AFlatCircleNeverHitsAndATinyOneGrowsFromAnchor1) {
    auto flat = Circle({2, 100.0f, 50}, {10, 100.0f, 50});
    // Both anchors are at price 100, so the height and the vertical radius are 0 and even the
    // middle of the line, (65, 80), does not hit.
    EXPECT_FALSE(flat->HitTestBody(65, 80));
    EXPECT_FALSE(flat->HitTestBody(30, 80));
    // A circle 2 pixels wide: the top and left handles overlap.
    auto tiny = Circle({2, 100.0f, 40}, {2, 99.75f, 60});
    const Point a = tiny->ChartToScreen(tiny->GetAnchor(0));
    // The anchors are 2 pixels apart both ways: positions 40 and 60 on one bar, and 0.25 * 8 = 2
    // in height. The answer is 7, though GetHandleRect gives that corner no rectangle.
    EXPECT_EQ(tiny->HitTestHandle(a.x + 1, a.y + 1), 7);
}

TEST_F(ToolCircleTest, TheFillIsDrawnOnlyWithTheFillOption) {
    auto circle = Circle({2, 108.0f, 50}, {10, 100.0f, 50});
    for (bool fill : {false, true}) {
        // The same circle is used for both passes, so the flag alone makes the difference.
        circle->SetFlag(toolflag::kFill, fill);
        platform::RecordingSurface dc;
        circle->DrawBackground(dc);
        ASSERT_EQ(dc.Count(platform::DrawCall::Kind::Ellipse), fill ? 1 : 0);
        if (fill) EXPECT_EQ(dc.Calls()[0].brush, platform::Brush::Solid(circle->GetStyle().background.color));
    }
}

}  // namespace
}  // namespace orva::tools
