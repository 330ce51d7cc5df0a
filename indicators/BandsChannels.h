#pragma once
// The Bollinger Bands (indicators/BandsChannels.cpp) run one of two ways
// depending on the processor: both ways give the same values to the bit, and
// the tests hold each way against a plain computation.
#include "indicators/IndicatorEngine.h"

namespace orva::indicators::detail {

/// The bands IndicatorEngine::ComputeBollingerBands gives, the deviations of
/// blocks of bars taken four lanes to an instruction when quads (only where
/// QuadDivisions()), else two: the same values.
void BollingerBands(const IndicatorEngine& engine, const BarSource& bars, GroupSeries<3>& out,
                    const BollingerOptions& options, bool quads);

}  // namespace orva::indicators::detail
