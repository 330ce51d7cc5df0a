/*
 * Presses on computed points of a test chart's overlay lines and checks both the overlay id
 * returned and the selection flag set. The fixture switches on one moving-average line and fixes
 * the visible bars and prices; each test then turns on what it needs. Points are made with the
 * same mapping the hit test gets, so a press lands on the line's own value. A separate table
 * checks the distance to a segment without a chart.
 */
#include "chartview/OverlayHitTest.h"

#include <gtest/gtest.h>

#include <functional>

#include "chart/OrvaChart.h"
#include "chartview/ChartMenus.h"
#include "chartview/ChartViewTesting.h"
#include "platform/Registry.h"

namespace orva::chartview {
namespace {

using test::TestBookChart;

class OverlayHitTestTest : public testing::Test {
protected:
    // Starts from one shown line, so that a hit can be put down to the overlay a test adds. The
    // mapping is made last, when the bar and price range are set.
    void SetUp() override {
        auto& s = chart_.settings;
        s.MAVG_SHOW = 1;
        s.MAVG_SHOW1 = 1;
        s.MAVG_SHOW2 = s.MAVG_SHOW3 = s.MAVG_SHOW4 = s.MAVG_SHOW5 = s.MAVG_SHOW6 = 0;
        chart_.prefsMAC.SHOW_10X8 = false;
        chart_.prefsMAC.SHOW_3X3 = false;
        chart_.DRAW_START = 0;
        chart_.drawEnd = 99;
        chart_.DRAW_HIGH = 440.0f;
        chart_.drawLow = 360.0f;
        mapping_ = ChartMapping::ForChart(&chart_, 6, Rect{0, 0, 600, 400}, 3);
    }
    /// The screen point of a line's value at a bar.
    Point On(float value, int bar) const { return mapping_.ChartToScreen(bar, value, 50); }

    // Declared first so that it is constructed before the book and destroyed after it; members are
    // built in the order of their declaration.
    orva::platform::ScopedMemoryRegistry registry_;
    TestBookChart book_{100};
    // A reference into book_, which therefore has to be declared above it.
    orva::chart::OrvaChart& chart_ = book_.Chart();
    ChartMapping mapping_;
};

TEST_F(OverlayHitTestTest, LinesAreFoundInTheirOrder) {
    const float ma = chart_.GetMovingAverageValue(0, 50);
    const Point onMovingAverage = On(ma, 50);
    // Both MAC pairs are off, so the last row of the table is reached.
    EXPECT_EQ(HitTestOverlayLines(chart_, mapping_, onMovingAverage, false), 97);
    EXPECT_TRUE(chart_.selectedMovingAverageLines[0]);

    // Far above every line: nothing.
    EXPECT_EQ(HitTestOverlayLines(chart_, mapping_, Point{onMovingAverage.x, 2}, false), -1);
    EXPECT_FALSE(chart_.selectedMovingAverageLines[0]) << "a press without Ctrl clears the selection";

    // The 10 x 8 MAC comes before the moving averages.
    chart_.prefsMAC.SHOW_10X8 = true;
    const Point onMac = On(chart_.GetMovingAverageValue(7, 50), 50);
    EXPECT_EQ(HitTestOverlayLines(chart_, mapping_, onMac, false), 96);
    EXPECT_TRUE(chart_.selectedMovingAverageLines[7]);

    // Ctrl keeps the earlier selection.
    HitTestOverlayLines(chart_, mapping_, onMovingAverage, false);
    chart_.prefsMAC.SHOW_10X8 = false;
    // This press hits nothing, so the flag checked next can only be left over from the earlier
    // press.
    HitTestOverlayLines(chart_, mapping_, Point{onMovingAverage.x, 2}, true);
    EXPECT_TRUE(chart_.selectedMovingAverageLines[0]);
}

TEST_F(OverlayHitTestTest, BarZeroAndBarsPastTheData) {
    // At bar 0 only the first MAC pair is tested.
    const Point atZero = On(chart_.GetMovingAverageValue(0, 0), 0);
    // The moving-average line is on and the press lies on it, yet its row begins at bar 1.
    EXPECT_EQ(HitTestOverlayLines(chart_, mapping_, atZero, false), -1);
    chart_.prefsMAC.SHOW_10X8 = true;
    EXPECT_EQ(HitTestOverlayLines(chart_, mapping_, On(chart_.GetMovingAverageValue(7, 0), 0), false), 96);
    // Past the last bar nothing is hit.
    const Point past = mapping_.ChartToScreen(120, 400.0f, 50);
    // A bar at or past the bar count skips every row before a value is asked for.
    EXPECT_EQ(HitTestOverlayLines(chart_, mapping_, past, false), -1);
    // A line whose own switch is off is not tested.
    chart_.prefsMAC.SHOW_10X8 = false;
    // The switch of the whole overlay stays on; with the single line off as well, none of its six
    // lines is left to test.
    chart_.settings.MAVG_SHOW1 = 0;
    EXPECT_EQ(HitTestOverlayLines(chart_, mapping_, On(chart_.GetMovingAverageValue(0, 50), 50), false), -1);
}

TEST_F(OverlayHitTestTest, TheLineHitIsMarkedSelected) {
    struct Case {
        const char* name;
        int switchId;
        std::function<float(orva::chart::OrvaChart&, int)> value;  // the line under the press
        std::function<bool(orva::chart::OrvaChart&)> selected;
    };
    const Case cases[] = {
        {"Crest Lines line 2", 183, [](orva::chart::OrvaChart& c, int b) { return c.GetCrestLinesValue(1, b); },
         [](orva::chart::OrvaChart& c) { return c.selectedOverlayLines.crestLines[1]; }},
        {"Alligator teeth", 359, [](orva::chart::OrvaChart& c, int b) { return c.GetIndicatorValue(86, b); },
         [](orva::chart::OrvaChart& c) { return c.selectedOverlayLines.alligator[1]; }},
        {"Bollinger lower band", 119, [](orva::chart::OrvaChart& c, int b) { return c.GetBollingerValue(2, b); },
         [](orva::chart::OrvaChart& c) { return c.prefsBollinger.selectedLines[2]; }},
        {"Donchian upper line", 165, [](orva::chart::OrvaChart& c, int b) { return c.GetDonchianValue(0, b); },
         [](orva::chart::OrvaChart& c) { return c.selectedOverlayLines.donchian[0]; }},
        {"Keltner middle band", 368, [](orva::chart::OrvaChart& c, int b) { return c.GetIndicatorValue(33, b); },
         [](orva::chart::OrvaChart& c) { return c.selectedOverlayLines.keltner[1]; }},
    };
    for (const Case& c : cases) {
        // In the loop below a switch is inverted only when its state differs from the wanted one,
        // since inverting blindly would turn off an overlay that is already right. Earlier cases
        // leave their overlay on, so this has to run for every case.
        chart_.settings.MAVG_SHOW = 0;
        // Only this overlay on.
        for (const int id : {183, 359, 119, 165, 368})
            if (SwitchOn(chart_, id) != (id == c.switchId)) InvertSwitch(chart_, id);
        // A bar where the line stands apart from the overlay's other lines.
        int bar = 60;
        const Point on = On(c.value(chart_, bar), bar);
        // Accepts any overlay id; the flag checked next is what ties the hit to the expected line.
        EXPECT_GE(HitTestOverlayLines(chart_, mapping_, on, false), 0) << c.name;
        EXPECT_TRUE(c.selected(chart_)) << c.name;
        // Two pixels from the top edge is away from the lines, so the press only clears.
        HitTestOverlayLines(chart_, mapping_, Point{on.x, 2}, false);
        EXPECT_FALSE(c.selected(chart_)) << c.name << ": a press elsewhere clears it";
    }
}

// The rows surround the limit of 3 pixels: exactly 3 is near, 4 is not. The point segment has no
// direction, and (1,1) is about 1.4 from it.
TEST(OverlaySegments, DistanceToASegment) {
    struct Case {
        const char* name;
        Point p, a, b;
        bool near;
    } cases[] = {
        {"on the segment", {5, 5}, {0, 0}, {10, 10}, true},
        {"three pixels off", {5, 8}, {0, 5}, {10, 5}, true},
        {"four pixels off", {5, 9}, {0, 5}, {10, 5}, false},
        {"beyond the end", {15, 5}, {0, 5}, {10, 5}, false},
        {"a point segment", {1, 1}, {0, 0}, {0, 0}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(NearSegment(c.p, c.a, c.b, 3), c.near) << c.name;
}

}  // namespace
}  // namespace orva::chartview
