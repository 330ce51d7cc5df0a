// The on-screen texts of the price pane: the header line with the prices,
// volume, open interest and change of the bar under the mouse (or of the
// current bar). Drawn only while the chart's on-screen text switch (F9) is on.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "platform/Utf8.h"

namespace orva::chartview {

using orva::chart::OrvaChart;
using orva::platform::SurfaceStateGuard;

namespace {

/// Line height of the on-screen texts: the font's text height, 13 when the
/// surface cannot tell.
int TextLineHeight(const DrawSurface& dc) {
    const int h = dc.TextHeight();
    return h > 0 ? h : 13;
}

/// A whole number of a volume or open interest figure, truncated and held
/// within the int range.
long long WholeFigure(float value) {
    if (!(value == value)) return 0;
    const double clamped = std::clamp(static_cast<double>(value), -2147483648.0, 2147483647.0);
    return static_cast<long long>(std::trunc(clamped));
}

std::string Price(const OrvaChart& c, double price) { return orva::platform::WideToUtf8(c.FormatPrice(price)); }

std::string HeaderText(const OrvaChart& c, int pointedBar) {
    const int count = c.GetBarCount();
    if (count <= 0) return std::string();
    const int current = std::clamp(c.GetCurrentBar(), 0, count - 1);
    const int b = pointedBar > 0 && pointedBar <= current ? pointedBar : current;
    const int previous = b > 0 ? b - 1 : b;

    const double close = c.GetClose(b);
    const double previousClose = c.GetClose(previous);
    const double change = close - previousClose;
    const double percent = previousClose == 0.0 ? 0.0 : change * 100.0 / previousClose;

    char percentText[64];
    std::snprintf(percentText, sizeof percentText, "%.2f%%", percent);
    const std::string changeText = Price(c, change) + " (" + percentText + ")";

    const long long volume = WholeFigure(c.GetVolume(b));
    const long long openInterest = WholeFigure(c.GetOpenInterest(b));
    std::string line = "O: " + Price(c, c.GetOpen(b)) + "  H: " + Price(c, c.GetHigh(b)) +
                       "  L: " + Price(c, c.GetLow(b)) + "  C: " + Price(c, close);
    if (b != current || volume != 0) {
        line += " VOL: " + std::to_string(volume) + " OI: " + std::to_string(openInterest);
    }
    line += " Chg: " + changeText;
    return line;
}

}  // namespace

void ChartDraw::DrawHeader(DrawSurface& dc) {
    if (!pricePainter_ || chart == nullptr || chart->settings.F9_TOGGLE == 0) return;
    SurfaceStateGuard guard(dc);
    const std::string line = HeaderText(*chart, pointedBar);
    if (line.empty()) return;
    dc.SelectFont(chart->settings.HUD_FONT);
    dc.SetTextColor(chart->settings.COLOR_ONSCREEN_TEXT);
    dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
    const int h = TextLineHeight(dc);
    const Point at{panelRect.left + 10 * PrintScale(), GetLegendLineY(legendLine, h)};
    dc.TextOut(at.x, at.y, line);
    const orva::platform::Size extent = dc.TextExtent(line);
    markBoxes.push_back(Rect{at.x, at.y, at.x + extent.cx, at.y + std::max(extent.cy, h)});
    ++legendLine;
}

}  // namespace orva::chartview
