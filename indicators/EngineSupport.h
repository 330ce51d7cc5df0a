#pragma once
// Helpers shared by the engine's routine families (not part of the public API).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "indicators/CrossingBits.h"
#include "indicators/DoublePair.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/ProcessorFeatures.h"
#include "indicators/SingleSmoothing.h"

namespace orva::indicators::detail {

/// A period from settings or a file, held within [minimum, kMaxPeriod].
inline std::int64_t BoundPeriod(int period, int minimum = 1) {
    return std::clamp(period, minimum, kMaxPeriod);
}

/// A working vector lent from a per-thread pool and given back when it goes.
/// The routines' working buffers keep their memory between calls, so that a
/// computation neither allocates nor faults in fresh pages on every call.
/// Buffers above kKeptBytes are released instead of kept. Scratch(n) gives n
/// zeroed elements; UnsetScratch(n) (the allocator of the output series)
/// leaves them unset, for a caller that writes every element before reading it.
template <class T, class Alloc = std::allocator<T>>
class Scratch {
public:
    using Vector = std::vector<T, Alloc>;
    Scratch() {
        auto& pool = Pool();
        if (!pool.empty()) {
            v_ = std::move(pool.back());
            pool.pop_back();
        }
        v_.clear();
    }
    explicit Scratch(std::size_t n) : Scratch() { v_.resize(n); }
    Scratch(Scratch&& other) noexcept : v_(std::move(other.v_)) {}
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    Scratch& operator=(Scratch&&) = delete;
    ~Scratch() {
        if (v_.capacity() == 0 || v_.capacity() * sizeof(T) > kKeptBytes) return;
        auto& pool = Pool();
        if (pool.size() < kKeptBuffers) pool.push_back(std::move(v_));
    }
    Vector& operator*() { return v_; }
    const Vector& operator*() const { return v_; }
    Vector* operator->() { return &v_; }
    const Vector* operator->() const { return &v_; }
    T& operator[](std::size_t i) { return v_[i]; }
    const T& operator[](std::size_t i) const { return v_[i]; }

private:
    static constexpr std::size_t kKeptBytes = std::size_t{16} << 20;
    static constexpr std::size_t kKeptBuffers = 4;
    static std::vector<Vector>& Pool() {
        thread_local std::vector<Vector> pool;
        return pool;
    }
    Vector v_;
};

template <class T>
using UnsetScratch = Scratch<T, UnsetAllocator<T>>;

/// Hands bars first to count - 1 of the source to fn(index, bar), read a block
/// at a time so that a routine goes back to the source once per block rather
/// than once per bar.
template <class Fn>
void ForEachBar(const BarSource& bars, std::size_t first, std::size_t count, Fn fn) {
    if (const BarValues* all = bars.Contiguous()) {
        for (std::size_t j = first; j < count; ++j) fn(j, all[j]);
        return;
    }
    constexpr std::size_t kBlock = 256;
    BarValues block[kBlock];
    for (std::size_t j = first; j < count; j += kBlock) {
        const std::size_t n = std::min(kBlock, count - j);
        bars.Read(j, n, block);
        for (std::size_t k = 0; k < n; ++k) fn(j + k, block[k]);
    }
}

/// One value of each of bars first to count - 1 (valueOf(bar)), indexed by
/// bar number; fetched once per call so that window scans do not go back to
/// the source per bar.
template <class T>
class BarCache {
public:
    BarCache() = default;
    template <class ValueOf>
    BarCache(const BarSource& bars, std::size_t first, std::size_t count, ValueOf valueOf)
        : first_(std::min(first, count)) {
        data_->resize(count - first_);
        T* out = data_->data();
        const std::size_t first0 = first_;
        ForEachBar(bars, first_, count, [&](std::size_t j, const BarValues& b) { out[j - first0] = valueOf(b); });
    }
    const T& operator[](std::size_t i) const { return data_[i - first_]; }
    /// Where bar i is held (bars first to count - 1 are contiguous).
    const T* At(std::size_t i) const { return data_->data() + (i - first_); }

private:
    std::size_t first_ = 0;
    UnsetScratch<T> data_;  ///< every element written by the constructor
};

/// One price of bars first to count - 1 by bar number: read in place from the
/// source's columns when it keeps them, else copied once per call.
class PriceColumn {
public:
    PriceColumn() = default;
    /// The column in place (indexed from bar 0).
    explicit PriceColumn(const double* column) : base_(column) {}
    /// valueOf(bar) of bars first to count - 1, copied.
    template <class ValueOf>
    PriceColumn(const BarSource& bars, std::size_t first, std::size_t count, ValueOf valueOf)
        : first_(std::min(first, count)), own_(std::in_place, count - std::min(first, count)) {
        double* out = (**own_).data();
        const std::size_t first0 = first_;
        ForEachBar(bars, first_, count, [&](std::size_t j, const BarValues& b) { out[j - first0] = valueOf(b); });
        base_ = out;
    }
    PriceColumn(PriceColumn&& other) noexcept
        : first_(other.first_), base_(other.base_), own_(std::move(other.own_)) {}
    double operator[](std::size_t i) const { return base_[i - first_]; }
    /// Where bar i is held (bars first to count - 1 are contiguous).
    const double* At(std::size_t i) const { return base_ + (i - first_); }

private:
    std::size_t first_ = 0;
    const double* base_ = nullptr;
    std::optional<UnsetScratch<double>> own_;  ///< the copied prices (none when read in place)
};

/// Which of a bar's prices, as the engine reads it.
enum class PriceOf { kOpen, kHigh, kLow, kClose };

/// The source's column of that price as the engine reads it (high and low
/// are the close on close-only bars), or null where the source keeps no
/// columns or the engine reads every price as 0.
inline const double* ColumnInPlace(const IndicatorEngine& e, const BarSource& bars, PriceOf price) {
    const PriceColumns* c = bars.Columns();
    if (c == nullptr || e.GetState().alternateMasks || c->Size() < bars.Count()) return nullptr;
    const bool closeOnly = e.GetState().closeOnly;
    switch (price) {
        case PriceOf::kOpen: return c->Open();
        case PriceOf::kHigh: return closeOnly ? c->Close() : c->High();
        case PriceOf::kLow: return closeOnly ? c->Close() : c->Low();
        case PriceOf::kClose: return c->Close();
    }
    return nullptr;
}

/// One price of bars first to count - 1 as the engine reads it.
inline PriceColumn PriceColumnOf(const IndicatorEngine& e, const BarSource& bars, std::size_t first,
                                 std::size_t count, PriceOf price) {
    if (const double* column = ColumnInPlace(e, bars, price)) return PriceColumn(column);
    switch (price) {
        case PriceOf::kOpen: return PriceColumn(bars, first, count, [&e](const BarValues& b) { return e.Open(b); });
        case PriceOf::kHigh: return PriceColumn(bars, first, count, [&e](const BarValues& b) { return e.High(b); });
        case PriceOf::kLow: return PriceColumn(bars, first, count, [&e](const BarValues& b) { return e.Low(b); });
        case PriceOf::kClose: break;
    }
    return PriceColumn(bars, first, count, [&e](const BarValues& b) { return e.Close(b); });
}

/// One field of bars first to count - 1: read(bar, field) for the field
/// numbers 1 to 9, and read(bar, 0) for any other number (both field
/// selectors read the open there). read must give the engine's open, high,
/// low and close for fields 0 to 3: those are read in place when the source
/// keeps its prices as columns. The other fields are chosen once per call,
/// so the per-bar read is the field's own, with no choice left in it.
template <class Read>
PriceColumn FieldCache(const IndicatorEngine& e, const BarSource& bars, std::size_t first, std::size_t count,
                       int field, Read read) {
    auto with = [&](auto chosen) {
        return PriceColumn(bars, first, count, [&read](const BarValues& b) { return read(b, decltype(chosen)::value); });
    };
    switch (field) {
        case 1: return PriceColumnOf(e, bars, first, count, PriceOf::kHigh);
        case 2: return PriceColumnOf(e, bars, first, count, PriceOf::kLow);
        case 3: return PriceColumnOf(e, bars, first, count, PriceOf::kClose);
        case 4: return with(std::integral_constant<int, 4>{});
        case 5: return with(std::integral_constant<int, 5>{});
        case 6: return with(std::integral_constant<int, 6>{});
        case 7: return with(std::integral_constant<int, 7>{});
        case 8: return with(std::integral_constant<int, 8>{});
        case 9: return with(std::integral_constant<int, 9>{});
        default: return PriceColumnOf(e, bars, first, count, PriceOf::kOpen);
    }
}

/// The prices of bars first to count - 1 as the engine reads them, each
/// price a column (read in place where the source keeps columns).
class PriceCache {
public:
    PriceCache(const IndicatorEngine& e, const BarSource& bars, std::size_t first, std::size_t count)
        : open_(PriceColumnOf(e, bars, first, count, PriceOf::kOpen)),
          high_(PriceColumnOf(e, bars, first, count, PriceOf::kHigh)),
          low_(PriceColumnOf(e, bars, first, count, PriceOf::kLow)),
          close_(PriceColumnOf(e, bars, first, count, PriceOf::kClose)) {}
    [[gnu::always_inline]] Ohlc operator[](std::size_t i) const {
        return Ohlc{open_[i], high_[i], low_[i], close_[i]};
    }
    double Open(std::size_t i) const { return open_[i]; }
    double High(std::size_t i) const { return high_[i]; }
    double Low(std::size_t i) const { return low_[i]; }
    double Close(std::size_t i) const { return close_[i]; }
    const PriceColumn& Highs() const { return high_; }
    const PriceColumn& Lows() const { return low_; }
    const PriceColumn& Closes() const { return close_; }

private:
    PriceColumn open_, high_, low_, close_;
};

/// The volumes of bars first to count - 1 under the one-record-late rule: each
/// the whole-number volume field of the record after it, 0 for the bar at
/// count - 1 (count at most the source's bars). Read in place from the
/// source's volume column when it keeps one, else converted once per call.
class NextRecordVolumes {
public:
    NextRecordVolumes(const BarSource& bars, std::size_t first, std::size_t count) : count_(count) {
        const PriceColumns* c = bars.Columns();
        if (c != nullptr && c->Size() >= bars.Count()) {
            base_ = c->Volume();
            return;
        }
        offset_ = std::min(first + 1, count);
        raw_.emplace(bars, offset_, count, [](const BarValues& b) { return VolumeAsWhole(b.volume); });
        base_ = raw_->At(offset_);
    }
    std::int64_t operator[](std::size_t i) const { return i + 1 < count_ ? base_[i + 1 - offset_] : 0; }

private:
    std::size_t count_;
    std::size_t offset_ = 0;          ///< the record held at base_[0]
    const std::int64_t* base_ = nullptr;  ///< the source's own column, or the copy
    std::optional<BarCache<std::int64_t>> raw_;
};

/// The highest high and lowest low of bar i over bars max(i - period + 1, 0)
/// to i by the plain scan: bar i's own values first, then std::max and
/// std::min with the older bars from the oldest on.
template <class High, class Low>
std::pair<double, double> PlainHighLow(std::int64_t i, std::int64_t period, High high, Low low) {
    double highest = high(i), lowest = low(i);
    for (std::int64_t j = std::max<std::int64_t>(i - period + 1, 0); j < i; ++j) {
        highest = std::max(highest, high(j));
        lowest = std::min(lowest, low(j));
    }
    return {highest, lowest};
}

/// The highest high and lowest low of each bar i from `from` to `to` - 1 over
/// bars max(i - period + 1, 0) to i, exactly as a plain scan takes them: bar
/// i's own values first, then std::max and std::min with the older bars from
/// the oldest on. So a NaN of bar i itself gives NaN, a NaN of an older bar
/// is passed over, and among equal extremes bar i's own value wins, else the
/// oldest bar's. high(j) and low(j) read bar j; store(i, highest, lowest)
/// receives each bar's pair.
///
/// The bars are cut into blocks of `period` from the first bar a window
/// reaches; a window then spans the tail of one block and the head of the
/// next, so its extreme is the larger of two running extremes, whatever the
/// period: a few comparisons a bar and no branch that depends on the prices.
/// That extreme is a value of the window (older NaNs passed over), so it
/// equals the scan's to the last bit, except that a zero may carry the other
/// sign: a bar whose extreme is a zero from an older bar is scanned as the
/// plain scan does, which picks the zero of the oldest bar.
template <class High, class Low, class Store>
void ScanHighLow(std::int64_t from, std::int64_t to, std::int64_t period, High high, Low low, Store store) {
    if (from >= to) return;
    period = std::max<std::int64_t>(period, 1);
    auto plainScan = [&](std::int64_t i) {
        const auto [highest, lowest] = PlainHighLow(i, period, high, low);
        store(i, highest, lowest);
    };
    // Larger and smaller that never take up a NaN of the bar added.
    auto above = [](double kept, double added) { return added > kept ? added : kept; };
    auto below = [](double kept, double added) { return added < kept ? added : kept; };
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const std::int64_t first = std::max<std::int64_t>(from - period + 1, 0);
    // The extremes of each bar of a block to the end of its block, for the
    // block before (read) and the block at hand (written), each with one
    // more element past the block that adds nothing: the last bar of a block
    // reads it, as its window is the block's own. Every element is written
    // before it is read.
    const auto room = static_cast<std::size_t>(std::min(period, to - first) + 1);
    UnsetScratch<double> tails(4 * room);
    double* beforeTop = tails->data();
    double* beforeBottom = beforeTop + room;
    double* hereTop = beforeBottom + room;
    double* hereBottom = hereTop + room;
    // Within a block the extremes from its start up to a bar (the head) run
    // forward in the same loop as those from a bar to the block's end (the
    // tail) run backward: four chains that do not wait on each other.
    for (std::int64_t blockStart = first; blockStart < to; blockStart += period) {
        const std::int64_t length = std::min(period, to - blockStart);
        const bool firstBlock = blockStart == first;
        if (firstBlock) {
            // The windows of the first block reach no bar before it.
            for (std::int64_t k = 0; k <= length; ++k) {
                beforeTop[k] = -kInf;
                beforeBottom[k] = kInf;
            }
        }
        hereTop[length] = -kInf;
        hereBottom[length] = kInf;
        double topHead = -kInf, bottomHead = kInf, topTail = -kInf, bottomTail = kInf;
        for (std::int64_t k = 0; k < length; ++k) {
            const std::int64_t back = length - 1 - k;
            topTail = above(topTail, high(blockStart + back));
            bottomTail = below(bottomTail, low(blockStart + back));
            hereTop[back] = topTail;
            hereBottom[back] = bottomTail;
            const std::int64_t i = blockStart + k;
            const double h = high(i), l = low(i);
            topHead = above(topHead, h);
            bottomHead = below(bottomHead, l);
            if (firstBlock && i < from) continue;
            // The block before from bar i - period + 1 on (nothing for the
            // last bar of a block, whose window is its own block).
            const double top = above(beforeTop[k + 1], topHead), bottom = below(beforeBottom[k + 1], bottomHead);
            // Bar i's own value stands unless an older bar is strictly beyond it
            // (a NaN of its own compares false and stands). The high and the
            // low are chosen side by side, the high from a larger-of-two and the
            // low from a smaller-of-two, so that neither choice is a branch:
            // which bar wins follows no pattern. (Not the low negated beside the
            // high: the compiler may fold a negation into the arithmetic after
            // it, which turns the sign of a NaN.)
            const DoublePair own = {h, l}, older = {top, bottom};
            const DoublePair chosen =
                __builtin_shufflevector(LargerLanes(older, own), SmallerLanes(older, own), 0, 3);
            const LaneMask olderWins = __builtin_shufflevector(Below(own, older), Below(older, own), 0, 3);
            // One branch for both tests (it is all but never taken).
            if (LaneBits(olderWins & Equal(chosen, DoublePair{0.0, 0.0})) != 0)
                plainScan(i);
            else
                store(i, chosen[0], chosen[1]);
        }
        std::swap(beforeTop, hereTop);
        std::swap(beforeBottom, hereBottom);
    }
}

/// The bars of ScanHighLowBlocks' blocks (the last may hold fewer).
inline constexpr std::size_t kHighLowBlock = 256;

/// ScanHighLow's extremes of bars `from` to `to` - 1 handed over a block of
/// bars at a time, for routines whose arithmetic then runs over the block's
/// bars side by side: block(first, n, highest, lowest) receives bars first to
/// first + n - 1 (n at most kHighLowBlock), bar first + k's extremes at
/// highest[k] and lowest[k].
template <class High, class Low, class Block>
void ScanHighLowBlocks(std::int64_t from, std::int64_t to, std::int64_t period, High high, Low low, Block block) {
    alignas(16) double highest[kHighLowBlock], lowest[kHighLowBlock];
    std::int64_t first = from;
    ScanHighLow(from, to, period, high, low, [&](std::int64_t i, double top, double bottom) {
        const auto k = static_cast<std::size_t>(i - first);
        highest[k] = top;
        lowest[k] = bottom;
        if (k + 1 == kHighLowBlock) {
            block(first, kHighLowBlock, highest, lowest);
            first = i + 1;
        }
    });
    if (first < to) block(first, static_cast<std::size_t>(to - first), highest, lowest);
}

/// The longest period ScanShortHighLows takes.
inline constexpr std::int64_t kShortWindowReach = 64;
/// Up to how many bars ScanShortHighLows scans each window plainly.
inline constexpr std::int64_t kPlainShortBars = 4;

namespace short_windows {

/// The 2^k-bar extremes of one side (the highs where `highs`, the larger
/// value winning, else the lows) for the bars base to base + total - 1:
/// levels[k][t] over bars base + t - 2^k + 1 to base + t, valid from
/// t = 2^k - 1 on, for k from 0 to top. Prices are read from src (bar first
/// at src[0]); bars before 0 and NaNs count as nothing. Each run is taken
/// from its two halves with the older half winning a tie, so that among
/// equal extremes (a zero of either sign) the oldest bar's stands. With
/// quads (only where QuadDivisions()) four bars go to an instruction: the
/// same values.
void Levels(const double* src, std::int64_t first, std::int64_t base, std::int64_t total, int top,
            double* const* levels, bool highs, bool quads);

/// The extremes over `period` bars (at most kShortWindowReach) ending at bars
/// base + t for t from `at` to `at` + n - 1 (own values raw, at own[0] on),
/// chosen as the plain scan chooses them: the bar's own value unless an
/// older bar is strictly beyond it, and among the older bars the oldest of
/// equal extremes.
void Extremes(const double* const* levels, std::int64_t at, std::int64_t n, std::int64_t period, const double* own,
              double* out, bool highs, bool quads);

}  // namespace short_windows

/// ScanHighLow's extremes for several periods of at most kShortWindowReach
/// bars at once, of bars `from` to `to` - 1, handed over a block of bars at a
/// time: block(first, n, highest, lowest) receives bars first to first + n -
/// 1 (n at most kHighLowBlock), the extremes of periods[p] for bar first + k
/// at highest[p][k] and lowest[p][k]. high and low hold the prices of bar
/// `first` on at their index 0, first the earliest bar a window reaches
/// (max(from - longest period + 1, 0)).
///
/// The extremes of runs of 1, 2, 4, ... 32 bars are built two bars to an
/// instruction (four with AVX), each run's from its two halves, and the
/// older bars of a window are then the two (overlapping) runs that cover
/// them: a few instructions a bar for every period together, none of them a
/// branch on the prices. A NaN is passed over, the larger of two values is
/// one of them, and every tie goes to the older side, so each result is the
/// plain scan's to the last bit, the sign of a zero included.
template <std::size_t N, class Block>
void ScanShortHighLows(const double* high, const double* low, std::int64_t first, std::int64_t from,
                       std::int64_t to, const std::array<std::int64_t, N>& periods, Block block) {
    if (from >= to) return;
    if (to - from <= kPlainShortBars) {
        // A few bars (an append): each window scanned plainly costs less
        // than building the runs over the longest window's bars.
        double highest[N][kPlainShortBars], lowest[N][kPlainShortBars];
        const double* highAt[N];
        const double* lowAt[N];
        auto h = [&](std::int64_t j) { return high[j - first]; };
        auto l = [&](std::int64_t j) { return low[j - first]; };
        for (std::size_t p = 0; p < N; ++p) {
            for (std::int64_t i = from; i < to; ++i)
                std::tie(highest[p][i - from], lowest[p][i - from]) =
                    PlainHighLow(i, std::max<std::int64_t>(periods[p], 1), h, l);
            highAt[p] = highest[p];
            lowAt[p] = lowest[p];
        }
        block(from, static_cast<std::size_t>(to - from), static_cast<const double* const*>(highAt),
              static_cast<const double* const*>(lowAt));
        return;
    }
    const bool quads = QuadDivisions();
    std::int64_t longest = 1;
    for (const std::int64_t p : periods) longest = std::max(longest, p);
    const std::int64_t history = longest - 1;
    int top = 0;
    while ((std::int64_t{2} << top) <= history) ++top;
    const std::int64_t chunk = std::min<std::int64_t>(kHighLowBlock, to - from);
    const std::int64_t room = history + chunk;
    // Runs of up to 32 bars cover the older bars of a window of 64.
    constexpr int kMostLevels = 6;
    static_assert((std::int64_t{1} << kMostLevels) >= kShortWindowReach);
    const int levelCount = top + 1;  // at most kMostLevels for periods within reach
    UnsetScratch<double> work(static_cast<std::size_t>(2 * levelCount * room) + 2 * N * kHighLowBlock);
    double* highLevels[kMostLevels];
    double* lowLevels[kMostLevels];
    for (int k = 0; k < levelCount; ++k) {
        highLevels[k] = work->data() + static_cast<std::size_t>(k * room);
        lowLevels[k] = work->data() + static_cast<std::size_t>((levelCount + k) * room);
    }
    double* highest[N];
    double* lowest[N];
    double* outputs = work->data() + static_cast<std::size_t>(2 * levelCount * room);
    for (std::size_t p = 0; p < N; ++p) {
        highest[p] = outputs + 2 * p * kHighLowBlock;
        lowest[p] = highest[p] + kHighLowBlock;
    }
    for (std::int64_t c0 = from; c0 < to; c0 += chunk) {
        const std::int64_t n = std::min(chunk, to - c0);
        const std::int64_t base = c0 - history, total = history + n;
        short_windows::Levels(high, first, base, total, top, highLevels, true, quads);
        short_windows::Levels(low, first, base, total, top, lowLevels, false, quads);
        for (std::size_t p = 0; p < N; ++p) {
            const std::int64_t period = std::max<std::int64_t>(periods[p], 1);
            short_windows::Extremes(highLevels, history, n, period, high + (c0 - first), highest[p], true, quads);
            short_windows::Extremes(lowLevels, history, n, period, low + (c0 - first), lowest[p], false, quads);
        }
        block(c0, static_cast<std::size_t>(n), static_cast<const double* const*>(highest),
              static_cast<const double* const*>(lowest));
    }
}

/// The sum of value(j) over a window of bars that slides one bar at a time,
/// kept by adding the bar that enters and taking away the bar that leaves
/// instead of summing the window again. It is summed again the way a rescan
/// sums (from the oldest bar) every kResumEvery bars, on a jump, when the sum
/// is not finite (a NaN or an infinity then counts only while it is in the
/// window) and when the sum has shrunk below a sixteenth of the largest it
/// has been since (so that the rounding left by large values that have gone
/// never outweighs what remains, and a window of zeros sums to exactly 0).
/// It then differs from a rescan by rounding only, a few parts in 1e13 of
/// the sum at most, and not at all where every partial sum is exact (prices
/// and volumes of a few significant digits).
/// Where a WindowSum stands: copied into a routine's loop, it stays in
/// registers while Step moves it on, and is put back once after.
struct WindowSumState {
    double sum = 0.0;
    double largest = 0.0;
    std::int64_t from = 0, to = 0;
    int steps = 0;
    bool fresh = true;

    /// Where `bars` steps that each moved the window on by one bar (none of
    /// them a rescan) leave it, their last sum `total` and the largest size
    /// `largestSize`: for loops that move the sum themselves.
    void MovedOn(std::int64_t bars, double total, double largestSize) {
        sum = total;
        largest = largestSize;
        from += bars;
        to += bars;
        steps += static_cast<int>(bars);
    }
};

/// How many steps a WindowSum moves on before it is summed afresh.
inline constexpr int kWindowSumResumEvery = 64;

/// Asks a WindowSum for rescans at fixed bars (see its constructor).
enum AnchoredSum { kAnchoredSum };

/// The bar at or before `start` where an anchored WindowSum is summed afresh.
inline std::size_t AnchoredSumStart(std::size_t start) { return start - start % kWindowSumResumEvery; }

template <class Value>
class WindowSum {
public:
    explicit WindowSum(Value value) : value_(value) {}
    /// A sum whose periodic rescans fall at the windows that end at a bar
    /// that is a multiple of kResumEvery, wherever the computation started:
    /// a computation that starts at such a bar (AnchoredSumStart) gives the
    /// bits of one that started at bar 0.
    WindowSum(Value value, AnchoredSum) : value_(value), anchored_(true) {}

    using State = WindowSumState;

    /// The sum over bars from to to (inclusive).
    double Over(std::int64_t from, std::int64_t to) { return Step(state_, from, to); }

    /// Over(from, to) on a copy of the state (see Save and Restore).
    /// The conditions are combined so that the common step takes two
    /// branches that always go the same way: taking away 0 for a bar that
    /// does not leave leaves the sum as it was, to the bit (a -0 stays -0).
    [[gnu::always_inline]] double Step(State& s, std::int64_t from, std::int64_t to) const {
        const bool due = anchored_ ? to % kResumEvery == 0 : s.steps >= kResumEvery;
        const bool moves = !s.fresh & (to == s.to + 1) & (from >= s.from) & (from <= s.from + 1) & !due;
        if (!moves) return Rescan(s, from, to);
        const double leaving = value_(s.from);
        s.sum += value_(to);
        s.sum -= from > s.from ? leaving : 0.0;
        return Moved(s, from, to);
    }
    /// How many bars from `to` on Step would move the sum of a window of
    /// `period` bars (the window whole, one bar entering and one leaving)
    /// before its periodic rescan: for those bars StepOn may stand in for
    /// Step. 0 when the sum does not stand at the window ending at to - 1.
    std::int64_t Steady(const State& s, std::int64_t to, std::int64_t period) const {
        if (s.fresh || s.to != to - 1 || to - period < 0 || s.from != to - period) return 0;
        if (anchored_) return to % kResumEvery == 0 ? 0 : kResumEvery - to % kResumEvery;
        return kResumEvery - s.steps;
    }
    /// Step(s, to - period + 1, to) for a bar Steady allows, without the
    /// tests that bar is known to pass: the same operations in the same order.
    [[gnu::always_inline]] double StepOn(State& s, std::int64_t to) const {
        s.sum += value_(to);
        s.sum -= value_(s.from);
        return Moved(s, s.from + 1, to);
    }
    State Save() const { return state_; }
    void Restore(const State& s) { state_ = s; }

private:
    static constexpr int kResumEvery = kWindowSumResumEvery;

    /// The rest of a step once the sum has moved to the window from..to.
    [[gnu::always_inline]] double Moved(State& s, std::int64_t from, std::int64_t to) const {
        s.from = from;
        s.to = to;
        ++s.steps;
        const double size = std::fabs(s.sum);
        // Shrunk below a sixteenth of its largest, not a number, or infinite.
        if (!(size * 16.0 >= s.largest) | !(size <= std::numeric_limits<double>::max())) return Rescan(s, from, to);
        s.largest = size > s.largest ? size : s.largest;
        return s.sum;
    }

    [[gnu::always_inline]] double Rescan(State& s, std::int64_t from, std::int64_t to) const {
        double sum = 0.0;
        for (std::int64_t j = from; j <= to; ++j) sum += value_(j);
        s.sum = sum;
        s.largest = std::fabs(sum);
        s.from = from;
        s.to = to;
        s.steps = 0;
        s.fresh = false;
        return sum;
    }

    Value value_;
    bool anchored_ = false;
    State state_;
};

/// Index of the first bar a window of `period` bars ending at `start` reaches.
inline std::size_t WindowStart(std::size_t start, std::int64_t period) {
    const std::int64_t first = static_cast<std::int64_t>(start) - period;
    return first < 0 ? 0 : static_cast<std::size_t>(first);
}

/// Makes sure the slot of bar i exists (new slots empty).
inline void EnsureSlot(SignalSlots& slots, std::size_t i) {
    if (slots.size() < i + 1) GrowTo(slots, i + 1);
}

/// Signal verdicts of one bar.
enum Verdict : int { kNone = 0, kBuy = 1, kSell = -1 };

/// The verdict of a bar from its two tests, without a branch (a branch on
/// them is mispredicted at every crossing): a buy wins when both hold.
[[gnu::always_inline]] inline std::int32_t VerdictOf(bool buy, bool sell) {
    return static_cast<std::int32_t>(buy) - static_cast<std::int32_t>(sell & !buy);
}

/// Verdicts of consecutive bars kept one word a bar while a routine's loop
/// runs, then handed to the slots in one pass: the loop then makes no call,
/// so its running values stay in registers instead of being saved around one.
class VerdictRun {
public:
    /// A run of bars first to count - 1, every verdict kNone until written.
    VerdictRun(std::size_t first, std::size_t count) : VerdictRun(first, count, kEveryBarWritten) {
        std::fill(verdicts_->begin(), verdicts_->end(), kNone);
    }
    /// For a loop that writes the verdict of every bar of the run: the run
    /// starts unset rather than cleared.
    enum EveryBarWritten { kEveryBarWritten };
    VerdictRun(std::size_t first, std::size_t count, EveryBarWritten)
        : first_(first), verdicts_(count - std::min(first, count)) {}
    /// Where the verdict of bar first is kept (the next bars' follow).
    std::int32_t* Data() { return verdicts_->data(); }
    /// Updates the slots of every bar with its verdict (see UpdateSignal).
    void Apply(SignalSlots& slots, std::uint32_t mask, int line, int kind) const;

private:
    std::size_t first_;
    UnsetScratch<std::int32_t> verdicts_;
};

/// Sets the verdict of one bar after clearing the study's mask at its slot
/// (the rarer half of UpdateSignal, kept out of the routines' loops).
[[gnu::noinline]] inline void SetSignal(SignalSlots& slots, std::size_t i, std::uint32_t mask, int line, int kind,
                                        int verdict) {
    EnsureSlot(slots, i);
    slots.ClearBits(i, mask, line, kind);
    if (verdict > 0)
        slots.SetBuy(i, mask, line, kind);
    else if (verdict < 0)
        slots.SetSell(i, mask, line, kind);
}

/// The per-bar signal update: clears the study's mask at the slot on both sides,
/// then sets it on the side of the verdict (the caller decides the verdict only
/// when signals are switched on and the bar is past the first).
[[gnu::always_inline]] inline void UpdateSignal(SignalSlots& slots, std::size_t i, std::uint32_t mask, int line,
                                                int kind, int verdict) {
    if (verdict == kNone) {  // nothing to set; clear what a slot holds
        if (i < slots.size()) slots.ClearBits(i, mask, line, kind);
        return;
    }
    SetSignal(slots, i, mask, line, kind, verdict);
}

inline void VerdictRun::Apply(SignalSlots& slots, std::uint32_t mask, int line, int kind) const {
    slots.UpdateRun(first_, verdicts_->data(), verdicts_->size(), mask, line, kind,
                    [&slots](std::size_t n) { GrowTo(slots, n); });
}

/// The signal update of bars start to start + n - 1 from the `listed` bars
/// among them that have a verdict (bars[k], in rising order, a buy where
/// verdicts[k] > 0, else a sell): every slot of the run cleared, the listed
/// ones set, the slots grown to the last listed bar. It leaves the slots as a
/// VerdictRun of the run would, for verdicts far apart, without a store at
/// every bar.
inline void SetListed(SignalSlots& signals, std::size_t start, std::size_t n, const std::size_t* bars,
                      const std::int32_t* verdicts, std::size_t listed, std::uint32_t mask, int line, int kind) {
    signals.ClearRun(start, n, mask, line, kind);
    signals.SetEach(bars, verdicts, listed, mask, line, kind, [&signals](std::size_t m) { GrowTo(signals, m); });
}

/// The signal update of bars start to count - 1 from their crossings: the
/// tests of a block of bars go into words of bits (bitsOf(blockStart, m, buy,
/// sell) writes those of the m bars from blockStart), and the crossings, rare
/// and in no pattern, are listed from the bits; only those are set after the
/// block's flags are cleared, as a verdict handed over for every bar would
/// leave them.
template <class BitsOf>
void SetCrossings(SignalSlots& signals, std::size_t start, std::size_t count, std::uint32_t mask, int line, int kind,
                  BitsOf bitsOf) {
    constexpr std::size_t kBlock = 256;
    std::uint64_t buyBits[kBlock / 64], sellBits[kBlock / 64];
    std::size_t crossingBar[kBlock];
    std::int32_t verdict[kBlock];
    for (std::size_t blockStart = start; blockStart < count; blockStart += kBlock) {
        const std::size_t m = std::min(kBlock, count - blockStart);
        bitsOf(blockStart, m, buyBits, sellBits);
        const std::size_t crossed = ListCrossings(buyBits, sellBits, m, blockStart, crossingBar, verdict);
        SetListed(signals, blockStart, m, crossingBar, verdict, crossed, mask, line, kind);
    }
}

/// A percentage oscillator's lines for bars start to count - 1 (bar start - 1
/// stored): out[i][0] = lineOf(i), and out[i][1] its single-precision signal
/// line, weight times the line plus keep times the signal line before, with
/// the bar's verdict in verdict[i - start]: with signals on, a buy where the
/// line rose above its signal line (the signal line at or above the line the
/// bar before), a sell the other way round. The signal line follows kLag bars
/// behind the lines, from the lines stored, so that the division each line
/// waits for does not hold up the chains of averages that lineOf moves on.
template <class LineOf>
void LinesWithSignalBehind(GroupSeries<2>& out, std::size_t start, std::size_t count, double weight, double keep,
                           bool signalsOn, std::int32_t* verdict, LineOf lineOf) {
    if (start >= count) return;
    double previousLine = out[start - 1][0], previousSignal = out[start - 1][1];
    auto signalOf = [&](std::size_t j) {
        const double line = out[j][0];
        const double signal = ToFloat(weight * line + keep * previousSignal);
        out[j][1] = signal;
        verdict[j - start] = VerdictOf(signalsOn & (previousSignal >= previousLine) & (line > signal),
                                       signalsOn & (previousSignal <= previousLine) & (line < signal));
        previousLine = line;
        previousSignal = signal;
    };
    constexpr std::size_t kLag = 8;
    for (std::size_t i = start; i < count; ++i) {
        out[i][0] = lineOf(i);
        if (i >= start + kLag) signalOf(i - kLag);
    }
    for (std::size_t j = count > start + kLag ? count - kLag : start; j < count; ++j) signalOf(j);
}

/// The smoothing factor 2 / (period + 1) computed in single precision.
inline float FloatFactor(std::int64_t period) { return 2.0f / static_cast<float>(period + 1); }

/// The price of the band and oscillator selectors: 1 high, 2 low, 3 close, any
/// other value open.
inline double SelectPrice(const IndicatorEngine& e, const BarValues& b, int price) {
    switch (price) {
        case 1: return e.High(b);
        case 2: return e.Low(b);
        case 3: return e.Close(b);
        default: return e.Open(b);
    }
}

/// The true range of a bar: the largest of high - low and the distances of
/// high and low from the previous close.
inline double TrueRangeOf(double high, double low, double previousClose) {
    return std::max({high - low, std::fabs(high - previousClose), std::fabs(low - previousClose)});
}

/// Signed index helpers (all window arithmetic is done in 64 bits).
inline std::int64_t I(std::size_t i) { return static_cast<std::int64_t>(i); }
inline std::size_t U(std::int64_t i) { return static_cast<std::size_t>(i); }

}  // namespace orva::indicators::detail
