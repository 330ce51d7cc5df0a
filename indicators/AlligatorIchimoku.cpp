// Alligator, Gator, Ichimoku Kinko Hyo and Crest Lines. Every line is stored at
// the bar it is computed from; forward offsets are applied when drawing.
#include <cmath>

#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"

namespace orva::indicators {

using namespace detail;

void IndicatorEngine::ComputeAlligator(const BarSource& bars, GroupSeries<3>& out, const AlligatorOptions& options,
                                       Series& jaw, Series& teeth, Series& lips) const {
    const int type = options.averageType, priceField = options.priceField;
    const int jawPeriod = options.jawPeriod, teethPeriod = options.teethPeriod, lipsPeriod = options.lipsPeriod;
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    ComputeMovingAverage(bars, jaw, jawPeriod, type, priceField);
    ComputeMovingAverage(bars, teeth, teethPeriod, type, priceField);
    ComputeMovingAverage(bars, lips, lipsPeriod, type, priceField);
    for (std::size_t i = start; i < count; ++i) out[i] = {jaw[i], teeth[i], lips[i]};
}

void IndicatorEngine::ComputeGator(const BarSource& bars, GroupSeries<2>& out, const AlligatorOptions& options,
                                   GroupSeries<3>& alligator, Series& jaw, Series& teeth, Series& lips) const {
    const int jawOffset = options.jawOffset, teethOffset = options.teethOffset, lipsOffset = options.lipsOffset;
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    ComputeAlligator(bars, alligator, options, jaw, teeth, lips);
    // Offsets look back only: a negative offset counts as 0, and a shifted bar
    // before the first falls back to the current bar.
    auto shifted = [](std::size_t i, int offset) {
        const std::int64_t j = I(i) - std::max(offset, 0);
        return j < 0 ? i : U(j);
    };
    for (std::size_t i = start; i < count; ++i) {
        const double J = alligator[shifted(i, jawOffset)][0];
        const double T = alligator[shifted(i, teethOffset)][1];
        const double L = alligator[shifted(i, lipsOffset)][2];
        out[i] = {std::fabs(J - T), -std::fabs(T - L)};
    }
}

void IndicatorEngine::ComputeIchimoku(const BarSource& bars, GroupSeries<5>& out, const IchimokuOptions& options,
                                      SignalSlots& signals) const {
    const std::int64_t a = BoundPeriod(options.conversionPeriod);
    const std::int64_t b = BoundPeriod(options.basePeriod);
    const std::int64_t c = BoundPeriod(options.spanBPeriod);
    const bool cloudFilter = options.cloudFilter, laggingFilter = options.laggingFilter;
    const int laggingOffset = options.laggingOffset, spanOffset = options.spanOffset;
    const int signalsSwitch = options.signalsSwitch;
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    // The prices from the first bar a window reaches, and from the first bar
    // the lagging filter reads (it looks back only).
    std::size_t firstRead = WindowStart(start, std::max({a, b, c, std::int64_t{1}}));
    if (laggingFilter && laggingOffset <= 0)
        firstRead = std::min(firstRead, U(std::max<std::int64_t>(I(start) + laggingOffset, 0)));
    const PriceCache prices(*this, bars, firstRead, count);
    // The midpoints of the three windows first, each in a column of its own
    // (0 before its period), then each bar's row in one go with its signal.
    auto high = [&](std::int64_t j) { return prices.High(U(j)); };
    auto low = [&](std::int64_t j) { return prices.Low(U(j)); };
    const std::size_t recomputed = count - std::min(start, count);
    UnsetScratch<double> conversion(recomputed), base(recomputed), spanB(recomputed);
    auto midpoints = [&](std::int64_t period, UnsetScratch<double>& column) {
        const std::int64_t from = std::max(I(start), period);
        for (std::size_t i = start; i < count && I(i) < from; ++i) column[i - start] = 0.0;
        ScanHighLow(from, I(count), period, high, low, [&](std::int64_t i, double highest, double lowest) {
            column[U(i) - start] = (highest + lowest) / 2.0;
        });
    };
    midpoints(a, conversion);
    midpoints(b, base);
    midpoints(c, spanB);
    const bool signalsOn = signalsSwitch > 0;
    // The verdicts of bars from 1 on, handed to the slots after the loop.
    const std::size_t firstVerdict = std::max<std::size_t>(start, 1);
    VerdictRun verdicts(signalsOn ? firstVerdict : count, count, VerdictRun::kEveryBarWritten);
    std::int32_t* const verdictAt = verdicts.Data();
    for (std::size_t i = start; i < count; ++i) {
        const double K = conversion[i - start], B = base[i - start];
        out[i] = {K, B, prices.Close(i), (K + B) / 2.0, spanB[i - start]};
        if (!signalsOn || i == 0) continue;
        const double pK = out[i - 1][ichimoku::kConversion], pB = out[i - 1][ichimoku::kBase];
        int verdict = kNone;
        if (B > K && pK >= pB) verdict = kSell;
        else if (B < K && pK <= pB) verdict = kBuy;
        // The filters read only bars up to this one, so a later bar never
        // changes a stored signal.
        const std::int64_t cloudBar = I(i) - spanOffset;
        if (verdict != kNone && cloudFilter && cloudBar >= 0 && cloudBar <= I(i)) {
            const double SA = out[U(cloudBar)][ichimoku::kSpanA], SB = out[U(cloudBar)][ichimoku::kSpanB];
            if (verdict == kSell && !(K > SA && K > SB)) verdict = kNone;
            if (verdict == kBuy && !(K < SA && K < SB)) verdict = kNone;
        }
        const std::int64_t lagBar = I(i) + laggingOffset;
        if (verdict != kNone && laggingFilter && lagBar >= 0 && lagBar <= I(i)) {
            const double P = prices.Close(U(lagBar)), Z = prices.Close(i);
            if (verdict == kSell && P >= Z) verdict = kNone;
            if (verdict == kBuy && Z >= P) verdict = kNone;
        }
        verdictAt[i - firstVerdict] = verdict;
    }
    if (signalsOn) verdicts.Apply(signals, signal_bit::kIchimoku, kOverlaySignalLine, kOverlaySignalKind);
}

void IndicatorEngine::ComputeCrestLines(const BarSource& bars, GroupSeries<2>& out, const CrestLinesOptions& options,
                                        SignalSlots& signals, Series& closeAverage, Series& highAverage,
                                        Series& lowAverage) const {
    const int period1 = options.period1, period2 = options.period2, signalsSwitch = options.signalsSwitch;
    const std::int64_t p1 = BoundPeriod(period1);
    const std::int64_t p2 = BoundPeriod(period2);
    std::size_t start = StartIndex(out.size(), bars.Count());
    // A stored series shorter than both periods was left zero by a call that
    // had too few bars: compute it afresh.
    if (I(out.size()) < std::max(p1, p2)) start = 0;
    const std::size_t count = bars.Count();
    if (I(count) < p1 || I(count) < p2) {
        GrowTo(out, count);  // too few bars: every line 0
        return;
    }
    // Every element from `start` on is written below.
    GrowUnset(out, count);
    ComputeMovingAverage(bars, closeAverage, static_cast<int>(p1), ma_type::kSimple, price_field::kClose);
    ComputeMovingAverage(bars, highAverage, static_cast<int>(p2), ma_type::kSimple, price_field::kHigh);
    ComputeMovingAverage(bars, lowAverage, static_cast<int>(p2), ma_type::kSimple, price_field::kLow);

    constexpr std::uint32_t kBit = signal_bit::kCrestLines;
    bool up = false;
    if (start == 0) {
        out[0] = {closeAverage[0], highAverage[0]};
        if (signals.empty()) signals.resize(1);
        start = 1;
    } else {
        // Resume the trend from the last stored Crest Lines signal.
        for (std::size_t j = std::min(start, signals.size()); j-- > 0;) {
            const int t = signals[j].Test(kBit, kOverlaySignalLine, kOverlaySignalKind);
            if (t != 0) {
                up = t > 0;
                break;
            }
        }
    }
    // Each bar's verdict, handed to the signal slots after the scan.
    VerdictRun verdicts(start, count, VerdictRun::kEveryBarWritten);
    std::int32_t* const verdictAt = verdicts.Data();  // bar start first
    double pL0 = out[start - 1][0], pL1 = out[start - 1][1];
    for (std::size_t i = start; i < count; ++i) {
        const double line0 = closeAverage[i];
        const double low = lowAverage[i], high = highAverage[i];
        const double line1 = line0 > pL1 ? low : high;
        out[i] = {line0, line1};
        int verdict = kNone;
        if (signalsSwitch > 0) {
            if (!up && pL1 >= pL0 && line0 > line1) {
                verdict = kBuy;
                up = true;
            } else if (up && pL1 <= pL0 && line0 < line1) {
                verdict = kSell;
                up = false;
            }
        }
        verdictAt[i - start] = verdict;
        pL0 = line0;
        pL1 = line1;
    }
    verdicts.Apply(signals, kBit, kOverlaySignalLine, kOverlaySignalKind);
}

}  // namespace orva::indicators
