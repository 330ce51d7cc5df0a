// RSI, stochastic RSI and rate of change.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "indicators/IndicatorEngine.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

using test::Closes;

TEST(RSI, UnchangedClosesGiveOneUnderEverySmoothing) {
    IndicatorEngine e;
    for (int smoothing : {0, 1, 2, 7}) {
        GroupSeries<5> out;
        e.ComputeRSI(Closes({3, 3, 3, 3}), out, {.period = 14, .smoothing = smoothing, .upper = 70, .lower = 30},
                     nullptr);
        for (const auto& g : out) EXPECT_EQ(g[rsi::kRSI], 1.0) << smoothing;
    }
}

TEST(RSI, SimpleSmoothingDividesByTheFullPeriod) {
    IndicatorEngine e;
    GroupSeries<5> out;
    e.ComputeRSI(Closes({10, 11, 10.5, 12}), out, {.period = 14, .smoothing = 1, .upper = 70, .lower = 30}, nullptr);
    EXPECT_EQ(out[3][rsi::kAverageGain], double(float((1.0 + 1.5) / 14)));
    EXPECT_EQ(out[3][rsi::kAverageLoss], double(float(0.5 / 14)));
    EXPECT_DOUBLE_EQ(out[3][rsi::kRSI], out[3][3] / (out[3][3] + out[3][4]));
}

TEST(RSI, WildersSmoothingHandWorked) {
    IndicatorEngine e;
    GroupSeries<5> out;
    // Period 2: G = G + (gain - G) / 2. Gains 0, 2, 0; losses 0, 0, 1.
    e.ComputeRSI(Closes({10, 12, 11}), out, {.period = 2, .smoothing = 2, .upper = 70, .lower = 30}, nullptr);
    EXPECT_EQ(out[1][rsi::kAverageGain], 1.0);
    EXPECT_EQ(out[2][rsi::kAverageGain], 0.5);
    EXPECT_EQ(out[2][rsi::kAverageLoss], 0.5);
    EXPECT_EQ(out[2][rsi::kRSI], 0.5);
    GroupSeries<5> complement;
    e.ComputeRSI(Closes({10, 12, 11, 11}), complement,
                 {.period = 2, .smoothing = 2, .upper = 70, .lower = 30, .complement = true}, nullptr);
    EXPECT_EQ(complement[1][rsi::kRSI], 0.0);  // RSI 1 complemented
}

TEST(RSI, ExponentialMatchesAnIndependentSinglePrecisionRecursion) {
    const std::vector<BarValues> bars = test::RandomBars(60);
    IndicatorEngine e;
    GroupSeries<5> out;
    SignalSlots s;
    e.ComputeRSI(VectorBarSource(bars), out, {.period = 14, .upper = 70, .lower = 30}, &s);
    const double a = 2.0 / 15;
    float G = 0, L = 0;
    for (std::size_t i = 1; i < bars.size(); ++i) {
        const double d = double(bars[i].close) - bars[i - 1].close;
        G = float((1 - a) * G + a * (d > 0 ? d : 0));
        L = float((1 - a) * L + a * (d > 0 ? 0 : -d));
        const double want = G + L == 0 ? 1.0 : double(G) / (double(G) + L);
        EXPECT_DOUBLE_EQ(out[i][rsi::kRSI], want) << i;
    }
}

// The RSI's values and flags against a reference worked bar by bar, to the
// bit: series of every length around the blocks the signals are handed over
// in, closes of zero, -0, NaN and infinity, period 1, each running smoothing,
// the complement, signals off, and the series computed whole and as appended
// in pieces. The slots start with flags of the RSI's own on every bar (which
// must go where no verdict is) and of another study's (which must stay).
TEST(RSI, ValuesAndFlagsMatchABarByBarReference) {
    struct Case {
        const char* name;
        std::vector<double> closes;
        RsiOptions options;
        std::vector<std::size_t> appendsAfter;  ///< the bar counts worked before the whole series
    };
    const double kNaN = std::numeric_limits<double>::quiet_NaN(), kInf = std::numeric_limits<double>::infinity();
    // The closes of a random walk of n bars, the one at bar `at` (if given) replaced by v.
    auto walk = [](std::size_t n, std::uint32_t seed, std::size_t at = SIZE_MAX, double v = 0.0) {
        std::vector<double> closes;
        for (const BarValues& b : test::RandomBars(n, seed)) closes.push_back(closes.size() == at ? v : b.close);
        return closes;
    };
    // Near levels and a short period, so that the long series cross them often.
    const RsiOptions busy{.period = 3, .upper = 55, .lower = 45};
    std::vector<double> zeros(70, 0.0);
    for (std::size_t i = 0; i < zeros.size(); i += 3) zeros[i] = -0.0;
    zeros[20] = 1.0;
    zeros[40] = -1.0;
    const std::vector<Case> cases = {
        {"one bar", {101.5}, busy, {}},
        {"two bars", {101.5, 99.0}, busy, {1}},
        {"three bars", {101.5, 99.0, 103.25}, busy, {2}},
        {"255 bars", walk(255, 1), busy, {}},
        {"256 bars", walk(256, 2), busy, {255}},
        {"257 bars", walk(257, 3), busy, {256}},
        {"1100 bars, the chart's levels", walk(1100, 4), {.period = 14}, {1, 300, 513, 1099}},
        {"1100 bars, Wilder's", walk(1100, 5), {.period = 3, .smoothing = 2, .upper = 55, .lower = 45}, {640}},
        {"1100 bars, complement", walk(1100, 6), {.period = 3, .upper = 55, .lower = 45, .complement = true}, {257}},
        {"1100 bars, line and kind",
         walk(1100, 7),
         {.period = 3, .upper = 55, .lower = 45, .signal = {.line = 1, .kind = 2}},
         {128}},
        {"period 1", walk(600, 8), {.period = 1, .upper = 55, .lower = 45}, {300}},
        {"zeros and -0", zeros, {.period = 2, .upper = 55, .lower = 45}, {35}},
        {"a NaN close", walk(600, 9, 400, kNaN), busy, {401}},
        {"an infinite close", walk(600, 10, 300, kInf), busy, {}},
        {"a -infinite close, Wilder's", walk(600, 11, 450, -kInf),
         {.period = 3, .smoothing = 2, .upper = 55, .lower = 45}, {450}},
        {"signals off", walk(600, 12), {.period = 3, .upper = 55, .lower = 45, .signal = {.signalsSwitch = 0}}, {200}},
    };
    constexpr std::uint32_t kOther = signal_bit::kROC;
    IndicatorEngine e;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RsiOptions& o = c.options;
        const int line = o.signal.line, kind = o.signal.kind;
        const std::size_t n = c.closes.size();
        // The reference: each bar's gain and loss, the single-precision
        // averages, the RSI, and its verdict against the levels.
        const double a = 2.0 / static_cast<double>(o.period + 1), nd = static_cast<double>(o.period);
        GroupSeries<5> want(n);
        std::vector<int> verdict(n, 0);
        float g = 0.0f, l = 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            const double close = static_cast<float>(c.closes[i]);
            const double d = i == 0 ? 0.0 : close - static_cast<double>(static_cast<float>(c.closes[i - 1]));
            const double gain = d > 0.0 ? d : 0.0, loss = d > 0.0 ? 0.0 : -d;
            if (i == 0) g = static_cast<float>(gain), l = static_cast<float>(loss);  // a loss of -0
            if (o.smoothing == 0) {
                g = static_cast<float>((1.0 - a) * g + a * gain);
                l = static_cast<float>((1.0 - a) * l + a * loss);
            } else {
                g = static_cast<float>(g + (gain - g) / nd);
                l = static_cast<float>(l + (loss - l) / nd);
            }
            const double sum = static_cast<double>(g) + static_cast<double>(l);
            double value = sum == 0.0 ? 1.0 : static_cast<double>(g) / sum;
            if (o.complement) value = 1.0 - value;
            want[i] = {value, gain, loss, static_cast<double>(g), static_cast<double>(l)};
            if (i == 0 || o.signal.signalsSwitch <= 0) continue;
            const double before = 100.0 * want[i - 1][rsi::kRSI], now = 100.0 * value;
            if (before <= o.lower && o.lower < now) verdict[i] = 1;
            else if (now < o.upper && o.upper <= before) verdict[i] = -1;
        }
        // The routine, over the series in its pieces and then whole.
        std::vector<BarValues> all = Closes(c.closes).Bars();
        GroupSeries<5> out;
        SignalSlots s(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (i % 2 == 0) s[i].SetBuy(signal_bit::kRSI | kOther, line, kind);
            else s[i].SetSell(signal_bit::kRSI | kOther, line, kind);
        }
        std::vector<std::size_t> ends = c.appendsAfter;
        ends.push_back(n);
        for (std::size_t end : ends)
            e.ComputeRSI(VectorBarSource(std::vector<BarValues>(all.begin(), all.begin() + end)), out, o, &s);
        ASSERT_EQ(out.size(), n);
        ASSERT_EQ(s.size(), n);
        int buys = 0, sells = 0;
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t k = 0; k < 5; ++k)
                ASSERT_TRUE(test::SameBitsOrNaN(out[i][k], want[i][k]))
                    << "bar " << i << " (close " << c.closes[i] << "), element " << k << ": expected " << want[i][k]
                    << ", got " << out[i][k];
            ASSERT_EQ(s[i].Test(signal_bit::kRSI, line, kind), verdict[i])
                << "bar " << i << ": RSI " << out[i - (i > 0)][rsi::kRSI] << " -> " << out[i][rsi::kRSI]
                << " against the levels " << o.lower << " and " << o.upper;
            ASSERT_EQ(s[i].Test(kOther, line, kind), i % 2 == 0 ? 1 : -1) << "bar " << i << ": the other study's flag";
            buys += verdict[i] > 0;
            sells += verdict[i] < 0;
        }
        if (n > 500 && o.signal.signalsSwitch > 0) {  // the long series signal both ways
            EXPECT_GT(buys, 0);
            EXPECT_GT(sells, 0);
        }
    }
}

TEST(StochasticRSI, RangeOfTheBarsBefore) {
    IndicatorEngine e;
    SignalSlots s;
    GroupSeries<5> rsiWork;
    Series one;
    const VectorBarSource bars(test::RandomBars(30));
    e.ComputeStochasticRSI(
        bars, one, {.stochasticPeriod = 1, .rsiPeriod = 5, .rsiSmoothing = 2, .upper = 70, .lower = 30}, s, rsiWork);
    for (std::size_t i = 1; i < one.size(); ++i)
        EXPECT_DOUBLE_EQ(one[i], (1000.0 - rsiWork[i][0]) / 1000.0) << i;  // an empty range: 1000 and 0

    // Rising closes then a fall: RSIs above every RSI before give 1, below every one 0.
    Series out;
    GroupSeries<5> w;
    e.ComputeStochasticRSI(Closes({10, 9, 10, 11, 12, 13, 9, 8}), out,
                           {.stochasticPeriod = 3, .rsiPeriod = 2, .rsiSmoothing = 2, .upper = 70, .lower = 30}, s, w);
    for (std::size_t i = 3; i < out.size(); ++i) {
        const double r = w[i][0], a = w[i - 1][0], b = w[i - 2][0];
        if (r > std::max(a, b)) { EXPECT_EQ(out[i], 1.0) << i; }
        if (r < std::min(a, b)) { EXPECT_EQ(out[i], 0.0) << i; }
    }
}

TEST(StochasticRSI, ARangeOfZeroWidthAtTheRSIKeepsThePreviousValue) {
    IndicatorEngine e;
    SignalSlots s;
    GroupSeries<5> w;
    Series out;
    // Unchanged closes: RSI 1 everywhere, so from bar n on the range is [1, 1].
    e.ComputeStochasticRSI(Closes({5, 5, 5, 5, 5}), out,
                           {.stochasticPeriod = 2, .rsiPeriod = 3, .upper = 70, .lower = 30}, s, w);
    EXPECT_EQ(out, (Series{1, 1, 1, 1, 1}));
}

// The stochastic RSI as it is defined, bar by bar: the place of the RSI within
// the lowest (from 1000 down) and highest (from 0 up) of the n - 1 RSI values
// before the bar, scanned from the oldest.
Series PlainStochasticRsi(const GroupSeries<5>& rsiValues, std::int64_t n, bool complement) {
    Series out(rsiValues.size());
    for (std::size_t i = 0; i < rsiValues.size(); ++i) {
        const double r = rsiValues[i][rsi::kRSI];
        if (static_cast<std::int64_t>(i) < n) {
            out[i] = complement ? 1.0 - r : r;
            continue;
        }
        double lowest = 1000.0, highest = 0.0;
        for (std::size_t j = i - static_cast<std::size_t>(n) + 1; j < i; ++j) {
            lowest = std::min(lowest, rsiValues[j][rsi::kRSI]);
            highest = std::max(highest, rsiValues[j][rsi::kRSI]);
        }
        const double width = highest - lowest;
        if (width == 0.0 && r == lowest) {
            out[i] = out[i - 1];
            continue;
        }
        const double v = std::clamp(width == 0.0 ? (r > lowest ? 1.0 : 0.0) : (r - lowest) / width, 0.0, 1.0);
        out[i] = complement ? 1.0 - v : v;
    }
    return out;
}

struct StochasticRsiCase {
    const char* name;
    std::vector<double> closes;
    std::vector<int> periods;
    int rsiSmoothing;
};

TEST(StochasticRSI, EqualsThePlainScanToTheBitOverTiesZerosAndGaps) {
    std::vector<double> walk;
    for (const BarValues& b : test::RandomBars(160)) walk.push_back(std::round(b.close));  // many equal RSIs
    std::vector<double> falls = walk;
    for (std::size_t i = 40; i < 70; ++i) falls[i] = falls[i - 1] - 1.0;  // RSI 0 for a stretch (simple smoothing)
    std::vector<double> gap = walk;
    gap[50] = std::nan("");  // NaN RSI values from there on under running averages, passed over by the scan
    std::vector<double> infinite = walk;
    infinite[90] = 1e39;  // beyond single precision: an infinite close, a NaN RSI for the bars it is in the window
    const std::vector<StochasticRsiCase> cases = {
        {"rounded random walk", walk, {1, 2, 3, 5, 14, 40}, 2},
        {"falling stretch, simple averages", falls, {2, 3, 14, 31}, 1},
        {"falling stretch, exponential averages", falls, {2, 4, 14}, 0},
        {"a missing close", gap, {3, 14}, 1},
        {"an infinite close", infinite, {3, 14}, 1},
        {"fewer bars than the period", {10, 11, 9}, {5, 14}, 2},
    };
    IndicatorEngine e;
    for (const StochasticRsiCase& c : cases) {
        std::vector<BarValues> bars;
        for (std::size_t i = 0; i < c.closes.size(); ++i) {
            const float f = static_cast<float>(c.closes[i]);
            bars.push_back(BarValues{20240102 + static_cast<std::int32_t>(i), f, f, f, f, 0.0f, 0.0f});
        }
        const VectorBarSource source(std::move(bars));
        for (int n : c.periods) {
            for (bool complement : {false, true}) {
                SignalSlots s;
                GroupSeries<5> rsiWork;
                Series out;
                e.ComputeStochasticRSI(source, out,
                                       {.stochasticPeriod = n, .rsiPeriod = 5, .rsiSmoothing = c.rsiSmoothing,
                                        .upper = 70, .lower = 30, .complement = complement},
                                       s, rsiWork);
                const Series plain = PlainStochasticRsi(rsiWork, n, complement);
                EXPECT_TRUE(std::equal(out.begin(), out.end(), plain.begin(), plain.end(), test::SameBitsOrNaN))
                    << c.name << ", period " << n << (complement ? ", complement" : "");
            }
        }
    }
}

TEST(ROC, HandWorkedAndZeroDivisor) {
    IndicatorEngine e;
    SignalSlots s;
    Series out;
    e.ComputeROC(Closes({0, 4, 2, 5}), out, {.period = 2, .buyLevel = 0, .sellLevel = 0}, s);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(out[2], 100.0);  // the close 0 two bars back is taken as 1
    EXPECT_EQ(out[3], 25.0);
    Series long_;
    e.ComputeROC(Closes({1, 2, 3}), long_, {.period = 3, .buyLevel = 0, .sellLevel = 0}, s);
    EXPECT_EQ(long_, (Series{0, 0, 0}));
}

TEST(ROC, ChangedLastCloseWithdrawsItsSignalOnlyWhileSwitchedOn) {
    IndicatorEngine e;
    SignalSlots s(4);
    Series out;
    e.ComputeROC(Closes({10, 10, 9, 12}), out, {.period = 1, .buyLevel = 0, .sellLevel = 0}, s);
    EXPECT_EQ(s[3].Test(signal_bit::kROC, 0, 0), 1);  // crosses above 0
    e.ComputeROC(Closes({10, 10, 9, 8}), out, {.period = 1, .buyLevel = 0, .sellLevel = 0}, s);
    EXPECT_EQ(s[3].Test(signal_bit::kROC, 0, 0), 0);

    SignalSlots kept(4);
    kept[3].SetBuy(signal_bit::kROC, 0, 0);
    Series off = out;
    e.ComputeROC(Closes({10, 10, 9, 8}), off,
                 {.period = 1, .buyLevel = 0, .sellLevel = 0, .signal = {.signalsSwitch = 0}}, kept);
    EXPECT_EQ(kept[3].Test(signal_bit::kROC, 0, 0), 1);  // switch off: slots untouched
}

}  // namespace
}  // namespace orva::indicators
