#include "indicators/SingleSmoothing.h"

#include <bit>
#include <cstdint>

#include "indicators/ProcessorFeatures.h"

namespace orva::indicators::detail {

namespace {

template <bool Fused>
[[gnu::always_inline]] inline void SmoothOf(const double* in, std::size_t n, double weight, double keep,
                                            double& previous, double* out) {
    double p = previous;
    for (std::size_t k = 0; k < n; ++k) out[k] = p = SingleStep<Fused>(weight, in[k], keep, p);
    previous = p;
}

#if defined(ORVA_X86_ENCODINGS)
[[gnu::target("fma")]] void SmoothFused(const double* in, std::size_t n, double weight, double keep,
                                        double& previous, double* out) {
    SmoothOf<true>(in, n, weight, keep, previous, out);
}
#endif

}  // namespace

bool IsSingle(double v) {
    return std::bit_cast<std::uint64_t>(ToFloat(v)) == std::bit_cast<std::uint64_t>(v);
}

void SmoothSingle(const double* in, std::size_t n, double weight, double keep, double& previous, double* out,
                  bool fused) {
#if defined(ORVA_X86_ENCODINGS)
    if (fused && n > 0 && IsSingle(keep)) {
        if (!IsSingle(previous)) {
            SmoothOf<false>(in, 1, weight, keep, previous, out);
            ++in;
            ++out;
            --n;
        }
        return SmoothFused(in, n, weight, keep, previous, out);
    }
#else
    (void)fused;
#endif
    SmoothOf<false>(in, n, weight, keep, previous, out);
}

}  // namespace orva::indicators::detail
