/*
 * Answers by a processor check made once and a process-wide flag that vetoes wider encodings.
 */
#include "indicators/ProcessorFeatures.h"

#include <atomic>

namespace orva::indicators::detail {

namespace {

std::atomic<bool> baselineOnly{false};

}  // namespace

// Relaxed order suffices because the flag publishes no other data.
void KeepBaselineEncoding() { baselineOnly.store(true, std::memory_order_relaxed); }

bool QuadDivisions() {
#if defined(ORVA_X86_ENCODINGS)
    static const bool avx = __builtin_cpu_supports("avx");
    // The flag stays out of the cached value, so a veto after the first call still counts.
    return avx && !baselineOnly.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

bool FusedMultiplyAdd() {
#if defined(ORVA_X86_ENCODINGS)
    static const bool fma = __builtin_cpu_supports("fma");
    return fma && !baselineOnly.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

}  // namespace orva::indicators::detail
