#pragma once
// The chart as the Autopilot's back-test sees it: a snapshot of the chart's
// daily bars and signal flags with the studies of the strategy's systems
// computed first, and the contract's terms, show flags and trailing values
// read from the chart.
#include <vector>

#include "autopilot/AutopilotChart.h"
#include "autopilot/AutopilotStrategy.h"

namespace orva::chart {

class OrvaChart;

class OrvaChartAutopilot : public orva::autopilot::AutopilotChart {
public:
    /// Computes the studies that give the signals of the strategy's systems
    /// (main, conditional and trend) and takes the chart's bars and flags.
    OrvaChartAutopilot(OrvaChart& chart, const orva::autopilot::AutopilotStrategy& strategy);

    std::span<const orva::marketdata::VDataRecInterval> Bars() const override { return bars_; }
    std::span<const orva::indicators::SignalFlags> Signals() const override;
    int CurrentBar() const override;
    int FindBarByDate(const orva::marketdata::VDate& date) const override;
    double TickSizeCode() const override;
    double PointValue() const override;
    double InitialMargin() const override;
    std::int32_t ChartId() const override;
    std::wstring ContractText() const override;
    std::wstring FormatPrice(double price) const override;
    bool ShowsSystemStudy(std::int32_t system, bool forTrend) const override;
    int HerdTideState(int bar) const override;
    double TrailingValue(std::int32_t trailingStop, int bar) const override;
    orva::autopilot::IndicatorParameters SystemParameters(std::int32_t system) const override;

    /// The study number (for the show flags) and the indicator id (whose
    /// computation marks the signals) of a system; -1 where there is none.
    static int StudyOfSystem(std::int32_t system);
    static int IndicatorIdOfSystem(std::int32_t system, bool forTrend);

private:
    OrvaChart& chart_;
    std::vector<orva::marketdata::VDataRecInterval> bars_;
};

}  // namespace orva::chart
