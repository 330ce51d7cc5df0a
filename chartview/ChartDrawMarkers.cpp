// Buy and sell signal markers on the price bars: an up arrow under the low
// for a buy, a down arrow over the high for a sell, several signals of one
// bar stacked away from it. The Autopilot's trade list can ask for one
// marker to be emphasised with a red outline.
#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawSupport.h"
#include "platform/Colors.h"

namespace orva::chartview {

using orva::chart::OrvaChart;
using orva::platform::Brush;
using orva::platform::Pen;
using orva::platform::SurfaceStateGuard;

namespace {

/// The fill colour of the markers of a source code; -1 for a code without markers.
long long MarkerColour(const OrvaChart& c, int code) {
    // Returned as a signed 64-bit value so that -1 stays apart from every 32-bit colour, white and
    // full-alpha values included. The caller tests for below zero before it narrows the result
    // back to Color.
    const auto& s = c.settings;
    switch (code) {
        case 0: return s.PEN_WAD_AROW.color;
        case 3: return s.PEN_CCI_AROW.color;
        case 4: return s.COLOR_CMF_ARROW;
        case 5: return s.PEN_COTARW.color;
        case 6: return c.prefsDMI.PEN_DMI_AROW.color;
        case 7: return c.prefsFSTO.PEN_STO_AROW.color;
        case 10: return s.COLOR_KST_ARROW;
        case 11: return s.PEN_MACD_AROW.color;
        case 12: return s.COLOR_MFI_ARROW;
        case 13: return c.prefsMOM.PEN_MOM_AROW.color;
        case 16: return s.COLOR_PPO_ARROW;
        case 17: return s.PEN_WPR_AROW.color;
        case 18: return s.COLOR_B_ARROW;
        case 20: return s.COLOR_PVO_ARROW;
        case 22: return s.PEN_RSI_AROW.color;
        case 24: return s.COLOR_SRSI_ARROW;
        case 25: return c.prefsSSTO.PEN_SSTO_AROW.color;
        case 27: return s.COLOR_TRIX_ARROW;
        case 28: return s.COLOR_ULT_ARROW;
        case 30: return s.PEN_SWTC_ARRW.color;
        case 31: return s.PEN_CRS_ARRW.color;
        case 37: return s.COLOR_PAT_ARROW;
        // Goes through an unsigned 32-bit type first: a negative number widened directly to long
        // long would stay negative and be taken for "no markers".
        case 39: return static_cast<std::uint32_t>(s.ATRO_COLOR_ARROW);
        case 72: return s.PEN_PSAR_ARRW.color;
        case 97: return s.PEN_MAARW.color;
        case 98: return s.PEN_ZZARW.color;
        default: return -1;
    }
}

/// The overlays whose own arrow switch (1: off) silences their markers.
bool ArrowsSwitchedOff(const OrvaChart& c, int code) {
    // Codes that are not listed count as switched on here; DrawSignalMarkers asks each source's
    // own enabled() test before it gets this far.
    const auto& s = c.settings;
    switch (code) {
        case 30: return s.SWTC_SHOW_ARRW == 1;
        case 31: return s.CRS_SHOW_ARRW == 1;
        case 37: return s.PAT_SHOW_ARROW == 1;
        case 39: return s.ATRO_SHOW_ARROW == 1;
        case 72: return s.PSAR_SHOW_ARRW == 1;
        case 97: return s.SHOW_MA_ARW == 1;
        default: return false;
    }
}

/// The pixels a closed outline covers, its edges included.
Rect BoundsOf(const std::vector<Point>& points) {
    // The outline must hold at least one point, since front() is read unchecked. Right and bottom
    // lie one past the last pixel: x from 94 to 106 gives left 94 and right 107.
    Rect r{points.front().x, points.front().y, points.front().x + 1, points.front().y + 1};
    for (const Point& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x + 1);
        r.bottom = std::max(r.bottom, p.y + 1);
    }
    return r;
}

}  // namespace

SignalMarkerShape SignalMarkerShape::Of(float barSpacing, int x, int y, int stackIndex, bool buy, int printScale) {
    SignalMarkerShape m;
    // The arrow grows with the bar spacing only up to 12 pixels. At spacing 6 the lengths are e 6,
    // h 3, l 8 and k 16; at 12 or more they are 12, 6, 16 and 33.
    const float s = std::min(barSpacing, 12.0f);
    const int e = support::ToInt(s);
    const int h = support::ToInt(s / 2.0f);
    const int l = support::ToInt(std::sqrt(2.0f) * s);
    const int k = support::ToInt(2.0f * std::sqrt(2.0f) * s);
    const int margin = 20 * printScale;
    const int dir = buy ? 1 : -1;
    // The tip sits one margin away from the price, and each further signal moves it by k. As k
    // exceeds the arrow's height e + l (16 against 14 at spacing 6), stacked arrows do not touch.
    const int y0 = buy ? y + margin + stackIndex * k : y - margin - stackIndex * k;
    // Offsets run from the tip away from the bar, so one list of points serves both directions:
    // dir turns the arrow over for a sell.
    auto at = [&](int dx, int dy) { return Point{x + dx, y0 + dir * dy}; };
    // First and last point are the same. The emphasis below repeats its start too, and needs it,
    // because it is drawn as a polyline, which does not close itself.
    m.arrow = {at(0, 0),      at(e, e),      at(h, e),      at(h, e + l),
               at(-h, e + l), at(-h, e),     at(-e, e),     at(0, 0)};
    m.emphasis = {at(0, -5),         at(e + 6, e + 2),      at(h + 2, e + 2),      at(h + 2, e + l + 5),
                  at(-h - 2, e + l + 5), at(-h - 2, e + 2), at(-e - 6, e + 2),     at(0, -5)};
    return m;
}

void ChartDraw::DrawSignalMarker(DrawSurface& dc, int bar, int x, int stackIndex, bool buy, int code,
                                 bool emphasis) {
    // All the rejections come before the state guard, so a refused marker leaves the surface
    // untouched.
    if (chart == nullptr || code < 0) return;
    const long long colour = MarkerColour(*chart, code);
    if (colour < 0 || ArrowsSwitchedOff(*chart, code)) return;
    if (bar < 0 || bar >= chart->GetBarCount()) return;
    SurfaceStateGuard guard(dc);

    const double top = TopPrice();
    const double price = buy ? chart->GetLow(bar) : chart->GetHigh(bar);
    // Pixel rows grow downwards, so the distance is taken from the top price: at 5 pixels a unit,
    // a price 10 below the top lands 50 rows under the panel's upper edge.
    const int y = panelRect.top + support::ToInt((top - price) * pixelsPerPrice);
    const SignalMarkerShape shape = SignalMarkerShape::Of(barSpacing, x, y, stackIndex, buy, PrintScale());

    // The outline stands out from the background: lighter on a dark one, darker on a light one.
    const Color background = chart->settings.COLOR_CHART_BKG;
    const int change = orva::platform::ColorRGBToHLS(background).luminance < 100 ? 330 : -330;
    dc.SelectPen(Pen::Solid(orva::platform::ColorAdjustLuma(background, change, true)));
    dc.SelectBrush(Brush::Solid(static_cast<Color>(colour)));
    dc.Polygon(shape.arrow);
    // Boxes are only appended here, in drawing order. An emphasised marker records the larger
    // outline, so its box also covers the red line.
    markBoxes.push_back(BoundsOf(emphasis ? shape.emphasis : shape.arrow));
    if (emphasis) {
        dc.SelectPen(Pen::Solid(orva::platform::MakeColor(255, 0, 0)));
        dc.Polyline(shape.emphasis);
    }
}

void ChartDraw::DrawSignalMarkers(DrawSurface& dc) {
    if (!pricePainter_ || chart == nullptr) return;
    OrvaChart& c = *chart;
    const int first = c.DRAW_START;
    const int last = c.drawEnd;
    const int count = c.GetBarCount();
    // The loop runs down from last, so checking this one index against both the bars and the flags
    // covers every bar it visits.
    if (c.settings.SHOW_BUYSELL == 0 || last < 0 || last >= count ||
        static_cast<std::size_t>(last) >= c.signalFlags.size()) {
        return;
    }
    const bool fullContract = c.settings.FULL_LAST != 0;
    const int current = c.GetCurrentBar();
    // Without the whole contract the period is counted back from the current bar's date, so a
    // chart with no current bar gets no markers.
    if (!fullContract && current < 0) return;
    const orva::marketdata::VDate currentDate = fullContract ? orva::marketdata::VDate() : c.GetBarDate(current);
    // A month counts as 30 days whatever the calendar says. The comparison below is strict: with
    // MONTH_LAST 1, a difference of 29 passes and 30 does not.
    const long long periodDays = 30LL * c.settings.MONTH_LAST;
    SurfaceStateGuard guard(dc);

    const BarScale bars = Bars();
    const int requestedBar = c.tradeMarkBar;
    const int requestedKind = c.tradeMarkStudy;
    bool emphasisPending = false;
    const auto& sources = SignalSources();
    // The direction matters for the emphasis: going from right to left, a request that its own bar
    // cannot meet passes on to the next older bar.
    for (int i = last; i >= std::max(first, 0); --i) {
        // Bars after the current one skip the date test and are always considered.
        if (!fullContract && i <= current) {
            const orva::marketdata::VDate date = c.GetBarDate(i);
            if (date.IsUnset() || currentDate.IsUnset() || !(currentDate.Compare(date) < periodDays)) continue;
        }
        // Armed only when the loop reaches the requested bar, so a bar outside the drawn range, or
        // dropped by the period above, emphasises nothing.
        if (requestedBar >= 0 && i == requestedBar) emphasisPending = true;
        const orva::indicators::SignalFlags& flags = c.signalFlags[static_cast<std::size_t>(i)];
        const int x = bars.X(i);
        // Buys and sells stack on opposite sides of the bar, so each side has its own count,
        // restarted for every bar.
        int buys = 0;
        int sells = 0;
        for (const SignalSource& source : sources) {
            if (!source.enabled(c)) continue;
            int nb = 0;
            int ns = 0;
            if (!flags.CountBits(source.mask, nb, ns)) continue;
            const bool buy = flags.Test(source.mask, source.line, source.kind) == 1;
            const bool emphasis = emphasisPending && source.code != kCotCode && source.code == requestedKind;
            // Cleared at the first match, so one pass emphasises at most one marker even if older
            // bars hold the same kind.
            if (emphasis) emphasisPending = false;
            // The count is raised after use: the first signal on a side gets index 0, nearest the
            // bar, and later sources in the table go further out.
            DrawSignalMarker(dc, i, x, buy ? buys++ : sells++, buy, source.code, emphasis);
        }
    }
}

}  // namespace orva::chartview
