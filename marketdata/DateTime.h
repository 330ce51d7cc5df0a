#pragma once
// A calendar date and time of day with a validity status: the value the time
// zone conversions work on. It carries no zone of its own; it is the wall-clock
// reading of whatever zone the caller means. Held in milliseconds from
// 1 January 1970 00:00, so fractions of a second survive until WholeSeconds().
#include <compare>
#include <cstdint>

namespace orva::marketdata {

class DateTime {
public:
    /// An invalid date-time.
    DateTime() = default;
    /// The given date and time; invalid when any field is out of range
    /// (year 100-9999, month 1-12, a day the month has, hour 0-23, minute and second 0-59).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0);

    static DateTime FromMilliseconds(std::int64_t sinceEpoch);

    bool IsValid() const { return valid_; }
    std::int64_t Milliseconds() const { return ms_; }

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetMillisecond() const;
    /// 0 for Sunday to 6 for Saturday.
    int GetDayOfWeek() const;

    /// The same instant shifted by a number of minutes; an invalid value stays invalid.
    DateTime AddMinutes(std::int64_t minutes) const;
    /// Rebuilt from its year, month, day, hour, minute and second: fractions dropped.
    DateTime WholeSeconds() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
    /// Invalid values order before every valid one.
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        if (a.valid_ != b.valid_)
            return a.valid_ ? std::strong_ordering::greater : std::strong_ordering::less;
        return a.ms_ <=> b.ms_;
    }

private:
    struct Fields {
        int year, month, day, hour, minute, second, millisecond;
    };
    Fields Split() const;

    std::int64_t ms_ = 0;
    bool valid_ = false;
};

}  // namespace orva::marketdata
