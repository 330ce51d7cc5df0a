// Opening and saving a book of 50 real charts: the charts of the sample book
// (every chart type, studies switched on, notes) filled up to 50, each built
// from its block over the sample data (contract months loaded, settings read)
// and written back through the chart block writer.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/SampleBooks.h"
#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "marketdata/VDataSetOptions.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/AtomicFile.h"
#include "platform/Registry.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleData.h"

#ifdef ORVA_SAMPLE_DATA_DIR
namespace {

namespace fs = std::filesystem;

using orva::bench::SampleMarketsLoaded;

// The sample book's charts filled up to 50: each chart once, then its
// contract and spread charts repeated (a book holds one long-term chart of a
// contract: the reader merges a repeated one into the first), the current chart
// mark dropped and the account block kept once.
std::string BookOf50RealCharts() {
    std::ifstream in(fs::path(ORVA_SAMPLE_DATA_DIR) / orva::sampledata::kSampleBookName, std::ios::binary);
    const std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string open = "<CHART>\r\n";
    const std::string close = "</CHART>\r\n";
    std::vector<std::string> blocks;
    std::size_t first = sample.find(open);
    std::size_t at = first;
    std::size_t end = std::string::npos;
    while (at != std::string::npos) {
        end = sample.find(close, at);
        if (end == std::string::npos) break;
        end += close.size();
        blocks.push_back(sample.substr(at, end - at));
        at = sample.find(open, end);
    }
    if (blocks.empty()) return {};
    std::vector<const std::string*> repeatable;
    for (const std::string& block : blocks) {
        namespace type = orva::chart::chart_type;
        bool longTerm = false;
        for (int t : {type::kLongTermDaily, type::kLongTermWeekly, type::kLongTermMonthly})
            longTerm = longTerm || block.find("<TYPE>" + std::to_string(t) + "</TYPE>") != std::string::npos;
        if (!longTerm) repeatable.push_back(&block);
    }
    if (repeatable.empty() || blocks.size() > 50) return {};
    std::string book = sample.substr(0, first);
    for (const std::string& block : blocks) book += block;
    for (std::size_t i = 0; blocks.size() + i < 50; ++i) book += *repeatable[i % repeatable.size()];
    std::string tail = sample.substr(end);
    if (const auto mark = tail.find("<CURRENT_CHART />\r\n"); mark != std::string::npos) tail.erase(mark, 19);
    return book + tail;
}

void BM_OpenBookOf50RealCharts(benchmark::State& state) {
    orva::platform::ScopedMemoryRegistry registry;
    if (!SampleMarketsLoaded()) {
        state.SkipWithError("the sample markets could not be loaded");
        return;
    }
    const std::string book = BookOf50RealCharts();
    for (auto _ : state) {
        orva::document::COrvaDoc doc;
        benchmark::DoNotOptimize(doc.ReadBookText(book));
        if (doc.GetChartCount() != 50) {
            state.SkipWithError("not every chart of the book was built");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(book.size()));
}
BENCHMARK(BM_OpenBookOf50RealCharts)->Unit(benchmark::kMillisecond);

void BM_SaveBookOf50RealCharts(benchmark::State& state) {
    orva::platform::ScopedMemoryRegistry registry;
    if (!SampleMarketsLoaded()) {
        state.SkipWithError("the sample markets could not be loaded");
        return;
    }
    orva::document::COrvaDoc doc;
    doc.ReadBookText(BookOf50RealCharts());
    if (doc.GetChartCount() != 50) {
        state.SkipWithError("not every chart of the book was built");
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "orva-bench-XXXXXX").string();
    const fs::path folder = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = doc.WriteBookText();
        bytes = text.size();
        benchmark::DoNotOptimize(orva::platform::WriteFileAtomically(folder / "book.qvn", text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_SaveBookOf50RealCharts)->Unit(benchmark::kMillisecond);

// The resident size now, in bytes.
double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// A book of 256 MB whose bytes are nearly all one chart's notes (the sample
// book, its first chart's notes that long), opened from its file as the
// program opens a book: the book's commodities checked against the symbol
// database (all of them selected), then read. The memory the opening takes
// at its peak over the file's size ("peak_over_file"; the file's bytes read
// into memory count once), counted from before the opening. Run it on its
// own: the peak is the process's high-water mark.
void BM_OpenNoteHeavyBook(benchmark::State& state) {
    orva::platform::ScopedMemoryRegistry registry;
    if (!SampleMarketsLoaded()) {
        state.SkipWithError("the sample markets could not be loaded");
        return;
    }
    auto& symbols = orva::marketdata::TheSymbolDatabase();
    std::set<std::int32_t> all;
    for (const auto& market : orva::sampledata::SampleMarkets()) all.insert(market.id);
    symbols.SetActiveSet(all);
    const fs::path file = fs::temp_directory_path() / ("orva_note_heavy_" + std::to_string(getpid()) + ".qvn");
    std::uintmax_t size = 0;
    {
        std::string book;
        std::ifstream in(fs::path(ORVA_SAMPLE_DATA_DIR) / orva::sampledata::kSampleBookName, std::ios::binary);
        book.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const std::size_t open = book.find("<NOTES>") + 7, close = book.find("</NOTES>", open);
        std::ofstream out(file, std::ios::binary);
        out.write(book.data(), static_cast<std::streamsize>(open));
        const std::string chunk(std::size_t{1} << 20, 'n');
        for (int i = 0; i < 256; ++i) out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        out.write(book.data() + close, static_cast<std::streamsize>(book.size() - close));
    }
    size = fs::file_size(file);
    double ratio = 0;
    for (auto _ : state) {
        const double before = ResidentBytes();
        {
            orva::document::COrvaDoc doc;
            doc.SetSymbolDatabase(&symbols);
            benchmark::DoNotOptimize(doc.OpenBookFile(file));
            if (doc.GetChartCount() == 0) {
                state.SkipWithError("no chart of the book was built");
                break;
            }
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        ratio = (static_cast<double>(usage.ru_maxrss) * 1024.0 - before) / static_cast<double>(size);
    }
    fs::remove(file);
    state.counters["peak_over_file"] = ratio;
}
BENCHMARK(BM_OpenNoteHeavyBook)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
#endif
