/*
 * Checks futures months and long-term series against dates and texts worked out by hand. Most
 * tests build a month for March 2012, whose defaults are 10, 15 and 1 March, so a changed date
 * stands out from an untouched one. Bars and date records are made by small helpers, and "today"
 * is passed in, which keeps the results independent of the day the tests run.
 */
#include "marketdata/VContractMonthFutures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "marketdata/TextSymbolForTests.h"

namespace orva::marketdata {
namespace {

using test::TextSymbol;

VDate Ymd(int y, int m, int d) { return VDate::FromYmd(y, m, d); }

// Appends without sorting, so callers must add bars in date order for DeriveDates to find the
// newest one at the end. All four prices are the same, as only the close matters to these tests.
void AddBar(VContractMonthFutures& month, const VDate& date, float close) {
    FuturesFileRecord bar;
    bar.date = date.GetYyyymmdd();
    bar.year = static_cast<std::int16_t>(month.GetYear());
    bar.month = static_cast<std::int16_t>(month.GetMonth());
    bar.open = bar.high = bar.low = bar.close = close;
    month.GetRecords().emplace_back(date, bar);
}

// Packs two yyyymmdd dates into the price fields the way ApplyDateRecord unpacks them. A date
// given as 0 leaves its two fields at 0, for kinds that do not read them.
FuturesFileRecord DateRecord(int code, int d1, int d2, int own = 20120101) {
    FuturesFileRecord r;
    r.date = own;
    // 20120314 splits into 2012 and 314. Both parts are exact as floats, whereas a float cannot
    // hold every whole number above 16777216, so a full date could be rounded.
    r.open = static_cast<float>(d1 / 10000);
    r.high = static_cast<float>(d1 % 10000);
    r.low = static_cast<float>(d2 / 10000);
    r.close = static_cast<float>(d2 % 10000);
    // ApplyDateRecord does not look at the volume; it is set so that the record matches what the
    // file holds.
    r.volume = -666;
    r.openInterest = static_cast<float>(code);
    return r;
}

TEST(ContractMonthFutures, NewMonthHasNameAndEstimatedDefaultDates) {
    TextSymbol corn("C", "Corn", "GRAINS");
    VContractMonthFutures month(&corn, 2012, 3);
    EXPECT_EQ(month.GetName(), "2012H");
    EXPECT_EQ(month.GetLastTradingDay(), Ymd(2012, 3, 15));
    EXPECT_EQ(month.GetFirstNoticeDay(), Ymd(2012, 3, 10));
    EXPECT_EQ(month.GetOptionExpirationDay(), Ymd(2012, 3, 1));
    EXPECT_EQ(month.GetFirstDate(), Ymd(2012, 3, 10));
    EXPECT_EQ(month.GetContractDateRef(), Ymd(2012, 3, 15));
    EXPECT_TRUE(month.IsLastTradingDayEstimated());
    EXPECT_TRUE(month.IsFirstNoticeDayEstimated());
    EXPECT_TRUE(month.IsOptionExpirationEstimated());
    EXPECT_EQ(month.GetDataSymbol(), &corn);
    // A month outside 1 to 12 still yields a name, ending in a blank where the letter would be.
    EXPECT_EQ(VContractMonth::MakeName(2012, 13), "2012 ");
    EXPECT_EQ(VContractMonthFutures(&corn, 2012, 0).GetMonthCode(), ' ');
}

// Each case runs on March 2012, so the default last trading day is the 15th and the month ends on
// the 31st. The last trading day is the turning point: the other two expected dates are 10 and 15
// days before it, or equal to it for currencies.
TEST(ContractMonthFutures, DeriveDatesEstimatesFromTheBars) {
    struct Case {
        const char* name;
        const char* group;
        VDate lastBar;
        VDate today;
        VDate last, first, expiration;
    };
    // The fourth case has an energies month whose last bar is 17 February and a "today" of 2
    // April: the month is over, so the bar wins over the group rule. The last case counts back 15
    // days from 15 March and lands on 29 February, as 2012 is a leap year.
    const Case cases[] = {
        {"data past the default", "GRAINS", Ymd(2012, 3, 20), Ymd(2012, 3, 21), Ymd(2012, 3, 20),
         Ymd(2012, 3, 10), Ymd(2012, 3, 5)},
        {"currencies take the last day", "CURRENCIES", Ymd(2012, 3, 20), Ymd(2012, 3, 21), Ymd(2012, 3, 20),
         Ymd(2012, 3, 20), Ymd(2012, 3, 20)},
        {"energies move a month back", "ENERGIES", Ymd(2012, 3, 9), Ymd(2012, 3, 10), Ymd(2012, 2, 15),
         Ymd(2012, 2, 5), Ymd(2012, 1, 31)},
        {"month over: last bar", "ENERGIES", Ymd(2012, 2, 17), Ymd(2012, 4, 2), Ymd(2012, 2, 17),
         Ymd(2012, 2, 7), Ymd(2012, 2, 2)},
        {"last day on the 5th", "GRAINS", Ymd(2012, 4, 5), Ymd(2012, 4, 6), Ymd(2012, 4, 5), Ymd(2012, 3, 26),
         Ymd(2012, 3, 21)},
        {"still trading, not energies", "GRAINS", Ymd(2012, 3, 9), Ymd(2012, 3, 10), Ymd(2012, 3, 15),
         Ymd(2012, 3, 5), Ymd(2012, 2, 29)},
    };
    for (const Case& c : cases) {
        TextSymbol symbol("X", "X", c.group);
        VContractMonthFutures month(&symbol, 2012, 3);
        // The earlier bar makes sure the estimate reads the last bar and not the first.
        AddBar(month, c.lastBar - 1, 10.0f);
        AddBar(month, c.lastBar, 10.0f);
        month.DeriveDates(c.today);
        EXPECT_EQ(month.GetLastTradingDay(), c.last) << c.name;
        EXPECT_EQ(month.GetFirstNoticeDay(), c.first) << c.name;
        EXPECT_EQ(month.GetOptionExpirationDay(), c.expiration) << c.name;
        // An estimate must not clear the flag, or the next load could no longer refine it.
        EXPECT_TRUE(month.IsLastTradingDayEstimated()) << c.name;
        // A reload derives the dates again from the same bars: nothing moves.
        month.DeriveDates(c.today);
        // If the second run started from the first result, the energies case would slide on from
        // 15 February to 15 January.
        EXPECT_EQ(month.GetLastTradingDay(), c.last) << c.name << " (again)";
        EXPECT_EQ(month.GetFirstNoticeDay(), c.first) << c.name << " (again)";
    }
}

// Uses the energies group on purpose: without the early return for an empty month, the date would
// move to 15 February.
TEST(ContractMonthFutures, DeriveDatesWithoutBarsChangesNothing) {
    TextSymbol symbol("X", "X", "ENERGIES");
    VContractMonthFutures month(&symbol, 2012, 3);
    month.DeriveDates(Ymd(2012, 3, 1));
    EXPECT_EQ(month.GetLastTradingDay(), Ymd(2012, 3, 15));
}

TEST(ContractMonthFutures, DateRecordsSetDatesAndClearTheirFlags) {
    struct Case {
        const char* name;
        FuturesFileRecord record;
        VDate first, last, expiration;
        bool firstEstimated, lastEstimated, expirationEstimated;
    };
    // The defaults, expected wherever a record's kind does not touch a date.
    const VDate f0 = Ymd(2012, 3, 10), l0 = Ymd(2012, 3, 15), e0 = Ymd(2012, 3, 1);
    // Kinds -2 and -1 pass zeros for both packed dates and set the record's own date instead,
    // which shows where the value is taken from. Code -7 lies inside the accepted range but
    // matches no kind, so it must change neither dates nor flags.
    const Case cases[] = {
        {"-60", DateRecord(-60, 20120301, 20120314), Ymd(2012, 3, 1), Ymd(2012, 3, 14), e0, false, false, true},
        {"-50", DateRecord(-50, 20120224, 20120314), f0, Ymd(2012, 3, 14), Ymd(2012, 2, 24), true, false, false},
        {"-40", DateRecord(-40, 20120224, 0), f0, l0, Ymd(2012, 2, 24), true, true, false},
        {"-30", DateRecord(-30, 20120229, 0), Ymd(2012, 2, 29), l0, e0, false, true, true},
        {"-20", DateRecord(-20, 0, 20120316), f0, Ymd(2012, 3, 16), e0, true, false, true},
        {"-2", DateRecord(-2, 0, 0, 20120305), Ymd(2012, 3, 5), l0, e0, false, true, true},
        {"-1", DateRecord(-1, 0, 0, 20120313), f0, Ymd(2012, 3, 13), e0, true, false, true},
        {"other code", DateRecord(-7, 20120101, 20120101), f0, l0, e0, true, true, true},
    };
    TextSymbol corn("C", "Corn", "GRAINS");
    for (const Case& c : cases) {
        VContractMonthFutures month(&corn, 2012, 3);
        // The return value is not looked at; the dates and flags below show whether the record was
        // applied.
        month.ApplyDateRecord(c.record);
        EXPECT_EQ(month.GetFirstNoticeDay(), c.first) << c.name;
        EXPECT_EQ(month.GetLastTradingDay(), c.last) << c.name;
        EXPECT_EQ(month.GetOptionExpirationDay(), c.expiration) << c.name;
        EXPECT_EQ(month.IsFirstNoticeDayEstimated(), c.firstEstimated) << c.name;
        EXPECT_EQ(month.IsLastTradingDayEstimated(), c.lastEstimated) << c.name;
        EXPECT_EQ(month.IsOptionExpirationEstimated(), c.expirationEstimated) << c.name;
    }
}

// A crafted ".fut" may hold any float in a date record: values out of range
// reject the whole record, before any conversion.
TEST(ContractMonthFutures, DateRecordsOutOfRangeAreRejected) {
    // Takes raw floats, since the integer arguments of DateRecord could not express infinity, NaN
    // or a fractional or huge value.
    auto record = [](float code, float open, float high, float low, float close) {
        FuturesFileRecord r;
        r.date = 20120101;
        r.open = open, r.high = high, r.low = low, r.close = close;
        r.volume = -666;
        r.openInterest = code;
        return r;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A year of 300000 fits an int, but times 10000 it is 3000000000, beyond the 32-bit limit of
    // 2147483647. The negative second year comes after a valid first date, so that case also
    // proves the first date is not applied on its own.
    const struct {
        const char* name;
        FuturesFileRecord record;
    } cases[] = {
        {"year beyond int", record(-60, 1e20f, 301, 2012, 314)},
        {"year times 10000 beyond int", record(-60, 300000, 301, 2012, 314)},
        {"second year negative", record(-60, 2012, 301, -2012, 314)},
        {"month-day beyond 1231", record(-50, 2012, 99999, 2012, 314)},
        {"second month-day not a number", record(-20, 0, 0, 2012, nan)},
        {"first year infinite", record(-40, inf, 224, 0, 0)},
        {"kind beyond int", record(-1e20f, 2012, 301, 2012, 314)},
        {"kind not a number", record(nan, 2012, 301, 2012, 314)},
    };
    TextSymbol corn("C", "Corn", "GRAINS");
    for (const auto& c : cases) {
        VContractMonthFutures month(&corn, 2012, 3);
        month.ApplyDateRecord(c.record);
        EXPECT_EQ(month.GetFirstNoticeDay(), Ymd(2012, 3, 10)) << c.name;
        EXPECT_EQ(month.GetLastTradingDay(), Ymd(2012, 3, 15)) << c.name;
        EXPECT_EQ(month.GetOptionExpirationDay(), Ymd(2012, 3, 1)) << c.name;
        // The flags count as much as the dates: a flag cleared by a rejected record would stop
        // later estimates.
        EXPECT_TRUE(month.IsFirstNoticeDayEstimated() && month.IsLastTradingDayEstimated() &&
                    month.IsOptionExpirationEstimated())
            << c.name;
    }
}

// Covers both ways a given date is kept: a given last trading day ends the estimate at once, while
// a given first notice day is skipped individually.
TEST(ContractMonthFutures, GivenDatesSurviveTheEstimate) {
    TextSymbol corn("C", "Corn", "GRAINS");
    VContractMonthFutures given(&corn, 2012, 3);
    given.ApplyDateRecord(DateRecord(-60, 20120301, 20120314));
    AddBar(given, Ymd(2012, 3, 20), 1.0f);
    given.DeriveDates(Ymd(2012, 4, 1));
    // The bar of 20 March and a "today" past the month's end would otherwise have moved this to 20
    // March.
    EXPECT_EQ(given.GetLastTradingDay(), Ymd(2012, 3, 14));
    EXPECT_EQ(given.GetFirstNoticeDay(), Ymd(2012, 3, 1));

    // A first notice day from the service stays while the last trading day is estimated.
    VContractMonthFutures partly(&corn, 2012, 3);
    partly.ApplyDateRecord(DateRecord(-30, 20120229, 0));
    AddBar(partly, Ymd(2012, 3, 20), 1.0f);
    partly.DeriveDates(Ymd(2012, 4, 1));
    EXPECT_EQ(partly.GetLastTradingDay(), Ymd(2012, 3, 20));
    // An estimate would have put it on 10 March, ten days before the last bar; the option
    // expiration day, still flagged, does move to 5 March.
    EXPECT_EQ(partly.GetFirstNoticeDay(), Ymd(2012, 2, 29));
    EXPECT_EQ(partly.GetOptionExpirationDay(), Ymd(2012, 3, 5));
}

// Compares the stored values with a second calculation written out in the test. Sixteen bars are
// the fewest that give two filled windows, those of bars 14 and 15.
TEST(ContractMonthFutures, VolatilityStartsAtTheFifteenthBar) {
    TextSymbol corn("C", "Corn", "GRAINS");
    VContractMonthFutures month(&corn, 2012, 3);
    std::vector<float> closes;
    // The opening 0 exercises the replacement of a zero divisor. The closes after it cycle through
    // 102, 104, 101, 103 and 100, so ordinary changes stay within a few percent.
    for (int i = 0; i < 16; ++i) closes.push_back(i == 0 ? 0.0f : 100.0f + static_cast<float>((i * 7) % 5));
    for (int i = 0; i < 16; ++i) AddBar(month, Ymd(2012, 1, 2) + i, closes[static_cast<std::size_t>(i)]);
    month.ComputeVolatility();
    // Independent computation: r(0) = 1, r(1) = ln(close) after a close of 0.
    auto expected = [&](int i) {
        std::vector<double> r(16);
        r[0] = 1.0;
        for (int k = 1; k < 16; ++k) {
            const float p = closes[static_cast<std::size_t>(k - 1)] == 0 ? 1.0f : closes[static_cast<std::size_t>(k - 1)];
            // Rounds the ratio to float before the logarithm, as ComputeVolatility does, so that
            // both sides lose the same precision.
            r[static_cast<std::size_t>(k)] = std::log(static_cast<float>(closes[static_cast<std::size_t>(k)] / p));
        }
        double mean = 0;
        for (int k = i - 13; k <= i; ++k) mean += r[static_cast<std::size_t>(k)];
        mean /= 14;
        double sq = 0;
        for (int k = i - 13; k <= i; ++k) sq += std::pow(r[static_cast<std::size_t>(k)] - mean, 2);
        return static_cast<float>(std::sqrt(sq / 13) * std::sqrt(262.0));
    };
    const auto& bars = month.GetRecords();
    // Exact comparison is fine here, because these bars are assigned 0 and not calculated.
    for (int i = 0; i < 14; ++i) EXPECT_EQ(bars[static_cast<std::size_t>(i)].GetExtraValue(), 0.0f) << i;
    // Change 1 is the logarithm of 102, about 4.6, and pushes this value to roughly 20. The window
    // of bar 15 starts at change 2 and no longer contains it.
    EXPECT_GT(bars[14].GetExtraValue(), 0.0f);
    EXPECT_FLOAT_EQ(bars[14].GetExtraValue(), expected(14));
    EXPECT_FLOAT_EQ(bars[15].GetExtraValue(), expected(15));
    // The window of bar 14 holds r(1) = ln(101): far larger than a day's move.
    EXPECT_GT(bars[14].GetExtraValue(), bars[15].GetExtraValue() * 0.5f);
}

TEST(ContractMonthFutures, DescriptionsPerStyle) {
    TextSymbol corn("C", "Corn", "GRAINS");
    VContractMonthFutures month(&corn, 2012, 3);
    // The month table's dotted form supplies the " - Mar." part, separator included.
    EXPECT_EQ(month.GetDescription(0), "2012H - Mar.");
    EXPECT_EQ(month.GetDescription(1), "Corn Mar ");
    EXPECT_EQ(month.GetDescription(2), "Corn - Mar 12 ");
    EXPECT_EQ(month.GetDescription(3), "Corn - March 2012 : C2012H");
    // Both calls fail in the bounds check of the cache, before any text is built.
    EXPECT_THROW(month.GetDescription(4), std::out_of_range);
    EXPECT_THROW(month.GetDescription(-1), std::out_of_range);
    // Cached per style: a later rename does not change a text already built.
    corn.SetName("Maize");
    // Style 1 was built above while the name was still "Corn".
    EXPECT_EQ(month.GetDescription(1), "Corn Mar ");

    TextSymbol cattle("+LC", "Cattle", "MEATS");
    // The prefix is dropped only from the joined symbol code; the symbol keeps its own "+LC".
    EXPECT_EQ(VContractMonthFutures(&cattle, 2012, 4).GetSymbolCode(), "LC2012J");
    TextSymbol mini("@YC", "Mini", "GRAINS");
    EXPECT_EQ(VContractMonthFutures(&mini, 2012, 4).GetSymbolCode(), "YC2012J");
}

// Year 0 and month 0 are normal input for a series that belongs to no single month: the month
// words then drop out of the text.
TEST(ContractMonthFutures, LongTermDescriptions) {
    TextSymbol corn("C", "Corn", "GRAINS");
    struct Case {
        int month;
        const char* code;
        int style;
        const char* expected;
    };
    // Style 4 gives the style 0 form here, where an ordinary futures month would throw. The
    // expected "0 " is year 0 followed by the blank that stands in for a missing month letter.
    const Case cases[] = {
        {3, "$HLD", 1, "Corn Mar LT Daily"},    {0, "$LD", 2, "Corn LT Daily"},
        {3, "$HLW", 3, "Corn Long-Term Weekly (March)"}, {0, "$LM", 3, "Corn Long-Term Monthly"},
        {3, "$HLD", 4, "0H - Mar."},            {0, "$LW", 0, "0 "},
    };
    for (const Case& c : cases) {
        VContractMonthFuturesLT series(&corn, 0, c.month, c.code);
        EXPECT_EQ(series.GetName(), c.code);
        EXPECT_EQ(series.GetDescription(c.style), c.expected) << c.code << " style " << c.style;
    }
}

// The month lives on the stack, which works only because the deleter empties the bars and does not
// delete the object.
TEST(ContractMonthFutures, DataDeleterEmptiesBarsAndKeepsTheMonth) {
    TextSymbol corn("C", "Corn", "GRAINS");
    VContractMonthFutures month(&corn, 2012, 3);
    AddBar(month, Ymd(2012, 1, 3), 5.0f);
    {
        FuturesDataHandle handle(&month, VContractMonthFuturesDataDeleter{});
        FuturesDataHandle second = handle;
        second.reset();
        // One of the two holders is gone, but the bars must stay until the last one lets go.
        EXPECT_EQ(month.GetRecords().size(), 1u);
    }
    EXPECT_TRUE(month.GetRecords().empty());
    EXPECT_EQ(month.GetName(), "2012H");
    // A direct call with null must return without touching anything.
    VContractMonthFuturesDataDeleter{}(nullptr);
}

// Starts with equal dates and years so that the month decides, 5 before 7.
TEST(ContractMonthFutures, FileRecordOrderByDateYearMonth) {
    FuturesFileRecord a, b;
    a.date = 20120102, a.year = 2012, a.month = 5;
    b.date = 20120102, b.year = 2012, b.month = 7;
    EXPECT_TRUE(FuturesFileRecordLess{}(a, b));
    EXPECT_FALSE(FuturesFileRecordLess{}(b, a));
    // An earlier date now outranks the larger month, which reverses the order.
    b.date = 20120101;
    EXPECT_TRUE(FuturesFileRecordLess{}(b, a));
    OptionFileRecord p, q;
    p.date = q.date = 20120102;
    // With everything else equal, the strike alone orders the two quotes.
    p.strike = 5.0f, q.strike = 5.5f;
    EXPECT_TRUE(OptionFileRecordLess{}(p, q));
    EXPECT_FALSE(OptionFileRecordLess{}(q, p));
}

}  // namespace
}  // namespace orva::marketdata
