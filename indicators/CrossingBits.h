#pragma once
// Crossings over a run of bars as words of bits, one bit a bar: the
// oscillators test their bars into these words and list the rare crossings
// from them, instead of a verdict stored and handed over for every bar.
#include <cstddef>
#include <cstdint>

namespace orva::indicators::detail {

/// The level crossings of n bars from their values (values[0] the bar
/// before, values[k + 1] bar k), each value first multiplied by scale: bit
/// k % 64 of word k / 64 of buy set where bar k rose through the lower level
/// (before <= lower < now), of sell where it fell through the upper one
/// (now < upper <= before), as LevelCrossings tests them. The words for n
/// bars are written whole. With quads (only where QuadDivisions()) four bars
/// go to an instruction: the same bits.
void LevelCrossingBits(const double* values, std::size_t n, double scale, double lower, double upper,
                       std::uint64_t* buy, std::uint64_t* sell, bool quads);

/// Which crossings of a line and its signal line count (besides the crossing
/// itself).
enum class LineFilter {
    kAny,                  ///< every crossing
    kLineBeyondZero,       ///< buys only with the line below zero at both bars, sells above
    kLineBeyondZeroAtBar,  ///< buys only with the line below zero at the bar, sells above
    kSignalBeyondZero,     ///< buys only with the signal line below zero at the bar, sells above
};

/// How a routine's crossings of a line and its signal line are told.
struct LineCrossingRule {
    LineFilter filter = LineFilter::kAny;
    /// The bar before, the signal line strictly above the line for a buy
    /// (below for a sell) instead of at or above (below).
    bool strictBefore = false;
};

/// The crossings of a line and its signal line at n bars (line[0] and
/// signal[0] those of the bar before, line[k + 1] and signal[k + 1] those of
/// bar k): bit k % 64 of word k / 64 of buy set where the line crossed its
/// signal line upwards at bar k (the signal line at or above the line the bar
/// before, below it now), of sell where downwards (the line at or above the
/// signal line the bar before, below it now), as the rule tells them. The
/// words for n bars are written whole. With quads (only where
/// QuadDivisions()) four bars go to an instruction: the same bits.
void LineCrossingBits(const double* line, const double* signal, std::size_t n, LineCrossingRule rule,
                      std::uint64_t* buy, std::uint64_t* sell, bool quads);

/// The bars among n whose bit is set in buy or sell (words as above), listed
/// in rising order as from + k into bars, each with its verdict (kBuy where
/// its buy bit is set, a buy winning over a sell, else kSell); returns how
/// many. Bits past the n bars are taken as clear.
std::size_t ListCrossings(const std::uint64_t* buy, const std::uint64_t* sell, std::size_t n, std::size_t from,
                          std::size_t* bars, std::int32_t* verdicts);

}  // namespace orva::indicators::detail
