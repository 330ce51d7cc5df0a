// Alligator, Gator, Ichimoku Kinko Hyo and Crest Lines. Every line is stored at
// the bar it is computed from; forward offsets are applied when drawing.
#include <cmath>

#include "indicators/CrossingBits.h"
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
    const AverageLine lines[] = {{jaw, jawPeriod, priceField}, {teeth, teethPeriod, priceField},
                                 {lips, lipsPeriod, priceField}};
    ComputeMovingAverages(bars, lines, type);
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
    const std::int64_t laggingOffset = options.laggingOffset, spanOffset = options.spanOffset;
    const bool signalsOn = options.signalsSwitch > 0;
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    if (start >= count) return;
    // The prices from the first bar a window reaches, and from the first bar
    // the lagging filter reads (it looks back only).
    const std::int64_t longest = std::max({a, b, c});
    std::size_t firstRead = WindowStart(start, longest);
    if (laggingFilter && laggingOffset <= 0)
        firstRead = std::min(firstRead, U(std::max<std::int64_t>(I(start) + laggingOffset, 0)));
    const PriceColumn highs = PriceColumnOf(*this, bars, firstRead, count, PriceOf::kHigh);
    const PriceColumn lows = PriceColumnOf(*this, bars, firstRead, count, PriceOf::kLow);
    const PriceColumn closes = PriceColumnOf(*this, bars, firstRead, count, PriceOf::kClose);
    const std::size_t recomputed = count - start;
    // The bars with a verdict, listed as the rows go, handed to the slots
    // after the loop (most bars have none).
    const std::size_t firstVerdict = std::max<std::size_t>(start, 1);
    UnsetScratch<std::size_t> listedBars(signalsOn ? recomputed : 0);
    UnsetScratch<std::int32_t> listedVerdicts(signalsOn ? recomputed : 0);
    std::size_t* const listedBar = listedBars->data();
    std::int32_t* const listedVerdict = listedVerdicts->data();
    std::size_t listed = 0;
    double pK = start > 0 ? out[start - 1][ichimoku::kConversion] : 0.0;
    double pB = start > 0 ? out[start - 1][ichimoku::kBase] : 0.0;
    const double* const close = closes.At(firstRead);  // bar firstRead first
    const bool quads = QuadDivisions();
    // The filters of a crossing at bar i (they read only bars up to it, so a
    // later bar never changes a stored signal).
    auto filtered = [&](std::size_t i, double K, std::int32_t verdict) {
        if (cloudFilter && spanOffset >= 0 && I(i) >= spanOffset) {
            const std::array<double, 5>& cloud = out[U(I(i) - spanOffset)];
            const double SA = cloud[ichimoku::kSpanA], SB = cloud[ichimoku::kSpanB];
            if (verdict == kSell && !(K > SA && K > SB)) return kNone;
            if (verdict == kBuy && !(K < SA && K < SB)) return kNone;
        }
        if (laggingFilter && laggingOffset <= 0 && I(i) + laggingOffset >= 0) {
            const double P = close[U(I(i) + laggingOffset) - firstRead], Z = close[i - firstRead];
            if (verdict == kSell && P >= Z) return kNone;
            if (verdict == kBuy && Z >= P) return kNone;
        }
        return static_cast<Verdict>(verdict);
    };
    // The rows of bars first to first + n - 1 (n at most kHighLowBlock) from
    // the extremes of their three windows (highest[0] and lowest[0] those of
    // the conversion line's, then the base line's and span B's). The lines'
    // crossings are tested two bars to an instruction into words of bits,
    // without a branch on the prices (they cross in no pattern a predictor
    // could follow); only the bars that cross are filtered and listed.
    auto rows = [&](std::size_t first, std::size_t n, const double* const* highest, const double* const* lowest) {
        // The two lines with the bar before first ahead of them.
        alignas(16) double conversion[kHighLowBlock + 1], base[kHighLowBlock + 1];
        conversion[0] = pK;
        base[0] = pB;
        const double *convHigh = highest[0], *convLow = lowest[0];
        const double *baseHigh = highest[1], *baseLow = lowest[1];
        const double *spanHigh = highest[2], *spanLow = lowest[2];
        std::array<double, 5>* const row = out.data() + first;
        const double* const closeAt = close + (first - firstRead);
        // The bars before the longest period one at a time (a line is 0
        // before its period), the others two at a time.
        const std::size_t formed = U(std::clamp<std::int64_t>(longest - I(first), 0, I(n)));
        std::size_t k = 0;
        for (; k < formed || (k < n && (n - k) % 2 != 0); ++k) {
            const std::int64_t i = I(first + k);
            const double K = i < a ? 0.0 : (convHigh[k] + convLow[k]) / 2.0;
            const double B = i < b ? 0.0 : (baseHigh[k] + baseLow[k]) / 2.0;
            const double SpanB = i < c ? 0.0 : (spanHigh[k] + spanLow[k]) / 2.0;
            conversion[k + 1] = K;
            base[k + 1] = B;
            row[k] = {K, B, closeAt[k], (K + B) / 2.0, SpanB};
        }
        const DoublePair two = {2.0, 2.0};
        for (; k < n; k += 2) {
            const DoublePair K = (LoadPair(convHigh + k) + LoadPair(convLow + k)) / two;
            const DoublePair B = (LoadPair(baseHigh + k) + LoadPair(baseLow + k)) / two;
            const DoublePair SpanB = (LoadPair(spanHigh + k) + LoadPair(spanLow + k)) / two;
            const DoublePair close2 = LoadPair(closeAt + k), spanA = (K + B) / two;
            StorePair(conversion + k + 1, K);
            StorePair(base + k + 1, B);
            StorePair(row[k].data(), FirstLanes(K, B));
            StorePair(row[k].data() + 2, FirstLanes(close2, spanA));
            row[k][4] = SpanB[0];
            StorePair(row[k + 1].data(), SecondLanes(K, B));
            StorePair(row[k + 1].data() + 2, SecondLanes(close2, spanA));
            row[k + 1][4] = SpanB[1];
        }
        pK = conversion[n];
        pB = base[n];
        if (!signalsOn) return;
        // Bit k of the words: the conversion line of bar first + k falls
        // below the base line (sell) or rises above it (buy). Bar 0, whose
        // lines are both 0, never does.
        std::uint64_t sellBits[kHighLowBlock / 64 + 1], buyBits[kHighLowBlock / 64 + 1];
        LineCrossingBits(conversion, base, n, {}, buyBits, sellBits, quads);
        std::size_t crossingBar[kHighLowBlock];
        std::int32_t crossingVerdict[kHighLowBlock];
        const std::size_t crossings = ListCrossings(buyBits, sellBits, n, first, crossingBar, crossingVerdict);
        for (std::size_t j = 0; j < crossings; ++j) {
            const std::size_t i = crossingBar[j];
            const Verdict verdict = filtered(i, conversion[i - first + 1], crossingVerdict[j]);
            if (verdict == kNone) continue;
            listedBar[listed] = i;
            listedVerdict[listed] = verdict;
            ++listed;
        }
    };
    const std::array<std::int64_t, 3> periods{a, b, c};
    if (longest <= kShortWindowReach) {
        const auto first = std::max<std::int64_t>(I(start) - longest + 1, 0);
        ScanShortHighLows(highs.At(U(first)), lows.At(U(first)), first, I(start), I(count), periods,
                          [&](std::int64_t from, std::size_t n, const double* const* highest,
                              const double* const* lowest) { rows(U(from), n, highest, lowest); });
    } else {
        // Long windows: the extremes of each in columns of their own first.
        auto high = [&](std::int64_t j) { return highs[U(j)]; };
        auto low = [&](std::int64_t j) { return lows[U(j)]; };
        UnsetScratch<double> extremes(6 * recomputed);
        const double* highest[3];
        const double* lowest[3];
        for (std::size_t p = 0; p < 3; ++p) {
            double* top = extremes->data() + 2 * p * recomputed;
            double* bottom = top + recomputed;
            ScanHighLow(I(start), I(count), periods[p], high, low, [&](std::int64_t i, double h, double l) {
                top[U(i) - start] = h;
                bottom[U(i) - start] = l;
            });
            highest[p] = top;
            lowest[p] = bottom;
        }
        for (std::size_t from = start; from < count; from += kHighLowBlock) {
            const std::size_t at = from - start;
            const double* blockHighest[3] = {highest[0] + at, highest[1] + at, highest[2] + at};
            const double* blockLowest[3] = {lowest[0] + at, lowest[1] + at, lowest[2] + at};
            rows(from, std::min(kHighLowBlock, count - from), blockHighest, blockLowest);
        }
    }
    if (signalsOn)
        SetListed(signals, firstVerdict, count - firstVerdict, listedBars->data(), listedVerdicts->data(), listed,
                  signal_bit::kIchimoku, kOverlaySignalLine, kOverlaySignalKind);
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
