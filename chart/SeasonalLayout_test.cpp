#include "chart/SeasonalLayout.h"

#include <gtest/gtest.h>

#include "chart/ChartTestFixtures.h"
#include "chart/OrvaChart.h"
#include "platform/Registry.h"

namespace orva::chart {
namespace {

using orva::marketdata::VDate;

// A seasonal year of twelve months of 20 days each, ending in December; every
// per-day value is the day index (the counts differ by it too).
SeasonalOutputs TwelveMonths() {
    SeasonalOutputs s;
    s.yearsLoaded = 5;
    s.dates = {VDate::FromYmd(2013, 12, 2), VDate::FromYmd(2014, 12, 31)};
    for (int m = 0; m < 12; ++m) s.monthStarts.push_back(20 * m);
    for (int d = 0; d < 240; ++d) {
        s.seasonal1.push_back(static_cast<float>(d));
        s.seasonal2.push_back(static_cast<float>(d) + 0.5f);
        s.history1.push_back(static_cast<float>(d) + 1000);
        s.history2.push_back(static_cast<float>(d) + 2000);
        s.count1.push_back(d);
        s.count2.push_back(1);
    }
    return s;
}

class SeasonalLayoutTest : public ::testing::Test {
protected:
    orva::platform::ScopedMemoryRegistry registry_;
};

TEST_F(SeasonalLayoutTest, BarsMapToTheirMonthAndTheDaysAfterFollow) {
    test::MonthFixture m;  // contract 2014Z
    m.AddWeekdayBars(10, VDate::FromYmd(2014, 11, 3));
    OrvaChart chart;
    m.BindTo(chart);
    orva::indicators::GroupSeries<5> out;
    LaySeasonalSeries(chart, TwelveMonths(), 0, out);
    // November is the eleventh month: day 200 starts it; the first two bars
    // both stand one day before it (bar 0 is never counted), then one day per bar.
    ASSERT_EQ(out.size(), 10u + (240 - 207));
    EXPECT_EQ(out[0][0], 199);
    EXPECT_EQ(out[1][0], 199);
    EXPECT_EQ(out[2][0], 200);
    EXPECT_EQ(out[9][0], 207);
    EXPECT_EQ(out[9][1], 207.5);
    EXPECT_EQ(out[9][2], 206);  // the counts' difference
    EXPECT_EQ(out[9][3], 1207);
    EXPECT_EQ(out[9][4], 2207);
    EXPECT_EQ(out[10][0], 207);  // the projection repeats the last bar's day
    EXPECT_EQ(out.back()[0], 239);
}

TEST_F(SeasonalLayoutTest, BarsOutsideTheYearAndFailuresTakeTheDefaultRecord) {
    test::MonthFixture m;
    m.AddWeekdayBars(3, VDate::FromYmd(2012, 6, 4));  // two years before the contract: outside
    m.AddWeekdayBars(2, VDate::FromYmd(2014, 12, 1));
    OrvaChart chart;
    m.BindTo(chart);
    orva::indicators::GroupSeries<5> out;
    LaySeasonalSeries(chart, TwelveMonths(), -3, out);
    ASSERT_GE(out.size(), 5u);
    const std::array<double, 5> none = {-1, -1, 0, -1, -1};
    EXPECT_EQ(out[0], none);
    EXPECT_EQ(out[2], none);
    EXPECT_EQ(out[3][0], 219);  // December starts at day 220
    // No year loaded at all: one default record per bar, no projection.
    SeasonalOutputs failed;
    LaySeasonalSeries(chart, failed, -300, out);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[4], none);
}

TEST_F(SeasonalLayoutTest, JanuaryContractsOfSomeSymbolsBelongToTheYearBefore) {
    for (int id : {1201, 4242}) {
        test::MonthFixture m(test::TestTerms(id), 2015, 1);  // contract 2015F
        m.AddWeekdayBars(2, VDate::FromYmd(2014, 12, 1));
        OrvaChart chart;
        m.BindTo(chart);
        orva::indicators::GroupSeries<5> out;
        LaySeasonalSeries(chart, TwelveMonths(), 0, out);
        // Symbol 1201 counts the contract in 2014, so December 2014 is the last
        // month; for the others December 2014 lies a month before the year.
        EXPECT_EQ(out[0][0], id == 1201 ? 219 : -1) << id;
    }
}

}  // namespace
}  // namespace orva::chart
