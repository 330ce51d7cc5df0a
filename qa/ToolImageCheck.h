#pragma once
// Checks that the chart window paints each drawing tool of its chart where
// the tool's own drawing puts it: the tools are shown one at a time, the
// window is painted and captured, the price painter's tool pass is run again
// on a recording surface with the geometry of that paint, and the captured
// image must show each recorded line in its pen's colour, each text in its
// colour near its place and each picture inside its rectangle.
#include <wx/image.h>

#include <string>
#include <vector>

#include "platform/DrawSurface.h"

namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::chartview {
class ChartDraw;
class ChartView;
}  // namespace orva::chartview

namespace orva::qa {

/// The tool kinds the check knows, with the names its findings give them.
struct CheckedToolKind {
    int kind;
    const char* name;
};
const std::vector<CheckedToolKind>& CheckedToolKinds();
/// The name of a kind ("kind N" for one the table does not hold).
std::string CheckedToolName(int kind);

/// One tool's recorded points and how many of them the image shows.
struct ToolFinding {
    int kind = 0;
    int checked = 0;  ///< sample points of the tool's lines, texts and pictures inside the price area
    int found = 0;    ///< of them, the ones the image shows
    /// The first sample point the image does not show, and the colour it should have.
    bool missed = false;
    orva::platform::Point firstMissed;
    orva::platform::Color missedColour = 0;
    /// At least `minimumShare` percent of the points, and at least one, found.
    bool Found(int minimumShare) const { return checked > 0 && found * 100 >= checked * minimumShare; }
};

/// The tool pass of `pricePainter` (holding the geometry of the last paint)
/// recorded now, matched against `image` of that paint.
ToolFinding FindToolsInImage(const wxImage& image, chartview::ChartDraw& pricePainter);

struct ToolImageCheck {
    std::vector<ToolFinding> tools;
    std::vector<std::string> problems;
    bool Passed() const { return problems.empty() && !tools.empty(); }
    /// One line per tool ("<name> found/checked") and per problem.
    std::string Summary() const;
};

/// Shows each tool of the window's current chart alone, paints, captures
/// and looks for it (at least 80 % of its points); every kind of the table
/// must be among the chart's tools and every tool's kind in the table. The
/// chart's tools are put back afterwards.
ToolImageCheck CheckToolsOnWindow(chartview::ChartView& view, orva::chart::OrvaChart& chart);

}  // namespace orva::qa
