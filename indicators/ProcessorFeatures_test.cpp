// The processor checks the routines choose their encoding by. The suite runs
// the indicator tests twice: once as the processor allows, once with
// ORVA_INDICATORS_BASELINE=1, which keeps every routine on the baseline
// encoding from before the first test on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "indicators/ProcessorFeatures.h"

namespace orva::indicators {
namespace {

constexpr const char* kBaselineVariable = "ORVA_INDICATORS_BASELINE";

bool BaselineAsked() {
    const char* value = std::getenv(kBaselineVariable);
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// Before any test runs: the routines take the baseline way in this run.
const bool kBaselineKept = [] {
    if (BaselineAsked()) detail::KeepBaselineEncoding();
    return BaselineAsked();
}();

TEST(ProcessorFeatures, FollowTheProcessorUnlessTheBaselineIsKept) {
    const bool forced = kBaselineKept;
#if defined(ORVA_X86_ENCODINGS)
    const bool avx = __builtin_cpu_supports("avx") != 0;
    const bool fma = __builtin_cpu_supports("fma") != 0;
#else
    const bool avx = false, fma = false;
#endif
    EXPECT_EQ(detail::QuadDivisions(), avx && !forced) << kBaselineVariable << " asked " << forced << ", AVX " << avx;
    EXPECT_EQ(detail::FusedMultiplyAdd(), fma && !forced) << kBaselineVariable << " asked " << forced << ", FMA " << fma;
}

}  // namespace
}  // namespace orva::indicators
