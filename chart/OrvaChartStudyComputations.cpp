// The studies the chart computes itself: Commitment of Traders and the laying
// of the seasonal study onto the bars.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "chart/OrvaChart.h"
#include "chart/SeasonalLayout.h"
#include "marketdata/CotFigures.h"
#include "marketdata/VSymbolFutures.h"

namespace orva::chart {

namespace {

/// Look-back periods reach computations bounded to the bars.
int BoundPeriod(int period, int count) { return std::clamp(period, 1, std::max(count, 1)); }

}  // namespace

float OrvaChart::GetCOTValue(int line, int bar) {
    if (busy || bar < 0 || TYPE == chart_type::kSpread || bar >= GetBarCount()) return 0.0f;
    if (line != 0 && line != 1) return 0.0f;
    if (!caches.cotComputed) ComputeCOT();
    const auto& series = caches.cot[static_cast<std::size_t>(line)];
    if (static_cast<std::size_t>(bar) >= series.size()) return 0.0f;
    return static_cast<float>(series[static_cast<std::size_t>(bar)]);
}

void OrvaChart::ComputeCOT() {
    if (TYPE == chart_type::kSpread) return;
    const int count = GetBarCount();
    const auto* symbol = GetFuturesSymbol();
    static const orva::marketdata::VDataSetCOT::Map kNoRows;
    const orva::marketdata::VDataSetCOT::Map& rows = symbol ? symbol->GetCotSet().Rows() : kNoRows;
    const bool second = settings.COT_DATA != 0;

    int p1 = settings.COT_PERIOD1;
    int p2 = settings.COT_PERIOD2;
    if (TYPE == chart_type::kLongTermWeekly) {
        p1 = static_cast<int>(std::ceil(p1 / 5.0));
        p2 = static_cast<int>(std::ceil(p2 / 5.0));
    }
    p1 = BoundPeriod(p1, count);
    p2 = BoundPeriod(p2, count);

    auto windowOf = [&](int h) {
        const int l = std::max(h - p1 + 1, 1);
        const orva::marketdata::VDate from = GetBarDate(std::min(l, count - 1));
        const orva::marketdata::VDate to = GetBarDate(h);
        return std::make_pair(rows.lower_bound(from), rows.upper_bound(to));
    };

    // Bars appended with the same periods continue the lines from the last
    // stored bar (its report window may have changed); anything else starts
    // from bar 0.
    auto& line0 = caches.cot[0];
    auto& line1 = caches.cot[1];
    auto& progress = caches.cotProgress;
    const std::size_t stored = line0.size();
    const bool resume = count >= 2 && stored >= 2 && stored <= static_cast<std::size_t>(count) &&
                        line1.size() == stored && progress.period1 == p1 && progress.period2 == p2 &&
                        progress.secondRow == second && !(GetBarDate(count - 1) < progress.scannedTo);
    const int start = resume ? static_cast<int>(stored) - 1 : 0;
    progress.period1 = p1;
    progress.period2 = p2;
    progress.secondRow = second;
    if (!resume) progress.rowsScanned = false;

    // Scale values over every row that a window visits (on appended bars,
    // the rows past those already scanned).
    if (count > 0 && !rows.empty()) {
        double largestNet = -2147483647.0, smallestOi = 2147483647.0, largestOi = -2147483647.0,
               largestFigure = -2147483647.0;
        if (resume && progress.rowsScanned) {
            largestNet = cotLargestNet;
            smallestOi = cotSmallestOpenInterest;
            largestOi = cotLargestOpenInterest;
            largestFigure = cotLargestFigure;
        }
        const orva::marketdata::VDate from = GetBarDate(std::min(1, count - 1));
        const orva::marketdata::VDate to = GetBarDate(count - 1);
        auto it = resume ? rows.upper_bound(progress.scannedTo) : rows.lower_bound(from);
        for (; it != rows.end() && !(to < it->first); ++it) {
            const orva::marketdata::CotFigures f = orva::marketdata::CotFiguresOf(it->second, second);
            smallestOi = std::min<double>(smallestOi, f.openInterest);
            largestOi = std::max<double>(largestOi, f.openInterest);
            for (auto [l, s] : {std::pair{f.largeLong, f.largeShort}, std::pair{f.commercialLong, f.commercialShort},
                                std::pair{f.smallLong, f.smallShort}}) {
                largestNet = std::max(largestNet, std::fabs(static_cast<double>(l) - s));
                largestFigure = std::max({largestFigure, std::fabs(static_cast<double>(l)), std::fabs(static_cast<double>(s))});
            }
            cotLargestNet = largestNet;
            cotSmallestOpenInterest = smallestOi;
            cotLargestOpenInterest = largestOi;
            cotLargestFigure = largestFigure;
            progress.rowsScanned = true;
        }
    }
    if (count > 0) progress.scannedTo = GetBarDate(count - 1);

    // Both lines are written from `start` on below.
    orva::indicators::GrowUnset(line0, static_cast<std::size_t>(count));
    orva::indicators::GrowUnset(line1, static_cast<std::size_t>(count));
    if (count == 0) {
        caches.cotComputed = true;
        return;
    }
    // Bars before the window is full carry the commercial net of the first report on or after bar 0.
    double firstNet = 0.0;
    if (auto it = rows.lower_bound(GetBarDate(0)); it != rows.end()) {
        const orva::marketdata::CotFigures f = orva::marketdata::CotFiguresOf(it->second, second);
        firstNet = static_cast<double>(f.commercialLong) - f.commercialShort;
    }
    for (int h = start; h < count; ++h) {
        // Without reports every window is empty, which gives the first net (0) too.
        if (h > p1 && !rows.empty()) {
            auto [first, last] = windowOf(h);
            float sum = 0.0f;
            int n = 0;
            for (auto it = first; it != last; ++it) {
                const orva::marketdata::CotFigures f = orva::marketdata::CotFiguresOf(it->second, second);
                sum += static_cast<float>(f.commercialLong - static_cast<std::int64_t>(f.commercialShort));
                ++n;
            }
            line0[static_cast<std::size_t>(h)] = sum / static_cast<float>(n == 0 ? 1 : n);
        } else {
            line0[static_cast<std::size_t>(h)] = firstNet;
        }
    }
    using namespace orva::indicators;
    orva::indicators::GrowTo(signalFlags, static_cast<std::size_t>(count));
    // The average of the last p2 values of the first line, in single
    // precision from the oldest on; 32 bars side by side (four independent
    // vector sums), each summed in its own order.
    auto average = [&](int h) {
        float sum = 0.0f;
        int n = 0;
        for (int k = std::max(h - p2 + 1, 1); k <= h; ++k) {
            sum += static_cast<float>(line0[static_cast<std::size_t>(k)]);
            ++n;
        }
        line1[static_cast<std::size_t>(h)] = h > p2 ? sum / static_cast<float>(n == 0 ? 1 : n) : line0[0];
    };
    constexpr int kLanes = 32;  // p2 is at least 1, so each window holds p2 values
    int b = start;
    for (; b < count && b <= p2; ++b) average(b);
    if (b + kLanes <= count) {
        // The first line in single precision, converted once rather than
        // once for each window a value falls in.
        const int firstValue = b - p2 + 1;
        std::vector<float> singles(static_cast<std::size_t>(count - firstValue));
        for (int k = firstValue; k < count; ++k)
            singles[static_cast<std::size_t>(k - firstValue)] = static_cast<float>(line0[static_cast<std::size_t>(k)]);
        for (; b + kLanes <= count; b += kLanes) {
            float sum[kLanes] = {};
            for (const float *at = singles.data() + (b - p2 + 1 - firstValue), *end = singles.data() + (b + 1 - firstValue);
                 at < end; ++at)
                for (int l = 0; l < kLanes; ++l) sum[l] += at[l];
            for (int l = 0; l < kLanes; ++l) line1[static_cast<std::size_t>(b + l)] = sum[l] / static_cast<float>(p2);
        }
    }
    for (; b < count; ++b) average(b);
    // Each bar's verdict, handed to the slots in one pass (a recomputation
    // may turn a buy into a sell: the pass clears both sides first).
    std::vector<std::int32_t> verdicts(static_cast<std::size_t>(count - std::min(start, count)));
    for (int h = std::max(start, 1); h < count; ++h) {
        const auto i = static_cast<std::size_t>(h);
        const bool buy = line0[i - 1] >= line1[i - 1] && line1[i] > line0[i];
        const bool sell = line1[i - 1] >= line0[i - 1] && line0[i] > line1[i];
        verdicts[static_cast<std::size_t>(h - start)] = buy ? 1 : sell ? -1 : 0;
    }
    signalFlags.UpdateRun(static_cast<std::size_t>(start), verdicts.data(), verdicts.size(), signal_bit::kCOT, 0, 0,
                          [this](std::size_t n) { orva::indicators::GrowTo(signalFlags, n); });
    caches.cotComputed = true;
}

// ---- Seasonal ----------------------------------------------------------------------

namespace {
constexpr std::array<double, 5> kDefaultSeasonalRecord = {-1.0, -1.0, 0.0, -1.0, -1.0};
constexpr int kJanuaryBelongsToPreviousYear[] = {230626, 1202, 500001, 171426, 121126, 1201};
}  // namespace

void LaySeasonalSeries(const OrvaChart& chart, const SeasonalOutputs& study, int computeResult,
                       orva::indicators::GroupSeries<5>& out) {
    SeasonalLaying fresh;
    LaySeasonalSeries(chart, study, computeResult, out, fresh);
}

void LaySeasonalSeries(const OrvaChart& chart, const SeasonalOutputs& study, int computeResult,
                       orva::indicators::GroupSeries<5>& out, SeasonalLaying& laying) {
    const int count = chart.GetBarCount();
    const bool resume = laying.bars >= 1 && laying.bars <= static_cast<std::size_t>(count) && out.size() >= laying.bars;
    const int start = resume ? static_cast<int>(laying.bars) - 1 : 0;
    out.resize(static_cast<std::size_t>(start));
    laying.bars = static_cast<std::size_t>(count);
    if (computeResult < 0 && study.yearsLoaded == 0) {
        out.resize(static_cast<std::size_t>(count), kDefaultSeasonalRecord);
        return;
    }
    // Contract year and month letter of the chart's contract code ("2014Z").
    const std::string& code = chart.GetContractKey().GetContractCode();
    int year = std::atoi(code.c_str());
    const char letter = code.empty() ? ' ' : code.back();
    const int symbolId = chart.GetContractKey().GetSymbolId();
    if (letter == 'F' && std::find(std::begin(kJanuaryBelongsToPreviousYear), std::end(kJanuaryBelongsToPreviousYear),
                                   symbolId) != std::end(kJanuaryBelongsToPreviousYear))
        --year;
    int lastMonth = 0;
    if (!study.dates.empty()) {
        int y, d;
        study.dates.back().GetYmd(y, lastMonth, d);
    }
    const int monthStarts = static_cast<int>(study.monthStarts.size());
    const int days = static_cast<int>(study.Days());
    auto dayRecord = [&](int j) {
        std::array<double, 5> r = kDefaultSeasonalRecord;
        if (j >= 0 && j < days) {
            r[0] = study.seasonal1[static_cast<std::size_t>(j)];
            r[1] = study.seasonal2[static_cast<std::size_t>(j)];
            r[3] = study.history1[static_cast<std::size_t>(j)];
            r[4] = study.history2[static_cast<std::size_t>(j)];
            r[2] = static_cast<float>(study.count1[static_cast<std::size_t>(j)] - study.count2[static_cast<std::size_t>(j)]);
        }
        return r;
    };
    // The bars' calendar dates as the chart converted them (yyyymmdd).
    chart.Bars().Count();
    const orva::indicators::BarValues* converted = chart.Bars().Contiguous();
    auto monthOf = [converted](int k) {
        const std::int32_t date = converted[k].date;
        return std::array<int, 2>{date / 10000, date / 100 % 100};
    };
    // run: the bars from 1 on that end at bar k - 1 without a change of
    // calendar month (bar 0 never counts); a bar stands that many days into
    // its month's block of the study.
    int run = 0;
    int previousMonth = 0;
    if (start >= 1) {
        previousMonth = monthOf(start - 1)[1];
        for (int b = start - 1; b >= 1 && monthOf(b)[1] == previousMonth; --b) ++run;
    }
    int j = resume ? laying.dayBeforeLastBar : 0;
    for (int k = start; k < count; ++k) {
        if (k == count - 1) laying.dayBeforeLastBar = j;
        const auto [by, bm] = monthOf(k);
        const int c = k >= 1 && previousMonth == bm ? run : 0;
        run = k >= 1 ? c + 1 : 0;
        previousMonth = bm;
        const int monthsAhead = lastMonth + 12 * (year - by) - bm + 1;
        if (monthStarts < monthsAhead || monthsAhead <= 0) {
            // A bar outside the seasonal year takes the default record; nothing shifts.
            out.push_back(kDefaultSeasonalRecord);
            continue;
        }
        const int s = study.monthStarts[static_cast<std::size_t>(monthStarts - monthsAhead)];
        j = std::max(s + c - 1, 0);
        out.push_back(dayRecord(j));
    }
    while (j < days) {
        out.push_back(dayRecord(j));
        ++j;
    }
}

}  // namespace orva::chart
