// CCI, fast stochastic, Williams' %R and momentum.
#include <gtest/gtest.h>

#include <cmath>

#include "indicators/IndicatorEngine.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

using test::Closes;
using test::HighLowClose;

TEST(CCI, ConstantPricesGiveZeroAndLargeMovesAreClamped) {
    IndicatorEngine e;
    SignalSlots s;
    GroupSeries<4> flat;
    e.ComputeCCI(Closes({7, 7, 7, 7, 7}), flat, {.period = 3, .lineType = 1, .upper = 100, .lower = -100}, s);
    for (std::size_t i = 2; i < flat.size(); ++i) EXPECT_EQ(flat[i][0], 0.0) << i;
    // Shorter windows are divided by the full period too: at bar 0 the average
    // is 7/3 and the mean deviation 14/9, giving (7 - 7/3) / (0.015 x 14/9) = 200.
    EXPECT_NEAR(flat[0][0], 200.0, 1e-9);

    // 19 bars at 10, then 100: average 14.5, mean deviation 8.55, raw CCI ~667.
    VectorBarSource up(Closes({}));
    for (int i = 0; i < 19; ++i) up.Append(BarValues{0, 10, 10, 10, 10, 0, 0});
    up.Append(BarValues{0, 100, 100, 100, 100, 0, 0});
    GroupSeries<4> out;
    e.ComputeCCI(up, out, {.period = 20, .lineType = 1, .upper = 100, .lower = -100}, s);
    EXPECT_DOUBLE_EQ(out[19][2], 14.5);
    EXPECT_DOUBLE_EQ(out[19][3], 8.55);
    EXPECT_EQ(out[19][0], 300.0);
    GroupSeries<4> negated;
    e.ComputeCCI(up, negated, {.period = 20, .lineType = 1, .upper = 100, .lower = -100, .negate = true}, s);
    EXPECT_EQ(negated[19][0], -300.0);
}

TEST(CCI, InteriorBarsMatchTheTextbookFormula) {
    const std::vector<BarValues> bars = test::RandomBars(100);
    IndicatorEngine e;
    GroupSeries<4> out;
    SignalSlots s;
    const int n = 14;
    e.ComputeCCI(VectorBarSource(bars), out, {.period = n, .lineType = 1, .upper = 100, .lower = -100}, s);
    int checked = 0;
    for (std::size_t i = n - 1; i < bars.size(); ++i) {
        std::vector<double> tp;
        for (std::size_t j = i + 1 - n; j <= i; ++j) tp.push_back((double(bars[j].high) + bars[j].low + bars[j].close) / 3);
        double mean = 0;
        for (double t : tp) mean += t;
        mean /= n;
        double md = 0;
        for (double t : tp) md += std::fabs(t - mean);
        md /= n;
        if (md == 0) continue;
        const double cci = (tp.back() - mean) / (0.015 * md);
        if (std::fabs(cci) >= 300) continue;
        EXPECT_NEAR(out[i][0], cci, 1e-9) << i;
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

TEST(FastStochastic, FlatWindowGivesZero) {
    IndicatorEngine e;
    SignalSlots s;
    // Period 1: bar 0 is flat, bar 1 has K 50, bar 2 is flat again.
    for (bool complement : {false, true}) {
        GroupSeries<2> out;
        e.ComputeFastStochastic(HighLowClose({{9, 9, 9}, {10, 8, 9}, {9, 9, 9}}), out,
                                {.kPeriod = 1, .dPeriod = 3, .dFormula = 0, .complement = complement}, s);
        SCOPED_TRACE(complement ? "complement" : "plain");
        const double flat = complement ? 100.0 : 0.0;  // the complement of a flat window's 0
        EXPECT_EQ(out[0][0], flat);
        EXPECT_EQ(out[1][0], 50.0);
        EXPECT_EQ(out[2][0], flat);
        // %D, exponential formula with m = 3: ((m - 1) x previous + K) / m, %K itself at bar 0.
        EXPECT_EQ(out[0][1], flat);
        EXPECT_DOUBLE_EQ(out[1][1], (2 * flat + 50.0) / 3);
        EXPECT_DOUBLE_EQ(out[2][1], (2 * out[1][1] + flat) / 3);
    }
}

TEST(FastStochastic, SimpleDCountsTheCurrentKForMissingBars) {
    IndicatorEngine e;
    SignalSlots s;
    GroupSeries<2> out;
    // Period 1 closes at 25 %, 75 %, 100 % of the range; %D over 2 bars.
    e.ComputeFastStochastic(HighLowClose({{4, 0, 1}, {4, 0, 3}, {4, 0, 4}, {4, 0, 2}}), out,
                            {.kPeriod = 1, .dPeriod = 2, .dFormula = 1}, s);
    EXPECT_EQ(out[0][1], 25.0);          // the current K counted twice
    EXPECT_EQ(out[1][1], 50.0);          // (25 + 75) / 2
    EXPECT_EQ(out[2][1], 87.5);          // (75 + 100) / 2
    EXPECT_EQ(out[3][1], (100.0 + 50) / 2);  // rolling from here
}

// A crossing of %K and %D signals only where the lines meet beyond a level:
// a rise through %D meeting it below the lower level buys, a fall meeting it
// above the upper level sells. The verdicts are checked bar by bar from the
// stored lines, and the run must give some of each kind.
TEST(FastStochastic, CrossingsSignalWhereTheLinesMeetBeyondTheLevels) {
    struct Case {
        const char* name;
        FastStochasticOptions options;
    };
    const Case cases[] = {
        {"smoothed %D, levels 80/20", {.kPeriod = 14, .dPeriod = 3, .dFormula = 0, .upper = 80, .lower = 20}},
        {"simple %D, levels 80/20", {.kPeriod = 14, .dPeriod = 3, .dFormula = 1, .upper = 80, .lower = 20}},
        {"simple %D, levels 60/40", {.kPeriod = 5, .dPeriod = 4, .dFormula = 1, .upper = 60, .lower = 40}},
        {"complement, levels 70/30", {.kPeriod = 9, .dPeriod = 3, .dFormula = 1, .upper = 70, .lower = 30, .complement = true}},
    };
    const std::vector<BarValues> bars = test::RandomBars(600, 99);
    IndicatorEngine e;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupSeries<2> out;
        SignalSlots s(bars.size());
        e.ComputeFastStochastic(VectorBarSource(bars), out, c.options, s);
        int buys = 0, sells = 0;
        for (std::size_t i = 1; i < bars.size(); ++i) {
            const double k = out[i][0], d = out[i][1], pk = out[i - 1][0], pd = out[i - 1][1];
            int want = 0;
            if ((pd >= pk && k > d) || (pd <= pk && k < d)) {
                const double t = (pd - d) / ((k - d) - (pk - pd));
                const double level = (k - d) * t + d;
                if (pd >= pk && k > d && c.options.lower > level) want = 1;
                if (!(pd >= pk && k > d) && c.options.upper < level) want = -1;
            }
            const int got = s[i].Test(signal_bit::kFastStochastic, 0, 0);
            ASSERT_EQ(got, want) << "bar " << i << ": %K " << pk << " -> " << k << ", %D " << pd << " -> " << d;
            buys += want > 0;
            sells += want < 0;
        }
        EXPECT_GT(buys, 0);
        EXPECT_GT(sells, 0);
    }
}

TEST(WilliamsR, CloseAtTheHighIsZeroAtTheLowMinusHundred) {
    IndicatorEngine e;
    SignalSlots s;
    Series out;
    e.ComputeWilliamsR(HighLowClose({{10, 8, 10}, {10, 8, 8}, {10, 8, 9}, {9, 9, 9}}), out,
                       {.period = 1, .upper = 80, .lower = 20}, s);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], -100.0);
    EXPECT_EQ(out[2], -50.0);
    EXPECT_EQ(out[3], 0.0);  // a flat window gives 0
    for (bool form : {false, true}) {
        Series flat;
        e.ComputeWilliamsR(HighLowClose({{9, 9, 9}, {10, 8, 8}, {8, 8, 8}}), flat,
                           {.period = 1, .form = form, .upper = 80, .lower = 20}, s);
        EXPECT_EQ(flat, (Series{0.0, form ? 0.0 : -100.0, 0.0})) << (form ? "form" : "plain");
    }
}

TEST(WilliamsR, InteriorBarsMatchTheTextbookFormula) {
    const std::vector<BarValues> bars = test::RandomBars(80);
    IndicatorEngine e;
    Series out;
    SignalSlots s;
    e.ComputeWilliamsR(VectorBarSource(bars), out, {.period = 10, .upper = 80, .lower = 20}, s);
    for (std::size_t i = 9; i < bars.size(); ++i) {
        double h = bars[i].high, l = bars[i].low;
        for (std::size_t j = i - 9; j < i; ++j) h = std::max(h, double(bars[j].high)), l = std::min(l, double(bars[j].low));
        if (h == l) continue;
        EXPECT_NEAR(out[i], -100.0 * (h - bars[i].close) / (h - l), 1e-9) << i;
    }
}

TEST(Momentum, ComparesWithTheCloseNMinusOneBarsBack) {
    IndicatorEngine e;
    SignalSlots s;
    GroupSeries<2> out;
    e.ComputeMomentum(Closes({1, 2, 4, 8, 16}), out, {.period = 3, .averagePeriod = 2, .averageShown = true}, s);
    const double want[] = {0, 1, 3, 6, 12};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i][0], want[i]) << i;
    // Average period 2: the momentum of the bar before; 0 at bar 0.
    EXPECT_EQ(out[0][1], 0.0);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(out[i][1], want[i - 1]) << i;

    GroupSeries<2> one;
    e.ComputeMomentum(Closes({1, 5, 2}), one, {.period = 1, .averagePeriod = 4, .averageShown = true, .negate = true},
                      s);
    for (const auto& g : one) EXPECT_EQ(g[0], 0.0);
    // Average period 3 at bar 1: the mean of bar 0 alone; at bar 2 of bars 0 and 1.
    EXPECT_EQ(out[0][1], 0.0);
}

TEST(Momentum, AnAveragePeriodOfOneGivesZeroRatherThanDividingByZero) {
    IndicatorEngine e;
    SignalSlots s;
    GroupSeries<2> out;
    e.ComputeMomentum(Closes({1, 2, 4, 8, 16}), out, {.period = 2, .averagePeriod = 1, .averageShown = true}, s);
    for (const auto& g : out) EXPECT_EQ(g[1], 0.0);
}

TEST(Momentum, SignalsWithoutTheAverageAreZeroCrossings) {
    IndicatorEngine e;
    SignalSlots s(5);
    GroupSeries<2> out;
    e.ComputeMomentum(Closes({5, 4, 6, 7, 3}), out, {.period = 2, .averagePeriod = 5}, s);
    // momentum: 0, -1, 2, 1, -4
    EXPECT_EQ(s[1].Test(signal_bit::kMomentum, 0, 0), -1);
    EXPECT_EQ(s[2].Test(signal_bit::kMomentum, 0, 0), 1);
    EXPECT_EQ(s[3].Test(signal_bit::kMomentum, 0, 0), 0);
    EXPECT_EQ(s[4].Test(signal_bit::kMomentum, 0, 0), -1);
}

}  // namespace
}  // namespace orva::indicators
