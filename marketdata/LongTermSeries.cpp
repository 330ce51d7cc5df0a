#include "marketdata/LongTermSeries.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "marketdata/VMonthCodeTable.h"

namespace orva::marketdata {

namespace {

bool IsDateRecord(const FuturesFileRecord& record) {
    return VDataRecInterval(VDate(), record).GetVolumeAsInt() == -666;
}

}  // namespace

int LongTermMonthFilter(const std::string& code) {
    if (code.size() < 3) return 0;
    return VMonthCodeTable::Instance().GetMonthNumber(code[code.size() - 3]);
}

void BuildDailyContinuation(const std::vector<FuturesFileRecord>& records, int monthFilter, int ignoredDays,
                            std::vector<VDataRecInterval>& target) {
    if (records.empty()) return;

    // First pass: index the records by contract month and total each date.
    std::map<std::pair<int, int>, std::vector<std::int64_t>> lists;
    std::map<std::int32_t, std::pair<float, float>> totals;
    std::int32_t newestDate = 0;
    std::int64_t newestIndex = -1;
    const auto count = static_cast<std::int64_t>(records.size());
    for (std::int64_t index = 0; index < count; ++index) {
        const FuturesFileRecord& record = records[static_cast<std::size_t>(index)];
        if (IsDateRecord(record)) continue;
        if (monthFilter != 0 && record.month != monthFilter) continue;
        if (newestIndex < 0 || record.date > newestDate) {
            newestDate = record.date;
            newestIndex = index;
        }
        lists[{record.year, record.month}].push_back(index);
        auto& total = totals[record.date];
        total.first += record.volume;
        total.second += record.openInterest;
    }

    // Second pass: follow each contract month in turn.
    bool appended = false;
    std::int64_t lastIndex = -1;
    std::int32_t lastDate = 0;
    int ignored = ignoredDays;
    for (const auto& entry : lists) {
        const std::vector<std::int64_t>& list = entry.second;
        const std::size_t length = list.size();
        std::size_t first = 0;
        if (appended) {
            first = static_cast<std::size_t>(std::lower_bound(list.begin(), list.end(), lastIndex) - list.begin());
            if (first < length) {
                if (records[static_cast<std::size_t>(list[first])].date == lastDate) ++first;
                if (list.back() >= newestIndex) ignored = 0;
            }
        }
        std::size_t stop = length;
        if (ignored > 0 && static_cast<std::size_t>(ignored) < length) {
            stop = length - static_cast<std::size_t>(ignored);
            first = std::min(first, stop);
        }
        for (std::size_t position = first; position < stop; ++position) {
            FuturesFileRecord record = records[static_cast<std::size_t>(list[position])];
            const auto& total = totals[record.date];
            record.volume = total.first;
            record.openInterest = total.second;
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
    FuturesFileRecord bar = daily.front().GetBar();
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
        const bool newPeriod = weekly ? day.GetDate().GetDayOfWeek() < before.GetDate().GetDayOfWeek()
                                      : day.GetDate().GetDay() < before.GetDate().GetDay();
        if (day.GetVolumeAsInt() != -666 && newPeriod) {
            close(before);
            bar.open = day.GetOpen();
            bar.high = day.GetHigh();
            bar.low = day.GetLow();
            bar.volume = 0;
        }
        bar.high = std::max(bar.high, day.GetHigh());
        bar.low = std::min(bar.low, day.GetLow());
        bar.volume += day.GetVolume();
    }
    close(daily.back());
    return bars;
}

}  // namespace orva::marketdata
