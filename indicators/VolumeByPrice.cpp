// Volume by price: the volume of the last bars up to the chart's current bar,
// split by the price row of each bar's close into up and down volume.
#include <algorithm>
#include <cmath>

#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"

namespace orva::indicators {

using namespace detail;

void IndicatorEngine::ComputeVolumeByPrice(BarRange& range, VolumeRows& rows, int barsBack, double rowHeight,
                                           double base, int rowCountIn) const {
    const std::int64_t n = I(range.Count());
    if (n == 0) return;  // the rows are left as they were
    rows.clear();
    // No rows, or an unusable row height (below 0, not a number, infinite):
    // an empty profile, never a row -1 or a division by zero.
    if (rowCountIn < 1 || !(rowHeight >= 0.0) || !std::isfinite(rowHeight) || !std::isfinite(base)) return;
    const std::int32_t rowCount = std::min(rowCountIn, kMaxVolumeRows);
    for (std::int32_t k = 0; k < rowCount; ++k) rows[k] = VolumeRow{};
    // Height 0 (every close of the window the same): no row top lies above a
    // close, so all volume falls into the last row.
    const bool flat = rowHeight == 0.0;

    // Row k covers base + k x height up to base + (k + 1) x height; a close
    // goes to the first row whose top lies above it, else to the last row.
    auto above = [&](std::int32_t k) { return base + static_cast<double>(k + 1) * rowHeight; };
    auto rowOf = [&](double close) {
        if (flat) return static_cast<std::int32_t>(rowCount - 1);
        const double guess = std::floor((close - base) / rowHeight);
        std::int32_t k = !(guess >= 0.0) ? 0 : guess >= rowCount - 1 ? rowCount - 1 : static_cast<std::int32_t>(guess);
        while (k > 0 && above(k - 1) > close) --k;
        while (k < rowCount - 1 && !(above(k) > close)) ++k;
        return k;
    };

    const std::int64_t back = std::clamp<std::int64_t>(barsBack, 0, kMaxPeriod);
    for (std::int64_t j = std::max<std::int64_t>(0, n - back + 1); j < n; ++j) {
        const double open = OpenOf(range, U(j));
        const double close = CloseOf(range, U(j));
        const std::int64_t volume = range.At(U(j)).Volume();
        VolumeRow& row = rows[rowOf(close)];
        if (close >= open)
            row.up += volume;
        else
            row.down += volume;
    }
}

}  // namespace orva::indicators
