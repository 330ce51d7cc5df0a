// Bollinger Bands, bandwidth, %B, Keltner bands and the Donchian channel.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "indicators/BandsChannels.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/ProcessorFeatures.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

using test::Closes;

TEST(BollingerBands, FirstBars) {
    IndicatorEngine e;
    const VectorBarSource bars = Closes({10, 12, 15, 11});
    GroupSeries<3> simple;
    e.ComputeBollingerBands(bars, simple, {.period = 20, .averageType = 0, .price = 3, .deviationsTimes100 = 200});
    // Bar 0: the bar's price, no deviation.
    EXPECT_EQ(simple[0], (std::array<double, 3>{10, 10, 10}));
    // Bar 2 with period 20 uses bars 1 and 2 only: mean 13.5, deviation 1.5.
    EXPECT_DOUBLE_EQ(simple[2][1], 13.5);
    EXPECT_DOUBLE_EQ(simple[2][0], 13.5 + 2 * 1.5);
    EXPECT_DOUBLE_EQ(simple[2][2], 13.5 - 2 * 1.5);

    GroupSeries<3> weighted;
    e.ComputeBollingerBands(bars, weighted, {.period = 20, .averageType = 1, .price = 3, .deviationsTimes100 = 200});
    EXPECT_EQ(weighted[0], (std::array<double, 3>{0, 0, 0}));
    // Bar 2: newest weighs n = 20, the one before 19.
    EXPECT_DOUBLE_EQ(weighted[2][1], (15.0 * 20 + 12.0 * 19) / 39);

    GroupSeries<3> expo;
    VectorBarSource ohlc({BarValues{0, 8, 14, 6, 12, 0, 0}});
    e.ComputeBollingerBands(ohlc, expo, {.period = 20, .averageType = 2, .price = 3, .deviationsTimes100 = 200});
    EXPECT_EQ(expo[0][1], 10.0);  // (open + high + low + close) / 4 at bar 0
}

TEST(BollingerBands, InteriorBarsMatchMeanAndPopulationDeviation) {
    const std::vector<BarValues> bars = test::RandomBars(90);
    IndicatorEngine e;
    GroupSeries<3> out;
    const int n = 20;
    e.ComputeBollingerBands(VectorBarSource(bars), out, {.period = n, .averageType = 0, .price = 3, .deviationsTimes100 = 250});
    for (std::size_t i = n + 1; i < bars.size(); ++i) {
        double mean = 0;
        for (std::size_t j = i + 1 - n; j <= i; ++j) mean += bars[j].close;
        mean /= n;
        double var = 0;
        for (std::size_t j = i + 1 - n; j <= i; ++j) var += (bars[j].close - mean) * (bars[j].close - mean);
        EXPECT_NEAR(out[i][1], mean, 1e-9) << i;
        EXPECT_NEAR(out[i][0] - out[i][1], 2.5 * std::sqrt(var / n), 1e-9) << i;
    }
}

// Whatever the middle line, each bar's deviation is the population deviation
// of its window around that bar's middle, summed from the newest bar back, to
// the last bit: bars computed side by side must each keep their own window
// and middle, whatever the period and however the bars fall into blocks.
TEST(BollingerBands, EveryBandIsItsWindowsDeviationAroundItsMiddle) {
    struct Case {
        const char* name;
        int type;
        int period;
        std::size_t bars;
    };
    const Case cases[] = {
        {"simple, period 20", ma_type::kSimple, 20, 300},
        {"simple, period 3", ma_type::kSimple, 3, 100},
        {"simple, period 8", ma_type::kSimple, 8, 57},
        {"simple, period 33, few bars", ma_type::kSimple, 33, 45},
        {"weighted, period 20", ma_type::kLinearWeight, 20, 300},
        {"weighted, period 1", ma_type::kLinearWeight, 1, 40},
        {"exponential, period 20", ma_type::kExponential, 20, 300},
        {"exponential, period 9", ma_type::kExponential, 9, 77},
    };
    IndicatorEngine e;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BarValues> bars = test::RandomBars(c.bars, 7);
        GroupSeries<3> out;
        e.ComputeBollingerBands(VectorBarSource(bars), out,
                                {.period = c.period, .averageType = c.type, .price = 3, .deviationsTimes100 = 215});
        ASSERT_EQ(out.size(), bars.size());
        for (std::size_t i = 1; i < bars.size(); ++i) {
            const std::size_t w = std::min<std::size_t>(c.period, i);
            const double middle = out[i][1];
            double squares = 0.0;
            for (std::size_t k = 0; k < w; ++k) squares += (bars[i - k].close - middle) * (bars[i - k].close - middle);
            const double d = 2.15 * std::sqrt(squares / static_cast<double>(w));
            ASSERT_EQ(out[i][0], middle + d) << "bar " << i;
            ASSERT_EQ(out[i][2], middle - d) << "bar " << i;
        }
    }
}

// Bars appended to a source whose prices are copied (so that a call reads
// them from the first bar its windows reach, not from bar 0) give the bands
// of one computation over all the bars, for each middle type; appends of
// several bars at once take the blocks of bars side by side.
TEST(BollingerBands, AppendsOverCopiedPricesGiveTheBandsOfOneComputation) {
    const std::vector<BarValues> bars = test::RandomBars(160, 21);
    IndicatorEngine e;
    for (int type : {ma_type::kSimple, ma_type::kLinearWeight, ma_type::kExponential}) {
        SCOPED_TRACE(type);
        const BollingerOptions options{.period = 12, .averageType = type, .price = 3, .deviationsTimes100 = 200};
        GroupSeries<3> whole, appended;
        e.ComputeBollingerBands(test::CopiedBars(bars, bars.size()), whole, options);
        for (std::size_t n = 20; n <= bars.size(); n += n % 3 == 0 ? 17 : 1)
            e.ComputeBollingerBands(test::CopiedBars(bars, n), appended, options);
        e.ComputeBollingerBands(test::CopiedBars(bars, bars.size()), appended, options);
        ASSERT_EQ(appended.size(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(appended[i], whole[i]) << "bar " << i;
    }
}

/// The bands of the closes, each bar worked alone in bar order: its middle
/// (the simple one from the middle before past bar n, the exponential one in
/// single precision from the middle before, the weighted one summed from the
/// newest bar, which weighs n), then the squares of its window of min(n, i)
/// bars summed from the newest bar back.
std::vector<std::array<double, 3>> PlainBands(const std::vector<double>& p, int period, int type, int width100) {
    const std::int64_t n = period;
    const float a = 2.0f / static_cast<float>(n + 1);
    const double width = static_cast<double>(width100) / 100.0;
    std::vector<std::array<double, 3>> bands;
    double previous = 0.0;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(p.size()); ++i) {
        const std::int64_t w = std::min(n, i);
        double middle;
        if (type == ma_type::kLinearWeight) {
            double sum = 0.0, weights = 0.0;
            for (std::int64_t k = 0; k < w; ++k) {
                sum += p[i - k] * static_cast<double>(n - k);
                weights += static_cast<double>(n - k);
            }
            middle = sum / (weights == 0.0 ? 1.0 : weights);
        } else if (type == ma_type::kExponential) {
            middle = i == 0 ? (p[0] + p[0] + p[0] + p[0]) / 4.0
                            : static_cast<float>(static_cast<double>(a) * p[i] +
                                                 static_cast<double>(1.0f - a) * previous);
        } else if (i > n) {
            middle = (static_cast<double>(n) * previous - p[i - n] + p[i]) / static_cast<double>(n);
        } else {
            const std::int64_t ws = std::max<std::int64_t>(w, 1);
            double sum = 0.0;
            for (std::int64_t k = 0; k < ws; ++k) sum += p[i - k];
            middle = sum / static_cast<double>(ws);
        }
        previous = middle;
        double squares = 0.0;
        for (std::int64_t k = 0; k < w; ++k) squares += (p[i - k] - middle) * (p[i - k] - middle);
        const double d = width * std::sqrt(squares / static_cast<double>(w == 0 ? 1 : w));
        bands.push_back({middle + d, middle, middle - d});
    }
    return bands;
}

// Both ways of taking the deviations (two lanes to an instruction, and four
// where the processor has them) give every bar the bits of the bar-by-bar
// bands, for each middle type, from one call or from appends of one bar to
// seventeen at a time: NaNs and infinities in a window (any NaN for a NaN),
// -0 and 0, values of very different sizes (whose sums round differently in
// another order), period 1, series too short for a block of bars side by
// side and series that end mid-block.
TEST(BollingerBands, EachWayGivesTheBarByBarBandsToTheBit) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> walk;
    for (const BarValues& b : test::RandomBars(260, 5)) walk.push_back(b.close);
    std::vector<double> edges = walk;
    edges[40] = nan;
    edges[90] = inf;
    edges[91] = -inf;
    edges[150] = inf;
    for (std::size_t i = 170; i < 200; ++i) edges[i] = i % 2 == 0 ? -0.0 : 0.0;
    edges[210] = 3.0e30f;
    edges[211] = 1.0e-30f;
    edges[220] = 1.0e12f;  // sums that lose the walk's last bits: their order shows
    edges[226] = -1.0e12f;
    struct Case {
        std::string name;
        const std::vector<double>* closes;
        std::size_t bars;
        int period, type;
    };
    std::vector<Case> cases;
    const std::pair<const char*, int> types[] = {
        {"simple", ma_type::kSimple}, {"weighted", ma_type::kLinearWeight}, {"exponential", ma_type::kExponential}};
    for (const auto& [typeName, type] : types) {
        const std::string t = typeName;
        cases.push_back({t + ", period 20, a random walk", &walk, 260, 20, type});
        cases.push_back({t + ", period 20, NaN, infinities, zeros of both signs", &edges, 260, 20, type});
        cases.push_back({t + ", period 1", &edges, 260, 1, type});
        cases.push_back({t + ", period 7, ending mid-block", &edges, 203, 7, type});
        cases.push_back({t + ", period 8", &edges, 250, 8, type});
        cases.push_back({t + ", period 33", &edges, 259, 33, type});
        cases.push_back({t + ", period 20, one block short", &walk, 28, 20, type});
        cases.push_back({t + ", period 20, one block", &walk, 29, 20, type});
        cases.push_back({t + ", period 20, blocks without any ahead", &walk, 45, 20, type});
        cases.push_back({t + ", period 3, two bars", &walk, 2, 3, type});
    }
    const auto same = test::SameBitsOrNaN;
    const std::vector<bool> ways = test::PlainAndWider(detail::QuadDivisions());
    IndicatorEngine e;
    for (const Case& c : cases) {
        const std::vector<double> closes(c.closes->begin(), c.closes->begin() + static_cast<std::ptrdiff_t>(c.bars));
        std::vector<BarValues> bars;
        for (double v : closes) {
            const float f = static_cast<float>(v);
            bars.push_back(BarValues{20240102, f, f, f, f, 0.0f, 0.0f});
        }
        const std::vector<std::array<double, 3>> want =
            PlainBands(test::AsBarsHoldThem(closes), c.period, c.type, 215);
        const BollingerOptions options{.period = c.period, .averageType = c.type, .price = 3, .deviationsTimes100 = 215};
        for (bool quads : ways)
            for (std::size_t step : {bars.size(), std::size_t{1}, std::size_t{5}, std::size_t{17}}) {
                GroupSeries<3> out;
                for (std::size_t m : test::CallEnds(bars.size(), step))
                    detail::BollingerBands(e, test::CopiedBars(bars, m), out, options, quads);
                const std::string way = c.name + (quads ? ", four lanes" : ", two lanes") + ", " +
                                        std::to_string(step) + " bars a call";
                ASSERT_EQ(out.size(), want.size()) << way;
                for (std::size_t i = 0; i < want.size(); ++i)
                    for (std::size_t j = 0; j < 3; ++j)
                        ASSERT_TRUE(same(out[i][j], want[i][j]))
                            << way << ", bar " << i << " (close " << closes[i] << ") line " << j << ": want "
                            << want[i][j] << ", got " << out[i][j];
            }
    }
}

TEST(BollingerBandwidthAndPercentB, ZeroDivisorsGiveZero) {
    IndicatorEngine e;
    Series width, percent;
    GroupSeries<3> b1, b2;
    SignalSlots s;
    e.ComputeBollingerBandwidth(Closes({0, 0, 0}), width, {.period = 20, .averageType = 0, .price = 3, .deviationsTimes100 = 200}, b1);
    EXPECT_EQ(width, (Series{0, 0, 0}));
    e.ComputePercentB(Closes({7, 9, 8}), percent, {.bands = {.period = 20, .averageType = 0, .price = 3, .deviationsTimes100 = 200}}, s, b2);
    EXPECT_EQ(percent[0], 0.0);  // top equals bottom at bar 0
    // Bar 2: bands of bars 1 and 2 (8.5 +/- 1.0): (8 - 7.5) / 2.
    EXPECT_DOUBLE_EQ(percent[2], 0.25);
    Series w2;
    GroupSeries<3> b3;
    e.ComputeBollingerBandwidth(Closes({7, 9, 8}), w2, {.period = 20, .averageType = 0, .price = 3, .deviationsTimes100 = 200}, b3);
    EXPECT_DOUBLE_EQ(w2[2], 2.0 / 8.5);
}

TEST(Keltner, ExponentialOneBarBandsAreTheBarsRange) {
    IndicatorEngine e;
    GroupSeries<5> out;
    Series atr;
    e.ComputeKeltner(VectorBarSource({BarValues{0, 10, 13, 9, 11, 0, 0}}), out, {.multiplier = 2.5, .period = 20, .averageType = 2, .bandCalculation = 1, .atrPeriod = 14}, atr);
    EXPECT_EQ(out[0][keltner::kMiddle], 11.0);
    EXPECT_EQ(out[0][keltner::kUpper] - out[0][keltner::kMiddle], 4.0);
    EXPECT_EQ(out[0][keltner::kMiddle] - out[0][keltner::kLower], 4.0);
}

TEST(Keltner, SimpleMiddleIsTheMeanOfTypicalPricesAfterItsStart) {
    const std::vector<BarValues> bars = test::RandomBars(40);
    IndicatorEngine e;
    GroupSeries<5> out;
    Series atr;
    const int n = 5;
    e.ComputeKeltner(VectorBarSource(bars), out, {.multiplier = 2.0, .period = n, .averageType = 0, .bandCalculation = 1, .atrPeriod = 3}, atr);
    auto tp = [&](std::size_t j) { return (double(bars[j].high) + bars[j].low + bars[j].close) / 3; };
    for (std::size_t i = 0; i <= std::size_t(n); ++i) EXPECT_EQ(out[i][keltner::kMiddle], tp(0)) << i;
    for (std::size_t i = n + 1; i < bars.size(); ++i) {
        double mean = 0;
        for (std::size_t j = i + 1 - n; j <= i; ++j) mean += tp(j);
        EXPECT_NEAR(out[i][keltner::kMiddle], mean / n, 1e-9) << i;
        EXPECT_NEAR(out[i][keltner::kUpper] - out[i][keltner::kMiddle], 2.0 * atr[i], 1e-9) << i;
    }
}

// Only the ATR bands read the average true range: the other calculations
// leave its series as it is, and the ATR bands continue it from where it
// stands afterwards, to the value the ATR of all the bars has.
TEST(Keltner, TheAtrSeriesIsComputedOnlyForAtrBands) {
    const std::vector<BarValues> all = test::RandomBars(120);
    auto firstBars = [&all](std::size_t n) {
        return VectorBarSource(std::vector<BarValues>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)));
    };
    IndicatorEngine e;
    const KeltnerOptions atrBands{.multiplier = 2.0, .period = 10, .averageType = 0, .bandCalculation = 1, .atrPeriod = 7};
    KeltnerOptions rangeBands = atrBands;
    rangeBands.bandCalculation = 0;

    Series fullAtr;
    GroupSeries<5> fullBands;
    e.ComputeKeltner(firstBars(120), fullBands, atrBands, fullAtr);
    ASSERT_EQ(fullAtr.size(), 120u);

    // The ATR bands over 60 bars, the range bands over 90 (new bands, the same
    // ATR series), then the ATR bands over all 120.
    Series atr;
    GroupSeries<5> bands;
    e.ComputeKeltner(firstBars(60), bands, atrBands, atr);
    bands.clear();
    e.ComputeKeltner(firstBars(90), bands, rangeBands, atr);
    EXPECT_EQ(atr.size(), 60u);
    GroupSeries<5> withoutAtr;
    Series none;
    e.ComputeKeltner(firstBars(90), withoutAtr, rangeBands, none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(bands, withoutAtr);
    bands.clear();
    e.ComputeKeltner(firstBars(120), bands, atrBands, atr);
    EXPECT_EQ(atr, fullAtr);
    EXPECT_EQ(bands, fullBands);
}

TEST(Donchian, HighestHighAndLowestLow) {
    const std::vector<BarValues> bars = test::RandomBars(50);
    IndicatorEngine e;
    GroupSeries<3> out, same;
    e.ComputeDonchian(VectorBarSource(bars), out, 10, 4);
    e.ComputeDonchian(VectorBarSource(bars), same, 10, -1);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        double h = -1e9, l4 = 1e9, l10 = 1e9;
        for (std::size_t j = i >= 9 ? i - 9 : 0; j <= i; ++j) {
            h = std::max(h, double(bars[j].high));
            l10 = std::min(l10, double(bars[j].low));
            if (j + 4 > i) l4 = std::min(l4, double(bars[j].low));
        }
        EXPECT_EQ(out[i][donchian::kTop], h) << i;
        EXPECT_EQ(out[i][donchian::kBottom], l4) << i;
        EXPECT_EQ(out[i][donchian::kMiddle], (h + l4) / 2) << i;
        EXPECT_EQ(same[i][donchian::kBottom], l10) << i;  // -1: the upper period for both
    }
}

}  // namespace
}  // namespace orva::indicators
