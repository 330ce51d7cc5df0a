#include "indicators/IndicatorEngine.h"

namespace orva::indicators {

double IndicatorEngine::PriceFieldOf(const BarSource& bars, std::size_t i, int field) const {
    return PriceFieldOf(bars.At(i), field);
}

double IndicatorEngine::PriceFieldOf(const BarValues& b, int field) const {
    switch (field) {
        case price_field::kHigh: return High(b);
        case price_field::kLow: return Low(b);
        case price_field::kClose: return Close(b);
        case price_field::kMean: return (Open(b) + High(b) + Low(b) + Close(b)) / 4.0;
        case price_field::kMedian: return (High(b) + Low(b)) / 2.0;
        case price_field::kMode: return Open(b) < Close(b) ? Open(b) : Close(b);
        case price_field::kPivot: return (High(b) + Low(b) + Close(b)) / 3.0;
        case price_field::kVolume:
        case price_field::kVolumeToo: return static_cast<double>(VolumeAsWhole(b.volume));
        default: return Open(b);
    }
}

}  // namespace orva::indicators
