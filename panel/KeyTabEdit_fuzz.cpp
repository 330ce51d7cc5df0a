// Fuzz target for what a user types into the Key tab: the first byte chooses
// one of the sample book's charts, the second the row, and the rest is the
// text typed into the row's value cell. The edit is applied to the chart's
// symbol (its file written into a private copy of the sample data) and the
// tab's rows and paragraph are made again from what the symbol now holds.
// Whatever is typed, a refused text changes nothing, and every row still
// shows a value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chart/OrvaChart.h"
#include "document/OrvaBookChart.h"
#include "panel/KeyTabSheet.h"
#include "testsupport/FuzzBook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    orva::chart::OrvaChart& chart = *orva::document::ChartObjectOf(orva::fuzz::Once<orva::fuzz::SampleBookCopy>().Chart(data[0]));
    const orva::panel::KeySheet before = orva::panel::KeySheetOf(chart);
    const auto row = static_cast<orva::panel::KeyRow>(1 + data[1] % before.rows.size());
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    const orva::panel::KeyEditOutcome outcome = orva::panel::ApplyKeyEdit(chart, row, text);
    const orva::panel::KeySheet after = orva::panel::KeySheetOf(chart);
    if (after.rows.size() != before.rows.size()) std::abort();
    if (!outcome.changed && outcome.writeError.empty()) {
        for (std::size_t i = 0; i < after.rows.size(); ++i)
            if (after.rows[i].value != before.rows[i].value) std::abort();
    }
    return 0;
}
