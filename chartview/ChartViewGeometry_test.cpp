/*
 * Checks how a chart geometry turns bars and prices into pixels, where its dark grid lines fall
 * and what its text report says. The tests start from one hand-filled sample and change single
 * fields of it; the expected pixels are worked out from those values and must change with them.
 * The report test also builds a book, because the bar lines are checked against a chart's highs
 * and lows.
 */
#include "chartview/ChartViewGeometry.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "chartview/ChartViewTesting.h"
#include "platform/Registry.h"
#include "testsupport/TestData.h"

namespace orva::chartview {
namespace {

/// 96 pixels per inch, 16 bars per inch (6 pixels a bar), a dark line every
/// 8 bars, bars from 13 on with the first bar's centre at x 3.
ChartViewGeometry Sample() {
    ChartViewGeometry g;
    g.zones.priceAreaRect = Rect{0, 24, 741, 371};
    g.hasChart = true;
    g.drawStart = 13;
    g.drawEnd = 130;
    g.firstBarX = 3;
    g.barSpacing = 6.0f;
    g.gridValue = 16;
    g.darkInterval = 8;
    // This price lies on the area's top edge, y 24, and each unit below it adds two pixels: 140
    // gives 24 + 10 * 2 = 44.
    g.drawHigh = 150.0f;
    g.pixelsPerPrice = 2.0;
    return g;
}

TEST(ChartViewGeometry, BarsAndPrices) {
    const ChartViewGeometry g = Sample();
    struct Case {
        const char* name;
        int actual, expected;
    } cases[] = {
        {"first drawn bar at the first bar's x", g.BarX(13), 3},
        {"three bars on", g.BarX(16), 21},
        {"a bar before the drawn range", g.BarX(10), -15},
        {"top price at the area's top", g.PriceY(150.0), 24},
        {"ten below the top at two pixels a price", g.PriceY(140.0), 44},
        {"above the top", g.PriceY(151.0), 22},
        {"grid pitch from the resolution", g.GridPitch(), 6},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(ChartViewGeometry, DarkGridFallsOnEveryEighthBar) {
    const ChartViewGeometry g = Sample();
    const std::vector<int> columns = g.DarkGridColumns();
    // Calling front() on an empty vector is undefined, so a failure here has to end the test.
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns.front(), 21);  // bar 16, the first multiple of 8 after bar 13
    for (const int x : columns) {
        EXPECT_EQ((x - g.firstBarX) % g.Pitch(), 0) << x;
        EXPECT_EQ((g.drawStart + (x - g.firstBarX) / g.Pitch()) % 8, 0) << x;
        EXPECT_LT(x, g.zones.priceAreaRect.right);
    }
    EXPECT_EQ(columns.size(), 15u);  // 21, 69, ..., 693
    const std::vector<int> rows = g.DarkGridRows();
    ASSERT_EQ(rows.size(), 8u);  // 24, 72, ..., 360
    EXPECT_EQ(rows.front(), 24);
    EXPECT_EQ(rows.back(), 360);
}

TEST(ChartViewGeometry, GuardsAgainstUnusableSteps) {
    ChartViewGeometry g = Sample();
    g.barSpacing = 0.0f;
    g.gridValue = 0;  // counts as 8 bars per inch
    g.darkInterval = 0;
    EXPECT_EQ(g.Pitch(), 1);
    EXPECT_EQ(g.GridPitch(), 12);
    // A dark interval of 0 acts as 1, so the rows follow the grid pitch: 24 + 28 * 12 = 360 is the
    // 29th, and 372 would pass the bottom.
    EXPECT_EQ(g.DarkGridRows().size(), 29u);  // every 12 pixels from 24 up to 371
}

TEST(GeometryReport, LinesForTheProgramToReport) {
    orva::platform::ScopedMemoryRegistry registry;
    test::TestBookChart book(140);
    ChartViewGeometry g = Sample();
    g.drawHigh = 150.5f;
    g.drawEnd = 139;
    std::string report;
    {
        // The comma locale lasts for this block only. The report must still write 150.5 with a
        // point, which is why the high has a fraction.
        orva::test::CommaLocaleGuard comma;
        report = GeometryReport(g, book.GetOrvaChart());
    }
    // The added newline ties a match to the end of a line, so "drawn 13 139" cannot match a longer
    // number.
    auto hasLine = [&](const std::string& line) { return report.find(line + "\n") != std::string::npos; };
    EXPECT_TRUE(hasLine("priceArea 0 24 741 371")) << report;
    EXPECT_TRUE(hasLine("drawn 13 139")) << report;
    EXPECT_TRUE(hasLine("prices 150.5 0 pixelsPerPrice 2")) << report;
    const orva::chart::OrvaChart& chart = *book.GetOrvaChart();
    EXPECT_TRUE(hasLine("bar 16 21 " + std::to_string(g.PriceY(chart.GetHigh(16))) + " " +
                        std::to_string(g.PriceY(chart.GetLow(16)))))
        << report;
    int barLines = 0;
    std::istringstream lines(report);
    // Searching backwards from position 0 can match only at the start of the line, and the bool
    // adds 0 or 1.
    for (std::string line; std::getline(lines, line);) barLines += line.rfind("bar ", 0) == 0;
    EXPECT_EQ(barLines, 139 - 13 + 1);
    EXPECT_TRUE(report.find("gridColumns 21 69 117 ") != std::string::npos) << report;
    EXPECT_TRUE(hasLine("gridRows 24 72 120 168 216 264 312 360")) << report;
}

}  // namespace
}  // namespace orva::chartview
