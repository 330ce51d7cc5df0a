/*
 * Converts between calendar fields and one signed count of milliseconds. The constructor checks
 * and packs the fields, Split unpacks them, and the field getters and WholeSeconds go through
 * Split. An invalid value holds a count of 0, so its getters read 1 January 1970 00:00 and callers
 * need IsValid to tell the two apart.
 */
#include "marketdata/DateTime.h"

#include <chrono>

namespace orva::marketdata {

namespace {
constexpr std::int64_t kMsPerDay = 86'400'000;

// Rounds the quotient down where C++ division rounds toward zero, so that times before 1970 fall
// on the right day: -1 ms gives day -1, not 0, which leaves 86,399,999 ms, or 23:59:59.999.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}
}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   int millisecond) {
    using namespace std::chrono;
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        return;
    const year_month_day ymd{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                             std::chrono::day{unsigned(day)}};
    // Rejects a day the month lacks, such as 30 February, which the range test above lets through.
    if (!ymd.ok())
        return;
    const std::int64_t days = sys_days{ymd}.time_since_epoch().count();
    ms_ = days * kMsPerDay + ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond;
    valid_ = true;
}

// Applies no year limit, unlike the constructor.
DateTime DateTime::FromMilliseconds(std::int64_t sinceEpoch) {
    DateTime t;
    t.ms_ = sinceEpoch;
    t.valid_ = true;
    return t;
}

DateTime::Fields DateTime::Split() const {
    using namespace std::chrono;
    const std::int64_t days = FloorDiv(ms_, kMsPerDay);
    std::int64_t rest = ms_ - days * kMsPerDay;
    const year_month_day ymd{sys_days{std::chrono::days{days}}};
    Fields f{};
    f.year = int(ymd.year());
    f.month = int(unsigned(ymd.month()));
    f.day = int(unsigned(ymd.day()));
    f.millisecond = int(rest % 1000);
    rest /= 1000;
    f.second = int(rest % 60);
    rest /= 60;
    f.minute = int(rest % 60);
    f.hour = int(rest / 60);
    return f;
}

int DateTime::GetYear() const { return Split().year; }
int DateTime::GetMonth() const { return Split().month; }
int DateTime::GetDay() const { return Split().day; }
int DateTime::GetHour() const { return Split().hour; }
int DateTime::GetMinute() const { return Split().minute; }
int DateTime::GetSecond() const { return Split().second; }
int DateTime::GetMillisecond() const { return Split().millisecond; }

int DateTime::GetDayOfWeek() const {
    // 1 January 1970 was a Thursday (4).
    const std::int64_t days = FloorDiv(ms_, kMsPerDay);
    // Adding 7 keeps the sum positive before 1970: day -1 gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
    return int(((days % 7) + 7 + 4) % 7);
}

DateTime DateTime::AddMinutes(std::int64_t minutes) const {
    if (!valid_)
        return *this;
    return FromMilliseconds(ms_ + minutes * 60'000);
}

DateTime DateTime::WholeSeconds() const {
    if (!valid_)
        return *this;
    const Fields f = Split();
    // A year outside 100 to 9999, possible through FromMilliseconds, makes the result invalid.
    return DateTime(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

}  // namespace orva::marketdata
