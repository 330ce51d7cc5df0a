// Directional movement (DX, ADX, +DI, -DI) and the Parabolic SAR.
#include <array>
#include <cmath>

#include "indicators/DoublePair.h"
#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"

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

/// The stops of n bars (high, low and stop of the first at high[0], low[0],
/// stop[0]) from the trend before them; where turns is not null, the bars
/// where the trend turns (k of the bar) go to turns[0], turns[1], ... and +1
/// (turning long) or -1 (turning short) to sides[0], sides[1], ..., their
/// count added to turned (each list takes up to n elements). accelerations:
/// the initial, the step and the limit. Returns the trend before the last bar (the next call starts again
/// there). The trend runs in registers and the step factor (acceleration /
/// 1000) is divided again only when the acceleration changes.
[[gnu::noinline]] SarTrend SarStops(const double* high, const double* low, double* stop, std::size_t n, SarTrend t,
                                    std::array<double, 3> accelerations, std::size_t* turns, std::int32_t* sides,
                                    std::size_t& turned) {
    const auto [initial, step, limit] = accelerations;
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
    for (std::size_t k = 0; k < n; ++k) {
        if (k + 1 == n) beforeLast = {sar, extreme, acceleration, isLong};
        const double h = high[k], l = low[k];
        sar = sar + factor * (extreme - sar);
        if (isLong) {
            if (sar < l) {
                if (h > extreme) {
                    extreme = h;
                    acceleration = MinOf(acceleration + step, limit);
                    factor = acceleration / 1000.0;
                }
            } else {
                isLong = false;
                acceleration = initial;
                factor = acceleration / 1000.0;
                sar = MaxOf(extreme, h);
                extreme = l;
                list(k, -1);
            }
        } else {
            if (sar > h) {
                if (l < extreme) {
                    extreme = l;
                    acceleration = MinOf(acceleration + step, limit);
                    factor = acceleration / 1000.0;
                }
            } else {
                isLong = true;
                acceleration = initial;
                factor = acceleration / 1000.0;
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

/// The values of bars start to count - 1 (start >= 1) from the carry of the
/// bar before, each bar's ten elements written in one go; verdict(i, bar,
/// {+DI, -DI}, the same of the bar before, ADX, ADX of the bar before) is
/// called at each bar after its values are stored. Nothing in the values' own
/// arithmetic branches on the prices: the zero tests are masks, so each bar's
/// chain of divisions overlaps the next bar's instead of waiting behind a
/// mispredicted branch, and the divisions of the two smoothed movements and
/// of the two lines are taken two at a time (each lane rounds as a plain
/// division does).
template <class Verdict>
[[gnu::always_inline]] inline void DmiBars(const PriceCache& prices, std::array<double, 10>* row, std::size_t start,
                                           std::size_t count, double N, double Q, DmiCarry c, Verdict verdict) {
    const DoublePair zero = {0.0, 0.0}, NN = {N, N};
    const double Q1 = Q - 1.0;
    Ohlc prev = c.prev;
    DoublePair sums = c.sums, lines = c.lines;
    double sTR = c.sTR, pA = c.adx;
    for (std::size_t i = start; i < count; ++i) {
        const Ohlc b = prices[i];
        const double tr =
            std::max({std::fabs(b.high - b.low), std::fabs(b.high - prev.close), std::fabs(b.low - prev.close)});
        // up = high - previous high, down = previous low - low, each 0 unless above 0;
        // +DM = up where up > down, -DM = down where down > up, else 0.
        const DoublePair move = LargerLanes(DoublePair{b.high, prev.low} - DoublePair{prev.high, b.low}, zero);
        const DoublePair swapped = __builtin_shufflevector(move, move, 1, 0);
        const DoublePair dm = KeepLanes(move, Below(swapped, move));
        sTR = sTR - sTR / N + tr;
        sums = sums - sums / NN + dm;
        const DoublePair before = lines;
        lines = KeepLanes(sums / DoublePair{sTR, sTR}, Below(zero, DoublePair{sTR, sTR}));
        const double P = lines[0], M = lines[1];
        const double sum = P + M;
        const DoublePair sumPair = {sum, sum};
        const double dx = KeepLanes(DoublePair{std::fabs(P - M), 0.0} / sumPair, Below(zero, sumPair))[0];
        const double A = i < 2 ? 0.0 : Q < 2.0 ? dx : (Q1 * pA + dx) / Q;
        StorePair(&row[i][dmi::kDX], DoublePair{dx, A});
        StorePair(&row[i][dmi::kPlusDI], lines);
        StorePair(&row[i][dmi::kSmoothedPlusDM], sums);
        StorePair(&row[i][dmi::kTrueRange], DoublePair{tr, sTR});
        StorePair(&row[i][dmi::kPlusDM], dm);
        verdict(i, b, lines, before, A, pA);
        prev = b;
        pA = A;
    }
}

/// DmiBars' verdict for a loop that takes none.
constexpr auto kNoVerdict = [](std::size_t, const Ohlc&, DoublePair, DoublePair, double, double) {};

}  // namespace

void IndicatorEngine::ComputeDMI(const BarSource& bars, GroupSeries<10>& out, const DmiOptions& options,
                                 SignalSlots& signals) const {
    const double N = static_cast<double>(BoundPeriod(options.diPeriod));
    const double Q = static_cast<double>(BoundPeriod(options.adxPeriod));
    const bool adxFilter = options.adxFilter, levelFilter = options.levelFilter;
    const bool confirmation = options.confirmation;
    const double threshold = options.threshold;
    const auto [line, kind, signalsSwitch] = options.signal;
    const std::size_t start = std::max<std::size_t>(StartIndex(out.size(), bars.Count()), 1);
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    if (count == 0) return;

    {
        const Ohlc b0 = OhlcOf(bars, 0);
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
                reference = pending == Pending::kBuy ? HighOf(bars, j) : LowOf(bars, j);
            }
            break;
        }
        for (std::size_t k = j + 1; pending != Pending::kNone && j >= 1 && k < start; ++k) {
            if (pending == Pending::kBuy && HighOf(bars, k) > reference) pending = Pending::kNone;
            else if (pending == Pending::kSell && LowOf(bars, k) < reference) pending = Pending::kNone;
        }
    }

    const PriceCache prices(*this, bars, start - 1, count);
    DmiCarry carry;
    if (start < count) {
        const auto& p = out[start - 1];
        carry = {.prev = prices[start - 1],
                 .sums = DoublePair{p[dmi::kSmoothedPlusDM], p[dmi::kSmoothedMinusDM]},
                 .sTR = p[dmi::kSmoothedTrueRange],
                 .lines = DoublePair{p[dmi::kPlusDI], p[dmi::kMinusDI]},
                 .adx = p[dmi::kADX]};
    }
    auto* row = out.data();
    const std::size_t n = count - std::min(start, count);
    if (signalsSwitch <= 0) {
        // No verdicts: the slots are only cleared.
        DmiBars(prices, row, start, count, N, Q, carry, kNoVerdict);
        signals.ClearRun(start, n, signal_bit::kDMI, line, kind);
        return;
    }
    if (!adxFilter && !levelFilter && !confirmation) {
        // A crossing is the signal, read from the stored lines kLag bars
        // behind the bar being computed: those lines are long done, so the
        // test does not wait in the loop for the divisions of the bar's own
        // lines. Each is taken without a branch, as crossings come in no
        // pattern a predictor could follow, and listed (each bar writes its
        // entry before knowing whether it keeps its place): crossings are
        // some bars apart, so the slots between are only cleared.
        constexpr std::size_t kLag = 8;
        UnsetScratch<std::size_t> crossings(n + 1);
        UnsetScratch<std::int32_t> sides(n + 1);
        std::size_t* at = crossings->data();
        std::int32_t* side = sides->data();
        std::size_t listed = 0;
        const auto crossing = [row, at, side, &listed](std::size_t i) {
            const std::int32_t v =
                CrossingVerdict(LoadPair(&row[i - 1][dmi::kPlusDI]), LoadPair(&row[i][dmi::kPlusDI]));
            at[listed] = i;
            side[listed] = v;
            listed += v != 0;
        };
        DmiBars(prices, row, start, count, N, Q, carry,
                [&](std::size_t i, const Ohlc&, DoublePair, DoublePair, double, double) {
                    if (i >= start + kLag) crossing(i - kLag);
                });
        for (std::size_t i = std::max(start, count - std::min(count, kLag)); i < count; ++i) crossing(i);
        SetListed(signals, start, n, at, side, listed, signal_bit::kDMI, line, kind);
    } else {
        // The filters and the confirmation rule: a verdict at every bar, their
        // branches taken at the crossings only.
        VerdictRun verdicts(start, count, VerdictRun::kEveryBarWritten);
        std::int32_t* verdict = verdicts.Data();
        const double threshold100 = threshold / 100.0;
        DmiBars(prices, row, start, count, N, Q, carry,
                [&](std::size_t i, const Ohlc& b, DoublePair lines, DoublePair before, double A, double pA) {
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
