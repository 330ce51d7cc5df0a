#pragma once
// A chart as one moment's copy of everything a back-test reads of it: bars,
// signal flags, contract terms, show flags, Herd Tide states and the values a
// trailing stop follows. Nothing in it is computed on reading, so any number
// of runs may read one snapshot at once (the trials of a parameter search on
// several threads), while the chart it was taken from stays with the window.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "autopilot/AutopilotChart.h"

namespace orva::autopilot {

class AutopilotChartSnapshot : public AutopilotChart {
public:
    /// Copies the chart now. `trailingStop` is the trailing kind whose values
    /// are kept (runs of other kinds find none); `datesAsked` are further
    /// dates whose bar FindBarByDate must give (the bars of the chart a trend
    /// chart gates).
    AutopilotChartSnapshot(const AutopilotChart& chart, std::int32_t trailingStop,
                           std::span<const orva::marketdata::VDataRecInterval> datesAsked = {});

    std::span<const orva::marketdata::VDataRecInterval> Bars() const override { return bars_; }
    const orva::indicators::SignalSlots& Signals() const override { return signals_; }
    int CurrentBar() const override { return currentBar_; }
    /// The chart's answer for its own dates and the dates asked; -1 for any other.
    int FindBarByDate(const orva::marketdata::VDate& date) const override;
    double TickSizeCode() const override { return tickSizeCode_; }
    double PointValue() const override { return pointValue_; }
    double InitialMargin() const override { return margin_; }
    std::int32_t ChartId() const override { return chartId_; }
    std::wstring ContractText() const override { return contractText_; }
    /// The prices of the bars as the chart formatted them; other prices as plain numbers.
    std::wstring FormatPrice(double price) const override;
    /// Systems 0 to 27 as the chart showed them; other numbers count as shown.
    bool ShowsSystemStudy(std::int32_t system, bool forTrend) const override;
    int HerdTideState(int bar) const override;
    double TrailingValue(std::int32_t trailingStop, int bar) const override;
    IndicatorParameters SystemParameters(std::int32_t system) const override;

private:
    static constexpr std::int32_t kSystems = 28;
    std::vector<orva::marketdata::VDataRecInterval> bars_;
    orva::indicators::SignalSlots signals_;
    int currentBar_ = 0;
    double tickSizeCode_ = 0.0;
    double pointValue_ = 0.0;
    double margin_ = 0.0;
    std::int32_t chartId_ = 0;
    std::wstring contractText_;
    std::vector<bool> shown_;          ///< [system * 2 + forTrend]
    std::vector<int> herdTide_;
    std::int32_t trailingStop_ = 0;
    std::vector<double> trailing_;
    std::vector<std::pair<orva::marketdata::VDate, int>> datesToBars_;  ///< sorted by date
    std::vector<std::pair<double, std::wstring>> prices_;                ///< sorted by price
    std::vector<IndicatorParameters> parameters_;
};

/// A book of one chart (or none), as the trials of a search see the trend chart.
class AutopilotSingleChartBook : public AutopilotBook {
public:
    explicit AutopilotSingleChartBook(const AutopilotChart* chart) : chart_(chart) {}
    const AutopilotChart* FindChartById(std::int32_t id) const override {
        return chart_ != nullptr && chart_->ChartId() == id ? chart_ : nullptr;
    }

private:
    const AutopilotChart* chart_;
};

}  // namespace orva::autopilot
