// Alligator, Gator, Ichimoku and Crest Lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "indicators/IndicatorEngine.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

// The columns of a row are jaw, teeth and lips. The teeth are compared with an average computed
// separately, the other two with the series that the same call filled.
TEST(Alligator, LinesAreTheThreeAverages) {
    const VectorBarSource bars(test::RandomBars(40));
    IndicatorEngine e;
    GroupSeries<3> out;
    Series jaw, teeth, lips, want;
    e.ComputeAlligator(bars, out, {.averageType = 2, .priceField = 3, .jawPeriod = 13, .teethPeriod = 8, .lipsPeriod = 5}, jaw, teeth, lips);
    // Period 8, average type 2 and price field 3 repeat the teeth's options.
    e.ComputeMovingAverage(bars, want, 8, 2, 3);
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i][1], want[i]);
        EXPECT_EQ(out[i][0], jaw[i]);
        EXPECT_EQ(out[i][2], lips[i]);
    }
}

// Each line is read its own offset back: jaw 8, teeth 5, lips 3. An offset that reaches before bar
// 0 is replaced by the current bar, not by bar 0.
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
    // At bar 4 the teeth would need bar -1 and so use bar 4, while the lips reach bar 4 - 3 = 1.
    EXPECT_EQ(out[4][1], -std::fabs(a[4][1] - a[1][2]));
    // Bar 8 is the first at which all three offsets land on a stored bar, the jaw's on bar 0.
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
    // Span A is the mean of conversion and base. The base line, of period 6, is still 0 at bar 3,
    // so half of the conversion's (h + l) / 2 remains.
    EXPECT_DOUBLE_EQ(out[3][ichimoku::kSpanA], (h + l) / 4);
    EXPECT_EQ(out[3][ichimoku::kClose], double(bars[3].close));
    // Both lines are 0 at bar 2, and equality on the bar before counts as a crossing, so the first
    // conversion value above 0 gives a buy.
    EXPECT_EQ(s[3].Test(signal_bit::kIchimoku, 10, 4), 1);  // rises above a base line still at 0
}

// Runs the same bars with and without the filter. The filter may only remove signals, and each one
// removed from bar 5 on must have failed the cloud rule.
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
            // A signal that survives keeps its direction.
            EXPECT_EQ(f, p);
            ++kept;
        } else if (p != 0) {
            ++dropped;
            // With a span offset of 5, earlier bars have no cloud bar to compare with, and the
            // engine does not filter them.
            if (i >= 5) {
                const double K = plain[i][0], SA = plain[i - 5][3], SB = plain[i - 5][4];
                // A buy needs K below both spans and a sell needs K above both. With K at 100
                // between spans of 99 and 101, either one is dropped.
                if (p > 0) EXPECT_FALSE(K < SA && K < SB) << i;
                else EXPECT_FALSE(K > SA && K > SB) << i;
            }
        }
    }
    // Without a dropped signal the checks above would prove nothing about the filter.
    EXPECT_GT(dropped, 0);
}

/// Ichimoku worked bar by bar as the rule reads: each window scanned from
/// the bar's own values, then std::max and std::min with the older bars from
/// the oldest; the verdict from the crossing and then the filters.
struct IchimokuByBar {
    // Columns in the engine's order: conversion, base, close, span A, span B.
    GroupSeries<5> rows;
    // One entry for each bar: 1 for a buy, -1 for a sell, 0 for none.
    std::vector<int> verdicts;
};
// The slow reference for ComputeIchimoku. It shares no scanning code with the engine and starts
// from bar 0 each time, so it also shows what a continued computation must arrive at.
IchimokuByBar IchimokuBarByBar(const std::vector<BarValues>& bars, const IchimokuOptions& o) {
    IchimokuByBar r;
    const auto n = static_cast<std::int64_t>(bars.size());
    auto midpoint = [&](std::int64_t i, std::int64_t period) {
        if (i < period) return 0.0;
        // The starting value and the argument order below decide the odd cases. std::max and
        // std::min keep their first argument when the comparison is false, so a NaN in the bar
        // itself stays, a NaN in an older bar is passed over, and between 0 and -0 the one found
        // first remains.
        double highest = bars[std::size_t(i)].high, lowest = bars[std::size_t(i)].low;
        for (std::int64_t j = i - period + 1; j < i; ++j) {
            highest = std::max(highest, double(bars[std::size_t(j)].high));
            lowest = std::min(lowest, double(bars[std::size_t(j)].low));
        }
        return (highest + lowest) / 2.0;
    };
    auto close = [&](std::int64_t i) { return double(bars[std::size_t(i)].close); };
    for (std::int64_t i = 0; i < n; ++i) {
        const double K = midpoint(i, o.conversionPeriod), B = midpoint(i, o.basePeriod);
        // The row is stored before the filters run, because with a span offset of 0 the cloud is
        // read from this very row.
        r.rows.push_back({K, B, close(i), (K + B) / 2.0, midpoint(i, o.spanBPeriod)});
        int v = 0;
        if (i > 0) {
            const double pK = r.rows[std::size_t(i - 1)][0], pB = r.rows[std::size_t(i - 1)][1];
            // The lines must differ strictly now but may have been equal on the bar before: from
            // 101 and 101 to K 100 and B 101 is a sell. A NaN makes the comparisons false and
            // gives no verdict.
            if (B > K && pK >= pB) v = -1;
            else if (B < K && pK <= pB) v = 1;
            // A positive span offset looks back and so does a negative lagging offset: at bar 10,
            // offsets of 3 and -4 read the cloud of bar 7 and the close of bar 6.
            const std::int64_t cloud = i - o.spanOffset, lag = i + o.laggingOffset;
            // A cloud bar before the first or after bar i switches the filter off for this bar and
            // leaves the verdict as it is.
            if (v != 0 && o.cloudFilter && cloud >= 0 && cloud <= i) {
                const double SA = r.rows[std::size_t(cloud)][3], SB = r.rows[std::size_t(cloud)][4];
                // The comparisons are strict, so a K that equals either span loses its signal.
                if ((v < 0 && !(K > SA && K > SB)) || (v > 0 && !(K < SA && K < SB))) v = 0;
            }
            if (v != 0 && o.laggingFilter && lag >= 0 && lag <= i) {
                // Equal closes drop both kinds of signal. With a lagging offset of 0 the close is
                // compared with itself, so no signal on a bar with an ordinary close survives.
                if ((v < 0 && close(lag) >= close(i)) || (v > 0 && close(i) >= close(lag))) v = 0;
            }
        }
        r.verdicts.push_back(v);
    }
    return r;
}

/// Bars of a random walk whose highs and closes are drawn from `highs` and
/// lows from `lows` where given (ties, zeros of both signs, NaNs,
/// infinities), else the walk of RandomBars.
std::vector<BarValues> IchimokuBars(std::size_t n, std::uint32_t seed, std::vector<float> highs = {},
                                    std::vector<float> lows = {}) {
    std::vector<BarValues> bars = test::RandomBars(n, seed);
    if (highs.empty()) return bars;
    // High and low are then picked independently from one list, so a low may lie above its bar's
    // high.
    if (lows.empty()) lows = highs;
    // Seeded with the case's own number, so a failing case gives the same bars on each run.
    std::mt19937 rng(seed);
    auto pick = [&](const std::vector<float>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
    };
    // All picks come from one generator, so changing their order changes the bars of every case
    // that uses lists.
    for (BarValues& b : bars) {
        b.high = pick(highs);
        b.low = pick(lows);
        b.close = pick(highs);
    }
    return bars;
}

// Every line and signal to the bit against the bar-by-bar reading, from
// scratch and continued over appended bars, over prices in place and copied.
TEST(Ichimoku, EveryValueAndSignalIsTheBarByBarOnes) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN(), kInf = std::numeric_limits<float>::infinity();
    // Few distinct prices, some of them repeated, make equal extremes and equal closes frequent.
    const std::vector<float> ties = {99, 100, 100, 101, 101, 101, 102};
    const std::vector<float> few = {100, 101, 102};
    // Highs at most zero and lows at least zero: windows whose extremes are
    // zeros of either sign, whose midpoint keeps the sign only when both are -0.
    const std::vector<float> zeroHighs = {-0.0f, 0.0f, -0.0f, -1.0f}, zeroLows = {-0.0f, 0.0f, -0.0f, 1.0f};
    const std::vector<float> odd = {-0.0f, 0.0f, 3, 4, 5, 6, 7, 8, kNaN, kInf, -kInf, 5, 6};
    const IchimokuOptions factory{}, filters{.cloudFilter = true, .laggingFilter = true};
    const IchimokuOptions short_{.conversionPeriod = 3, .basePeriod = 5, .spanBPeriod = 8, .cloudFilter = true,
                                 .laggingFilter = true, .laggingOffset = -4, .spanOffset = 3};
    IchimokuOptions otherSigns = short_;
    // With these signs both filters would have to read later bars, so neither applies although
    // both are switched on.
    otherSigns.laggingOffset = 4;
    otherSigns.spanOffset = -3;
    IchimokuOptions cloudOnly = short_, laggingOnly = short_;
    cloudOnly.laggingFilter = false;
    cloudOnly.spanOffset = 1;  // the cloud of the bar before: equal lines there tie with K
    laggingOnly.cloudFilter = false;
    // Both filters then compare the bar with itself.
    IchimokuOptions zeroOffsets = short_;
    zeroOffsets.laggingOffset = 0;
    zeroOffsets.spanOffset = 0;
    struct Case {
        const char* name;
        std::vector<BarValues> bars;
        IchimokuOptions options;
        std::size_t before;  ///< bars computed before the rest are appended (0: none)
    };
    // The engine scans short windows and long ones on separate paths, chosen by the longest period
    // against kShortWindowReach; the cases with longest periods of 64 and 65 are named for the two
    // sides of that limit. Several cases have odd bar counts, since formed rows are worked two at
    // a time and a leftover one alone.
    const Case cases[] = {
        {"factory settings", IchimokuBars(401, 1), factory, 0},
        {"both filters", IchimokuBars(403, 2), filters, 0},
        {"filters over short windows", IchimokuBars(301, 3, ties), short_, 0},
        {"offsets of the other sign", IchimokuBars(300, 4, ties), otherSigns, 0},
        {"zero offsets", IchimokuBars(300, 5, ties), zeroOffsets, 0},
        {"ties at the cloud", IchimokuBars(601, 19, ties), cloudOnly, 0},
        {"ties at the lagging close", IchimokuBars(600, 20, few), laggingOnly, 0},
        {"ties and equal highs and lows", IchimokuBars(300, 6, ties), factory, 0},
        {"zeros of both signs", IchimokuBars(303, 7, zeroHighs, zeroLows), short_, 0},
        {"zeros over long windows", IchimokuBars(300, 8, zeroHighs, zeroLows), factory, 0},
        {"NaNs and infinities", IchimokuBars(305, 9, odd), short_, 0},
        {"NaNs over long windows", IchimokuBars(300, 10, odd), filters, 0},
        {"fewer bars than the periods", IchimokuBars(7, 11), factory, 0},
        {"period 1", IchimokuBars(200, 12, odd), {.conversionPeriod = 1, .basePeriod = 3, .spanBPeriod = 1}, 0},
        {"the longest short window", IchimokuBars(307, 13, zeroHighs, zeroLows), {.conversionPeriod = 64, .basePeriod = 2, .spanBPeriod = 33}, 0},
        {"a window past the short ones", IchimokuBars(300, 14, ties), {.conversionPeriod = 3, .basePeriod = 65, .spanBPeriod = 7}, 0},
        {"appended one bar", IchimokuBars(400, 15), filters, 399},
        {"appended three bars", IchimokuBars(300, 21, odd), short_, 297},
        {"appended over a block's end", IchimokuBars(603, 16, odd), short_, 250},
        {"appended to a short series", IchimokuBars(120, 17, zeroHighs, zeroLows), factory, 5},
        {"appended past a long window", IchimokuBars(300, 18, ties), {.conversionPeriod = 9, .basePeriod = 80, .spanBPeriod = 52, .cloudFilter = true}, 150},
    };
    for (const Case& c : cases) {
        // Worked once over the full bars; both kinds of source and the continued runs must match
        // it.
        const IchimokuByBar want = IchimokuBarByBar(c.bars, c.options);
        for (const bool copied : {false, true}) {
            // Engine, rows and slots live through both calls below, because the second call
            // continues from what the first one stored.
            IndicatorEngine e;
            GroupSeries<5> out;
            SignalSlots slots;
            // A case with 399 before and 400 bars computes 399 first and then adds the last one; a
            // case with 0 before makes the full call only.
            for (const std::size_t n : {c.before, c.bars.size()}) {
                if (n == 0) continue;
                // Holds only the first n bars, so the first call cannot see those appended later.
                const std::vector<BarValues> part(c.bars.begin(), c.bars.begin() + std::ptrdiff_t(n));
                if (copied)
                    e.ComputeIchimoku(test::CopiedBars(c.bars, n), out, c.options, slots);
                else
                    e.ComputeIchimoku(VectorBarSource(part), out, c.options, slots);
            }
            // Stops here on a wrong size, since the loop below indexes the expected rows by the
            // size of out.
            ASSERT_EQ(out.size(), c.bars.size()) << c.name;
            int wrong = 0;
            // Gives up on a run after about five mismatches, so one broken rule does not flood the
            // log.
            for (std::size_t i = 0; i < out.size() && wrong < 5; ++i) {
                for (std::size_t k = 0; k < 5; ++k)
                    if (!test::SameBitsOrNaN(out[i][k], want.rows[i][k])) {
                        ADD_FAILURE() << c.name << (copied ? " (copied)" : "") << ": bar " << i << " line " << k
                                      << " high " << c.bars[i].high << " low " << c.bars[i].low << ": expected "
                                      << want.rows[i][k] << ", got " << out[i][k];
                        ++wrong;
                    }
                const int got = test::SignalAt(slots, i, signal_bit::kIchimoku, 10, 4);
                if (got != want.verdicts[i]) {
                    ADD_FAILURE() << c.name << (copied ? " (copied)" : "") << ": bar " << i << " K "
                                  << want.rows[i][0] << " B " << want.rows[i][1] << ": expected signal "
                                  << want.verdicts[i] << ", got " << got;
                    ++wrong;
                }
            }
        }
    }
}

// Nine bars would do for period 3 but not for period 10, and one period that does not fit is
// enough to leave both lines zero. The series still grows to the number of bars.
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
    // Starts at bar 1 because the second line is chosen by comparing the close average with that
    // line's value on the bar before.
    for (std::size_t i = 1; i < out.size(); ++i) {
        EXPECT_EQ(out[i][0], ca[i]);
        // With 100 as the stop line before, a close average of 101 takes the low average; 100 or
        // 99 takes the high average.
        EXPECT_EQ(out[i][1], out[i][0] > out[i - 1][1] ? la[i] : ha[i]) << i;
    }
    // Signals alternate: never two buys or two sells in a row.
    int last = 0, count = 0;
    for (const SignalFlags& f : s) {
        const int t = f.Test(signal_bit::kCrestLines, 10, 4);
        if (t == 0) continue;
        // The engine holds the trend as up or not up and signals only when it turns. The first
        // signal passes because last is still 0.
        EXPECT_NE(t, last);
        last = t;
        ++count;
    }
    // At least two signals are needed for the alternation to have been compared at all.
    EXPECT_GT(count, 1);
}

}  // namespace
}  // namespace orva::indicators
