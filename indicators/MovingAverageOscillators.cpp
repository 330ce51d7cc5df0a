// Oscillators built from moving averages: MACD with its bands, the percentage
// price oscillator and the Know Sure Thing.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <optional>
#include <utility>

#include "indicators/DoublePair.h"
#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/CrossingBits.h"
#include "indicators/ProcessorFeatures.h"
#include "indicators/SingleSmoothing.h"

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
        constexpr bool kLines = decltype(lines)::value, kTrigger = decltype(trigger)::value;
        constexpr bool kZero = decltype(zero)::value, kOn = decltype(on)::value;
#if defined(ORVA_X86_ENCODINGS)
        if (kOn && QuadDivisions())
            return MacdLinesCallAvx<kLines, kTrigger, kZero, kOn>(out, i, count, close, options.negate, factors, tests);
#endif
        MacdLinesCall<kLines, kTrigger, kZero, kOn>(out, i, count, close, options.negate, factors, tests);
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

/// The KST's chains of single-precision values, each its weight times the
/// input plus its keep times its value before, rounded to single precision:
/// the four averages of the rates of change and the signal line.
struct KstChains {
    std::array<double, 4> weight{}, keep{}, average{};  ///< average: of the bar before
    double signalWeight = 0.0, signalKeep = 0.0, signal = 0.0;
};

/// The working series of the KST at one block of bars, each pointer at the
/// block's first bar: the closes, the rates of change and their averages;
/// closeBack[k] at the close the rate's period before the block's first bar
/// past zeroRates[k].
struct KstSeriesAt {
    const double* close;
    std::array<const double*, 4> closeBack;
    std::array<double*, 4> rate, average;
    std::array<std::size_t, 4> zeroRates;  ///< how many of the block's first bars lie before the rate's period
};

/// Where the KST's signal tests of a block go: bit k % 64 of word k / 64 of
/// buy set where the line of the block's bar k rose above its signal line
/// (the signal line strictly above the line the bar before), provided the
/// zero filter is off or the line is below 0; of sell the other way round.
struct KstTests {
    bool zeroFilter;
    std::uint64_t* buy;
    std::uint64_t* sell;
};

/// Moves the KST's chains on: with rates, the rates and averages of the na
/// bars at `at` (the rate of each bar before its period is 0; a zero close
/// n bars back divides by 1, as ComputeROC has it); then, for the ns bars of
/// the block before, the signal line from the lines at line (line[-1] that
/// of the bar before): each bar's line and signal to row[k] and its signal
/// tests to `tests` (the words for ns bars written whole). The averages' chains and the signal line's wait each on
/// its own value of the bar before, so a block of one goes alongside the
/// block of the other, and the tests take no time of their own. Fused (only
/// where FusedMultiplyAdd(), with every keep and every value before a
/// single-precision one) the keep's product is added in a fused
/// multiply-add: the same value, that product being exact.
template <bool Fused>
[[gnu::always_inline]] inline void KstChainsOf(const KstSeriesAt& at, std::size_t na, const double* line,
                                               std::array<double, 2>* row, std::size_t ns, KstChains& c,
                                               const KstTests& tests) {
    for (std::size_t k = 0; k < 4; ++k) {
        double* rate = at.rate[k];
        const std::size_t zeros = std::min(at.zeroRates[k], na);
        for (std::size_t j = 0; j < zeros; ++j) rate[j] = 0.0;
        const double* close = at.close;
        const double* back = at.closeBack[k];
        for (std::size_t j = zeros; j < na; ++j) {
            const double b = back[j - zeros] == 0.0 ? 1.0 : back[j - zeros];
            rate[j] = (close[j] - b) / b * 100.0;
        }
    }
    std::array<double, 4> average = c.average;
    double signal = c.signal;
    auto averages = [&](std::size_t j) {
        for (std::size_t k = 0; k < 4; ++k) {
            average[k] = SingleStep<Fused>(c.weight[k], at.rate[k][j], c.keep[k], average[k]);
            at.average[k][j] = average[k];
        }
    };
    const bool anySign = !tests.zeroFilter;
    std::uint64_t up = 0, down = 0;  // the tests of the word under way
    auto signals = [&](std::size_t j) {
        const double x = line[j], before = signal, lineBefore = line[j - 1];
        signal = SingleStep<Fused>(c.signalWeight, x, c.signalKeep, signal);
        row[j] = {x, signal};
        const unsigned shift = static_cast<unsigned>(j % 64);
        up |= static_cast<std::uint64_t>((x > signal) & (before > lineBefore) & (anySign | (x < 0.0))) << shift;
        down |= static_cast<std::uint64_t>((x < signal) & (before < lineBefore) & (anySign | (x > 0.0))) << shift;
        if (shift == 63) {
            tests.buy[j / 64] = up;
            tests.sell[j / 64] = down;
            up = down = 0;
        }
    };
    const std::size_t both = std::min(na, ns);
    std::size_t j = 0;
    for (; j < both; ++j) {
        averages(j);
        signals(j);
    }
    for (std::size_t k = j; k < na; ++k) averages(k);
    for (std::size_t k = j; k < ns; ++k) signals(k);
    if (ns % 64 != 0) {
        tests.buy[ns / 64] = up;
        tests.sell[ns / 64] = down;
    }
    c.average = average;
    c.signal = signal;
}

#if defined(ORVA_X86_ENCODINGS)
[[gnu::target("fma")]] void KstChainsFused(const KstSeriesAt& at, std::size_t na, const double* line,
                                           std::array<double, 2>* row, std::size_t ns, KstChains& c,
                                           const KstTests& tests) {
    KstChainsOf<true>(at, na, line, row, ns, c, tests);
}
#endif

void KstChainsMoved(const KstSeriesAt& at, std::size_t na, const double* line, std::array<double, 2>* row,
                    std::size_t ns, KstChains& c, const KstTests& tests, bool fused) {
#if defined(ORVA_X86_ENCODINGS)
    if (fused) return KstChainsFused(at, na, line, row, ns, c, tests);
#else
    (void)fused;
#endif
    KstChainsOf<false>(at, na, line, row, ns, c, tests);
}

/// The KST lines of n bars from their four averages (each pointer at the
/// first bar): (A1 + 2 A2 + 3 A3 + 4 A4) / 10, negated when asked.
[[gnu::always_inline]] inline void KstLinesOf(const std::array<const double*, 4>& average, std::size_t n, bool negate,
                                              double* line) {
    const double* a1 = average[0];
    const double* a2 = average[1];
    const double* a3 = average[2];
    const double* a4 = average[3];
    if (negate) {
        for (std::size_t j = 0; j < n; ++j) line[j] = -((a1[j] + 2.0 * a2[j] + 3.0 * a3[j] + 4.0 * a4[j]) / 10.0);
    } else {
        for (std::size_t j = 0; j < n; ++j) line[j] = (a1[j] + 2.0 * a2[j] + 3.0 * a3[j] + 4.0 * a4[j]) / 10.0;
    }
}

#if defined(ORVA_X86_ENCODINGS)
/// KstLinesOf four bars to an instruction (no fused multiply-adds: the
/// products here are not all exact for every input).
[[gnu::target("avx")]] void KstLinesQuads(const std::array<const double*, 4>& average, std::size_t n, bool negate,
                                          double* line) {
    KstLinesOf(average, n, negate, line);
}
#endif

void KstLines(const std::array<const double*, 4>& average, std::size_t n, bool negate, double* line, bool quads) {
#if defined(ORVA_X86_ENCODINGS)
    if (quads) return KstLinesQuads(average, n, negate, line);
#else
    (void)quads;
#endif
    KstLinesOf(average, n, negate, line);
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
    double f = F[start - 1], sl = S[start - 1], pP = out[start - 1][0], pS = out[start - 1][1];
    const bool signalsOn = signalsSwitch > 0;
    // The signal line and the verdicts follow kLag bars behind the averages,
    // from the lines stored, so that the division each line waits for does
    // not hold up the averages' chains of the bars after it.
    constexpr std::size_t kLag = 8;
    auto signalOf = [&](std::size_t j) {
        const double ppo = out[j][0];
        const double signal = ToFloat(ws * ppo + ks * pS);
        out[j][1] = signal;
        verdictOf[j - start] = VerdictOf(signalsOn & (pS >= pP) & (ppo > signal),
                                         signalsOn & (pS <= pP) & (ppo < signal));
        pP = ppo;
        pS = signal;
    };
    for (std::size_t i = start; i < count; ++i) {
        const double v = p(i);
        f = ToFloat(wa * v + ka * f);
        sl = ToFloat(wb * v + kb * sl);
        F[i] = f;
        S[i] = sl;
        double ppo = f == 0.0 ? 0.0 : (f - sl) / f * 100.0;
        if (negate) ppo = -ppo;
        out[i][0] = ppo;
        if (i >= start + kLag) signalOf(i - kLag);
    }
    for (std::size_t j = count > start + kLag ? count - kLag : start; j < count; ++j) signalOf(j);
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
        chains.weight[k] = static_cast<double>(a);
        chains.keep[k] = static_cast<double>(1.0f - a);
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
        return std::array<const double*, 4>{work[4].data() + i, work[5].data() + i, work[6].data() + i,
                                            work[7].data() + i};
    };
    if (start == 0) {  // the signal line starts at the line
        double first;
        KstLines(averagesAt(0), 1, options.negate, &first, quads);
        out[0] = {first, first};
        if (signals.empty()) signals.resize(1);
    }
    const std::size_t from = std::max<std::size_t>(start, 1);
    if (from >= count) return;
    for (std::size_t k = 0; k < 4; ++k) chains.average[k] = work[4 + k][from - 1];
    chains.signal = out[from - 1][1];
    bool fused = FusedMultiplyAdd() && IsSingle(chains.signalKeep) && IsSingle(chains.signal);
    if (alongside)
        for (std::size_t k = 0; k < 4; ++k) fused = fused && IsSingle(chains.keep[k]) && IsSingle(chains.average[k]);
    const bool signalsOn = options.signal.signalsSwitch > 0;
    const int line = options.signal.line, kind = options.signal.kind;
    if (signalsOn) ReserveSlots(signals, count);
    // The blocks go through in turn: the averages of one block (where they
    // run alongside) with the signal line of the block before, then the lines
    // of the block, then the signal tests of the block before, into words of
    // bits, and its crossings, rare, handed to the slots from the bits.
    double lines[2][kKstBlock + 1];  // each after the line of the bar before its block
    lines[0][0] = out[from - 1][0];
    std::uint64_t buyBits[kKstBlock / 64], sellBits[kKstBlock / 64];
    const KstTests tests{.zeroFilter = options.zeroFilter, .buy = buyBits, .sell = sellBits};
    std::size_t crossingBar[kKstBlock];
    std::int32_t verdict[kKstBlock];
    std::size_t a = from, s = from;  // the first bar of the averages' block, and of the signal line's
    std::size_t waiting = 0;         // bars whose lines wait for their signal line, in lines[current]
    int current = 0;
    while (a < count || waiting > 0) {
        const std::size_t na = std::min(kKstBlock, count - a);
        KstSeriesAt at{};
        if (alongside && na > 0) {
            at.close = closes->At(a);
            for (std::size_t k = 0; k < 4; ++k) {
                const std::size_t past = U(std::max<std::int64_t>(back[k], I(a)));
                at.zeroRates[k] = past - a;
                at.closeBack[k] = past < count ? closes->At(past - U(back[k])) : nullptr;
                at.rate[k] = work[k].data() + a;
                at.average[k] = work[4 + k].data() + a;
            }
        }
        KstChainsMoved(at, alongside ? na : 0, lines[current] + 1, out.data() + s, waiting, chains, tests, fused);
        if (waiting > 0) {
            if (signalsOn) {
                const std::size_t crossed = ListCrossings(buyBits, sellBits, waiting, s, crossingBar, verdict);
                SetListed(signals, s, waiting, crossingBar, verdict, crossed, signal_bit::kKST, line, kind);
            }
            s += waiting;
        }
        const int next = current ^ 1;
        lines[next][0] = lines[current][waiting];
        if (na > 0) KstLines(averagesAt(a), na, options.negate, lines[next] + 1, quads);
        current = next;
        waiting = na;
        a += na;
    }
    if (!signalsOn) signals.ClearRun(from, count - from, signal_bit::kKST, line, kind);
}

}  // namespace orva::indicators
