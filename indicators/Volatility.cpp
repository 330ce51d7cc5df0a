// True range, Average True Range, ATR Stop and historical volatility.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "indicators/CrossingBits.h"
#include "indicators/DoublePair.h"
#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/ProcessorFeatures.h"
#include "indicators/Volatility.h"
#include "indicators/WindowDeviations.h"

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

namespace {

/// The quotient close / previous close whose log is a bar's return, or 1
/// (whose log is +0) where either close is not above 0 (spread bars).
[[gnu::always_inline]] inline double ReturnQuotient(double close, double previousClose) {
    return close > 0.0 && previousClose > 0.0 ? close / previousClose : 1.0;
}

/// The volatility of a window from its sum of squares about its mean.
[[gnu::always_inline]] inline double VolatilityOf(double squares, double samples) {
    return std::sqrt(squares / (samples - 1.0)) * 16.0;
}

/// ReturnQuotient of bars 0 to m - 1 into q (closes[k] the close of bar k,
/// closes[-1] that of the bar before), Way::Lanes bars to an instruction.
template <class Way>
[[gnu::always_inline]] inline void ReturnQuotientsOf(const double* closes, std::int64_t m, double* q) {
    using Lanes = typename Way::Lanes;
    using Mask = decltype(Lanes{} > Lanes{});  // the lane masks of comparisons
    constexpr auto kWide = static_cast<std::int64_t>(Way::kWide);
    const Lanes zero = {}, one = zero + 1.0;
    std::int64_t k = 0;
    for (; k + kWide <= m; k += kWide) {
        Lanes c, pc;
        std::memcpy(&c, closes + k, sizeof c);
        std::memcpy(&pc, closes + k - 1, sizeof pc);
        const Mask both = (c > zero) & (pc > zero);
        const Lanes quotient = c / pc;
        const Lanes chosen = reinterpret_cast<Lanes>((reinterpret_cast<Mask>(quotient) & both) |
                                                     (reinterpret_cast<Mask>(one) & ~both));
        std::memcpy(q + k, &chosen, sizeof chosen);
    }
    for (; k < m; ++k) q[k] = ReturnQuotient(closes[k], closes[k - 1]);
}

/// The volatility of bars first on (each with a whole window of n returns), a
/// block of eight bars at a time, up to where fewer than eight are left;
/// returns the first bar not done. r[k] is the return of bar k (the n bars
/// before `first` included), sum the running sum of the n returns before
/// `first`, carried on. Each bar's mean comes from the running sum as a single
/// bar's does, a block ahead, so that the chain of sums runs under the sums of
/// squares of the block before; each sum of squares adds its window from the
/// oldest bar on, as a single bar's does; the block's bars run side by side,
/// Way::Lanes of them to an instruction.
template <class Way>
[[gnu::always_inline]] inline std::int64_t VolatilityOfWholeBlocksOf(const double* r, std::array<double, 2>* out,
                                                                     std::int64_t first, std::int64_t count,
                                                                     std::int64_t n, double& sum) {
    using Lanes = typename Way::Lanes;
    constexpr std::int64_t kLanes = 8;  // as many as Way::OfEight takes
    constexpr auto kWide = static_cast<std::int64_t>(Way::kWide);
    constexpr std::int64_t kRows = kLanes / kWide;
    const std::int64_t end = first + (count - first) / kLanes * kLanes;
    if (end == first) return first;
    const double nd = static_cast<double>(n);
    const Lanes divisor = Lanes{} + nd;
    double running = sum;
    alignas(32) double means[2][kLanes];
    auto meansOf = [&](std::int64_t b, double* m) {
        for (std::int64_t l = 0; l < kLanes; ++l) {
            running += r[b + l] - r[b + l - n];
            m[l] = running;
        }
        for (std::int64_t v = 0; v < kRows; ++v) {
            Lanes s;
            std::memcpy(&s, m + v * kWide, sizeof s);
            s /= divisor;
            std::memcpy(m + v * kWide, &s, sizeof s);
        }
    };
    meansOf(first, means[0]);
    int at = 0;
    for (std::int64_t i = first; i < end; i += kLanes, at ^= 1) {
        Lanes mean[kRows], squares[kRows] = {};
        std::memcpy(mean, means[at], sizeof mean);
        if (i + kLanes < end) meansOf(i + kLanes, means[at ^ 1]);
        for (const double *back = r + (i - n + 1), *stop = r + (i + 1); back < stop; ++back) {
            for (std::int64_t v = 0; v < kRows; ++v) {
                Lanes x;
                std::memcpy(&x, back + v * kWide, sizeof x);
                const Lanes e = x - mean[v];
                squares[v] += e * e;
            }
        }
        double sums[kLanes], roots[kLanes];
        std::memcpy(sums, squares, sizeof sums);
        Way::OfEight(sums, nd - 1.0, roots);
        for (std::int64_t l = 0; l < kLanes; ++l) out[i + l] = {roots[l] * 16.0, r[i + l]};
    }
    sum = running;
    return end;
}

[[gnu::noinline]] void ReturnQuotientsOfPairs(const double* closes, std::int64_t m, double* q) {
    ReturnQuotientsOf<PairDeviations>(closes, m, q);
}
[[gnu::noinline]] std::int64_t VolatilityOfWholePairs(const double* r, std::array<double, 2>* out,
                                                      std::int64_t first, std::int64_t count, std::int64_t n,
                                                      double& sum) {
    return VolatilityOfWholeBlocksOf<PairDeviations>(r, out, first, count, n, sum);
}
#if defined(ORVA_X86_ENCODINGS)
[[gnu::target("avx"), gnu::noinline]] void ReturnQuotientsOfQuads(const double* closes, std::int64_t m, double* q) {
    ReturnQuotientsOf<QuadDeviations>(closes, m, q);
}
[[gnu::target("avx"), gnu::noinline]] std::int64_t VolatilityOfWholeQuads(const double* r,
                                                                          std::array<double, 2>* out,
                                                                          std::int64_t first, std::int64_t count,
                                                                          std::int64_t n, double& sum) {
    return VolatilityOfWholeBlocksOf<QuadDeviations>(r, out, first, count, n, sum);
}
#endif

}  // namespace

void detail::HistoricVolatility(const IndicatorEngine& engine, const BarSource& bars, GroupSeries<2>& out,
                                const HistoricVolatilityOptions& options, SignalSlots& signals, bool quads) {
    const auto upper = options.upper;
    const auto lower = options.lower;
    const auto alternation = options.alternation;
    const auto direction = options.direction;
    const auto line = options.signal.line;
    const auto kind = options.signal.kind;
    const auto signalsSwitch = options.signal.signalsSwitch;
    const std::int64_t n = BoundPeriod(options.period, 2);
    const std::int64_t count = I(bars.Count());
    if (count == 0) {
        out.clear();
        return;
    }
    std::int64_t start = I(StartIndex(out.size(), bars.Count()));
    GrowUnset(out, U(count));
    const PriceColumn closes =
        PriceColumnOf(engine, bars, start < n ? 0 : U(start - 1), U(count), PriceOf::kClose);
    if (start < n) {
        start = n;
        out[0] = {0.0, 1.0};  // placeholder return, removed by the rolling sum
        for (std::int64_t i = 1; i < n && i < count; ++i)
            out[U(i)] = {0.0, std::log(ReturnQuotient(closes[U(i)], closes[U(i - 1)]))};
        if (signalsSwitch > 0) EnsureSlot(signals, U(std::min(n, count) - 1));
    }
    double R = 0.0;
    for (std::int64_t j = start - n; j < start && j < count; ++j) R += out[U(j)][1];

    // The returns in a column from the first bar a window reaches (the bars
    // before `start` as stored): the quotients first, side by side, then
    // their logs, one call after another with nothing else between them.
    const double nd = static_cast<double>(n);
    const std::int64_t from = start - n;
    // Every element of the column is written before it is read.
    UnsetScratch<double> returnColumn(U(std::max<std::int64_t>(count - from, 0)));
    double* returns = returnColumn->data();  // bar j's at returns[j - from]
    for (std::int64_t j = from; j < std::min(start, count); ++j) returns[j - from] = out[U(j)][1];
    if (start < count) {
        double* q = returns + (start - from);
#if defined(ORVA_X86_ENCODINGS)
        if (quads)
            ReturnQuotientsOfQuads(closes.At(U(start)), count - start, q);
        else
#endif
            ReturnQuotientsOfPairs(closes.At(U(start)), count - start, q);
        for (std::int64_t k = 0; k < count - start; ++k) q[k] = std::log(q[k]);
    }

    // Whole blocks of bars side by side, then the bars left one by one.
    std::int64_t i = start;
    if (start < count) {
        std::array<double, 2>* o = out.data() + from;
#if defined(ORVA_X86_ENCODINGS)
        if (quads)
            i = from + VolatilityOfWholeQuads(returns, o, start - from, count - from, n, R);
        else
#endif
            i = from + VolatilityOfWholePairs(returns, o, start - from, count - from, n, R);
    }
    for (; i < count; ++i) {
        R += returns[i - from] - returns[i - n - from];
        const double mean = R / nd;
        double squares = 0.0;
        for (std::int64_t j = i - n + 1; j <= i; ++j)
            squares += (returns[j - from] - mean) * (returns[j - from] - mean);
        out[U(i)] = {VolatilityOf(squares, nd), returns[i - from]};
    }

    if (signalsSwitch <= 0) {
        // No verdicts: the run's slots only lose the study's bit.
        signals.ClearRun(U(std::min(start, count)), U(count - std::min(start, count)),
                         signal_bit::kHistoricVolatility, line, kind);
        return;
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

    // The level tests of the run go into words of bits (four bars to an
    // instruction where the processor has it), and the crossings, rare, are
    // listed from them. A rise through the upper level (before < upper <=
    // now) is the shared rule's rise through the level just below it (before
    // <= level < now), and a fall through the lower level (now <= lower <
    // before) its fall through the level just above it; an infinite level
    // that no value passes so becomes a NaN, which none passes either.
    const std::int64_t first = std::min(start, count);
    const std::size_t m = U(count - first);
    if (m == 0) return;
    UnsetScratch<double> volatilityColumn(m + 1);
    double* values = volatilityColumn->data();  // bar first - 1 + k's at values[k]
    for (std::size_t k = 0; k <= m; ++k) values[k] = out[U(first - 1) + k][0];
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double belowUpper = upper == -kInfinity ? kNaN : std::nextafter(upper, -kInfinity);
    const double aboveLower = lower == kInfinity ? kNaN : std::nextafter(lower, kInfinity);
    const std::size_t words = (m + 63) / 64;
    UnsetScratch<std::uint64_t> bitColumn(2 * words);
    std::uint64_t* rises = bitColumn->data();
    std::uint64_t* falls = rises + words;
    LevelCrossingBits(values, m, 1.0, belowUpper, aboveLower, rises, falls, quads);
    UnsetScratch<std::size_t> barColumn(m);
    UnsetScratch<std::int32_t> verdictColumn(m);
    std::size_t* crossing = barColumn->data();
    std::int32_t* verdict = verdictColumn->data();  // kBuy for a rise, kSell for a fall, as listed
    const std::size_t crossed = ListCrossings(rises, falls, m, U(first), crossing, verdict);
    // A rise sells, a fall buys, unless the direction switch turns them
    // round; with alternation a signal on the side of the last one is dropped.
    std::size_t given = 0;
    for (std::size_t k = 0; k < crossed; ++k) {
        const std::int32_t side = direction ? verdict[k] : -verdict[k];
        if (alternation) {
            if (side == last) continue;
            last = side;
        }
        crossing[given] = crossing[k];
        verdict[given] = side;
        ++given;
    }
    SetListed(signals, U(first), m, crossing, verdict, given, signal_bit::kHistoricVolatility, line, kind);
}

void IndicatorEngine::ComputeHistoricVolatility(const BarSource& bars, GroupSeries<2>& out,
                                                const HistoricVolatilityOptions& options, SignalSlots& signals) const {
    HistoricVolatility(*this, bars, out, options, signals, QuadDivisions());
}

}  // namespace orva::indicators
