// RSI, stochastic RSI and rate of change.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "indicators/CrossingBits.h"
#include "indicators/DoublePair.h"
#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/ProcessorFeatures.h"

namespace orva::indicators {

using namespace detail;

namespace {

/// The lowest and highest of the `width` values before each bar i from
/// `from` to `to` - 1 (value(j) for bars i - width to i - 1), exactly as a
/// scan from the oldest takes them: the lowest from 1000 down and the highest
/// from 0 up, a value replacing the one kept only when strictly beyond it (so
/// a NaN is passed over and, among equal values, the oldest stands).
/// store(i, lowest, highest) receives each bar's pair.
///
/// The bars are cut into blocks of `width` from the first value a window
/// reaches; a window is then the tail of one block and the head of the next,
/// so its extremes are those of two running extremes: a few comparisons a bar
/// whatever the width. Those are values of the window, so they equal the
/// scan's, except that a lowest of zero may carry the other sign (the scan
/// keeps the oldest zero): such a bar is scanned as the plain scan does. A
/// highest of zero is the +0 both start from.
template <class Value, class Store>
void RangesOfBarsBefore(Value value, std::size_t from, std::size_t to, std::size_t width, Store store) {
    if (from >= to) return;
    auto below = [](double kept, double added) { return added < kept ? added : kept; };
    auto above = [](double kept, double added) { return added > kept ? added : kept; };
    constexpr double kLowStart = 1000.0, kHighStart = 0.0;
    auto plainScan = [&](std::size_t i) {
        double lowest = kLowStart, highest = kHighStart;
        for (std::size_t j = i - width; j < i; ++j) {
            lowest = below(lowest, value(j));
            highest = above(highest, value(j));
        }
        store(i, lowest, highest);
    };
    if (width == 0) {
        for (std::size_t i = from; i < to; ++i) store(i, kLowStart, kHighStart);
        return;
    }
    // Window of bar i: values i - width to i - 1, the last value read at to - 2.
    const std::size_t first = from - width, last = to - 1;
    // The extremes of each value to the end of its block.
    // Every element is written by the backward pass before the forward one reads it.
    UnsetScratch<double> lowTail(last - first), highTail(last - first);
    for (std::size_t blockStart = first; blockStart < last; blockStart += width) {
        double low = kLowStart, high = kHighStart;
        for (std::size_t j = std::min(blockStart + width, last); j-- > blockStart;) {
            const double v = value(j);
            low = below(low, v);
            high = above(high, v);
            lowTail[j - first] = low;
            highTail[j - first] = high;
        }
    }
    // Forward, with the extremes of each value's block up to the value.
    double lowHead = kLowStart, highHead = kHighStart;
    std::size_t blockStart = first;
    for (std::size_t j = first; j < last; ++j) {
        if (j == blockStart + width) {
            blockStart = j;
            lowHead = kLowStart;
            highHead = kHighStart;
        }
        const double v = value(j);
        lowHead = below(lowHead, v);
        highHead = above(highHead, v);
        const std::size_t i = j + 1;  // the bar whose window ends with value j
        if (i < from) continue;
        const std::size_t oldest = i - width;
        double lowest = lowHead, highest = highHead;
        if (oldest < blockStart) {  // the window reaches back into the block before
            lowest = below(lowTail[oldest - first], lowest);
            highest = above(highTail[oldest - first], highest);
        }
        if (lowest == 0.0)
            plainScan(i);
        else
            store(i, lowest, highest);
    }
}

}  // namespace

void IndicatorEngine::ComputeRSI(const BarSource& bars, GroupSeries<5>& out, const RsiOptions& options,
                                 SignalSlots* signals) const {
    const auto periodIn = options.period;
    const auto smoothing = options.smoothing;
    const auto upper = options.upper;
    const auto lower = options.lower;
    const auto complement = options.complement;
    const auto line = options.signal.line;
    const auto kind = options.signal.kind;
    const auto signalsSwitch = options.signal.signalsSwitch;
    const std::int64_t n = BoundPeriod(periodIn);
    const std::size_t count = bars.Count();
    const std::size_t start = count < out.size() ? 0 : StartIndex(out.size(), bars.Count());
    GrowUnset(out, count);
    if (count == 0) return;
    // The running averages are single-precision values.
    float G = 0.0f, L = 0.0f;
    if (start >= 1) {
        G = static_cast<float>(out[start - 1][rsi::kAverageGain]);
        L = static_cast<float>(out[start - 1][rsi::kAverageLoss]);
    }
    const double a = 2.0 / static_cast<double>(n + 1);
    const double nd = static_cast<double>(n);
    const PriceColumn closes = PriceColumnOf(*this, bars, start == 0 ? 0 : start - 1, count, PriceOf::kClose);
    // The averages and the previous RSI run in registers, each bar's five
    // elements are written in one go; the smoothing is chosen once per call.
    const bool signalsOn = signals != nullptr && signalsSwitch > 0;
    if (signalsOn) ReserveSlots(*signals, count);
    const bool quads = QuadDivisions();
    auto run = [&](auto chosen) {
        constexpr int kSmoothing = decltype(chosen)::value;
        float g = G, l = L;  // the running averages, kept in registers
        double previousClose = start > 0 ? closes[start - 1] : 0.0;
        auto* row = out.data();
        // The bars go in blocks: the averages and values of each bar of the
        // block first, then, where signals are on, its level tests two bars at
        // a time, and the block's crossings handed to the slots.
        constexpr std::size_t kBlock = 256;
        double values[kBlock + 1];  // the block's values after the bar before it
        std::uint64_t buyBits[kBlock / 64], sellBits[kBlock / 64];
        // The bars of a block that signal, with their verdicts.
        std::size_t signalBar[kBlock];
        std::int32_t verdict[kBlock];
        values[0] = start > 0 ? out[start - 1][rsi::kRSI] : 0.0;
        for (std::size_t blockStart = start; blockStart < count; blockStart += kBlock) {
            const std::size_t m = std::min(kBlock, count - blockStart);
            for (std::size_t i = blockStart; i < blockStart + m; ++i) {
                const double close = closes[i];
                const double d = i == 0 ? 0.0 : close - previousClose;
                previousClose = close;
                // d > 0 ? d : 0 and d > 0 ? 0 : -d, chosen by a mask rather than a
                // branch (a rise or a fall is a coin toss to the branch predictor).
                const std::uint64_t rise = std::uint64_t{0} - static_cast<std::uint64_t>(d > 0.0);
                const double gain = std::bit_cast<double>(std::bit_cast<std::uint64_t>(d) & rise);
                const double loss = std::bit_cast<double>(std::bit_cast<std::uint64_t>(-d) & ~rise);
                if (i == 0) {
                    g = static_cast<float>(gain);
                    l = static_cast<float>(loss);
                }
                if constexpr (kSmoothing == 0) {
                    g = static_cast<float>((1.0 - a) * g + a * gain);
                    l = static_cast<float>((1.0 - a) * l + a * loss);
                } else if constexpr (kSmoothing == 1) {
                    // The window ends with this bar's own gain and loss.
                    const std::int64_t m2 = std::min(n, I(i));
                    double sg = 0.0, sl = 0.0;
                    if (m2 > 0) {
                        for (std::int64_t j = I(i) - m2 + 1; j < I(i); ++j) {
                            sg += row[j][rsi::kGain];
                            sl += row[j][rsi::kLoss];
                        }
                        sg += gain;
                        sl += loss;
                    }
                    g = static_cast<float>(sg / nd);
                    l = static_cast<float>(sl / nd);
                } else if constexpr (kSmoothing == 2) {
                    g = static_cast<float>(g + (gain - g) / nd);
                    l = static_cast<float>(l + (loss - l) / nd);
                } else {
                    g = 0.0f;
                    l = 0.0f;
                }
                // The stored averages are the running ones; two zero averages give
                // an RSI of 1 (100 %).
                const double sum = static_cast<double>(g) + static_cast<double>(l);
                double value = sum == 0.0 ? 1.0 : static_cast<double>(g) / sum;
                if (complement) value = 1.0 - value;
                row[i] = {value, gain, loss, static_cast<double>(g), static_cast<double>(l)};
                values[i - blockStart + 1] = value;
            }
            if (signalsOn) {
                // The block's level tests go into words of bits (four bars to
                // an instruction where the processor has it), and the
                // crossings, rare and in no pattern, are listed from the bits;
                // only those are set after the block's flags are cleared.
                // Bar 0 has no bar before it, so no crossing.
                LevelCrossingBits(values, m, 100.0, lower, upper, buyBits, sellBits, quads);
                if (blockStart == 0) {
                    buyBits[0] &= ~std::uint64_t{1};
                    sellBits[0] &= ~std::uint64_t{1};
                }
                const std::size_t signalled = ListCrossings(buyBits, sellBits, m, blockStart, signalBar, verdict);
                SetListed(*signals, blockStart, m, signalBar, verdict, signalled, signal_bit::kRSI, line, kind);
            }
            values[0] = values[m];
        }
    };
    switch (smoothing) {
        case 0: run(std::integral_constant<int, 0>{}); break;
        case 1: run(std::integral_constant<int, 1>{}); break;
        case 2: run(std::integral_constant<int, 2>{}); break;
        default: run(std::integral_constant<int, 3>{}); break;
    }
    // With signals off the slots keep no RSI flag over the bars worked.
    if (signals != nullptr && !signalsOn) signals->ClearRun(start, count - start, signal_bit::kRSI, line, kind);
}

void IndicatorEngine::ComputeStochasticRSI(const BarSource& bars, Series& out, const StochasticRsiOptions& options,
                                           SignalSlots& signals, GroupSeries<5>& rsiWork) const {
    const auto stochasticPeriod = options.stochasticPeriod;
    const auto rsiPeriod = options.rsiPeriod;
    const auto rsiSmoothing = options.rsiSmoothing;
    const auto upper = options.upper;
    const auto lower = options.lower;
    const auto complement = options.complement;
    const auto line = options.signal.line;
    const auto kind = options.signal.kind;
    const auto signalsSwitch = options.signal.signalsSwitch;
    ComputeRSI(
        bars, rsiWork,
        {.period = rsiPeriod, .smoothing = rsiSmoothing, .upper = 0.0, .lower = 0.0, .signal = {.signalsSwitch = 0}},
        nullptr);
    const std::int64_t n = BoundPeriod(stochasticPeriod);
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    // Up to bar n the value is the RSI itself; from there on its place within
    // the range of the n - 1 RSI values before the bar.
    const std::size_t firstRanged = std::max(start, U(std::min<std::int64_t>(n, I(count))));
    for (std::size_t i = start; i < firstRanged; ++i) {
        const double r = rsiWork[i][rsi::kRSI];
        out[i] = complement ? 1.0 - r : r;
    }
    // The ranges and the RSI of the ranged bars in columns (an odd last bar
    // is worked with a copy of itself), then their values two bars at a time
    // without a branch on the range.
    const std::size_t ranged = count - std::min(firstRanged, count);
    UnsetScratch<double> lowColumn(ranged + 1), highColumn(ranged + 1), rsiColumn(ranged + 1);
    double* const lows = lowColumn->data();
    double* const highs = highColumn->data();
    double* const rsis = rsiColumn->data();
    RangesOfBarsBefore([&rsiWork](std::size_t j) { return rsiWork[j][rsi::kRSI]; }, firstRanged, count, U(n - 1),
                       [&](std::size_t i, double lowest, double highest) {
                           lows[i - firstRanged] = lowest;
                           highs[i - firstRanged] = highest;
                           rsis[i - firstRanged] = rsiWork[i][rsi::kRSI];
                       });
    if (ranged % 2 == 1) {
        lows[ranged] = lows[ranged - 1];
        highs[ranged] = highs[ranged - 1];
        rsis[ranged] = rsis[ranged - 1];
    }
    // A bar at the edge of an empty range has no place in it and keeps the
    // value before it: such bars are seen to in order after the pass.
    LaneMask anyKept = {0, 0};
    {
        const DoublePair zero = {0.0, 0.0}, one = {1.0, 1.0};
        double* const o = out.data() + firstRanged;
        for (std::size_t k = 0; k < ranged; k += 2) {
            const DoublePair lowest = LoadPair(lows + k), r = LoadPair(rsis + k);
            const DoublePair width = LoadPair(highs + k) - lowest;
            const LaneMask empty = Equal(width, zero);
            anyKept |= empty & Equal(r, lowest);
            // Where the range is empty its division is dropped.
            const DoublePair place = ChooseLanes(empty, KeepLanes(one, Below(lowest, r)), (r - lowest) / width);
            // Held within [0, 1] as std::clamp holds it (a NaN stays).
            const DoublePair held = ChooseLanes(Below(place, zero), zero, ChooseLanes(Below(one, place), one, place));
            const DoublePair value = complement ? one - held : held;
            o[k] = value[0];
            if (k + 1 < ranged) o[k + 1] = value[1];
        }
    }
    if ((anyKept[0] | anyKept[1]) != 0)
        for (std::size_t i = firstRanged; i < count; ++i) {
            const std::size_t k = i - firstRanged;
            if (highs[k] - lows[k] == 0.0 && rsis[k] == lows[k]) out[i] = out[i - 1];
        }
    // The verdicts, two bars at a time, handed to the slots after the loop.
    VerdictRun verdicts(start, count);
    if (signalsSwitch > 0) {
        std::int32_t* verdict = verdicts.Data();
        const std::size_t from = std::max<std::size_t>(start, 1);
        const DoublePair hundred = {100.0, 100.0}, lowerLevel = {lower, lower}, upperLevel = {upper, upper};
        std::size_t i = from;
        for (; i + 2 <= count; i += 2) {
            const LaneMask v = LevelCrossingLanes(hundred * LoadPair(out.data() + i - 1),
                                                  hundred * LoadPair(out.data() + i), lowerLevel, upperLevel);
            verdict[i - start] = static_cast<std::int32_t>(v[0]);
            verdict[i + 1 - start] = static_cast<std::int32_t>(v[1]);
        }
        for (; i < count; ++i) {
            const double cur = 100.0 * out[i], prev = 100.0 * out[i - 1];
            verdict[i - start] = VerdictOf((prev <= lower) & (lower < cur), (cur < upper) & (upper <= prev));
        }
    }
    verdicts.Apply(signals, signal_bit::kStochasticRSI, line, kind);
}

void IndicatorEngine::ComputeROC(const BarSource& bars, Series& out, const RocOptions& options,
                                 SignalSlots& signals) const {
    const auto periodIn = options.period;
    const auto first = options.buyLevel;
    const auto second = options.sellLevel;
    const auto negate = options.negate;
    const auto line = options.signal.line;
    const auto kind = options.signal.kind;
    const auto signalsSwitch = options.signal.signalsSwitch;
    const std::int64_t n = BoundPeriod(periodIn);
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    const PriceColumn closes = PriceColumnOf(*this, bars, WindowStart(start, n), count, PriceOf::kClose);
    double* o = out.data();
    std::size_t i = start;
    for (; i < count && I(i) < n; ++i) o[i] = 0.0;
    // Each bar's rate stands alone: two bars in one division. A zero close n
    // bars back divides by 1.
    const DoublePair zero = {0.0, 0.0}, one = {1.0, 1.0};
    for (; i + 2 <= count; i += 2) {
        DoublePair back = LoadPair(closes.At(i - U(n)));
        back += KeepLanes(one, Equal(back, zero));
        DoublePair roc = (LoadPair(closes.At(i)) - back) / back * 100.0;
        if (negate) roc = -roc;
        StorePair(o + i, roc);
    }
    for (; i < count; ++i) {
        double p = closes[U(I(i) - n)];
        if (p == 0.0) p = 1.0;
        const double roc = (closes[i] - p) / p * 100.0;
        o[i] = negate ? -roc : roc;
    }
    if (signalsSwitch <= 0) return;  // the slots are left as they are
    // The verdicts of every bar from 1 on, handed to the slots after the loop.
    const std::size_t from = std::max<std::size_t>(start, 1);
    VerdictRun verdicts(from, count, VerdictRun::kEveryBarWritten);
    std::int32_t* verdict = verdicts.Data();
    for (std::size_t j = from; j < count; ++j) {
        const double previous = o[j - 1], roc = o[j];
        verdict[j - from] = VerdictOf((previous < first) & (first <= roc), (previous > second) & (second >= roc));
    }
    verdicts.Apply(signals, signal_bit::kROC, line, kind);
}

}  // namespace orva::indicators
