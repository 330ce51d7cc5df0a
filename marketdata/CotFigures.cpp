/*
 * Copies seven consecutive words of a report into named figures.
 */
#include "marketdata/CotFigures.h"

namespace orva::marketdata {

CotFigures CotFiguresOf(const VDataRecCOT& row, bool withOptions) {
    const std::size_t base = withOptions ? 9 : 2;
    const auto& w = row.GetRow().words;
    // The braces fill CotFigures by position, so its field order must match the word order.
    return {w[base], w[base + 1], w[base + 2], w[base + 3], w[base + 4], w[base + 5], w[base + 6]};
}

}  // namespace orva::marketdata
