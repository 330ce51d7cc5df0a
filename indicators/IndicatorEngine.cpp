/*
 * Fetches one bar for the inline overload, where unknown field numbers read the open.
 */
#include "indicators/IndicatorEngine.h"

namespace orva::indicators {

double IndicatorEngine::PriceFieldOf(const BarSource& bars, std::size_t i, int field) const {
    return PriceFieldOf(bars.At(i), field);
}

}  // namespace orva::indicators
