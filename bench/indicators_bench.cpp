// Indicator routines over 20,000 bars: a full computation and the cost of
// bringing a computed series up to date after one bar was appended.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchBars.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/RoutineTable.h"

namespace {

using namespace orva::indicators;

constexpr std::size_t kBars = 20000;

using orva::bench::MakeBars;

const VectorBarSource& AllBars() {
    static const VectorBarSource bars(MakeBars(kBars));
    return bars;
}
const VectorBarSource& AllButLast() {
    static const VectorBarSource bars(MakeBars(kBars - 1));
    return bars;
}

// One routine over all bars from scratch. The run and the chart's one signal
// slot per bar are made before the timer starts: only the routine is timed.
void Full(benchmark::State& state, const RoutineEntry* r) {
    IndicatorEngine engine;
    std::unique_ptr<RoutineRun> run;
    SignalSlots slots;
    for (auto _ : state) {
        state.PauseTiming();
        run = r->make();
        slots.assign(kBars);
        state.ResumeTiming();
        run->Compute(engine, AllBars(), slots);
        benchmark::DoNotOptimize(run);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kBars));
}

// The first bar appended after a full computation: each iteration computes
// the series over all bars but the last (not timed), then brings it up to
// date with the last bar appended (timed), as a chart does when a new day
// arrives.
void AppendOne(benchmark::State& state, const RoutineEntry* r) {
    IndicatorEngine engine;
    std::unique_ptr<RoutineRun> run;
    SignalSlots slots;
    for (auto _ : state) {
        state.PauseTiming();
        run = r->make();
        slots.assign(kBars - 1);
        run->Compute(engine, AllButLast(), slots);
        slots.resize(kBars);
        state.ResumeTiming();
        run->Compute(engine, AllBars(), slots);
        benchmark::DoNotOptimize(run);
    }
}

// Every routine of the table from scratch, sharing one slot vector as a chart does.
void EveryRoutine(benchmark::State& state) {
    IndicatorEngine engine;
    SignalSlots slots(kBars);
    for (auto _ : state) {
        for (const RoutineEntry& r : Routines()) {
            auto run = r.make();
            run->Compute(engine, AllBars(), slots);
            benchmark::DoNotOptimize(run);
        }
    }
}
BENCHMARK(EveryRoutine)->Unit(benchmark::kMillisecond);

// The core routines (moving averages, directional movement and SAR, the range,
// momentum and volume oscillators, true range and volatility, Alligator to
// Crest Lines, the moving-average oscillators, bands and channels, RSI and rate
// of change): the rows of the table whose 20,000-bar total is held under 20 ms.
constexpr std::array<std::string_view, 30> kCoreRoutines = {
    "MovingAverage", "DMI", "ParabolicSAR", "CCI", "FastStochastic", "WilliamsR",
    "Momentum", "WilliamsAD", "ChaikinMoneyFlow", "MoneyFlowIndex", "OBV", "PVO",
    "ATR", "ATRStop", "HistoricVolatility", "Alligator", "Gator", "Ichimoku",
    "CrestLines", "MACD", "PPO", "KST", "BollingerBands", "BollingerBandwidth",
    "PercentB", "Keltner", "Donchian", "RSI", "StochasticRSI", "ROC"};

// The core routines from scratch: new runs and empty signal slots each
// iteration (the slots of the previous iteration are released untimed).
void CoreRoutines(benchmark::State& state) {
    std::vector<const RoutineEntry*> rows;
    for (std::string_view name : kCoreRoutines) {
        const RoutineEntry* r = FindRoutine(name);
        if (r == nullptr) {
            state.SkipWithError(("no routine " + std::string(name)).c_str());
            return;
        }
        rows.push_back(r);
    }
    IndicatorEngine engine;
    SignalSlots slots;
    for (auto _ : state) {
        state.PauseTiming();
        slots = SignalSlots(kBars);
        state.ResumeTiming();
        for (const RoutineEntry* r : rows) {
            auto run = r->make();
            run->Compute(engine, AllBars(), slots);
            benchmark::DoNotOptimize(run);
        }
    }
}
BENCHMARK(CoreRoutines)->Unit(benchmark::kMillisecond);

void SimpleMovingAverage(benchmark::State& state) {
    IndicatorEngine engine;
    for (auto _ : state) {
        Series out;
        engine.ComputeMovingAverage(AllBars(), out, 50, ma_type::kSimple, price_field::kClose);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kBars));
}
BENCHMARK(SimpleMovingAverage);

// The slow stochastic's simple form, whose %K sums each window's numerators
// and denominators again at every bar (the %K smoothing as the argument).
void SlowStochasticSimple(benchmark::State& state) {
    IndicatorEngine engine;
    GroupSeries<4> out;
    SignalSlots slots(kBars);
    for (auto _ : state) {
        out.clear();
        engine.ComputeSlowStochastic(AllBars(), out,
                                     {.kSmoothing = static_cast<int>(state.range(0)), .calculation = 1}, slots);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kBars));
}
BENCHMARK(SlowStochasticSimple)->Arg(3)->Arg(30)->Unit(benchmark::kMicrosecond);

const bool registered = [] {
    for (const RoutineEntry& r : Routines()) {
        benchmark::RegisterBenchmark(("Full/" + std::string(r.name)).c_str(), Full, &r)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("AppendOne/" + std::string(r.name)).c_str(), AppendOne, &r)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(200);  // each iteration sets up a full computation untimed
    }
    return true;
}();

}  // namespace
