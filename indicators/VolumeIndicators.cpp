// Accumulation and volume indicators: Williams' A/D, Chaikin Money Flow, Money
// Flow Index, On Balance Volume and the price volume oscillator. The volume of
// bar i is read from the record of bar i + 1 (0 for the last bar).
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <vector>

#include "indicators/DoublePair.h"
#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"

namespace orva::indicators {

using namespace detail;

void IndicatorEngine::ComputeWilliamsAD(const BarSource& bars, GroupSeries<2>& out, int periodIn, int line,
                                        int kind, SignalSlots& signals, int signalsSwitch) const {
    const std::int64_t period = BoundPeriod(periodIn);
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    // The line first, then the averages over their windows, then the signals.
    {
        const PriceCache prices(*this, bars, start == 0 ? 0 : start - 1, count);
        std::size_t i = start;
        if (i == 0 && count > 0) out[i++][0] = 0.0;
        // The line's total is carried in a register and each bar adds one
        // step to it: close - low on a rise, close - high on a fall (the
        // same as taking away high - close), +0 otherwise (the total is never
        // -0, so adding +0 keeps it to the bit). The step is chosen by masks,
        // not a branch (a rise or a fall is a coin toss to the branch
        // predictor), and away from the total, whose chain is one addition.
        double total = i > 0 && i < count ? out[i - 1][0] : 0.0;
        for (; i < count; ++i) {
            const double close = prices.Close(i), pc = prices.Close(i - 1);
            const std::uint64_t rise = std::uint64_t{0} - static_cast<std::uint64_t>(close > pc);
            const std::uint64_t fall = std::uint64_t{0} - static_cast<std::uint64_t>(close < pc);
            total += std::bit_cast<double>((std::bit_cast<std::uint64_t>(close - prices.Low(i)) & rise) |
                                           (std::bit_cast<std::uint64_t>(close - prices.High(i)) & fall));
            out[i][0] = total;
        }
    }
    // The mean of the period values before bar i; none before bar 0 gives 0.
    auto single = [&](std::size_t i) {
        const std::int64_t first = std::max<std::int64_t>(I(i) - period, 0);
        double average = 0.0;
        if (I(i) > first) {
            double sum = 0.0;
            for (std::int64_t j = first; j < I(i); ++j) sum += out[U(j)][0];
            average = sum / static_cast<double>(I(i) - first);
        }
        out[i][1] = average;
    };
    std::size_t i = start;
    for (; i < count && I(i) < period; ++i) single(i);
    // Bars with a whole window eight at a time, two to a register, each sum in
    // its own order, over the line copied to a column.
    constexpr std::size_t kLanes = 8;
    if (i + kLanes <= count) {
        const std::size_t first = i - U(period);
        UnsetScratch<double> lineColumn(count - first);
        double* const values = lineColumn->data();  // bar j's at values[j - first]
        for (std::size_t j = first; j < count; ++j) values[j - first] = out[j][0];
        const DoublePair divisor = {static_cast<double>(period), static_cast<double>(period)};
        for (; i + kLanes <= count; i += kLanes) {
            DoublePair sum[kLanes / 2] = {};
            for (const double *at = values + (i - U(period) - first), *end = values + (i - first); at < end; ++at)
                for (std::size_t r = 0; r < kLanes / 2; ++r) sum[r] += LoadPair(at + 2 * r);
            for (std::size_t r = 0; r < kLanes / 2; ++r) {
                const DoublePair average = sum[r] / divisor;
                out[i + 2 * r][1] = average[0];
                out[i + 2 * r + 1][1] = average[1];
            }
        }
    }
    for (; i < count; ++i) single(i);

    // The verdicts, handed to the slots after the loop.
    VerdictRun verdicts(start, count);
    if (signalsSwitch > 0) {
        std::int32_t* verdict = verdicts.Data();
        for (i = std::max<std::size_t>(start, 1); i < count; ++i) {
            const double pAD = out[i - 1][0], pMA = out[i - 1][1], AD = out[i][0], average = out[i][1];
            verdict[i - start] = VerdictOf((pMA >= pAD) & (average < AD), (pMA <= pAD) & (average > AD));
        }
    }
    verdicts.Apply(signals, signal_bit::kWilliamsAD, line, kind);
}

namespace {

/// Money-flow multiplier of a bar: where the close lies in its range, -1 to 1.
double MoneyFlowMultiplier(const Ohlc& b) {
    const double range = b.high - b.low;
    if (range == 0.0) return 0.0;
    return ((b.close - b.low) - (b.high - b.close)) / range;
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
    const PriceCache prices(*this, range.Source(), U(first), U(count));
    auto volume = [&](std::int64_t j) { return volumes[U(j)]; };
    auto moneyFlowVolume = [&](std::int64_t j) {
        const double mfv = static_cast<double>(volume(j)) * MoneyFlowMultiplier(prices[U(j)]);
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
    for (std::int64_t t = start; t < count; ++t) flows[t - firstFlow] = moneyFlowVolume(t);
    // The volume sums move on with the window (whole numbers: exact); the
    // flow sums are taken sixteen bars side by side, two to a register (eight
    // chains of additions, enough to keep the adder busy), each summed in its
    // own order from the oldest bar, as cmfAt sums it.
    std::int64_t volumeSum = 0;
    for (std::int64_t j = firstFlow; j < start; ++j) volumeSum += volume(j);
    constexpr std::int64_t kLanes = 16;
    std::int64_t b = start;
    for (; b + kLanes <= count; b += kLanes) {
        DoublePair S[kLanes / 2] = {};
        for (const double *at = flows + (b - n + 1 - firstFlow), *end = flows + (b + 1 - firstFlow); at < end; ++at)
            for (std::int64_t r = 0; r < kLanes / 2; ++r) S[r] += LoadPair(at + 2 * r);
        double V[kLanes];
        for (std::int64_t l = 0; l < kLanes; ++l) {
            volumeSum += volume(b + l);
            V[l] = static_cast<double>(volumeSum);
            volumeSum -= volume(b + l - n + 1);
        }
        for (std::int64_t r = 0; r < kLanes / 2; ++r) {
            const DoublePair v = LoadPair(V + 2 * r);
            const LaneMask some = Unequal(v, DoublePair{0.0, 0.0});
            // A window without volume gives 0 (its quotient is dropped).
            DoublePair cmf = KeepLanes(S[r] / ChooseLanes(some, v, DoublePair{1.0, 1.0}), some);
            if (negate) cmf = -cmf;
            out[U(b + 2 * r)][0] = cmf[0];
            out[U(b + 2 * r + 1)][0] = cmf[1];
        }
    }
    for (; b < count; ++b) out[U(b)][0] = cmfAt(b);

    // The verdicts, handed to the slots after the loop.
    VerdictRun verdicts(U(start), U(count));
    if (signalsSwitch > 0) {
        std::int32_t* verdict = verdicts.Data();
        for (std::int64_t t = start; t < count; ++t) {
            const double prev = out[U(t - 1)][0], value = out[U(t)][0];
            verdict[t - start] = VerdictOf((value > 0.0) & (prev <= 0.0), (value < 0.0) & (prev >= 0.0));
        }
    }
    verdicts.Apply(signals, signal_bit::kChaikinMoneyFlow, line, kind);
}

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
    const std::size_t start = out.size() > count ? count : out.size() < 2 ? 0 : out.size() - 2;
    GrowUnset(out, count);
    const std::size_t first = WindowStart(start, n);
    const PriceCache prices(*this, range.Source(), start, count);
    const NextRecordVolumes volumes(range.Source(), first, count);
    // Each bar's flow goes to the positive or the negative side once: the
    // pair (positive, negative) of every bar the windows reach.
    Scratch<DoublePair> flows(count > first ? count - first : 0);
    // (typical > previous, typical < previous) in one comparison, without a
    // branch (a rise or a fall is a coin toss to the branch predictor).
    auto flowOf = [](double volume, double typical, double previous) {
        const double flow = volume * typical;
        return KeepLanes(DoublePair{flow, flow}, Below(DoublePair{previous, typical}, DoublePair{typical, previous}));
    };
    for (std::size_t j = first; j < start && j < count; ++j)
        flows[j - first] = flowOf(static_cast<double>(volumes[j]), out[j][2], out[j][1]);
    {
        double previous = start > 0 && start < count ? out[start - 1][2] : 0.0;
        for (std::size_t i = start; i < count; ++i) {
            const double tp = (prices.High(i) + prices.Low(i) + prices.Close(i)) / 3.0;
            if (i == 0) previous = tp;
            out[i][1] = previous;
            out[i][2] = tp;
            flows[i - first] = flowOf(static_cast<double>(volumes[i]), tp, previous);
            previous = tp;
        }
    }
    const DoublePair* both = flows->data();
    WindowSum positiveSum([both, first](std::int64_t j) { return both[U(j) - first][0]; });
    WindowSum negativeSum([both, first](std::int64_t j) { return both[U(j) - first][1]; });
    // The two sums' states are copied into the loop and put back after it.
    auto positiveState = positiveSum.Save(), negativeState = negativeSum.Save();
    const bool signalsOn = signalsSwitch > 0;
    VerdictRun verdicts(start, count);
    std::int32_t* verdict = verdicts.Data();
    // The bars go in blocks: first the two sums of each bar of the block (as
    // one pair where the window moves on steadily), then its index values two
    // bars at a time (two divisions in one instruction), then, where signals
    // are on, its verdicts two bars at a time.
    constexpr std::size_t kBlock = 256;
    DoublePair sums[kBlock + 1];
    alignas(16) double values[kBlock + 2];  // the block's values after the bar before it
    values[0] = start > 0 && start < count ? out[start - 1][0] : 0.0;
    const DoublePair zero = {0.0, 0.0}, hundred = {100.0, 100.0}, one = {1.0, 1.0};
    const DoublePair lowerLevel = {lower, lower}, upperLevel = {upper, upper};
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
        for (std::size_t k = 0; k < m; k += 2) {
            const DoublePair positive = FirstLanes(sums[k], sums[k + 1]);
            const DoublePair negative = SecondLanes(sums[k], sums[k + 1]);
            const DoublePair raw = KeepLanes(hundred / (one + positive / negative), Unequal(negative, zero));
            const DoublePair mfi = complement ? raw : hundred - raw;
            StorePair(values + k + 1, mfi);
        }
        for (std::size_t k = 0; k < m; ++k) out[blockStart + k][0] = values[k + 1];
        if (signalsOn) {
            for (std::size_t k = 0; k < m; k += 2) {
                const DoublePair mfi = LoadPair(values + k + 1), previous = LoadPair(values + k);
                const LaneMask v = LevelCrossingLanes(previous, mfi, lowerLevel, upperLevel);
                const std::size_t i = blockStart + k;
                verdict[i - start] = i > 0 ? static_cast<std::int32_t>(v[0]) : kNone;
                if (k + 1 < m) verdict[i + 1 - start] = static_cast<std::int32_t>(v[1]);
            }
        }
        values[0] = values[m];
    }
    positiveSum.Restore(positiveState);
    negativeSum.Restore(negativeState);
    verdicts.Apply(signals, signal_bit::kMoneyFlowIndex, line, kind);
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
