#pragma once
// Bars on real calendar dates for the tests of the calendar-driven studies
// (weekly and monthly pivots). Dates are worked out with the standard
// library's calendar, independently of the code under test.
#include <chrono>
#include <cstdint>
#include <vector>

#include "indicators/BarSource.h"

namespace orva::indicators::test {

inline std::int32_t Yyyymmdd(std::chrono::sys_days day) {
    const std::chrono::year_month_day ymd{day};
    return static_cast<std::int32_t>(int(ymd.year()) * 10000 + unsigned(ymd.month()) * 100 + unsigned(ymd.day()));
}

inline std::chrono::sys_days Day(int y, unsigned m, unsigned d) {
    return std::chrono::sys_days{std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}};
}

/// n dates from `first` on, Saturdays and Sundays skipped.
inline std::vector<std::int32_t> TradingDays(std::chrono::sys_days first, std::size_t n) {
    std::vector<std::int32_t> dates;
    for (std::chrono::sys_days d = first; dates.size() < n; d += std::chrono::days{1}) {
        const std::chrono::weekday w{d};
        if (w != std::chrono::Saturday && w != std::chrono::Sunday) dates.push_back(Yyyymmdd(d));
    }
    return dates;
}

/// Bars at the given dates; bar j has open 10 + j, high 20 + j, low j and
/// close 15 + j, so a span's highest high is that of its last bar and its
/// lowest low that of its first.
inline VectorBarSource RampBars(const std::vector<std::int32_t>& dates, double shift = 0.0) {
    std::vector<BarValues> bars;
    for (std::size_t j = 0; j < dates.size(); ++j) {
        const double x = static_cast<double>(j) + shift;
        bars.push_back(BarValues{dates[j], float(10 + x), float(20 + x), float(x), float(15 + x), 100.0f, 0.0f});
    }
    return VectorBarSource(std::move(bars));
}

/// Another source's bars shown at consecutive trading days from 2024-01-01.
class TradingDayBars final : public BarSource {
public:
    explicit TradingDayBars(const BarSource& bars) : bars_(bars), dates_(TradingDays(Day(2024, 1, 1), bars.Count())) {}
    std::size_t Count() const override { return bars_.Count(); }
    BarValues At(std::size_t i) const override {
        BarValues b = bars_.At(i);
        b.date = dates_[i];
        return b;
    }

private:
    const BarSource& bars_;
    std::vector<std::int32_t> dates_;
};

}  // namespace orva::indicators::test
