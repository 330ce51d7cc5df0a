// Bands and channels: Bollinger Bands with bandwidth and %B, Keltner bands and
// the Donchian channel.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "indicators/BandsChannels.h"
#include "indicators/DoublePair.h"
#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/ProcessorFeatures.h"
#include "indicators/WindowDeviations.h"

namespace orva::indicators {

using namespace detail;

namespace {

/// How many bars' deviations are taken side by side (see BandsOfWholeWindowsOf).
constexpr std::size_t kBandBlock = 8;

// The middles of bars past n, one bar after another, each formed exactly as
// the general path forms it. `previous` is the middle last formed.
struct SimpleMiddles {
    const double* p;  ///< the selected prices from the first bar read
    std::int64_t n;
    double nd;
    double previous;
    [[gnu::always_inline]] double operator()(std::size_t j) {
        previous = (nd * previous - p[j - U(n)] + p[j]) / nd;
        return previous;
    }
};
struct ExponentialMiddles {
    const double* p;
    double factor, keep;
    double previous;
    [[gnu::always_inline]] double operator()(std::size_t j) {
        previous = ToFloat(factor * p[j] + keep * previous);
        return previous;
    }
};
/// The weighted middles a block of bars at a time, two to an instruction,
/// each summed from the newest bar (which weighs n) as a single bar's is:
/// bars are asked for in order, in whole blocks from the first one asked for.
struct WeightedMiddles {
    const double* p;
    std::int64_t n;
    double previous;
    double formed[kBandBlock] = {};
    std::size_t left = 0;  ///< how many of `formed` are still to be handed out
    [[gnu::always_inline]] double operator()(std::size_t j) {
        if (left == 0) {
            DoublePair sums[kBandBlock / 2] = {};
            double weights = 0.0;
            for (std::int64_t k = 0; k < n; ++k) {
                const double w = static_cast<double>(n - k);
                weights += w;
                for (std::size_t l = 0; l < kBandBlock / 2; ++l)
                    sums[l] += LoadPair(p + (j + 2 * l - U(k))) * DoublePair{w, w};
            }
            const double divisor = weights == 0.0 ? 1.0 : weights;
            for (std::size_t l = 0; l < kBandBlock / 2; ++l)
                StorePair(formed + 2 * l, sums[l] / DoublePair{divisor, divisor});
            left = kBandBlock;
        }
        previous = formed[kBandBlock - left];
        --left;
        return previous;
    }
};

/// The bands of bars i on (each with a whole window of n bars, i >= n), a
/// block of eight bars at a time, up to where fewer than eight bars are left;
/// returns the first bar not done. Each bar's sum of squares adds its window
/// from the newest bar back, as a single bar's does; the blocks' bars run side
/// by side, Way::Lanes of them to an instruction. next(j) forms the middle of
/// bar j, in bar order, kAhead bars before that bar's deviation is taken: the
/// middles are formed while the sums of an earlier block are taken and spread
/// among them, so that their chain (each middle builds on the one before, a
/// division apart) runs under the sums instead of after them, and no sum
/// waits for a middle still in the chain.
template <class Way, class Chain>
[[gnu::always_inline]] inline std::size_t BandsOfWholeWindowsOf(const double* p, std::array<double, 3>* out,
                                                                std::size_t i, std::size_t count, std::int64_t n,
                                                                double width, Chain& chain) {
    using Lanes = typename Way::Lanes;
    constexpr std::size_t kLanes = kBandBlock;
    static_assert(kLanes == 8, "Way::OfEight takes eight lanes");
    constexpr std::size_t kWide = Way::kWide;
    constexpr std::size_t kAhead = 2 * kLanes;
    constexpr std::size_t kHeld = 4 * kLanes;  // a power of two, at least kAhead + kLanes
    const std::size_t first = i, end = i + (count - i) / kLanes * kLanes;
    if (end == i) return i;
    Chain next = chain;  // held in registers, not through the reference
    const double nd = static_cast<double>(n);
    // The middles formed, bar j's at (j - first) % kHeld.
    alignas(64) double held[kHeld];
    std::size_t formed = i;
    auto form = [&] {
        held[(formed - first) % kHeld] = next(formed);
        ++formed;
    };
    while (formed < std::min(end, i + kAhead)) form();
    // Form one coming middle every `spacing` window steps.
    const std::int64_t spacing = std::max<std::int64_t>(n / I(kLanes), 1);
    for (; i < end; i += kLanes) {
        const double* middles = held + (i - first) % kHeld;
        Lanes middle[kLanes / kWide], squares[kLanes / kWide] = {};
        for (std::size_t l = 0; l < kLanes / kWide; ++l) std::memcpy(&middle[l], middles + l * kWide, sizeof(Lanes));
        const std::size_t due = std::min(end, i + kAhead + kLanes);
        auto step = [&](std::int64_t k) {
            const double* back = p + (i - U(k));
            for (std::size_t l = 0; l < kLanes / kWide; ++l) {
                Lanes price;
                std::memcpy(&price, back + l * kWide, sizeof price);
                const Lanes e = price - middle[l];
                squares[l] += e * e;
            }
        };
        std::int64_t k = 0;
        for (; formed < due && k + spacing <= n; k += spacing) {
            for (std::int64_t s = 0; s < spacing; ++s) step(k + s);
            form();
        }
        for (; k < n; ++k) step(k);
        while (formed < due) form();
        double sums[kLanes], deviation[kLanes];
        std::memcpy(sums, squares, sizeof sums);
        Way::OfEight(sums, nd, deviation);
        for (std::size_t l = 0; l < kLanes; ++l) {
            const double d = width * deviation[l];
            out[i + l] = {middles[l] + d, middles[l], middles[l] - d};
        }
    }
    chain = next;
    return end;
}

template <class Chain>
[[gnu::noinline]] std::size_t BandsOfWholePairs(const double* p, std::array<double, 3>* out, std::size_t i,
                                                std::size_t count, std::int64_t n, double width, Chain& chain) {
    return BandsOfWholeWindowsOf<PairDeviations>(p, out, i, count, n, width, chain);
}

#if defined(ORVA_X86_ENCODINGS)
template <class Chain>
[[gnu::target("avx"), gnu::noinline]] std::size_t BandsOfWholeQuads(const double* p, std::array<double, 3>* out,
                                                                    std::size_t i, std::size_t count, std::int64_t n,
                                                                    double width, Chain& chain) {
    return BandsOfWholeWindowsOf<QuadDeviations>(p, out, i, count, n, width, chain);
}
#endif

/// BandsOfWholeWindowsOf four lanes to an instruction when quads, else two.
template <class Chain>
std::size_t BandsOfWholeWindows(const double* p, std::array<double, 3>* out, std::size_t i, std::size_t count,
                                std::int64_t n, double width, Chain& chain, bool quads) {
#if defined(ORVA_X86_ENCODINGS)
    if (quads) return BandsOfWholeQuads(p, out, i, count, n, width, chain);
#else
    (void)quads;
#endif
    return BandsOfWholePairs(p, out, i, count, n, width, chain);
}

}  // namespace

void detail::BollingerBands(const IndicatorEngine& engine, const BarSource& bars, GroupSeries<3>& out,
                            const BollingerOptions& options, bool quads) {
    const int periodIn = options.period, type = options.averageType, price = options.price;
    const int deviationsTimes100 = options.deviationsTimes100;
    const std::int64_t n = BoundPeriod(periodIn);
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    // The selected price of the bars this call reads.
    const PriceColumn selected =
        FieldCache(engine, bars, WindowStart(start, n), count, price,
                   [&engine](const BarValues& b, int f) { return SelectPrice(engine, b, f); });
    auto p = [&](std::int64_t j) { return selected[U(j)]; };
    const float a = FloatFactor(n);
    const double width = static_cast<double>(deviationsTimes100) / 100.0;
    // The middle of each bar, kept in the output. The exponential and simple
    // middles each build on the one before, which is carried from bar to bar
    // rather than read back.
    double previous = start > 0 && start <= out.size() ? out[start - 1][1] : 0.0;
    auto middleOf = [&](std::size_t iu) {
        const std::int64_t i = I(iu);
        // The window holds min(n, i) bars ending at i: below bar n it leaves
        // out bar 0.
        const std::int64_t w = std::min(n, i);
        double middle;
        if (type == ma_type::kLinearWeight) {
            double sum = 0.0, weights = 0.0;
            for (std::int64_t k = 0; k < w; ++k) {
                sum += p(i - k) * static_cast<double>(n - k);
                weights += static_cast<double>(n - k);
            }
            middle = sum / (weights == 0.0 ? 1.0 : weights);
        } else if (type == ma_type::kExponential) {
            if (i == 0) {
                const Ohlc b = engine.OhlcOf(bars, 0);
                middle = (b.open + b.high + b.low + b.close) / 4.0;
            } else {
                middle = ToFloat(static_cast<double>(a) * p(i) + static_cast<double>(1.0f - a) * previous);
            }
        } else {
            const std::int64_t ws = std::max<std::int64_t>(w, 1);
            if (n < i) {
                middle = (static_cast<double>(ws) * previous - p(i - ws) + p(i)) / static_cast<double>(ws);
            } else {
                double sum = 0.0;
                for (std::int64_t k = 0; k < ws; ++k) sum += p(i - k);
                middle = sum / static_cast<double>(ws);
            }
        }
        out[iu][1] = middle;
        previous = middle;
    };
    // The deviations: the sum of squares of a bar adds its window from the
    // newest bar back.
    auto store = [&](std::size_t iu, std::int64_t w, double squares) {
        const double middle = out[iu][1];
        const double deviation = std::sqrt(squares / static_cast<double>(w == 0 ? 1 : w));
        const double d = width * deviation;
        out[iu] = {middle + d, middle, middle - d};
    };
    auto single = [&](std::size_t iu) {
        const std::int64_t i = I(iu);
        const std::int64_t w = std::min(n, i);
        const double middle = out[iu][1];
        double squares = 0.0;
        for (std::int64_t k = 0; k < w; ++k) squares += (p(i - k) - middle) * (p(i - k) - middle);
        store(iu, w, squares);
    };
    // Up to bar n the simple middle sums its window again; from there on the
    // middles of every type come from the chains below.
    std::size_t iu = start;
    for (; iu < count && I(iu) <= n; ++iu) {
        middleOf(iu);
        single(iu);
    }
    if (iu < count) {
        // Bars are numbered from the first one read (`origin`) there, so
        // that every index stays within the prices read.
        const std::size_t origin = WindowStart(start, n);
        const double* held = selected.At(origin);
        auto whole = [&](auto chain) {
            iu = origin +
                 BandsOfWholeWindows(held, out.data() + origin, iu - origin, count - origin, n, width, chain, quads);
            previous = chain.previous;
        };
        if (type == ma_type::kLinearWeight)
            whole(WeightedMiddles{held, n, 0.0});
        else if (type == ma_type::kExponential)
            whole(ExponentialMiddles{held, static_cast<double>(a), static_cast<double>(1.0f - a), previous});
        else
            whole(SimpleMiddles{held, n, static_cast<double>(n), previous});
    }
    for (; iu < count; ++iu) {
        middleOf(iu);
        single(iu);
    }
}

void IndicatorEngine::ComputeBollingerBands(const BarSource& bars, GroupSeries<3>& out,
                                            const BollingerOptions& options) const {
    BollingerBands(*this, bars, out, options, QuadDivisions());
}

void IndicatorEngine::ComputeBollingerBandwidth(const BarSource& bars, Series& out, const BollingerOptions& options,
                                                GroupSeries<3>& bands) const {
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    ComputeBollingerBands(bars, bands, options);
    for (std::size_t i = start; i < count; ++i) {
        const auto& b = bands[i];
        out[i] = b[bollinger::kMiddle] == 0.0
                     ? 0.0
                     : (b[bollinger::kTop] - b[bollinger::kBottom]) / b[bollinger::kMiddle];
    }
}

void IndicatorEngine::ComputePercentB(const BarSource& bars, Series& out, const PercentBOptions& options,
                                      SignalSlots& signals, GroupSeries<3>& bands) const {
    const int price = options.bands.price;
    const int line = options.signal.line, kind = options.signal.kind, signalsSwitch = options.signal.signalsSwitch;
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    ComputeBollingerBands(bars, bands, options.bands);
    const PriceColumn prices = FieldCache(*this, bars, start, count, price,
                                               [this](const BarValues& b, int f) { return SelectPrice(*this, b, f); });
    // The verdicts are handed to the slots after the loop.
    VerdictRun verdicts(start, count, VerdictRun::kEveryBarWritten);
    std::int32_t* verdictOf = verdicts.Data();
    const bool signalsOn = signalsSwitch > 0;
    double previous = start > 0 ? out[start - 1] : 0.0;
    for (std::size_t i = start; i < count; ++i) {
        const double top = bands[i][bollinger::kTop], bottom = bands[i][bollinger::kBottom];
        const double v = prices[i];
        const double b = top == bottom ? 0.0 : (v - bottom) / (top - bottom);
        out[i] = b;
        const bool on = signalsOn & (i > 0);
        verdictOf[i - start] = VerdictOf(on & (previous <= 0.0) & (b > 0.0), on & (previous >= 0.0) & (b < 0.0));
        previous = b;
    }
    verdicts.Apply(signals, signal_bit::kPercentB, line, kind);
}

void IndicatorEngine::ComputeKeltner(const BarSource& bars, GroupSeries<5>& out, const KeltnerOptions& options,
                                     Series& atr) const {
    const double multiplier = options.multiplier;
    const int periodIn = options.period, type = options.averageType, bandCalculation = options.bandCalculation;
    const int atrPeriod = options.atrPeriod;
    const std::int64_t n = BoundPeriod(periodIn);
    const std::size_t startIndex = StartIndex(out.size(), bars.Count());
    const std::int64_t count = I(bars.Count());
    GrowUnset(out, U(count));
    if (count == 0) return;
    // Only the bands of band calculation 1 are as wide as the ATR.
    const bool atrBands = bandCalculation == 1;
    if (atrBands) ComputeATR(bars, atr, atrPeriod, 0);
    // The exponential type is recomputed from bar 0; the others need the bars
    // of one period before the first recomputed one.
    const std::size_t first = type == ma_type::kExponential ? 0 : WindowStart(startIndex, n);
    const PriceCache prices(*this, bars, first, U(count));
    auto range = [&](std::int64_t j) { return prices[U(j)].high - prices[U(j)].low; };
    // Typical prices of the bars before `first` are already stored.
    for (std::int64_t i = I(first); i < count; ++i) {
        const Ohlc& b = prices[U(i)];
        out[U(i)][keltner::kTypicalPrice] = (b.high + b.low + b.close) / 3.0;
    }
    auto T = [&](std::int64_t j) { return out[U(j)][keltner::kTypicalPrice]; };
    // Stores a bar's lines and gives its upper band.
    auto store = [&](std::int64_t i, double middle, double averaged) {
        const double offset = atrBands ? multiplier * atr[U(i)] : averaged;
        const double upper = middle + offset;
        out[U(i)][keltner::kMiddle] = middle;
        out[U(i)][keltner::kUpper] = upper;
        out[U(i)][keltner::kLower] = middle - offset;
        out[U(i)][keltner::kAveragedRange] = averaged;
        return upper;
    };
    const double nd = static_cast<double>(n);

    if (type == ma_type::kLinearWeight) {
        // The oldest bar of a window weighs n, the newest n - w + 1.
        auto plain = [&](std::int64_t i) {
            double sumT = 0.0, sumR = 0.0, weights = 0.0;
            std::int64_t k = 0;
            for (std::int64_t j = std::max<std::int64_t>(i - n + 1, 0); j <= i; ++j) {
                const double w = static_cast<double>(n - k);
                sumT += T(j) * w;
                sumR += range(j) * w;
                weights += w;
                ++k;
            }
            store(i, sumT / weights, sumR / weights);
        };
        std::int64_t i = I(startIndex);
        for (; i < count && i < n - 1; ++i) plain(i);
        // Whole windows eight bars at a time, two to a register, each bar's
        // sums in the plain order, over the typical prices and ranges in
        // columns of their own; their weights sum to the same every bar.
        constexpr std::int64_t kLanes = 8;
        if (count - i >= kLanes) {
            const std::int64_t from = i - n + 1;
            Scratch<double> typicalColumn(U(count - from)), rangeColumn(U(count - from));
            for (std::int64_t j = from; j < count; ++j) {
                typicalColumn[U(j - from)] = T(j);
                rangeColumn[U(j - from)] = range(j);
            }
            double weights = 0.0;
            for (std::int64_t k = 0; k < n; ++k) weights += static_cast<double>(n - k);
            const DoublePair divisor = {weights, weights};
            for (; i + kLanes <= count; i += kLanes) {
                const double* t = typicalColumn->data() + (i - n + 1 - from);
                const double* r = rangeColumn->data() + (i - n + 1 - from);
                DoublePair sumT[kLanes / 2] = {}, sumR[kLanes / 2] = {};
                for (std::int64_t k = 0; k < n; ++k) {
                    const double w = static_cast<double>(n - k);
                    const DoublePair weight = {w, w};
                    for (std::int64_t l = 0; l < kLanes / 2; ++l) {
                        sumT[l] += LoadPair(t + k + 2 * l) * weight;
                        sumR[l] += LoadPair(r + k + 2 * l) * weight;
                    }
                }
                for (std::int64_t l = 0; l < kLanes / 2; ++l) {
                    const DoublePair middle = sumT[l] / divisor, averaged = sumR[l] / divisor;
                    store(i + 2 * l, middle[0], averaged[0]);
                    store(i + 2 * l + 1, middle[1], averaged[1]);
                }
            }
        }
        for (; i < count; ++i) plain(i);
    } else if (type == ma_type::kExponential) {
        // Always recomputed from bar 0.
        const float a = FloatFactor(n);
        const double keep = static_cast<double>(1.0f - a);
        double smoothed = range(0);
        double middle = T(0);
        out[0][keltner::kMiddle] = middle;
        out[0][keltner::kUpper] = middle + smoothed;
        out[0][keltner::kLower] = middle - smoothed;
        out[0][keltner::kAveragedRange] = smoothed;
        for (std::int64_t i = 1; i < count; ++i) {
            smoothed = ToFloat(static_cast<double>(a) * range(i) + keep * smoothed);
            middle = ToFloat(static_cast<double>(a) * T(i) + keep * middle);
            store(i, middle, smoothed);
        }
    } else {
        // The bar before's middle and upper band run in registers.
        const std::int64_t begin = I(startIndex);
        double previousMiddle = begin > 0 && begin <= count ? out[U(begin - 1)][keltner::kMiddle] : 0.0;
        double previousUpper = begin > 0 && begin <= count ? out[U(begin - 1)][keltner::kUpper] : 0.0;
        for (std::int64_t i = begin; i < count; ++i) {
            if (n + 1 < i) {
                const double middle = (nd * previousMiddle - T(i - n) + T(i)) / nd;
                const double averaged = (nd * (previousUpper - previousMiddle) - range(i - n) + range(i)) / nd;
                previousUpper = store(i, middle, averaged);
                previousMiddle = middle;
                continue;
            }
            if (i <= n) {
                previousMiddle = T(0);
                previousUpper = store(i, previousMiddle, range(0));
            } else {
                double sumT = 0.0, sumR = 0.0;
                for (std::int64_t j = i - n + 1; j <= i; ++j) {
                    sumT += T(j);
                    sumR += range(j);
                }
                previousMiddle = sumT / nd;
                previousUpper = store(i, previousMiddle, sumR / nd);
            }
        }
    }
}

void IndicatorEngine::ComputeDonchian(const BarSource& bars, GroupSeries<3>& out, int upperPeriod,
                                      int lowerPeriod) const {
    const std::int64_t up = BoundPeriod(upperPeriod);
    const std::int64_t low = lowerPeriod == -1 ? up : BoundPeriod(lowerPeriod);
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    const PriceCache prices(*this, bars, WindowStart(start, std::max(up, low)), count);
    auto high = [&](std::int64_t j) { return prices[U(j)].high; };
    auto lowOf = [&](std::int64_t j) { return prices[U(j)].low; };
    if (up == low) {
        // One scan gives both lines and the middle, each bar's row written at once.
        ScanHighLow(I(start), I(count), up, high, lowOf, [&](std::int64_t i, double top, double bottom) {
            auto& row = out[U(i)];
            row[donchian::kTop] = top;
            row[donchian::kBottom] = bottom;
            row[donchian::kMiddle] = (top + bottom) / 2.0;
        });
        return;
    }
    ScanHighLow(I(start), I(count), up, high, lowOf,
                [&](std::int64_t i, double top, double) { out[U(i)][donchian::kTop] = top; });
    ScanHighLow(I(start), I(count), low, high, lowOf,
                [&](std::int64_t i, double, double bottom) { out[U(i)][donchian::kBottom] = bottom; });
    for (std::size_t i = start; i < count; ++i)
        out[i][donchian::kMiddle] = (out[i][donchian::kTop] + out[i][donchian::kBottom]) / 2.0;
}

}  // namespace orva::indicators
