// Writes the data and books that bench/start_and_scale.sh opens in the real
// program:
//   orva_bench_books charts <sample data folder> <book> [<count>]
//     a book of <count> charts (200 when not given) over the sample data: the
//     contract months of every sample market, the latest first and the
//     markets in turn, each chart on its latest bars with one study shown, as
//     the sample book opens its charts;
//   orva_bench_books long <data folder> <book> [<bars>]
//     a data folder of the crude oil market alone whose contract months
//     reach back far enough that its daily continuation holds at least
//     <bars> bars (50,000 when not given), with a book of that one chart.
// The same arguments write the same files on every run.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "document/BookChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/ContractKey.h"
#include "marketdata/VSymbolDatabase.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleData.h"

namespace {

namespace fs = std::filesystem;
using orva::marketdata::ContractKey;

/// The latest bars a chart opens on, as in the sample book.
constexpr int kLatestBarsShown = 75;
/// The crude oil market of the sample data.
constexpr int kCrudeOil = 500016;
/// About 261 weekdays a year.
constexpr int kWeekdaysPerYear = 261;

bool LoadFolder(const fs::path& folder) {
    orva::marketdata::VSymbolDatabase& database = orva::marketdata::TheSymbolDatabase();
    if (database.Init(folder) != 1 || !database.Load()) {
        std::cerr << "bench books: the data folder " << folder << " cannot be loaded\n";
        return false;
    }
    return true;
}

/// A chart added to the book on its latest bars with `study` shown; false
/// when the book has no data for it.
bool AddChart(orva::document::COrvaDoc& doc, const ContractKey& key, int study, int instanceId) {
    if (!doc.AddChart(key)) return false;
    orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc.FindChartByName(key));
    if (chart == nullptr) return false;
    chart->CHART_INSTANCE_ID = instanceId;
    chart->SetStudyShown(study, true);
    chart->CURRENT_INDICATOR = study;
    chart->settings.AUTOSCALE = 1;
    const int last = chart->GetBarCount() - 1;
    chart->CURRENT_DATE = std::max(last, 0);
    chart->DRAW_START = std::max(last - kLatestBarsShown + 1, 0);
    return true;
}

bool Save(orva::document::COrvaDoc& doc, const fs::path& book) {
    if (doc.SaveBookFile(book)) return true;
    std::cerr << "bench books: cannot write " << book << "\n";
    return false;
}

int WriteChartsBook(const fs::path& folder, const fs::path& book, int count) {
    if (!LoadFolder(folder)) return 1;
    const orva::sampledata::SampleDataOptions options;
    std::vector<std::vector<orva::sampledata::SampleContract>> contracts;
    for (const auto& market : orva::sampledata::SampleMarkets()) {
        contracts.push_back(orva::sampledata::SampleContractsOf(market.id, options));
        std::reverse(contracts.back().begin(), contracts.back().end());
    }
    // RSI, MACD and CCI in turn, the studies the sample book shows.
    static const int kStudies[] = {22, 11, 3};
    orva::document::COrvaDoc doc;
    int added = 0;
    for (std::size_t depth = 0; added < count; ++depth) {
        bool any = false;
        for (std::size_t m = 0; m < contracts.size() && added < count; ++m) {
            if (depth >= contracts[m].size()) continue;
            any = true;
            const ContractKey key(orva::sampledata::SampleMarkets()[m].id, contracts[m][depth].code);
            if (AddChart(doc, key, kStudies[added % 3], added + 1)) ++added;
        }
        if (!any) break;
    }
    if (added < count) {
        std::cerr << "bench books: the sample data holds " << added << " charts, not " << count << "\n";
        return 1;
    }
    if (!Save(doc, book)) return 1;
    std::cout << "a book of " << added << " charts: " << book.string() << "\n";
    return 0;
}

int WriteLongBook(const fs::path& folder, const fs::path& book, int bars) {
    orva::sampledata::SampleDataOptions options;
    options.onlyIds = {kCrudeOil};
    options.firstYear = orva::sampledata::kTestsLastDay / 10000 - bars / kWeekdaysPerYear - 2;
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string error;
    if (!orva::sampledata::WriteSampleData(folder, options, error)) {
        std::cerr << "bench books: " << error << "\n";
        return 1;
    }
    if (!LoadFolder(folder)) return 1;
    orva::document::COrvaDoc doc;
    const ContractKey key(kCrudeOil, "$LD");
    if (!AddChart(doc, key, 11, 1)) {
        std::cerr << "bench books: no daily continuation of crude oil in " << folder << "\n";
        return 1;
    }
    const int held = orva::document::ChartObjectOf(doc.FindChartByName(key))->GetBarCount();
    if (held < bars) {
        std::cerr << "bench books: the daily continuation holds " << held << " bars, not " << bars << "\n";
        return 1;
    }
    if (!Save(doc, book)) return 1;
    std::cout << "a chart of " << held << " daily bars: " << book.string() << "\n";
    return 0;
}

int Number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value > 0 && value < 1000000 ? static_cast<int>(value) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc >= 2 ? argv[1] : "";
    const int number = argc == 5 ? Number(argv[4]) : 0;
    if ((kind != "charts" && kind != "long") || argc < 4 || argc > 5 || (argc == 5 && number == 0)) {
        std::cerr << "usage: orva_bench_books charts <sample data folder> <book> [<count>]\n"
                     "       orva_bench_books long <data folder> <book> [<bars>]\n";
        return 2;
    }
    if (kind == "charts") return WriteChartsBook(argv[2], argv[3], number > 0 ? number : 200);
    return WriteLongBook(argv[2], argv[3], number > 0 ? number : 50000);
}
