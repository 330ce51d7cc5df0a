// Williams' A/D, Chaikin Money Flow, Money Flow Index, OBV and PVO. Volumes in
// these bars are record volumes: bar i trades the volume of record i + 1.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "indicators/IndicatorEngine.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

using test::HighLowClose;
using test::SameBits;
using test::Hlc;

TEST(WilliamsAD, HandWorkedLineAndAverage) {
    IndicatorEngine e;
    SignalSlots s(4);
    GroupSeries<2> out;
    e.ComputeWilliamsAD(HighLowClose({{11, 9, 10}, {12, 10, 11}, {12, 10, 11}, {10, 8, 9}}), out, 28, 0, 0, s, 1);
    const double ad[] = {0, 1, 1, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i][0], ad[i]) << i;
    EXPECT_EQ(out[0][1], 0.0);  // no bar before bar 0: 0
    EXPECT_EQ(out[1][1], 0.0);
    EXPECT_EQ(out[2][1], 0.5);   // mean of bars 0 and 1
    EXPECT_EQ(out[3][1], 2.0 / 3);
    EXPECT_EQ(s[1].Test(signal_bit::kWilliamsAD, 0, 0), 1);  // the line rises above its average
}

// The running lines of Williams' A/D and OBV against the rule written bar by
// bar (a rise adds close - low or the volume, a fall takes away high - close
// or the volume, an unchanged close keeps the line), to the bit: zero steps,
// flat closes, NaN and infinite prices, zero and negative volumes.
struct RunningLineCase {
    std::string name;
    std::vector<Hlc> rows;
    std::vector<double> volumes;  // record volumes
};

std::vector<RunningLineCase> RunningLineCases() {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    return {
        {"rises and falls", {{11, 9, 10}, {12, 10, 11.5}, {12, 9, 9.25}, {10, 8, 9.75}, {10, 8, 8.5}}, {0, 3, 5, 7, 11}},
        {"flat closes keep the line",
         {{11, 9, 10}, {12, 8, 10}, {12, 8, 10}, {13, 9, 11}, {13, 7, 11}},
         {0, 4, 4, 4, 4}},
        {"zero steps: a rise closing at the low, a fall at the high",
         {{11, 9, 10}, {12, 11, 11}, {12, 10, 10}, {12, 10, 12}},
         {0, 0, 0, 0}},
        {"a line back to zero", {{11, 9, 10}, {12, 10, 11}, {12, 10, 10}, {12, 10, 11}}, {0, 5, 5, 5}},
        {"NaN prices", {{11, 9, 10}, {nan, 9, 9}, {12, nan, 11}, {12, 10, nan}, {12, 10, 11}, {nan, 8, 9}},
         {0, 1, 2, 3, 4, 5}},
        {"infinite prices", {{11, 9, 10}, {inf, 9, 9}, {12, -inf, 11}, {12, 10, 10.5}}, {0, 1, 2, 3}},
        {"negative volumes", {{11, 9, 10}, {12, 10, 11}, {12, 9, 9}, {12, 10, 11}}, {0, -8, 3, -2}},
    };
}

VectorBarSource BarsOf(const RunningLineCase& c) {
    std::vector<BarValues> bars;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        const Hlc& r = c.rows[i];
        bars.push_back(BarValues{20240102 + static_cast<std::int32_t>(i), float(r.close), float(r.high), float(r.low),
                                 float(r.close), float(c.volumes[i]), 0.0f});
    }
    return VectorBarSource(std::move(bars));
}

TEST(RunningLines, EachBarTakesItsStepAsTheRuleWritesIt) {
    for (const RunningLineCase& c : RunningLineCases()) {
        const VectorBarSource bars = BarsOf(c);
        const std::size_t n = c.rows.size();
        auto price = [&](std::size_t i, double Hlc::*field) { return double(float(c.rows[i].*field)); };
        IndicatorEngine e;
        SignalSlots s(n);
        GroupSeries<2> ad;
        e.ComputeWilliamsAD(bars, ad, 3, 0, 0, s, 1);
        BarRange range(bars);
        Series obv;
        e.ComputeOBV(range, obv, true);
        ASSERT_EQ(ad.size(), n) << c.name;
        ASSERT_EQ(obv.size(), n) << c.name;
        double line = 0.0, total = double(float(c.volumes[1 % n]));
        for (std::size_t i = 1; i < n; ++i) {
            const double close = price(i, &Hlc::close), pc = price(i - 1, &Hlc::close);
            const double volume = i + 1 < n ? double(float(c.volumes[i + 1])) : 0.0;
            if (close > pc) {
                line = line + (close - price(i, &Hlc::low));
                total = total + volume;
            } else if (close < pc) {
                line = line - (price(i, &Hlc::high) - close);
                total = total - volume;
            }
            EXPECT_TRUE(SameBits(ad[i][0], line)) << c.name << ", bar " << i << ": want " << line << " got " << ad[i][0];
            EXPECT_TRUE(SameBits(obv[i], total)) << c.name << ", bar " << i << ": want " << total << " got " << obv[i];
        }
    }
}

// Period 2; money-flow multipliers 1, -1, 0, 1; bar volumes 100, 200, 50, 0:
// money-flow volumes 100, -200, 0, 0.
TEST(ChaikinMoneyFlow, HandWorkedValues) {
    IndicatorEngine e;
    SignalSlots s(4);
    GroupSeries<2> out;
    const VectorBarSource bars = HighLowClose({{10, 8, 10}, {10, 8, 8}, {10, 8, 9}, {10, 8, 10}}, {0, 100, 200, 50});
    BarRange range(bars);
    e.ComputeChaikinMoneyFlow(range, out, {.period = 2}, s);
    EXPECT_EQ(out[0][0], 0.0);
    EXPECT_DOUBLE_EQ(out[1][0], -100.0 / 300);
    EXPECT_DOUBLE_EQ(out[2][0], -200.0 / 250);
    EXPECT_EQ(out[3][0], 0.0);
    EXPECT_EQ(out[1][1], -200.0);
    EXPECT_EQ(s[3].Test(signal_bit::kChaikinMoneyFlow, 0, 0), 0);
}

TEST(ChaikinMoneyFlow, ZeroVolumeAndTooFewBarsGiveZero) {
    IndicatorEngine e;
    SignalSlots s;
    const VectorBarSource quiet = HighLowClose({{10, 8, 10}, {10, 8, 8}, {10, 8, 9}}, {0, 0, 0});
    BarRange range(quiet);
    GroupSeries<2> out;
    e.ComputeChaikinMoneyFlow(range, out, {.period = 2}, s);
    for (const auto& g : out) EXPECT_EQ(g[0], 0.0);
    GroupSeries<2> few;
    e.ComputeChaikinMoneyFlow(range, few, {.period = 5}, s);
    ASSERT_EQ(few.size(), 3u);
    for (const auto& g : few) EXPECT_EQ(g[0], 0.0);
}

// Typical prices 9, 10, 9.5, 9.5; bar volumes 100, 200, 40, 0. Period 2 at bar 2:
// positive flow 200 x 10, negative flow 40 x 9.5.
TEST(MoneyFlowIndex, HandWorkedValues) {
    IndicatorEngine e;
    SignalSlots s;
    GroupSeries<3> out;
    const VectorBarSource bars =
        HighLowClose({{10, 8, 9}, {11, 9, 10}, {10.5, 8.5, 9.5}, {10.5, 8.5, 9.5}}, {0, 100, 200, 40});
    BarRange range(bars);
    e.ComputeMoneyFlowIndex(range, out, {.period = 2, .upper = 75, .lower = 25}, s);
    EXPECT_EQ(out[0][0], 100.0);  // no negative flow
    EXPECT_EQ(out[0][1], 9.0);
    EXPECT_EQ(out[1][0], 100.0);
    EXPECT_DOUBLE_EQ(out[2][0], 100.0 - 100.0 / (1.0 + 2000.0 / 380.0));
    EXPECT_EQ(out[2][1], 10.0);
    EXPECT_EQ(out[2][2], 9.5);
    GroupSeries<3> raw;
    e.ComputeMoneyFlowIndex(range, raw, {.period = 2, .upper = 75, .lower = 25, .complement = true}, s);
    EXPECT_DOUBLE_EQ(raw[2][0], 100.0 / (1.0 + 2000.0 / 380.0));
}

TEST(OBV, VolumesOneRecordLate) {
    IndicatorEngine e;
    Series one;
    const VectorBarSource single = HighLowClose({{10, 10, 10}}, {500});
    BarRange r1(single);
    e.ComputeOBV(r1, one, true);
    EXPECT_EQ(one, (Series{0.0}));  // the only bar is the last, whose volume is 0

    const VectorBarSource bars =
        HighLowClose({{10, 10, 10}, {11, 11, 11}, {10, 10, 10}, {10, 10, 10}}, {7, 100, 200, 300});
    BarRange r(bars);
    Series out;
    e.ComputeOBV(r, out, true);
    EXPECT_EQ(out, (Series{100, 300, 0, 0}));
}

TEST(PVO, StartsAtZeroAndEqualVolumesStayZero) {
    IndicatorEngine e;
    SignalSlots s;
    GroupSeries<2> out;
    Series fast, slow;
    e.ComputePVO(HighLowClose({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {0, 50, 50, 80}), out,
                 {.fastPeriod = 12, .slowPeriod = 26, .signalPeriod = 9}, s, fast, slow);
    EXPECT_EQ(out[0][0], 0.0);
    EXPECT_EQ(out[1][0], 0.0);
    EXPECT_EQ(fast[0], 50.0);
    EXPECT_EQ(slow[0], 50.0);
    // Bar 2 trades 80: F = fa x 80 + (1 - fa) x 50 in single precision, likewise S.
    const float fa = 2.0f / 13, fb = 2.0f / 27;
    const double F = float(double(fa) * 80 + double(1.0f - fa) * 50);
    const double S = float(double(fb) * 80 + double(1.0f - fb) * 50);
    EXPECT_EQ(fast[2], F);
    EXPECT_DOUBLE_EQ(out[2][0], (F - S) / F * 100);
}

}  // namespace
}  // namespace orva::indicators
