#pragma once
// Historical volatility (indicators/Volatility.cpp) runs one of two ways
// depending on the processor: both ways give the same values and signals to
// the bit, and the tests hold each way against a plain computation.
#include "indicators/IndicatorEngine.h"

namespace orva::indicators::detail {

/// What IndicatorEngine::ComputeHistoricVolatility gives, the quotients,
/// means and sums of squares of blocks of bars taken four lanes to an
/// instruction when quads (only where QuadDivisions()), else two: the same
/// values and signals.
void HistoricVolatility(const IndicatorEngine& engine, const BarSource& bars, GroupSeries<2>& out,
                        const HistoricVolatilityOptions& options, SignalSlots& signals, bool quads);

}  // namespace orva::indicators::detail
