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
using test::SameBitsOrNaN;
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
            EXPECT_TRUE(SameBitsOrNaN(ad[i][0], line)) << c.name << ", bar " << i << ": want " << line << " got " << ad[i][0];
            EXPECT_TRUE(SameBitsOrNaN(obv[i], total)) << c.name << ", bar " << i << ": want " << total << " got " << obv[i];
        }
    }
}

// Williams' A/D with its average and signals against the rule written bar by
// bar (the line's steps, the mean of the period lines before each bar summed
// from the oldest, the crossings of the two), to the bit, from scratch and fed
// in runs that continue the series: long runs take the windows' sums moved on
// where they are provably exact, the rest sum each window afresh.
struct WilliamsCase {
    std::string name;
    std::vector<BarValues> bars;
    int period;
    std::vector<std::size_t> feeds;  // bars handed over at each call, rising, the last all of them
};

struct WilliamsReference {
    std::vector<double> line, average;
    std::vector<int> signal;
};

WilliamsReference PlainWilliams(const std::vector<BarValues>& bars, int period) {
    WilliamsReference r;
    const std::size_t n = bars.size();
    for (std::size_t i = 0; i < n; ++i) {
        double line = 0.0;
        if (i > 0) {
            const double c = bars[i].close, pc = bars[i - 1].close, h = bars[i].high, l = bars[i].low;
            line = r.line[i - 1];
            if (c > pc) line = line + (c - l);
            else if (c < pc) line = line - (h - c);
        }
        r.line.push_back(line);
        const std::size_t from = i > std::size_t(period) ? i - std::size_t(period) : 0;
        double sum = 0.0;
        for (std::size_t j = from; j < i; ++j) sum += r.line[j];
        r.average.push_back(i > from ? sum / double(i - from) : 0.0);
        int signal = 0;
        if (i > 0) {
            const double pAD = r.line[i - 1], pMA = r.average[i - 1], AD = r.line[i], MA = r.average[i];
            if (pMA >= pAD && MA < AD) signal = 1;
            else if (pMA <= pAD && MA > AD) signal = -1;
        }
        r.signal.push_back(signal);
    }
    return r;
}

/// Hands the first feeds[0] bars to compute, then the first feeds[1], and so
/// on, through a source that keeps price columns or, where `copied`, through
/// one whose prices the routines copy.
template <class Compute>
void FeedInRuns(const std::vector<BarValues>& bars, const std::vector<std::size_t>& feeds, bool copied,
                Compute compute) {
    for (const std::size_t n : feeds) {
        if (copied) {
            compute(test::CopiedBars(bars, n));
        } else {
            compute(VectorBarSource(std::vector<BarValues>(bars.begin(), bars.begin() + std::ptrdiff_t(n))));
        }
    }
}

/// Expects each bar's two values and signal to be the reference's, the
/// values to the bit; returns how many bars of the reference signal.
int ExpectPairsAndSignals(const std::string& name, const GroupSeries<2>& out, const std::vector<double>& first,
                          const std::vector<double>& second, const char* firstName, const char* secondName,
                          const SignalSlots& s, std::uint32_t bit, const std::vector<int>& signal) {
    int signals = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_TRUE(SameBitsOrNaN(out[i][0], first[i]))
            << name << ", bar " << i << ": " << firstName << " want " << first[i] << " got " << out[i][0];
        EXPECT_TRUE(SameBitsOrNaN(out[i][1], second[i]))
            << name << ", bar " << i << ": " << secondName << " want " << second[i] << " got " << out[i][1];
        EXPECT_EQ(test::SignalAt(s, i, bit), signal[i]) << name << ", bar " << i;
        signals += signal[i] != 0;
    }
    return signals;
}

std::vector<BarValues> FlatBars(std::size_t n, float price) {
    std::vector<BarValues> bars(n);
    for (std::size_t i = 0; i < n; ++i) bars[i] = {20200101 + std::int32_t(i), price, price, price, price, 0, 0};
    return bars;
}

std::vector<WilliamsCase> WilliamsCases() {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::vector<WilliamsCase> cases;
    cases.push_back({"a random walk from scratch", test::RandomBars(700), 28, {700}});
    cases.push_back({"fed one bar, two, then long runs", test::RandomBars(700, 7), 28, {100, 101, 103, 240, 700}});
    cases.push_back({"period 1", test::RandomBars(301, 3), 1, {150, 301}});
    cases.push_back({"period 2, an odd count", test::RandomBars(203, 4), 2, {203}});
    cases.push_back({"a period longer than the bars", test::RandomBars(300, 5), 500, {299, 300}});
    cases.push_back({"three bars", test::RandomBars(3, 6), 28, {1, 3}});
    cases.push_back({"one bar", test::RandomBars(1, 6), 28, {1}});
    cases.push_back({"no bars", {}, 28, {0}});
    cases.push_back({"flat bars", FlatBars(200, 100.0f), 28, {90, 200}});
    {
        std::vector<BarValues> b = FlatBars(200, 0.0f);
        for (std::size_t i = 0; i < b.size(); ++i) {
            const float c = i % 3 == 0 ? -0.0f : i % 3 == 1 ? 0.0f : 1.0f;
            b[i].close = b[i].open = c;
            b[i].low = i % 2 ? -0.0f : 0.0f;
            b[i].high = 1.0f;
        }
        cases.push_back({"zero and -0 prices", b, 28, {200}});
    }
    {
        std::vector<BarValues> b = test::RandomBars(400, 8);
        b[200].close = nan;
        cases.push_back({"a NaN close midway", b, 28, {150, 400}});
    }
    {
        std::vector<BarValues> b = test::RandomBars(400, 9);
        for (std::size_t i = 150; i < 160; ++i) b[i].high = inf;
        cases.push_back({"infinite highs", b, 28, {400}});
    }
    {
        // Steps of 1e7 less 1e-7: no power of two makes every line a whole
        // multiple of it below 2^52.
        std::vector<BarValues> b = test::RandomBars(300, 10);
        for (std::size_t i = 0; i < b.size(); ++i) {
            b[i].close = i % 3 == 0 ? 2e7f : 1e7f + float(i);
            b[i].low = 1e-7f * float(i + 1);
            b[i].high = b[i].close + 1.0f;
        }
        cases.push_back({"magnitudes too far apart to sum exactly", b, 28, {120, 300}});
    }
    {
        std::vector<BarValues> b = test::RandomBars(300, 11);
        for (BarValues& bar : b) {
            bar.close *= 1e-4f;
            bar.low *= 1e-4f;
            bar.high *= 1e-4f;
        }
        cases.push_back({"prices near 0.01", b, 14, {300}});
    }
    {
        std::vector<BarValues> b = test::RandomBars(300, 12);
        for (BarValues& bar : b) {
            bar.close *= 3e36f;
            bar.low *= 3e36f;
            bar.high *= 3e36f;
        }
        cases.push_back({"prices near 3e38", b, 28, {300}});
    }
    return cases;
}

TEST(WilliamsAD, LineAverageAndSignalsAsTheRuleWritesThem) {
    for (const WilliamsCase& c : WilliamsCases()) {
        const WilliamsReference want = PlainWilliams(c.bars, c.period);
        // Each feed through a source that keeps price columns and through one
        // whose prices the routine copies.
        for (const bool copied : {false, true}) {
            const std::string name = c.name + (copied ? ", prices copied" : "");
            IndicatorEngine e;
            SignalSlots s;
            GroupSeries<2> out;
            FeedInRuns(c.bars, c.feeds, copied,
                       [&](const BarSource& bars) { e.ComputeWilliamsAD(bars, out, c.period, 0, 0, s, 1); });
            ASSERT_EQ(out.size(), c.bars.size()) << name;
            const int signals = ExpectPairsAndSignals(name, out, want.line, want.average, "line", "average", s,
                                                      signal_bit::kWilliamsAD, want.signal);
            // Computed again with signals off, the flags set are withdrawn.
            GroupSeries<2> again;
            const VectorBarSource all(c.bars);
            e.ComputeWilliamsAD(all, again, c.period, 0, 0, s, 0);
            for (std::size_t i = 0; i < again.size(); ++i)
                EXPECT_EQ(test::SignalAt(s, i, signal_bit::kWilliamsAD), 0) << name << ", signals off, bar " << i;
            if (c.bars.size() >= 300 && c.name.find("flat") == std::string::npos) {
                EXPECT_GT(signals, 0) << name << ": the case should cross";
            }
        }
    }
}

// Chaikin Money Flow against the rule written bar by bar (each bar's
// money-flow volume, the window's flow and volume summed afresh from the
// oldest bar, the crossings of zero), to the bit, from scratch and fed in
// runs that continue the series. A case of a volume routine: its bars, its
// period and the bars handed over at each call.
struct VolumeCase {
    std::string name;
    std::vector<BarValues> bars;
    int period;
    bool turned;  // the values negated (Chaikin) or taken as their complement (Money Flow Index)
    std::vector<std::size_t> feeds;
};

struct ChaikinReference {
    std::vector<double> value, flow;
    std::vector<int> signal;
};

ChaikinReference PlainChaikin(const std::vector<BarValues>& bars, int period, bool negate) {
    const std::size_t n = bars.size(), p = std::size_t(period);
    ChaikinReference r{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0), std::vector<int>(n, 0)};
    if (n < p) return r;
    auto volume = [&](std::size_t i) { return i + 1 < n ? VolumeAsWhole(bars[i + 1].volume) : std::int64_t{0}; };
    for (std::size_t j = 0; j < n; ++j) {
        const double h = bars[j].high, l = bars[j].low, c = bars[j].close;
        const double multiplier = h - l == 0.0 ? 0.0 : ((c - l) - (h - c)) / (h - l);
        r.flow[j] = double(volume(j)) * multiplier;
    }
    for (std::size_t t = p - 1; t < n; ++t) {
        double flow = 0.0;
        std::int64_t volumes = 0;
        for (std::size_t j = t + 1 - p; j <= t; ++j) {
            flow += r.flow[j];
            volumes += volume(j);
        }
        const double v = volumes == 0 ? 0.0 : flow / double(volumes);
        r.value[t] = negate ? -v : v;
        if (t >= p) {
            if (r.value[t] > 0.0 && r.value[t - 1] <= 0.0) r.signal[t] = 1;
            else if (r.value[t] < 0.0 && r.value[t - 1] >= 0.0) r.signal[t] = -1;
        }
    }
    return r;
}

std::vector<VolumeCase> VolumeCases() {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::vector<VolumeCase> cases;
    cases.push_back({"a random walk from scratch", test::RandomBars(600), 12, false, {600}});
    cases.push_back({"fed one bar, two, then long runs", test::RandomBars(600, 7), 12, false, {100, 101, 103, 300, 600}});
    cases.push_back({"negated", test::RandomBars(300, 8), 12, true, {150, 300}});
    cases.push_back({"period 1", test::RandomBars(301, 3), 1, false, {150, 301}});
    cases.push_back({"period 2, an odd count", test::RandomBars(203, 4), 2, false, {203}});
    cases.push_back({"fewer bars than the period", test::RandomBars(5, 5), 12, false, {3, 5}});
    cases.push_back({"as many bars as the period", test::RandomBars(12, 5), 12, false, {12}});
    cases.push_back({"no bars", {}, 12, false, {0}});
    {
        std::vector<BarValues> b = test::RandomBars(200, 6);
        for (BarValues& bar : b) bar.volume = 0.0f;
        cases.push_back({"no volume at all", b, 12, false, {200}});
    }
    {
        // Every window of two bars trades as much as it gives back: a volume
        // sum of 0 under a flow that is not.
        std::vector<BarValues> b = test::RandomBars(203, 10);
        for (std::size_t i = 0; i < b.size(); ++i) b[i].volume = i % 2 ? -1000.0f : 1000.0f;
        cases.push_back({"volumes that cancel out", b, 2, false, {203}});
        // Over three bars only at the last, whose own volume is 0 (an odd
        // bar after the pairs).
        std::vector<BarValues> last = test::RandomBars(204, 11);
        for (std::size_t i = 0; i < last.size(); ++i) last[i].volume = i % 2 ? -1000.0f : 1000.0f;
        cases.push_back({"volumes that cancel out at the last bar", last, 3, false, {204}});
    }
    cases.push_back({"flat bars", FlatBars(200, 100.0f), 12, false, {90, 200}});
    {
        std::vector<BarValues> b = test::RandomBars(300, 9);
        b[100].close = nan;
        b[200].high = inf;
        b[201].low = -0.0f;
        cases.push_back({"a NaN close, an infinite high, a -0 low", b, 12, false, {150, 300}});
    }
    return cases;
}

TEST(ChaikinMoneyFlow, ValuesFlowsAndSignalsAsTheRuleWritesThem) {
    for (const VolumeCase& c : VolumeCases()) {
        const ChaikinReference want = PlainChaikin(c.bars, c.period, c.turned);
        for (const bool copied : {false, true}) {
            const std::string name = c.name + (copied ? ", prices copied" : "");
            IndicatorEngine e;
            SignalSlots s;
            GroupSeries<2> out;
            const ChaikinMoneyFlowOptions options{.period = c.period, .negate = c.turned, .signal = {}};
            FeedInRuns(c.bars, c.feeds, copied, [&](const BarSource& bars) {
                BarRange range(bars);
                e.ComputeChaikinMoneyFlow(range, out, options, s);
            });
            ASSERT_EQ(out.size(), c.bars.size()) << name;
            const int signals = ExpectPairsAndSignals(name, out, want.value, want.flow, "value", "flow", s,
                                                      signal_bit::kChaikinMoneyFlow, want.signal);
            GroupSeries<2> again;
            const VectorBarSource all(c.bars);
            BarRange range(all);
            e.ComputeChaikinMoneyFlow(range, again, {.period = c.period, .negate = c.turned, .signal = {.signalsSwitch = 0}},
                                      s);
            for (std::size_t i = 0; i < again.size(); ++i)
                EXPECT_EQ(test::SignalAt(s, i, signal_bit::kChaikinMoneyFlow), 0) << name << ", signals off, bar " << i;
            if (c.bars.size() >= 300) {
                EXPECT_GT(signals, 0) << name << ": the case should cross";
            }
        }
    }
}

// The Money Flow Index's typical prices (this bar's and the bar before's,
// bar 0's own) against (high + low + close) / 3 bar by bar, to the bit, and
// its signals against the rule applied to the values it stored (rising
// through the lower level, falling through the upper one, none at bar 0),
// from scratch and fed in runs; with signals off, none.
TEST(MoneyFlowIndex, TypicalPricesAndSignalsAsTheRuleTellsThem) {
    struct Case {
        std::string name;
        std::vector<BarValues> bars;
        MoneyFlowIndexOptions options;
        std::vector<std::size_t> feeds;
    };
    std::vector<BarValues> odd = test::RandomBars(400, 9);
    odd[150].close = std::numeric_limits<float>::quiet_NaN();
    odd[260].high = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {"levels 75 and 25", test::RandomBars(700), {.period = 14, .upper = 75, .lower = 25, .signal = {}}, {700}},
        {"levels 60 and 40 fed in runs", test::RandomBars(700, 5), {.period = 14, .upper = 60, .lower = 40, .signal = {}},
         {100, 101, 103, 400, 700}},
        {"period 1", test::RandomBars(300, 6), {.period = 1, .upper = 60, .lower = 40, .signal = {}}, {300}},
        {"the complement", test::RandomBars(300, 7), {.period = 5, .upper = 60, .lower = 40, .complement = true, .signal = {}},
         {299, 300}},
        {"a level at 100, crossed at bar 0", test::RandomBars(300, 8), {.period = 3, .upper = 100, .lower = 99.5, .signal = {}},
         {300}},
        {"a NaN close and an infinite high", odd, {.period = 5, .upper = 60, .lower = 40, .signal = {}}, {200, 400}},
        {"two bars", test::RandomBars(2, 8), {.period = 14, .upper = 60, .lower = 40, .signal = {}}, {1, 2}},
        {"one bar", test::RandomBars(1, 8), {.period = 14, .upper = 60, .lower = 40, .signal = {}}, {1}},
    };
    for (const Case& c : cases) {
        for (const bool copied : {false, true}) {
            const std::string name = c.name + (copied ? ", prices copied" : "");
            IndicatorEngine e;
            SignalSlots s;
            GroupSeries<3> out;
            FeedInRuns(c.bars, c.feeds, copied, [&](const BarSource& bars) {
                BarRange range(bars);
                e.ComputeMoneyFlowIndex(range, out, c.options, s);
            });
            ASSERT_EQ(out.size(), c.bars.size()) << name;
            int signals = 0;
            for (std::size_t i = 0; i < out.size(); ++i) {
                auto typical = [&](std::size_t j) {
                    return (double(c.bars[j].high) + double(c.bars[j].low) + double(c.bars[j].close)) / 3.0;
                };
                const double previous = typical(i > 0 ? i - 1 : 0);
                EXPECT_TRUE(SameBitsOrNaN(out[i][2], typical(i)))
                    << name << ", bar " << i << ": typical price want " << typical(i) << " got " << out[i][2];
                EXPECT_TRUE(SameBitsOrNaN(out[i][1], previous))
                    << name << ", bar " << i << ": previous typical price want " << previous << " got " << out[i][1];
                int want = 0;
                if (i > 0) {
                    const double before = out[i - 1][0], now = out[i][0];
                    if (c.options.lower >= before && c.options.lower < now) want = 1;
                    else if (c.options.upper <= before && c.options.upper > now) want = -1;
                }
                EXPECT_EQ(test::SignalAt(s, i, signal_bit::kMoneyFlowIndex), want)
                    << name << ", bar " << i << ": values " << (i > 0 ? out[i - 1][0] : 0.0) << ", " << out[i][0];
                signals += want != 0;
            }
            MoneyFlowIndexOptions off = c.options;
            off.signal.signalsSwitch = 0;
            GroupSeries<3> again;
            const VectorBarSource all(c.bars);
            BarRange range(all);
            e.ComputeMoneyFlowIndex(range, again, off, s);
            for (std::size_t i = 0; i < again.size(); ++i)
                EXPECT_EQ(test::SignalAt(s, i, signal_bit::kMoneyFlowIndex), 0) << name << ", signals off, bar " << i;
            if (c.bars.size() >= 300) {
                EXPECT_GT(signals, 0) << name << ": the case should cross";
            }
        }
    }
}

// Bars whose typical price is their whole-number close (high and low the
// same distance either side), with whole volumes: every money flow is a whole
// number and every window's flow sum exact, so the Money Flow Index comes out
// to the bit as the rule writes it bar by bar, whatever the order of the sums.
std::vector<BarValues> WholeNumberBars(std::size_t n, std::uint32_t seed) {
    std::vector<BarValues> bars = test::RandomBars(n, seed);
    for (std::size_t i = 0; i < n; ++i) {
        const float close = std::floor(bars[i].close), reach = float(i % 4);
        bars[i].close = bars[i].open = close;
        bars[i].high = close + reach;
        bars[i].low = close - reach;
    }
    return bars;
}

std::vector<double> PlainMoneyFlowIndex(const std::vector<BarValues>& bars, int period, bool complement) {
    const std::size_t n = bars.size();
    std::vector<double> typical, index;
    for (const BarValues& b : bars) typical.push_back((double(b.high) + double(b.low) + double(b.close)) / 3.0);
    for (std::size_t i = 0; i < n; ++i) {
        double positive = 0.0, negative = 0.0;
        for (std::size_t j = i + 1 > std::size_t(period) ? i + 1 - std::size_t(period) : 0; j <= i; ++j) {
            const double volume = j + 1 < n ? double(VolumeAsWhole(bars[j + 1].volume)) : 0.0;
            const double previous = typical[j > 0 ? j - 1 : 0];
            if (typical[j] > previous) positive += volume * typical[j];
            else if (typical[j] < previous) negative += volume * typical[j];
        }
        const double raw = negative == 0.0 ? 0.0 : 100.0 / (1.0 + positive / negative);
        index.push_back(complement ? raw : 100.0 - raw);
    }
    return index;
}

TEST(MoneyFlowIndex, ExactFlowsGiveTheValuesTheRuleWrites) {
    std::vector<BarValues> rising = WholeNumberBars(300, 4);
    for (std::size_t i = 100; i < 140; ++i) {
        const float close = float(i);
        rising[i].close = rising[i].open = rising[i].high = rising[i].low = close;
    }
    const std::vector<VolumeCase> cases = {
        {"period 14 from scratch", WholeNumberBars(700, 1), 14, false, {700}},
        {"period 14 fed one bar, two, then long runs", WholeNumberBars(700, 2), 14, false, {100, 101, 103, 400, 700}},
        {"period 1", WholeNumberBars(301, 3), 1, false, {301}},
        {"the complement, an odd count", WholeNumberBars(203, 5), 5, true, {203}},
        {"a rising stretch without negative flow", rising, 10, false, {300}},
    };
    for (const VolumeCase& c : cases) {
        const std::vector<double> want = PlainMoneyFlowIndex(c.bars, c.period, c.turned);
        IndicatorEngine e;
        SignalSlots s;
        GroupSeries<3> out;
        const MoneyFlowIndexOptions options{
            .period = c.period, .upper = 60, .lower = 40, .complement = c.turned, .signal = {}};
        FeedInRuns(c.bars, c.feeds, false, [&](const BarSource& bars) {
            BarRange range(bars);
            e.ComputeMoneyFlowIndex(range, out, options, s);
        });
        ASSERT_EQ(out.size(), want.size()) << c.name;
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_TRUE(SameBitsOrNaN(out[i][0], want[i])) << c.name << ", bar " << i << ": want " << want[i] << " got "
                                                      << out[i][0];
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
