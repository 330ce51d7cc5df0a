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
    const orva::indicators::SignalSlots& Signals() const override;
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

    /// Whether the Autopilot tab offers a system on the chart: its indicator
    /// or overlay is switched on and its buy and sell arrows are displayed.
    /// Numbers without a study (3, 24, 25, 27 and beyond) are never offered.
    static bool OffersSystem(const OrvaChart& chart, std::int32_t system);
    /// The study number of a system's indicator (for its show flag); -1 for
    /// an overlay or a number without a study.
    static int StudyOfSystem(std::int32_t system);
    /// The indicator kind behind a system (what a change of its settings
    /// invalidates); -1 where there is none. The ATR stop (25) has one only
    /// as a trend system.
    static int KindOfSystem(std::int32_t system, bool forTrend);
    /// Reads the study behind a system once, so that it is computed from the
    /// chart's current settings and its signals are marked in the chart's flags.
    static void ComputeSystemStudy(OrvaChart& chart, std::int32_t system, bool forTrend);

private:
    OrvaChart& chart_;
    std::vector<orva::marketdata::VDataRecInterval> bars_;
};

}  // namespace orva::chart
