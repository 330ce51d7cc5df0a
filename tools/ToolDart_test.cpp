/*
 * Checks the exact corners of the dart's three filled shapes and the flag it clears around its
 * binary record. Each drawing case places three points on a fake chart and reads the polygons back
 * from a recording surface.
 */
#include "tools/ToolDart.h"

#include <gtest/gtest.h>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "tools/ToolArchive.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

class ToolDartTest : public ::testing::Test {
protected:
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    int origin_ = 5;
};

// Only the end point changes between the cases. The first end is lower than the middle and gives a
// triangle pointing up; the second is level with it, which is the tie where the vertical
// comparisons fall to their else side, so the barb turns up and the triangle down.
TEST_F(ToolDartTest, BarbsPointAwayFromTheMiddleAndTheTriangleFollowsTheEnd) {
    struct Case {
        const char* name;
        ChartPoint end;
        std::vector<Point> endBarb;
        std::vector<Point> triangle;
    };
    // Start at bar 2 price 104 (25, 48); middle at bar 6 price 100 (65, 80).
    const Case cases[] = {
        {"end right of and below the middle", {10, 96.0f, 50},  // (105, 112)
         {{105, 112}, {105, 122}, {115, 122}, {105, 112}}, {{65, 75}, {60, 85}, {70, 85}, {65, 75}}},
        {"end level with the middle takes the second branches", {10, 100.0f, 50},  // (105, 80)
         {{105, 80}, {105, 70}, {115, 70}, {105, 80}}, {{65, 85}, {60, 77}, {70, 77}, {65, 85}}},
    };
    for (const Case& c : cases) {
        ToolDart dart(&chart_);
        dart.SetDrawContext(test::TestContext(&origin_));
        dart.SetPoint(2, 104.0f, 50, 0, true);
        dart.SetPoint(6, 100.0f, 50, 1, true);
        dart.SetPoint(c.end.bar, c.end.price, 50, 2, true);
        platform::RecordingSurface dc;
        dart.Draw(dc);
        const auto shapes = dc.CallsOf(platform::DrawCall::Kind::Polygon);
        // The polygons come in the order Draw makes them: end barb, triangle, start barb. The
        // indexes below rely on it.
        ASSERT_EQ(shapes.size(), 3u) << c.name << "\n" << dc.Dump();
        EXPECT_EQ(shapes[0]->points, c.endBarb) << c.name;
        EXPECT_EQ(shapes[1]->points, c.triangle) << c.name;
        // The start (25, 48) lies left of and above the middle: its barb points left and up.
        EXPECT_EQ(shapes[2]->points, (std::vector<Point>{{25, 48}, {25, 38}, {15, 38}, {25, 48}})) << c.name;
        // The three shapes share the foreground colour as their fill.
        for (const auto* s : shapes) EXPECT_EQ(s->brush, platform::Brush::Solid(dart.GetStyle().foreground.color));
    }
}

TEST_F(ToolDartTest, ReadingTheBinaryRecordDropsTheArcs) {
    ToolDart dart(&chart_);
    // The flag is set by hand so that its clearing can be seen. The base stores its part before
    // the dart drops the bit, which is why the reading side has to drop it as well.
    dart.SetFlag(0x2, true);
    ToolArchive out = ToolArchive::ForStoring(22);
    dart.Serialize(out);
    EXPECT_FALSE(dart.HasFlag(0x2));
    ToolDart read(&chart_);
    ToolArchive in = ToolArchive::ForLoading(out.Bytes(), 22);
    read.Serialize(in);
    EXPECT_FALSE(read.HasFlag(0x2));
    // Each point takes 12 bytes, so the record is 16 + 156 + 36 = 208 bytes long, and the dart
    // adds nothing of its own to it.
    EXPECT_EQ(out.Bytes().size(), 16u + 156u + 3u * 12u) << "the root and three points";
}

}  // namespace
}  // namespace orva::tools
