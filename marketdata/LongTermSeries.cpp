/*
 * Joins the contract months of a futures file into one daily series, and folds daily bars into
 * weekly or monthly ones. BuildDailyContinuation follows one contract month to its end, or to a
 * set number of records before it, then goes on in the next month from that point of the file.
 * Prices come from the contract followed, volume and open interest from all participating
 * contracts of the day. The records must be in date order, because positions in the file are
 * compared as if they were times. AggregateContinuation works on such a daily series.
 */
#include "marketdata/LongTermSeries.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "marketdata/VMonthCodeTable.h"

namespace orva::marketdata {

namespace {

struct DayTotal {
    std::int32_t date;
    float volume;
    float openInterest;
};

}  // namespace

// The month letter is the third character from the end: "CZ25" gives 'Z'. A shorter code gives 0,
// which BuildDailyContinuation takes as no filter; the size test also keeps the index from
// wrapping below zero.
int LongTermMonthFilter(const std::string& code) {
    if (code.size() < 3) return 0;
    return VMonthCodeTable::Instance().GetMonthNumber(code[code.size() - 3]);
}

// Appends to target without clearing it; if no record passes the filter, target stays as it is.
void BuildDailyContinuation(const std::vector<FuturesFileRecord>& records, int monthFilter, int ignoredDays,
                            std::vector<VDataRecInterval>& target) {
    if (records.empty()) return;

    // First pass: the records that take part, in file order, and the newest.
    std::vector<std::int64_t> kept;
    kept.reserve(records.size());
    std::int32_t newestDate = 0;
    std::int64_t newestIndex = -1;
    const auto count = static_cast<std::int64_t>(records.size());
    for (std::int64_t index = 0; index < count; ++index) {
        const FuturesFileRecord& record = records[static_cast<std::size_t>(index)];
        if (record.IsDateRecord()) continue;
        if (monthFilter != 0 && record.month != monthFilter) continue;
        if (newestIndex < 0 || record.date > newestDate) {
            newestDate = record.date;
            newestIndex = index;
        }
        kept.push_back(index);
    }
    auto recordAt = [&records](std::int64_t index) -> const FuturesFileRecord& {
        return records[static_cast<std::size_t>(index)];
    };

    // Each date's volume and open interest, totalled in file order (sorted
    // vectors instead of maps: a long history has hundreds of thousands of
    // records, and the sums must add in the same order as ever).
    std::vector<std::int64_t> byDate = kept;
    std::stable_sort(byDate.begin(), byDate.end(),
                     [&](std::int64_t a, std::int64_t b) { return recordAt(a).date < recordAt(b).date; });
    std::vector<DayTotal> totals;
    for (std::int64_t index : byDate) {
        const FuturesFileRecord& record = recordAt(index);
        if (totals.empty() || totals.back().date != record.date) totals.push_back({record.date, 0.0f, 0.0f});
        totals.back().volume += record.volume;
        totals.back().openInterest += record.openInterest;
    }

    // The records of each contract month in file order, the months oldest first.
    std::vector<std::int64_t> byMonth = std::move(kept);
    auto monthOf = [&](std::int64_t index) {
        return std::pair<int, int>(recordAt(index).year, recordAt(index).month);
    };
    // Stability keeps the indices within each month ascending, which the binary search for
    // lastIndex relies on.
    std::stable_sort(byMonth.begin(), byMonth.end(),
                     [&](std::int64_t a, std::int64_t b) { return monthOf(a) < monthOf(b); });

    // Second pass: follow each contract month in turn.
    bool appended = false;
    std::int64_t lastIndex = -1;
    std::int32_t lastDate = 0;
    int ignored = ignoredDays;
    for (auto monthStart = byMonth.begin(); monthStart != byMonth.end();) {
        const std::pair<int, int> month = monthOf(*monthStart);
        const auto monthEnd = std::find_if(monthStart, byMonth.end(),
                                           [&](std::int64_t index) { return monthOf(index) != month; });
        const std::span<const std::int64_t> list(&*monthStart, static_cast<std::size_t>(monthEnd - monthStart));
        monthStart = monthEnd;
        const std::size_t length = list.size();
        std::size_t first = 0;
        if (appended) {
            // lastIndex belongs to a month already followed, so this finds the first record of the
            // present month that stands later in the file. If that record has the date of the last
            // bar it is skipped, or the day would appear twice.
            first = static_cast<std::size_t>(std::lower_bound(list.begin(), list.end(), lastIndex) - list.begin());
            if (first < length) {
                if (recordAt(list[first]).date == lastDate) ++first;
                // Once a month reaches the first record of the newest date, nothing is cut from
                // its end, so the series can run up to the newest data. The 0 also holds for the
                // months after it.
                if (list.back() >= newestIndex) ignored = 0;
            }
        }
        std::size_t stop = length;
        // With 5 records and 2 ignored, stop is 3 and the last two are left out. A month with no
        // more records than that number isn't shortened.
        if (ignored > 0 && static_cast<std::size_t>(ignored) < length) {
            stop = length - static_cast<std::size_t>(ignored);
            first = std::min(first, stop);
        }
        for (std::size_t position = first; position < stop; ++position) {
            FuturesFileRecord record = recordAt(list[position]);
            // Needs no end check, since the date of every kept record has an entry in totals.
            const DayTotal& total = *std::lower_bound(
                totals.begin(), totals.end(), record.date,
                [](const DayTotal& day, std::int32_t date) { return day.date < date; });
            record.volume = total.volume;
            record.openInterest = total.openInterest;
            target.emplace_back(VDate::FromYyyymmdd(record.date), record);
            appended = true;
            lastIndex = list[position];
            lastDate = record.date;
        }
    }
}

std::vector<VDataRecInterval> AggregateContinuation(const std::vector<VDataRecInterval>& daily, bool weekly) {
    std::vector<VDataRecInterval> bars;
    if (daily.empty()) return bars;
    // The first day seeds the bar, volume included, so the loop below starts at index 1.
    FuturesFileRecord bar = daily.front().GetBar();
    // Completes the running bar from the period's last day. It must run before the bar is reset
    // for the next period, because open, high, low and volume are still those gathered so far.
    auto close = [&](const VDataRecInterval& lastDay) {
        const VDate date = weekly ? lastDay.GetDate().WeekEnd() : lastDay.GetDate().MonthStart();
        bar.close = lastDay.GetClose();
        bar.openInterest = lastDay.GetOpenInterest();
        bar.date = date.GetYyyymmdd();
        bar.year = lastDay.GetBar().year;
        bar.month = lastDay.GetBar().month;
        bars.emplace_back(date, bar);
    };
    for (std::size_t i = 1; i < daily.size(); ++i) {
        const VDataRecInterval& day = daily[i];
        const VDataRecInterval& before = daily[i - 1];
        // A new period starts when the day number falls: from the 31st to the 1st for months, or
        // to a lower weekday for weeks.
        const bool newPeriod = weekly ? day.GetDate().GetDayOfWeek() < before.GetDate().GetDayOfWeek()
                                      : day.GetDate().GetDay() < before.GetDate().GetDay();
        if (day.GetVolumeAsInt() != -666 && newPeriod) {
            close(before);
            bar.open = day.GetOpen();
            bar.high = day.GetHigh();
            bar.low = day.GetLow();
            // Starts at 0 because the addition below counts this day's volume.
            bar.volume = 0;
        }
        bar.high = std::max(bar.high, day.GetHigh());
        bar.low = std::min(bar.low, day.GetLow());
        bar.volume += day.GetVolume();
    }
    // No later day closes the last period, so it is closed here, even if it is incomplete.
    close(daily.back());
    return bars;
}

}  // namespace orva::marketdata
