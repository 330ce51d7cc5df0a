#pragma once
// The sample data folder the program ships for a new user: about a dozen
// widely traded futures with their public contract terms, fifteen
// and more years of daily contract months with seeded random prices, volume
// and open interest, option quotes for a few of them, weekly Commitment of
// Traders rows, the interest-rate series, the symbol lists and the spread
// margin list. Everything is written through the market data model's own
// writers, in the order a download uses them; the same options give the same
// bytes on every run.
#include <filesystem>
#include <string>
#include <vector>

#include "marketdata/VDate.h"

namespace orva::marketdata {}

namespace orva::sampledata {

// The sample data is made of the market-data records and files.
using namespace orva::marketdata;

/// How a market's last trading day falls.
enum class LastDayRule {
    BusinessDayBefore15th,      ///< grains: the business day before the 15th of the month
    ThreeDaysBefore25thPrior,   ///< crude oil: 3 business days before the 25th of the month before
    ThirdLastBusinessDay,       ///< metals: third-last business day of the month
    ThirdFriday,                ///< stock index: third Friday of the month
    SeventhBeforeLastBusiness,  ///< Treasury notes: 7 business days before the month's last one
    TwoBeforeThirdWednesday,    ///< currencies: 2 business days before the third Wednesday
    LastBusinessDay,            ///< livestock: last business day of the month
    LastBusinessDayPrior,       ///< sugar: last business day of the month before
};

struct SampleMarket {
    int id;
    const char* code;
    const char* name;
    const char* exchange;
    const char* group;
    const char* units;
    const char* ticUnits;
    float contractSize;
    float pointValue;
    float tickSize;
    float initialMargin;
    float maintenanceMargin;
    int marketOpen;   ///< seconds after midnight (exchange time)
    int marketClose;
    float strikeInterval;
    float optionsMinMove;
    int priceStyle;     ///< 0 decimal, 1 fractional, 2 abbreviated fractional
    int familyNumber;
    const char* months;  ///< contract month letters
    LastDayRule lastDay;
    double startPrice;
    double dailyVolatility;
    double baseVolume;
    bool options;
};

/// The markets of the sample folder, in ascending id.
const std::vector<SampleMarket>& SampleMarkets();

/// The last day of the sample data the tests are written for.
inline constexpr int kTestsLastDay = 20251231;

struct SampleDataOptions {
    int firstYear = 2010;          ///< first contract year
    int lastDay = kTestsLastDay;   ///< yyyymmdd: the last day of data
    int optionYears = 5;           ///< option quotes for the contract months of the last years
    std::vector<int> onlyIds;      ///< empty: every market
};

/// A contract month of a sample market and its dates.
struct SampleContract {
    std::string code;  ///< "2026H"
    int year;
    int month;
    VDate firstDay;     ///< its first bar
    VDate lastDay;      ///< its last trading day
    VDate firstNotice;
    VDate optionExpiry;
};

/// The contract months of the market of `id` that hold data up to the last
/// day of `options`, in calendar order; empty for an id of no sample market.
std::vector<SampleContract> SampleContractsOf(int id, const SampleDataOptions& options);

/// Writes "VSIDB" with every file into `dataFolder` (which must exist). False,
/// with the reason in `error`, when a file cannot be written.
bool WriteSampleData(const std::filesystem::path& dataFolder, const SampleDataOptions& options, std::string& error);

}  // namespace orva::sampledata
