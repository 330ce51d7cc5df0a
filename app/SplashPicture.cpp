/*
 * Paints the splash picture in layers, later calls covering earlier ones: a vertical gradient, 24
 * bars with ticks, a line below the bars, then two lines of text. All coordinates are fixed for
 * the kSplashWidth by kSplashPictureHeight box, and Save and Restore bracket the changes of pen,
 * font and text settings.
 */
#include "app/SplashPicture.h"

#include <cmath>

#include "app/VersionInfo.h"

namespace orva::app {

using orva::platform::Brush;
using orva::platform::DrawSurface;
using orva::platform::Pen;
using orva::platform::Point;
using orva::platform::Rect;

void DrawSplashPicture(DrawSurface& dc) {
    dc.Save();
    dc.GradientFillVertical(Rect{0, 0, kSplashWidth, kSplashPictureHeight}, 0x4A2A10, 0x20100A);
    // Price bars: a slow rise with a wave, each with its open and close ticks.
    dc.SelectPen(Pen::Solid(0xF4EEE8, 2));
    Point line[24];
    for (int i = 0; i < 24; ++i) {
        const int x = 20 + i * 16;
        // y grows downwards, so a shrinking mid climbs on the screen: 170 at i = 0, about 95 at i
        // = 23. The last bar stands at x = 388 and its tick ends at 392.
        const double mid = 170 - i * 3.2 - 18 * std::sin(i * 0.55);
        const int high = static_cast<int>(mid - 12), low = static_cast<int>(mid + 12);
        dc.Line(Point{x, high}, Point{x, low});
        dc.Line(Point{x - 4, static_cast<int>(mid + 5)}, Point{x, static_cast<int>(mid + 5)});
        dc.Line(Point{x, static_cast<int>(mid - 5)}, Point{x + 4, static_cast<int>(mid - 5)});
        line[i] = Point{x, static_cast<int>(mid + 20)};
    }
    dc.SelectPen(Pen::Solid(0x20B0F0, 3));
    dc.Polyline(line);
    orva::platform::LogFont font;
    font.height = 200;  // 20 points
    font.weight = 700;
    font.SetFaceName(L"Sans");
    dc.SelectFont(font);
    dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
    dc.SetTextColor(0xFFFFFF);
    dc.TextOut(20, 16, "Quorvane");
    font.height = 110;
    font.weight = 400;
    dc.SelectFont(font);
    dc.TextOut(20, 52, std::string("Commodities & Futures ") + kProgramVersion);
    dc.Restore();
}

}  // namespace orva::app
