/*
 * Derives pixel positions from the stored paint values afresh on each call; nothing is cached, so
 * a changed field shows in the next result. Horizontal positions go through a BarScale built from
 * the whole-pixel pitch, while vertical ones come straight from the price scale. GeometryReport
 * prints the stored fields and calls the same methods for the rest.
 */
#include "chartview/ChartViewGeometry.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

#include "chart/OrvaChart.h"

namespace orva::chartview {

int ChartViewGeometry::Pitch() const {
    // A NaN would pass through std::clamp and make the int conversion undefined, so non-finite
    // spacing becomes 1. Fractions are dropped: 6.8 gives a pitch of 6.
    const double s = std::isfinite(barSpacing) ? barSpacing : 1.0;
    return std::max(static_cast<int>(std::clamp(s, 1.0, 1.0e6)), 1);
}

int ChartViewGeometry::GridPitch() const {
    // Zero would divide by zero below; 96 dpi over 8 gives 12 pixels.
    const int value = gridValue != 0 ? gridValue : 8;
    return std::max(dpiX / value, 1);
}

BarScale ChartViewGeometry::Bars() const {
    return BarScale::ForPane(zones.priceAreaRect.left, firstBarX, Pitch(), drawStart);
}

int ChartViewGeometry::BarX(int bar) const { return Bars().X(bar); }

int ChartViewGeometry::PriceY(double price) const {
    // Y grows downward from drawHigh: with drawHigh 50 and 10 pixels per price unit, 48 lies 20
    // pixels below the top. The clamp keeps far-off prices within int range.
    const double y = (double(drawHigh) - price) * pixelsPerPrice;
    return zones.priceAreaRect.top + static_cast<int>(std::clamp(y, -1.0e8, 1.0e8));
}

std::vector<int> ChartViewGeometry::DarkGridColumns() const {
    // On the centres of the bars whose index is a multiple of the dark interval.
    const Rect& area = zones.priceAreaRect;
    return Bars().CentresOfMultiples(std::max(darkInterval, 1), area.left, area.right);
}

std::vector<int> ChartViewGeometry::DarkGridRows() const {
    const Rect& area = zones.priceAreaRect;
    // Widened before multiplying so that a large interval cannot overflow int. Both factors are at
    // least 1, so the loop below always advances.
    const long long step = static_cast<long long>(std::max(darkInterval, 1)) * GridPitch();
    std::vector<int> rows;
    for (long long y = area.top; y < area.bottom; y += step) rows.push_back(static_cast<int>(y));
    return rows;
}

std::string GeometryReport(const ChartViewGeometry& g, const orva::chart::OrvaChart* chart) {
    std::ostringstream out;
    // Keeps the decimal point and ungrouped digits whatever the global locale is.
    out.imbue(std::locale::classic());
    auto rect = [&](const char* name, const Rect& r) {
        out << name << ' ' << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << '\n';
    };
    const ViewZones& z = g.zones;
    rect("client", z.clientRect);
    rect("navBar", z.navBarRect);
    rect("priceArea", z.priceAreaRect);
    rect("priceAxis", z.priceAxisRect);
    rect("dateAxis", z.dateAxisRect);
    rect("corner", z.cornerRect);
    rect("splitter", z.splitterRect);
    rect("panel", z.panelRect);
    rect("panelAxis", z.panelAxisRect);
    out << "hasChart " << (g.hasChart ? 1 : 0) << '\n';
    out << "bars " << g.barCount << " current " << g.currentBar << '\n';
    out << "drawn " << g.drawStart << ' ' << g.drawEnd << '\n';
    out << "firstBarX " << g.firstBarX << " pitch " << g.Pitch() << " gridPitch " << g.GridPitch()
        << " darkInterval " << g.darkInterval << '\n';
    out.precision(9);
    out << "prices " << g.drawHigh << ' ' << g.drawLow << " pixelsPerPrice " << g.pixelsPerPrice << '\n';
    if (chart != nullptr && g.hasChart) {
        // drawEnd is inclusive, and the range is cut to the bars this chart has.
        const int last = std::min(g.drawEnd, chart->GetBarCount() - 1);
        for (int bar = std::max(g.drawStart, 0); bar <= last; ++bar) {
            out << "bar " << bar << ' ' << g.BarX(bar) << ' ' << g.PriceY(chart->GetHigh(bar)) << ' '
                << g.PriceY(chart->GetLow(bar)) << '\n';
        }
    }
    for (const AxisLabel& l : g.priceLabels) out << "priceLabel " << l.at << ' ' << l.text << '\n';
    for (const AxisLabel& l : g.dateLabels) out << "dateLabel " << l.at << ' ' << l.text << '\n';
    for (const std::string& line : g.captionLines) out << "caption " << line << '\n';
    out << "gridColumns";
    for (const int x : g.DarkGridColumns()) out << ' ' << x;
    out << "\ngridRows";
    for (const int y : g.DarkGridRows()) out << ' ' << y;
    out << '\n';
    return out.str();
}

}  // namespace orva::chartview
