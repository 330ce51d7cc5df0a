#pragma once
// Exponential averages kept in single precision: each value is the weight
// times the input plus the keep times the value before, rounded to single
// precision and widened back. The moving averages, the averaged series and
// TRIX keep their averages this way.
#include <cstddef>
#include <span>

namespace orva::indicators::detail {

/// Rounds to single precision and widens back (the stored form of the
/// single-precision averages).
[[gnu::always_inline]] inline double ToFloat(double v) { return static_cast<double>(static_cast<float>(v)); }

/// One step: weight * x + keep * previous rounded to single precision. Fused,
/// keep * previous is added in one fused multiply-add: the same value where
/// keep and previous are single-precision values, as their product is then
/// exact in double precision (build it only in a function compiled for FMA).
template <bool Fused>
[[gnu::always_inline]] inline double SingleStep(double weight, double x, double keep, double previous) {
    if constexpr (Fused)
        return ToFloat(__builtin_fma(keep, previous, weight * x));
    else
        return ToFloat(weight * x + keep * previous);
}

/// Whether v is a single-precision value widened (a NaN only when it is one
/// such, bit for bit).
bool IsSingle(double v);

/// Moves the average on over the n inputs: out[k] = SingleStep(weight,
/// in[k], keep, the value before), `previous` the value before the first and
/// left at the last. With fused (only where FusedMultiplyAdd()) the steps are
/// fused wherever that gives the same value: a previous value that is not a
/// single-precision one (a series' first value, often an unrounded price) is
/// moved on plainly first, and a keep that is not one keeps every step plain.
void SmoothSingle(const double* in, std::size_t n, double weight, double keep, double& previous, double* out,
                  bool fused);

/// One of the averages SmoothSingleLines moves on: its factors, the value
/// before its first input (left at its last value), and where its values go.
struct SmoothedLine {
    double weight = 0.0, keep = 0.0;
    double previous = 0.0;
    double* out = nullptr;
};

/// Moves every line on over the same n inputs, each as SmoothSingle moves it
/// (the same bits), side by side: a line's steps wait on each other, those of
/// different lines do not, so a few lines take about the time of one.
void SmoothSingleLines(const double* in, std::size_t n, std::span<SmoothedLine> lines, bool fused);

}  // namespace orva::indicators::detail
