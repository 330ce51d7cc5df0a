#pragma once
// The figures of one Commitment of Traders report in one of its two sets:
// futures only (words 2 to 8 of the report) or futures with options (words 9
// to 15). The chart's COT study and the control panel's COT list read them
// the same way.
#include <cstdint>

#include "marketdata/VDataRec.h"

namespace orva::marketdata {

struct CotFigures {
    std::int32_t openInterest = 0;
    std::int32_t largeLong = 0, largeShort = 0;
    std::int32_t commercialLong = 0, commercialShort = 0;
    std::int32_t smallLong = 0, smallShort = 0;
};

/// The report's figures: with `withOptions` false the futures-only set
/// (open interest word 2, large 3 and 4, commercial 5 and 6, small 7 and 8),
/// else the set with options (words 9 to 15 in the same order).
CotFigures CotFiguresOf(const VDataRecCOT& row, bool withOptions);

}  // namespace orva::marketdata
