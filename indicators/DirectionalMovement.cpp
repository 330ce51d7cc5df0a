// Directional movement (DX, ADX, +DI, -DI) and the Parabolic SAR.
#include <array>
#include <cmath>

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
/// count to turned (both lists take n + 1 elements: each bar writes before
/// knowing whether it keeps its place). accelerations: the initial, the step and the
/// limit. Returns the trend before the last bar (the next call starts again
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
    for (std::size_t k = 0; k < n; ++k) {
        if (k + 1 == n) beforeLast = {sar, extreme, acceleration, isLong};
        const double h = high[k], l = low[k];
        const bool wasLong = isLong;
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
            }
        }
        stop[k] = sar;
        if (turns != nullptr) {
            turns[turned] = k;
            sides[turned] = static_cast<std::int32_t>(isLong) - wasLong;
            turned += isLong != wasLong;
        }
    }
    return beforeLast;
}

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
    Ohlc prev = start < count ? prices[start - 1] : Ohlc{};
    // The smoothed sums, the lines and the ADX of the bar before run in
    // registers; each bar's ten elements are written in one go and the
    // verdicts handed to the slots after the loop.
    VerdictRun verdicts(start, count);
    std::int32_t* verdict = verdicts.Data();
    auto* row = out.data();
    double sTR = 0.0, sPlus = 0.0, sMinus = 0.0, pP = 0.0, pM = 0.0, pA = 0.0;
    if (start < count) {
        const auto& p = row[start - 1];
        sTR = p[dmi::kSmoothedTrueRange];
        sPlus = p[dmi::kSmoothedPlusDM];
        sMinus = p[dmi::kSmoothedMinusDM];
        pP = p[dmi::kPlusDI];
        pM = p[dmi::kMinusDI];
        pA = p[dmi::kADX];
    }
    const double threshold100 = threshold / 100.0;
    for (std::size_t i = start; i < count; ++i) {
        const Ohlc b = prices[i];
        const double tr = std::max({std::fabs(b.high - b.low), std::fabs(b.high - prev.close),
                                    std::fabs(b.low - prev.close)});
        double up = b.high - prev.high;
        double down = prev.low - b.low;
        if (!(up > 0.0)) up = 0.0;
        if (!(down > 0.0)) down = 0.0;
        const double plusDM = up > down ? up : 0.0;
        const double minusDM = down > up ? down : 0.0;
        sTR = sTR - sTR / N + tr;
        sPlus = sPlus - sPlus / N + plusDM;
        sMinus = sMinus - sMinus / N + minusDM;
        double P = 0.0, M = 0.0;
        if (sTR > 0.0) {
            P = sPlus / sTR;
            M = sMinus / sTR;
        }
        const double sum = P + M;
        const double dx = sum > 0.0 ? std::fabs(P - M) / sum : 0.0;
        const double A = i < 2 ? 0.0 : Q < 2.0 ? dx : ((Q - 1.0) * pA + dx) / Q;
        row[i] = {dx, A, P, M, sPlus, sMinus, tr, sTR, plusDM, minusDM};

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
        verdict[i - start] = signalsSwitch > 0 ? v : kNone;
        prev = b;
        pP = P;
        pM = M;
        pA = A;
    }
    verdicts.Apply(signals, signal_bit::kDMI, line, kind);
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
        signals.ClearRun(start, n, signal_bit::kParabolicSAR, kOverlaySignalLine, kOverlaySignalKind);
        std::size_t* bar = turns->data();
        for (std::size_t k = 0; k < turned; ++k) bar[k] += start;
        signals.SetEach(bar, sides->data(), turned, signal_bit::kParabolicSAR, kOverlaySignalLine,
                        kOverlaySignalKind, [&signals](std::size_t m) { GrowTo(signals, m); });
    }
}

}  // namespace orva::indicators
