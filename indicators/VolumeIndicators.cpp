// Accumulation and volume indicators: Williams' A/D, Chaikin Money Flow, Money
// Flow Index, On Balance Volume and the price volume oscillator. The volume of
// bar i is read from the record of bar i + 1 (0 for the last bar).
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <vector>

#include "indicators/CrossingBits.h"
#include "indicators/DoublePair.h"
#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/ProcessorFeatures.h"
#include "indicators/WindowSums.h"

#if defined(ORVA_X86_ENCODINGS)
#include <immintrin.h>
#endif

namespace orva::indicators {

using namespace detail;

namespace {

/// Whether every sum and difference of up to `terms` of the n values at v is
/// exact in double precision: the values are whole multiples of one power
/// of two 2^-e and `terms` times each stays below 2^(52 - e), so that every
/// such sum is a whole multiple of 2^-e below 2^(52 - e), which a double
/// holds exactly. Such sums then come out the same to the bit in whatever
/// order they are taken. e is chosen from `largest`, a bound of the values'
/// magnitudes known beforehand (one too small fails the test, one too large
/// only leaves fewer bits to spare); NaNs and infinities fail it. Prices of a
/// few decimals and lines that add up their differences pass.
bool SumsAreExact(const double* v, std::size_t n, std::int64_t terms, double largest) {
    if (!(largest <= std::numeric_limits<double>::max())) return false;
    int k = 0;
    std::frexp(largest, &k);                                                 // largest < 2^k
    const int termBits = std::bit_width(static_cast<std::uint64_t>(terms));  // terms < 2^termBits
    const int e = std::min(52 - k - termBits, 1000);
    if (e < 0) return false;
    // Each value times 2^e (exact: it neither overflows nor underflows where
    // it passes) must be a whole number below 2^(52 - termBits): adding and
    // taking away 1.5 x 2^52 rounds away the fraction of any number below 2^51.
    const double scale = std::ldexp(1.0, e), top = std::ldexp(1.0, 52 - termBits);
    const DoublePair by = {scale, scale}, round = {0x1.8p52, 0x1.8p52}, limit = {top, top};
    auto passes = [&](DoublePair pair) {
        const DoublePair x = pair * by;
        return Equal((x + round) - round, x) & Below(AbsLanes(x), limit);
    };
    if (n == 0) return true;
    // Whole pairs, then an odd last value with a copy of itself.
    LaneMask all = passes(DoublePair{v[n - 1], v[n - 1]});
    for (std::size_t p = 0; p + 2 <= n; p += 2) all &= passes(LoadPair(v + p));
    return BothLanes(all);
}

/// The means of the windows of `period` lines before each of n bars whose
/// every window sum is exact (SumsAreExact of the lines and period + 8
/// terms): line[k] is the line of bar k (k from -period on; three spare
/// values after the last bar), sum the sum of bar 0's window. Each sum moves
/// on from one a few bars before by the values that entered less those that
/// left, the same to the bit as summed afresh, two bars' sums side by side.
/// Writes bar k's {line, mean} to bar[k] and its mean to mean[k]; returns
/// how many bars it did (all but an odd last one).
std::size_t ExactMeanPairs(const double* line, std::size_t n, std::int64_t period, double sum,
                           std::array<double, 2>* bar, double* mean) {
    const std::ptrdiff_t p = period;
    const DoublePair divisor = {static_cast<double>(period), static_cast<double>(period)};
    DoublePair sums = {sum, sum + (line[0] - line[-p])};
    std::size_t k = 0;
    for (; k + 2 <= n; k += 2) {
        const DoublePair average = sums / divisor, lines = LoadPair(line + k);
        StorePair(bar[k].data(), FirstLanes(lines, average));
        StorePair(bar[k + 1].data(), SecondLanes(lines, average));
        StorePair(mean + k, average);
        const DoublePair entered = LoadPair(line + k) - LoadPair(line + k - p);
        const DoublePair next = LoadPair(line + k + 1) - LoadPair(line + k + 1 - p);
        sums += entered + next;
    }
    return k;
}

#if defined(ORVA_X86_ENCODINGS)
/// ExactMeanPairs four bars to an instruction (all but the last n % 4 bars).
[[gnu::target("avx")]] std::size_t ExactMeanQuads(const double* line, std::size_t n, std::int64_t period,
                                                  double sum, std::array<double, 2>* bar, double* mean) {
    const std::ptrdiff_t p = period;
    const __m256d divisor = _mm256_set1_pd(static_cast<double>(period));
    const double s1 = sum + (line[0] - line[-p]), s2 = s1 + (line[1] - line[1 - p]);
    const double s3 = s2 + (line[2] - line[2 - p]);
    __m256d sums = _mm256_setr_pd(sum, s1, s2, s3);
    std::size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m256d average = _mm256_div_pd(sums, divisor), lines = _mm256_loadu_pd(line + k);
        const __m256d low = _mm256_unpacklo_pd(lines, average), high = _mm256_unpackhi_pd(lines, average);
        _mm256_storeu_pd(bar[k].data(), _mm256_permute2f128_pd(low, high, 0x20));
        _mm256_storeu_pd(bar[k + 2].data(), _mm256_permute2f128_pd(low, high, 0x31));
        _mm256_storeu_pd(mean + k, average);
        // Each lane moves on by the changes of its next four bars (the
        // changes of bars k + 1 + m to k + 4 + m in the lanes of changes[m]).
        __m256d changes[4];
        for (std::size_t m = 0; m < 4; ++m)
            changes[m] = _mm256_sub_pd(_mm256_loadu_pd(line + k + m), _mm256_loadu_pd(line + k + m - p));
        sums = _mm256_add_pd(sums, _mm256_add_pd(_mm256_add_pd(changes[0], changes[1]),
                                                 _mm256_add_pd(changes[2], changes[3])));
    }
    return k;
}
#endif

}  // namespace

void IndicatorEngine::ComputeWilliamsAD(const BarSource& bars, GroupSeries<2>& out, int periodIn, int line,
                                        int kind, SignalSlots& signals, int signalsSwitch) const {
    const std::int64_t period = BoundPeriod(periodIn);
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    if (start >= count) return;
    // The line of every bar the windows of this call reach, in a column with
    // the bar before the first ahead of it (0, never read, where there is
    // none) and three spare 0s after the last.
    const std::size_t first = WindowStart(start, period);
    UnsetScratch<double> lineColumn(count - first + 4);
    double* const lines = lineColumn->data();
    auto lineAt = [lines, first](std::size_t j) { return lines + (j + 1 - first); };  // bar j's, j >= first - 1
    *lineAt(first - 1) = 0.0;
    std::fill_n(lineAt(count), 3, 0.0);
    // A bound of the lines' magnitudes: the largest of those stored, and the
    // sum of the new steps' magnitudes above it.
    double largest = 0.0;
    for (std::size_t j = first; j < start; ++j) {
        *lineAt(j) = out[j][0];
        largest = std::max(largest, std::fabs(out[j][0]));
    }
    {
        const PriceColumn closes = PriceColumnOf(*this, bars, start == 0 ? 0 : start - 1, count, PriceOf::kClose);
        const PriceColumn lows = PriceColumnOf(*this, bars, start, count, PriceOf::kLow);
        const PriceColumn highs = PriceColumnOf(*this, bars, start, count, PriceOf::kHigh);
        std::size_t i = start;
        if (i == 0) *lineAt(i++) = 0.0;
        // The line's total is carried in a register and each bar adds one
        // step to it: close - low on a rise, close - high on a fall (the
        // same as taking away high - close), +0 otherwise (the total is never
        // -0, so adding +0 keeps it to the bit). The steps are chosen two
        // bars at a time by masks, not a branch (a rise or a fall is a coin
        // toss to the branch predictor), away from the total, whose chain is
        // one addition a bar.
        double total = *lineAt(i - 1);
        DoublePair steps = {0.0, 0.0};
        auto add = [&](std::size_t j, double step) {
            total += step;
            *lineAt(j) = total;
        };
        for (; i + 2 <= count; i += 2) {
            const DoublePair close = LoadPair(closes.At(i)), pc = LoadPair(closes.At(i - 1));
            const DoublePair step = ChooseLanes(Below(pc, close), close - LoadPair(lows.At(i)),
                                                KeepLanes(close - LoadPair(highs.At(i)), Below(close, pc)));
            add(i, step[0]);
            add(i + 1, step[1]);
            steps += AbsLanes(step);
        }
        if (i < count) {
            const double close = closes[i], pc = closes[i - 1];
            const double step = close > pc ? close - lows[i] : close < pc ? close - highs[i] : 0.0;
            add(i, step);
            steps[0] += std::fabs(step);
        }
        // With a margin for the rounding of the steps' sums.
        largest += (steps[0] + steps[1]) * (1.0 + 0x1p-20);
    }
    // Each bar's average in a column too, with the bar before the first
    // ahead of it (0, never read, where there is none).
    UnsetScratch<double> averageColumn(count - start + 1);
    double* const averages = averageColumn->data();
    auto averageAt = [averages, start](std::size_t j) { return averages + (j + 1 - start); };  // j >= start - 1
    *averageAt(start - 1) = start > 0 ? out[start - 1][1] : 0.0;
    // Each bar's line and average go to the output together.
    auto store = [&](std::size_t i, double average) {
        out[i] = {*lineAt(i), average};
        *averageAt(i) = average;
    };
    // The plain sum of the period values before bar i (fewer near the start).
    auto windowSum = [&](std::size_t i) {
        double sum = 0.0;
        for (std::size_t j = U(std::max<std::int64_t>(I(i) - period, 0)); j < i; ++j) sum += *lineAt(j);
        return sum;
    };
    // The mean of the period values before bar i; none before bar 0 gives 0.
    auto single = [&](std::size_t i) {
        const std::int64_t values = std::min<std::int64_t>(I(i), period);
        store(i, values > 0 ? windowSum(i) / static_cast<double>(values) : 0.0);
    };
    std::size_t i = start;
    for (; i < count && I(i) < period; ++i) single(i);
    constexpr std::size_t kRunning = 64;
    if (i + kRunning <= count && SumsAreExact(lineAt(i - U(period)), count - (i - U(period)), period + 8, largest)) {
        // Every window sum is exact (see SumsAreExact): they move on with the
        // window, four bars to an instruction where the processor has it.
        const std::size_t n = count - i;
        std::size_t done = 0;
#if defined(ORVA_X86_ENCODINGS)
        if (QuadDivisions()) done = ExactMeanQuads(lineAt(i), n, period, windowSum(i), &out[i], averageAt(i));
#endif
        if (done == 0) done = ExactMeanPairs(lineAt(i), n, period, windowSum(i), &out[i], averageAt(i));
        i += done;
    }
    const DoublePair divisor = {static_cast<double>(period), static_cast<double>(period)};
    // Otherwise bars with a whole window eight at a time, two to a register,
    // each sum in its own order.
    constexpr std::size_t kLanes = 8;
    for (; i + kLanes <= count; i += kLanes) {
        DoublePair sum[kLanes / 2] = {};
        for (const double *at = lineAt(i - U(period)), *end = lineAt(i); at < end; ++at)
            for (std::size_t r = 0; r < kLanes / 2; ++r) sum[r] += LoadPair(at + 2 * r);
        for (std::size_t r = 0; r < kLanes / 2; ++r) {
            const DoublePair average = sum[r] / divisor;
            store(i + 2 * r, average[0]);
            store(i + 2 * r + 1, average[1]);
        }
    }
    for (; i < count; ++i) single(i);

    // The crossings of the line and its average, four bars to an instruction
    // where the processor has it. Bar 0, whose line and average are 0, with
    // the zeros put before it, never crosses.
    if (signalsSwitch <= 0) {
        signals.ClearRun(start, count - start, signal_bit::kWilliamsAD, line, kind);
        return;
    }
    const bool quads = QuadDivisions();
    SetCrossings(signals, start, count, signal_bit::kWilliamsAD, line, kind,
                 [&](std::size_t from, std::size_t m, std::uint64_t* buy, std::uint64_t* sell) {
                     LineCrossingBits(lineAt(from - 1), averageAt(from - 1), m, {}, buy, sell, quads);
                 });
}

namespace {

/// Money-flow multipliers of two bars: where each close lies in its range,
/// -1 to 1, and 0 for a bar whose high equals its low (its quotient is
/// dropped), without a branch (flat bars come in no pattern).
[[gnu::always_inline]] inline DoublePair MoneyFlowMultipliers(DoublePair high, DoublePair low, DoublePair close) {
    const DoublePair range = high - low;
    const LaneMask flat = Equal(range, DoublePair{0.0, 0.0});
    return KeepLanes(((close - low) - (high - close)) / ChooseLanes(flat, DoublePair{1.0, 1.0}, range), ~flat);
}

}  // namespace

void IndicatorEngine::ComputeChaikinMoneyFlow(BarRange& range, GroupSeries<2>& out,
                                              const ChaikinMoneyFlowOptions& options, SignalSlots& signals) const {
    const auto periodIn = options.period;
    const auto negate = options.negate;
    const auto line = options.signal.line;
    const auto kind = options.signal.kind;
    const auto signalsSwitch = options.signal.signalsSwitch;
    const std::int64_t n = BoundPeriod(periodIn);
    // The last five stored bars are recomputed: the volume of a bar arrives
    // with the record after it.
    std::int64_t start = out.size() < 6 ? 0 : I(out.size()) - 5;
    if (start < n) start = n;
    const std::int64_t count = I(range.Count());
    const std::int64_t held = I(out.size());
    if (held > count || count < n) {
        GrowTo(out, U(count));  // bars removed: the series is only cut; too few bars: every value 0
        return;
    }
    // Every new element is written below, but for the values before the first
    // whole window, which are 0.
    GrowUnset(out, U(count));
    for (std::int64_t j = held; j < n - 1; ++j) out[U(j)][0] = 0.0;

    // Volumes of the bars this call reads, one record late.
    const std::int64_t first = std::max<std::int64_t>(start - n, 0);
    const NextRecordVolumes volumes(range.Source(), U(first), U(count));
    const PriceColumn highs = PriceColumnOf(*this, range.Source(), U(first), U(count), PriceOf::kHigh);
    const PriceColumn lows = PriceColumnOf(*this, range.Source(), U(first), U(count), PriceOf::kLow);
    const PriceColumn closes = PriceColumnOf(*this, range.Source(), U(first), U(count), PriceOf::kClose);
    auto volume = [&](std::int64_t j) { return volumes[U(j)]; };
    // The money-flow volumes of bars j and j + 1 (both stored), as a pair.
    auto moneyFlowVolumes = [&](std::int64_t j) {
        const DoublePair multipliers =
            MoneyFlowMultipliers(LoadPair(highs.At(U(j))), LoadPair(lows.At(U(j))), LoadPair(closes.At(U(j))));
        const DoublePair mfv =
            DoublePair{static_cast<double>(volume(j)), static_cast<double>(volume(j + 1))} * multipliers;
        out[U(j)][1] = mfv[0];
        out[U(j + 1)][1] = mfv[1];
        return mfv;
    };
    auto moneyFlowVolume = [&](std::int64_t j) {
        auto both = [](double v) { return DoublePair{v, v}; };
        const double multiplier =
            MoneyFlowMultipliers(both(highs[U(j)]), both(lows[U(j)]), both(closes[U(j)]))[0];
        const double mfv = static_cast<double>(volume(j)) * multiplier;
        out[U(j)][1] = mfv;
        return mfv;
    };
    // The sums are taken afresh over the window at every bar (O(period)), so a
    // value never depends on how the bars arrived: a running sum would leave a
    // rounding residue where the true sum is 0 and turn it into a signal.
    for (std::int64_t j = start - n; j < start && j < count; ++j) {
        moneyFlowVolume(j);
        EnsureSlot(signals, U(j));
    }
    auto cmfAt = [&](std::int64_t t) {
        double S = 0.0;
        std::int64_t V = 0;
        for (std::int64_t j = t - n + 1; j <= t; ++j) {
            S += out[U(j)][1];
            V += volume(j);
        }
        const double v = V == 0 ? 0.0 : S / static_cast<double>(V);
        return negate ? -v : v;
    };
    if (start == n) out[U(n - 1)][0] = cmfAt(n - 1);

    // Each bar's money flow volume, also in a column from the first bar a
    // window reaches (the bars before `start` as stored).
    const std::int64_t firstFlow = start - n + 1;
    UnsetScratch<double> flowColumn(U(count - firstFlow));
    double* const flows = flowColumn->data();  // bar j's at flows[j - firstFlow]
    for (std::int64_t j = firstFlow; j < start; ++j) flows[j - firstFlow] = out[U(j)][1];
    {
        std::int64_t t = start;
        for (; t + 2 <= count; t += 2) StorePair(flows + (t - firstFlow), moneyFlowVolumes(t));
        if (t < count) flows[t - firstFlow] = moneyFlowVolume(t);
    }
    // The flow sums of every bar's window, each summed in its own order from
    // the oldest bar, as cmfAt sums it, many bars side by side (enough chains
    // of additions to keep the adder busy).
    const std::int64_t bars = count - start;
    UnsetScratch<double> sumColumn(U(bars));
    double* const sums = sumColumn->data();  // bar t's at sums[t - start], its window from flows[t - start]
    WindowSums(flows, bars, n, sums, QuadDivisions());
    // The volume sums move on with the window (whole numbers: exact); the
    // values go two bars to a division, also to a column with the value
    // before the first ahead of them.
    UnsetScratch<double> valueColumn(U(bars + 1));
    double* const values = valueColumn->data();  // bar t's at values[t - start + 1]
    values[0] = out[U(start - 1)][0];
    std::int64_t volumeSum = 0;
    for (std::int64_t j = firstFlow; j < start; ++j) volumeSum += volume(j);
    auto windowVolume = [&](std::int64_t t) {
        volumeSum += volume(t);
        const double v = static_cast<double>(volumeSum);
        volumeSum -= volume(t - n + 1);
        return v;
    };
    std::int64_t t = start;
    for (; t + 2 <= count; t += 2) {
        const double earlier = windowVolume(t);
        const DoublePair v = {earlier, windowVolume(t + 1)};
        const LaneMask some = Unequal(v, DoublePair{0.0, 0.0});
        // A window without volume gives 0 (its quotient is dropped).
        DoublePair cmf = KeepLanes(LoadPair(sums + (t - start)) / ChooseLanes(some, v, DoublePair{1.0, 1.0}), some);
        if (negate) cmf = -cmf;
        out[U(t)][0] = cmf[0];
        out[U(t + 1)][0] = cmf[1];
        StorePair(values + (t - start + 1), cmf);
    }
    if (t < count) {
        const double v = windowVolume(t);
        const double cmf = v == 0.0 ? 0.0 : sums[t - start] / v;
        out[U(t)][0] = values[t - start + 1] = negate ? -cmf : cmf;
    }

    // The crossings of zero (a rise above it, a fall below it), four bars to
    // an instruction where the processor has it.
    if (signalsSwitch <= 0) {
        signals.ClearRun(U(start), U(bars), signal_bit::kChaikinMoneyFlow, line, kind);
        return;
    }
    const bool quads = QuadDivisions();
    SetCrossings(signals, U(start), U(count), signal_bit::kChaikinMoneyFlow, line, kind,
                 [&](std::size_t from, std::size_t m, std::uint64_t* buy, std::uint64_t* sell) {
                     LevelCrossingBits(values + (from - U(start)), m, 1.0, 0.0, 0.0, buy, sell, quads);
                 });
}

#if defined(ORVA_X86_ENCODINGS)
/// The index values of the whole fours among m bars from their (positive,
/// negative) flow sums, four bars to an instruction, as the pairs work them
/// out: 100 / (1 + positive / negative), 0 where the negative flow is 0, taken
/// from 100 unless `complement`; returns how many bars it did.
[[gnu::target("avx")]] std::size_t MoneyFlowIndexQuads(const DoublePair* sums, std::size_t m, bool complement,
                                                       double* values) {
    const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0), hundred = _mm256_set1_pd(100.0);
    std::size_t k = 0;
    for (; k + 4 <= m; k += 4) {
        const __m256d early = _mm256_loadu_pd(reinterpret_cast<const double*>(sums + k));     // p0 n0 p1 n1
        const __m256d late = _mm256_loadu_pd(reinterpret_cast<const double*>(sums + k + 2));  // p2 n2 p3 n3
        const __m256d even = _mm256_permute2f128_pd(early, late, 0x20);                       // p0 n0 p2 n2
        const __m256d odd = _mm256_permute2f128_pd(early, late, 0x31);                        // p1 n1 p3 n3
        const __m256d positive = _mm256_unpacklo_pd(even, odd), negative = _mm256_unpackhi_pd(even, odd);
        const __m256d raw =
            _mm256_and_pd(_mm256_div_pd(hundred, _mm256_add_pd(one, _mm256_div_pd(positive, negative))),
                          _mm256_cmp_pd(negative, zero, _CMP_NEQ_UQ));
        _mm256_storeu_pd(values + k, complement ? raw : _mm256_sub_pd(hundred, raw));
    }
    return k;
}
#endif

void IndicatorEngine::ComputeMoneyFlowIndex(BarRange& range, GroupSeries<3>& out, const MoneyFlowIndexOptions& options,
                                            SignalSlots& signals) const {
    const auto periodIn = options.period;
    const auto upper = options.upper;
    const auto lower = options.lower;
    const auto complement = options.complement;
    const auto line = options.signal.line;
    const auto kind = options.signal.kind;
    const auto signalsSwitch = options.signal.signalsSwitch;
    const std::int64_t n = BoundPeriod(periodIn);
    // The volume of the bar before the last arrives with the last record, so
    // a changed last record changes the bar before it as well: recompute both.
    const std::size_t count = range.Count();
    // Bars removed: the series is only cut.
    const std::size_t changed = out.size() > count ? count : out.size() < 2 ? 0 : out.size() - 2;
    // The flow sums are summed afresh at fixed bars: from the one at or
    // before the first changed bar on, each bar gets the bits one computation
    // from bar 0 gives it, however its bars arrived.
    const std::size_t start = changed >= count ? changed : AnchoredSumStart(changed);
    GrowUnset(out, count);
    const std::size_t first = WindowStart(start, n);
    const PriceColumn highs = PriceColumnOf(*this, range.Source(), start, count, PriceOf::kHigh);
    const PriceColumn lows = PriceColumnOf(*this, range.Source(), start, count, PriceOf::kLow);
    const PriceColumn closes = PriceColumnOf(*this, range.Source(), start, count, PriceOf::kClose);
    const NextRecordVolumes volumes(range.Source(), first, count);
    // Each bar's flow goes to the positive or the negative side once: the
    // pair (positive, negative) of every bar the windows reach (each written
    // below before it is read).
    UnsetScratch<DoublePair> flows(count > first ? count - first : 0);
    // (typical > previous, typical < previous) in one comparison, without a
    // branch (a rise or a fall is a coin toss to the branch predictor).
    auto flowOf = [](double volume, double typical, double previous) {
        const double flow = volume * typical;
        return KeepLanes(DoublePair{flow, flow}, Below(DoublePair{previous, typical}, DoublePair{typical, previous}));
    };
    for (std::size_t j = first; j < start && j < count; ++j)
        flows[j - first] = flowOf(static_cast<double>(volumes[j]), out[j][2], out[j][1]);
    {
        // The typical prices two bars at a time (two divisions in one
        // instruction); bar 0's previous one is its own.
        const DoublePair three = {3.0, 3.0};
        auto typicalOf = [&](std::size_t i) {
            return (LoadPair(highs.At(i)) + LoadPair(lows.At(i)) + LoadPair(closes.At(i))) / three;
        };
        auto store = [&](std::size_t i, double tp, double previous) {
            out[i][1] = previous;
            out[i][2] = tp;
            flows[i - first] = flowOf(static_cast<double>(volumes[i]), tp, previous);
        };
        double previous = start > 0 && start < count ? out[start - 1][2] : 0.0;
        std::size_t i = start;
        for (; i + 2 <= count; i += 2) {
            const DoublePair tp = typicalOf(i);
            if (i == 0) previous = tp[0];
            store(i, tp[0], previous);
            store(i + 1, tp[1], tp[0]);
            previous = tp[1];
        }
        if (i < count) {
            const double tp = (highs[i] + lows[i] + closes[i]) / 3.0;
            store(i, tp, i == 0 ? tp : previous);
        }
    }
    const DoublePair* both = flows->data();
    WindowSum positiveSum([both, first](std::int64_t j) { return both[U(j) - first][0]; }, kAnchoredSum);
    WindowSum negativeSum([both, first](std::int64_t j) { return both[U(j) - first][1]; }, kAnchoredSum);
    // The two sums' states are copied into the loop and put back after it.
    auto positiveState = positiveSum.Save(), negativeState = negativeSum.Save();
    const bool signalsOn = signalsSwitch > 0;
    const bool quads = QuadDivisions();
    // The bars go in blocks: first the two sums of each bar of the block (as
    // one pair where the window moves on steadily), then its index values two
    // bars at a time (two divisions in one instruction), then, where signals
    // are on, its crossings of the levels.
    constexpr std::size_t kBlock = 256;
    DoublePair sums[kBlock + 1];
    alignas(16) double values[kBlock + 2];  // the block's values after the bar before it
    values[0] = start > 0 && start < count ? out[start - 1][0] : 0.0;
    const DoublePair zero = {0.0, 0.0}, hundred = {100.0, 100.0}, one = {1.0, 1.0};
    for (std::size_t blockStart = start; blockStart < count; blockStart += kBlock) {
        const std::size_t blockEnd = std::min(count, blockStart + kBlock);
        DoublePair* kept = sums;
        for (std::size_t i = blockStart; i < blockEnd;) {
            const std::int64_t steady = std::min({positiveSum.Steady(positiveState, I(i), n),
                                                  negativeSum.Steady(negativeState, I(i), n), I(blockEnd - i)});
            if (steady > 0) {
                // Both sums move on by one bar in one step, until one would be
                // summed again (it shrank, or is not finite), which the
                // general step below then does.
                DoublePair sum = {positiveState.sum, negativeState.sum};
                DoublePair largest = {positiveState.largest, negativeState.largest};
                const DoublePair* entering = both + (i - first);
                const DoublePair* const stop = entering + steady;
                for (; entering != stop; ++entering) {
                    const DoublePair next = sum + *entering - entering[-n];
                    const DoublePair size = AbsLanes(next);
                    constexpr DoublePair kLargest = {std::numeric_limits<double>::max(),
                                                     std::numeric_limits<double>::max()};
                    if (!BothLanes(NotBelow(size * 16.0, largest) & NotAbove(size, kLargest))) break;
                    largest = LargerLanes(size, largest);
                    sum = next;
                    *kept++ = sum;
                }
                const std::int64_t moved = steady - (stop - entering);
                positiveState.MovedOn(moved, sum[0], largest[0]);
                negativeState.MovedOn(moved, sum[1], largest[1]);
                i += U(moved);
                if (moved == steady) continue;
            }
            const std::int64_t from = std::max<std::int64_t>(I(i) - n + 1, 0);
            const double positive = positiveSum.Step(positiveState, from, I(i));
            const double negative = negativeSum.Step(negativeState, from, I(i));
            *kept++ = DoublePair{positive, negative};
            ++i;
        }
        const std::size_t m = blockEnd - blockStart;
        if (m % 2 == 1) sums[m] = sums[m - 1];  // an odd last bar is worked with a copy of itself
        std::size_t k = 0;
#if defined(ORVA_X86_ENCODINGS)
        if (quads) k = MoneyFlowIndexQuads(sums, m, complement, values + 1);
#endif
        for (; k < m; k += 2) {
            const DoublePair positive = FirstLanes(sums[k], sums[k + 1]);
            const DoublePair negative = SecondLanes(sums[k], sums[k + 1]);
            const DoublePair raw = KeepLanes(hundred / (one + positive / negative), Unequal(negative, zero));
            const DoublePair mfi = complement ? raw : hundred - raw;
            StorePair(values + k + 1, mfi);
        }
        for (std::size_t j = 0; j < m; ++j) out[blockStart + j][0] = values[j + 1];
        if (signalsOn) {
            // Bar 0 has no bar before it, so no crossing.
            SetCrossings(signals, blockStart, blockEnd, signal_bit::kMoneyFlowIndex, line, kind,
                         [&](std::size_t from, std::size_t bars, std::uint64_t* buy, std::uint64_t* sell) {
                             LevelCrossingBits(values, bars, 1.0, lower, upper, buy, sell, quads);
                             if (from == 0) {
                                 buy[0] &= ~std::uint64_t{1};
                                 sell[0] &= ~std::uint64_t{1};
                             }
                         });
        }
        values[0] = values[m];
    }
    positiveSum.Restore(positiveState);
    negativeSum.Restore(negativeState);
    if (!signalsOn && start < count) signals.ClearRun(start, count - start, signal_bit::kMoneyFlowIndex, line, kind);
}

void IndicatorEngine::ComputeOBV(BarRange& range, Series& out, bool /*volumeChoice*/) const {
    const std::size_t count = range.Count();
    if (count == 0) {
        out.clear();
        return;
    }
    // Bars removed: the series is only cut.
    std::size_t start = out.size() > count ? count : out.size() <= 5 ? 0 : out.size() - 5;
    GrowUnset(out, count);
    const PriceColumn closes = PriceColumnOf(*this, range.Source(), start == 0 ? 0 : start - 1, count, PriceOf::kClose);
    const NextRecordVolumes volumes(range.Source(), start, count);
    if (start == 0) {
        out[0] = static_cast<double>(volumes[0]);
        start = 1;
    }
    // The running total is carried in a register and each bar adds the
    // volume on a rise, its negation on a fall (the same as taking it away)
    // and +0 otherwise (a sum of whole numbers, the total is never -0, so
    // adding +0 keeps it to the bit). The step is chosen by masks, not
    // a branch (a rise or a fall is a coin toss to the branch predictor), and
    // away from the total, whose chain is one addition.
    double* o = out.data();
    double total = start < count ? o[start - 1] : 0.0;
    for (std::size_t i = start; i < count; ++i) {
        const double close = closes[i], pc = closes[i - 1];
        const double volume = static_cast<double>(volumes[i]);
        const std::uint64_t added = std::uint64_t{0} - static_cast<std::uint64_t>(close > pc);
        const std::uint64_t takenAway = std::uint64_t{0} - static_cast<std::uint64_t>(close < pc);
        total += std::bit_cast<double>((std::bit_cast<std::uint64_t>(volume) & added) |
                                       (std::bit_cast<std::uint64_t>(-volume) & takenAway));
        o[i] = total;
    }
}

void IndicatorEngine::ComputePVO(const BarSource& bars, GroupSeries<2>& out, const PvoOptions& options,
                                 SignalSlots& signals, Series& F, Series& S) const {
    const auto fastPeriod = options.fastPeriod;
    const auto slowPeriod = options.slowPeriod;
    const auto signalPeriod = options.signalPeriod;
    const auto negate = options.negate;
    const auto line = options.signal.line;
    const auto kind = options.signal.kind;
    const auto signalsSwitch = options.signal.signalsSwitch;
    const float fa = FloatFactor(BoundPeriod(fastPeriod));
    const float fb = FloatFactor(BoundPeriod(slowPeriod));
    const float fs = FloatFactor(BoundPeriod(signalPeriod));
    const std::size_t count = bars.Count();
    // Bars removed: the series is only cut.
    std::size_t start = out.size() > count ? count : out.size() <= 5 ? 0 : out.size() - 5;
    // Working series shorter than the output (cleared by the caller) force a
    // full computation rather than reading averages that are not there.
    if (F.size() < out.size() || S.size() < out.size()) start = 0;
    GrowUnset(out, count);
    GrowUnset(F, count);
    GrowUnset(S, count);
    if (count == 0) return;
    const NextRecordVolumes volumes(bars, start, count);
    auto volume = [&](std::size_t i) { return static_cast<double>(volumes[i]); };
    if (start == 0) {
        F[0] = S[0] = volume(0);
        out[0] = {0.0, 0.0};
        EnsureSlot(signals, 0);
        start = 1;
    }
    // The averages and the previous lines run in registers; the verdicts are
    // handed to the slots after the loop.
    VerdictRun verdicts(start, count, VerdictRun::kEveryBarWritten);
    std::int32_t* verdict = verdicts.Data();
    const bool signalsOn = signalsSwitch > 0;
    const double wf = static_cast<double>(fa), keepF = static_cast<double>(1.0f - fa);
    const double ws = static_cast<double>(fb), keepS = static_cast<double>(1.0f - fb);
    const double wt = static_cast<double>(fs), keepT = static_cast<double>(1.0f - fs);
    // The line with its sign turned: the sign bit flipped (as negation does).
    const std::uint64_t turn = negate ? std::uint64_t{1} << 63 : 0;
    double fast = start < count ? F[start - 1] : 0.0, slow = start < count ? S[start - 1] : 0.0;
    LinesWithSignalBehind(out, start, count, wt, keepT, signalsOn, verdict, [&](std::size_t i) {
        const double v = volume(i);
        fast = ToFloat(wf * v + keepF * fast);
        slow = ToFloat(ws * v + keepS * slow);
        F[i] = fast;
        S[i] = slow;
        // A zero fast average gives 0 (the quotient is then dropped).
        const std::uint64_t kept = std::uint64_t{0} - static_cast<std::uint64_t>(fast != 0.0);
        return std::bit_cast<double>((std::bit_cast<std::uint64_t>((fast - slow) / fast * 100.0) & kept) ^ turn);
    });
    verdicts.Apply(signals, signal_bit::kPVO, line, kind);
}

}  // namespace orva::indicators
