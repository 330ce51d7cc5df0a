// The moving-average ribbon: eight exponential averages of the close with
// periods growing from a base length by a fixed step.
#include <algorithm>
#include <array>

#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"

namespace orva::indicators {

using namespace detail;

void IndicatorEngine::ComputeRibbon(const BarSource& bars, GroupSeries<8>& out, int baseLength, int step,
                                    bool additive) const {
    // Base length 0 is kept (its factor of 2 makes that line overshoot); a
    // negative length or step could make a period of -1 and a division by
    // zero, so both are held at 0 and above.
    double period = static_cast<double>(std::clamp(baseLength, 0, kMaxPeriod));
    const double by = static_cast<double>(std::clamp(step, 0, kMaxPeriod));
    std::array<double, 8> factor{};
    for (std::size_t k = 0; k < 8; ++k) {
        factor[k] = 2.0 / (period + 1.0);
        period = additive ? period + by : period * by;
    }
    const std::size_t start = std::max<std::size_t>(StartIndex(out.size(), bars.Count()), 1);
    const std::size_t count = bars.Count();
    GrowUnset(out, count);
    if (count == 0) return;
    const PriceColumn closes = PriceColumnOf(*this, bars, 0, count, PriceOf::kClose);
    out[0].fill(closes[0]);
    for (std::size_t i = start; i < count; ++i) {
        const double close = closes[i];
        for (std::size_t k = 0; k < 8; ++k) {
            const double previous = out[i - 1][k];
            out[i][k] = (close - previous) * factor[k] + previous;
        }
    }
}

}  // namespace orva::indicators
