// Average True Range, ATR Stop and historical volatility.
#include <gtest/gtest.h>

#include <cmath>

#include "indicators/IndicatorEngine.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

double TrueRangeOf(const std::vector<BarValues>& b, std::size_t i) {
    const double pc = i == 0 ? b[0].close : b[i - 1].close;
    return std::max({double(b[i].high) - b[i].low, std::fabs(b[i].high - pc), std::fabs(b[i].low - pc)});
}

TEST(ATR, WildersFirstMeanTakesNPlusOneTrueRanges) {
    const std::vector<BarValues> bars = test::RandomBars(12);
    IndicatorEngine e;
    Series out;
    e.ComputeATR(VectorBarSource(bars), out, 5, 1);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(out[i], TrueRangeOf(bars, i)) << i;
    double sum = 0;
    for (std::size_t i = 0; i <= 5; ++i) sum += TrueRangeOf(bars, i);
    EXPECT_DOUBLE_EQ(out[5], sum / 6);
    EXPECT_DOUBLE_EQ(out[6], (4 * out[5] + TrueRangeOf(bars, 6)) / 5);
}

TEST(ATR, SimpleIsARollingMeanOfNPlusOneTrueRanges) {
    const std::vector<BarValues> bars = test::RandomBars(60);
    IndicatorEngine e;
    Series out;
    e.ComputeATR(VectorBarSource(bars), out, 7, 0);
    for (std::size_t i = 7; i < bars.size(); ++i) {
        double sum = 0;
        for (std::size_t j = i - 7; j <= i; ++j) sum += TrueRangeOf(bars, j);
        EXPECT_NEAR(out[i], sum / 8, 1e-9) << i;
    }
}

TEST(ATR, SpreadBarsUseTheDistanceBetweenCloses) {
    IndicatorEngine e;
    e.Bind(true);
    Series out;
    e.ComputeATR(test::HighLowClose({{9, -9, 1}, {9, -9, -2}, {9, -9, 0.5}}), out, 5, 1);
    EXPECT_EQ(out, (Series{0, 3, 2.5}));
}

TEST(ATRStop, RisingClosesKeepTheStopBelowAndNeverFalling) {
    VectorBarSource bars(test::Closes({}));
    for (int i = 0; i < 40; ++i) {
        const float c = 100.0f + float(i);
        bars.Append(BarValues{0, c, c + 1.0f, c - 1.0f, c, 0, 0});
    }
    IndicatorEngine e;
    Series out;
    SignalSlots s;
    e.ComputeATRStop(bars, out, {.atrPeriod = 5, .factor = 2.0}, s);
    for (std::size_t i = 1; i < out.size(); ++i) {
        EXPECT_LT(out[i], bars.Bars()[i].close) << i;
        if (i > 1) { EXPECT_GE(out[i], out[i - 1]) << i; }
    }
    // Bar 1 compares with a running stop of 0, not with stop[0]: both closes
    // lie above 0, so the stop is the larger of 0 and close - 2 x ATR.
    EXPECT_DOUBLE_EQ(out[1], 101.0 - 2.0 * 2.0);  // ATR at bar 1: raw true range 2
    for (const SignalFlags& f : s) EXPECT_NE(f.Test(signal_bit::kATRStop, 10, 4), -1);
}

TEST(HistoricVolatility, ConstantClosesGiveZero) {
    IndicatorEngine e;
    GroupSeries<2> out;
    SignalSlots s;
    e.ComputeHistoricVolatility(
        test::Closes({5, 5, 5, 5, 5, 5}), out,
        {.period = 3, .upper = 0, .lower = 0, .signal = {.line = -1, .kind = -1, .signalsSwitch = 0}}, s);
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
    for (std::size_t i = 0; i < std::size_t(n); ++i) EXPECT_EQ(out[i][0], 0.0);
    for (std::size_t i = n; i < bars.size(); ++i) {
        // The first value (bar n) uses the returns of bars 1 to n.
        std::vector<double> r;
        for (std::size_t j = i + 1 - n; j <= i; ++j) r.push_back(std::log(double(bars[j].close) / bars[j - 1].close));
        double mean = 0;
        for (double v : r) mean += v;
        mean /= n;
        double var = 0;
        for (double v : r) var += (v - mean) * (v - mean);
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

}  // namespace
}  // namespace orva::indicators
