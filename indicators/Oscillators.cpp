// Range and momentum oscillators: CCI, fast stochastic, Williams' %R, momentum.
#include <array>
#include <cmath>
#include <type_traits>
#include <vector>

#include "indicators/DoublePair.h"
#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"

namespace orva::indicators {

using namespace detail;

void IndicatorEngine::ComputeCCI(const BarSource& bars, GroupSeries<4>& out, const CciOptions& options,
                                 SignalSlots& signals) const {
    const auto periodIn = options.period;
    const auto lineType = options.lineType;
    const auto upper = options.upper;
    const auto lower = options.lower;
    const auto negate = options.negate;
    const auto line = options.signal.line;
    const auto kind = options.signal.kind;
    const auto signalsSwitch = options.signal.signalsSwitch;
    const std::int64_t n = BoundPeriod(periodIn);
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    // The typical prices first, side by side in a column of their own from
    // the first bar a window reaches (the bars before `start` as stored),
    // then the averages and mean deviations over their windows, each bar's
    // row written in one go, then the signals.
    const std::size_t from = WindowStart(start, n - 1);
    Scratch<double> typicals(count - std::min(from, count));
    const double* typical = typicals->data();  // bar j at typical[j - from]
    {
        double* t = typicals->data();
        for (std::size_t j = from; j < std::min(start, count); ++j) t[j - from] = out[j][1];
        const PriceCache prices(*this, bars, start, count);
        for (std::size_t j = start; j < count; ++j) {
            const Ohlc& b = prices[j];
            t[j - from] = (b.high + b.low + b.close) / 3.0;
        }
    }
    const double nd = static_cast<double>(n);
    auto store = [&](std::size_t i, double average, double deviation) {
        const double t = typical[i - from];
        // 0 where the window does not deviate (the quotient is formed either
        // way, so that the choice is no branch).
        const double quotient = std::clamp((t - average) / (0.015 * deviation), -300.0, 300.0);
        double cci = deviation != 0.0 ? quotient : 0.0;
        if (negate) cci = -cci;
        out[i] = {cci, t, average, deviation};
    };
    auto single = [&](std::size_t i) {
        const std::int64_t first = std::max<std::int64_t>(I(i) - n + 1, 0);
        double sum = 0.0;
        for (std::int64_t j = first; j <= I(i); ++j) sum += typical[U(j) - from];
        const double average = sum / nd;
        double deviation = 0.0;
        for (std::int64_t j = first; j <= I(i); ++j) deviation += std::fabs(average - typical[U(j) - from]);
        store(i, average, deviation / nd);
    };
    // Bars with a whole window eight at a time, two to a register: each
    // bar's sums keep their order, the eight run side by side.
    constexpr std::size_t kLanes = 8;
    std::size_t i = start;
    for (; i < count && I(i) < n - 1; ++i) single(i);
    const DoublePair divisor = {nd, nd};
    for (; i + kLanes <= count; i += kLanes) {
        const double* window = typical + (i + 1 - U(n) - from);
        DoublePair sum[4] = {}, deviation[4] = {}, average[4];
        for (std::int64_t j = 0; j < n; ++j)
            for (std::size_t r = 0; r < 4; ++r) sum[r] += LoadPair(window + j + 2 * r);
        for (std::size_t r = 0; r < 4; ++r) average[r] = sum[r] / divisor;
        for (std::int64_t j = 0; j < n; ++j)
            for (std::size_t r = 0; r < 4; ++r) deviation[r] += AbsLanes(average[r] - LoadPair(window + j + 2 * r));
        for (std::size_t r = 0; r < 4; ++r) {
            deviation[r] /= divisor;
            store(i + 2 * r, average[r][0], deviation[r][0]);
            store(i + 2 * r + 1, average[r][1], deviation[r][1]);
        }
    }
    for (; i < count; ++i) single(i);

    // The verdicts, from the stored values, then handed to the slots.
    const bool signalsOn = signalsSwitch > 0;
    VerdictRun verdicts(start, count);
    std::int32_t* verdict = verdicts.Data();
    for (i = start; i < count; ++i) {
        const double cci = out[i][0];
        const double prev = i > 0 ? out[i - 1][0] : 0.0;
        bool buy, sell;
        if (lineType == 1) {
            buy = (lower >= prev) & (lower < cci);
            sell = (upper <= prev) & (upper > cci);
        } else {
            buy = (prev <= 0.0) & (cci > 0.0);
            sell = (prev >= 0.0) & (cci < 0.0);
        }
        verdict[i - start] = VerdictOf(signalsOn & (i > 0) & buy, signalsOn & (i > 0) & sell);
    }
    verdicts.Apply(signals, signal_bit::kCCI, line, kind);
}

void IndicatorEngine::ComputeFastStochastic(const BarSource& bars, GroupSeries<2>& out,
                                            const FastStochasticOptions& options, SignalSlots& signals) const {
    const std::int64_t a = BoundPeriod(options.kPeriod);
    const std::int64_t m = BoundPeriod(options.dPeriod);
    const bool exponential = options.dFormula == 0;
    const double upper = options.upper, lower = options.lower;
    const bool complement = options.complement;
    const auto [line, kind, signalsSwitch] = options.signal;
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    const std::size_t first = WindowStart(start, a - 1);
    const PriceColumn highs = PriceColumnOf(*this, bars, first, count, PriceOf::kHigh);
    const PriceColumn lows = PriceColumnOf(*this, bars, first, count, PriceOf::kLow);
    const PriceColumn closes = PriceColumnOf(*this, bars, start, count, PriceOf::kClose);
    const bool signalsOn = signalsSwitch > 0;
    auto* o = out.data();
    double pK = start > 0 ? o[start - 1][0] : 0.0, pD = start > 0 ? o[start - 1][1] : 0.0;
    const double mm = static_cast<double>(std::max<std::int64_t>(m, 2)), keep = mm - 1.0;
    const double md = static_cast<double>(m);
    // The bars whose lines cross, with their verdicts once told (one more
    // slot than bars: each bar is written before it is known whether it
    // keeps its place).
    UnsetScratch<std::size_t> listedBars(signalsOn ? count - std::min(start, count) + 1 : 1);
    UnsetScratch<std::int32_t> listedVerdicts(signalsOn ? count - std::min(start, count) : 0);
    std::size_t* crossingBar = listedBars->data();
    std::size_t listed = 0;
    // A block of bars at a time, each bar's %K from its window's extremes
    // and %D on its chain, each bar's division waiting for the bar before
    // (that chain is the time a bar takes; the rest of the bar's work fits
    // in the time it leaves). A crossing of the lines is only noted in the
    // loop; whether it signals (where the lines meet against the levels, a
    // division) is decided after it.
    auto rows = [&](std::size_t from, std::size_t n, const double* highest, const double* lowest) {
        const double* close = closes.At(from);
        // The lines of the bar before, in registers while the block runs.
        double beforeK = pK, beforeD = pD;
        auto row = [&](std::size_t j, double d, double k) {
            const std::size_t i = from + j;
            o[i] = {k, d};
            const bool crossing = ((beforeD >= beforeK) & (k > d)) | ((beforeD <= beforeK) & (k < d));
            crossingBar[listed] = i;
            listed += crossing & signalsOn & (i > 0);
            beforeK = k;
            beforeD = d;
        };
        // A flat window has no range to place the close in: %K 0 (100 as
        // its complement).
        auto kOf = [&](std::size_t j) {
            const double k = highest[j] == lowest[j] ? 0.0 : (close[j] - lowest[j]) / (highest[j] - lowest[j]) * 100.0;
            return complement ? 100.0 - k : k;
        };
        std::size_t j = 0;
        if (exponential) {
            if (from == 0) beforeD = kOf(0);  // bar 0 smooths from its own %K
            for (; j < n; ++j) {
                const double k = kOf(j);
                row(j, (keep * beforeD + k) / mm, k);
            }
        } else {
            // The bars up to m: the mean of the window, the current %K for
            // the bars before bar 0.
            for (; j < n && I(from + j) <= m; ++j) {
                const std::int64_t i = I(from + j);
                const double k = kOf(j);
                double sum = 0.0;
                for (std::int64_t b = i - m + 1; b <= i; ++b) sum += b < 0 || b == i ? k : o[U(b)][0];
                row(j, sum / md, k);
            }
            for (; j < n; ++j) {
                const double k = kOf(j);
                row(j, (md * beforeD - o[from + j - U(m)][0] + k) / md, k);
            }
        }
        pK = beforeK;
        pD = beforeD;
    };
    if (a <= kShortWindowReach) {
        ScanShortHighLows(highs.At(first), lows.At(first), I(first), I(start), I(count), std::array{a},
                          [&](std::int64_t from, std::size_t n, const double* const* highest,
                              const double* const* lowest) { rows(U(from), n, highest[0], lowest[0]); });
    } else {
        ScanHighLowBlocks(
            I(start), I(count), a, [&](std::int64_t j) { return highs[U(j)]; },
            [&](std::int64_t j) { return lows[U(j)]; },
            [&](std::int64_t from, std::size_t n, const double* highest, const double* lowest) {
                rows(U(from), n, highest, lowest);
            });
    }
    // The crossings told against the levels, the few that signal kept.
    std::size_t signalled = 0;
    for (std::size_t c = 0; c < listed; ++c) {
        const std::size_t i = crossingBar[c];
        const double k = o[i][0], d = o[i][1], previousK = o[i - 1][0], previousD = o[i - 1][1];
        const bool up = previousD >= previousK && k > d;
        // Where the two lines meet between the bars; the denominator is never
        // 0 on a crossing.
        const double t = (previousD - d) / ((k - d) - (previousK - previousD));
        const double level = (k - d) * t + d;
        const std::int32_t verdict = VerdictOf(up & (lower > level), !up & (upper < level));
        crossingBar[signalled] = i;
        listedVerdicts[signalled] = verdict;
        signalled += verdict != kNone;
    }
    if (signalsOn)
        SetListed(signals, start, count - std::min(start, count), crossingBar, listedVerdicts->data(), signalled,
                  signal_bit::kFastStochastic, line, kind);
    else
        signals.ClearRun(start, count - std::min(start, count), signal_bit::kFastStochastic, line, kind);
}

namespace {

/// Williams' %R of two bars from their window extremes and closes: -100
/// times the close's distance from the extreme the form measures from, over
/// the range; 0 for a flat window, or the close at the extreme the form
/// measures from (the quotient is formed either way).
template <bool FromLowest>
[[gnu::always_inline]] inline DoublePair WilliamsRPair(DoublePair highest, DoublePair lowest, DoublePair close) {
    const DoublePair numerator = FromLowest ? close - lowest : highest - close;
    const DoublePair quotient = -100.0 * numerator / (highest - lowest);
    return KeepLanes(quotient, ~(Equal(highest, lowest) | Equal(numerator, DoublePair{0.0, 0.0})));
}

/// WilliamsRPair of n bars, two at a time (an odd last bar with a copy of itself).
template <bool FromLowest>
void WilliamsRValues(const double* highest, const double* lowest, const double* close, std::size_t n, double* r) {
    std::size_t k = 0;
    for (; k + 2 <= n; k += 2)
        StorePair(r + k, WilliamsRPair<FromLowest>(LoadPair(highest + k), LoadPair(lowest + k), LoadPair(close + k)));
    if (k < n)
        r[k] = WilliamsRPair<FromLowest>(DoublePair{highest[k], highest[k]}, DoublePair{lowest[k], lowest[k]},
                                         DoublePair{close[k], close[k]})[0];
}

/// The verdicts of n bars of %R at r (the bar before at `before`): a sell
/// where -%R rises through the lower level, a buy where it falls through the
/// upper one (a sell wins when both hold), two bars at a time.
void WilliamsRVerdicts(const double* r, double before, std::size_t n, double lower, double upper,
                       std::int32_t* verdict) {
    const DoublePair lowerLevel = {lower, lower}, upperLevel = {upper, upper};
    for (std::size_t k = 0; k < n; k += 2) {
        const bool pair = k + 1 < n;
        const DoublePair now = {r[k], r[pair ? k + 1 : k]};
        const DoublePair cur = -now, prev = -DoublePair{before, now[0]};
        // -%R crossing its levels the way every oscillator's value does, its
        // verdict turned: rising through the lower level sells.
        const LaneMask v = -LevelCrossingLanes(prev, cur, lowerLevel, upperLevel);
        verdict[k] = static_cast<std::int32_t>(v[0]);
        if (pair) verdict[k + 1] = static_cast<std::int32_t>(v[1]);
        before = now[1];
    }
}

}  // namespace

void IndicatorEngine::ComputeWilliamsR(const BarSource& bars, Series& out, const WilliamsROptions& options,
                                       SignalSlots& signals) const {
    const std::int64_t n = BoundPeriod(options.period);
    const auto [line, kind, signalsSwitch] = options.signal;
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    const PriceColumn highs = PriceColumnOf(*this, bars, WindowStart(start, n), count, PriceOf::kHigh);
    const PriceColumn lows = PriceColumnOf(*this, bars, WindowStart(start, n), count, PriceOf::kLow);
    const PriceColumn closes = PriceColumnOf(*this, bars, start, count, PriceOf::kClose);
    // The window scan hands over its extremes a block of bars at a time; the
    // block's values are then worked two bars a division, and with signals on
    // their verdicts follow, to be handed to the slots after the scan.
    const bool signalsOn = signalsSwitch > 0;
    VerdictRun verdicts(signalsOn ? start : count, count, VerdictRun::kEveryBarWritten);
    std::int32_t* verdict = verdicts.Data();
    double* o = out.data();
    auto scan = [&](auto fromLowest) {
        ScanHighLowBlocks(
            I(start), I(count), n, [&](std::int64_t j) { return highs[U(j)]; },
            [&](std::int64_t j) { return lows[U(j)]; },
            [&](std::int64_t firstBar, std::size_t length, const double* highest, const double* lowest) {
                const std::size_t first = U(firstBar);
                WilliamsRValues<decltype(fromLowest)::value>(highest, lowest, closes.At(first), length, o + first);
                if (!signalsOn) return;
                std::int32_t* v = verdict + (first - start);
                WilliamsRVerdicts(o + first, first > 0 ? o[first - 1] : 0.0, length, options.lower, options.upper, v);
                if (first == 0) v[0] = kNone;  // bar 0 has no bar before to cross from
            });
    };
    if (options.form)
        scan(std::true_type{});
    else
        scan(std::false_type{});
    if (signalsOn)
        verdicts.Apply(signals, signal_bit::kWilliamsR, line, kind);
    else
        signals.ClearRun(start, count - std::min(start, count), signal_bit::kWilliamsR, line, kind);
}

void IndicatorEngine::ComputeMomentum(const BarSource& bars, GroupSeries<2>& out, const MomentumOptions& options,
                                      SignalSlots& signals) const {
    const auto periodIn = options.period;
    const auto averagePeriodIn = options.averagePeriod;
    const auto averageShown = options.averageShown;
    const auto negate = options.negate;
    const auto line = options.signal.line;
    const auto kind = options.signal.kind;
    const auto signalsSwitch = options.signal.signalsSwitch;
    const std::int64_t n = BoundPeriod(periodIn);
    const std::int64_t a = BoundPeriod(averagePeriodIn);
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    const PriceColumn closes = PriceColumnOf(*this, bars, WindowStart(start, n - 1), count, PriceOf::kClose);
    // The bar before runs in registers, and the verdicts (of bar 1 on, with
    // signals on) are handed to the slots after the loop.
    const bool signalsOn = signalsSwitch > 0;
    const std::size_t firstVerdict = std::max<std::size_t>(start, 1);
    VerdictRun verdicts(signalsOn ? firstVerdict : count, count);
    std::int32_t* verdictOf = verdicts.Data();
    auto* o = out.data();
    double pM = start > 0 ? o[start - 1][0] : 0.0, pA = start > 0 ? o[start - 1][1] : 0.0;
    const double a1 = static_cast<double>(a - 1);
    for (std::size_t i = start; i < count; ++i) {
        const double back = closes[U(std::max<std::int64_t>(I(i) - n + 1, 0))];
        const double close = closes[i];
        const double mom = negate ? back - close : close - back;

        // The average is the mean of the a - 1 momentum values before bar i; an
        // empty window (bar 0, or an average period of 1) gives 0.
        double average = 0.0;
        if (a > 1 && a < I(i)) {
            average = (a1 * pA - o[U(I(i) - a)][0] + pM) / a1;
        } else {
            const std::int64_t first = std::max<std::int64_t>(I(i) - a + 1, 0);
            const std::int64_t values = I(i) - first;
            if (values > 0) {
                double sum = 0.0;
                for (std::int64_t j = first; j < I(i); ++j) sum += o[U(j)][0];
                average = sum / static_cast<double>(values);
            }
        }
        o[i] = {mom, average};

        if (signalsOn && i > 0) {
            const double M = mom, A = average;
            int verdict = kNone;
            if (averageShown) {
                if (pA >= pM && A < 0.0 && A < M) verdict = kBuy;
                else if (pA <= pM && A > 0.0 && A > M) verdict = kSell;
            } else {
                if (M > 0.0 && pM <= 0.0) verdict = kBuy;
                else if (M < 0.0 && pM >= 0.0) verdict = kSell;
            }
            verdictOf[i - firstVerdict] = verdict;
        }
        pM = mom;
        pA = average;
    }
    if (signalsOn) verdicts.Apply(signals, signal_bit::kMomentum, line, kind);
}

}  // namespace orva::indicators
