// Herd Tide: colours every bar bullish, bearish or neutral against two bands,
// keeps a trailing stop and signals where the colour switches.
#include <algorithm>

#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"

namespace orva::indicators {

using namespace detail;

namespace {

int EffectiveFormula(int formula) { return formula >= 0 && formula <= 5 ? formula : 0; }

std::int64_t EffectivePeriod(int formula, int period) {
    return formula == 5 ? std::clamp(period, 0, kMaxPeriod) : BoundPeriod(period);
}

}  // namespace

int HerdTideAccelerationLimit(int formulaIn, int period) {
    const int formula = EffectiveFormula(formulaIn);
    const std::int64_t p = EffectivePeriod(formula, period);
    // Whole-number divisions, each term apart. Long periods (past about 125,
    // 300 for formula 2) would make the limit negative and the stop run away
    // from the price without bound: the limit is held at 0 and above.
    const std::int64_t limit = formula == 2 ? 2900 / (p + 15) + 500 / (p + 15) - 10
                                            : 15000 / (p + 64) + 5000 / (p + 64) - 105;
    return static_cast<int>(std::max<std::int64_t>(limit, 0));
}

void IndicatorEngine::ComputeHerdTide(const BarSource& bars, HerdTideSeries& out, const HerdTideOptions& o,
                                      SignalSlots& signals, int signalsSwitch) const {
    using namespace herd_tide;
    std::size_t n = bars.Count();
    if (state_.lastBar && n > 0) --n;
    if (n < 1) return;
    const int formula = EffectiveFormula(o.formula);
    const std::int64_t p = EffectivePeriod(formula, o.period);
    const int limit = HerdTideAccelerationLimit(formula, o.period);

    // Continue at the last stored state with the signal state from before it;
    // with nothing stored, or bars removed, start from bar 0 with every series
    // (the stop's trend included) empty.
    const std::size_t stored = out.states.size();
    const bool resume = stored >= 1 && stored <= n;
    const std::size_t start = resume ? stored - 1 : 0;
    if (!resume) {
        out.states.clear();
        out.stop.clear();
        out.band1.clear();
        out.band2.clear();
        out.bollinger.clear();
        out.keltner.clear();
        out.keltnerRange.clear();
        out.sar = ParabolicSarState{};
    }
    std::vector<std::int32_t>& states = out.states;
    Series& stop = out.stop;
    Series& band1 = out.band1;
    Series& band2 = out.band2;
    GrowTo(states, n);

    // The stop: a Parabolic SAR without signals of its own.
    SignalSlots scratch;
    ComputeParabolicSAR(bars, stop,
                        {.initialAcceleration = 20,
                         .accelerationStep = 20,
                         .accelerationLimit = limit,
                         .signalsSwitch = 0,
                         .noSignals = true},
                        out.sar, scratch);

    // The bands.
    const std::size_t cut = U(std::max<std::int64_t>(0, I(start) - p));
    switch (formula) {
        case 0:
        case 1:
            band1.resize(std::min(band1.size(), cut));
            band2.resize(std::min(band2.size(), cut));
            ComputeMovingAverage(bars, band1, static_cast<int>(p), ma_type::kSimple, price_field::kHigh);
            ComputeMovingAverage(bars, band2, static_cast<int>(p), ma_type::kSimple, price_field::kLow);
            break;
        case 2:
            band1.resize(std::min(band1.size(), cut));
            band2.resize(std::min(band2.size(), cut));
            ComputeMovingAverage(bars, band1, static_cast<int>(p), ma_type::kSimple, price_field::kClose);
            break;
        case 3: {
            GroupSeries<3>& bollinger = out.sharedBollinger ? *out.sharedBollinger : out.bollinger;
            ComputeBollingerBands(bars, bollinger, {.period = static_cast<int>(p), .averageType = o.c, .price = o.d, .deviationsTimes100 = o.e});
            const GroupSeries<3>& bands = bollinger;
            band1.resize(bands.size(), 0.0);
            band2.resize(bands.size(), 0.0);
            for (std::size_t i = start; i < bands.size(); ++i) {
                band1[i] = bands[i][bollinger::kTop];
                band2[i] = bands[i][bollinger::kBottom];
            }
            break;
        }
        case 4: {
            const bool shared = out.sharedKeltner != nullptr && out.sharedKeltnerRange != nullptr;
            GroupSeries<5>& keltner = shared ? *out.sharedKeltner : out.keltner;
            ComputeKeltner(bars, keltner, {.multiplier = o.atrMultiplier, .period = static_cast<int>(p), .averageType = o.c, .bandCalculation = o.d, .atrPeriod = o.e},
                           shared ? *out.sharedKeltnerRange : out.keltnerRange);
            const GroupSeries<5>& bands = keltner;
            band1.resize(bands.size(), 0.0);
            band2.resize(bands.size(), 0.0);
            for (std::size_t i = start; i < bands.size(); ++i) {
                band1[i] = bands[i][keltner::kUpper];
                band2[i] = bands[i][keltner::kLower];
            }
            break;
        }
        default:  // 5: two moving averages, periods 10 and 8
            ComputeMovingAverage(bars, band1, 10, o.c, o.d);
            ComputeMovingAverage(bars, band2, 8, static_cast<int>(p), o.e);
            break;
    }
    // The bands, the stop and the options the loop reads, held in locals: the
    // loop's stores of colours could otherwise alias them, and each bar would
    // read them again.
    const double* const band1At = band1.data();
    const double* const band2At = band2.data();
    const std::size_t band1Size = band1.size(), band2Size = band2.size();
    auto band = [](const double* s, std::size_t size, std::size_t i) { return i < size ? s[i] : 0.0; };
    // The price tested against the bands: formulas 0 and 5 the low (bullish)
    // or the high (bearish), the others the close.
    const bool extremes = formula == 0 || formula == 5;
    auto bullishPrice = [&](std::size_t j) { return extremes ? LowOf(bars, j) : CloseOf(bars, j); };
    auto bearishPrice = [&](std::size_t j) { return extremes ? HighOf(bars, j) : CloseOf(bars, j); };
    const bool insideDays = o.insideDays, higherLower = o.higherLower, higherHighLowerLow = o.higherHighLowerLow;
    const bool allColorChanges = o.allColorChanges, reverse = o.reverse, hideStop = o.blueLightMode == 0;

    // The first switch of a computation from bar 0 signals whatever the side.
    std::uint8_t lastSignalSide = resume ? out.sideBeforeLastBar : 0;
    bool firstSignal = resume ? !out.signalledBeforeLastBar : true;
    std::int32_t* const colour = states.data();
    // The latest coloured (not neutral) bar before the recomputed ones.
    std::int32_t lastColour = -1;
    for (std::size_t j = std::min(start, n); j > 0; --j)
        if (colour[j - 1] != kNeutral) {
            lastColour = colour[j - 1];
            break;
        }
    const std::int64_t g = std::clamp(o.confirmationBars, 0, kMaxPeriod);
    const bool confirms = o.confirmation && formula != 0 && formula != 2;
    double* const stopAt = stop.data();
    const std::size_t stopSize = stop.size();

    const std::size_t from = start > 0 ? start - 1 : 0;
    const PriceCache prices(*this, bars, from, n);
    // Each bar's verdict, handed to the signal slots after the scan.
    VerdictRun verdicts(start, n, VerdictRun::kEveryBarWritten);
    std::int32_t* const verdictAt = verdicts.Data();  // bar start first
    for (std::size_t i = start; i < n; ++i) {
        if (i == n - 1) {
            out.sideBeforeLastBar = lastSignalSide;
            out.signalledBeforeLastBar = !firstSignal;
        }
        const Ohlc& b = prices[i];
        const double b1 = band(band1At, band1Size, i), b2 = band(band2At, band2Size, i);
        // The colour against the bands, every comparison made without a
        // branch on the prices (one would be mispredicted at every change).
        std::int32_t state;
        if (formula == 2) {
            state = b.close > b1 ? kBullish : kBearish;
        } else {
            const double up = extremes ? b.low : b.close, down = extremes ? b.high : b.close;
            const bool bullish = (up > b1) & (up > b2);
            const bool bearish = (b1 > down) & (b2 > down);
            state = bullish ? kBullish : bearish ? kBearish : kNeutral;
        }

        // A colour against the last signal shows only once the price has
        // stayed beyond its band for exactly the last g bars.
        if (confirms && I(i) > g) {
            const std::size_t first = U(I(i) - g);
            if (state == kBullish && lastSignalSide == 0) {
                bool held = band(band1At, band1Size, first) > bullishPrice(first);
                for (std::size_t j = first + 1; j <= i && held; ++j)
                    held = bullishPrice(j) > band(band1At, band1Size, j);
                if (!held) state = kNeutral;
            } else if (state == kBearish && lastSignalSide == 1) {
                bool held = bearishPrice(first) > band(band2At, band2Size, first);
                for (std::size_t j = first + 1; j <= i && held; ++j)
                    held = bearishPrice(j) < band(band2At, band2Size, j);
                if (!held) state = kNeutral;
            }
        }

        int verdict = kNone;
        if (signalsSwitch > 0 && i >= 1) {
            const std::int32_t previous = colour[i - 1];
            const Ohlc& prev = prices[i - 1];
            const bool inside = insideDays && prev.high >= b.high && b.low >= prev.low;
            if (state == kBearish && previous != kBearish) {
                if (inside || (higherLower && b.close >= b.open) || (higherHighLowerLow && b.close >= prev.low)) {
                    state = formula == 2 ? kBullish : kNeutral;
                } else if (allColorChanges || lastSignalSide == 1 || firstSignal) {
                    lastSignalSide = 0;
                    firstSignal = false;
                    verdict = reverse ? kBuy : kSell;
                }
            } else if (state == kBullish && previous != kBullish) {
                if (inside || (higherLower && b.open >= b.close) || (higherHighLowerLow && prev.high >= b.close)) {
                    state = formula == 2 ? kBearish : kNeutral;
                } else if (allColorChanges || lastSignalSide == 0 || firstSignal) {
                    lastSignalSide = 1;
                    firstSignal = false;
                    verdict = reverse ? kSell : kBuy;
                }
            }
        }
        colour[i] = state;
        verdictAt[i - start] = verdict;

        // Blue-light mode 0 hides a stop that disagrees with the latest colour.
        if (state != kNeutral) lastColour = state;
        if (hideStop && i < stopSize && stopAt[i] != kNoSar) {
            if (lastColour < 0 || (lastColour == kBearish && b.close > stopAt[i]) ||
                (lastColour == kBullish && stopAt[i] > b.close))
                stopAt[i] = kNoSar;
        }
    }
    verdicts.Apply(signals, signal_bit::kHerdTide, kOverlaySignalLine, kOverlaySignalKind);
    out.lastSignalSide = lastSignalSide;
}

}  // namespace orva::indicators
