// Herd Tide: colours every bar bullish, bearish or neutral against two bands,
// keeps a trailing stop and signals where the colour switches.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "indicators/DoublePair.h"
#include "indicators/EngineSupport.h"
#include "indicators/HerdTideColours.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/ProcessorFeatures.h"

#if defined(ORVA_X86_ENCODINGS)
#include <immintrin.h>
#endif

namespace orva::indicators {

using namespace detail;

namespace {

int EffectiveFormula(int formula) { return formula >= 0 && formula <= 5 ? formula : 0; }

std::int64_t EffectivePeriod(int formula, int period) {
    return formula == 5 ? std::clamp(period, 0, kMaxPeriod) : BoundPeriod(period);
}

/// The longest run of bars computed bar by bar in one loop where the bars
/// could go in passes.
constexpr std::size_t kShortRun = 16;

/// The colour of a bar from the prices tested against its bands: bullish
/// where `up` is above both bands, else bearish where `down` is below both,
/// else neutral; with neverNeutral (band 2 then unused) bullish where `up` is
/// above band 1, else bearish.
[[gnu::always_inline]] inline std::int32_t ColourOf(double up, double down, double b1, double b2, bool neverNeutral) {
    using namespace herd_tide;
    const bool bullish = neverNeutral ? up > b1 : (up > b1) & (up > b2);
    const bool bearish = neverNeutral ? !bullish : (b1 > down) & (b2 > down);
    return bullish ? kBullish : bearish ? kBearish : kNeutral;
}

/// The bullish and bearish bars of a word (bit k of each for bar k).
struct ColourBits {
    std::uint64_t bullish = 0, bearish = 0;
};

/// Bars k to n - 1 (n at most 64) of a word one at a time, as ColourOf.
[[gnu::always_inline]] inline void ColoursOneByOne(const double* up, const double* down, const double* b1,
                                                   const double* b2, std::size_t k, std::size_t n, bool neverNeutral,
                                                   std::int32_t* colour, ColourBits& bits) {
    using namespace herd_tide;
    for (; k < n; ++k) {
        const std::int32_t c = ColourOf(up[k], down[k], b1[k], b2[k], neverNeutral);
        colour[k] = c;
        bits.bullish |= static_cast<std::uint64_t>(c == kBullish) << k;
        bits.bearish |= static_cast<std::uint64_t>(c == kBearish) << k;
    }
}

/// The colours of the n bars of a word (n at most 64), two bars to an
/// instruction: the same comparisons as ColourOf.
template <bool neverNeutral>
[[gnu::always_inline]] inline ColourBits ColourPairs(const double* up, const double* down, const double* b1,
                                                     const double* b2, std::size_t n, std::int32_t* colour) {
    using namespace herd_tide;
    // A colour as a lane: 2 + (bullish mask, -1 where set) + 2 x (bearish mask).
    const LaneMask neutral = {kNeutral, kNeutral};
    ColourBits bits;
    std::size_t k = 0;
    for (; k + 2 <= n; k += 2) {
        const DoublePair u = LoadPair(up + k), band1 = LoadPair(b1 + k);
        const LaneMask bullish = neverNeutral ? Below(band1, u) : Below(band1, u) & Below(LoadPair(b2 + k), u);
        const DoublePair d = LoadPair(down + k);
        const LaneMask bearish = neverNeutral ? ~bullish : Below(d, band1) & Below(d, LoadPair(b2 + k)) & ~bullish;
        const LaneMask lanes = neutral + bullish + bearish + bearish;
        colour[k] = static_cast<std::int32_t>(lanes[0]);
        colour[k + 1] = static_cast<std::int32_t>(lanes[1]);
        bits.bullish |= static_cast<std::uint64_t>(LaneBits(bullish)) << k;
        bits.bearish |= static_cast<std::uint64_t>(LaneBits(bearish)) << k;
    }
    ColoursOneByOne(up, down, b1, b2, k, n, neverNeutral, colour, bits);
    return bits;
}

#if defined(ORVA_X86_ENCODINGS)
/// The same, four bars to an instruction (only where QuadDivisions()): each
/// colour formed as 2 - (1 where bullish) - (2 where bearish), exactly, in
/// doubles and converted.
template <bool neverNeutral>
[[gnu::target("avx"), gnu::noinline]] ColourBits ColourQuads(const double* up, const double* down, const double* b1,
                                                              const double* b2, std::size_t n, std::int32_t* colour) {
    const __m256d one = _mm256_set1_pd(1.0), two = _mm256_set1_pd(2.0);
    ColourBits bits;
    std::size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m256d u = _mm256_loadu_pd(up + k), band1 = _mm256_loadu_pd(b1 + k);
        __m256d bullish = _mm256_cmp_pd(band1, u, _CMP_LT_OS), bearish;
        if (neverNeutral) {
            bearish = _mm256_xor_pd(bullish, _mm256_castsi256_pd(_mm256_set1_epi64x(-1)));
        } else {
            const __m256d band2 = _mm256_loadu_pd(b2 + k), d = _mm256_loadu_pd(down + k);
            bullish = _mm256_and_pd(bullish, _mm256_cmp_pd(band2, u, _CMP_LT_OS));
            bearish = _mm256_andnot_pd(bullish, _mm256_and_pd(_mm256_cmp_pd(d, band1, _CMP_LT_OS),
                                                              _mm256_cmp_pd(d, band2, _CMP_LT_OS)));
        }
        const __m256d c =
            _mm256_sub_pd(_mm256_sub_pd(two, _mm256_and_pd(bullish, one)), _mm256_and_pd(bearish, two));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(colour + k), _mm256_cvtpd_epi32(c));
        bits.bullish |= static_cast<std::uint64_t>(_mm256_movemask_pd(bullish)) << k;
        bits.bearish |= static_cast<std::uint64_t>(_mm256_movemask_pd(bearish)) << k;
    }
    ColoursOneByOne(up, down, b1, b2, k, n, neverNeutral, colour, bits);
    return bits;
}
#endif

/// HerdTideColours with the words' bars coloured by colourWord(bars from,
/// count): word by word, then the switches from each word's bits.
template <class ColourWord>
[[gnu::always_inline]] inline void ColoursAndSwitches(std::size_t n, std::int32_t before, std::uint64_t* switches,
                                                      ColourWord colourWord) {
    using namespace herd_tide;
    // The bar before each word's first, as bits: bullish, bearish.
    std::uint64_t bullishBefore = before == kBullish, bearishBefore = before == kBearish;
    for (std::size_t w = 0; 64 * w < n; ++w) {
        const ColourBits bits = colourWord(64 * w, std::min<std::size_t>(n - 64 * w, 64));
        switches[w] = (bits.bullish & ~(bits.bullish << 1 | bullishBefore)) |
                      (bits.bearish & ~(bits.bearish << 1 | bearishBefore));
        bullishBefore = bits.bullish >> 63;
        bearishBefore = bits.bearish >> 63;
    }
}

/// Where the signals of a computation stand: the side of the last signal (0
/// sell, 1 buy) and whether the first switch is still to signal whatever the
/// side.
struct SignalSide {
    std::uint8_t side = 0;
    bool first = true;
};

/// The signals of the bars `from` + k whose bits are set in `switches` (see
/// ColoursAndSwitches; colour[k] their colours), with no filter holding any
/// switch back: a switch signals when every switch does (`every`), when it
/// goes against the last signal's side, or when it is the first; listed in
/// rising order (bars[m], verdicts[m]), a buy for a switch to bullish and a
/// sell for one to bearish, the other way round when reversed. Returns how
/// many; `s` is left as it stands after the last of the n bars.
std::size_t ListSwitchSignals(const std::uint64_t* switches, const std::int32_t* colour, std::size_t n,
                              std::size_t from, bool every, bool reverse, SignalSide& s, std::size_t* bars,
                              std::int32_t* verdicts) {
    std::uint8_t side = s.side;
    bool first = s.first;
    std::size_t listed = 0;
    for (std::size_t w = 0; w * 64 < n; ++w) {
        for (std::uint64_t bits = switches[w]; bits != 0; bits &= bits - 1) {
            const std::size_t k = 64 * w + static_cast<std::size_t>(std::countr_zero(bits));
            const auto to = static_cast<std::uint8_t>(colour[k]);  // 0 bearish, 1 bullish: the side it signals
            const bool signals = every | first | (to != side);
            bars[listed] = from + k;
            verdicts[listed] = (to != 0) != reverse ? kBuy : kSell;
            listed += signals;
            side = signals ? to : side;
            first = first & !signals;
        }
    }
    s = {side, first};
    return listed;
}

}  // namespace

namespace detail {

void HerdTideColours(const double* up, const double* down, const double* b1, const double* b2, std::size_t n,
                     bool neverNeutral, std::int32_t before, std::int32_t* colour, std::uint64_t* switches,
                     bool quads) {
    auto byWord = [&](auto colourWord) {
        ColoursAndSwitches(n, before, switches, [&](std::size_t k, std::size_t m) {
            return colourWord(up + k, down + k, b1 + k, b2 + k, m, colour + k);
        });
    };
#if defined(ORVA_X86_ENCODINGS)
    if (quads) {
        if (neverNeutral)
            byWord(ColourQuads<true>);
        else
            byWord(ColourQuads<false>);
        return;
    }
#else
    (void)quads;
#endif
    if (neverNeutral)
        byWord(ColourPairs<true>);
    else
        byWord(ColourPairs<false>);
}

}  // namespace detail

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
        case 1: {
            band1.resize(std::min(band1.size(), cut));
            band2.resize(std::min(band2.size(), cut));
            const int period = static_cast<int>(p);
            const AverageLine highsAndLows[] = {{band1, period, price_field::kHigh}, {band2, period, price_field::kLow}};
            ComputeMovingAverages(bars, highsAndLows, ma_type::kSimple);
            break;
        }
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
    // The bands and the options the loops read, held in locals: the stores
    // of colours could otherwise alias them, and each bar would read them
    // again.
    const double* const band1At = band1.data();
    const double* const band2At = band2.data();
    const std::size_t band1Size = band1.size(), band2Size = band2.size();
    auto band = [](const double* s, std::size_t size, std::size_t i) { return i < size ? s[i] : 0.0; };
    // The price tested against the bands: formulas 0 and 5 the low (bullish)
    // or the high (bearish), the others the close.
    const bool extremes = formula == 0 || formula == 5;
    const bool neverNeutral = formula == 2;
    const bool insideDays = o.insideDays, higherLower = o.higherLower, higherHighLowerLow = o.higherHighLowerLow;
    const bool allColorChanges = o.allColorChanges, reverse = o.reverse;
    const std::int64_t g = std::clamp(o.confirmationBars, 0, kMaxPeriod);
    const bool confirms = o.confirmation && formula != 0 && formula != 2;
    std::int32_t* const colour = states.data();

    const std::size_t from = start > 0 ? start - 1 : 0;
    const PriceCache prices(*this, bars, from, n);
    const PriceColumn& upColumn = extremes ? prices.Lows() : prices.Closes();
    const PriceColumn& downColumn = extremes ? prices.Highs() : prices.Closes();
    auto colourAt = [&](std::size_t i) {
        return ColourOf(upColumn[i], downColumn[i], band(band1At, band1Size, i), band(band2At, band2Size, i),
                        neverNeutral);
    };
    const std::size_t run = n - start;
    // The first switch of a computation from bar 0 signals whatever the side.
    SignalSide signal{.side = resume ? out.sideBeforeLastBar : std::uint8_t{0},
                      .first = resume ? !out.signalledBeforeLastBar : true};
    if (run > kShortRun && !confirms && !insideDays && !higherLower && !higherHighLowerLow) {
        // No switch is held back: the colours stand, and only the switches
        // may signal. Every bar's colour first, with the bars where it
        // switches; the bars whose bands are both stored go in pairs, any
        // past them (band 2 of formula 2 is never read) are tested against
        // bands of 0.
        Scratch<std::uint64_t> switches((run + 63) / 64);
        const std::size_t banded = std::clamp(std::min(band1Size, neverNeutral ? band1Size : band2Size), start, n);
        HerdTideColours(upColumn.At(start), downColumn.At(start), band1At + start,
                        (neverNeutral ? band1At : band2At) + start, banded - start, neverNeutral,
                        start > 0 ? colour[start - 1] : colourAt(0), colour + start, switches->data(),
                        QuadDivisions());
        for (std::size_t i = banded; i < n; ++i) {
            const std::int32_t c = colourAt(i);
            if (i > 0 && c != colour[i - 1] && c != kNeutral)
                switches[(i - start) / 64] |= std::uint64_t{1} << ((i - start) % 64);
            colour[i] = c;
        }
        // Then the signals of the switches; the last bar's goes apart, after
        // the signal state before it is kept for the next call.
        std::size_t listed = 0;
        UnsetScratch<std::size_t> signalBars(signalsSwitch > 0 ? run + 1 : 0);
        UnsetScratch<std::int32_t> verdicts(signalsSwitch > 0 ? run + 1 : 0);
        if (signalsSwitch > 0) {
            std::uint64_t* const words = switches->data();
            const std::uint64_t lastBit = std::uint64_t{1} << ((run - 1) % 64);
            std::uint64_t& lastWord = words[(run - 1) / 64];
            const bool lastSwitches = (lastWord & lastBit) != 0;
            lastWord &= ~lastBit;
            listed = ListSwitchSignals(words, colour + start, run, start, allColorChanges, reverse, signal,
                                       signalBars->data(), verdicts->data());
            out.sideBeforeLastBar = signal.side;
            out.signalledBeforeLastBar = !signal.first;
            if (lastSwitches) {
                lastWord = lastBit;
                const std::size_t lastBefore = (run - 1) / 64 * 64;
                listed += ListSwitchSignals(&lastWord, colour + start + lastBefore, run - lastBefore,
                                            start + lastBefore, allColorChanges, reverse, signal,
                                            signalBars->data() + listed, verdicts->data() + listed);
            }
        } else {
            out.sideBeforeLastBar = signal.side;
            out.signalledBeforeLastBar = !signal.first;
        }
        SetListed(signals, start, run, signalBars->data(), verdicts->data(), listed, signal_bit::kHerdTide,
                  kOverlaySignalLine, kOverlaySignalKind);
    } else {
        // The filters and the confirmation rule, and a short run (an
        // append, whose passes would cost more to set up than they save):
        // bar by bar, each bar's colour settled before the next tests its
        // switch. (The confirmation reads bars before the recomputed ones.)
        auto bullishPrice = [&](std::size_t j) { return extremes ? LowOf(bars, j) : CloseOf(bars, j); };
        auto bearishPrice = [&](std::size_t j) { return extremes ? HighOf(bars, j) : CloseOf(bars, j); };
        std::uint8_t lastSignalSide = signal.side;
        bool firstSignal = signal.first;
        VerdictRun verdicts(start, n, VerdictRun::kEveryBarWritten);
        std::int32_t* const verdictAt = verdicts.Data();  // bar start first
        for (std::size_t i = start; i < n; ++i) {
            if (i == n - 1) {
                out.sideBeforeLastBar = lastSignalSide;
                out.signalledBeforeLastBar = !firstSignal;
            }
            const Ohlc& b = prices[i];
            std::int32_t state = colourAt(i);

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
        }
        verdicts.Apply(signals, signal_bit::kHerdTide, kOverlaySignalLine, kOverlaySignalKind);
        signal = {lastSignalSide, firstSignal};
    }
    out.lastSignalSide = signal.side;

    // Blue-light mode 0 hides a stop that disagrees with the latest colour
    // (the latest bar up to each that is not neutral; -1 before the first).
    if (o.blueLightMode == 0) {
        std::int32_t lastColour = -1;
        for (std::size_t j = start; j > 0; --j)
            if (colour[j - 1] != kNeutral) {
                lastColour = colour[j - 1];
                break;
            }
        double* const stopAt = stop.data();
        const std::size_t hidden = std::min(stop.size(), n);
        for (std::size_t i = start; i < n; ++i) {
            lastColour = colour[i] != kNeutral ? colour[i] : lastColour;
            if (i >= hidden) continue;
            const double s = stopAt[i], c = prices.Close(i);
            const bool disagrees =
                lastColour < 0 || (lastColour == kBearish && c > s) || (lastColour == kBullish && s > c);
            stopAt[i] = s != kNoSar && disagrees ? kNoSar : s;
        }
    }
}

}  // namespace orva::indicators
