// Moving averages over a price field of the bars and over another series.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "indicators/DoublePair.h"
#include "indicators/DoubleQuad.h"
#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/ProcessorFeatures.h"
#include "indicators/SingleSmoothing.h"

namespace orva::indicators {

using namespace detail;

namespace {

/// Weighted sum and total weight of the window ending at n, weights falling
/// from the oldest value: the k-th value taken (from the oldest, indices
/// below 0 skipped) weighs period - k. value(j) gives the value at index j.
template <class Value>
std::pair<double, double> LinearSums(std::int64_t n, std::int64_t period, Value value) {
    double sum = 0.0;
    double weights = 0.0;
    std::int64_t k = 0;
    for (std::int64_t j = std::max<std::int64_t>(n - period + 1, 0); j <= n; ++j) {
        const double w = static_cast<double>(period - k);
        sum += value(j) * w;
        weights += w;
        ++k;
    }
    return {sum, weights};
}

/// The weighted mean of the window ending at n (see LinearSums).
template <class Value>
double LinearWeight(std::int64_t n, std::int64_t period, Value value) {
    auto [sum, weights] = LinearSums(n, period, value);
    if (weights <= 0.0) weights = 1.0;
    return sum / weights;
}

/// The smallest and largest value of each span of kSpan values (NaNs left
/// out), kept to bound the running window sums of a stretch of bars. A span
/// is read when a stretch first asks for it, just before the stretch reads
/// the same values: a pass of its own over every value would fetch each from
/// memory twice.
template <class Value>
class ValueRanges {
public:
    /// For the values at from to end - 1; value(j) the value at j.
    ValueRanges(std::int64_t from, std::int64_t end, Value value)
        : from_(from), end_(end), value_(value),
          bounds_(static_cast<std::size_t>(2 * std::max<std::int64_t>((end - from + kSpan - 1) / kSpan, 0))) {}

    /// Whether every value at a to b (from <= a <= b < end) that is a number
    /// is positive and at most sixteen times the smallest, with room to
    /// spare: a margin of a millionth each way, where the window sums of
    /// those values moved on for 64 bars from a fresh sum stray from their
    /// exact values by less than (period + 200) x 2^-52 times the largest
    /// exact one, under a hundred-millionth of it for every period allowed.
    /// Then each such sum of bars up to b keeps above a sixteenth of the
    /// largest taken since it was summed, and is finite: the plain sums lie
    /// within period times the range, the weighted ones within the total
    /// weight times it. Values of at most 1e280 keep both far from the
    /// largest double.
    bool WithinSixteenfold(std::int64_t a, std::int64_t b) {
        constexpr double kInf = std::numeric_limits<double>::infinity();
        const std::int64_t last = (b - from_) / kSpan;
        for (; read_ <= last; ++read_) Read(read_);
        DoublePair range = {-kInf, -kInf};  // (-smallest, largest)
        const double* bound = bounds_->data();
        for (std::int64_t s = (a - from_) / kSpan; s <= last; ++s) range = LargerLanes(LoadPair(bound + 2 * s), range);
        const double smallest = -range[0], largest = range[1];
        return smallest > 0.0 && largest <= 1e280 && smallest * 16.0 * (1.0 - 1e-6) >= largest * (1.0 + 1e-6);
    }

private:
    static constexpr std::int64_t kSpan = 32;

    /// Keeps -smallest and largest of span s.
    void Read(std::int64_t s) {
        constexpr double kInf = std::numeric_limits<double>::infinity();
        const std::int64_t lo = from_ + s * kSpan, hi = std::min(lo + kSpan, end_);
        // Four pairs of running extremes, each its own chain of comparisons:
        // one pair alone would wait on each comparison in turn. The smallest
        // and largest come out the same in any order (at most the sign of a
        // zero differs, which fails the test either way).
        DoublePair leastOf[4], mostOf[4];
        for (int q = 0; q < 4; ++q) {
            leastOf[q] = DoublePair{kInf, kInf};
            mostOf[q] = DoublePair{-kInf, -kInf};
        }
        std::int64_t j = lo;
        for (; j + 8 <= hi; j += 8) {
            for (int q = 0; q < 4; ++q) {
                const DoublePair v = {value_(j + 2 * q), value_(j + 2 * q + 1)};
                leastOf[q] = SmallerLanes(v, leastOf[q]);
                mostOf[q] = LargerLanes(v, mostOf[q]);
            }
        }
        DoublePair least = SmallerLanes(SmallerLanes(leastOf[0], leastOf[1]), SmallerLanes(leastOf[2], leastOf[3]));
        DoublePair most = LargerLanes(LargerLanes(mostOf[0], mostOf[1]), LargerLanes(mostOf[2], mostOf[3]));
        for (; j + 2 <= hi; j += 2) {
            const DoublePair v = {value_(j), value_(j + 1)};
            least = SmallerLanes(v, least);
            most = LargerLanes(v, most);
        }
        if (j < hi) {
            const DoublePair v = {value_(j), value_(j)};
            least = SmallerLanes(v, least);
            most = LargerLanes(v, most);
        }
        double* bound = bounds_->data() + 2 * s;
        bound[0] = -std::min(least[0], least[1]);
        bound[1] = std::max(most[0], most[1]);
    }

    std::int64_t from_, end_;
    Value value_;
    std::int64_t read_ = 0;       ///< spans read so far
    UnsetScratch<double> bounds_;  ///< -smallest and largest of each span in turn
};

/// Bars from one sum again of the linear weight's running sums to the next:
/// 64 moves, then both sums summed again.
constexpr std::int64_t kStretch = 65;

/// kLanes stretches of 64 bars each moved on from a sum again, side by side:
/// lane i moves the sums of the windows ending at bars n + 65 i to
/// n + 65 i + 63 on as LinearWeightRun::Run moves them, then sums both again
/// at the bar after, where lane i + 1 starts. Lane 0 starts from plainSum and
/// weightedSum, summed again at bar n - 1. Every bar's mean is written to
/// out, the sums again that end lane i to endP[i] and endW[i]; returns how
/// many lanes, from the first, ended with finite sums (the means of the
/// others are not those of the running rule). The caller makes sure every
/// bar passes its shrink tests.
template <int kLanes, class Value>
[[gnu::noinline]] int MoveSideBySide(Value value, std::int64_t n, std::int64_t period, double plainSum, double weightedSum,
                                     double weights, double* out, double* endP, double* endW) {
    static_assert(kLanes % 2 == 0, "the lanes are moved on two at a time");
    const double periodValue = static_cast<double>(period);
    // The sums again first: they wait on nothing, and each lane but the first
    // starts from the one before it.
    double sumP[kLanes], sumW[kLanes];
    for (int i = 0; i < kLanes; ++i) sumP[i] = sumW[i] = 0.0;
    double weight = periodValue;
    for (std::int64_t t = 1 - period; t <= 0; ++t, weight -= 1.0) {
        for (int i = 0; i < kLanes; ++i) {
            const double v = value(n + kStretch * i + 64 + t);
            sumP[i] += v;
            sumW[i] += v * weight;
        }
    }
    // Lanes 2 q and 2 q + 1 side by side in pair q: one instruction moves
    // both lanes' sums on, each lane's lane of the pair rounded as alone.
    constexpr int kPairs = kLanes / 2;
    DoublePair p[kPairs], w[kPairs];
    for (int q = 0; q < kPairs; ++q) {
        const int i = 2 * q;
        p[q] = DoublePair{i == 0 ? plainSum : sumP[i - 1], sumP[i]};
        w[q] = DoublePair{i == 0 ? weightedSum : sumW[i - 1], sumW[i]};
    }
    const DoublePair twice = {weights, weights};
    const DoublePair times = {periodValue, periodValue};
    for (int i = 0; i < kLanes; ++i) out[n + kStretch * i + 64] = sumW[i] / weights;
    for (std::int64_t k = 0; k < 64; k += 2) {
        for (int q = 0; q < kPairs; ++q) {
            const std::int64_t j = n + kStretch * 2 * q + k;  // bar k of lane 2 q
            auto values = [&](std::int64_t at) { return DoublePair{value(at), value(at + kStretch)}; };
            const DoublePair leaving = values(j - period), leavingNext = values(j + 1 - period);
            p[q] += values(j);
            p[q] -= leaving;
            w[q] += p[q] - times * leaving;
            const DoublePair earlier = w[q];
            p[q] += values(j + 1);
            p[q] -= leavingNext;
            w[q] += p[q] - times * leavingNext;
            StorePair(out + j, FirstLanes(earlier, w[q]) / twice);
            StorePair(out + j + kStretch, SecondLanes(earlier, w[q]) / twice);
        }
    }
    for (int i = 0; i < kLanes; ++i) {
        endP[i] = sumP[i];
        endW[i] = sumW[i];
    }
    int lanes = 0;
    while (lanes < kLanes && std::isfinite(p[lanes / 2][lanes % 2]) && std::isfinite(w[lanes / 2][lanes % 2])) ++lanes;
    return lanes;
}

/// LinearWeight for consecutive bars at constant cost: once the window is
/// whole, the weighted sum moves on by the new window's plain sum less
/// period times the value that left (every value left in the window gains
/// one unit of weight, the new one enters at 1). Summed again as LinearSums
/// sums on the same terms as WindowSum (every 64 bars, on a jump, when the
/// sum shrank below a sixteenth of its largest or is not finite), so it
/// differs from the rescan by rounding only, and not at all where every
/// partial sum is exact.
template <class Value>
class LinearWeightRun {
public:
    LinearWeightRun(std::int64_t period, Value value) : period_(period), value_(value), plain_(value) {}

    /// The weighted mean of every bar n from `first` to `end` - 1 in turn,
    /// written to out[n]; the running sums stay in registers for the run.
    void Run(std::int64_t first, std::int64_t end, double* out) {
        auto store = [out](std::int64_t n, double v) { out[n] = v; };
        std::int64_t n = first;
        for (; n < end && n < period_ - 1; ++n) store(n, LinearWeight(n, period_, value_));  // not whole yet
        if (n >= end) return;
        auto plain = plain_.Save();
        double weighted = weighted_, weights = weights_, largest = largest_;
        std::int64_t last = last_;
        int steps = steps_;
        bool fresh = fresh_;
        const double period = static_cast<double>(period_);
        auto rescan = [&](std::int64_t m) {
            auto [sum, w] = LinearSums(m, period_, value_);
            weighted = sum;
            weights = w <= 0.0 ? 1.0 : w;
            largest = std::fabs(sum);
            last = m;
            steps = 0;
            fresh = false;
            return weighted / weights;
        };
        // Both sums of the whole window ending at m summed again in one pass,
        // each in the order Step and LinearSums sum it (the weights fall by
        // one from the oldest value; their total is a whole number, exact in
        // a double): where both are due at the same bar, as they are unless
        // one of them shrank.
        const double wholeWeights = static_cast<double>(period_ * (period_ + 1) / 2);
        auto wholeSums = [&](std::int64_t m) {
            double sum = 0.0, weightedSum = 0.0, w = period;
            for (std::int64_t j = m - period_ + 1; j <= m; ++j, w -= 1.0) {
                const double v = value_(j);
                sum += v;
                weightedSum += v * w;
            }
            return std::pair{sum, weightedSum};
        };
        // The state of both sums summed again at bar m (sum and weightedSum,
        // from wholeSums(m)); returns the mean of bar m.
        auto adopt = [&](std::int64_t m, double sum, double weightedSum) {
            plain.sum = sum;
            plain.largest = std::fabs(sum);
            plain.from = m - period_ + 1;
            plain.to = m;
            plain.steps = 0;
            plain.fresh = false;
            weighted = weightedSum;
            weights = wholeWeights;
            largest = std::fabs(weightedSum);
            last = m;
            steps = 0;
            fresh = false;
            return weighted / weights;
        };
        auto resumBoth = [&](std::int64_t m) {
            const auto [sum, weightedSum] = wholeSums(m);
            return adopt(m, sum, weightedSum);
        };
        ValueRanges ranges(std::max<std::int64_t>(n - period_, 0), end, value_);
        for (; n < end; ++n) {
            // Where both sums are known to move on (neither due for its
            // periodic rescan), a bar takes only the steps themselves and the
            // shrink tests; a bar that fails one is left to the general step
            // below, which sums again.
            const std::int64_t steady =
                fresh || last != n - 1 ? 0 : std::min({plain_.Steady(plain, n, period_), std::int64_t{64} - steps, end - n});
            // Both sums summed again at the bar before, and the values of
            // every window up to their next sum again (64 bars on) positive
            // and within sixteen-fold of each other: then every bar passes
            // both its tests (see ValueRanges::WithinSixteenfold), and the 64
            // bars move on with no test at all. Sums that end not finite (a
            // NaN among the values) are moved on again the tested way.
            if (steady == 64 && steps == 0 && plain.steps == 0 && n + kStretch * kLanes - 1 < end &&
                ranges.WithinSixteenfold(n - period_, n + kStretch * kLanes - 2)) {
                // The stretches that follow, each 64 moves and a sum again,
                // do not wait on this one's sums: each starts from the sums
                // again at the bar before it. Where the next ones are as
                // steady, they are moved on side by side, each lane its own
                // chain of additions (one stretch alone waits on each of its
                // additions in turn). Lane i moves bars n + 65 i to
                // n + 65 i + 63 on, then both sums are summed again at the
                // bar after, where lane i + 1 starts.
                double endP[kLanes], endW[kLanes];  // the sums again that end each lane
                const int lanes = MoveSideBySide<kLanes>(value_, n, period_, plain.sum, weighted, weights, out, endP, endW);
                if (lanes > 0) {
                    n += kStretch * lanes - 1;
                    adopt(n, endP[lanes - 1], endW[lanes - 1]);
                    continue;
                }
            }
            if (steady == 64 && steps == 0 && plain.steps == 0 && n + 64 < end &&
                ranges.WithinSixteenfold(n - period_, n + 63)) {
                // Local copies: the stores to out could otherwise be taken
                // to change them, and they would be read again every bar.
                const Value value = value_;
                const std::int64_t back = period_;
                double p = plain.sum, w = weighted;
                const DoublePair twice = {weights, weights};
                for (std::int64_t j = n; j < n + 64; j += 2) {
                    p += value(j);
                    p -= value(j - back);
                    w += p - period * value(j - back);
                    const double earlier = w;
                    p += value(j + 1);
                    p -= value(j + 1 - back);
                    w += p - period * value(j + 1 - back);
                    StorePair(out + j, DoublePair{earlier, w} / twice);
                }
                if (std::isfinite(p) && std::isfinite(w)) {
                    n += 64;
                    store(n, resumBoth(n));  // both due again
                    continue;
                }
            }
            if (steady > 0) {
                // Each bar's mean is divided as soon as its sum is known, two
                // bars to an instruction: the divisions then overlap the
                // running sums, whose additions are the longest chain.
                const std::int64_t stretch = n, stop = n + steady;
                double plainSum = plain.sum, weightedSum = weighted;
                DoublePair largestSizes = {plain.largest, largest};
                const DoublePair divisor = {weights, weights};
                constexpr DoublePair kLargest = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
                // A block of bars is moved on without testing each bar: only
                // the smallest and largest sizes its sums take are kept. When
                // the block's last sums are finite, every sum before them was
                // (a NaN or an infinity stays in a running sum), and when its
                // smallest size times 16 reaches the largest size seen, every
                // bar passes its own test; the sums are the same either way.
                // A block that fails is moved on again bar by bar, up to the
                // bar whose test fails.
                while (n < stop) {
                    const std::int64_t blockEnd = std::min(n + kBlock, stop);
                    double p = plainSum, w = weightedSum;
                    constexpr double kInf = std::numeric_limits<double>::infinity();
                    DoublePair least = {kInf, kInf}, most = {0.0, 0.0};
                    auto step = [&](std::int64_t j) {
                        const double leaving = value_(j - period_);
                        p += value_(j);
                        p -= leaving;
                        w += p - period * leaving;
                        const DoublePair sizes = AbsLanes(DoublePair{p, w});
                        least = SmallerLanes(sizes, least);
                        most = LargerLanes(sizes, most);
                    };
                    std::int64_t j = n;
                    for (; j + 2 <= blockEnd; j += 2) {
                        step(j);
                        const double earlier = w;
                        step(j + 1);
                        StorePair(out + j, DoublePair{earlier, w} / divisor);
                    }
                    if (j < blockEnd) {
                        step(j);
                        out[j] = w / weights;
                    }
                    const DoublePair reached = LargerLanes(most, largestSizes);
                    if (BothLanes(NotAbove(AbsLanes(DoublePair{p, w}), kLargest) & NotBelow(least * 16.0, reached))) {
                        plainSum = p;
                        weightedSum = w;
                        largestSizes = reached;
                        n = blockEnd;
                        continue;
                    }
                    for (; n < blockEnd; ++n) {
                        const double leaving = value_(n - period_);
                        double nextPlain = plainSum + value_(n);
                        nextPlain -= leaving;
                        const double nextWeighted = weightedSum + (nextPlain - period * leaving);
                        const DoublePair sizes = AbsLanes(DoublePair{nextPlain, nextWeighted});
                        if (!BothLanes(NotBelow(sizes * 16.0, largestSizes) & NotAbove(sizes, kLargest))) break;
                        largestSizes = LargerLanes(sizes, largestSizes);
                        plainSum = nextPlain;
                        weightedSum = nextWeighted;
                        out[n] = weightedSum / weights;
                    }
                    if (n < blockEnd) break;
                }
                const std::int64_t moved = n - stretch;
                plain.MovedOn(moved, plainSum, largestSizes[0]);
                weighted = weightedSum;
                largest = largestSizes[1];
                last += moved;
                steps += static_cast<int>(moved);
                if (n >= end) break;
            }
            const bool weightedDue = fresh || n != last + 1 || steps >= 64;
            if (weightedDue && (plain.fresh || plain.steps >= 64)) {
                store(n, resumBoth(n));
                continue;
            }
            const double plainSum = plain_.Step(plain, n - period_ + 1, n);
            double result;
            if (weightedDue) {
                result = rescan(n);
            } else {
                weighted += plainSum - period * value_(n - period_);
                last = n;
                ++steps;
                const double size = std::fabs(weighted);
                if (!(size * 16.0 >= largest) || !std::isfinite(weighted)) {
                    result = rescan(n);
                } else {
                    largest = std::max(largest, size);
                    result = weighted / weights;
                }
            }
            store(n, result);
        }
        plain_.Restore(plain);
        weighted_ = weighted;
        weights_ = weights;
        largest_ = largest;
        last_ = last;
        steps_ = steps;
        fresh_ = fresh;
    }

private:
    static constexpr std::int64_t kBlock = 16;  ///< bars moved on between two shrink tests
    static constexpr int kLanes = 4;            ///< steady stretches moved on side by side

    std::int64_t period_;
    Value value_;
    WindowSum<Value> plain_;
    double weighted_ = 0.0, weights_ = 1.0, largest_ = 0.0;
    std::int64_t last_ = 0;
    int steps_ = 0;
    bool fresh_ = true;
};

/// Where a moving average of the bars stored in `out` restarts with `count`
/// bars: at its last stored value, or at bar 0 when fewer than period + 1
/// values are stored.
std::int64_t AverageStart(const Series& out, std::size_t count, std::int64_t period) {
    const std::int64_t start = out.empty() ? -1 : I(StartIndex(out.size(), count));
    return start < period ? 0 : start;
}

/// The simple averages over `period` bars of K price columns at once, for
/// bars start to count - 1 (start 0, or at least the period, where the
/// running sum is restored from the value stored before it): column[k][j -
/// from] is price j of average k, out[k][n] its value at bar n. Each average
/// keeps its own running sum, the sums moved on side by side so that neither
/// chain of additions waits on the other; Way::kWide bars of each divided in
/// one vector division (QuadLanes, four bars an instruction, only in a
/// function built for AVX).
template <std::size_t K, class Way = PairLanes>
[[gnu::always_inline]] inline void SimpleAverages(const std::array<const double*, K>& column,
                                                  const std::array<double*, K>& out, std::int64_t from,
                                                  std::int64_t start, std::int64_t count, std::int64_t period) {
    using Lanes = typename Way::Lanes;
    constexpr std::size_t kStep = Way::kWide;
    const double pd = static_cast<double>(period);
    std::array<double, K> sum;
    for (std::size_t k = 0; k < K; ++k) sum[k] = start >= period ? pd * out[k][U(start - 1)] : 0.0;
    auto price = [&](std::size_t k, std::int64_t j) { return column[k][j - from]; };
    std::int64_t n = start;
    for (; n < count && n < period; ++n) {  // the window not yet whole, or just whole
        for (std::size_t k = 0; k < K; ++k) {
            sum[k] += price(k, n) - (n >= period ? price(k, n - period) : 0.0);
            out[k][U(n)] = n < period - 1 ? 0.0 : sum[k] / pd;
        }
    }
    // kStep bars a step: the running sum of each in turn, then all divided
    // at once.
    Lanes divisor;
    for (std::size_t l = 0; l < kStep; ++l) divisor[l] = pd;
    for (; n + I(kStep) <= count; n += I(kStep)) {
        for (std::size_t k = 0; k < K; ++k) {
            Lanes sums;
            for (std::size_t l = 0; l < kStep; ++l) {
                sum[k] += price(k, n + I(l)) - price(k, n + I(l) - period);
                sums[l] = sum[k];
            }
            const Lanes means = sums / divisor;
            std::memcpy(out[k] + n, &means, sizeof means);
        }
    }
    for (; n < count; ++n) {
        for (std::size_t k = 0; k < K; ++k) {
            sum[k] += price(k, n) - price(k, n - period);
            out[k][U(n)] = sum[k] / pd;
        }
    }
}

/// SimpleAverages of one column.
[[gnu::noinline]] void OneSimpleAverage(const double* column, double* out, std::int64_t from, std::int64_t start,
                                        std::int64_t count, std::int64_t period) {
    SimpleAverages<1>({column}, {out}, from, start, count, period);
}

/// SimpleAverages of two columns, two bars of each to a division.
[[gnu::noinline]] void TwoSimpleAverages(const std::array<const double*, 2>& column, const std::array<double*, 2>& out,
                                         std::int64_t from, std::int64_t start, std::int64_t count,
                                         std::int64_t period) {
    SimpleAverages<2>(column, out, from, start, count, period);
}

#if defined(ORVA_X86_ENCODINGS)
/// The same, four bars of each to a division (only where QuadDivisions()):
/// the divisions, which two running sums call for twice as often as one,
/// then keep up with the sums' additions.
[[gnu::target("avx"), gnu::noinline]] void TwoSimpleAveragesByFours(const std::array<const double*, 2>& column,
                                                                     const std::array<double*, 2>& out,
                                                                     std::int64_t from, std::int64_t start,
                                                                     std::int64_t count, std::int64_t period) {
    SimpleAverages<2, QuadLanes>(column, out, from, start, count, period);
}
#endif

}  // namespace

void IndicatorEngine::ComputeMovingAverage(const BarSource& bars, Series& out, int periodIn, int type,
                                           int priceField) const {
    const std::int64_t period = BoundPeriod(periodIn);
    std::int64_t start = AverageStart(out, bars.Count(), period);
    const std::int64_t count = I(bars.Count());
    GrowUnset(out, U(count));
    if (count == 0) return;
    // Every type reads at most the bars of its windows before `start`: the
    // Hull type a window of windows, the others one window.
    const std::int64_t root =
        std::max<std::int64_t>(static_cast<std::int64_t>(std::sqrt(static_cast<double>(period))), 1);
    const std::size_t first = WindowStart(U(start), type == ma_type::kHull ? period + root : period);
    const bool ohlcTypes = type == ma_type::kCloseBiased || type == ma_type::kAdaptive;
    const PriceColumn fields =
        ohlcTypes ? PriceColumn()
                  : FieldCache(*this, bars, first, U(count), priceField,
                               [this](const BarValues& b, int f) { return PriceFieldOf(b, f); });
    const PriceCache prices(*this, bars, ohlcTypes ? first : U(count), U(count));
    auto price = [&](std::int64_t j) { return fields[U(j)]; };
    auto close = [&](std::int64_t j) { return prices[U(j)].close; };

    switch (type) {
        case ma_type::kLinearWeight: {
            const double* column = fields.At(first);  // the earliest bar a window reads
            LinearWeightRun run(period, [column, first = I(first)](std::int64_t j) { return column[j - first]; });
            double* o = out.data();
            run.Run(start, count, o);
            return;
        }
        case ma_type::kExponential:
        case ma_type::kCloseBiased: {
            const float a = FloatFactor(period);
            const double keep = static_cast<double>(1.0f - a);
            const bool biased = type == ma_type::kCloseBiased;
            if (start == 0) {
                out[0] = biased ? close(0) : price(0);
                start = 1;
            }
            // The average is carried from bar to bar in a register rather
            // than read back from the output.
            double previous = out[U(start - 1)];
            double* o = out.data();
            if (biased) {
                for (std::int64_t n = start; n < count; ++n) {
                    const Ohlc& b = prices[U(n)];
                    const double v = b.close > b.open ? (b.high + b.close) / 2.0
                                     : b.close < b.open ? (b.low + b.close) / 2.0
                                                        : b.close;
                    previous = ToFloat(static_cast<double>(a) * v + keep * previous);
                    o[n] = previous;
                }
                return;
            }
            if (start < count)
                SmoothSingle(fields.At(U(start)), U(count - start), static_cast<double>(a), keep, previous, o + start,
                             FusedMultiplyAdd());
            return;
        }
        case ma_type::kAdaptive: {
            if (start == 0) {
                out[0] = 0.0;
                start = 1;
            }
            for (std::int64_t n = start; n < count; ++n) {
                double volatility = 0.0;
                for (std::int64_t j = std::max<std::int64_t>(n - period + 1, 2); j <= n; ++j)
                    volatility += std::fabs(close(j) - close(j - 1));
                double efficiency = 0.0;
                if (n > period) {
                    if (!(volatility > 0.0)) volatility = 1.0;
                    efficiency = std::fabs(close(n) - close(n - period)) / volatility;
                }
                const double c = (0.6022 * efficiency + 0.0645) * (0.6022 * efficiency + 0.0645);
                out[U(n)] = c * close(n) + (1.0 - c) * out[U(n - 1)];
            }
            return;
        }
        case ma_type::kHull: {
            // A Hull average built bar by bar from this program's own linear
            // weighting: d(j) = 2 x LW(period / 2) - LW(period) at every bar j,
            // then a linear-weight average of d over the whole-number square
            // root of the period.
            const std::int64_t half = std::max<std::int64_t>(period / 2, 1);
            auto difference = [&](std::int64_t j) {
                return 2.0 * LinearWeight(j, half, price) - LinearWeight(j, period, price);
            };
            for (std::int64_t n = start; n < count; ++n) out[U(n)] = LinearWeight(n, root, difference);
            return;
        }
        default: {
            double* o = out.data();
            OneSimpleAverage(fields.At(first), o, I(first), start, count, period);
            return;
        }
    }
}

void IndicatorEngine::ComputeMovingAverages(const BarSource& bars, std::span<const AverageLine> lines,
                                            int type) const {
    const std::size_t count = bars.Count();
    auto field = [&](std::size_t from, int f) {
        return FieldCache(*this, bars, from, count, f, [this](const BarValues& b, int g) { return PriceFieldOf(b, g); });
    };
    if (type == ma_type::kExponential && lines.size() >= 2 && count > 0 &&
        std::all_of(lines.begin(), lines.end(),
                    [&](const AverageLine& l) { return l.out.empty() && l.priceField == lines[0].priceField; })) {
        // As ComputeMovingAverage computes each from the first bar: the first
        // bar's price, then the average moved on over the others.
        const PriceColumn fields = field(0, lines[0].priceField);
        std::vector<SmoothedLine> moved;
        moved.reserve(lines.size());
        for (const AverageLine& l : lines) {
            GrowUnset(l.out, count);
            l.out[0] = fields[0];
            const float a = FloatFactor(BoundPeriod(l.period));
            moved.push_back({.weight = static_cast<double>(a), .keep = static_cast<double>(1.0f - a),
                             .previous = l.out[0], .out = l.out.data() + 1});
        }
        SmoothSingleLines(fields.At(1), count - 1, moved, FusedMultiplyAdd());
        return;
    }
    if (type == ma_type::kSimple && lines.size() == 2 && lines[0].period == lines[1].period) {
        const AverageLine& first = lines[0];
        const AverageLine& second = lines[1];
        const std::int64_t period = BoundPeriod(first.period);
        const std::int64_t start = AverageStart(first.out, count, period);
        if (AverageStart(second.out, count, period) == start) {  // else each restarts by its own rule, below
            GrowUnset(first.out, count);
            GrowUnset(second.out, count);
            if (count == 0) return;
            const std::size_t from = WindowStart(U(start), period);
            const PriceColumn a = field(from, first.priceField), b = field(from, second.priceField);
            const std::array<const double*, 2> columns = {a.At(from), b.At(from)};
            const std::array<double*, 2> outs = {first.out.data(), second.out.data()};
#if defined(ORVA_X86_ENCODINGS)
            if (QuadDivisions()) {
                TwoSimpleAveragesByFours(columns, outs, I(from), start, I(count), period);
                return;
            }
#endif
            TwoSimpleAverages(columns, outs, I(from), start, I(count), period);
            return;
        }
    }
    for (const AverageLine& l : lines) ComputeMovingAverage(bars, l.out, l.period, type, l.priceField);
}

void IndicatorEngine::AverageSeries(const BarSource& bars, int periodIn, int type, const Series& s,
                                    Series& d) const {
    const std::int64_t period = BoundPeriod(periodIn);
    std::int64_t start = I(StartIndex(d.size(), bars.Count()));
    GrowTo(d, bars.Count());
    if (d.empty()) return;
    // Never read or write past either series.
    const std::int64_t last = static_cast<std::int64_t>(std::min(s.size(), d.size()));
    if (last == 0) return;

    switch (type) {
        case ma_type::kLinearWeight: {
            LinearWeightRun run(period, [values = s.data()](std::int64_t j) { return values[j]; });
            double* o = d.data();
            run.Run(start, last, o);
            return;
        }
        case ma_type::kExponential: {
            const float a = FloatFactor(period);
            const double keep = static_cast<double>(1.0f - a);
            if (start == 0) {
                d[0] = s[0];
                start = 1;
            }
            // The average is carried in a register rather than read back.
            double previous = d[U(start - 1)];
            if (start < last)
                SmoothSingle(s.data() + start, U(last - start), static_cast<double>(a), keep, previous, d.data() + start,
                             FusedMultiplyAdd());
            return;
        }
        default:
            for (std::int64_t i = start; i < last; ++i) {
                if (i <= period) {
                    d[U(i)] = s[0];
                } else {
                    double sum = 0.0;
                    for (std::int64_t j = i - period + 1; j <= i; ++j) sum += s[U(j)];
                    d[U(i)] = sum / static_cast<double>(period);
                }
            }
            return;
    }
}

}  // namespace orva::indicators
