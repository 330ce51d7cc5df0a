// Directional movement (DX, ADX, +DI, -DI) and the Parabolic SAR.
#include <array>
#include <bit>
#include <cmath>

#include "indicators/CrossingBits.h"
#include "indicators/DirectionalMovement.h"
#include "indicators/DoublePair.h"
#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/ProcessorFeatures.h"

namespace orva::indicators {

using namespace detail;

namespace {

enum class Pending { kNone, kBuy, kSell };

// std::min and std::max by value (the same choice among equals and NaNs):
// taken by reference they can hold a running value in memory.
[[gnu::always_inline]] inline double MinOf(double a, double b) { return b < a ? b : a; }
[[gnu::always_inline]] inline double MaxOf(double a, double b) { return a < b ? b : a; }

/// What the crossing rules make of bar i (i >= 1) from the stored lines.
struct Crossing {
    Pending direction = Pending::kNone;  ///< kNone: no crossing at this bar
    bool passes = false;                 ///< the filters let it stand
};

Crossing CrossingAt(const GroupSeries<10>& out, std::size_t i, bool adxFilter, bool levelFilter,
                    double threshold) {
    const double P = out[i][dmi::kPlusDI], M = out[i][dmi::kMinusDI], A = out[i][dmi::kADX];
    const double pP = out[i - 1][dmi::kPlusDI], pM = out[i - 1][dmi::kMinusDI], pA = out[i - 1][dmi::kADX];
    Crossing c;
    if (pM >= pP && P > M)
        c.direction = Pending::kBuy;
    else if (pM <= pP && P < M)
        c.direction = Pending::kSell;
    else
        return c;
    c.passes = true;
    if (adxFilter && !(A > threshold / 100.0)) c.passes = false;
    if (c.passes && levelFilter) {
        // The two lines meet at fraction t between the bars; the signal stands
        // only when the ADX there lies above the DI level there. The
        // denominator is never 0 on a crossing bar.
        const double t = (pP - pM) / ((M - pM) - (P - pP));
        if (!(pA + t * (A - pA) > pP + t * (P - pP))) c.passes = false;
    }
    return c;
}

/// Where the Parabolic SAR's trend stands.
struct SarTrend {
    double sar, extreme, acceleration;  ///< acceleration in thousandths
    bool isLong;
};

/// The accelerations a trend goes through, as SarStops moves them on from the
/// initial one (each new extreme adds the step, up to the limit), with their
/// step factors (acceleration / 1000), when they come to rest within
/// kMaxSteps steps (they do unless the step is negative): a trend then moves
/// on by an index into these, set without a branch, where a new extreme,
/// which comes in no pattern a predictor could follow, would otherwise take
/// one. The values are those the plain steps give, in the same operations.
struct SarAccelerations {
    static constexpr std::size_t kMaxSteps = 128;
    /// Set from index 0 to `last` (the rest is never read).
    std::array<double, kMaxSteps + 1> acceleration, factor;
    std::size_t last = 0;  ///< the index of the resting acceleration
    bool rests = false;

    SarAccelerations(double initial, double step, double limit) {
        acceleration[0] = initial;
        factor[0] = initial / 1000.0;
        for (std::size_t j = 0; j < kMaxSteps; ++j) {
            const double next = MinOf(acceleration[j] + step, limit);
            if (std::bit_cast<std::uint64_t>(next) == std::bit_cast<std::uint64_t>(acceleration[j])) {
                last = j;
                rests = true;
                return;
            }
            acceleration[j + 1] = next;
            factor[j + 1] = next / 1000.0;
        }
    }
    /// The index of an acceleration (its bits), or kMaxSteps + 1 where the
    /// steps never reach it.
    std::size_t IndexOf(double a) const {
        for (std::size_t j = 0; j <= last; ++j)
            if (std::bit_cast<std::uint64_t>(acceleration[j]) == std::bit_cast<std::uint64_t>(a)) return j;
        return kMaxSteps + 1;
    }
};

/// The stops of n bars (high, low and stop of the first at high[0], low[0],
/// stop[0]) from the trend before them; where turns is not null, the bars
/// where the trend turns (k of the bar) go to turns[0], turns[1], ... and +1
/// (turning long) or -1 (turning short) to sides[0], sides[1], ..., their
/// count added to turned (each list takes up to n elements). accelerations:
/// the initial, the step and the limit. Returns the trend before the last bar (the next call starts again
/// there). The trend runs in registers and the step factor (acceleration /
/// 1000) is divided again only when the acceleration changes; with kTabled
/// (`tabled` the resting accelerations, the trend's at `index`), a new
/// extreme moves the index on instead, without a branch (tabled is not read
/// otherwise).
template <bool kTabled>
[[gnu::always_inline]] inline SarTrend SarStopsOf(const double* high, const double* low, double* stop, std::size_t n,
                                                  SarTrend t, std::array<double, 3> accelerations,
                                                  const SarAccelerations* tabled, std::size_t index,
                                                  std::size_t* turns, std::int32_t* sides, std::size_t& turned) {
    const double initial = accelerations[0], step = accelerations[1], limit = accelerations[2];
    double sar = t.sar, extreme = t.extreme, acceleration = t.acceleration;
    bool isLong = t.isLong;
    double factor = acceleration / 1000.0;
    SarTrend beforeLast = t;
    // A turn is listed where the trend turns, in the branch the turn takes
    // anyway: the bars between write nothing. The count is kept here and
    // handed back at the end (turned, a word the lists might alias, would be
    // stored and loaded again at every turn).
    std::size_t listed = turned;
    const auto list = [&](std::size_t k, std::int32_t side) {
        if (turns == nullptr) return;
        turns[listed] = k;
        sides[listed] = side;
        ++listed;
    };
    // A new extreme of the trend (x the bar's high when long, its low when
    // short, taken when beyond takes it beyond the extreme).
    const auto extend = [&](double x, bool beyond) {
        if constexpr (kTabled) {
            index += static_cast<std::size_t>(beyond & (index < tabled->last));
            extreme = beyond ? x : extreme;
            factor = tabled->factor[index];
        } else if (beyond) {
            extreme = x;
            acceleration = MinOf(acceleration + step, limit);
            factor = acceleration / 1000.0;
        }
    };
    const auto restart = [&] {
        if constexpr (kTabled) index = 0;
        acceleration = initial;
        factor = acceleration / 1000.0;
    };
    const auto accelerationNow = [&] {
        if constexpr (kTabled) return tabled->acceleration[index];
        return acceleration;
    };
    for (std::size_t k = 0; k < n; ++k) {
        if (k + 1 == n) beforeLast = {sar, extreme, accelerationNow(), isLong};
        const double h = high[k], l = low[k];
        sar = sar + factor * (extreme - sar);
        if (isLong) {
            if (sar < l) {
                extend(h, h > extreme);
            } else {
                isLong = false;
                restart();
                sar = MaxOf(extreme, h);
                extreme = l;
                list(k, -1);
            }
        } else {
            if (sar > h) {
                extend(l, l < extreme);
            } else {
                isLong = true;
                restart();
                sar = MinOf(extreme, l);
                extreme = h;
                list(k, 1);
            }
        }
        stop[k] = sar;
    }
    turned = listed;
    return beforeLast;
}

/// SarStopsOf, the tabled way where the accelerations allow it (and the run
/// is long enough to pay for the table).
[[gnu::noinline]] SarTrend SarStops(const double* high, const double* low, double* stop, std::size_t n, SarTrend t,
                                    std::array<double, 3> accelerations, std::size_t* turns, std::int32_t* sides,
                                    std::size_t& turned) {
    constexpr std::size_t kShortRun = 64;
    if (n >= kShortRun) {
        const SarAccelerations tabled(accelerations[0], accelerations[1], accelerations[2]);
        const std::size_t index = tabled.IndexOf(t.acceleration);
        if (tabled.rests && index <= tabled.last)
            return SarStopsOf<true>(high, low, stop, n, t, accelerations, &tabled, index, turns, sides, turned);
    }
    return SarStopsOf<false>(high, low, stop, n, t, accelerations, nullptr, 0, turns, sides, turned);
}

/// The verdict of a crossing of the lines {+DI, -DI} from the bar before to
/// this bar, as CrossingAt finds it: a buy where pM >= pP and P > M, a sell
/// where pM <= pP and P < M (never both: P > M and P < M exclude each other).
/// Both tests are taken side by side and their lanes read as bits: a verdict
/// built from set-on-condition bytes would wait at every bar on the register
/// the bar before wrote, as a byte write merges into it.
[[gnu::always_inline]] inline std::int32_t CrossingVerdict(DoublePair before, DoublePair now) {
    const LaneMask tests = NotBelow(__builtin_shufflevector(before, before, 1, 0), before) &
                           Below(__builtin_shufflevector(now, now, 1, 0), now);
    const int bits = LaneBits(tests);
    return (bits & 1) - (bits >> 1);
}

/// The running values of the directional movement carried from one bar to
/// the next.
struct DmiCarry {
    Ohlc prev;
    DoublePair sums{};   ///< smoothed +DM, smoothed -DM
    double sTR = 0.0;    ///< smoothed true range
    DoublePair lines{};  ///< +DI, -DI
    double adx = 0.0;
};

/// The carry of the bar before `start`, from its stored values.
DmiCarry CarryBefore(const PriceCache& prices, const std::array<double, 10>* row, std::size_t start) {
    const auto& p = row[start - 1];
    return {.prev = prices[start - 1],
            .sums = DoublePair{p[dmi::kSmoothedPlusDM], p[dmi::kSmoothedMinusDM]},
            .sTR = p[dmi::kSmoothedTrueRange],
            .lines = DoublePair{p[dmi::kPlusDI], p[dmi::kMinusDI]},
            .adx = p[dmi::kADX]};
}

/// A bar's true range and its directional movements (+DM, -DM) from the bar
/// before.
struct DmiMoves {
    double tr;
    DoublePair dm;
};

[[gnu::always_inline]] inline DmiMoves MovesOf(const Ohlc& b, const Ohlc& prev) {
    const DoublePair zero = {0.0, 0.0};
    const double tr =
        std::max({std::fabs(b.high - b.low), std::fabs(b.high - prev.close), std::fabs(b.low - prev.close)});
    // up = high - previous high, down = previous low - low, each 0 unless above 0;
    // +DM = up where up > down, -DM = down where down > up, else 0.
    const DoublePair move = LargerLanes(DoublePair{b.high, prev.low} - DoublePair{prev.high, b.low}, zero);
    const DoublePair swapped = __builtin_shufflevector(move, move, 1, 0);
    return {tr, KeepLanes(move, Below(swapped, move))};
}

/// The DX of the lines {+DI, -DI}: |+DI - -DI| / (+DI + -DI), 0 unless the
/// sum is above 0 (taken as a mask, not a branch).
[[gnu::always_inline]] inline double DxOf(DoublePair lines) {
    const DoublePair zero = {0.0, 0.0};
    const double sum = lines[0] + lines[1];
    const DoublePair sumPair = {sum, sum};
    return KeepLanes(DoublePair{std::fabs(lines[0] - lines[1]), 0.0} / sumPair, Below(zero, sumPair))[0];
}

/// The lines {+DI, -DI} of the smoothed movements over the smoothed true
/// range, 0 unless the range is above 0 (a mask, not a branch).
[[gnu::always_inline]] inline DoublePair LinesOf(DoublePair sums, double sTR) {
    const DoublePair range = {sTR, sTR};
    return KeepLanes(sums / range, Below(DoublePair{}, range));
}

/// The ADX of a bar from bar 2 on, from its DX and the ADX of the bar before:
/// the DX itself for a period below 2, else ((Q - 1) x previous + DX) / Q. For
/// a period that is a power of two the division is taken as the product by
/// 1 / Q, which is exact: both round the same real number, so they give the
/// same bits (NaNs, zeros and tiny values included), and the product is ready
/// some ten cycles sooner in a chain that carries from bar to bar.
struct AdxRule {
    explicit AdxRule(std::int64_t period)
        : q(static_cast<double>(period)), q1(q - 1.0), inverse(1.0 / q), isDx(period < 2),
          byProduct((period & (period - 1)) == 0) {}
    [[gnu::always_inline]] double Next(double previous, double dx) const {
        if (isDx) return dx;
        const double sum = q1 * previous + dx;
        return byProduct ? sum * inverse : sum / q;
    }
    double q, q1, inverse;
    bool isDx, byProduct;
};

/// The values of bars start to count - 1 (start >= 1) from the carry of the
/// bar before, each bar's ten elements written in one go; verdict(i, {+DI,
/// -DI}, bar, the same lines of the bar before, ADX, ADX of the bar before) is
/// called at each bar after its values are stored. Nothing in the values' own
/// arithmetic branches on the prices: the zero tests are masks, so each bar's
/// chain of divisions overlaps the next bar's instead of waiting behind a
/// mispredicted branch, and the divisions of the two smoothed movements and
/// of the two lines are taken two at a time (each lane rounds as a plain
/// division does).
template <class Verdict>
[[gnu::always_inline]] inline void DmiBars(const PriceCache& prices, std::array<double, 10>* row, std::size_t start,
                                           std::size_t count, double N, AdxRule adx, DmiCarry c, Verdict verdict) {
    const DoublePair NN = {N, N};
    Ohlc prev = c.prev;
    DoublePair sums = c.sums, lines = c.lines;
    double sTR = c.sTR, pA = c.adx;
    for (std::size_t i = start; i < count; ++i) {
        const Ohlc b = prices[i];
        const auto [tr, dm] = MovesOf(b, prev);
        sTR = sTR - sTR / N + tr;
        sums = sums - sums / NN + dm;
        const DoublePair before = lines;
        lines = LinesOf(sums, sTR);
        const double dx = DxOf(lines);
        const double A = i < 2 ? 0.0 : adx.Next(pA, dx);
        StorePair(&row[i][dmi::kDX], DoublePair{dx, A});
        StorePair(&row[i][dmi::kPlusDI], lines);
        StorePair(&row[i][dmi::kSmoothedPlusDM], sums);
        StorePair(&row[i][dmi::kTrueRange], DoublePair{tr, sTR});
        StorePair(&row[i][dmi::kPlusDM], dm);
        verdict(i, lines, b, before, A, pA);
        prev = b;
        pA = A;
    }
}

/// DmiBars' verdict for a loop that takes none.
constexpr auto kNoVerdict = [](std::size_t, auto&&...) {};

/// How many bars a long run's lines, and its DX and ADX, trail the smoothing.
constexpr std::size_t kLinesLag = 8, kDxLag = 16;

/// The values of bars start to count - 1 as DmiBars gives them, for a long
/// run: start >= kDxLag + 2 and count - start >= kDxLag, with every bar
/// before start stored. Only the smoothing carries from bar to bar (a
/// division, a subtraction and an addition), so each bar's loop works the
/// smoothing of its own bar and, from values stored some bars before and so
/// long done, the lines of the bar kLinesLag back and the DX and ADX of the
/// bar kDxLag back: the processor need not hold a bar's later steps waiting
/// on its smoothing, and runs ahead on the next bars' smoothing instead. The
/// smoothed true range is divided by the period beside the DX (two lanes of
/// one division, as the two smoothed movements are): three divisions a bar
/// instead of five. The lines, DX and ADX of the last bars are worked after
/// the loop; at the first bars the loop works again the lines, DX and ADX of
/// bars before start from their stored values, which gives them again to the
/// bit. each(i, lines) is called for every bar in order once its lines are
/// stored.
template <class Each>
[[gnu::always_inline]] inline void DmiLongRun(const PriceCache& prices, std::array<double, 10>* row,
                                              std::size_t start, std::size_t count, double N, AdxRule adx,
                                              Each each) {
    const auto& p = row[start - 1];
    Ohlc prev = prices[start - 1];
    const DoublePair NN = {N, N};
    DoublePair sums = LoadPair(&p[dmi::kSmoothedPlusDM]);
    double sTR = p[dmi::kSmoothedTrueRange];
    double pA = row[start - kDxLag - 1][dmi::kADX];
    for (std::size_t i = start; i < count; ++i) {
        const Ohlc b = prices[i];
        const auto [tr, dm] = MovesOf(b, prev);
        // The terms of the DX of bar i - kDxLag from its stored lines.
        const DoublePair old = LoadPair(&row[i - kDxLag][dmi::kPlusDI]);
        const double oldSum = old[0] + old[1];
        const DoublePair range = DoublePair{sTR, std::fabs(old[0] - old[1])} / DoublePair{N, oldSum};
        sTR = (sTR - range[0]) + tr;
        sums = sums - sums / NN + dm;
        StorePair(&row[i][dmi::kSmoothedPlusDM], sums);
        StorePair(&row[i][dmi::kTrueRange], DoublePair{tr, sTR});
        StorePair(&row[i][dmi::kPlusDM], dm);
        // The lines of bar i - kLinesLag.
        auto& lined = row[i - kLinesLag];
        const DoublePair lines = LinesOf(LoadPair(&lined[dmi::kSmoothedPlusDM]), lined[dmi::kSmoothedTrueRange]);
        StorePair(&lined[dmi::kPlusDI], lines);
        // The DX and ADX of bar i - kDxLag.
        const double dx = KeepLanes(DoublePair{range[1], 0.0}, Below(DoublePair{}, DoublePair{oldSum, oldSum}))[0];
        const double A = adx.Next(pA, dx);
        StorePair(&row[i - kDxLag][dmi::kDX], DoublePair{dx, A});
        if (i >= start + kLinesLag) each(i - kLinesLag, lines);
        prev = b;
        pA = A;
    }
    for (std::size_t i = count - kLinesLag; i < count; ++i) {
        const DoublePair lines = LinesOf(LoadPair(&row[i][dmi::kSmoothedPlusDM]), row[i][dmi::kSmoothedTrueRange]);
        StorePair(&row[i][dmi::kPlusDI], lines);
        each(i, lines);
    }
    for (std::size_t i = count - kDxLag; i < count; ++i) {
        const double dx = DxOf(LoadPair(&row[i][dmi::kPlusDI]));
        const double A = adx.Next(pA, dx);
        StorePair(&row[i][dmi::kDX], DoublePair{dx, A});
        pA = A;
    }
}

/// Runs shorter than this (appends, short series) go bar by bar in DmiBars.
constexpr std::size_t kLongRun = 64;

/// The values of bars start to count - 1 from the stored values before
/// start, each(i, lines, ...) called at each bar in order once its lines are
/// stored (a callback that reads more than the bar and its lines belongs in
/// DmiBars itself).
template <class Each>
void DmiRun(const PriceCache& prices, std::array<double, 10>* row, std::size_t start, std::size_t count, double N,
            AdxRule adx, Each each) {
    if (start >= count) return;
    // A long run's first bars go bar by bar up to where its lags find the
    // bars they reach back to.
    const std::size_t from = count - start < kLongRun ? count : std::max(start, kDxLag + 2);
    DmiBars(prices, row, start, from, N, adx, CarryBefore(prices, row, start), each);
    if (from < count) DmiLongRun(prices, row, from, count, N, adx, each);
}

}  // namespace

namespace detail {

void ComputeDmiWith(const IndicatorEngine& engine, const BarSource& bars, GroupSeries<10>& out,
                    const DmiOptions& options, SignalSlots& signals, bool quads) {
    const double N = static_cast<double>(BoundPeriod(options.diPeriod));
    const AdxRule adx(BoundPeriod(options.adxPeriod));
    const bool adxFilter = options.adxFilter, levelFilter = options.levelFilter;
    const bool confirmation = options.confirmation;
    const double threshold = options.threshold;
    const auto [line, kind, signalsSwitch] = options.signal;
    const std::size_t start = std::max<std::size_t>(StartIndex(out.size(), bars.Count()), 1);
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    if (count == 0) return;

    {
        const Ohlc b0 = engine.OhlcOf(bars, 0);
        out[0] = {};
        out[0][dmi::kTrueRange] = b0.high - b0.low;
        out[0][dmi::kSmoothedTrueRange] = b0.high - b0.low;
        if (signals.empty()) signals.resize(1);
    }

    // The pending direction of the confirmation rule. A call that starts in the
    // middle of the bars rebuilds it from the last crossing before `start`, so
    // that appending bars gives the same signals as a full computation.
    Pending pending = Pending::kNone;
    double reference = 0.0;
    if (confirmation && start > 1 && start <= count) {
        std::size_t j = start - 1;
        for (; j >= 1; --j) {
            const Crossing c = CrossingAt(out, j, adxFilter, levelFilter, threshold);
            if (c.direction == Pending::kNone) continue;
            if (c.passes) {
                pending = c.direction;
                reference = pending == Pending::kBuy ? engine.HighOf(bars, j) : engine.LowOf(bars, j);
            }
            break;
        }
        for (std::size_t k = j + 1; pending != Pending::kNone && j >= 1 && k < start; ++k) {
            if (pending == Pending::kBuy && engine.HighOf(bars, k) > reference) pending = Pending::kNone;
            else if (pending == Pending::kSell && engine.LowOf(bars, k) < reference) pending = Pending::kNone;
        }
    }

    const PriceCache prices(engine, bars, start - 1, count);
    auto* row = out.data();
    const std::size_t n = count - std::min(start, count);
    if (signalsSwitch <= 0) {
        // No verdicts: the slots are only cleared.
        DmiRun(prices, row, start, count, N, adx, kNoVerdict);
        signals.ClearRun(start, n, signal_bit::kDMI, line, kind);
        return;
    }
    if (!adxFilter && !levelFilter && !confirmation) {
        // A crossing is the signal.
        if (n == 0) return;
        if (n < kLongRun) {
            // A short run (an append): each bar's verdict from its lines and
            // those of the bar before as they are worked, the crossings
            // listed as they come, with nothing else to set up.
            std::size_t at[kLongRun];
            std::int32_t side[kLongRun];
            std::size_t listed = 0;
            DmiBars(prices, row, start, count, N, adx, CarryBefore(prices, row, start),
                    [&](std::size_t i, DoublePair lines, const Ohlc&, DoublePair before, double, double) {
                        const std::int32_t v = CrossingVerdict(before, lines);
                        at[listed] = i;
                        side[listed] = v;
                        listed += v != 0;
                    });
            SetListed(signals, start, n, at, side, listed, signal_bit::kDMI, line, kind);
            return;
        }
        // A long run: the lines go to two columns as the bars are worked
        // (after those of the bar before), and their crossings are taken
        // afterwards as words of bits, four bars to an instruction where the
        // processor has it, and listed from them (crossings are some bars
        // apart, so the slots between are only cleared).
        UnsetScratch<double> plus(n + 1), minus(n + 1);
        double* plusDI = plus->data();
        double* minusDI = minus->data();
        plusDI[0] = row[start - 1][dmi::kPlusDI];
        minusDI[0] = row[start - 1][dmi::kMinusDI];
        DmiRun(prices, row, start, count, N, adx, [plusDI, minusDI, start](std::size_t i, DoublePair lines, auto&&...) {
            plusDI[i - start + 1] = lines[0];
            minusDI[i - start + 1] = lines[1];
        });
        const std::size_t words = (n + 63) / 64;
        UnsetScratch<std::uint64_t> buy(words), sell(words);
        LineCrossingBits(plusDI, minusDI, n, {}, buy->data(), sell->data(), quads);
        UnsetScratch<std::size_t> crossings(n);
        UnsetScratch<std::int32_t> sides(n);
        const std::size_t listed = ListCrossings(buy->data(), sell->data(), n, start, crossings->data(), sides->data());
        SetListed(signals, start, n, crossings->data(), sides->data(), listed, signal_bit::kDMI, line, kind);
    } else {
        // The filters and the confirmation rule: a verdict at every bar, their
        // branches taken at the crossings only.
        VerdictRun verdicts(start, count, VerdictRun::kEveryBarWritten);
        std::int32_t* verdict = verdicts.Data();
        const double threshold100 = threshold / 100.0;
        const DmiCarry carry = start < count ? CarryBefore(prices, row, start) : DmiCarry{};
        DmiBars(prices, row, start, count, N, adx, carry,
                [&](std::size_t i, DoublePair lines, const Ohlc& b, DoublePair before, double A, double pA) {
                    const double P = lines[0], M = lines[1], pP = before[0], pM = before[1];
                    // The crossing rules of CrossingAt, on the values in registers.
                    int v = kNone;
                    Crossing c;
                    if (pM >= pP && P > M)
                        c.direction = Pending::kBuy;
                    else if (pM <= pP && P < M)
                        c.direction = Pending::kSell;
                    if (c.direction != Pending::kNone) {
                        c.passes = true;
                        if (adxFilter && !(A > threshold100)) c.passes = false;
                        if (c.passes && levelFilter) {
                            const double t = (pP - pM) / ((M - pM) - (P - pP));
                            if (!(pA + t * (A - pA) > pP + t * (P - pP))) c.passes = false;
                        }
                        pending = c.direction;
                        reference = pending == Pending::kBuy ? b.high : b.low;
                        if (!c.passes)
                            pending = Pending::kNone;
                        else if (!confirmation)
                            v = pending == Pending::kBuy ? kBuy : kSell;
                    } else if (confirmation) {
                        if (pending == Pending::kBuy && b.high > reference) {
                            v = kBuy;
                            pending = Pending::kNone;
                        } else if (pending == Pending::kSell && b.low < reference) {
                            v = kSell;
                            pending = Pending::kNone;
                        }
                    }
                    verdict[i - start] = v;
                });
        verdicts.Apply(signals, signal_bit::kDMI, line, kind);
    }
}

}  // namespace detail

void IndicatorEngine::ComputeDMI(const BarSource& bars, GroupSeries<10>& out, const DmiOptions& options,
                                 SignalSlots& signals) const {
    detail::ComputeDmiWith(*this, bars, out, options, signals, QuadDivisions());
}

void IndicatorEngine::ComputeParabolicSAR(const BarSource& bars, Series& out, const ParabolicSarOptions& options,
                                          ParabolicSarState& state, SignalSlots& signals) const {
    const int initial = options.initialAcceleration, step = options.accelerationStep;
    const int limit = options.accelerationLimit, signalsSwitch = options.signalsSwitch;
    const bool noSignals = options.noSignals;
    std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    const bool removed = out.size() > count;
    GrowUnset(out, count);
    if (count == 0) return;
    if (count < 2) {
        out[0] = kNoSar;
        return;
    }
    ParabolicSarState w = state;
    // The state block holds the trend before the last stored bar only from
    // bar 2 on; an earlier start begins the trend afresh. When bars were
    // removed the block belongs to a bar that is gone: start afresh too.
    if (start < 2 || removed) start = 0;
    if (start == 0) {
        w.acceleration = initial;
        if (CloseOf(bars, 1) >= CloseOf(bars, 0)) {
            w.isLong = true;
            w.sar = w.extreme = std::min(LowOf(bars, 0), LowOf(bars, 1));
        } else {
            w.isLong = false;
            w.sar = w.extreme = std::max(HighOf(bars, 0), HighOf(bars, 1));
        }
        out[0] = kNoSar;
        out[1] = kNoSar;
        if (!noSignals) EnsureSlot(signals, 1);
        start = 2;
    }
    const PriceColumn highs = PriceColumnOf(*this, bars, start, count, PriceOf::kHigh);
    const PriceColumn lows = PriceColumnOf(*this, bars, start, count, PriceOf::kLow);
    // The bars where the trend turns are handed to the slots after the loop
    // (a turn comes every few bars: the slots of the bars between are only
    // cleared).
    const std::size_t n = count - std::min(start, count);
    const bool signalsOn = !noSignals && signalsSwitch > 0;
    UnsetScratch<std::size_t> turns(signalsOn ? n + 1 : 0);
    UnsetScratch<std::int32_t> sides(signalsOn ? n + 1 : 0);
    std::size_t turned = 0;
    SarTrend trend{.sar = w.sar, .extreme = w.extreme, .acceleration = w.acceleration, .isLong = w.isLong};
    const SarTrend beforeLast =
        SarStops(highs.At(start), lows.At(start), out.data() + start, n, trend,
                 {static_cast<double>(initial), static_cast<double>(step), static_cast<double>(limit)},
                 signalsOn ? turns->data() : nullptr, sides->data(), turned);
    if (start < count)
        state = {.sar = beforeLast.sar, .acceleration = beforeLast.acceleration, .extreme = beforeLast.extreme,
                 .isLong = beforeLast.isLong};
    if (!noSignals) {
        std::size_t* bar = turns->data();
        for (std::size_t k = 0; k < turned; ++k) bar[k] += start;
        SetListed(signals, start, n, bar, sides->data(), turned, signal_bit::kParabolicSAR, kOverlaySignalLine,
                  kOverlaySignalKind);
    }
}

}  // namespace orva::indicators
