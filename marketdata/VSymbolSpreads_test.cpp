/*
 * Checks spread symbols end to end against a database in a temporary directory: which dates pair,
 * which difference is charted, how long bars live, how prices read and what the database derives
 * from two legs. Each test adds futures symbols with a few bars, asks the database for a spread by
 * contract key and then builds bars for a pair of months. Expected values are worked from those
 * bars by hand, so a change to the inputs changes them too. The table tests run their cases in
 * order, and some depend on the state an earlier case left.
 */
#include "marketdata/VSymbolSpreads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <stdexcept>

#include "marketdata/ContractKey.h"
#include "marketdata/FuturesSymbolForTests.h"
#include "marketdata/VSymbolDatabase.h"
#include "testsupport/TempDir.h"
#include "testsupport/ErrorOf.h"

namespace orva::marketdata {
namespace {

using test::Bar;

using orva::test::ErrorOf;

// Takes plain ints so that the tests can write year and month pairs without a narrowing cast at
// each call.
SpreadMonths Months(int y1, int m1, int y2, int m2) {
    return SpreadMonths{YearMonth{std::int16_t(y1), std::int16_t(m1)}, YearMonth{std::int16_t(y2), std::int16_t(m2)}};
}

// Reduces bars to their dates as yyyymmdd numbers, so one comparison checks the count, the order
// and the dates together.
std::vector<int> SpreadBarDates(const std::vector<VDataRecInterval>& bars) {
    std::vector<int> out;
    for (const auto& b : bars) out.push_back(b.GetDate().GetYyyymmdd());
    return out;
}

// The database is declared after the directory and is therefore destroyed before it. Symbols must
// be added before a spread on them is requested, because the spread's legs are looked up at that
// moment.
class SpreadTest : public ::testing::Test {
protected:
    // ASSERT rather than EXPECT: without an initialized database the test body would only report
    // follow-on failures.
    void SetUp() override { ASSERT_EQ(db.Init(dir.Path()), 2); }
    VSymbolFutures* Add(SymbolTerms terms, const std::vector<Bar>& bars) {
        auto symbol = test::MakeSymbolWithBars(&db, db.GetRootPath(), terms, bars);
        EXPECT_TRUE(db.AddSymbol(symbol, false));
        // The plain pointer outlives the local shared handle, because the database holds the
        // symbol from AddSymbol on.
        return symbol.get();
    }
    VSymbolSpreads* Spread(int c1, int id1, const char* code1, int c2, int id2, const char* code2) {
        // The cast gives null if the database answers with another kind of symbol, so tests that
        // don't check it first rely on the key naming two known legs.
        return dynamic_cast<VSymbolSpreads*>(db.CreateSpreadSymbol(ContractKey(c1, id1, code1, c2, id2, code2)));
    }
    orva::test::TempDir dir;
    VSymbolDatabase db;
};

// The March leg has a bar on 4 January that the July leg lacks, so only 3 January pairs and one
// bar comes out. With counts 1:1 and one point value, close is 650.25 - 640.5 = 9.75.
TEST_F(SpreadTest, PointSpreadChartsThePriceDifference) {
    Add(test::Terms(1134, "@C", "Corn", "GRAINS", 50),
        {{"2012H", 20120103, 650.25f}, {"2012N", 20120103, 640.5f}, {"2012H", 20120104, 651.0f}});
    VSymbolSpreads* spread = Spread(1, 1134, "2012H", 1, 1134, "2012N");
    ASSERT_NE(spread, nullptr);
    EXPECT_TRUE(spread->HasSamePointValue());
    SpreadDataHandle bars = spread->BuildSpreadContracts(Months(2012, 3, 2012, 7));
    ASSERT_EQ(bars->GetRecords().size(), 1u);
    const VDataRecInterval& bar = bars->GetRecords()[0];
    EXPECT_EQ(bar.GetDate(), VDate::FromYmd(2012, 1, 3));
    EXPECT_FLOAT_EQ(bar.GetClose(), 9.75f);
    // High and low are the closes of the first and the second leg.
    EXPECT_FLOAT_EQ(bar.GetHigh(), 650.25f);
    EXPECT_FLOAT_EQ(bar.GetLow(), 640.5f);
    // The money difference sits in the open: 9.75 x 50 = 487.5.
    EXPECT_FLOAT_EQ(bar.GetOpen(), 9.75f * 50);
    EXPECT_EQ(bar.GetVolume(), 0.0f);
    EXPECT_EQ(bar.GetOpenInterest(), 0.0f);
    // The month takes the second leg's code as its name; both legs appear only in the spread code
    // and the descriptions.
    EXPECT_EQ(bars->GetName(), "2012N");
    EXPECT_EQ(bars->GetSymbol(), spread);
    EXPECT_EQ(bars->GetSpreadCode(), "=1C2012H:1C2012N");
    EXPECT_EQ(bars->GetDescription(2), "Corn Mar-12 / Corn Jul-12 (1:1)");
    EXPECT_EQ(bars->GetDescription(3), "Corn - March 2012 : C2012H / Corn - July 2012 : C2012N  (1:1)");
}

// Counts of 1 and 2 rule out the price form although both point values are 50. The close is then
// 35000 - 60000 = -25000 in money, and the open keeps the price difference 700 - 1200 = -500.
TEST_F(SpreadTest, EquitySpreadChartsTheMoneyDifference) {
    Add(test::Terms(1134, "@C", "Corn", "GRAINS", 50), {{"2012H", 20120103, 600.0f}});
    Add(test::Terms(1135, "@W", "Wheat", "GRAINS", 50), {{"2012H", 20120103, 700.0f}});
    VSymbolSpreads* spread = Spread(1, 1135, "2012H", 2, 1134, "2012H");
    EXPECT_FALSE(spread->HasSamePointValue());
    const VDataRecInterval bar = spread->BuildSpreadContracts(Months(2012, 3, 2012, 3))->GetRecords().at(0);
    EXPECT_FLOAT_EQ(bar.GetClose(), 700.0f * 50 - 2 * 600.0f * 50);
    EXPECT_FLOAT_EQ(bar.GetOpen(), 700.0f - 2 * 600.0f);
}

// Covers legs that fall out of step for several dates in a row, where pairing by position instead
// of by date would join bars of different days.
TEST_F(SpreadTest, WalkPairsEveryCommonDateFromTheLaterStart) {
    Add(test::Terms(1134, "@C", "Corn", "GRAINS", 50),
        {{"2012H", 20120102, 1}, {"2012H", 20120103, 2}, {"2012H", 20120110, 3}, {"2012H", 20120111, 4},
         {"2012H", 20120113, 5}, {"2012H", 20120117, 6}, {"2012H", 20120118, 7},
         {"2012N", 20120110, 1}, {"2012N", 20120112, 2}, {"2012N", 20120116, 3}, {"2012N", 20120117, 4},
         {"2012N", 20120118, 5}});
    // Traced after the 10th: 11 is before 12, so March moves to 13; 12 is before 13, so July moves
    // to 16; March then moves to 17 and July to 17, where they meet again.
    VSymbolSpreads* spread = Spread(1, 1134, "2012H", 1, 1134, "2012N");
    SpreadDataHandle bars = spread->BuildSpreadContracts(Months(2012, 3, 2012, 7));
    // From 10 January; 11, 12, 13 and 16 January are dates of one leg only, after
    // which the legs are out of step; the common dates 17 and 18 still pair.
    EXPECT_EQ(SpreadBarDates(bars->GetRecords()), (std::vector<int>{20120110, 20120117, 20120118}));
}

// Follows one month through its life: shared while a handle is held, emptied when the last one
// goes, refilled on the next request in the same object.
TEST_F(SpreadTest, BarsAreSharedWhileHeldAndRebuiltAfterRelease) {
    Add(test::Terms(1134, "@C", "Corn", "GRAINS", 50),
        {{"2012H", 20120103, 10}, {"2012N", 20120103, 8}, {"2012H", 20120104, 11}, {"2012N", 20120104, 8.5f}});
    VSymbolSpreads* spread = Spread(1, 1134, "2012H", 1, 1134, "2012N");
    SpreadDataHandle first = spread->BuildSpreadContracts(Months(2012, 3, 2012, 7));
    first->GetRecords()[0].SetClose(-1.0f);  // visible only if the second request shares the bars
    SpreadDataHandle second = spread->BuildSpreadContracts(Months(2012, 3, 2012, 7));
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(second->GetRecords()[0].GetClose(), -1.0f);
    // The plain pointer may still be read after both handles are gone, because the spread symbol's
    // map owns the month and the handles own only its bars.
    VContractMonthFuturesSpread* month = first.get();
    first.reset();
    second.reset();
    EXPECT_TRUE(month->GetRecords().empty());
    SpreadDataHandle again = spread->BuildSpreadContracts(Months(2012, 3, 2012, 7));
    // The same address shows that the month was found again, not made a second time.
    EXPECT_EQ(again.get(), month);
    EXPECT_EQ(SpreadBarDates(again->GetRecords()), (std::vector<int>{20120103, 20120104}));
    // 10 - 8 = 2. The -1 written earlier is gone, so the bars were computed anew from the legs.
    EXPECT_FLOAT_EQ(again->GetRecords()[0].GetClose(), 2.0f);
}

// Two different failures: a leg month the symbol does not have, and a leg month that exists but
// holds no bars.
TEST_F(SpreadTest, MissingOrEmptyLegs) {
    Add(test::Terms(1134, "@C", "Corn", "GRAINS", 50), {{"2012H", 20120103, 10}});
    VSymbolSpreads* spread = Spread(1, 1134, "2012H", 1, 1134, "2012N");
    // Corn has no July contract, so the lookup of the second leg fails before any check for empty
    // bars.
    EXPECT_EQ(ErrorOf([&] { spread->BuildSpreadContracts(Months(2012, 3, 2012, 7)); }), "Not found");
    // Wheat lists March 2012, but its only record there is a contract date record.
    auto wheat = std::make_shared<VSymbolFutures>(&db, test::Terms(1135, "@W", "Wheat", "GRAINS", 50));
    wheat->SetFolder(db.GetRootPath());
    wheat->AddFuturesContract("2012H", 1, 20120103, 1, 1, 1, 1, 1, -666);  // makes the month, never written
    wheat->AddFuturesContract("2012H", 2, 20120315, 0, 0, 0, 0, -666, -1);
    ASSERT_TRUE(wheat->WriteFuturesFile());
    // Unloading drops the bars in memory, so the month has to be read back from the file just
    // written, where it has none.
    wheat->UnloadFuturesData();
    ASSERT_TRUE(db.AddSymbol(wheat, false));
    auto* empty = dynamic_cast<VSymbolSpreads*>(db.CreateSpreadSymbol(ContractKey(1, 1134, "2012H", 1, 1135, "2012H")));
    // Both months are found this time, and the check on their records raises the error.
    EXPECT_EQ(ErrorOf([&] { empty->BuildSpreadContracts(Months(2012, 3, 2012, 3)); }), "Underlying contracts empty");
}

// Goes through the answers a spread gives in place of a futures symbol's: zeros for id, contract
// count and newest time, and names and units put together from the legs.
TEST_F(SpreadTest, SpreadSymbolAnswersTheInterface) {
    Add(test::Terms(1134, "@C", "Corn", "GRAINS", 50), {{"2012H", 20120103, 10}});
    VSymbolSpreads* spread = Spread(1, 1134, "2012H", 1, 1134, "2012N");
    EXPECT_EQ(spread->GetId(), 0);
    EXPECT_EQ(spread->GetContractCount(), 0);
    EXPECT_EQ(spread->GetNewestFuturesTime(), 0);
    EXPECT_EQ(spread->GetCode(), "=1@C:1@C");
    EXPECT_EQ(spread->GetName(), "Spread Buy 1 Corn Sell 1 Corn");
    EXPECT_EQ(spread->GetExchange(), "Spread");
    EXPECT_EQ(spread->GetUnits(), "Point Spread");
    EXPECT_EQ(spread->GetUnitAbbrev(), "Point Spread");
    EXPECT_EQ(spread->GetPointValue(), 50.0f);
    EXPECT_EQ(spread->GetTickSize(), 0.25f);
    // The fraction unit must be set before formatting and parsing, since both use it. With 0.25,
    // the text -3-1 is three units and one quarter, and the minus covers the whole: -(3 + 1 x
    // 0.25) = -3.25.
    spread->SetFractionUnit(0.25f);
    EXPECT_TRUE(spread->SetPriceStyle(2));
    EXPECT_EQ(spread->FormatPrice(-3.25), "-3-1");
    EXPECT_DOUBLE_EQ(spread->ParsePrice("-3-1"), -3.25);
    // A day has 86400 seconds numbered from 0, so the last accepted value is 86399.
    EXPECT_FALSE(spread->SetMarketOpenSeconds(86400));
}

// With hedging on, corn is held in cents and shown and typed in dollars; a
// spread of two such legs charts their price difference, in cents too, so it
// is shown and typed in dollars like its legs. An equity spread charts the
// money difference, already in dollars, and a spread of a grain against a
// market in its own units keeps its form.
TEST_F(SpreadTest, ASpreadOfCentsLegsReadsAndTypesDollars) {
    Add(test::Terms(1134, "@C", "Corn", "GRAINS", 50), {{"2012H", 20120103, 10}});
    Add(test::Terms(1135, "@W", "Wheat", "GRAINS", 50), {{"2012H", 20120103, 10}});
    // Crude gets the same point value of 50 on purpose: the mixed spread then charts a price
    // difference, and only its second leg keeps it out of cents mode.
    Add(test::Terms(500, "CL", "Crude", "ENERGY", 50), {{"2012H", 20120103, 10}});
    VSymbolSpreads* calendar = Spread(1, 1134, "2012H", 1, 1134, "2012N");
    // The counts 1:2 make this one a money spread, so it stays out of cents mode even though both
    // legs are grains.
    VSymbolSpreads* equity = Spread(1, 1135, "2012H", 2, 1134, "2012H");
    VSymbolSpreads* mixed = Spread(1, 1134, "2012H", 1, 500, "2012H");
    ASSERT_TRUE(calendar && equity && mixed);
    ASSERT_TRUE(mixed->HasSamePointValue());
    struct Case {
        const char* name;
        VSymbolSpreads* spread;
        bool hedging;
        bool centsMode;
        double value;
        const char* text;
    };
    // In cents mode the value is divided by 100 and shown with four decimals: -4.5 becomes -0.0450
    // and 12.25 becomes 0.1225. The same -4.5 reads -4.50 with hedging off.
    const Case cases[] = {
        {"calendar, hedging off: cents", calendar, false, false, -4.5, "-4.50"},
        {"calendar, hedging on: dollars", calendar, true, true, -4.5, "-0.0450"},
        {"calendar, hedging on: a wide spread", calendar, true, true, 12.25, "0.1225"},
        {"equity spread, hedging on: its dollars", equity, true, false, -225.0, "-225.00"},
        {"a grain against crude, hedging on", mixed, true, false, -4.5, "-4.50"},
    };
    for (const Case& c : cases) {
        // Set on the database after the spreads were created, which shows that the mode is asked
        // for at each call and not fixed at construction.
        db.SetHedgingEnabled(c.hedging);
        EXPECT_EQ(c.spread->IsCentsMode(), c.centsMode) << c.name;
        EXPECT_EQ(c.spread->FormatPrice(c.value), c.text) << c.name;
        EXPECT_DOUBLE_EQ(c.spread->ParsePrice(c.text), c.value) << c.name << ": the text shown reads back";
    }
}

// The slots a spread shares with a futures symbol answer alike on both: the
// market times and their bounds, the number setters that keep only positive
// finite values, the texts with "&" doubled and the display names.
TEST_F(SpreadTest, SpreadAnswersTheSharedSlotsAsAFuturesSymbol) {
    VSymbolFutures* corn = Add(test::Terms(1134, "@C", "Corn", "GRAINS", 50), {{"2012H", 20120103, 10}});
    VSymbolSpreads* spread = Spread(1, 1134, "2012H", 1, 1134, "2012N");
    ASSERT_NE(spread, nullptr);
    // Joins the returned total with the three parts, so one text checks both. 86399 must come with
    // 23:59:59.
    auto time = [](const VSymbol& s, bool open) {
        int h = 0, m = 0, sec = 0;
        const int all = open ? s.GetMarketOpen(h, m, sec) : s.GetMarketClose(h, m, sec);
        return std::to_string(all) + " " + std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(sec);
    };
    auto number = [](float v) { return std::to_string(v); };
    struct Case {
        const char* name;
        std::function<bool(VSymbol&)> act;  ///< what the setter answers (true for void setters)
        std::function<std::string(VSymbol&)> read;
        bool answer;
        std::string expected;
    };
    // The order matters: a refused or ignored value expects what the case before it stored. The
    // close of 13:15:30 is 46800 + 900 + 30 = 47730 and has to survive the two refusals after it.
    // The display names likewise use the name and code set one case earlier.
    const Case cases[] = {
        {"open at the last second of the day", [](VSymbol& s) { return s.SetMarketOpenSeconds(86399); },
         [&](VSymbol& s) { return time(s, true); }, true, "86399 23:59:59"},
        {"open at midnight refused", [](VSymbol& s) { return s.SetMarketOpenSeconds(86400); },
         [&](VSymbol& s) { return time(s, true); }, false, "86399 23:59:59"},
        {"close from hours, minutes, seconds", [](VSymbol& s) { return s.SetMarketClose(13, 15, 30); },
         [&](VSymbol& s) { return time(s, false); }, true, "47730 13:15:30"},
        {"close of hours that overflow refused", [](VSymbol& s) { return s.SetMarketClose(2147483647, 2147483647, 0); },
         [&](VSymbol& s) { return time(s, false); }, false, "47730 13:15:30"},
        {"close before midnight refused", [](VSymbol& s) { return s.SetMarketCloseSeconds(-1); },
         [&](VSymbol& s) { return time(s, false); }, false, "47730 13:15:30"},
        {"a tick of 0.5", [](VSymbol& s) { return s.SetTickSize(0.5f), true; },
         [&](VSymbol& s) { return number(s.GetTickSize()); }, true, number(0.5f)},
        {"a tick of 0 ignored", [](VSymbol& s) { return s.SetTickSize(0), true; },
         [&](VSymbol& s) { return number(s.GetTickSize()); }, true, number(0.5f)},
        {"an infinite tick ignored", [](VSymbol& s) { return s.SetTickSize(INFINITY), true; },
         [&](VSymbol& s) { return number(s.GetTickSize()); }, true, number(0.5f)},
        {"a tick that is not a number ignored", [](VSymbol& s) { return s.SetTickSize(NAN), true; },
         [&](VSymbol& s) { return number(s.GetTickSize()); }, true, number(0.5f)},
        {"an initial margin", [](VSymbol& s) { return s.SetInitialMargin(1500), true; },
         [&](VSymbol& s) { return number(s.GetInitialMargin()); }, true, number(1500)},
        {"a negative initial margin ignored", [](VSymbol& s) { return s.SetInitialMargin(-1), true; },
         [&](VSymbol& s) { return number(s.GetInitialMargin()); }, true, number(1500)},
        {"an infinite maintenance margin ignored",
         [](VSymbol& s) { return s.SetMaintenanceMargin(1200), s.SetMaintenanceMargin(INFINITY), true; },
         [&](VSymbol& s) { return number(s.GetMaintenanceMargin()); }, true, number(1200)},
        {"an infinite point value ignored",
         [](VSymbol& s) { return s.SetPointValue(25), s.SetPointValue(INFINITY), true; },
         [&](VSymbol& s) { return number(s.GetPointValue()); }, true, number(25)},
        {"family number 0 ignored", [](VSymbol& s) { return s.SetFamilyNumber(4), s.SetFamilyNumber(0), true; },
         [](VSymbol& s) { return std::to_string(s.GetFamilyNumber()); }, true, "4"},
        {"name and code with ampersands",
         [](VSymbol& s) { return s.SetName("S&P"), s.SetCode("E&S"), true; },
         [](VSymbol& s) { return s.GetName() + "|" + s.GetNameText() + "|" + s.GetCode() + "|" + s.GetCodeText(); },
         true, "S&P|S&&P|E&S|E&&S"},
        {"display names", [](VSymbol&) { return true; },
         [](VSymbol& s) { return s.GetDisplayName(0) + "|" + s.GetDisplayName(1) + "|" + s.GetDisplayName(2); },
         true, "E&&S - S&&P|S&&P|E&&S"},
        {"texts", [](VSymbol& s) { return s.SetUnits("Bushels"), s.SetTicUnits("1/4"), s.SetAltCode("C"), true; },
         [](VSymbol& s) { return s.GetUnits() + "|" + s.GetTicUnits() + "|" + s.GetAltCode(); }, true,
         "Bushels|1/4|C"},
        {"rounding to a tick of 1/16", [](VSymbol& s) { return s.SetTickSize(0.0625f), true; },
         [&](VSymbol& s) { return number(static_cast<float>(s.RoundToTick(10.3))); }, true, number(10.3125f)},
    };
    // The futures symbol and the spread run the same table one after the other, each with its own
    // state, so a difference between them shows as a failure under one prefix only.
    for (VSymbol* symbol : std::initializer_list<VSymbol*>{corn, spread}) {
        const std::string kind = symbol == corn ? "futures: " : "spread: ";
        for (const Case& c : cases) {
            // The setter must run before the value is read. In the last case 10.3 / 0.0625 is
            // 164.8, which rounds to 165 ticks, or 10.3125.
            EXPECT_EQ(c.act(*symbol), c.answer) << kind << c.name;
            EXPECT_EQ(c.read(*symbol), c.expected) << kind << c.name;
        }
    }
}

// Checks what a new spread takes from its legs. The two markets differ in margins, hours and tick,
// so each expected value shows which leg it came from or how both were joined.
TEST_F(SpreadTest, DatabaseCreatesOneSpreadSymbolPerLegs) {
    auto corn = test::Terms(1134, "ZC", "Corn & Co", "GRAINS", 50);
    corn.maintenanceMargin = 100;
    corn.initialMargin = 110;
    corn.marketOpen = 8 * 3600 + 30 * 60;
    corn.marketClose = 13 * 3600 + 15 * 60;
    auto soy = test::Terms(1139, "ZS", "Soybeans", "GRAINS", 50, 0.125f);
    soy.maintenanceMargin = 40;
    soy.initialMargin = 50;
    soy.marketOpen = 9 * 3600;
    soy.marketClose = 13 * 3600 + 30 * 60;
    Add(corn, {{"2013H", 20130103, 700}});
    Add(soy, {{"2013H", 20130103, 1400}});

    VSymbol* spread = db.CreateSpreadSymbol(ContractKey(1, 1134, "2013H", 2, 1139, "2013H"));
    // Other months of the same legs and counts return the same object: months are not part of a
    // spread symbol's identity.
    EXPECT_EQ(db.CreateSpreadSymbol(ContractKey(1, 1134, "2013K", 2, 1139, "2013N")), spread);
    EXPECT_EQ(spread->GetCode(), "=1ZC:2ZS");
    EXPECT_EQ(spread->GetName(), "Spread Buy 1 Corn && Co Sell 2 Soybeans");
    EXPECT_FLOAT_EQ(spread->GetMaintenanceMargin(), 60.0f);  // (100 x 1 + 40 x 2) / 3
    // Weighted by the leg counts like the maintenance margin: (110 x 1 + 50 x 2) / 3 = 70.
    EXPECT_FLOAT_EQ(spread->GetInitialMargin(), 70.0f);
    int h = 0, m = 0, s = 0;
    // The spread trades only while both legs do: the later opening, 9:00 over 8:30, and the
    // earlier close, 13:15 over 13:30.
    EXPECT_EQ(spread->GetMarketOpen(h, m, s), 9 * 3600);
    EXPECT_EQ(spread->GetMarketClose(h, m, s), 13 * 3600 + 15 * 60);
    EXPECT_EQ(spread->GetUnits(), "Equity Spread");
    EXPECT_EQ(spread->GetTicUnits(), "$ of contract value");
    EXPECT_EQ(spread->GetTickSize(), 0.01f);
    EXPECT_EQ(spread->GetPointValue(), 1.0f);

    // The record lists the legs in the opposite order to the request and still applies. Its 900
    // and 600 are halved to 450 and 300.
    db.GetSpreadMargins().Add(SpreadMargin(SpreadLegs{1139, 1, 1134, 1}, 900.0f, 600.0f));
    VSymbol* listed = db.CreateSpreadSymbol(ContractKey(1, 1134, "2013H", 1, 1139, "2013H"));
    EXPECT_FLOAT_EQ(listed->GetMaintenanceMargin(), 300.0f);  // the record's margin over both legs
    EXPECT_FLOAT_EQ(listed->GetInitialMargin(), 450.0f);
    EXPECT_EQ(listed->GetTickSize(), 0.125f);  // a point spread takes the finer tick

    SpreadLegContracts legs = db.GetSpreadLegContracts(ContractKey(1, 1134, "2013H", 2, 1139, "2013H"));
    EXPECT_EQ(legs.firstCount, 1);
    EXPECT_EQ(legs.secondCount, 2);
    ASSERT_TRUE(legs.firstContract && legs.secondContract);
    EXPECT_EQ(legs.secondContract->GetRecords().at(0).GetClose(), 1400.0f);
    // A month the second leg lacks leaves that handle empty and raises no error, and the first leg
    // is still delivered.
    SpreadLegContracts partial = db.GetSpreadLegContracts(ContractKey(1, 1134, "2013H", 2, 1139, "2013K"));
    EXPECT_TRUE(partial.firstContract);
    EXPECT_FALSE(partial.secondContract);

    struct Case {
        const char* name;
        ContractKey key;
        const char* error;
    };
    // The default key is refused with its own message; an unknown leg and a zero count share the
    // general one.
    const Case cases[] = {
        {"default key", ContractKey(), "empty symbol"},
        {"unknown leg", ContractKey(1, 1134, "2013H", 1, 4242, "2013H"), "Failed to create spread symbol"},
        {"count of 0", ContractKey(0, 1134, "2013H", 1, 1139, "2013H"), "Failed to create spread symbol"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { db.CreateSpreadSymbol(c.key); }), c.error) << c.name;
}

}  // namespace
}  // namespace orva::marketdata
