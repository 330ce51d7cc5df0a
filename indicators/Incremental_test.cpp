// One property for every routine that follows the incremental contract:
// feeding the bars in chunks, each chunk's last bar first arriving with other
// prices and then corrected, gives the same values and signals as one
// computation over all bars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "indicators/RoutineTable.h"
#include "indicators/TestBars.h"
#include "indicators/TestCalendarBars.h"

namespace orva::indicators {
namespace {

using test::RandomBars;
using E = const IndicatorEngine&;
using B = const BarSource&;
using S = SignalSlots&;
using G10 = GroupSeries<10>;

// One routine with one set of parameters. The tests call make again for each run, so no stored
// series or state passes from one chunk size to the next, and the reference run shares nothing
// with the runs compared to it except the engine.
struct IncrementalCase {
    std::string name;
    std::function<std::unique_ptr<RoutineRun>()> make;
    // Mask applied to the buy and sell bits of a slot. Zero means the case has no signal of its
    // own, and ExpectSame then compares the values only.
    std::uint32_t bit = 0;
    // Passed together with kind to BuyBits and SellBits to choose which group of flags in a slot
    // the mask is applied to.
    int line = 0;
    int kind = 0;
    // Handed to the engine's Bind before any computation of the case.
    bool closeOnly = false;
    // Checked only by the chunked test, which counts buys and sells together, so a single signal
    // of either side is enough. A false value drops that demand, but signals are still compared
    // whenever bit is set.
    bool expectSignals = true;  // the data must produce buys and sells
};

// Builds the list afresh on each call: the table's routines first, then variants with other
// parameters, then the close-only cases. The names matter beyond messages, because later tests
// pick cases by exact name or by prefix; renaming a case can silently change which checks apply to
// it.
std::vector<IncrementalCase> Cases() {
    std::vector<IncrementalCase> cases;
    // Every routine of the table with its factory parameters.
    for (const RoutineEntry& r : Routines())
        cases.push_back({std::string(r.name), r.make, r.signalBit, r.signalLine, r.signalKind, false,
                         r.signalBit != 0 && r.name != "HistoricVolatility"});
    // Appends a case that reads normal bars. Without a bit the demand for signals is switched off
    // whatever expectSignals says, so callers that pass only a name and a factory get a
    // values-only case.
    auto add = [&](std::string name, std::function<std::unique_ptr<RoutineRun>()> make, std::uint32_t bit = 0,
                   int line = 0, int kind = 0, bool expectSignals = true) {
        cases.push_back({std::move(name), std::move(make), bit, line, kind, false, bit != 0 && expectSignals});
    };
    // Moving averages: every type, several fields and periods.
    for (int type : {0, 1, 2, 3, 4, 5, 9})
        for (int period : {1, 4, 13})
            for (int field : {3, 4, 8})
                add("MovingAverage/type" + std::to_string(type) + "/p" + std::to_string(period) + "/f" +
                        std::to_string(field),
                    [=] { return MakeRun<Series>([=](E e, B b, Series& o, int&, S) {
                              // The parameters are captured by copy because the factory runs long
                              // after these loops have ended. The seven types, three periods and
                              // three fields give 63 cases, named like MovingAverage/type0/p13/f3.
                              e.ComputeMovingAverage(b, o, period, type, field); }); });
    for (int type : {0, 1, 2})
        add("AverageSeries/type" + std::to_string(type), [=] {
            return MakeRun<Series, Series>([=](E e, B b, Series& o, Series& src, S s) {
                // The average is taken over a computed series rather than over bars, so ComputeROC
                // has to bring src up to date before AverageSeries reads it in the same call. The
                // case passes no bit, so signals are not compared here.
                e.ComputeROC(b, src, {.period = 3, .buyLevel = 0, .sellLevel = 0, .signal = {.signalsSwitch = 0}}, s);
                e.AverageSeries(b, 6, type, src, o); });
        });
    // Shortens the DMI variants: n and q are the two periods, f1 to f3 switch the ADX filter, the
    // level filter and the confirmation, and thr is the threshold. All of them are required to
    // give a signal.
    const auto dmi = [&](std::string name, int n, int q, bool f1, bool f2, bool f3, double thr) {
        add("DMI/" + name, [=] { return MakeRun<G10>([=](E e, B b, G10& o, int&, S s) {
                e.ComputeDMI(b, o,
                             {.diPeriod = n, .adxPeriod = q, .adxFilter = f1, .levelFilter = f2, .confirmation = f3,
                              .threshold = thr},
                             s); }); }, signal_bit::kDMI);
    };
    dmi("confirmation", 14, 8, false, false, true, 40);
    dmi("adxFilter", 5, 3, true, false, false, 20);
    dmi("levelFilter", 5, 3, false, true, false, 40);
    // An adxPeriod of 1 is the shortest smoothing tried here, and the threshold of 0 accompanies
    // all three switches turned on together.
    dmi("allFilters", 5, 1, true, true, true, 0);
    add("CCI/zeroLine", [] { return MakeRun<GroupSeries<4>>([](E e, B b, GroupSeries<4>& o, int&, S s) {
            e.ComputeCCI(b, o, {.period = 7, .lineType = 0, .upper = 100, .lower = -100, .negate = true}, s); }); }, signal_bit::kCCI);
    add("FastStochastic/simple", [] { return MakeRun<GroupSeries<2>>([](E e, B b, GroupSeries<2>& o, int&, S s) {
            e.ComputeFastStochastic(b, o, {.kPeriod = 5, .dPeriod = 3, .dFormula = 1, .upper = 70, .lower = 30}, s); }); }, signal_bit::kFastStochastic);
    add("WilliamsR/form", [] { return MakeRun<Series>([](E e, B b, Series& o, int&, S s) {
            e.ComputeWilliamsR(b, o, {.period = 5, .form = true, .upper = 80, .lower = 20}, s); }); }, signal_bit::kWilliamsR);
    // The averaging periods lie on both sides of the momentum period of 4, with 1 as the shortest
    // possible average.
    for (int a : {1, 2, 5})
        add("Momentum/noAverage/a" + std::to_string(a), [=] {
            return MakeRun<GroupSeries<2>>([=](E e, B b, GroupSeries<2>& o, int&, S s) {
                e.ComputeMomentum(b, o, {.period = 4, .averagePeriod = a, .negate = true}, s); }); }, signal_bit::kMomentum);
    add("MoneyFlowIndex/complement", [] { return MakeRun<GroupSeries<3>>([](E e, B b, GroupSeries<3>& o, int&, S s) {
            // The range is built inside the call because each Compute receives a different bar
            // source; one kept from an earlier call would refer to bars that are gone.
            BarRange r(b);
            e.ComputeMoneyFlowIndex(r, o, {.period = 5, .upper = 60, .lower = 40, .complement = true}, s); }); }, signal_bit::kMoneyFlowIndex);
    add("ChaikinMoneyFlow/short", [] { return MakeRun<GroupSeries<2>>([](E e, B b, GroupSeries<2>& o, int&, S s) {
            BarRange r(b);
            e.ComputeChaikinMoneyFlow(r, o, {.period = 3, .negate = true}, s); }); }, signal_bit::kChaikinMoneyFlow);
    for (int calc : {0, 1})
        for (int n : {1, 3, 9})
            add("ATR/calc" + std::to_string(calc) + "/p" + std::to_string(n), [=] {
                return MakeRun<Series>([=](E e, B b, Series& o, int&, S) { e.ComputeATR(b, o, n, calc); }); });
    // The table's own HistoricVolatility case is excused from giving signals, so this variant,
    // with its narrow levels of 0.25 and 0.15, is the one that must produce some.
    add("HistoricVolatility/signals", [] { return MakeRun<GroupSeries<2>>([](E e, B b, GroupSeries<2>& o, int&, S s) {
            e.ComputeHistoricVolatility(b, o, {.period = 5, .upper = 0.25, .lower = 0.15, .alternation = true, .direction = true}, s); }); },
        signal_bit::kHistoricVolatility);
    add("Gator/simple", [] { return MakeRun<GroupSeries<2>, std::tuple<GroupSeries<3>, Series, Series, Series>>(
            [](E e, B b, GroupSeries<2>& o, auto& w, S) {
                // The offsets have both signs, 4 and 1 against -2, so lines shifted either way are
                // covered. The four members of w are the working series that the routine fills
                // besides its output.
                e.ComputeGator(b, o, {.averageType = 0, .priceField = 4, .jawPeriod = 7, .teethPeriod = 5, .lipsPeriod = 3, .jawOffset = 4, .teethOffset = -2, .lipsOffset = 1}, std::get<0>(w), std::get<1>(w), std::get<2>(w), std::get<3>(w)); }); });
    // With both filters on, the test bars need not yield a signal, hence the final false. Whatever
    // signals do appear must still agree between the runs; the next case uses the same periods
    // without filters and does demand one.
    add("Ichimoku/filters", [] { return MakeRun<GroupSeries<5>>([](E e, B b, GroupSeries<5>& o, int&, S s) {
            e.ComputeIchimoku(b, o,
                              {.conversionPeriod = 3, .basePeriod = 6, .spanBPeriod = 12, .cloudFilter = true,
                               .laggingFilter = true, .laggingOffset = -4, .spanOffset = 3},
                              s); }); },
        signal_bit::kIchimoku, kOverlaySignalLine, kOverlaySignalKind, false);
    add("Ichimoku/short", [] { return MakeRun<GroupSeries<5>>([](E e, B b, GroupSeries<5>& o, int&, S s) {
            e.ComputeIchimoku(
                b, o, {.conversionPeriod = 3, .basePeriod = 6, .spanBPeriod = 12, .laggingOffset = -4, .spanOffset = 3},
                s); }); },
        signal_bit::kIchimoku, kOverlaySignalLine, kOverlaySignalKind);
    // Crosses one or two signal lines with bands on or off, giving four cases with the same
    // periods.
    for (int signalLines : {1, 2})
        for (bool bands : {false, true})
            add("MACD/lines" + std::to_string(signalLines) + (bands ? "/bands" : "/trigger"), [=] {
                return MakeRun<GroupSeries<12>>([=](E e, B b, GroupSeries<12>& o, int&, S s) {
                    e.ComputeMACD(b, o, {.fastPeriod = 5, .slowPeriod = 11, .triggerPeriod = 4, .signalLines = signalLines,
                                          .bandsShown = bands, .bandPeriod = 6, .bandWidth = 1.0}, s); });
            }, signal_bit::kMACD);
    add("MACD/zeroLine", [] { return MakeRun<GroupSeries<12>>([](E e, B b, GroupSeries<12>& o, int&, S s) {
            e.ComputeMACD(b, o, {.fastPeriod = 5, .slowPeriod = 11, .triggerPeriod = 4, .triggerShown = false,
                                  .negate = true, .zeroFilter = true}, s); }); },
        signal_bit::kMACD);
    for (int type : {0, 1})
        add("KST/type" + std::to_string(type), [=] {
            // The array of eight series is the routine's working storage, handed over by reference
            // next to the two-element output.
            return MakeRun<GroupSeries<2>, std::array<Series, 8>>([=](E e, B b, GroupSeries<2>& o, auto& w, S s) {
                e.ComputeKST(b, o, {.averageType = type, .averagePeriods = {3, 3, 3, 4}, .rocPeriods = {2, 4, 6, 8},
                                    .signalPeriod = 3, .negate = true}, s, w); });
        }, signal_bit::kKST);
    for (int type : {1, 2})
        for (int price : {0, 3}) {
            // One suffix serves the next two cases, so a BollingerBands failure and a PercentB
            // failure with the same suffix concern the same band parameters.
            const std::string suffix = "/type" + std::to_string(type) + "/price" + std::to_string(price);
            add("BollingerBands" + suffix, [=] { return MakeRun<GroupSeries<3>>([=](E e, B b, GroupSeries<3>& o, int&, S) {
                    e.ComputeBollingerBands(b, o, {.period = 6, .averageType = type, .price = price, .deviationsTimes100 = 150}); }); });
            add("PercentB" + suffix, [=] { return MakeRun<Series, GroupSeries<3>>([=](E e, B b, Series& o, auto& w, S s) {
                    // The bands go into the working series w and only the derived value is the
                    // output, so just PercentB's own bit is compared.
                    e.ComputePercentB(b, o, {.bands = {.period = 6, .averageType = type, .price = price, .deviationsTimes100 = 150}}, s, w); }); }, signal_bit::kPercentB);
        }
    for (int type : {0, 1, 2})
        for (int calc : {0, 1})
            add("Keltner/type" + std::to_string(type) + "/calc" + std::to_string(calc), [=] {
                return MakeRun<GroupSeries<5>, Series>([=](E e, B b, GroupSeries<5>& o, Series& w, S) {
                    e.ComputeKeltner(b, o, {.multiplier = 1.5, .period = 4, .averageType = type, .bandCalculation = calc, .atrPeriod = 3}, w); }); });
    add("Donchian/lowerSame", [] { return MakeRun<GroupSeries<3>>([](E e, B b, GroupSeries<3>& o, int&, S) {
            e.ComputeDonchian(b, o, 5, -1); }); });
    for (int smoothing : {1, 2, 3})
        add("RSI/smoothing" + std::to_string(smoothing), [=] {
            return MakeRun<GroupSeries<5>>([=](E e, B b, GroupSeries<5>& o, int&, S s) {
                // Only smoothing 2 also turns on complement. Smoothing 3 is not required to give a
                // signal with these levels, but its signals are still compared.
                e.ComputeRSI(b, o, {.period = 5, .smoothing = smoothing, .upper = 65, .lower = 35, .complement = smoothing == 2}, &s); }); },
            signal_bit::kRSI, 0, 0, smoothing != 3);
    // A stochastic over a single value has no distance between its highest and lowest, so period 1
    // tests that edge and is not required to give a signal. Period 4 is, and it also uses
    // complement.
    for (int n : {1, 4})
        add("StochasticRSI/p" + std::to_string(n), [=] {
            return MakeRun<Series, GroupSeries<5>>([=](E e, B b, Series& o, auto& w, S s) {
                e.ComputeStochasticRSI(b, o, {.stochasticPeriod = n, .rsiPeriod = 5, .rsiSmoothing = 2, .upper = 70, .lower = 30, .complement = n == 4}, s, w); }); },
            signal_bit::kStochasticRSI, 0, 0, n != 1);
    add("ROC/negate", [] { return MakeRun<Series>([](E e, B b, Series& o, int&, S s) {
            e.ComputeROC(b, o, {.period = 3, .buyLevel = 1.0, .sellLevel = -1.0, .negate = true}, s); }); }, signal_bit::kROC);
    for (int calc : {0, 1})
        for (int smooth : {1, 3})
            add("SlowStochastic/calc" + std::to_string(calc) + "/smooth" + std::to_string(smooth), [=] {
                return MakeRun<GroupSeries<4>>([=](E e, B b, GroupSeries<4>& o, int&, S s) {
                    e.ComputeSlowStochastic(b, o,
                                            {.period = 5, .kSmoothing = smooth, .dPeriod = smooth == 1 ? 2 : 4,
                                             .calculation = calc, .upper = 70, .lower = 30, .complement = calc == 1},
                                            s); }); }, signal_bit::kSlowStochastic);
    add("TRIX/anySign", [] { return MakeRun<GroupSeries<5>>([](E e, B b, GroupSeries<5>& o, int&, S s) {
            e.ComputeTRIX(b, o, {.period = 4, .signalPeriod = 3, .style = 1, .negate = true}, s); }); }, signal_bit::kTRIX);
    add("UltimateOscillator/short", [] { return MakeRun<Series, Series>([](E e, B b, Series& o, Series& w, S s) {
            // The periods 5, 2, 5 are neither ascending nor distinct, so the routine cannot lean
            // on period1 being the shortest or on three different windows.
            e.ComputeUltimateOscillator(b, o, {.period1 = 5, .period2 = 2, .period3 = 5, .upper = 60, .lower = 40, .complement = true}, s, w); }); },
        signal_bit::kUltimateOscillator);
    for (int type : {0, 1, 2})
        for (int period : {1, 4}) {
            add("DailyPivots/type" + std::to_string(type) + "/p" + std::to_string(period), [=] {
                return MakeRun<GroupSeries<6>>([=](E e, B b, GroupSeries<6>& o, int&, S) {
                    e.ComputeDailyPivots(b, o, {.averagePeriod = period, .pivotType = type}); }); });
        }
    // The calendar pivots read the bars at consecutive trading days.
    for (int type : {0, 1, 2}) {
        add("WeeklyPivots/type" + std::to_string(type), [=] {
            return MakeRun<GroupSeries<5>>([=](E e, B b, GroupSeries<5>& o, int&, S) {
                e.ComputeWeeklyPivots(test::TradingDayBars(b), o, type); }); });
        add("MonthlyPivots/type" + std::to_string(type), [=] {
            return MakeRun<GroupSeries<5>>([=](E e, B b, GroupSeries<5>& o, int&, S) {
                e.ComputeMonthlyPivots(test::TradingDayBars(b), o, type); }); });
    }
    add("Ribbon/multiplicative", [] { return MakeRun<GroupSeries<8>>([](E e, B b, GroupSeries<8>& o, int&, S) {
            e.ComputeRibbon(b, o, 2, 2, false); }); });
    add("Ribbon/baseZero", [] { return MakeRun<GroupSeries<8>>([](E e, B b, GroupSeries<8>& o, int&, S) {
            e.ComputeRibbon(b, o, 0, 1, true); }); });
    // The swing points too: element 4 of row k holds point k (bar * 2 + high),
    // element 5 of every row the bar of the latest leg.
    add("ZigZag/onePercent", [] { return MakeRun<GroupSeries<6>, std::tuple<std::vector<ZigZagBar>, std::vector<ZigZagPoint>, ZigZagState>>(
            [](E e, B b, GroupSeries<6>& o, auto& w, S s) {
                // The state that must survive between calls lives in the tuple w: the bars, the
                // swing points and the running state. The output o plays no part in the
                // computation.
                e.ComputeZigZag(b, std::get<0>(w), std::get<1>(w), 1.0, std::get<2>(w), s, 1);
                // The rows are rebuilt from w after each call, merely to bring its contents into
                // the form that the tests compare. Without the clear, rows of earlier calls would
                // pile up and the size would no longer be one row per bar.
                o.clear();
                for (const ZigZagBar& z : std::get<0>(w))
                    o.push_back({z.swingMark, z.extreme, z.target, double(z.upward), -1.0,
                                 double(std::get<2>(w).lastSwingBar)});
                // Row k carries point k, not the point of bar k. A high at bar 12 is stored as 25
                // and a low there as 24, while rows beyond the last point keep -1, so a missing or
                // surplus point shows up as a difference.
                const auto& points = std::get<1>(w);
                for (std::size_t k = 0; k < points.size() && k < o.size(); ++k)
                    o[k][4] = points[k].bar * 2.0 + points[k].high;
            }); }, signal_bit::kZigZag, kOverlaySignalLine, kOverlaySignalKind);
    // Spread bars: high and low read the close.
    for (const char* name : {"DMI", "ATR", "ParabolicSAR", "Ichimoku", "UltimateOscillator"}) {
        const RoutineEntry* r = FindRoutine(name);
        // The routine's bit, line and kind are kept, so signals are compared, but none is demanded
        // on these bars.
        cases.push_back({std::string(name) + "/closeOnly", r->make, r->signalBit, r->signalLine, r->signalKind,
                         true, false});
    }
    return cases;
}

/// The bar as it first arrives: other prices and another volume.
BarValues Provisional(BarValues b) {
    // The close changes first because the high and low below are derived from it. For a bar with
    // close 100, high 101, low 99 and volume 1000 the result is about close 104, high 104.5, low
    // 99 and volume 2007.
    b.close = b.close * 1.04f;
    b.high = std::max(b.high, b.close) + 0.5f;
    b.low = std::min(b.low, b.close * 0.97f);
    // The added 7 makes the volume differ even where the bar's volume is zero.
    b.volume = b.volume * 2.0f + 7.0f;
    return b;
}

// Compares values first and then signals, reporting at most one difference per call so that one
// early error does not flood the output. The want side is the reference, and how names the run in
// the message.
void ExpectSame(const IncrementalCase& c, const std::vector<double>& want, const std::vector<double>& got,
                const SignalSlots& wantSlots, const SignalSlots& gotSlots, const std::string& how) {
    // A failed size check leaves only this function; the calling test goes on with its next run.
    ASSERT_EQ(want.size(), got.size()) << c.name << " " << how;
    for (std::size_t i = 0; i < want.size(); ++i) {
        // Relative to the larger of the two values, but never below 1e-7. For values near 0.5 the
        // allowance is 1e-7, for values near 2000 it is 2e-4.
        const double tolerance = 1e-7 * std::max({1.0, std::fabs(want[i]), std::fabs(got[i])});
        // The comparison is written negated because any comparison with NaN is false: a NaN on one
        // side alone thus counts as a difference, while NaN on both sides is accepted by the
        // second part.
        if (!(std::fabs(want[i] - got[i]) <= tolerance) && !(std::isnan(want[i]) && std::isnan(got[i]))) {
            ADD_FAILURE() << c.name << " " << how << ": element " << i << " want " << want[i] << " got " << got[i];
            return;
        }
    }
    if (c.bit == 0) return;
    for (std::size_t i = 0; i < wantSlots.size(); ++i) {
        // The mask keeps only this routine's bit, since a slot's line and kind can carry other
        // bits too.
        const std::uint32_t wb = wantSlots[i].BuyBits(c.line, c.kind) & c.bit;
        const std::uint32_t ws = wantSlots[i].SellBits(c.line, c.kind) & c.bit;
        // A slot absent from the run under test counts as having no signal, so it is a difference
        // only where the reference has one.
        const std::uint32_t gb = i < gotSlots.size() ? gotSlots[i].BuyBits(c.line, c.kind) & c.bit : 0;
        const std::uint32_t gs = i < gotSlots.size() ? gotSlots[i].SellBits(c.line, c.kind) & c.bit : 0;
        if (wb != gb || ws != gs) {
            ADD_FAILURE() << c.name << " " << how << ": signal at bar " << i << " want buy/sell " << wb << "/" << ws
                          << " got " << gb << "/" << gs;
            return;
        }
    }
}

// Computes each case once over all bars as the reference, then repeats it with growing prefixes
// whose last bar is provisional and finishes with the true bars. A routine that keeps anything
// derived from a provisional bar ends with other values or signals.
TEST(IncrementalContract, ChunkedComputationEqualsOneComputation) {
    const std::vector<BarValues> all = RandomBars(150);
    const std::size_t n = all.size();
    for (const IncrementalCase& c : Cases()) {
        IndicatorEngine engine;
        // The reference and the chunked runs of a case share this one bound engine, so both read
        // prices in the same way.
        engine.Bind(c.closeOnly);
        VectorBarSource full(all);
        auto once = c.make();
        SignalSlots wantSlots(n);
        once->Compute(engine, full, wantSlots);
        const std::vector<double> want = once->Values();
        // Values are laid out flat, Elements per bar. The tests below rely on this to cut off bars
        // and to turn an index into a bar number.
        ASSERT_EQ(want.size(), n * once->Elements()) << c.name;

        if (c.expectSignals) {
            int buys = 0, sells = 0;
            for (const SignalFlags& f : wantSlots) {
                buys += (f.BuyBits(c.line, c.kind) & c.bit) != 0;
                sells += (f.SellBits(c.line, c.kind) & c.bit) != 0;
            }
            EXPECT_GT(buys + sells, 0) << c.name << " gives no signal on the test bars";
        }

        for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, n}) {
            auto run = c.make();
            SignalSlots slots;
            std::vector<std::size_t> steps;
            // With 150 bars a chunk of 7 gives prefixes of 7, 14 and so on to 147, and the full
            // pass below adds the last 3. For a chunk of n the loop yields nothing, so that step
            // is added separately.
            for (std::size_t k = chunk; k < n; k += chunk) steps.push_back(k);
            if (chunk == n) steps.push_back(n);  // all bars with the last one provisional first
            for (std::size_t k : steps) {
                std::vector<BarValues> prefix(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(k));
                // The prefix is copied from the true bars each time, so the bar that was
                // provisional in the previous step now arrives corrected, together with the new
                // ones.
                prefix.back() = Provisional(prefix.back());
                // Resizing keeps the flags already set, so a signal raised by a provisional bar
                // remains unless the routine itself clears it when the bar is corrected.
                slots.resize(k);  // the chart keeps one slot per bar
                // The source is a temporary that dies with the call. What carries over to the next
                // step is held by the run and the slots.
                run->Compute(engine, VectorBarSource(std::move(prefix)), slots);
            }
            slots.resize(n);
            // The same run now sees the true last bar as well as any bars left over after the
            // final whole chunk.
            run->Compute(engine, full, slots);
            ExpectSame(c, want, run->Values(), wantSlots, slots, "chunk " + std::to_string(chunk));
        }
    }
}

// Bars appended as a data file grows, each arriving once with its final
// prices: the values are bit for bit those of one computation over all bars
// (a study's figure never depends on how its bars arrived). The simple
// average's running sum, restored from the stored mean, and the routines
// built on it still differ in their last bits (within the 1e-7 above).
TEST(IncrementalContract, AppendedBarsGiveTheSameBits) {
    // These cases are left out of this test altogether, matched by full name. For MovingAverage
    // that means only period 13 with fields 3 and 4 of types 0 and 9; their other periods and
    // field 8 must still match bit for bit.
    const std::set<std::string> lastBitsDiffer = {
        "ATRStop",         "AverageSeries/type1",        "CandlePatterns",
        "Gator/simple",    "HistoricVolatility",         "HistoricVolatility/signals",
        "KST/type1",       "MovingAverage/type0/p13/f3", "MovingAverage/type0/p13/f4",
        "MovingAverage/type9/p13/f3", "MovingAverage/type9/p13/f4"};
    const std::vector<BarValues> all = RandomBars(150);
    const std::size_t n = all.size();
    for (const IncrementalCase& c : Cases()) {
        if (lastBitsDiffer.count(c.name)) continue;
        IndicatorEngine engine;
        engine.Bind(c.closeOnly);
        auto once = c.make();
        SignalSlots wantSlots(n);
        once->Compute(engine, VectorBarSource(all), wantSlots);
        const std::vector<double> want = once->Values();
        for (std::size_t chunk : {std::size_t{1}, std::size_t{7}}) {
            auto run = c.make();
            SignalSlots slots;
            // The minimum makes the last step land exactly on n: 147 is followed by 150, not 154.
            // As k would then stay at n forever, the loop ends by the break after that
            // computation.
            for (std::size_t k = std::min(chunk, n);; k = std::min(k + chunk, n)) {
                slots.resize(k);
                run->Compute(engine, VectorBarSource(std::vector<BarValues>(all.begin(), all.begin() + std::ptrdiff_t(k))),
                             slots);
                if (k == n) break;
            }
            const std::vector<double> got = run->Values();
            ASSERT_EQ(want.size(), got.size()) << c.name;
            for (std::size_t i = 0; i < want.size(); ++i) {
                if (test::SameBitsOrNaN(want[i], got[i])) continue;
                // Hexadecimal output shows the exact bits; default decimal output would print two
                // values that differ only in the last bits as the same number.
                ADD_FAILURE() << c.name << " appended " << chunk << " at a time: element " << i << " (bar "
                              << i / once->Elements() << ") want " << std::hexfloat << want[i] << " got " << got[i]
                              << std::defaultfloat;
                // Leaves only the element loop, so the other chunk size and the remaining cases
                // are still checked.
                break;
            }
        }
    }
}

// Bars removed (a shorter data file, a reload that lost the last days): a
// routine computed over all bars and then over fewer cuts its series to the
// fewer bars without recomputing any element, and growing back gives the
// values of one computation over all bars. Under the standard library's
// assertions a read of a stored element past the shortened bars aborts.
TEST(IncrementalContract, BarsRemovedThenAddedAgain) {
    const std::vector<BarValues> all = RandomBars(150);
    const std::size_t n = all.size();
    for (const IncrementalCase& c : Cases()) {
        IndicatorEngine engine;
        engine.Bind(c.closeOnly);
        const VectorBarSource full(all);
        auto once = c.make();
        SignalSlots wantSlots(n);
        once->Compute(engine, full, wantSlots);
        const std::vector<double> want = once->Values();
        // With 150 bars this keeps 149, 130, 3 and 1: the loss of a single bar, of a longer
        // stretch, and of nearly everything, down to fewer bars than most periods need.
        for (std::size_t kept : {n - 1, n - 20, std::size_t{3}, std::size_t{1}}) {
            const VectorBarSource prefix(std::vector<BarValues>(all.begin(), all.begin() + std::ptrdiff_t(kept)));
            auto run = c.make();
            SignalSlots slots(n);
            // The run must first hold results for all bars; otherwise the shorter computation
            // below would be an ordinary first one, with nothing to cut.
            run->Compute(engine, full, slots);
            slots.resize(kept);  // the chart keeps one slot per bar
            run->Compute(engine, prefix, slots);
            // The expected values are the leading rows of the full result. With 5 elements per bar
            // and 3 bars kept, these are the first 15 values.
            const std::vector<double> cut(want.begin(), want.begin() + std::ptrdiff_t(kept * once->Elements()));
            SignalSlots cutSlots = wantSlots;
            cutSlots.resize(kept);
            // Matching by prefix also takes in variants such as ZigZag/onePercent. A routine that
            // recomputes all bars may give a kept bar another value once later bars are gone, so
            // the reference is a new run over the shortened bars, not a cut of the full result.
            if (c.name.starts_with("HerdTide") || c.name.starts_with("CandlePatterns") ||
                c.name.starts_with("ZigZag")) {
                // These recompute every bar on every call.
                auto fresh = c.make();
                SignalSlots freshSlots(kept);
                fresh->Compute(engine, prefix, freshSlots);
                ExpectSame(c, fresh->Values(), run->Values(), freshSlots, slots, "kept " + std::to_string(kept));
            } else {
                ExpectSame(c, cut, run->Values(), cutSlots, slots, "kept " + std::to_string(kept));
            }
            // The slots added back start empty, so the routine has to set the signals of the
            // returning bars again for this comparison to hold.
            slots.resize(n);
            run->Compute(engine, full, slots);
            ExpectSame(c, want, run->Values(), wantSlots, slots, "kept " + std::to_string(kept) + " then all again");
        }
    }
}

// The routines that do not zero the elements they add must write each of
// them: computed in one go or bar by bar (each last bar first provisional),
// over a few bars or many, no element may keep what its room held before.
TEST(IncrementalContract, EveryElementAddedIsWritten) {
    constexpr std::uint64_t kLeftoverBits = 0x7ff4dead5eedbeefULL;  // a NaN no arithmetic makes
    double leftover;
    std::memcpy(&leftover, &kLeftoverBits, sizeof leftover);
    // Compares bits, because a NaN is unequal even to itself, and so that a NaN the routine stored
    // on purpose, with other bits, is not mistaken for an unwritten element.
    auto isLeftover = [](double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return bits == kLeftoverBits;
    };
    const std::vector<BarValues> all = RandomBars(150);
    for (const IncrementalCase& c : Cases()) {
        IndicatorEngine engine;
        engine.Bind(c.closeOnly);
        // One, two and five bars are fewer than many of the periods in use, which exercises the
        // paths where a routine has too little data and must still write something.
        for (std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{5}, all.size()}) {
            const std::vector<BarValues> bars(all.begin(), all.begin() + std::ptrdiff_t(n));
            for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, n}) {
                auto run = c.make();
                // Has to come before the first Compute: the marker is placed in room for all n
                // bars, so elements added in later steps also start out holding it.
                run->FillRoom(n, leftover);
                SignalSlots slots;
                for (std::size_t k = std::min(chunk, n);; k = std::min(k + chunk, n)) {
                    std::vector<BarValues> prefix(bars.begin(), bars.begin() + std::ptrdiff_t(k));
                    // Each step computes the same k bars twice, first with a provisional last bar
                    // and then with the true one, so both adding an element and rewriting the last
                    // one are covered.
                    prefix.back() = Provisional(prefix.back());
                    slots.resize(k);
                    run->Compute(engine, VectorBarSource(std::move(prefix)), slots);
                    run->Compute(engine, VectorBarSource(std::vector<BarValues>(bars.begin(), bars.begin() + std::ptrdiff_t(k))), slots);
                    if (k == n) break;
                }
                const std::vector<double> values = run->Values();
                for (std::size_t e = 0; e < values.size(); ++e)
                    if (isLeftover(values[e])) {
                        // The flat index is split into bar and position: with 5 elements per bar,
                        // index 17 is bar 3, element 2.
                        ADD_FAILURE() << c.name << " over " << n << " bars in chunks of " << chunk << ": bar "
                                      << e / run->Elements() << " element " << e % run->Elements()
                                      << " was never written";
                        break;
                    }
            }
        }
    }
}

}  // namespace
}  // namespace orva::indicators
