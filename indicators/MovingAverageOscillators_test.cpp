// MACD, percentage price oscillator and Know Sure Thing.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "indicators/IndicatorEngine.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

using test::Closes;

TEST(MACD, MatchesIndependentExponentialAverages) {
    const std::vector<BarValues> bars = test::RandomBars(80);
    IndicatorEngine e;
    GroupSeries<12> out;
    SignalSlots s;
    e.ComputeMACD(VectorBarSource(bars), out, MacdOptions{}, s);
    EXPECT_EQ(out[0][macd::kMACD], 0.0);
    EXPECT_EQ(out[0][macd::kTrigger], 0.0);
    EXPECT_EQ(out[0][macd::kHistogram], 0.0);
    double fast = bars[0].close, slow = bars[0].close, trigger = 0.0;
    for (std::size_t i = 1; i < bars.size(); ++i) {
        fast += 2.0 / 13 * (bars[i].close - fast);
        slow += 2.0 / 27 * (bars[i].close - slow);
        const double m = fast - slow;
        trigger += 2.0 / 10 * (m - trigger);
        EXPECT_NEAR(out[i][macd::kMACD], m, 1e-9) << i;
        EXPECT_NEAR(out[i][macd::kTrigger], trigger, 1e-9) << i;
        EXPECT_NEAR(out[i][macd::kHistogram], m - trigger, 1e-9) << i;
    }
}

TEST(MACD, ZeroFilterDropsABuyWhileTheTriggerIsPositive) {
    // Rising, a dip, rising again: MACD crosses back above a positive trigger.
    const VectorBarSource bars = Closes({10, 11, 12, 13, 14, 15, 14, 13, 12.5, 14, 16, 18});
    IndicatorEngine e;
    GroupSeries<12> out;
    SignalSlots plain(12), filtered(12);  // the chart keeps one slot per bar
    e.ComputeMACD(bars, out, {.fastPeriod = 3, .slowPeriod = 6, .triggerPeriod = 3}, plain);
    e.ComputeMACD(bars, out, {.fastPeriod = 3, .slowPeriod = 6, .triggerPeriod = 3, .zeroFilter = true}, filtered);
    int buys = 0;
    for (std::size_t i = 1; i < out.size(); ++i) {
        if (plain[i].Test(signal_bit::kMACD, 0, 0) != 1) continue;
        ++buys;
        ASSERT_GT(out[i][macd::kTrigger], 0.0);
        EXPECT_EQ(filtered[i].Test(signal_bit::kMACD, 0, 0), 0) << i;
    }
    EXPECT_GT(buys, 0);
}

// Each choice of signalling line and rule, checked bar by bar from the stored
// lines: a crossing of the trigger (buys below zero only, sells above, with
// the zero filter), or of zero when the trigger is hidden; the histogram's
// own trigger where the histogram signals; no flags with signals off. A run
// gives some of each side. Each into a table that has no slot yet, and into
// one that holds every bar and the slot, with another computation's flags on
// every bar (the chart's table once its studies have signalled).
TEST(MACD, EveryLineAndRuleSignalsItsOwnCrossings) {
    struct Case {
        const char* name;
        int signalLines;
        bool triggerShown, zeroFilter, negate, on;
    };
    const Case cases[] = {
        {"line and trigger", 2, true, false, false, true},
        {"line and trigger, zero filter", 2, true, true, false, true},
        {"line and zero", 2, false, false, false, true},
        {"histogram and its trigger", 1, true, false, false, true},
        {"histogram and its trigger, zero filter", 1, true, true, false, true},
        {"histogram and zero", 1, false, false, false, true},
        {"line and trigger, negated", 0, true, false, true, true},
        {"signals off", 2, true, false, false, false},
    };
    const VectorBarSource bars(test::RandomBars(700, 5));
    IndicatorEngine e;
    for (const bool flaggedBefore : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (flaggedBefore ? ", over earlier flags" : ", no slot yet"));
            GroupSeries<12> out;
            SignalSlots s(bars.Count());
            for (std::size_t i = 0; flaggedBefore && i < s.size(); ++i) {
                if (i % 2 == 0) s[i].SetBuy(signal_bit::kMACD, 0, 0);
                else s[i].SetSell(signal_bit::kMACD, 0, 0);
            }
            e.ComputeMACD(bars, out,
                          {.signalLines = c.signalLines, .triggerShown = c.triggerShown, .negate = c.negate,
                           .zeroFilter = c.zeroFilter, .signal = {.signalsSwitch = c.on ? 1 : 0}},
                          s);
            ASSERT_EQ(s.size(), bars.Count());
            const std::size_t x = c.signalLines == 1 ? macd::kHistogram : macd::kMACD;
            const std::size_t t = c.signalLines == 1 ? macd::kHistogramTrigger : macd::kTrigger;
            int buys = 0, sells = 0;
            for (std::size_t i = 1; i < out.size(); ++i) {
                const double X = out[i][x], pX = out[i - 1][x], T = out[i][t], pT = out[i - 1][t];
                int want = 0;
                if (!c.on) {
                    want = 0;
                } else if (c.triggerShown) {
                    if (pT >= pX && X > T && (!c.zeroFilter || T < 0.0)) want = 1;
                    else if (pT <= pX && X < T && (!c.zeroFilter || T > 0.0)) want = -1;
                } else {
                    if (X > 0.0 && pX < 0.0) want = 1;
                    else if (X < 0.0 && pX > 0.0) want = -1;
                }
                ASSERT_EQ(s[i].Test(signal_bit::kMACD, 0, 0), want) << "bar " << i << ": " << pX << " -> " << X
                                                                    << " against " << pT << " -> " << T;
                buys += want > 0;
                sells += want < 0;
            }
            EXPECT_EQ(buys > 0, c.on);
            EXPECT_EQ(sells > 0, c.on);
        }
    }
}

// The lines and flags of every bar against a plain bar-by-bar working of
// them, to the bit: series as short as one bar and as long as several of the
// blocks the signals are worked in (ending on and beside the block and word
// edges), closes of zero, -0, NaN and infinity, period 1, each line and rule,
// and the series computed whole and as appended in pieces. The table starts
// with flags of the study's own on every bar (which must go where no verdict
// is) and of another study's (which must stay).
TEST(MACD, LinesAndFlagsMatchABarByBarReference) {
    struct Case {
        const char* name;
        std::vector<double> closes;
        MacdOptions options;
        std::vector<std::size_t> piecesEndAt;  ///< bar counts computed before the whole series
    };
    auto walk = [](std::size_t n, std::uint32_t seed) {
        std::vector<double> c;
        for (const BarValues& b : test::RandomBars(n, seed)) c.push_back(b.close);
        return c;
    };
    const double kNaN = std::numeric_limits<double>::quiet_NaN(), kInf = std::numeric_limits<double>::infinity();
    auto with = [](std::vector<double> c, std::size_t at, double v) {
        c[at] = v;
        return c;
    };
    const MacdOptions trigger{.fastPeriod = 3, .slowPeriod = 7, .triggerPeriod = 2};
    std::vector<double> zeros(70, 0.0);
    for (std::size_t i = 0; i < zeros.size(); i += 3) zeros[i] = -0.0;
    const std::vector<Case> cases = {
        {"one bar", {101.5}, trigger, {}},
        {"two bars", {101.5, 99.0}, trigger, {1}},
        {"three bars", {101.5, 99.0, 103.25}, trigger, {2}},
        {"33 bars", walk(33, 1), trigger, {32}},
        {"256 bars", walk(256, 2), trigger, {}},
        {"257 bars", walk(257, 3), trigger, {256}},
        {"1100 bars, line and trigger", walk(1100, 4), MacdOptions{}, {1, 300, 513, 1099}},
        {"1100 bars, zero filter", walk(1100, 5), {.zeroFilter = true}, {640}},
        {"1100 bars, line and zero", walk(1100, 6), {.triggerShown = false}, {257}},
        {"1100 bars, histogram and its trigger", walk(1100, 7), {.signalLines = 1}, {129, 900}},
        {"1100 bars, histogram, zero filter", walk(1100, 8), {.signalLines = 1, .zeroFilter = true}, {}},
        {"1100 bars, histogram and zero", walk(1100, 9), {.signalLines = 1, .triggerShown = false}, {}},
        {"1100 bars, negated", walk(1100, 10), {.negate = true}, {555}},
        {"period 1", walk(600, 11), {.fastPeriod = 1, .slowPeriod = 1, .triggerPeriod = 1}, {300}},
        {"fast period 1", walk(600, 12), {.fastPeriod = 1, .slowPeriod = 4, .triggerPeriod = 2}, {}},
        {"zeros and -0, negated", zeros, {.fastPeriod = 2, .slowPeriod = 5, .triggerPeriod = 2, .negate = true}, {35}},
        {"zeros and -0, zero line", zeros, {.fastPeriod = 2, .slowPeriod = 5, .triggerShown = false}, {}},
        {"a NaN close", with(walk(600, 13), 400, kNaN), trigger, {401}},
        {"an infinite close", with(walk(600, 14), 300, kInf), trigger, {}},
        {"a -infinite close, histogram", with(walk(600, 15), 450, -kInf), {.signalLines = 1}, {450}},
        {"signals off", walk(600, 16), {.signal = {.signalsSwitch = 0}}, {200}},
    };
    constexpr std::uint32_t kOther = signal_bit::kPPO;
    IndicatorEngine e;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MacdOptions& o = c.options;
        const std::size_t n = c.closes.size();
        // The reference, bar by bar: elements as the routine stores them, and each bar's verdict.
        std::vector<double> close;
        for (double v : c.closes) close.push_back(static_cast<double>(static_cast<float>(v)));
        const double ff = 2.0 / static_cast<double>(o.fastPeriod + 1), fs = 2.0 / static_cast<double>(o.slowPeriod + 1);
        const double ft = 2.0 / static_cast<double>(o.triggerPeriod + 1);
        GroupSeries<12> want(n);
        std::vector<int> verdict(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            auto& w = want[i];
            w = {};
            if (i == 0) {
                w[macd::kFastAverage] = w[macd::kSlowAverage] = close[0];
            } else {
                const auto& p = want[i - 1];
                w[macd::kFastAverage] = (close[i] - p[macd::kFastAverage]) * ff + p[macd::kFastAverage];
                w[macd::kSlowAverage] = (close[i] - p[macd::kSlowAverage]) * fs + p[macd::kSlowAverage];
            }
            double m = w[macd::kFastAverage] - w[macd::kSlowAverage];
            if (o.negate) m = -m;
            w[macd::kMACD] = m;
            w[macd::kTrigger] = i == 0 ? m : (m - want[i - 1][macd::kTrigger]) * ft + want[i - 1][macd::kTrigger];
            w[macd::kHistogram] = m - w[macd::kTrigger];
            w[macd::kHistogramTrigger] =
                i == 0 ? w[macd::kHistogram]
                       : (w[macd::kHistogram] - want[i - 1][macd::kHistogramTrigger]) * ft +
                             want[i - 1][macd::kHistogramTrigger];
            if (i == 0 || o.signal.signalsSwitch <= 0) continue;
            const std::size_t x = o.signalLines == 1 ? macd::kHistogram : macd::kMACD, t = x + 1;
            const double X = w[x], T = w[t], pX = want[i - 1][x], pT = want[i - 1][t];
            if (o.triggerShown) {
                if (pT >= pX && X > T && (!o.zeroFilter || T < 0.0)) verdict[i] = 1;
                else if (pT <= pX && X < T && (!o.zeroFilter || T > 0.0)) verdict[i] = -1;
            } else {
                if (X > 0.0 && pX < 0.0) verdict[i] = 1;
                else if (X < 0.0 && pX > 0.0) verdict[i] = -1;
            }
        }
        // The routine, over the series in its pieces and then whole.
        std::vector<BarValues> all = Closes(c.closes).Bars();
        GroupSeries<12> out;
        SignalSlots s(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (i % 2 == 0) s[i].SetBuy(signal_bit::kMACD | kOther, 0, 0);
            else s[i].SetSell(signal_bit::kMACD | kOther, 0, 0);
        }
        std::vector<std::size_t> ends = c.piecesEndAt;
        ends.push_back(n);
        for (std::size_t end : ends)
            e.ComputeMACD(VectorBarSource(std::vector<BarValues>(all.begin(), all.begin() + end)), out, o, s);
        ASSERT_EQ(out.size(), n);
        ASSERT_EQ(s.size(), n);
        int buys = 0, sells = 0;
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t k = 0; k < 12; ++k)
                ASSERT_TRUE(test::SameBitsOrNaN(out[i][k], want[i][k]))
                    << "bar " << i << " (close " << close[i] << "), element " << k << ": expected " << want[i][k]
                    << ", got " << out[i][k];
            ASSERT_EQ(s[i].Test(signal_bit::kMACD, 0, 0), verdict[i])
                << "bar " << i << ": line " << out[i - (i > 0)][o.signalLines == 1 ? 2 : 0] << " -> "
                << out[i][o.signalLines == 1 ? 2 : 0] << " against " << out[i - (i > 0)][o.signalLines == 1 ? 3 : 1]
                << " -> " << out[i][o.signalLines == 1 ? 3 : 1];
            ASSERT_EQ(s[i].Test(kOther, 0, 0), i % 2 == 0 ? 1 : -1) << "bar " << i << ": the other study's flag";
            buys += verdict[i] > 0;
            sells += verdict[i] < 0;
        }
        if (n > 500 && o.signal.signalsSwitch > 0 && o.triggerPeriod > 1) {  // the long series signal both ways
            EXPECT_GT(buys, 0);
            EXPECT_GT(sells, 0);
        }
    }
}

TEST(MACD, BandBreakoutSignalsOnlyOnTheCrossingBar) {
    VectorBarSource bars(Closes({}));
    for (int i = 0; i < 30; ++i) {
        const float c = i < 20 ? 100.0f + float(i % 2) : 100.0f + float((i - 19) * (i - 19));
        bars.Append(BarValues{0, c, c, c, c, 0, 0});
    }
    IndicatorEngine e;
    GroupSeries<12> out;
    SignalSlots s(30);
    e.ComputeMACD(bars, out,
                  {.fastPeriod = 3, .slowPeriod = 6, .triggerPeriod = 3, .bandsShown = true, .bandPeriod = 5,
                   .bandWidth = 1.0},
                  s);
    int buys = 0, above = 0;
    for (std::size_t i = 1; i < out.size(); ++i) {
        const bool isAbove = out[i][macd::kMACD] > out[i][macd::kUpperBand];
        const bool wasAbove = out[i - 1][macd::kMACD] > out[i - 1][macd::kUpperBand];
        above += isAbove;
        const int t = s[i].Test(signal_bit::kMACD, 0, 0);
        if (t == 1) ++buys;
        EXPECT_EQ(t == 1, isAbove && out[i - 1][macd::kMACD] < out[i - 1][macd::kUpperBand]) << i;
        if (isAbove && wasAbove) { EXPECT_NE(t, 1) << i; }
    }
    EXPECT_GT(above, buys);  // stays above for several bars, one buy
    EXPECT_GE(buys, 1);
}

TEST(MACD, BandPeriodZeroIsHeldAtOne) {
    const VectorBarSource bars(test::RandomBars(30));
    IndicatorEngine e;
    GroupSeries<12> zero, one;
    SignalSlots s;
    e.ComputeMACD(bars, zero, {.bandsShown = true, .bandPeriod = 0}, s);
    e.ComputeMACD(bars, one, {.bandsShown = true, .bandPeriod = 1}, s);
    EXPECT_EQ(zero, one);
    for (const auto& g : zero)
        for (double v : g) EXPECT_TRUE(std::isfinite(v));
}

TEST(PPO, ConstantPricesGiveZero) {
    IndicatorEngine e;
    GroupSeries<2> out;
    SignalSlots s;
    Series f, sl;
    e.ComputePPO(Closes({5, 5, 5, 5, 5}), out, {.fastPeriod = 12, .slowPeriod = 26, .signalPeriod = 9, .price = 3}, s,
                 f, sl);
    for (const auto& g : out) EXPECT_EQ(g[0], 0.0);
    // A zero fast average gives 0 rather than dividing by it.
    GroupSeries<2> zero;
    Series zf, zs;
    e.ComputePPO(Closes({0, 0, 0}), zero, {.fastPeriod = 12, .slowPeriod = 26, .signalPeriod = 9, .price = 3}, s, zf,
                 zs);
    for (const auto& g : zero) EXPECT_EQ(g[0], 0.0);
}

TEST(PPO, HandWorkedSecondBar) {
    IndicatorEngine e;
    GroupSeries<2> out;
    SignalSlots s;
    Series F, S;
    e.ComputePPO(Closes({10, 20}), out, {.fastPeriod = 1, .slowPeriod = 3, .signalPeriod = 1, .price = 3}, s, F, S);
    // fa = 1: F = 20; fb = 0.5: S = 15; PPO = (20 - 15) / 20 x 100 = 25; signal factor 1.
    EXPECT_EQ(F[1], 20.0);
    EXPECT_EQ(S[1], 15.0);
    EXPECT_EQ(out[1][0], 25.0);
    EXPECT_EQ(out[1][1], 25.0);
}

TEST(KST, ConstantClosesGiveZeroAndWeightsAreOneToFour) {
    IndicatorEngine e;
    GroupSeries<2> out;
    SignalSlots s;
    std::array<Series, 8> work;
    e.ComputeKST(Closes({4, 4, 4, 4, 4, 4}), out,
                 {.averageType = 2, .averagePeriods = {2, 2, 2, 2}, .rocPeriods = {1, 2, 3, 4}, .signalPeriod = 3}, s,
                 work);
    for (const auto& g : out) EXPECT_EQ(g[0], 0.0);

    const VectorBarSource bars(test::RandomBars(60));
    GroupSeries<2> kst;
    std::array<Series, 8> w;
    e.ComputeKST(bars, kst, {.averageType = 0, .rocPeriods = {5, 20, 25, 30}}, s, w);
    for (std::size_t i = 0; i < kst.size(); ++i)
        EXPECT_DOUBLE_EQ(kst[i][0], (w[4][i] + 2 * w[5][i] + 3 * w[6][i] + 4 * w[7][i]) / 10) << i;
}

/// The KST of bars with the rate-of-change and average routines composed by
/// hand: each working series, the line, the signal line and the flags, bit
/// for bit, from scratch and after a part of the bars was stored, whichever
/// average type the options take. The signal line and the flags are worked
/// bar by bar from the line stored. (The linear weight's running sums start
/// afresh where a computation resumes, so that they round differently from
/// one over every bar: its working series are compared from scratch only.)
TEST(KST, SeriesLineSignalAndFlagsFollowTheComposedRoutinesToTheBit) {
    struct Case {
        std::string name;
        KstOptions options;
        std::size_t bars;
        std::vector<std::size_t> storedBars;  ///< bars computed first (0: none; kFed: fed a few bars at a time)
        std::vector<double> closes = {};      ///< the closes, where not the random walk's
    };
    constexpr std::size_t kFed = ~std::size_t{0};
    // Appends from scratch, across blocks of bars and of only a few bars at the end.
    const std::vector<std::size_t> resumed = {0, 1, 2, 37, 140, 256, 290, 300, 590, kFed};
    // Flat, then a step up: the line and its signal line tie at 0 the bar before the step.
    std::vector<double> step(300, 100.0);
    std::fill(step.begin() + 40, step.end(), 110.0);
    const std::vector<Case> cases = {
        {"exponential, the chart's periods", {.averageType = ma_type::kExponential, .rocPeriods = {5, 20, 25, 30}}, 600,
         resumed},
        {"exponential, unequal periods, negated",
         {.averageType = ma_type::kExponential, .averagePeriods = {3, 8, 1, 21}, .rocPeriods = {1, 7, 2, 40}, .negate = true},
         600, resumed},
        {"exponential, period 1 everywhere, zero filter",
         {.averageType = ma_type::kExponential, .averagePeriods = {1, 1, 1, 1}, .rocPeriods = {1, 1, 1, 1},
          .signalPeriod = 1, .zeroFilter = true},
         300, resumed},
        {"exponential, zero filter, negated",
         {.averageType = ma_type::kExponential, .rocPeriods = {5, 20, 25, 30}, .zeroFilter = true, .negate = true}, 600,
         resumed},
        {"exponential, periods beyond the bars", {.averageType = ma_type::kExponential, .rocPeriods = {90, 3, 120, 4}},
         150, resumed},
        {"exponential, signals off", {.averageType = ma_type::kExponential, .signal = {.signalsSwitch = 0}}, 300, resumed},
        {"exponential, two bars", {.averageType = ma_type::kExponential, .rocPeriods = {1, 2, 3, 4}}, 2, {0, 1}},
        {"exponential, one bar", {.averageType = ma_type::kExponential}, 1, {0}},
        {"simple", {.averageType = ma_type::kSimple, .rocPeriods = {5, 20, 25, 30}}, 600, resumed},
        {"simple, zero filter, negated", {.averageType = ma_type::kSimple, .zeroFilter = true, .negate = true}, 300,
         resumed},
        {"exponential, a tie before a step", {.averageType = ma_type::kExponential}, 300, resumed, step},
        {"simple, a tie before a step", {.averageType = ma_type::kSimple}, 300, {0, kFed}, step},
        {"linear weight", {.averageType = ma_type::kLinearWeight, .averagePeriods = {4, 9, 2, 15}}, 600, {0}},
        {"linear weight, resumed", {.averageType = ma_type::kLinearWeight, .averagePeriods = {4, 9, 2, 15}}, 600,
         {1, 37, 300, 590}},
        {"linear weight, period 1, zero filter",
         {.averageType = ma_type::kLinearWeight, .averagePeriods = {1, 1, 1, 1}, .rocPeriods = {1, 1, 1, 1},
          .signalPeriod = 1, .zeroFilter = true},
         300, {0}},
    };
    std::vector<BarValues> every = test::RandomBars(600, 77);
    every[40].close = 0.0f;  // a zero close divides by 1 where it lies n bars back
    every[41].close = -0.0f;
    every[270].close = std::numeric_limits<float>::quiet_NaN();  // a NaN stays in the exponential averages
    every[520].close = std::numeric_limits<float>::infinity();
    IndicatorEngine e;
    auto same = [](double a, double b) { return test::SameBitsOrNaN(a, b); };
    for (const Case& c : cases) {
        std::vector<BarValues> all(every.begin(), every.begin() + c.bars);
        for (std::size_t i = 0; i < c.closes.size(); ++i) all[i].close = static_cast<float>(c.closes[i]);
        for (std::size_t storedBars : c.storedBars) {
            if (storedBars >= c.bars && storedBars != kFed) continue;
            const std::string at = c.name + ", stored " + (storedBars == kFed ? "7 bars at a time" : std::to_string(storedBars));
            // The line computed once over every bar, or first over the stored bars (or seven bars at a time) and then again.
            GroupSeries<2> out;
            std::array<Series, 8> work;
            SignalSlots slots;
            for (std::size_t head = storedBars == kFed ? 7 : storedBars; head > 0 && head < c.bars;
                 head = storedBars == kFed ? head + 7 : c.bars)
                e.ComputeKST(VectorBarSource(std::vector<BarValues>(all.begin(), all.begin() + head)), out, c.options,
                             slots, work);
            const VectorBarSource bars(all);
            e.ComputeKST(bars, out, c.options, slots, work);
            ASSERT_EQ(out.size(), all.size()) << at;
            const bool composedAgain = c.options.averageType != ma_type::kLinearWeight || storedBars == 0;
            for (std::size_t k = 0; k < 4 && composedAgain; ++k) {
                Series rate, average;
                SignalSlots none;
                e.ComputeROC(bars, rate, {.period = c.options.rocPeriods[k], .signal = {.signalsSwitch = 0}}, none);
                e.AverageSeries(bars, c.options.averagePeriods[k], c.options.averageType, rate, average);
                for (std::size_t i = 0; i < all.size(); ++i) {
                    ASSERT_TRUE(same(work[k][i], rate[i]))
                        << at << ", rate " << k << ", bar " << i << ": want " << rate[i] << " got " << work[k][i];
                    ASSERT_TRUE(same(work[4 + k][i], average[i]))
                        << at << ", average " << k << ", bar " << i << ": want " << average[i] << " got " << work[4 + k][i];
                }
            }
            const float f = 2.0f / static_cast<float>(std::max(c.options.signalPeriod, 1) + 1);
            double signal = 0.0;
            std::size_t flagged = 0;
            for (std::size_t i = 0; i < all.size(); ++i) {
                double want = (work[4][i] + 2.0 * work[5][i] + 3.0 * work[6][i] + 4.0 * work[7][i]) / 10.0;
                if (c.options.negate) want = -want;
                ASSERT_TRUE(same(out[i][0], want)) << at << ", bar " << i << ": want " << want << " got " << out[i][0];
                signal = i == 0 ? want
                                : static_cast<double>(static_cast<float>(static_cast<double>(f) * want +
                                                                         static_cast<double>(1.0f - f) * signal));
                ASSERT_TRUE(same(out[i][1], signal))
                    << at << ", signal at bar " << i << ": want " << signal << " got " << out[i][1];
                int flag = 0;
                if (i > 0 && c.options.signal.signalsSwitch > 0) {
                    const double x = out[i][0], s = out[i][1], px = out[i - 1][0], ps = out[i - 1][1];
                    const bool zf = c.options.zeroFilter;
                    if (x > s && ps > px && (!zf || x < 0.0))
                        flag = 1;
                    else if (x < s && ps < px && (!zf || x > 0.0))
                        flag = -1;
                }
                ASSERT_EQ(test::SignalAt(slots, i, signal_bit::kKST), flag)
                    << at << ", flag at bar " << i << ": line " << out[i][0] << ", signal " << out[i][1];
                flagged += flag != 0;
            }
            if (c.bars >= 300 && c.options.signal.signalsSwitch > 0 && c.options.signalPeriod > 1)
                EXPECT_GT(flagged, 0u) << at;  // a signal line of period 1 is the line itself
        }
    }
}

}  // namespace
}  // namespace orva::indicators
