// The Charts tab's new charts: the month proposed among a commodity's
// contract months, the charts a commodity of the sample data offers, and
// opening them in a book.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <cstdio>

#include "document/COrvaDoc.h"
#include "document/FakeBookChart.h"
#include "marketdata/VDate.h"
#include "marketdata/VSymbolFutures.h"
#include "panel/NewChartChoice.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "testsupport/FakePrompter.h"

namespace orva::panel {
namespace {

using marketdata::VDate;

VDate Day(int yyyymmdd) { return VDate::FromYyyymmdd(yyyymmdd); }

// Drives the search with hand-made calendars, so it needs no database. The callback stands in for
// reading a month's bars and records which months were asked for, because leaving finished months
// unread is part of what the search promises.
TEST(NearestLiveMonth, ProposesTheFirstMonthStillTradingOnTheDayLookedAt) {
    // Three months of one year; each row gives a month's last trading day and
    // last bar as yyyymmdd (0: not known / no bar).
    struct Month {
        int year, month, lastTradingDay, lastBar;
    };
    struct Case {
        const char* name;
        std::vector<Month> months;
        int today;
        int expected;
        std::set<std::size_t> notRead;  ///< months the search must not read
    };
    const std::vector<Month> threeMonths{{2026, 3, 20260313, 20260313}, {2026, 5, 20260514, 20260514},
                                         {2026, 7, 20260714, 20260714}};
    // In the fourth row today is 10 January 2027, but the farthest month's bars end on 20 March
    // 2026, so that is the day looked at: the March contract ended on the 13th, May trades through
    // the 20th, and index 1 wins. Where no last trading day is known, March's last bar of the 5th
    // lies before 10 March, so May is proposed. Where nothing is live, March is over by 1 April
    // and May holds no bar, which leaves the farthest month.
    const Case cases[] = {
        {"the front month trades until its last day", threeMonths, 20260313, 0, {}},
        {"the day after the front month's last day proposes the next", threeMonths, 20260316, 1, {}},
        {"months delivered before today's month are over unread", threeMonths, 20260601, 2, {0, 1}},
        {"data that stops early: the month live on the last bar",
         {{2026, 3, 20260313, 20260313}, {2026, 5, 20260320, 20260320}, {2026, 7, 20260320, 20260320}},
         20270110, 1, {}},
        {"a month without a known last trading day is live through its last bar",
         {{2026, 3, 0, 20260305}, {2026, 5, 0, 20260320}}, 20260310, 1, {}},
        {"a month without bars is passed over",
         {{2026, 3, 20260313, 0}, {2026, 5, 20260514, 20260330}}, 20260301, 1, {}},
        {"nothing live: the farthest month", {{2026, 3, 20260313, 20260313}, {2026, 5, 20260514, 0}}, 20260401, 1,
         {}},
        {"no months", {}, 20260401, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MonthInCalendar> calendar;
        for (const Month& m : c.months) calendar.push_back({m.year, m.month});
        std::set<std::size_t> read;
        // The index passed in is a position in `calendar`, which is filled in the order of
        // c.months, so it fits both.
        const int found = NearestLiveMonth(calendar, Day(c.today), [&](std::size_t i) {
            read.insert(i);
            MonthDays days;
            // A 0 leaves the date default-constructed, which is how MonthDays says not known or no
            // bar.
            if (c.months[i].lastTradingDay != 0) days.lastTradingDay = Day(c.months[i].lastTradingDay);
            if (c.months[i].lastBar != 0) days.lastBar = Day(c.months[i].lastBar);
            return days;
        });
        EXPECT_EQ(found, c.expected) << "today " << c.today;
        for (std::size_t i : c.notRead) EXPECT_EQ(read.count(i), 0u) << "month " << i << " was read";
    }
}

// The sample data, as the tests build it, ends on 31 December 2025.
class NewChartOnSampleData : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to ask
    // TheSymbolDatabase() for symbols when the sample data could not be had.
    void SetUp() override { ASSERT_NE(sampledata::test::SharedSampleDatabase(), nullptr); }

    static marketdata::VSymbolFutures& Symbol(int id) {
        auto* symbol = dynamic_cast<marketdata::VSymbolFutures*>(marketdata::TheSymbolDatabase().GetSymbol(id));
        EXPECT_NE(symbol, nullptr) << id;
        return *symbol;
    }
    // Gives the first item of the kind, or null when there is none. The pointer leads into
    // `choices`, which must outlive it.
    static const ChartChoiceItem* Find(const ChartChoices& choices, ChartChoiceKind kind) {
        for (const ChartChoiceItem& item : choices.items)
            if (item.kind == kind) return &item;
        return nullptr;
    }

    static constexpr int kWheat = 1135;
    static constexpr int kEuroFx = 1141;
    platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
};

TEST_F(NewChartOnSampleData, EveryCommodityIsListedInTheChosenOrder) {
    marketdata::VSymbolDatabase& db = marketdata::TheSymbolDatabase();
    // Only some symbols chosen for use: the list still holds every one.
    const std::set<std::int32_t> active = db.GetActiveSet();
    // This writes to the set inside the database that other tests use too, so `active` keeps a
    // copy and the last line puts it back.
    db.GetActiveSet() = {kWheat};
    struct Case {
        const char* name;
        std::int32_t sort;
        std::vector<std::wstring> start;
    };
    const Case cases[] = {
        {"by name", 0, {L"Australian Dollar (Electronic)", L"Cattle, Feeder (Electronic)"}},
        {"by group, each under its heading",
         1, {L"----CURRENCIES----", L"Euro FX (Electronic)", L"Australian Dollar (Electronic)", L"----ENERGIES----"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CommodityComboItems takes no sort argument: the order reaches it through this stored
        // setting, which must be written before the list is built.
        settings::SetProgVal(settings::setting::CHARTS_SORT, &c.sort, sizeof c.sort);
        bool any = false;
        const std::vector<CommodityComboItem> items = CommodityComboItems(db, false, any);
        EXPECT_TRUE(any);
        int symbols = 0;
        // Group headings are items as well but carry no code; adding the bool counts 1 for a
        // symbol and 0 for a heading, so both orders must come to the same total.
        for (const CommodityComboItem& item : items) symbols += item.code.has_value();
        EXPECT_EQ(symbols, db.GetSymbolCount());
        ASSERT_GE(items.size(), c.start.size());
        for (std::size_t i = 0; i < c.start.size(); ++i) EXPECT_EQ(items[i].text, c.start[i]) << i;
    }
    db.GetActiveSet() = active;
}

TEST_F(NewChartOnSampleData, ACommodityOffersItsMonthsTheContinuationsAndASpread) {
    struct Case {
        const char* name;
        int today;
        std::wstring proposed;
        std::string spread;
    };
    // On 5 December the December 2025 contract is proposed and its spread runs to March 2026. By
    // 15 June 2026 the sample data has ended, so 31 December 2025 is the day looked at; the
    // December contract is over by then, and proposal and spread both move on by one contract, to
    // 2026H against 2026K.
    const Case cases[] = {
        {"December still trades on 5 December", 20251205, L"2025Z - Dec.", "=1@W2025Z:1@W2026H"},
        {"a later day than the data's: the month live on its last bar", 20260615, L"2026H - Mar.",
         "=1@W2026H:1@W2026K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartChoices choices = ChartChoicesFor(Symbol(kWheat), Day(c.today));
        ASSERT_GE(choices.proposed, 0);
        const ChartChoiceItem& proposed = choices.items[static_cast<std::size_t>(choices.proposed)];
        EXPECT_EQ(proposed.kind, ChartChoiceKind::Month);
        EXPECT_EQ(proposed.text, c.proposed);
        const ChartChoiceItem* spread = Find(choices, ChartChoiceKind::Spread);
        ASSERT_NE(spread, nullptr);
        EXPECT_EQ(spread->code, c.spread);
        // The months come first, oldest first, then the three continuations.
        EXPECT_EQ(choices.items.front().code, sampledata::test::NthContract(kWheat, 0));
        const std::map<ChartChoiceKind, std::string> longTerm{{ChartChoiceKind::LongTermDaily, "$LD"},
                                                              {ChartChoiceKind::LongTermWeekly, "$LW"},
                                                              {ChartChoiceKind::LongTermMonthly, "$LM"}};
        for (const auto& [kind, code] : longTerm) {
            const ChartChoiceItem* item = Find(choices, kind);
            ASSERT_NE(item, nullptr) << code;
            EXPECT_EQ(item->code, code);
        }
    }
}

// The cases share one book and run in order, each relying on the charts opened before it. After
// the first three the book holds the wheat month 2026H and the euro weekly chart, so the spread
// 2026H against 2026K adds two charts, its own and the 2026K leg. Reordering the rows changes the
// expected counts.
TEST_F(NewChartOnSampleData, AChosenChartOpensInTheBookAsTheCurrentChart) {
    document::COrvaDoc book;
    const ChartChoices wheat = ChartChoicesFor(Symbol(kWheat), Day(20260615));
    const ChartChoices euro = ChartChoicesFor(Symbol(kEuroFx), Day(20260615));
    struct Case {
        const char* name;
        int symbol;
        ChartChoiceItem item;
        OpenedChart expected;
        int chartsAdded;
        int chartType;
    };
    const Case cases[] = {
        {"a contract month", kWheat, wheat.items[static_cast<std::size_t>(wheat.proposed)], OpenedChart::Opened, 1,
         1},
        {"a long-term weekly continuation", kEuroFx, *Find(euro, ChartChoiceKind::LongTermWeekly),
         OpenedChart::Opened, 1, 3},
        {"the month again: brought forward, not added", kWheat,
         wheat.items[static_cast<std::size_t>(wheat.proposed)], OpenedChart::Opened, 0, 1},
        {"a spread, with the leg the book lacks", kWheat, *Find(wheat, ChartChoiceKind::Spread),
         OpenedChart::Opened, 2, 5},
        {"a month the data folder lacks", kWheat, {ChartChoiceKind::Month, L"1999H - Mar.", "1999H"},
         OpenedChart::NoData, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for every case, so that the last check shows that this very opening marked the
        // book, even when it only brought a chart forward.
        book.SetModifiedFlag(false);
        const int before = book.GetChartCount();
        EXPECT_EQ(OpenChosenChart(book, c.symbol, c.item), c.expected);
        EXPECT_EQ(book.GetChartCount() - before, c.chartsAdded);
        if (c.expected != OpenedChart::Opened) continue;
        ASSERT_NE(book.GetCurrentChart(), nullptr);
        EXPECT_EQ(book.GetCurrentChart()->GetChartType(), c.chartType);
        EXPECT_TRUE(book.IsModified());
    }
}

TEST_F(NewChartOnSampleData, AChoiceThatDoesNotFitInTheBookAddsNothing) {
    document::test::FakeChartFactory factory;
    document::COrvaDoc book(factory);
    // Codes that each sort first, so that filling the book stays quick.
    for (int i = document::kMaxBookCharts - 3; i >= 0; --i) {
        // Holds C, four digits and the closing zero, six bytes; padding to four digits keeps text
        // order and number order the same.
        char code[8];
        std::snprintf(code, sizeof code, "C%04d", i);
        ASSERT_TRUE(book.AddChart({1, code}));
    }
    const ChartChoices wheat = ChartChoicesFor(Symbol(kWheat), Day(20260615));
    const ChartChoiceItem* spread = Find(wheat, ChartChoiceKind::Spread);
    ASSERT_NE(spread, nullptr);
    // Room for two charts: the spread needs three (its chart and two legs).
    EXPECT_EQ(OpenChosenChart(book, kWheat, *spread), OpenedChart::BookFull);
    EXPECT_EQ(book.GetChartCount(), document::kMaxBookCharts - 2);
    // The refused spread left no leg behind, so two places are still free and a single month,
    // which needs one, fits.
    EXPECT_EQ(OpenChosenChart(book, kWheat, wheat.items[static_cast<std::size_t>(wheat.proposed)]),
              OpenedChart::Opened);
    EXPECT_EQ(book.GetChartCount(), document::kMaxBookCharts - 1);
}

}  // namespace
}  // namespace orva::panel
