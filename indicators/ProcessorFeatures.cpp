#include "indicators/ProcessorFeatures.h"

#include <cstdlib>
#include <cstring>

namespace orva::indicators::detail {

namespace {

/// True when the environment asks for the baseline encoding only (read once).
bool BaselineOnly() {
    static const bool baseline = [] {
        const char* value = std::getenv(kBaselineEncodingVariable);
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return baseline;
}

}  // namespace

bool QuadDivisions() {
#if defined(ORVA_X86_ENCODINGS)
    static const bool avx = !BaselineOnly() && __builtin_cpu_supports("avx");
    return avx;
#else
    return false;
#endif
}

bool FusedMultiplyAdd() {
#if defined(ORVA_X86_ENCODINGS)
    static const bool fma = !BaselineOnly() && __builtin_cpu_supports("fma");
    return fma;
#else
    return false;
#endif
}

}  // namespace orva::indicators::detail
