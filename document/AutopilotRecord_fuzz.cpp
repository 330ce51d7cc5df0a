// Fuzz target for a chart's Autopilot strategy record in a book: the first
// byte chooses one of the sample book's charts, the second the book version
// (0 to 22), and the rest is the record's text. The strategy read is run as a
// full back-test over that chart with the book around it, and written back:
// the record written reads back to a strategy that writes the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "autopilot/AutopilotEngine.h"
#include "document/BookAutopilot.h"
#include "document/ChartBlock.h"
#include "testsupport/FuzzBook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    orva::fuzz::SampleBookCopy& setup = orva::fuzz::Once<orva::fuzz::SampleBookCopy>();
    orva::document::BookChart* chosen = setup.Chart(data[0]);
    const int version = data[1] % (orva::document::kChartBlockVersion + 1);
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    setup.book.SetCurrentChart(chosen);
    orva::chart::OrvaChart& chart = *orva::document::ChartObjectOf(chosen);
    chart.autopilot.SerializeTags(version, text);
    chart.autopilot.MarkDirty(true);
    orva::document::BookAutopilot autopilot(&setup.book);
    autopilot.EnsureCalculated();
    for (int statistic = 0; statistic <= 36; ++statistic) (void)autopilot.Statistic(statistic);
    const std::string once = chart.autopilot.SerializeTags(orva::document::kChartBlockVersion, "<GET>");
    orva::autopilot::AutopilotEngine again;
    again.SerializeTags(orva::document::kChartBlockVersion, once);
    if (again.SerializeTags(orva::document::kChartBlockVersion, "<GET>") != once) std::abort();
    return 0;
}
