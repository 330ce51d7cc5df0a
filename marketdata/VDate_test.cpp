/*
 * Checks the date class against std::chrono as an independent calendar, then against fixed
 * examples. The chrono tests turn each date into a day number counted from 1901 and compare
 * splitting, setting and weekday. The remaining tests pin down what chrono does not define: the
 * unset date, carrying of out-of-range parts, two-digit years, wrapping, text styles and the
 * stored byte layout. Expected dates are mostly yyyymmdd integers, so many tests also depend on
 * GetYmd being right.
 */
#include "marketdata/VDate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "testsupport/TestData.h"

namespace orva::marketdata {
namespace {

using namespace std::chrono;

// Day number of a chrono date: days since 1 January 1901.
int ChronoDayNumber(year_month_day ymd) {
    // chrono counts from 1970, so 1 January 1901 is negative there; subtracting it moves the
    // origin to day 0.
    static const int epoch = sys_days{year{1901} / January / 1}.time_since_epoch().count();
    return sys_days{ymd}.time_since_epoch().count() - epoch;
}

// Covers both directions for over 3.6 million consecutive days, including every century and
// 400-year boundary in the range.
TEST(VDate, AgreesWithChronoOnEveryDayOfYearsOneTo9999) {
    const year_month_day first{year{1} / January / 1};
    const year_month_day last{year{9999} / December / 31};
    const int lo = ChronoDayNumber(first);
    const int hi = ChronoDayNumber(last);
    // Ties the unset day number to 1 January of year 1; if they differed, the loop below would
    // start from a wrong day.
    ASSERT_EQ(lo, VDate::kUnset);
    sys_days day{first};
    for (int n = lo; n <= hi; ++n, day += days{1}) {
        const year_month_day ymd{day};
        const int y = int(ymd.year()), m = int(unsigned(ymd.month())), d = int(unsigned(ymd.day()));
        VDate date(n);
        int gy = 0, gm = 0, gd = 0;
        date.GetYmd(gy, gm, gd);
        // A plain comparison with FAIL, which returns from the test, stops at the first bad day
        // instead of reporting every later one.
        if (gy != y || gm != m || gd != d) FAIL() << "day " << n << " split as " << gy << "-" << gm << "-" << gd;
        if (VDate().SetYmd(y, m, d) != n) FAIL() << "set " << y << "-" << m << "-" << d << " is not day " << n;
        // chrono weekday: 0 = Sunday; ours: 0 = Saturday.
        const int expectedDow = int((weekday{day}.c_encoding() + 1) % 7);
        if (date.GetDayOfWeek() != expectedDow) FAIL() << "weekday of day " << n;
    }
}

TEST(VDate, AgreesWithChronoOnLargeYears) {
    // Years reachable from an int32 yyyymmdd word in a data file.
    for (int y : {10000, 12345, 32766, 99999, 214748}) {
        for (int m = 1; m <= 12; ++m) {
            // Day 28 exists in every month, so nothing carries and the parts must come back
            // unchanged.
            VDate date = VDate::FromYmd(y, m, 28);
            int gy = 0, gm = 0, gd = 0;
            date.GetYmd(gy, gm, gd);
            EXPECT_EQ(gy, y);
            EXPECT_EQ(gm, m);
            EXPECT_EQ(gd, 28);
            // std::chrono::year ends at 32767, so larger years are checked by the round trip
            // alone.
            if (y <= 32766) {
                EXPECT_EQ(date.GetDayNumber(), ChronoDayNumber(year{y} / m / 28));
            }
        }
    }
}

TEST(VDate, FixedPointsAndUnset) {
    VDate zero(0);
    EXPECT_EQ(zero.GetYyyymmdd(), 19010101);
    // 3 is Tuesday in the Saturday-based numbering.
    EXPECT_EQ(zero.GetDayOfWeek(), 3);
    EXPECT_EQ(VDate(-1).GetYyyymmdd(), 19001231);
    EXPECT_EQ(VDate::DaysBeforeYear(1901), 693960);

    VDate unset;
    EXPECT_EQ(unset.GetDayNumber(), -693960);
    EXPECT_TRUE(unset.IsUnset());
    // The unset date is an ordinary day number in comparisons, so it sorts before 2 January of
    // year 1.
    EXPECT_LT(unset, VDate(-693959));
    YmdRecord r;
    unset.GetYmdRecord(r);
    EXPECT_EQ(r.year, 1);
    EXPECT_EQ(r.month, 1);
    EXPECT_EQ(r.day, 1);
    // The range goes past both ends of the defined styles, since the default style must also give
    // an empty text for the unset date.
    for (int style = -1; style <= 9; ++style) EXPECT_EQ(unset.Format(style), "") << "style " << style;
}

struct CarryCase {
    const char* name;
    int year, month, day;
    int expected;  // yyyymmdd
};

// Days carry in either direction, while months are limited to 1 to 13 before the sum. Month 40 of
// 2011 therefore gives January 2012, not a date three years on.
TEST(VDate, SetYmdCarries) {
    const CarryCase cases[] = {
        {"day past February 2011", 2011, 2, 31, 20110303},
        {"day past February 2012 (leap)", 2012, 2, 31, 20120302},
        {"day 0 is the last of the previous month", 2011, 3, 0, 20110228},
        {"month 13 is January of the next year", 2011, 13, 5, 20120105},
        {"month 0 counts as January", 2011, 0, 5, 20110105},
        {"month above 13 counts as 13", 2011, 40, 1, 20120101},
        {"negative month counts as January", 2011, -3, 2, 20110102},
        {"day 0 of January", 2012, 1, 0, 20111231},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VDate::FromYmd(c.year, c.month, c.day).GetYyyymmdd(), c.expected) << c.name;
    }
}

// The pair 991231 and 1000101 sits on either side of the year 100 limit: 99 gets 1900 added, 100
// does not.
TEST(VDate, Yyyymmdd) {
    const struct {
        int in;
        int out;
    } cases[] = {{991231, 19991231}, {20120229, 20120229}, {1000101, 1000101}, {101, 19000101}};
    for (const auto& c : cases) EXPECT_EQ(VDate::FromYyyymmdd(c.in).GetYyyymmdd(), c.out) << c.in;
}

// Stepping keeps the day and lets it carry, so the month before 31 March 2011 is "31 February",
// which is 3 March again. The week end cases cover both edges: Saturday moves six days on, Friday
// stays.
TEST(VDate, MonthSteppingAndWeekEnd) {
    const struct {
        const char* name;
        VDate got;
        int expected;
    } cases[] = {
        {"next of 31 Jan 2011", VDate::FromYyyymmdd(20110131).NextMonth(), 20110303},
        {"previous of 31 Mar 2011", VDate::FromYyyymmdd(20110331).PreviousMonth(), 20110303},
        {"next of 15 Dec 2011", VDate::FromYyyymmdd(20111215).NextMonth(), 20120115},
        {"previous of 15 Jan 2012", VDate::FromYyyymmdd(20120115).PreviousMonth(), 20111215},
        {"week end of Saturday 7 Jan 2012", VDate::FromYyyymmdd(20120107).WeekEnd(), 20120113},
        {"week end of Friday 6 Jan 2012", VDate::FromYyyymmdd(20120106).WeekEnd(), 20120106},
        {"week end of Monday 9 Jan 2012", VDate::FromYyyymmdd(20120109).WeekEnd(), 20120113},
        {"month start", VDate::FromYyyymmdd(20120229).MonthStart(), 20120201},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got.GetYyyymmdd(), c.expected) << c.name;
}

TEST(VDate, ArithmeticAndCompare) {
    VDate d = VDate::FromYyyymmdd(20120101);
    EXPECT_EQ((d + 31).GetYyyymmdd(), 20120201);
    EXPECT_EQ((d - 1).GetYyyymmdd(), 20111231);
    VDate e = d;
    e += 2;
    EXPECT_EQ(e.GetYyyymmdd(), 20120103);
    --e;
    EXPECT_EQ(e.GetYyyymmdd(), 20120102);
    VDate old = e++;
    EXPECT_EQ(old.GetYyyymmdd(), 20120102);
    EXPECT_EQ(e.GetYyyymmdd(), 20120103);
    old = e--;
    EXPECT_EQ(old.GetYyyymmdd(), 20120103);
    EXPECT_EQ(e.GetYyyymmdd(), 20120102);

    // Five distinct dates, paired with each other and themselves, reach the negative, zero and
    // positive results of Compare.
    const VDate dates[] = {VDate(), VDate(-1), VDate(0), d, e};
    for (const auto& a : dates) {
        for (const auto& b : dates) {
            EXPECT_EQ(a.Compare(b), -b.Compare(a));
            EXPECT_EQ(a.Compare(b) == 0, a == b);
            EXPECT_EQ(a.Compare(b) < 0, a < b);
        }
    }
    // Arithmetic at the edge of the 32-bit range wraps instead of overflowing.
    EXPECT_EQ((VDate(2147483647) + 1).GetDayNumber(), -2147483647 - 1);
}

TEST(VDate, FormatStyles) {
    const VDate d = VDate::FromYyyymmdd(20120102);
    const struct {
        int style;
        const char* text;
    } cases[] = {{1, "01/02/2012"}, {2, "Monday January 02, 2012"},
                 {3, "Mon Jan 02, 2012"}, {4, "Jan"},
                 {5, "January"}, {6, "2012"},
                 {7, "02-January2012"}, {0, "2012/01/02"},
                 {8, "2012/01/02"}, {-1, "2012/01/02"}};
    orva::test::CommaLocaleGuard comma;  // the year must never be grouped ("2.012")
    for (const auto& c : cases) EXPECT_EQ(d.Format(c.style), c.text) << "style " << c.style;
    // Years are padded to four digits but not cut to four, as the five-digit year on the next line
    // shows.
    EXPECT_EQ(VDate::FromYmd(100, 3, 5).Format(0), "0100/03/05");
    EXPECT_EQ(VDate::FromYmd(12345, 12, 31).Format(6), "12345");
    // Saturday and Sunday are the first two name entries, where a week starting on another day
    // would show up.
    EXPECT_EQ(VDate::FromYyyymmdd(20121229).Format(2), "Saturday December 29, 2012");
    EXPECT_EQ(VDate::FromYyyymmdd(20121230).Format(3), "Sun Dec 30, 2012");
}

TEST(VDate, ReadWrite) {
    std::stringstream s;
    VDate(40663).Write(s);
    VDate(-2).Write(s);
    // 40663 is 0x9ED7, stored low byte first. The explicit length 8 is needed because the text
    // contains zero bytes, which would otherwise end it early.
    EXPECT_EQ(s.str(), std::string("\xD7\x9E\x00\x00\xFE\xFF\xFF\xFF", 8));
    // c starts as a real date, so finding it unset later proves that Read cleared it.
    VDate a, b, c(5);
    EXPECT_TRUE(a.Read(s));
    EXPECT_TRUE(b.Read(s));
    EXPECT_EQ(a.GetDayNumber(), 40663);
    EXPECT_EQ(b.GetDayNumber(), -2);
    // A short read leaves the date unset and shows in the stream.
    EXPECT_TRUE(c.Read(s));
    EXPECT_TRUE(c.IsUnset());
    EXPECT_TRUE(s.fail());
    // An already failed stream is reported.
    VDate e(7);
    // The short read above left the stream failed, and that state is what this call needs.
    EXPECT_FALSE(e.Read(s));
    EXPECT_TRUE(e.IsUnset());
}

}  // namespace
}  // namespace orva::marketdata
