#pragma once
// Checks a captured image of the chart window against the geometry of the
// paint that made it: the price bars stand at their bars' x between the y of
// their high and low, and the dark grid's lines lie where the grid's steps
// put them, one pixel wide. Used by the window's tests and by the program's
// own check of a painted chart.
#include <wx/image.h>

#include <string>
#include <vector>

#include "chartview/ChartViewGeometry.h"

namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::qa {

struct ChartImageCheck {
    int barsChecked = 0;
    int barsFound = 0;     ///< bars with a bar colour at the top of their high-low line
    int columnsChecked = 0;
    int columnsFound = 0;  ///< dark grid columns found one pixel wide
    int rowsChecked = 0;
    int rowsFound = 0;     ///< dark grid rows found one pixel high
    std::vector<std::string> problems;

    /// Every checked bar and grid line was found (and at least one of each was checked).
    bool Passed() const;
    /// A few lines for a log or a failure message.
    std::string Summary() const;
};

/// Checks `image` (the whole window, as ChartView::CaptureImage makes it)
/// against `geometry` for `chart`, in the chart's own colours. Bars are
/// checked for the open-high-low-close, high-low-close and candle styles; the
/// grid when the chart shows its dark grid in a colour apart from the background.
ChartImageCheck CheckChartImage(const wxImage& image, const chartview::ChartViewGeometry& geometry,
                                const orva::chart::OrvaChart& chart);

}  // namespace orva::qa
