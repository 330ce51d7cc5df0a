/*
 * Reads a chart once in the constructor and afterwards answers from the stored copies. Values per
 * system or per bar are kept in arrays indexed directly, while dates and prices go into sorted
 * lists searched by halving. A question outside what was copied gets a fixed answer instead of
 * going back to the chart, which is not referenced after construction.
 */
#include "autopilot/AutopilotChartSnapshot.h"

#include <algorithm>
#include <cmath>

namespace orva::autopilot {

AutopilotChartSnapshot::AutopilotChartSnapshot(const AutopilotChart& chart, std::int32_t trailingStop,
                                               std::span<const orva::marketdata::VDataRecInterval> datesAsked)
    : bars_(chart.Bars().begin(), chart.Bars().end()),
      signals_(chart.Signals()),
      currentBar_(chart.CurrentBar()),
      tickSizeCode_(chart.TickSizeCode()),
      pointValue_(chart.PointValue()),
      margin_(chart.InitialMargin()),
      chartId_(chart.ChartId()),
      contractText_(chart.ContractText()),
      trailingStop_(trailingStop) {
    // Two flags are kept per system, the plain one first and the trend one after it: system 25
    // asked for a trend is at 25 * 2 + 1 = 51 of the 56 entries.
    shown_.resize(static_cast<std::size_t>(kSystems) * 2);
    for (std::int32_t system = 0; system < kSystems; ++system)
        for (int trend = 0; trend < 2; ++trend)
            shown_[static_cast<std::size_t>(system * 2 + trend)] = chart.ShowsSystemStudy(system, trend != 0);
    const int n = static_cast<int>(bars_.size());
    herdTide_.resize(bars_.size());
    trailing_.resize(bars_.size());
    for (int i = 0; i < n; ++i) {
        herdTide_[static_cast<std::size_t>(i)] = chart.HerdTideState(i);
        trailing_[static_cast<std::size_t>(i)] = chart.TrailingValue(trailingStop, i);
    }
    for (const auto& bar : bars_) datesToBars_.emplace_back(bar.GetDate(), chart.FindBarByDate(bar.GetDate()));
    // A date may be entered twice, once from each list. That does no harm, as both entries carry
    // the chart's answer to the same question. A date the chart lacks is stored with whatever the
    // chart answered.
    for (const auto& bar : datesAsked) datesToBars_.emplace_back(bar.GetDate(), chart.FindBarByDate(bar.GetDate()));
    // The binary search in FindBarByDate needs this order.
    std::sort(datesToBars_.begin(), datesToBars_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& bar : bars_)
        for (float price : {bar.GetOpen(), bar.GetHigh(), bar.GetLow(), bar.GetClose()})
            prices_.emplace_back(price, chart.FormatPrice(price));
    std::sort(prices_.begin(), prices_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::int32_t system = 0; system < kSystems; ++system) parameters_.push_back(chart.SystemParameters(system));
}

int AutopilotChartSnapshot::FindBarByDate(const orva::marketdata::VDate& date) const {
    const auto it = std::lower_bound(datesToBars_.begin(), datesToBars_.end(), date,
                                     [](const auto& entry, const orva::marketdata::VDate& d) { return entry.first < d; });
    // lower_bound gives the first entry not before the date, which may be a later one, so equality
    // is checked before its bar is used.
    return it != datesToBars_.end() && it->first == date ? it->second : -1;
}

std::wstring AutopilotChartSnapshot::FormatPrice(double price) const {
    const auto it = std::lower_bound(prices_.begin(), prices_.end(), price,
                                     [](const auto& entry, double p) { return entry.first < p; });
    // The match is exact, against the bar's float price widened to double. A price without an
    // entry is written by std::to_wstring with six decimals, such as 2.500000.
    if (it != prices_.end() && it->first == price) return it->second;
    return std::to_wstring(price);
}

bool AutopilotChartSnapshot::ShowsSystemStudy(std::int32_t system, bool forTrend) const {
    if (system < 0 || system >= kSystems) return true;
    return shown_[static_cast<std::size_t>(system * 2 + (forTrend ? 1 : 0))];
}

int AutopilotChartSnapshot::HerdTideState(int bar) const {
    if (bar < 0 || static_cast<std::size_t>(bar) >= herdTide_.size()) return 2;
    return herdTide_[static_cast<std::size_t>(bar)];
}

double AutopilotChartSnapshot::TrailingValue(std::int32_t trailingStop, int bar) const {
    // Values of one trailing kind were copied, so another kind must get NaN here and not the
    // values of the wrong study.
    if (trailingStop != trailingStop_ || bar < 0 || static_cast<std::size_t>(bar) >= trailing_.size())
        return std::nan("");
    return trailing_[static_cast<std::size_t>(bar)];
}

IndicatorParameters AutopilotChartSnapshot::SystemParameters(std::int32_t system) const {
    if (system < 0 || system >= kSystems) return {};
    return parameters_[static_cast<std::size_t>(system)];
}

}  // namespace orva::autopilot
