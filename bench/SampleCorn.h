#pragma once
// The long-term daily continuations of the shipped sample data (the corn's
// above all), read in place (loading a symbol and its contracts writes
// nothing). A symbol is added to the process-wide database once for every
// benchmark that uses it.
#include <filesystem>
#include <memory>
#include <string>

#include "chart/OrvaChart.h"
#include "marketdata/ContractKey.h"
#include "marketdata/VDataSetOptions.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"

namespace orva::bench {

#ifdef ORVA_SAMPLE_DATA_DIR
inline constexpr int kSampleCorn = 1134;
inline constexpr int kSampleCrudeOil = 500016;

/// Loads the long-term daily continuation of a sample symbol into the chart;
/// false when the sample data is missing.
inline bool LoadSampleContinuation(orva::chart::OrvaChart& chart, int symbolId) {
    orva::marketdata::VSymbolDatabase& database = orva::marketdata::TheSymbolDatabase();
    if (!database.HasSymbol(symbolId)) {
        orva::marketdata::VDataSetOptions::SetDefaultPricingFunction(
            orva::marketdata::VDataSetOptions::SetDefaultPricingFunction({}));
        const std::string folder = (std::filesystem::path(ORVA_SAMPLE_DATA_DIR) / "VSIDB").string();
        auto symbol = std::make_shared<orva::marketdata::VSymbolFutures>(&database, folder, symbolId);
        if (!symbol->LoadSymbolFile() || !database.AddSymbol(symbol, false)) return false;
    }
    return chart.LoadContractData(orva::marketdata::ContractKey(symbolId, "$LD"));
}

/// Loads the corn continuation into the chart; false when the sample data is missing.
inline bool LoadSampleCornContinuation(orva::chart::OrvaChart& chart) {
    return LoadSampleContinuation(chart, kSampleCorn);
}
#endif

}  // namespace orva::bench
