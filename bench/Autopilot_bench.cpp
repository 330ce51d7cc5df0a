// The Autopilot's back-test: quick runs as a parameter search makes them (one
// strategy over 5,000 generated bars) and one full run over the sample corn
// continuation through the chart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "autopilot/AutopilotEngine.h"
#include "autopilot/AutopilotSimulation.h"
#include "autopilot/AutopilotTesting.h"
#include "autopilot/QCalcSearch.h"
#include "bench/BenchBars.h"
#include "bench/SampleCorn.h"
#include "chart/OrvaChart.h"
#include "chart/OrvaChartAutopilot.h"
#include "chart/OrvaChartQCalc.h"
#include "indicators/IndicatorIds.h"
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

// An RSI strategy with a stop and a limit on a sample continuation, at its
// last bar, as the searches below start from; false (the benchmark skipped)
// when the sample data is missing.
bool SetUpRsiSearch(benchmark::State& state, orva::chart::OrvaChart& chart, int symbol) {
    if (!orva::bench::LoadSampleContinuation(chart, symbol)) {
        state.SkipWithError("the sample continuation did not load");
        return false;
    }
    chart.SetCurrentBar(chart.GetBarCount() - 1);
    chart.settings.SHOW_RSI = 1;
    orva::autopilot::AutopilotStrategy& s = chart.autopilot.strategy;
    s.System = orva::autopilot::test::kRsiSystem;
    s.UseStop = s.UseLimit = true;
    s.StopAmount = 20;
    s.LimitAmount = 40;
    return true;
}

// Q-Calc of every setting an RSI strategy with a stop and a limit uses over
// the sample corn continuation, with the default ranges: the RSI's period and
// thresholds (9,261 trials), then the stop and the limit (199 each). The
// argument is the number of threads (0: every core). Each run starts from the
// same settings.
void BM_QCalcAllOfSampleCorn(benchmark::State& state) {
    orva::platform::ScopedMemoryRegistry registry;
    orva::chart::OrvaChart chart;
    if (!SetUpRsiSearch(state, chart, orva::bench::kSampleCorn)) return;
    orva::autopilot::AutopilotStrategy& s = chart.autopilot.strategy;
    const orva::autopilot::AutopilotStrategy strategy = s;
    const orva::chart::ChartSettings settings = chart.settings;
    const unsigned threads = static_cast<unsigned>(state.range(0));
    std::int64_t trials = 0;
    for (auto _ : state) {
        const auto steps = orva::chart::RunAllQCalc(chart, nullptr, nullptr, nullptr, threads);
        trials = 0;
        for (const auto& step : steps) trials += step.result.trials;
        state.PauseTiming();
        s = strategy;
        chart.settings = settings;
        chart.InvalidateIndicator(orva::indicators::line::kRsi);
        state.ResumeTiming();
    }
    state.counters["bars"] = chart.GetBarCount();
    state.counters["trials"] = static_cast<double>(trials);
    state.counters["threads"] = threads == 0 ? orva::autopilot::QCalcDefaultThreads() : threads;
}
BENCHMARK(BM_QCalcAllOfSampleCorn)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// How the same run of every search scales with its threads, on the crude oil
// continuation (9,659 trials): 1, 2, 4 and 8 threads in one run,
// the serial run first. "of_linear" is the serial run's time over this run's
// time times its threads (1 is linear); every count must find what the serial
// run found, step by step, or the benchmark fails.
struct QCalcScalingSerial {
    double seconds = 0.0;
    /// Each step's trials, baseline, best score and whether it improved, then the settings the run left.
    std::vector<double> results;
};
QCalcScalingSerial& ScalingSerial() {
    static QCalcScalingSerial serial;
    return serial;
}

void BM_QCalcScalingOfSampleCrudeOil(benchmark::State& state) {
    orva::platform::ScopedMemoryRegistry registry;
    orva::chart::OrvaChart chart;
    if (!SetUpRsiSearch(state, chart, orva::bench::kSampleCrudeOil)) return;
    orva::autopilot::AutopilotStrategy& s = chart.autopilot.strategy;
    const orva::autopilot::AutopilotStrategy strategy = s;
    const orva::chart::ChartSettings settings = chart.settings;
    const unsigned threads = static_cast<unsigned>(state.range(0));
    QCalcScalingSerial& serial = ScalingSerial();
    auto reset = [&] {
        s = strategy;
        chart.settings = settings;
        chart.InvalidateIndicator(orva::indicators::line::kRsi);
    };
    // One run untimed first: the chart's caches filled as a search finds them.
    orva::chart::RunAllQCalc(chart, nullptr, nullptr, nullptr, threads);
    reset();
    std::int64_t trials = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto steps = orva::chart::RunAllQCalc(chart, nullptr, nullptr, nullptr, threads);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        decltype(serial.results) results;
        trials = 0;
        for (const auto& step : steps) {
            trials += step.result.trials;
            results.insert(results.end(), {static_cast<double>(step.result.trials), step.result.baseline,
                                           step.result.best, step.result.improved ? 1.0 : 0.0});
        }
        results.insert(results.end(), {static_cast<double>(chart.settings.PERIOD_RSI), chart.settings.RSI_THRESH[0],
                                       chart.settings.RSI_THRESH[1], s.StopAmount, s.LimitAmount});
        if (threads == 1) serial.results = results;
        else if (results != serial.results) {
            state.SkipWithError("the search found other results than the serial search (or the serial run is missing)");
            break;
        }
        reset();
        state.ResumeTiming();
    }
    const double each = seconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (threads == 1) serial.seconds = each;
    state.counters["bars"] = chart.GetBarCount();
    state.counters["trials"] = static_cast<double>(trials);
    state.counters["threads"] = threads;
    if (serial.seconds > 0.0) state.counters["of_linear"] = serial.seconds / (each * threads);
}
BENCHMARK(BM_QCalcScalingOfSampleCrudeOil)
    ->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
