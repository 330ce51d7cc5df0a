// The runs of 2^k bars behind ScanShortHighLows, two bars to an instruction,
// or four where the processor has AVX: the same comparisons of the same
// values in the same order both ways, so the same values to the bit.
#include <algorithm>
#include <cstring>
#include <limits>

#include "indicators/DoublePair.h"
#include "indicators/DoubleQuad.h"
#include "indicators/EngineSupport.h"
#include "indicators/ProcessorFeatures.h"

#if defined(__GNUC__)
// The four-lane values below pass only between functions inlined into the
// ones built for AVX, so no call passes them the baseline way.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace orva::indicators::detail::short_windows {

namespace {

/// One side of the scan: the highs (kHigh, the larger value wins) or the lows.
template <bool kHigh>
struct Side {
    static constexpr double kNothing =
        kHigh ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    /// a where it is beyond b, else b (b where equal or either is NaN).
    [[gnu::always_inline]] static double Pick(double a, double b) { return kHigh ? (a > b ? a : b) : (a < b ? a : b); }
};

/// Two bars to an instruction (the build's baseline).
template <bool kHigh>
struct Pairs : Side<kHigh>, PairLanes {
    [[gnu::always_inline]] static Lanes Pick(Lanes a, Lanes b) {
        return kHigh ? LargerLanes(a, b) : SmallerLanes(a, b);
    }
    using Side<kHigh>::Pick;
};

template <class Lanes>
[[gnu::always_inline]] inline void LevelsWith(const double* src, std::int64_t first, std::int64_t base,
                                              std::int64_t total, int top, double* const* levels) {
    constexpr auto L = static_cast<std::int64_t>(Lanes::kWide);
    const auto nothing = Lanes::Splat(Lanes::kNothing);
    double* level0 = levels[0];
    std::int64_t t = 0;
    for (; t < total && base + t < 0; ++t) level0[t] = Lanes::kNothing;
    const std::int64_t skipped = t;
    const double* from = src + (base + skipped - first);  // bar base + skipped
    for (; t + L <= total; t += L) Lanes::Store(level0 + t, Lanes::Pick(Lanes::Load(from + (t - skipped)), nothing));
    for (; t < total; ++t) level0[t] = Lanes::Pick(from[t - skipped], Lanes::kNothing);
    for (int k = 1; k <= top; ++k) {
        const std::int64_t half = std::int64_t{1} << (k - 1);
        const double* below = levels[k - 1];
        double* here = levels[k];
        std::int64_t u = 2 * half - 1;
        for (; u + L <= total; u += L)
            Lanes::Store(here + u, Lanes::Pick(Lanes::Load(below + u), Lanes::Load(below + u - half)));
        for (; u < total; ++u) here[u] = Lanes::Pick(below[u], below[u - half]);
    }
}

template <class Lanes>
[[gnu::always_inline]] inline void ExtremesWith(const double* const* levels, std::int64_t at, std::int64_t n,
                                                std::int64_t period, const double* own, double* out) {
    constexpr auto L = static_cast<std::int64_t>(Lanes::kWide);
    const std::int64_t older = period - 1;
    if (older <= 0) {
        std::copy(own, own + n, out);
        return;
    }
    int k = 0;
    while ((std::int64_t{2} << k) <= older) ++k;
    // The older bars are the run ending at the bar before and the run
    // ending `reach` bars before that, which starts at the window's oldest
    // bar and so wins a tie (they overlap unless older is 2^k).
    const std::int64_t reach = older - (std::int64_t{1} << k);
    const double* level = levels[k] + at - 1;
    std::int64_t m = 0;
    for (; m + L <= n; m += L) {
        const auto before = Lanes::Pick(Lanes::Load(level + m), Lanes::Load(level + m - reach));
        Lanes::Store(out + m, Lanes::Pick(before, Lanes::Load(own + m)));
    }
    for (; m < n; ++m) out[m] = Lanes::Pick(Lanes::Pick(level[m], level[m - reach]), own[m]);
}

#if defined(ORVA_X86_ENCODINGS)
/// Four bars to an instruction, in the compiler's vector type: used only
/// within functions built for AVX, where each operation is one instruction.
template <bool kHigh>
struct Quads : Side<kHigh>, QuadLanes {
    /// Each lane's a where it is beyond b, else b (as the scalar Pick).
    [[gnu::always_inline]] static Lanes Pick(Lanes a, Lanes b) { return kHigh ? (a > b ? a : b) : (a < b ? a : b); }
    using Side<kHigh>::Pick;
};

template <bool kHigh>
[[gnu::target("avx")]] void LevelsQuads(const double* src, std::int64_t first, std::int64_t base, std::int64_t total,
                                        int top, double* const* levels) {
    LevelsWith<Quads<kHigh>>(src, first, base, total, top, levels);
}

template <bool kHigh>
[[gnu::target("avx")]] void ExtremesQuads(const double* const* levels, std::int64_t at, std::int64_t n,
                                          std::int64_t period, const double* own, double* out) {
    ExtremesWith<Quads<kHigh>>(levels, at, n, period, own, out);
}
#endif

}  // namespace

void Levels(const double* src, std::int64_t first, std::int64_t base, std::int64_t total, int top,
            double* const* levels, bool highs, bool quads) {
#if defined(ORVA_X86_ENCODINGS)
    if (quads) {
        if (highs)
            LevelsQuads<true>(src, first, base, total, top, levels);
        else
            LevelsQuads<false>(src, first, base, total, top, levels);
        return;
    }
#else
    (void)quads;
#endif
    if (highs)
        LevelsWith<Pairs<true>>(src, first, base, total, top, levels);
    else
        LevelsWith<Pairs<false>>(src, first, base, total, top, levels);
}

void Extremes(const double* const* levels, std::int64_t at, std::int64_t n, std::int64_t period, const double* own,
              double* out, bool highs, bool quads) {
#if defined(ORVA_X86_ENCODINGS)
    if (quads) {
        if (highs)
            ExtremesQuads<true>(levels, at, n, period, own, out);
        else
            ExtremesQuads<false>(levels, at, n, period, own, out);
        return;
    }
#else
    (void)quads;
#endif
    if (highs)
        ExtremesWith<Pairs<true>>(levels, at, n, period, own, out);
    else
        ExtremesWith<Pairs<false>>(levels, at, n, period, own, out);
}

}  // namespace orva::indicators::detail::short_windows
