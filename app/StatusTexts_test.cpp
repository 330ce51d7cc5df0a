// The status bar's pane texts, the study value text and the current price
// bar's texts, on study readings given by the test and on real charts.
#include "app/StatusTexts.h"

#include <gtest/gtest.h>

#include <map>

#include "chart/ChartTestFixtures.h"
#include "chart/OrvaChart.h"
#include "marketdata/VDate.h"
#include "marketdata/TestSymbols.h"
#include "marketdata/VSymbolFutures.h"
#include "marketdata/VSymbolSpreads.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"

namespace orva::app {
namespace {

using orva::chart::OrvaChart;
using orva::chart::test::MonthFixture;
using orva::marketdata::VDate;

// Turns the wide texts into UTF-8 so that expected values can be plain literals and a failed check
// prints readably.
std::string Narrow(const std::wstring& text) { return orva::platform::WideToUtf8(text); }

// PickStatusBar tests for a negative bar before it compares with the current bar, and both tests
// need the mouse over the chart. The current bar itself fails the strict less-than, so it counts
// as "Last" and not as "Cursor".
TEST(StatusTexts, TheBarUnderTheMouseOnlyLeftOfTheCurrentBar) {
    struct Case {
        const char* name;
        bool over;
        int underMouse, current;
        StatusBarPick expected;
    };
    // With the current bar at 50, -3 becomes bar 0 and 20 stays 20, both from the cursor; 50 and
    // 70 fall through to bar 50 without the cursor mark. The last two rows show that a bar under
    // the mouse is ignored once the mouse is outside.
    const Case cases[] = {
        {"left of the first bar: bar 0 from the cursor", true, -3, 50, {0, true}},
        {"over a bar left of the current one", true, 20, 50, {20, true}},
        {"over the current bar itself: the current bar", true, 50, 50, {50, false}},
        {"right of the current bar while playing", true, 70, 50, {50, false}},
        {"outside the chart window", false, 20, 50, {50, false}},
        {"outside, the bar under the mouse negative", false, -1, 50, {50, false}},
    };
    for (const Case& c : cases) {
        const StatusBarPick got = PickStatusBar(c.over, c.underMouse, c.current);
        EXPECT_EQ(got, c.expected) << c.name << ": over " << c.over << ", under mouse " << c.underMouse
                                   << ", current " << c.current << " gave bar " << got.bar << " from cursor "
                                   << got.fromCursor;
    }
}

// Drives the overload that takes readings, so no chart is needed: each row supplies the indicator
// values by id and the flags that steer the switch on the study.
TEST(StatusTexts, StudyValueTextsByStudy) {
    struct Case {
        const char* name;
        int study;
        // Keyed by indicator id, which is not always the study number: study 6 reads id 49 unless
        // DX is chosen, and study 11 reads 44 or 45 by the MACD type.
        std::map<int, double> values;
        // Everything but the `value` function, which the loop below builds from `values`.
        StudyReadings flags;
        bool valueOnly;
        const char* expected;
    };
    StudyReadings plain;
    StudyReadings dx;
    dx.showAsDx = true;
    StudyReadings macd1;
    macd1.macdType = 1;
    StudyReadings inverted;
    inverted.invertWpr = true;
    StudyReadings voi;
    // Volume and open interest differ, so the text alone tells which of the two was read.
    voi.volume = 1500;
    voi.openInterest = 25000;
    // Copied after the figures are set, so this differs from `voi` in the status flag only.
    StudyReadings voiFlag = voi;
    voiFlag.statusVoi = true;
    StudyReadings cot;
    cot.cotFigure = 12345;
    StudyReadings noOptions;
    // strikeFound stays false, which gives "BAD"; without hasOptions the text would be empty,
    // label included.
    StudyReadings badStrike;
    badStrike.hasOptions = true;
    // Study 26 shows the price, 3.50, and study 15 the difference, 3.5 - 2.25 = 1.25. Both numbers
    // are exact in a float, so narrowing them does not disturb the digits.
    StudyReadings quoted;
    quoted.hasOptions = quoted.strikeFound = true;
    quoted.optionPrice = 3.5;
    quoted.optionTheoretical = 2.25;
    StudyReadings estimated = quoted;
    estimated.optionEstimated = true;
    // Inverted %R adds 100 and negates: -20 + 100 = 80, shown as -80.00%. Option prices are padded
    // to five characters, hence two spaces before 3.50. For study 29 the figure is open interest
    // when statusVoi and valueOnly differ, so the same readings give volume with the label and
    // open interest without it. Studies without a value form, and -1, give an empty text with no
    // label.
    const Case cases[] = {
        {"RSI in per cent", 22, {{22, 0.5431}}, plain, false, "RSI: 54.31%"},
        {"historic volatility in per cent", 9, {{9, 0.2}}, plain, false, "HVOL: 20.00%"},
        {"MACD to four places", 11, {{44, 0.01234}, {45, 9.0}}, plain, false, "MACD: 0.0123"},
        {"MACD of another type reads its own line", 11, {{44, 0.01234}, {45, 0.5}}, macd1, false, "MACD: 0.5000"},
        {"OBV without decimals", 14, {{14, 123456.4}}, plain, false, "OBV: 123456"},
        {"% R inverted", 17, {{17, -20.0}}, inverted, false, "% R: -80.00%"},
        {"% R as it is", 17, {{17, -20.0}}, plain, false, "% R: -20.00%"},
        {"DMI shows ADX unless DX is chosen", 6, {{6, 0.25}, {49, 0.4}}, plain, false, "DX/ADX: 40.00%"},
        {"DMI with DX chosen", 6, {{6, 0.25}, {49, 0.4}}, dx, false, "DX/ADX: 25.00%"},
        {"a small value keeps its width", 0, {{0, 1.5}}, plain, false, "WAD:  1.50"},
        {"value only drops the label", 22, {{22, 0.5431}}, plain, true, "54.31%"},
        {"PPO in per cent from the value", 16, {{16, 1.25}}, plain, false, "PPO:  1.25%"},
        {"volume in the status bar", 29, {}, voi, false, "Vol: 1500"},
        {"open interest in the price bar", 29, {}, voi, true, "25000"},
        {"open interest in the status bar when chosen", 29, {}, voiFlag, false, "OI: 25000"},
        {"volume in the price bar then", 29, {}, voiFlag, true, "1500"},
        {"COT after the last report", 5, {}, plain, false, "COT: Unavailable"},
        {"COT figure", 5, {}, cot, false, "COT: 12345"},
        {"option strike without options data", 26, {}, noOptions, false, ""},
        {"option strike value without options data", 15, {}, noOptions, true, ""},
        {"a strike the options data lacks", 26, {}, badStrike, false, "STRK: BAD"},
        {"a quoted option", 26, {}, quoted, false, "STRK:  3.50"},
        {"option value over its theoretical price", 15, {}, quoted, false, "OSV:  1.25"},
        {"an estimated option price", 26, {}, estimated, false, "STRK:  3.50*"},
        {"ribbon", 34, {{34, 2.0}}, plain, false, "RBN:  2.00"},
        {"study 30", 30, {{30, 1.0}}, plain, false, ""},
        {"study 33", 33, {{33, 1.0}}, plain, false, ""},
        {"study 35", 35, {{35, 1.0}}, plain, false, ""},
        {"no study", -1, {}, plain, false, ""},
    };
    for (const Case& c : cases) {
        StudyReadings r = c.flags;
        // The lambda captures its own copy of the map, so the function stored in the readings does
        // not depend on the row.
        const std::map<int, double> values = c.values;
        r.value = [values](int id) {
            const auto it = values.find(id);
            // An id the row does not list reads as -999, so reading the wrong indicator shows up
            // in the text. The DMI and MACD rows that list two ids give them different values for
            // the same reason.
            return it == values.end() ? -999.0 : it->second;
        };
        EXPECT_EQ(Narrow(FormatStudyValue(c.study, r, c.valueOnly)), c.expected)
            << c.name << ": study " << c.study << ", value only " << c.valueOnly;
    }
}

// A month of 60 weekday bars, 0 to 59, with the chart standing at bar 40. Bars 41 to 59 are loaded
// but lie right of the replay position, which the price bar test relies on.
class StatusChartTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the registry and the month
    // exist before the chart and outlive it.
    orva::platform::ScopedMemoryRegistry registry_;
    MonthFixture month_;
    OrvaChart chart_;

    void SetUp() override {
        // January 6, 2014 is a Monday and a week holds five bars, so bar 40 falls eight weeks
        // later, on March 3. The expected dates and the COT cases below count on this.
        month_.AddWeekdayBars(60, VDate::FromYmd(2014, 1, 6));
        month_.BindTo(chart_);
        chart_.SetCurrentBar(40);
    }
};

TEST_F(StatusChartTest, PanesShowThePickedBar) {
    struct Case {
        const char* name;
        StatusBarPick pick;
        const char* datePane;
    };
    const Case cases[] = {
        {"the first bar from the cursor", {0, true}, "Cursor: Mon Jan 06, 2014"},
        {"the current bar", {40, false}, "Last: Mon Mar 03, 2014"},
    };
    // Selects the study whose label the study pane must carry; its value depends on the generated
    // bars, so only the label is checked.
    chart_.CURRENT_INDICATOR = 14;  // OBV
    for (const Case& c : cases) {
        const StatusPaneTexts t = FormatStatusPanes(&chart_, c.pick);
        const int bar = c.pick.bar;
        EXPECT_EQ(Narrow(t.date), c.datePane) << c.name;
        EXPECT_EQ(t.open, L"O: " + chart_.FormatOpen(bar)) << c.name;
        EXPECT_EQ(t.high, L"H: " + chart_.FormatHigh(bar)) << c.name;
        EXPECT_EQ(t.low, L"L: " + chart_.FormatLow(bar)) << c.name;
        EXPECT_EQ(t.close, L"C: " + chart_.FormatClose(bar)) << c.name;
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(Narrow(t.study).rfind("OBV: ", 0), 0u) << c.name << ": " << Narrow(t.study);
        EXPECT_NE(t.open, t.close) << c.name << ": open and close of the generated bars differ";
    }
    // The null check comes before any read of the chart, and the result is a default-built struct.
    EXPECT_EQ(FormatStatusPanes(nullptr, {0, false}), StatusPaneTexts{}) << "no chart: every pane empty";
    EXPECT_EQ(FormatPricePane(chart_, 410.5), L"P: " + chart_.FormatPrice(410.5));
}

// The month's symbol is that of a plain future, so the cast to a spread symbol in SpreadFieldsOf
// gives null and the open is taken as the spread price.
TEST_F(StatusChartTest, SpreadChartsShowThePriceAndTheMoneyValue) {
    chart_.contractKey = orva::marketdata::ContractKey(1, 4242, "Z14", 1, 4242, "H15");
    chart_.TYPE = orva::chart::chart_type::kSpread;
    // Stops here if the chart is not a spread, since the checks below would then run against the
    // ordinary open, high, low and close texts.
    ASSERT_TRUE(chart_.IsSpread());
    const StatusPaneTexts t = FormatStatusPanes(&chart_, {10, false});
    // Without the spread's own symbol the open holds the price and the close the money value.
    EXPECT_EQ(t.open, L"P: " + chart_.FormatPrice(chart_.GetOpen(10)));
    EXPECT_EQ(Narrow(t.high).rfind("E: $", 0), 0u) << Narrow(t.high);
    // A spread fills only the open and high panes, with price and money, and leaves these two at
    // their empty default.
    EXPECT_EQ(t.low, L"");
    EXPECT_EQ(t.close, L"");

    // The cursor is on bar 10, but the checks below read the "Last" row, which stays on bar 40.
    const PriceBarTexts bar = FormatPriceBar(&chart_, 10, 400.0f);
    // The headers start at the open column, so header i stands over row column i + 2: "Equity" is
    // over column 4 and "Spread" over column 5.
    EXPECT_EQ(bar.headers[0], L"");
    EXPECT_EQ(bar.headers[1], L"");
    EXPECT_EQ(bar.headers[2], L"Equity");
    EXPECT_EQ(bar.headers[3], L"Spread");
    EXPECT_EQ(bar.last[2], L"") << "no open on a spread";
    EXPECT_EQ(bar.last[5], chart_.FormatPrice(chart_.GetOpen(40))) << "the Spread column";
    EXPECT_EQ(bar.last[4], chart_.FormatPrice(chart_.GetClose(40))) << "the Equity column";
}

// A corn calendar spread with hedging on shows its price in dollars, as its
// legs do; its Equity column is money, in dollars whatever the price's unit.
TEST(StatusTexts, ACentsModeSpreadShowsItsPriceInDollarsAndItsEquityAsMoney) {
    // The symbols are given this object's address, so it is declared first and destroyed last.
    orva::marketdata::testing::FakeDirectory directory;
    directory.hedging = true;
    orva::marketdata::VSymbolFutures leg(&directory, orva::chart::test::TestTerms());
    // Both legs are the same future, so their values per point match and the close holds the
    // spread price, the reverse of the test above.
    orva::marketdata::VSymbolSpreads spread(&directory, {leg.GetId(), 1, leg.GetId(), 1}, &leg, &leg);
    ASSERT_TRUE(spread.IsCentsMode());
    orva::chart::OrvaChart chart;
    chart.contractKey = orva::marketdata::ContractKey(1, leg.GetId(), "2014Z", 1, leg.GetId(), "2015H");
    chart.TYPE = orva::chart::chart_type::kSpread;
    // The month is given the address of `spread`, which is declared before the chart and so
    // outlives it. This month is also where the chart gets its spread symbol.
    chart.futuresMonth = std::make_shared<orva::marketdata::VContractMonthFutures>(&spread, 2015, 3);
    orva::marketdata::VDataRecInterval bar(VDate::FromYmd(2014, 12, 1));
    bar.SetClose(-4.5f);    // the price difference, in cents
    bar.SetOpen(-225.0f);   // the money difference, in dollars
    // The only record, so bar 0 is both the picked bar and the current one.
    chart.futuresMonth->GetRecords().push_back(bar);
    const PriceBarTexts texts = FormatPriceBar(&chart, 0, 0.0f);
    // The price form divides cents by 100: -4.5 becomes -0.0450. The money value bypasses that
    // form, or -225 dollars would come out a hundred times too small.
    EXPECT_EQ(texts.last[5], L"-0.0450") << "the Spread column";
    EXPECT_EQ(texts.last[4], L"-225.00") << "the Equity column";
    const StatusPaneTexts panes = FormatStatusPanes(&chart, {0, false});
    EXPECT_EQ(panes.open, L"P: -0.0450");
    EXPECT_EQ(panes.high, L"E: $-225.00");
}

TEST_F(StatusChartTest, VolumeStudyReadsTheBarsFigures) {
    chart_.CURRENT_INDICATOR = 29;
    chart_.prefsVOI.STATUS_VOI = false;
    const std::wstring status = FormatStudyValue(&chart_, 12, false);
    const std::wstring bar = FormatStudyValue(&chart_, 12, true);
    EXPECT_EQ(Narrow(status).rfind("Vol: ", 0), 0u) << Narrow(status);
    // Skips the five characters of "Vol: "; stod passes over any padding before the digits.
    EXPECT_EQ(std::stod(Narrow(status).substr(5)), chart_.GetVolume(12));
    EXPECT_EQ(std::stod(Narrow(bar)), chart_.GetOpenInterest(12)) << Narrow(bar);
    // The header must name the figure in the value-only column, which is the opposite of the one
    // in the status bar.
    EXPECT_EQ(StudyShortName(chart_), L"OI");
    chart_.prefsVOI.STATUS_VOI = true;
    EXPECT_EQ(StudyShortName(chart_), L"Volume");
    EXPECT_EQ(FormatStudyValue(nullptr, 0, false), L"") << "no chart";
    // The last bar is 59, so 60 is the first index the range check turns away.
    EXPECT_EQ(FormatStudyValue(&chart_, 60, false), L"") << "past the bars";
}

TEST_F(StatusChartTest, CotFigureOfTheFirstReportOnOrAfterTheBar) {
    chart_.CURRENT_INDICATOR = 5;
    // A reference, so the records go into the symbol's own set, the one ReadStudy searches through
    // the chart.
    auto& cot = month_.symbol->GetCotSet();
    orva::marketdata::CotFileRecord row;
    // Word 2 is the one ReadStudy takes as the COT figure.
    row.words[2] = 777;
    cot.SetRecord(orva::marketdata::VDataRecCOT(VDate::FromYmd(2014, 1, 14), row));
    row.words[2] = 888;
    cot.SetRecord(orva::marketdata::VDataRecCOT(VDate::FromYmd(2014, 1, 21), row));
    struct Case {
        const char* name;
        int bar;
        const char* expected;
    };
    // Bar 6 is January 14, so lower_bound lands on that day's report. Bar 8 is January 16 and
    // moves on to the report of the 21st. Bar 20 is February 3, past both, so the figure is left
    // unset.
    const Case cases[] = {
        {"a bar before the first report", 0, "COT: 777"},
        {"the day of the first report", 6, "COT: 777"},
        {"between the reports", 8, "COT: 888"},
        {"after the last report", 20, "COT: Unavailable"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(FormatStudyValue(&chart_, c.bar, false)), c.expected)
            << c.name << ": bar " << c.bar << " dated " << chart_.GetBarDate(c.bar).Format(0);
}

TEST_F(StatusChartTest, PriceBarHidesBarsRightOfTheReplayPosition) {
    chart_.CURRENT_INDICATOR = 22;
    struct Case {
        const char* name;
        int cursorBar;
        int shownBar;   ///< the bar whose fields the cursor row shows; -1 none
    };
    // Bar 45 exists among the 60, so its empty fields come from the replay position at 40 and not
    // from the end of the data.
    const Case cases[] = {
        {"left of the current bar", 12, 12},
        {"negative counts as bar 0", -4, 0},
        {"on the current bar", 40, 40},
        {"right of the current bar", 45, -1},
    };
    for (const Case& c : cases) {
        const PriceBarTexts t = FormatPriceBar(&chart_, c.cursorBar, 401.25f);
        // Mirrors the clamp in FormatPriceBar, where a negative cursor bar counts as 0.
        const int dateBar = c.cursorBar < 0 ? 0 : c.cursorBar;
        // Price and date are filled even for a bar that is not revealed; only columns 2 to 6 are
        // held back.
        EXPECT_EQ(t.cursor[0], chart_.FormatPrice(401.25f)) << c.name;
        EXPECT_EQ(t.cursor[1], chart_.GetBarDateText(dateBar)) << c.name;
        if (c.shownBar < 0) {
            for (int i = 2; i < 7; ++i) EXPECT_EQ(t.cursor[static_cast<std::size_t>(i)], L"") << c.name << " col " << i;
        } else {
            EXPECT_EQ(t.cursor[2], chart_.FormatOpen(c.shownBar)) << c.name;
            EXPECT_EQ(t.cursor[3], chart_.FormatHigh(c.shownBar)) << c.name;
            EXPECT_EQ(t.cursor[4], chart_.FormatLow(c.shownBar)) << c.name;
            EXPECT_EQ(t.cursor[5], chart_.FormatClose(c.shownBar)) << c.name;
            EXPECT_EQ(t.cursor[6], FormatStudyValue(&chart_, c.shownBar, true)) << c.name;
        }
        // The "Last" row must not move with the cursor, so it is checked again for each case.
        EXPECT_EQ(t.last[0], chart_.FormatClose(40)) << c.name;
        EXPECT_EQ(t.last[1], chart_.GetBarDateText(40)) << c.name;
        EXPECT_EQ(t.headers[4], L"RSI") << c.name;
    }
}

// The plain headers are set before the null check, so they are there even when both rows stay
// empty.
TEST(StatusTexts, PriceBarWithoutAChartShowsThePlainHeaders) {
    const PriceBarTexts t = FormatPriceBar(nullptr, 3, 1.0f);
    const std::array<std::wstring, 5> headers = {L"Open", L"High", L"Low", L"Close", L"Indicator"};
    EXPECT_EQ(t.headers, headers);
    for (const std::wstring& s : t.last) EXPECT_EQ(s, L"");
    for (const std::wstring& s : t.cursor) EXPECT_EQ(s, L"");
}

// For study 26 the header is built from the chart's strike and kind alone, so no options data has
// to be loaded.
TEST_F(StatusChartTest, StrikeStudyHeaderNamesTheStrikeAndItsSide) {
    chart_.CURRENT_INDICATOR = 26;
    chart_.optionStrike = 350.0f;
    chart_.optionKind = 'C';
    EXPECT_EQ(StudyShortName(chart_), chart_.FormatPrice(350.0f) + L" C");
    chart_.CURRENT_INDICATOR = 13;
    EXPECT_EQ(StudyShortName(chart_), L"Momentum");
    // 33 lies past the end of the name table and has no special case, unlike 34 and 35, so the
    // header is empty.
    chart_.CURRENT_INDICATOR = 33;
    EXPECT_EQ(StudyShortName(chart_), L"");
}

}  // namespace
}  // namespace orva::app
