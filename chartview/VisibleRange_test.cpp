/*
 * Checks the fit of the drawn bar range and the price scale against hand-computed numbers. A
 * fixture supplies a default chart of 100 rising bars and a fake price table, so a case states
 * just what differs from it. The tables hold small functions that change the fixture, then one fit
 * runs and its outcome is compared. A fixture starts with a relayout pending, so a test of an
 * ordinary repaint has to clear that flag before fitting. Flags the fit consumes are checked
 * afterwards, since a leftover one would act again on the next paint.
 */
#include "chartview/VisibleRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace orva::chartview {
namespace {

/// Bars with high 100 + i and low 90 + i (or flat at one price), scanned
/// like the chart scans them; the visible range is the drawn bars' range,
/// widened by `markRoom` pixels above and below.
class TablePrices : public FitPrices {
public:
    struct Bar {
        float high, low;
    };
    std::vector<Bar> bars;
    // Held in pixels, so VisibleBars divides it by the scale it is given: 20 pixels at 228/72
    // pixels per price widen the range by about 6.32 at either end.
    double markRoom = 0;
    // Keeps the scale of the latest VisibleBars call. The fit may leave a different value in the
    // painter by the time it returns, so a test can check the scale used for the marks only
    // through this copy.
    double lastBarFitScale = 0;

    static TablePrices Rising(int count) {
        TablePrices p;
        for (int i = 0; i < count; ++i) p.bars.push_back({100.0f + i, 90.0f + i});
        return p;
    }
    static TablePrices Flat(int count, float price) {
        TablePrices p;
        for (int i = 0; i < count; ++i) p.bars.push_back({price, price});
        return p;
    }

    bool ScanHighLow(int first, int last, float& high, float& low) const override {
        // A negative first bar is pulled up to 0, but a last bar past the data is refused instead
        // of being shortened. The empty check has to come before the reads below, because bar 0
        // does not exist then.
        if (first < 0) first = 0;
        const int n = static_cast<int>(bars.size());
        if (n == 0 || last >= n || first > last) {
            high = low = 0;
            return false;
        }
        // Seeding from a real bar rather than from 0 matters for the low: with prices around 90, a
        // start value of 0 would win and be returned as the minimum.
        high = bars[first].high;
        low = bars[first].low;
        for (int i = first; i <= last; ++i) {
            high = std::max(high, bars[i].high);
            low = std::min(low, bars[i].low);
        }
        return true;
    }
    void FullRange(float& high, float& low) const override {
        if (!ScanHighLow(0, static_cast<int>(bars.size()) - 1, high, low)) high = low = 0;
    }
    void VisibleBars(const ChartViewState& s, double barFitScale, double& high, double& low) override {
        lastBarFitScale = barFitScale;
        float h = 0, l = 0;
        // The scan fails when the drawn range is reversed, as with first bar 50 and current bar
        // 30. The range of the whole table then stands in, or 0 and 0 for an empty table.
        if (!ScanHighLow(s.drawStart, s.drawEnd, h, l)) FullRange(h, l);
        high = h + markRoom / barFitScale;
        low = l - markRoom / barFitScale;
    }
};

/// 100 rising bars, the current bar the last, a 400-pixel wide panel, a
/// 228-pixel high price area at 96 pixels per inch and 8 pixels per bar.
struct FitSetup {
    // In field order: 400 wide, 228 high, 96 by 96 pixels per inch, play mode 0 and 30 bars before
    // the label. At 8 pixels per bar the width spans 50 spacings.
    FitInput input{400, 228, 96, 96, 0, 30};
    ChartViewState chart;
    PainterScale painter;
    TablePrices prices = TablePrices::Rising(100);

    FitSetup() {
        chart.barCount = 100;
        chart.currentBar = 99;
        painter.barSpacing = 8.0f;
    }
    FitResult Fit() {
        // Taken from the table again because a case may have replaced or emptied the prices after
        // the constructor set the count to 100.
        chart.barCount = static_cast<int>(prices.bars.size());
        return FitVisibleRange(input, chart, painter, prices);
    }
};

// The arrange function changes a newly built fixture before the fit runs. The expected bars are
// both inclusive, so 0 and 50 mean 51 drawn bars.
struct RangeCase {
    const char* name;
    std::function<void(FitSetup&)> arrange;
    int drawStart, drawEnd;
};

TEST(FitVisibleRange, FirstLayoutPlacesTheDrawnRange) {
    const RangeCase cases[] = {
        {"never playing to the end, contract daily: from bar 0", [](FitSetup&) {}, 0, 50},
        {"never playing to the end, spread: from bar 0", [](FitSetup& s) { s.chart.chartType = 5; }, 0, 50},
        {"never playing to the end, long-term daily: before the current bar",
         [](FitSetup& s) { s.chart.chartType = 2; }, 69, 99},
        {"new charts mode, contract daily: before the current bar", [](FitSetup& s) { s.input.playMode = 1; }, 69, 99},
        {"lock charts to date", [](FitSetup& s) { s.input.playMode = 3; }, 69, 99},
        {"fewer bars before the current bar than fit: from bar 0",
         [](FitSetup& s) {
             // Thirty bars before bar 10 would start at -20, so the range begins at bar 0 and
             // still ends at the current bar.
             s.input.playMode = 2;
             s.chart.currentBar = 10;
         },
         0, 10},
        {"current bar before the end of the data: nothing after it, room left",
         [](FitSetup& s) { s.chart.currentBar = 20; }, 0, 20},
        {"stored layout restored from its first bar",
         [](FitSetup& s) {
             // The stored first bar is kept and the full width is used: 20 + 400 / 8 = 70. Without
             // the restore flag a kept first bar reaches only 30 bars further, as the case with
             // first bar 40 shows.
             s.chart.restoreScale = true;
             s.chart.keepDrawStart = true;
             s.chart.drawStart = 20;
         },
         20, 70},
        {"zoom anchor keeps the last drawn bar",
         [](FitSetup& s) {
             // On a relayout the anchor is the previous last bar, not the current one: 80 - 30 =
             // 50, where this play mode would otherwise give 69 to 99.
             s.input.playMode = 1;
             s.chart.zoomAnchor = true;
             s.chart.drawEnd = 80;
         },
         50, 80},
        {"kept first bar: the drawn range reaches the order labels",
         [](FitSetup& s) {
             s.chart.keepDrawStart = true;
             s.chart.drawStart = 40;
         },
         40, 70},
        {"kept first bar near the end: at most the last bar",
         [](FitSetup& s) {
             // 90 + 30 would be bar 120, so the end is held at the current bar, 99.
             s.chart.keepDrawStart = true;
             s.chart.drawStart = 90;
         },
         90, 99},
        {"bar spacing 0 counts as 1 pixel",
         [](FitSetup& s) {
             s.painter.barSpacing = 0;
             s.chart.chartType = 2;
         },
         69, 99},
    };
    for (const RangeCase& c : cases) {
        FitSetup s;
        c.arrange(s);
        s.Fit();
        EXPECT_EQ(s.chart.drawStart, c.drawStart) << c.name;
        EXPECT_EQ(s.chart.drawEnd, c.drawEnd) << c.name;
        EXPECT_FALSE(s.painter.relayoutPending) << c.name;
        EXPECT_FALSE(s.chart.restoreScale || s.chart.keepDrawStart || s.chart.zoomAnchor) << c.name;
        // Holds for the whole table: bars after the replay position must stay hidden, however much
        // room is left.
        EXPECT_LE(s.chart.drawEnd, s.chart.currentBar) << c.name;
    }
}

struct ScaleCase {
    const char* name;
    std::function<void(FitSetup&)> arrange;
    double drawHigh, drawLow, pixelsPerPrice, barFitScale;
};

// Turns the fixture into an ordinary repaint. The pixel shift stays at 0, where a fresh layout at
// this spacing sets 4, and the drawn range ends at bar 51 instead of 50, which is why some
// expected prices below differ between the two.
void Repaint(FitSetup& s) {
    s.painter.relayoutPending = false;
    s.chart.drawStart = 0;
}

void RepaintFixedScale(FitSetup& s) {
    Repaint(s);
    s.chart.autoscale = false;
    s.chart.chartHeight = 2.0f;  // 2 inches for the range 90 to 199: 192 / 109 pixels per price
    s.chart.drawHigh = 150.0f;
    // An arbitrary marker, unlike any scale computed here: finding 7 again after the fit proves
    // that a fixed scale leaves this field alone.
    s.painter.barFitScale = 7.0;
}

TEST(FitVisibleRange, AFreshLayoutDrawsTheFirstBarWhole) {
    for (float spacing : {1.0f, 3.0f, 8.0f, 12.5f}) {
        FitSetup s;
        s.painter.barSpacing = spacing;
        s.painter.scrollRemainder = 0;
        s.Fit();
        // Rounding up matters for odd and fractional spacings: 3 gives 2 and 12.5 gives 7.
        // Rounding down would put the left edge of the first bar at a negative x.
        const int halfBar = static_cast<int>(std::ceil(spacing / 2));
        EXPECT_EQ(s.painter.scrollRemainder, halfBar) << "spacing " << spacing;
        EXPECT_GE(s.painter.scrollRemainder - spacing / 2, 0.0f) << "the first column starts inside the area";
    }
}

TEST(FitVisibleRange, VerticalScale) {
    // Two inches at 96 pixels per inch are 192 pixels, spread over the full data range of 199 - 90
    // = 109, about 1.76 pixels per price.
    const double fixedScale = 192.0 / 109.0;
    // The marks are converted with the scale of the bars before widening: 60 prices plus a tenth
    // on both sides is 72, so 228 / 72. The free tenth is then taken from the widened range of
    // about 72.6.
    const double widenedHigh = 150 + 20 / (228.0 / 72);
    const double widenedLow = 90 - 20 / (228.0 / 72);
    const double widenedRange = widenedHigh - widenedLow;
    const ScaleCase cases[] = {
        // Bars 0 to 50 span 90 to 150: a tenth of the range is left free above and below.
        {"autoscale over the drawn bars", [](FitSetup&) {}, 156, 84, 228.0 / 72, 228.0 / 72},
        {"flat prices use a range of 1",
         [](FitSetup& s) {
             // The range is 0, so the free tenth is 0 too and the top stays at 50. The scale uses
             // 1 instead: 228 / 1.2 = 190 pixels per price, which puts the bottom at 50 - 228 /
             // 190 = 48.8.
             s.prices = TablePrices::Flat(10, 50.0f);
             s.chart.currentBar = 9;
         },
         50, 48.8, 190, 190},
        // Bars 0 and 1 only: the range scale comes from bar 0 to the last bar (90 to 199).
        {"short drawn range on a relayout scans to the last bar",
         [](FitSetup& s) { s.chart.currentBar = 1; }, 102.1, 88.9, 228.0 / 13.2, 228.0 / (2.2 + 109)},
        {"short drawn range on a repaint is scanned itself",
         [](FitSetup& s) {
             Repaint(s);
             s.chart.currentBar = 1;
         },
         102.1, 88.9, 228.0 / 13.2, 228.0 / 13.2},
        {"marks above and below widen the range",
         [](FitSetup& s) { s.prices.markRoom = 20; }, widenedHigh + 0.1 * widenedRange,
         widenedLow - 0.1 * widenedRange, 228.0 / (1.2 * widenedRange), 228.0 / (0.2 * widenedRange + 60)},
        {"autoscale off keeps the top price and the zoom", RepaintFixedScale, 150, 150 - 228 / fixedScale,
         fixedScale, 7.0},
        {"autoscale off, taller window: more prices at the bottom",
         [](FitSetup& s) {
             // The scale must not follow the window height: 400 pixels show about 227 prices below
             // the fixed top of 150.
             RepaintFixedScale(s);
             s.input.priceHeight = 400;
         },
         150, 150 - 400 / fixedScale, fixedScale, 7.0},
        {"centred on a price",
         [](FitSetup& s) {
             // Half the height, 114 pixels, goes on either side of 120, about 64.7 prices each
             // way. The zoom is kept and the old top of 150 is given up.
             RepaintFixedScale(s);
             s.chart.centreOnPrice = true;
             s.chart.centrePrice = 120.0f;
         },
         120 + 114 / fixedScale, 120 - 114 / fixedScale, fixedScale, 7.0},
        // Bars 0 to 51 span 90 to 151.
        {"autoscale off without a stored height: fitted to the bars",
         [](FitSetup& s) {
             RepaintFixedScale(s);
             s.chart.chartHeight = 0;
         },
         157.1, 83.9, 228.0 / 73.2, 228.0 / 73.2},
        {"autoscale off, never fitted (no top price): fitted to the bars",
         [](FitSetup& s) {
             // The lowest float stands for "no top price yet". Keeping it as the top edge would
             // put the bars far outside the area, so the fit falls back to the bars.
             RepaintFixedScale(s);
             s.chart.drawHigh = -3.4028235e38f;
         },
         157.1, 83.9, 228.0 / 73.2, 228.0 / 73.2},
        {"stored layout without a scale: fitted to the bars",
         [](FitSetup& s) {
             s.chart.restoreScale = true;
             s.chart.chartHeight = 0;
             s.chart.drawHigh = -3.4028235e38f;
         },
         156, 84, 228.0 / 72, 228.0 / 72},
        {"a target without a resolution: one pixel per price",
         [](FitSetup& s) {
             // Inches cannot be turned into pixels here, so the scale becomes 1 and 228 pixels
             // show 228 prices, down to -78.
             RepaintFixedScale(s);
             s.input.dpiY = 0;
         },
         150, 150 - 228, 1.0, 7.0},
        {"stored scale restored", [](FitSetup& s) {
             // The stored height and top price win although autoscale is on by default. Unlike a
             // repaint with a fixed scale, this also sets the scale for the marks.
             s.chart.restoreScale = true;
             s.chart.chartHeight = 2.0f;
             s.chart.drawHigh = 150.0f;
         },
         150, 150 - 228 / fixedScale, fixedScale, fixedScale},
        {"chart without bars", [](FitSetup& s) {
             // An empty table reports 0 and 0, which is handled like flat prices: the top is 0 and
             // the bottom is -228 / 190 = -1.2.
             s.prices.bars.clear();
             s.chart.currentBar = -1;
         },
         0, -1.2, 190, 190},
    };
    for (const ScaleCase& c : cases) {
        FitSetup s;
        c.arrange(s);
        s.Fit();
        // The edges are stored as floats and get a wider tolerance than the scales, which are
        // doubles.
        EXPECT_NEAR(s.chart.drawHigh, c.drawHigh, 1e-3) << c.name;
        EXPECT_NEAR(s.chart.drawLow, c.drawLow, 1e-3) << c.name;
        EXPECT_NEAR(s.painter.pixelsPerPrice, c.pixelsPerPrice, 1e-6) << c.name;
        EXPECT_NEAR(s.painter.barFitScale, c.barFitScale, 1e-6) << c.name;
        EXPECT_FALSE(s.chart.centreOnPrice) << c.name;
        EXPECT_FALSE(s.chart.restoreScale) << c.name;
    }
}

TEST(FitVisibleRange, AutoscaleStoresTheHeightInInchesAndTheDataRange) {
    FitSetup s;
    s.Fit();
    // The height covers the full history, not just the drawn bars: 228 / 72 pixels for each of 109
    // prices, divided by 96, is about 3.6 inches.
    EXPECT_NEAR(s.chart.chartHeight, 228.0 / 72 * 109 / 96, 1e-5);
    EXPECT_FLOAT_EQ(s.painter.dataLow, 90.0f);
    EXPECT_FLOAT_EQ(s.painter.dataMid, (199.0f + 90.0f) / 2);
    // The marks' room was converted with the scale of the unpadded drawn range.
    EXPECT_NEAR(s.prices.lastBarFitScale, 228.0 / 72, 1e-9);
}

struct ZoomCase {
    const char* name;
    int previousGrid;
    float spacing;
    int width, drawStart, scrollRemainder, currentBar;
    int expectedStart, expectedEnd, expectedRemainder;
    // The current bar if it was on screen, otherwise the bar at the right edge. With first bar 10,
    // width 405 and 8 pixels per bar, that is 10 + 50 = 60.
    int anchorBar;  ///< the bar that must keep its pixel column
};

TEST(FitVisibleRange, ZoomAnchorKeepsABarInItsColumn) {
    const ZoomCase cases[] = {
        {"zoom in, current bar on screen", 12, 16.0f, 400, 10, 3, 30, 20, 30, 3, 30},
        {"zoom in, current bar right of the range: right-edge bar", 12, 16.0f, 405, 10, 0, 99, 35, 60, 0, 60},
        {"zoom out, current bar right of the range: right-edge bar", 6, 8.0f, 405, 40, 0, 99, 15, 65, 0, 65},
        {"zoom out, current bar on screen", 6, 8.0f, 400, 40, 5, 50, 30, 50, 5, 50},
        {"unknown previous grid: nothing moves", 0, 8.0f, 400, 10, 0, 30, 10, 30, 0, 30},
    };
    for (const ZoomCase& c : cases) {
        FitSetup s;
        Repaint(s);
        s.input.drawnWidth = c.width;
        s.painter.barSpacing = c.spacing;
        s.painter.scrollRemainder = c.scrollRemainder;
        s.chart.drawStart = c.drawStart;
        s.chart.currentBar = c.currentBar;
        s.chart.zoomAnchor = true;
        s.chart.previousGrid = c.previousGrid;
        // The grid counts bars per inch, so 12 at 96 pixels per inch means 8 pixels per bar. A
        // grid of 0 gives no old spacing, and the present one is used, which expects no movement.
        const double oldSpacing = c.previousGrid > 0 ? 96.0 / c.previousGrid : c.spacing;
        // First case: 3 + (30 - 10) * 8 = 163 before the zoom. Afterwards the first bar is 20 and
        // 3 + (30 - 20) * 16 is 163 again.
        const double columnBefore = c.scrollRemainder + (c.anchorBar - c.drawStart) * oldSpacing;
        s.Fit();
        EXPECT_EQ(s.chart.drawStart, c.expectedStart) << c.name;
        EXPECT_EQ(s.chart.drawEnd, c.expectedEnd) << c.name;
        EXPECT_EQ(s.painter.scrollRemainder, c.expectedRemainder) << c.name;
        EXPECT_FALSE(s.chart.zoomAnchor) << c.name;
        const double columnAfter = s.painter.scrollRemainder + (c.anchorBar - s.chart.drawStart) * double(c.spacing);
        // Half a pixel of tolerance allows for rounding, yet a shift by one whole bar would fail.
        EXPECT_NEAR(columnAfter, columnBefore, 0.5) << c.name;
    }
}

TEST(FitVisibleRange, RepaintKeepsTheFirstBarAndStopsAtTheCurrentBar) {
    struct Case {
        const char* name;
        int drawStart, currentBar, expectedEnd;
    } cases[] = {
        {"room for 51 bars", 10, 99, 61},
        {"current bar inside the room", 10, 40, 40},
        {"scrolled past the current bar", 50, 30, 30},
    };
    for (const Case& c : cases) {
        FitSetup s;
        Repaint(s);
        // The third case starts beyond the current bar. The fit keeps first bar 50 and ends at 30,
        // so the range is reversed and code that walks the drawn bars must accept an empty one.
        s.chart.drawStart = c.drawStart;
        s.chart.currentBar = c.currentBar;
        s.Fit();
        EXPECT_EQ(s.chart.drawStart, c.drawStart) << c.name;
        EXPECT_EQ(s.chart.drawEnd, c.expectedEnd) << c.name;
    }
}

TEST(FitVisibleRange, OneShotFlagsAndResults) {
    FitSetup s;
    s.chart.newChart = true;
    s.input.playMode = 3;
    FitResult first = s.Fit();
    EXPECT_TRUE(first.newChart);
    EXPECT_TRUE(first.relaidOut);
    EXPECT_TRUE(first.keepCurrentBarInSight);
    EXPECT_FALSE(s.chart.newChart);

    const int start = s.chart.drawStart;
    // Moves the first bar from 69 to 64. The first fit cleared the pending relayout, so the second
    // one must leave this position alone.
    s.chart.drawStart = start - 5;  // scrolled by the user: a repaint keeps it
    FitResult second = s.Fit();
    EXPECT_FALSE(second.newChart);
    EXPECT_FALSE(second.relaidOut);
    EXPECT_FALSE(second.keepCurrentBarInSight);
    EXPECT_EQ(s.chart.drawStart, start - 5);

    // Only the painter's flag is set again, and the new-chart flag stays off. That is enough to
    // discard the scrolled position and return to bar 69.
    s.painter.relayoutPending = true;  // a relayout asked by a hint places it again
    s.Fit();
    EXPECT_EQ(s.chart.drawStart, start);
}

// Without bars the result must be -1 even for a valid-looking request such as 3. Holding it at 0
// would name a bar that does not exist.
TEST(ClampCurrentBar, HeldWithinTheBars) {
    struct Case {
        const char* name;
        int bar, count, expected;
    } cases[] = {
        {"negative is bar 0", -5, 100, 0},
        {"beyond the data is the last bar", 150, 100, 99},
        {"inside stays", 42, 100, 42},
        {"no bars", 3, 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(ClampCurrentBar(c.bar, c.count), c.expected) << c.name;
}

}  // namespace
}  // namespace orva::chartview
