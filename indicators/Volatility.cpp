// True range, Average True Range, ATR Stop and historical volatility.
#include <cmath>

#include "indicators/DoublePair.h"
#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"

namespace orva::indicators {

using namespace detail;

double IndicatorEngine::TrueRange(const BarSource& bars, std::size_t i) const {
    const Ohlc b = OhlcOf(bars, i);
    const double pc = i == 0 ? b.close : CloseOf(bars, i - 1);
    return TrueRangeOf(b.high, b.low, pc);
}

void IndicatorEngine::ComputeATR(const BarSource& bars, Series& out, int periodIn, int calculation) const {
    const std::int64_t n = BoundPeriod(periodIn);
    const std::int64_t start = I(StartIndex(out.size(), bars.Count()));
    const std::int64_t count = I(bars.Count());
    GrowUnset(out, U(count));
    // The first averaged value (bar n) is the mean of n + 1 true ranges; it is
    // formed whenever the call starts at or before bar n.
    bool fresh = start <= n;
    const double n1 = static_cast<double>(n + 1);
    const PriceCache prices(*this, bars, WindowStart(U(start), n + 2), U(count));
    auto trueRange = [&](std::int64_t i) {
        const Ohlc& b = prices[U(i)];
        const double pc = i == 0 ? b.close : prices[U(i - 1)].close;
        return TrueRangeOf(b.high, b.low, pc);
    };
    double* o = out.data();
    std::int64_t i = start;
    for (; i < count && (i < n || i - n <= 1 || !(fresh || calculation == 0)); ++i) {
        const double tr = trueRange(i);
        if (i < n) {
            o[i] = tr;
        } else if (fresh || calculation == 0) {
            double sum = 0.0;
            for (std::int64_t j = i - n; j <= i; ++j) sum += trueRange(j);
            o[i] = sum / n1;
            fresh = false;
        } else {
            o[i] = (static_cast<double>(n - 1) * o[i - 1] + tr) / static_cast<double>(n);
        }
        if (i >= n && !fresh && calculation != 0) {
            // The smoothed form from here on: each value builds on the one
            // before, carried in a register.
            const double keep = static_cast<double>(n - 1), nd = static_cast<double>(n);
            double previous = o[i];
            for (++i; i < count; ++i) {
                previous = (keep * previous + trueRange(i)) / nd;
                o[i] = previous;
            }
            return;
        }
    }
    if (i >= count) return;
    // The running mean of the last n + 1 true ranges: the range that leaves
    // is the one n + 1 bars back.
    double previous = o[i - 1];
    for (; i < count; ++i) {
        previous = (n1 * previous - trueRange(i - n - 1) + trueRange(i)) / n1;
        o[i] = previous;
    }
}

void IndicatorEngine::ComputeATRStop(const BarSource& bars, Series& out, const AtrStopOptions& options,
                                     SignalSlots& signals) const {
    const auto atrPeriod = options.atrPeriod;
    const auto factor = options.factor;
    const auto signalsSwitch = options.signalsSwitch;
    const std::int64_t n = BoundPeriod(atrPeriod);
    std::int64_t start = I(StartIndex(out.size(), bars.Count()));
    // The running stop after bar i >= 1 is the stored stop; bar 1 compares with
    // a running stop of 0, so a call that starts before bar 2 starts afresh.
    if (start < 2) start = 0;
    const std::int64_t count = I(bars.Count());
    GrowUnset(out, U(count));
    if (count == 0) return;
    // The ATR of the simple calculation: the raw true range for the first n
    // bars, then the mean of n + 1 true ranges (rolling within the call).
    const PriceCache prices(*this, bars, WindowStart(U(start), n + 2), U(count));
    auto trueRange = [&](std::int64_t i) {
        const Ohlc& b = prices[U(i)];
        const double pc = i == 0 ? b.close : prices[U(i - 1)].close;
        return TrueRangeOf(b.high, b.low, pc);
    };
    const double n1 = static_cast<double>(n + 1);
    double atr = 0.0;
    double running = start >= 2 ? out[U(start - 1)] : 0.0;
    // The verdicts are handed to the slots after the loop.
    VerdictRun verdicts(U(start), U(count), VerdictRun::kEveryBarWritten);
    std::int32_t* verdictOf = verdicts.Data();
    for (std::int64_t i = start; i < count; ++i) {
        if (i < n) {
            atr = trueRange(i);
        } else if (i - n <= 1 || i == start) {
            double sum = 0.0;
            for (std::int64_t j = i - n; j <= i; ++j) sum += trueRange(j);
            atr = sum / n1;
        } else {
            atr = (n1 * atr - trueRange(i - n - 1) + trueRange(i)) / n1;
        }
        const double c = prices[U(i)].close;
        const double pc = i == 0 ? c : prices[U(i - 1)].close;
        const double lo = c - atr * factor;
        const double hi = c + atr * factor;
        if (i == 0) {
            out[0] = lo;  // the running stop stays 0 for bar 1's comparison
        } else {
            const double s = running;
            double stop;
            if (c > s && pc > s) stop = std::max(s, lo);
            else if (c < s && pc < s) stop = std::min(s, hi);
            else stop = c > s ? lo : hi;
            running = stop;
            out[U(i)] = stop;
        }
        int verdict = kNone;
        if (signalsSwitch > 0 && i > 0) {
            if (c > out[U(i)] && out[U(i - 1)] >= pc) verdict = kBuy;
            else if (out[U(i)] > c && pc >= out[U(i - 1)]) verdict = kSell;
        }
        verdictOf[i - start] = verdict;
    }
    verdicts.Apply(signals, signal_bit::kATRStop, kOverlaySignalLine, kOverlaySignalKind);
}

void IndicatorEngine::ComputeHistoricVolatility(const BarSource& bars, GroupSeries<2>& out,
                                                const HistoricVolatilityOptions& options, SignalSlots& signals) const {
    const auto periodIn = options.period;
    const auto upper = options.upper;
    const auto lower = options.lower;
    const auto alternation = options.alternation;
    const auto direction = options.direction;
    const auto line = options.signal.line;
    const auto kind = options.signal.kind;
    const auto signalsSwitch = options.signal.signalsSwitch;
    const std::int64_t n = BoundPeriod(periodIn, 2);
    const std::int64_t count = I(bars.Count());
    if (count == 0) {
        out.clear();
        return;
    }
    std::int64_t start = I(StartIndex(out.size(), bars.Count()));
    GrowUnset(out, U(count));
    const PriceColumn closes = PriceColumnOf(*this, bars, start < n ? 0 : U(start - 1), U(count), PriceOf::kClose);
    // The log return of bar i; closes that are not above 0 (spread bars) give 0.
    auto logReturn = [&](std::int64_t i) {
        const double c = closes[U(i)], pc = closes[U(i - 1)];
        return c > 0.0 && pc > 0.0 ? std::log(c / pc) : 0.0;
    };
    if (start < n) {
        start = n;
        out[0] = {0.0, 1.0};  // placeholder return, removed by the rolling sum
        for (std::int64_t i = 1; i < n && i < count; ++i) out[U(i)] = {0.0, logReturn(i)};
        if (signalsSwitch > 0) EnsureSlot(signals, U(std::min(n, count) - 1));
    }
    double R = 0.0;
    for (std::int64_t j = start - n; j < start && j < count; ++j) R += out[U(j)][1];

    // The returns in a column from the first bar a window reaches (the bars
    // before `start` as stored) and each bar's mean from their running sum;
    // then the sums of squares over each window, eight bars side by side,
    // two to a register (each bar's sum in its own order).
    const double nd = static_cast<double>(n);
    const std::int64_t from = start - n;
    // Every element of both columns is written before it is read.
    UnsetScratch<double> returnColumn(U(std::max<std::int64_t>(count - from, 0)));
    UnsetScratch<double> meanColumn(U(std::max<std::int64_t>(count - start, 0)));
    double* returns = returnColumn->data();  // bar j's at returns[j - from]
    double* means = meanColumn->data();      // bar i's at means[i - start]
    for (std::int64_t j = from; j < std::min(start, count); ++j) returns[j - from] = out[U(j)][1];
    for (std::int64_t i = start; i < count; ++i) {
        const double r = logReturn(i);
        returns[i - from] = r;
        R += r - returns[i - n - from];
        means[i - start] = R / nd;
    }
    auto volatility = [](double squares, double samples) { return std::sqrt(squares / (samples - 1.0)) * 16.0; };
    constexpr std::int64_t kLanes = 8;
    std::int64_t i = start;
    for (; i + kLanes <= count; i += kLanes) {
        DoublePair mean[kLanes / 2], squares[kLanes / 2] = {};
        for (std::int64_t r = 0; r < kLanes / 2; ++r) mean[r] = LoadPair(means + (i - start) + 2 * r);
        for (const double *at = returns + (i - n + 1 - from), *end = returns + (i + 1 - from); at < end; ++at)
            for (std::int64_t r = 0; r < kLanes / 2; ++r) {
                const DoublePair e = LoadPair(at + 2 * r) - mean[r];
                squares[r] += e * e;
            }
        for (std::int64_t l = 0; l < kLanes; ++l)
            out[U(i + l)] = {volatility(squares[l / 2][l % 2], nd), returns[i + l - from]};
    }
    for (; i < count; ++i) {
        const double mean = means[i - start];
        double variance = 0.0;
        for (std::int64_t j = i - n + 1; j <= i; ++j)
            variance += (returns[j - from] - mean) * (returns[j - from] - mean);
        out[U(i)] = {volatility(variance, nd), returns[i - from]};
    }

    // The side of the last signal given before `start` (alternation); the
    // slots end at the last bar that was given one.
    int last = kNone;
    if (alternation)
        for (std::int64_t j = std::min({start, count, I(signals.size())}) - 1; j >= 0; --j)
            if (int t = signals[U(j)].Test(signal_bit::kHistoricVolatility, line, kind); t != 0) {
                last = t;
                break;
            }

    // The verdicts are handed to the slots after the loop.
    VerdictRun verdicts(U(std::min(start, count)), U(count), VerdictRun::kEveryBarWritten);
    std::int32_t* verdictOf = verdicts.Data();
    for (i = start; i < count; ++i) {
        const double vol = out[U(i)][0];
        int verdict = kNone;
        if (signalsSwitch > 0) {
            const double prev = out[U(i - 1)][0];
            if (upper > prev && upper <= vol) verdict = direction ? kBuy : kSell;
            else if (lower < prev && lower >= vol) verdict = direction ? kSell : kBuy;
            if (alternation && verdict != kNone) {
                if (verdict == last) verdict = kNone;
                else last = verdict;
            }
        }
        verdictOf[i - start] = verdict;
    }
    verdicts.Apply(signals, signal_bit::kHistoricVolatility, line, kind);
}

}  // namespace orva::indicators
