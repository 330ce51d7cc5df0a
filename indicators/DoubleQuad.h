#pragma once
// Four doubles worked on side by side, in the compiler's vector type: one
// instruction for the four lanes within functions built for AVX (the
// routines call those only where QuadDivisions()), two pairs' worth
// otherwise. Each lane's +, -, * and / round exactly as the same operation on
// a plain double, as DoublePair's do.
#include <cstddef>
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

/// PairLanes' loads, stores and splats for four lanes: for use only within
/// functions built for AVX (where the quads pass by value between inlined
/// calls, never the baseline way). gcc notes that a quad returned by value
/// from a function built for the baseline is passed another way than with
/// AVX: these are always inlined into the AVX functions, so no call of them
/// passes a quad at all, and the note is silenced for them alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
struct QuadLanes {
    using Lanes = DoubleQuad;
    static constexpr std::size_t kWide = 4;
    [[gnu::always_inline]] static Lanes Load(const double* p) {
        Lanes v;
        LoadQuad(v, p);
        return v;
    }
    [[gnu::always_inline]] static void Store(double* p, Lanes v) { StoreQuad(p, v); }
    [[gnu::always_inline]] static Lanes Splat(double v) { return Lanes{v, v, v, v}; }
};
#pragma GCC diagnostic pop

}  // namespace orva::indicators::detail
