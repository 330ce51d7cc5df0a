#pragma once
// The steps of the slow oscillators' routines (indicators/SlowOscillators.cpp)
// that run one of two ways depending on the processor: both ways give the same
// values to the bit, and the tests hold each way against the other.
#include <array>
#include <cstddef>
#include <cstdint>

#include "indicators/DoublePair.h"

namespace orva::indicators::detail {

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

/// TRIX's factors: each average's and the signal line's weight and keep (the
/// weights computed in single precision, the keeps as 1 - weight in single
/// precision), and the sign bit TRIX is turned by (0 when it is not).
struct TrixFactors {
    double weight, keep, signalWeight, signalKeep;
    std::uint64_t turn;
};

/// Where TRIX's three single-precision averages and its signal line stand.
struct TrixAverages {
    double e1, e2, e3, signal;
};

/// Moves TRIX on by n bars from the closes at close: each bar's row (TRIX,
/// signal, e1, e2, e3) to row[k], its TRIX and signal also to lineT[k] and
/// lineS[k]; `at` is where the bar before stands, and is left where the last
/// one does. Each average is its weight times the price plus its keep times
/// the average before, rounded to single precision; TRIX is the change of
/// the third average over the third average, times 100 (0 where it is 0).
/// With fused (only where FusedMultiplyAdd()) the keep's product is added in
/// a fused multiply-add: the same values, as that product (two
/// single-precision values) is exact in double precision.
void TrixBars(const double* close, std::array<double, 5>* row, double* lineT, double* lineS, std::size_t n,
              const TrixFactors& factors, TrixAverages& at, bool fused);

}  // namespace orva::indicators::detail
