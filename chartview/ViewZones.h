#pragma once
// The zones of the chart window and how they are laid out: the navigation
// strip on top, the price area with the price axis beside it, the date axis
// with the corner box beside it, the splitter, and the indicator panel with
// its axis column, from top to bottom. The axis column lies at the right or
// the left edge. Pure calculation from the window's size, the fixed sizes
// and the settings; the chart window runs it before every paint.
#include "platform/DrawSurface.h"

namespace orva::chartview {

using orva::platform::Rect;

/// The panel height that means "no panel" (no chart in the price painter).
inline constexpr int kNoPanel = -999;
/// The least heights the price area and the indicator panel keep on the
/// screen while the window has room for both: the panel gives way to the
/// price area down to its own least, and in a window too low for both they
/// share the room in proportion.
inline constexpr int kLeastPriceAreaHeight = 100;
inline constexpr int kLeastPanelHeight = 50;

/// Fixed pixel sizes of the zones (kept as doubles; the layout truncates them).
struct FixedSizes {
    double splitterHeight = 0;
    double navBarHeight = 0;
    double priceAxisWidth = 0;
    double dateAxisHeight = 0;
};

/// The sizes from the screen's resolution: splitter 1/16 inch, navigation
/// strip 1/4 inch, price axis 0.6125 inch, date axis 0.23 inch.
FixedSizes FixedSizesForResolution(int dpiX, int dpiY);

/// The least height of a chart window with these sizes: the navigation
/// strip, the date axis, the splitter and the least price area and panel.
int LeastChartHeight(const FixedSizes& sizes);

/// The nine zones and the bars that fit left of an order label.
struct ViewZones {
    Rect navBarRect;
    Rect priceAreaRect;
    Rect priceAxisRect;
    Rect dateAxisRect;
    Rect cornerRect;
    Rect splitterRect;
    Rect panelRect;
    Rect panelAxisRect;
    Rect clientRect;
    int barsBeforeLabel = 0;
};

/// What the layout depends on.
struct LayoutInput {
    Rect base;                ///< the client area, or the page's chart area when printing
    int panelHeight = 0;      ///< the stored panel height in pixels; negative counts as 0
    bool printing = false;    ///< the panel height (the screen's) then scales with the page height
    int savedClientHeight = 0;  ///< client height at the last screen paint (0 counts as 1)
    bool priceDrawHasChart = false;  ///< on screen, without a chart there is no panel
    bool hasDocument = true;
    bool hasCurrentChart = false;
    bool priceAxisOnRight = true;
    FixedSizes sizes;
    int orderLabelWidth = 0;  ///< width of a position label in the order font
    float barSpacing = 1.0f;  ///< the price painter's pixels per bar
};

/// Lays the zones out.
ViewZones ComputeViewZones(const LayoutInput& input);

/// Bars that fit in a price area `areaWidth` wide left of a label
/// `labelWidth` wide at its right edge; 0 when none fit.
int BarsBeforeLabel(int areaWidth, int labelWidth, float barSpacing);

/// The printed page's metrics (device pixels and millimetres).
struct PageMetrics {
    int horzRes = 0;    ///< page width in pixels
    int vertRes = 0;    ///< page height in pixels
    int logPixelsY = 0;  ///< vertical pixels per inch
    int horzSizeMm = 0;
    int vertSizeMm = 0;
};

/// The chart's area on a printed page: a portrait page holds the chart in
/// its top half; landscape paper leaves half an inch free at the top.
Rect PrintedChartArea(const PageMetrics& page);

}  // namespace orva::chartview
