#pragma once
// Two doubles worked on side by side: one instruction for both lanes where the
// processor has one (SSE2 on x86-64), else lane by lane. Each lane's +, -, *
// and / round exactly as the same operation on a plain double, so a routine
// that works two bars (or two sums) at once keeps its values to the bit; a
// division, the slowest step of several routines, then costs half.
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orva::indicators::detail {

using DoublePair = double __attribute__((vector_size(16)));
/// Lane masks as comparisons of DoublePairs give them (all bits set or none).
using LaneMask = std::int64_t __attribute__((vector_size(16)));

/// The pair held at p and p + 1 (no alignment needed).
[[gnu::always_inline]] inline DoublePair LoadPair(const double* p) {
    DoublePair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void StorePair(double* p, DoublePair v) { std::memcpy(p, &v, sizeof v); }

/// The loads, stores and splats of two lanes, for the routines written once
/// for any number of lanes (QuadLanes has the same for four).
struct PairLanes {
    using Lanes = DoublePair;
    static constexpr std::size_t kWide = 2;
    [[gnu::always_inline]] static Lanes Load(const double* p) { return LoadPair(p); }
    [[gnu::always_inline]] static void Store(double* p, Lanes v) { StorePair(p, v); }
    [[gnu::always_inline]] static Lanes Splat(double v) { return Lanes{v, v}; }
};

/// The lanes of v whose mask lanes are set, +0.0 in the others.
[[gnu::always_inline]] inline DoublePair KeepLanes(DoublePair v, LaneMask keep) {
    return reinterpret_cast<DoublePair>(reinterpret_cast<LaneMask>(v) & keep);
}

/// Each lane from a where the mask lane is set, else from b.
[[gnu::always_inline]] inline DoublePair ChooseLanes(LaneMask useA, DoublePair a, DoublePair b) {
    return reinterpret_cast<DoublePair>((reinterpret_cast<LaneMask>(a) & useA) |
                                        (reinterpret_cast<LaneMask>(b) & ~useA));
}

/// |v| of each lane (the sign bit cleared, as std::fabs does).
[[gnu::always_inline]] inline DoublePair AbsLanes(DoublePair v) {
    constexpr LaneMask kMagnitude = {0x7fffffffffffffff, 0x7fffffffffffffff};
    return reinterpret_cast<DoublePair>(reinterpret_cast<LaneMask>(v) & kMagnitude);
}

/// Each lane's a > b ? a : b (b where they are equal or either is NaN).
[[gnu::always_inline]] inline DoublePair LargerLanes(DoublePair a, DoublePair b) {
#if defined(__SSE2__)
    return reinterpret_cast<DoublePair>(_mm_max_pd(reinterpret_cast<__m128d>(a), reinterpret_cast<__m128d>(b)));
#else
    return DoublePair{a[0] > b[0] ? a[0] : b[0], a[1] > b[1] ? a[1] : b[1]};
#endif
}

/// Each lane's a < b ? a : b (b where they are equal or either is NaN).
[[gnu::always_inline]] inline DoublePair SmallerLanes(DoublePair a, DoublePair b) {
#if defined(__SSE2__)
    return reinterpret_cast<DoublePair>(_mm_min_pd(reinterpret_cast<__m128d>(a), reinterpret_cast<__m128d>(b)));
#else
    return DoublePair{a[0] < b[0] ? a[0] : b[0], a[1] < b[1] ? a[1] : b[1]};
#endif
}

/// Each lane rounded to single precision and widened back, as a cast of each
/// to float and back to double gives it.
[[gnu::always_inline]] inline DoublePair SingleLanes(DoublePair v) {
#if defined(__SSE2__)
    return reinterpret_cast<DoublePair>(_mm_cvtps_pd(_mm_cvtpd_ps(reinterpret_cast<__m128d>(v))));
#else
    return DoublePair{static_cast<double>(static_cast<float>(v[0])), static_cast<double>(static_cast<float>(v[1]))};
#endif
}

/// Whether both lanes of a mask are set.
[[gnu::always_inline]] inline bool BothLanes(LaneMask m) {
#if defined(__SSE2__)
    return _mm_movemask_pd(reinterpret_cast<__m128d>(m)) == 3;
#else
    return (m[0] & m[1]) != 0;
#endif
}

/// The lanes of a mask as two bits: bit 0 set where the first lane is, bit 1
/// where the second is.
[[gnu::always_inline]] inline int LaneBits(LaneMask m) {
#if defined(__SSE2__)
    return _mm_movemask_pd(reinterpret_cast<__m128d>(m));
#else
    return static_cast<int>(m[0] != 0) | (static_cast<int>(m[1] != 0) << 1);
#endif
}

/// The verdict of each lane from its buy and sell masks, as VerdictOf gives
/// it: 1 for a buy (which wins when both are set), -1 for a sell, else 0.
[[gnu::always_inline]] inline LaneMask VerdictLanes(LaneMask buy, LaneMask sell) { return (sell & ~buy) - buy; }

/// The pair of the first lanes of a and b, and the pair of their second lanes.
[[gnu::always_inline]] inline DoublePair FirstLanes(DoublePair a, DoublePair b) {
    return __builtin_shufflevector(a, b, 0, 2);
}
[[gnu::always_inline]] inline DoublePair SecondLanes(DoublePair a, DoublePair b) {
    return __builtin_shufflevector(a, b, 1, 3);
}

/// The masks of the comparisons a >= b, a <= b, a < b, a == b and a != b of each lane (a NaN
/// compares false, but unequal), as the processor's compare gives them.
[[gnu::always_inline]] inline LaneMask NotBelow(DoublePair a, DoublePair b) {
#if defined(__SSE2__)
    return reinterpret_cast<LaneMask>(_mm_cmpge_pd(reinterpret_cast<__m128d>(a), reinterpret_cast<__m128d>(b)));
#else
    return reinterpret_cast<LaneMask>(a >= b);
#endif
}
[[gnu::always_inline]] inline LaneMask NotAbove(DoublePair a, DoublePair b) { return NotBelow(b, a); }
[[gnu::always_inline]] inline LaneMask Below(DoublePair a, DoublePair b) {
#if defined(__SSE2__)
    return reinterpret_cast<LaneMask>(_mm_cmplt_pd(reinterpret_cast<__m128d>(a), reinterpret_cast<__m128d>(b)));
#else
    return reinterpret_cast<LaneMask>(a < b);
#endif
}
[[gnu::always_inline]] inline LaneMask Equal(DoublePair a, DoublePair b) {
#if defined(__SSE2__)
    return reinterpret_cast<LaneMask>(_mm_cmpeq_pd(reinterpret_cast<__m128d>(a), reinterpret_cast<__m128d>(b)));
#else
    return reinterpret_cast<LaneMask>(a == b);
#endif
}
[[gnu::always_inline]] inline LaneMask Unequal(DoublePair a, DoublePair b) {
#if defined(__SSE2__)
    return reinterpret_cast<LaneMask>(_mm_cmpneq_pd(reinterpret_cast<__m128d>(a), reinterpret_cast<__m128d>(b)));
#else
    return reinterpret_cast<LaneMask>(a != b);
#endif
}

/// The two tests of each lane for a value crossing its levels: the buy test,
/// rising through the lower level (before <= lower < now), and the sell test,
/// falling through the upper one (now < upper <= before).
struct LevelCrossingTests {
    LaneMask buy, sell;
};
[[gnu::always_inline]] inline LevelCrossingTests LevelCrossings(DoublePair before, DoublePair now, DoublePair lower,
                                                              DoublePair upper) {
    return {NotAbove(before, lower) & Below(lower, now), Below(now, upper) & NotAbove(upper, before)};
}

/// The verdict of each lane for a value crossing its levels (LevelCrossings).
[[gnu::always_inline]] inline LaneMask LevelCrossingLanes(DoublePair before, DoublePair now, DoublePair lower,
                                                          DoublePair upper) {
    const LevelCrossingTests t = LevelCrossings(before, now, lower, upper);
    return VerdictLanes(t.buy, t.sell);
}

}  // namespace orva::indicators::detail
