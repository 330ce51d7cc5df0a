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

#include "chart/ChartTestFixtures.h"
#include "bench/SampleCorn.h"
#include "chart/OrvaChart.h"
#include "indicators/IndicatorIds.h"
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
    orva::marketdata::VDataSetOptions::SetDefaultPricingFunction(
        orva::marketdata::VDataSetOptions::SetDefaultPricingFunction({}));
    std::vector<orva::marketdata::test::Bar> bars;
    for (int m = 0; m < 40; ++m) {
        const int year = 2000 + (m * 3) / 12;
        const int month = 3 + (m * 3) % 12;
        const std::string code =
            orva::marketdata::VContractMonth::MakeName(year + (month > 12 ? 1 : 0), (month - 1) % 12 + 1);
        orva::marketdata::VDate d = orva::marketdata::VDate::FromYmd(year - 1, (month - 1) % 12 + 1, 1);
        for (int i = 0; i < 260; ++i) {
            while (d.GetDayOfWeek() < 2) d += 1;
            const float close = 300.0f + 50.0f * std::sin((d.GetDayNumber() % 997) * 0.02f) + 0.01f * i;
            bars.push_back({code, d.GetYyyymmdd(), close, 1000.0f + (i % 17) * 40});
            d += 1;
        }
    }
    auto terms = orva::marketdata::test::Terms(kSymbolId, "BCH", "Bench", "GRAINS", 50);
    orva::marketdata::test::MakeSymbolWithBars(nullptr, folder.string(), terms, bars);
    auto symbol = std::make_shared<orva::marketdata::VSymbolFutures>(&orva::marketdata::TheSymbolDatabase(),
                                                                     folder.string(), kSymbolId);
    symbol->LoadSymbolFile();
    orva::marketdata::TheSymbolDatabase().AddSymbol(symbol, false);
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
void ReadEveryIndicator(benchmark::State& state, orva::chart::OrvaChart& chart) {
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
    orva::chart::OrvaChart chart;
    if (!chart.LoadContractData(orva::marketdata::ContractKey(kSymbolId, "$LD"))) {
        state.SkipWithError("the continuation did not load");
        return;
    }
    ReadEveryIndicator(state, chart);
}
BENCHMARK(BM_EveryIndicatorAtEveryBar)->Unit(benchmark::kMillisecond);

// ---- Every study of one chart over 20,000 bars ---------------------------------
//
// A chart bound to 20,000 daily bars held in memory. "Every study" computes
// each study of the chart once (each id read at the last bar, and every
// accessor of the moving averages, bands, channels, Crest Lines, Herd Tide,
// zig-zag and COT); the bars are read through the chart itself.

constexpr int kChartBars = 20000;

struct ChartOfBars {
    explicit ChartOfBars(int bars = kChartBars) {
        month.AddWeekdayBars(bars, orva::marketdata::VDate::FromYmd(1950, 1, 2));
        all = month.Records();
        month.BindTo(chart);
        chart.SetCurrentBar(bars - 1);
    }
    /// Keeps the first n bars.
    void Keep(int n) {
        month.Records().assign(all.begin(), all.begin() + n);
        chart.SetCurrentBar(n - 1);
    }
    orva::platform::ScopedMemoryRegistry registry;
    orva::chart::test::MonthFixture month;
    std::vector<orva::marketdata::VDataRecInterval> all;
    orva::chart::OrvaChart chart;
};

/// The bytes the chart's per-bar series hold (every output and working
/// series, by element count, not room taken).
double StoredBytes(orva::chart::OrvaChart& chart) {
    double bytes = 0;
    chart.caches.ForEachBarSeries(
        [&bytes](const auto& series) { bytes += static_cast<double>(series.size() * sizeof(series[0])); });
    return bytes;
}

double ComputeEveryStudy(orva::chart::OrvaChart& chart) {
    const int last = chart.GetBarCount() - 1;
    double sum = 0;
    for (int id = 0; id <= 131; ++id) sum += chart.GetIndicatorValue(id, last);
    for (int line = 0; line <= 10; ++line) sum += chart.GetMovingAverageValue(line, last);
    sum += chart.GetBollingerValue(0, last) + chart.GetDonchianValue(0, last) + chart.GetCrestLinesValue(0, last);
    sum += chart.GetHerdTideValue(0, last) + chart.GetZigZagPointCount() + chart.GetCOTValue(0, last);
    return sum;
}

void BM_ChartEveryStudyFromScratch(benchmark::State& state) {
    ChartOfBars c;
    for (auto _ : state) {
        state.PauseTiming();
        c.chart.InvalidateIndicator(133);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ComputeEveryStudy(c.chart));
    }
    state.counters["bars"] = kChartBars;
    state.counters["stored_bytes_per_bar"] = StoredBytes(c.chart) / kChartBars;
}
BENCHMARK(BM_ChartEveryStudyFromScratch)->Unit(benchmark::kMillisecond);

// The same computation on charts of fewer bars, repeated until as many bars
// were computed as above: each repetition's series fit in the processor's
// caches, so the difference from 20,000 bars at once is what reaching
// memory costs (the per-call costs of the studies aside).
void BM_ChartEveryStudyOnFewerBars(benchmark::State& state) {
    const int bars = static_cast<int>(state.range(0));
    ChartOfBars c(bars);
    for (auto _ : state) {
        for (int done = 0; done < kChartBars; done += bars) {
            state.PauseTiming();
            c.chart.InvalidateIndicator(133);
            state.ResumeTiming();
            benchmark::DoNotOptimize(ComputeEveryStudy(c.chart));
        }
    }
    state.counters["bars"] = bars;
}
BENCHMARK(BM_ChartEveryStudyOnFewerBars)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

// One study computed again on the chart of 20,000 bars, its series emptied
// and every other study kept, so that the time of every study from scratch
// can be told apart study by study. Arguments below 1000 name a study by the
// first id of its lines; 1000 + k are the studies read through accessors of
// their own (moving average lines, bands, channels, Crest Lines, Herd Tide,
// zig-zag, COT).
enum : int { kFamilyMovingAverages = 1000, kFamilyBands, kFamilyChannels, kFamilyCrest, kFamilyHerdTide,
             kFamilyZigZag, kFamilyCot, kFamilyEnd };

void BM_ChartOneStudyFromScratch(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    ChartOfBars c;
    orva::chart::OrvaChart& chart = c.chart;
    const int last = kChartBars - 1;
    ComputeEveryStudy(chart);
    // Each family's accessor with the id its invalidation goes by.
    auto family = [&chart, last](int k) {
        switch (k) {
            case kFamilyMovingAverages: {
                double sum = 0;
                for (int line = 0; line <= 10; ++line) sum += chart.GetMovingAverageValue(line, last);
                return std::pair{97, sum};
            }
            case kFamilyBands: return std::pair{94, double(chart.GetBollingerValue(0, last))};
            case kFamilyChannels: return std::pair{95, double(chart.GetDonchianValue(0, last))};
            case kFamilyCrest: return std::pair{78, double(chart.GetCrestLinesValue(0, last))};
            case kFamilyHerdTide: return std::pair{77, double(chart.GetHerdTideValue(0, last))};
            case kFamilyZigZag: return std::pair{98, double(chart.GetZigZagPointCount())};
            default: return std::pair{5, double(chart.GetCOTValue(0, last))};
        }
    };
    const int id = which < kFamilyMovingAverages ? which : family(which).first;
    if (which < kFamilyMovingAverages) {
        const auto line = orva::indicators::FindIndicatorLine(which);
        state.SetLabel(line ? std::string(line->study) : "?");
    } else {
        const char* names[] = {"moving averages", "Bollinger", "Donchian", "Crest Lines", "Herd Tide", "Zig Zag", "COT"};
        state.SetLabel(names[which - kFamilyMovingAverages]);
    }
    double storedBefore = 0, storedAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        chart.InvalidateIndicator(id);
        storedBefore = StoredBytes(chart);
        state.ResumeTiming();
        benchmark::DoNotOptimize(which < kFamilyMovingAverages ? chart.GetIndicatorValue(which, last)
                                                                : family(which).second);
    }
    // What the study's own series hold (a study that reads series another
    // one keeps shows only its own).
    storedAfter = StoredBytes(chart);
    state.counters["stored_bytes_per_bar"] = (storedAfter - storedBefore) / kChartBars;
}
BENCHMARK(BM_ChartOneStudyFromScratch)
    ->Apply([](benchmark::internal::Benchmark* b) {
        std::string_view previous;
        for (const auto& line : orva::indicators::IndicatorLines()) {
            if (line.study == previous) continue;
            previous = line.study;
            b->Arg(line.id);
        }
        for (int k = kFamilyMovingAverages; k < kFamilyEnd; ++k) b->Arg(k);
    })
    ->Unit(benchmark::kMicrosecond);

// Touches more memory than the processor's caches hold, so that what a timed
// step reads afterwards comes from main memory.
void EvictCaches() {
    static std::vector<char> spill(std::size_t{64} << 20);
    for (std::size_t i = 0; i < spill.size(); i += 64) ++spill[i];
    benchmark::DoNotOptimize(spill.data());
}

// The first bar appended after every study was computed from scratch over the
// bars before it (state.range(0) 0), a bar appended after others were
// appended one at a time (1), and such a later bar with the caches emptied
// first (2): a full computation leaves the caches full of other data, so (2)
// shows what a later append costs from the memory state the first one meets.
void BM_ChartAppendOneBar(benchmark::State& state) {
    ChartOfBars c;
    const int earlier = state.range(0) == 0 ? 0 : 3;
    for (auto _ : state) {
        state.PauseTiming();
        c.Keep(kChartBars - 1 - earlier);
        c.chart.InvalidateIndicator(133);
        ComputeEveryStudy(c.chart);
        for (int k = earlier; k > 0; --k) {
            c.Keep(kChartBars - k);
            c.chart.BarsAppended();
            ComputeEveryStudy(c.chart);
        }
        c.month.Records().push_back(c.all.back());
        c.chart.SetCurrentBar(kChartBars - 1);
        if (state.range(0) == 2) EvictCaches();
        state.ResumeTiming();
        c.chart.BarsAppended();
        benchmark::DoNotOptimize(ComputeEveryStudy(c.chart));
    }
    state.counters["bars"] = kChartBars;
}
BENCHMARK(BM_ChartAppendOneBar)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Iterations(30);

#ifdef ORVA_SAMPLE_DATA_DIR
void BM_EveryIndicatorAtEveryBarOfSampleCorn(benchmark::State& state) {
    orva::platform::ScopedMemoryRegistry registry;
    orva::chart::OrvaChart chart;
    if (!orva::bench::LoadSampleCornContinuation(chart)) {
        state.SkipWithError("the sample corn continuation did not load");
        return;
    }
    ReadEveryIndicator(state, chart);
}
BENCHMARK(BM_EveryIndicatorAtEveryBarOfSampleCorn)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
