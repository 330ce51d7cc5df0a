// The engine's routines side by side with Tulip Indicators 0.8.4 on the same
// 100,000 bars, in one process, and the speed ratio of each (engine bars per
// second divided by Tulip's) printed at the end; the engine runs with the
// chart's signals on and, where a routine has signals, off. Built only on
// request (scripts/fetch-tulip, then -DORVA_TULIP_DIR); run it pinned to one
// core: taskset -c 2 build-rel/bench/orva_tulip_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/BenchBars.h"
#include "indicators/DoublePair.h"
#include "indicators/IndicatorEngine.h"

extern "C" {
#include "indicators.h"
}

namespace {

using namespace orva::indicators;

// Chains uses this count as the distance between the columns of a chain's output: column c begins
// at element c * kBars, so MACD's histogram starts at 200,000. The count is also cast to int for
// Tulip, so it has to fit one.
constexpr std::size_t kBars = 100000;

using orva::bench::MakeBars;

// The bars are made on the first call and live until the program ends. The lambdas of Pairs() hold
// a reference to them long after Pairs() has returned, so this must stay a static object.
const VectorBarSource& Bars() {
    static const VectorBarSource bars(MakeBars(kBars));
    return bars;
}

/// The same bars as Tulip's input arrays, by Tulip's input names.
const std::map<std::string, std::vector<double>>& Columns() {
    // Bars are appended in order, so element i of every array is bar i. The map is not changed
    // after it is built, which keeps the data() pointers taken by RunTulip and Chains good. "real"
    // is Tulip's name for the input of its one-series indicators, here the close, as the engine's
    // averages read it.
    static const std::map<std::string, std::vector<double>> columns = [] {
        std::map<std::string, std::vector<double>> c;
        for (const BarValues& b : Bars().Bars()) {
            c["open"].push_back(b.open);
            c["high"].push_back(b.high);
            c["low"].push_back(b.low);
            c["close"].push_back(b.close);
            c["real"].push_back(b.close);
            c["volume"].push_back(b.volume);
        }
        return c;
    }();
    return columns;
}

/// One engine computation from scratch: signals 1 (the chart's) or 0. Each
/// run keeps its output series between iterations and empties them first, as
/// a chart does when it computes a study again (Tulip's outputs are made once
/// too), so that the time is the computation's and not the allocator's.
using EngineRun = std::function<void(const IndicatorEngine&, SignalSlots&, int signals)>;

// The name joins three things: the Engine/ and Tulip/ benchmarks registered from it, the rates
// main looks up afterwards, and the Chain whose pair has the same text. A changed name must be
// changed in Chains() too, or that chain finds no Tulip rate and its line is left out.
struct Pair {
    std::string name;
    // Decides whether a second benchmark with signals 0 is registered and whether main prints a
    // second ratio in brackets.
    bool hasSignals;
    EngineRun engine;
    /// Tulip indicators and their options (the time of all of them is summed).
    std::vector<std::pair<std::string, std::vector<double>>> tulip;
};

// Each lambda owns its output series through an init-capture, and the signals and no-signals runs
// of one Pair share that series. The options on both sides have to describe the same computation
// in different units: deviationsTimes100 = 200 is Tulip's 2, and an acceleration of 20 is Tulip's
// 0.02. The fast stochastic is Tulip's stoch with a %K smoothing of 1, and DMI is set against di
// and adx together.
std::vector<Pair> Pairs() {
    const auto& b = Bars();
    return {
        {"SMA(20)", false, [&b, o = Series{}](auto& e, auto&, int) mutable { o.clear(); e.ComputeMovingAverage(b, o, 20, ma_type::kSimple, price_field::kClose); benchmark::DoNotOptimize(o.data()); }, {{"sma", {20}}}},
        {"EMA(20)", false, [&b, o = Series{}](auto& e, auto&, int) mutable { o.clear(); e.ComputeMovingAverage(b, o, 20, ma_type::kExponential, price_field::kClose); benchmark::DoNotOptimize(o.data()); }, {{"ema", {20}}}},
        {"WMA(20)", false, [&b, o = Series{}](auto& e, auto&, int) mutable { o.clear(); e.ComputeMovingAverage(b, o, 20, ma_type::kLinearWeight, price_field::kClose); benchmark::DoNotOptimize(o.data()); }, {{"wma", {20}}}},
        {"RSI(14)", true, [&b, o = GroupSeries<5>{}](auto& e, auto& s, int on) mutable { o.clear(); e.ComputeRSI(b, o, {.period = 14, .upper = 70, .lower = 30, .signal = {.signalsSwitch = on}}, &s); benchmark::DoNotOptimize(o.data()); }, {{"rsi", {14}}}},
        {"MACD(12,26,9)", true, [&b, o = GroupSeries<12>{}](auto& e, auto& s, int on) mutable { o.clear(); e.ComputeMACD(b, o, {.signal = {.signalsSwitch = on}}, s); benchmark::DoNotOptimize(o.data()); }, {{"macd", {12, 26, 9}}}},
        {"Bollinger(20,2)", false, [&b, o = GroupSeries<3>{}](auto& e, auto&, int) mutable { o.clear(); e.ComputeBollingerBands(b, o, {.period = 20, .averageType = ma_type::kSimple, .price = 3, .deviationsTimes100 = 200}); benchmark::DoNotOptimize(o.data()); }, {{"bbands", {20, 2}}}},
        {"ATR(14)", false, [&b, o = Series{}](auto& e, auto&, int) mutable { o.clear(); e.ComputeATR(b, o, 14, 0); benchmark::DoNotOptimize(o.data()); }, {{"atr", {14}}}},
        {"SlowStochastic(14,3,3)", true, [&b, o = GroupSeries<4>{}](auto& e, auto& s, int on) mutable { o.clear(); e.ComputeSlowStochastic(b, o, {.signal = {.signalsSwitch = on}}, s); benchmark::DoNotOptimize(o.data()); }, {{"stoch", {14, 3, 3}}}},
        {"FastStochastic(14,3)", true, [&b, o = GroupSeries<2>{}](auto& e, auto& s, int on) mutable { o.clear(); e.ComputeFastStochastic(b, o, {.dFormula = 1, .signal = {.signalsSwitch = on}}, s); benchmark::DoNotOptimize(o.data()); }, {{"stoch", {14, 1, 3}}}},
        {"CCI(20)", true, [&b, o = GroupSeries<4>{}](auto& e, auto& s, int on) mutable { o.clear(); e.ComputeCCI(b, o, {.period = 20, .lineType = 1, .upper = 100, .lower = -100, .signal = {.signalsSwitch = on}}, s); benchmark::DoNotOptimize(o.data()); }, {{"cci", {20}}}},
        {"DMI/ADX(14)", true, [&b, o = GroupSeries<10>{}](auto& e, auto& s, int on) mutable { o.clear(); e.ComputeDMI(b, o, {.signal = {.signalsSwitch = on}}, s); benchmark::DoNotOptimize(o.data()); }, {{"di", {14}}, {"adx", {14}}}},
        {"ParabolicSAR", true, [&b, o = Series{}, st = ParabolicSarState{}](auto& e, auto& s, int on) mutable { o.clear(); st = {}; e.ComputeParabolicSAR(b, o, {.initialAcceleration = 20, .accelerationStep = 20, .accelerationLimit = 200, .signalsSwitch = on, .noSignals = on == 0}, st, s); benchmark::DoNotOptimize(o.data()); }, {{"psar", {0.02, 0.2}}}},
        {"WilliamsR(14)", true, [&b, o = Series{}](auto& e, auto& s, int on) mutable { o.clear(); e.ComputeWilliamsR(b, o, {.period = 14, .upper = 80, .lower = 20, .signal = {.signalsSwitch = on}}, s); benchmark::DoNotOptimize(o.data()); }, {{"willr", {14}}}},
        {"OBV", false, [&b, o = Series{}](auto& e, auto&, int) mutable { o.clear(); BarRange r(b); e.ComputeOBV(r, o, true); benchmark::DoNotOptimize(o.data()); }, {{"obv", {}}}},
        {"MFI(14)", true, [&b, o = GroupSeries<3>{}](auto& e, auto& s, int on) mutable { o.clear(); BarRange r(b); e.ComputeMoneyFlowIndex(r, o, {.period = 14, .upper = 80, .lower = 20, .signal = {.signalsSwitch = on}}, s); benchmark::DoNotOptimize(o.data()); }, {{"mfi", {14}}}},
        {"TRIX(15)", true, [&b, o = GroupSeries<5>{}](auto& e, auto& s, int on) mutable { o.clear(); e.ComputeTRIX(b, o, {.period = 15, .signalPeriod = 9, .signal = {.signalsSwitch = on}}, s); benchmark::DoNotOptimize(o.data()); }, {{"trix", {15}}}},
        {"Ultimate(7,14,28)", true, [&b, o = Series{}, w = Series{}](auto& e, auto& s, int on) mutable { o.clear(); w.clear(); e.ComputeUltimateOscillator(b, o, {.period1 = 7, .period2 = 14, .period3 = 28, .upper = 70, .lower = 30, .signal = {.signalsSwitch = on}}, s, w); benchmark::DoNotOptimize(o.data()); }, {{"ultosc", {7, 14, 28}}}},
    };
}

// The engine and the slots are made once per benchmark, while the output series belongs to the
// Pair's lambda. Timing is paused just for the slots, so emptying the output series is part of the
// measured time.
void RunEngine(benchmark::State& state, const Pair* p, int signals) {
    IndicatorEngine engine;
    SignalSlots slots;
    for (auto _ : state) {
        state.PauseTiming();
        // The chart's one slot per bar, emptied untimed. The slots keep their
        // columns, as a chart's do from one computation to the next, so the
        // time is not that of making a column afresh on every run.
        slots.resize(0);
        slots.resize(kBars);
        state.ResumeTiming();
        p->engine(engine, slots, signals);
    }
    // This count gives the items_per_second counter that RatioReporter collects. Without it the
    // benchmark would have no rate and its pair would be missing from the ratios.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kBars));
}

// Looks up the indicators, sizes their outputs and gathers the pointers before the loop, so the
// timed part holds nothing but the calls into Tulip.
void RunTulip(benchmark::State& state, const Pair* p) {
    // Owns the options and output arrays of one indicator. The inputs point into Columns(), and
    // outputPointers points into the buffers held by outputs, so outputs must not be resized once
    // the pointers are taken.
    struct Call {
        const ti_indicator_info* info;
        std::vector<double> options;
        std::vector<const double*> inputs;
        std::vector<std::vector<double>> outputs;
        std::vector<double*> outputPointers;
    };
    std::vector<Call> calls;
    for (const auto& [name, options] : p->tulip) {
        Call c{ti_find_indicator(name.c_str()), options, {}, {}, {}};
        if (c.info == nullptr) {
            // A skipped benchmark reports an error and no rate, so RatioReporter passes over it
            // and main prints no ratio for the pair.
            state.SkipWithError(("Tulip has no " + name).c_str());
            return;
        }
        // at() throws when an indicator asks for an input name that Columns() lacks, so an
        // indicator with another kind of input needs its column added there first.
        for (int k = 0; k < c.info->inputs; ++k) c.inputs.push_back(Columns().at(c.info->input_names[k]).data());
        // Tulip writes no values for the first bars and puts its first result at output index 0.
        // For sma with period 20 the start is 19, so the array holds 99,981 values.
        const int start = c.info->start(c.options.data());
        c.outputs.assign(std::size_t(c.info->outputs), std::vector<double>(kBars - std::size_t(start)));
        for (auto& o : c.outputs) c.outputPointers.push_back(o.data());
        // The Call must be moved and not copied. A move hands over the heap buffers, so
        // outputPointers still points into them, also when calls grows; a copy would leave the
        // pointers on the old buffers.
        calls.push_back(std::move(c));
    }
    for (auto _ : state) {
        // One iteration runs every indicator of the pair, which is how the times of di and adx are
        // added up against the engine's single DMI call.
        for (Call& c : calls) {
            const int rc = c.info->indicator(int(kBars), c.inputs.data(), c.options.data(), c.outputPointers.data());
            benchmark::DoNotOptimize(rc);
            benchmark::DoNotOptimize(c.outputPointers.data());
        }
    }
    // The bars are counted once per iteration even when two indicators run, so the rate is bars
    // per second for the whole set and compares directly with the engine's.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kBars));
}

/// The arithmetic whose rounding the engine's stored values pin, alone: the
/// smallest loop that gives a routine's pinned chain bit for bit (no signals,
/// no other outputs, nothing checked), to show how near Tulip's speed those
/// values let the routine come at all. Each runs over the same bars.
struct Chain {
    std::string pair;  ///< the Pair whose Tulip time it is set against
    std::string what;
    // out has room for four columns of kBars values. A chain may use the later columns for further
    // lines or as working space, and may leave its first bars unwritten.
    std::function<void(std::vector<double>& out)> run;
    /// Where set: whether run's values are the routine's, bit for bit (checked once, untimed).
    std::function<bool(const std::vector<double>& out)> same = nullptr;
};

/// Whether column[i] and want(i) hold the same bits for every bar from `from` on.
template <class Want>
bool SameBits(const double* column, std::size_t from, Want want) {
    // The comparison is of bytes, so 0.0 and -0.0 differ and two NaNs of the same bits agree. It
    // takes the address of want(i), which is why the callers' lambdas return const double& and
    // refer to stored values instead of temporaries.
    for (std::size_t i = from; i < kBars; ++i)
        if (std::memcmp(&column[i], &want(i), sizeof(double)) != 0) return false;
    return true;
}

// Rounds to the nearest float and widens again, as a value does that passes through
// single-precision storage: 0.1 comes back as about 0.1000000015. Leaving the step out would
// change the later bits of a chain that feeds on its own result.
double Single(double v) { return static_cast<double>(static_cast<float>(v)); }

/// period, as an options struct hands it over (unknown to the compiler).
std::int64_t RuntimePeriod(std::int64_t period) {
    // A volatile store and load may not be optimised away, so the compiler cannot carry the
    // constant from the caller into the loops that use the period.
    static volatile std::int64_t passed;
    passed = period;
    return passed;
}

/// The highest high and lowest low of each bar's window of `period` bars
/// (bars in order), scanned again only when an extreme leaves the window:
/// the window's extremes are the same whichever way they are found.
class ChainExtremes {
public:
    // Keeps the two pointers without owning the arrays, and remembers where the extremes are from
    // call to call. A new object is therefore needed for every pass that starts again at bar 0.
    ChainExtremes(const double* high, const double* low, std::int64_t period)
        : high_(high), low_(low), period_(period) {}
    std::pair<double, double> Next(std::int64_t i) {
        // The first windows are cut off at bar 0: with a period of 14, bar 5 looks at bars 0 to 5
        // and bar 20 at bars 7 to 20.
        const std::int64_t oldest = std::max<std::int64_t>(i - period_ + 1, 0);
        // The index starts at -1, below any oldest bar, so the first call takes this branch and
        // sets it. After that a full scan happens when the highest bar has dropped out of the
        // window; otherwise the new bar is the one candidate. On equal highs the later bar wins,
        // as it stays in the window longer and puts off the next scan.
        if (highAt_ < oldest) {
            highAt_ = oldest;
            for (std::int64_t j = oldest + 1; j <= i; ++j)
                if (high_[j] >= high_[highAt_]) highAt_ = j;
        } else if (high_[i] >= high_[highAt_]) {
            highAt_ = i;
        }
        // The low is tracked on its own index, so one extreme can be scanned again while the other
        // is just compared with the new bar.
        if (lowAt_ < oldest) {
            lowAt_ = oldest;
            for (std::int64_t j = oldest + 1; j <= i; ++j)
                if (low_[j] <= low_[lowAt_]) lowAt_ = j;
        } else if (low_[i] <= low_[lowAt_]) {
            lowAt_ = i;
        }
        return {high_[highAt_], low_[lowAt_]};
    }

private:
    const double* high_;
    const double* low_;
    std::int64_t period_;
    std::int64_t highAt_ = -1, lowAt_ = -1;
};

// The run lambdas copy the column pointers and n, which outlive this function because Columns() is
// static. The arithmetic is written in the order that gives the routine's bits; regrouping a sum
// or turning a division into a multiplication can make the check in main fail.
std::vector<Chain> Chains() {
    const double* close = Columns().at("close").data();
    const double* high = Columns().at("high").data();
    const double* low = Columns().at("low").data();
    // Signed, so that window starts such as i - period + 1 can go below zero and be compared or
    // clamped.
    const std::int64_t n = std::int64_t(kBars);
    return {
        {"EMA(20)", "single-precision rounding of each average (unfused: the engine fuses where FMA is there, same bits)", [=](std::vector<double>& o) {
             // The factor is 2 / (20 + 1) in single precision, and its complement is also formed
             // in single precision before both are widened. Computing either in double would give
             // other weights and other bits.
             const float a = 2.0f / 21.0f;
             const double wa = a, keep = static_cast<double>(1.0f - a);
             // The average starts on the first close, which is also the value of bar 0.
             double e = close[0];
             o[0] = e;
             for (std::int64_t i = 1; i < n; ++i) o[i] = e = Single(wa * close[i] + keep * e);
         },
         [](const std::vector<double>& o) {
             Series e;
             IndicatorEngine().ComputeMovingAverage(Bars(), e, 20, ma_type::kExponential, price_field::kClose);
             return SameBits(o.data(), 0, [&](std::size_t i) -> const double& { return e[i]; });
         }},
        {"Bollinger(20,2)", "middle from the previous middle, divided", [=](std::vector<double>& o) {
             const double w = 20.0;
             double m = 0.0;
             for (std::int64_t i = 0; i <= 20; ++i) m += close[i];
             m /= w;
             // The last middle is turned back into a sum, loses the oldest close, gains the new
             // one and is divided again. With a middle of 50, a leaving close of 40 and a new one
             // of 60 it becomes (1000 - 40 + 60) / 20 = 51. Each division waits for the one
             // before, which limits the speed.
             for (std::int64_t i = 21; i < n; ++i) o[i] = m = (w * m - close[i - 20] + close[i]) / w;
         }},
        {"ATR(14)", "mean of 15 true ranges from the previous mean, divided", [=](std::vector<double>& o) {
             auto tr = [=](std::int64_t i) {
                 // Reads the close of the bar before, so the true range is defined from bar 1 on;
                 // the sums below start there.
                 const double pc = close[i - 1];
                 return std::max({high[i] - low[i], std::fabs(high[i] - pc), std::fabs(low[i] - pc)});
             };
             double m = 0.0;
             for (std::int64_t i = 1; i <= 15; ++i) m += tr(i);
             m /= 15.0;
             // The first bar moved on is 16, which drops the range of bar 1 and takes in its own.
             // The leaving range is worked out again from the prices instead of being kept in an
             // array.
             for (std::int64_t i = 16; i < n; ++i) o[i] = m = (15.0 * m - tr(i - 15) + tr(i)) / 15.0;
         }},
        {"MACD(12,26,9)", "four averages each from the one before (fast, slow, trigger, the histogram's trigger)",
         [=](std::vector<double>& o) {
             // The four lines the chart reads, each in its own column as Tulip writes its three.
             const double ff = 2.0 / 13.0, fs = 2.0 / 27.0, ft = 2.0 / 10.0;
             // Both averages start on the first close, so their difference is 0 at bar 0 and the
             // two triggers start from 0 as well. The factors above are 2 / (period + 1) for 12,
             // 26 and 9.
             double fast = close[0], slow = close[0], trigger = 0.0, histogramTrigger = 0.0;
             double* line = o.data();
             double* trig = line + n;
             double* histogram = trig + n;
             double* histTrig = histogram + n;
             line[0] = trig[0] = histogram[0] = histTrig[0] = 0.0;
             for (std::int64_t i = 1; i < n; ++i) {
                 // The average moves by a share of its distance from the close: from 100, a close
                 // of 113 moves the fast one by 13 * 2 / 13 to 102. Weighting the close and the
                 // old average separately gives the same number on paper but may round
                 // differently.
                 fast = (close[i] - fast) * ff + fast;
                 slow = (close[i] - slow) * fs + slow;
                 const double m = fast - slow;
                 trigger = (m - trigger) * ft + trigger;
                 const double h = m - trigger;
                 // The histogram is smoothed with the trigger's own factor, so this line needs the
                 // trigger of the same bar to be finished first.
                 histogramTrigger = (h - histogramTrigger) * ft + histogramTrigger;
                 line[i] = m;
                 trig[i] = trigger;
                 histogram[i] = h;
                 histTrig[i] = histogramTrigger;
             }
         },
         [](const std::vector<double>& o) {
             GroupSeries<12> e;
             SignalSlots s;
             IndicatorEngine().ComputeMACD(Bars(), e, {}, s);
             const double* base = o.data();
             // Compares the four columns in the order the chain lays them out; a change of the
             // layout above must be repeated in these offsets.
             return SameBits(base, 0, [&](std::size_t i) -> const double& { return e[i][macd::kMACD]; }) &&
                    SameBits(base + kBars, 0, [&](std::size_t i) -> const double& { return e[i][macd::kTrigger]; }) &&
                    SameBits(base + 2 * kBars, 0, [&](std::size_t i) -> const double& { return e[i][macd::kHistogram]; }) &&
                    SameBits(base + 3 * kBars, 0, [&](std::size_t i) -> const double& { return e[i][macd::kHistogramTrigger]; });
         }},
        {"CCI(20)", "the mean and the mean deviation of each window summed again from its oldest bar",
         [=](std::vector<double>& o) {
             // The period arrives at run time, as the routine's does: with it known
             // here the compiler would unroll each window into one long chain.
             const std::int64_t w = RuntimePeriod(20);
             constexpr std::int64_t lanes = 8;
             // The second column serves as working space for the typical prices, so the check
             // below compares the first column alone.
             double* typical = o.data() + n;
             for (std::int64_t i = 0; i < n; ++i) typical[i] = (high[i] + low[i] + close[i]) / 3.0;
             // Eight bars side by side, each bar's sums in their own order (the first bars left out).
             for (std::int64_t i = w - 1; i + lanes <= n; i += lanes) {
                 // Lane l holds the sums of bar i + l. With i = 19, lane 3 adds elements 3 to 22,
                 // the window of bar 22, oldest first. The lanes are independent, so they can be
                 // computed together without changing the order of additions within a window.
                 double sum[lanes] = {}, deviation[lanes] = {}, average[lanes];
                 for (std::int64_t j = i + 1 - w; j <= i; ++j)
                     for (std::int64_t l = 0; l < lanes; ++l) sum[l] += typical[j + l];
                 for (std::int64_t l = 0; l < lanes; ++l) average[l] = sum[l] / double(w);
                 // The deviations need the finished average of the window, so the window has to be
                 // passed over a second time.
                 for (std::int64_t j = i + 1 - w; j <= i; ++j)
                     for (std::int64_t l = 0; l < lanes; ++l) deviation[l] += std::fabs(average[l] - typical[j + l]);
                 for (std::int64_t l = 0; l < lanes; ++l) {
                     const double d = deviation[l] / double(w);
                     // A window whose typical prices do not deviate gives 0 instead of a division
                     // by zero, and other results are held within -300 and 300.
                     o[i + l] = d == 0.0 ? 0.0
                                         : std::clamp((typical[i + l] - average[l]) / (0.015 * d), -300.0, 300.0);
                 }
             }
         },
         [](const std::vector<double>& o) {
             GroupSeries<4> e;
             SignalSlots s;
             IndicatorEngine().ComputeCCI(Bars(), e, {.period = 20, .signal = {}}, s);
             // The first whole window ends at bar 19, leaving 99,981 bars, of which 99,981 % 8 = 5
             // do not fill a group of eight. So end is 99,995, and from there on the lambda below
             // returns the chain's own value, which compares equal.
             const std::size_t end = kBars - (kBars - 19) % 8;  // the loop above leaves the last few bars
             return SameBits(o.data(), 19, [&](std::size_t i) -> const double& { return i < end ? e[i][0] : o[i]; });
         }},
        {"WilliamsR(14)", "the close's distance from the extreme over the range, divided (any scan of the window)",
         [=](std::vector<double>& o) {
             ChainExtremes extremes(high, low, 14);
             for (std::int64_t i = 0; i < n; ++i) {
                 const auto [highest, lowest] = extremes.Next(i);
                 const double numerator = highest - close[i];
                 // A flat window gives 0. A close on the highest high is caught too, because
                 // -100.0 * 0.0 would give -0.0, which the bitwise check tells from 0.0. With a
                 // high of 110, a low of 100 and a close of 104 the result is -100 * 6 / 10 = -60.
                 o[i] = highest == lowest || numerator == 0.0 ? 0.0 : -100.0 * numerator / (highest - lowest);
             }
         },
         [](const std::vector<double>& o) {
             Series e;
             SignalSlots s;
             IndicatorEngine().ComputeWilliamsR(Bars(), e, {.period = 14, .signal = {}}, s);
             return SameBits(o.data(), 0, [&](std::size_t i) -> const double& { return e[i]; });
         }},
        {"FastStochastic(14,3)", "%K over the range, divided; %D from the previous %D, divided",
         [=](std::vector<double>& o) {
             ChainExtremes extremes(high, low, 14);
             double* k = o.data();
             double* d = k + n;
             constexpr std::int64_t m = 3;
             for (std::int64_t i = 0; i < n; ++i) {
                 const auto [highest, lowest] = extremes.Next(i);
                 // The place of the close within the range in per cent: a close of 104 between 100
                 // and 110 gives 40. A window without a range gives 0.
                 k[i] = highest == lowest ? 0.0 : (close[i] - lowest) / (highest - lowest) * 100.0;
                 if (m < i) {
                     // From bar 4 on the last %D is turned back into a sum and moved on: bar 4
                     // drops the %K of bar 1 and adds its own. The rounding of every earlier %D is
                     // carried along, so summing afresh here could give other bits.
                     d[i] = (double(m) * d[i - 1] - k[i - m] + k[i]) / double(m);
                 } else {
                     double sum = 0.0;
                     // Places before bar 0 are filled with the current %K. Bar 0 thus averages its
                     // own %K three times, and bar 1 counts its own twice and that of bar 0 once.
                     for (std::int64_t j = i - m + 1; j <= i; ++j) sum += j < 0 ? k[i] : k[j];
                     d[i] = sum / double(m);
                 }
             }
         },
         [](const std::vector<double>& o) {
             GroupSeries<2> e;
             SignalSlots s;
             IndicatorEngine().ComputeFastStochastic(Bars(), e, {.dFormula = 1, .signal = {}}, s);
             return SameBits(o.data(), 0, [&](std::size_t i) -> const double& { return e[i][0]; }) &&
                    SameBits(o.data() + kBars, 0, [&](std::size_t i) -> const double& { return e[i][1]; });
         }},
        {"ParabolicSAR", "each stop from the one before, its factor from a table of the accelerations (no branch on a new extreme)",
         [=](std::vector<double>& o) {
             // The accelerations 20, 40, ... 200 and their factors.
             std::array<double, 10> factors{};
             // Entry 0 is 20 / 1000 = 0.02 and entry 9 is 200 / 1000 = 0.2, so an index stands for
             // the number of times the acceleration was raised.
             for (std::size_t j = 0; j < factors.size(); ++j)
                 factors[j] = std::min(20.0 + 20.0 * static_cast<double>(j), 200.0) / 1000.0;
             const std::size_t last = factors.size() - 1;
             bool isLong = close[1] >= close[0];
             // The first two closes choose the side, equal closes counting as long. The stop
             // starts at the lower low, or the higher high when short, and the extreme starts at
             // the same price, so the first step at bar 2 does not move it.
             double sar = isLong ? std::min(low[0], low[1]) : std::max(high[0], high[1]);
             double extreme = sar, factor = factors[0];
             std::size_t index = 0;
             for (std::int64_t i = 2; i < n; ++i) {
                 // The stop goes part of the way to the extreme: from 100 with an extreme of 110
                 // and a factor of 0.02 it moves to 100.2. This uses the extreme and factor of the
                 // bars before, so it must come before extend().
                 sar = sar + factor * (extreme - sar);
                 const double h = high[i], l = low[i];
                 const auto extend = [&](double x, bool beyond) {
                     // Adds 1 on a new extreme until the last entry is reached; at index 9 the
                     // test index < last is false and the factor stays at 0.2. The single &
                     // evaluates both sides without a jump.
                     index += static_cast<std::size_t>(beyond & (index < last));
                     extreme = beyond ? x : extreme;
                     factor = factors[index];
                 };
                 if (isLong) {
                     // The long side lasts while the stop is strictly below the low; touching it
                     // is enough to reverse. On a reversal the stop jumps to the highest price
                     // reached, this bar's high included, the extreme restarts at the bar's low
                     // and the factor returns to 0.02.
                     if (sar < l) {
                         extend(h, h > extreme);
                     } else {
                         isLong = false;
                         index = 0;
                         factor = factors[0];
                         sar = std::max(extreme, h);
                         extreme = l;
                     }
                 } else {
                     // The mirror of the long side: highs and lows, max and min change places, and
                     // a stop equal to the high reverses.
                     if (sar > h) {
                         extend(l, l < extreme);
                     } else {
                         isLong = true;
                         index = 0;
                         factor = factors[0];
                         sar = std::min(extreme, l);
                         extreme = h;
                     }
                 }
                 o[i] = sar;
             }
         },
         [](const std::vector<double>& o) {
             Series e;
             ParabolicSarState state;
             SignalSlots s;
             IndicatorEngine().ComputeParabolicSAR(Bars(), e, {}, state, s);
             // The chain writes its first stop at bar 2, so the comparison starts there.
             return SameBits(o.data(), 2, [&](std::size_t i) -> const double& { return e[i]; });
         }},
        {"TRIX(15)", "three single-precision averages, the change divided, a single-precision signal (unfused)",
         [=](std::vector<double>& o) {
             const float a = 2.0f / 16.0f, s = 2.0f / 10.0f;
             const double wa = a, ka = static_cast<double>(1.0f - a), ws = s, ks = static_cast<double>(1.0f - s);
             // All three averages start on the first close and the signal on 0. As in the EMA
             // chain, the weights are rounded to single precision before they are widened.
             double e1 = close[0], e2 = e1, e3 = e1, sig = 0.0;
             for (std::int64_t i = 1; i < n; ++i) {
                 // Kept before the third average is overwritten, as the change is measured from
                 // the last bar's value.
                 const double before = e3;
                 e1 = Single(wa * close[i] + ka * e1);
                 e2 = Single(wa * e1 + ka * e2);
                 e3 = Single(wa * e2 + ka * e3);
                 // The change is divided by the new average, not the old one: from 100 to 125 it
                 // is 25 / 125 * 100 = 20. An average of 0 gives 0 instead of a division by zero.
                 const double t = e3 == 0.0 ? 0.0 : (e3 - before) / e3 * 100.0;
                 o[i] = sig = Single(ws * t + ks * sig);
             }
         },
         [](const std::vector<double>& o) {
             GroupSeries<5> e;
             SignalSlots s;
             IndicatorEngine().ComputeTRIX(Bars(), e, {.period = 15, .signalPeriod = 9, .signal = {}}, s);
             return SameBits(o.data(), 1, [&](std::size_t i) -> const double& { return e[i][trix::kSignal]; });
         }},
        {"RSI(14)", "single-precision average gain and loss, divided", [=](std::vector<double>& o) {
             const double a = 2.0 / 15.0;
             float g = 0.0f, l = 0.0f;
             for (std::int64_t i = 1; i < n; ++i) {
                 const double d = close[i] - close[i - 1];
                 // The gain or the loss by a mask, without a branch on the price.
                 const std::uint64_t rise = std::uint64_t{0} - static_cast<std::uint64_t>(d > 0.0);
                 // A rise of 1.5 makes the mask all ones, so the gain is 1.5 and the loss 0; a
                 // fall of 0.5 makes it all zeros, so the gain is 0 and the loss 0.5. An unchanged
                 // close leaves both without effect on the averages.
                 const double gain = std::bit_cast<double>(std::bit_cast<std::uint64_t>(d) & rise);
                 const double loss = std::bit_cast<double>(std::bit_cast<std::uint64_t>(-d) & ~rise);
                 // The products and the sum are formed in double, and the result is rounded to
                 // float once, when it is stored. Doing the whole sum in float would round more
                 // often and give other bits.
                 g = static_cast<float>((1.0 - a) * g + a * gain);
                 l = static_cast<float>((1.0 - a) * l + a * loss);
                 const double sum = static_cast<double>(g) + static_cast<double>(l);
                 // The value is a share from 0 to 1, not a percentage: an average gain of 0.3 and
                 // a loss of 0.1 give about 0.75. When neither a gain nor a loss has been seen it
                 // is 1.
                 o[i] = sum == 0.0 ? 1.0 : static_cast<double>(g) / sum;
             }
         },
         [](const std::vector<double>& o) {
             GroupSeries<5> e;
             IndicatorEngine().ComputeRSI(Bars(), e, {.period = 14, .signal = {}}, nullptr);
             return SameBits(o.data(), 1, [&](std::size_t i) -> const double& { return e[i][rsi::kRSI]; });
         }},
        {"Ultimate(7,14,28)", "three pressure-over-range quotients, each then scaled by two divisions, two bars a division",
         [=](std::vector<double>& o) {
             // Each window's (pressure, range) sums as a pair, summed again every 65 bars as the
             // window sums are; then the six divisions of two bars in three instructions.
             using orva::indicators::detail::DoublePair;
             // Static, so the array is allocated on the first run and refilled on later ones. All
             // calls share it, so two runs at the same time would overwrite each other.
             static std::vector<DoublePair> both(kBars);
             for (std::int64_t i = 0; i < n; ++i) {
                 const double pc = close[i > 0 ? i - 1 : 0];
                 // Element 0 is the buying pressure, the close less the lower of the low and the
                 // previous close; element 1 is the true range. Bar 0 has no previous close and
                 // uses its own.
                 both[i] = DoublePair{close[i] - std::min(low[i], pc),
                                      std::max({high[i] - low[i], std::fabs(high[i] - pc), std::fabs(low[i] - pc)})};
             }
             const std::int64_t period[3] = {7, 14, 28};
             const double scale[3] = {4.0, 2.0, 1.0};
             DoublePair sum[3] = {};
             // Moves window k on to bar i and returns its sums. It changes sum[k], so it must be
             // called once per window for every bar, in order. The fresh sum at bars 0, 65, 130
             // and so on clears the rounding gathered since the last one, and it also sets the
             // sums at the start.
             auto move = [&](int k, std::int64_t i) {
                 if (i % 65 == 0) {
                     sum[k] = DoublePair{0.0, 0.0};
                     for (std::int64_t j = std::max<std::int64_t>(i - period[k] + 1, 0); j <= i; ++j) sum[k] += both[j];
                 } else {
                     sum[k] += both[i];
                     // Until the window is full nothing leaves it; with a period of 7, bar 7 is
                     // the first to drop a bar, bar 0.
                     if (i >= period[k]) sum[k] -= both[i - period[k]];
                 }
                 return sum[k];
             };
             // Two bars are done per step, so kBars must stay even for the last bar to get a
             // value.
             for (std::int64_t i = 0; i + 1 < n; i += 2) {
                 DoublePair total = {0.0, 0.0};
                 for (int k = 0; k < 3; ++k) {
                     // The declaration order matters: a is finished before b moves the same window
                     // on to the next bar.
                     const DoublePair a = move(k, i), b = move(k, i + 1);
                     // Regroups the sums from (pressure, range) of one bar to the pressures of
                     // both bars and the ranges of both bars, so a single paired division gives
                     // both quotients.
                     const DoublePair bp = {a[0], b[0]}, tr = {a[1], b[1]};
                     const DoublePair q = bp / tr * scale[k] / 7.0;
                     // Where a window's range is 0 the paired division has already produced an
                     // unusable value, which is replaced by 0 before it reaches the total. With
                     // all three quotients at 0.5 the total is 0.5 * (4 + 2 + 1) / 7 = 0.5, which
                     // the scaling below makes 50.
                     total += DoublePair{tr[0] == 0.0 ? 0.0 : q[0], tr[1] == 0.0 ? 0.0 : q[1]};
                 }
                 total *= 100.0;
                 o[i] = total[0];
                 o[i + 1] = total[1];
             }
         },
         [](const std::vector<double>& o) {
             Series e, ranges;
             SignalSlots s;
             IndicatorEngine().ComputeUltimateOscillator(Bars(), e, {.period1 = 7, .period2 = 14, .period3 = 28, .signal = {}}, s,
                                                         ranges);
             return SameBits(o.data(), 0, [&](std::size_t i) -> const double& { return e[i]; });
         }},
        {"WMA(20)", "weighted sum moved on by the plain sum, both summed again every 65 bars, divided",
         [=](std::vector<double>& o) {
             const std::int64_t p = 20;
             for (std::int64_t i = 0; i < p - 1; ++i) {  // windows not yet whole
                 double sum = 0.0, weights = 0.0;
                 for (std::int64_t j = 0; j <= i; ++j) {
                     sum += close[j] * double(p - j);
                     weights += double(p - j);
                 }
                 o[i] = sum / weights;
             }
             double plain = 0.0, weighted = 0.0, weights = 1.0;
             for (std::int64_t i = p - 1; i < n; ++i) {
                 // The fresh sums are counted from the first whole window, so they fall on bars
                 // 19, 84, 149 and so on. The first pass always lands here, which replaces the
                 // starting values, and leaves weights at 20 + 19 + ... + 1 = 210.
                 if ((i - (p - 1)) % 65 == 0) {
                     plain = weighted = weights = 0.0;
                     for (std::int64_t j = i - p + 1; j <= i; ++j) plain += close[j];
                     for (std::int64_t j = i - p + 1, k = 0; j <= i; ++j, ++k) {
                         weighted += close[j] * double(p - k);
                         weights += double(p - k);
                     }
                 } else {
                     plain += close[i];
                     plain -= close[i - p];
                     // Moving on by a bar raises the weight of every close that stays by 1, brings
                     // the new one in at 1 and drops the oldest, which had the full weight. So
                     // plain must already be the new window's sum. With a period of 3 and closes
                     // 1, 2, 3, then 4: 10 + 9 - 3 * 1 = 16, which is 3 * 2 + 2 * 3 + 4.
                     weighted += plain - double(p) * close[i - p];
                 }
                 o[i] = weighted / weights;
             }
         },
         [](const std::vector<double>& o) {
             Series e;
             IndicatorEngine().ComputeMovingAverage(Bars(), e, 20, ma_type::kLinearWeight, price_field::kClose);
             return SameBits(o.data(), 0, [&](std::size_t i) -> const double& { return e[i]; });
         }},
        {"SlowStochastic(14,3,3)", "window extremes, the place in the range divided, %K and %D each divided on its chain",
         [=](std::vector<double>& o) {
             const double k = 3.0, d = 3.0;
             ChainExtremes extremes(high, low, 14);
             double previousK = 0.0, previousD = 0.0;
             for (std::int64_t i = 0; i < n; ++i) {
                 const auto [highest, lowest] = extremes.Next(i);
                 const double raw = highest == lowest ? 0.0 : (close[i] - lowest) / (highest - lowest) * 100.0;
                 // The smoothing starts from 0, so a first raw value of 60 gives a %K of (2 * 0 +
                 // 60) / 3 = 20.
                 const double pk = ((k - 1.0) * previousK + raw) / k;
                 // At bar 0 the %K stands in for the missing previous %D, so %D starts level with
                 // %K instead of climbing from 0.
                 const double pd = ((d - 1.0) * (i == 0 ? pk : previousD) + pk) / d;
                 // %D alone is stored and checked; an error in %K would carry through into it.
                 o[i] = pd;
                 previousK = pk;
                 previousD = pd;
             }
         },
         [](const std::vector<double>& o) {
             GroupSeries<4> e;
             SignalSlots s;
             IndicatorEngine().ComputeSlowStochastic(Bars(), e, {}, s);
             return SameBits(o.data(), 0, [&](std::size_t i) -> const double& { return e[i][slow_stochastic::kD]; });
         }},
    };
}

void RunChain(benchmark::State& state, const Chain* c) {
    // Allocated once outside the loop and not cleared between iterations, so a chain must not rely
    // on finding zeros in what it reads.
    std::vector<double> out(4 * kBars);  // room for up to four columns
    for (auto _ : state) {
        c->run(out);
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler treat the written values as read, so it cannot drop the stores of an
        // iteration that the next one overwrites.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kBars));
}

/// Prints the usual table and keeps each benchmark's bars per second.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median of each benchmark is kept, else its one run.
        for (const Run& r : runs) {
            // The counter exists for benchmarks that called SetItemsProcessed; runs without it or
            // with an error leave no entry in rate.
            auto it = r.counters.find("items_per_second");
            if (it == r.counters.end() || r.error_occurred) continue;
            const bool aggregate = r.run_type == Run::RT_Aggregate;
            if (aggregate && r.aggregate_name != "median") continue;
            // Once a median is stored, single runs of the same benchmark no longer replace it. The
            // key is run_name, which has no "_median" ending, so single runs and their median
            // share one entry.
            if (!aggregate && medianSeen.count(r.run_name.str())) continue;
            if (aggregate) medianSeen.insert(r.run_name.str());
            rate[r.run_name.str()] = it->second.value;
        }
    }
    // Keyed by the registered name, such as "Tulip/SMA(20)", which main puts together again to
    // read it.
    std::map<std::string, double> rate;
    std::set<std::string> medianSeen;
};

}  // namespace

int main(int argc, char** argv) {
    // The benchmarks are registered with pointers to these elements and run later, so the vector
    // has to outlive the runs and must not grow or be reordered. The same holds for chains below.
    static const std::vector<Pair> pairs = Pairs();
    for (const Pair& p : pairs) {
        benchmark::RegisterBenchmark(("Engine/" + p.name + "/signals").c_str(), RunEngine, &p, 1)
            ->Unit(benchmark::kMicrosecond);
        if (p.hasSignals)
            benchmark::RegisterBenchmark(("Engine/" + p.name + "/nosignals").c_str(), RunEngine, &p, 0)
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Tulip/" + p.name).c_str(), RunTulip, &p)->Unit(benchmark::kMicrosecond);
    }
    static const std::vector<Chain> chains = Chains();
    for (const Chain& c : chains)
        benchmark::RegisterBenchmark(("Pinned/" + c.pair).c_str(), RunChain, &c)->Unit(benchmark::kMicrosecond);
    // Reads the library's own options, such as a filter or a number of repetitions, so it has to
    // come before the run.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nEngine speed / Tulip speed on %zu bars (signals on; off)\n", kBars);
    for (const Pair& p : pairs) {
        // A name that did not run is inserted with a rate of 0, so a pair that was filtered out or
        // skipped drops out at the test below instead of causing a division by zero.
        const double tulip = reporter.rate["Tulip/" + p.name];
        const double on = reporter.rate["Engine/" + p.name + "/signals"];
        const double off = reporter.rate["Engine/" + p.name + "/nosignals"];
        if (tulip <= 0 || on <= 0) continue;
        // With signals and both rates present, both ratios are printed: 300 million bars a second
        // with signals and 400 without, against Tulip's 200, print 1.50 (2.00). If the run without
        // signals was filtered out, the first ratio stands alone.
        if (p.hasSignals && off > 0)
            std::printf("  %-24s %6.2f  (%.2f)\n", p.name.c_str(), on / tulip, off / tulip);
        else
            std::printf("  %-24s %6.2f\n", p.name.c_str(), on / tulip);
    }
    std::printf("\nThe arithmetic the stored values pin, alone (speed / Tulip speed): the most those values allow\n");
    for (const Chain& c : chains) {
        const double tulip = reporter.rate["Tulip/" + c.pair];
        const double alone = reporter.rate["Pinned/" + c.pair];
        if (tulip <= 0 || alone <= 0) continue;
        const char* check = "";
        // The chain is run once more into a zeroed buffer, after all timing is over. A chain
        // without a check is printed unmarked, so a missing mark there does not mean that its
        // values were compared.
        if (c.same) {
            std::vector<double> out(4 * kBars);
            c.run(out);
            check = c.same(out) ? "" : "  [NOT the routine's values]";
        }
        std::printf("  %-24s %6.2f  %s%s\n", c.pair.c_str(), alone / tulip, c.what.c_str(), check);
    }
    benchmark::Shutdown();
    return 0;
}
