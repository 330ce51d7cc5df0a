/*
 * Exercises a chart on small contract months made up in memory. A fixture collects records and
 * binds them to a chart; the tests then ask the chart for bars, texts, dates or study switches and
 * compare the answers with values worked out from those records. Several tests alter the records
 * or settings after binding and expect the next answer to follow. Records, logs and lists of
 * deleted tools are declared ahead of the charts that use them, so that they outlive them.
 */
#include "chart/OrvaChart.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <locale>
#include <map>
#include <string>
#include <vector>

#include "chart/ChartTestFixtures.h"
#include "indicators/IndicatorIds.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "testsupport/NullTool.h"
#include "tools/Tool.h"

namespace orva::chart {
namespace {

using orva::marketdata::VDate;
using test::MonthFixture;

// GoogleTest builds a new fixture object for every test, so the registry member is created before
// the test body runs and goes away after the charts declared in the body.
class ChartTest : public ::testing::Test {
protected:
    orva::platform::ScopedMemoryRegistry registry_;
};

// ---- Identity ------------------------------------------------------------------

TEST_F(ChartTest, InstanceIdsCountUpAndFollowAStoredId) {
    OrvaChart a;
    OrvaChart b;
    // The ids are compared with each other because charts built earlier in the same process may
    // already have used up numbers.
    EXPECT_EQ(b.GetInstanceId(), a.GetInstanceId() + 1);
    EXPECT_EQ(NextChartInstanceId(7), 7);  // a chart read with a stored id 7
    // Has to be built directly after the call above: its 8 is the stored 7 plus one, and another
    // chart created in between would take that number.
    OrvaChart c;
    EXPECT_EQ(c.GetInstanceId(), 8);
}

TEST_F(ChartTest, NewChartStartsWithoutDataAndWithItsInitialView) {
    OrvaChart chart;
    EXPECT_FALSE(chart.HasData());
    EXPECT_EQ(chart.GetChartType(), chart_type::kContractDaily);
    EXPECT_EQ(chart.tradeMarkBar, -1);
    EXPECT_EQ(chart.optionKind, 'E');
    // A strike that is not above 0 is what later lets InitOptionStrike choose one near the close.
    EXPECT_FLOAT_EQ(chart.optionStrike, -1.0f);
    EXPECT_EQ(chart.longTermFrom, -1);
    EXPECT_TRUE(chart.isValid);
    EXPECT_EQ(chart.settings.SHOW_FORCE, 0);
    // Only the volume panel is shown by the factory defaults.
    EXPECT_EQ(chart.CURRENT_INDICATOR, 29);
}

// Key and type are set to contradict each other on purpose: first a key of two contracts with a
// daily type, then a single contract with the spread type. Code that asks for TYPE == kSpread,
// such as ApplyChartTypeLimits, can therefore answer differently from IsSpread.
TEST_F(ChartTest, IsSpreadFollowsTheKeyAlone) {
    OrvaChart chart;
    chart.contractKey = orva::marketdata::ContractKey(1, 4242, "2014Z", 1, 4243, "2015H");
    chart.TYPE = chart_type::kContractDaily;
    EXPECT_TRUE(chart.IsSpread());
    chart.contractKey = orva::marketdata::ContractKey(4242, "2014Z");
    chart.TYPE = chart_type::kSpread;
    EXPECT_FALSE(chart.IsSpread());
}

// ---- Tools --------------------------------------------------------------------

class CountingTool : public orva::test::NullTool {
public:
    // A tool that adds its name to the given list when it is destroyed, which shows both the
    // moment and the order of deletion. The list is held by reference and must outlive the tool,
    // so the tests declare it before the chart.
    CountingTool(std::string name, std::vector<std::string>& deleted) : name_(std::move(name)), deleted_(deleted) {}
    ~CountingTool() override { deleted_.push_back(name_); }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::vector<std::string>& deleted_;
};

// Joins the tool names in list order, head first. The cast is unchecked, so the chart may hold
// nothing but CountingTool objects.
std::string Order(const OrvaChart& chart) {
    std::string order;
    for (const auto& t : chart.GetTools()) order += static_cast<const CountingTool&>(*t).Name();
    return order;
}

TEST_F(ChartTest, ToolListOperations) {
    struct Case {
        const char* name;
        std::vector<int> marked;  // tools (1-based, in order added) marked for deletion
        int sendToBack;           // tool sent to the back (0 none)
        const char* order;        // list order afterwards, head first
        int removed;
    };
    // Adding 1, 2 and 3 puts each at the head, which gives "321". Sending 3 to the back then gives
    // "213", while sending 1, already the tail, changes nothing.
    const Case cases[] = {
        {"new tools go to the head", {}, 0, "321", 0},
        {"send the head to the back", {}, 3, "213", 0},
        {"send the tail to the back", {}, 1, "321", 0},
        {"remove the first two", {3, 2}, 0, "1", 2},
        {"remove every tool", {1, 2, 3}, 0, "", 3},
        {"remove the middle one", {2}, 0, "31", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> deleted;
        {
            // The chart lives in a block of its own so that its destructor runs before the names
            // of the remaining tools are checked.
            OrvaChart chart;
            std::vector<CountingTool*> tools;
            // The chart owns the tools; these plain pointers are only for marking and moving them
            // and must not be used after the removal below.
            for (int i = 1; i <= 3; ++i) tools.push_back(static_cast<CountingTool*>(
                                             chart.AddTool(std::make_unique<CountingTool>(std::to_string(i), deleted))));
            for (int m : c.marked) tools[m - 1]->MarkForDeletion();
            if (c.sendToBack) chart.SendToolToBack(tools[c.sendToBack - 1]);
            EXPECT_EQ(chart.RemoveMarkedTools(), c.removed);
            EXPECT_EQ(Order(chart), c.order);
            // The chart is still alive here, so this proves that removal destroys the marked tools
            // at once instead of leaving them to the chart's destructor.
            EXPECT_EQ(deleted.size(), static_cast<std::size_t>(c.removed));
            // Forgets the tools removed so far, so that the list ends up holding only what the
            // chart's destructor deletes.
            deleted.clear();
        }
        // The chart deletes what is left, head first.
        std::string left;
        for (const auto& d : deleted) left += d;
        EXPECT_EQ(left, c.order);
    }
}

TEST_F(ChartTest, DeselectAllToolsAndOneToolToBack) {
    std::vector<std::string> deleted;
    OrvaChart chart;
    chart.DeselectAllTools();  // no tools: nothing happens
    tools::Tool* t = chart.AddTool(std::make_unique<CountingTool>("1", deleted));
    t->SetSelected(true);
    // With one tool, head and tail are the same element, and moving it to the back must neither
    // lose nor repeat it.
    chart.SendToolToBack(t);
    EXPECT_EQ(Order(chart), "1");
    chart.DeselectAllTools();
    EXPECT_FALSE(t->IsSelected());
}

// ---- Bars ---------------------------------------------------------------------

TEST_F(ChartTest, ProjectedDatesPastTheLastBar) {
    struct Case {
        const char* name;
        int type;
        VDate last;  // date of the last of three bars
        int past;    // index minus bar count
        VDate expected;
    };
    const VDate friday = VDate::FromYmd(2014, 3, 14);
    // Index 3 is the first one past the three bars, so 0 in the fourth column means the next bar.
    // After Friday 14 March daily bars run 17, 18, 19, 20 and 21 March and skip the weekend to the
    // 24th. Weekly bars add seven days each, and monthly ones fall on the first of the following
    // months.
    const Case cases[] = {
        {"daily, next bar after a Friday", chart_type::kContractDaily, friday, 0, VDate::FromYmd(2014, 3, 17)},
        {"daily, Thursday", chart_type::kContractDaily, friday, 3, VDate::FromYmd(2014, 3, 20)},
        {"daily, Friday", chart_type::kContractDaily, friday, 4, VDate::FromYmd(2014, 3, 21)},
        {"daily, Monday after", chart_type::kContractDaily, friday, 5, VDate::FromYmd(2014, 3, 24)},
        {"daily from a Monday, five on", chart_type::kContractDaily, VDate::FromYmd(2014, 3, 10), 4,
         VDate::FromYmd(2014, 3, 17)},
        {"weekly, two past", chart_type::kLongTermWeekly, friday, 1, friday + 14},
        {"monthly, first past", chart_type::kLongTermMonthly, VDate::FromYmd(2014, 12, 15), 0,
         VDate::FromYmd(2015, 1, 1)},
        {"monthly, second past", chart_type::kLongTermMonthly, VDate::FromYmd(2014, 12, 15), 1,
         VDate::FromYmd(2015, 2, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonthFixture m;
        m.Add(c.last - 14, 1, 2, 0.5f, 1);
        m.Add(c.last - 7, 1, 2, 0.5f, 1);
        m.Add(c.last, 1, 2, 0.5f, 1);
        OrvaChart chart;
        m.BindTo(chart, c.type);
        EXPECT_EQ(chart.GetBarDate(3 + c.past), c.expected);
        EXPECT_EQ(chart.GetBarDate(2), c.last);
        // Dates are projected only forwards; an index below 0 gives an unset date.
        EXPECT_TRUE(chart.GetBarDate(-1).IsUnset());
    }
}

TEST_F(ChartTest, VolumeAndOpenInterestComeOneRecordLateExceptMonthly) {
    for (int type : {chart_type::kContractDaily, chart_type::kLongTermMonthly}) {
        SCOPED_TRACE(type);
        MonthFixture m;
        m.AddWeekdayBars(100);
        OrvaChart chart;
        m.BindTo(chart, type);
        const auto& r = m.Records();
        // On a daily chart bar 98 takes its volume from record 99. Bar 99 would need record 100,
        // which does not exist, and so answers 0. A monthly chart reads bar and record at the same
        // index.
        const int shift = type == chart_type::kLongTermMonthly ? 0 : 1;
        EXPECT_FLOAT_EQ(chart.GetVolume(98), r[98 + shift].GetVolume());
        EXPECT_FLOAT_EQ(chart.GetOpenInterest(98), r[98 + shift].GetOpenInterest());
        EXPECT_FLOAT_EQ(chart.GetVolume(99), shift ? 0.0f : r[99].GetVolume());
        EXPECT_FLOAT_EQ(chart.GetVolume(-2), 0.0f);
        // Writing uses the same shift as reading: on the daily chart bar 5 lands in record 6, and
        // the value read back through the chart is the one just set.
        chart.SetBarVolume(5, 77.0f);
        chart.SetBarOpenInterest(5, 88.0f);
        EXPECT_FLOAT_EQ(r[5 + shift].GetVolume(), 77.0f);
        EXPECT_FLOAT_EQ(chart.GetVolume(5), 77.0f);
        EXPECT_FLOAT_EQ(chart.GetOpenInterest(5), 88.0f);
        chart.SetBarVolume(500, 1.0f);  // outside: nothing
    }
}

TEST_F(ChartTest, FindBarByDate) {
    MonthFixture m;
    m.AddWeekdayBars(20, VDate::FromYmd(2014, 3, 3));  // bar 4 Friday 7 March, bar 5 Monday 10 March
    OrvaChart chart;
    m.BindTo(chart);
    struct Case {
        const char* name;
        VDate date;
        int bar;
    };
    // The two misses are told apart: -2 for a date before the first bar and -1 for one after the
    // last. A missing date between two bars gives the later bar.
    const Case cases[] = {
        {"first bar", VDate::FromYmd(2014, 3, 3), 0},
        {"a Saturday gives the Monday", VDate::FromYmd(2014, 3, 8), 5},
        {"a day before the first", VDate::FromYmd(2014, 3, 2), -2},
        {"a day after the last", m.Records().back().GetDate() + 1, -1},
        {"the last bar", m.Records().back().GetDate(), 19},
    };
    for (const Case& c : cases) EXPECT_EQ(chart.FindBarByDate(c.date), c.bar) << c.name;
}

TEST_F(ChartTest, ChartsWithoutDataAnswerZeroAndEmpty) {
    // Two kinds of missing data are compared: a chart with no contract month at all and one whose
    // month has no records. They agree on everything in the loop and differ in GetOpen, which
    // answers 0 for the first and throws for the second.
    OrvaChart none;
    OrvaChart empty;  // a contract month bound but without records
    MonthFixture m;
    m.BindTo(empty);
    for (OrvaChart* chart : {&none, &empty}) {
        EXPECT_EQ(chart->GetBarCount(), 0);
        // Without bars the answer is 0, not one of the negative marks that a chart with bars gives
        // for a date outside its range.
        EXPECT_EQ(chart->FindBarByDate(VDate::FromYmd(2014, 1, 1)), 0);
        // Started at 1 so that the zeros checked below must have been written by the call.
        float high = 1, low = 1;
        int highBar = 1, lowBar = 1;
        chart->GetOverallHighLow(high, highBar, low, lowBar);
        EXPECT_EQ(high, 0);
        EXPECT_EQ(lowBar, 0);
        EXPECT_EQ(chart->GetVolume(0), 0);
        EXPECT_EQ(chart->GetIndicatorValue(22, 0), 0);
        EXPECT_EQ(chart->FormatOpen(0), L"");
        EXPECT_EQ(chart->GetCOTValue(0, 0), 0);
    }
    EXPECT_TRUE(none.GetBarDate(0).IsUnset());
    EXPECT_EQ(none.GetOpen(0), 0);
    EXPECT_EQ(none.FormatPrice(1.0), L"");
    EXPECT_EQ(none.ParsePrice(L"1"), 0.0);
    EXPECT_EQ(none.GetPointValue(), 0);
    EXPECT_EQ(none.GetSymbolCodeText(), L"");
    EXPECT_EQ(none.GetContractText(), L"No Chart Open");
    EXPECT_EQ(none.GetLastTradingDayText(), L"");
    EXPECT_THROW(empty.GetOpen(0), std::out_of_range);
}

TEST_F(ChartTest, ScanHighLow) {
    MonthFixture m;
    // The highs are 15 on bars 3 and 6 and otherwise 10 or 11 in turn; the lows are 5 except for 3
    // on bar 8; the closes rise from 7 to 16.
    for (int i = 0; i < 10; ++i) m.Add(VDate::FromYmd(2014, 1, 6) + i, 10, 10.0f + (i == 3 || i == 6 ? 5 : i % 2),
                                      5.0f - (i == 8 ? 2 : 0), 7.0f + i);
    OrvaChart chart;
    m.BindTo(chart);
    struct Case {
        const char* name;
        int first, last;
        bool ok;
        float high, low;
        int highBar, lowBar;
    };
    const Case cases[] = {
        {"negative first scans from 0", -3, 5, true, 15, 5, 3, 0},
        {"the earlier of two equal highs", 0, 9, true, 15, 3, 3, 8},
        {"last past the bars fails", 0, 10, false, 0, 0, 0, 0},
        {"first above last fails", 5, 4, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float high = -1, low = -1;
        // Both are passed in as the range to scan and come back as the bars of the high and the
        // low, so each case needs its own copies.
        int first = c.first, last = c.last;
        EXPECT_EQ(chart.ScanHighLow(high, low, first, last), c.ok);
        EXPECT_EQ(high, c.high);
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(first, c.highBar);
        EXPECT_EQ(last, c.lowBar);
    }
    // On a spread chart the close is the price: highest and lowest close.
    chart.TYPE = chart_type::kSpread;
    float high, low;
    int highBar, lowBar;
    chart.GetOverallHighLow(high, highBar, low, lowBar);
    // The highest close, 7 + 9 on the last bar, and not the record high of 15; the lowest close is
    // the 7 of bar 0.
    EXPECT_EQ(high, 16);
    EXPECT_EQ(low, 7);
    EXPECT_EQ(chart.GetHigh(2), chart.GetClose(2));
    // Value and text part ways on a spread chart: for bar 2 GetHigh gives the close of 9, while
    // FormatHigh still prints the record's high of 10.
    EXPECT_EQ(chart.FormatHigh(2), chart.FormatPrice(m.Records()[2].GetHigh()));  // the record's own high
    EXPECT_NE(chart.FormatHigh(2), chart.FormatClose(2));
    // A bar past the records has no price text, and the log says why (once for a repaint's many asks).
    orva::platform::ScopedLogCapture log;
    EXPECT_EQ(chart.FormatClose(99), L"");
    EXPECT_EQ(chart.FormatClose(99), L"");
    EXPECT_TRUE(log.Contains("Chart " + chart.GetContractKey().BuildTextA() +
                             ": the price of bar 99 could not be formatted: "))
        << log.Text();
    // The second search starts one character after the first hit, so finding nothing means that
    // two failed requests left a single log entry.
    EXPECT_EQ(log.Text().find("bar 99", log.Text().find("bar 99") + 1), std::string::npos) << "named once";
}

TEST_F(ChartTest, SymbolTextsAndTerms) {
    MonthFixture m;
    m.AddWeekdayBars(3);
    OrvaChart chart;
    m.BindTo(chart);
    EXPECT_EQ(chart.GetSymbolNameText(), L"Corn && Oats");
    EXPECT_EQ(chart.GetGroupText(), L"GRAINS");
    EXPECT_EQ(chart.GetExchangeText(), L"CBOT");
    EXPECT_FLOAT_EQ(chart.GetPointValue(), 50);
    EXPECT_FLOAT_EQ(chart.GetTickSize(), 0.25f);
    EXPECT_FLOAT_EQ(chart.GetMaintenanceMargin(), 900);
    // Three answers are told apart with three bars: 1 for the chart as it was bound, 2 with
    // CURRENT_DATE on the last bar, and 0 on the bar before it.
    EXPECT_EQ(chart.GetCurrentBarPosition(), 1);
    chart.CURRENT_DATE = 2;
    EXPECT_EQ(chart.GetCurrentBarPosition(), 2);
    chart.CURRENT_DATE = 1;
    EXPECT_EQ(chart.GetCurrentBarPosition(), 0);
}

TEST_F(ChartTest, DateTextsOfDatesOutsideTheCalendarAreEmpty) {
    MonthFixture m;
    // The year 50 is the date that cannot be shown. It must give an empty text instead of an
    // exception, and the valid bar after it must still get its text.
    m.Add(VDate::FromYmd(50, 3, 1), 1, 1, 1, 1);
    m.Add(VDate::FromYmd(2014, 3, 3), 1, 1, 1, 1);
    OrvaChart chart;
    m.BindTo(chart);
    EXPECT_EQ(chart.GetBarDateText(0), L"");
    EXPECT_FALSE(chart.GetBarDateText(1).empty());
    EXPECT_FALSE(chart.GetLastTradingDayText().empty());  // estimated from the contract month
}

TEST_F(ChartTest, BarSourceBlockReadsEqualSingleBars) {
    // Dates across month and year ends, a leap day, gaps and a repeated day.
    MonthFixture m;
    int day = VDate::FromYmd(1999, 12, 20).GetDayNumber();
    for (int k = 0; k < 900; ++k) {
        // The first matching rule wins: bar 0 and every multiple of 7 move on three days, bar 13
        // repeats the date of bar 12, bar 50 jumps 40 days, and bar 350, a multiple of both 7 and
        // 50, moves only three.
        day += (k % 7 == 0) ? 3 : (k % 13 == 0) ? 0 : (k % 50 == 0) ? 40 : 1;
        // Prices and open interest differ on every bar, so a block that starts one bar off cannot
        // pass by chance.
        m.Add(VDate(day), 10.0f + k, 11.0f + k, 9.0f + k, 10.5f + k, 100.0f + k, 7.0f * k);
    }
    OrvaChart chart;
    m.BindTo(chart);
    const ChartBarSource bars(chart);
    ASSERT_EQ(bars.Count(), 900u);
    // The starts cover the whole range, an offset of one, a place in the middle and the last bar
    // alone.
    for (std::size_t first : {std::size_t{0}, std::size_t{1}, std::size_t{57}, std::size_t{899}}) {
        std::vector<orva::indicators::BarValues> block(900 - first);
        bars.Read(first, block.size(), block.data());
        for (std::size_t k = 0; k < block.size(); ++k) {
            const auto one = bars.At(first + k);
            ASSERT_EQ(block[k].date, one.date) << first + k;
            ASSERT_EQ(block[k].close, one.close) << first + k;
            ASSERT_EQ(block[k].openInterest, one.openInterest) << first + k;
        }
    }
    orva::indicators::BarValues past[2];
    // Bar 899 exists and bar 900 does not; a read that runs over the end has to throw, even though
    // its first bar could be served.
    EXPECT_THROW(bars.Read(899, 2, past), std::out_of_range);
}

// The chart keeps its bars converted for the engine; whatever happens to the
// records, a read gives what converting the records now gives.
// The converted bars carry each calendar date forward from the bar before
// (within a month and into the next); every date must be the record's own,
// across month ends of every length, leap and century years, year ends and
// gaps of any size.
TEST_F(ChartTest, ConvertedDatesAreTheRecordsCalendarDates) {
    const struct {
        const char* name;
        int year, month, day;
        int bars;
        std::vector<int> steps;  ///< days between bars, used in turn
    } cases[] = {
        {"every day of a leap year", 2000, 1, 1, 400, {1}},
        {"every day of a century year that is not leap", 1900, 1, 20, 120, {1}},
        {"every day of a common year and the next leap one", 2015, 11, 1, 520, {1}},
        {"weekday-like steps across month and year ends", 1999, 12, 27, 300, {1, 1, 1, 1, 3}},
        {"steps of a month's length and more", 2003, 1, 31, 60, {28, 29, 30, 31, 59, 1}},
        {"gaps past the next month", 1988, 2, 27, 40, {45, 2, 90, 1, 400}},
        {"the last day of each month to the next", 2023, 1, 31, 30, {28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31}},
    };
    for (const auto& c : cases) {
        MonthFixture m;
        int day = VDate::FromYmd(c.year, c.month, c.day).GetDayNumber();
        for (int k = 0; k < c.bars; ++k) {
            orva::marketdata::VDataRecInterval r{VDate(day)};
            // The close is filled in only to give the record some content; the comparison below
            // looks at dates alone.
            r.SetClose(10.0f + static_cast<float>(k));
            m.Records().push_back(r);
            day += c.steps[static_cast<std::size_t>(k) % c.steps.size()];
        }
        OrvaChart chart;
        m.BindTo(chart);
        const ChartBarSource& bars = chart.Bars();
        // Count is asked before the pointer is taken, the same order that LaySeasonalSeries keeps;
        // hold to it when adding checks here.
        ASSERT_EQ(bars.Count(), m.Records().size()) << c.name;
        const orva::indicators::BarValues* converted = bars.Contiguous();
        for (std::size_t k = 0; k < m.Records().size(); ++k)
            ASSERT_EQ(converted[k].date, m.Records()[k].GetDate().GetYyyymmdd()) << c.name << ": bar " << k;
    }
}

TEST_F(ChartTest, ConvertedBarsFollowTheRecords) {
    using orva::indicators::BarValues;
    using Records = std::vector<orva::marketdata::VDataRecInterval>;
    // Derives every field from the close so that no two are equal: a close of 10 gives open 9,
    // high 12, low 8, volume 100 and open interest 30. A column filled from the wrong field is
    // noticed.
    auto bar = [](int day, float close) {
        orva::marketdata::VDataRecInterval r{VDate(day)};
        r.SetOpen(close - 1);
        r.SetHigh(close + 2);
        r.SetLow(close - 2);
        r.SetClose(close);
        r.SetVolume(close * 10);
        r.SetOpenInterest(close * 3);
        return r;
    };
    const int first = VDate::FromYmd(2013, 12, 20).GetDayNumber();
    struct Case {
        std::string name;
        std::function<void(OrvaChart&, Records&)> change;
    } cases[] = {
        {"bars appended across a month end",
         [&](OrvaChart&, Records& r) {
             // The 40 bars run from 20 December 2013 to 28 January 2014, so the 30 added days
             // reach 27 February and cross the end of January.
             for (int k = 0; k < 30; ++k) r.push_back(bar(r.back().GetDate().GetDayNumber() + 1, 50.0f + k));
         }},
        {"last bar's prices changed", [](OrvaChart&, Records& r) { r.back().SetClose(r.back().GetClose() + 0.25f); }},
        {"last bar's date changed", [](OrvaChart&, Records& r) { r.back().SetDate(r.back().GetDate() + 40); }},
        {"last bar's close not a number",
         [](OrvaChart&, Records& r) { r.back().SetClose(std::numeric_limits<float>::quiet_NaN()); }},
        {"bars removed", [](OrvaChart&, Records& r) { r.resize(r.size() - 7); }},
        {"bars removed and one appended",
         [&](OrvaChart&, Records& r) {
             // Leaves 33 old bars and puts a new one at index 33, where the earlier conversion
             // held a different bar. Comparing sizes alone would not reveal that an old position
             // has new content.
             r.resize(r.size() - 7);
             r.push_back(bar(r.back().GetDate().GetDayNumber() + 3, 77.0f));
         }},
        {"volume set through the chart", [](OrvaChart& c, Records&) { c.SetBarVolume(10, 12345.0f); }},
        {"open interest set through the chart", [](OrvaChart& c, Records&) { c.SetBarOpenInterest(3, 99.0f); }},
        {"a middle bar replaced, every study invalidated",
         [&](OrvaChart& c, Records& r) {
             r[20] = bar(r[20].GetDate().GetDayNumber(), 1.0f);
             // The cases that write to the records directly touch only their end. This one
             // replaces a bar in the middle and therefore tells the chart by invalidating every
             // study.
             c.InvalidateIndicator(orva::indicators::kAllIndicatorIds);
         }},
        {"every bar removed", [](OrvaChart&, Records& r) { r.clear(); }},
    };
    for (const Case& c : cases) {
        MonthFixture m;
        for (int k = 0; k < 40; ++k) m.Records().push_back(bar(first + k, 10.0f + k));
        OrvaChart chart;
        m.BindTo(chart);
        const ChartBarSource& bars = chart.Bars();
        // Asking for the bars before the change gives the chart something to convert, so the reads
        // below also test whether an earlier conversion is brought up to date.
        ASSERT_EQ(bars.Count(), 40u) << c.name;
        c.change(chart, m.Records());
        const Records& records = m.Records();
        ASSERT_EQ(bars.Count(), records.size()) << c.name;
        std::vector<BarValues> got(records.size());
        // After every record has been removed this is a read of zero bars at position 0, which
        // must go through without throwing.
        bars.Read(0, got.size(), got.data());
        for (std::size_t k = 0; k < records.size(); ++k) {
            const auto& r = records[k];
            // Converted bar k must carry record k's own volume and open interest, without the step
            // of one record that GetVolume takes on a daily chart.
            const BarValues want{r.GetDate().GetYyyymmdd(), r.GetOpen(),   r.GetHigh(),        r.GetLow(),
                                 r.GetClose(),              r.GetVolume(), r.GetOpenInterest()};
            // NaN never equals itself, so the case with a close that is not a number needs two NaN
            // values to count as a match.
            const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
            EXPECT_TRUE(got[k].date == want.date && same(got[k].open, want.open) && same(got[k].high, want.high) &&
                        same(got[k].low, want.low) && same(got[k].close, want.close) &&
                        same(got[k].volume, want.volume) && same(got[k].openInterest, want.openInterest))
                << c.name << ": bar " << k << " want date " << want.date << " close " << want.close
                << " volume " << want.volume << " open interest " << want.openInterest << ", got date "
                << got[k].date << " close " << got[k].close << " volume " << got[k].volume << " open interest "
                << got[k].openInterest;
        }
        // The price columns the routines read in place hold the same prices,
        // and the volume column each record's volume as a whole number.
        const orva::indicators::PriceColumns* columns = bars.Columns();
        ASSERT_NE(columns, nullptr) << c.name;
        ASSERT_EQ(columns->Size(), records.size()) << c.name;
        for (std::size_t k = 0; k < records.size(); ++k) {
            const auto& r = records[k];
            // The columns hold doubles and the records floats. Widening a float to double is
            // exact, so plain equality is right here and no tolerance is needed.
            const auto same = [](double a, float b) { return a == double(b) || (std::isnan(a) && std::isnan(b)); };
            EXPECT_TRUE(same(columns->Open()[k], r.GetOpen()) && same(columns->High()[k], r.GetHigh()) &&
                        same(columns->Low()[k], r.GetLow()) && same(columns->Close()[k], r.GetClose()) &&
                        columns->Volume()[k] == orva::indicators::VolumeAsWhole(r.GetVolume()))
                << c.name << ": bar " << k << " want close " << r.GetClose() << " volume " << r.GetVolume()
                << ", column close " << columns->Close()[k] << " volume " << columns->Volume()[k];
        }
        // The index equal to the size is the first invalid one; for the case without records that
        // is index 0.
        EXPECT_THROW(bars.At(records.size()), std::out_of_range) << c.name;
    }
}

TEST_F(ChartTest, BarDatesAreShownInTheUsersLocale) {
    // The program keeps the "C" locale for stored forms; the dates a user reads
    // still follow the user's own locale.
    locale_t german = newlocale(LC_TIME_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    // The locale object serves only to find out whether the system has German dates. It is freed
    // straight away, and the test is skipped where they are not installed.
    if (!german) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    freelocale(german);
    // Makes the classic locale the global one, so the German text expected below can only come
    // from the user's environment setting.
    const std::locale before = std::locale::global(std::locale::classic());
    const char* old = std::getenv("LC_ALL");
    // Copied into a string because setenv may invalidate the pointer that getenv returned. The
    // null check on the pointer still separates a variable that was unset from an empty one, and
    // each is restored as it was.
    const std::string previous = old ? old : "";
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    MonthFixture m;
    m.Add(VDate::FromYmd(1999, 12, 30), 1, 1, 1, 1);
    OrvaChart chart;
    m.BindTo(chart);
    const std::wstring text = chart.GetBarDateText(0);
    if (old)
        ::setenv("LC_ALL", previous.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    std::locale::global(before);
    // Day first with dots is the German form, and the day 30 cannot be mistaken for a month.
    EXPECT_EQ(text, L"30.12.1999");
}

TEST_F(ChartTest, ReleaseDataDropsTheBarsAndKeepsTheRest) {
    std::vector<std::string> deleted;
    MonthFixture m;
    m.AddWeekdayBars(30);
    OrvaChart chart;
    m.BindTo(chart);
    // Asking for a value makes the chart compute study 22, so that there is a result for
    // ReleaseData to drop.
    chart.GetIndicatorValue(22, 10);
    ASSERT_TRUE(chart.IsIndicatorComputed(22));
    chart.AddTool(std::make_unique<CountingTool>("1", deleted));
    chart.ReleaseData();
    EXPECT_EQ(chart.GetBarCount(), 0);
    EXPECT_FALSE(chart.IsIndicatorComputed(22));
    EXPECT_EQ(chart.GetTools().size(), 1u);
    // The key outlives the data, so the chart still knows which contract it belongs to.
    EXPECT_EQ(chart.GetContractKey().GetSymbolId(), 4242);
}

// ---- Study switches and chart-type limits -------------------------------------------

TEST_F(ChartTest, NextShownStudyWalksAndWraps) {
    OrvaChart chart;
    // Switches everything off first, since a new chart already shows a panel by default and the
    // walk would find it.
    for (int n = 0; n < 40; ++n) chart.SetStudyShown(n, false);
    EXPECT_EQ(chart.NextShownStudy(-1), -1);
    chart.SetStudyShown(22, true);
    // The only shown study is the one the search starts from, and that one is not counted.
    EXPECT_EQ(chart.NextShownStudy(22), -1);
    EXPECT_EQ(chart.NextShownStudy(-1), 22);
    chart.SetStudyShown(3, true);
    chart.SetStudyShown(35, true);
    EXPECT_EQ(chart.NextShownStudy(22), 35);
    // Nothing is shown after 35, so the search wraps to the beginning and finds 3 before 22.
    EXPECT_EQ(chart.NextShownStudy(35), 3);
    EXPECT_FALSE(chart.IsStudyShown(31));  // not a panel study
}

TEST_F(ChartTest, ChartTypeLimits) {
    struct Case {
        const char* name;
        int type;
        std::vector<const char*> cleared;
        std::vector<const char*> kept;
    };
    // The spread row checks both blocks that apply to that type: CMF and its neighbours come from
    // the spread's own limits, QZ9 from the range that ends with kSpread. Flags that a row does
    // not name are not checked.
    const Case cases[] = {
        {"contract daily keeps everything", chart_type::kContractDaily, {}, {"COT", "SEAS", "QZ9", "OSV"}},
        {"weekly", chart_type::kLongTermWeekly, {"SEAS", "MPROB", "OSV", "STRK", "QZ9"}, {"COT", "WAD"}},
        {"spread", chart_type::kSpread, {"COT", "WAD", "CMF", "OBV", "PVO", "SEAS", "QZ9"}, {"RSI"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaChart chart;
        auto& s = chart.settings;
        // The pointers lead into this chart's settings, so the map must not be used beyond the
        // chart's lifetime.
        std::map<std::string, std::uint8_t*> flags = {
            {"COT", &s.SHOW_COT}, {"SEAS", &s.SHOW_SEAS}, {"QZ9", &s.SHOW_QZ9}, {"OSV", &s.SHOW_OSV},
            {"MPROB", &s.SHOW_MPROB}, {"STRK", &s.SHOW_STRK}, {"WAD", &s.SHOW_WAD}, {"CMF", &s.SHOW_CMF},
            {"OBV", &s.SHOW_OBV}, {"PVO", &s.SHOW_PVO}, {"RSI", &s.SHOW_RSI}};
        // Every flag is switched on first; one that was off by default would otherwise pass as
        // cleared.
        for (auto& [name, flag] : flags) *flag = 1;
        chart.CURRENT_INDICATOR = 5;
        chart.TYPE = c.type;
        const int current = chart.ApplyChartTypeLimits();
        for (const char* name : c.cleared) EXPECT_EQ(*flags[name], 0) << name;
        for (const char* name : c.kept) EXPECT_EQ(*flags[name], 1) << name;
        // Study 5 stays current if the limits left it shown; otherwise the next shown study takes
        // its place.
        EXPECT_EQ(current, chart.IsStudyShown(5) ? 5 : chart.NextShownStudy(5));
    }
}

TEST_F(ChartTest, CompareToOrdersBySymbolMonthAndType) {
    MonthFixture m;
    m.AddWeekdayBars(3);
    // All four charts are bound to one contract month, so symbol, year and month are equal and
    // only the type can decide.
    OrvaChart daily, longTerm, weekly, spread;
    m.BindTo(daily, chart_type::kContractDaily);
    m.BindTo(longTerm, chart_type::kLongTermDaily);
    m.BindTo(weekly, chart_type::kLongTermWeekly);
    m.BindTo(spread, chart_type::kSpread);
    EXPECT_EQ(daily.CompareTo(&longTerm), -1);
    EXPECT_EQ(weekly.CompareTo(&longTerm), 1);
    EXPECT_EQ(spread.CompareTo(&daily), 0);
    EXPECT_EQ(daily.CompareTo(nullptr), 0);
    // A later month outranks the type: the comparison ends at the contract date and does not get
    // as far as the chart types.
    MonthFixture later(test::TestTerms(), 2015, 3);
    later.AddWeekdayBars(3);
    OrvaChart next;
    later.BindTo(next);
    EXPECT_EQ(daily.CompareTo(&next), -1);
}

TEST_F(ChartTest, PriceDisplayModeFollowsTheTick) {
    struct Case {
        float tick;
        int mode;
        int style;
    };
    // 1/32 is the boundary and still gets style 1; only a finer tick such as 1/64 gets style 2.
    // Both fractions are exact in binary, so the comparison does not suffer from rounding.
    for (const Case& c : {Case{1.0f / 64, 1, 2}, Case{1.0f / 32, 1, 1}, Case{0.25f, 0, 0}}) {
        MonthFixture m(test::TestTerms(4242, c.tick));
        // The symbol is marked as not writable, and the price style is expected to change all the
        // same.
        m.symbol->SetWritable(false);
        m.AddWeekdayBars(2);
        OrvaChart chart;
        m.BindTo(chart);
        chart.SetPriceDisplayMode(c.mode);
        EXPECT_EQ(m.symbol->GetPriceStyle(), c.style) << c.tick;
    }
}

TEST_F(ChartTest, PatternMarksFollowTheReverseFilter) {
    using namespace orva::indicators;
    OrvaChart chart;
    SignalSlots slots(2);
    chart.MarkBullishPattern(slots[0]);
    // Test answers 1 for a buy and -1 for a sell. Line and kind are written as plain numbers here,
    // so changing the overlay constants that the marking uses makes this fail.
    EXPECT_EQ(slots[0].Test(signal_bit::kCandlePattern, 10, 4), 1);
    EXPECT_TRUE(chart.lastPatternBullish);
    chart.settings.PAT_FILTER_REVERSE = 1;
    chart.MarkBullishPattern(slots[1]);
    EXPECT_EQ(slots[1].Test(signal_bit::kCandlePattern, 10, 4), -1);
    chart.MarkBearishPattern(slots[1]);
    // The flag follows the pattern even with the filter on, when a bearish pattern is stored as a
    // buy.
    EXPECT_FALSE(chart.lastPatternBullish);
}

}  // namespace
}  // namespace orva::chart

namespace orva::chart {
namespace {

// The user's defaults are outside input: a stored value of another width or
// a floating-point value that is not finite loads as the factory default.
TEST_F(ChartTest, UserDefaultsOfTheWrongWidthOrNotFiniteLoadTheFactoryValue) {
    namespace id = orva::settings::setting;
    // One stored setting in raw bytes, the function that reads the matching field from a chart's
    // settings, and the value expected there. Periods are widened to double so that both kinds
    // share one comparison.
    struct Case {
        const char* name;
        int setting;
        std::vector<std::uint8_t> stored;
        std::function<double(const ChartSettings&)> read;
        double expected;
    };
    // Copies the value's own bytes, so the type of the argument decides the stored width:
    // std::int16_t{17} gives 2 bytes and std::int32_t{17} gives 4.
    auto bytesOf = [](auto value) {
        std::vector<std::uint8_t> b(sizeof value);
        std::memcpy(b.data(), &value, sizeof value);
        return b;
    };
    const auto stdDev = [](const ChartSettings& s) { return s.MACD_BB_STDDEV; };
    const auto period = [](const ChartSettings& s) { return static_cast<double>(s.PERIOD_MACD1); };
    // A rejected value shows up as the factory default, 2.0 for the deviation and 12 for the
    // period, which is why the accepted rows use other numbers, 2.5 and 17.
    const Case cases[] = {
        {"a finite deviation is taken", id::MACD_BB_STDDEV, bytesOf(2.5), stdDev, 2.5},
        {"not a number", id::MACD_BB_STDDEV, bytesOf(std::numeric_limits<double>::quiet_NaN()), stdDev, 2.0},
        {"infinite", id::MACD_BB_STDDEV, bytesOf(std::numeric_limits<double>::infinity()), stdDev, 2.0},
        {"a 4-byte value for a double", id::MACD_BB_STDDEV, bytesOf(std::int32_t{7}), stdDev, 2.0},
        {"a period of 4 bytes is taken", id::PER_MACD1, bytesOf(std::int32_t{17}), period, 17},
        {"a period of 2 bytes", id::PER_MACD1, bytesOf(std::int16_t{17}), period, 12},
    };
    for (const Case& c : cases) {
        // Must come before the chart is built, because the constructor already loads the defaults.
        // What earlier rows stored stays in place, but each row writes the setting that it reads.
        orva::settings::SetProgVal(c.setting, c.stored.data(), static_cast<int>(c.stored.size()));
        OrvaChart chart;
        EXPECT_DOUBLE_EQ(c.read(chart.settings), c.expected) << c.name;
        // Loads the defaults a second time through the explicit call, which has to reject the same
        // values as the constructor does.
        chart.LoadUserDefaults(11, true);
        EXPECT_DOUBLE_EQ(c.read(chart.settings), c.expected) << c.name << " (user section load)";
    }
}

}  // namespace
}  // namespace orva::chart
