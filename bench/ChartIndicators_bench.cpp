// A chart on the long-term daily continuation of a symbol with 40 contract
// months of generated bars (written with the symbol's own file writers into a
// private folder): every indicator id read at every bar, from cold caches.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "marketdata/FuturesSymbolForTests.h"
#include "marketdata/VContractMonth.h"
#include "marketdata/VDataSetOptions.h"
#include "marketdata/VSymbolDatabase.h"
#include "platform/Registry.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSymbolId = 987001;

// Forty quarterly contract months, each trading for about a year.
void WriteSymbol(const fs::path& folder) {
    // The holder of the default option pricing must be built before the
    // process-wide database, which resets it when it is destroyed at exit.
    orvadb::VDataSetOptions::SetDefaultPricingFunction(orvadb::VDataSetOptions::SetDefaultPricingFunction({}));
    std::vector<orvadb::test::Bar> bars;
    for (int m = 0; m < 40; ++m) {
        const int year = 2000 + (m * 3) / 12;
        const int month = 3 + (m * 3) % 12;
        const std::string code = orvadb::VContractMonth::MakeName(year + (month > 12 ? 1 : 0), (month - 1) % 12 + 1);
        orvadb::VDate d = orvadb::VDate::FromYmd(year - 1, (month - 1) % 12 + 1, 1);
        for (int i = 0; i < 260; ++i) {
            while (d.GetDayOfWeek() < 2) d += 1;
            const float close = 300.0f + 50.0f * std::sin((d.GetDayNumber() % 997) * 0.02f) + 0.01f * i;
            bars.push_back({code, d.GetYyyymmdd(), close, 1000.0f + (i % 17) * 40});
            d += 1;
        }
    }
    auto terms = orvadb::test::Terms(kSymbolId, "BCH", "Bench", "GRAINS", 50);
    orvadb::test::MakeSymbolWithBars(nullptr, folder.string(), terms, bars);
    auto symbol = std::make_shared<orvadb::VSymbolFutures>(&orvadb::TheSymbolDatabase(), folder.string(), kSymbolId);
    symbol->LoadSymbolFile();
    orvadb::TheSymbolDatabase().AddSymbol(symbol, false);
}

// The symbol's files, written once and removed at exit.
struct SymbolFolder {
    SymbolFolder() {
        std::string pattern = (fs::temp_directory_path() / "orva-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        path = pattern;
        WriteSymbol(path);
    }
    ~SymbolFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    fs::path path;
};

// Reads every indicator id at every bar from cold caches, once per iteration.
void ReadEveryIndicator(benchmark::State& state, orvatools::OrvaChart& chart) {
    const int count = chart.GetBarCount();
    for (auto _ : state) {
        chart.InvalidateIndicator(133);
        double sum = 0;
        for (int id = 0; id <= 131; ++id)
            for (int bar = 0; bar < count; ++bar) sum += chart.GetIndicatorValue(id, bar);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["bars"] = count;
    state.SetItemsProcessed(state.iterations() * 132 * count);
}

void BM_EveryIndicatorAtEveryBar(benchmark::State& state) {
    orva::platform::ScopedMemoryRegistry registry;
    static const SymbolFolder folder;
    orvatools::OrvaChart chart;
    if (!chart.LoadContractData(orvadb::ContractKey(kSymbolId, "$LD"))) {
        state.SkipWithError("the continuation did not load");
        return;
    }
    ReadEveryIndicator(state, chart);
}
BENCHMARK(BM_EveryIndicatorAtEveryBar)->Unit(benchmark::kMillisecond);

#ifdef ORVA_SAMPLE_DATA_DIR
// The same on the corn long-term daily continuation of the shipped sample data
// (read in place: loading a symbol and its contracts writes nothing).
constexpr int kCorn = 1134;

void BM_EveryIndicatorAtEveryBarOfSampleCorn(benchmark::State& state) {
    orva::platform::ScopedMemoryRegistry registry;
    static const bool added = [] {
        orvadb::VDataSetOptions::SetDefaultPricingFunction(orvadb::VDataSetOptions::SetDefaultPricingFunction({}));
        const std::string folder = (fs::path(ORVA_SAMPLE_DATA_DIR) / "VSIDB").string();
        auto symbol = std::make_shared<orvadb::VSymbolFutures>(&orvadb::TheSymbolDatabase(), folder, kCorn);
        return symbol->LoadSymbolFile() && orvadb::TheSymbolDatabase().AddSymbol(symbol, false);
    }();
    orvatools::OrvaChart chart;
    if (!added || !chart.LoadContractData(orvadb::ContractKey(kCorn, "$LD"))) {
        state.SkipWithError("the sample corn continuation did not load");
        return;
    }
    ReadEveryIndicator(state, chart);
}
BENCHMARK(BM_EveryIndicatorAtEveryBarOfSampleCorn)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
