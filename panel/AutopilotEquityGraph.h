#pragma once
// The balance graph of an Autopilot run: the curve (balance after each
// trade, or the cumulative profit or loss) as a line, a filled line or bars,
// horizontal grid lines with their values in the value ruler, date labels
// every eighth of the points, the mouse cursor's lines and read-out, and a
// title line. One drawing routine on the drawing surface serves the window,
// the printed report and the image export.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "autopilot/AutopilotResults.h"
#include "platform/DrawSurface.h"

namespace orva::chart {
class OrvaChart;
}

namespace orva::panel {

/// The chart settings the graph is drawn in.
struct EquityGraphLook {
    platform::Color plotBackground = 0;
    platform::Color rulerBackground = 0;
    platform::Color axisText = 0xFFFFFF;
    platform::Color titleText = 0xFFFFFF;
    platform::Color curve = 0x00FF00;
    platform::Color grid = 0x404040;
    platform::Pen cursorPen;        ///< style, width and colour of the cursor lines and label boxes
    bool cursorLines = true;        ///< the cursor's lines are drawn (the chart's cursor-price setting is 1)
    bool showTitle = true;          ///< the title and read-out line are drawn
    platform::LogFont rulerFont;    ///< axis labels
    platform::LogFont titleFont;    ///< title and read-out
    bool showCursor = true;         ///< the cursor's lines, labels and read-out (not on paper)
    bool outlinePlot = false;       ///< printing: the plot outlined in the grid pen instead of the fills
    int penWidth = 1;               ///< the curve and grid pens' width
};

/// Line (default), bars, fill under the line, profit or loss from 0.
struct EquityGraphStyle {
    bool histogram = false;
    bool fill = false;
    bool profitLossOnly = false;
};

/// What is drawn: the curve by point number, and the title's parts.
struct EquityGraphData {
    std::map<std::int32_t, autopilot::AutopilotEquityPoint> points;
    std::wstring title;       ///< "symbol : chart type  contract"
    std::wstring systemName;  ///< the strategy's signal system
};

/// What the cursor reads: empty texts when it is outside the curve.
struct EquityGraphReadout {
    int index = -1;
    std::string value;
    std::string gain;
    std::string date;  ///< the date label's text (two lines)
};

/// A date in the user's short date format.
std::string UserShortDate(const marketdata::VDate& date);
/// The date label of a point: a midnight time in the user's time format
/// without seconds, a line break and the user's short date.
std::string EquityGraphDateText(const marketdata::VDate& date);
/// The chart's look of the graph (colours, pens, fonts, flags).
EquityGraphLook EquityGraphLookOf(const chart::OrvaChart& chart);
/// The chart's title of the graph: "symbol : chart type  contract".
std::wstring EquityGraphTitleOf(const chart::OrvaChart& chart);
/// The name of a chart type in the title; empty for an unknown type.
std::wstring ChartTypeName(int chartType);

/// Draws the graph into `area`. Without data (no book or chart) the area is
/// filled black. `cursor` is the mouse position in the surface's coordinates.
/// Returns the cursor's read-out.
EquityGraphReadout DrawEquityGraph(platform::DrawSurface& dc, const platform::Rect& area, const EquityGraphData* data,
                                   const EquityGraphLook& look, const EquityGraphStyle& style, platform::Point cursor);

}  // namespace orva::panel
