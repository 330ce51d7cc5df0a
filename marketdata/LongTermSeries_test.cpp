/*
 * Checks how daily continuation bars are built from futures records, and how those bars are then
 * grouped into weeks and months. The continuation tests make contract months whose closes lie in
 * separate ranges, so a close alone tells which month supplied the bar. The aggregation tests skip
 * that step and feed hand-made daily bars straight to the grouping. Expected values are small
 * enough to work out by hand, and all the input is built in memory.
 */
#include "marketdata/LongTermSeries.h"

#include <gtest/gtest.h>


namespace orva::marketdata {
namespace {

// All four prices are equal, so these records can show which month was chosen but not how high and
// low are combined; Day() below sets the prices apart for that.
FuturesFileRecord Rec(int yyyymmdd, int year, int month, float close, float volume = 10, float oi = 100) {
    FuturesFileRecord r;
    r.date = yyyymmdd;
    r.year = static_cast<std::int16_t>(year);
    r.month = static_cast<std::int16_t>(month);
    r.open = r.high = r.low = r.close = close;
    r.volume = volume;
    r.openInterest = oi;
    return r;
}

// Starts from an empty vector because the builder appends, so the sizes checked are those of one
// call.
std::vector<VDataRecInterval> Continue(const std::vector<FuturesFileRecord>& records, int filter, int ignored) {
    std::vector<VDataRecInterval> out;
    BuildDailyContinuation(records, filter, ignored, out);
    return out;
}

// Two contract months, March (closes 1xx) trading 2-13 Jan and May (closes 2xx)
// trading 4-17 Jan, interleaved in (date, year, month) order as in the file.
std::vector<FuturesFileRecord> TwoMonths() {
    std::vector<FuturesFileRecord> r;
    for (int day = 2; day <= 17; ++day) {
        // March goes in before May on a shared day, which keeps the file order. March gets 12
        // records and May 14, with both present from 4 to 13 Jan.
        if (day <= 13) r.push_back(Rec(20120100 + day, 2012, 3, 100.0f + day));
        if (day >= 4) r.push_back(Rec(20120100 + day, 2012, 5, 200.0f + day));
    }
    return r;
}

std::vector<std::pair<int, float>> DatesAndCloses(const std::vector<VDataRecInterval>& bars) {
    std::vector<std::pair<int, float>> out;
    for (const auto& b : bars) out.emplace_back(b.GetDate().GetYyyymmdd(), b.GetClose());
    return out;
}

TEST(LongTermContinuation, FollowsEachMonthToItsEndAndTotalsTheDay) {
    const auto bars = Continue(TwoMonths(), 0, 0);
    // One bar for each day from 2 to 17 Jan, although there are 26 records. Index i is therefore
    // day i + 2, so bars[11] is 13 Jan.
    ASSERT_EQ(bars.size(), 16u);
    EXPECT_EQ(bars[11].GetDate().GetYyyymmdd(), 20120113);
    EXPECT_EQ(bars[11].GetClose(), 113.0f);  // the shared day uses the first month only
    EXPECT_EQ(bars[12].GetClose(), 214.0f);  // then May from the day after
    // Only March trades on 2 Jan, so the total is its own 10. On 7 Jan the close still comes from
    // one month while volume is 10 + 10 and open interest 100 + 100.
    EXPECT_EQ(bars[0].GetVolume(), 10.0f);
    EXPECT_EQ(bars[5].GetVolume(), 20.0f);  // both months traded on 7 Jan
    EXPECT_EQ(bars[5].GetOpenInterest(), 200.0f);
}

TEST(LongTermContinuation, IgnoredDaysCutEveryMonthButTheNewest) {
    const auto bars = Continue(TwoMonths(), 0, 5);
    // March stops 5 records before its last (8 Jan), May goes on from 9 Jan to its end.
    const std::vector<std::pair<int, float>> expected = {
        {20120102, 102}, {20120103, 103}, {20120104, 104}, {20120105, 105}, {20120106, 106},
        {20120107, 107}, {20120108, 108}, {20120109, 209}, {20120110, 210}, {20120111, 211},
        {20120112, 212}, {20120113, 213}, {20120114, 214}, {20120115, 215}, {20120116, 216},
        {20120117, 217}};
    EXPECT_EQ(DatesAndCloses(bars), expected);
}

TEST(LongTermContinuation, SingleMonthAndShortMonths) {
    std::vector<FuturesFileRecord> one;
    for (int day = 2; day <= 11; ++day) one.push_back(Rec(20120100 + day, 2012, 3, static_cast<float>(day)));
    EXPECT_EQ(Continue(one, 0, 5).size(), 5u);  // the newest month is also the first: cut
    // Keeps the records of 2 to 6 Jan, as many as the ignored days, which would otherwise leave
    // nothing.
    one.resize(5);
    EXPECT_EQ(Continue(one, 0, 5).size(), 5u);  // 5 records or fewer: taken whole
    EXPECT_TRUE(Continue({}, 0, 0).empty());
}

TEST(LongTermContinuation, MonthFilterAndDateRecords) {
    auto records = TwoMonths();
    // Placed second so that the dates stay in order. It must yield no bar: the 14 expected are
    // May's 4 to 17 Jan, starting at close 204.
    records.insert(records.begin() + 1, Rec(20120102, 2012, 5, 0, -666, -60));
    const auto mayOnly = Continue(records, 5, 0);
    ASSERT_EQ(mayOnly.size(), 14u);
    EXPECT_EQ(mayOnly.front().GetClose(), 204.0f);
    EXPECT_EQ(mayOnly[3].GetVolume(), 10.0f);  // March volume is not counted
    EXPECT_EQ(LongTermMonthFilter("$KLD"), 5);
    EXPECT_EQ(LongTermMonthFilter("$LD"), 0);
    EXPECT_EQ(LongTermMonthFilter("$HLW"), 3);
}

// Open interest is twice the volume, so a test can tell a last value from a sum. The contract
// month is fixed, as grouping is by the date alone.
VDataRecInterval Day(int yyyymmdd, float open, float high, float low, float close, float volume) {
    FuturesFileRecord r = Rec(yyyymmdd, 2012, 3, close, volume, volume * 2);
    r.open = open, r.high = high, r.low = low;
    return VDataRecInterval(VDate::FromYyyymmdd(yyyymmdd), r);
}

TEST(LongTermAggregation, WeeklyBarsEndOnFriday) {
    // Monday 2 Jan to Friday 6 Jan 2012, then Thursday 12 Jan and Tuesday 17 Jan.
    const std::vector<VDataRecInterval> daily = {
        Day(20120102, 10, 12, 9, 11, 1), Day(20120103, 11, 15, 10, 14, 2), Day(20120104, 14, 14, 8, 9, 3),
        Day(20120105, 9, 10, 9, 10, 4),  Day(20120106, 10, 11, 10, 11, 5), Day(20120112, 20, 21, 19, 20, 6),
        Day(20120117, 30, 31, 29, 30, 7)};
    const auto weeks = AggregateContinuation(daily, true);
    ASSERT_EQ(weeks.size(), 3u);
    // The week opens with Monday's 10 and closes with Friday's 11; the high of 15 is Tuesday's and
    // the low of 8 Wednesday's. Volume is 1 + 2 + 3 + 4 + 5 = 15, but open interest is Friday's 5
    // * 2 = 10, not the sum of 30.
    EXPECT_EQ(weeks[0].GetDate(), VDate::FromYmd(2012, 1, 6));
    EXPECT_EQ(weeks[0].GetOpen(), 10.0f);
    EXPECT_EQ(weeks[0].GetHigh(), 15.0f);
    EXPECT_EQ(weeks[0].GetLow(), 8.0f);
    EXPECT_EQ(weeks[0].GetClose(), 11.0f);
    EXPECT_EQ(weeks[0].GetVolume(), 15.0f);
    EXPECT_EQ(weeks[0].GetOpenInterest(), 10.0f);
    // The only day of this week is Thursday the 12th, yet the bar is dated Friday the 13th.
    // Likewise Tuesday the 17th gives a bar on the 20th.
    EXPECT_EQ(weeks[1].GetDate(), VDate::FromYmd(2012, 1, 13));
    EXPECT_EQ(weeks[1].GetVolume(), 6.0f);
    EXPECT_EQ(weeks[2].GetDate(), VDate::FromYmd(2012, 1, 20));
    EXPECT_EQ(weeks[2].GetClose(), 30.0f);
    EXPECT_TRUE(AggregateContinuation({}, true).empty());
    EXPECT_TRUE(AggregateContinuation({}, false).empty());
}

TEST(LongTermAggregation, MonthlyBarsAreDatedOnTheFirst) {
    // 31 Jan and 1 Feb fall in the same week, so only a split by month separates them.
    const std::vector<VDataRecInterval> daily = {Day(20120130, 1, 5, 1, 4, 1), Day(20120131, 4, 6, 3, 5, 2),
                                                 Day(20120201, 5, 9, 2, 8, 3), Day(20120229, 8, 8, 7, 7, 4)};
    const auto months = AggregateContinuation(daily, false);
    ASSERT_EQ(months.size(), 2u);
    // No daily bar exists for 1 Jan: the date comes from the month, not from its first trading
    // day.
    EXPECT_EQ(months[0].GetDate(), VDate::FromYmd(2012, 1, 1));
    EXPECT_EQ(months[0].GetHigh(), 6.0f);
    EXPECT_EQ(months[0].GetVolume(), 3.0f);
    EXPECT_EQ(months[1].GetDate(), VDate::FromYmd(2012, 2, 1));
    EXPECT_EQ(months[1].GetOpen(), 5.0f);
    EXPECT_EQ(months[1].GetLow(), 2.0f);
    EXPECT_EQ(months[1].GetClose(), 7.0f);
}

}  // namespace
}  // namespace orva::marketdata
