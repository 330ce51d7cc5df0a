#pragma once
// The book shipped with the sample data, so that a new user starts on charts
// rather than an empty window: several markets and every kind of chart (a
// contract, long-term daily, weekly and monthly continuations, a calendar
// spread) with a few studies switched on and a note on each.
#include <filesystem>
#include <string>

#include "sampledata/SampleData.h"

namespace orva::marketdata {}

namespace orva::sampledata {

// The sample data is made of the market-data records and files.
using namespace orva::marketdata;

/// The book's file name inside the sample data folder.
inline constexpr const char* kSampleBookName = "SampleBook.qvn";

/// The contract months of the book, chosen by the data's last day so that
/// the book opens on markets still trading then.
struct SampleBookContracts {
    std::string corn;        ///< the corn month whose options expire first after the last day ("2026H")
    std::string spreadNear;  ///< the corn month after it ("2026K"), bought in the calendar spread
    std::string spreadFar;   ///< the month after that ("2026N"), sold against it
    std::string silver;      ///< the latest December silver that holds data ("2025Z")
};
SampleBookContracts SampleBookContractsFor(int lastDay);

/// Writes the sample book of the data ending on `lastDay` (yyyymmdd) to
/// `bookPath`. The process-wide symbol database must hold the sample markets
/// (loaded from the sample data folder). False, with the reason in `error`,
/// when a chart cannot be built or the file cannot be written.
bool WriteSampleBook(const std::filesystem::path& bookPath, std::string& error, int lastDay = kTestsLastDay);

/// The book of drawing tools beside it: the corn contract of the sample
/// book with one drawing tool of each kind that has its class, side by side
/// over its latest bars, each in the factory look of its kind.
inline constexpr const char* kToolBookName = "SampleTools.qvn";
bool WriteSampleToolBook(const std::filesystem::path& bookPath, std::string& error, int lastDay = kTestsLastDay);

}  // namespace orva::sampledata
