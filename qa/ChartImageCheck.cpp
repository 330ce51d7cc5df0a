#include "qa/ChartImageCheck.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

#include "chart/OrvaChart.h"

namespace orva::qa {

using namespace orva::chartview;

namespace {

using orva::platform::Color;

Color PixelAt(const wxImage& image, int x, int y) {
    return orva::platform::MakeColor(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

bool Inside(const wxImage& image, const Rect& area, int x, int y) {
    return x >= area.left && x < area.right && y >= area.top && y < area.bottom && x >= 0 && y >= 0 &&
           x < image.GetWidth() && y < image.GetHeight();
}

/// How far apart two colours are: the sum of the channels' differences.
int Distance(Color a, Color b) {
    return std::abs(orva::platform::ColorRed(a) - orva::platform::ColorRed(b)) +
           std::abs(orva::platform::ColorGreen(a) - orva::platform::ColorGreen(b)) +
           std::abs(orva::platform::ColorBlue(a) - orva::platform::ColorBlue(b));
}

/// The y span a bar covers, widened by a margin.
struct Span {
    int top, bottom;
    bool Covers(int y) const { return y >= top && y <= bottom; }
};

Span BarSpan(const ChartViewGeometry& g, const orva::chart::OrvaChart& chart, int bar, int margin) {
    if (bar < 0 || bar >= chart.GetBarCount()) return Span{1, 0};
    return Span{g.PriceY(chart.GetHigh(bar)) - margin, g.PriceY(chart.GetLow(bar)) + margin};
}

/// Of a line's sample points, the share in the line's colour must be large
/// and beside the line small: a line one pixel wide (dashed pens leave gaps).
struct LineVote {
    int samples = 0;
    int onLine = 0;
    int beside = 0;
    bool Found() const { return samples > 0 && onLine * 10 >= samples * 3 && beside * 10 <= samples; }
};

}  // namespace

bool ChartImageCheck::Passed() const {
    return problems.empty() && barsChecked > 0 && barsFound == barsChecked && columnsFound == columnsChecked &&
           rowsFound == rowsChecked;
}

std::string ChartImageCheck::Summary() const {
    std::ostringstream out;
    out << "bars " << barsFound << "/" << barsChecked << ", grid columns " << columnsFound << "/"
        << columnsChecked << ", grid rows " << rowsFound << "/" << rowsChecked;
    for (const std::string& p : problems) out << "\n" << p;
    return out.str();
}

ChartImageCheck CheckChartImage(const wxImage& image, const ChartViewGeometry& g, const orva::chart::OrvaChart& chart) {
    ChartImageCheck result;
    if (!image.IsOk()) {
        result.problems.push_back("no image");
        return result;
    }
    if (!g.hasChart) {
        result.problems.push_back("the paint had no chart");
        return result;
    }
    const Rect& area = g.zones.priceAreaRect;
    const orva::chart::ChartSettings& s = chart.settings;
    const int pitch = g.Pitch();
    // What the header text and the buy/sell markers cover (with the edge
    // pixels that smoothing touches) hides the bars and the grid.
    auto hidden = [&g](int x, int y) {
        return std::any_of(g.markBoxes.begin(), g.markBoxes.end(), [x, y](const Rect& r) {
            return x >= r.left - 2 && x < r.right + 2 && y >= r.top - 2 && y < r.bottom + 2;
        });
    };

    // Price bars: the top of each drawn bar's high-low line (the candles'
    // wick), or on a close line each bar's close point (where the slanted
    // line is anti-aliased: a pixel nearer a bar colour than the background).
    int style = s.TICK_STYLE;
    if (chart.TYPE == orva::chart::chart_type::kSpread && style != 7) style = 2;
    const bool closeLine = style == 2 || style == 7;
    const bool barsDrawn = closeLine || style == 0 || style == 1 || style == 3;
    if (!barsDrawn) result.problems.push_back("bar style " + std::to_string(style) + " draws no bars to check");
    std::set<Color> barColours{s.TICK_PEN_UP.color & 0xFFFFFF, s.TICK_PEN_DN.color & 0xFFFFFF,
                               s.TICK_PEN_NC.color & 0xFFFFFF, s.TICK_PEN_HL.color & 0xFFFFFF};
    if (s.SHOW_SWTC != 0) {
        barColours.insert(s.PEN_SWTC_RL.color & 0xFFFFFF);
        barColours.insert(s.PEN_SWTC_YL.color & 0xFFFFFF);
        barColours.insert(s.PEN_SWTC_GL.color & 0xFFFFFF);
    }
    const int first = std::max(g.drawStart, 0);
    const int last = std::min(g.drawEnd, chart.GetBarCount() - 1);
    const int step = std::max((last - first + 1) / 40, 1);
    const Color background = s.COLOR_CHART_BKG & 0xFFFFFF;
    auto nearBarColour = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (!Inside(image, area, x + dx, y + dy)) continue;
                const Color c = PixelAt(image, x + dx, y + dy);
                for (const Color bar : barColours) {
                    if (Distance(c, bar) < Distance(c, background)) return true;
                }
            }
        }
        return false;
    };
    for (int bar = std::max(first, closeLine ? 1 : 0); barsDrawn && bar <= last; bar += step) {
        const int x = g.BarX(bar);
        const int y = g.PriceY(closeLine ? chart.GetClose(bar) : chart.GetHigh(bar));
        if (!Inside(image, area, x, y) || hidden(x, y)) continue;
        ++result.barsChecked;
        const Color c = PixelAt(image, x, y);
        if (closeLine ? nearBarColour(x, y) : barColours.count(c) != 0) {
            ++result.barsFound;
        } else if (result.problems.size() < 10) {
            std::ostringstream p;
            p << "bar " << bar << ": no bar at (" << x << "," << y << "), colour #" << std::hex << c;
            result.problems.push_back(p.str());
        }
    }

    // The dark grid, where it can be told apart from the background.
    const Color dark = s.GRID_PEN_DARK.color & 0xFFFFFF;
    if (s.SHOW_GRID_DARK == 0 || dark == background || s.GRID_PEN_DARK.style == 5) return result;
    const int gridPitch = g.GridPitch();
    const std::vector<int> rows = g.DarkGridRows();
    auto onRow = [&](int y) { return std::find(rows.begin(), rows.end(), y) != rows.end(); };
    auto nearRow = [&](int y) { return onRow(y) || onRow(y - 1) || onRow(y + 1); };

    // The dark grid's columns are looked for on the centres of the bars whose
    // index is a multiple of the dark interval: where the bars checked above
    // were found, not where the grid's own placement would put them.
    const int n = std::max(g.darkInterval, 1);
    int columnBar = g.drawStart - ((g.drawStart % n) + n) % n;
    while (g.BarX(columnBar) < area.left) columnBar += n;
    for (; g.BarX(columnBar) < area.right; columnBar += n) {
        const int bar = columnBar;
        const int x = g.BarX(bar);
        const Span spans[] = {BarSpan(g, chart, bar - 1, 2), BarSpan(g, chart, bar, 2), BarSpan(g, chart, bar + 1, 2)};
        auto covered = [&](int y) {
            return std::any_of(std::begin(spans), std::end(spans), [y](const Span& sp) { return sp.Covers(y); });
        };
        LineVote vote;
        for (int y = area.top + 1; y < area.bottom - 1; ++y) {
            if (covered(y) || nearRow(y) || (y - area.top) % gridPitch == 0 || hidden(x, y)) continue;
            if (!Inside(image, area, x - 1, y) || !Inside(image, area, x + 1, y)) continue;
            ++vote.samples;
            if (PixelAt(image, x, y) == dark) ++vote.onLine;
            if (PixelAt(image, x - 1, y) == dark || PixelAt(image, x + 1, y) == dark) ++vote.beside;
        }
        if (vote.samples < 8) continue;
        ++result.columnsChecked;
        if (vote.Found()) {
            ++result.columnsFound;
        } else if (result.problems.size() < 20) {
            result.problems.push_back("no dark grid column at x " + std::to_string(x));
        }
    }
    for (const int y : rows) {
        if (y <= area.top || y + 1 >= area.bottom) continue;
        LineVote vote;
        for (int bar = first; bar < last; ++bar) {
            // Halfway between two bars that both stay clear of the row.
            if (BarSpan(g, chart, bar, 2).Covers(y) || BarSpan(g, chart, bar + 1, 2).Covers(y)) continue;
            const int x = g.BarX(bar) + pitch / 2;
            if (!Inside(image, area, x, y) || (x - g.BarX(g.drawStart)) % gridPitch == 0 || hidden(x, y)) continue;
            ++vote.samples;
            if (PixelAt(image, x, y) == dark) ++vote.onLine;
            if (PixelAt(image, x, y - 1) == dark || PixelAt(image, x, y + 1) == dark) ++vote.beside;
        }
        if (vote.samples < 8) continue;
        ++result.rowsChecked;
        if (vote.Found()) {
            ++result.rowsFound;
        } else if (result.problems.size() < 30) {
            result.problems.push_back("no dark grid row at y " + std::to_string(y));
        }
    }
    if (result.columnsChecked == 0 && result.rowsChecked == 0) result.problems.push_back("no grid line could be checked");
    return result;
}

}  // namespace orva::qa
