/*
 * Finds the overlay line under the pointer by walking a fixed table of overlays and comparing the
 * pointer with each shown line at the bar below it. A row names the switch that must be on, the
 * chart getter that supplies the values and the line numbers to ask for. The first hit ends the
 * search, so the table order decides between lines that cross. Selection flags live in the chart:
 * they are cleared before the search unless Ctrl is held, and the line hit sets its own.
 */
#include "chartview/OverlayHitTest.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "chart/OrvaChart.h"
#include "chartview/ChartMenus.h"

namespace orva::chartview {

namespace {

enum class Series { MovingAverage, CrestLines, Indicator, Bollinger, Donchian };

struct OverlayLines {
    int overlayId;
    int switchId;            ///< the setting id of the overlay's switch
    Series series;
    // Unused places are zero, which is also a valid line number, so loops must stop at lineCount.
    std::array<int, 6> lines;
    int lineCount;
    bool fromBarZero;        ///< tested at bar 0 too (the first MAC pair only)
};

constexpr std::array<OverlayLines, 9> kOverlays{{
    {96, 120, Series::MovingAverage, {7, 8}, 2, true},
    {96, 121, Series::MovingAverage, {9, 10}, 2, false},
    {31, 183, Series::CrestLines, {0, 1}, 2, false},
    {32, 359, Series::Indicator, {32, 86, 87}, 3, false},
    {94, 119, Series::Bollinger, {0, 1, 2}, 3, false},
    {95, 165, Series::Donchian, {0, 1}, 2, false},
    {68, 136, Series::Indicator, {68, 69}, 2, false},
    {33, 368, Series::Indicator, {84, 33, 85}, 3, false},
    {97, 77, Series::MovingAverage, {0, 1, 2, 3, 4, 5}, 6, false},
}};

float ValueOf(orva::chart::OrvaChart& chart, Series series, int line, int bar) {
    switch (series) {
        case Series::MovingAverage: return chart.GetMovingAverageValue(line, bar);
        case Series::CrestLines: return chart.GetCrestLinesValue(line, bar);
        case Series::Indicator: return chart.GetIndicatorValue(line, bar);
        case Series::Bollinger: return chart.GetBollingerValue(line, bar);
        case Series::Donchian: return chart.GetDonchianValue(line, bar);
    }
    return 0.0f;
}

/// Whether a moving-average line of the Moving Averages overlay is switched on.
bool MovingAverageLineOn(const orva::chart::OrvaChart& chart, int line) {
    const auto& s = chart.settings;
    const std::uint8_t shown[] = {s.MAVG_SHOW1, s.MAVG_SHOW2, s.MAVG_SHOW3, s.MAVG_SHOW4, s.MAVG_SHOW5, s.MAVG_SHOW6};
    return line >= 0 && line < 6 && shown[line] != 0;
}

}  // namespace

// Compares squared lengths, so no root is needed, and a distance equal to the tolerance still
// counts. For p (5,8) and the segment (0,5)-(10,5), t is 0.5 and the offset 3, so with tolerance 3
// the test is 9 <= 9.
bool NearSegment(Point p, Point a, Point b, double tolerance) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // A segment of no length would divide by zero; t = 0 measures the distance to the point a
    // instead.
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    // Holds the foot of the perpendicular on the segment. For p (15,5) and the segment above, t
    // drops from 1.5 to 1 and the distance to the end, 5, is a miss.
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey <= tolerance * tolerance;
}

namespace {
/// The selected flag of line k of an overlay (its series line for the moving averages).
bool* SelectedFlag(orva::chart::OrvaChart& chart, int overlayId, int k, int line) {
    auto& other = chart.selectedOverlayLines;
    auto at = [k](auto& flags) { return k >= 0 && k < static_cast<int>(flags.size()) ? &flags[static_cast<std::size_t>(k)] : nullptr; };
    switch (overlayId) {
        case 96:
        // Both overlays index one shared array by series line; their rows use 7 to 10 and 0 to 5,
        // so their flags do not collide.
        case 97: return line >= 0 && line < 11 ? &chart.selectedMovingAverageLines[static_cast<std::size_t>(line)] : nullptr;
        case 31: return at(other.crestLines);
        case 32: return at(other.alligator);
        case 33: return at(other.keltner);
        case 68: return at(other.historical);
        case 94: return at(chart.prefsBollinger.selectedLines);
        case 95: return at(other.donchian);
        default: return nullptr;
    }
}
}  // namespace

void ClearOverlayLineSelection(orva::chart::OrvaChart& chart) {
    chart.selectedMovingAverageLines.fill(false);
    chart.selectedOverlayLines = {};
    chart.prefsBollinger.selectedLines.fill(false);
    chart.prefsMAC.selectedLines.fill(false);
}

int HitTestOverlayLines(orva::chart::OrvaChart& chart, const ChartMapping& mapping, Point p, bool ctrl) {
    const ChartPoint c = mapping.ScreenToChart(p.x, p.y);
    if (!ctrl) ClearOverlayLineSelection(chart);
    // A chart without a usable tick size gets 1.0, which keeps the price band from having no
    // width.
    const double tick = chart.isValid && chart.GetTickSize() > 0 ? chart.GetTickSize() : 1.0;
    const double t = 3 * tick;
    const int count = chart.GetBarCount();
    const int b = c.bar;
    for (const OverlayLines& o : kOverlays) {
        if (!SwitchOn(chart, o.switchId)) continue;
        if (o.overlayId == 68 && chart.TYPE != orva::chart::chart_type::kContractDaily) continue;
        // Rows other than the first need a bar before the pointer's, so they start at bar 1.
        if (b >= count || b < (o.fromBarZero ? 0 : 1)) continue;
        for (int k = 0; k < o.lineCount; ++k) {
            const int line = o.lines[static_cast<std::size_t>(k)];
            // Overlay 97 has a switch for each line besides its own.
            if (o.overlayId == 97 && !MovingAverageLineOn(chart, line)) continue;
            auto screen = [&](int i) { return mapping.ChartToScreen(i, ValueOf(chart, o.series, line, i), c.position); };
            const double v = ValueOf(chart, o.series, line, b);
            const Point here = screen(b);
            // At the first and the last bar the missing neighbour is replaced by the point itself,
            // leaving a segment of no length, which NearSegment accepts.
            const Point prev = b > 0 ? screen(b - 1) : here;
            const Point next = b + 1 < count ? screen(b + 1) : here;
            // The price band catches a press above or below the value at the bar; the two segments
            // catch steep stretches, where the line runs far from that value between bars.
            const bool hit = (v - t < c.price && c.price < v + t) || NearSegment(p, prev, here, 3) ||
                             NearSegment(p, here, next, 3);
            if (!hit) continue;
            if (bool* flag = SelectedFlag(chart, o.overlayId, k, line)) *flag = true;
            return o.overlayId;
        }
    }
    return -1;
}

}  // namespace orva::chartview
