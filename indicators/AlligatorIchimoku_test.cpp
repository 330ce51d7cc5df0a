// Alligator, Gator, Ichimoku and Crest Lines.
#include <gtest/gtest.h>

#include <cmath>

#include "indicators/IndicatorEngine.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

TEST(Alligator, LinesAreTheThreeAverages) {
    const VectorBarSource bars(test::RandomBars(40));
    IndicatorEngine e;
    GroupSeries<3> out;
    Series jaw, teeth, lips, want;
    e.ComputeAlligator(bars, out, {.averageType = 2, .priceField = 3, .jawPeriod = 13, .teethPeriod = 8, .lipsPeriod = 5}, jaw, teeth, lips);
    e.ComputeMovingAverage(bars, want, 8, 2, 3);
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i][1], want[i]);
        EXPECT_EQ(out[i][0], jaw[i]);
        EXPECT_EQ(out[i][2], lips[i]);
    }
}

TEST(Gator, ReadsTheAlligatorAtItsOffsetsAndFallsBackToTheBarItself) {
    const VectorBarSource bars(test::RandomBars(30));
    IndicatorEngine e;
    GroupSeries<2> out;
    GroupSeries<3> a;
    Series j, t, l;
    e.ComputeGator(bars, out, {.averageType = 2, .priceField = 3, .jawPeriod = 13, .teethPeriod = 8, .lipsPeriod = 5, .jawOffset = 8, .teethOffset = 5, .lipsOffset = 3}, a, j, t, l);
    EXPECT_EQ(out[0][0], std::fabs(a[0][0] - a[0][1]));  // bar 0 uses bar 0 for every offset
    EXPECT_EQ(out[0][1], -std::fabs(a[0][1] - a[0][2]));
    EXPECT_EQ(out[4][0], std::fabs(a[4][0] - a[4][1]));  // jaw and teeth offsets reach before bar 0
    EXPECT_EQ(out[4][1], -std::fabs(a[4][1] - a[1][2]));
    for (std::size_t i = 8; i < out.size(); ++i) {
        EXPECT_EQ(out[i][0], std::fabs(a[i - 8][0] - a[i - 5][1])) << i;
        EXPECT_EQ(out[i][1], -std::fabs(a[i - 5][1] - a[i - 3][2])) << i;
        EXPECT_GE(out[i][0], 0.0);
        EXPECT_LE(out[i][1], 0.0);
    }
}

TEST(Ichimoku, LinesAreZeroUntilTheirPeriodsAndTheFirstFormedLineIsARise) {
    const std::vector<BarValues> bars = test::RandomBars(40);
    IndicatorEngine e;
    GroupSeries<5> out;
    SignalSlots s(40);
    e.ComputeIchimoku(VectorBarSource(bars), out, {.conversionPeriod = 3, .basePeriod = 6, .spanBPeriod = 12}, s);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(out[i][ichimoku::kConversion], 0.0);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(out[i][ichimoku::kBase], 0.0);
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(out[i][ichimoku::kSpanB], 0.0);
    // Conversion at bar 3: midpoint of the highest high and lowest low of bars 1 to 3.
    double h = bars[1].high, l = bars[1].low;
    for (int j = 2; j <= 3; ++j) h = std::max(h, double(bars[j].high)), l = std::min(l, double(bars[j].low));
    EXPECT_DOUBLE_EQ(out[3][ichimoku::kConversion], (h + l) / 2);
    EXPECT_DOUBLE_EQ(out[3][ichimoku::kSpanA], (h + l) / 4);
    EXPECT_EQ(out[3][ichimoku::kClose], double(bars[3].close));
    EXPECT_EQ(s[3].Test(signal_bit::kIchimoku, 10, 4), 1);  // rises above a base line still at 0
}

TEST(Ichimoku, CloudFilterKeepsOnlyBuysBelowTheCloud) {
    const VectorBarSource bars(test::RandomBars(120));
    IndicatorEngine e;
    GroupSeries<5> plain, filtered;
    SignalSlots sp(120), sf(120);
    const IchimokuOptions unfiltered{.conversionPeriod = 3, .basePeriod = 6, .spanBPeriod = 12, .spanOffset = 5};
    IchimokuOptions cloud = unfiltered;
    cloud.cloudFilter = true;
    e.ComputeIchimoku(bars, plain, unfiltered, sp);
    e.ComputeIchimoku(bars, filtered, cloud, sf);
    int kept = 0, dropped = 0;
    for (std::size_t i = 1; i < 120; ++i) {
        const int p = sp[i].Test(signal_bit::kIchimoku, 10, 4), f = sf[i].Test(signal_bit::kIchimoku, 10, 4);
        if (f != 0) {
            EXPECT_EQ(f, p);
            ++kept;
        } else if (p != 0) {
            ++dropped;
            if (i >= 5) {
                const double K = plain[i][0], SA = plain[i - 5][3], SB = plain[i - 5][4];
                if (p > 0) EXPECT_FALSE(K < SA && K < SB) << i;
                else EXPECT_FALSE(K > SA && K > SB) << i;
            }
        }
    }
    EXPECT_GT(dropped, 0);
}

TEST(CrestLines, TooFewBarsLeaveBothLinesZero) {
    IndicatorEngine e;
    GroupSeries<2> out;
    SignalSlots s;
    Series a, b, c;
    e.ComputeCrestLines(VectorBarSource(test::RandomBars(9)), out, {.period1 = 3, .period2 = 10}, s, a, b, c);
    ASSERT_EQ(out.size(), 9u);
    for (const auto& g : out) EXPECT_EQ(g[0] + g[1], 0.0);
}

TEST(CrestLines, StopLineFollowsTheLowAverageInARiseAndResumesTheTrend) {
    const std::vector<BarValues> bars = test::RandomBars(80);
    IndicatorEngine e;
    GroupSeries<2> out;
    SignalSlots s(80);
    Series ca, ha, la;
    e.ComputeCrestLines(VectorBarSource(bars), out, {.period1 = 3, .period2 = 10}, s, ca, ha, la);
    for (std::size_t i = 1; i < out.size(); ++i) {
        EXPECT_EQ(out[i][0], ca[i]);
        EXPECT_EQ(out[i][1], out[i][0] > out[i - 1][1] ? la[i] : ha[i]) << i;
    }
    // Signals alternate: never two buys or two sells in a row.
    int last = 0, count = 0;
    for (const SignalFlags& f : s) {
        const int t = f.Test(signal_bit::kCrestLines, 10, 4);
        if (t == 0) continue;
        EXPECT_NE(t, last);
        last = t;
        ++count;
    }
    EXPECT_GT(count, 1);
}

}  // namespace
}  // namespace orva::indicators
