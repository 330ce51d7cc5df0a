#pragma once
// The directional movement routine (indicators/DirectionalMovement.cpp) with
// the way of its crossing tests chosen by the caller: both ways give the same
// values and flags to the bit, and the tests hold each way to a plain
// bar-by-bar working.
#include "indicators/IndicatorEngine.h"

namespace orva::indicators::detail {

/// IndicatorEngine::ComputeDMI, the crossings of its lines (without the
/// filters and the confirmation rule) tested four bars to an instruction when
/// quads (only where QuadDivisions()), else two.
void ComputeDmiWith(const IndicatorEngine& engine, const BarSource& bars, GroupSeries<10>& out,
                    const DmiOptions& options, SignalSlots& signals, bool quads);

}  // namespace orva::indicators::detail
