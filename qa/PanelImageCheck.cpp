#include "qa/PanelImageCheck.h"

#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawPanels.h"
#include "chartview/ChartViewRenderer.h"
#include "chartview/PanelCaptions.h"
#include "chartview/PanelStudies.h"
#include "chartview/wx/ChartView.h"
#include "document/COrvaDoc.h"
#include "platform/RecordingSurface.h"

namespace orva::qa {

using namespace orva::chartview;

namespace {

using orva::platform::Color;
using orva::platform::DrawCall;
using orva::platform::RecordingSurface;

int Distance(const wxImage& image, int x, int y, Color colour) {
    return std::abs(image.GetRed(x, y) - orva::platform::ColorRed(colour)) +
           std::abs(image.GetGreen(x, y) - orva::platform::ColorGreen(colour)) +
           std::abs(image.GetBlue(x, y) - orva::platform::ColorBlue(colour));
}

/// Whether a pixel within `reach` of p has the colour, or (for the blended
/// pixels of an anti-aliased thin line) lies much nearer to it than to the
/// background.
bool ColourNear(const wxImage& image, Point p, Color colour, Color background, int reach) {
    for (int y = p.y - reach; y <= p.y + reach; ++y) {
        for (int x = p.x - reach; x <= p.x + reach; ++x) {
            if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) continue;
            const int d = Distance(image, x, y, colour);
            if (d <= 24 || 2 * d < Distance(image, x, y, background)) return true;
        }
    }
    return false;
}

/// Colours far enough apart to tell a line from the background.
bool Distinct(Color a, Color b) {
    return std::abs(orva::platform::ColorRed(a) - orva::platform::ColorRed(b)) +
               std::abs(orva::platform::ColorGreen(a) - orva::platform::ColorGreen(b)) +
               std::abs(orva::platform::ColorBlue(a) - orva::platform::ColorBlue(b)) >=
           60;
}

/// What the recording of one panel was found to be in the image.
struct Found {
    int checked = 0;
    int found = 0;
};

/// Distance from p to the segment a-b, in pixels.
double DistanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool SolidLine(const DrawCall& call) {
    return call.kind == DrawCall::Kind::Line && call.points.size() == 2 &&
           (call.pen.style == orva::platform::kPenStyleSolid ||
            call.pen.style == orva::platform::kPenStyleInsideFrame);
}

/// Looks for the recorded solid lines (at their middles) and filled bars (at
/// their centres) of a panel inside the pane. A line whose middle a later
/// line of the same panel crosses counts as found when that later line is
/// there. Dashed lines are passed over (a middle may fall in a gap), and so
/// are colours too near the background.
Found LookFor(const wxImage& image, const RecordingSurface& recording, const Rect& pane, Color background) {
    Found f;
    const Rect inner{pane.left + 1, pane.top + 1, pane.right - 1, pane.bottom - 1};
    const std::vector<DrawCall>& calls = recording.Calls();
    for (std::size_t k = 0; k < calls.size(); ++k) {
        const DrawCall& call = calls[k];
        if (SolidLine(call)) {
            const Color colour = call.pen.color & 0xFFFFFF;
            if (!Distinct(colour, background)) continue;
            if (!inner.Contains(call.points[0]) || !inner.Contains(call.points[1])) continue;
            const Point mid{(call.points[0].x + call.points[1].x) / 2, (call.points[0].y + call.points[1].y) / 2};
            ++f.checked;
            bool seen = ColourNear(image, mid, colour, background, 1);
            for (std::size_t later = k + 1; later < calls.size() && !seen; ++later) {
                const DrawCall& over = calls[later];
                if (!SolidLine(over) || DistanceToSegment(mid, over.points[0], over.points[1]) > 1.5) continue;
                seen = ColourNear(image, mid, over.pen.color & 0xFFFFFF, background, 1);
            }
            f.found += seen ? 1 : 0;
        } else if ((call.kind == DrawCall::Kind::FillRect && call.rect.Width() >= 1 && call.rect.Height() >= 2) ||
                   (call.kind == DrawCall::Kind::Rectangle && !call.brush.hollow && call.rect.Width() >= 3 &&
                    call.rect.Height() >= 3)) {
            // A filled bar: its fill colour at its centre (inside a rectangle's outline).
            const Color colour = (call.kind == DrawCall::Kind::FillRect ? call.color : call.brush.color) & 0xFFFFFF;
            const Point centre{call.rect.left + call.rect.Width() / 2, call.rect.top + call.rect.Height() / 2};
            if (!inner.Contains(centre) || !Distinct(colour, background)) continue;
            ++f.checked;
            f.found += ColourNear(image, centre, colour, background, 0) ? 1 : 0;
        } else if (call.kind == DrawCall::Kind::Gradient && call.rect.Width() >= 1 && call.rect.Height() >= 4) {
            // A gradient bar: its full colour at the zero-line end, white at the other.
            const bool colourOnTop = call.color != 0xFFFFFF;
            const Color colour = (colourOnTop ? call.color : call.color2) & 0xFFFFFF;
            const Point end{call.rect.left + call.rect.Width() / 2, colourOnTop ? call.rect.top : call.rect.bottom - 1};
            if (!inner.Contains(end) || !Distinct(colour, background)) continue;
            ++f.checked;
            f.found += ColourNear(image, end, colour, background, 1) ? 1 : 0;
        }
    }
    return f;
}

}  // namespace

PanelImageReport CheckIndicatorPanels(ChartView& view) {
    PanelImageReport report;
    orva::document::COrvaDoc* doc = view.GetDocument();
    orva::document::BookChart* book = doc != nullptr ? doc->GetCurrentChart() : nullptr;
    orva::chart::OrvaChart* chart = book != nullptr ? book->GetOrvaChart() : nullptr;
    if (chart == nullptr || chart->GetBarCount() <= 0) {
        report.failed.push_back("a chart with bars for the indicator panels");
        return report;
    }
    // The study settings this check changes, put back at its end.
    const std::uint8_t showAll = chart->settings.SHOW_ALL;
    const int selected = chart->CURRENT_INDICATOR;
    std::vector<int> wasShown;
    for (const PanelStudy& s : PanelStudies()) {
        if (chart->IsStudyShown(s.number)) wasShown.push_back(s.number);
    }

    ChartDraw& painter = view.Renderer().PanelDraw();
    std::vector<int> drawable;
    chart->settings.SHOW_ALL = 0;
    for (const PanelStudy& s : PanelStudies()) {
        if (!StudyOffered(s, chart->GetChartType(), false)) continue;
        chart->SetStudyShown(s.number, true);
        chart->CURRENT_INDICATOR = s.number;
        const wxImage image = view.CaptureImage();
        RecordingSurface recording;
        IndicatorPanels(painter, recording).DrawStudy(s.number);
        const Found f = LookFor(image, recording, painter.panelRect, chart->settings.COLOR_CHART_BKG & 0xFFFFFF);
        const std::string line = std::string(s.code) + ": " + std::to_string(f.found) + " of " +
                                 std::to_string(f.checked) + " recorded lines and bars found in the pane";
        if (f.checked == 0) {
            // A study without data here (no options, no reports) records nothing to look for.
            report.passed.push_back(line + " (nothing drawn for this chart)");
            continue;
        }
        drawable.push_back(s.number);
        (f.found * 10 >= f.checked * 8 ? report.passed : report.failed).push_back(line);
    }

    // Show All: every shown study drawn, in the Show All order, each with its caption.
    chart->settings.SHOW_ALL = 1;
    view.CaptureImage();
    RecordingSurface all;
    const std::vector<int> drawn = IndicatorPanels(painter, all).Dispatch();
    std::vector<int> missing;
    std::vector<int> uncaptioned;
    for (int n : drawable) {
        if (std::find(drawn.begin(), drawn.end(), n) == drawn.end()) missing.push_back(n);
        if (!BuildCaption(*chart, n, ScaleOfStudy(painter, n))) uncaptioned.push_back(n);
    }
    std::string detail = std::to_string(drawn.size()) + " studies drawn";
    for (int n : missing) detail += ", missing " + std::string(FindPanelStudy(n)->code);
    for (int n : uncaptioned) detail += ", no caption for " + std::string(FindPanelStudy(n)->code);
    (missing.empty() && uncaptioned.empty() && !drawn.empty() ? report.passed : report.failed)
        .push_back("Show All draws every shown study with its caption: " + detail);

    for (const PanelStudy& s : PanelStudies()) {
        chart->SetStudyShown(s.number, std::find(wasShown.begin(), wasShown.end(), s.number) != wasShown.end());
    }
    chart->settings.SHOW_ALL = showAll;
    chart->CURRENT_INDICATOR = selected;
    view.CaptureImage();
    return report;
}

}  // namespace orva::qa
