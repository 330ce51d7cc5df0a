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
#include "bench/SampleBooks.h"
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
        chart.InvalidateIndicator(orva::indicators::kAllIndicatorIds);
        double sum = 0;
        for (int id = 0; id <= orva::indicators::kLastIndicatorId; ++id)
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

using orva::bench::ComputeEveryStudy;

void BM_ChartEveryStudyFromScratch(benchmark::State& state) {
    ChartOfBars c;
    for (auto _ : state) {
        state.PauseTiming();
        c.chart.InvalidateIndicator(orva::indicators::kAllIndicatorIds);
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
            c.chart.InvalidateIndicator(orva::indicators::kAllIndicatorIds);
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

/// One study of the chart read at a bar: the id its invalidation goes by, and
/// the value read (computing the study if it is not up to date).
struct StudyRead {
    int id = 0;
    double value = 0;
};

StudyRead ReadStudy(orva::chart::OrvaChart& chart, int which, int bar) {
    switch (which) {
        case kFamilyMovingAverages: {
            double sum = 0;
            for (int line = 0; line <= 10; ++line) sum += chart.GetMovingAverageValue(line, bar);
            return {97, sum};
        }
        case kFamilyBands: return {94, chart.GetBollingerValue(0, bar)};
        case kFamilyChannels: return {95, chart.GetDonchianValue(0, bar)};
        case kFamilyCrest: return {78, chart.GetCrestLinesValue(0, bar)};
        case kFamilyHerdTide: return {77, chart.GetHerdTideValue(0, bar)};
        case kFamilyZigZag: return {98, double(chart.GetZigZagPointCount())};
        case kFamilyCot: return {5, chart.GetCOTValue(0, bar)};
        default: return {which, chart.GetIndicatorValue(which, bar)};
    }
}

std::string StudyLabel(int which) {
    if (which < kFamilyMovingAverages) {
        const auto line = orva::indicators::FindIndicatorLine(which);
        return line ? std::string(line->study) : "?";
    }
    const char* names[] = {"moving averages", "Bollinger", "Donchian", "Crest Lines", "Herd Tide", "Zig Zag", "COT"};
    return names[which - kFamilyMovingAverages];
}

/// Each study once: the first id of each study's lines, then the families.
/// `second` lists the values of a second argument to give each study.
void EachStudy(benchmark::internal::Benchmark* b, const std::vector<int64_t>& second) {
    auto add = [&](int which) {
        if (second.empty()) b->Arg(which);
        for (int64_t x : second) b->Args({which, x});
    };
    std::string_view previous;
    for (const auto& line : orva::indicators::IndicatorLines()) {
        if (line.study == previous) continue;
        previous = line.study;
        add(line.id);
    }
    for (int k = kFamilyMovingAverages; k < kFamilyEnd; ++k) add(k);
}

void BM_ChartOneStudyFromScratch(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    ChartOfBars c;
    orva::chart::OrvaChart& chart = c.chart;
    const int last = kChartBars - 1;
    ComputeEveryStudy(chart);
    const int id = ReadStudy(chart, which, last).id;
    state.SetLabel(StudyLabel(which));
    double storedBefore = 0, storedAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        chart.InvalidateIndicator(id);
        storedBefore = StoredBytes(chart);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReadStudy(chart, which, last).value);
    }
    // What the study's own series hold (a study that reads series another
    // one keeps shows only its own).
    storedAfter = StoredBytes(chart);
    state.counters["stored_bytes_per_bar"] = (storedAfter - storedBefore) / kChartBars;
}
BENCHMARK(BM_ChartOneStudyFromScratch)
    ->Apply([](benchmark::internal::Benchmark* b) { EachStudy(b, {}); })
    ->Unit(benchmark::kMicrosecond);

// Touches more memory than the processor's caches hold, so that what a timed
// step reads afterwards comes from main memory.
void EvictCaches() {
    static std::vector<char> spill(std::size_t{64} << 20);
    for (std::size_t i = 0; i < spill.size(); i += 64) ++spill[i];
    benchmark::DoNotOptimize(spill.data());
}

/// Sets the chart to every study computed over all bars but the last: from
/// scratch over the bars before it (earlier 0), or from scratch over fewer
/// bars and then `earlier` bars appended one at a time, each followed by
/// every study. Then the last bar is added to the records (the chart is not
/// told yet).
void BeforeTheLastBar(ChartOfBars& c, int earlier) {
    c.Keep(kChartBars - 1 - earlier);
    c.chart.InvalidateIndicator(orva::indicators::kAllIndicatorIds);
    ComputeEveryStudy(c.chart);
    for (int k = earlier; k > 0; --k) {
        c.Keep(kChartBars - k);
        c.chart.BarsAppended();
        ComputeEveryStudy(c.chart);
    }
    c.month.Records().push_back(c.all.back());
    c.chart.SetCurrentBar(kChartBars - 1);
}

// The last bar appended and every study brought up to date:
//   /0 the first append after every study was computed from scratch over the
//      bars before it;
//   /1 an append after three others were appended one at a time;
//   /2 as /1, with the caches emptied first;
//   /3 as /0, with the caches emptied first.
// /0 and /1 do the same work (each series continues from its last stored bar:
// chart_tests' AppendsWriteOnlyTheLastStoredBarAndTheNewOnes) but meet
// different memory: a full computation leaves the processor's caches full of
// the series it swept and of other routines' code, three appends leave them
// full of what an append reads. /2 and /3 meet the same memory, so they tell
// the work of the two apart.
void BM_ChartAppendOneBar(benchmark::State& state) {
    ChartOfBars c;
    const int mode = static_cast<int>(state.range(0));
    const int earlier = mode == 1 || mode == 2 ? 3 : 0;
    for (auto _ : state) {
        state.PauseTiming();
        BeforeTheLastBar(c, earlier);
        if (mode >= 2) EvictCaches();
        state.ResumeTiming();
        c.chart.BarsAppended();
        benchmark::DoNotOptimize(ComputeEveryStudy(c.chart));
    }
    state.counters["bars"] = kChartBars;
}
// Each iteration computes every study from scratch untimed (some 10 ms):
// a fixed count keeps the run short and the median of repetitions steady.
BENCHMARK(BM_ChartAppendOneBar)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond)->Iterations(200);

// One study brought up to date after the last bar was appended (the other
// studies are left stale), with the caches emptied first: the first append
// after a full computation (second argument 0) and one after three others
// (1). Studies as in BM_ChartOneStudyFromScratch. A study that reads another
// study's series only while that one is up to date computes its own here:
// the stochastic RSI, which shared the RSI study's series in the full
// computation, computes an RSI of its own from bar 0 (its case times that).
void BM_ChartAppendOneStudy(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const bool later = state.range(1) != 0;
    ChartOfBars c;
    state.SetLabel(StudyLabel(which) + (later ? ", later append" : ", first append"));
    for (auto _ : state) {
        state.PauseTiming();
        BeforeTheLastBar(c, later ? 3 : 0);
        EvictCaches();
        state.ResumeTiming();
        c.chart.BarsAppended();
        benchmark::DoNotOptimize(ReadStudy(c.chart, which, kChartBars - 1).value);
    }
}
BENCHMARK(BM_ChartAppendOneStudy)
    ->Apply([](benchmark::internal::Benchmark* b) { EachStudy(b, {0, 1}); })
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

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
