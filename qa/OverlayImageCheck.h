#pragma once
// Checks that the chart window paints the price overlays where their series
// lie: each overlay pass of the window's price painter is run again on a
// recording surface with the geometry of the window's last paint, and the
// captured image must show the pass's pen colour along the lines it recorded.
// Used by the window's tests and by the program's own check of a painted
// chart with its overlays switched on.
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

/// One overlay's share of its recorded line points found in its colour.
struct OverlayFinding {
    std::string overlay;
    int switchId = 0;
    int checked = 0;  ///< sample points of the overlay's recorded lines inside the price area
    int found = 0;    ///< of them, points with the line's colour within a pixel
    /// At least `minimumShare` percent of at least 10 points found.
    bool Found(int minimumShare) const { return checked >= 10 && found * 100 >= checked * minimumShare; }
};

struct OverlayImageCheck {
    std::vector<OverlayFinding> overlays;
    std::vector<std::string> problems;

    bool Passed() const { return problems.empty() && !overlays.empty(); }
    /// One line per overlay and per problem.
    std::string Summary() const;
};

/// Whether a pixel shows a line of `pen` over `background`: the pixel lies on
/// the way from the background to the pen's colour (lines are drawn smoothed,
/// so a thin line's pixels mix the two), at least 40 % of the way.
bool ShowsLine(orva::platform::Color pixel, orva::platform::Color pen, orva::platform::Color background);
/// Whether a pixel of `image` showing a line of `pen` lies within one pixel of (x, y).
bool LineColourNear(const wxImage& image, int x, int y, orva::platform::Color pen, orva::platform::Color background);

/// The overlays the check knows: the switch id (as the chart menu toggles it)
/// and the overlay's name.
struct CheckedOverlay {
    int switchId;
    const char* name;
};
const std::vector<CheckedOverlay>& CheckedOverlays();

/// The recorded points of the overlay `switchId` as the painter (holding the
/// geometry of the last paint) draws it now, matched against `image`.
OverlayFinding FindOverlayInImage(const wxImage& image, chartview::ChartDraw& pricePainter, const CheckedOverlay& overlay);

/// Drives the window's current chart: each overlay the check knows is
/// switched on alone, painted, captured and looked for (at least 70 % of its
/// points found, for every overlay that draws on this chart; `mustDraw`
/// overlays must draw); then every overlay is switched on together and each
/// must still show at least half its points. The Herd Tide is checked with
/// its marks as dots on every bar. The chart's switches are put back
/// afterwards. With `screenshot` given, the image with every overlay on is
/// written there (PNG).
OverlayImageCheck CheckOverlaysOnWindow(chartview::ChartView& view, orva::chart::OrvaChart& chart,
                                        const std::vector<int>& mustDraw, const std::string& screenshot = {});

}  // namespace orva::qa
