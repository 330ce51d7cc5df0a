// Herd Tide: colours, confirmation, filters, signals, bands by formula and the
// stop's blue-light mode. Most cases use spread bars (high = low = close) with
// period 2, where formulas 1 and 2 compare the close with the mean of the last
// two closes: a rising close is bullish, a falling one bearish, an unchanged
// one neutral (formula 1). Bar 0's bands are 0 (no full window yet).
#include <gtest/gtest.h>

#include <string>

#include "indicators/IndicatorEngine.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

using namespace herd_tide;

struct Settings {
    int formula = 1;
    int period = 2;
    int blueLight = 2;
    bool insideDays = false, higherLower = false, higherHighLowerLow = false, allChanges = false;
    bool reverse = false, confirmation = false;
    int confirmationBars = 0;
    int c = 0, d = 0, e = 0;
    double atrMultiplier = 2.5;
    bool closeOnly = true;
};

struct Result {
    std::vector<std::int32_t> states;
    Series stop, band1, band2;
    std::vector<int> signals;
    std::uint8_t side = 0;
};

HerdTideOptions Options(const Settings& s) {
    HerdTideOptions o;
    o.formula = s.formula;
    o.period = s.period;
    o.blueLightMode = s.blueLight;
    o.insideDays = s.insideDays;
    o.higherLower = s.higherLower;
    o.higherHighLowerLow = s.higherHighLowerLow;
    o.allColorChanges = s.allChanges;
    o.c = s.c;
    o.d = s.d;
    o.e = s.e;
    o.reverse = s.reverse;
    o.confirmation = s.confirmation;
    o.confirmationBars = s.confirmationBars;
    o.atrMultiplier = s.atrMultiplier;
    return o;
}

Result Compute(const BarSource& bars, const Settings& s) {
    IndicatorEngine engine;
    engine.Bind(s.closeOnly);
    Result r;
    HerdTideSeries out;
    SignalSlots slots;
    engine.ComputeHerdTide(bars, out, Options(s), slots, 1);
    r.states = out.states;
    r.stop = out.stop;
    r.band1 = out.band1;
    r.band2 = out.band2;
    r.side = out.lastSignalSide;
    for (std::size_t i = 0; i < bars.Count(); ++i)
        r.signals.push_back(i < slots.size()
                                ? slots[i].Test(signal_bit::kHerdTide, kOverlaySignalLine, kOverlaySignalKind)
                                : 0);
    return r;
}

/// Bars from (open, high, low, close).
VectorBarSource Ohlc4(std::initializer_list<std::array<double, 4>> rows) {
    std::vector<BarValues> bars;
    for (const auto& r : rows) bars.push_back(BarValues{0, float(r[0]), float(r[1]), float(r[2]), float(r[3]), 0, 0});
    return VectorBarSource(std::move(bars));
}

TEST(HerdTide, ColoursConfirmationFiltersAndSignals) {
    // Down from 10 to 6, up to 10, down to 9.
    const VectorBarSource fall = test::Closes({10, 9, 8, 7, 6, 7, 8, 9, 10, 9});
    // 10, 9, 10, unchanged, 11: a second bullish switch after a neutral bar.
    const VectorBarSource again = test::Closes({10, 9, 10, 10, 11});
    auto with = [](auto change) {
        Settings s;
        change(s);
        return s;
    };
    struct Case {
        std::string name;
        const VectorBarSource* bars;
        Settings settings;
        std::vector<std::int32_t> states;
        std::vector<int> signals;
    } cases[] = {
        // The first switch of the computation signals even when it is bearish.
        {"plain", &fall, Settings{}, {1, 0, 0, 0, 0, 1, 1, 1, 1, 0}, {0, -1, 0, 0, 0, +1, 0, 0, 0, -1}},
        {"reverse", &fall, with([](Settings& s) { s.reverse = true; }), {1, 0, 0, 0, 0, 1, 1, 1, 1, 0},
         {0, +1, 0, 0, 0, -1, 0, 0, 0, +1}},
        // g = 3 after a sell: bullish only at the third close in a row above
        // band 1 (bar 7), the close three bars back being below it; the bar 9
        // drop after the buy is not confirmed.
        {"confirmation 3", &fall, with([](Settings& s) { s.confirmation = true; s.confirmationBars = 3; }),
         {1, 0, 0, 0, 0, 2, 2, 1, 1, 2}, {0, -1, 0, 0, 0, 0, 0, +1, 0, 0}},
        // g = 0: every bar against the last signal is neutral.
        {"confirmation 0", &fall, with([](Settings& s) { s.confirmation = true; }),
         {1, 0, 0, 0, 0, 2, 2, 2, 2, 0}, {0, -1, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Formula 2 is never neutral: close above band 1 or not.
        {"formula 2", &fall, with([](Settings& s) { s.formula = 2; }), {1, 0, 0, 0, 0, 1, 1, 1, 1, 0},
         {0, -1, 0, 0, 0, +1, 0, 0, 0, -1}},
        // Signals alternate: the second bullish switch gives no buy...
        {"alternating", &again, Settings{}, {1, 0, 1, 2, 1}, {0, -1, +1, 0, 0}},
        // ...unless every colour change gives an arrow.
        {"all colour changes", &again, with([](Settings& s) { s.allChanges = true; }), {1, 0, 1, 2, 1},
         {0, -1, +1, 0, +1}},
        // "Higher/Lower" on bars whose open equals the close suppresses every switch.
        {"higher/lower", &fall, with([](Settings& s) { s.higherLower = true; }), {1, 2, 2, 2, 2, 2, 2, 2, 2, 2},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Result r = Compute(*c.bars, c.settings);
        EXPECT_EQ(r.states, c.states) << c.name;
        EXPECT_EQ(r.signals, c.signals) << c.name;
    }
}

TEST(HerdTide, FiltersOnFullBars) {
    // Formula 2, period 2 on full bars (open, high, low, close):
    //   bar 1 closes lower inside bar 0's range (an inside day) and above bar
    //   0's low; bar 2 breaks below bar 1's low.
    const VectorBarSource bars = Ohlc4({{10, 11, 9, 10}, {10, 10.5, 9.5, 9.8}, {9.8, 10, 8, 8.5}});
    auto settings = [](bool f1, bool f2, bool f3) {
        Settings s;
        s.formula = 2;
        s.closeOnly = false;
        s.insideDays = f1;
        s.higherLower = f2;
        s.higherHighLowerLow = f3;
        return s;
    };
    struct Case {
        std::string name;
        Settings settings;
        std::vector<std::int32_t> states;
        std::vector<int> signals;
    } cases[] = {
        {"no filter", settings(false, false, false), {1, 0, 0}, {0, -1, 0}},
        // A suppressed switch keeps the previous colour (formula 2).
        {"inside days", settings(true, false, false), {1, 1, 0}, {0, 0, -1}},
        {"higher/high, lower/low", settings(false, false, true), {1, 1, 0}, {0, 0, -1}},
        {"higher/lower", settings(false, true, false), {1, 0, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        const Result r = Compute(bars, c.settings);
        EXPECT_EQ(r.states, c.states) << c.name;
        EXPECT_EQ(r.signals, c.signals) << c.name;
    }
}

TEST(HerdTide, FormulaZeroComparesTheLowWithBothBands) {
    // Period 2 over highs (band 1) and lows (band 2): bar 1's low equals band
    // 1 (10) and is neutral; bar 3's low 14 clears both bands.
    const VectorBarSource bars = Ohlc4({{9, 10, 8, 9}, {10, 10, 10, 10}, {11, 12, 11, 11}, {14, 15, 14, 14}});
    Settings s;
    s.formula = 0;
    s.closeOnly = false;
    const Result r = Compute(bars, s);
    EXPECT_EQ(r.states, (std::vector<std::int32_t>{1, 2, 2, 1}));
    EXPECT_EQ(r.band1, (Series{0, 10, 11, 13.5}));
    EXPECT_EQ(r.band2, (Series{0, 9, 10.5, 12.5}));
    // A formula outside 0 to 5 acts as formula 0.
    s.formula = 17;
    const Result odd = Compute(bars, s);
    EXPECT_EQ(odd.states, r.states);
    EXPECT_EQ(odd.band1, r.band1);
}

TEST(HerdTide, BandsOfEachFormula) {
    const VectorBarSource bars(test::RandomBars(90));
    IndicatorEngine engine;
    auto sma = [&](int field, int period) {
        Series s;
        for (std::size_t i = 0; i < bars.Count(); ++i) {
            if (i + 1 < std::size_t(period)) {
                s.push_back(0.0);
                continue;
            }
            double sum = 0;
            for (std::size_t j = i + 1 - period; j <= i; ++j) sum += engine.PriceFieldOf(bars, j, field);
            s.push_back(sum / period);
        }
        return s;
    };
    GroupSeries<3> bollinger;
    engine.ComputeBollingerBands(bars, bollinger, {.period = 20, .averageType = 0, .price = 3, .deviationsTimes100 = 200});
    GroupSeries<5> keltner;
    Series atr;
    engine.ComputeKeltner(bars, keltner, {.multiplier = 2.5, .period = 20, .averageType = 0, .bandCalculation = 1, .atrPeriod = 14}, atr);
    Series mac1, mac2;
    engine.ComputeMovingAverage(bars, mac1, 10, 0, 1);
    engine.ComputeMovingAverage(bars, mac2, 8, 2, 2);
    auto column = [](const auto& group, std::size_t k) {
        Series s;
        for (const auto& g : group) s.push_back(g[k]);
        return s;
    };
    struct Case {
        std::string name;
        int formula, period, c, d, e;
        Series band1, band2;
    } cases[] = {
        {"traditional", 0, 6, 0, 0, 0, sma(1, 6), sma(2, 6)},
        {"progressive", 1, 4, 0, 0, 0, sma(1, 4), sma(2, 4)},
        {"aggressive", 2, 5, 0, 0, 0, sma(3, 5), {}},
        {"Bollinger", 3, 20, 0, 3, 200, column(bollinger, bollinger::kTop), column(bollinger, bollinger::kBottom)},
        {"Keltner", 4, 20, 0, 1, 14, column(keltner, keltner::kUpper), column(keltner, keltner::kLower)},
        // Formula 5: period is the second average's type (2, exponential).
        {"MAC", 5, 2, 0, 1, 2, mac1, mac2},
    };
    for (const Case& c : cases) {
        Settings s;
        s.formula = c.formula;
        s.period = c.period;
        s.c = c.c;
        s.d = c.d;
        s.e = c.e;
        s.closeOnly = false;
        const Result r = Compute(bars, s);
        ASSERT_EQ(r.band1.size(), c.band1.size()) << c.name;
        ASSERT_EQ(r.band2.size(), c.band2.size()) << c.name;
        for (std::size_t i = 0; i < c.band1.size(); ++i) EXPECT_NEAR(r.band1[i], c.band1[i], 1e-9) << c.name << " " << i;
        for (std::size_t i = 0; i < c.band2.size(); ++i) EXPECT_NEAR(r.band2[i], c.band2[i], 1e-9) << c.name << " " << i;
        // The colours follow the bands: formulas 0 and 5 test the low and the
        // high, the others the close; formula 2 only band 1.
        for (std::size_t i = 0; i < bars.Count(); ++i) {
            const Ohlc b = engine.OhlcOf(bars, i);
            const double b1 = c.band1[i], b2 = i < c.band2.size() ? c.band2[i] : 0.0;
            const bool extremes = c.formula == 0 || c.formula == 5;
            const double up = extremes ? b.low : b.close, down = extremes ? b.high : b.close;
            std::int32_t want = up > b1 && up > b2 ? kBullish : b1 > down && b2 > down ? kBearish : kNeutral;
            if (c.formula == 2) want = b.close > b1 ? kBullish : kBearish;
            // A switch that the filters (all off) let through never changes the colour.
            EXPECT_EQ(r.states[i], want) << c.name << " bar " << i;
        }
    }
}

TEST(HerdTide, StopAndBlueLightMode) {
    struct Limit {
        int formula, period, want;
    } limits[] = {{2, 28, 68}, {0, 28, 112}, {2, 1, 202}, {1, 1, 201}, {2, 100, 19}, {4, 100, 16},
                  {0, 0, 201}, {0, -70, 201}, {5, 0, 207}, {9, 28, 112},
                  // Long periods would give a negative limit: held at 0.
                  {0, 127, 0}, {0, 128, 0}, {3, 200, 0}, {2, 600, 0}, {0, 100000, 0}};
    for (const Limit& l : limits)
        EXPECT_EQ(HerdTideAccelerationLimit(l.formula, l.period), l.want) << l.formula << "/" << l.period;

    const VectorBarSource bars(test::RandomBars(120));
    Settings s;
    s.formula = 0;
    s.period = 5;
    s.closeOnly = false;
    const Result shown = Compute(bars, s);
    // The stop is the Parabolic SAR with accelerations 20, 20 and the limit.
    IndicatorEngine engine;
    Series sar;
    ParabolicSarState state;
    SignalSlots none;
    engine.ComputeParabolicSAR(bars, sar,
                               {.initialAcceleration = 20,
                                .accelerationStep = 20,
                                .accelerationLimit = HerdTideAccelerationLimit(0, 5),
                                .signalsSwitch = 0,
                                .noSignals = true},
                               state, none);
    EXPECT_EQ(shown.stop, sar);

    // Mode 0 hides the stop where it disagrees with the latest colour, and
    // before the first coloured bar.
    s.blueLight = 0;
    const Result hidden = Compute(bars, s);
    EXPECT_EQ(hidden.states, shown.states);
    std::int32_t colour = -1;
    int hiddenCount = 0;
    for (std::size_t i = 0; i < bars.Count(); ++i) {
        if (shown.states[i] != kNeutral) colour = shown.states[i];
        const double close = engine.CloseOf(bars, i), stop = shown.stop[i];
        const bool hide = stop != kNoSar && (colour < 0 || (colour == kBearish && close > stop) ||
                                             (colour == kBullish && stop > close));
        EXPECT_EQ(hidden.stop[i], hide ? kNoSar : stop) << "bar " << i;
        hiddenCount += hide;
    }
    EXPECT_GT(hiddenCount, 0);
}

TEST(HerdTide, NoStopBeforeTheFirstColourInBlueLightModeZero) {
    // Closes at 0 (the bands too) keep bars 0 to 3 neutral; bar 4 rises and is bullish.
    const VectorBarSource bars = test::Closes({0, 0, 0, 0, 1, 2, 3});
    Settings s;
    const Result shown = Compute(bars, s);
    s.blueLight = 0;
    const Result hidden = Compute(bars, s);
    EXPECT_EQ(shown.states, (std::vector<std::int32_t>{2, 2, 2, 2, 1, 1, 1}));
    for (std::size_t i : {2u, 3u}) {
        EXPECT_NE(shown.stop[i], kNoSar) << i;
        EXPECT_EQ(hidden.stop[i], kNoSar) << i;
    }
}

TEST(HerdTide, LastBarFlagLeavesTheLastBarOut) {
    IndicatorEngine engine(IndicatorEngine::State{0, true, true, false});
    HerdTideSeries out;
    SignalSlots slots;
    engine.ComputeHerdTide(test::Closes({10, 9, 8, 9}), out, Options(Settings{}), slots, 1);
    EXPECT_EQ(out.states, (std::vector<std::int32_t>{1, 0, 0}));
    EXPECT_EQ(out.lastSignalSide, 0);  // the buy of bar 3 is not reached
}

TEST(HerdTide, LastSignalSideAndEmptyBars) {
    const Result r = Compute(test::Closes({10, 9, 8, 9}), Settings{});
    EXPECT_EQ(r.side, 1);  // sell at bar 1, buy at bar 3
    const Result none = Compute(test::Closes({}), Settings{});
    EXPECT_TRUE(none.states.empty());
    EXPECT_TRUE(none.stop.empty());
}

}  // namespace
}  // namespace orva::indicators
