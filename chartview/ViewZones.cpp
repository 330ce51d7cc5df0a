/*
 * Divides a window or a printed page into the chart's zones and counts the bars that fit beside an
 * order label. ComputeViewZones first settles the panel height, then works upward from the bottom
 * edge: panel, splitter, date axis, and the price area in what remains under the navigation strip.
 * The axis column is cut off last, across the rows it shares. Sizes stay fractional until an edge
 * is truncated, so LeastChartHeight has to round up the zones that are laid out upward.
 */
#include "chartview/ViewZones.h"
#include "chartview/PixelTrunc.h"

#include <algorithm>
#include <cmath>

namespace orva::chartview {

namespace {

/// The pixels a zone of a fractional height takes above the edge it is
/// laid out from (the layout truncates the other edge).
int WholePixels(double height) { return static_cast<int>(std::ceil(std::max(height, 0.0))); }

}  // namespace

FixedSizes FixedSizesForResolution(int dpiX, int dpiY) {
    FixedSizes sizes;
    sizes.splitterHeight = dpiY * 0.0625;
    sizes.navBarHeight = dpiY * 0.25;
    sizes.priceAxisWidth = dpiX * 0.6125;
    sizes.dateAxisHeight = dpiY * 0.23;
    return sizes;
}

// At 96 pixels per inch this is 24 + 23 + 6 + 100 + 50 = 203; the date axis of 22.08 counts as 23
// because truncating its top edge costs a whole pixel.
int LeastChartHeight(const FixedSizes& sizes) {
    return PixelTrunc(sizes.navBarHeight) + WholePixels(sizes.dateAxisHeight) + WholePixels(sizes.splitterHeight) +
           kLeastPriceAreaHeight + kLeastPanelHeight;
}

int BarsBeforeLabel(int areaWidth, int labelWidth, float barSpacing) {
    if (areaWidth <= 0) return 0;
    // A zero, negative or non-finite spacing counts as one pixel per bar, which keeps the division
    // below finite.
    const double s = barSpacing > 0 && std::isfinite(barSpacing) ? barSpacing : 1.0;
    const double a = areaWidth;
    // A label wider than the area leaves no bar before it.
    return std::max(PixelTrunc(a / s * (a - labelWidth) / a), 0);
}

Rect PrintedChartArea(const PageMetrics& page) {
    const int width = page.horzRes;
    const int height = page.vertRes > page.horzRes ? page.vertRes / 2 : page.vertRes;
    // The margin goes by the paper's millimetres, the halving above by pixels. Only the top edge
    // moves, so the margin is taken out of the chart's height.
    const int top = page.horzSizeMm >= page.vertSizeMm ? page.logPixelsY / 2 : 0;
    return Rect{0, top, width, height};
}

ViewZones ComputeViewZones(const LayoutInput& in) {
    ViewZones z;
    const Rect& b = in.base;
    const FixedSizes& sizes = in.sizes;

    // Raising negatives to 0 also keeps a stored -999 from being taken for kNoPanel.
    int divider = std::max(in.panelHeight, 0);
    if (in.printing) {
        // The panel keeps its share of the height on the page.
        const long long saved = in.savedClientHeight != 0 ? in.savedClientHeight : 1;
        // The product is formed in 64 bits and clamped before narrowing, so a tiny saved height
        // cannot overflow int.
        divider = static_cast<int>(std::clamp<long long>(static_cast<long long>(divider) * b.bottom / saved,
                                                         -100000000LL, 100000000LL));
    } else if (!in.priceDrawHasChart) {
        divider = kNoPanel;
    }

    z.navBarRect = Rect{b.left, b.top, b.right, b.top + PixelTrunc(sizes.navBarHeight)};
    const int navBottom = z.navBarRect.bottom;
    // On the screen the panel leaves the price area its least height, however
    // tall it was made, so that the chart stays readable in a low window.
    if (!in.printing && divider != kNoPanel) {
        // Rounded up like LeastChartHeight, so that at exactly that height the room is 150 and
        // both least heights fit.
        const long long room = std::max(b.bottom - navBottom - WholePixels(sizes.splitterHeight) -
                                            WholePixels(sizes.dateAxisHeight), 0);
        const long long price =
            room >= kLeastPriceAreaHeight + kLeastPanelHeight
                ? kLeastPriceAreaHeight
                : room * kLeastPriceAreaHeight / (kLeastPriceAreaHeight + kLeastPanelHeight);
        // With 547 pixels of room a panel of 200 stays as it is, and one of 1000 is cut to 447.
        divider = static_cast<int>(std::min<long long>(divider, room - price));
    }

    if (divider != kNoPanel) {
        const int panelTop = b.bottom - divider;
        z.panelRect = Rect{b.left, panelTop, b.right, b.bottom};
        z.splitterRect = Rect{b.left, PixelTrunc(panelTop - sizes.splitterHeight), b.right, panelTop};
    } else {
        // Without a panel both zones shrink to zero height at the bottom edge, so the rows above
        // are laid out by the same code.
        z.panelRect = Rect{b.left, b.bottom, b.right, b.bottom};
        z.splitterRect = z.panelRect;
    }
    // A panel taller than the window: the splitter sits right under the navigation strip.
    if (z.splitterRect.top < navBottom) {
        z.splitterRect.top = navBottom;
        z.splitterRect.bottom = z.panelRect.top = PixelTrunc(z.splitterRect.top + sizes.splitterHeight);
    }
    // Read only after the correction above, since the date axis and the price area hang from this
    // edge.
    const int splitterTop = z.splitterRect.top;

    if (in.hasDocument && !in.hasCurrentChart) {
        z.priceAreaRect = Rect{b.left, navBottom, b.right, splitterTop};
        z.dateAxisRect = z.priceAxisRect = z.cornerRect = z.panelAxisRect = Rect{};
    } else {
        // The lower bound at navBottom leaves an empty date axis, not one drawn over the
        // navigation strip, when the splitter sits directly below it.
        z.dateAxisRect = Rect{b.left, std::max(PixelTrunc(splitterTop - sizes.dateAxisHeight), navBottom), b.right,
                              splitterTop};
        const int dateTop = z.dateAxisRect.top;
        z.priceAreaRect = Rect{b.left, navBottom, b.right, dateTop};
        z.priceAxisRect = Rect{b.left, navBottom, b.right, dateTop};
        z.cornerRect = Rect{b.left, dateTop, b.right, z.dateAxisRect.bottom};
        // Copied while the panel still spans the full width; the branches below then cut the two
        // apart at the same column.
        z.panelAxisRect = z.panelRect;
        if (in.priceAxisOnRight) {
            const int columnLeft = PixelTrunc(b.right - sizes.priceAxisWidth);
            z.priceAxisRect.left = z.cornerRect.left = z.panelAxisRect.left = columnLeft;
            z.dateAxisRect.right = z.priceAreaRect.right = z.panelRect.right = columnLeft;
        } else {
            const int columnRight = PixelTrunc(b.left + sizes.priceAxisWidth);
            z.priceAxisRect.right = z.cornerRect.right = z.panelAxisRect.right = columnRight;
            z.dateAxisRect.left = z.priceAreaRect.left = z.panelRect.left = columnRight;
        }
    }

    // Needs the price area already narrowed by the axis column; without a chart the count stays 0.
    if (in.priceDrawHasChart) {
        z.barsBeforeLabel = BarsBeforeLabel(z.priceAreaRect.Width(), in.orderLabelWidth, in.barSpacing);
    }
    z.clientRect = b;
    return z;
}

}  // namespace orva::chartview
