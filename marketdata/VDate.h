#pragma once
// The program's calendar date: a signed count of days in the proleptic
// Gregorian calendar, day 0 being 1 January 1901. The unset date (the default)
// is 1 January of year 1 and stands for "no date".
#include <cstdint>
#include <iosfwd>
#include <string>

namespace orva::marketdata {

/// Year, month and day of a date as plain integers.
struct YmdRecord {
    int year = 0;
    int month = 0;
    int day = 0;
};

/// Calendar date held as a day number (day 0 = 1 January 1901).
///
/// Year, month and day values are not validated: a day past the end of its
/// month carries into the next month, month 13 is January of the next year,
/// month 0 and below count as January. No operation throws.
class VDate {
public:
    /// Days from 1 January of year 1 to 1 January 1901.
    static constexpr int kEpochOffset = 693960;
    /// Day number of the unset date.
    static constexpr int kUnset = -kEpochOffset;

    VDate() = default;
    explicit VDate(int dayNumber) : day_(dayNumber) {}
    VDate(const VDate&) = default;
    VDate& operator=(const VDate&) = default;
    virtual ~VDate() = default;

    /// The date of year, month and day (carried as described above).
    static VDate FromYmd(int year, int month, int day);
    /// The date of a yyyymmdd integer (years below 100 get 1900 added).
    static VDate FromYyyymmdd(int yyyymmdd);

    int GetDayNumber() const { return day_; }
    void SetDayNumber(int dayNumber) { day_ = dayNumber; }
    bool IsUnset() const { return day_ == kUnset; }

    /// Makes the date unset, then reads the 4-byte little-endian day number.
    /// False only when the stream had already failed; a short read shows in
    /// the stream state.
    bool Read(std::istream& in);
    /// Writes the day number as 4 bytes, little-endian.
    void Write(std::ostream& out) const;

    /// Sets the date and returns the new day number (nothing is validated).
    int SetYmd(int year, int month, int day);
    /// year = v / 10000 (plus 1900 below 100), month = (v % 10000) / 100, day = v % 100.
    void SetYyyymmdd(int yyyymmdd);
    /// Splits the date; returns year * 10000 + month * 100 + day.
    int GetYmd(int& year, int& month, int& day) const;
    int GetYyyymmdd() const;
    void GetYmdRecord(YmdRecord& record) const;
    int GetDay() const;
    /// 0 = Saturday, 1 = Sunday, 2 = Monday ... 6 = Friday.
    int GetDayOfWeek() const;

    /// The Friday that ends the date's Saturday-to-Friday week.
    VDate WeekEnd() const;
    VDate MonthStart() const;
    /// Same day of the month one month earlier / later (carried when too long).
    VDate PreviousMonth() const;
    VDate NextMonth() const;

    VDate operator+(int days) const;
    VDate operator-(int days) const;
    VDate& operator+=(int days);
    VDate& operator--();
    VDate operator++(int);
    VDate operator--(int);

    /// This day number minus the other's.
    int Compare(const VDate& other) const;
    bool operator==(const VDate& o) const { return day_ == o.day_; }
    bool operator!=(const VDate& o) const { return day_ != o.day_; }
    bool operator<(const VDate& o) const { return day_ < o.day_; }
    bool operator>(const VDate& o) const { return day_ > o.day_; }
    bool operator<=(const VDate& o) const { return day_ <= o.day_; }
    bool operator>=(const VDate& o) const { return day_ >= o.day_; }

    /// Text of the date in one of the styles:
    /// 1 "01/02/2012", 2 "Monday January 02, 2012", 3 "Mon Jan 02, 2012",
    /// 4 "Jan", 5 "January", 6 "2012", 7 "02-January2012", any other "2012/01/02".
    /// The unset date gives the empty string.
    std::string Format(int style) const;

    static int DaysBeforeYear(int year);
    static int DaysBeforeMonth(int month, int year);
    /// Year of a day count since 1 January of year 1; the count becomes the
    /// 0-based day of that year.
    static int YearFromDayCount(int& dayCount);
    /// Month of a 0-based day of the year; the argument becomes the 0-based day of the month.
    static int MonthFromDayOfYear(int& dayOfYear, int year);
    static bool IsLeapYear(int year);

private:
    int day_ = kUnset;
};

}  // namespace orva::marketdata
