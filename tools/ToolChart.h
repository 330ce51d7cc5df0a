#pragma once
// What a drawing tool, an order marker and the Autopilot engine see of the
// chart that owns them. The chart implements it; tools/ and autopilot/ sit
// below chart/ in the folder order and reach their chart only through this.
#include <string>

namespace orva::tools {

class ToolChart {
public:
    /// Bars of the chart's data (0 without data).
    virtual int GetBarCount() const = 0;
    /// The chart's current (replay) bar.
    virtual int GetCurrentBar() const = 0;
    /// A price in the chart's price format.
    virtual std::wstring FormatPrice(double price) const = 0;

protected:
    ~ToolChart() = default;
};

}  // namespace orva::tools
