// Daily, weekly and monthly pivot points. The weekly and monthly expectations
// group the bar dates into calendar weeks and months with the standard
// library's calendar and work the levels out from the ramp bars' formula.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "indicators/IndicatorEngine.h"
#include "indicators/TestBars.h"
#include "indicators/TestCalendarBars.h"

namespace orva::indicators {
namespace {

using test::Day;
using test::RampBars;
using test::TradingDays;

TEST(DailyPivots, HandWorkedLevels) {
    // open 9, high 12, low 8, close 10; then open 11, high 14, low 10, close 13.
    VectorBarSource bars({BarValues{20240102, 9, 12, 8, 10, 0, 0}, BarValues{20240103, 11, 14, 10, 13, 0, 0}});
    struct Case {
        std::string name;
        int type;
        std::array<double, 5> bar0, bar1;
    } cases[] = {
        // Traditional: (h + l + c) / 3 of the bar itself.
        {"traditional", 0, {10, 8, 12, 6, 14}, {37.0 / 3, 74.0 / 3 - 14, 74.0 / 3 - 10, 37.0 / 3 - 4, 37.0 / 3 + 4}},
        // Variation 1: bar 0 uses its own bar as the previous one: (12 + 8 + 10 + 9) / 4 = 9.75;
        // bar 1: (12 + 8 + 10 + 11) / 4 = 10.25 with bar 1's high 14 and low 10.
        {"variation 1", 1, {9.75, 7.5, 11.5, 5.75, 13.75}, {10.25, 6.5, 10.5, 6.25, 14.25}},
        // Variation 2: (12 + 8 + 9) / 3 and (12 + 8 + 11) / 3.
        {"variation 2", 2, {29.0 / 3, 58.0 / 3 - 12, 58.0 / 3 - 8, 29.0 / 3 - 4, 29.0 / 3 + 4},
         {31.0 / 3, 62.0 / 3 - 14, 62.0 / 3 - 10, 31.0 / 3 - 4, 31.0 / 3 + 4}},
        {"unknown type acts as traditional", 7, {10, 8, 12, 6, 14},
         {37.0 / 3, 74.0 / 3 - 14, 74.0 / 3 - 10, 37.0 / 3 - 4, 37.0 / 3 + 4}},
    };
    IndicatorEngine e;
    for (const Case& c : cases) {
        GroupSeries<6> out;
        e.ComputeDailyPivots(bars, out, {.averagePeriod = 14, .pivotType = c.type});
        ASSERT_EQ(out.size(), 2u);
        for (std::size_t k = 0; k < 5; ++k) {
            EXPECT_NEAR(out[0][k], c.bar0[k], 1e-12) << c.name << " bar 0 level " << k;
            EXPECT_NEAR(out[1][k], c.bar1[k], 1e-12) << c.name << " bar 1 level " << k;
        }
    }
}

TEST(DailyPivots, AverageIsThePivotThenThePlainMeanOfTheLastPivots) {
    // Closes only: the traditional pivot is the close.
    const VectorBarSource bars = test::Closes({1, 2, 4, 8, 16, 32});
    struct Case {
        int period;
        std::vector<double> want;
    } cases[] = {
        {2, {1, 2, 4, 6, 12, 24}},       // bars 0..2 own pivot, then (p[i-1] + p[i]) / 2
        {3, {1, 2, 4, 8, 28.0 / 3, 56.0 / 3}},
        {1, {1, 2, 4, 8, 16, 32}},       // period 1: the plain average of the last pivot
        {0, {1, 2, 4, 8, 16, 32}},       // bounded to 1
        {99, {1, 2, 4, 8, 16, 32}},
    };
    IndicatorEngine e;
    for (const Case& c : cases) {
        GroupSeries<6> out;
        e.ComputeDailyPivots(bars, out, {.averagePeriod = c.period, .pivotType = 0});
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i][pivot::kAverage], c.want[i], 1e-12) << "period " << c.period << " bar " << i;
    }
}

struct Span {
    std::size_t first, last;
};

/// Consecutive runs of bars with the same key.
std::vector<Span> Spans(const std::vector<std::int32_t>& dates, const std::function<long(std::int32_t)>& key) {
    std::vector<Span> spans;
    for (std::size_t j = 0; j < dates.size(); ++j) {
        if (j == 0 || key(dates[j]) != key(dates[j - 1])) spans.push_back({j, j});
        spans.back().last = j;
    }
    return spans;
}

long DaysOf(std::int32_t yyyymmdd) {
    using namespace std::chrono;
    return sys_days{year{yyyymmdd / 10000} / month{unsigned(yyyymmdd / 100 % 100)} / day{unsigned(yyyymmdd % 100)}}
        .time_since_epoch()
        .count();
}
long MondayWeek(std::int32_t d) { return (DaysOf(d) + 3) / 7; }  // 1970-01-05 was a Monday
long SundayWeek(std::int32_t d) { return (DaysOf(d) + 4) / 7; }  // 1970-01-04 was a Sunday
long CalendarMonth(std::int32_t d) { return d / 100; }

/// The levels of ramp-bar span `own` with `before` as the period before.
std::array<double, 5> Expected(int type, Span own, Span before, double shift) {
    auto x = [&](std::size_t j) { return static_cast<double>(j) + shift; };
    const double hb = 20 + x(own.last), lb = x(own.first), c = 15 + x(own.last), o = 10 + x(own.first);
    const double h = 20 + x(before.last), l = x(before.first), pc = 15 + x(before.last);
    const double pp = type == 1 ? (h + l + pc + o) / 4 : type == 2 ? (h + l + o) / 3 : (hb + lb + c) / 3;
    return {pp, 2 * pp - hb, 2 * pp - lb, pp - (hb - lb), pp + (hb - lb)};
}

/// Checks every bar: the last bar of each eligible span holds its levels, every
/// other bar 0. Eligible: every span but the last (current) one and the first
/// `skipFirst` ones.
void ExpectPeriodLevels(const std::string& name, const GroupSeries<5>& out, const std::vector<Span>& spans,
                        std::size_t skipFirst, int type, double shift, bool onlyLatest = false) {
    std::vector<std::array<double, 5>> want(out.size(), std::array<double, 5>{});
    const std::size_t from = onlyLatest && spans.size() >= 2 ? std::max(skipFirst, spans.size() - 2) : skipFirst;
    for (std::size_t k = from; k + 1 < spans.size(); ++k)
        want[spans[k].last] = Expected(type, spans[k], k >= 1 ? spans[k - 1] : Span{0, 0}, shift);
    for (std::size_t i = 0; i < out.size(); ++i)
        for (std::size_t v = 0; v < 5; ++v)
            ASSERT_NEAR(out[i][v], want[i][v], 1e-9) << name << " type " << type << " bar " << i << " level " << v;
}

TEST(WeeklyPivots, CalendarWeeksOfTradingDays) {
    struct Case {
        std::string name;
        std::vector<std::int32_t> dates;
        double shift;
    } cases[] = {
        // Ten complete weeks and two days of the eleventh: weeks 2 to 10.
        {"ten weeks", TradingDays(Day(2024, 1, 1), 52), 0.0},
        {"ten weeks, negative prices", TradingDays(Day(2024, 1, 1), 52), -1000.0},
        // Starting on a Wednesday: the first week is partial and still serves
        // as the week before week 2.
        {"mid-week start", TradingDays(Day(2024, 1, 3), 20), 0.0},
        // The last bar is a Friday: its week is not complete yet.
        {"ends on a Friday", TradingDays(Day(2024, 1, 1), 15), 0.0},
        {"next Monday", TradingDays(Day(2024, 1, 1), 16), 0.0},
        {"two weeks only", TradingDays(Day(2024, 1, 1), 10), 0.0},
    };
    IndicatorEngine e;
    for (const Case& c : cases)
        for (int type : {0, 1, 2}) {
            GroupSeries<5> out;
            e.ComputeWeeklyPivots(RampBars(c.dates, c.shift), out, type);
            ASSERT_EQ(out.size(), c.dates.size());
            ExpectPeriodLevels(c.name, out, Spans(c.dates, MondayWeek), 1, type, c.shift);
        }
    // The Friday case holds the week before on its Friday, and nothing on the
    // last Friday until the Monday after it exists.
    GroupSeries<5> friday, monday;
    e.ComputeWeeklyPivots(RampBars(TradingDays(Day(2024, 1, 1), 15)), friday, 0);
    e.ComputeWeeklyPivots(RampBars(TradingDays(Day(2024, 1, 1), 16)), monday, 0);
    EXPECT_NE(friday[9][pivot::kPP], 0.0);
    EXPECT_EQ(friday[14][pivot::kPP], 0.0);
    EXPECT_NE(monday[14][pivot::kPP], 0.0);
}

TEST(WeeklyPivots, WeekendDatesFollowTheSundayToSaturdayNumbering) {
    // Every calendar day from Friday 2024-01-05 for five weeks: a Saturday
    // after a Friday stays in its week, the Sunday starts the next one and the
    // Monday after it does not.
    std::vector<std::int32_t> days;
    for (int d = 0; d < 35; ++d) days.push_back(test::Yyyymmdd(Day(2024, 1, 5) + std::chrono::days{d}));
    IndicatorEngine e;
    for (int type : {0, 1, 2}) {
        GroupSeries<5> out;
        e.ComputeWeeklyPivots(RampBars(days), out, type);
        ExpectPeriodLevels("every day", out, Spans(days, SundayWeek), 1, type, 0.0);
    }
    // Spot check: the first complete week is Sunday 7th (bar 2) to Saturday
    // 13th (bar 8).
    GroupSeries<5> out;
    e.ComputeWeeklyPivots(RampBars(days), out, 0);
    EXPECT_NEAR(out[8][pivot::kPP], (28.0 + 2 + 23) / 3, 1e-12);
}

TEST(WeeklyPivots, AGapThatKeepsTheWeekdayRisingIsNoBoundary) {
    // Mon 1, Tue 2, Wed 10, Thu 11, Mon 15, Tue 16, Mon 22, Tue 23 January
    // 2024: weeks start only at the 15th and the 22nd (two Mondays in a row
    // are no boundary either), so the week of the 15th holds levels with bars
    // 0 to 3 as its week before.
    const std::vector<std::int32_t> dates = {20240101, 20240102, 20240110, 20240111,
                                             20240115, 20240116, 20240122, 20240123};
    IndicatorEngine e;
    GroupSeries<5> out;
    e.ComputeWeeklyPivots(RampBars(dates), out, 1);
    const std::array<double, 5> want = Expected(1, Span{4, 5}, Span{0, 3}, 0.0);
    for (std::size_t v = 0; v < 5; ++v) EXPECT_NEAR(out[5][v], want[v], 1e-12) << v;
    for (std::size_t i : {0, 1, 2, 3, 4, 6, 7}) EXPECT_EQ(out[i][pivot::kPP], 0.0) << i;
}

TEST(MonthlyPivots, CalendarMonthsNeedThreeMonthStarts) {
    struct Case {
        std::string name;
        std::vector<std::int32_t> dates;
        double shift;
    } cases[] = {
        // January to mid-November: levels for March to October only.
        {"ten months", TradingDays(Day(2024, 1, 1), 230), 0.0},
        {"ten months, negative prices", TradingDays(Day(2024, 1, 1), 230), -500.0},
        {"two month starts", TradingDays(Day(2024, 1, 15), 40), 0.0},   // to mid-March: nothing
        {"three month starts", TradingDays(Day(2024, 1, 15), 60), 0.0},  // into April: March
    };
    IndicatorEngine e;
    for (const Case& c : cases)
        for (int type : {0, 1, 2}) {
            GroupSeries<5> out;
            e.ComputeMonthlyPivots(RampBars(c.dates, c.shift), out, type);
            ExpectPeriodLevels(c.name, out, Spans(c.dates, CalendarMonth), 2, type, c.shift);
        }
    GroupSeries<5> twoStarts;
    e.ComputeMonthlyPivots(RampBars(TradingDays(Day(2024, 1, 15), 40)), twoStarts, 0);
    for (const auto& v : twoStarts) EXPECT_EQ(v[pivot::kPP], 0.0);
}

TEST(PeriodPivots, LastBarFlagStoresOnlyTheLatestPeriod) {
    IndicatorEngine e(IndicatorEngine::State{0, false, true, false});
    const std::vector<std::int32_t> weeks = TradingDays(Day(2024, 1, 1), 52);
    GroupSeries<5> weekly;
    e.ComputeWeeklyPivots(RampBars(weeks), weekly, 0);
    ExpectPeriodLevels("weekly latest", weekly, Spans(weeks, MondayWeek), 1, 0, 0.0, true);
    const std::vector<std::int32_t> months = TradingDays(Day(2024, 1, 1), 230);
    GroupSeries<5> monthly;
    e.ComputeMonthlyPivots(RampBars(months), monthly, 2);
    ExpectPeriodLevels("monthly latest", monthly, Spans(months, CalendarMonth), 2, 2, 0.0, true);
}

TEST(PeriodPivots, AppendedBarsInsideTheCurrentPeriodKeepTheLevels) {
    const std::vector<std::int32_t> dates = TradingDays(Day(2024, 1, 1), 13);  // into week 3
    IndicatorEngine e;
    GroupSeries<5> out;
    e.ComputeWeeklyPivots(RampBars(std::vector<std::int32_t>(dates.begin(), dates.begin() + 11)), out, 0);
    const GroupSeries<5> before = out;
    e.ComputeWeeklyPivots(RampBars(dates), out, 0);
    ASSERT_EQ(out.size(), 13u);
    for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(out[i], before[i]) << i;
    EXPECT_NE(out[9][pivot::kPP], 0.0);
    // Fewer bars than stored: cut to the bar count.
    e.ComputeWeeklyPivots(RampBars(std::vector<std::int32_t>(dates.begin(), dates.begin() + 4)), out, 0);
    EXPECT_EQ(out.size(), 4u);
    GroupSeries<5> none;
    e.ComputeMonthlyPivots(test::Closes({}), none, 0);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace orva::indicators
