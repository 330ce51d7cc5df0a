// The sample book with every whole number of its charts' settings at the
// largest value a book can hold (2147483647): each chart built from its block
// over the sample data and every study of it computed at the last bar. The
// studies' windows then reach far before the first bar; a study costs at
// most a pass over the bars whatever its window.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "bench/SampleBooks.h"
#include "chart/OrvaChart.h"
#include "document/BookChart.h"
#include "document/COrvaDoc.h"
#include "indicators/IndicatorIds.h"
#include "marketdata/VDataSetOptions.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Registry.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleData.h"

#ifdef ORVA_SAMPLE_DATA_DIR
namespace {

namespace fs = std::filesystem;

using orva::bench::ComputeEveryStudy;
using orva::bench::SampleMarketsLoaded;

// The sample book's chart settings at their largest: every element of a chart
// block that holds one whole number, except those that name the chart
// itself, its place and its tools (the chart is still built).
std::string WorstBook() {
    std::ifstream in(fs::path(ORVA_SAMPLE_DATA_DIR) / orva::sampledata::kSampleBookName, std::ios::binary);
    const std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::set<std::string> kept = {"CHART_INSTANCE_ID", "TYPE",  "CURRENT_DATE", "DRAW_START",
                                               "CURRENT_INDICATOR", "COUNT", "VERSION"};
    static const std::regex number(R"(<([A-Z0-9_]+)>-?[0-9]+</\1>)");
    std::string book;
    std::size_t at = 0;
    while (true) {
        const std::size_t open = sample.find("<CHART>\r\n", at);
        if (open == std::string::npos) break;
        const std::size_t close = sample.find("</CHART>\r\n", open);
        if (close == std::string::npos) break;
        book += sample.substr(at, open - at);
        std::string block = sample.substr(open, close - open);
        // Tools keep their own numbers (their anchors and kinds).
        const std::size_t tools = block.find("<TOOL");
        std::string settings = block.substr(0, tools), rest = tools == std::string::npos ? "" : block.substr(tools);
        std::string out;
        auto begin = std::sregex_iterator(settings.begin(), settings.end(), number);
        std::size_t copied = 0;
        for (auto it = begin; it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            out += settings.substr(copied, static_cast<std::size_t>(m.position()) - copied);
            const std::string tag = m[1].str();
            out += kept.count(tag) ? m.str() : "<" + tag + ">2147483647</" + tag + ">";
            copied = static_cast<std::size_t>(m.position() + m.length());
        }
        out += settings.substr(copied);
        book += out + rest;
        at = close;
    }
    return book + sample.substr(at);
}


void BM_WorstBookEveryStudy(benchmark::State& state) {
    orva::platform::ScopedMemoryRegistry registry;
    if (!SampleMarketsLoaded()) {
        state.SkipWithError("the sample markets could not be loaded");
        return;
    }
    orva::document::COrvaDoc doc;
    doc.ReadBookText(WorstBook());
    if (doc.GetChartCount() == 0) {
        state.SkipWithError("no chart of the book was built");
        return;
    }
    int bars = 0;
    for (auto _ : state) {
        bars = 0;
        for (orva::document::BookChart* c = doc.GetFirstChart(); c; c = doc.GetNextChart()) {
            orva::chart::OrvaChart* chart = c->GetOrvaChart();
            if (!chart) continue;
            chart->InvalidateIndicator(orva::indicators::kAllIndicatorIds);
            benchmark::DoNotOptimize(ComputeEveryStudy(*chart));
            bars += chart->GetBarCount();
        }
    }
    state.counters["charts"] = doc.GetChartCount();
    state.counters["bars"] = bars;
}
BENCHMARK(BM_WorstBookEveryStudy)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
