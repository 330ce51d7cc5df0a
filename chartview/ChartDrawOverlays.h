#pragma once
// What every price overlay of the price pane shares: the mapping of bars and
// prices onto the pane, the bounds put on displacements and bar walks that
// come from a book, the pens made from pen records, and the legend line (a
// title and one item per value, written near the top of the pane while the
// chart's legend switch is on).
//
// The line overlays that share one shape (moving averages, historical
// averages, Bollinger Bands, the two moving-average channels, the Donchian
// Channel, the Ribbon, the Alligator and the Keltner Bands) are rows of one
// table of overlay descriptions, drawn by one routine (DrawLineOverlay).
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "chartview/BarScale.h"
#include "chartview/ChartDraw.h"
#include "platform/DrawSurface.h"
#include "settings/SettingTypes.h"

namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::chartview::overlay {

using orva::chart::OrvaChart;
using orva::platform::LogPen;

/// The price pane as the overlays see it: bars at whole-pixel slots, prices
/// down from the pane's top price.
struct PaneMap {
    BarScale bars;
    Rect pane;
    double topPrice = 0.0;
    double pixelsPerPrice = 0.0;

    static PaneMap Of(const ChartDraw& painter);
    /// The slot x of a bar (any bar, also far off the pane).
    int X(long long bar) const { return bars.X(bar); }
    /// The y of a price: pane top + trunc((top price - price) x pixels per price).
    int Y(double price) const;
    Point At(long long bar, double price) const { return Point{X(bar), Y(price)}; }
};

/// Bars beyond the data that a displacement or a walk may still reach: a
/// displaced line may start or end this far past either end of the bars.
inline constexpr long long kBarMargin = 64;

/// A displacement from a book, held within the bar count plus the margin
/// each way, so that it can never drive a walk over an unbounded range.
long long BoundOffset(long long offset, int barCount);
/// A bar index from a book (first or last drawn bar, current bar) held
/// within the bars plus the margin each way.
long long BoundBar(long long bar, int barCount);

/// How a pen's width follows the print scale.
enum class WidthRule {
    ScaledAtLeastOne,  ///< width x times the print scale, at least 1
    ScaledNoFloor,     ///< width x times the print scale, may be 0
    Unscaled,          ///< width x as stored
};

/// The geometric pen of a pen record: its style and colour, the width by the
/// rule, doubled when the line is selected.
orva::platform::Pen LinePen(const LogPen& record, WidthRule rule, bool selected = false);

/// One text of a legend line and its colour.
struct LegendItem {
    std::string text;
    Color color = 0;
    /// Pixels between the previous item's end and this item (the first item
    /// ignores it: it stands 13 x print scale right of the title).
    int gap = 3;
};

/// Writes one legend line (when the chart's legend switch is on) on the
/// painter's next legend line and counts it. The texts are plain data,
/// never formats.
void WriteLegend(ChartDraw& painter, DrawSurface& dc, const OrvaChart& chart, const std::string& title,
                 Color titleColor, const std::vector<LegendItem>& items);

/// A price as the legends print it: two decimals; in the chart's cents mode
/// (grains with hedging on) the dollars its other price texts show, with two
/// decimals more (378 gives "3.7800"). A -0 reads as 0.
std::string Price2(const OrvaChart& chart, double value);

// ---- The line overlays of one shape -------------------------------------------------

/// Where a walk over the bars ends.
enum class WalkEnd {
    LastDrawnBar,
    CurrentBar,
    PaneEdge,  ///< past the last bar, while the slot of the bar before lies left of the pane's right edge
};

/// One line of a line overlay.
struct OverlayLine {
    /// Whether the line is drawn (and has a legend item).
    bool (*shown)(const OrvaChart& chart);
    LogPen (*pen)(const OrvaChart& chart);
    bool (*selected)(const OrvaChart& chart);
    /// The line's value at a bar (only asked for bars of the data or past it).
    float (*value)(OrvaChart& chart, int bar);
    /// Slots the line is moved to the right (0 for none).
    int (*slotShift)(const OrvaChart& chart);
    /// Bars the value is taken from the past: the value drawn at bar j is the
    /// value of bar j - shift, or of bar j itself before that reaches bar 0.
    int (*valueShift)(const OrvaChart& chart);
    /// The first bar at which a segment may end.
    long long (*firstSegmentBar)(const OrvaChart& chart);
    /// The legend item of the line with its value at the current bar.
    std::string (*legend)(const OrvaChart& chart, float value);
};

/// A line overlay: its lines, the walk that draws them and its legend.
struct LineOverlay {
    const char* name;
    /// The overlay's own switch (and any condition of the chart it needs).
    bool (*shown)(const OrvaChart& chart);
    std::span<const OverlayLine> lines;
    /// Each line walks the bars on its own (its own displacement), or all
    /// lines are drawn bar by bar in one walk with the first line's displacement.
    bool linePerWalk = false;
    int startBack = 1;  ///< the walk starts this many bars before the first drawn bar (and the displacement)
    WalkEnd end = WalkEnd::LastDrawnBar;
    bool stopAtPaneEdge = false;  ///< ends once the slot of the bar before reaches the pane's right edge
    bool firstBarOnlyStarts = false;  ///< the walk's first bar draws no segment
    int firstBarRead = 0;  ///< bars below it count as 0
    bool bothEndsPositive = false;  ///< a segment needs values above 0 at both ends
    bool drawnBackwards = false;  ///< segments run from bar i to bar i - 1
    WidthRule width = WidthRule::ScaledAtLeastOne;
    bool setsBackground = true;  ///< the background colour becomes the chart's for the lines
    std::string (*title)(const OrvaChart& chart);
    Color (*titleColor)(const OrvaChart& chart);
};

/// The line overlays, by name ("MovingAverages", "HistoricalAverages",
/// "Bollinger", "Mac10x8", "Mac3x3", "Donchian", "Alligator", "Keltner",
/// "Ribbon"); null for an unknown name.
const LineOverlay* FindLineOverlay(std::string_view name);
std::span<const LineOverlay> LineOverlays();

/// Draws a line overlay in the price painter: its lines, then its legend.
void DrawLineOverlay(ChartDraw& painter, DrawSurface& dc, const LineOverlay& overlay);

// ---- Stop marks -----------------------------------------------------------------------

/// Where a stop line's values come from and how it is marked.
struct StopSource {
    const char* name;
    float (*value)(OrvaChart& chart, int bar);
    /// Whether bar i is marked (the Herd Tide marks only its last bars).
    bool (*marked)(const OrvaChart& chart, int bar);
    /// The legend of the stop (title, item with the value at the current
    /// bar); null for a stop written by its overlay's own legend.
    std::string (*title)(const OrvaChart& chart);
    std::string (*item)(const OrvaChart& chart, float value);
};
const StopSource& ParabolicSarSource();
const StopSource& AtrStopSource();
const StopSource& HerdTideStopSource();

/// The box of a stop mark around (x, y) for a bar pitch.
Rect MarkBox(int x, int y, int pitch);

/// Mark styles of the stop lines and the Herd Tide.
enum MarkStyle : int { kMarkLines = 0, kMarkDots = 1, kMarkCrosses = 2, kMarkSquares = 3, kMarkPriceBars = 4 };

/// One stop line drawn as marks (dots, crosses, squares or a line) from a
/// stop source, with the source's legend.
void DrawStopMarks(ChartDraw& painter, DrawSurface& dc, const LogPen& pen, int markStyle, const StopSource& source);

/// Runs one overlay pass with the drawing state saved around it. A lookup
/// that fails inside the pass (a bar outside the data) ends the pass there;
/// what it drew so far stays and the rest of the chart is drawn as usual.
void ReportFailedPass(const char* name, const char* what);

template <class Body>
void RunPass(DrawSurface& dc, const char* name, Body&& body) {
    orva::platform::SurfaceStateGuard guard(dc);
    try {
        body();
    } catch (const std::exception& e) {
        ReportFailedPass(name, e.what());
    }
}

/// The walk bounds of a chart, every bar held within the data plus the margin.
struct WalkBars {
    long long first = 0;    ///< the first drawn bar
    long long last = 0;     ///< the last drawn bar
    long long current = 0;  ///< the current bar
    int count = 0;          ///< bars of the data
    static WalkBars Of(const OrvaChart& chart);
    bool InData(long long bar) const { return bar >= 0 && bar < count; }
};

}  // namespace orva::chartview::overlay
