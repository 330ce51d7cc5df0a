#pragma once
// The sums of a window of values for many bars side by side, each bar's sum
// added in the plain order: the money flow's and the daily pivots' windows,
// which their values pin to a sum taken afresh from the window's oldest
// value at every bar.
#include <cstdint>

namespace orva::indicators::detail {

/// sums[b] = values[b] + values[b + 1] + ... + values[b + n - 1] for b from 0
/// to bars - 1, each added from the first on as a plain loop adds them, so
/// the same bits: thirty-two bars at a time four to an instruction with quads
/// (only where QuadDivisions()), else sixteen two to an instruction, and the
/// last few one at a time.
void WindowSums(const double* values, std::int64_t bars, std::int64_t n, double* sums, bool quads);

}  // namespace orva::indicators::detail
