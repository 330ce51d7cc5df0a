// Floor-trader pivot levels: daily from every bar with a moving average of the
// pivot point, weekly and monthly from the calendar periods found in the bar
// dates, each stored on the last bar of its period.
#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "indicators/EngineSupport.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/ProcessorFeatures.h"
#include "indicators/WindowSums.h"

namespace orva::indicators {

using namespace detail;

namespace {

/// Days since 1970-01-01 of a civil date (proleptic Gregorian); any numbers
/// give some day, so a malformed date never fails.
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

/// Weekday of a day count since 1970-01-01 numbered 1 (Sunday) to 7
/// (Saturday): the numbering of the date-time value, not that of the
/// calendar date class.
int WeekdayOfDays(std::int64_t days) {
    return static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;  // 1970-01-01 was a Thursday
}

int DayOfMonth(std::int32_t yyyymmdd) { return yyyymmdd % 100; }

/// PP, S1, R1, S2, R2 from the pivot point and the high and low of the period
/// the levels are stored on.
std::array<double, 5> Levels(double pp, double high, double low) {
    return {pp, 2.0 * pp - high, 2.0 * pp - low, pp - (high - low), pp + (high - low)};
}

/// The pivot point by type: "Variation 1" and "Variation 2" use the source
/// period (h, l, c) and the next open o; "Traditional" the period itself.
double PivotPoint(int type, double ownHigh, double ownLow, double ownClose, double h, double l, double c, double o) {
    switch (type) {
        case 1: return (h + l + c + o) / 4.0;
        case 2: return (h + l + o) / 3.0;
        default: return (ownHigh + ownLow + ownClose) / 3.0;
    }
}

enum class Period { kWeek, kMonth };

/// The bars' dates as the period scans read them: in place where the source
/// keeps its bars as one array, else one bar at a time.
class PeriodDates {
public:
    PeriodDates(const BarSource& bars, Period period) : bars_(bars), all_(bars.Contiguous()), period_(period) {}
    /// The number that falls at a period start: the weekday, or the day of the month.
    int Key(std::size_t e) const {
        const std::int32_t date = all_ ? all_[e].date : bars_.At(e).date;
        return period_ == Period::kWeek ? Weekday(date) : DayOfMonth(date);
    }

private:
    /// The day count is linear in the day of the month (whatever its number),
    /// so it is the count of the month's first day, found once for a run of
    /// bars in one month, plus the day.
    int Weekday(std::int32_t yyyymmdd) const {
        const std::int32_t month = yyyymmdd / 100;
        if (month != month_ || !monthKnown_) {
            monthKnown_ = true;
            month_ = month;
            // The weekday of the month's first day, counted from 0 (Sunday).
            firstWeekday_ = WeekdayOfDays(DaysFromCivil(month / 100, month % 100, 1)) - 1;
        }
        // The day of the month is -99 to 99 (the remainder keeps the date's
        // sign), so adding 15 weeks keeps the count to reduce from going
        // below 0: (firstWeekday_ + day - 1 + 105) % 7 + 1, read from a table.
        const std::int32_t day = yyyymmdd - month * 100;
        return kWeekdayOfCount[static_cast<std::size_t>(firstWeekday_ + day + 104)];
    }

    /// count % 7 + 1 of every count firstWeekday_ + day + 104 can be (5 to 209).
    static constexpr std::array<std::int8_t, 210> kWeekdayOfCount = [] {
        std::array<std::int8_t, 210> weekdays{};
        for (std::size_t count = 0; count < weekdays.size(); ++count)
            weekdays[count] = static_cast<std::int8_t>(count % 7 + 1);
        return weekdays;
    }();

    const BarSource& bars_;
    const BarValues* all_;
    Period period_;
    mutable bool monthKnown_ = false;
    mutable std::int32_t month_ = 0;
    mutable int firstWeekday_ = 0;
};

struct Span {
    std::size_t first, last;
};

void PeriodPivots(const IndicatorEngine& engine, const BarSource& bars, GroupSeries<5>& out, int type,
                  Period period) {
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    GrowTo(out, count);
    if (count < 2) return;
    // A period starts at bar e when its key falls below that of bar e - 1.
    // The scans walk backward, carrying bar e - 1's key to the next step.
    const PeriodDates dates(bars, period);
    // Only a new period start among the recomputed bars changes any level.
    bool found = false;
    {
        int key = dates.Key(count - 1);
        for (std::size_t e = count - 1; e >= std::max<std::size_t>(start, 1) && !found; --e) {
            const int before = dates.Key(e - 1);
            found = key < before;
            key = before;
        }
    }
    if (!found) return;

    // Period starts from the last bar backward, down to the two starts at or
    // below `start` that the first period to recompute and the one before it
    // begin with (periods ending before `start` keep their levels), or down
    // to bar 0, where every start is known.
    std::vector<std::size_t> starts;
    std::size_t below = 0;
    bool complete = true;
    int key = dates.Key(count - 1);
    for (std::size_t e = count - 1; e >= 1; --e) {
        const int before = dates.Key(e - 1);
        if (key < before) {
            starts.push_back(e);
            if (e <= start && ++below == 2) {
                complete = false;
                break;
            }
        }
        key = before;
    }
    std::reverse(starts.begin(), starts.end());
    // Complete period k runs from starts[k - 1] to starts[k] - 1; the bars from
    // the last start on form the current, incomplete period. A complete period
    // needs the period before it: one with a start of its own, or, for weeks,
    // the bars before the first start.
    const std::size_t m = starts.size();
    const std::size_t firstK = period == Period::kWeek && complete ? 1 : 2;
    std::size_t fromK = firstK;
    if (engine.GetState().lastBar && m >= 1) fromK = std::max(firstK, m - 1);
    if (fromK >= m) return;
    // The prices as the engine reads them, from the first bar read on (in
    // place where the source keeps columns).
    const std::size_t firstRead = fromK >= 2 ? starts[fromK - 2] : 0;
    const PriceCache prices(engine, bars, firstRead, count);
    // The highest high and lowest low of bars first to last, kept in
    // registers; a later bar replaces the extreme only when strictly beyond
    // it (so a tie or a NaN keeps the earlier value).
    auto extremes = [&prices](std::size_t first, std::size_t last) {
        double high = -std::numeric_limits<double>::infinity();
        double low = std::numeric_limits<double>::infinity();
        for (std::size_t j = first; j <= last; ++j) {
            const double h = prices.High(j), l = prices.Low(j);
            high = h > high ? h : high;
            low = l < low ? l : low;
        }
        return std::array<double, 2>{high, low};
    };
    // Each period's extremes are taken once: a period's own are the next
    // one's "before".
    std::array<double, 2> beforeExtremes{};
    for (std::size_t k = fromK; k < m; ++k) {
        const Span own{starts[k - 1], starts[k] - 1};
        const Span before{k >= 2 ? starts[k - 2] : 0, starts[k - 1] - 1};
        if (k == fromK) beforeExtremes = extremes(before.first, before.last);
        const std::array<double, 2> ownExtremes = extremes(own.first, own.last);
        const double pp = PivotPoint(type, ownExtremes[0], ownExtremes[1], prices.Close(own.last),
                                     beforeExtremes[0], beforeExtremes[1], prices.Close(before.last),
                                     prices.Open(own.first));
        out[own.last] = Levels(pp, ownExtremes[0], ownExtremes[1]);
        beforeExtremes = ownExtremes;
    }
}

}  // namespace

void IndicatorEngine::ComputeDailyPivots(const BarSource& bars, GroupSeries<6>& out,
                                         const DailyPivotOptions& options) const {
    const int averagePeriod = options.averagePeriod, pivotType = options.pivotType;
    const std::int64_t period = BoundPeriod(averagePeriod);
    const std::size_t start = StartIndex(out.size(), bars.Count());
    const std::size_t count = bars.Count();
    // Every element from `start` on is written below.
    GrowUnset(out, count);
    if (count == 0) return;
    const PriceCache prices(*this, bars, start == 0 ? 0 : start - 1, count);
    // The pivot points also go to a column from the first bar an average's
    // window reaches (the bars before `start` as stored).
    const std::size_t firstPoint = WindowStart(start, period);
    UnsetScratch<double> pointColumn(count - std::min(firstPoint, count));
    double* const points = pointColumn->data();  // bar j's at points[j - firstPoint]
    for (std::size_t j = firstPoint; j < start; ++j) points[j - firstPoint] = out[j][pivot::kPP];
    for (std::size_t i = start; i < count; ++i) {
        const Ohlc cur = prices[i];
        const Ohlc prev = i == 0 ? cur : prices[i - 1];
        const double pp = PivotPoint(pivotType, cur.high, cur.low, cur.close, prev.high, prev.low, prev.close, cur.open);
        const std::array<double, 5> levels = Levels(pp, cur.high, cur.low);
        std::copy(levels.begin(), levels.end(), out[i].begin());
        points[i - firstPoint] = pp;
    }
    // The average: the bar's own pivot up to bar `period`, then the plain
    // mean of the last `period` pivot points, summed from the oldest (many
    // bars side by side, each in its own order).
    std::size_t i = start;
    for (; i < count && I(i) <= period; ++i) out[i][pivot::kAverage] = out[i][pivot::kPP];
    if (i < count) {
        UnsetScratch<double> sumColumn(count - i);
        double* const sums = sumColumn->data();  // bar j's window sum at sums[j - i]
        WindowSums(points + (i + 1 - U(period) - firstPoint), I(count - i), period, sums, QuadDivisions());
        const double pd = static_cast<double>(period);
        for (std::size_t j = i; j < count; ++j) out[j][pivot::kAverage] = sums[j - i] / pd;
    }
}

void IndicatorEngine::ComputeWeeklyPivots(const BarSource& bars, GroupSeries<5>& out, int pivotType) const {
    PeriodPivots(*this, bars, out, pivotType, Period::kWeek);
}

void IndicatorEngine::ComputeMonthlyPivots(const BarSource& bars, GroupSeries<5>& out, int pivotType) const {
    PeriodPivots(*this, bars, out, pivotType, Period::kMonth);
}

}  // namespace orva::indicators
