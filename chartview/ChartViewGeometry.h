#pragma once
// Where things stand in the chart window after a paint: the zones, the drawn
// bar range, the pixel steps and the price scale. From these the x of a bar,
// the y of a price and the lines of the dark grid follow, as the painter
// draws them; the program reports them and tests check pixels against them.
#include <string>
#include <vector>

#include "chartview/BarScale.h"
#include "chartview/ChartAxes.h"
#include "chartview/ViewZones.h"

namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::chartview {

struct ChartViewGeometry {
    ViewZones zones;
    bool hasChart = false;  ///< a current chart with bars was painted
    int barCount = 0;
    int currentBar = 0;
    int drawStart = 0;
    int drawEnd = 0;
    int firstBarX = 0;        ///< x of the first drawn bar's centre, from the price area's left edge
    float barSpacing = 1.0f;  ///< pixels from one bar to the next
    int gridValue = 8;        ///< bars per inch
    int darkInterval = 1;     ///< a dark grid line every this many grid steps
    int dpiX = 96;
    float drawHigh = 0.0f;    ///< price at the top edge of the price area
    float drawLow = 0.0f;     ///< price at its bottom edge
    double pixelsPerPrice = 1.0;
    AxisButtons buttons;                 ///< the axis buttons as the axes placed them
    std::vector<AxisLabel> dateLabels;   ///< x and text of each date axis label
    std::vector<AxisLabel> priceLabels;  ///< y and text of each price axis label
    std::vector<std::string> captionLines;  ///< the panel caption's title and name lines
    std::vector<Rect> markBoxes;  ///< price-area boxes that texts and buy/sell markers cover

    /// Whole pixels from one bar to the next, at least 1 (the price bars' step).
    int Pitch() const;
    /// The grid's step: the horizontal resolution over the grid value, at least 1.
    int GridPitch() const;
    /// Where the price area's bars stand (the painters place theirs the same way).
    BarScale Bars() const;
    /// x of the centre of a bar's price bar.
    int BarX(int bar) const;
    /// y of a price in the price area.
    int PriceY(double price) const;
    /// x of the dark grid's vertical lines and y of its horizontal lines in
    /// the price area, from the left and from the top.
    std::vector<int> DarkGridColumns() const;
    std::vector<int> DarkGridRows() const;
};

/// The geometry as lines of a name and numbers: the zones ("priceArea left
/// top right bottom" ...), the drawn range, the scale, one "bar index x
/// highY lowY" line per drawn bar of `chart` (none without a chart) and the
/// dark grid's "gridColumns" and "gridRows"; for the program to report.
std::string GeometryReport(const ChartViewGeometry& geometry, const orva::chart::OrvaChart* chart);

}  // namespace orva::chartview
