// Opening and saving a book of 50 charts, each block about 20 KB of tagged
// text (the size of a chart with its settings, notes and tools). Charts are
// the document tests' small charts, so the figures are the container's own
// cost: finding the blocks, the account, sorting, and the atomic file write.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "document/COrvaDoc.h"
#include "document/FakeBookChart.h"
#include "platform/AtomicFile.h"
#include "platform/Registry.h"

namespace {

using orva::document::COrvaDoc;
using orva::document::test::FakeBookChart;
using orva::document::test::FakeChartFactory;

std::string BookOf50Charts() {
    std::string book = "<QVN_PRO5_FILE>\r\n<FILE_CHECKSUM>22</FILE_CHECKSUM>\r\n";
    std::string settings;
    for (int i = 0; i < 700; ++i) settings += "<SETTING_" + std::to_string(i) + ">12345</SETTING_" + std::to_string(i) + ">\r\n";
    for (int i = 0; i < 50; ++i) {
        if (i == 7) book += "<CURRENT_CHART />\r\n";
        book += FakeBookChart::Block(1 + i, "C" + std::to_string(1000 + i), 1 + i % 5, settings);
    }
    book += "<ACCOUNT>\r\n<BALANCE>100000.000000</BALANCE>\r\n</ACCOUNT>\r\n</QVN_PRO5_FILE>";
    return book;
}

void BM_OpenBookOf50Charts(benchmark::State& state) {
    orva::platform::ScopedMemoryRegistry registry;
    FakeChartFactory factory;
    COrvaDoc doc(factory);
    const std::string book = BookOf50Charts();
    for (auto _ : state) {
        factory.versions.clear();
        benchmark::DoNotOptimize(doc.ReadBookText(book));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(book.size()));
}
BENCHMARK(BM_OpenBookOf50Charts)->Unit(benchmark::kMillisecond);

void BM_SaveBookOf50Charts(benchmark::State& state) {
    orva::platform::ScopedMemoryRegistry registry;
    FakeChartFactory factory;
    COrvaDoc doc(factory);
    doc.ReadBookText(BookOf50Charts());
    std::string pattern = (std::filesystem::temp_directory_path() / "orva-bench-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
    for (auto _ : state) {
        benchmark::DoNotOptimize(orva::platform::WriteFileAtomically(folder / "book.qvn", doc.WriteBookText()));
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_SaveBookOf50Charts)->Unit(benchmark::kMillisecond);

}  // namespace
