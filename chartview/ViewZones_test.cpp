/*
 * Checks the zone layout against pixel values worked out by hand. Small builders vary one base
 * screen, and a parameterized test runs ComputeViewZones on each variant and compares the zones
 * and the bar count. Separate tests cover the least window height, the printed page area, the bar
 * count and the fixed sizes. The expected numbers depend on edges being truncated, so a change in
 * rounding shows up here.
 */
#include "chartview/ViewZones.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace orva::chartview {
namespace {

// Comparing rectangles as text makes a failure print all four edges of both sides.
std::string Text(const Rect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

/// An 800 x 600 client area at 96 pixels per inch with a chart: navigation
/// strip 24, splitter 6, price axis 58.8, date axis 22.08 pixels.
LayoutInput ScreenWithChart(int panelHeight = 200) {
    // hasDocument and priceAxisOnRight keep their defaults, both true, which the variants below
    // rely on.
    LayoutInput in;
    in.base = Rect{0, 0, 800, 600};
    in.panelHeight = panelHeight;
    in.priceDrawHasChart = true;
    in.hasCurrentChart = true;
    in.sizes = FixedSizesForResolution(96, 96);
    in.orderLabelWidth = 200;
    in.barSpacing = 8.0f;
    return in;
}

// The expected rectangles are filled by position, so the order of these fields must match the rows
// of the table.
struct ZonesCase {
    const char* name;
    LayoutInput input;
    Rect nav, priceArea, priceAxis, dateAxis, corner, splitter, panel, panelAxis;
    int barsBeforeLabel;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the struct's raw bytes.
void PrintTo(const ZonesCase& c, std::ostream* os) { *os << c.name; }

class ViewZonesTable : public testing::TestWithParam<ZonesCase> {};

TEST_P(ViewZonesTable, LaysOutEveryZone) {
    const ZonesCase& c = GetParam();
    const ViewZones z = ComputeViewZones(c.input);
    EXPECT_EQ(Text(z.navBarRect), Text(c.nav));
    EXPECT_EQ(Text(z.priceAreaRect), Text(c.priceArea));
    EXPECT_EQ(Text(z.priceAxisRect), Text(c.priceAxis));
    EXPECT_EQ(Text(z.dateAxisRect), Text(c.dateAxis));
    EXPECT_EQ(Text(z.cornerRect), Text(c.corner));
    EXPECT_EQ(Text(z.splitterRect), Text(c.splitter));
    EXPECT_EQ(Text(z.panelRect), Text(c.panel));
    EXPECT_EQ(Text(z.panelAxisRect), Text(c.panelAxis));
    // The client rectangle has to come back unchanged, so the table has no column for it.
    EXPECT_EQ(Text(z.clientRect), Text(c.input.base));
    EXPECT_EQ(z.barsBeforeLabel, c.barsBeforeLabel);
}

LayoutInput AxisLeft() {
    LayoutInput in = ScreenWithChart();
    in.priceAxisOnRight = false;
    return in;
}

LayoutInput NoCurrentChart() {
    LayoutInput in = ScreenWithChart();
    // This flag removes the panel and leaves the bar count at 0; the next one empties the axes.
    in.priceDrawHasChart = false;
    in.hasCurrentChart = false;
    return in;
}

LayoutInput NoDocument() {
    LayoutInput in = NoCurrentChart();
    // The layout without axes applies only while a document exists, so clearing this flag brings
    // the axis zones back although there is no chart.
    in.hasDocument = false;
    return in;
}

LayoutInput PrintedLandscape() {
    LayoutInput in = ScreenWithChart();
    in.printing = true;
    // The area becomes (0,150,3300,2400), so the navigation strip starts at 150 and not at the top
    // of the page.
    in.base = PrintedChartArea(PageMetrics{3300, 2400, 300, 279, 203});
    in.savedClientHeight = 600;
    // At 300 pixels per inch the column edge is 3300 - 183.75, cut to 3116. The splitter's top is
    // 1600 - 18.75, cut to 1581, and the date axis of 69 starts at 1512.
    in.sizes = FixedSizesForResolution(300, 300);
    return in;
}

LayoutInput LowScreen() {
    LayoutInput in = ScreenWithChart();
    // 180 is below the 203 that LeastChartHeight gives at this resolution, which forces the
    // proportional split.
    in.base = Rect{0, 0, 800, 180};
    return in;
}

LayoutInput PrintedWithoutScreenPaint() {
    // A saved height of 0 divides as 1, so 3 pixels scale to 3 * 600 = 1800 and the panel would
    // start at -1200. The layout then pins the splitter to 24..30, which leaves the price area and
    // the date axis without height.
    LayoutInput in = ScreenWithChart(3);
    in.printing = true;
    in.base = Rect{0, 0, 800, 600};
    in.savedClientHeight = 0;
    return in;
}

// In the first row the panel starts at 600 - 200 = 400, the splitter at 394 and the date axis at
// 371.92, cut to 371. The bar count is (741 - 200) / 8 = 67.6, cut to 67; with the axis on the
// left the area is 742 wide and still gives 67.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ViewZonesTable,
    testing::Values(
        ZonesCase{"axis column on the right", ScreenWithChart(), {0, 0, 800, 24}, {0, 24, 741, 371},
                  {741, 24, 800, 371}, {0, 371, 741, 394}, {741, 371, 800, 394}, {0, 394, 800, 400},
                  {0, 400, 741, 600}, {741, 400, 800, 600}, 67},
        ZonesCase{"axis column on the left", AxisLeft(), {0, 0, 800, 24}, {58, 24, 800, 371}, {0, 24, 58, 371},
                  {58, 371, 800, 394}, {0, 371, 58, 394}, {0, 394, 800, 400}, {58, 400, 800, 600},
                  {0, 400, 58, 600}, 67},
        // On the screen the panel gives way: the price area keeps its least
        // height of the 547 pixels the axes and the splitter leave.
        ZonesCase{"panel taller than the window leaves the price area its least height", ScreenWithChart(1000),
                  {0, 0, 800, 24}, {0, 24, 741, 124}, {741, 24, 800, 124}, {0, 124, 741, 147},
                  {741, 124, 800, 147}, {0, 147, 800, 153}, {0, 153, 741, 600}, {741, 153, 800, 600}, 67},
        // 127 pixels for both, shared 100 : 50 (84 and 43).
        ZonesCase{"a window too low for both shares it in proportion", LowScreen(), {0, 0, 800, 24},
                  {0, 24, 741, 108}, {741, 24, 800, 108}, {0, 108, 741, 131}, {741, 108, 800, 131},
                  {0, 131, 800, 137}, {0, 137, 741, 180}, {741, 137, 800, 180}, 67},
        ZonesCase{"negative panel height counts as none", ScreenWithChart(-50), {0, 0, 800, 24},
                  {0, 24, 741, 571}, {741, 24, 800, 571}, {0, 571, 741, 594}, {741, 571, 800, 594},
                  {0, 594, 800, 600}, {0, 600, 741, 600}, {741, 600, 800, 600}, 67},
        ZonesCase{"no current chart: price area over the full width, no axes", NoCurrentChart(), {0, 0, 800, 24},
                  {0, 24, 800, 600}, {}, {}, {}, {0, 600, 800, 600}, {0, 600, 800, 600}, {}, 0},
        ZonesCase{"no document: the axes are laid out", NoDocument(), {0, 0, 800, 24}, {0, 24, 741, 577},
                  {741, 24, 800, 577}, {0, 577, 741, 600}, {741, 577, 800, 600}, {0, 600, 800, 600},
                  {0, 600, 741, 600}, {741, 600, 800, 600}, 0},
        // 3300 x 2400 landscape page at 300 ppi: half an inch top margin; the
        // panel's 200 of 600 screen pixels become 800 of 2400.
        ZonesCase{"landscape page keeps the panel's share", PrintedLandscape(), {0, 150, 3300, 225},
                  {0, 225, 3116, 1512}, {3116, 225, 3300, 1512}, {0, 1512, 3116, 1581}, {3116, 1512, 3300, 1581},
                  {0, 1581, 3300, 1600}, {0, 1600, 3116, 2400}, {3116, 1600, 3300, 2400}, 364},
        ZonesCase{"printing before any screen paint: saved height 1", PrintedWithoutScreenPaint(),
                  {0, 0, 800, 24}, {0, 24, 741, 24}, {741, 24, 800, 24}, {0, 24, 741, 24}, {741, 24, 800, 24},
                  {0, 24, 800, 30}, {0, 30, 741, 600}, {741, 30, 800, 600}, 67}),
    [](const testing::TestParamInfo<ZonesCase>& test) {
        // GoogleTest accepts only letters, digits and underscores in these names, so other
        // characters become underscores. Two case names must still differ after that, because
        // duplicates are rejected.
        std::string n;
        for (const char ch : std::string(test.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST(ViewZones, AChartWindowOfTheLeastHeightShowsTheLeastPriceAreaAndPanel) {
    // At 96 and 144 the date axis is fractional, and at 120 the splitter (7.5) is as well, so
    // rounding is tested in both zones.
    for (const int dpi : {96, 120, 144}) {
        // The stored panel height of 200 exceeds the 50 available, so the layout has to cut the
        // panel down to its least height.
        LayoutInput in = ScreenWithChart();
        in.sizes = FixedSizesForResolution(dpi, dpi);
        // The heights come to 203, 216 and 229 pixels for the three resolutions.
        in.base = Rect{0, 0, 800, LeastChartHeight(in.sizes)};
        const ViewZones z = ComputeViewZones(in);
        EXPECT_EQ(z.priceAreaRect.Height(), kLeastPriceAreaHeight) << dpi << " pixels per inch";
        EXPECT_EQ(z.panelRect.Height(), kLeastPanelHeight) << dpi << " pixels per inch";
    }
}

TEST(PrintedChartArea, PortraitTopHalfLandscapeBelowMargin) {
    // The letter pages differ in both rules: portrait halves 3300 to 1650 with no margin,
    // landscape keeps 2550 and starts at 150. The square page fails the strict height test but
    // passes the margin test, which includes equality.
    struct Case {
        const char* name;
        PageMetrics page;
        Rect expected;
    } cases[] = {
        {"portrait letter", {2550, 3300, 300, 216, 279}, {0, 0, 2550, 1650}},
        {"landscape letter", {3300, 2550, 300, 279, 216}, {0, 150, 3300, 2550}},
        {"square page counts as landscape", {1000, 1000, 100, 100, 100}, {0, 50, 1000, 1000}},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(PrintedChartArea(c.page)), Text(c.expected)) << c.name;
}

TEST(BarsBeforeLabel, BarsLeftOfTheOrderLabel) {
    // The fractional case is (700 - 100) / 6.4 = 93.75, cut to 93. A label of 500 in an area of
    // 300 would give -50, which is raised to 0.
    struct Case {
        const char* name;
        int area, label;
        float spacing;
        int expected;
    } cases[] = {
        {"741 pixels, label 200, 8 per bar", 741, 200, 8.0f, 67},
        {"fractional spacing", 700, 100, 6.4f, 93},
        {"label as wide as the area", 300, 300, 4.0f, 0},
        {"label wider than the area", 300, 500, 4.0f, 0},
        {"area of zero width", 0, 100, 4.0f, 0},
        {"spacing 0 counts as 1", 100, 40, 0.0f, 60},
    };
    for (const Case& c : cases) EXPECT_EQ(BarsBeforeLabel(c.area, c.label, c.spacing), c.expected) << c.name;
}

TEST(FixedSizes, FromTheResolution) {
    // Different resolutions for the two directions would expose a size computed from the wrong
    // one: the axis width uses 120, the three heights use 144.
    const FixedSizes s = FixedSizesForResolution(120, 144);
    // These comparisons allow a few units in the last place, since factors such as 0.23 have no
    // exact binary form.
    EXPECT_DOUBLE_EQ(s.splitterHeight, 9.0);
    EXPECT_DOUBLE_EQ(s.navBarHeight, 36.0);
    EXPECT_DOUBLE_EQ(s.priceAxisWidth, 73.5);
    EXPECT_DOUBLE_EQ(s.dateAxisHeight, 33.12);
}

}  // namespace
}  // namespace orva::chartview
