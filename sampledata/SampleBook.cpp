#include "sampledata/SampleBook.h"

#include <algorithm>

#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/ContractKey.h"
#include "platform/Utf8.h"

namespace orva::sampledata {

namespace {

/// The bars from the first drawn bar to the last: room for them and for the
/// order labels right of them in the chart window of a 1280-pixel screen.
constexpr int kLatestBarsShown = 75;

/// One chart of the book and what the user sees switched on.
struct BookEntry {
    ContractKey key;
    const wchar_t* notes;
    int study;          ///< the indicator panel shown
    bool bollinger;     ///< Bollinger bands over the prices
    bool volumeByPrice; ///< the volume-by-price profile behind the bars
    bool current;       ///< the chart the book opens on
};

std::vector<BookEntry> Entries() {
    return {
        {ContractKey(1134, "2026H"), L"Corn, March 2026: the contract month with its options.", 22, true, true, true},
        {ContractKey(500016, "$LD"), L"Crude oil, daily continuation of the front month.", 11, false, true, false},
        {ContractKey(1139, "$LW"), L"Soybeans, weekly continuation.", 3, true, false, false},
        {ContractKey(1144, "$LM"), L"S&P 500, monthly continuation.", 11, false, false, false},
        {ContractKey(1, 1134, "2025N", 1, 1134, "2025Z"), L"Corn July against December 2025 (old crop / new crop).",
         22, false, false, false},
        {ContractKey(350382, "2025Z"), L"Silver, December 2025.", 3, false, true, false},
    };
}

}  // namespace

bool WriteSampleBook(const std::filesystem::path& bookPath, std::string& error) {
    orva::document::COrvaDoc doc;
    orva::document::BookChart* opening = nullptr;
    int instanceId = 0;
    for (const BookEntry& entry : Entries()) {
        if (!doc.AddChart(entry.key)) {
            error = "no data for the sample book's chart " + entry.key.GetContractCode() + " of symbol " +
                    std::to_string(entry.key.GetSymbolId());
            return false;
        }
        orva::document::BookChart* chart = doc.FindChartByName(entry.key);
        orva::chart::OrvaChart* object = orva::document::ChartObjectOf(chart);
        if (object == nullptr) {
            error = "the sample book's chart is not a chart object";
            return false;
        }
        object->CHART_INSTANCE_ID = ++instanceId;  // the same book on every run
        object->NOTES = entry.notes;
        object->SetStudyShown(entry.study, true);
        object->CURRENT_INDICATOR = entry.study;
        object->prefsBollinger.SHOW_BOLL = entry.bollinger;
        object->prefsVBP.SHOW_VOLBP = entry.volumeByPrice;
        object->ApplyChartTypeLimits();
        // Each chart opens on its latest bars, fitted to the window's height
        // again whenever the window or a divider moves.
        object->settings.AUTOSCALE = 1;
        const int last = object->GetBarCount() - 1;
        object->CURRENT_DATE = std::max(last, 0);
        object->DRAW_START = std::max(last - kLatestBarsShown + 1, 0);
        if (entry.current) opening = chart;
    }
    doc.SetCurrentChart(opening);
    if (!doc.SaveBookFile(bookPath)) {
        error = "cannot write " + bookPath.string();
        return false;
    }
    return true;
}

}  // namespace orva::sampledata
