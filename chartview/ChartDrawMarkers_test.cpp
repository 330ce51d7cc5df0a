/*
 * Checks the signal markers without a real device: a RecordingSurface keeps the drawing calls, and
 * the tests read them back, polygons as arrows and polylines as emphasis outlines. The shape test
 * calls SignalMarkerShape::Of directly with worked coordinates. The others build a fresh
 * MarkerFixture for each run, plant signal bits on chosen bars or change settings, and then draw.
 * Expected positions are computed from the fixture's own prices and scale, so its values and the
 * numbers in the tests have to change together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawTesting.h"
#include "platform/Colors.h"
#include "platform/RecordingSurface.h"

namespace orva::chartview {
namespace {

using orva::platform::DrawCall;
using orva::platform::MakeColor;
using orva::platform::RecordingSurface;

// Comparing text instead of vectors makes a failure print both outlines in full, and a missing or
// extra point shows up as well.
std::string PointsText(const std::vector<Point>& points) {
    std::string s;
    for (const Point& p : points) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

TEST(ChartDrawMarkersTest, MarkerShapeFollowsTheBarSpacing) {
    // The arrows follow from truncated lengths. Spacing 20 is cut to 12, where the stacking step
    // is 33, so the second buy has its tip at 200 + 20 + 33 = 253. Print scale 3 makes the margin
    // 60 and leaves the arrow's size alone, hence 260.
    struct Case {
        const char* name;
        float spacing;
        int printScale;
        int stack;
        bool buy;
        std::vector<Point> arrow;
        Point emphasisStart;
    };
    // Bar at x 100 whose low (buy) or high (sell) is at y 200.
    const Case cases[] = {
        {"spacing 6, first buy: tip 20 below the low", 6.0f, 1, 0, true,
         {{100, 220}, {106, 226}, {103, 226}, {103, 234}, {97, 234}, {97, 226}, {94, 226}, {100, 220}}, {100, 215}},
        {"spacing 6, second buy: 16 further down", 6.0f, 1, 1, true,
         {{100, 236}, {106, 242}, {103, 242}, {103, 250}, {97, 250}, {97, 242}, {94, 242}, {100, 236}}, {100, 231}},
        {"spacing 6, first sell points down from above the high", 6.0f, 1, 0, false,
         {{100, 180}, {106, 174}, {103, 174}, {103, 166}, {97, 166}, {97, 174}, {94, 174}, {100, 180}}, {100, 185}},
        {"spacing 20 keeps the size of 12", 20.0f, 1, 1, true,
         {{100, 253}, {112, 265}, {106, 265}, {106, 281}, {94, 281}, {94, 265}, {88, 265}, {100, 253}}, {100, 248}},
        {"print scale 3 widens the margin only", 6.0f, 3, 0, true,
         {{100, 260}, {106, 266}, {103, 266}, {103, 274}, {97, 274}, {97, 266}, {94, 266}, {100, 260}}, {100, 255}},
    };
    for (const Case& c : cases) {
        const SignalMarkerShape m = SignalMarkerShape::Of(c.spacing, 100, 200, c.stack, c.buy, c.printScale);
        EXPECT_EQ(PointsText(m.arrow), PointsText(c.arrow)) << c.name;
        // An assertion rather than an expectation, because front() and back() below need a list
        // that is not empty.
        ASSERT_EQ(m.emphasis.size(), 8u) << c.name;
        EXPECT_EQ(m.emphasis.front(), c.emphasisStart) << c.name;
        EXPECT_EQ(m.emphasis.back(), c.emphasisStart) << c.name;
    }
    // The emphasis outline of a buy marker at spacing 6 (e 6, h 3, L 8), tip at y 220.
    const SignalMarkerShape m = SignalMarkerShape::Of(6.0f, 100, 200, 0, true, 1);
    // Traced from the tip at (100, 220): the start is 5 above it, the wide corners are e + 6 = 12
    // to the sides and e + 2 = 8 down, the shaft is h + 2 = 5 to each side, and its end is e + l +
    // 5 = 19 down, at 239.
    EXPECT_EQ(PointsText(m.emphasis),
              PointsText({{100, 215}, {112, 228}, {105, 228}, {105, 239}, {95, 239}, {95, 228}, {88, 228}, {100, 215}}));
}

// Three different fills, so that a recorded polygon can be traced back to the source that drew it.
constexpr Color kPsarColour = MakeColor(0, 0, 250);
constexpr Color kZigZagColour = MakeColor(0, 250, 0);
constexpr Color kMaColour = MakeColor(250, 0, 0);
// Each mask is a single, different bit, so one bar can carry several signals at once. They must
// agree with the masks in SignalSources(), or the painter would not find the planted signals.
constexpr std::uint32_t kZigZagMask = 0x20000;
constexpr std::uint32_t kPsarMask = 0x400000;
constexpr std::uint32_t kMaMask = 0x1000000;

/// A chart of 40 bars, 6 pixels a bar, 5 pixels a price unit, with the
/// Parabolic SAR, Zig Zag and moving-average markers switched on and no
/// signals yet.
struct MarkerFixture {
    // Declared before the painter, which keeps a pointer to this chart. A copied fixture would
    // have a painter still pointing at the first one's chart, so build a new one instead.
    test::ChartFixture f{40};
    ChartDraw painter{true};

    MarkerFixture() {
        auto& s = f.chart.settings;
        s.SHOW_BUYSELL = 1;
        // The whole contract is drawn by default, which keeps bar dates out of every test that
        // does not clear this.
        s.FULL_LAST = 1;
        // The arrow switches work in reverse: 0 shows the arrows and 1 turns them off.
        s.PSAR_SHOW_ARRW = 0;
        s.SHOW_PSAR = 1;
        s.PEN_PSAR_ARRW = test::PenRecord(kPsarColour);
        s.SHOW_ZZ = 1;
        s.SHOW_ZZ_ARW = 0;
        s.PEN_ZZARW = test::PenRecord(kZigZagColour);
        s.MAVG_SHOW = 1;
        s.SHOW_MA_ARW = 0;
        s.PEN_MAARW = test::PenRecord(kMaColour);
        // One entry for each of the 40 bars; the painter draws nothing if its last bar has no
        // entry.
        f.chart.signalFlags.assign(40);
        f.chart.tradeMarkBar = -1;
        painter.chart = &f.chart;
        painter.panelRect = Rect{0, 0, 640, 400};
        painter.pixelsPerPrice = 5.0;
        painter.barSpacing = 6.0f;
        painter.gridPitch = 6;
        painter.firstBarX = 3;
    }
    void Buy(int bar, std::uint32_t mask) { f.chart.signalFlags[static_cast<std::size_t>(bar)].SetBuy(mask, 10, 4); }
    void Sell(int bar, std::uint32_t mask) {
        f.chart.signalFlags[static_cast<std::size_t>(bar)].SetSell(mask, 10, 4);
    }
    // Mirrors the painter's own price-to-row sum with the panel's top at 0. It holds only while
    // the chart's top price is 440 and the scale is 5 pixels a unit, as set above.
    int LowY(int bar) const { return static_cast<int>((440.0 - f.chart.GetLow(bar)) * 5.0); }
    int HighY(int bar) const { return static_cast<int>((440.0 - f.chart.GetHigh(bar)) * 5.0); }
    // The result points at calls held by the surface, so the surface has to outlive it.
    std::vector<const DrawCall*> Markers(const RecordingSurface& s) const { return s.CallsOf(DrawCall::Kind::Polygon); }
};

TEST(ChartDrawMarkersTest, SignalsOfOneBarStackAwayFromIt) {
    MarkerFixture x;
    // Planted in a different order from the one expected below, which shows that the source table,
    // not the order of setting, decides the stacking.
    x.Buy(12, kPsarMask);
    x.Buy(12, kMaMask);
    x.Sell(12, kZigZagMask);
    RecordingSurface s;
    x.painter.DrawSignalMarkers(s);
    const auto markers = x.Markers(s);
    ASSERT_EQ(markers.size(), 3u) << s.Dump();
    const int bx = x.painter.Bars().X(12);
    struct Expected {
        const char* name;
        Color fill;
        Point tip;
    };
    // Table order: Zig Zag, then Parabolic SAR, then moving averages.
    const Expected expected[] = {
        {"Zig Zag sell above the high", kZigZagColour, {bx, x.HighY(12) - 20}},
        {"Parabolic SAR buy under the low", kPsarColour, {bx, x.LowY(12) + 20}},
        {"moving-average buy stacked under it", kMaColour, {bx, x.LowY(12) + 36}},
    };
    // Both first markers sit 20 from their price, the sell above and the buy below, as each side
    // counts for itself. The second buy is one step of 16 further out, at 36.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(markers[i]->brush.color, expected[i].fill) << expected[i].name;
        EXPECT_FALSE(markers[i]->brush.hollow) << expected[i].name;
        EXPECT_EQ(markers[i]->points.front(), expected[i].tip) << expected[i].name;
    }
    EXPECT_EQ(s.Count(DrawCall::Kind::Polyline), 0) << "nothing asked for emphasis";
    // Every state saved while drawing has been restored, the nested guard of each marker included.
    EXPECT_EQ(s.SaveDepth(), 0);
}

TEST(ChartDrawMarkersTest, WhichBarsGetMarkers) {
    struct Case {
        const char* name;
        bool showBuySell;
        bool fullContract;
        int monthsBack;
        bool pricePainter;
        std::vector<int> markedBars;  ///< in drawing order (from the last drawn bar down)
    };
    // In the second case bar 2 drops out because the 30-day period does not reach back to it. The
    // month count has no effect in the cases that draw the whole contract.
    const Case cases[] = {
        {"whole contract", true, true, 0, true, {39, 20, 2}},
        {"one month before the current bar", true, false, 1, true, {39, 20}},
        {"buy/sell switch off", false, true, 0, true, {}},
        {"panel painter", true, true, 0, false, {}},
    };
    for (const Case& c : cases) {
        MarkerFixture x;
        x.f.chart.settings.SHOW_BUYSELL = c.showBuySell ? 1 : 0;
        x.f.chart.settings.FULL_LAST = c.fullContract ? 1 : 0;
        x.f.chart.settings.MONTH_LAST = c.monthsBack;
        for (const int bar : {2, 20, 39}) x.Buy(bar, kPsarMask);
        // The painter's role is fixed by its constructor, so the fixture's price painter cannot be
        // reused; the new one gets the same geometry.
        ChartDraw painter(c.pricePainter);
        painter.chart = &x.f.chart;
        painter.panelRect = x.painter.panelRect;
        painter.pixelsPerPrice = 5.0;
        painter.barSpacing = 6.0f;
        painter.gridPitch = 6;
        painter.firstBarX = 3;
        RecordingSurface s;
        painter.DrawSignalMarkers(s);
        std::vector<int> xs;
        // The first point of an arrow is its tip, which lies exactly on the bar's x.
        for (const DrawCall* m : x.Markers(s)) xs.push_back(m->points.front().x);
        std::vector<int> expected;
        for (const int bar : c.markedBars) expected.push_back(painter.Bars().X(bar));
        EXPECT_EQ(xs, expected) << c.name;
    }
}

TEST(ChartDrawMarkersTest, TheTradeListsMarkerIsEmphasised) {
    struct Case {
        const char* name;
        int requestedBar;
        int requestedKind;
        int emphasisedBar;  ///< -1: none
    };
    // Asking for bar 30, which has no signal, leaves the request open until bar 25 meets it; bar
    // 20 holds the same kind but comes too late.
    const Case cases[] = {
        {"the requested bar holds the kind", 25, 72, 25},
        {"the next bar to the left that holds it", 30, 72, 25},
        {"a kind on none of the bars", 30, 98, -1},
        {"nothing requested", -1, 72, -1},
        {"the COT source is never emphasised", 33, kCotCode, -1},
    };
    for (const Case& c : cases) {
        MarkerFixture x;
        x.Buy(25, kPsarMask);
        x.Buy(20, kPsarMask);
        // This bar carries a signal of its own, so the last case requests a bar and a kind that
        // really match and still expects no outline.
        x.Buy(33, 0x200000);  // COT
        x.f.chart.settings.SHOW_COT = 1;
        x.f.chart.settings.SHOW_COT_ARW = 0;
        x.f.chart.settings.SHOW_ALL = 1;
        x.f.chart.tradeMarkBar = c.requestedBar;
        x.f.chart.tradeMarkStudy = c.requestedKind;
        RecordingSurface s;
        x.painter.DrawSignalMarkers(s);
        const auto outlines = s.CallsOf(DrawCall::Kind::Polyline);
        if (c.emphasisedBar < 0) {
            EXPECT_TRUE(outlines.empty()) << c.name;
            continue;
        }
        // Exactly one outline, although two bars hold the kind.
        ASSERT_EQ(outlines.size(), 1u) << c.name;
        EXPECT_EQ(outlines[0]->pen.color, MakeColor(255, 0, 0)) << c.name;
        // The buy's tip is 20 below the low, and the emphasis starts 5 nearer to the bar.
        EXPECT_EQ(outlines[0]->points.front(),
                  (Point{x.painter.Bars().X(c.emphasisedBar), x.LowY(c.emphasisedBar) + 20 - 5}))
            << c.name;
    }
}

TEST(ChartDrawMarkersTest, OutlineStandsOutFromTheBackgroundAndSwitchedOffArrowsStayAway) {
    struct Case {
        const char* name;
        Color background;
        bool lighter;
    };
    const Case cases[] = {
        {"black background", MakeColor(0, 0, 0), true},
        {"dark blue background", MakeColor(0, 0, 90), true},
        {"white background", MakeColor(255, 255, 255), false},
        {"light grey background", MakeColor(200, 200, 200), false},
    };
    for (const Case& c : cases) {
        MarkerFixture x;
        x.f.chart.settings.COLOR_CHART_BKG = c.background;
        RecordingSurface s;
        // Called directly, so no signal bits or date limits are involved: bar 10 gives the price,
        // and x 100 is passed in as it is.
        x.painter.DrawSignalMarker(s, 10, 100, 0, true, 72, false);
        ASSERT_EQ(x.Markers(s).size(), 1u) << c.name;
        const int outline = orva::platform::ColorRGBToHLS(x.Markers(s)[0]->pen.color).luminance;
        const int background = orva::platform::ColorRGBToHLS(c.background).luminance;
        // Only the direction of the change is checked, not its size.
        EXPECT_EQ(outline > background, c.lighter) << c.name << ": outline luminance " << outline;
        EXPECT_EQ(x.Markers(s)[0]->pen.width, 1) << c.name;
    }
    struct Silent {
        const char* name;
        int code;
    };
    // Each entry stops at a different check: -1 before the colour lookup, 1 because the lookup has
    // no colour for it, and 72 because its own switch is off although it has a colour.
    const Silent silent[] = {{"a code below 0", -1}, {"a code without a colour", 1}, {"SAR arrows off", 72}};
    for (const Silent& c : silent) {
        MarkerFixture x;
        x.f.chart.settings.PSAR_SHOW_ARRW = 1;
        RecordingSurface s;
        x.painter.DrawSignalMarker(s, 10, 100, 0, true, c.code, false);
        // Not even a saved state may be recorded, so the checks in DrawSignalMarker have to stay
        // ahead of its guard.
        EXPECT_TRUE(s.Calls().empty()) << c.name;
    }
}

}  // namespace
}  // namespace orva::chartview
