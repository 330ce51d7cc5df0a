#pragma once
// A small date-and-time value for the user-interface edges (date pickers,
// shown times). The market data itself carries VDate; this only hands a date
// with a time of day to the edges.
#include "marketdata/VDate.h"

namespace orvadb {

/// Calendar date and time of day, fields as shown to the user.
class OleDateTime {
public:
    OleDateTime() = default;
    OleDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
        : year_(year), month_(month), day_(day), hour_(hour), minute_(minute), second_(second) {}
    /// The date at 00:00:00.
    explicit OleDateTime(const VDate& date) { date.GetYmd(year_, month_, day_); }

    int GetYear() const { return year_; }
    int GetMonth() const { return month_; }
    int GetDay() const { return day_; }
    int GetHour() const { return hour_; }
    int GetMinute() const { return minute_; }
    int GetSecond() const { return second_; }
    /// The date part as a VDate.
    VDate GetDate() const { return VDate::FromYmd(year_, month_, day_); }

    bool operator==(const OleDateTime&) const = default;

private:
    int year_ = 1899, month_ = 12, day_ = 30;
    int hour_ = 0, minute_ = 0, second_ = 0;
};

}  // namespace orvadb
