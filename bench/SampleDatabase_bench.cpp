// Loading the shipped sample database, reading every contract month, and
// building a long-term continuation from it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"

namespace {

namespace fs = std::filesystem;

// A private copy of the generated folder (loading writes "index.htm").
const fs::path& SampleCopy() {
    // The lambda runs once, on the first call, and later calls return the same path, so all the
    // benchmarks here work on one copy. The random suffix keeps the folders of separate runs
    // apart.
    static const fs::path folder = [] {
        fs::path dir = fs::temp_directory_path() / ("orva-bench-sample-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        // The data goes into a VSIDB subfolder, but the path returned is its parent, and that
        // parent is what Init receives.
        fs::copy(fs::path(ORVA_SAMPLE_DATA_DIR) / "VSIDB", dir / "VSIDB", fs::copy_options::recursive);
        return dir;
    }();
    return folder;
}

void BM_LoadSampleDatabase(benchmark::State& state) {
    for (auto _ : state) {
        // A new database per iteration keeps symbols loaded by the previous one from shortening
        // the next load; its destruction is timed as well.
        orva::marketdata::VSymbolDatabase db;
        db.Init(SampleCopy());
        benchmark::DoNotOptimize(db.Load());
    }
}
BENCHMARK(BM_LoadSampleDatabase)->Unit(benchmark::kMillisecond);

void BM_ReadEverySampleContract(benchmark::State& state) {
    std::int64_t bars = 0;
    for (auto _ : state) {
        // The database is created and loaded inside the loop, so the time covers loading as well
        // as reading, and no contract is carried over from an earlier iteration.
        orva::marketdata::VSymbolDatabase db;
        db.Init(SampleCopy());
        db.Load();
        for (auto [it, end] = db.GetIdRange(); it != end; ++it) {
            auto* symbol = dynamic_cast<orva::marketdata::VSymbolFutures*>(it->second.get());
            // The iteration supplies only the contract codes; the records are fetched through
            // FindContract, and taking their count makes use of each contract.
            for (auto month = symbol->ContractsBegin(); month != symbol->ContractsEnd(); ++month)
                bars += static_cast<std::int64_t>(symbol->FindContract(month->first)->GetRecords().size());
        }
    }
    state.counters["bars"] = benchmark::Counter(static_cast<double>(bars), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadEverySampleContract)->Unit(benchmark::kMillisecond);

// Unlike the two benchmarks above, this one loads the database before the loop, so only the
// GetDailyData request is timed. The symbol pointer comes from db, which therefore has to live
// until the loop ends.
void BM_LongTermDailyContinuation(benchmark::State& state) {
    orva::marketdata::VSymbolDatabase db;
    db.Init(SampleCopy());
    db.Load();
    auto* crude = dynamic_cast<orva::marketdata::VSymbolFutures*>(db.GetSymbol(500016));
    std::size_t bars = 0;
    for (auto _ : state) {
        // Each request builds the series again: the previous handle has been released.
        bars = crude->GetDailyData("$LD", static_cast<int>(state.range(0)))->GetRecords().size();
    }
    // Assigned rather than added up in the loop, so the counter shows the length of one series
    // whatever the number of iterations.
    state.counters["bars"] = static_cast<double>(bars);
}
// The argument, 0 or 5, is passed straight through as the second parameter of GetDailyData.
BENCHMARK(BM_LongTermDailyContinuation)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
