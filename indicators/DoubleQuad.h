#pragma once
// Four doubles worked on side by side, in the compiler's vector type: one
// instruction for the four lanes within functions built for AVX (the
// routines call those only where QuadDivisions()), two pairs' worth
// otherwise. Each lane's +, -, * and / round exactly as the same operation on
// a plain double, as DoublePair's do.
#include <cstdint>
#include <cstring>

namespace orva::indicators::detail {

using DoubleQuad = double __attribute__((vector_size(32)));
/// Lane masks as comparisons of DoubleQuads give them (all bits set or none).
using QuadMask = std::int64_t __attribute__((vector_size(32)));

/// The quad held at p to p + 3 (no alignment needed) into v. Taken and given
/// by reference, so that no function built for the baseline passes a quad by
/// value.
[[gnu::always_inline]] inline void LoadQuad(DoubleQuad& v, const double* p) { std::memcpy(&v, p, sizeof v); }

[[gnu::always_inline]] inline void StoreQuad(double* p, const DoubleQuad& v) { std::memcpy(p, &v, sizeof v); }

}  // namespace orva::indicators::detail
