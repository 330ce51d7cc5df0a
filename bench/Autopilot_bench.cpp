// The Autopilot's back-test: quick runs as a parameter search makes them (one
// strategy over 5,000 generated bars) and one full run over the sample corn
// continuation through the chart.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "autopilot/AutopilotEngine.h"
#include "autopilot/AutopilotSimulation.h"
#include "autopilot/AutopilotTesting.h"
#include "chart/OrvaChart.h"
#include "chart/OrvaChartAutopilot.h"
#include "marketdata/VDataSetOptions.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Registry.h"

namespace {

namespace fs = std::filesystem;
using orva::autopilot::AutopilotEngine;
using orva::autopilot::AutopilotRunContext;

/// 5,000 bars of a random walk with an RSI buy or sell on about one bar in eight.
const orva::autopilot::test::TestChart& QuickRunChart() {
    static const orva::autopilot::test::TestChart chart = [] {
        orva::autopilot::test::TestChart c;
        std::uint64_t state = 88172645463325252ULL;
        auto next = [&]() {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            return double(state % 1000000) / 1000000.0;
        };
        double close = 300.0;
        for (int i = 0; i < 5000; ++i) {
            const double open = close;
            close = std::max(10.0, close + (next() - 0.5) * 4.0);
            c.AddBar(orva::autopilot::SnapToTick(open, 0.25),
                     orva::autopilot::SnapToTick(std::max(open, close) + next(), 0.25),
                     orva::autopilot::SnapToTick(std::min(open, close) - next(), 0.25),
                     orva::autopilot::SnapToTick(close, 0.25));
            const double pick = next();
            if (pick < 0.06) c.Buy(i);
            if (pick > 0.94) c.Sell(i);
        }
        return c;
    }();
    return chart;
}

void BM_AutopilotQuickRuns(benchmark::State& state) {
    orva::platform::ScopedMemoryRegistry registry;
    AutopilotEngine engine;
    engine.strategy.System = orva::autopilot::test::kRsiSystem;
    engine.strategy.UseStop = true;
    engine.strategy.StopAmount = 12;
    engine.strategy.TrailingStop = orva::autopilot::kTrailContinuous;
    engine.strategy.UseLimit = true;
    engine.strategy.LimitAmount = 40;
    AutopilotRunContext context;
    context.chart = &QuickRunChart();
    double score = 0;
    for (auto _ : state) benchmark::DoNotOptimize(score += engine.Run(true, context));
    state.counters["bars"] = 5000;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AutopilotQuickRuns)->Unit(benchmark::kMicrosecond)->Iterations(10000);

#ifdef ORVA_SAMPLE_DATA_DIR
constexpr int kCorn = 1134;

void BM_AutopilotFullRunOfSampleCorn(benchmark::State& state) {
    orva::platform::ScopedMemoryRegistry registry;
    static const bool added = [] {
        orva::marketdata::VDataSetOptions::SetDefaultPricingFunction(
            orva::marketdata::VDataSetOptions::SetDefaultPricingFunction({}));
        const std::string folder = (fs::path(ORVA_SAMPLE_DATA_DIR) / "VSIDB").string();
        auto symbol =
            std::make_shared<orva::marketdata::VSymbolFutures>(&orva::marketdata::TheSymbolDatabase(), folder, kCorn);
        return symbol->LoadSymbolFile() && orva::marketdata::TheSymbolDatabase().AddSymbol(symbol, false);
    }();
    orva::chart::OrvaChart chart;
    if (!added || !chart.LoadContractData(orva::marketdata::ContractKey(kCorn, "$LD"))) {
        state.SkipWithError("the sample corn continuation did not load");
        return;
    }
    chart.SetCurrentBar(chart.GetBarCount() - 1);
    chart.settings.SHOW_RSI = 1;
    chart.autopilot.strategy.System = orva::autopilot::test::kRsiSystem;
    const orva::chart::OrvaChartAutopilot view(chart, chart.autopilot.strategy);
    AutopilotRunContext context;
    context.chart = &view;
    for (auto _ : state) {
        chart.autopilot.MarkDirty(true);
        benchmark::DoNotOptimize(chart.autopilot.GetStatistic(orva::autopilot::kTotalPL, context));
    }
    state.counters["bars"] = chart.GetBarCount();
    state.counters["trades"] = static_cast<double>(chart.autopilot.Trades().size());
}
BENCHMARK(BM_AutopilotFullRunOfSampleCorn)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
