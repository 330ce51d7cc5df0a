// RSI, stochastic RSI and rate of change.
#include <gtest/gtest.h>

#include <cmath>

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
