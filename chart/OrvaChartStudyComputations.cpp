// The studies the chart computes itself: Commitment of Traders and the laying
// of the seasonal study onto the bars.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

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

    // Scale values over every row that a window visits.
    if (count > 0 && !rows.empty()) {
        double largestNet = -2147483647.0, smallestOi = 2147483647.0, largestOi = -2147483647.0,
               largestFigure = -2147483647.0;
        const orva::marketdata::VDate from = GetBarDate(std::min(1, count - 1));
        const orva::marketdata::VDate to = GetBarDate(count - 1);
        for (auto it = rows.lower_bound(from); it != rows.end() && !(to < it->first); ++it) {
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
        }
    }

    auto& line0 = caches.cot[0];
    auto& line1 = caches.cot[1];
    line0.assign(static_cast<std::size_t>(count), 0.0);
    line1.assign(static_cast<std::size_t>(count), 0.0);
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
    for (int h = 0; h < count; ++h) {
        if (h > p1) {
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
    for (int h = 0; h < count; ++h) {
        float sum = 0.0f;
        int n = 0;
        for (int k = std::max(h - p2 + 1, 1); k <= h; ++k) {
            sum += static_cast<float>(line0[static_cast<std::size_t>(k)]);
            ++n;
        }
        line1[static_cast<std::size_t>(h)] = h > p2 ? sum / static_cast<float>(n == 0 ? 1 : n) : line0[0];
        SignalFlags& flags = signalFlags[static_cast<std::size_t>(h)];
        const auto i = static_cast<std::size_t>(h);
        // A recomputation may turn a buy into a sell: clear both sides first.
        flags.ClearBits(signal_bit::kCOT, 0, 0);
        if (h > 0 && line0[i - 1] >= line1[i - 1] && line1[i] > line0[i])
            flags.SetBuy(signal_bit::kCOT, 0, 0);
        else if (h > 0 && line1[i - 1] >= line0[i - 1] && line0[i] > line1[i])
            flags.SetSell(signal_bit::kCOT, 0, 0);
    }
    caches.cotComputed = true;
}

// ---- Seasonal ----------------------------------------------------------------------

namespace {
constexpr std::array<double, 5> kDefaultSeasonalRecord = {-1.0, -1.0, 0.0, -1.0, -1.0};
constexpr int kJanuaryBelongsToPreviousYear[] = {230626, 1202, 500001, 171426, 121126, 1201};
}  // namespace

void LaySeasonalSeries(const OrvaChart& chart, const SeasonalOutputs& study, int computeResult,
                       orva::indicators::GroupSeries<5>& out) {
    out.clear();
    const int count = chart.GetBarCount();
    if (computeResult < 0 && study.yearsLoaded == 0) {
        out.assign(static_cast<std::size_t>(count), kDefaultSeasonalRecord);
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
    int j = 0;
    for (int k = 0; k < count; ++k) {
        int by, bm, bd;
        chart.GetBarDate(k).GetYmd(by, bm, bd);
        const int monthsAhead = lastMonth + 12 * (year - by) - bm + 1;
        if (monthStarts < monthsAhead || monthsAhead <= 0) {
            // A bar outside the seasonal year takes the default record; nothing shifts.
            out.push_back(kDefaultSeasonalRecord);
            continue;
        }
        int c = 0;
        for (int b = k - 1; b >= 1; --b) {
            int y, m, d;
            chart.GetBarDate(b).GetYmd(y, m, d);
            if (m != bm) break;
            ++c;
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
