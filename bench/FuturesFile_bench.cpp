// Reading and writing a ".fut" file of 100,000 daily records.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "marketdata/VMonthCodeTable.h"
#include "marketdata/VSymbolFutures.h"

namespace {

namespace fs = std::filesystem;
using orva::marketdata::FuturesFileRecord;
using orva::marketdata::VSymbolFutures;

// Times two ways of reading and one way of rewriting a futures file through VSymbolFutures. The
// benchmarks share one fixture, built by whichever calls Fixture() first, and they reach its file
// by opening the same folder with the same kId. Each fetches the folder before its timed loop, so
// generating the records is not measured. Every iteration makes a new VSymbolFutures, so opening
// the file is part of the time.
constexpr int kRecords = 100000;
constexpr int kId = 4242;

// A folder holding one ".fut" file of kRecords records over 40 contract months.
class FuturesFileFixture {
public:
    FuturesFileFixture() {
        std::random_device seed;
        folder_ = fs::temp_directory_path() / ("orva-fut-bench-" + std::to_string(seed()));
        fs::create_directories(folder_);
        VSymbolFutures symbol(nullptr, folder_.string(), kId);
        // The contract months are registered before the file is written and follow the same
        // formula as the records below: m = 39 gives year 2003, month 4.
        for (int m = 0; m < 40; ++m) {
            const int year = 2000 + m / 12, month = m % 12 + 1;
            symbol.FuturesContracts().emplace(
                orva::marketdata::MakeContractCode(year, month),
                std::make_unique<orva::marketdata::VContractMonthFutures>(&symbol, year, month));
        }
        auto& pending = symbol.PendingFuturesRecords();
        pending.reserve(kRecords);
        for (int i = 0; i < kRecords; ++i) {
            FuturesFileRecord r;
            const int m = i % 40;
            // Forty records, one per contract month, share a date before the day moves on. Days
            // stop at 28 so that every month has them; the month steps every 1,120 records and the
            // year every 13,440. The last record, i = 99999, gets day offset 7, month offset 5 and
            // year offset 7, which makes 20070608. No date and contract month pair repeats.
            r.date = 20000101 + (i / 40) % 28 + ((i / 1120) % 12) * 100 + (i / 13440) * 10000;
            r.year = static_cast<std::int16_t>(2000 + m / 12);
            r.month = static_cast<std::int16_t>(m % 12 + 1);
            r.open = r.high = r.low = r.close = 100.0f + static_cast<float>(i % 97);
            r.volume = 1000;
            r.openInterest = 5000;
            pending.push_back(r);
        }
        symbol.WriteFuturesFile();
    }
    ~FuturesFileFixture() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing, which
        // matters in a destructor.
        fs::remove_all(folder_, ec);
    }
    const fs::path& Folder() const { return folder_; }

private:
    fs::path folder_;
};

const FuturesFileFixture& Fixture() {
    // Built on the first call and destroyed at normal program exit, so the folder outlasts every
    // benchmark that reads it.
    static const FuturesFileFixture fixture;
    return fixture;
}

void BM_ReadFuturesFileBulk(benchmark::State& state) {
    const std::string folder = Fixture().Folder().string();
    // Declared outside the loop because its size after the last iteration gives the item count.
    std::vector<FuturesFileRecord> records;
    for (auto _ : state) {
        VSymbolFutures symbol(nullptr, folder, kId);
        symbol.LoadFuturesIndex();
        symbol.OpenFuturesFile();
        symbol.ReadFuturesRecords(records);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
}
BENCHMARK(BM_ReadFuturesFileBulk)->Unit(benchmark::kMillisecond);

void BM_ReadFuturesFileBlocks(benchmark::State& state) {
    const std::string folder = Fixture().Folder().string();
    for (auto _ : state) {
        VSymbolFutures symbol(nullptr, folder, kId);
        symbol.OpenFuturesFile();
        double sum = 0;
        // Summing the closes gives the callback work whose result is used, so the read cannot be
        // optimized away; no vector of records is kept here.
        symbol.ReadFuturesRecords([&sum](const FuturesFileRecord& r) { sum += r.close; });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadFuturesFileBlocks)->Unit(benchmark::kMillisecond);

void BM_RewriteFuturesFile(benchmark::State& state) {
    const std::string folder = Fixture().Folder().string();
    for (auto _ : state) {
        VSymbolFutures symbol(nullptr, folder, kId);
        symbol.LoadFuturesIndex();
        symbol.OpenFuturesFile();
        FuturesFileRecord r;
        // Later than any date the fixture generates, whose last is 20070608, while 2000 and 1 name
        // its first contract month.
        r.date = 20991231;
        r.year = 2000;
        r.month = 1;
        r.openInterest = -666;  // merged over the old records, never written
        symbol.PendingFuturesRecords().push_back(r);
        benchmark::DoNotOptimize(symbol.WriteFuturesFile());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_RewriteFuturesFile)->Unit(benchmark::kMillisecond);

}  // namespace
