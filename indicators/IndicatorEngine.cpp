#include "indicators/IndicatorEngine.h"

namespace orva::indicators {

Ohlc IndicatorEngine::OhlcOf(const BarValues& b) const {
    return Ohlc{Open(b), High(b), Low(b), Close(b)};
}

double IndicatorEngine::PriceFieldOf(const BarSource& bars, std::size_t i, int field) const {
    const BarValues b = bars.At(i);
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
