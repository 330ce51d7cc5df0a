/*
 * Checks the chart painter by drawing onto a RecordingSurface and reading back the calls, clips
 * and colours it kept, or by comparing the painter's own fields afterwards. Most tests build a
 * ChartFixture, set the settings they need, hand the chart to a ChartDraw directly or through a
 * COrvaDoc, and then call Draw, HitTest or PrepareVisibleBars. Geometry such as gridPitch,
 * firstBarX and the pixels per price is set by hand before the call, which lets mapping and range
 * rules be tested without a full paint. Table-driven tests make a new painter or reassign the
 * varying fields for each case, so one case does not leak into the next.
 */
#include "chartview/ChartDraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chartview/ChartDrawTesting.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "platform/RecordingSurface.h"
#include "settings/ProgSettings.h"

namespace orva::chartview {
namespace {

using orva::platform::DrawCall;
using orva::platform::RecordingSurface;
using orva::platform::Size;
using test::ChartFixture;

// googletest builds a new instance of this class for each test, so registry_ is created before a
// test body runs and destroyed after it. Tests that write program settings depend on that
// lifetime.
class ChartDrawTest : public ::testing::Test {
protected:
    orva::platform::ScopedMemoryRegistry registry_;
};

// The pass names in drawing order, compared as exact text with the painter's log. DrawBackground
// is left out because it depends on the case and is put in front by With. Tool backgrounds appear
// twice, once behind the chart and once in front, told apart by their suffix.
const std::vector<std::string> kChartPasses = {
    "DrawToolBackgrounds(back)", "DrawVolumeByPrice",  "DrawLightGrid",      "DrawDarkGrid",
    "DrawDayLines",              "DrawHeader",         "DrawPivotPoints",    "DrawMovingAverages",
    "DrawHistoricalAverages",    "DrawBollingerBands", "DrawMac10x8",        "DrawMac3x3",
    "DrawDonchianChannel",       "DrawParabolicSar",   "DrawAtrStop",        "DrawZigZag",
    "DrawHerdTide",              "DrawCrestLines",     "DrawAlligator",      "DrawKeltnerBands",
    "DrawRibbon",                "DrawIchimoku",       "DrawCandlePatterns", "DrawHedgeInfo",
    "DrawNetPosition",           "DrawCropCost",       "DrawPriceBars",      "DrawIndicatorPanels",
    "DrawSignalMarkers",         "DrawToolBackgrounds(front)", "DrawToolForegrounds", "DrawPhysicalOrders",
    "DrawCursorLines",           "DrawLastPriceLine",  "DrawWatermark",
};

// Works on its own copy, so kChartPasses stays intact. std::erase drops each equal entry, and a
// name that matches nothing leaves the list unchanged.
std::vector<std::string> Without(std::vector<std::string> passes, const std::string& name) {
    std::erase(passes, name);
    return passes;
}

// Inserts at the front, because the only pass added this way has to run before the others.
std::vector<std::string> With(const std::string& first, std::vector<std::string> passes) {
    passes.insert(passes.begin(), first);
    return passes;
}

TEST_F(ChartDrawTest, PassesRunInTheirFixedOrder) {
    struct Case {
        const char* name;
        bool pricePainter;
        bool printing;
        bool printBackground;
        int chartType;
        std::vector<std::string> expected;
    };
    // Printing without the background colour loses two passes, the background and the light grid,
    // while printing with it gives the same list as the screen. Chart type 2 loses the historical
    // averages. The kind of painter does not change the list.
    const std::vector<Case> cases = {
        {"price pane on screen", true, false, false, 1, With("DrawBackground", kChartPasses)},
        {"panel pane on screen", false, false, false, 1, With("DrawBackground", kChartPasses)},
        {"printing without background", true, true, false, 1, Without(kChartPasses, "DrawLightGrid")},
        {"printing with background", true, true, true, 1, With("DrawBackground", kChartPasses)},
        {"long-term chart: no historical averages", true, false, false, 2,
         With("DrawBackground", Without(kChartPasses, "DrawHistoricalAverages"))},
    };
    for (const Case& c : cases) {
        ChartFixture fixture;
        fixture.chart.TYPE = c.chartType;
        fixture.chart.settings.PRNT_BACKCLR = c.printBackground ? 1 : 0;
        ChartDraw painter(c.pricePainter);
        painter.chart = &fixture.chart;
        // Recording has to be on before Draw, since PassLog is read from that same run.
        painter.RecordPasses(true);
        RecordingSurface surface(Size{96, 96}, c.printing);
        painter.Draw(surface, Rect{0, 0, 400, 300}, nullptr);
        EXPECT_EQ(painter.PassLog(), c.expected) << c.name;
        EXPECT_EQ(surface.SaveDepth(), 0) << c.name << ": every pass restores the surface";
    }
}

// The spacing is pixels per inch divided by the grid value, with the fraction kept: 96 / 7 stays
// about 13.71. A grid value of 0 is replaced by 8, giving 96 / 8 = 12. Results under one pixel are
// raised to 1, which covers both 10 / 16 = 0.625 and 96 / -4 = -24.
TEST_F(ChartDrawTest, BarSpacingIsTheResolutionOverTheGridValue) {
    struct Case {
        const char* name;
        int ppi;
        int gridValue;
        float spacing;
    };
    const Case cases[] = {
        {"16 bars an inch at 96", 96, 16, 6.0f},
        {"7 bars an inch", 96, 7, 96.0f / 7.0f},
        {"grid value 0 counts as 8", 96, 0, 12.0f},
        {"resolution below the grid value: one pixel", 10, 16, 1.0f},
        {"negative grid value: one pixel", 96, -4, 1.0f},
    };
    for (const Case& c : cases) {
        ChartFixture fixture;
        // Only the first grid value is changed, so the expected spacing holds for bar style 0;
        // that is why the style is checked next to the spacing.
        fixture.chart.settings.GRID_VALUES[0] = c.gridValue;
        ChartDraw painter(true);
        painter.chart = &fixture.chart;
        RecordingSurface surface(Size{c.ppi, c.ppi});
        painter.Draw(surface, Rect{0, 0, 200, 100}, nullptr);
        EXPECT_FLOAT_EQ(painter.barSpacing, c.spacing) << c.name;
        EXPECT_EQ(painter.barStyle, 0) << c.name;
    }
}

// With no chart set, GetBarWidth reads the program settings and returns grid value, dark-line
// interval and style through its reference arguments, in that order. The style is settled first in
// effect, because it decides which spacing setting supplies the grid value.
TEST_F(ChartDrawTest, GridSettingsWithoutAChartComeFromTheProgramSettings) {
    namespace setting = orva::settings::setting;
    const std::int32_t badStyle = 9;
    orva::settings::SetProgVal(setting::TICK_TYPE, &badStyle, sizeof badStyle);
    const std::int32_t space = 12;
    const std::int32_t bold = 5;
    orva::settings::SetProgVal(setting::GRID_SPACE, &space, sizeof space);
    orva::settings::SetProgVal(setting::GRID_BOLD, &bold, sizeof bold);
    ChartDraw painter(true);
    // Starting from -1, which no expectation accepts, shows that each output was really written.
    int gridValue = -1;
    int dark = -1;
    int style = -1;
    painter.GetBarWidth(gridValue, dark, style);
    EXPECT_EQ(style, 0);
    EXPECT_EQ(gridValue, 12);
    EXPECT_EQ(dark, 5);
    std::int32_t stored = -1;
    orva::settings::GetProgVal(setting::TICK_TYPE, &stored, sizeof stored);
    EXPECT_EQ(stored, 0) << "a style outside 0 to 7 is stored back as 0";

    // Style 3 takes its grid value from GRID_SPACE_CNDL. GRID_SPACE still holds 12 from above, so
    // a result of 4 proves the switch.
    const std::int32_t candles = 3;
    const std::int32_t candleSpace = 4;
    orva::settings::SetProgVal(setting::TICK_TYPE, &candles, sizeof candles);
    orva::settings::SetProgVal(setting::GRID_SPACE_CNDL, &candleSpace, sizeof candleSpace);
    painter.GetBarWidth(gridValue, dark, style);
    EXPECT_EQ(style, 3);
    EXPECT_EQ(gridValue, 4);
}

TEST_F(ChartDrawTest, ConstructionSetsTheStartValues) {
    const ChartDraw painter(false);
    EXPECT_FALSE(painter.IsPricePainter());
    EXPECT_FLOAT_EQ(painter.barSpacing, 4.0f);
    EXPECT_TRUE(painter.relayout);
    EXPECT_EQ(painter.legendLine, 1);
    EXPECT_EQ(painter.gridPitch, 0);
    EXPECT_TRUE(painter.highlightRect.IsEmpty());
    // The range starts inverted, high far below and low far above real prices, so the first bar
    // compared replaces both ends.
    EXPECT_LT(painter.visibleHigh, -1e300);
    EXPECT_GT(painter.visibleLow, 1e300);
    EXPECT_EQ(painter.watermarkFont.height, 110);
    EXPECT_EQ(painter.watermarkFont.weight, 400);
    EXPECT_EQ(painter.watermarkFont.FaceName(), L"Georgia");
}

// Reset empties the cached pitch and rectangles but keeps firstBarX. Code that relies on a cleared
// cache must not expect the bar origin to be cleared too.
TEST_F(ChartDrawTest, ResetClearsTheGeometryCache) {
    ChartDraw painter(true);
    painter.gridPitch = 6;
    painter.panelRect = Rect{0, 0, 100, 100};
    painter.highlightRect = Rect{10, 0, 16, 100};
    painter.firstBarX = 3;
    painter.Reset();
    EXPECT_EQ(painter.gridPitch, 0);
    EXPECT_TRUE(painter.panelRect.IsEmpty());
    EXPECT_TRUE(painter.highlightRect.IsEmpty());
    EXPECT_EQ(painter.firstBarX, 3) << "the chart window's own geometry stays";
}

// ---- Hit test -------------------------------------------------------------------------------

TEST_F(ChartDrawTest, HitTestTurnsWindowPointsIntoChartPoints) {
    // Bars 6 pixels apart from bar 5 at x 10; prices 420 (top) to 380 over 400
    // pixels, on a tick of 0.25.
    struct Case {
        const char* name;
        bool pricePainter;
        Point point;
        ChartPoint expected;
    };
    // A bar's column starts half a pitch left of its centre, so bar 5 covers x 7 up to 13, and
    // position is the percentage across that column. For x 20, bar 7 starts at 19 and 1 / 6 gives
    // 16 after dropping the fraction. For y 101, 420 - 101 x 40 / 400 = 409.9, which snaps to 410
    // on the 0.25 tick. Outside the pane, or for a panel painter, the price is 0 while bar and
    // position stay valid.
    const Case cases[] = {
        {"centre of the first drawn bar at the top", true, {10, 0}, {5, 420.0f, 50}},
        {"left edge of a bar's column, mid-pane", true, {7, 200}, {5, 400.0f, 0}},
        {"next bar; price snapped to the tick", true, {16, 101}, {6, 410.0f, 50}},
        {"a sixth into a bar", true, {20, 300}, {7, 390.0f, 16}},
        {"below the pane: no price", true, {10, 500}, {5, 0.0f, 50}},
        {"panel painter: no price", false, {16, 101}, {6, 0.0f, 50}},
    };
    for (const Case& c : cases) {
        ChartFixture fixture;
        fixture.chart.DRAW_START = 5;
        fixture.chart.DRAW_HIGH = 420.0f;
        fixture.chart.drawLow = 380.0f;
        ChartDraw painter(c.pricePainter);
        painter.chart = &fixture.chart;
        // HitTest works from geometry already held by the painter, so setting these fields
        // replaces a prior Draw.
        painter.panelRect = Rect{0, 0, 800, 400};
        painter.firstBarX = 10;
        painter.gridPitch = 6;
        const ChartPoint p = painter.HitTest(c.point.x, c.point.y);
        EXPECT_EQ(p.bar, c.expected.bar) << c.name;
        EXPECT_FLOAT_EQ(p.price, c.expected.price) << c.name;
        EXPECT_EQ(p.position, c.expected.position) << c.name;
        // The mouse point is kept even when the point has no price, as in the case below the pane.
        EXPECT_EQ(painter.mousePoint, c.point) << c.name;
    }
}

TEST_F(ChartDrawTest, HitTestHighlightsTheColumnOfTheBarUnderTheMouse) {
    struct Case {
        const char* name;
        int highlightMode;  // 0 "Colors Bar", 1 "Colors Day"
        KeyboardState keys;
        Rect expected;
    };
    // The mouse at x 17 lies in this column: (17 - 7) / 6 is 1 and a part, so it is the bar one
    // after bar 5.
    const Rect column{13, 0, 19, 400};  // bar 6: 10 + 1 x 6 - 3, six pixels wide
    // Mode 0 highlights whatever the keys do. Mode 1 needs Shift or Caps Lock, and either one
    // alone is enough.
    const Case cases[] = {
        {"colours bar: always", 0, {}, column},
        {"colours day: Shift held", 1, {true, false, false}, column},
        {"colours day: Caps Lock on", 1, {false, true, false}, column},
        {"colours day: keys up", 1, {}, Rect{}},
    };
    for (const Case& c : cases) {
        ChartFixture fixture;
        fixture.chart.DRAW_START = 5;
        fixture.chart.settings.TICK_HILIGHT = c.highlightMode;
        test::ScopedKeyboard keyboard(c.keys);
        ChartDraw painter(true);
        painter.chart = &fixture.chart;
        painter.panelRect = Rect{0, 0, 800, 400};
        painter.firstBarX = 10;
        painter.gridPitch = 6;
        // A non-empty rectangle is planted first, so the case with no keys down proves that
        // HitTest clears an old highlight rather than just leaving it alone.
        painter.highlightRect = Rect{1, 1, 2, 2};
        painter.HitTest(17, 100);
        EXPECT_EQ(painter.highlightRect, c.expected) << c.name;
    }
}

// The document holds no chart, so there is nothing to map to. HitTest then returns a default
// ChartPoint and drops the old highlight, but still records where the mouse is.
TEST_F(ChartDrawTest, HitTestWithoutAChartGivesTheStartPoint) {
    orva::document::test::FakeChartFactory factory;
    orva::document::COrvaDoc doc(factory);
    ChartDraw painter(true);
    painter.document = &doc;
    painter.panelRect = Rect{0, 0, 800, 400};
    painter.highlightRect = Rect{1, 1, 2, 2};
    EXPECT_EQ(painter.HitTest(100, 100), ChartPoint{});
    EXPECT_TRUE(painter.highlightRect.IsEmpty());
    EXPECT_EQ(painter.mousePoint, (Point{100, 100}));
}

// ---- Mapping ------------------------------------------------------------------------------

TEST_F(ChartDrawTest, ChartToScreenPlacesBarsAndPrices) {
    // ChartMapping carries all its inputs as plain fields, so the conversion can be checked
    // without a painter or a chart.
    ChartMapping m;
    m.barSpacing = 6;
    m.priceRect = Rect{0, 20, 800, 420};
    m.topPrice = 420.0f;
    m.bottomPrice = 380.0f;
    m.firstBar = 5;
    m.originX = 10;
    struct Case {
        const char* name;
        ChartPoint in;
        Point expected;
    };
    // x is originX plus whole bars times the spacing, shifted by the position relative to 50. Bar
    // 7 has its centre at 10 + 2 x 6 = 22; position 0 takes off 3 to give 19, and position 75 adds
    // 1.5, cut to 23. y is the rectangle's top plus ten pixels per price unit, rounded up: 419.99
    // lies 0.1 pixel down, so 20.1 becomes 21. Bars before firstBar simply get smaller x values.
    const Case cases[] = {
        {"first bar centre, top price", {5, 420.0f, 50}, {10, 20}},
        {"two bars on, mid price", {7, 400.0f, 50}, {22, 220}},
        {"left edge of a bar", {7, 400.0f, 0}, {19, 220}},
        {"right quarter of a bar", {7, 400.0f, 75}, {23, 220}},
        {"price fraction rounds up", {5, 419.99f, 50}, {10, 21}},
        {"a bar before the first", {3, 380.0f, 50}, {-2, 420}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.ChartToScreen(c.in.bar, c.in.price, c.in.position), c.expected) << c.name;
    }
    // The price range is the divisor when scaling y, so equal top and bottom need a fixed answer.
    // That answer is 0, not the rectangle's top of 20.
    m.bottomPrice = m.topPrice;
    EXPECT_EQ(m.ChartToScreen(5, 420.0f, 50).y, 0) << "a flat price range maps to y 0";
}

TEST_F(ChartDrawTest, ScreenToChartModes) {
    ChartMapping m;
    m.barSpacing = 6;
    m.priceRect = Rect{0, 0, 800, 400};
    m.plotRect = Rect{0, 500, 800, 700};
    m.topPrice = 420.0f;
    m.bottomPrice = 380.0f;
    m.firstBar = 5;
    m.originX = 10;
    struct Case {
        const char* name;
        bool inPriceChart;
        bool snap;
        float tick;
        Point point;
        ChartPoint expected;
    };
    // In the price chart a tick of 0 acts as a step of 1, so 409.9 becomes 410. x 8 is one pixel
    // into the column starting at 7, which gives position 16, or 50 when snapping to the centre.
    // Outside the price chart the value is a percentage measured down from the top of plotRect,
    // (550 - 500) / 200 = 25, held between 0 and 100.
    const Case cases[] = {
        {"no tick size snaps to whole prices", true, false, 0.0f, {8, 101}, {5, 410.0f, 16}},
        {"snapped to the bar centre", true, true, 0.25f, {8, 101}, {5, 410.0f, 50}},
        {"percent of the plot rectangle", false, false, 0.25f, {16, 550}, {6, 25.0f, 50}},
        {"above the plot rectangle: 0", false, false, 0.25f, {16, 100}, {6, 0.0f, 50}},
        {"below the plot rectangle: 100", false, false, 0.25f, {16, 900}, {6, 100.0f, 50}},
    };
    // One mapping serves the whole table, so the three fields that vary are assigned on each pass.
    for (const Case& c : cases) {
        m.inPriceChart = c.inPriceChart;
        m.snapToCentre = c.snap;
        m.tickSize = c.tick;
        const ChartPoint p = m.ScreenToChart(c.point.x, c.point.y);
        EXPECT_EQ(p.bar, c.expected.bar) << c.name;
        EXPECT_FLOAT_EQ(p.price, c.expected.price) << c.name;
        EXPECT_EQ(p.position, c.expected.position) << c.name;
    }
}

TEST_F(ChartDrawTest, EveryPaintStaysInsideItsPane) {
    ChartFixture fixture;
    fixture.chart.settings.SHOW_DAY_WEEK = 1;
    fixture.chart.settings.CHART_DAY_WEEK = 1;
    // The pane starts away from the origin, so a pass that assumed 0, 0 would show up in its clip.
    const Rect pane{40, 300, 440, 420};
    for (const bool price : {true, false}) {
        ChartDraw painter(price);
        painter.chart = &fixture.chart;
        painter.gridPitch = 6;
        painter.pixelsPerPrice = 1.5;
        RecordingSurface surface;
        painter.Draw(surface, pane, nullptr);
        // Without a recorded call the loop below would pass with nothing checked.
        ASSERT_FALSE(surface.Calls().empty());
        for (const DrawCall& call : surface.Calls()) {
            // Has to stop the test on null, because the next check reads through the clip pointer.
            ASSERT_NE(call.clip, nullptr) << DrawCallKindName(call.kind);
            EXPECT_EQ(call.clip->rect, pane) << DrawCallKindName(call.kind);
        }
        EXPECT_EQ(painter.panelRect, pane);
    }
}

// ---- Vertical range ------------------------------------------------------------------------

TEST_F(ChartDrawTest, VisibleRangeIsTheHighAndLowOfTheDrawnBars) {
    ChartFixture fixture(30);
    auto& chart = fixture.chart;
    chart.DRAW_START = 10;
    chart.drawEnd = 19;
    float high = 0;
    float low = 0;
    int a = 10;
    int b = 19;
    // The expected values come from the chart's own scan of bars 10 to 19, so the test does not
    // depend on the fixture's prices. No signal room is expected here, for either kind of painter.
    ASSERT_TRUE(chart.ScanHighLow(high, low, a, b));
    for (const bool price : {true, false}) {
        ChartDraw painter(price);
        painter.chart = &chart;
        painter.rangePixelsPerPrice = 10.0;
        painter.PrepareVisibleBars();
        EXPECT_DOUBLE_EQ(painter.visibleHigh, high);
        EXPECT_DOUBLE_EQ(painter.visibleLow, low);
    }
    // A range beyond the bars falls back to every bar.
    chart.DRAW_START = 25;
    // The fixture has 30 bars, so a range of 25 to 80 runs past the end. The expected result is
    // the high and low of all the bars, not of the part from 25 to 29 that does exist.
    chart.drawEnd = 80;
    float allHigh = 0;
    float allLow = 0;
    int highBar = 0;
    int lowBar = 0;
    chart.GetOverallHighLow(allHigh, highBar, allLow, lowBar);
    ChartDraw painter(true);
    painter.chart = &chart;
    painter.PrepareVisibleBars();
    EXPECT_DOUBLE_EQ(painter.visibleHigh, allHigh);
    EXPECT_DOUBLE_EQ(painter.visibleLow, allLow);
}

TEST_F(ChartDrawTest, SignalMarkersWidenTheVisibleRange) {
    // Two buy markers and one sell marker on the bar of the highest high, bar
    // spacing 20: marker step trunc(2 x 1.41421 x 12) = 33, margin 20.
    ChartFixture fixture(30);
    auto& chart = fixture.chart;
    chart.DRAW_START = 0;
    chart.drawEnd = 29;
    chart.settings.SHOW_BUYSELL = 1;
    chart.settings.FULL_LAST = 1;
    chart.settings.PSAR_SHOW_ARRW = 0;  // Parabolic SAR needs no study shown, only its overlay
    chart.settings.SHOW_PSAR = 1;
    // Each source here is set up the same way: 0 in its arrow setting puts the arrows on the
    // chart, and 1 in its study setting shows the study they belong to.
    chart.settings.SHOW_MA_ARW = 0;
    chart.settings.MAVG_SHOW = 1;
    chart.settings.SHOW_ZZ_ARW = 0;
    chart.settings.SHOW_ZZ = 1;
    float high = 0;
    float low = 0;
    int highBar = 0;
    int lowBar = 0;
    chart.GetOverallHighLow(high, highBar, low, lowBar);
    // The entry is held by value, yet SetBuy and SetSell write through it to the chart. The
    // widened range checked below depends on that.
    const auto flags = chart.signalFlags[static_cast<std::size_t>(highBar)];
    flags.SetBuy(0x400000, 10, 4);   // Parabolic SAR buy
    flags.SetBuy(0x1000000, 10, 4);  // moving averages buy
    flags.SetSell(0x20000, 10, 4);   // Zig Zag sell
    constexpr double kRange = 4.0;  // pixels per price
    ChartDraw painter(true);
    painter.chart = &chart;
    // At spacing 20 the marker size in the step is 12, while the later test with spacing 6 uses 6,
    // so the step does not grow in proportion to the spacing.
    painter.barSpacing = 20.0f;
    painter.rangePixelsPerPrice = kRange;
    painter.PrepareVisibleBars();
    // Sell markers stack above the high. One step of 33 plus the margin of 20 is 53 pixels, or
    // 13.25 in price at 4 pixels per unit.
    EXPECT_FLOAT_EQ(static_cast<float>(painter.visibleHigh), high + (33.0f + 20.0f) / 4.0f);
    // Buy markers stack below the bar's low, and the two sources add up: 2 x 33 + 20 = 86 pixels,
    // or 21.5 in price. The lowest bar has no marker but still gets the 20 pixel margin, 5 in
    // price, so whichever of the two reaches lower sets the expected value.
    const float markedLow = chart.GetLow(highBar) - (2 * 33.0f + 20.0f) / 4.0f;
    EXPECT_FLOAT_EQ(static_cast<float>(painter.visibleLow), std::min(markedLow, low - 20.0f / 4.0f));

    // Signal entries missing for some drawn bars: no room at all.
    chart.signalFlags.resize(static_cast<std::size_t>(chart.drawEnd));
    // The list now has 29 entries for bars 0 to 29, so only the last drawn bar lacks one. That is
    // enough to drop the room for all bars, the plain margin included. The range also returns to
    // the bare high, which shows that each call starts afresh instead of widening the previous
    // result.
    painter.PrepareVisibleBars();
    EXPECT_DOUBLE_EQ(painter.visibleHigh, high);
    EXPECT_DOUBLE_EQ(painter.visibleLow, low);
    // Restores the missing entry, so the next check turns on the SHOW_BUYSELL switch alone.
    chart.signalFlags.resize(static_cast<std::size_t>(chart.drawEnd) + 1);

    // The switch off: no room at all.
    chart.settings.SHOW_BUYSELL = 0;
    painter.PrepareVisibleBars();
    EXPECT_DOUBLE_EQ(painter.visibleHigh, high);
    EXPECT_DOUBLE_EQ(painter.visibleLow, low);
}

TEST_F(ChartDrawTest, OnlyRecentMarkersWidenTheRangeWithoutFullContract) {
    // Signal months 3: only bars less than 90 days before the current bar count.
    ChartFixture fixture(200);
    auto& chart = fixture.chart;
    // Raising this one bar makes it decide visibleHigh, so room given to it, or held back, can be
    // read straight from the result.
    fixture.month.Records()[10].SetHigh(1000.0f);  // an old bar far above the rest
    chart.DRAW_START = 0;
    chart.drawEnd = 199;
    chart.settings.SHOW_BUYSELL = 1;
    chart.settings.FULL_LAST = 0;
    chart.settings.MONTH_LAST = 3;
    chart.settings.PSAR_SHOW_ARRW = 0;
    chart.settings.SHOW_PSAR = 1;
    chart.SetCurrentBar(199);
    // Guards the setup: if bar 10 were within 90 days of the current bar, the checks below would
    // test the wrong case.
    ASSERT_GT(chart.GetBarDate(199).Compare(chart.GetBarDate(10)), 90);
    chart.signalFlags[10].SetSell(0x400000, 10, 4);
    ChartDraw painter(true);
    painter.chart = &chart;
    painter.barSpacing = 6.0f;  // marker step trunc(2 x 1.41421 x 6) = 16
    // At one pixel per price unit, the marker step and margin add to the price unchanged.
    painter.rangePixelsPerPrice = 1.0;
    painter.PrepareVisibleBars();
    // An old bar gets neither the step nor the margin, so the result is its bare high.
    EXPECT_DOUBLE_EQ(painter.visibleHigh, 1000.0) << "the old marker adds no room";

    chart.settings.FULL_LAST = 1;
    painter.PrepareVisibleBars();
    EXPECT_DOUBLE_EQ(painter.visibleHigh, 1000.0 + 16 + 20) << "full contract: every marker counts";

    // No current bar: no room.
    chart.settings.FULL_LAST = 0;
    // The age of a marker is measured back from the current bar. Without one no marker can count
    // as recent, so none adds room.
    chart.CURRENT_DATE = -1;
    painter.PrepareVisibleBars();
    EXPECT_DOUBLE_EQ(painter.visibleHigh, 1000.0);
}

TEST_F(ChartDrawTest, SignalSourcesFollowTheirTable) {
    const auto& sources = SignalSources();
    ASSERT_EQ(sources.size(), 26u);
    std::uint32_t all = 0;
    // Collects the masks seen so far; an overlap with the next one means two sources would read
    // the same signal bit.
    for (const SignalSource& s : sources) {
        EXPECT_EQ(all & s.mask, 0u) << s.name << " shares a mask bit";
        all |= s.mask;
    }
    ChartFixture fixture;
    auto& chart = fixture.chart;
    // Study 3 is the CCI here. Its arrows need SHOW_CCI_AROW at 0, and then either the study is
    // the selected indicator, or it is shown while SHOW_ALL is on. The steps below change one of
    // these at a time.
    chart.CURRENT_INDICATOR = 3;
    chart.settings.SHOW_CCI_AROW = 0;
    chart.settings.SHOW_ALL = 0;
    EXPECT_TRUE(sources[1].enabled(chart)) << "CCI selected";
    chart.CURRENT_INDICATOR = 29;
    chart.SetStudyShown(3, true);
    EXPECT_FALSE(sources[1].enabled(chart)) << "CCI shown but not selected, without all panels";
    chart.settings.SHOW_ALL = 1;
    EXPECT_TRUE(sources[1].enabled(chart)) << "CCI shown with all panels";
    chart.settings.SHOW_CCI_AROW = 1;
    EXPECT_FALSE(sources[1].enabled(chart)) << "CCI arrows placed elsewhere";

    // Looked up by name, so the check does not depend on this source's place in the table; the
    // null check must come before the pointer is used.
    const SignalSource* sar = nullptr;
    for (const SignalSource& s : sources)
        if (std::string(s.name) == "Parabolic SAR") sar = &s;
    ASSERT_NE(sar, nullptr);
    chart.settings.PSAR_SHOW_ARRW = 0;
    chart.settings.SHOW_PSAR = 1;
    EXPECT_TRUE(sar->enabled(chart)) << "SAR shown with its arrows on the chart";
    chart.settings.SHOW_PSAR = 0;
    EXPECT_FALSE(sar->enabled(chart)) << "SAR switched off: no arrows of it stay";
}

// ---- Empty states ------------------------------------------------------------------------------

TEST_F(ChartDrawTest, BookWithoutChartsShowsBackgroundAndPicture) {
    orva::document::test::FakeChartFactory factory;
    orva::document::COrvaDoc doc(factory);
    const Rect pane{0, 0, 640, 480};
    {
        ChartDraw painter(true);
        RecordingSurface surface;
        painter.Draw(surface, pane, &doc);
        // One fill covering exactly the pane is expected; further fills in the same colour would
        // fail the comparison.
        EXPECT_EQ(surface.FilledRects(0), std::vector<Rect>{pane}) << "black background";
        ASSERT_EQ(surface.Count(DrawCall::Kind::Image), 1);
        EXPECT_EQ(surface.Count(DrawCall::Kind::Text), 0) << "no progress text";
    }
    {
        ChartDraw painter(false);
        RecordingSurface surface;
        painter.Draw(surface, pane, &doc);
        EXPECT_EQ(surface.FilledRects(0), std::vector<Rect>{pane});
        EXPECT_EQ(surface.Count(DrawCall::Kind::Image), 0) << "the picture is the price pane's";
        // For a panel painter, the background fill is the whole output when the book has no chart.
        EXPECT_EQ(surface.Calls().size(), 1u);
    }
}

TEST_F(ChartDrawTest, DocumentChartIsPaintedAndDroppedWhenTheBookEmpties) {
    ChartFixture fixture;
    orva::document::test::FakeChartFactory factory;
    orva::document::COrvaDoc doc(factory);
    // The document owns the wrapper, which only points at the fixture's chart. The fixture is
    // declared first and so outlives the document.
    auto* book = doc.InsertChart(std::make_unique<test::PaintedBookChart>(&fixture.chart));
    ASSERT_NE(book, nullptr);
    doc.SetCurrentChart(book);
    ChartDraw painter(true);
    painter.gridPitch = 6;
    painter.pixelsPerPrice = 5.0;
    RecordingSurface surface;
    painter.Draw(surface, Rect{0, 0, 400, 300}, &doc);
    EXPECT_EQ(painter.chart, &fixture.chart);
    // The fixture's bars may all move one way, so lines in either the up or the down colour are
    // enough to show that bars were drawn.
    EXPECT_FALSE(surface.LinesInColor(test::kUp).empty() && surface.LinesInColor(test::kDown).empty());

    doc.SetCurrentChart(nullptr);
    // Clears the first paint's calls, so the image counted below can only come from the second
    // Draw.
    surface.Clear();
    painter.Draw(surface, Rect{0, 0, 400, 300}, &doc);
    // Draw takes the chart from the document again on each call, so a painter must not go on
    // holding a chart the document no longer shows.
    EXPECT_EQ(painter.chart, nullptr);
    EXPECT_EQ(surface.Count(DrawCall::Kind::Image), 1);
}

TEST_F(ChartDrawTest, BookChartsOfTheProgramHandTheirChartToThePainter) {
    ChartFixture fixture;
    auto object = std::make_unique<orva::chart::OrvaChart>();
    fixture.month.BindTo(*object);
    // The raw pointer has to be taken before the move, because the unique_ptr is null afterwards.
    orva::chart::OrvaChart* expected = object.get();
    orva::document::OrvaBookChart book(std::move(object));
    EXPECT_EQ(book.GetOrvaChart(), expected);

    orva::document::test::FakeChartFactory factory;
    orva::document::COrvaDoc doc(factory);
    auto owned = std::make_unique<orva::chart::OrvaChart>();
    fixture.month.BindTo(*owned);
    orva::chart::OrvaChart* painted = owned.get();
    doc.SetCurrentChart(doc.InsertChart(std::make_unique<orva::document::OrvaBookChart>(std::move(owned))));
    ChartDraw painter(true);
    RecordingSurface surface;
    painter.Draw(surface, Rect{0, 0, 400, 300}, &doc);
    EXPECT_EQ(painter.chart, painted);
    EXPECT_EQ(surface.Count(DrawCall::Kind::Image), 0) << "a chart, not the no-chart picture";
}

TEST_F(ChartDrawTest, ChartWithoutBarsPaintsItsEmptyState) {
    struct Case {
        const char* name;
        int style;
        int first;
        int last;
    };
    // With no bars, each of these ranges points at bars that do not exist, whether it starts at 0,
    // below 0 or far above. The styles vary too, so different bar-drawing paths meet the empty
    // chart.
    const Case cases[] = {
        {"bars over the whole range", 0, 0, 40},
        {"candles over a negative range", 3, -20, 10},
        {"close line from bar 1", 2, 1, 5},
        {"close ticks beyond the data", 7, 50, 90},
    };
    for (const Case& c : cases) {
        orva::chart::OrvaChart chart;  // no contract: no bars
        chart.settings.TICK_STYLE = c.style;
        // Separate colours for up, down and unchanged bars let the test tell bar lines from grid
        // lines among the recorded calls.
        chart.settings.TICK_PEN_UP = test::PenRecord(test::kUp);
        chart.settings.TICK_PEN_DN = test::PenRecord(test::kDown);
        chart.settings.TICK_PEN_NC = test::PenRecord(test::kNoChange);
        chart.settings.GRID_PEN_LIGHT = test::PenRecord(test::kLightGrid);
        chart.settings.GRID_PEN_DARK = test::PenRecord(test::kDarkGrid);
        // These switches ask for optional drawing on top of the bars, so those paths also have to
        // cope with an empty chart.
        chart.settings.SHOW_DAY_WEEK = 1;
        chart.settings.SHOW_LTD = 1;
        chart.settings.SHOW_FND = 1;
        chart.settings.SHOW_OPEXP = 1;
        chart.prefsVBP.SHOW_VOLBP = true;
        chart.settings.SHOW_BUYSELL = 1;
        chart.DRAW_START = c.first;
        chart.drawEnd = c.last;
        ChartDraw painter(true);
        painter.chart = &chart;
        painter.gridPitch = 6;
        painter.pixelsPerPrice = 3.0;
        painter.rangePixelsPerPrice = 3.0;
        // The range scan is run before Draw, so it must get through a chart without bars as well.
        painter.PrepareVisibleBars();
        RecordingSurface surface;
        painter.Draw(surface, Rect{0, 0, 300, 200}, nullptr);
        EXPECT_EQ(surface.LinesInColor(test::kUp).size() + surface.LinesInColor(test::kDown).size() +
                      surface.LinesInColor(test::kNoChange).size(),
                  0u)
            << c.name;
        EXPECT_FALSE(surface.LinesInColor(test::kDarkGrid).empty()) << c.name << ": the grid stands";
        EXPECT_NE(surface.FindText(GetWatermarkTexts().standard), nullptr) << c.name << ": the watermark stands";
        EXPECT_EQ(surface.SaveDepth(), 0) << c.name;
    }
}

// ---- Dashed lines ------------------------------------------------------------------------------

TEST_F(ChartDrawTest, DashedLinesLeaveTheirGapsToWhatLiesUnder) {
    // A colour for the dashed pen alone, by which its lines are picked out of the full paint.
    constexpr Color kDashed = orva::platform::MakeColor(0, 90, 200);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(orva::chart::ChartSettings&, const orva::platform::LogPen&);
    };
    const Case cases[] = {
        {"cursor lines",
         [](orva::chart::ChartSettings& s, const orva::platform::LogPen& pen) {
             s.SHOW_CUSOR_PRICE = 1;
             s.PEN_CURSOR_LINE = pen;
         }},
        {"last price line",
         [](orva::chart::ChartSettings& s, const orva::platform::LogPen& pen) {
             s.SHOW_LAST_LINE = 1;
             s.PEN_CURSOR_LINE = pen;
             // The last price line has a colour setting of its own besides the pen, so both are
             // set to the test colour for its lines to be recognised.
             s.COLOR_LAST_LINE = pen.color;
         }},
        {"light grid", [](orva::chart::ChartSettings& s, const orva::platform::LogPen& pen) { s.GRID_PEN_LIGHT = pen; }},
    };
    for (const Case& c : cases) {
        for (std::uint32_t style : {1u, 2u, 3u, 4u}) {
            ChartFixture fixture;
            // The cursor lines and the last price line share PEN_CURSOR_LINE. Both are switched
            // off first, and the case then turns on only the one it tests.
            fixture.chart.settings.SHOW_CUSOR_PRICE = 0;
            fixture.chart.settings.SHOW_LAST_LINE = 0;
            c.set(fixture.chart.settings, test::PenRecord(kDashed, 1, style));
            orva::document::test::FakeChartFactory factory;
            orva::document::COrvaDoc doc(factory);
            doc.SetCurrentChart(doc.InsertChart(std::make_unique<test::PaintedBookChart>(&fixture.chart)));
            ChartDraw painter(true);
            painter.gridPitch = 6;
            painter.pixelsPerPrice = 5.0;
            // Placed inside the pane, so the cursor lines have a position to be drawn at.
            painter.mousePoint = Point{150, 120};
            RecordingSurface surface;
            painter.Draw(surface, Rect{0, 0, 400, 300}, &doc);
            int dashed = 0, filled = 0;
            Color fill = 0;
            for (const DrawCall& call : surface.Calls()) {
                if ((call.kind != DrawCall::Kind::Line && call.kind != DrawCall::Kind::Polyline) ||
                    call.pen.color != kDashed)
                    continue;
                ++dashed;
                // An opaque background paints the gaps of a dashed line in the background colour.
                // A line counts as filled when that colour differs from the chart's background,
                // since it would then show as a solid two-coloured stroke.
                if (call.backgroundMode == orva::platform::BackgroundMode::Opaque &&
                    call.backgroundColor != test::kBackground) {
                    ++filled;
                    fill = call.backgroundColor;
                }
            }
            EXPECT_EQ(filled, 0) << c.name << ", pen style " << style << ": " << filled << " of " << dashed
                                 << " lines fill their gaps with 0x" << std::hex << fill << " over a chart of 0x"
                                 << test::kBackground;
            // If no line used the dashed pen, the count of filled lines would be 0 without proving
            // anything.
            EXPECT_GT(dashed, 0) << c.name << ", pen style " << style << ": no line drawn in the dashed pen";
        }
    }
}

}  // namespace
}  // namespace orva::chartview
