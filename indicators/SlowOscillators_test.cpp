// Slow stochastic, TRIX and the Ultimate Oscillator: vectors worked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "indicators/IndicatorEngine.h"
#include "indicators/ProcessorFeatures.h"
#include "indicators/SlowOscillators.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

using test::Closes;
using test::HighLowClose;

using test::SignalAt;

// Four bars (high, low, close) with period 2, %K smoothing 2 and %D period 2:
//   window highs/lows: bar0 10/8, bar1 12/8, bar2 12/8, bar3 13/9
//   numerator/denominator: 1/2, 3/4, 2/4, 4/4; raw %K 50, 75, 50, 100
//   exponential: %K = (prev %K + raw) / 2 from 0: 25, 50, 50, 75;
//                %D = (prev %D + %K) / 2 from %K: 25, 37.5, 43.75, 59.375
//   simple: %K = sum of the last two numerators / denominators (bar 0 counted
//           twice at bar 0): 2/4, 4/6, 5/8, 6/8 -> 50, 66.67, 62.5, 75;
//           %D = mean of the last two %K (bar 0 twice): 50, 58.33, 64.58, 68.75
TEST(SlowStochastic, HandWorkedBars) {
    const VectorBarSource bars = HighLowClose({{10, 8, 9}, {12, 8, 11}, {12, 9, 10}, {13, 10, 13}});
    struct Case {
        std::string name;
        int calculation;
        bool complement;
        std::vector<double> k, d;
    } cases[] = {
        {"exponential", 0, false, {25, 50, 50, 75}, {25, 37.5, 43.75, 59.375}},
        {"exponential complement", 0, true, {25, 25, 37.5, 18.75}, {25, 25, 31.25, 25}},
        {"simple", 1, false, {50, 200.0 / 3, 62.5, 75}, {50, 175.0 / 3, 775.0 / 12, 68.75}},
        {"simple complement", 1, true, {50, 100.0 / 3, 37.5, 25}, {50, 125.0 / 3, 425.0 / 12, 31.25}},
    };
    IndicatorEngine e;
    for (const Case& c : cases) {
        GroupSeries<4> out;
        SignalSlots s;
        e.ComputeSlowStochastic(
            bars, out,
            {.period = 2, .kSmoothing = 2, .dPeriod = 2, .calculation = c.calculation, .complement = c.complement}, s);
        ASSERT_EQ(out.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(out[i][slow_stochastic::kK], c.k[i], 1e-9) << c.name << " %K bar " << i;
            EXPECT_NEAR(out[i][slow_stochastic::kD], c.d[i], 1e-9) << c.name << " %D bar " << i;
        }
        EXPECT_EQ(out[1][slow_stochastic::kNumerator], 3.0);
        EXPECT_EQ(out[1][slow_stochastic::kDenominator], 4.0);
    }
}

TEST(SlowStochastic, FlatRangeAndUnitSmoothing) {
    IndicatorEngine e;
    SignalSlots s;
    // A flat window gives numerator and denominator 0 and a raw value of 0.
    GroupSeries<4> flat;
    e.ComputeSlowStochastic(Closes({5, 5, 5}), flat, {.period = 3, .kSmoothing = 1, .dPeriod = 1}, s);
    for (const auto& v : flat) {
        EXPECT_EQ(v[slow_stochastic::kNumerator], 0.0);
        EXPECT_EQ(v[slow_stochastic::kDenominator], 0.0);
        EXPECT_EQ(v[slow_stochastic::kK], 0.0);
    }
    // Smoothing 1 (and 0, held at 1) gives the raw value in both calculations;
    // %D period 1 gives %D = %K.
    const VectorBarSource bars = HighLowClose({{10, 8, 9}, {12, 8, 11}, {12, 9, 10}, {13, 10, 13}});
    const double raw[] = {50, 75, 50, 100};
    for (int calc : {0, 1})
        for (int smoothing : {1, 0}) {
            GroupSeries<4> out;
            e.ComputeSlowStochastic(bars, out, {.period = 2, .kSmoothing = smoothing, .dPeriod = 1, .calculation = calc}, s);
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_DOUBLE_EQ(out[i][slow_stochastic::kK], raw[i]) << calc << "/" << smoothing << " " << i;
                EXPECT_DOUBLE_EQ(out[i][slow_stochastic::kD], raw[i]) << calc << "/" << smoothing << " " << i;
            }
        }
}

// With %K smoothing 1 and exponential %D period 2, two bars with raw values r0
// then r1 start with %K = %D = r0, so the two lines cross exactly at height r0.
TEST(SlowStochastic, CrossingLevelAgainstTheThresholds) {
    struct Case {
        std::string name;
        double r0, r1, upper, lower;
        int want;
    } cases[] = {
        {"up cross below lower", 20, 60, 80, 20.5, +1},
        {"up cross exactly at lower", 20, 60, 80, 20, 0},
        {"up cross above lower", 20, 60, 80, 19.5, 0},
        {"down cross above upper", 80, 40, 79.5, 20, -1},
        {"down cross exactly at upper", 80, 40, 80, 20, 0},
    };
    IndicatorEngine e;
    for (const Case& c : cases) {
        // Period 1 with low 0 and high 10: raw = close x 10.
        const VectorBarSource bars = HighLowClose({{10, 0, c.r0 / 10}, {10, 0, c.r1 / 10}});
        GroupSeries<4> out;
        SignalSlots s;
        e.ComputeSlowStochastic(bars, out, {.period = 1, .kSmoothing = 1, .dPeriod = 2, .upper = c.upper, .lower = c.lower},
                                s);
        EXPECT_EQ(SignalAt(s, 1, signal_bit::kSlowStochastic), c.want) << c.name;
        EXPECT_EQ(SignalAt(s, 0, signal_bit::kSlowStochastic), 0) << c.name;
        // Signals off: the bit is only cleared.
        SignalSlots off;
        GroupSeries<4> out2;
        e.ComputeSlowStochastic(bars, out2,
                                {.period = 1, .kSmoothing = 1, .dPeriod = 2, .upper = c.upper, .lower = c.lower,
                                 .signal = {.signalsSwitch = 0}},
                                off);
        EXPECT_EQ(SignalAt(off, 1, signal_bit::kSlowStochastic), 0) << c.name;
    }
}

// The simple %K sums each window's numerators and denominators from its
// oldest bar on; a window that reaches before bar 0 counts the bar's own
// values once for each bar before it (one product, whatever the window's
// length), then the bars since bar 0 from bar 0. The order its stored values
// are pinned to, so they are compared to the bit, with the numerator and
// denominator each bar stores.
TEST(SlowStochastic, SimpleKSumsEachWindowFromItsOldestBar) {
    struct Case {
        std::string name;
        int period, smoothing;
        bool complement;
    } cases[] = {
        {"smoothing 1", 5, 1, false},
        {"smoothing 3", 14, 3, false},
        {"smoothing longer than the first bars, complement", 4, 12, true},
    };
    // Every third bar a billion times the others, so that the order of the
    // sums shows in their rounding.
    std::vector<BarValues> raw = test::RandomBars(300, 7);
    for (std::size_t i = 0; i < raw.size(); i += 3)
        for (float* v : {&raw[i].open, &raw[i].high, &raw[i].low, &raw[i].close}) *v *= 1e9f;
    const VectorBarSource bars(raw);
    const long count = static_cast<long>(raw.size());
    for (const Case& c : cases) {
        IndicatorEngine e;
        GroupSeries<4> out;
        SignalSlots s;
        e.ComputeSlowStochastic(bars, out,
                                {.period = c.period, .kSmoothing = c.smoothing, .dPeriod = 3, .calculation = 1,
                                 .complement = c.complement},
                                s);
        ASSERT_EQ(out.size(), raw.size()) << c.name;
        std::vector<double> numerators(raw.size()), denominators(raw.size());
        for (long i = 0; i < count; ++i) {
            double highest = raw[i].high, lowest = raw[i].low;
            for (long j = std::max(i - c.period + 1, 0L); j < i; ++j) {
                highest = std::max(highest, static_cast<double>(raw[j].high));
                lowest = std::min(lowest, static_cast<double>(raw[j].low));
            }
            if (highest != lowest) {
                numerators[i] = raw[i].close - lowest;
                denominators[i] = highest - lowest;
            }
            // A window that reaches before bar 0: this bar's own values once
            // for each bar before it, then the bars since bar 0 summed from
            // bar 0; else the window from its oldest bar.
            double numerator = 0.0, denominator = 0.0;
            if (i < c.smoothing) {
                const long before = c.smoothing - 1 - i;
                double sinceN = 0.0, sinceD = 0.0;
                for (long j = 0; j < i; ++j) sinceN += numerators[j], sinceD += denominators[j];
                numerator = (before > 0 ? double(before) * numerators[i] : 0.0) + sinceN + numerators[i];
                denominator = (before > 0 ? double(before) * denominators[i] : 0.0) + sinceD + denominators[i];
            } else {
                for (long j = i - c.smoothing + 1; j <= i; ++j) {
                    numerator += numerators[j];
                    denominator += denominators[j];
                }
            }
            double k = numerator / (denominator == 0.0 ? 1.0 : denominator) * 100.0;
            if (c.complement) k = 100.0 - k;
            EXPECT_TRUE(test::SameBitsOrNaN(out[i][slow_stochastic::kK], k))
                << c.name << " bar " << i << ": want " << k << ", got " << out[i][slow_stochastic::kK];
            EXPECT_EQ(out[i][slow_stochastic::kNumerator], numerators[i]) << c.name << " bar " << i;
            EXPECT_EQ(out[i][slow_stochastic::kDenominator], denominators[i]) << c.name << " bar " << i;
            if (HasFailure()) return;
        }
    }
}

/// The slow stochastic of bars worked plainly, a bar at a time: each window's
/// extremes scanned from its oldest bar, %K and %D and the crossing verdicts
/// in their pinned order. Returns the rows; verdicts[i] is bar i's signal.
std::vector<std::array<double, 4>> PlainSlowStochastic(const std::vector<BarValues>& bars,
                                                       const SlowStochasticOptions& o, std::vector<int>& verdicts) {
    const long count = static_cast<long>(bars.size());
    const long n = std::max(o.period, 1), k = std::max(o.kSmoothing, 1), d = std::max(o.dPeriod, 1);
    const double kd = static_cast<double>(k), dd = static_cast<double>(d);
    std::vector<std::array<double, 4>> rows(bars.size());
    verdicts.assign(bars.size(), 0);
    for (long i = 0; i < count; ++i) {
        double highest = bars[i].high, lowest = bars[i].low;
        for (long j = std::max(i - n + 1, 0L); j < i; ++j) {
            highest = std::max(highest, static_cast<double>(bars[j].high));
            lowest = std::min(lowest, static_cast<double>(bars[j].low));
        }
        const bool spread = highest != lowest;
        const double numerator = spread ? bars[i].close - lowest : 0.0;
        const double denominator = spread ? highest - lowest : 0.0;
        rows[i][slow_stochastic::kNumerator] = numerator;
        rows[i][slow_stochastic::kDenominator] = denominator;
        const double previousK = i > 0 ? rows[i - 1][slow_stochastic::kK] : 0.0;
        const double previousD = i > 0 ? rows[i - 1][slow_stochastic::kD] : 0.0;
        double pK, pD;
        if (o.calculation == 0) {
            double raw = numerator / (denominator == 0.0 ? 1.0 : denominator) * 100.0;
            if (o.complement) raw = 100.0 - raw;
            pK = k < 2 ? raw : ((kd - 1.0) * previousK + raw) / kd;
            pD = d < 2 ? pK : ((dd - 1.0) * (i == 0 ? pK : previousD) + pK) / dd;
        } else {
            // Windows that reach before bar 0 count this bar's own values
            // once for each bar before it, then the bars since bar 0.
            double num = 0.0, den = 0.0;
            if (i < k) {
                const double before = static_cast<double>(k - 1 - i);
                double sinceN = 0.0, sinceD = 0.0;
                for (long j = 0; j < i; ++j) {
                    sinceN += rows[j][slow_stochastic::kNumerator];
                    sinceD += rows[j][slow_stochastic::kDenominator];
                }
                num = (before > 0 ? before * numerator : 0.0) + sinceN;
                den = (before > 0 ? before * denominator : 0.0) + sinceD;
            } else {
                for (long j = i - k + 1; j < i; ++j) {
                    num += rows[j][slow_stochastic::kNumerator];
                    den += rows[j][slow_stochastic::kDenominator];
                }
            }
            num += numerator;
            den += denominator;
            pK = num / (den == 0.0 ? 1.0 : den) * 100.0;
            if (o.complement) pK = 100.0 - pK;
            if (i < d) {
                double since = 0.0;
                for (long j = 0; j < i; ++j) since += rows[j][slow_stochastic::kK];
                const long before = d - 1 - i;
                pD = ((before > 0 ? static_cast<double>(before) * pK : 0.0) + since + pK) / dd;
            } else if (i == d) {
                double sum = 0.0;
                for (long j = 1; j < i; ++j) sum += rows[j][slow_stochastic::kK];
                pD = (sum + pK) / dd;
            } else {
                pD = (dd * previousD - rows[i - d][slow_stochastic::kK] + pK) / dd;
            }
        }
        rows[i][slow_stochastic::kK] = pK;
        rows[i][slow_stochastic::kD] = pD;
        if (i == 0 || o.signal.signalsSwitch <= 0) continue;
        const bool up = previousD >= previousK && pK > pD;
        if (!up && !(previousK >= previousD && pD > pK)) continue;
        const double level = pD + (pK - pD) * (previousD - pD) / ((pK - pD) - (previousK - previousD));
        if (up && level < o.lower) verdicts[i] = 1;
        if (!up && level > o.upper) verdicts[i] = -1;
    }
    return rows;
}

// The routine works the bars a stretch at a time (the window extremes, the
// %K and %D chains, then the verdicts of the stretch's crossings): its rows
// and signals are those of the plain bar-by-bar reference to the bit, over
// series several stretches long, across NaN, -0 and infinite prices, flat
// runs, short series and period 1, computed at once and appended in chunks
// over slots holding stale flags.
TEST(SlowStochastic, StretchesGiveThePlainValuesAndSignalsToTheBit) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string name;
        std::size_t bars;
        SlowStochasticOptions options;
        // Bar, price set as its high, low and close (a NaN or an infinity
        // holds the lines at NaN from there on, so they come late).
        std::vector<std::pair<std::size_t, double>> oddPrices;
        std::vector<std::size_t> chunks;                        // bars fed by each computation (the rest at the end)
    } cases[] = {
        {"exponential, several stretches", 5000, {}, {}, {}},
        {"exponential, appended across stretch ends", 5000, {.upper = 60, .lower = 40}, {}, {1, 1023, 1025, 2047, 3500}},
        {"simple, appended", 4000, {.period = 9, .kSmoothing = 4, .dPeriod = 5, .calculation = 1, .upper = 70, .lower = 30},
         {}, {700, 1024, 1030, 2100}},
        {"long period: stretches of 8 periods", 6000, {.period = 300, .kSmoothing = 2, .dPeriod = 2}, {}, {2399, 2401, 4805}},
        {"period 1, unit %K smoothing, complement", 3000,
         {.period = 1, .kSmoothing = 1, .dPeriod = 2, .upper = 55, .lower = 45, .complement = true}, {}, {1500}},
        {"NaN, -0 and infinities", 3000, {.period = 5, .upper = 60, .lower = 40},
         {{1100, -0.0}, {1101, 0.0}, {1102, -0.0}, {2048, -0.0}, {2600, inf}, {2700, -inf}, {2950, nan}},
         {1030, 2048}},
        {"simple with NaN and -0", 3000, {.period = 4, .kSmoothing = 3, .calculation = 1, .upper = 60, .lower = 40},
         {{1023, -0.0}, {1024, 0.0}, {1025, -0.0}, {2500, inf}, {2900, nan}}, {1024}},
        {"period 64 (the longest of the short windows), three bars appended", 3000,
         {.period = 64, .upper = 60, .lower = 40}, {{1500, -0.0}, {1501, 0.0}, {2000, nan}}, {2997}},
        {"period 65, one bar appended", 3000, {.period = 65, .upper = 60, .lower = 40}, {{1200, -0.0}}, {2999}},
        {"short series", 7, {.period = 14, .upper = 60, .lower = 40}, {}, {2, 3}},
        {"one bar", 1, {}, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<BarValues> raw = test::RandomBars(c.bars, 11);
        for (const auto& [bar, price] : c.oddPrices)
            raw[bar].high = raw[bar].low = raw[bar].close = static_cast<float>(price);
        std::vector<int> want;
        const auto rows = PlainSlowStochastic(raw, c.options, want);
        GroupSeries<4> out;
        SignalSlots s(raw.size());
        // Stale flags of both kinds, to be cleared where no signal stands.
        for (std::size_t i = 0; i < raw.size(); i += 5)
            (i % 2 ? s[i].SetBuy(signal_bit::kSlowStochastic, 0, 0) : s[i].SetSell(signal_bit::kSlowStochastic, 0, 0));
        IndicatorEngine e;
        for (std::size_t fed : c.chunks)
            e.ComputeSlowStochastic(VectorBarSource(std::vector<BarValues>(raw.begin(), raw.begin() + fed)), out,
                                    c.options, s);
        e.ComputeSlowStochastic(VectorBarSource(raw), out, c.options, s);
        ASSERT_EQ(out.size(), raw.size()) << c.name;
        int signalled = 0;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            for (std::size_t col = 0; col < 4; ++col)
                EXPECT_TRUE(test::SameBitsOrNaN(out[i][col], rows[i][col]))
                    << c.name << " bar " << i << " column " << col << " (high " << raw[i].high << ", low "
                    << raw[i].low << ", close " << raw[i].close << "): want " << rows[i][col] << ", got "
                    << out[i][col];
            EXPECT_EQ(test::SignalAt(s, i, signal_bit::kSlowStochastic), want[i])
                << c.name << " bar " << i << ": %K " << rows[i][0] << ", %D " << rows[i][1];
            signalled += want[i] != 0;
            if (HasFailure()) return;
        }
        if (raw.size() > 1000) EXPECT_GT(signalled, 20) << c.name << ": the bars give signals";
    }
}

TEST(TRIX, ConstantCloseGivesZeroAndAveragesEqualTheClose) {
    IndicatorEngine e;
    GroupSeries<5> out;
    SignalSlots s;
    e.ComputeTRIX(Closes({42.5, 42.5, 42.5, 42.5, 42.5}), out, {.period = 15, .signalPeriod = 9}, s);
    ASSERT_EQ(out.size(), 5u);
    for (const auto& v : out) {
        EXPECT_EQ(v[trix::kTRIX], 0.0);
        EXPECT_EQ(v[trix::kSignal], 0.0);
        EXPECT_EQ(v[trix::kE1], 42.5);
        EXPECT_EQ(v[trix::kE2], 42.5);
        EXPECT_EQ(v[trix::kE3], 42.5);
    }
    GroupSeries<5> none;
    e.ComputeTRIX(Closes({}), none, {.period = 15, .signalPeriod = 9}, s);
    EXPECT_TRUE(none.empty());
}

// Period 1 makes every average the close itself, so TRIX(i) = (c(i) - c(i-1)) / c(i)
// x 100: divided by this bar's value. Signal period 3 gives factor 1/2.
//   closes 100, 90, 80, 79: TRIX 0, -11.111, -12.5, -1.2658
//                           signal 0, -5.5556, -9.0278, -5.1468
//   bar 1: the signal stays above TRIX (a sell crossing at zero height, so
//   style 0 ignores it); bar 3: TRIX rises above the signal below zero (a buy
//   in both styles).
//   closes 100, 110, 130: TRIX 0, 9.0909, 15.385; signal 0, 4.5455, 9.9650:
//   an upward crossing above zero at bar 1, a buy for style 1 only.
TEST(TRIX, HandWorkedValuesAndSignalStyles) {
    struct Case {
        std::string name;
        std::vector<double> closes;
        int style;
        std::vector<double> trix, signal;
        std::vector<int> signals;
    } cases[] = {
        {"falling, style 0", {100, 90, 80, 79}, 0, {0, -100.0 / 9, -12.5, -100.0 / 79},
         {0, -50.0 / 9, -9.027778, -5.146800}, {0, 0, 0, +1}},
        {"falling, style 1", {100, 90, 80, 79}, 1, {0, -100.0 / 9, -12.5, -100.0 / 79},
         {0, -50.0 / 9, -9.027778, -5.146800}, {0, -1, 0, +1}},
        {"rising, style 0", {100, 110, 130}, 0, {0, 100.0 / 11, 2000.0 / 130}, {0, 50.0 / 11, 9.965035}, {0, 0, 0}},
        {"rising, style 1", {100, 110, 130}, 1, {0, 100.0 / 11, 2000.0 / 130}, {0, 50.0 / 11, 9.965035}, {0, +1, 0}},
    };
    IndicatorEngine e;
    for (const Case& c : cases) {
        VectorBarSource bars(Closes({}));
        for (double v : c.closes) bars.Append(BarValues{0, float(v), float(v), float(v), float(v), 0, 0});
        GroupSeries<5> out;
        SignalSlots s;
        e.ComputeTRIX(bars, out, {.period = 1, .signalPeriod = 3, .style = c.style}, s);
        ASSERT_EQ(out.size(), c.closes.size()) << c.name;
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i][trix::kTRIX], c.trix[i], 1e-9) << c.name << " bar " << i;
            EXPECT_NEAR(out[i][trix::kSignal], c.signal[i], 1e-5) << c.name << " bar " << i;
            EXPECT_EQ(SignalAt(s, i, signal_bit::kTRIX), c.signals[i]) << c.name << " bar " << i;
        }
        // Negated: TRIX changes sign.
        GroupSeries<5> negated;
        SignalSlots s2;
        e.ComputeTRIX(bars, negated, {.period = 1, .signalPeriod = 3, .style = c.style, .negate = true}, s2);
        EXPECT_NEAR(negated[1][trix::kTRIX], -c.trix[1], 1e-9) << c.name;
    }
}

// Periods given as 3, 1, 2 are used as short 1, middle 2, long 3.
//   bars (high, low, close): (10, 8, 9), (11, 9, 10), (10, 7, 8)
//   true ranges 2, 2, 3; buying pressures 1, 1, 1
//   bar 0: every term 1/2 -> (4 + 2 + 1) / 7 / 2 = 50
//   bar 1: every term 2/4 -> 50
//   bar 2: 1/3 x 4/7 + 2/5 x 2/7 + 3/7 x 1/7 = 269/735 -> 36.5986
TEST(UltimateOscillator, HandWorkedBarsAndSignals) {
    const VectorBarSource bars = HighLowClose({{10, 8, 9}, {11, 9, 10}, {10, 7, 8}});
    IndicatorEngine e;
    struct Case {
        std::string name;
        bool complement;
        double upper, lower;
        std::vector<double> want;
        std::vector<int> signals;
    } cases[] = {
        {"plain, sell through 50", false, 50, 10, {50, 50, 26900.0 / 735}, {0, 0, -1}},
        {"plain, no threshold crossed", false, 60, 10, {50, 50, 26900.0 / 735}, {0, 0, 0}},
        {"complement, buy through 60", true, 90, 60, {50, 50, 100 - 26900.0 / 735}, {0, 0, +1}},
    };
    for (const Case& c : cases) {
        Series out, tr;
        SignalSlots s;
        e.ComputeUltimateOscillator(
            bars, out,
            {.period1 = 3, .period2 = 1, .period3 = 2, .upper = c.upper, .lower = c.lower, .complement = c.complement},
            s, tr);
        ASSERT_EQ(out.size(), 3u) << c.name;
        EXPECT_EQ(tr, (Series{2, 2, 3})) << c.name;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(out[i], c.want[i], 1e-9) << c.name << " bar " << i;
            EXPECT_EQ(SignalAt(s, i, signal_bit::kUltimateOscillator), c.signals[i]) << c.name << " bar " << i;
        }
    }
}

// The short term with a zero true-range sum counts 0, like the other terms:
// bar 1 sits at the previous close with high = low, so over one bar the true
// range is 0; over two bars BP 2 + 0 and TR 4 + 0.
//   (0 + 2/4 x 2/7 + 2/4 x 1/7) x 100 = 21.4286
TEST(UltimateOscillator, ZeroShortTrueRangeGivesAZeroShortTerm) {
    const VectorBarSource bars = HighLowClose({{12, 8, 10}, {10, 10, 10}});
    IndicatorEngine e;
    Series out, tr;
    SignalSlots s;
    e.ComputeUltimateOscillator(bars, out, {.period1 = 1, .period2 = 2, .period3 = 3, .upper = 70, .lower = 30}, s, tr);
    EXPECT_NEAR(out[1], 300.0 / 14, 1e-9);
    EXPECT_TRUE(std::isfinite(out[1]));
    // Every true range 0: the oscillator is 0 (100 with the complement).
    Series flat, flatTr, flatC, flatCTr;
    e.ComputeUltimateOscillator(Closes({3, 3, 3}), flat,
                                {.period1 = 7, .period2 = 14, .period3 = 28, .upper = 70, .lower = 30}, s, flatTr);
    e.ComputeUltimateOscillator(
        Closes({3, 3, 3}), flatC,
        {.period1 = 7, .period2 = 14, .period3 = 28, .upper = 70, .lower = 30, .complement = true}, s, flatCTr);
    EXPECT_EQ(flat, (Series{0, 0, 0}));
    EXPECT_EQ(flatC, (Series{100, 100, 100}));
}

TEST(UltimateOscillator, PeriodsAreSortedAndBounded) {
    const VectorBarSource bars(test::RandomBars(80));
    IndicatorEngine e;
    SignalSlots s;
    auto run = [&](int a, int b, int c) {
        Series out, tr;
        e.ComputeUltimateOscillator(bars, out, {.period1 = a, .period2 = b, .period3 = c, .upper = 70, .lower = 30}, s,
                                    tr);
        return out;
    };
    EXPECT_EQ(run(14, 14, 7), run(7, 14, 14));
    EXPECT_NE(run(14, 14, 7), run(14, 7, 7));
    EXPECT_EQ(run(0, -5, 3), run(1, 1, 3));
    for (double v : run(7, 14, 28)) {
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 100.0);
    }
}

// Bars far larger than the rest pass through the windows: once they have left,
// each value is that of window sums taken afresh (a running sum that kept
// them would be off by their rounding, about 1e-4 of these sums). Bars are
// computed in one go and again with the burst's last bar arriving alone.
// The longer series are worked a stretch of bars at a time (the windows'
// reach carried from one stretch to the next, also after the late append).
TEST(UltimateOscillator, HugeBarsLeaveNoResidueOnceOutOfTheWindows) {
    struct Case {
        std::string name;
        std::size_t bars, burstFrom, burstBars;
        int periods[3];
    } cases[] = {
        {"ten bars, 7/14/28", 400, 100, 10, {7, 14, 28}},
        {"one bar, 7/14/28", 400, 150, 1, {7, 14, 28}},
        {"forty bars, 2/3/5", 400, 60, 40, {5, 2, 3}},
        {"from bar 0, 4/9/30", 400, 0, 20, {30, 4, 9}},
        {"3000 bars, 7/14/28", 3000, 50, 5, {7, 14, 28}},
        {"3000 bars, 300/5/60", 3000, 40, 3, {300, 5, 60}},
        {"2600 bars, appended late, 9/4/30", 2600, 2000, 10, {30, 4, 9}},
    };
    for (const Case& c : cases) {
        std::vector<BarValues> raw = test::RandomBars(c.bars, 31);
        for (std::size_t i = c.burstFrom; i < c.burstFrom + c.burstBars; ++i)
            for (float* v : {&raw[i].open, &raw[i].high, &raw[i].low, &raw[i].close}) *v *= 1e12f;
        const UltimateOptions options{.period1 = c.periods[0], .period2 = c.periods[1], .period3 = c.periods[2],
                                      .upper = 70, .lower = 30};
        const int longest = std::max({c.periods[0], c.periods[1], c.periods[2]});
        // The oscillator from sums taken afresh over each window.
        auto afresh = [&](std::size_t i) {
            double total = 0.0;
            const double weights[3] = {4.0, 2.0, 1.0};
            int sorted[3] = {c.periods[0], c.periods[1], c.periods[2]};
            std::sort(sorted, sorted + 3);
            for (int t = 0; t < 3; ++t) {
                double bp = 0.0, tr = 0.0;
                for (std::size_t j = i + 1 - static_cast<std::size_t>(sorted[t]); j <= i; ++j) {
                    const double high = raw[j].high, low = raw[j].low, close = raw[j].close;
                    const double pc = raw[j - 1].close;
                    bp += close - std::min(low, pc);
                    tr += std::max({high - low, std::fabs(high - pc), std::fabs(low - pc)});
                }
                total += tr == 0.0 ? 0.0 : bp / tr * weights[t] / 7.0;
            }
            return total * 100.0;
        };
        IndicatorEngine e;
        SignalSlots s;
        Series whole, wholeTr;
        e.ComputeUltimateOscillator(VectorBarSource(raw), whole, options, s, wholeTr);
        Series grown, grownTr;
        const std::size_t split = c.burstFrom + c.burstBars;
        e.ComputeUltimateOscillator(VectorBarSource({raw.begin(), raw.begin() + static_cast<long>(split)}), grown,
                                    options, s, grownTr);
        e.ComputeUltimateOscillator(VectorBarSource(raw), grown, options, s, grownTr);
        for (std::size_t i = split + static_cast<std::size_t>(longest); i < raw.size(); ++i) {
            const double want = afresh(i);
            EXPECT_NEAR(whole[i], want, 1e-9 * std::max(1.0, std::fabs(want))) << c.name << " bar " << i;
            EXPECT_NEAR(grown[i], want, 1e-9 * std::max(1.0, std::fabs(want))) << c.name << " bar " << i << " grown";
            if (HasFailure()) return;
        }
    }
}

// TRIX's averages and lines moved on bar by bar, plainly and (where the
// processor has them) with fused multiply-adds, against each bar worked
// alone: the same bits (any NaN for a NaN) for runs of every length up to 20
// (shorter and longer than the signal line's lag behind the averages), from
// a standing start and from averages already under way, with the sign turned
// or not, on prices of every size: tiny, past single precision's range,
// zero, negative, NaN and infinite.
TEST(TRIX, BarsMovedOnPlainlyAndFusedGiveTheSameBits) {
    using detail::TrixAverages;
    using detail::TrixFactors;
    auto factorsOf = [](int period, int signalPeriod, bool turned) {
        const float a = 2.0f / static_cast<float>(period + 1), s = 2.0f / static_cast<float>(signalPeriod + 1);
        return TrixFactors{static_cast<double>(a), static_cast<double>(1.0f - a), static_cast<double>(s),
                           static_cast<double>(1.0f - s), turned ? std::uint64_t{1} << 63 : 0};
    };
    std::mt19937 rng(3);
    auto prices = [&](double from, double step) { return test::RandomWalk(rng, from, step); };
    struct Case {
        std::string name;
        std::vector<double> closes;
        TrixAverages from;
        TrixFactors factors;
    };
    std::vector<Case> cases = {
        {"ordinary prices from a standing start", prices(350.0, 4.0), {350.0, 350.0, 350.0, 0.0}, factorsOf(15, 9, false)},
        {"ordinary prices under way, turned", prices(80.0, 1.5), {81.25, 82.5, 83.75, -0.125}, factorsOf(4, 3, true)},
        {"period 1 (nothing kept)", prices(20.0, 3.0), {20.0, 20.0, 20.0, 0.0}, factorsOf(1, 1, false)},
        {"tiny prices", prices(3e-41, 1e-41), {3e-41, 3e-41, 3e-41, 0.0}, factorsOf(5, 2, false)},
        {"prices past single precision", prices(3.3e38, 4e37), {3.3e38, 3.3e38, 3.3e38, 0.0}, factorsOf(3, 2, true)},
        {"negative prices through zero", prices(0.5, 2.0), {0.0, 0.0, 0.0, 0.0}, factorsOf(2, 5, false)},
    };
    {
        Case odd{"NaN, infinite and zero prices", test::WithOddPrices(prices(10.0, 1.0)), {10.0, 10.0, 10.0, 0.0}, factorsOf(3, 3, false)};
        cases.push_back(odd);
        // A first close whose weighted price plus the kept average (of the
        // other sign, the sum far smaller than either) lands on the midpoint of two
        // single-precision values only once the weighted price is rounded, as
        // it is here: added to the exact price instead (the other product
        // fused), the average rounds the other way.
        Case tie{"a sum on a midpoint of two single-precision values", prices(100.0, 2.0),
                 {-1000.0, -1000.0, -1000.0, 0.0}, factorsOf(4, 3, false)};
        const TrixFactors& f = tie.factors;
        const double kept = f.keep * -1000.0;
        auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
        bool found = false;
        for (int j = 0; j < 4096 && !found; ++j) {
            const double midpoint = 100.0 + (j + 0.5) * std::ldexp(1.0, -17);  // a single's step at 100 is 2^-17
            const double x = (midpoint - kept) / f.weight;
            const double weighted = f.weight * x;  // rounded on its own
            if (weighted + kept == midpoint && single(std::fma(f.weight, x, kept)) != single(midpoint)) {
                tie.closes[0] = x;
                found = true;
            }
        }
        ASSERT_TRUE(found) << "a close landing on a midpoint";
        cases.push_back(tie);
    }
    auto alone = [](const std::vector<double>& closes, std::size_t n, TrixAverages at, const TrixFactors& f) {
        std::vector<std::array<double, 5>> rows;
        // Each product rounded on its own, then the sum.
        auto step = [](double weight, double x, double keep, double previous) {
            const double weighted = weight * x, kept = keep * previous;
            return static_cast<double>(static_cast<float>(weighted + kept));
        };
        for (std::size_t k = 0; k < n; ++k) {
            const double before = at.e3;
            at.e1 = step(f.weight, closes[k], f.keep, at.e1);
            at.e2 = step(f.weight, at.e1, f.keep, at.e2);
            at.e3 = step(f.weight, at.e2, f.keep, at.e3);
            double t = at.e3 == 0.0 ? 0.0 : (at.e3 - before) / at.e3 * 100.0;
            if (f.turn != 0) t = -t;
            at.signal = step(f.signalWeight, t, f.signalKeep, at.signal);
            rows.push_back({t, at.signal, at.e1, at.e2, at.e3});
        }
        return rows;
    };
    const auto same = test::SameBitsOrNaN;
    const std::vector<bool> ways = test::PlainAndWider(detail::FusedMultiplyAdd());
    for (const Case& c : cases)
        for (bool fused : ways)
            for (std::size_t n = 1; n <= c.closes.size(); ++n) {
                const std::vector<std::array<double, 5>> want = alone(c.closes, n, c.from, c.factors);
                std::vector<std::array<double, 5>> rows(n + 1, {-1.0, -1.0, -1.0, -1.0, -1.0});
                std::vector<double> lineT(n + 1, -1.0), lineS(n + 1, -1.0);
                TrixAverages at = c.from;
                detail::TrixBars(c.closes.data(), rows.data(), lineT.data(), lineS.data(), n, c.factors, at, fused);
                const std::string way = c.name + (fused ? ", fused, " : ", plain, ") + std::to_string(n) + " bars";
                for (std::size_t k = 0; k < n; ++k) {
                    for (std::size_t j = 0; j < 5; ++j)
                        EXPECT_TRUE(same(rows[k][j], want[k][j]))
                            << way << ", bar " << k << " column " << j << ": want " << want[k][j] << ", got "
                            << rows[k][j];
                    EXPECT_TRUE(same(lineT[k], want[k][0]) && same(lineS[k], want[k][1])) << way << ", bar " << k;
                }
                EXPECT_EQ(rows[n][0], -1.0) << way << ": written past the last bar";
                EXPECT_EQ(lineS[n], -1.0) << way << ": written past the last bar";
                EXPECT_TRUE(same(at.e3, want[n - 1][4]) && same(at.signal, want[n - 1][1]))
                    << way << ": left where the last bar stands";
            }
}

// The oscillator's values from its window sums, two bars a division and
// (where the processor has it) four, against each bar worked alone: the same
// bits (any NaN for a NaN), for runs of every length up to eleven (whole
// fours, pairs and an odd bar left over), zero and NaN ranges in any lane,
// sums of very different sizes, infinities, and the complement.
TEST(UltimateOscillator, ValuesFromWindowSumsTwoAndFourBarsADivision) {
    using detail::UltimateSums;
    std::mt19937 rng(11);
    auto random = [&](double scale) {
        std::vector<UltimateSums> sums(11);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (UltimateSums& s : sums)
            for (detail::DoublePair* p : {&s.shortSums, &s.middleSums, &s.longSums}) {
                const double range = unit(rng) * scale;
                *p = detail::DoublePair{range * unit(rng), range};
            }
        return sums;
    };
    struct Case {
        std::string name;
        std::vector<UltimateSums> sums;
    };
    std::vector<Case> cases = {{"ordinary sums", random(50.0)}, {"tiny sums", random(1e-300)}};
    {
        Case zero{"zero ranges, one window a bar in turn", random(10.0)};
        for (std::size_t i = 0; i < zero.sums.size(); ++i) {
            detail::DoublePair& p = i % 3 == 0 ? zero.sums[i].shortSums
                                    : i % 3 == 1 ? zero.sums[i].middleSums
                                                 : zero.sums[i].longSums;
            p = detail::DoublePair{i % 2 == 0 ? 0.0 : 3.0, 0.0};
        }
        const detail::DoublePair none = {0.0, 0.0};
        zero.sums[5] = UltimateSums{none, none, none};
        cases.push_back(zero);
        Case huge{"sums of very different sizes", random(1.0)};
        for (std::size_t i = 0; i < huge.sums.size(); i += 2) {
            huge.sums[i].middleSums *= 1e300;
            huge.sums[i].longSums *= 1e-300;
        }
        cases.push_back(huge);
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        constexpr double inf = std::numeric_limits<double>::infinity();
        Case odd{"NaN and infinite sums", random(5.0)};
        odd.sums[0].shortSums = detail::DoublePair{nan, 2.0};
        odd.sums[3].middleSums = detail::DoublePair{1.0, nan};
        odd.sums[6].longSums = detail::DoublePair{inf, 2.0};
        odd.sums[8].shortSums = detail::DoublePair{inf, inf};
        odd.sums[9].middleSums = detail::DoublePair{-inf, 0.0};
        odd.sums[10].longSums = detail::DoublePair{1.0, inf};
        cases.push_back(odd);
    }
    auto alone = [](const UltimateSums& s, bool complement) {
        auto term = [](detail::DoublePair p, double scale) { return p[1] == 0.0 ? 0.0 : p[0] / p[1] * scale / 7.0; };
        const double ult = (term(s.shortSums, 4.0) + term(s.middleSums, 2.0) + term(s.longSums, 1.0)) * 100.0;
        return complement ? 100.0 - ult : ult;
    };
    const auto same = test::SameBitsOrNaN;
    const std::vector<bool> ways = test::PlainAndWider(detail::QuadDivisions());
    for (const Case& c : cases)
        for (bool complement : {false, true})
            for (bool quads : ways)
                for (std::size_t n = 1; n <= c.sums.size(); ++n) {
                    std::vector<double> values(n + 1, -1.0);
                    detail::UltimateValues(c.sums.data(), n, complement, values.data(), quads);
                    for (std::size_t i = 0; i < n; ++i) {
                        const double want = alone(c.sums[i], complement);
                        EXPECT_TRUE(same(values[i], want))
                            << c.name << (complement ? ", complement" : "") << (quads ? ", four" : ", two")
                            << " a division, " << n << " bars, bar " << i << ": want " << want << ", got "
                            << values[i];
                    }
                    EXPECT_EQ(values[n], -1.0) << c.name << ": written past " << n << " bars";
                }
}

// Each crossing of a level flags its bar (a buy rising through the lower
// level, a sell falling through the upper one) and no other bar, read from
// the values; flags held from before are cleared, another study's flags in
// the same slots kept, and slots shorter than the bars grow to the last
// crossing.
TEST(UltimateOscillator, LevelCrossingsFlagTheirBarsAndClearStaleFlags) {
    const VectorBarSource bars(test::RandomBars(700, 23));
    constexpr std::uint32_t kBit = signal_bit::kUltimateOscillator, kOther = signal_bit::kTRIX;
    struct Case {
        std::string name;
        std::size_t slots;  // bars the slots hold before
        bool stale;         // flags at every bar before, and another study's at every third
    } cases[] = {
        {"empty slots", 0, false},
        {"stale flags", 700, true},
        {"stale flags, fewer slots than bars", 150, true},
    };
    for (const Case& c : cases) {
        SignalSlots s(c.slots);
        if (c.stale)
            for (std::size_t i = 0; i < c.slots; ++i) {
                (i % 2 == 0 ? s[i].SetBuy(kBit, 0, 0) : s[i].SetSell(kBit, 0, 0));
                if (i % 3 == 0) s[i].SetBuy(kOther, 0, 0);
            }
        Series out, tr;
        IndicatorEngine().ComputeUltimateOscillator(
            bars, out, {.period1 = 2, .period2 = 3, .period3 = 5, .upper = 60, .lower = 40}, s, tr);
        std::size_t last = 0;
        int buys = 0, sells = 0;
        for (std::size_t i = 1; i < out.size(); ++i) {
            const int want = out[i - 1] <= 40 && 40 < out[i] ? 1 : out[i] < 60 && 60 <= out[i - 1] ? -1 : 0;
            if (want != 0) last = i;
            buys += want > 0;
            sells += want < 0;
            EXPECT_EQ(SignalAt(s, i, kBit), want) << c.name << " bar " << i << ": " << out[i - 1] << " to " << out[i];
            EXPECT_EQ(SignalAt(s, i, kOther), c.stale && i < c.slots && i % 3 == 0 ? 1 : 0) << c.name << " bar " << i;
        }
        EXPECT_EQ(SignalAt(s, 0, kBit), 0) << c.name;
        EXPECT_GT(buys, 10) << c.name;
        EXPECT_GT(sells, 10) << c.name;
        EXPECT_EQ(s.size(), std::max(c.slots, last + 1)) << c.name;
    }
}

// Signals switched off clear the routine's own flags from an earlier run and
// leave another study's flags in the same slots as they were.
TEST(SlowOscillatorSignals, SwitchedOffClearOnlyTheRoutinesOwnFlags) {
    const VectorBarSource bars(test::RandomBars(600, 5));
    constexpr std::uint32_t kOther = signal_bit::kSlowStochastic;
    struct Case {
        std::string name;
        std::uint32_t bit;
        void (*run)(const VectorBarSource&, SignalSlots&, int signalsSwitch);
    } cases[] = {
        {"TRIX", signal_bit::kTRIX,
         [](const VectorBarSource& b, SignalSlots& s, int on) {
             GroupSeries<5> out;
             IndicatorEngine().ComputeTRIX(b, out, {.period = 3, .signalPeriod = 2, .signal = {.signalsSwitch = on}},
                                           s);
         }},
        {"Ultimate Oscillator", signal_bit::kUltimateOscillator,
         [](const VectorBarSource& b, SignalSlots& s, int on) {
             Series out, tr;
             IndicatorEngine().ComputeUltimateOscillator(
                 b, out,
                 {.period1 = 2, .period2 = 3, .period3 = 5, .upper = 60, .lower = 40, .signal = {.signalsSwitch = on}},
                 s, tr);
         }},
    };
    for (const Case& c : cases) {
        SignalSlots s(bars.Count());
        for (std::size_t i = 0; i < bars.Count(); i += 3) s[i].SetBuy(kOther, 0, 0);
        c.run(bars, s, 1);
        int flagged = 0;
        for (std::size_t i = 0; i < bars.Count(); ++i) flagged += SignalAt(s, i, c.bit) != 0;
        ASSERT_GT(flagged, 10) << c.name << ": the bars give signals to clear";
        c.run(bars, s, 0);
        for (std::size_t i = 0; i < bars.Count(); ++i) {
            EXPECT_EQ(SignalAt(s, i, c.bit), 0) << c.name << " bar " << i;
            EXPECT_EQ(SignalAt(s, i, kOther), i % 3 == 0 ? 1 : 0) << c.name << " bar " << i;
        }
    }
}

TEST(TrueRangeSeries, SpreadBarsGiveTheDistanceBetweenCloses) {
    IndicatorEngine e;
    e.Bind(true);
    Series tr;
    e.ComputeTrueRange(HighLowClose({{5, -3, 1.5}, {9, -9, -2.0}, {4, 0, 0.5}}), tr);
    EXPECT_EQ(tr, (Series{0.0, 3.5, 2.5}));
    e.Bind(false);
    Series full;
    e.ComputeTrueRange(HighLowClose({{5, -3, 1.5}, {9, -9, -2.0}, {4, 0, 0.5}}), full);
    EXPECT_EQ(full, (Series{8.0, 18.0, 6.0}));  // bar 2: |4 - (-2)|
}

}  // namespace
}  // namespace orva::indicators
