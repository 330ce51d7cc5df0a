// CCI, fast stochastic, Williams' %R and momentum.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

#include "indicators/IndicatorEngine.h"
#include "indicators/Oscillators.h"
#include "indicators/ProcessorFeatures.h"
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

// The CCI bar by bar as its definition reads: each window summed from its
// oldest bar, the distances from the average summed in the same order, and
// the verdicts from the stored values (+1 buy, -1 sell, 0 none).
struct PlainCci {
    std::vector<std::array<double, 4>> rows;
    std::vector<int> verdicts;
};
PlainCci PlainCciOf(const std::vector<BarValues>& bars, const CciOptions& o) {
    const std::size_t n = static_cast<std::size_t>(std::max(o.period, 1));
    std::vector<double> t;
    for (const BarValues& b : bars) t.push_back((double(b.high) + double(b.low) + double(b.close)) / 3.0);
    PlainCci plain;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const std::size_t first = i + 1 >= n ? i + 1 - n : 0;
        double sum = 0.0;
        for (std::size_t j = first; j <= i; ++j) sum += t[j];
        const double average = sum / double(n);
        double deviation = 0.0;
        for (std::size_t j = first; j <= i; ++j) deviation += std::fabs(average - t[j]);
        deviation /= double(n);
        double cci = deviation == 0.0 ? 0.0 : std::clamp((t[i] - average) / (0.015 * deviation), -300.0, 300.0);
        if (o.negate) cci = -cci;
        plain.rows.push_back({cci, t[i], average, deviation});
        int verdict = 0;
        if (i > 0 && o.signal.signalsSwitch > 0) {
            const double prev = plain.rows[i - 1][0];
            if (o.lineType == 1)
                verdict = o.lower >= prev && o.lower < cci ? 1 : o.upper <= prev && o.upper > cci ? -1 : 0;
            else
                verdict = prev <= 0.0 && cci > 0.0 ? 1 : prev >= 0.0 && cci < 0.0 ? -1 : 0;
        }
        plain.verdicts.push_back(verdict);
    }
    return plain;
}

// Both ways of taking the windows (two lanes to an instruction, and four
// where the processor has them) give every bar the row and the flag of the
// bar-by-bar CCI, from one call or from appends of one to forty bars at a
// time, with the prices in columns or copied: NaN, infinities, zeros of both
// signs and values of very different sizes in the windows, windows that do
// not deviate (a CCI of 0, -0 when negated), period 1, series shorter than
// a block or than the period, both line types, negated, signals off (stale
// flags cleared), another slot. Flags held before are replaced and another
// study's flags kept; the slots grow to the last bar that signals.
TEST(CCI, EachWayGivesTheBarByBarRowsAndFlagsToTheBit) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<BarValues> walk = test::RandomBars(300, 31);
    std::vector<BarValues> edges = walk;
    auto set = [&edges](std::size_t i, float high, float low, float close) {
        edges[i].high = high;
        edges[i].low = low;
        edges[i].close = close;
    };
    set(40, nan, 99.0f, 100.0f);
    set(90, 101.0f, 99.0f, inf);
    set(91, 101.0f, -inf, 100.0f);
    set(150, inf, -inf, 100.0f);  // inf - inf: a NaN typical price
    for (std::size_t i = 160; i < 195; ++i) set(i, 50.0f, 50.0f, 50.0f);
    for (std::size_t i = 195; i < 200; ++i) set(i, i % 2 == 0 ? -0.0f : 0.0f, -0.0f, i % 2 == 0 ? 0.0f : -0.0f);
    set(210, 3.0e30f, 3.0e30f, 3.0e30f);
    set(211, 1.0e-30f, 1.0e-30f, 1.0e-30f);
    set(220, 1.0e12f, 1.0e12f, 1.0e12f);  // sums that lose the walk's last bits: their order shows
    struct Case {
        std::string name;
        const std::vector<BarValues>* bars;
        std::size_t count;
        CciOptions options;
        std::size_t slots = 0;  // bars the slots hold before, with stale flags
    };
    // Line type 1 with levels 100/-100 and signals on, unless a case says otherwise.
    auto cci = [](int period, int lineType = 1, double upper = 100, double lower = -100, bool negate = false,
                  int signalsSwitch = 1, int line = 0, int kind = 0) {
        CciOptions o{.period = period, .lineType = lineType, .upper = upper, .lower = lower, .negate = negate};
        o.signal = {.line = line, .kind = kind, .signalsSwitch = signalsSwitch};
        return o;
    };
    const std::vector<Case> cases = {
        {"period 20, levels, a random walk", &walk, 300, cci(20)},
        {"period 20, levels, NaN, infinities, zeros, flat", &edges, 300, cci(20)},
        {"period 20, levels, negated", &edges, 300, cci(20, 1, 100, -100, true)},
        {"period 20, zero line, stale flags", &edges, 300, cci(20, 0, 50, -50), 300},
        {"period 20, zero line (type 2), negated, fewer slots", &walk, 300, cci(20, 2, 100, -100, true), 120},
        {"period 20, signals off, stale flags", &edges, 300, cci(20, 1, 100, -100, false, 0), 300},
        {"period 20, levels 50/-50, slot 3/2", &walk, 300, cci(20, 1, 50, -50, false, 1, 3, 2), 200},
        {"period 1", &edges, 300, cci(1)},
        {"period 0 (taken as 1)", &walk, 60, cci(0)},
        {"period 7, ending mid-block", &edges, 203, cci(7)},
        {"period 33, zero line", &edges, 299, cci(33, 0)},
        {"period 20, 24 whole windows", &walk, 19 + 24, cci(20)},
        {"period 20, 15 whole windows", &walk, 19 + 15, cci(20)},
        {"period 20, 11 whole windows", &walk, 19 + 11, cci(20)},
        {"period 20, shorter than the period", &walk, 12, cci(20)},
        {"period 3, two bars", &walk, 2, cci(3)},
        {"period 3, one bar", &walk, 1, cci(3)},
    };
    constexpr std::uint32_t kBit = signal_bit::kCCI, kOther = signal_bit::kRSI;
    const auto same = test::SameBitsOrNaN;
    const std::vector<bool> ways = test::PlainAndWider(detail::QuadDivisions());
    IndicatorEngine e;
    for (const Case& c : cases) {
        const std::vector<BarValues> bars(c.bars->begin(), c.bars->begin() + static_cast<std::ptrdiff_t>(c.count));
        const PlainCci want = PlainCciOf(bars, c.options);
        const int line = c.options.signal.line, kind = c.options.signal.kind;
        std::size_t wantSlots = c.slots;
        for (std::size_t i = 0; i < bars.size(); ++i)
            if (want.verdicts[i] != 0) wantSlots = std::max(wantSlots, i + 1);
        // The long runs with signals on cross both ways (with period 1 the
        // window never deviates: every CCI is 0).
        if (bars.size() >= 200 && c.options.period > 1 && c.options.signal.signalsSwitch > 0) {
            EXPECT_NE(std::count(want.verdicts.begin(), want.verdicts.end(), 1), 0) << c.name << ": no buy";
            EXPECT_NE(std::count(want.verdicts.begin(), want.verdicts.end(), -1), 0) << c.name << ": no sell";
        }
        for (bool quads : ways)
            for (bool columns : {true, false})
                for (std::size_t step :
                     {bars.size(), std::size_t{1}, std::size_t{5}, std::size_t{17}, std::size_t{40}}) {
                    const std::string way = c.name + (quads ? ", four lanes" : ", two lanes") +
                                            (columns ? ", columns, " : ", copied, ") + std::to_string(step) +
                                            " bars a call";
                    SignalSlots s(c.slots);
                    for (std::size_t i = 0; i < c.slots; ++i) {
                        (i % 2 == 0 ? s[i].SetBuy(kBit, line, kind) : s[i].SetSell(kBit, line, kind));
                        if (i % 3 == 0) s[i].SetBuy(kOther, line, kind);
                    }
                    GroupSeries<4> out;
                    for (std::size_t m : test::CallEnds(bars.size(), step)) {
                        const std::vector<BarValues> first(bars.begin(), bars.begin() + static_cast<std::ptrdiff_t>(m));
                        if (columns)
                            detail::CommodityChannelIndex(e, VectorBarSource(first), out, c.options, s, quads);
                        else
                            detail::CommodityChannelIndex(e, test::CopiedBars(bars, m), out, c.options, s, quads);
                    }
                    ASSERT_EQ(out.size(), bars.size()) << way;
                    for (std::size_t i = 0; i < bars.size(); ++i)
                        for (std::size_t j = 0; j < 4; ++j)
                            ASSERT_TRUE(same(out[i][j], want.rows[i][j]))
                                << way << ", bar " << i << " (high " << bars[i].high << ", low " << bars[i].low
                                << ", close " << bars[i].close << ") element " << j << ": want " << want.rows[i][j]
                                << ", got " << out[i][j];
                    ASSERT_EQ(s.size(), wantSlots) << way << ": slots";
                    for (std::size_t i = 0; i < bars.size(); ++i) {
                        ASSERT_EQ(test::SignalAt(s, i, kBit, line, kind), want.verdicts[i])
                            << way << ", bar " << i << ": CCI " << want.rows[i][0] << " after "
                            << (i > 0 ? want.rows[i - 1][0] : 0.0);
                        if (i < c.slots) {
                            ASSERT_EQ(s[i].Test(kOther, line, kind), i % 3 == 0 ? 1 : 0)
                                << way << ", bar " << i << ": the other study's flag";
                        }
                    }
                }
    }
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

/// Bars with awkward prices for the window routines' edge cases: NaNs,
/// zeros of both signs and infinities among the random walk's bars.
std::vector<BarValues> OddBars(std::size_t n, std::uint32_t seed, const char* kind) {
    std::vector<BarValues> bars = test::RandomBars(n, seed);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::string k = kind;
    for (std::size_t i = 0; i < n; ++i) {
        BarValues& b = bars[i];
        const bool nans = k == "nan" || k == "nan, infinities";
        const bool infinities = k == "infinities" || k == "nan, infinities";
        if (nans) {
            if (i % 23 == 4) b.high = nan;
            if (i % 29 == 7) b.low = nan;
            if (i % 31 == 9) b.close = nan;
        }
        if (infinities) {
            if (i % 37 == 5) b.high = inf;
            if (i % 41 == 9) b.low = -inf;
            if (i % 43 == 3) b.close = i % 2 ? inf : -inf;
        }
        if (k == "zeros") {
            // Highs, lows and closes among +0, -0 and +-1 (closes at an extreme often).
            const float pick[] = {0.0f, -0.0f, 1.0f, -1.0f};
            b.high = pick[(i * 7 + seed) % 4 / 2 * 2 + i % 2];
            b.low = pick[(i * 5 + seed) % 2 + 2 * (i % 3 == 0)];
            b.close = i % 3 == 1 ? b.high : pick[(i * 3) % 4];
        }
    }
    return bars;
}

/// The window's highest high and lowest low as a plain scan takes them: bar
/// i's own, then std::max / std::min with each older bar from the oldest on.
std::pair<double, double> PlainExtremes(const std::vector<BarValues>& bars, std::size_t i, std::size_t period) {
    double highest = bars[i].high, lowest = bars[i].low;
    for (std::size_t j = i + 1 >= period ? i + 1 - period : 0; j < i; ++j) {
        highest = std::max(highest, double(bars[j].high));
        lowest = std::min(lowest, double(bars[j].low));
    }
    return {highest, lowest};
}

/// A window routine run in one go, or in two with the bars after `split`
/// appended to the source before the second run (as a chart's feed does).
template <class Out, class Run>
void RunInParts(const std::vector<BarValues>& bars, std::size_t split, Out& out, SignalSlots& s, Run run) {
    if (split == 0 || split >= bars.size()) {
        run(VectorBarSource(bars), out, s);
        return;
    }
    VectorBarSource source(std::vector<BarValues>(bars.begin(), bars.begin() + std::ptrdiff_t(split)));
    run(source, out, s);
    for (std::size_t i = split; i < bars.size(); ++i) source.Append(bars[i]);
    run(source, out, s);
}

struct WindowRoutineCase {
    const char* name;
    std::vector<BarValues> bars;
    int period;
    std::size_t split;  ///< 0: one run; else the bars after it appended for a second run
};

std::vector<WindowRoutineCase> WindowRoutineCases() {
    return {
        {"random walk, period 14", test::RandomBars(700, 3), 14, 0},
        {"random walk, period 1", test::RandomBars(300, 4), 1, 0},
        {"random walk, period 3, odd count", test::RandomBars(257, 5), 3, 0},
        {"random walk, period 300 (longer than a block)", test::RandomBars(900, 6), 300, 0},
        {"one bar", test::RandomBars(1, 7), 14, 0},
        {"two bars", test::RandomBars(2, 8), 14, 0},
        {"three bars, period 2", test::RandomBars(3, 9), 2, 0},
        {"NaNs", OddBars(600, 10, "nan"), 9, 0},
        {"zeros of both signs", OddBars(400, 11, "zeros"), 4, 0},
        {"infinities", OddBars(500, 12, "infinities"), 6, 0},
        {"appended after bar 1", test::RandomBars(600, 13), 14, 1},
        {"appended after bar 255", OddBars(700, 14, "nan"), 14, 255},
        {"appended after bar 301, odd", test::RandomBars(620, 15), 5, 301},
        {"appended after bar 77, zeros", OddBars(400, 16, "zeros"), 3, 77},
        {"NaNs amid infinities", OddBars(600, 17, "nan, infinities"), 5, 0},
        {"period 64 (the longest of the short windows)", OddBars(900, 18, "zeros"), 64, 0},
        {"period 65", OddBars(900, 19, "nan"), 65, 0},
        {"three bars appended", OddBars(400, 20, "nan"), 14, 397},
    };
}

// Every value to the bit and every verdict as the formula gives them bar by
// bar: both forms, signals on (and then off, which clears them).
TEST(WilliamsR, ValuesAndVerdictsAreThoseOfThePlainBarByBarFormula) {
    for (const WindowRoutineCase& c : WindowRoutineCases())
        for (const bool fromLowest : {false, true}) {
            const WilliamsROptions options = {.period = c.period, .form = fromLowest, .upper = 80, .lower = 20};
            auto run = [&](const VectorBarSource& b, Series& o, SignalSlots& s) {
                IndicatorEngine().ComputeWilliamsR(b, o, options, s);
            };
            // The slots first hold the verdicts of other levels, which the run must clear.
            SignalSlots s(c.bars.size());
            Series stale;
            IndicatorEngine().ComputeWilliamsR(VectorBarSource(c.bars), stale,
                                               {.period = c.period, .form = fromLowest, .upper = 55, .lower = 45}, s);
            Series out;
            RunInParts(c.bars, c.split, out, s, run);
            ASSERT_EQ(out.size(), c.bars.size()) << c.name;
            double previous = 0.0;
            for (std::size_t i = 0; i < c.bars.size(); ++i) {
                const auto [highest, lowest] = PlainExtremes(c.bars, i, std::size_t(c.period));
                const double close = c.bars[i].close;
                const double numerator = fromLowest ? close - lowest : highest - close;
                const double want =
                    highest == lowest || numerator == 0.0 ? 0.0 : -100.0 * numerator / (highest - lowest);
                ASSERT_TRUE(test::SameBitsOrNaN(out[i], want))
                    << c.name << (fromLowest ? ", from the lowest" : ", from the highest") << ", bar " << i
                    << ": high " << std::setprecision(17) << highest << ", low " << lowest << ", close " << close
                    << ": want " << want << ", got " << out[i];
                int verdict = 0;
                if (i > 0 && options.lower >= -previous && options.lower < -want) verdict = -1;
                else if (i > 0 && options.upper <= -previous && options.upper > -want) verdict = 1;
                ASSERT_EQ(test::SignalAt(s, i, signal_bit::kWilliamsR), verdict)
                    << c.name << ", bar " << i << ": -%R " << -previous << " -> " << -want;
                previous = want;
            }
            WilliamsROptions off = options;
            off.signal.signalsSwitch = 0;
            Series again;
            IndicatorEngine().ComputeWilliamsR(VectorBarSource(c.bars), again, off, s);
            for (std::size_t i = 0; i < c.bars.size(); ++i)
                ASSERT_EQ(test::SignalAt(s, i, signal_bit::kWilliamsR), 0) << c.name << ", signals off, bar " << i;
        }
}

// Every %K and %D to the bit and every verdict as the formulas give them bar
// by bar: both %D formulas, %K and its complement, signals on (and then off,
// which clears them).
TEST(FastStochastic, ValuesAndVerdictsAreThoseOfThePlainBarByBarFormulas) {
    struct Form {
        const char* name;
        int dPeriod, dFormula;
        bool complement;
    };
    const Form forms[] = {{"smoothed %D of 3", 3, 0, false},
                          {"mean %D of 3", 3, 1, false},
                          {"mean %D of 1, complement", 1, 1, true},
                          {"smoothed %D of 1", 1, 0, false},
                          {"mean %D of 5, complement", 5, 1, true}};
    for (const WindowRoutineCase& c : WindowRoutineCases())
        for (const Form& f : forms) {
            const FastStochasticOptions options = {.kPeriod = c.period, .dPeriod = f.dPeriod, .dFormula = f.dFormula,
                                                   .upper = 70, .lower = 30, .complement = f.complement};
            auto run = [&](const VectorBarSource& b, GroupSeries<2>& o, SignalSlots& s) {
                IndicatorEngine().ComputeFastStochastic(b, o, options, s);
            };
            // The slots first hold the verdicts of other levels, which the run must clear.
            SignalSlots s(c.bars.size());
            FastStochasticOptions other = options;
            other.upper = 55;
            other.lower = 45;
            GroupSeries<2> stale;
            IndicatorEngine().ComputeFastStochastic(VectorBarSource(c.bars), stale, other, s);
            GroupSeries<2> out;
            RunInParts(c.bars, c.split, out, s, run);
            ASSERT_EQ(out.size(), c.bars.size()) << c.name;
            const double m = f.dPeriod, mm = std::max(m, 2.0);
            std::vector<double> ks;
            double pK = 0.0, pD = 0.0;
            for (std::size_t i = 0; i < c.bars.size(); ++i) {
                const auto [highest, lowest] = PlainExtremes(c.bars, i, std::size_t(c.period));
                const double close = c.bars[i].close;
                double k = highest == lowest ? 0.0 : (close - lowest) / (highest - lowest) * 100.0;
                if (f.complement) k = 100.0 - k;
                ks.push_back(k);
                double d;
                if (f.dFormula == 0) {
                    d = ((mm - 1.0) * (i == 0 ? k : pD) + k) / mm;
                } else if (double(i) > m) {
                    d = (m * pD - ks[i - std::size_t(m)] + k) / m;
                } else if (double(i) < m) {
                    // The current %K once for each bar the window reaches
                    // before bar 0, then the %K of the bars since bar 0.
                    const long before = f.dPeriod - 1 - long(i);
                    double sum = before > 0 ? double(before) * k : 0.0;
                    double since = 0.0;
                    for (std::size_t j = 0; j < i; ++j) since += ks[j];
                    d = (sum + since + k) / m;
                } else {
                    double sum = 0.0;
                    for (std::size_t j = 1; j <= i; ++j) sum += ks[j];
                    d = sum / m;
                }
                ASSERT_TRUE(test::SameBitsOrNaN(out[i][0], k) && test::SameBitsOrNaN(out[i][1], d))
                    << c.name << ", " << f.name << ", bar " << i << ": high " << std::setprecision(17) << highest
                    << ", low " << lowest << ", close " << close << ": want %K " << k << ", %D " << d << ", got "
                    << out[i][0] << ", " << out[i][1];
                int verdict = 0;
                const bool up = pD >= pK && k > d;
                if (i > 0 && (up || (pD <= pK && k < d))) {
                    const double level = (k - d) * ((pD - d) / ((k - d) - (pK - pD))) + d;
                    if (up && options.lower > level) verdict = 1;
                    if (!up && options.upper < level) verdict = -1;
                }
                ASSERT_EQ(test::SignalAt(s, i, signal_bit::kFastStochastic), verdict)
                    << c.name << ", " << f.name << ", bar " << i << ": %K " << pK << " -> " << k << ", %D " << pD
                    << " -> " << d;
                pK = k;
                pD = d;
            }
            FastStochasticOptions off = options;
            off.signal.signalsSwitch = 0;
            GroupSeries<2> again;
            IndicatorEngine().ComputeFastStochastic(VectorBarSource(c.bars), again, off, s);
            for (std::size_t i = 0; i < c.bars.size(); ++i)
                ASSERT_EQ(test::SignalAt(s, i, signal_bit::kFastStochastic), 0)
                    << c.name << ", " << f.name << ", signals off, bar " << i;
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
