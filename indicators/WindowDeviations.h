#pragma once
// Square roots of eight windows' mean squares side by side: the deviations
// that the band and volatility routines take from their blocks of bars. Both
// ways give the same values to the bit (a correctly rounded division, then a
// correctly rounded square root, of each lane).
#include <cmath>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "indicators/DoublePair.h"
#include "indicators/DoubleQuad.h"
#include "indicators/ProcessorFeatures.h"
#if defined(ORVA_X86_ENCODINGS)
#include <immintrin.h>
#endif

namespace orva::indicators::detail {

/// sqrt(squares[l] / samples) of each of eight lanes, two lanes to an
/// instruction where the processor has them (the same correctly rounded
/// operations): the divider is shared with the chains of the routines'
/// running values, which would otherwise wait for it.
struct PairDeviations : PairLanes {
    [[gnu::always_inline]] static void OfEight(const double* squares, double samples, double* deviation) {
#if defined(__SSE2__)
        const __m128d divisor = _mm_set1_pd(samples);
        for (std::size_t l = 0; l < 8; l += 2)
            _mm_storeu_pd(deviation + l, _mm_sqrt_pd(_mm_div_pd(_mm_loadu_pd(squares + l), divisor)));
#else
        for (std::size_t l = 0; l < 8; ++l) deviation[l] = std::sqrt(squares[l] / samples);
#endif
    }
};

#if defined(ORVA_X86_ENCODINGS)
/// The same, four lanes to an instruction (only where QuadDivisions()).
struct QuadDeviations : QuadLanes {
    [[gnu::target("avx")]] static void OfEight(const double* squares, double samples, double* deviation) {
        const __m256d divisor = _mm256_set1_pd(samples);
        for (std::size_t l = 0; l < 8; l += 4)
            _mm256_storeu_pd(deviation + l, _mm256_sqrt_pd(_mm256_div_pd(_mm256_loadu_pd(squares + l), divisor)));
    }
};
#endif

}  // namespace orva::indicators::detail
