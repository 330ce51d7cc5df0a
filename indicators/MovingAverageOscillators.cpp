// Oscillators built from moving averages: MACD with its bands, the percentage
// price oscillator and the Know Sure Thing.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <optional>
#include <utility>

#include "indicators/DoublePair.h"
#include "indicators/DoubleQuad.h"
#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/CrossingBits.h"
#include "indicators/ProcessorFeatures.h"
#include "indicators/SingleSmoothing.h"

#if defined(ORVA_X86_ENCODINGS)
#include <immintrin.h>
#endif

namespace orva::indicators {

using namespace detail;

namespace {

/// The bars of the MACD the lines go in at a time with signals on, their
/// signal tests kept meanwhile as two bits a bar.
constexpr std::size_t kMacdBlock = 256;
constexpr std::size_t kMacdTestWords = kMacdBlock / 32;

/// The MACD's lines of bars i to count - 1 without the bands (bar i - 1 is
/// stored, at most kMacdBlock bars with signals on), each bar's twelve
/// elements written in one go: the averages and the previous lines run in
/// registers, and the loop makes no call and no store but the bar's. With
/// signals on, the signal tests of bar i + 32 w + k are bits 2 k (buy) and
/// 2 k + 1 (sell) of tests[w], gathered in a register and stored once for 32
/// bars. factors: the fast, slow and trigger smoothing factors. The choices
/// of lines and signal rules are made once, outside the loop (the loop is
/// short enough that their tests would cost a good part of it).
template <bool kHistogram, bool kTriggerShown, bool kZeroFilter, bool kSignalsOn>
[[gnu::always_inline]] inline void MacdLinesOf(GroupSeries<12>& out, std::size_t i, std::size_t count,
                                               const double* close, bool negate, std::array<double, 3> factors,
                                               std::uint64_t* tests) {
    const double ff = factors[0], fs = factors[1], ft = factors[2];
    const auto& last = out[i - 1];
    double fast = last[macd::kFastAverage], slow = last[macd::kSlowAverage];
    double trigger = last[macd::kTrigger], histogramTrigger = last[macd::kHistogramTrigger];
    // The signal tests of a bar as lane masks of the line and its trigger
    // (X, T): with the trigger shown, the buy lane is the first and the sell
    // lane the second of (T >= X, X >= T) at the bar before and of (T < X,
    // X < T) at the bar; without it, of (X < 0, X > 0) at the bar before and
    // of (X > 0, X < 0) at the bar.
    auto laneTests = [](double X, double T) {
        if constexpr (kTriggerShown) {
            const DoublePair line = {X, T}, swapped = {T, X};
            return std::pair{NotBelow(swapped, line), Below(swapped, line)};
        } else {
            const DoublePair lineFirst = {X, 0.0}, zeroFirst = {0.0, X};
            return std::pair{Below(lineFirst, zeroFirst), Below(zeroFirst, lineFirst)};
        }
    };
    LaneMask before = laneTests(kHistogram ? last[macd::kHistogram] : last[macd::kMACD],
                                kHistogram ? histogramTrigger : trigger).first;
    auto* row = out.data() + i;
    // One bar's lines, and with signals on its two test bits.
    auto step = [&] {
        const double c = *close++;
        fast = (c - fast) * ff + fast;
        slow = (c - slow) * fs + slow;
        double m = fast - slow;
        if (negate) m = -m;
        trigger = (m - trigger) * ft + trigger;
        const double h = m - trigger;
        histogramTrigger = (h - histogramTrigger) * ft + histogramTrigger;
        *row++ = {m, trigger, h, histogramTrigger, 0.0, 0.0, 0.0, 0.0, fast, slow, 0.0, 0.0};
        if constexpr (kSignalsOn) {
            const double X = kHistogram ? h : m, T = kHistogram ? histogramTrigger : trigger;
            const auto [at, now] = laneTests(X, T);
            LaneMask both = before & now;
            // Buys only below zero, sells only above: (T < 0, T > 0).
            if constexpr (kZeroFilter) both &= Below(DoublePair{T, 0.0}, DoublePair{0.0, T});
            before = at;
            return static_cast<std::uint64_t>(LaneBits(both));
        } else {
            return std::uint64_t{0};
        }
    };
    if constexpr (!kSignalsOn) {
        for (; i < count; ++i) step();
    } else {
        for (std::size_t w = 0; i < count; ++w) {
            std::uint64_t bits = 0;
            for (unsigned shift = 0; shift < 64 && i < count; shift += 2, ++i) bits |= step() << shift;
            tests[w] = bits;
        }
    }
}

/// MacdLinesOf, one call.
template <bool... kChoices>
[[gnu::noinline]] void MacdLinesCall(GroupSeries<12>& out, std::size_t i, std::size_t count, const double* close,
                                     bool negate, std::array<double, 3> factors, std::uint64_t* tests) {
    MacdLinesOf<kChoices...>(out, i, count, close, negate, factors, tests);
}

#if defined(ORVA_X86_ENCODINGS)
/// MacdLinesCall in the AVX encoding, for a processor that has it (the check
/// is QuadDivisions'): the same operations (no fused multiply-adds), so the
/// same values to the bit, in fewer instructions (each names its result
/// apart from its operands where the older encoding copies a register first,
/// and a bar's stores go 32 bytes at a time). With signals on, the loop's
/// time follows its instruction count; with them off it does not gain.
template <bool... kChoices>
[[gnu::noinline, gnu::target("avx")]] void MacdLinesCallAvx(GroupSeries<12>& out, std::size_t i, std::size_t count,
                                                           const double* close, bool negate,
                                                           std::array<double, 3> factors, std::uint64_t* tests) {
    MacdLinesOf<kChoices...>(out, i, count, close, negate, factors, tests);
}
#endif

/// MacdLinesOf with the options' choices (with signals on, in the AVX
/// encoding where the processor has it).
void MacdLines(GroupSeries<12>& out, std::size_t i, std::size_t count, const double* close,
               const MacdOptions& options, std::array<double, 3> factors, std::uint64_t* tests) {
    const bool histogram = options.signalLines == 1;
    auto run = [&](auto lines, auto trigger, auto zero, auto on) {
        constexpr bool kHistogram = decltype(lines)::value, kTrigger = decltype(trigger)::value;
        constexpr bool kZero = decltype(zero)::value, kOn = decltype(on)::value;
#if defined(ORVA_X86_ENCODINGS)
        if (kOn && QuadDivisions())
            return MacdLinesCallAvx<kHistogram, kTrigger, kZero, kOn>(out, i, count, close, options.negate, factors,
                                                                      tests);
#endif
        MacdLinesCall<kHistogram, kTrigger, kZero, kOn>(out, i, count, close, options.negate, factors, tests);
    };
    using Yes = std::true_type;
    using No = std::false_type;
    auto withRules = [&](auto lines) {
        if (options.signal.signalsSwitch <= 0) return run(lines, No{}, No{}, No{});
        if (!options.triggerShown) return run(lines, No{}, No{}, Yes{});
        if (options.zeroFilter) return run(lines, Yes{}, Yes{}, Yes{});
        run(lines, Yes{}, No{}, Yes{});
    };
    if (histogram)
        withRules(Yes{});
    else
        withRules(No{});
}

/// The bars of a block from `from` whose tests (as MacdLinesOf keeps them,
/// words words) give a verdict, listed in crossing in rising order with
/// their verdicts (a buy winning over a sell) in verdict; returns their
/// number. The bars are found from the bits, not by a test of every bar.
std::size_t MacdCrossings(const std::uint64_t* tests, std::size_t words, std::size_t from, std::size_t* crossing,
                          std::int32_t* verdict) {
    constexpr std::uint64_t kBuyBits = 0x5555555555555555;
    std::size_t n = 0;
    for (std::size_t w = 0; w < words; ++w) {
        const std::uint64_t t = tests[w];
        for (std::uint64_t any = (t | (t >> 1)) & kBuyBits; any != 0; any &= any - 1) {
            const int k = std::countr_zero(any);
            crossing[n] = from + 32 * w + static_cast<std::size_t>(k / 2);
            verdict[n] = static_cast<std::int32_t>((t >> k) & 1) * 2 - 1;  // kBuy or kSell, without a branch
            ++n;
        }
    }
    return n;
}

/// The bars of the KST that go through its chains at a time: each block's
/// rates, lines and signal tests stay in the first-level cache between the
/// passes over it.
constexpr std::size_t kKstBlock = 256;

/// Four quads taken as the rows of a 4 x 4 matrix, turned into its columns.
[[gnu::always_inline]] inline void Transpose(DoubleQuad& a, DoubleQuad& b, DoubleQuad& c, DoubleQuad& d) {
    const DoubleQuad evenAB = __builtin_shufflevector(a, b, 0, 4, 2, 6),
                     oddAB = __builtin_shufflevector(a, b, 1, 5, 3, 7);
    const DoubleQuad evenCD = __builtin_shufflevector(c, d, 0, 4, 2, 6),
                     oddCD = __builtin_shufflevector(c, d, 1, 5, 3, 7);
    a = __builtin_shufflevector(evenAB, evenCD, 0, 1, 4, 5);
    b = __builtin_shufflevector(oddAB, oddCD, 0, 1, 4, 5);
    c = __builtin_shufflevector(evenAB, evenCD, 2, 3, 6, 7);
    d = __builtin_shufflevector(oddAB, oddCD, 2, 3, 6, 7);
}

/// The KST's chains of single-precision values, each its weight times the
/// input plus its keep times its value before, rounded to single precision:
/// the four averages of the rates of change, one to a lane, and the signal
/// line.
struct KstChains {
    DoubleQuad weight{}, keep{}, average{};  ///< average: of the bar before
    double signalWeight = 0.0, signalKeep = 0.0, signal = 0.0;
};

/// The KST's closes and rates of change at one block of bars, each pointer at
/// the block's first bar; closeBack[k] at the close the rate's period before
/// the block's first bar past zeroRates[k].
struct KstSeriesAt {
    const double* close;
    std::array<const double*, 4> closeBack;
    std::array<double*, 4> rate;
    std::array<std::size_t, 4> zeroRates;  ///< how many of the block's first bars lie before the rate's period
};

/// A rate of change from the close now and the close its period before: a
/// zero close before divides by 1, as ComputeROC has it.
[[gnu::always_inline]] inline double KstRateOf(double now, double before) {
    const double b = before == 0.0 ? 1.0 : before;
    return (now - b) / b * 100.0;
}

/// The KST line of averages a1 to a4 (doubles, or quads of four bars):
/// (A1 + 2 A2 + 3 A3 + 4 A4) / 10, negated when asked.
template <class T>
[[gnu::always_inline]] inline void KstLineOf(T& kst, const T& a1, const T& a2, const T& a3, const T& a4, bool negate) {
    kst = (a1 + 2.0 * a2 + 3.0 * a3 + 4.0 * a4) / 10.0;
    if (negate) kst = -kst;
}

/// The rates of change of the n bars at `at` (0 before the rate's period; a
/// zero close n bars back divides by 1, as ComputeROC has it), each bar's four
/// also times their weights into weighted[j], one to a lane.
[[gnu::always_inline]] inline void KstRatesOf(const KstSeriesAt& at, std::size_t n, const DoubleQuad& weight,
                                              DoubleQuad* weighted) {
    for (std::size_t k = 0; k < 4; ++k) {
        double* rate = at.rate[k];
        const std::size_t zeros = std::min(at.zeroRates[k], n);
        for (std::size_t j = 0; j < zeros; ++j) rate[j] = 0.0;
        const double* close = at.close;
        const double* back = at.closeBack[k];
        for (std::size_t j = zeros; j < n; ++j) rate[j] = KstRateOf(close[j], back[j - zeros]);
    }
    std::size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        DoubleQuad r0, r1, r2, r3;
        LoadQuad(r0, at.rate[0] + j);
        LoadQuad(r1, at.rate[1] + j);
        LoadQuad(r2, at.rate[2] + j);
        LoadQuad(r3, at.rate[3] + j);
        Transpose(r0, r1, r2, r3);
        weighted[j] = weight * r0;
        weighted[j + 1] = weight * r1;
        weighted[j + 2] = weight * r2;
        weighted[j + 3] = weight * r3;
    }
    for (; j < n; ++j) weighted[j] = weight * DoubleQuad{at.rate[0][j], at.rate[1][j], at.rate[2][j], at.rate[3][j]};
}

/// Moves the KST's chains on: the four averages of the na bars from their
/// weighted rates, to averaged[j]; then, for the ns bars of the block
/// before, the signal line from their weighted lines: each bar's line and
/// signal to row[j] and its signal to signalLine[j]. The averages' chain and
/// the signal line's wait each on its own value of the bar before, so a
/// block of one goes alongside the block of the other. Fused (only where
/// FusedMultiplyAdd(), with every keep and every value before a
/// single-precision one) the keep's product is added in a fused multiply-add:
/// the same value, that product being exact.
template <bool Fused>
[[gnu::always_inline]] inline void KstChainsOf(const DoubleQuad* weighted, std::size_t na, DoubleQuad* averaged,
                                               const double* line, const double* weightedLine,
                                               std::array<double, 2>* row, double* signalLine, std::size_t ns,
                                               KstChains& c) {
    // The averages go in two pairs (series 0 and 1, 2 and 3): a chain of
    // four lanes rounds to single precision more slowly than two of two.
    const DoublePair keepLow = {c.keep[0], c.keep[1]}, keepHigh = {c.keep[2], c.keep[3]};
    DoublePair low = {c.average[0], c.average[1]}, high = {c.average[2], c.average[3]};
    double signal = c.signal;
    auto step = [](DoublePair w, DoublePair keep, DoublePair previous) {
        if constexpr (Fused)
            return SingleLanes(DoublePair{__builtin_fma(keep[0], previous[0], w[0]), __builtin_fma(keep[1], previous[1], w[1])});
        else
            return SingleLanes(w + keep * previous);
    };
    auto averages = [&](std::size_t j) {
        const double* w = reinterpret_cast<const double*>(weighted + j);
        double* a = reinterpret_cast<double*>(averaged + j);
        low = step(LoadPair(w), keepLow, low);
        high = step(LoadPair(w + 2), keepHigh, high);
        StorePair(a, low);
        StorePair(a + 2, high);
    };
    auto signals = [&](std::size_t j) {
        if constexpr (Fused)
            signal = ToFloat(__builtin_fma(c.signalKeep, signal, weightedLine[j]));
        else
            signal = ToFloat(weightedLine[j] + c.signalKeep * signal);
        row[j] = {line[j], signal};
        signalLine[j] = signal;
    };
    const std::size_t both = std::min(na, ns);
    std::size_t j = 0;
    for (; j < both; ++j) {
        averages(j);
        signals(j);
    }
    for (std::size_t k = j; k < na; ++k) averages(k);
    for (std::size_t k = j; k < ns; ++k) signals(k);
    c.average = DoubleQuad{low[0], low[1], high[0], high[1]};
    c.signal = signal;
}

/// The KST lines of n bars (A1 + 2 A2 + 3 A3 + 4 A4) / 10, negated when
/// asked, to line[j], and times the signal line's weight to weightedLine[j];
/// the averages from average[k] (each at the block's first bar), or, with
/// interleaved, from averaged[j], one to a lane, then also stored to
/// average[k].
template <bool kInterleaved>
[[gnu::always_inline]] inline void KstLinesOf(const DoubleQuad* averaged, const std::array<double*, 4>& average,
                                              std::size_t n, bool negate, double signalWeight, double* line,
                                              double* weightedLine) {
    std::size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        DoubleQuad a1, a2, a3, a4;
        if constexpr (kInterleaved) {
            a1 = averaged[j];
            a2 = averaged[j + 1];
            a3 = averaged[j + 2];
            a4 = averaged[j + 3];
            Transpose(a1, a2, a3, a4);
            StoreQuad(average[0] + j, a1);
            StoreQuad(average[1] + j, a2);
            StoreQuad(average[2] + j, a3);
            StoreQuad(average[3] + j, a4);
        } else {
            LoadQuad(a1, average[0] + j);
            LoadQuad(a2, average[1] + j);
            LoadQuad(a3, average[2] + j);
            LoadQuad(a4, average[3] + j);
        }
        DoubleQuad kst;
        KstLineOf(kst, a1, a2, a3, a4, negate);
        StoreQuad(line + j, kst);
        StoreQuad(weightedLine + j, signalWeight * kst);
    }
    for (; j < n; ++j) {
        if constexpr (kInterleaved)
            for (std::size_t k = 0; k < 4; ++k) average[k][j] = averaged[j][k];
        double kst;
        KstLineOf(kst, average[0][j], average[1][j], average[2][j], average[3][j], negate);
        line[j] = kst;
        weightedLine[j] = signalWeight * kst;
    }
}

#if defined(ORVA_X86_ENCODINGS)
[[gnu::target("avx")]] void KstRatesQuads(const KstSeriesAt& at, std::size_t n, const DoubleQuad& weight, DoubleQuad* weighted) {
    KstRatesOf(at, n, weight, weighted);
}

[[gnu::target("fma")]] void KstChainsFused(const DoubleQuad* weighted, std::size_t na, DoubleQuad* averaged, const double* line,
                                           const double* weightedLine, std::array<double, 2>* row,
                                           double* signalLine, std::size_t ns, KstChains& c) {
    KstChainsOf<true>(weighted, na, averaged, line, weightedLine, row, signalLine, ns, c);
}

/// KstLinesOf four bars to an instruction (no fused multiply-adds: the
/// products of the line are not exact for every input).
template <bool kInterleaved>
[[gnu::target("avx")]] void KstLinesQuads(const DoubleQuad* averaged, const std::array<double*, 4>& average, std::size_t n,
                                          bool negate, double signalWeight, double* line, double* weightedLine) {
    KstLinesOf<kInterleaved>(averaged, average, n, negate, signalWeight, line, weightedLine);
}

#endif

void KstRates(const KstSeriesAt& at, std::size_t n, const DoubleQuad& weight, DoubleQuad* weighted, bool quads) {
#if defined(ORVA_X86_ENCODINGS)
    if (quads) return KstRatesQuads(at, n, weight, weighted);
#else
    (void)quads;
#endif
    KstRatesOf(at, n, weight, weighted);
}

void KstChainsMoved(const DoubleQuad* weighted, std::size_t na, DoubleQuad* averaged, const double* line,
                    const double* weightedLine, std::array<double, 2>* row, double* signalLine, std::size_t ns,
                    KstChains& c, bool fused) {
#if defined(ORVA_X86_ENCODINGS)
    if (fused) return KstChainsFused(weighted, na, averaged, line, weightedLine, row, signalLine, ns, c);
#else
    (void)fused;
#endif
    KstChainsOf<false>(weighted, na, averaged, line, weightedLine, row, signalLine, ns, c);
}

template <bool kInterleaved>
void KstLines(const DoubleQuad* averaged, const std::array<double*, 4>& average, std::size_t n, bool negate,
              double signalWeight, double* line, double* weightedLine, bool quads) {
#if defined(ORVA_X86_ENCODINGS)
    if (quads) return KstLinesQuads<kInterleaved>(averaged, average, n, negate, signalWeight, line, weightedLine);
#else
    (void)quads;
#endif
    KstLinesOf<kInterleaved>(averaged, average, n, negate, signalWeight, line, weightedLine);
}

/// How the KST's crossings are told: the line rising above its signal line
/// (the signal line strictly above the line the bar before) is a buy, with
/// the zero filter only where the line is below 0; a sell the other way round.
LineCrossingRule KstCrossingRule(const KstOptions& options) {
    return {.filter = options.zeroFilter ? LineFilter::kLineBeyondZeroAtBar : LineFilter::kAny,
            .strictBefore = true};
}

/// The most bars a run (an append) goes through bar by bar in one loop:
/// fewer than the passes over blocks need to pay for their setting up.
constexpr std::size_t kKstShortRun = 16;

/// The KST of bars from to count - 1 (at most kKstShortRun, bar from - 1
/// stored) one bar at a time: with closes, the rates and exponential
/// averages of each bar first (else read from the working series), then its
/// line, signal and tests, the crossings handed to the slots when signals
/// are on. The same operations as the blocks take, in plain steps.
[[gnu::noinline]] void KstShortRun(const PriceColumn* closes, const std::array<std::int64_t, 4>& back,
                                   std::array<Series, 8>& work, std::size_t from, std::size_t count,
                                   const KstOptions& options, const KstChains& c, GroupSeries<2>& out,
                                   SignalSlots& signals) {
    // The run's lines after those of the bar before, for its crossings.
    double lines[kKstShortRun + 1], signalLines[kKstShortRun + 1];
    double signal = out[from - 1][1];
    lines[0] = out[from - 1][0];
    signalLines[0] = signal;
    std::array<double, 4> average{};
    for (std::size_t k = 0; k < 4; ++k) average[k] = work[4 + k][from - 1];
    for (std::size_t i = from; i < count; ++i) {
        if (closes != nullptr) {
            for (std::size_t k = 0; k < 4; ++k) {
                const int lane = static_cast<int>(k);
                const double r = I(i) < back[k] ? 0.0 : KstRateOf((*closes)[i], (*closes)[i - U(back[k])]);
                work[k][i] = r;
                average[k] = SingleStep<false>(c.weight[lane], r, c.keep[lane], average[k]);
                work[4 + k][i] = average[k];
            }
        }
        double kst;
        KstLineOf(kst, work[4][i], work[5][i], work[6][i], work[7][i], options.negate);
        const double s = SingleStep<false>(c.signalWeight, kst, c.signalKeep, signal);
        out[i] = {kst, s};
        lines[i - from + 1] = kst;
        signalLines[i - from + 1] = signal = s;
    }
    if (options.signal.signalsSwitch > 0) {
        std::uint64_t buy = 0, sell = 0;
        std::size_t crossingBar[kKstShortRun];
        std::int32_t verdict[kKstShortRun];
        LineCrossingBits(lines, signalLines, count - from, KstCrossingRule(options), &buy, &sell, false);
        const std::size_t crossed = ListCrossings(&buy, &sell, count - from, from, crossingBar, verdict);
        SetListed(signals, from, count - from, crossingBar, verdict, crossed, signal_bit::kKST, options.signal.line,
                  options.signal.kind);
    }
}

}  // namespace

void IndicatorEngine::ComputeMACD(const BarSource& bars, GroupSeries<12>& out, const MacdOptions& options,
                                  SignalSlots& signals) const {
    const double ff = 2.0 / static_cast<double>(BoundPeriod(options.fastPeriod) + 1);
    const double fs = 2.0 / static_cast<double>(BoundPeriod(options.slowPeriod) + 1);
    const double ft = 2.0 / static_cast<double>(BoundPeriod(options.triggerPeriod) + 1);
    const std::int64_t bandPeriod = BoundPeriod(options.bandPeriod);  // 0 would divide by zero
    const double bandWidth = options.bandWidth;
    const bool negate = options.negate, bandsShown = options.bandsShown;
    const double bp = static_cast<double>(bandPeriod);
    const double fb = 2.0 / (bp + 1.0);
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);

    // Band average and bands of one line (element `src`) over the window.
    auto bands = [&](std::size_t i, std::size_t src, std::size_t avg, std::size_t up, std::size_t low) {
        auto& o = out[i];
        o[avg] = i == 0 ? o[src] : (o[src] - out[i - 1][avg]) * fb + out[i - 1][avg];
        const std::int64_t first = std::max<std::int64_t>(I(i) - bandPeriod + 1, 0);
        double sum = 0.0;
        for (std::int64_t j = first; j <= I(i); ++j) sum += out[U(j)][src];
        const double mean = sum / bp;
        double squares = 0.0;
        for (std::int64_t j = first; j <= I(i); ++j) squares += (out[U(j)][src] - mean) * (out[U(j)][src] - mean);
        const double deviation = std::sqrt(std::fabs(squares / bp));
        o[up] = o[avg] + bandWidth * deviation;
        o[low] = o[avg] - bandWidth * deviation;
    };

    const PriceColumn closes = PriceColumnOf(*this, bars, start, count, PriceOf::kClose);
    // One bar the general way (the first bar, and every bar with the bands).
    auto general = [&](std::size_t i) {
        auto& o = out[i];
        const double c = closes[i];
        if (i == 0) {
            o[macd::kFastAverage] = c;
            o[macd::kSlowAverage] = c;
        } else {
            const auto& p = out[i - 1];
            o[macd::kFastAverage] = (c - p[macd::kFastAverage]) * ff + p[macd::kFastAverage];
            o[macd::kSlowAverage] = (c - p[macd::kSlowAverage]) * fs + p[macd::kSlowAverage];
        }
        double m = o[macd::kFastAverage] - o[macd::kSlowAverage];
        if (negate) m = -m;
        o[macd::kMACD] = m;
        o[macd::kTrigger] = i == 0 ? m : (m - out[i - 1][macd::kTrigger]) * ft + out[i - 1][macd::kTrigger];
        o[macd::kHistogram] = m - o[macd::kTrigger];
        o[macd::kHistogramTrigger] =
            i == 0 ? o[macd::kHistogram]
                   : (o[macd::kHistogram] - out[i - 1][macd::kHistogramTrigger]) * ft +
                         out[i - 1][macd::kHistogramTrigger];
        if (bandsShown) {
            bands(i, macd::kMACD, macd::kBandAverage, macd::kUpperBand, macd::kLowerBand);
            bands(i, macd::kHistogram, macd::kHistogramBandAverage, macd::kHistogramUpperBand,
                  macd::kHistogramLowerBand);
        } else {
            for (std::size_t e : {macd::kUpperBand, macd::kLowerBand, macd::kBandAverage, macd::kHistogramUpperBand,
                                  macd::kHistogramLowerBand, macd::kHistogramBandAverage})
                o[e] = 0.0;
        }

        int verdict = kNone;
        if (options.signal.signalsSwitch > 0 && i > 0) {
            const auto& p = out[i - 1];
            const bool histogram = options.signalLines == 1;
            const std::size_t x = histogram ? macd::kHistogram : macd::kMACD;
            const std::size_t t = histogram ? macd::kHistogramTrigger : macd::kTrigger;
            const double X = o[x], pX = p[x], T = o[t], pT = p[t];
            if (bandsShown) {
                const std::size_t u = histogram ? macd::kHistogramUpperBand : macd::kUpperBand;
                const std::size_t l = histogram ? macd::kHistogramLowerBand : macd::kLowerBand;
                if (pX < p[u] && X > o[u]) verdict = kBuy;
                else if (pX > p[l] && X < o[l]) verdict = kSell;
            } else if (options.triggerShown) {
                if (pT >= pX && X > T && (!options.zeroFilter || T < 0.0)) verdict = kBuy;
                else if (pT <= pX && X < T && (!options.zeroFilter || T > 0.0)) verdict = kSell;
            } else {
                if (X > 0.0 && pX < 0.0) verdict = kBuy;
                else if (X < 0.0 && pX > 0.0) verdict = kSell;
            }
        }
        UpdateSignal(signals, i, signal_bit::kMACD, options.signal.line, options.signal.kind, verdict);
    };
    // Without the bands, bar 1 onwards carry the four averages and the
    // previous lines in registers and write each bar's twelve elements in
    // one go.
    std::size_t i = start;
    for (; i < count && (i == 0 || bandsShown); ++i) general(i);
    if (i == count) return;
    const std::array<double, 3> factors = {ff, fs, ft};
    const int line = options.signal.line, kind = options.signal.kind;
    if (options.signal.signalsSwitch <= 0) {  // no verdicts: the bars' flags are only cleared
        MacdLines(out, i, count, closes.At(i), options, factors, nullptr);
        signals.ClearRun(i, count - i, signal_bit::kMACD, line, kind);
        return;
    }
    // The bars go in blocks: a block's lines with their tests kept as bits,
    // then the block's flags cleared and its crossings (far fewer than its
    // bars) set while at hand, instead of a verdict stored and a slot
    // updated at every bar.
    std::uint64_t tests[kMacdTestWords];
    std::size_t crossing[kMacdBlock];
    std::int32_t verdict[kMacdBlock];
    for (std::size_t from = i; from < count; from += kMacdBlock) {
        const std::size_t to = std::min(from + kMacdBlock, count);
        MacdLines(out, from, to, closes.At(from), options, factors, tests);
        const std::size_t crossed = MacdCrossings(tests, (to - from + 31) / 32, from, crossing, verdict);
        SetListed(signals, from, to - from, crossing, verdict, crossed, signal_bit::kMACD, line, kind);
    }
}

void IndicatorEngine::ComputePPO(const BarSource& bars, GroupSeries<2>& out, const PpoOptions& options,
                                 SignalSlots& signals, Series& F, Series& S) const {
    const auto fastPeriod = options.fastPeriod;
    const auto slowPeriod = options.slowPeriod;
    const auto signalPeriod = options.signalPeriod;
    const auto price = options.price;
    const auto negate = options.negate;
    const auto line = options.signal.line;
    const auto kind = options.signal.kind;
    const auto signalsSwitch = options.signal.signalsSwitch;
    const float fa = FloatFactor(BoundPeriod(fastPeriod));
    const float fb = FloatFactor(BoundPeriod(slowPeriod));
    const float fs = FloatFactor(BoundPeriod(signalPeriod));
    std::size_t start = StartIndex(out.size(), bars.Count());
    if (F.size() < out.size() || S.size() < out.size()) start = 0;  // working series were cleared
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    GrowUnset(F, count);
    GrowUnset(S, count);
    if (count == 0) return;
    const PriceColumn prices = FieldCache(*this, bars, start, count, price,
                                               [this](const BarValues& b, int f) { return SelectPrice(*this, b, f); });
    auto p = [&](std::size_t i) { return prices[i]; };
    if (start == 0) {
        F[0] = S[0] = p(0);
        out[0] = {0.0, 0.0};
        EnsureSlot(signals, 0);
        start = 1;
    }
    // The averages and the bar before run in registers; the verdicts are
    // handed to the slots after the loop.
    VerdictRun verdicts(start, count);
    std::int32_t* verdictOf = verdicts.Data();
    const double wa = static_cast<double>(fa), ka = static_cast<double>(1.0f - fa);
    const double wb = static_cast<double>(fb), kb = static_cast<double>(1.0f - fb);
    const double ws = static_cast<double>(fs), ks = static_cast<double>(1.0f - fs);
    double f = F[start - 1], sl = S[start - 1];
    LinesWithSignalBehind(out, start, count, ws, ks, signalsSwitch > 0, verdictOf, [&](std::size_t i) {
        const double v = p(i);
        f = ToFloat(wa * v + ka * f);
        sl = ToFloat(wb * v + kb * sl);
        F[i] = f;
        S[i] = sl;
        const double ppo = f == 0.0 ? 0.0 : (f - sl) / f * 100.0;
        return negate ? -ppo : ppo;
    });
    verdicts.Apply(signals, signal_bit::kPPO, line, kind);
}

void IndicatorEngine::ComputeKST(const BarSource& bars, GroupSeries<2>& out, const KstOptions& options,
                                 SignalSlots& signals, std::array<Series, 8>& work) const {
    const std::size_t stored = out.size();
    std::size_t start = StartIndex(stored, bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    if (count == 0) {
        for (auto& w : work) w.clear();
        return;
    }
    // With every working series stored as far as the line, each starts where
    // the line does, and the exponential averages run alongside the signal
    // line, a block of bars at a time; otherwise the working series are
    // computed whole first.
    const bool alongside = options.averageType == ma_type::kExponential &&
                           std::all_of(work.begin(), work.end(), [stored](const Series& w) { return w.size() == stored; });
    std::array<std::int64_t, 4> back{};
    KstChains chains;
    for (std::size_t k = 0; k < 4; ++k) {
        back[k] = BoundPeriod(options.rocPeriods[k]);
        const float a = FloatFactor(BoundPeriod(options.averagePeriods[k]));
        chains.weight[static_cast<int>(k)] = static_cast<double>(a);
        chains.keep[static_cast<int>(k)] = static_cast<double>(1.0f - a);
    }
    const float f = FloatFactor(BoundPeriod(options.signalPeriod));
    chains.signalWeight = static_cast<double>(f);
    chains.signalKeep = static_cast<double>(1.0f - f);
    std::optional<PriceColumn> closes;
    if (alongside) {
        const std::int64_t longest = *std::max_element(back.begin(), back.end());
        closes.emplace(PriceColumnOf(*this, bars, WindowStart(start, longest), count, PriceOf::kClose));
        for (Series& w : work) GrowUnset(w, count);
        if (start == 0)  // every series starts at its first rate, 0
            for (std::size_t k = 0; k < 4; ++k) work[k][0] = work[4 + k][0] = 0.0;
    } else {
        SignalSlots unused;
        for (std::size_t k = 0; k < 4; ++k) {
            ComputeROC(bars, work[k],
                       {.period = options.rocPeriods[k], .buyLevel = 0.0, .sellLevel = 0.0, .signal = {.signalsSwitch = 0}},
                       unused);
            AverageSeries(bars, options.averagePeriods[k], options.averageType, work[k], work[4 + k]);
        }
    }
    const bool quads = QuadDivisions();
    auto averagesAt = [&work](std::size_t i) {
        return std::array<double*, 4>{work[4].data() + i, work[5].data() + i, work[6].data() + i, work[7].data() + i};
    };
    if (start == 0) {  // the signal line starts at the line
        double first, unused;
        KstLines<false>(nullptr, averagesAt(0), 1, options.negate, 0.0, &first, &unused, quads);
        out[0] = {first, first};
        if (signals.empty()) signals.resize(1);
    }
    const std::size_t from = std::max<std::size_t>(start, 1);
    if (from >= count) return;
    for (int k = 0; k < 4; ++k) chains.average[k] = work[4 + U(k)][from - 1];
    chains.signal = out[from - 1][1];
    bool fused = FusedMultiplyAdd() && IsSingle(chains.signalKeep) && IsSingle(chains.signal);
    if (alongside)
        for (int k = 0; k < 4; ++k) fused = fused && IsSingle(chains.keep[k]) && IsSingle(chains.average[k]);
    const bool signalsOn = options.signal.signalsSwitch > 0;
    const int line = options.signal.line, kind = options.signal.kind;
    if (signalsOn) ReserveSlots(signals, count);
    if (count - from <= kKstShortRun) {
        KstShortRun(alongside ? &*closes : nullptr, back, work, from, count, options, chains, out, signals);
        if (!signalsOn) signals.ClearRun(from, count - from, signal_bit::kKST, line, kind);
        return;
    }
    // The blocks go through in turn: where the averages run alongside, the
    // rates of one block, then its averages with the signal line of the block
    // before; then the signal tests of the block before, into words of bits,
    // and its crossings, rare, handed to the slots from the bits; then the
    // lines of the block. Lines and signals each after that of the bar before
    // their block.
    double lines[2][kKstBlock + 1], weightedLines[2][kKstBlock], signalLine[kKstBlock + 1];
    lines[0][0] = out[from - 1][0];
    signalLine[0] = out[from - 1][1];
    DoubleQuad weighted[kKstBlock], averaged[kKstBlock];  // each bar's four weighted rates and averages
    std::uint64_t buyBits[kKstBlock / 64], sellBits[kKstBlock / 64];
    std::size_t crossingBar[kKstBlock];
    std::int32_t verdict[kKstBlock];
    std::size_t a = from, s = from;  // the first bar of the averages' block, and of the signal line's
    std::size_t waiting = 0;         // bars whose lines wait for their signal line, in lines[current]
    int current = 0;
    while (a < count || waiting > 0) {
        const std::size_t na = std::min(kKstBlock, count - a);
        if (alongside && na > 0) {
            KstSeriesAt at{};
            at.close = closes->At(a);
            for (std::size_t k = 0; k < 4; ++k) {
                const std::size_t past = U(std::max<std::int64_t>(back[k], I(a)));
                at.zeroRates[k] = past - a;
                at.closeBack[k] = past < count ? closes->At(past - U(back[k])) : nullptr;
                at.rate[k] = work[k].data() + a;
            }
            KstRates(at, na, chains.weight, weighted, quads);
        }
        KstChainsMoved(weighted, alongside ? na : 0, averaged, lines[current] + 1, weightedLines[current],
                       out.data() + s, signalLine + 1, waiting, chains, fused);
        if (waiting > 0) {
            if (signalsOn) {
                LineCrossingBits(lines[current], signalLine, waiting, KstCrossingRule(options), buyBits, sellBits,
                                 quads);
                const std::size_t crossed = ListCrossings(buyBits, sellBits, waiting, s, crossingBar, verdict);
                SetListed(signals, s, waiting, crossingBar, verdict, crossed, signal_bit::kKST, line, kind);
            }
            signalLine[0] = signalLine[waiting];
            s += waiting;
        }
        const int next = current ^ 1;
        lines[next][0] = lines[current][waiting];
        if (na > 0) {
            if (alongside)
                KstLines<true>(averaged, averagesAt(a), na, options.negate, chains.signalWeight, lines[next] + 1,
                               weightedLines[next], quads);
            else
                KstLines<false>(nullptr, averagesAt(a), na, options.negate, chains.signalWeight, lines[next] + 1,
                                weightedLines[next], quads);
        }
        current = next;
        waiting = na;
        a += na;
    }
    if (!signalsOn) signals.ClearRun(from, count - from, signal_bit::kKST, line, kind);
}

}  // namespace orva::indicators
