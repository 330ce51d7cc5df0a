/*
 * Converts between one 32-bit day number and year, month and day, and builds stepping, formatting
 * and 4-byte stream storage on that pair of conversions. SetYyyymmdd, FromYmd and the month steps
 * go through SetYmd, which adds up the days before the year, before the month and within the
 * month. GetYmd goes the other way, peeling off 400-, 100-, 4- and 1-year blocks and then months.
 * The day number is the only state, so no stored year or month can disagree with it. Sums are
 * formed in 64 bits and Wrap brings them back to 32.
 */
#include "marketdata/VDate.h"

#include <array>
#include <cstring>
#include <iomanip>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

#include "platform/NumberText.h"

namespace orva::marketdata {
namespace {

// Indexed by GetDayOfWeek, so Saturday has to stay first.
constexpr std::array<const char*, 7> kLongDayNames = {"Saturday",  "Sunday",   "Monday", "Tuesday",
                                                      "Wednesday", "Thursday", "Friday"};
constexpr std::array<const char*, 7> kShortDayNames = {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"};
// Indexed by month 1 to 12; the empty entry at 0 keeps the names aligned with month numbers.
constexpr std::array<const char*, 13> kLongMonthNames = {
    "", "January", "February", "March", "April", "May", "June", "July", "August", "September",
    "October", "November", "December"};
constexpr std::array<const char*, 13> kShortMonthNames = {
    "", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Cumulative days before months 1..13 of a common year.
constexpr std::array<int, 14> kDaysBefore = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
// Indexed from 0 for January, unlike kDaysBefore, and for a common year; MonthFromDayOfYear adds
// the leap day.
constexpr std::array<int, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Day numbers are 32-bit; arithmetic that may leave that range wraps the way
// the stored 32-bit value would instead of overflowing.
int Wrap(std::int64_t v) { return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v))); }

// Days in the complete 400-, 100-, 4- and 1-year blocks before the year. For 1901, y is 1900 and
// the sum is 4 * 146097 + 3 * 36524 = 693960, which is kEpochOffset.
std::int64_t DaysBeforeYear64(std::int64_t year) {
    const std::int64_t y = year - 1;
    return (y / 400) * 146097 + ((y % 400) / 100) * 36524 + ((y % 100) / 4) * 1461 + (y % 4) * 365;
}

std::int64_t DaysBeforeMonth64(int month, int year) {
    if (month <= 1) return 0;
    // Entry 13 is the whole year, so month 40 of 2011 becomes January 2012, and the index cannot
    // run past the table.
    const int m = month > 12 ? 13 : month;
    int days = kDaysBefore[static_cast<std::size_t>(m)];
    if (m > 2 && VDate::IsLeapYear(year)) ++days;
    return days;
}

// Splits a day count since 1 January of year 1 into year and 0-based day of year.
int SplitDayCount(std::int64_t n, std::int64_t& dayOfYear) {
    const std::int64_t q400 = n / 146097;
    std::int64_t r = n % 146097;
    std::int64_t q100 = r / 36524;
    r %= 36524;
    // A 400-year block is one day longer than four 36524-day centuries. Count 146096, its last
    // day, gives q100 4 and r 0; going back to 3 and 36524 keeps the day in year 400 instead of
    // starting year 401.
    if (q100 > 3) {
        q100 = 3;
        r = 36524;
    }
    const std::int64_t q4 = r / 1461;
    r %= 1461;
    std::int64_t q1 = r / 365;
    r %= 365;
    // The same correction for the 366th day of a leap year: r 1460 gives q1 4, which becomes day
    // 365 of the block's fourth year.
    if (q1 > 3) {
        q1 = 3;
        r = 365;
    }
    dayOfYear = r;
    return static_cast<int>(q400 * 400 + q100 * 100 + q4 * 4 + q1 + 1);
}

}  // namespace

bool VDate::IsLeapYear(int year) {
    if (year % 100 != 0) return year % 4 == 0;
    return year % 400 == 0;
}

int VDate::DaysBeforeYear(int year) { return Wrap(DaysBeforeYear64(year)); }

int VDate::DaysBeforeMonth(int month, int year) { return static_cast<int>(DaysBeforeMonth64(month, year)); }

int VDate::YearFromDayCount(int& dayCount) {
    std::int64_t r = 0;
    const int year = SplitDayCount(dayCount, r);
    dayCount = static_cast<int>(r);
    return year;
}

// Takes off month lengths until the rest fits. Day 59 of 2012 leaves 28 after January, below
// February's 29, so it is 29 February; in 2011 it leaves 0 in March.
int VDate::MonthFromDayOfYear(int& dayOfYear, int year) {
    int month = 1;
    for (; month <= 12; ++month) {
        int length = kMonthLengths[static_cast<std::size_t>(month - 1)];
        if (month == 2 && IsLeapYear(year)) ++length;
        if (dayOfYear < length) break;
        dayOfYear -= length;
    }
    // A day of year past December (not produced by YearFromDayCount) stays in December.
    return month > 12 ? 12 : month;
}

VDate VDate::FromYmd(int year, int month, int day) {
    VDate d;
    d.SetYmd(year, month, day);
    return d;
}

VDate VDate::FromYyyymmdd(int yyyymmdd) {
    VDate d;
    d.SetYyyymmdd(yyyymmdd);
    return d;
}

bool VDate::Read(std::istream& in) {
    // Reset ahead of the stream check, so a failed or short read cannot leave the previous date
    // behind.
    day_ = kUnset;
    if (in.fail()) return false;
    unsigned char b[4] = {0, 0, 0, 0};
    in.read(reinterpret_cast<char*>(b), 4);
    if (in.gcount() == 4) {
        // Widening each byte to unsigned before the shift keeps the top byte out of a sign bit,
        // and the result does not depend on the host's byte order.
        const std::uint32_t u = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
                                (std::uint32_t(b[3]) << 24);
        day_ = static_cast<int>(u);
    }
    return true;
}

void VDate::Write(std::ostream& out) const {
    const auto u = static_cast<std::uint32_t>(day_);
    const char b[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char((u >> 24) & 0xFF)};
    out.write(b, 4);
}

int VDate::SetYmd(int year, int month, int day) {
    // The parts are simply summed, which is what makes days carry: 31 February 2011 gives 30 + 31
    // = 61 days into the year, and that is 3 March.
    day_ = Wrap(std::int64_t(day) - 1 + DaysBeforeMonth64(month, year) + DaysBeforeYear64(year) - kEpochOffset);
    return day_;
}

void VDate::SetYyyymmdd(int v) {
    int year = v / 10000;
    const int month = (v % 10000) / 100;
    const int day = v % 100;
    // 991231 has year 99 and becomes 1999; 101 has year 0 and becomes 1 January 1900; 1000101
    // keeps year 100.
    if (year < 100) year += 1900;
    SetYmd(year, month, day);
}

int VDate::GetYmd(int& year, int& month, int& day) const {
    std::int64_t r = 0;
    year = SplitDayCount(std::int64_t(day_) + kEpochOffset, r);
    int dayOfYear = static_cast<int>(r);
    month = MonthFromDayOfYear(dayOfYear, year);
    day = dayOfYear + 1;
    return Wrap(std::int64_t(year) * 10000 + month * 100 + day);
}

int VDate::GetYyyymmdd() const {
    int y = 0, m = 0, d = 0;
    return GetYmd(y, m, d);
}

void VDate::GetYmdRecord(YmdRecord& record) const { GetYmd(record.year, record.month, record.day); }

int VDate::GetDay() const {
    int y = 0, m = 0, d = 0;
    GetYmd(y, m, d);
    return d;
}

int VDate::GetDayOfWeek() const {
    // 693962 is kEpochOffset + 2, the shift that gives Saturday remainder 0; day 0 gives 3, a
    // Tuesday. Unsigned arithmetic leaves room for the largest day numbers.
    const std::uint32_t u = static_cast<std::uint32_t>(day_) + 693962u;
    return static_cast<int>(u % 7u);
}

VDate VDate::WeekEnd() const { return *this + (6 - GetDayOfWeek()); }

VDate VDate::MonthStart() const {
    int y = 0, m = 0, d = 0;
    GetYmd(y, m, d);
    return FromYmd(y, m, 1);
}

VDate VDate::PreviousMonth() const {
    int y = 0, m = 0, d = 0;
    GetYmd(y, m, d);
    // January needs its own case because SetYmd would take month 0 as January of the same year.
    return m == 1 ? FromYmd(y - 1, 12, d) : FromYmd(y, m - 1, d);
}

VDate VDate::NextMonth() const {
    int y = 0, m = 0, d = 0;
    GetYmd(y, m, d);
    // December needs no special case: SetYmd takes month 13 as January of the next year.
    return FromYmd(y, m + 1, d);
}

VDate VDate::operator+(int days) const { return VDate(Wrap(std::int64_t(day_) + days)); }
// Subtracts in 64 bits instead of adding -days, since negating the smallest int would overflow.
VDate VDate::operator-(int days) const { return VDate(Wrap(std::int64_t(day_) - days)); }

VDate& VDate::operator+=(int days) {
    day_ = Wrap(std::int64_t(day_) + days);
    return *this;
}

VDate& VDate::operator--() {
    day_ = Wrap(std::int64_t(day_) - 1);
    return *this;
}

VDate VDate::operator++(int) {
    VDate old = *this;
    day_ = Wrap(std::int64_t(day_) + 1);
    return old;
}

VDate VDate::operator--(int) {
    VDate old = *this;
    day_ = Wrap(std::int64_t(day_) - 1);
    return old;
}

// The sign gives the order as long as the difference fits in 32 bits.
int VDate::Compare(const VDate& other) const { return Wrap(std::int64_t(day_) - other.day_); }

std::string VDate::Format(int style) const {
    if (IsUnset()) return {};
    int y = 0, m = 0, d = 0;
    GetYmd(y, m, d);
    const int dow = GetDayOfWeek();
    const auto mi = static_cast<std::size_t>(m);
    const auto two = [](int v) { return orva::platform::IntegerText(v, 2); };
    const auto year = [](int v) { return orva::platform::IntegerText(v, 4); };
    // Held as a string so that adding ' ' below concatenates; on the table's char pointer it would
    // be pointer arithmetic.
    const std::string longDay = kLongDayNames[static_cast<std::size_t>(dow)];
    const std::string shortDay = kShortDayNames[static_cast<std::size_t>(dow)];
    switch (style) {
    case 1: return two(m) + '/' + two(d) + '/' + year(y);
    case 2: return longDay + ' ' + kLongMonthNames[mi] + ' ' + two(d) + ", " + year(y);
    case 3: return shortDay + ' ' + kShortMonthNames[mi] + ' ' + two(d) + ", " + year(y);
    case 4: return kShortMonthNames[mi];
    case 5: return kLongMonthNames[mi];
    case 6: return year(y);
    case 7: return two(d) + '-' + kLongMonthNames[mi] + year(y);
    default: return year(y) + '/' + two(m) + '/' + two(d);
    }
}

}  // namespace orva::marketdata
