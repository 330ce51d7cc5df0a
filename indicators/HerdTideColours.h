#pragma once
// Herd Tide's colours of a run of bars against its bands, with the bars where
// the colour switches as words of bits (the signals walk only those).
#include <cstddef>
#include <cstdint>

namespace orva::indicators::detail {

/// The colours of n bars (every array from the first of them): bullish where
/// up[k] is above both bands b1[k] and b2[k], else bearish where down[k] is
/// below both, else neutral; with neverNeutral (b2 unused) bullish where
/// up[k] is above b1[k], else bearish. Bit k % 64 of word k / 64 of
/// `switches` is set where bar k is bullish or bearish and its colour is not
/// the bar before's (`before`, the colour the first bar is held to: the bar
/// before's, or its own where there is none, so that it does not switch).
/// The words for n bars are written whole. Two bars go to an instruction, or
/// four with quads (only where QuadDivisions()): the same colours and bits.
void HerdTideColours(const double* up, const double* down, const double* b1, const double* b2, std::size_t n,
                     bool neverNeutral, std::int32_t before, std::int32_t* colour, std::uint64_t* switches,
                     bool quads);

}  // namespace orva::indicators::detail
