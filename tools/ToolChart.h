#pragma once
// What a drawing tool, an order marker and the Autopilot engine see of the
// chart that owns them. The chart implements it; tools/ and autopilot/ sit
// below chart/ in the folder order and reach their chart only through this.
#include <string>

#include "marketdata/VDate.h"

namespace orva::tools {

class ToolChart {
public:
    /// Bars of the chart's data (0 without data).
    virtual int GetBarCount() const = 0;
    /// The chart's current (replay) bar.
    virtual int GetCurrentBar() const = 0;
    /// A price in the chart's price format.
    virtual std::wstring FormatPrice(double price) const = 0;
    /// Prices of bar i, 0 <= i < GetBarCount().
    virtual float GetOpen(int i) const = 0;
    virtual float GetHigh(int i) const = 0;
    virtual float GetLow(int i) const = 0;
    virtual float GetClose(int i) const = 0;
    /// Date of bar i.
    virtual orva::marketdata::VDate GetBarDate(int i) const = 0;
    /// 1 to 4 the chart types of futures contracts and long-term charts, 5 spreads.
    virtual int GetChartType() const = 0;
    /// Terms of the chart's symbol (0 without data).
    virtual float GetTickSize() const = 0;
    virtual float GetPointValue() const = 0;
    virtual float GetMaintenanceMargin() const = 0;

protected:
    ~ToolChart() = default;
};

}  // namespace orva::tools
