// The background with the first-notice shading, the light and dark grids with
// the columns of the last trading day and the option expiration, and the day
// lines. The grid is a square mesh whose cell is one bar wide, so that its
// vertical lines fall on bar centres.
#include <algorithm>
#include <vector>

#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawSupport.h"

namespace orva::chartview {

using orva::platform::Segment;
using orva::platform::SurfaceStateGuard;
using orva::marketdata::VDate;

// Stores the pitch in gridPitch as well as returning it, so the drawing methods call it before
// they ask for bar positions. At 96 pixels per inch, 16 bars per inch give 6 pixels; an unset
// value of 0 counts as 8 and gives 12. The floor of 1 keeps the pitch usable when more bars than
// pixels are asked for.
int ChartDraw::ComputeGridPitch(DrawSurface& dc) {
    int gridValue = 0;
    int darkInterval = 0;
    int style = 0;
    GetBarWidth(gridValue, darkInterval, style);
    if (gridValue == 0) gridValue = 8;
    gridPitch = std::max(dc.PixelsPerInch().cx / gridValue, 1);
    return gridPitch;
}

bool ChartDraw::GridInThisPane() const {
    return pricePainter_ || (chart != nullptr && chart->settings.SHOW_GRID_INDICATOR != 0);
}

// Verticals come from the bar positions, horizontals from pitch alone. A pitch of 0 has to be
// turned away here, because the horizontal loops would then step by 0 and not end.
std::vector<Segment> ChartDraw::GridLines(int pitch, bool dark) const {
    std::vector<Segment> lines;
    if (chart == nullptr || pitch <= 0) return lines;
    int gridValue = 0;
    int darkInterval = 0;
    int style = 0;
    GetBarWidth(gridValue, darkInterval, style);
    // An interval of 0 counts as 1, which puts a dark line on every bar. The 64-bit type keeps n *
    // pitch from overflowing an int.
    const long long n = std::max(darkInterval, 1);
    // Both grids' columns stand on bar centres: the light grid's on every
    // bar, the dark grid's on every bar whose index is a multiple of n.
    const long long step = dark ? n * pitch : pitch;
    const Rect& r = panelRect;
    if (GridInThisPane()) {
        for (const int x : Bars().CentresOfMultiples(dark ? static_cast<int>(n) : 1, r.left, r.right)) {
            lines.push_back(Segment{{x, r.top}, {x, r.bottom}});
        }
    }
    if (pricePainter_) {
        // Counts down from the top edge and leaves out the bottom one. A pane from 0 to 100 with a
        // step of 48 gets lines at 0, 48 and 96.
        for (long long y = r.top; y < r.bottom; y += step) {
            lines.push_back(Segment{{r.left, static_cast<int>(y)}, {r.right, static_cast<int>(y)}});
        }
    } else if (chart->settings.SHOW_GRID_INDICATOR != 0) {
        // Counts up from the bottom edge and leaves out the top one: a pane from 300 to 400 with a
        // step of 48 gets 400, 352 and 304.
        for (long long y = r.bottom; y > r.top; y -= step) {
            lines.push_back(Segment{{r.left, static_cast<int>(y)}, {r.right, static_cast<int>(y)}});
        }
    }
    return lines;
}

Rect ChartDraw::BarColumn(int i) const { return Bars().Column(i, panelRect.top, panelRect.bottom); }

// Returns -1 when no bar can be given, so callers must test for it before asking for a column. A
// date before the first bar maps to bar 0. A later date maps to the first projected bar on or
// after it: with bar 39 on Friday 28 February, Wednesday 5 March gives 42.
int ChartDraw::BarOfDate(const VDate& date) const {
    if (chart == nullptr || date.IsUnset() || !chart->HasData()) return -1;
    const int found = chart->FindBarByDate(date);
    if (found == -2) return 0;
    if (found >= 0) return found;
    // After the last bar: count on over the projected bar dates. A date far
    // in the future is given up after a bounded number of projected bars.
    constexpr int kMostProjectedBars = 1000;
    const int count = chart->GetBarCount();
    for (int i = std::max(count - 1, 0); i < count + kMostProjectedBars; ++i) {
        const VDate d = chart->GetBarDate(i);
        if (d.IsUnset()) return -1;
        if (d >= date) return i;
    }
    return -1;
}

void ChartDraw::DrawBackground(DrawSurface& dc) {
    SurfaceStateGuard guard(dc);
    dc.FillRect(panelRect, chart != nullptr ? chart->settings.COLOR_CHART_BKG & 0xFFFFFF : 0);
    if (!pricePainter_ || chart == nullptr || !chart->futuresMonth || chart->settings.SHOW_FND == 0) return;
    const VDate firstDate = chart->futuresMonth->GetFirstDate();
    const int firstBar = BarOfDate(firstDate);
    if (firstBar < 0) return;
    const VDate contractDate = chart->futuresMonth->GetContractDate();
    Rect shade = BarColumn(firstBar);
    shade.top = panelRect.top;
    shade.bottom = panelRect.bottom;
    const int contractBar = BarOfDate(contractDate);
    if (contractDate.IsUnset() || contractBar < 0) {
        shade.right = shade.left + Bars().Pitch();
    } else {
        // The width is the distance between the two bars, so the contract date's own column stays
        // unshaded when it comes later. Bars 37 and 42 at pitch 6 give 222 + 5 x 6 = 252, where
        // that column begins.
        shade.right = support::ToInt(static_cast<double>(shade.left) +
                                     std::abs(static_cast<double>(contractBar) - firstBar) * Bars().Pitch());
    }
    dc.FillRect(shade, chart->settings.COLOR_FND & 0xFFFFFF);
}

void ChartDraw::DrawLightGrid(DrawSurface& dc) {
    if (chart == nullptr) return;
    SurfaceStateGuard guard(dc);
    const orva::chart::ChartSettings& s = chart->settings;
    const int g = ComputeGridPitch(dc);
    std::vector<Segment> lines;
    if (s.SHOW_GRID_LIGHT != 0) lines = GridLines(g, false);
    dc.SelectPen(support::PenFromRecord(s.GRID_PEN_LIGHT));
    dc.DrawSegments(lines);

    // The date columns belong to the price pane and are filled even when the light grid is
    // switched off. They come after the lines and so cover them; on a shared bar the option
    // expiration covers the last trading day.
    if (!pricePainter_) return;
    if (s.SHOW_LTD != 0 && chart->futuresMonth) {
        const int bar = BarOfDate(chart->futuresMonth->GetContractDate());
        if (bar >= 0) dc.FillRect(BarColumn(bar), s.COLOR_LTD & 0xFFFFFF);
    }
    if (s.SHOW_OPEXP != 0) {
        const int bar = BarOfDate(chart->GetOptionsExpirationDate());
        if (bar >= 0) dc.FillRect(BarColumn(bar), s.COLOR_OPEXP & 0xFFFFFF);
    }
}

void ChartDraw::DrawDarkGrid(DrawSurface& dc) {
    if (chart == nullptr) return;
    SurfaceStateGuard guard(dc);
    const orva::chart::ChartSettings& s = chart->settings;
    const int g = ComputeGridPitch(dc);
    std::vector<Segment> lines;
    if (s.SHOW_GRID_DARK != 0) lines = GridLines(g, true);
    dc.SelectPen(support::PenFromRecord(s.GRID_PEN_DARK));
    dc.DrawSegments(lines);
}

void ChartDraw::DrawDayLines(DrawSurface& dc) {
    if (chart == nullptr || chart->settings.SHOW_DAY_WEEK == 0) return;
    SurfaceStateGuard guard(dc);
    const orva::chart::ChartSettings& s = chart->settings;
    // Called for its effect on gridPitch; the result is not needed.
    ComputeGridPitch(dc);
    const int kind = s.CHART_DAY_WEEK;
    const int first = FirstDrawnBar();
    const int last = LastDrawnBar();
    const Rect& r = panelRect;
    std::vector<Segment> lines;
    if (GridInThisPane() && kind >= 0 && kind <= 8) {
        // Start with the bar before the first drawn one, skipping bars far left of the pane.
        const BarScale bars = Bars();
        long long i = std::max(static_cast<long long>(first) - 1, bars.BarAt(r.left) - 1);
        long long x = bars.X(i);
        auto weekday = [&](long long bar) { return chart->GetBarDate(static_cast<int>(bar)).GetDayOfWeek(); };
        auto monthDay = [&](long long bar) { return chart->GetBarDate(static_cast<int>(bar)).GetDay(); };
        auto dated = [&](long long bar) { return !chart->GetBarDate(static_cast<int>(bar)).IsUnset(); };
        // Stops before the last drawn bar, so the look at bar i + 1 stays within the drawn range
        // and the last bar gets no line. Bar 0 is skipped for all kinds.
        for (; x < r.right && i < last; ++i, x = bars.X(i)) {
            if (i <= 0 || !dated(i)) continue;
            bool marked = false;
            switch (kind) {
                // A new week shows as a fall in the weekday number. Friday is 6 and Monday 2, so a
                // Monday after a Friday is marked, and so is a Tuesday (3) when Monday has no bar.
                case 0: marked = dated(i - 1) && weekday(i) < weekday(i - 1); break;
                case 6: marked = dated(i + 1) && weekday(i + 1) < weekday(i); break;
                case 7: marked = dated(i - 1) && monthDay(i) < monthDay(i - 1); break;
                case 8: marked = dated(i + 1) && monthDay(i + 1) < monthDay(i); break;
                // Kinds 1 to 5 are Monday to Friday, while GetDayOfWeek gives 2 for Monday, hence
                // the offset of one.
                default: marked = weekday(i) == kind + 1; break;
            }
            if (marked) lines.push_back(Segment{{static_cast<int>(x), r.top}, {static_cast<int>(x), r.bottom}});
        }
    }
    dc.SelectPen(support::PenFromRecord(s.PEN_DAY_WEEK));
    dc.DrawSegments(lines);
}

}  // namespace orva::chartview
