// Slow stochastic, TRIX with its signal line, the Ultimate Oscillator and the
// true-range series it reads.
#include <algorithm>
#include <cmath>

#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"

namespace orva::indicators {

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
    // The window extremes of every bar from the price cache, scanned as the
    // bar-by-bar loop scans them (own bar first, then the oldest on).
    const PriceCache prices(*this, bars, WindowStart(start, n), count);
    Scratch<std::array<double, 2>> extremes(count - std::min(start, count));
    ScanHighLow(
        I(start), I(count), n, [&](std::int64_t j) { return prices[U(j)].high; },
        [&](std::int64_t j) { return prices[U(j)].low; },
        [&](std::int64_t i, double highest, double lowest) { extremes[U(i) - start] = {highest, lowest}; });
    // The previous %K and %D run in registers, each bar's four elements are
    // written in one go, and the verdicts are handed to the slots after the
    // loop.
    const bool signalsOn = signalsSwitch > 0;
    VerdictRun verdicts(start, count);
    std::int32_t* verdict = verdicts.Data();
    auto* row = out.data();
    double prevK = start > 0 && start < count ? row[start - 1][kK] : 0.0;
    double prevD = start > 0 && start < count ? row[start - 1][kD] : 0.0;
    const double kd = static_cast<double>(k), dd = static_cast<double>(d);
    for (std::size_t i = start; i < count; ++i) {
        const std::int64_t ii = I(i);
        const double highest = extremes[i - start][0], lowest = extremes[i - start][1];
        double numerator = 0.0, denominator = 0.0;
        if (highest != lowest) {
            numerator = prices.Close(i) - lowest;
            denominator = highest - lowest;
        }

        double pK;
        if (exponential) {
            double raw = numerator / (denominator == 0.0 ? 1.0 : denominator) * 100.0;
            if (complement) raw = 100.0 - raw;
            const double previous = i == 0 ? 0.0 : prevK;
            pK = k < 2 ? raw : ((kd - 1.0) * previous + raw) / kd;
        } else {
            // Bars before bar 0 count this bar's own numerator and denominator.
            double num = 0.0, den = 0.0;
            for (std::int64_t j = ii - k + 1; j <= ii; ++j) {
                const bool own = j < 0 || j == ii;
                num += own ? numerator : row[U(j)][kNumerator];
                den += own ? denominator : row[U(j)][kDenominator];
            }
            pK = num / (den == 0.0 ? 1.0 : den) * 100.0;
            if (complement) pK = 100.0 - pK;
        }

        double pD;
        if (exponential) {
            const double previous = i == 0 ? pK : prevD;
            pD = d < 2 ? pK : ((dd - 1.0) * previous + pK) / dd;
        } else if (ii <= d) {
            double sum = 0.0;
            for (std::int64_t j = ii - d + 1; j <= ii; ++j) sum += j < 0 || j == ii ? pK : row[U(j)][kK];
            pD = sum / dd;
        } else {
            pD = (dd * prevD - row[U(ii - d)][kK] + pK) / dd;
        }
        row[i] = {pK, pD, numerator, denominator};

        int v = kNone;
        if (signalsOn && i > 0) {
            const bool up = prevD >= prevK && pK > pD;
            const bool downward = prevK >= prevD && pD > pK;
            if (up || downward) {
                // The height at which the two segments from bar i - 1 to bar i
                // meet; the denominator is never 0 on a crossing.
                const double level = pD + (pK - pD) * (prevD - pD) / ((pK - pD) - (prevK - prevD));
                if (up && level < lower) v = kBuy;
                else if (downward && level > upper) v = kSell;
            }
        }
        verdict[i - start] = v;
        prevK = pK;
        prevD = pD;
    }
    verdicts.Apply(signals, signal_bit::kSlowStochastic, line, kind);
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
    std::size_t i = std::max<std::size_t>(start, 1);
    if (i >= count) return;
    // The averages and the previous lines run in registers; the verdicts are
    // handed to the slots after the loop.
    const auto& last = out[i - 1];
    double e1 = last[kE1], e2 = last[kE2], e3 = last[kE3], previousT = last[kTRIX], previousS = last[kSignal];
    const bool anySign = style != 0;
    const bool signalsOn = signalsSwitch > 0;
    const double wa = static_cast<double>(a), ws = static_cast<double>(s);
    VerdictRun verdicts(i, count);
    std::int32_t* verdict = verdicts.Data();
    const double* close = closes.At(i);
    auto* row = out.data() + i;
    for (; i < count; ++i) {
        const double previousE3 = e3;
        e1 = ToFloat(wa * *close++ + keepA * e1);
        e2 = ToFloat(wa * e1 + keepA * e2);
        e3 = ToFloat(wa * e2 + keepA * e3);
        // Divided by this bar's third average, not the previous one.
        double t = e3 == 0.0 ? 0.0 : (e3 - previousE3) / e3 * 100.0;
        if (negate) t = -t;
        const double sig = ToFloat(ws * t + keepS * previousS);
        *row++ = {t, sig, e1, e2, e3};
        const bool buy = (previousS >= previousT) & (t > sig) & (anySign | ((previousT < 0.0) & (t < 0.0)));
        const bool sell = (previousT >= previousS) & (sig > t) & (anySign | ((previousT > 0.0) & (t > 0.0)));
        *verdict++ = VerdictOf(signalsOn & buy, signalsOn & sell);
        previousT = t;
        previousS = sig;
    }
    verdicts.Apply(signals, signal_bit::kTRIX, line, kind);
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
    ComputeTrueRange(bars, trueRange);
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    // The buying pressure of every bar the windows reach, once per bar.
    const std::size_t first = WindowStart(start, longP);
    Scratch<double> pressure(count - std::min(first, count));
    {
        const PriceCache prices(*this, bars, first == 0 ? 0 : first - 1, count);
        for (std::size_t j = first; j < count; ++j) {
            const double close = prices[j].close;
            const double previousClose = j == 0 ? close : prices[j - 1].close;
            pressure[j - first] = close - std::min(prices[j].low, previousClose);
        }
    }
    const double* bp = pressure->data();
    const double* tr = trueRange.data();
    auto pressureAt = [bp, first](std::int64_t j) { return bp[U(j) - first]; };
    auto rangeAt = [tr](std::int64_t j) { return tr[U(j)]; };
    WindowSum bpSumS(pressureAt), bpSumM(pressureAt), bpSumL(pressureAt);
    WindowSum trSumS(rangeAt), trSumM(rangeAt), trSumL(rangeAt);
    // The six sums move on side by side, their states copied into the loop
    // (so that they stay in registers) and put back after it; the verdicts
    // are handed to the slots after the loop.
    auto bpL = bpSumL.Save(), trL = trSumL.Save(), bpM = bpSumM.Save(), trM = trSumM.Save();
    auto bpS = bpSumS.Save(), trS = trSumS.Save();
    const bool signalsOn = signalsSwitch > 0;
    VerdictRun verdicts(start, count);
    std::int32_t* verdict = verdicts.Data();
    double* o = out.data();
    double previous = start > 0 ? o[start - 1] : 0.0;
    auto oscillator = [&](std::size_t i, double bpLong, double trLong, double bpMiddle, double trMiddle,
                          double bpShort, double trShort) {
        // A term whose true-range sum is 0 counts 0 (the short term too).
        const double shortTerm = trShort == 0.0 ? 0.0 : bpShort / trShort * 4.0 / 7.0;
        const double middleTerm = trMiddle == 0.0 ? 0.0 : bpMiddle / trMiddle * 2.0 / 7.0;
        const double longTerm = trLong == 0.0 ? 0.0 : bpLong / trLong * 1.0 / 7.0;
        double ult = (shortTerm + middleTerm + longTerm) * 100.0;
        if (complement) ult = 100.0 - ult;
        o[i] = ult;
        const bool on = signalsOn & (i > 0);
        verdict[i - start] = VerdictOf(on & (previous <= lower) & (lower < ult), on & (ult < upper) & (upper <= previous));
        previous = ult;
    };
    for (std::size_t i = start; i < count;) {
        const std::int64_t ii = I(i);
        // Once every window is whole, the six sums move on by one bar each
        // for as long as none is due for its periodic rescan.
        const std::int64_t steady = std::min({bpSumL.Steady(bpL, ii, longP), trSumL.Steady(trL, ii, longP),
                                              bpSumM.Steady(bpM, ii, middleP), trSumM.Steady(trM, ii, middleP),
                                              bpSumS.Steady(bpS, ii, shortP), trSumS.Steady(trS, ii, shortP),
                                              I(count - i)});
        if (steady > 0) {
            for (const std::size_t end = i + U(steady); i < end; ++i) {
                const std::int64_t j = I(i);
                const double bpLong = bpSumL.StepOn(bpL, j), trLong = trSumL.StepOn(trL, j);
                const double bpMiddle = bpSumM.StepOn(bpM, j), trMiddle = trSumM.StepOn(trM, j);
                const double bpShort = bpSumS.StepOn(bpS, j), trShort = trSumS.StepOn(trS, j);
                oscillator(i, bpLong, trLong, bpMiddle, trMiddle, bpShort, trShort);
            }
            continue;
        }
        auto from = [ii](std::int64_t period) { return std::max<std::int64_t>(ii - period + 1, 0); };
        const double bpLong = bpSumL.Step(bpL, from(longP), ii), trLong = trSumL.Step(trL, from(longP), ii);
        const double bpMiddle = bpSumM.Step(bpM, from(middleP), ii), trMiddle = trSumM.Step(trM, from(middleP), ii);
        const double bpShort = bpSumS.Step(bpS, from(shortP), ii), trShort = trSumS.Step(trS, from(shortP), ii);
        oscillator(i, bpLong, trLong, bpMiddle, trMiddle, bpShort, trShort);
        ++i;
    }
    bpSumL.Restore(bpL);
    trSumL.Restore(trL);
    bpSumM.Restore(bpM);
    trSumM.Restore(trM);
    bpSumS.Restore(bpS);
    trSumS.Restore(trS);
    verdicts.Apply(signals, signal_bit::kUltimateOscillator, line, kind);
}

}  // namespace orva::indicators
