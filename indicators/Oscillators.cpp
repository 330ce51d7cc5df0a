// Range and momentum oscillators: CCI, fast stochastic, Williams' %R, momentum.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "indicators/CrossingBits.h"
#include "indicators/DoublePair.h"
#include "indicators/DoubleQuad.h"
#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/Oscillators.h"
#include "indicators/ProcessorFeatures.h"

#if defined(__GNUC__)
// The four-lane values below pass only between functions inlined into the
// ones built for AVX, so no call passes them the baseline way.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace orva::indicators {

using namespace detail;

namespace {

/// The CCI's steps two lanes to an instruction (the build's baseline).
struct CciPairs : PairLanes {
    [[gnu::always_inline]] static Lanes Abs(Lanes v) { return AbsLanes(v); }
    /// std::clamp(v, low, high) of each lane: low where v < low, else high
    /// where high < v, else v (a NaN stands).
    [[gnu::always_inline]] static Lanes Clamp(Lanes v, Lanes low, Lanes high) {
        return SmallerLanes(high, LargerLanes(low, v));
    }
    /// v where d != 0 (a NaN d too), else +0.
    [[gnu::always_inline]] static Lanes WhereNonzero(Lanes v, Lanes d) { return KeepLanes(v, Unequal(d, Splat(0.0))); }
    /// v with its sign bits flipped where flip has them.
    [[gnu::always_inline]] static Lanes Flipped(Lanes v, std::uint64_t flip) {
        return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(v) ^ LaneMask{I(flip), I(flip)});
    }
    /// The rows of two bars, {cci, typical, average, deviation} each.
    [[gnu::always_inline]] static void StoreRows(std::array<double, 4>* row, Lanes cci, Lanes t, Lanes average,
                                                 Lanes deviation) {
        StorePair(row[0].data(), FirstLanes(cci, t));
        StorePair(row[0].data() + 2, FirstLanes(average, deviation));
        StorePair(row[1].data(), SecondLanes(cci, t));
        StorePair(row[1].data() + 2, SecondLanes(average, deviation));
    }
};

#if defined(ORVA_X86_ENCODINGS)
/// The same, four lanes to an instruction, in the compiler's vector type:
/// used only within functions built for AVX (only where QuadDivisions()),
/// where each operation is one instruction.
struct CciQuads : QuadLanes {
    using Mask = QuadMask;
    [[gnu::always_inline]] static Lanes Abs(Lanes v) {
        constexpr std::int64_t kMagnitude = 0x7fffffffffffffff;
        return reinterpret_cast<Lanes>(reinterpret_cast<Mask>(v) &
                                       Mask{kMagnitude, kMagnitude, kMagnitude, kMagnitude});
    }
    [[gnu::always_inline]] static Lanes Clamp(Lanes v, Lanes low, Lanes high) {
        const Lanes raised = low > v ? low : v;
        return high < raised ? high : raised;
    }
    [[gnu::always_inline]] static Lanes WhereNonzero(Lanes v, Lanes d) {
        return reinterpret_cast<Lanes>(reinterpret_cast<Mask>(v) & (d != Splat(0.0)));
    }
    [[gnu::always_inline]] static Lanes Flipped(Lanes v, std::uint64_t flip) {
        const std::int64_t f = I(flip);
        return reinterpret_cast<Lanes>(reinterpret_cast<Mask>(v) ^ Mask{f, f, f, f});
    }
    [[gnu::always_inline]] static void StoreRows(std::array<double, 4>* row, Lanes cci, Lanes t, Lanes average,
                                                 Lanes deviation) {
        // Within each half first (cci0 t0 cci2 t2 and cci1 t1 cci3 t3), then
        // the halves put together.
        const Lanes frontEven = __builtin_shufflevector(cci, t, 0, 4, 2, 6);
        const Lanes frontOdd = __builtin_shufflevector(cci, t, 1, 5, 3, 7);
        const Lanes backEven = __builtin_shufflevector(average, deviation, 0, 4, 2, 6);
        const Lanes backOdd = __builtin_shufflevector(average, deviation, 1, 5, 3, 7);
        Store(row[0].data(), __builtin_shufflevector(frontEven, backEven, 0, 1, 4, 5));
        Store(row[1].data(), __builtin_shufflevector(frontOdd, backOdd, 0, 1, 4, 5));
        Store(row[2].data(), __builtin_shufflevector(frontEven, backEven, 2, 3, 6, 7));
        Store(row[3].data(), __builtin_shufflevector(frontOdd, backOdd, 2, 3, 6, 7));
    }
};
#endif

/// What the CCI's passes share: the typical prices of bars `from` on (bar j
/// at typical[j - from]), the rows, and the CCI of bars `start` - 1 on (bar
/// j at line[j + 1 - start]) for the signals.
struct CciRun {
    const double* typical;
    std::size_t from, start;
    std::array<double, 4>* row;
    double* line;
    std::int64_t n;
    std::uint64_t flip;  ///< the sign bit where the CCI is negated, else 0
};

/// The CCI of one bar from its window's average and mean deviation: 0 where
/// the window does not deviate, else the typical price's distance from the
/// average over 0.015 times the deviation, held within +-300.
[[gnu::always_inline]] inline double CciOf(double t, double average, double deviation, std::uint64_t flip) {
    const double quotient = std::clamp((t - average) / (0.015 * deviation), -300.0, 300.0);
    const double cci = deviation != 0.0 ? quotient : 0.0;
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(cci) ^ flip);
}

/// One bar's row as the plain scan forms it: the window from its oldest bar
/// summed, then the distances from the average summed in the same order.
void CciBar(const CciRun& r, std::size_t i) {
    const std::size_t first = U(std::max<std::int64_t>(I(i) - r.n + 1, 0));
    const double nd = static_cast<double>(r.n);
    auto t = [&r](std::size_t j) { return r.typical[j - r.from]; };
    double sum = 0.0;
    for (std::size_t j = first; j <= i; ++j) sum += t(j);
    const double average = sum / nd;
    double deviation = 0.0;
    for (std::size_t j = first; j <= i; ++j) deviation += std::fabs(average - t(j));
    deviation /= nd;
    const double cci = CciOf(t(i), average, deviation, r.flip);
    r.row[i] = {cci, t(i), average, deviation};
    r.line[i + 1 - r.start] = cci;
}

/// The rows of the kRegisters * Way::kWide bars from i on (each with a whole
/// window): each bar's sums in the plain scan's order, the bars side by side,
/// Way::kWide to an instruction.
template <class Way, std::size_t kRegisters>
[[gnu::always_inline]] inline void CciBlockOf(const CciRun& r, std::size_t i) {
    using Lanes = typename Way::Lanes;
    constexpr std::size_t kWide = Way::kWide;
    const double* window = r.typical + (i + 1 - U(r.n) - r.from);
    const Lanes divisor = Way::Splat(static_cast<double>(r.n));
    Lanes sum[kRegisters], deviation[kRegisters], average[kRegisters];
    for (std::size_t k = 0; k < kRegisters; ++k) sum[k] = Way::Splat(0.0);
    for (std::int64_t j = 0; j < r.n; ++j)
        for (std::size_t k = 0; k < kRegisters; ++k) sum[k] += Way::Load(window + j + kWide * k);
    for (std::size_t k = 0; k < kRegisters; ++k) {
        average[k] = sum[k] / divisor;
        deviation[k] = Way::Splat(0.0);
    }
    for (std::int64_t j = 0; j < r.n; ++j)
        for (std::size_t k = 0; k < kRegisters; ++k)
            deviation[k] += Way::Abs(average[k] - Way::Load(window + j + kWide * k));
    const Lanes scale = Way::Splat(0.015), low = Way::Splat(-300.0), high = Way::Splat(300.0);
    for (std::size_t k = 0; k < kRegisters; ++k) {
        const std::size_t bar = i + kWide * k;
        const Lanes d = deviation[k] / divisor;
        const Lanes t = Way::Load(r.typical + (bar - r.from));
        const Lanes quotient = Way::Clamp((t - average[k]) / (scale * d), low, high);
        const Lanes cci = Way::Flipped(Way::WhereNonzero(quotient, d), r.flip);
        Way::StoreRows(r.row + bar, cci, t, average[k], d);
        Way::Store(r.line + (bar + 1 - r.start), cci);
    }
}

/// The typical prices (high + low + close) / 3 of n bars, Way::kWide to an
/// instruction: bar k's from high[k], low[k] and close[k] into typical[k].
template <class Way>
[[gnu::always_inline]] inline void CciTypicalsOf(const double* high, const double* low, const double* close,
                                                 std::size_t n, double* typical) {
    const auto three = Way::Splat(3.0);
    std::size_t j = 0;
    for (; j + Way::kWide <= n; j += Way::kWide)
        Way::Store(typical + j, (Way::Load(high + j) + Way::Load(low + j) + Way::Load(close + j)) / three);
    for (; j < n; ++j) typical[j] = (high[j] + low[j] + close[j]) / 3.0;
}

/// The rows of bars i to end - 1 (each with a whole window, end - i at least
/// one block) in blocks, the last block ending at end (it may go over bars
/// of the block before again, which it gives the same rows).
template <class Way, std::size_t kRegisters>
[[gnu::always_inline]] inline void CciBlocksOf(const CciRun& r, std::size_t i, std::size_t end) {
    constexpr std::size_t kBars = kRegisters * Way::kWide;
    for (; i + kBars <= end; i += kBars) CciBlockOf<Way, kRegisters>(r, i);
    if (i < end) CciBlockOf<Way, kRegisters>(r, end - kBars);
}

/// The registers of lanes a block of CciPairs and of CciQuads holds (12 and
/// 24 bars): more leave the averages and deviations no room in the registers.
constexpr std::size_t kCciPairRegisters = 6, kCciQuadRegisters = 6;
/// Up to how many bars a call works bar by bar.
constexpr std::size_t kCciShortRun = 16;
constexpr std::size_t kCciPairBars = kCciPairRegisters * CciPairs::kWide;
#if defined(ORVA_X86_ENCODINGS)
constexpr std::size_t kCciQuadBars = kCciQuadRegisters * CciQuads::kWide;
#endif

[[gnu::noinline]] void CciTypicalPairs(const double* high, const double* low, const double* close, std::size_t n,
                                       double* typical) {
    CciTypicalsOf<CciPairs>(high, low, close, n, typical);
}
[[gnu::noinline]] void CciPairBlocks(const CciRun& r, std::size_t i, std::size_t end) {
    CciBlocksOf<CciPairs, kCciPairRegisters>(r, i, end);
}
#if defined(ORVA_X86_ENCODINGS)
[[gnu::target("avx"), gnu::noinline]] void CciTypicalQuads(const double* high, const double* low, const double* close,
                                                           std::size_t n, double* typical) {
    CciTypicalsOf<CciQuads>(high, low, close, n, typical);
}
[[gnu::target("avx"), gnu::noinline]] void CciQuadBlocks(const CciRun& r, std::size_t i, std::size_t end) {
    CciBlocksOf<CciQuads, kCciQuadRegisters>(r, i, end);
}
#endif

}  // namespace

void detail::CommodityChannelIndex(const IndicatorEngine& engine, const BarSource& bars, GroupSeries<4>& out,
                                   const CciOptions& options, SignalSlots& signals, bool quads) {
    const std::int64_t n = BoundPeriod(options.period);
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
#if !defined(ORVA_X86_ENCODINGS)
    quads = false;
#endif
    // The typical prices first, in a column of their own from the first bar
    // a window reaches (the bars before `start` as stored), then each bar's
    // average and mean deviation over its window and its row, then the
    // signals from the CCI of the bars worked.
    const std::size_t from = WindowStart(start, n - 1);
    const std::size_t worked = count - std::min(start, count);
    UnsetScratch<double> typicals(count - std::min(from, count));
    UnsetScratch<double> lineColumn(worked + 1);
    {
        double* t = typicals->data();
        for (std::size_t j = from; j < std::min(start, count); ++j) t[j - from] = out[j][1];
        if (worked > 0) {
            const PriceColumn high = PriceColumnOf(engine, bars, start, count, PriceOf::kHigh);
            const PriceColumn low = PriceColumnOf(engine, bars, start, count, PriceOf::kLow);
            const PriceColumn close = PriceColumnOf(engine, bars, start, count, PriceOf::kClose);
            double* into = t + (start - from);
#if defined(ORVA_X86_ENCODINGS)
            if (quads)
                CciTypicalQuads(high.At(start), low.At(start), close.At(start), worked, into);
            else
#endif
                CciTypicalPairs(high.At(start), low.At(start), close.At(start), worked, into);
        }
    }
    double* line = lineColumn->data();
    line[0] = start > 0 && start <= out.size() ? out[start - 1][0] : 0.0;
    const std::uint64_t flip = options.negate ? std::uint64_t{1} << 63 : std::uint64_t{0};
    const CciRun run{typicals->data(), from, start, out.data(), line, n, flip};
    // The bars whose window reaches back past bar 0 one at a time, then the
    // others in blocks where there are enough of them.
    std::size_t i = start;
    for (; i < count && I(i) < n - 1; ++i) CciBar(run, i);
    const auto [lineOfSlot, kind, signalsSwitch] = options.signal;
    const bool levels = options.lineType == 1;
    const double lower = levels ? options.lower : 0.0, upper = levels ? options.upper : 0.0;
    // A few bars (an append) go bar by bar, and their verdicts are handed
    // over in one pass: the passes over blocks and words of bits, met cold,
    // would cost more than the bars.
    const bool shortRun = worked <= kCciShortRun;
    const std::size_t blockBars =
#if defined(ORVA_X86_ENCODINGS)
        quads ? kCciQuadBars :
#endif
              kCciPairBars;
    if (!shortRun && i < count && count - i >= blockBars) {
#if defined(ORVA_X86_ENCODINGS)
        if (quads)
            CciQuadBlocks(run, i, count);
        else
#endif
            CciPairBlocks(run, i, count);
        i = count;
    }
    for (; i < count; ++i) CciBar(run, i);

    if (signalsSwitch <= 0) {
        signals.ClearRun(start, worked, signal_bit::kCCI, lineOfSlot, kind);
        return;
    }
    if (shortRun) {
        VerdictRun verdicts(start, count, VerdictRun::kEveryBarWritten);
        std::int32_t* verdict = verdicts.Data();
        const DoublePair low = {lower, lower}, high = {upper, upper};
        for (std::size_t k = 0; k < worked; ++k) {
            const LaneMask v =
                LevelCrossingLanes(DoublePair{line[k], line[k]}, DoublePair{line[k + 1], line[k + 1]}, low, high);
            verdict[k] = start + k > 0 ? static_cast<std::int32_t>(v[0]) : 0;
        }
        verdicts.Apply(signals, signal_bit::kCCI, lineOfSlot, kind);
        return;
    }
    // The crossings of the levels (with line type 1) or of zero, as words
    // of bits over blocks of bars (four bars to an instruction where the
    // processor has it); the few crossings are listed from the bits and only
    // those set after each block's flags are cleared. Bar 0 has no bar
    // before it, so no crossing.
    ReserveSlots(signals, count);
    SetCrossings(signals, start, count, signal_bit::kCCI, lineOfSlot, kind,
                 [&](std::size_t blockStart, std::size_t m, std::uint64_t* buyBits, std::uint64_t* sellBits) {
                     LevelCrossingBits(line + (blockStart - start), m, 1.0, lower, upper, buyBits, sellBits, quads);
                     if (blockStart == 0) {
                         buyBits[0] &= ~std::uint64_t{1};
                         sellBits[0] &= ~std::uint64_t{1};
                     }
                 });
}

void IndicatorEngine::ComputeCCI(const BarSource& bars, GroupSeries<4>& out, const CciOptions& options,
                                 SignalSlots& signals) const {
    CommodityChannelIndex(*this, bars, out, options, signals, QuadDivisions());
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
    // The %K of the bars from bar 0 to the one before the next, while the
    // simple %D's window still reaches bar 0.
    double headK = 0.0;
    if (!exponential)
        for (std::size_t b = 0; b < start && I(b) < m; ++b) headK += o[b][0];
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
            // the bars before bar 0 (as many times as the window reaches
            // before it) and the %K of every bar since bar 0, summed once
            // for all of them, however long the window.
            for (; j < n && I(from + j) <= m; ++j) {
                const std::int64_t i = I(from + j);
                const double k = kOf(j);
                double sum = 0.0;
                if (i < m) {
                    const std::int64_t before = m - 1 - i;
                    sum = (before > 0 ? static_cast<double>(before) * k : 0.0) + headK;
                } else {
                    for (std::int64_t b = i - m + 1; b < i; ++b) sum += o[U(b)][0];
                }
                sum += k;
                headK += k;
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
