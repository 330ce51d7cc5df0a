// The Autopilot's back-test: quick runs as a parameter search makes them (one
// strategy over 5,000 generated bars) and one full run over the sample corn
// continuation through the chart.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "autopilot/AutopilotEngine.h"
#include "autopilot/AutopilotSimulation.h"
#include "autopilot/AutopilotTesting.h"
#include "bench/BenchBars.h"
#include "bench/SampleCorn.h"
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

/// The benchmarks' 5,000 generated bars, with an RSI buy or sell on about one bar in eight.
const orva::autopilot::test::TestChart& QuickRunChart() {
    static const orva::autopilot::test::TestChart chart = [] {
        orva::autopilot::test::TestChart c;
        const std::vector<orva::indicators::BarValues> bars = orva::bench::MakeBars(5000);
        for (std::size_t i = 0; i < bars.size(); ++i) {
            const orva::indicators::BarValues& b = bars[i];
            c.AddBar(b.open, b.high, b.low, b.close);
            const int pick = static_cast<int>(b.volume) % 100;  // the generator's volumes vary at random
            if (pick < 6) c.Buy(static_cast<int>(i));
            if (pick >= 94) c.Sell(static_cast<int>(i));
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
    // A search reads the chart's signals and rounded prices once for all its trials.
    const auto prepared =
        orva::autopilot::AutopilotBarSignals::Build(QuickRunChart(), engine.strategy.System, engine.strategy.System2);
    context.barSignals = &prepared;
    double score = 0;
    for (auto _ : state) benchmark::DoNotOptimize(score += engine.Run(true, context));
    state.counters["bars"] = 5000;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AutopilotQuickRuns)->Unit(benchmark::kMicrosecond)->Iterations(10000);

#ifdef ORVA_SAMPLE_DATA_DIR
void BM_AutopilotFullRunOfSampleCorn(benchmark::State& state) {
    orva::platform::ScopedMemoryRegistry registry;
    orva::chart::OrvaChart chart;
    if (!orva::bench::LoadSampleCornContinuation(chart)) {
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
