// The processor checks the routines choose their encoding by, and the
// variable that keeps them on the baseline (the suite runs these tests both
// with and without it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "indicators/ProcessorFeatures.h"

namespace orva::indicators {
namespace {

TEST(ProcessorFeatures, FollowTheProcessorUnlessTheBaselineIsForced) {
    const char* value = std::getenv(detail::kBaselineEncodingVariable);
    const bool forced = value != nullptr && std::strcmp(value, "1") == 0;
#if defined(ORVA_X86_ENCODINGS)
    const bool avx = __builtin_cpu_supports("avx") != 0;
    const bool fma = __builtin_cpu_supports("fma") != 0;
#else
    const bool avx = false, fma = false;
#endif
    EXPECT_EQ(detail::QuadDivisions(), avx && !forced)
        << detail::kBaselineEncodingVariable << "=" << (value ? value : "(unset)") << ", AVX " << avx;
    EXPECT_EQ(detail::FusedMultiplyAdd(), fma && !forced)
        << detail::kBaselineEncodingVariable << "=" << (value ? value : "(unset)") << ", FMA " << fma;
}

}  // namespace
}  // namespace orva::indicators
