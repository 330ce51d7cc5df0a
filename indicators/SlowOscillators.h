#pragma once
// The steps of the slow oscillators' routines (indicators/SlowOscillators.cpp)
// that run one of two ways depending on the processor: both ways give the same
// values to the bit, and the tests hold each way against the other.
#include <cstddef>

#include "indicators/DoublePair.h"

namespace orva::indicators::detail {

/// Whether this processor divides four doubles in one instruction (AVX, as
/// the operating system enables it).
bool QuadDivisions();

/// The Ultimate Oscillator's window sums at one bar: each window's buying
/// pressure and true range summed, side by side.
struct UltimateSums {
    DoublePair shortSums, middleSums, longSums;
};

/// The Ultimate Oscillator of n bars from their window sums: each window's
/// pressure over its range, times 4 (short), 2 (middle) and 1 (long) and then
/// over 7, counting 0 where the range sum is 0; the three terms summed from the
/// short one, times 100, and taken from 100 when complement. Four bars a
/// division when quads (only where QuadDivisions()), else two: the same values.
void UltimateValues(const UltimateSums* sums, std::size_t n, bool complement, double* values, bool quads);

}  // namespace orva::indicators::detail
