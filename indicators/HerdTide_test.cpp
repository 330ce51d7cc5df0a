// Herd Tide: colours, confirmation, filters, signals, bands by formula and the
// stop's blue-light mode. Most cases use spread bars (high = low = close) with
// period 2, where formulas 1 and 2 compare the close with the mean of the last
// two closes: a rising close is bullish, a falling one bearish, an unchanged
// one neutral (formula 1). Bar 0's bands are 0 (no full window yet).
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>

#include "indicators/HerdTideColours.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/ProcessorFeatures.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

using namespace herd_tide;

// Inputs of one case. The defaults switch every filter, the confirmation and the reversal off, so
// a case names only what it changes. closeOnly is the one field that does not go into
// HerdTideOptions: Compute hands it to the engine's Bind.
struct Settings {
    int formula = 1;
    int period = 2;
    // ComputeHerdTide edits the stop only for mode 0, so 2 leaves it as the Parabolic SAR gave it.
    int blueLight = 2;
    bool insideDays = false, higherLower = false, higherHighLowerLow = false, allChanges = false;
    bool reverse = false, confirmation = false;
    int confirmationBars = 0;
    // What these feed depends on the formula: average type, price and deviations times 100 for
    // formula 3; average type, band calculation and ATR period for 4; for 5, the type and price of
    // the first average and the price of the second. Formulas 0 to 2 do not read them.
    int c = 0, d = 0, e = 0;
    double atrMultiplier = 2.5;
    bool closeOnly = true;
};

// Copies of what one computation leaves behind, so they outlive its engine and series. signals has
// one entry for each bar, -1 for a sell, +1 for a buy and 0 for none.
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

// Runs one computation from nothing: engine, series and slots are all new, so no state is stored,
// ComputeHerdTide starts at bar 0 and the first switch may signal whatever its side. Continuing
// from stored states needs the same HerdTideSeries passed again, which this helper never does.
Result Compute(const BarSource& bars, const Settings& s) {
    IndicatorEngine engine;
    engine.Bind(s.closeOnly);
    Result r;
    HerdTideSeries out;
    SignalSlots slots;
    // The final 1 switches signals on. It also switches the filters on, since they are tested in
    // the same block: with 0 they would change no colour.
    engine.ComputeHerdTide(bars, out, Options(s), slots, 1);
    r.states = out.states;
    r.stop = out.stop;
    r.band1 = out.band1;
    r.band2 = out.band2;
    r.side = out.lastSignalSide;
    // Walks the bars rather than the slots, so signals always has one entry per bar; a bar past
    // the end of the slots counts as having no signal.
    for (std::size_t i = 0; i < bars.Count(); ++i)
        r.signals.push_back(i < slots.size()
                                ? slots[i].Test(signal_bit::kHerdTide, kOverlaySignalLine, kOverlaySignalKind)
                                : 0);
    return r;
}

/// Bars from (open, high, low, close).
VectorBarSource Ohlc4(std::initializer_list<std::array<double, 4>> rows) {
    std::vector<BarValues> bars;
    // Prices are narrowed to float, so 9.8 is held only approximately. A case that rests on a tie
    // or an exact band needs prices a float holds exactly, such as whole numbers and halves.
    for (const auto& r : rows) bars.push_back(BarValues{0, float(r[0]), float(r[1]), float(r[2]), float(r[3]), 0, 0});
    return VectorBarSource(std::move(bars));
}

// Each series here has at most ten bars, below kShortRun, so these cases go through the bar-by-bar
// branch. In the plain case bar 0 is bullish because 10 is above bands of 0, but it has no bar
// before it and cannot signal. Bar 1 closes at 9 under the mean 9.5 and sells; bar 5 closes at 7
// over 6.5 and buys.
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
    // Expected colours are 0 bearish, 1 bullish and 2 neutral. The bars are held by pointer, so
    // the series must outlive the table.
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
    // With confirmation 3, bar 6 looks back to bar 3, whose band 7.5 is above its close 7, but bar
    // 4 closes at 6 under 6.5, so the colour is neutral. Bar 7 looks back to bar 4 (6.5 above 6),
    // and bars 5 to 7 all close above their bands, so it buys. With confirmation 0, bar 9 is
    // bearish, yet the last signal was already a sell, so it gives no second one.
    for (const Case& c : cases) {
        const Result r = Compute(*c.bars, c.settings);
        EXPECT_EQ(r.states, c.states) << c.name;
        EXPECT_EQ(r.signals, c.signals) << c.name;
    }
}

// Bar 1 closes at 9.8 under the mean 9.9 and bar 2 at 8.5 under 9.15, so both are bearish before
// the filters. Where bar 1's switch is suppressed it is stored as bullish, which makes bar 2 a
// switch in its turn: its low 8 is outside bar 1's range and its close is below bar 1's low 9.5,
// so it passes and sells.
TEST(HerdTide, FiltersOnFullBars) {
    // Formula 2, period 2 on full bars (open, high, low, close):
    //   bar 1 closes lower inside bar 0's range (an inside day) and above bar
    //   0's low; bar 2 breaks below bar 1's low.
    const VectorBarSource bars = Ohlc4({{10, 11, 9, 10}, {10, 10.5, 9.5, 9.8}, {9.8, 10, 8, 8.5}});
    // The flags are, in order, insideDays, higherLower and higherHighLowerLow. Bar 1 gets past
    // higherLower because it closes at 9.8, below its open of 10; the other two filters stop it.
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

// The comparisons are strict, so touching a band is not enough. Bar 2 has bands (10 + 12) / 2 = 11
// and (10 + 11) / 2 = 10.5; its low 11 clears only the second and its high 12 is below neither, so
// it is neutral too. Bar 0 is bullish against bands of 0.
TEST(HerdTide, FormulaZeroComparesTheLowWithBothBands) {
    // Period 2 over highs (band 1) and lows (band 2): bar 1's low equals band
    // 1 (10) and is neutral; bar 3's low 14 clears both bands.
    const VectorBarSource bars = Ohlc4({{9, 10, 8, 9}, {10, 10, 10, 10}, {11, 12, 11, 11}, {14, 15, 14, 14}});
    Settings s;
    s.formula = 0;
    s.closeOnly = false;
    const Result r = Compute(bars, s);
    EXPECT_EQ(r.states, (std::vector<std::int32_t>{1, 2, 2, 1}));
    // Exact comparison is sound here: the sums of these whole prices and their halves are all held
    // exactly in binary.
    EXPECT_EQ(r.band1, (Series{0, 10, 11, 13.5}));
    EXPECT_EQ(r.band2, (Series{0, 9, 10.5, 12.5}));
    // A formula outside 0 to 5 acts as formula 0.
    s.formula = 17;
    const Result odd = Compute(bars, s);
    EXPECT_EQ(odd.states, r.states);
    EXPECT_EQ(odd.band1, r.band1);
}

// Formulas 0 to 2 are checked against means summed afresh here. Formulas 3 to 5 are checked
// against the engine's own band and average routines, so for them the test covers which arguments
// and columns are used, not the arithmetic of those routines.
TEST(HerdTide, BandsOfEachFormula) {
    // With 90 bars and no filter set, the colours come from the branch that works in passes, and
    // they run over from one 64-bar word into a second.
    const VectorBarSource bars(test::RandomBars(90));
    IndicatorEngine engine;
    // A plain moving average that adds up its whole window for each bar. Bars without a full
    // window get 0, as the engine's bands do: for period 6, bars 0 to 4 are 0 and bar 5 holds the
    // first mean.
    auto sma = [&](int field, int period) {
        Series s;
        for (std::size_t i = 0; i < bars.Count(); ++i) {
            if (i + 1 < std::size_t(period)) {
                s.push_back(0.0);
                continue;
            }
            double sum = 0;
            // The subtraction is unsigned; the check above has already skipped the bars where it
            // would wrap below zero.
            for (std::size_t j = i + 1 - period; j <= i; ++j) sum += engine.PriceFieldOf(bars, j, field);
            s.push_back(sum / period);
        }
        return s;
    };
    GroupSeries<3> bollinger;
    // These arguments have to agree with the Bollinger row of the table: period 20, then c, d and
    // e as 0, 3 and 200.
    engine.ComputeBollingerBands(bars, bollinger, {.period = 20, .averageType = 0, .price = 3, .deviationsTimes100 = 200});
    GroupSeries<5> keltner;
    Series atr;
    // The multiplier matches the default in Settings, which the Keltner row does not override. The
    // range series is only an output the call requires and is not compared.
    engine.ComputeKeltner(bars, keltner, {.multiplier = 2.5, .period = 20, .averageType = 0, .bandCalculation = 1, .atrPeriod = 14}, atr);
    Series mac1, mac2;
    // The periods 10 and 8 are fixed inside formula 5. The row's period 2 becomes the type of the
    // second average, and its d and e, 1 and 2, become the two price fields.
    engine.ComputeMovingAverage(bars, mac1, 10, 0, 1);
    engine.ComputeMovingAverage(bars, mac2, 8, 2, 2);
    auto column = [](const auto& group, std::size_t k) {
        Series s;
        for (const auto& g : group) s.push_back(g[k]);
        return s;
    };
    // band2 is left empty for formula 2, which never fills it; the size check below therefore also
    // requires that it stays empty.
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
        // Sizes are asserted, not just expected, because the loops that follow index both series
        // by the expected length and would read past a shorter one.
        ASSERT_EQ(r.band1.size(), c.band1.size()) << c.name;
        ASSERT_EQ(r.band2.size(), c.band2.size()) << c.name;
        // A small tolerance is needed because an average kept by another order of additions can
        // differ from a freshly summed one in its last bits.
        for (std::size_t i = 0; i < c.band1.size(); ++i) EXPECT_NEAR(r.band1[i], c.band1[i], 1e-9) << c.name << " " << i;
        for (std::size_t i = 0; i < c.band2.size(); ++i) EXPECT_NEAR(r.band2[i], c.band2[i], 1e-9) << c.name << " " << i;
        // The colours follow the bands: formulas 0 and 5 test the low and the
        // high, the others the close; formula 2 only band 1.
        for (std::size_t i = 0; i < bars.Count(); ++i) {
            const Ohlc b = engine.OhlcOf(bars, i);
            // The colours are worked from the expected bands, not the computed ones. A missing
            // band 2 reads as 0, as in ComputeHerdTide, though for formula 2 the result is then
            // replaced by the test on band 1 alone.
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

/// What the rule gives bar by bar, from the bands and the Parabolic SAR the
/// routine is handed or computes (both other routines' work).
struct ByTheRule {
    std::vector<std::int32_t> states;
    Series stop;
    std::vector<int> signals;
    std::uint8_t side = 0;
};

// A plain model of the colours, signals and hidden stops, worked over all bars from bar 0 in one
// loop with no stored state. ComputeHerdTide must match it whether it works in passes, bar by bar
// or by continuing an earlier call. The bands are taken as given, so errors in them do not show
// here. A change to the rule has to be made in both places.
ByTheRule WorkedBarByBar(const IndicatorEngine& e, const BarSource& bars, const HerdTideOptions& o, const Series& band1,
                         const Series& band2, int signalsSwitch) {
    // Every bar is counted, so the model suits only an engine whose last-bar flag is off.
    const std::size_t n = bars.Count();
    const int formula = o.formula >= 0 && o.formula <= 5 ? o.formula : 0;
    ByTheRule r;
    SignalSlots none;
    // A new state makes the stop start from bar 0 each time, while ComputeHerdTide carries its
    // state on in out.sar; comparing the two therefore also checks the continued stop.
    ParabolicSarState sar;
    e.ComputeParabolicSAR(bars, r.stop,
                          {.initialAcceleration = 20,
                           .accelerationStep = 20,
                           .accelerationLimit = HerdTideAccelerationLimit(o.formula, o.period),
                           .signalsSwitch = 0,
                           .noSignals = true},
                          sar, none);
    // A bar past the end of a band reads 0, the same fallback ComputeHerdTide uses.
    auto b1 = [&](std::size_t i) { return i < band1.size() ? band1[i] : 0.0; };
    auto b2 = [&](std::size_t i) { return i < band2.size() ? band2[i] : 0.0; };
    const bool extremes = formula == 0 || formula == 5;
    auto bullishPrice = [&](std::size_t j) { return extremes ? e.LowOf(bars, j) : e.CloseOf(bars, j); };
    auto bearishPrice = [&](std::size_t j) { return extremes ? e.HighOf(bars, j) : e.CloseOf(bars, j); };
    const std::size_t g = std::size_t(std::clamp(o.confirmationBars, 0, kMaxPeriod));
    bool first = true;
    r.signals.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const Ohlc b = e.OhlcOf(bars, i);
        std::int32_t state;
        // The form of the comparisons settles NaNs: every comparison with one is false. A NaN in
        // band 1 thus gives bearish under formula 2 and neutral under the others, and a faster
        // version must not turn a comparison round into its negation.
        if (formula == 2)
            state = b.close > b1(i) ? kBullish : kBearish;
        else if (bullishPrice(i) > b1(i) && bullishPrice(i) > b2(i))
            state = kBullish;
        else if (b1(i) > bearishPrice(i) && b2(i) > bearishPrice(i))
            state = kBearish;
        else
            state = kNeutral;
        // g is unsigned, so i > g must hold before i - g is formed. The bar g back has to lie on
        // the far side of its band and every later bar beyond it. With g = 0 both are asked of the
        // same bar, which contradicts its own colour, so a colour against the last signal always
        // turns neutral.
        if (o.confirmation && formula != 0 && formula != 2 && i > g) {
            bool held = true;
            if (state == kBullish && r.side == 0) {
                held = b1(i - g) > bullishPrice(i - g);
                for (std::size_t j = i - g + 1; j <= i; ++j) held = held && bullishPrice(j) > b1(j);
            } else if (state == kBearish && r.side == 1) {
                held = bearishPrice(i - g) > b2(i - g);
                for (std::size_t j = i - g + 1; j <= i; ++j) held = held && bearishPrice(j) < b2(j);
            }
            if (!held) state = kNeutral;
        }
        if (signalsSwitch > 0 && i >= 1) {
            const Ohlc p = e.OhlcOf(bars, i - 1);
            const bool inside = o.insideDays && p.high >= b.high && b.low >= p.low;
            // This is the colour as settled, after confirmation and filters. When a suppressed
            // switch was stored as neutral, the next bar of the same colour counts as a switch
            // again and is tested afresh.
            const std::int32_t previous = r.states[i - 1];
            if (state == kBearish && previous != kBearish) {
                // A suppressed switch leaves side and first untouched, so a later switch to the
                // same colour can still signal.
                if (inside || (o.higherLower && b.close >= b.open) || (o.higherHighLowerLow && b.close >= p.low))
                    state = formula == 2 ? kBullish : kNeutral;
                else if (o.allColorChanges || r.side == 1 || first) {
                    // The side follows the colour, not the arrow: reversing swaps only the sign
                    // that is stored, and the alternation of signals stays the same.
                    r.side = 0;
                    first = false;
                    r.signals[i] = o.reverse ? +1 : -1;
                }
            } else if (state == kBullish && previous != kBullish) {
                if (inside || (o.higherLower && b.open >= b.close) || (o.higherHighLowerLow && p.high >= b.close))
                    state = formula == 2 ? kBearish : kNeutral;
                else if (o.allColorChanges || r.side == 0 || first) {
                    r.side = 1;
                    first = false;
                    r.signals[i] = o.reverse ? -1 : +1;
                }
            }
        }
        r.states.push_back(state);
    }
    // Hiding comes last, once the whole stop is computed, so a hidden value never feeds into later
    // ones. Neutral bars keep the latest colour: after a bearish bar, a neutral bar closing at 12
    // over a stop of 11 still loses its stop.
    if (o.blueLightMode == 0) {
        std::int32_t colour = -1;
        for (std::size_t i = 0; i < n; ++i) {
            if (r.states[i] != kNeutral) colour = r.states[i];
            const double close = e.CloseOf(bars, i), stop = r.stop[i];
            if (stop != kNoSar && (colour < 0 || (colour == kBearish && close > stop) ||
                                   (colour == kBullish && stop > close)))
                r.stop[i] = kNoSar;
        }
    }
    return r;
}

/// Bars of a random walk with flat stretches, odd prices put in at some bars
/// (zeros of both signs, infinities, NaNs, a low above the high).
std::vector<BarValues> OddBars(std::size_t n) {
    std::vector<BarValues> bars = test::RandomBars(n, 777);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t i = 0; i < n; ++i) {
        BarValues& b = bars[i];
        // In 300 bars each odd price turns up eight times. Since 37 shares no factor with 64, the
        // repeats fall at different places in the words and in the groups of two or four bars.
        switch (i % 37) {
            case 5: b.close = nan; break;
            case 9: b.low = nan; break;
            case 13: b.high = inf; break;
            case 17: b.low = -inf; b.close = -inf; break;
            case 21: b.open = b.high = b.low = b.close = 0.0f; break;
            // Zeros of either sign compare equal, so neither counts as above the other; this bar
            // directly follows one of positive zeros.
            case 22: b.open = b.high = b.low = b.close = -0.0f; break;
            // A low above the high lets a bar pass both tests of formula 0: low 12 and high 8
            // against two bands of 10 is above and below at once. Bullish is tested first and must
            // win, which the paired code ensures by masking bullish bars out of the bearish ones.
            case 30: std::swap(b.high, b.low); break;
            default: break;
        }
    }
    return bars;
}

// Each row is run in three ways, and after every call all bars so far are compared with the model,
// not just the new ones. That catches a continued call that disturbs earlier colours, stops or
// signals as well as one that gets the new bars wrong.
TEST(HerdTide, EverySettingMatchesTheRuleWorkedBarByBar) {
    const std::vector<BarValues> walk = test::RandomBars(300), odd = OddBars(300);
    std::vector<BarValues> flat = test::RandomBars(70);
    // Once the window of 4 is full, the close equals its mean exactly: neutral under formula 0,
    // bearish under formula 2, where only a close above the band is bullish.
    for (BarValues& b : flat) b.open = b.high = b.low = b.close = 50.0f;
    auto with = [](auto change) {
        HerdTideOptions o;
        o.period = 28;
        change(o);
        return o;
    };
    // signalsSwitch stands last with a default, so a row can leave it out; only the row without
    // signals gives 0.
    struct Case {
        std::string name;
        const std::vector<BarValues>* bars;
        std::size_t count;  // bars taken from the start
        HerdTideOptions options;
        int signalsSwitch = 1;
    } cases[] = {
        {"chart's settings", &walk, 300, with([](HerdTideOptions&) {})},
        {"period 1", &walk, 300, with([](HerdTideOptions& o) { o.period = 1; })},
        {"progressive", &walk, 300, with([](HerdTideOptions& o) { o.formula = 1; o.period = 5; })},
        {"aggressive", &walk, 300, with([](HerdTideOptions& o) { o.formula = 2; o.period = 3; })},
        {"Bollinger", &walk, 300, with([](HerdTideOptions& o) { o.formula = 3; o.period = 20; o.d = 3; o.e = 200; })},
        {"Keltner", &walk, 300,
         with([](HerdTideOptions& o) { o.formula = 4; o.period = 20; o.d = 1; o.e = 14; })},
        {"MAC", &walk, 300, with([](HerdTideOptions& o) { o.formula = 5; o.period = 2; o.d = 1; o.e = 2; })},
        {"formula out of range", &walk, 300, with([](HerdTideOptions& o) { o.formula = 9; o.period = 4; })},
        {"odd prices", &odd, 300, with([](HerdTideOptions& o) { o.period = 3; })},
        {"odd prices, aggressive", &odd, 300, with([](HerdTideOptions& o) { o.formula = 2; o.period = 2; })},
        {"odd prices, progressive", &odd, 300, with([](HerdTideOptions& o) { o.formula = 1; o.period = 2; })},
        {"flat bars", &flat, 70, with([](HerdTideOptions& o) { o.period = 4; })},
        {"flat bars, aggressive", &flat, 70, with([](HerdTideOptions& o) { o.formula = 2; o.period = 4; })},
        {"one bar", &walk, 1, with([](HerdTideOptions&) {})},
        {"two bars", &walk, 2, with([](HerdTideOptions& o) { o.period = 1; })},
        {"three bars", &walk, 3, with([](HerdTideOptions& o) { o.period = 1; o.allColorChanges = true; })},
        {"a word of bars", &walk, 64, with([](HerdTideOptions& o) { o.period = 2; })},
        {"a word and one", &walk, 65, with([](HerdTideOptions& o) { o.period = 2; })},
        {"two words and one", &walk, 129, with([](HerdTideOptions& o) { o.period = 2; o.formula = 2; })},
        {"every colour change", &walk, 300, with([](HerdTideOptions& o) { o.period = 3; o.allColorChanges = true; })},
        // Long stretches of one colour, across the words of 64 bars.
        {"every colour change, period 28", &walk, 300, with([](HerdTideOptions& o) { o.allColorChanges = true; })},
        {"every colour change, aggressive", &walk, 300,
         with([](HerdTideOptions& o) { o.formula = 2; o.allColorChanges = true; })},
        {"reverse", &walk, 300, with([](HerdTideOptions& o) { o.period = 3; o.reverse = true; })},
        {"no signals", &walk, 300, with([](HerdTideOptions& o) { o.period = 3; }), 0},
        {"blue-light mode 0", &walk, 300, with([](HerdTideOptions& o) { o.period = 3; o.blueLightMode = 0; })},
        {"blue-light mode 0, odd prices", &odd, 300,
         with([](HerdTideOptions& o) { o.formula = 1; o.period = 2; o.blueLightMode = 0; })},
        {"inside days", &walk, 300, with([](HerdTideOptions& o) { o.period = 3; o.insideDays = true; })},
        {"higher/lower", &walk, 300,
         with([](HerdTideOptions& o) { o.formula = 2; o.period = 3; o.higherLower = true; })},
        {"higher/high, lower/low", &odd, 300,
         with([](HerdTideOptions& o) { o.formula = 1; o.period = 3; o.higherHighLowerLow = true; })},
        {"confirmation 3", &walk, 300,
         with([](HerdTideOptions& o) { o.formula = 1; o.period = 3; o.confirmation = true; o.confirmationBars = 3; })},
        {"confirmation 0, MAC", &walk, 300,
         with([](HerdTideOptions& o) { o.formula = 5; o.period = 0; o.d = 1; o.e = 2; o.confirmation = true; })},
    };
    for (const Case& c : cases) {
        const std::vector<BarValues> all(c.bars->begin(), c.bars->begin() + std::ptrdiff_t(c.count));
        // From scratch, then appends that continue it: bars read in place
        // (1, 7 and 30 more in turn: short runs bar by bar and long ones in
        // passes) and copied (one at a time).
        for (const char* way : {"from scratch", "appends in place", "appends copied"}) {
            const std::string what = c.name + ", " + way;
            IndicatorEngine engine;
            HerdTideSeries out;
            SignalSlots slots;
            // The way is told from letters of its name: the ninth is 'c' only in "appends copied",
            // and the first is 'f' only in "from scratch". Rewording these strings changes what is
            // run.
            const bool copied = way[8] == 'c';
            // From scratch takes all bars in one call. Appends start from 1 bar when copied and
            // from 40 in place, or from all of them where the row has fewer.
            std::size_t m = way[0] == 'f' ? all.size() : std::min<std::size_t>(all.size(), copied ? 1 : 40);
            std::size_t calls = 0;
            // The engine, series and slots live outside this loop, so each call after the first
            // continues at the last stored bar. That bar is computed again, which relies on the
            // signal state kept from before it.
            for (;;) {
                const VectorBarSource inPlace(std::vector<BarValues>(all.begin(), all.begin() + std::ptrdiff_t(m)));
                const test::CopiedBars copies(all, m);
                // The cast gives both arms the base type, so the result is a reference to one of
                // the two sources and not a copy.
                const BarSource& bars = copied ? static_cast<const BarSource&>(copies) : inPlace;
                engine.ComputeHerdTide(bars, out, c.options, slots, c.signalsSwitch);
                // The model always reads the bars in place, so the copied way is held to the same
                // answer. It is given the bands just computed.
                const ByTheRule want = WorkedBarByBar(engine, inPlace, c.options, out.band1, out.band2, c.signalsSwitch);
                ASSERT_EQ(out.states.size(), m) << what;
                ASSERT_EQ(out.stop.size(), m) << what;
                for (std::size_t i = 0; i < m; ++i) {
                    EXPECT_EQ(out.states[i], want.states[i]) << what << ", " << m << " bars, bar " << i;
                    EXPECT_TRUE(test::SameBitsOrNaN(out.stop[i], want.stop[i]))
                        << what << ", " << m << " bars, bar " << i << ": stop " << out.stop[i] << ", want "
                        << want.stop[i];
                    EXPECT_EQ(test::SignalAt(slots, i, signal_bit::kHerdTide, kOverlaySignalLine, kOverlaySignalKind),
                              want.signals[i])
                        << what << ", " << m << " bars, bar " << i;
                }
                EXPECT_EQ(out.lastSignalSide, want.side) << what << ", " << m << " bars";
                if (m == all.size()) break;
                // The counter is raised before use, so the in-place steps go 7, 30, 1, 7 and so
                // on: 40, 47, 77, 78 bars. As the last stored bar is redone, they recompute 8, 31
                // and 2 bars; only the 31 exceed kShortRun and can go in passes.
                m = std::min(all.size(), m + (copied ? 1 : std::array<std::size_t, 3>{1, 7, 30}[++calls % 3]));
            }
        }
    }
}

// Calls HerdTideColours directly, so prices and bands can be combined freely, including mixes no
// moving average would give. The lengths leave remainders after groups of two and four and after
// whole words, which are finished one bar at a time.
TEST(HerdTide, ColoursAndSwitchesOfARunMatchTheRuleEveryWay) {
    // Prices and bands drawn from a few values, so that ties are common,
    // with zeros of both signs, infinities and NaNs among them.
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // The order matters: plain draws take only the first three values, odd draws any of the ten.
    const double values[] = {1.0, 2.0, 3.0, 0.0, -0.0, inf, -inf, nan, 2.5, 1.5};
    // The starting value is fixed, but the standard leaves the distribution's method to the
    // library, so the numbers may differ between platforms. The expectations are worked from
    // whatever was drawn and hold either way.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> pick(0, 9), plain(0, 2);
    auto draw = [&](std::size_t n, bool odd) {
        std::vector<double> v(n);
        for (double& x : v) x = values[odd ? pick(rng) : plain(rng)];
        return v;
    };
    struct Case {
        std::string name;
        std::size_t n;
        bool neverNeutral;
        std::int32_t before;
        bool odd;
    } cases[] = {
        {"no bars", 0, false, kNeutral, false},
        {"one bar after a bullish one", 1, false, kBullish, false},
        {"three bars", 3, false, kBearish, true},
        {"five bars, never neutral", 5, true, kBearish, false},
        {"a word less one", 63, false, kNeutral, false},
        {"a word", 64, false, kBullish, true},
        {"a word and one", 65, true, kBullish, false},
        {"words and a few, odd prices", 203, false, kBearish, true},
        {"words and a few, never neutral, odd prices", 203, true, kNeutral, true},
    };
    // The wider way may be asked for only where QuadDivisions() holds, as it uses AVX
    // instructions.
    for (bool quads : test::PlainAndWider(detail::QuadDivisions())) {
        for (const Case& c : cases) {
            const std::string what = c.name + (quads ? ", four bars at a time" : ", two bars at a time");
            const std::vector<double> up = draw(c.n, c.odd), down = draw(c.n, c.odd), b1 = draw(c.n, c.odd),
                                      b2 = draw(c.n, c.odd);
            // -7 is no colour, so a bar that was never written shows up as a mismatch.
            std::vector<std::int32_t> colour(c.n, -7);
            // Starting with all bits set shows whether each word is written whole; a routine that
            // only added bits would leave stray ones behind.
            std::vector<std::uint64_t> switches((c.n + 63) / 64, ~std::uint64_t{0});
            detail::HerdTideColours(up.data(), down.data(), b1.data(), b2.data(), c.n, c.neverNeutral, c.before,
                                    colour.data(), switches.data(), quads);
            std::int32_t previous = c.before;
            for (std::size_t k = 0; k < c.n; ++k) {
                std::int32_t want = kNeutral;
                if (c.neverNeutral)
                    want = up[k] > b1[k] ? kBullish : kBearish;
                else if (up[k] > b1[k] && up[k] > b2[k])
                    want = kBullish;
                else if (b1[k] > down[k] && b2[k] > down[k])
                    want = kBearish;
                EXPECT_EQ(colour[k], want) << what << ", bar " << k << ": up " << up[k] << ", down " << down[k]
                                           << ", bands " << b1[k] << " and " << b2[k];
                const bool switched = (switches[k / 64] >> (k % 64)) & 1;
                // A bar that turns neutral sets no bit, but it does become the bar before the next
                // one. Bullish, neutral, bullish therefore marks the third bar again, and so does
                // a first bullish bar when `before` is neutral.
                EXPECT_EQ(switched, want != kNeutral && want != previous)
                    << what << ", bar " << k << ": colour " << want << " after " << previous;
                previous = want;
            }
            // The check also keeps the empty case away from back(), which needs at least one word.
            // For 203 bars the last word holds 11, so its upper 53 bits must be 0.
            if (c.n % 64 != 0) {  // no bit past the bars
                EXPECT_EQ(switches.back() >> (c.n % 64), 0u) << what;
            }
        }
    }
}

TEST(HerdTide, StopAndBlueLightMode) {
    // Each division is cut to a whole number by itself. For formula 2 and period 28 the terms are
    // 2900 / 43 = 67 and 500 / 43 = 11, giving 67 + 11 - 10 = 68; dividing 3400 at once would give
    // 69. Formula 5 keeps a period of 0 (234 + 78 - 105 = 207), while formula 0 gives the same 201
    // for 0 and -70 as formula 1 does for 1.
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
    // Both come from the same routine with the same arguments, so they must agree exactly, without
    // a tolerance.
    EXPECT_EQ(shown.stop, sar);

    // Mode 0 hides the stop where it disagrees with the latest colour, and
    // before the first coloured bar.
    s.blueLight = 0;
    const Result hidden = Compute(bars, s);
    // The mode may touch only the stop; the colours have to come out the same.
    EXPECT_EQ(hidden.states, shown.states);
    std::int32_t colour = -1;
    int hiddenCount = 0;
    for (std::size_t i = 0; i < bars.Count(); ++i) {
        if (shown.states[i] != kNeutral) colour = shown.states[i];
        const double close = engine.CloseOf(bars, i), stop = shown.stop[i];
        // Worked from the stop of the visible run, since the hidden run has already lost the
        // values needed to decide.
        const bool hide = stop != kNoSar && (colour < 0 || (colour == kBearish && close > stop) ||
                                             (colour == kBullish && stop > close));
        EXPECT_EQ(hidden.stop[i], hide ? kNoSar : stop) << "bar " << i;
        hiddenCount += hide;
    }
    // Makes sure the comparison above had something to show: without a single hidden stop, a mode
    // that did nothing would pass too.
    EXPECT_GT(hiddenCount, 0);
}

// Closes of 0 are not strictly above or below bands of 0, so no colour exists until bar 4, where
// the close 1 beats the mean 0.5. Until then the latest colour is -1, which hides any stop.
TEST(HerdTide, NoStopBeforeTheFirstColourInBlueLightModeZero) {
    // Closes at 0 (the bands too) keep bars 0 to 3 neutral; bar 4 rises and is bullish.
    const VectorBarSource bars = test::Closes({0, 0, 0, 0, 1, 2, 3});
    Settings s;
    const Result shown = Compute(bars, s);
    s.blueLight = 0;
    const Result hidden = Compute(bars, s);
    EXPECT_EQ(shown.states, (std::vector<std::int32_t>{2, 2, 2, 2, 1, 1, 1}));
    // Checks first that the visible run has a stop at these bars; otherwise its absence in mode 0
    // would prove nothing.
    for (std::size_t i : {2u, 3u}) {
        EXPECT_NE(shown.stop[i], kNoSar) << i;
        EXPECT_EQ(hidden.stop[i], kNoSar) << i;
    }
}

// With the flag set, ComputeHerdTide takes one bar off the count before anything else, so four
// closes give three colours. Bar 3 would close at 9 over a mean of 8.5 and turn the side to 1.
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
    // With no bars ComputeHerdTide returns before it touches the series, so a new one stays empty.
    const Result none = Compute(test::Closes({}), Settings{});
    EXPECT_TRUE(none.states.empty());
    EXPECT_TRUE(none.stop.empty());
}

}  // namespace
}  // namespace orva::indicators
