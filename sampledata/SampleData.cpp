/*
 * Generates a made-up but repeatable set of futures markets and writes it as a database folder.
 * For each market of the table, the code derives the contract months and their dates, walks one
 * random spot price over the business days, prices the contracts from it and computes option
 * premiums from the recorded closes. Weekly COT rows, interest rates, symbol lists and spread
 * margins complete the folder. The steps that draw random numbers share one generator per market,
 * so the order and number of draws are part of the result. During the writing, the process-wide
 * symbol directory points at the database being filled.
 */
#include "sampledata/SampleData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "marketdata/SpreadMarginList.h"
#include "marketdata/SymbolDirectory.h"
#include "marketdata/VContractMonth.h"
#include "marketdata/VDate.h"
#include "marketdata/VMonthCodeTable.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"

namespace orva::sampledata {

namespace {

// Market hours are counted in seconds from midnight: 8 * kHours + 30 * 60 is 30600, or 8:30. An
// opening of 17 hours with a close of 16 hours describes a session that runs over midnight.
constexpr int kHours = 3600;

// Public contract terms (sizes, ticks, point values and months as the
// exchanges list them; margins and hours rounded).
const std::vector<SampleMarket> kMarkets = {
    {1134, "@C", "Corn (Electronic)", "CBOT", "GRAINS", "Bushels", "cents/bu", 5000, 50, 0.25f, 1650, 1500,
     8 * kHours + 30 * 60, 13 * kHours + 20 * 60, 10, 0.125f, 1, 11, "HKNUZ", LastDayRule::BusinessDayBefore15th,
     420, 0.016, 180000, true},
    {1135, "@W", "Wheat, CBOT (Electronic)", "CBOT", "GRAINS", "Bushels", "cents/bu", 5000, 50, 0.25f, 2200, 2000,
     8 * kHours + 30 * 60, 13 * kHours + 20 * 60, 10, 0.125f, 1, 12, "HKNUZ", LastDayRule::BusinessDayBefore15th,
     560, 0.018, 60000, false},
    {1139, "@S", "Soybeans (Electronic)", "CBOT", "GRAINS", "Bushels", "cents/bu", 5000, 50, 0.25f, 2300, 2100,
     8 * kHours + 30 * 60, 13 * kHours + 20 * 60, 20, 0.125f, 1, 13, "FHKNQUX", LastDayRule::BusinessDayBefore15th,
     1050, 0.014, 90000, false},
    {1141, "@EC", "Euro FX (Electronic)", "CME", "CURRENCIES", "Euro", "$/euro", 125000, 125000, 0.0001f, 2600,
     2400, 17 * kHours, 16 * kHours, 0.005f, 0.0001f, 0, 21, "HMUZ", LastDayRule::TwoBeforeThirdWednesday, 1.30,
     0.006, 170000, false},
    {1144, "ES", "S&P 500 (Electronic)", "CME", "INDEXES", "Index", "Index points", 50, 50, 0.25f, 12000, 11000,
     17 * kHours, 16 * kHours, 5, 0.25f, 0, 31, "HMUZ", LastDayRule::ThirdFriday, 1150, 0.011, 1200000, false},
    {1170, "@GF", "Cattle, Feeder (Electronic)", "CME", "MEATS", "lbs", "cents/lb", 50000, 500, 0.025f, 3500, 3200,
     8 * kHours + 30 * 60, 13 * kHours + 5 * 60, 2, 0.025f, 0, 41, "FHJKQUVX", LastDayRule::LastBusinessDay, 120,
     0.009, 8000, false},
    {292426, "TY", "U.S. T-Note 10 yr (Electronic)", "CBOT", "INTEREST RATES", "US Dollars", "32nds of a point",
     100000, 1000, 0.015625f, 2000, 1800, 17 * kHours, 16 * kHours, 0.5f, 0.015625f, 2, 51, "HMUZ",
     LastDayRule::SeventhBeforeLastBusiness, 120, 0.004, 1100000, true},
    {350382, "@SI", "Silver, COMEX (Electronic)", "COMEX", "METALS", "Troy Oz", "$/oz", 5000, 5000, 0.005f, 9000,
     8200, 17 * kHours, 16 * kHours, 0.25f, 0.001f, 0, 61, "HKNUZ", LastDayRule::ThirdLastBusinessDay, 17.5, 0.019,
     60000, false},
    {500007, "@SB", "Sugar #11 (Electronic)", "ICE", "SOFTS", "lbs", "cents/lb", 112000, 1120, 0.01f, 1300, 1200,
     2 * kHours + 30 * 60, 12 * kHours, 0.5f, 0.01f, 0, 71, "HKNV", LastDayRule::LastBusinessDayPrior, 25, 0.02,
     90000, false},
    {500013, "@AD", "Australian Dollar (Electronic)", "CME", "CURRENCIES", "Australian Dollars", "$/A$", 100000,
     100000, 0.0001f, 1800, 1650, 17 * kHours, 16 * kHours, 0.005f, 0.0001f, 0, 22, "HMUZ",
     LastDayRule::TwoBeforeThirdWednesday, 0.92, 0.007, 90000, false},
    {500016, "@CL", "Oil, Light Crude (Electronic)", "NYMEX", "ENERGIES", "Barrels", "$/bbl", 1000, 1000, 0.01f,
     6500, 5900, 17 * kHours, 16 * kHours, 1, 0.01f, 0, 81, "FGHJKMNQUVXZ", LastDayRule::ThreeDaysBefore25thPrior,
     80, 0.021, 300000, true},
    {500019, "@LE", "Cattle, Live (Electronic)", "CME", "MEATS", "lbs", "cents/lb", 40000, 400, 0.025f, 1900, 1700,
     8 * kHours + 30 * 60, 13 * kHours + 5 * 60, 2, 0.025f, 0, 42, "GJMQVZ", LastDayRule::LastBusinessDay, 95,
     0.008, 30000, false},
};

// splitmix64: small, fast and the same on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // The state only moves by a fixed odd step, with unsigned wrap-around; the shifts and
    // multiplications scramble a copy of it. The same seed therefore gives the same sequence.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the upper 53 bits, as many as a double holds exactly, and divides by 2^53. The result
    // is at least 0 and always below 1.
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    /// Roughly normal (sum of twelve uniforms), by plain arithmetic only.
    double Normal() {
        // Twelve uniforms have a mean of 6 and a variance of 12 * 1/12 = 1, so taking 6 away
        // centres the sum on 0 with a standard deviation of 1. The result stays between -6 and 6,
        // and each call uses up twelve draws.
        double sum = 0;
        for (int i = 0; i < 12; ++i) sum += Uniform();
        return sum - 6.0;
    }

private:
    std::uint64_t state_;
};

// Only three fixed dates count. Holidays that move from year to year are ordinary business days
// here, and a holiday that falls on a weekend is not shifted to a weekday.
bool IsHoliday(const VDate& date) {
    int y = 0, m = 0, d = 0;
    date.GetYmd(y, m, d);
    return (m == 1 && d == 1) || (m == 7 && d == 4) || (m == 12 && d == 25);
}

bool IsBusinessDay(const VDate& date) {
    const int dow = date.GetDayOfWeek();  // 0 Saturday, 1 Sunday
    return dow >= 2 && !IsHoliday(date);
}

VDate PreviousBusinessDay(VDate date) {
    // Steps back before it tests, so the date passed in is never returned, even when it is a
    // business day itself.
    do date = date - 1;
    while (!IsBusinessDay(date));
    return date;
}

VDate BusinessDaysBefore(VDate date, int count) {
    // A count of 0 returns the date unchanged, even on a weekend. From a weekend the first step
    // already lands on the business day before it.
    for (int i = 0; i < count; ++i) date = PreviousBusinessDay(date);
    return date;
}

VDate LastBusinessDayOf(int year, int month) {
    // Day 0 of the following month stands for the last day of this one. For December this asks for
    // month 13, so the function relies on FromYmd carrying both over.
    VDate date = VDate::FromYmd(year, month + 1, 0);
    while (!IsBusinessDay(date)) date = date - 1;
    return date;
}

// Finds the first such weekday of the month, at most six days after the 1st, then adds whole
// weeks. For the third Friday of January 2021, the 1st is a Friday already, and 14 days more give
// the 15th. Weekdays are numbered as in IsBusinessDay, so 4 is Wednesday and 6 is Friday. The
// result may be a holiday, as no business day test is made.
VDate NthWeekday(int year, int month, int dayOfWeek, int n) {
    VDate date = VDate::FromYmd(year, month, 1);
    while (date.GetDayOfWeek() != dayOfWeek) date = date + 1;
    return date + 7 * (n - 1);
}

VDate LastTradingDay(LastDayRule rule, int year, int month) {
    switch (rule) {
        // The 15th itself never qualifies: for March 2021 it is a Monday, and the result is Friday
        // the 12th.
        case LastDayRule::BusinessDayBefore15th: return PreviousBusinessDay(VDate::FromYmd(year, month, 15));
        case LastDayRule::ThreeDaysBefore25thPrior: {
            VDate day25 = VDate::FromYmd(year, month - 1, 25);
            // January has no month before it in its own year, so the date set above is replaced by
            // 25 December of the year before. That day is a holiday here, so the next step always
            // moves it back. For January 2025 it becomes 24 December 2024, and three business days
            // earlier is 19 December.
            if (month == 1) day25 = VDate::FromYmd(year - 1, 12, 25);
            if (!IsBusinessDay(day25)) day25 = PreviousBusinessDay(day25);
            return BusinessDaysBefore(day25, 3);
        }
        // The last business day counts as the first of the three, hence two steps back and not
        // three.
        case LastDayRule::ThirdLastBusinessDay: return BusinessDaysBefore(LastBusinessDayOf(year, month), 2);
        case LastDayRule::ThirdFriday: return NthWeekday(year, month, 6, 3);
        case LastDayRule::SeventhBeforeLastBusiness: return BusinessDaysBefore(LastBusinessDayOf(year, month), 7);
        case LastDayRule::TwoBeforeThirdWednesday: return BusinessDaysBefore(NthWeekday(year, month, 4, 3), 2);
        case LastDayRule::LastBusinessDay: return LastBusinessDayOf(year, month);
        case LastDayRule::LastBusinessDayPrior:
            return month == 1 ? LastBusinessDayOf(year - 1, 12) : LastBusinessDayOf(year, month - 1);
    }
    // Reached only by a rule that has no case above; a new rule needs its own case or its
    // contracts silently end on the 15th.
    return VDate::FromYmd(year, month, 15);
}

float RoundToTick(double price, float tick) {
    // Rounds to the nearest tick, halves upwards: 420.30 at a tick of 0.25 is 1681.2 steps, which
    // becomes 1681 and gives 420.25. The lower limit of one step keeps a price from ever reaching
    // zero.
    const double steps = std::floor(price / tick + 0.5);
    return static_cast<float>(std::max(1.0, steps) * tick);
}

using Contract = SampleContract;

int YearOf(const VDate& day) {
    int y = 0, m = 0, d = 0;
    day.GetYmd(y, m, d);
    return y;
}

// Lists the contracts by year and, within a year, in the order of the market's month letters.
// Those letters run from the earliest month to the latest, and AddOptions relies on that order to
// find the first month still to expire. Contracts that ended before the last day are included.
// Going one year past the data is enough, because a contract starts only 270 days before it ends.
std::vector<Contract> ContractsOf(const SampleMarket& market, const SampleDataOptions& options) {
    std::vector<Contract> contracts;
    const VDate dataEnd = VDate::FromYyyymmdd(options.lastDay);
    // Contracts trade for about nine months; the nearest next-year months trade too.
    for (int year = options.firstYear; year <= YearOf(dataEnd) + 1; ++year) {
        for (const char* letter = market.months; *letter != '\0'; ++letter) {
            const int month = VMonthCodeTable::Instance().GetMonthNumber(*letter);
            Contract c;
            c.year = year;
            c.month = month;
            c.code = VContractMonth::MakeName(year, month);
            c.lastDay = LastTradingDay(market.lastDay, year, month);
            c.firstDay = c.lastDay - 270;
            // The last business day of the month before delivery, for each market alike. A January
            // contract takes it from December of the year before.
            c.firstNotice = LastBusinessDayOf(month == 1 ? year - 1 : year, month == 1 ? 12 : month - 1);
            c.optionExpiry = BusinessDaysBefore(c.firstNotice, 5);
            // Leaves out contracts that have not started by the last day. December 2021 corn ends
            // on 14 December and starts 270 days earlier, on 19 March, so data ending on 18 March
            // 2021 would not hold it.
            if (c.firstDay > dataEnd) continue;
            contracts.push_back(c);
        }
    }
    return contracts;
}

// Fills the bars of all contracts of one market and records each close by contract code and date
// for AddOptions. One spot price drives all contracts of a day, which keeps them moving together.
// An added, removed or reordered random draw changes all later figures of the market, the COT rows
// included. The list of days must not be empty when there are contracts, because the date records
// below use its last entry.
void AddFutures(VSymbolFutures& symbol, const SampleMarket& market, const std::vector<Contract>& contracts,
                const std::vector<VDate>& days, Random& random,
                std::map<std::string, std::map<int, float>>& closes) {
    double spot = market.startPrice;
    for (const VDate& day : days) {
        // A mean-reverting random walk keeps every market in a plausible range.
        spot *= 1.0 + market.dailyVolatility * random.Normal() / 2.45 +
                0.002 * (market.startPrice - spot) / market.startPrice;
        // The pull towards the start price is weak: corn at 840, twice its start of 420, is drawn
        // down by 0.2 percent a day. The clamp sets the hard limits, for corn 147 and 1176.
        spot = std::clamp(spot, market.startPrice * 0.35, market.startPrice * 2.8);
        const int date = day.GetYyyymmdd();
        for (const Contract& c : contracts) {
            if (day < c.firstDay || day > c.lastDay) continue;
            const double daysLeft = c.lastDay.GetDayNumber() - day.GetDayNumber();
            // Adds a carry of 3 percent a year for the calendar days left. A contract with 270
            // days to go is worth about 2.2 percent more than spot, and the gap closes to nothing
            // on its last day.
            const double fair = spot * (1.0 + 0.03 * daysLeft / 365.0);
            const float close = RoundToTick(fair * (1.0 + 0.002 * random.Normal() / 2.45), market.tickSize);
            const float open = RoundToTick(close * (1.0 + 0.004 * random.Normal() / 2.45), market.tickSize);
            // The absolute value means the factor can only raise the high above the larger of open
            // and close, and only lower the low below the smaller. The bar therefore always
            // encloses both, also after rounding to ticks.
            const float high = RoundToTick(std::max(open, close) * (1.0 + 0.003 * std::fabs(random.Normal())),
                                           market.tickSize);
            const float low = RoundToTick(std::min(open, close) * (1.0 - 0.003 * std::fabs(random.Normal())),
                                          market.tickSize);
            // Volume and open interest peak a few weeks before the contract ends.
            const double age = 1.0 - daysLeft / 270.0;
            // Activity grows with the square of the age, then falls in a straight line over the
            // last 20 days. With 135 days left the age is 0.5 and the shape 0.25, so corn trades
            // 180000 * 0.3 = 54000, varied by a factor from 0.75 to 1.25. The small constant added
            // to the shape leaves some volume on the first and last day.
            const double shape = daysLeft < 20 ? daysLeft / 20.0 : age * age;
            const float volume = static_cast<float>(
                std::floor(market.baseVolume * (0.05 + shape) * (0.75 + 0.5 * random.Uniform())));
            const float openInterest = static_cast<float>(std::floor(market.baseVolume * 3.0 * (0.02 + shape)));
            symbol.AddFuturesContract(c.code, date, date, open, high, low, close, volume, openInterest);
            closes[c.code][date] = close;
        }
    }
    // The service's dates of every contract month, ended by the last day or
    // still trading: first notice and last trading day (code -60), option
    // expiration and last trading day (code -50). The loader estimates a date
    // the data leave out from the computer's clock, so that with every date
    // given the sample means the same whatever day it is opened on. The
    // records stand beside the month's last bar.
    for (const Contract& c : contracts) {
        // A contract that has ended puts its records on its own last day, one still trading on the
        // last day of the data.
        const int on = std::min(c.lastDay, days.back()).GetYyyymmdd();
        const int ltd = c.lastDay.GetYyyymmdd();
        for (const auto& [first, code] : {std::pair{c.firstNotice, -60.0f}, std::pair{c.optionExpiry, -50.0f}}) {
            // Each date is split into year and month-day because the price fields are floats,
            // which hold whole numbers exactly only up to 16777216. A first notice of 20251128 is
            // stored as 2025 and 1128 in the first two fields, with the last trading day in the
            // next two.
            const int d1 = first.GetYyyymmdd();
            symbol.AddFuturesContract(c.code, on, on, static_cast<float>(d1 / 10000), static_cast<float>(d1 % 10000),
                                      static_cast<float>(ltd / 10000), static_cast<float>(ltd % 10000), -666.0f,
                                      code);
        }
    }
}

// Derives premiums from the recorded closes alone and draws no random numbers, so whether a market
// has options does not affect its COT rows. It must run after AddFutures, which fills the closes.
void AddOptions(VSymbolFutures& symbol, const SampleMarket& market, const std::vector<Contract>& contracts,
                const SampleDataOptions& options, const std::map<std::string, std::map<int, float>>& closes) {
    // Scales the daily figure to a year of 262 days: corn's 0.016 becomes about 0.26.
    const double annualVolatility = market.dailyVolatility * std::sqrt(262.0);
    const VDate dataEnd = VDate::FromYyyymmdd(options.lastDay);
    // Each month's options are quoted in the 60 days before they expire. The
    // first month whose options expire after the last day is always quoted
    // on the last day: when its 60 days have not begun by then, it is quoted
    // from 60 days before the last day.
    const auto front = std::find_if(contracts.begin(), contracts.end(),
                                    [&](const Contract& c) { return c.optionExpiry > dataEnd; });
    const bool frontEarly = front != contracts.end() && front->optionExpiry.Compare(dataEnd) > 60;
    for (const Contract& c : contracts) {
        // With a last day in 2025 and two option years, contracts of 2023 and earlier are skipped,
        // and those of 2024 onwards are kept.
        if (c.year <= YearOf(dataEnd) - options.optionYears) continue;
        auto found = closes.find(c.code);
        if (found == closes.end()) continue;
        // Compares addresses to recognise the one front contract. The iterator is dereferenced
        // only when frontEarly is true, which rules out the end of the list.
        const bool early = frontEarly && &c == &*front;
        for (const auto& [date, close] : found->second) {
            const VDate day = VDate::FromYyyymmdd(date);
            const int daysLeft = c.optionExpiry.GetDayNumber() - day.GetDayNumber();
            // The expiry day itself is not quoted. That also keeps daysLeft above zero, so the
            // spread used as a divisor below is never zero.
            const bool quoted = daysLeft > 0 && (daysLeft <= 60 || (early && dataEnd.Compare(day) <= 60));
            if (!quoted) continue;
            // The price move to expect by expiry. Corn at 420 with 60 days left gives 420 * 0.259
            // * 0.405, about 44.1.
            const double spread = close * annualVolatility * std::sqrt(daysLeft / 365.0);
            // Takes the listed strike nearest the close: 423 at an interval of 10 gives 420, and
            // the loop then covers 380 to 460.
            const double atm = std::floor(close / market.strikeInterval + 0.5) * market.strikeInterval;
            for (int k = -4; k <= 4; ++k) {
                const double strike = atm + k * market.strikeInterval;
                if (strike <= 0) continue;
                for (char type : {'C', 'P'}) {
                    const double intrinsic = type == 'C' ? std::max(0.0, close - strike) : std::max(0.0, strike - close);
                    const double distance = std::fabs(close - strike) / spread;
                    // Time value is largest at the money and halves one spread away. For corn at
                    // 420 with 60 days left it is 0.4 * 44.1 = 17.64; at a minimum move of 0.125
                    // that is 141.1 steps, rounded up to 142, so the premium is 17.75. Rounding up
                    // keeps the premium from falling below the intrinsic value.
                    const double timeValue = 0.4 * spread / (1.0 + distance * distance);
                    const double steps = std::ceil((intrinsic + timeValue) / market.optionsMinMove);
                    const float premium = static_cast<float>(std::max(1.0, steps) * market.optionsMinMove);
                    symbol.AddOptionsContract(c.code, date, static_cast<float>(strike), type, date, premium, true);
                }
            }
        }
    }
}

void AddCot(VSymbolFutures& symbol, const SampleMarket& market, const std::vector<VDate>& days, Random& random) {
    for (const VDate& day : days) {
        // The days passed in hold business days only, so a Tuesday that is a holiday has no row.
        if (day.GetDayOfWeek() != 3) continue;  // reports are dated on Tuesdays
        std::array<std::int32_t, 16> row{};
        row[0] = day.GetYyyymmdd();
        const double openInterest = market.baseVolume * 4.0 * (0.8 + 0.4 * random.Uniform());
        row[1] = static_cast<std::int32_t>(openInterest);
        const double shares[] = {0.22, 0.18, 0.08, 0.35, 0.40, 0.07, 0.06, 0.10, 0.09, 0.05, 0.04, 0.03, 0.02, 0.01};
        // Fills slots 2 to 15, each with its own variation of up to 15 percent either way, so the
        // figures are not made to add up to the open interest.
        for (int i = 0; i < 14; ++i)
            row[static_cast<std::size_t>(i + 2)] =
                static_cast<std::int32_t>(openInterest * shares[i] * (0.85 + 0.3 * random.Uniform()));
        // Must follow the loop, which writes slot 15 too. The value lies between 40 and 239.
        row[15] = 40 + static_cast<std::int32_t>(random.Uniform() * 200);
        symbol.AddCotRecord(row[0], row);
    }
}

// Returns a fraction, so 0.0433 is 4.33 percent. The day of the month plays no part: March 2020 is
// 2020.17 and still gives 0.0235, while April is 2020.25 and drops to 0.0010. The tests must stay
// in rising order, as the first that holds decides.
double RateOn(const VDate& day) {
    int y = 0, m = 0, d = 0;
    day.GetYmd(y, m, d);
    const double t = y + (m - 1) / 12.0;
    if (t < 2016) return 0.0015;
    if (t < 2019) return 0.0015 + (t - 2016) * 0.0075;
    if (t < 2020.2) return 0.0235;
    if (t < 2022.2) return 0.0010;
    if (t < 2023.6) return 0.0010 + (t - 2022.2) * 0.0293;
    if (t < 2024.7) return 0.0533;
    return 0.0433;
}

}  // namespace

const std::vector<SampleMarket>& SampleMarkets() { return kMarkets; }

// Gives the very list the writer uses for the same options, without writing anything. An unknown
// id gives an empty list.
std::vector<SampleContract> SampleContractsOf(int id, const SampleDataOptions& options) {
    for (const SampleMarket& market : kMarkets)
        if (market.id == id) return ContractsOf(market, options);
    return {};
}

bool WriteSampleData(const std::filesystem::path& dataFolder, const SampleDataOptions& options, std::string& error) {
    VSymbolDatabase database;
    SymbolDirectory* previous = SetSymbolDirectory(&database);
    // Puts the earlier directory back on every return. Being declared after the database, it is
    // destroyed first, so the global pointer never outlives the local object it points to.
    struct Restore {
        SymbolDirectory* previous;
        ~Restore() { SetSymbolDirectory(previous); }
    } restore{previous};

    if (database.Init(dataFolder) < 0) {
        error = "cannot create the VSIDB folder in " + dataFolder.string();
        return false;
    }
    std::vector<VDate> days;
    const VDate end = VDate::FromYyyymmdd(options.lastDay);
    // Begins in the year before the first contract year because those contracts already trade
    // then: March corn ending on the 14th starts in mid-June of the year before.
    for (VDate day = VDate::FromYmd(options.firstYear - 1, 4, 1); day <= end; day = day + 1)
        if (IsBusinessDay(day)) days.push_back(day);

    std::set<std::int32_t> all;
    std::set<std::int32_t> withOptions;
    for (const SampleMarket& market : kMarkets) {
        if (!options.onlyIds.empty() &&
            std::find(options.onlyIds.begin(), options.onlyIds.end(), market.id) == options.onlyIds.end())
            continue;
        SymbolTerms terms;
        terms.code = market.code;
        terms.name = market.name;
        terms.exchange = market.exchange;
        terms.group = market.group;
        terms.units = market.units;
        terms.ticUnits = market.ticUnits;
        terms.contractSize = market.contractSize;
        terms.pointValue = market.pointValue;
        terms.initialMargin = market.initialMargin;
        terms.maintenanceMargin = market.maintenanceMargin;
        terms.tickSize = market.tickSize;
        terms.optionsStrikeInterval = market.strikeInterval;
        terms.optionsMinMove = market.optionsMinMove;
        terms.strikesAboveBelow = 6;
        terms.specRevision = 1;
        terms.id = market.id;
        terms.altCode = market.code;
        terms.marketOpen = market.marketOpen;
        terms.marketClose = market.marketClose;
        terms.familyNumber = market.familyNumber;
        auto symbol = std::make_shared<VSymbolFutures>(&database, terms);
        if (!database.AddSymbol(symbol, true)) {
            error = "cannot register symbol " + std::to_string(market.id);
            return false;
        }
        if (market.priceStyle != 0 && !symbol->SetPriceStyle(market.priceStyle)) {
            error = "cannot write the price style of symbol " + std::to_string(market.id);
            return false;
        }

        // The order of a download: futures, options, contract terms, COT rows.
        Random random(0x5EED0000ull + static_cast<std::uint64_t>(market.id));
        const std::vector<Contract> contracts = ContractsOf(market, options);
        std::map<std::string, std::map<int, float>> closes;
        symbol->LoadFuturesData();
        AddFutures(*symbol, market, contracts, days, random, closes);
        if (!symbol->WriteFuturesFile()) {
            error = "cannot write the futures file of symbol " + std::to_string(market.id);
            return false;
        }
        if (market.options) {
            symbol->LoadOptionsData();
            AddOptions(*symbol, market, contracts, options, closes);
            if (!symbol->WriteOptionsFile()) {
                error = "cannot write the options file of symbol " + std::to_string(market.id);
                return false;
            }
            withOptions.insert(market.id);
        }
        symbol->WriteSymbolFile();
        AddCot(*symbol, market, days, random);
        if (!symbol->WriteCotFile()) {
            error = "cannot write the COT file of symbol " + std::to_string(market.id);
            return false;
        }
        symbol->UnloadOptionsData();
        symbol->UnloadFuturesData();
        all.insert(market.id);
    }

    std::uint32_t stamp = 0;
    // One rate for each Monday that is a business day, with stamps counting up from 1.
    for (const VDate& day : days)
        if (day.GetDayOfWeek() == 2) database.AddInterestRate(++stamp, day.GetYyyymmdd(), static_cast<float>(RateOn(day)));
    if (!database.SaveInterestRates()) {
        error = "cannot write vdb.ird";
        return false;
    }

    database.SetActiveSet(all);
    database.SetSelectedSet(withOptions);
    if (!database.SaveSymbolLists()) {
        error = "cannot write active.dbi";
        return false;
    }

    // Known spreads: corn calendar, wheat against corn, soybeans against corn, crude calendar.
    SpreadMarginList margins;
    const struct {
        SpreadLegs legs;
        float initial, maintenance;
    } spreads[] = {{{1134, 1, 1134, 1}, 700, 600},
                   {{1135, 1, 1134, 1}, 1400, 1250},
                   {{1139, 1, 1134, 2}, 2200, 2000},
                   {{500016, 1, 500016, 1}, 1500, 1350}};
    // A spread is listed only when both its symbols were registered. A run limited to corn keeps
    // just the corn calendar.
    for (const auto& s : spreads)
        if (database.HasSymbol(s.legs.symbolId1) && database.HasSymbol(s.legs.symbolId2))
            margins.Add(SpreadMargin(s.legs, s.initial, s.maintenance));
    if (!margins.Save(database.GetRootPath())) {
        error = "cannot write spreads.dat";
        return false;
    }
    database.WriteIndexHtml();
    return true;
}

}  // namespace orva::sampledata
