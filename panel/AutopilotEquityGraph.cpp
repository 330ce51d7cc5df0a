/*
 * Draws the equity curve of an autopilot run, either as a line with an optional fill or as bars
 * around the starting value, with a date ruler below and a value ruler at the right. The look is
 * taken from the chart's settings, and drawing goes to an abstract surface. One pass over the
 * points finds the extremes and places the date grid; a second pass adds up the same running
 * totals and draws them, since the scale must be known first. The cursor step then turns a pixel
 * back into a value and a point, and the title uses that readout, so it comes last.
 */
#include "panel/AutopilotEquityGraph.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "autopilot/AutopilotEngine.h"
#include "chart/OrvaChart.h"
#include "marketdata/VDate.h"
#include "platform/Cents.h"
#include "platform/Colors.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"

namespace orva::panel {

namespace {

using platform::Color;
using platform::DrawSurface;
using platform::Point;
using platform::Rect;
namespace tf = platform::TextFormat;

/// The measure of the value ruler: the widest value label it holds.
constexpr const char* kEquityRulerSample = "$-XXXXXXX.gX";
/// The bars' fill: a bright green; their outline the same with its luminance moved.
constexpr Color kEquityBarColor = platform::MakeColor(124, 252, 0);

/// A colour's luminance moved away from its own: dark colours lighter, light ones darker.
Color EquityShade(Color c) {
    const platform::Hls hls = platform::ColorRGBToHLS(c);
    return platform::ColorAdjustLuma(c, hls.luminance < 100 ? 330 : -330, true);
}

std::string EquityDollars(double v) { return "$" + platform::CentsText(v); }

/// A label centred on x in the date ruler, sized to its text; with a box
/// colour the box, 2 pixels wider on each side, is filled first.
void EquityDateLabel(DrawSurface& dc, int x, const Rect& ruler, const std::string& text, const Color* box) {
    Rect measure{x - 10, ruler.top, x + 10, ruler.bottom};
    dc.DrawText(measure, text, tf::kCalcRect | tf::kCenter);
    // Half the text width, rounded so that the label is at least one pixel wider than the text:
    // widths 40 and 41 both give 21, a label of 42.
    const int hw = (measure.Width() + 2) / 2;
    Rect label{x - hw, ruler.top, x + hw, ruler.bottom};
    if (box != nullptr) dc.FillRect(Rect{label.left - 2, label.top, label.right + 2, label.bottom}, *box);
    dc.DrawText(label, text, tf::kCenter);
}

}  // namespace

std::string UserShortDate(const marketdata::VDate& date) {
    int year = 0, month = 0, day = 0;
    date.GetYmd(year, month, day);
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 10 January 2024 is stored as 124, 0,
    // 10.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    char text[64] = {};
    // The %x format follows the C locale in force, so the order and separators of the date can
    // differ between users.
    std::strftime(text, sizeof text, "%x", &t);
    return text;
}

std::string EquityGraphDateText(const marketdata::VDate& date) {
    // The time of day of a bar is midnight, in the user's time format without seconds.
    return "00:00\n" + UserShortDate(date);
}

std::wstring ChartTypeName(int chartType) {
    switch (chartType) {
    case 1: return L"Daily";
    case 2: return L"Long Term Daily";
    case 3: return L"Weekly";
    case 4: return L"Monthly";
    case 5: return L"Spread";
    // An unknown type gives an empty name, and the title is then built without one.
    default: return {};
    }
}

EquityGraphLook EquityGraphLookOf(const chart::OrvaChart& chart) {
    const chart::ChartSettings& s = chart.settings;
    EquityGraphLook look;
    // The mask keeps the 24 colour bits and drops whatever the setting holds above them.
    look.plotBackground = s.COLOR_CHART_BKG & 0xFFFFFF;
    look.rulerBackground = s.COLOR_RULER_BKG & 0xFFFFFF;
    look.axisText = s.COLOR_RULER_TEXT & 0xFFFFFF;
    look.titleText = s.COLOR_ONSCREEN_TEXT & 0xFFFFFF;
    // The curve borrows the colour of the chart's rising tick pen. Look fields not assigned in
    // this function, such as the pen width, keep their defaults.
    look.curve = s.TICK_PEN_UP.color & 0xFFFFFF;
    look.grid = s.GRID_PEN_LIGHT.color & 0xFFFFFF;
    look.cursorPen = platform::Pen::FromRecord(s.PEN_CURSOR_LINE);
    look.cursorPen.color &= 0xFFFFFF;
    look.cursorLines = s.SHOW_CUSOR_PRICE == 1;
    look.showTitle = s.F9_TOGGLE != 0;
    look.rulerFont = s.RULER_FONT;
    look.titleFont = s.HUD_FONT;
    return look;
}

std::wstring EquityGraphTitleOf(const chart::OrvaChart& chart) {
    return chart.GetSymbolCodeText() + L" : " + ChartTypeName(chart.GetChartType()) + L"  " +
           chart.GetContractDisplayName(2);
}

EquityGraphReadout DrawEquityGraph(DrawSurface& dc, const Rect& area, const EquityGraphData* data,
                                   const EquityGraphLook& look, const EquityGraphStyle& style, Point cursor) {
    EquityGraphReadout readout;
    // The fonts, pens and colours selected below are confined to this call, including the early
    // return.
    platform::SurfaceStateGuard guard(dc);
    // Without data the area is painted with colour 0 and the readout stays at its defaults; an
    // existing but empty data set still gets its rulers and grid.
    if (data == nullptr) {
        dc.FillRect(area, 0);
        return readout;
    }
    dc.SelectFont(look.rulerFont);
    // The sample text fixes both rulers: its width is the value ruler's width, and twice its
    // height is the date ruler's height.
    const platform::Size sample = dc.TextExtent(kEquityRulerSample);
    const int cx = sample.cx;
    const int cy = sample.cy;
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    dc.SetTextColor(look.axisText);

    const Rect plot{area.left, area.top, area.right - cx, area.bottom - 2 * cy};
    const Rect dateRuler{area.left, plot.bottom, area.right, area.bottom};
    const Rect valueRuler{area.right - cx, area.top, area.right, area.bottom};
    // Three pixels are kept free above and below, so the highest and lowest points do not lie on
    // the plot's edge.
    const Rect inner{plot.left, plot.top + 3, plot.right, plot.bottom - 3};
    const double h = static_cast<double>(inner.Height());

    const platform::Pen curvePen = platform::Pen::Solid(look.curve, look.penWidth);
    const platform::Pen gridPen = platform::Pen::Solid(look.grid, look.penWidth);
    // The outlined form fills no backgrounds, so whatever the surface already shows stays visible
    // behind the graph.
    if (look.outlinePlot) {
        dc.SelectPen(gridPen);
        dc.SelectBrush(platform::Brush::Hollow());
        dc.Rectangle(plot);
    } else {
        dc.FillRect(plot, look.plotBackground);
        dc.FillRect(dateRuler, look.rulerBackground);
        dc.FillRect(valueRuler, look.rulerBackground);
    }
    // Date labels are centred on their points and may reach past the side of the area; the clip
    // cuts them there.
    dc.SetClipRect(area);

    platform::Pen cursorPen = look.cursorPen;
    cursorPen.cosmetic = false;

    dc.SelectPen(gridPen);
    std::vector<int> gridY;
    for (int i = 1; i <= 5; ++i) {
        // The division comes first, so the bands are equal whole pixels and the remainder goes
        // below the last line: a height of 200 gives lines at 33, 66, 99, 132 and 165.
        const int y = plot.Height() / 6 * i + plot.top;
        gridY.push_back(y);
        dc.Line(Point{plot.left, y}, Point{plot.right, y});
    }

    const int n = static_cast<int>(data->points.size());
    // Kept as a fraction so that rounding does not add up along the curve: 500 pixels for 8 points
    // give 62.5. With no points it is 0, which the cursor code tests before it divides.
    const double step = n > 0 ? static_cast<double>(plot.Width()) / n : 0.0;
    // Pointers into data in its own order, so that a point can be reached by position; data must
    // stay unchanged while they are used.
    std::vector<const autopilot::AutopilotEquityPoint*> points;
    points.reserve(data->points.size());
    for (const auto& [index, point] : data->points) points.push_back(&point);

    // First pass: the extremes, and the vertical grid lines and date labels
    // at every k-th point.
    double start = 0.0, running = 0.0, maxDev = 0.0, maxV = 0.0, minV = 0.0;
    if (n > 0) {
        // The first point's value is the opening balance and the later ones are gains added to it.
        // In profit and loss mode the sum starts at 0, so the balance is left out.
        start = running = style.profitLossOnly ? 0.0 : points[0]->Value;
        maxV = minV = running;
        // About eight sections: 20 points give k = 2, with lines at points 2, 4 and so on up to
        // 18. Under 8 points k is 0, which the counter, starting at 1, does not meet, so no lines
        // are drawn.
        const int k = n / 8;
        int counter = 1;
        double x = plot.left;
        for (int p = 1; p < n; ++p) {
            x += step;
            running += points[p]->Value;
            // Bars need the largest distance from the start in either direction, because gains and
            // losses share one scale.
            if (style.histogram) maxDev = std::max(maxDev, std::fabs(running - start));
            else {
                maxV = std::max(maxV, running);
                minV = std::min(minV, running);
            }
            if (counter == k) {
                const int lineX = static_cast<int>(x);
                dc.SelectPen(gridPen);
                dc.Line(Point{lineX, plot.top}, Point{lineX, plot.bottom});
                counter = 0;
                EquityDateLabel(dc, lineX, dateRuler, EquityGraphDateText(points[p]->Date), nullptr);
            }
            ++counter;
        }
    }
    double range = style.histogram ? maxDev : maxV - minV;
    // A flat curve has no spread; 1 avoids a division by zero in the scaling below.
    if (range == 0.0) range = 1.0;

    // Second pass: the curve.
    std::vector<double> values;
    values.reserve(points.size());
    if (n > 0) {
        double x = plot.left;
        // The sum restarts exactly as in the first pass, or the points would no longer fit the
        // extremes found there.
        running = style.profitLossOnly ? 0.0 : points[0]->Value;
        if (!style.histogram) {
            std::vector<Point> vertices;
            for (int p = 0; p < n; ++p) {
                if (p > 0) {
                    x += step;
                    running += points[p]->Value;
                }
                values.push_back(running);
                // The maximum lands on the top of the inner area and the minimum on its bottom.
                // With maxV 1200, range 200 and h 100, a total of 1150 lies 25 pixels below the
                // top.
                const double y = (maxV - running) * (h / range) + inner.top;
                vertices.push_back(Point{static_cast<int>(x), static_cast<int>(y)});
            }
            if (style.fill && !vertices.empty()) {
                // Two corners on the plot's bottom edge close the shape under the curve. The
                // polyline below uses the same vertices, so a filled curve also gets its two sides
                // drawn.
                vertices.insert(vertices.begin(), Point{vertices.front().x, plot.bottom});
                vertices.push_back(Point{vertices.back().x, plot.bottom});
                // The null pen keeps the polygon from adding an outline of its own.
                dc.SelectPen(platform::Pen{platform::kPenStyleNull});
                dc.SelectBrush(platform::Brush::Solid(EquityShade(look.curve)));
                dc.Polygon(vertices, platform::FillMode::Alternate);
            }
            if (!vertices.empty()) {
                dc.SelectPen(curvePen);
                dc.Polyline(vertices);
            }
        } else {
            // The baseline, where the total equals the start; the formula comes to half of h, so
            // the bars grow up and down from the middle.
            const double y0 = h - range * h / (2.0 * range) + inner.top;
            for (int p = 0; p < n; ++p) {
                if (p > 0) {
                    x += step;
                    running += points[p]->Value;
                }
                values.push_back(running);
                // Starting one pixel later leaves a gap between bars: with x = 10 and a step of
                // 6.5 this bar spans 11 to 16 and the next begins at 17.
                const int left = static_cast<int>(x) + 1;
                const int right = static_cast<int>(x + step);
                // With h 100 and range 500, a total 250 above the start gives 100 - 750 * 100 /
                // 1000 = 25, halfway between the baseline at 50 and the top.
                const double y = h - (running - start + range) * h / (2.0 * range) + inner.top;
                // The bar has no width left for a rectangle, so a vertical line stands in for it.
                if (right == left) {
                    dc.SelectPen(curvePen);
                    dc.Line(Point{left, static_cast<int>(y)}, Point{left, static_cast<int>(y0)});
                } else if (static_cast<int>(y) == static_cast<int>(y0)) {
                    dc.SelectPen(curvePen);
                    dc.Line(Point{left, static_cast<int>(y0)}, Point{right, static_cast<int>(y0)});
                } else {
                    dc.SelectPen(platform::Pen::Solid(EquityShade(kEquityBarColor)));
                    dc.SelectBrush(platform::Brush::Solid(kEquityBarColor));
                    // A gain puts y above the baseline and a loss below it, so the two are sorted
                    // to give the rectangle its top and bottom.
                    const int top = static_cast<int>(std::min(y, y0));
                    const int bottom = static_cast<int>(std::max(y, y0));
                    dc.Rectangle(Rect{left, top, right, bottom});
                }
            }
        }
    }

    // Value labels at the grid lines, and the extremes of a line.
    auto valueAt = [&](int y) {
        if (style.histogram) return (h - (y - inner.top)) * 2.0 * range / h - range;
        return maxV - (y - inner.top) * range / h;
    };
    auto valueLabel = [&](int y, const std::string& text, const Color* box) {
        Rect r{valueRuler.left, y - cy / 2, valueRuler.right, y - cy / 2 + cy};
        if (box != nullptr) dc.FillRect(r, *box);
        dc.DrawText(r, text, tf::kRight | tf::kSingleLine);
    };
    for (int y : gridY) valueLabel(y, EquityDollars(valueAt(y)), nullptr);
    // A line's extremes rarely fall on a grid line, so they get labels of their own at the ends of
    // the ruler. Bars go without them.
    if (!style.histogram) {
        Rect top{valueRuler.left, plot.top + 1, valueRuler.right, plot.top + 1 + cy};
        dc.DrawText(top, EquityDollars(maxV), tf::kRight | tf::kSingleLine);
        Rect bottom{valueRuler.left, plot.bottom - 1 - cy, valueRuler.right, plot.bottom - 1};
        dc.DrawText(bottom, EquityDollars(minV), tf::kRight | tf::kSingleLine);
    }

    // The cursor: its lines, its value in the value ruler and, over the
    // curve, the point's date in the date ruler.
    dc.SelectPen(cursorPen);
    if (look.showCursor && look.cursorLines) {
        // Two half lines lead from the cursor down to the date ruler and right to the value ruler,
        // not a full cross.
        dc.Line(Point{cursor.x, plot.bottom}, cursor);
        dc.Line(cursor, Point{plot.right, cursor.y});
    }
    if (look.showCursor) {
        // Limits the opaque text background to the cursor labels, so the title is drawn with a
        // transparent one again.
        platform::SurfaceStateGuard textState(dc);
        dc.SetBackgroundMode(platform::BackgroundMode::Opaque);
        dc.SetBackgroundColor(cursorPen.color);
        valueLabel(cursor.y, EquityDollars(valueAt(cursor.y)), &cursorPen.color);
        if (step > 0.0) {
            const double at = (cursor.x - area.left) / step;
            // The range is tested before the cast, since -0.4 would be cut to 0 and pick the first
            // point. With a step of 62.5, a cursor 130 pixels from the left gives 2.08 and so
            // point 2; over the value ruler there is no point.
            const int index = at >= 0.0 && at < n ? static_cast<int>(at) : -1;
            if (index >= 0 && index < n) {
                readout.index = index;
                // This is the running total at the point, also for bars, where the value ruler
                // shows the distance from the start instead.
                readout.value = platform::FixedText(values[static_cast<std::size_t>(index)], 2);
                // Point 0 holds the initial balance, which is no gain: its gain reads 0.
                readout.gain = platform::FixedText(index == 0 ? 0.0 : points[static_cast<std::size_t>(index)]->Value, 2);
                readout.date = EquityGraphDateText(points[static_cast<std::size_t>(index)]->Date);
                EquityDateLabel(dc, cursor.x, dateRuler, readout.date, &cursorPen.color);
            }
        }
    }

    if (look.showTitle) {
        dc.SelectFont(look.titleFont);
        dc.SetTextColor(look.titleText);
        std::string date = readout.date;
        // The ruler's two-line date has to fit into the single title line.
        std::replace(date.begin(), date.end(), '\n', ' ');
        std::string line = platform::WideToUtf8(data->title) + " " + platform::WideToUtf8(data->systemName);
        if (look.showCursor) line += " - Cursor: $" + readout.value + " ($" + readout.gain + " gain), " + date;
        // The title may run on over the value ruler, since its rectangle ends at the area's right
        // side and not at the plot's.
        Rect r{plot.left + 2, plot.top + 3, area.right, plot.bottom};
        dc.DrawText(r, line, tf::kLeft | tf::kTop);
    }
    return readout;
}

}  // namespace orva::panel
