// Slow stochastic, TRIX with its signal line, the Ultimate Oscillator and the
// true-range series it reads.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "indicators/SlowOscillators.h"

#include "indicators/CrossingBits.h"
#include "indicators/DoublePair.h"
#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"

#include "indicators/ProcessorFeatures.h"
#include "indicators/SingleSmoothing.h"

#if defined(ORVA_X86_ENCODINGS)
#include <immintrin.h>
#endif

namespace orva::indicators {

namespace detail {

namespace {

/// TrixBars of one way. The three averages of each bar run first; the signal
/// line follows kLag bars behind them, from the TRIX values stored, so that
/// the division each TRIX value waits for does not hold up the chains of the
/// bars after it (the chains of rounded averages are the time a bar takes).
template <bool Fused>
[[gnu::always_inline]] inline void TrixBarsOf(const double* close, std::array<double, 5>* row, double* lineT,
                                              double* lineS, std::size_t n, const TrixFactors& f, TrixAverages& at) {
    using namespace trix;
    constexpr std::size_t kLag = 8;
    double e1 = at.e1, e2 = at.e2, e3 = at.e3, signal = at.signal;
    auto signalOf = [&](std::size_t k) {
        signal = SingleStep<Fused>(f.signalWeight, lineT[k], f.signalKeep, signal);
        row[k][kSignal] = signal;
        lineS[k] = signal;
    };
    for (std::size_t k = 0; k < n; ++k) {
        const double previousE3 = e3;
        e1 = SingleStep<Fused>(f.weight, close[k], f.keep, e1);
        e2 = SingleStep<Fused>(f.weight, e1, f.keep, e2);
        e3 = SingleStep<Fused>(f.weight, e2, f.keep, e3);
        // Divided by this bar's third average, not the previous one; a zero
        // average gives 0 (taken without a branch: the quotient is then
        // dropped).
        const double change = (e3 - previousE3) / e3 * 100.0;
        const std::uint64_t kept = std::uint64_t{0} - static_cast<std::uint64_t>(e3 != 0.0);
        const double t = std::bit_cast<double>((std::bit_cast<std::uint64_t>(change) & kept) ^ f.turn);
        row[k][kTRIX] = t;
        row[k][kE1] = e1;
        row[k][kE2] = e2;
        row[k][kE3] = e3;
        lineT[k] = t;
        if (k >= kLag) signalOf(k - kLag);
    }
    for (std::size_t k = n > kLag ? n - kLag : 0; k < n; ++k) signalOf(k);
    at = {e1, e2, e3, signal};
}

#if defined(ORVA_X86_ENCODINGS)
[[gnu::target("fma")]] void TrixBarsFused(const double* close, std::array<double, 5>* row, double* lineT, double* lineS,
                                          std::size_t n, const TrixFactors& f, TrixAverages& at) {
    TrixBarsOf<true>(close, row, lineT, lineS, n, f, at);
}
#endif

/// One window's term of two bars: pressure over range, times scale, over 7;
/// 0 where the range sum is 0.
[[gnu::always_inline]] inline DoublePair UltimateTerm(DoublePair older, DoublePair newer, double scale) {
    const DoublePair range = SecondLanes(older, newer);
    return KeepLanes(FirstLanes(older, newer) / range * scale / 7.0, Unequal(range, DoublePair{0.0, 0.0}));
}

/// The oscillator of two bars.
[[gnu::always_inline]] inline DoublePair UltimatePair(const UltimateSums& a, const UltimateSums& b, bool complement) {
    const DoublePair ult = (UltimateTerm(a.shortSums, b.shortSums, 4.0) +
                            UltimateTerm(a.middleSums, b.middleSums, 2.0) + UltimateTerm(a.longSums, b.longSums, 1.0)) *
                           100.0;
    return complement ? 100.0 - ult : ult;
}

#if defined(ORVA_X86_ENCODINGS)
/// One window's term of four bars (the window's pairs of the four bars at p,
/// `step` doubles apart), as UltimateTerm gives it for two.
[[gnu::target("avx"), gnu::always_inline]] inline __m256d UltimateQuadTerm(const double* p, std::size_t step,
                                                                           double scale) {
    // (pressure, range) of bars 0 and 2, and of bars 1 and 3, then the four
    // pressures and the four ranges in bar order.
    const __m256d even = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p)), _mm_loadu_pd(p + 2 * step), 1);
    const __m256d odd =
        _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p + step)), _mm_loadu_pd(p + 3 * step), 1);
    const __m256d pressure = _mm256_unpacklo_pd(even, odd), range = _mm256_unpackhi_pd(even, odd);
    __m256d q = _mm256_div_pd(pressure, range);
    if (scale != 1.0) q = _mm256_mul_pd(q, _mm256_set1_pd(scale));  // a product by 1 changes no value
    q = _mm256_div_pd(q, _mm256_set1_pd(7.0));
    return _mm256_and_pd(q, _mm256_cmp_pd(range, _mm256_setzero_pd(), _CMP_NEQ_UQ));
}

/// The oscillator of the bars of whole fours among the n; returns how many.
[[gnu::target("avx")]] std::size_t UltimateQuads(const UltimateSums* sums, std::size_t n, bool complement,
                                                 double* values) {
    static_assert(sizeof(UltimateSums) == 6 * sizeof(double));
    const __m256d hundred = _mm256_set1_pd(100.0);
    std::size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const double* p = reinterpret_cast<const double*>(sums + k);
        const __m256d shortTerm = UltimateQuadTerm(p, 6, 4.0);
        const __m256d middleTerm = UltimateQuadTerm(p + 2, 6, 2.0);
        const __m256d longTerm = UltimateQuadTerm(p + 4, 6, 1.0);
        __m256d ult = _mm256_mul_pd(_mm256_add_pd(_mm256_add_pd(shortTerm, middleTerm), longTerm), hundred);
        if (complement) ult = _mm256_sub_pd(hundred, ult);
        _mm256_storeu_pd(values + k, ult);
    }
    return k;
}
#endif

}  // namespace

void TrixBars(const double* close, std::array<double, 5>* row, double* lineT, double* lineS, std::size_t n,
              const TrixFactors& factors, TrixAverages& at, bool fused) {
#if defined(ORVA_X86_ENCODINGS)
    if (fused) return TrixBarsFused(close, row, lineT, lineS, n, factors, at);
#else
    (void)fused;
#endif
    TrixBarsOf<false>(close, row, lineT, lineS, n, factors, at);
}

void UltimateValues(const UltimateSums* sums, std::size_t n, bool complement, double* values, bool quads) {
    std::size_t k = 0;
#if defined(ORVA_X86_ENCODINGS)
    if (quads) k = UltimateQuads(sums, n, complement, values);
#else
    (void)quads;
#endif
    for (; k + 1 < n; k += 2) StorePair(values + k, UltimatePair(sums[k], sums[k + 1], complement));
    if (k < n) values[k] = UltimatePair(sums[k], sums[k], complement)[0];
}

}  // namespace detail

using namespace detail;

void IndicatorEngine::ComputeSlowStochastic(const BarSource& bars, GroupSeries<4>& out,
                                            const SlowStochasticOptions& options, SignalSlots& signals) const {
    const std::int64_t n = BoundPeriod(options.period);
    const std::int64_t k = BoundPeriod(options.kSmoothing);
    const std::int64_t d = BoundPeriod(options.dPeriod);
    const bool exponential = options.calculation == 0;
    const double upper = options.upper, lower = options.lower;
    const bool complement = options.complement;
    const auto [line, kind, signalsSwitch] = options.signal;
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    using namespace slow_stochastic;
    const PriceColumn highs = PriceColumnOf(*this, bars, WindowStart(start, n - 1), count, PriceOf::kHigh);
    const PriceColumn lows = PriceColumnOf(*this, bars, WindowStart(start, n - 1), count, PriceOf::kLow);
    const PriceColumn closes = PriceColumnOf(*this, bars, start, count, PriceOf::kClose);
    const bool signalsOn = signalsSwitch > 0;
    auto* row = out.data();
    double prevK = start > 0 && start < count ? row[start - 1][kK] : 0.0;
    double prevD = start > 0 && start < count ? row[start - 1][kD] : 0.0;
    const double kd = static_cast<double>(k), dd = static_cast<double>(d);
    // In the simple form, the numerators and denominators and the %K of the
    // bars from bar 0 on, while the windows still reach bar 0.
    DoublePair headSums = {0.0, 0.0};
    double headK = 0.0;
    if (!exponential) {
        for (std::size_t j = 0; j < start && I(j) < k; ++j) headSums += LoadPair(&row[j][kNumerator]);
        for (std::size_t j = 0; j < start && I(j) < d; ++j) headK += row[j][kK];
    }
    auto high = [&](std::int64_t j) { return highs[U(j)]; };
    auto low = [&](std::int64_t j) { return lows[U(j)]; };
    // The bars go in stretches: the window extremes come a block of bars at
    // a time (for periods up to 64 from runs of bars built side by side),
    // then each bar's numerator and denominator, %K and %D are worked in one
    // loop over the block; at the end of the stretch the verdicts of its
    // crossings are handed to the slots while its rows are at hand. In the
    // exponential form %K and %D are each divided on its own chain, in the
    // simple form %D is, and that is the time a bar takes; the rest of the
    // bar's work fits in the time the chains leave. A crossing of the lines
    // is only noted in the loop; whether it signals (where the lines meet
    // against the levels, a division) is decided after it.
    const std::size_t stretch = std::max<std::size_t>(1024, 8 * U(n));
    // The bars of a stretch where the lines cross, then those whose crossing
    // signals with their verdicts: one more slot than bars, as each bar is
    // written before it is known whether it keeps its place.
    const std::size_t room = std::min(stretch, count - std::min(start, count)) + 1;
    UnsetScratch<std::size_t> crossings(room), signalling(room);
    UnsetScratch<std::int32_t> verdicts(room);
    std::size_t* crossing = crossings->data();
    std::size_t* signalBar = signalling->data();
    std::int32_t* verdict = verdicts->data();
    std::size_t crossed = 0;
    const double keepK = kd - 1.0, keepD = dd - 1.0;
    auto scan = [&](std::size_t from, std::size_t to, auto exponentialForm) {
        // The bars of a block of window extremes, the lines of the bar before
        // held in registers while the block runs (carried through memory,
        // they would lengthen the chains).
        auto block = [&](std::int64_t at, std::size_t length, const double* highests, const double* lowests) {
            double beforeK = prevK, beforeD = prevD;
            std::size_t noted = crossed;
            // The settings as locals too, so that no store of the loop can be
            // taken to change them.
            const double kSmoothing = kd, dSmoothing = dd, keptK = keepK, keptD = keepD;
            const std::int64_t kBars = k, dBars = d;
            const bool complemented = complement, noting = signalsOn;
            for (std::size_t b = 0; b < length; ++b) {
                const std::int64_t ii = at + I(b);
                const double highest = highests[b], lowest = lowests[b];
                const std::size_t i = U(ii);
                const bool spread = highest != lowest;
                const double numerator = spread ? closes[i] - lowest : 0.0;
                const double denominator = spread ? highest - lowest : 0.0;
                double pK, pD;
                if constexpr (decltype(exponentialForm)::value) {
                    // A zero denominator divides by 1.
                    double raw = numerator / (denominator == 0.0 ? 1.0 : denominator) * 100.0;
                    if (complemented) raw = 100.0 - raw;
                    pK = kBars < 2 ? raw : (keptK * beforeK + raw) / kSmoothing;  // 0 before bar 0
                    const double previousD = i == 0 ? pK : beforeD;
                    pD = dBars < 2 ? pK : (keptD * previousD + pK) / dSmoothing;
                } else {
                    // The numerators and denominators of the window summed side by
                    // side, from its oldest bar on; bars before bar 0 count this
                    // bar's own.
                    static_assert(kDenominator == kNumerator + 1);
                    // A window that reaches bar 0 takes the sums since bar 0
                    // kept as the bars go, however long the window.
                    const DoublePair own = {numerator, denominator};
                    DoublePair sums = {0.0, 0.0};
                    if (ii < k) {
                        const double before = static_cast<double>(k - 1 - ii);
                        sums = (before > 0.0 ? own * before : DoublePair{0.0, 0.0}) + headSums;
                        headSums += own;
                    } else {
                        for (std::int64_t j = ii - k + 1; j < ii; ++j) sums += LoadPair(&row[U(j)][kNumerator]);
                    }
                    sums += own;
                    const double num = sums[0], den = sums[1];
                    pK = num / (den == 0.0 ? 1.0 : den) * 100.0;
                    if (complement) pK = 100.0 - pK;
                    if (ii < d) {
                        const std::int64_t before = d - 1 - ii;
                        const double sum = (before > 0 ? static_cast<double>(before) * pK : 0.0) + headK;
                        headK += pK;
                        pD = (sum + pK) / dd;
                    } else if (ii == d) {
                        double sum = 0.0;
                        for (std::int64_t j = 1; j < ii; ++j) sum += row[U(j)][kK];
                        pD = (sum + pK) / dd;
                    } else {
                        pD = (dd * beforeD - row[U(ii - d)][kK] + pK) / dd;
                    }
                }
                row[i] = {pK, pD, numerator, denominator};
                // Either line at or above the other the bar before and below
                // it now, both ways side by side.
                const LaneMask was = NotBelow(DoublePair{beforeD, beforeK}, DoublePair{beforeK, beforeD});
                const LaneMask now = Below(DoublePair{pD, pK}, DoublePair{pK, pD});
                const bool crosses = LaneBits(was & now) != 0;
                crossing[noted] = i;
                noted += crosses & noting & (i > 0);
                beforeK = pK;
                beforeD = pD;
            }
            crossed = noted;
            prevK = beforeK;
            prevD = beforeD;
        };
        if (n <= kShortWindowReach) {
            // Windows of up to 64 bars: their extremes a block at a time,
            // from runs of bars built side by side.
            const std::int64_t first = std::max<std::int64_t>(I(from) - n + 1, 0);
            ScanShortHighLows(highs.At(U(first)), lows.At(U(first)), first, I(from), I(to), std::array{n},
                              [&](std::int64_t at, std::size_t length, const double* const* highest,
                                  const double* const* lowest) { block(at, length, highest[0], lowest[0]); });
        } else {
            ScanHighLowBlocks(I(from), I(to), n, high, low, block);
        }
    };
    // Room for every bar's slot at once (the stretches then add bars without
    // moving the slots).
    if (signalsOn) ReserveSlots(signals, count);
    for (std::size_t from = start; from < count; from += stretch) {
        const std::size_t to = std::min(count, from + stretch);
        crossed = 0;
        if (exponential)
            scan(from, to, std::true_type{});
        else
            scan(from, to, std::false_type{});
        if (!signalsOn) continue;
        std::size_t signalled = 0;
        for (std::size_t c = 0; c < crossed; ++c) {
            const std::size_t i = crossing[c];
            const double pK = row[i][kK], pD = row[i][kD], beforeK = row[i - 1][kK], beforeD = row[i - 1][kD];
            const bool up = (beforeD >= beforeK) & (pK > pD);
            // The height at which the two segments from bar i - 1 to bar i
            // meet; the denominator is never 0 on a crossing. Crossings come
            // every few bars in no pattern: the verdict is taken without a
            // branch.
            const double level = pD + (pK - pD) * (beforeD - pD) / ((pK - pD) - (beforeK - beforeD));
            signalBar[signalled] = i;
            verdict[signalled] = VerdictOf(up & (level < lower), !up & (level > upper));
            signalled += verdict[signalled] != kNone;
        }
        SetListed(signals, from, to - from, signalBar, verdict, signalled, signal_bit::kSlowStochastic, line, kind);
    }
    if (!signalsOn)
        signals.ClearRun(start, count - std::min(start, count), signal_bit::kSlowStochastic, line, kind);
}

void IndicatorEngine::ComputeTRIX(const BarSource& bars, GroupSeries<5>& out, const TrixOptions& options,
                                  SignalSlots& signals) const {
    const auto periodIn = options.period;
    const auto signalPeriodIn = options.signalPeriod;
    const auto style = options.style;
    const auto negate = options.negate;
    const auto line = options.signal.line;
    const auto kind = options.signal.kind;
    const auto signalsSwitch = options.signal.signalsSwitch;
    const float a = FloatFactor(BoundPeriod(periodIn));
    const float s = FloatFactor(BoundPeriod(signalPeriodIn));
    const double keepA = static_cast<double>(1.0f - a);
    const double keepS = static_cast<double>(1.0f - s);
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    if (count == 0) return;
    using namespace trix;
    const PriceColumn closes = PriceColumnOf(*this, bars, std::max<std::size_t>(start, 1) - 1, count, PriceOf::kClose);
    const double close0 = CloseOf(bars, 0);
    out[0][kE1] = out[0][kE2] = out[0][kE3] = close0;
    if (start == 0) {
        out[0][kTRIX] = 0.0;
        out[0][kSignal] = 0.0;
    }
    if (signals.empty()) signals.resize(1);
    const std::size_t first = std::max<std::size_t>(start, 1);
    std::size_t i = first;
    if (i >= count) return;
    // The bars go in blocks: the averages and lines of each bar of the block
    // first, then, where signals are on, the block's crossings, four bars at a
    // time into words of bits, handed to the slots while they are at hand.
    const auto& last = out[i - 1];
    TrixAverages at = {last[kE1], last[kE2], last[kE3], last[kSignal]};
    const bool signalsOn = signalsSwitch > 0;
    // TRIX with its sign turned: the sign bit flipped (as negation does).
    const TrixFactors factors = {.weight = static_cast<double>(a),
                                 .keep = keepA,
                                 .signalWeight = static_cast<double>(s),
                                 .signalKeep = keepS,
                                 .turn = negate ? std::uint64_t{1} << 63 : 0};
    const bool fused = FusedMultiplyAdd();
    const double* close = closes.At(i);
    auto* row = out.data() + i;
    constexpr std::size_t kBlock = 256;
    // The lines of the block, after those of the bar before it.
    double lineT[kBlock + 1], lineS[kBlock + 1];
    lineT[0] = last[kTRIX];
    lineS[0] = last[kSignal];
    std::uint64_t buyBits[kBlock / 64], sellBits[kBlock / 64];
    const bool quads = QuadDivisions();
    std::size_t crossingBar[kBlock];
    std::int32_t verdict[kBlock];
    // Room for every bar's slot at once (the blocks then add bars without
    // moving the slots).
    if (signalsOn) ReserveSlots(signals, count);
    while (i < count) {
        const std::size_t n = std::min(kBlock, count - i);
        TrixBars(close, row, lineT + 1, lineS + 1, n, factors, at, fused);
        close += n;
        row += n;
        if (signalsOn) {
            LineCrossingBits(lineT, lineS, n, {.filter = style != 0 ? LineFilter::kAny : LineFilter::kLineBeyondZero},
                             buyBits, sellBits, quads);
            // The crossings, rare and in no pattern, listed from the bits;
            // only those are set after the block's flags are cleared.
            const std::size_t crossed = ListCrossings(buyBits, sellBits, n, i, crossingBar, verdict);
            SetListed(signals, i, n, crossingBar, verdict, crossed, signal_bit::kTRIX, line, kind);
        }
        lineT[0] = lineT[n];
        lineS[0] = lineS[n];
        i += n;
    }
    if (!signalsOn) signals.ClearRun(first, count - first, signal_bit::kTRIX, line, kind);
}

void IndicatorEngine::ComputeTrueRange(const BarSource& bars, Series& out) const {
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    const PriceCache prices(*this, bars, start == 0 ? 0 : start - 1, count);
    for (std::size_t i = start; i < count; ++i) {
        const double high = prices.High(i), low = prices.Low(i);
        const double pc = i == 0 ? prices.Close(0) : prices.Close(i - 1);
        out[i] = TrueRangeOf(high, low, pc);
    }
}

void IndicatorEngine::ComputeUltimateOscillator(const BarSource& bars, Series& out, const UltimateOptions& options,
                                                SignalSlots& signals, Series& trueRange) const {
    const auto period1 = options.period1;
    const auto period2 = options.period2;
    const auto period3 = options.period3;
    const auto upper = options.upper;
    const auto lower = options.lower;
    const auto complement = options.complement;
    const auto line = options.signal.line;
    const auto kind = options.signal.kind;
    const auto signalsSwitch = options.signal.signalsSwitch;
    std::array<std::int64_t, 3> p = {BoundPeriod(period1), BoundPeriod(period2), BoundPeriod(period3)};
    std::sort(p.begin(), p.end());
    const std::int64_t shortP = p[0], middleP = p[1], longP = p[2];
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    // The buying pressure and true range of each bar the windows reach, side
    // by side, worked once per bar a stretch of bars at a time (with the bars
    // the windows of its first bar reach back to), so that they are still in
    // the cache when the windows sum them; the true ranges not yet stored (as
    // ComputeTrueRange stores them) are stored on the way.
    const std::size_t rangesKept = StartIndex(trueRange.size(), count);
    GrowUnset(trueRange, count);
    const std::size_t first = WindowStart(start, longP);
    const std::size_t firstRead = std::min(first, rangesKept);
    const PriceCache prices(*this, bars, firstRead == 0 ? 0 : firstRead - 1, count);
    double* tr = trueRange.data();
    auto pressureRangeOf = [&prices, tr, rangesKept](std::size_t j) {
        const double close = prices.Close(j), low = prices.Low(j);
        const double previousClose = j == 0 ? close : prices.Close(j - 1);
        const double range = j < rangesKept ? tr[j] : TrueRangeOf(prices.High(j), low, previousClose);
        tr[j] = range;
        return DoublePair{close - std::min(low, previousClose), range};
    };
    for (std::size_t j = firstRead; j < first; ++j) pressureRangeOf(j);  // true ranges before the windows
    // Room for a stretch and the bars before it that the windows reach: the
    // reach is moved to the front for each new stretch, at most a quarter
    // of a bar per bar.
    const std::size_t stretch = std::max<std::size_t>(512, 4 * U(longP));
    UnsetScratch<DoublePair> held(std::min(count - std::min(first, count), stretch + U(longP)));
    DoublePair* both = held->data();
    std::size_t heldFrom = first, heldTo = first;  // bars heldFrom to heldTo - 1 are at both[0]...
    // Makes sure bars to `end` - 1 are held, with the bars from `reach` on.
    auto hold = [&](std::size_t reach, std::size_t end) {
        if (end <= heldTo) return;
        if (heldTo - heldFrom + (end - heldTo) > held->size()) {
            const std::size_t from = std::max(reach, heldFrom);
            if (from > heldFrom) std::copy(both + (from - heldFrom), both + (heldTo - heldFrom), both);
            heldFrom = from;
        }
        const std::size_t to = std::min(count, heldFrom + held->size());
        for (std::size_t j = heldTo; j < to; ++j) both[j - heldFrom] = pressureRangeOf(j);
        heldTo = to;
    };
    auto pressureAt = [both, &heldFrom](std::int64_t j) { return both[U(j) - heldFrom][0]; };
    auto rangeAt = [both, &heldFrom](std::int64_t j) { return both[U(j) - heldFrom][1]; };
    WindowSum bpSumS(pressureAt), bpSumM(pressureAt), bpSumL(pressureAt);
    WindowSum trSumS(rangeAt), trSumM(rangeAt), trSumL(rangeAt);
    // The six sums' states are copied into the loop and put back after it.
    auto bpL = bpSumL.Save(), trL = trSumL.Save(), bpM = bpSumM.Save(), trM = trSumM.Save();
    auto bpS = bpSumS.Save(), trS = trSumS.Save();
    const bool signalsOn = signalsSwitch > 0;
    double* o = out.data();
    double previous = start > 0 ? o[start - 1] : 0.0;
    // The bars go in blocks: first the six sums of each bar of the block (a
    // window's pressure and range sums side by side), then its oscillator
    // values (four bars a division where the processor has it, else two),
    // then their verdicts, handed to the slots while they are at hand.
    constexpr std::size_t kBlock = 128;
    UltimateSums sums[kBlock];
    // The bars of the block where the oscillator crosses a level and their
    // verdicts (one more than the bars: each bar writes before knowing
    // whether it keeps its place); the slots of the bars between are only
    // cleared.
    std::size_t crossing[kBlock + 1];
    std::int32_t verdict[kBlock + 1];
    // Room for every bar's slot at once (the blocks then add bars without
    // moving the slots).
    if (signalsOn) ReserveSlots(signals, count);
    const bool quads = QuadDivisions();
    const DoublePair lowerLevel = {lower, lower}, upperLevel = {upper, upper};
    for (std::size_t blockStart = start; blockStart < count; blockStart += kBlock) {
        const std::size_t blockEnd = std::min(count, blockStart + kBlock);
        hold(WindowStart(blockStart, longP), blockEnd);
        UltimateSums* kept = sums;
        for (std::size_t i = blockStart; i < blockEnd;) {
            const std::int64_t ii = I(i);
            // Once every window is whole, the six sums move on by one bar each
            // for as long as none is due for its periodic rescan, each
            // window's pair of sums in one step, until a sum would be summed
            // again (it shrank, or is not finite), which the general step
            // below then does.
            const std::int64_t steady = std::min({bpSumL.Steady(bpL, ii, longP), trSumL.Steady(trL, ii, longP),
                                                  bpSumM.Steady(bpM, ii, middleP), trSumM.Steady(trM, ii, middleP),
                                                  bpSumS.Steady(bpS, ii, shortP), trSumS.Steady(trS, ii, shortP),
                                                  I(blockEnd - i)});
            if (steady > 0) {
                DoublePair sumS{bpS.sum, trS.sum}, sumM{bpM.sum, trM.sum}, sumL{bpL.sum, trL.sum};
                DoublePair largestS{bpS.largest, trS.largest}, largestM{bpM.largest, trM.largest},
                    largestL{bpL.largest, trL.largest};
                const DoublePair* entering = both + (i - heldFrom);
                const DoublePair* const stop = entering + steady;
                for (; entering != stop; ++entering) {
                    const DoublePair nextS = sumS + *entering - entering[-shortP];
                    const DoublePair nextM = sumM + *entering - entering[-middleP];
                    const DoublePair nextL = sumL + *entering - entering[-longP];
                    const DoublePair sizeS = AbsLanes(nextS), sizeM = AbsLanes(nextM), sizeL = AbsLanes(nextL);
                    // Shrunk below a sixteenth of its largest (a NaN fails this
                    // too), or infinite: the total of the sizes is then infinite
                    // (it may also overflow from finite sums: the general step
                    // then finds that they move on after all).
                    constexpr DoublePair kLargest = {std::numeric_limits<double>::max(),
                                                     std::numeric_limits<double>::max()};
                    const LaneMask kept16 = NotBelow(sizeS * 16.0, largestS) & NotBelow(sizeM * 16.0, largestM) &
                                            NotBelow(sizeL * 16.0, largestL) & NotAbove(sizeS + sizeM + sizeL, kLargest);
                    if (!BothLanes(kept16)) break;
                    largestS = LargerLanes(sizeS, largestS);
                    largestM = LargerLanes(sizeM, largestM);
                    largestL = LargerLanes(sizeL, largestL);
                    sumS = nextS;
                    sumM = nextM;
                    sumL = nextL;
                    *kept++ = {sumS, sumM, sumL};
                }
                const std::int64_t moved = steady - (stop - entering);
                bpS.MovedOn(moved, sumS[0], largestS[0]);
                trS.MovedOn(moved, sumS[1], largestS[1]);
                bpM.MovedOn(moved, sumM[0], largestM[0]);
                trM.MovedOn(moved, sumM[1], largestM[1]);
                bpL.MovedOn(moved, sumL[0], largestL[0]);
                trL.MovedOn(moved, sumL[1], largestL[1]);
                i += U(moved);
                if (moved == steady) continue;
            }
            const std::int64_t at = I(i);  // where the steady stretch stopped
            auto from = [at](std::int64_t period) { return std::max<std::int64_t>(at - period + 1, 0); };
            const double bpLong = bpSumL.Step(bpL, from(longP), at), trLong = trSumL.Step(trL, from(longP), at);
            const double bpMiddle = bpSumM.Step(bpM, from(middleP), at), trMiddle = trSumM.Step(trM, from(middleP), at);
            const double bpShort = bpSumS.Step(bpS, from(shortP), at), trShort = trSumS.Step(trS, from(shortP), at);
            *kept++ = {DoublePair{bpShort, trShort}, DoublePair{bpMiddle, trMiddle}, DoublePair{bpLong, trLong}};
            ++i;
        }
        UltimateValues(sums, blockEnd - blockStart, complement, o + blockStart, quads);
        if (signalsOn) {
            std::size_t crossed = 0;
            for (std::size_t i = blockStart; i < blockEnd; i += 2) {
                const bool pair = i + 1 < blockEnd;  // an odd last bar is worked with a copy of itself
                const DoublePair now = {o[i], o[pair ? i + 1 : i]};
                const LaneMask v = LevelCrossingLanes(DoublePair{previous, now[0]}, now, lowerLevel, upperLevel);
                crossing[crossed] = i;
                verdict[crossed] = static_cast<std::int32_t>(v[0]);
                crossed += (v[0] != 0) & (i > 0);
                crossing[crossed] = i + 1;
                verdict[crossed] = static_cast<std::int32_t>(v[1]);
                crossed += (v[1] != 0) & pair;
                previous = now[1];
            }
            SetListed(signals, blockStart, blockEnd - blockStart, crossing, verdict, crossed,
                      signal_bit::kUltimateOscillator, line, kind);
        }
    }
    bpSumL.Restore(bpL);
    trSumL.Restore(trL);
    bpSumM.Restore(bpM);
    trSumM.Restore(trM);
    bpSumS.Restore(bpS);
    trSumS.Restore(trS);
    if (!signalsOn)
        signals.ClearRun(start, count - std::min(start, count), signal_bit::kUltimateOscillator, line, kind);
}

}  // namespace orva::indicators
