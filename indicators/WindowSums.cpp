/*
 * Sums a window of n values for each bar, working on neighbouring bars side by side with each bar
 * in its own lane. One counter b runs through three stages, groups of thirty-two, then sixteen,
 * then single bars, each starting where the one before stopped. With quads, 50 bars go as 32 + 16
 * + 2.
 */
#include "indicators/WindowSums.h"

#include "indicators/DoublePair.h"
#include "indicators/ProcessorFeatures.h"

#if defined(ORVA_X86_ENCODINGS)
#include <immintrin.h>
#endif

namespace orva::indicators::detail {

namespace {

#if defined(ORVA_X86_ENCODINGS)
/// The whole groups of thirty-two bars, four to an instruction; returns how
/// many bars it did.
[[gnu::target("avx")]] std::int64_t WindowSumsQuads(const double* values, std::int64_t bars, std::int64_t n,
                                                   double* sums) {
    constexpr int kRegisters = 8;
    std::int64_t b = 0;
    for (; b + 4 * kRegisters <= bars; b += 4 * kRegisters) {
        __m256d sum[kRegisters];
        for (int r = 0; r < kRegisters; ++r) sum[r] = _mm256_setzero_pd();
        // Each step moves every lane one value on, so a lane adds its own window from the oldest
        // value. The last lane reads up to values[b + n + 30], which the group test keeps within
        // the first bars + n - 1 values.
        for (const double *at = values + b, *end = values + b + n; at < end; ++at)
            for (int r = 0; r < kRegisters; ++r) sum[r] = _mm256_add_pd(sum[r], _mm256_loadu_pd(at + 4 * r));
        for (int r = 0; r < kRegisters; ++r) _mm256_storeu_pd(sums + b + 4 * r, sum[r]);
    }
    return b;
}
#endif

}  // namespace

void WindowSums(const double* values, std::int64_t bars, std::int64_t n, double* sums, bool quads) {
    std::int64_t b = 0;
#if defined(ORVA_X86_ENCODINGS)
    if (quads) b = WindowSumsQuads(values, bars, n, sums);
#else
    (void)quads;
#endif
    constexpr std::int64_t kLanes = 16;
    for (; b + kLanes <= bars; b += kLanes) {
        DoublePair S[kLanes / 2] = {};
        for (const double *at = values + b, *end = values + b + n; at < end; ++at)
            for (std::int64_t r = 0; r < kLanes / 2; ++r) S[r] += LoadPair(at + 2 * r);
        for (std::int64_t r = 0; r < kLanes / 2; ++r) StorePair(sums + b + 2 * r, S[r]);
    }
    for (; b < bars; ++b) {
        double S = 0.0;
        for (const double *at = values + b, *end = values + b + n; at < end; ++at) S += *at;
        sums[b] = S;
    }
}

}  // namespace orva::indicators::detail
