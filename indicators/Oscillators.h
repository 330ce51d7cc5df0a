#pragma once
// The CCI (indicators/Oscillators.cpp) runs one of two ways depending on the
// processor: both give the same values and flags to the bit, and the tests
// hold each way against a plain bar-by-bar computation.
#include "indicators/IndicatorEngine.h"

namespace orva::indicators::detail {

/// The CCI IndicatorEngine::ComputeCCI gives, the window sums of blocks of
/// bars taken four lanes to an instruction when quads (only where
/// QuadDivisions()), else two: the same values and flags.
void CommodityChannelIndex(const IndicatorEngine& engine, const BarSource& bars, GroupSeries<4>& out,
                           const CciOptions& options, SignalSlots& signals, bool quads);

}  // namespace orva::indicators::detail
