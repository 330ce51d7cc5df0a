#include "chartview/VisibleRange.h"

#include <algorithm>
#include <cmath>

#include "chart/OrvaChart.h"
#include "chartview/PixelTrunc.h"

namespace orva::chartview {

namespace {

/// Truncation toward zero, held within a range that int arithmetic on bar
/// indices and pixels survives (a not-a-number counts as 0).
/// high - low, or 1 when that is not positive.
double RangeOf(double high, double low) {
    const double r = high - low;
    return r > 0 ? r : 1.0;
}

/// A scale that cannot divide: 0, negative or not finite.
bool Unusable(double scale) { return !(scale > 0) || !std::isfinite(scale); }

/// Whether the chart holds a vertical scale to keep: a height in inches and
/// a top price. A chart that was never fitted (a book written without a
/// paint) holds neither, and is fitted to its bars instead.
bool HasStoredScale(const ChartViewState& chart) {
    return chart.chartHeight > 0 && std::isfinite(chart.chartHeight) && std::isfinite(chart.drawHigh) &&
           std::fabs(chart.drawHigh) < 1.0e30f;
}

struct FullRange {
    float high = 0;
    float low = 0;
};

FullRange AllBars(const FitPrices& prices) {
    FullRange all;
    prices.FullRange(all.high, all.low);
    return all;
}

/// The autoscale fit: the scale from the drawn bars, the top price a tenth of
/// the drawn range above the highest value, the painter's range scale and the
/// chart height in inches.
void Autoscale(const FitInput& in, bool widenShortRange, bool rangeScaleFromBars, ChartViewState& chart,
               PainterScale& painter, FitPrices& prices) {
    const double h = in.priceHeight;
    int f = chart.drawStart;
    int l = chart.drawEnd;
    if (l >= chart.barCount || (widenShortRange && l - f <= 1)) l = chart.barCount - 1;
    float hi0 = 0, lo0 = 0;
    if (!prices.ScanHighLow(f, l, hi0, lo0)) prices.FullRange(hi0, lo0);
    const double r0 = RangeOf(hi0, lo0);
    painter.pixelsPerPrice = painter.barFitScale = h / (1.2 * r0);

    double hi = 0, lo = 0;
    prices.VisibleBars(chart, painter.barFitScale, hi, lo);
    chart.drawHigh = static_cast<float>(hi + 0.1 * (hi - lo));
    const double r = RangeOf(hi, lo);
    painter.pixelsPerPrice = h / (1.2 * r);
    painter.barFitScale = rangeScaleFromBars ? h / (1.2 * r0) : h / (0.2 * r + r0);

    const FullRange all = AllBars(prices);
    const double dpiY = in.dpiY > 0 ? in.dpiY : 96;
    chart.chartHeight = static_cast<float>(painter.pixelsPerPrice * (double(all.high) - all.low) / dpiY);
}

void Relayout(const FitInput& in, float s, ChartViewState& chart, PainterScale& painter, FitPrices& prices) {
    // The first bar: the stored one when the layout is restored; the first
    // bar of a contract or spread chart that never plays to the end; else
    // far enough before the current bar that it sits left of the order labels.
    int first;
    if (chart.restoreScale) {
        first = chart.drawStart;
        chart.keepDrawStart = false;
    } else if (in.playMode == 0 && (chart.chartType == orva::chart::chart_type::kContractDaily || chart.chartType == orva::chart::chart_type::kSpread)) {
        first = 0;
    } else {
        first = std::max(chart.currentBar - in.barsBeforeLabel, 0);
    }
    const int last = std::min(PixelTrunc(first + in.drawnWidth / double(s)), chart.currentBar);
    if (!chart.keepDrawStart) {
        if (chart.zoomAnchor) {
            chart.drawStart = chart.drawEnd - (last - first);
            chart.zoomAnchor = false;
        } else {
            chart.drawStart = first;
            chart.drawEnd = last;
        }
    }
    // The first bar's column starts at the area's left edge: its centre is
    // half a bar spacing in, so the bar is drawn whole.
    painter.scrollRemainder = FirstBarCentre(s);
    painter.relayoutPending = false;

    const FullRange all = AllBars(prices);
    if (chart.restoreScale && HasStoredScale(chart)) {
        // The stored height in inches gives the same physical scale on any device.
        painter.pixelsPerPrice = painter.barFitScale =
            in.dpiY * double(chart.chartHeight) / RangeOf(all.high, all.low);
        chart.restoreScale = false;
    } else {
        chart.restoreScale = false;
        Autoscale(in, /*widenShortRange=*/true, /*rangeScaleFromBars=*/false, chart, painter, prices);
    }
    painter.dataLow = all.low;
    painter.dataMid = (all.high + all.low) / 2;
}

/// After the bar spacing changed: the current bar keeps its pixel column
/// when it is on screen, else the bar at the right edge keeps its column.
void ZoomAnchor(const FitInput& in, float s, ChartViewState& chart, PainterScale& painter) {
    const double wp = in.drawnWidth;
    // The old spacing; an unknown previous grid value counts as the current spacing.
    double s0 = chart.previousGrid > 0 ? double(float(in.dpiX) / float(chart.previousGrid)) : double(s);
    if (Unusable(s0)) s0 = s;
    const int right = chart.drawStart + PixelTrunc(wp / s0);
    const int spare = std::max(PixelTrunc(wp - (painter.scrollRemainder + (right - chart.drawStart) * s0)), 0);
    if (chart.currentBar < right) {
        const int pitch = std::max(PixelTrunc(s), 1);
        const int x = PixelTrunc((chart.currentBar - chart.drawStart) * s0) + painter.scrollRemainder;
        const int n = x / pitch;
        painter.scrollRemainder = x - pitch * n;
        chart.drawStart = chart.currentBar - n;
        chart.drawEnd = chart.currentBar;
    } else {
        chart.drawStart = right - PixelTrunc((wp - spare) / s);
        painter.scrollRemainder = PixelTrunc(wp - ((right - chart.drawStart) * double(s) + spare));
        chart.drawEnd = right;
    }
    chart.zoomAnchor = false;
}

}  // namespace

FitResult FitVisibleRange(const FitInput& in, ChartViewState& chart, PainterScale& painter, FitPrices& prices) {
    FitResult result;
    result.newChart = chart.newChart;
    chart.newChart = false;

    float s = painter.barSpacing;
    if (Unusable(s)) s = 1.0f;
    const double h = in.priceHeight;

    if (painter.relayoutPending) {
        Relayout(in, s, chart, painter, prices);
        result.relaidOut = true;
        result.keepCurrentBarInSight = in.playMode == 3;
    } else {
        if (chart.zoomAnchor) {
            ZoomAnchor(in, s, chart, painter);
        } else {
            chart.drawEnd = std::min(PixelTrunc(chart.drawStart + 1 + in.drawnWidth / double(s)), chart.currentBar);
        }
        if (chart.autoscale || !HasStoredScale(chart)) {
            Autoscale(in, /*widenShortRange=*/false, /*rangeScaleFromBars=*/true, chart, painter, prices);
        } else {
            // The vertical zoom stays: the stored height in inches over the whole range.
            const FullRange all = AllBars(prices);
            painter.pixelsPerPrice = in.dpiY * double(chart.chartHeight) / RangeOf(all.high, all.low);
        }
    }
    // A scale that cannot divide (a flat or empty chart, a height of 0) draws
    // one pixel per price unit rather than an infinite range.
    if (Unusable(painter.pixelsPerPrice)) painter.pixelsPerPrice = 1.0;

    if (chart.centreOnPrice) {
        chart.drawLow = static_cast<float>(chart.centrePrice - h / (2 * painter.pixelsPerPrice));
        chart.drawHigh = static_cast<float>(chart.centrePrice + h / (2 * painter.pixelsPerPrice));
        chart.centreOnPrice = false;
    } else {
        chart.drawLow = static_cast<float>(chart.drawHigh - h / painter.pixelsPerPrice);
    }
    if (chart.keepDrawStart) {
        chart.drawEnd = std::min(chart.drawStart + in.barsBeforeLabel, chart.barCount - 1);
        chart.keepDrawStart = false;
    }
    chart.drawEnd = std::min(chart.drawEnd, chart.currentBar);
    return result;
}

int FirstBarCentre(float spacing) { return PixelTrunc(std::ceil(spacing / 2.0)); }

int ClampCurrentBar(int bar, int barCount) { return std::min(std::max(bar, 0), barCount - 1); }

ChartViewState ReadViewState(const orva::chart::OrvaChart& chart) {
    ChartViewState s;
    s.barCount = chart.GetBarCount();
    s.chartType = chart.TYPE;
    s.currentBar = chart.CURRENT_DATE;
    s.drawStart = chart.DRAW_START;
    s.drawEnd = chart.drawEnd;
    s.drawHigh = chart.DRAW_HIGH;
    s.drawLow = chart.drawLow;
    s.chartHeight = chart.settings.CHART_HEIGHT;
    s.autoscale = chart.settings.AUTOSCALE != 0;
    s.newChart = chart.newChart;
    s.restoreScale = chart.restoreScale;
    s.keepDrawStart = chart.keepDrawStart;
    s.zoomAnchor = chart.zoomAnchor;
    s.previousGrid = chart.previousGrid;
    s.centreOnPrice = chart.centreOnPrice;
    s.centrePrice = chart.centrePrice;
    return s;
}

void WriteViewState(const ChartViewState& s, orva::chart::OrvaChart& chart) {
    chart.DRAW_START = s.drawStart;
    chart.drawEnd = s.drawEnd;
    chart.DRAW_HIGH = s.drawHigh;
    chart.drawLow = s.drawLow;
    chart.settings.CHART_HEIGHT = s.chartHeight;
    chart.newChart = s.newChart;
    chart.restoreScale = s.restoreScale;
    chart.keepDrawStart = s.keepDrawStart;
    chart.zoomAnchor = s.zoomAnchor;
    chart.centreOnPrice = s.centreOnPrice;
}

}  // namespace orva::chartview
