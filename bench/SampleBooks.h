#pragma once
// What the benchmarks of whole books share: every market of the shipped
// sample data in the process-wide database, and the computation of every
// study of a chart at its last bar.
#include <filesystem>
#include <memory>
#include <string>

#include "chart/OrvaChart.h"
#include "indicators/IndicatorIds.h"
#include "marketdata/VDataSetOptions.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "sampledata/SampleData.h"

namespace orva::bench {

#ifdef ORVA_SAMPLE_DATA_DIR
/// Adds every sample market to the process-wide database once (those another
/// benchmark added already are kept); false when the sample data is missing.
inline bool SampleMarketsLoaded() {
    static const bool loaded = [] {
        orva::marketdata::VDataSetOptions::SetDefaultPricingFunction(
            orva::marketdata::VDataSetOptions::SetDefaultPricingFunction({}));
        const std::string folder = (std::filesystem::path(ORVA_SAMPLE_DATA_DIR) / "VSIDB").string();
        for (const auto& market : orva::sampledata::SampleMarkets()) {
            if (orva::marketdata::TheSymbolDatabase().HasSymbol(market.id)) continue;
            auto symbol = std::make_shared<orva::marketdata::VSymbolFutures>(&orva::marketdata::TheSymbolDatabase(),
                                                                             folder, market.id);
            if (!symbol->LoadSymbolFile() || !orva::marketdata::TheSymbolDatabase().AddSymbol(symbol, false))
                return false;
        }
        return true;
    }();
    return loaded;
}
#endif

/// Every study of the chart computed and read at the last bar: each id, and
/// every accessor of the moving averages, bands, channels, Crest Lines, Herd
/// Tide, zig-zag and COT.
inline double ComputeEveryStudy(orva::chart::OrvaChart& chart) {
    const int last = chart.GetBarCount() - 1;
    if (last < 0) return 0;
    double sum = 0;
    for (int id = 0; id <= orva::indicators::kLastIndicatorId; ++id) sum += chart.GetIndicatorValue(id, last);
    for (int line = 0; line <= 10; ++line) sum += chart.GetMovingAverageValue(line, last);
    sum += chart.GetBollingerValue(0, last) + chart.GetDonchianValue(0, last) + chart.GetCrestLinesValue(0, last);
    sum += chart.GetHerdTideValue(0, last) + chart.GetZigZagPointCount() + chart.GetCOTValue(0, last);
    return sum;
}

}  // namespace orva::bench
