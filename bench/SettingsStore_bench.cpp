// Writes and reads of numbered settings through the SQLite store: each write
// is one transaction. The goal is well under 1 ms per write.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Registry.h"
#include "settings/ProgSettings.h"

namespace {

namespace fs = std::filesystem;
using orva::platform::SqliteRegistry;

// A store in a fresh private folder, installed for the benchmark's lifetime.
class StoreFixture {
public:
    StoreFixture() {
        std::string pattern = (fs::temp_directory_path() / "orva-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
        store_ = SqliteRegistry::Open(folder_ / "registry.db");
        if (store_) previous_ = orva::platform::SetRegistry(store_.get());
    }
    ~StoreFixture() {
        if (store_) orva::platform::SetRegistry(previous_);
        store_.reset();
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }
    bool Ok() const { return store_ != nullptr; }

private:
    fs::path folder_;
    std::unique_ptr<SqliteRegistry> store_;
    orva::platform::Registry* previous_ = nullptr;
};

// 1,000 writes of an int setting per iteration; the time per write is the
// iteration time divided by 1,000 (shown as "per_write").
void BM_SetProgVal1000(benchmark::State& state) {
    StoreFixture store;
    if (!store.Ok()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::int32_t value = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            ++value;
            if (orva::settings::SetProgVal(orva::settings::setting::PER_RSI, &value, 4) != 1) {
                state.SkipWithError("write failed");
                return;
            }
        }
    }
    state.counters["per_write"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate |
                                                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetProgVal1000)->Unit(benchmark::kMillisecond);

void BM_GetProgVal(benchmark::State& state) {
    StoreFixture store;
    if (!store.Ok()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const std::int32_t stored = 21;
    orva::settings::SetProgVal(orva::settings::setting::PER_RSI, &stored, 4);
    std::int32_t value = 0;
    for (auto _ : state) {
        orva::settings::GetProgVal(orva::settings::setting::PER_RSI, &value, 4);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_GetProgVal)->Unit(benchmark::kMicrosecond);

}  // namespace
