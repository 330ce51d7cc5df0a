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
    if (range.Count() == 0) return;  // the rows are left as they were
    VolumeByPriceState fresh;
    ComputeVolumeByPrice(range, rows, barsBack, rowHeight, base, rowCountIn, fresh);
}

void IndicatorEngine::ComputeVolumeByPrice(BarRange& range, VolumeRows& rows, int barsBack, double rowHeight,
                                           double base, int rowCountIn, VolumeByPriceState& state) const {
    const std::int64_t n = I(range.Count());
    // No bars, no rows, or an unusable row height (below 0, not a number, infinite):
    // an empty profile, never a row -1 or a division by zero.
    if (n == 0 || rowCountIn < 1 || !(rowHeight >= 0.0) || !std::isfinite(rowHeight) || !std::isfinite(base)) {
        rows.clear();
        state = {};
        return;
    }
    const std::int32_t rowCount = std::min(rowCountIn, kMaxVolumeRows);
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
    // Adds (sign 1) or takes out (sign -1) the volume of bars from to to - 1
    // as a range of `count` bars gives it (one record late).
    // The prices and volumes are read in place where the source keeps them.
    auto sum = [&](std::int64_t from, std::int64_t to, std::int64_t count, std::int64_t sign) {
        if (from >= to) return;
        const PriceColumn opens = PriceColumnOf(*this, range.Source(), U(from), U(to), PriceOf::kOpen);
        const PriceColumn closes = PriceColumnOf(*this, range.Source(), U(from), U(to), PriceOf::kClose);
        const NextRecordVolumes volumes(range.Source(), U(from), U(std::min(count, I(range.Source().Count()))));
        for (std::int64_t j = from; j < to; ++j) {
            const double open = opens[U(j)];
            const double close = closes[U(j)];
            const std::int32_t k = rowOf(close);
            const std::int64_t volume = volumes[U(j)];
            VolumeRow& row = rows[k];
            if (close >= open)
                row.up += sign * volume;
            else
                row.down += sign * volume;
            if (sign > 0 && j == n - 2) {
                state.beforeLastRow = k;
                state.beforeLastUp = close >= open;
                state.beforeLastVolume = volume;
            }
        }
    };

    const std::int64_t back = std::clamp<std::int64_t>(barsBack, 0, kMaxPeriod);
    auto firstOf = [back](std::int64_t bars) { return std::max<std::int64_t>(0, bars - back + 1); };
    const std::int64_t old = state.bars;
    const bool continues = old > 0 && n >= old && state.back == back && state.rowHeight == rowHeight &&
                           state.base == base && state.rowCount == rowCount &&
                           rows.size() == static_cast<std::size_t>(rowCount);
    std::int64_t from = firstOf(n);
    if (continues) {
        // Take out the bars that left the window and the bar before the
        // last, as they were added; the last bar added nothing.
        sum(firstOf(old), std::min(firstOf(n), old - 2), old, -1);
        if (state.beforeLastRow >= 0) {
            VolumeRow& row = rows[state.beforeLastRow];
            (state.beforeLastUp ? row.up : row.down) -= state.beforeLastVolume;
        }
        from = std::max(old - 2, firstOf(n));
    } else {
        rows.clear();
        for (std::int32_t k = 0; k < rowCount; ++k) rows[k] = VolumeRow{};
    }
    state = {n, back, rowHeight, base, rowCount};
    sum(from, n, n, 1);
}

}  // namespace orva::indicators
