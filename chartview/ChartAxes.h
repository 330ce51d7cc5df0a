#pragma once
// The strips around the price area that the chart window paints itself: the
// date axis under it (month and year labels, day numbers, ticks, the date
// under the mouse and the two bar-spacing buttons), the price axis beside it
// (price labels on a fixed pixel grid, the last price, the price under the
// mouse and the two scale buttons) and the navigation strip on top (the
// chart's name with "Previous" and "Next"). The labels place themselves
// through the price area's BarScale and scale, as the bars do.
#include <string>
#include <vector>

#include "chartview/BarScale.h"
#include "platform/DrawSurface.h"

namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::document {
class COrvaDoc;
}  // namespace orva::document

namespace orva::chartview {

using orva::platform::Color;
using orva::platform::DrawSurface;
using orva::platform::Point;

/// What the axes read from the chart window besides the chart.
struct AxisContext {
    const orva::chart::OrvaChart* chart = nullptr;
    BarScale bars;              ///< where the price area's bars stand
    Rect priceAreaRect;         ///< the price area (the last price is placed in it)
    double pixelsPerPrice = 1;  ///< the price area's scale
    double priceAxisWidth = 0;  ///< the window's fixed sizes
    double dateAxisHeight = 0;
    int printScale = 1;
    int screenDpiY = 96;  ///< above 120 the day numbers take a smaller font
    bool printing = false;
    int cursorMode = 0;          ///< 0: no cursor marks on the axes
    Point cursor{-1, -1};        ///< the mouse in the window; (-1, -1) none
    int cursorBar = -1;          ///< the bar and price under the mouse
    float cursorPrice = 0.0f;
    Color positiveColour = 0;  ///< price label colours when the ruler text is black
    Color negativeColour = 0;
    std::vector<double> spotPrices;  ///< cash prices of the book's physical positions in this contract
};

/// The cash prices of the book's physical positions in the chart's contract:
/// the current close times each position's factor plus its basis in
/// dollars, for the positions whose basis is not zero or whose factor is not
/// 1; none unless the book hedges, the chart is not a long-term chart and
/// its spot-price switch is on.
std::vector<double> PhysicalSpotPrices(const orva::document::COrvaDoc& document, const orva::chart::OrvaChart& chart);

/// The four axis buttons, as the axes last placed them.
struct AxisButtons {
    Rect barSpacingUp;
    Rect barSpacingDown;
    Rect scaleUp;
    Rect scaleDown;
};

/// A label an axis drew: its position (x of a date label's left edge or
/// centre, y of a price label's centre) and its text.
struct AxisLabel {
    int at = 0;
    std::string text;
    bool operator==(const AxisLabel&) const = default;
};

/// The date axis in `rect`: nothing without a chart. `gridValue` bars per
/// inch (0 counts as 1) and a day number every `boldValue` bars (0 counts
/// as 1). Records the bar-spacing buttons; `labels` (may be null) gets the
/// month, year and day labels drawn.
void DrawDateAxis(DrawSurface& dc, const Rect& rect, Color background, int gridValue, int boldValue,
                  const AxisContext& context, AxisButtons& buttons, std::vector<AxisLabel>* labels);

/// The price axis in `rect`, its ticks on the left edge when `ticksOnLeft`.
/// Records the scale buttons; `labels` (may be null) gets the price labels.
void DrawPriceAxis(DrawSurface& dc, const Rect& rect, Color background, bool ticksOnLeft, int gridValue,
                   int boldValue, const AxisContext& context, AxisButtons& buttons, std::vector<AxisLabel>* labels);

/// One axis button: filled with `face`, a triangle in `symbol` pointing up
/// (direction 0) or down (1), a third as wide and half as high as `symbolBox`,
/// centred, and a raised edge.
void DrawAxisButton(DrawSurface& dc, int direction, const Rect& rect, Color face, Color symbol,
                    const Rect& symbolBox);

/// The price label of the axis row `y` pixels below the top: the price there
/// rounded to the tick size (half a tick and more rounds up; 0 counts as 1).
double PriceAtRow(double drawHigh, int y, double pixelsPerPrice, double tickSize);

/// The colours of the window's frame parts (splitter, navigation strip, caption column).
struct FrameColours {
    Color face = orva::platform::MakeColor(240, 240, 240);
    Color light = orva::platform::MakeColor(227, 227, 227);
    Color highlight = orva::platform::MakeColor(255, 255, 255);
    Color shadow = orva::platform::MakeColor(160, 160, 160);
    Color darkShadow = orva::platform::MakeColor(105, 105, 105);
    Color text = orva::platform::MakeColor(0, 0, 0);
};

/// A raised edge two pixels deep around `r`: light above and left, shadow below and right.
void DrawRaisedEdge(DrawSurface& dc, const Rect& r, const FrameColours& colours);

/// The navigation strip: the face colour with a raised edge, the title
/// centred in the strip narrowed by 4 pixels a side, and "  Previous" and
/// "Next   " at its ends when `previousAndNext`.
void DrawNavigationBar(DrawSurface& dc, const Rect& rect, const std::string& title, bool previousAndNext,
                       const orva::platform::LogFont& titleFont, const FrameColours& colours);

}  // namespace orva::chartview
