// Average True Range, ATR Stop and historical volatility.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "indicators/IndicatorEngine.h"
#include "indicators/ProcessorFeatures.h"
#include "indicators/TestBars.h"
#include "indicators/Volatility.h"

namespace orva::indicators {
namespace {

// Checks ATR, ATR Stop and historical volatility against values worked out by hand or by slower,
// direct computations kept beside the tests. TrueRangeOf is the reference for the ATR tests; at
// bar 0 it takes the bar's own close as the previous one. PlainVolatility is the reference for
// historical volatility and, like the engine, continues the series and signal slots it is handed.
// The last test therefore drives both through the same calls, with several call sizes and each
// lane width the processor allows, and compares values bit for bit and signals bar by bar.
double TrueRangeOf(const std::vector<BarValues>& b, std::size_t i) {
    const double pc = i == 0 ? b[0].close : b[i - 1].close;
    return std::max({double(b[i].high) - b[i].low, std::fabs(b[i].high - pc), std::fabs(b[i].low - pc)});
}

TEST(ATR, WildersFirstMeanTakesNPlusOneTrueRanges) {
    const std::vector<BarValues> bars = test::RandomBars(12);
    IndicatorEngine e;
    Series out;
    e.ComputeATR(VectorBarSource(bars), out, 5, 1);
    // Until the period is filled, the output holds the raw true range of each bar, not a mean.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(out[i], TrueRangeOf(bars, i)) << i;
    double sum = 0;
    for (std::size_t i = 0; i <= 5; ++i) sum += TrueRangeOf(bars, i);
    // With period 5 the first mean falls on bar 5 and covers bars 0 to 5, so it divides by 6.
    EXPECT_DOUBLE_EQ(out[5], sum / 6);
    // From here on the divisor is the period itself: the previous value weighs 4/5 and the new
    // true range 1/5.
    EXPECT_DOUBLE_EQ(out[6], (4 * out[5] + TrueRangeOf(bars, 6)) / 5);
}

TEST(ATR, SimpleIsARollingMeanOfNPlusOneTrueRanges) {
    const std::vector<BarValues> bars = test::RandomBars(60);
    IndicatorEngine e;
    Series out;
    e.ComputeATR(VectorBarSource(bars), out, 7, 0);
    // Bar 7 is the first whose window, bars i - 7 to i, is full: eight true ranges for a period of
    // 7.
    for (std::size_t i = 7; i < bars.size(); ++i) {
        double sum = 0;
        for (std::size_t j = i - 7; j <= i; ++j) sum += TrueRangeOf(bars, j);
        // Each window is summed afresh here, so the tolerance leaves room for the different
        // rounding of a rolling sum.
        EXPECT_NEAR(out[i], sum / 8, 1e-9) << i;
    }
}

TEST(ATR, SpreadBarsUseTheDistanceBetweenCloses) {
    IndicatorEngine e;
    e.Bind(true);
    Series out;
    e.ComputeATR(test::HighLowClose({{9, -9, 1}, {9, -9, -2}, {9, -9, 0.5}}), out, 5, 1);
    // The closes 1, -2 and 0.5 lie 3 and 2.5 apart, and bar 0 has no earlier close, hence 0. Were
    // the highs and lows of 9 and -9 used, each range would be 18. Three bars do not fill the
    // period of 5, so the raw distances show.
    EXPECT_EQ(out, (Series{0, 3, 2.5}));
}

TEST(ATRStop, RisingClosesKeepTheStopBelowAndNeverFalling) {
    VectorBarSource bars(test::Closes({}));
    for (int i = 0; i < 40; ++i) {
        const float c = 100.0f + float(i);
        // High and low lie 1 either side of a close that rises by 1 a bar, so high - low and high
        // - previous close are both 2: the true range is 2 throughout.
        bars.Append(BarValues{0, c, c + 1.0f, c - 1.0f, c, 0, 0});
    }
    IndicatorEngine e;
    Series out;
    SignalSlots s;
    e.ComputeATRStop(bars, out, {.atrPeriod = 5, .factor = 2.0}, s);
    for (std::size_t i = 1; i < out.size(); ++i) {
        EXPECT_LT(out[i], bars.Bars()[i].close) << i;
        // Bar 1 is left out because its stop does not build on out[0]; the stop can only be held
        // against its predecessor from bar 2.
        if (i > 1) { EXPECT_GE(out[i], out[i - 1]) << i; }
    }
    // Bar 1 compares with a running stop of 0, not with stop[0]: both closes
    // lie above 0, so the stop is the larger of 0 and close - 2 x ATR.
    EXPECT_DOUBLE_EQ(out[1], 101.0 - 2.0 * 2.0);  // ATR at bar 1: raw true range 2
    // The closes stay above the stop, so no bar may carry a sell, which reads as -1.
    for (const SignalFlags& f : s) EXPECT_NE(f.Test(signal_bit::kATRStop, 10, 4), -1);
}

TEST(HistoricVolatility, ConstantClosesGiveZero) {
    IndicatorEngine e;
    GroupSeries<2> out;
    SignalSlots s;
    e.ComputeHistoricVolatility(
        test::Closes({5, 5, 5, 5, 5, 5}), out,
        {.period = 3, .upper = 0, .lower = 0, .signal = {.line = -1, .kind = -1, .signalsSwitch = 0}}, s);
    // Equal closes give log returns of exactly 0, so the deviation is 0 without rounding, and the
    // bars before the period hold 0 as well. An exact comparison is therefore right.
    for (const auto& g : out) EXPECT_EQ(g[0], 0.0);
}

TEST(HistoricVolatility, MatchesTheSampleDeviationOfLogReturnsTimesSixteen) {
    const std::vector<BarValues> bars = test::RandomBars(50);
    IndicatorEngine e;
    GroupSeries<2> out;
    SignalSlots s;
    const int n = 10;
    e.ComputeHistoricVolatility(
        VectorBarSource(bars), out,
        {.period = n, .upper = 0, .lower = 0, .signal = {.line = -1, .kind = -1, .signalsSwitch = 0}}, s);
    // A value needs n returns, and bar 0 has none, so bars 0 to 9 hold 0 and bar 10 is the first
    // with a volatility.
    for (std::size_t i = 0; i < std::size_t(n); ++i) EXPECT_EQ(out[i][0], 0.0);
    for (std::size_t i = n; i < bars.size(); ++i) {
        // The first value (bar n) uses the returns of bars 1 to n.
        std::vector<double> r;
        // The cast makes the division run in double precision; dividing the two floats directly
        // would round the ratio before the logarithm.
        for (std::size_t j = i + 1 - n; j <= i; ++j) r.push_back(std::log(double(bars[j].close) / bars[j - 1].close));
        double mean = 0;
        for (double v : r) mean += v;
        mean /= n;
        double var = 0;
        for (double v : r) var += (v - mean) * (v - mean);
        // The sum of squares is divided by n - 1 = 9, while the mean above divides by n = 10.
        EXPECT_NEAR(out[i][0], std::sqrt(var / (n - 1)) * 16, 1e-9) << i;
    }
}

TEST(HistoricVolatility, PeriodsBelowTwoAndClosesAtOrBelowZeroStayFinite) {
    IndicatorEngine e;
    SignalSlots s;
    GroupSeries<2> one, two;
    const VectorBarSource bars = test::Closes({5, 6, 4, 7, 5});
    e.ComputeHistoricVolatility(
        bars, one, {.period = 1, .upper = 0, .lower = 0, .signal = {.line = -1, .kind = -1, .signalsSwitch = 0}}, s);
    e.ComputeHistoricVolatility(
        bars, two, {.period = 2, .upper = 0, .lower = 0, .signal = {.line = -1, .kind = -1, .signalsSwitch = 0}}, s);
    EXPECT_EQ(one, two);  // a period below 2 is held at 2
    GroupSeries<2> spread;
    e.ComputeHistoricVolatility(
        test::Closes({1, -2, 0, 3, 4, -1}), spread,
        {.period = 2, .upper = 0, .lower = 0, .signal = {.line = -1, .kind = -1, .signalsSwitch = 0}}, s);
    // Only the step from 3 to 4 has two closes above 0, so bar 4 averages the returns 0 and 0.288
    // and gives about 3.25; the other returns count as 0 rather than NaN or infinity.
    for (const auto& g : spread) EXPECT_TRUE(std::isfinite(g[0]));
    EXPECT_EQ(spread[2][1], 0.0);  // no log return across a close at or below 0
}


TEST(HistoricVolatility, AlternationResumesFromTheLastSignalGivenBeforeTheCall) {
    // Closes whose volatility (period 3) rises through 0.5 twice with no fall
    // through -1 between: with alternation only the first rise signals, also
    // when the second comes in a later call, after bars that gave no signal
    // (the slots end at the last bar given one).
    const std::vector<double> closes = {10, 10, 10, 10, 20, 10, 10, 10, 10, 10, 10, 20, 10, 10, 10};
    const HistoricVolatilityOptions o{.period = 3, .upper = 0.5, .lower = -1.0, .alternation = true,
                                      .signal = {.line = 0, .kind = 0, .signalsSwitch = 1}};
    IndicatorEngine e;
    GroupSeries<2> whole, split;
    SignalSlots wholeSignals, splitSignals;
    e.ComputeHistoricVolatility(test::Closes(closes), whole, o, wholeSignals);
    // The first ten bars hold the rise at bar 4 but not the one at bar 11, so the second call has
    // to find the earlier sell in the slots.
    e.ComputeHistoricVolatility(test::Closes(std::vector<double>(closes.begin(), closes.begin() + 10)), split, o,
                                splitSignals);
    e.ComputeHistoricVolatility(test::Closes(closes), split, o, splitSignals);
    int sells = 0;
    for (std::size_t i = 0; i < closes.size(); ++i) {
        const int want = test::SignalAt(wholeSignals, i, signal_bit::kHistoricVolatility);
        sells += want == -1;
        EXPECT_EQ(test::SignalAt(splitSignals, i, signal_bit::kHistoricVolatility), want)
            << "bar " << i << ", volatility " << whole[i][0] << " after " << whole[i - (i > 0)][0];
    }
    EXPECT_EQ(sells, 1);
}

/// Historical volatility bar by bar, as the engine's contract continues a
/// stored series: the closes are those of the bars (single precision).
void PlainVolatility(const std::vector<double>& closes, std::size_t count, GroupSeries<2>& out, SignalSlots& s,
                     const HistoricVolatilityOptions& o) {
    // A period of 1 would divide by n - 1 = 0 below, so the least period is 2.
    const std::int64_t n = std::max(o.period, 2);
    const std::int64_t m = static_cast<std::int64_t>(count);
    if (m == 0) {
        out.clear();
        return;
    }
    // Resumes at the last stored bar, not the one after it, so that a last bar whose close has
    // since changed is computed again.
    std::int64_t start = out.empty() ? 0 : static_cast<std::int64_t>(out.size()) - 1;
    out.resize(count);
    auto logReturn = [&](std::int64_t i) {
        const double c = closes[std::size_t(i)], pc = closes[std::size_t(i - 1)];
        // A NaN close fails both comparisons and gives 0, as do 0 and -0. Infinity passes: the
        // return into it is +inf and the one out of it is -inf.
        return c > 0.0 && pc > 0.0 ? std::log(c / pc) : 0.0;
    };
    const bool on = o.signal.signalsSwitch > 0;
    const int line = o.signal.line, kind = o.signal.kind;
    const std::uint32_t bit = signal_bit::kHistoricVolatility;
    // Without a full period stored, the lead-in is written anew. Start may then lie past the last
    // bar, which is why the loops below stop at m.
    if (start < n) {
        start = n;
        // Bar 0 has no return and stores 1 in its place. That 1 enters the first sum over bars 0
        // to n - 1 and is taken out again when bar n is added, so it never counts in a volatility,
        // though it can affect the rounding.
        out[0] = {0.0, 1.0};
        for (std::int64_t i = 1; i < std::min(n, m); ++i) out[std::size_t(i)] = {0.0, logReturn(i)};
        if (on && s.size() < std::size_t(std::min(n, m))) s.resize(std::size_t(std::min(n, m)));
    }
    double sum = 0.0;
    // Sums the returns of the n bars before start from their stored values. Each call begins its
    // running sum afresh this way, so the last bits of a result can depend on where the calls were
    // split.
    for (std::int64_t j = start - n; j < std::min(start, m); ++j) sum += out[std::size_t(j)][1];
    int last = 0;
    // Looks back for the latest signal before start. The bar at start is left out because its own
    // signal is about to be decided again.
    if (o.alternation)
        for (std::int64_t j = std::min(start, m) - 1; j >= 0; --j)
            if (const int t = test::SignalAt(s, std::size_t(j), bit, line, kind); t != 0) {
                last = t;
                break;
            }
    for (std::int64_t i = start; i < m; ++i) {
        const double r = logReturn(i);
        out[std::size_t(i)][1] = r;
        // Bar i comes in and bar i - n goes out: with period 3, bar 4 replaces bar 1 and leaves
        // bars 2 to 4.
        sum += r - out[std::size_t(i - n)][1];
        const double mean = sum / double(n);
        double squares = 0.0;
        for (std::int64_t j = i - n + 1; j <= i; ++j)
            squares += (out[std::size_t(j)][1] - mean) * (out[std::size_t(j)][1] - mean);
        const double vol = std::sqrt(squares / (double(n) - 1.0)) * 16.0;
        out[std::size_t(i)][0] = vol;
        int verdict = 0;
        if (on) {
            const double prev = out[std::size_t(i - 1)][0];
            // A level is crossed when the previous value lies strictly before it and the new one
            // reaches or passes it. With upper 0.5, going from 0 to 6.4 gives -1, or 1 with
            // direction set. Bar n compares with the 0 of the lead-in, and a NaN value or level
            // fails every comparison.
            if (o.upper > prev && o.upper <= vol) verdict = o.direction ? 1 : -1;
            else if (o.lower < prev && o.lower >= vol) verdict = o.direction ? -1 : 1;
            // A verdict equal to the last one is dropped and leaves last as it was, so only the
            // opposite signal can follow.
            if (o.alternation && verdict != 0) {
                if (verdict == last) verdict = 0;
                else last = verdict;
            }
        }
        // Past the lead-in, the slots grow only for a bar that signals, so they can end before the
        // last bar.
        if (verdict != 0 && s.size() <= std::size_t(i)) s.resize(std::size_t(i) + 1);
        if (std::size_t(i) < s.size()) {
            // Clearing comes first, and also when signals are switched off, so a bar computed
            // again does not keep a signal from an earlier call.
            s[std::size_t(i)].ClearBits(bit, line, kind);
            if (verdict > 0) s[std::size_t(i)].SetBuy(bit, line, kind);
            if (verdict < 0) s[std::size_t(i)].SetSell(bit, line, kind);
        }
    }
}

TEST(HistoricVolatility, EveryWayMatchesThePlainBarByBarComputationToTheBit) {
    std::mt19937 rng(20240611);
    // The levels below come from this walk, so it must already hold the closes at the precision of
    // the bars; otherwise a level would not meet the engine's volatility exactly.
    const std::vector<double> walk = test::AsBarsHoldThem(test::RandomWalk(rng, 100.0, 1.5, 203));
    std::vector<double> odd = walk;
    // Bars 31 and 32 put two zeros side by side, so a return is also taken from 0 to 0.
    for (std::size_t i : {7u, 31u, 32u, 58u}) odd[i] = 0.0;
    for (std::size_t i : {12u, 77u}) odd[i] = -odd[i];
    odd[40] = std::numeric_limits<double>::quiet_NaN();
    odd[90] = -0.0;
    // The infinite close makes the running sum NaN, and it stays so for the rest of a call. A
    // later call sums stored returns again and can be finite once its window has passed these
    // bars.
    odd[150] = std::numeric_limits<double>::infinity();
    std::vector<double> flat(60, 42.5);
    // Flat stretches between moves: the volatility falls to 0 exactly and
    // rises from it again.
    std::vector<double> stretches;
    for (int s = 0; s < 4; ++s) {
        const std::vector<double> move = test::AsBarsHoldThem(test::RandomWalk(rng, 100.0, 1.0, 15));
        // Twelve equal closes outlast the period of 5 used with this series, so the window fills
        // with zero returns. Four rounds of 12 + 15 closes make the 108 bars the cases ask for.
        stretches.insert(stretches.end(), 12, move.front());
        stretches.insert(stretches.end(), move.begin(), move.end());
    }
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double kTiny = std::numeric_limits<double>::denorm_min();
    // The volatility of the walk over 14 bars, whose values the levels take
    // (a level met exactly tests the bounds of each crossing).
    GroupSeries<2> levels;
    SignalSlots none;
    PlainVolatility(walk, walk.size(), levels, none, {.period = 14});
    const double high = levels[40][0], low = levels[90][0];
    struct Case {
        std::string name;
        // Points at one of the vectors above, which must outlive the cases; the address also tells
        // at the end which series a case ran on.
        const std::vector<double>* closes;
        std::size_t bars;
        int period;
        bool signals, alternation, direction;
        bool offEverySecondCall;  ///< the signals switch off on every second call
        std::optional<std::array<double, 2>> levels = std::nullopt;  ///< upper, lower; else from the walk
    };
    // The short cases sit around the period: with period 14, 14 bars give no volatility, 15 give
    // one at bar 14, and 23 give nine, at bars 14 to 22.
    const std::vector<Case> cases = {
        {"walk, period 14", &walk, 203, 14, false, false, false, false},
        {"walk, period 2", &walk, 203, 2, false, false, false, false},
        {"walk, period below 2", &walk, 50, 1, false, false, false, false},
        {"walk, period 37", &walk, 203, 37, false, false, false, false},
        {"odd closes (0, < 0, NaN, -0, inf), period 14", &odd, 203, 14, false, false, false, false},
        {"odd closes, period 3", &odd, 203, 3, false, false, false, false},
        {"flat closes, period 5", &flat, 60, 5, true, false, false, false},
        {"one bar", &walk, 1, 14, true, false, false, false},
        {"fewer bars than the period", &walk, 9, 14, true, false, false, false},
        {"as many bars as the period", &walk, 14, 14, false, false, false, false},
        {"one bar past the period", &walk, 15, 14, false, false, false, false},
        {"a block past the period, and one bar", &walk, 23, 14, false, false, false, false},
        {"signals", &walk, 203, 14, true, false, false, false},
        {"signals, direction", &walk, 203, 14, true, false, true, false},
        {"signals, alternation", &walk, 203, 14, true, true, false, false},
        {"signals, alternation and direction", &walk, 203, 14, true, true, true, false},
        {"signals, alternation, switched off every second call", &walk, 203, 14, true, true, false, true},
        {"signals on odd closes", &odd, 203, 14, true, false, true, false},
        {"levels +inf and -inf, odd closes", &odd, 203, 3, true, false, false, false, {{inf, -inf}}},
        {"levels -inf and +inf, odd closes", &odd, 203, 3, true, false, false, false, {{-inf, inf}}},
        {"levels NaN, odd closes", &odd, 203, 3, true, false, true, false, {{nan, nan}}},
        {"levels the least above 0 and 0, flat stretches", &stretches, 108, 5, true, false, false, false,
         {{kTiny, 0.0}}},
        {"levels 0 and -0, flat stretches", &stretches, 108, 5, true, false, true, false, {{0.0, -0.0}}},
        {"levels -0 and the least below 0, flat stretches, alternation", &stretches, 108, 5, true, true, false,
         false, {{-0.0, -kTiny}}},
    };
    // The four-lane way may only run where the processor has it, so it joins the list on that
    // condition.
    const std::vector<bool> ways = test::PlainAndWider(detail::QuadDivisions());
    IndicatorEngine e;
    for (const Case& c : cases) {
        const std::vector<double> closes(c.closes->begin(), c.closes->begin() + std::ptrdiff_t(c.bars));
        const VectorBarSource all = test::Closes(closes);
        // The reference takes closes as doubles, so it gets them rounded as the bars store them;
        // the unrounded ones would give other returns.
        const std::vector<double> held = test::AsBarsHoldThem(closes);
        int given = 0;
        for (bool quads : ways)
            for (std::size_t step : {c.bars, std::size_t{1}, std::size_t{5}, std::size_t{17}}) {
                const std::string way = c.name + (quads ? ", four lanes" : ", two lanes") + ", " +
                                        std::to_string(step) + " bars a call";
                // Series and slots start empty for each way and step, then carry over from call to
                // call, which puts the continuation under test.
                GroupSeries<2> want, got;
                SignalSlots wantSignals, gotSignals;
                int call = 0;
                for (std::size_t m : test::CallEnds(c.bars, step)) {
                    // The counter moves only in cases that switch off: their first call has
                    // signals on, the second off, and so on.
                    const bool on = c.signals && !(c.offEverySecondCall && call++ % 2 == 1);
                    const double upper = c.levels ? (*c.levels)[0] : high, lower = c.levels ? (*c.levels)[1] : low;
                    const HistoricVolatilityOptions o{.period = c.period, .upper = upper, .lower = lower,
                                                      .alternation = c.alternation, .direction = c.direction,
                                                      .signal = {.line = 0, .kind = 0, .signalsSwitch = on ? 1 : 0}};
                    // The reference goes through the same call ends as the engine instead of
                    // running once over all bars, because the sum restarted in each call can round
                    // differently.
                    PlainVolatility(held, m, want, wantSignals, o);
                    detail::HistoricVolatility(e, test::CopiedBars(all.Bars(), m), got, o, gotSignals, quads);
                }
                ASSERT_EQ(got.size(), want.size()) << way;
                for (std::size_t i = 0; i < want.size(); ++i)
                    for (std::size_t j = 0; j < 2; ++j)
                        ASSERT_TRUE(test::SameBitsOrNaN(got[i][j], want[i][j]))
                            << way << ", bar " << i << " (close " << closes[i] << ") element " << j << ": want "
                            << want[i][j] << ", got " << got[i][j];
                for (std::size_t i = 0; i < c.bars; ++i) {
                    const int w = test::SignalAt(wantSignals, i, signal_bit::kHistoricVolatility);
                    // Signals are read for every bar of the case, not only up to the end of the
                    // slots, so a signal missing on either side shows up.
                    ASSERT_EQ(test::SignalAt(gotSignals, i, signal_bit::kHistoricVolatility), w)
                        << way << ", bar " << i << " (volatility " << want[i][0] << " after "
                        << want[i - (i > 0)][0] << ")";
                    given += w != 0;
                }
            }
        // The signal cases on the walk and on the stretches with levels that
        // can be passed give signals, or they test nothing.
        const bool passable = c.closes == &walk || (c.closes == &stretches && !std::signbit((*c.levels)[0]));
        // An upper level of -0 is excluded because a volatility is never below 0: it cannot rise
        // through -0, nor fall to the lower level beneath it. The upper level of 0 stays in, since
        // its lower level of -0 is met by a fall to 0.
        if (c.signals && c.bars > 100 && passable) { EXPECT_GT(given, 0) << c.name; }
    }
}

}  // namespace
}  // namespace orva::indicators
