#include "indicators/SingleSmoothing.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "indicators/ProcessorFeatures.h"

namespace orva::indicators::detail {

namespace {

/// The lines' steps over inputs `from` to n - 1, the steps of one input for
/// every line before the next input's.
template <bool Fused, std::size_t K>
[[gnu::always_inline]] inline void LinesOf(const double* in, std::size_t from, std::size_t n, SmoothedLine* lines) {
    double weight[K], keep[K], p[K];
    double* out[K];
    for (std::size_t l = 0; l < K; ++l) {
        weight[l] = lines[l].weight;
        keep[l] = lines[l].keep;
        p[l] = lines[l].previous;
        out[l] = lines[l].out;
    }
    for (std::size_t k = from; k < n; ++k) {
        const double x = in[k];
        for (std::size_t l = 0; l < K; ++l) out[l][k] = p[l] = SingleStep<Fused>(weight[l], x, keep[l], p[l]);
    }
    for (std::size_t l = 0; l < K; ++l) lines[l].previous = p[l];
}

/// Up to four lines at once (k of them, 1 to 4).
template <bool Fused>
[[gnu::always_inline]] inline void SomeLinesOf(const double* in, std::size_t from, std::size_t n, SmoothedLine* lines,
                                               std::size_t k) {
    switch (k) {
        case 1: return LinesOf<Fused, 1>(in, from, n, lines);
        case 2: return LinesOf<Fused, 2>(in, from, n, lines);
        case 3: return LinesOf<Fused, 3>(in, from, n, lines);
        default: return LinesOf<Fused, 4>(in, from, n, lines);
    }
}

#if defined(ORVA_X86_ENCODINGS)
[[gnu::target("fma")]] void SomeLinesFused(const double* in, std::size_t from, std::size_t n, SmoothedLine* lines,
                                           std::size_t k) {
    SomeLinesOf<true>(in, from, n, lines, k);
}
#endif

}  // namespace

bool IsSingle(double v) {
    return std::bit_cast<std::uint64_t>(ToFloat(v)) == std::bit_cast<std::uint64_t>(v);
}

void SmoothSingle(const double* in, std::size_t n, double weight, double keep, double& previous, double* out,
                  bool fused) {
    SmoothedLine line{.weight = weight, .keep = keep, .previous = previous, .out = out};
    SmoothSingleLines(in, n, std::span(&line, 1), fused);
    previous = line.previous;
}

void SmoothSingleLines(const double* in, std::size_t n, std::span<SmoothedLine> lines, bool fused) {
    if (n == 0) return;
    for (std::size_t first = 0; first < lines.size(); first += 4) {
        SmoothedLine* some = lines.data() + first;
        const std::size_t k = std::min<std::size_t>(lines.size() - first, 4);
        const std::span<SmoothedLine> these(some, k);
#if defined(ORVA_X86_ENCODINGS)
        // Fused steps give the plain steps' values where the keep and the
        // value before are single-precision values. A line whose value
        // before is not one takes its first step plainly, and the others
        // take theirs with it: for them the plain step is the fused one.
        if (fused && std::all_of(these.begin(), these.end(), [](const SmoothedLine& l) { return IsSingle(l.keep); })) {
            std::size_t from = 0;
            if (!std::all_of(these.begin(), these.end(), [](const SmoothedLine& l) { return IsSingle(l.previous); })) {
                SomeLinesOf<false>(in, 0, 1, some, k);
                from = 1;
            }
            SomeLinesFused(in, from, n, some, k);
            continue;
        }
#endif
        SomeLinesOf<false>(in, 0, n, some, k);
    }
    (void)fused;
}

}  // namespace orva::indicators::detail
