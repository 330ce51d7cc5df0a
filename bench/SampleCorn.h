#pragma once
// The corn long-term daily continuation of the shipped sample data, read in
// place (loading a symbol and its contracts writes nothing). The symbol is
// added to the process-wide database once for every benchmark that uses it.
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

/// Loads the continuation into the chart; false when the sample data is missing.
inline bool LoadSampleCornContinuation(orva::chart::OrvaChart& chart) {
    static const bool added = [] {
        if (orva::marketdata::TheSymbolDatabase().HasSymbol(kSampleCorn)) return true;
        orva::marketdata::VDataSetOptions::SetDefaultPricingFunction(
            orva::marketdata::VDataSetOptions::SetDefaultPricingFunction({}));
        const std::string folder = (std::filesystem::path(ORVA_SAMPLE_DATA_DIR) / "VSIDB").string();
        auto symbol = std::make_shared<orva::marketdata::VSymbolFutures>(&orva::marketdata::TheSymbolDatabase(),
                                                                         folder, kSampleCorn);
        return symbol->LoadSymbolFile() && orva::marketdata::TheSymbolDatabase().AddSymbol(symbol, false);
    }();
    return added && chart.LoadContractData(orva::marketdata::ContractKey(kSampleCorn, "$LD"));
}
#endif

}  // namespace orva::bench
