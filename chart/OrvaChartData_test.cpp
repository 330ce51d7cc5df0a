/*
 * Checks how charts are bound to contract bars and how the Quartz Nine lines behave, using symbols
 * written to a temporary folder and loaded into the process-wide database. Most tests write three
 * overlapping contract months, load a chart by key and compare its fields or indicator values with
 * numbers known from the bar generator or read from another chart. The append test edits the
 * records of a month the chart already holds, so it must restore them between rounds. Settings
 * have to be stored before a chart is loaded, because loading is when they are read.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/ChartTestFixtures.h"
#include "chart/OrvaChart.h"
#include "marketdata/FuturesSymbolForTests.h"
#include "marketdata/VDataSetOptions.h"
#include "marketdata/VSymbolDatabase.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "testsupport/TempDir.h"

namespace orva::chart {
namespace {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;

// Weekday bars of one contract month from a first date.
std::vector<orva::marketdata::test::Bar> MonthBars(const std::string& code, VDate first, int count, float base) {
    std::vector<orva::marketdata::test::Bar> bars;
    VDate d = first;
    // The inner loop steps over the two weekend values, 0 and 1. From Monday 6 January 2014, bar
    // 20 therefore falls on 3 February and bar 40 on 3 March.
    for (int i = 0; i < count; ++i) {
        while (d.GetDayOfWeek() < 2) d += 1;
        // The price climbs by 0.5 a bar with a four-bar ripple on top. From a base of 400 it runs
        // 400, 401.5, 403, 404.5, then falls back to 402, so neighbouring bars always differ.
        bars.push_back({code, d.GetYyyymmdd(), base + i * 0.5f + (i % 4), 100.0f + i});
        d += 1;
    }
    return bars;
}

// Symbols written with the project's own writers into a private folder and
// registered in the process-wide symbol database (each test its own ids).
class ChartDataTest : public ::testing::Test {
protected:
    // The inner call passes an empty function and the outer one passes on whatever that call
    // returned.
    static void SetUpTestSuite() {
        // The holder of the default option pricing must be built before the
        // process-wide database, which resets it when it is destroyed at exit.
        orva::marketdata::VDataSetOptions::SetDefaultPricingFunction(
            orva::marketdata::VDataSetOptions::SetDefaultPricingFunction({}));
    }
    // The ASSERT macros need a function returning void, and a failure in one ends this helper but
    // not the test that called it.
    void WriteSymbol(int id, const std::string& code, const std::vector<orva::marketdata::test::Bar>& bars) {
        // The 50 comes back as the leg's point value in the spread test.
        auto terms = orva::marketdata::test::Terms(id, code, code + " test", "GRAINS", 50);
        orva::marketdata::test::MakeSymbolWithBars(nullptr, dir_.Path().string(), terms, bars);
        // The symbol is read back from the files just written, so the charts work on loaded data
        // and not on the vector passed in.
        auto symbol = std::make_shared<orva::marketdata::VSymbolFutures>(&orva::marketdata::TheSymbolDatabase(),
                                                                         dir_.Path().string(), id);
        ASSERT_TRUE(symbol->LoadSymbolFile());
        ASSERT_TRUE(orva::marketdata::TheSymbolDatabase().AddSymbol(symbol, false));
    }

    // Three contract months: H trades from January, K from February, N from March.
    void WriteThreeMonths(int id, const std::string& code) {
        // The lengths make the months overlap: H's 50 bars end on 14 March, after K has started at
        // H's bar 20 and N at its bar 40.
        auto bars = MonthBars("2014H", VDate::FromYmd(2014, 1, 6), 50, 400);
        auto k = MonthBars("2014K", VDate::FromYmd(2014, 2, 3), 60, 410);
        auto n = MonthBars("2014N", VDate::FromYmd(2014, 3, 3), 70, 420);
        bars.insert(bars.end(), k.begin(), k.end());
        bars.insert(bars.end(), n.begin(), n.end());
        WriteSymbol(id, code, bars);
    }

    void SetInt(int id, std::int32_t value) { orva::settings::SetProgVal(id, &value, sizeof value); }

    // GoogleTest builds a new fixture object for each test, so settings and files do not carry
    // over, unlike symbols in the process-wide database.
    orva::platform::ScopedMemoryRegistry registry_;
    orva::test::TempDir dir_;
};

TEST_F(ChartDataTest, ChartOfEveryTypeFromItsKey) {
    WriteThreeMonths(910001, "ZCT");
    WriteThreeMonths(910002, "ZWT");
    struct Case {
        const char* name;
        ContractKey key;
        bool loads;
        int type;
    };
    // The failing rows leave LoadContractData at different points: "RT" has no data branch, 2015Z
    // has no bars, 919999 and "XLD" raise errors that are caught, and leg count 0 returns early.
    // The type is expected in all of them because it is set before the lookup.
    const Case cases[] = {
        {"contract", ContractKey(910001, "2014K"), true, chart_type::kContractDaily},
        {"long-term daily", ContractKey(910001, "$LD"), true, chart_type::kLongTermDaily},
        {"long-term weekly", ContractKey(910001, "$LW"), true, chart_type::kLongTermWeekly},
        {"long-term monthly", ContractKey(910001, "$LM"), true, chart_type::kLongTermMonthly},
        {"spread", ContractKey(1, 910001, "2014K", 1, 910002, "2014N"), true, chart_type::kSpread},
        {"real time", ContractKey(910001, "2014KRT"), false, chart_type::kRealTime},
        {"unknown contract", ContractKey(910001, "2015Z"), false, chart_type::kContractDaily},
        {"unknown symbol", ContractKey(919999, "2014K"), false, chart_type::kContractDaily},
        {"long-term text without $", ContractKey(910001, "XLD"), false, chart_type::kLongTermDaily},
        {"spread leg count 0", ContractKey(0, 910001, "2014K", 1, 910002, "2014N"), false, chart_type::kSpread},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new chart for each case keeps long-term fields and settings of one load out of the
        // next.
        OrvaChart chart;
        EXPECT_EQ(chart.LoadContractData(c.key), c.loads);
        EXPECT_EQ(chart.GetChartType(), c.type);
        if (c.loads) {
            EXPECT_GT(chart.GetBarCount(), 0);
            EXPECT_EQ(chart.signalFlags.size(), static_cast<std::size_t>(chart.GetBarCount()));
            // The flag comes from the argument LoadContractData passes to the engine's Bind.
            EXPECT_EQ(chart.engine.GetState().closeOnly, c.type == chart_type::kSpread);
            // Every indicator can be read on every kind of chart.
            for (int id = 0; id <= 131; ++id) chart.GetIndicatorValue(id, chart.GetBarCount() - 1);
            // A number outside the table has no value and reads nothing.
            for (int id : {-1, INT_MIN, 132, INT_MAX})
                EXPECT_EQ(chart.GetIndicatorValue(id, chart.GetBarCount() - 1), -1.0f) << "id " << id;
        }
    }
}

TEST_F(ChartDataTest, SpreadChartsKnowTheirLegsAndTickStyle) {
    WriteThreeMonths(910011, "ZCS");
    WriteThreeMonths(910012, "ZWS");
    // The two styles cover both outcomes: 0 is replaced by 2, while 7 is kept.
    for (int tick : {0, 7}) {
        OrvaChart chart;
        chart.settings.TICK_STYLE = tick;
        // Leg counts of 2 and 1 differ, so a mix-up of the legs would show in firstLegCount.
        ASSERT_TRUE(chart.LoadContractData(ContractKey(2, 910011, "2014K", 1, 910012, "2014N")));
        EXPECT_EQ(chart.settings.TICK_STYLE, tick == 7 ? 7 : 2);
        EXPECT_EQ(chart.firstLegCount, 2);
        EXPECT_EQ(chart.secondLegKey, ContractKey(910012, "2014N"));
        EXPECT_FLOAT_EQ(chart.firstLegPointValue, 50);
        EXPECT_TRUE(chart.IsSpread());
    }
}

TEST_F(ChartDataTest, CurrentBarAfterLoadingFollowsPlayEnd) {
    WriteThreeMonths(910021, "ZCP");
    struct Case {
        std::int32_t playEnd;
        bool last;
    };
    // H has 50 bars, so the current bar should be 0 for a play end of 0 and 49 for 2. A stored -1
    // is read as 2 and gives 49 as well.
    for (const Case& c : {Case{0, false}, Case{2, true}, Case{-1, true}}) {
        SetInt(170, c.playEnd);
        OrvaChart chart;
        ASSERT_TRUE(chart.LoadContractData(ContractKey(910021, "2014H")));
        EXPECT_EQ(chart.CURRENT_DATE, c.last ? chart.GetBarCount() - 1 : 0) << c.playEnd;
    }
}

TEST_F(ChartDataTest, LongTermParametersComeFromTheDefaultsAndAreBounded) {
    WriteThreeMonths(910031, "ZCL");
    // All three values lie outside the accepted range, so the expected 1, 0 and 0 can come only
    // from the bounds applied after the settings are read.
    SetInt(60, 0);   // WEEKLY_LENGTH
    SetInt(59, 5);   // WEEKLY_FROM
    SetInt(61, -4);  // WEEKLY_SKIP
    OrvaChart chart;
    ASSERT_TRUE(chart.LoadContractData(ContractKey(910031, "$LW")));
    EXPECT_EQ(chart.longTermLength, 1);
    EXPECT_EQ(chart.longTermFrom, 0);
    EXPECT_EQ(chart.longTermSkip, 0);
}

TEST_F(ChartDataTest, ReloadKeepsTheCurrentBarWithinTheBars) {
    WriteThreeMonths(910041, "ZCR");
    // With play end 0 the load starts at bar 0, so the 12 found after the reload is neither the
    // first bar nor the last, 69, that a plain load would choose.
    SetInt(170, 0);
    OrvaChart chart;
    ASSERT_TRUE(chart.LoadContractData(ContractKey(910041, "2014N")));
    const int count = chart.GetBarCount();
    chart.CURRENT_DATE = 12;
    // Releasing drops the bars but not the contract key, from which ReloadData finds them again.
    chart.ReleaseData();
    EXPECT_EQ(chart.GetBarCount(), 0);
    chart.ReloadData();
    EXPECT_EQ(chart.GetBarCount(), count);
    EXPECT_EQ(chart.CURRENT_DATE, 12);
    // N has 70 bars, so this sets 110, and the reload is expected to bring it down to 69.
    chart.CURRENT_DATE = count + 40;  // more than a reload brings back
    chart.ReloadData();
    EXPECT_EQ(chart.CURRENT_DATE, count - 1);
}

TEST_F(ChartDataTest, SymbolsOutsideTheSelectedSetLoadNoOptions) {
    WriteThreeMonths(910051, "ZCO");
    OrvaChart chart;
    // The symbol is in the database but the test never selects it, and LoadContractData asks for
    // that before it loads options.
    ASSERT_TRUE(chart.LoadContractData(ContractKey(910051, "2014H")));
    EXPECT_EQ(chart.optionsMonth, nullptr);
    // Starting from false makes the later check show that the calls set the flag themselves.
    bool estimated = false;
    EXPECT_FLOAT_EQ(chart.GetOptionPremium(0, 400, 'C', estimated), -1.0f);
    EXPECT_FLOAT_EQ(chart.GetOptionDelta(400, true, estimated), 0.0f);
    EXPECT_TRUE(estimated);
    // Without options, preparing the OSV is expected to switch its display setting off.
    chart.PrepareOSV();
    EXPECT_EQ(chart.settings.SHOW_OSV, 0);
}

TEST_F(ChartDataTest, QuartzNineFollowsTheNextContractMonths) {
    WriteThreeMonths(910061, "ZCQ");
    OrvaChart h;
    ASSERT_TRUE(h.LoadContractData(ContractKey(910061, "2014H")));
    OrvaChart k;
    ASSERT_TRUE(k.LoadContractData(ContractKey(910061, "2014K")));
    OrvaChart n;
    ASSERT_TRUE(n.LoadContractData(ContractKey(910061, "2014N")));
    // The bars cover each stage: 0, 10 and 19 lie before K starts, 20 is K's first date, 35 has K
    // but not yet N, and 49 has all three, as N's bar 9.
    for (int bar : {0, 10, 19, 20, 35, 49}) {
        SCOPED_TRACE(bar);
        EXPECT_FLOAT_EQ(h.GetIndicatorValue(35, bar), h.GetClose(bar));
        // K starts on 3 February (bar 20 of H): 0 before it, then its close of the same date.
        const int kBar = k.FindBarByDate(h.GetBarDate(bar));
        EXPECT_FLOAT_EQ(h.GetIndicatorValue(118, bar), kBar < 0 ? 0.0f : k.GetClose(kBar));
        const int nBar = n.FindBarByDate(h.GetBarDate(bar));
        EXPECT_FLOAT_EQ(h.GetIndicatorValue(119, bar), nBar < 0 ? 0.0f : n.GetClose(nBar));
        // Id 120 is the third following month, and H has only two.
        EXPECT_FLOAT_EQ(h.GetIndicatorValue(120, bar), 0.0f);
    }
    // The last month has no following months.
    EXPECT_FLOAT_EQ(n.GetIndicatorValue(118, 5), 0.0f);
    EXPECT_FLOAT_EQ(n.GetIndicatorValue(35, 5), n.GetClose(5));
}

// Bars appended to the chart's month one at a time (the last one first with
// another close, then corrected) continue the Quartz Nine lines from the last
// stored bar and give the values of one computation over all bars.
TEST_F(ChartDataTest, QuartzNineAppendedBarsGiveTheFullComputation) {
    WriteThreeMonths(910062, "ZCR");
    const ContractKey key(910062, "2014H");
    // Id 35 is the chart's own close and 118 to 123 are the six following months.
    const std::vector<int> ids = {35, 118, 119, 120, 121, 122, 123};
    auto* symbol = dynamic_cast<orva::marketdata::VSymbolFutures*>(
        orva::marketdata::TheSymbolDatabase().GetSymbol(key.GetSymbolId()));
    ASSERT_NE(symbol, nullptr);
    // The next month has no records for a few days of the chart, which then
    // carry its close from before.
    orva::marketdata::FuturesDataHandle next = symbol->FindContract("2014K");
    ASSERT_TRUE(next);
    auto& nextRecords = next->GetRecords();
    // K's records 10 to 12 fall on H's bars 30 to 32, which should therefore repeat K's close from
    // bar 29, 415.5. The gap is made before the full chart is read, so both ways of computing meet
    // it.
    nextRecords.erase(nextRecords.begin() + 10, nextRecords.begin() + 13);
    OrvaChart full;
    ASSERT_TRUE(full.LoadContractData(key));
    const int count = full.GetBarCount();
    ASSERT_EQ(count, 50);
    // The expected values are stored bar by bar and, within a bar, id by id; the comparison below
    // walks in the same order.
    std::vector<float> want;
    for (int bar = 0; bar < count; ++bar)
        for (int id : ids) want.push_back(full.GetIndicatorValue(id, bar));

    orva::marketdata::FuturesDataHandle month = symbol->FindContract("2014H");
    ASSERT_TRUE(month);
    // This is a reference to the records the charts are bound to, so changing it changes what a
    // loaded chart sees.
    std::vector<orva::marketdata::VDataRecInterval>& records = month->GetRecords();
    const std::vector<orva::marketdata::VDataRecInterval> all = records;
    // The starting lengths surround the difficult places: a single bar, the bars around K's start
    // at 20, and 31 and 32, which end inside K's gap.
    for (int first : {1, 15, 19, 20, 21, 31, 32}) {
        SCOPED_TRACE(first);
        OrvaChart grown;
        ASSERT_TRUE(grown.LoadContractData(key));
        // The month is shortened after the chart is bound, and the chart is then invalidated so
        // that nothing from the 50 bars remains.
        records.assign(all.begin(), all.begin() + first);
        grown.InvalidateIndicator(133);
        ASSERT_EQ(grown.GetBarCount(), first);
        // This first read stores the series and the saved scans. Without it, the first append
        // would have nothing to continue from and would compute from bar 0.
        for (int id : ids) grown.GetIndicatorValue(id, first - 1);
        for (int n = first + 1; n <= count; ++n) {
            orva::marketdata::VDataRecInterval provisional = all[static_cast<std::size_t>(n - 1)];
            // The wrong close gets into the stored series, and later values are right only if the
            // last stored bar is computed again.
            provisional.SetClose(provisional.GetClose() + 7.0f);
            records.push_back(provisional);
            grown.BarsAppended();
            for (int id : ids) grown.GetIndicatorValue(id, n - 1);
            records.back() = all[static_cast<std::size_t>(n - 1)];
            // The number of bars is unchanged here, but the call still marks the studies stale,
            // which makes the corrected close count.
            grown.BarsAppended();
            for (int id : ids) grown.GetIndicatorValue(id, n - 1);
        }
        std::size_t k = 0;
        for (int bar = 0; bar < count; ++bar)
            for (int id : ids) {
                // The comparison is exact, without a float tolerance, as both ways should perform
                // the same steps.
                EXPECT_EQ(grown.GetIndicatorValue(id, bar), want[k]) << "id " << id << " bar " << bar;
                ++k;
            }
        // The next round loads its chart from this same month, so all the bars are put back.
        records = all;
    }
}

// A chart whose symbol the database does not hold has no Quartz Nine lines:
// every bar answers -1, before and after bars are appended, and the study
// counts as computed until the next change.
TEST_F(ChartDataTest, QuartzNineOfASymbolOutsideTheDatabaseHasNoLines) {
    test::MonthFixture month;
    month.AddWeekdayBars(30);
    const std::vector<orva::marketdata::VDataRecInterval> all = month.Records();
    month.Records().resize(25);
    OrvaChart chart;
    month.BindTo(chart);
    // The test means nothing if the fixture's symbol happens to be registered, so this is checked
    // first.
    ASSERT_FALSE(orva::marketdata::TheSymbolDatabase().HasSymbol(chart.GetContractKey().GetSymbolId()));
    // The first round, with 25 bars, appends nothing, so the answers are checked before the month
    // grows as well as after.
    for (int n = 25; n <= 30; ++n) {
        month.Records().assign(all.begin(), all.begin() + n);
        chart.BarsAppended();
        for (int id : {35, 118, 123})
            for (int bar : {0, n / 2, n - 1}) EXPECT_EQ(chart.GetIndicatorValue(id, bar), -1.0f) << "id " << id << " bar " << bar << " of " << n;
        // An empty result still sets the flags, so reads do not repeat the search.
        EXPECT_TRUE(chart.IsIndicatorComputed(35));
        EXPECT_TRUE(chart.IsIndicatorComputed(121));
    }
}

}  // namespace
}  // namespace orva::chart
