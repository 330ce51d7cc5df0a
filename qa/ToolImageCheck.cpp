/*
 * Tells whether drawing tools really appear in the chart window's picture. The tools are painted a
 * second time onto a recording surface, and the recorded calls say where lines, texts, pictures
 * and filled shapes should be; those places are then looked up in the captured image.
 * CheckToolsOnWindow puts one tool at a time into the chart, captures the window, has
 * FindToolsInImage count the places that show, and turns poor counts into problems. The image and
 * the recording must come from the same chart contents, so the capture and the search belong
 * together for each tool.
 */
#include "qa/ToolImageCheck.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <utility>

#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "chartview/ChartViewRenderer.h"
#include "chartview/wx/ChartView.h"
#include "qa/OverlayImageCheck.h"
#include "platform/RecordingSurface.h"
#include "tools/Tool.h"

namespace orva::qa {

using namespace orva::chartview;

namespace {

using orva::platform::Color;
using orva::platform::DrawCall;

/// Where a tool's lines run: points every three pixels along a recorded
/// outline, in the colour its pen gave them.
struct ToolSamplePoint {
    // In pixels of the captured image, the same coordinates the recorded calls use.
    Point at;
    Color colour;
};

/// Points every 3 pixels along a segment, its ends left out (joins of two lines).
void ToolSampleSegment(Point a, Point b, Color colour, std::vector<ToolSamplePoint>& out) {
    // A segment from (0,0) to (30,0) has length 30 and 10 steps, giving points at x = 3, 6 and so
    // on to 27. Below 6 pixels there is at most one step, so the loop adds nothing and the
    // division is not reached.
    const double length = std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
    const int steps = static_cast<int>(length / 3.0);
    for (int s = 1; s < steps; ++s) {
        const double t = static_cast<double>(s) / steps;
        out.push_back({Point{static_cast<int>(std::lround(a.x + (b.x - a.x) * t)),
                             static_cast<int>(std::lround(a.y + (b.y - a.y) * t))},
                       colour});
    }
}

/// Points every 3 pixels along a curve given as a function of t in [0, 1].
template <class Curve>
void ToolSampleCurve(Curve curve, double length, Color colour, std::vector<ToolSamplePoint>& out) {
    // The length only sets how many points are taken; they are evenly spaced in t, so their
    // distance in pixels varies where the curve runs faster or slower.
    const int steps = static_cast<int>(length / 3.0);
    for (int s = 1; s < steps; ++s) {
        const auto [x, y] = curve(static_cast<double>(s) / steps);
        out.push_back({Point{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))}, colour});
    }
}

/// The sample points of one recorded call's outline (nothing for fills,
/// texts, pictures and pens whose dashes a point may fall between).
void ToolOutlinePoints(const DrawCall& call, std::vector<ToolSamplePoint>& out) {
    const int style = call.pen.style;
    if (!call.pen.Visible() || (style != orva::platform::kPenStyleSolid && style != orva::platform::kPenStyleInsideFrame))
        return;
    // The top byte is dropped so that colours compare by red, green and blue alone; the background
    // is masked the same way.
    const Color colour = call.pen.color & 0xFFFFFF;
    switch (call.kind) {
        case DrawCall::Kind::Line:
        case DrawCall::Kind::Polyline:
            for (std::size_t k = 0; k + 1 < call.points.size(); ++k)
                ToolSampleSegment(call.points[k], call.points[k + 1], colour, out);
            break;
        case DrawCall::Kind::Polygon:
            // The modulo joins the last corner to the first. If the outline already repeats its
            // first corner at the end, that extra side has length 0 and adds no points.
            for (std::size_t k = 0; k < call.points.size() && call.points.size() >= 2; ++k)
                ToolSampleSegment(call.points[k], call.points[(k + 1) % call.points.size()], colour, out);
            break;
        case DrawCall::Kind::Rectangle: {
            const Rect r = call.rect.Normalized();
            if (r.IsEmpty()) break;
            // The right and bottom edges of a rectangle lie outside it, so the last drawn column
            // and row are one pixel less.
            const Point c[4] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
            for (int k = 0; k < 4; ++k) ToolSampleSegment(c[k], c[(k + 1) % 4], colour, out);
            break;
        }
        case DrawCall::Kind::Ellipse:
        case DrawCall::Kind::Arc: {
            // As the window surface draws them: the ellipse through the
            // centres of the box's edge pixels; an arc counter-clockwise on
            // the screen from the start ray to the end ray.
            const Rect r = call.rect.Normalized();
            if (r.IsEmpty()) break;
            // Half axes between the centres of the edge pixels: a box 21 wide and 11 high gives a
            // = 10 and b = 5.
            const double a = (r.Width() - 1) / 2.0, b = (r.Height() - 1) / 2.0;
            const double cx = r.left + a, cy = r.top + b;
            double from = 0.0, sweep = 2.0 * std::numbers::pi;
            if (call.kind == DrawCall::Kind::Arc && call.points.size() == 2) {
                // Turns a ray's end point into the ellipse's own parameter, not the plain angle.
                // With a = 10 and b = 5, a ray at 45 degrees gives atan2(2, 1), about 63 degrees;
                // there both offsets from the centre are about 4.47, which lies on that ray. The y
                // difference is reversed because y grows downwards on the screen.
                auto angleOf = [&](Point p) {
                    return std::atan2(a * ((r.top + r.bottom) / 2.0 - p.y), b * (p.x - (r.left + r.right) / 2.0));
                };
                from = angleOf(call.points[0]);
                sweep = angleOf(call.points[1]) - from;
                // Keeps the sweep counter-clockwise: a start at 90 degrees and an end at 0 give
                // -90, which becomes 270. Two equal rays give the full ellipse.
                if (sweep <= 0) sweep += 2.0 * std::numbers::pi;
            }
            // The larger half axis times the sweep is at least the arc's true length, so a flat
            // ellipse is sampled more densely, not more sparsely.
            ToolSampleCurve(
                [&](double t) {
                    const double angle = from + sweep * t;
                    return std::pair{cx + a * std::cos(angle), cy - b * std::sin(angle)};
                },
                sweep * std::max(a, b), colour, out);
            break;
        }
        case DrawCall::Kind::Bezier:
            // Neighbouring pieces share an end point, so the index moves by three: seven points
            // make two pieces, starting at 0 and 3. Points left over that do not fill a piece are
            // ignored.
            for (std::size_t i = 0; i + 3 < call.points.size(); i += 3) {
                const Point* p = &call.points[i];
                double length = 0.0;
                // The path along the control points is never shorter than the curve, so it serves
                // as an upper estimate of its length.
                for (int k = 0; k < 3; ++k) length += std::hypot(p[k + 1].x - p[k].x, p[k + 1].y - p[k].y);
                ToolSampleCurve(
                    [p](double t) {
                        // The four weights of a cubic Bezier curve; they add up to 1 for each t,
                        // with the ends of the piece reached at t = 0 and t = 1.
                        const double u = 1.0 - t;
                        const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
                        double x = 0, y = 0;
                        for (int k = 0; k < 4; ++k) {
                            x += w[k] * p[k].x;
                            y += w[k] * p[k].y;
                        }
                        return std::pair{x, y};
                    },
                    length, colour, out);
            }
            break;
        default:
            break;
    }
}

// Adds up the differences of the three channels, so 20 in red and 21 in blue, 41 together, count
// as different while 40 does not. The margin keeps slight shades of the background from counting
// as picture.
bool ToolPixelDiffers(const wxImage& image, int x, int y, Color background) {
    const int d = std::abs(image.GetRed(x, y) - orva::platform::ColorRed(background)) +
                  std::abs(image.GetGreen(x, y) - orva::platform::ColorGreen(background)) +
                  std::abs(image.GetBlue(x, y) - orva::platform::ColorBlue(background));
    return d > 40;
}

/// Whether the image shows a text's colour anywhere in the box (the box is
/// where the recording laid the text out, grown by the difference a real
/// font's metrics can make).
bool ToolTextShown(const wxImage& image, const Rect& box, Color colour, Color background) {
    // The box is cut to the image, since a text near the edge gets a box reaching beyond it. One
    // matching pixel is enough, because the exact place of the glyphs depends on the font.
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, image.GetHeight()); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, image.GetWidth()); ++x) {
            const Color c = orva::platform::MakeColor(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            if (ShowsLine(c, colour, background)) return true;
        }
    return false;
}

// Adds one looked-up place to the tally. Only the first miss keeps its place and colour, which the
// problem text later names as an example.
void ToolCount(ToolFinding& finding, bool shown, Point at, Color colour) {
    ++finding.checked;
    if (shown) {
        ++finding.found;
    } else if (!finding.missed) {
        finding.missed = true;
        finding.firstMissed = at;
        finding.missedColour = colour;
    }
}

std::string ToolColourText(Color c) {
    return "RGB(" + std::to_string(orva::platform::ColorRed(c)) + ", " + std::to_string(orva::platform::ColorGreen(c)) +
           ", " + std::to_string(orva::platform::ColorBlue(c)) + ")";
}

}  // namespace

// The table serves twice: it names the kinds in reports, and it is the exact set
// CheckToolsOnWindow expects in the chart. A kind added to the checked chart needs a row here, and
// a row here needs a tool in the chart, or a problem is reported.
const std::vector<CheckedToolKind>& CheckedToolKinds() {
    namespace t = orva::tools::tooltype;
    static const std::vector<CheckedToolKind> kinds = {
        {t::kLineMulti, "multi-point line"},  {t::kRect, "rectangle"},
        {t::kCircle, "circle"},               {t::kHeadShoulders, "head and shoulders"},
        {t::kElliot, "Elliott wave"},         {t::kFifty, "fifty percent"},
        {t::kFibonacci, "Fibonacci ruler"},   {t::kHChannel, "horizontal channel"},
        {t::kTChannel, "trend channel"},      {t::kOneTwoThree, "1-2-3"},
        {t::kDart, "dart"},                   {t::kGannFan, "Gann fan"},
        {t::kTrendFan, "trend fan"},          {t::kWedge, "wedge"},
        {t::kBearBull, "bear/bull"},          {t::kRiskReward, "risk/reward"},
        {t::kDollarCalc, "dollar calculator"}, {t::kText, "text"},
        {t::kStamp, "stamp"},                 {t::kArrow, "arrow"},
        {t::kDayOffset, "day counter"},       {t::kFibTimeZone, "Fibonacci time zones"},
        {t::kPitchfork, "pitchfork"},         {t::kFibArcs, "Fibonacci arcs"},
        {t::kNPercent, "N percent"},          {t::kCrosshair, "crosshair"},
        {t::kArc, "arc"},                     {t::kBezier, "Bezier curve"},
        {t::kLineAR, "line with extensions"}, {t::kRegression, "regression channel"},
    };
    return kinds;
}

// A kind outside the table still gets a usable name, such as "kind 99", because tools found in the
// chart are reported before they are known to be in the table.
std::string CheckedToolName(int kind) {
    for (const CheckedToolKind& k : CheckedToolKinds())
        if (k.kind == kind) return k.name;
    return "kind " + std::to_string(kind);
}

// Expects an image captured while the painter's chart held the same tools as now. Without a chart
// the finding stays empty, with nothing checked.
ToolFinding FindToolsInImage(const wxImage& image, ChartDraw& painter) {
    ToolFinding finding;
    if (painter.chart == nullptr) return finding;
    // Uses the screen's resolution and the panel's clip, so that the recorded drawing is laid out
    // like the one on the window.
    orva::platform::RecordingSurface recording(orva::platform::Size{ScreenDpiX(), ScreenDpiY()});
    recording.SetClipRect(painter.panelRect);
    painter.DrawToolForegrounds(recording);
    const Rect area = painter.panelRect;
    const Color background = painter.chart->settings.COLOR_CHART_BKG & 0xFFFFFF;
    // Places outside the price panel or beyond the captured image are left out altogether; they
    // count neither as found nor as missed.
    auto inside = [&](Point p) { return area.Contains(p) && p.x < image.GetWidth() && p.y < image.GetHeight(); };
    for (const DrawCall& call : recording.Calls()) {
        if (call.kind == DrawCall::Kind::Text) {
            const Color colour = call.textColor & 0xFFFFFF;
            // Blank texts, and texts in the background's colour, leave nothing that could be seen,
            // so they are not counted.
            if (call.text.find_first_not_of(' ') == std::string::npos || colour == background) continue;
            // Laid out with the recording's own font metric: looked for in
            // its line's box grown by a line height on every side.
            if (call.points.empty()) continue;
            const Point at = call.points[0];
            const orva::platform::Size extent = recording.TextExtent(call.text);
            // For a text at (100, 50) measuring 40 by 12 the box runs from (88, 38) to (152, 74),
            // which is 12 pixels more on each side.
            const Rect box{at.x - extent.cy, at.y - extent.cy, at.x + extent.cx + extent.cy, at.y + 2 * extent.cy};
            const Point centre{at.x + extent.cx / 2, at.y + extent.cy / 2};
            // A text whose middle is outside the panel may be cut off, so it is not held against
            // the tool.
            if (!inside(centre)) continue;
            ToolCount(finding, ToolTextShown(image, box, colour, background), centre, colour);
            continue;
        }
        if (call.kind == DrawCall::Kind::Image) {
            // A picture: at least a tenth of its rectangle not in the background colour.
            const Rect r = call.rect.Normalized().Intersect(area);
            if (r.IsEmpty()) continue;
            int differ = 0, all = 0;
            // Counts only pixels that exist in the image, so the share is taken of what could be
            // seen: of 300 such pixels, 30 must differ. If there are none, the picture counts as
            // missed.
            for (int y = r.top; y < std::min(r.bottom, image.GetHeight()); ++y)
                for (int x = r.left; x < std::min(r.right, image.GetWidth()); ++x, ++all)
                    differ += ToolPixelDiffers(image, x, y, background) ? 1 : 0;
            const Point centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            ToolCount(finding, all > 0 && differ * 10 >= all, centre, background);
            continue;
        }
        if (call.kind == DrawCall::Kind::Polygon && !call.brush.hollow && call.points.size() >= 3) {
            // A filled shape in a colour the eye tells from the background
            // (a dart's barbs): its middle shows the brush's colour.
            const Color fill = call.brush.color & 0xFFFFFF;
            // The same sum of channel differences as in ToolPixelDiffers, but with a wider margin
            // of 60: a fill too close to the background cannot be judged and is passed over.
            const int distance = std::abs(orva::platform::ColorRed(fill) - orva::platform::ColorRed(background)) +
                                 std::abs(orva::platform::ColorGreen(fill) - orva::platform::ColorGreen(background)) +
                                 std::abs(orva::platform::ColorBlue(fill) - orva::platform::ColorBlue(background));
            std::size_t corners = call.points.size();
            // The repeated corner would pull the average towards itself. For a triangle (0,0),
            // (30,0), (0,30) closed at (0,0), three corners give the middle (10, 10), while four
            // would give 7.5 for both.
            if (corners > 3 && call.points.front() == call.points.back()) --corners;  // a closed outline
            double sx = 0, sy = 0;
            for (std::size_t k = 0; k < corners; ++k) {
                sx += call.points[k].x;
                sy += call.points[k].y;
            }
            const Point middle{static_cast<int>(std::lround(sx / corners)), static_cast<int>(std::lround(sy / corners))};
            if (distance >= 60 && inside(middle))
                ToolCount(finding, LineColourNear(image, middle.x, middle.y, fill, background), middle, fill);
        }
        // A filled polygon comes here as well, so its outline is checked in addition to its
        // middle; texts and pictures have already moved on to the next call.
        std::vector<ToolSamplePoint> points;
        ToolOutlinePoints(call, points);
        for (const ToolSamplePoint& p : points) {
            if (!inside(p.at) || p.colour == background) continue;
            ToolCount(finding, LineColourNear(image, p.at.x, p.at.y, p.colour, background), p.at, p.colour);
        }
    }
    return finding;
}

// One line per tool, such as "circle 58/60", then one line per problem. The newline goes before
// each later line, so the text does not end with one.
std::string ToolImageCheck::Summary() const {
    std::ostringstream out;
    bool first = true;
    for (const ToolFinding& f : tools) {
        if (!first) out << "\n";
        first = false;
        out << CheckedToolName(f.kind) << " " << f.found << "/" << f.checked;
    }
    for (const std::string& p : problems) out << "\n" << p;
    return out.str();
}

// Checks each tool alone, so that one tool's lines cannot pass for those missing from another. The
// chart has its tools back in their former order at the end.
ToolImageCheck CheckToolsOnWindow(ChartView& view, orva::chart::OrvaChart& chart) {
    constexpr int kMinimumShare = 80;
    ToolImageCheck result;
    // A reference to the view's own painter, so it follows each capture and records with the same
    // state that painted the window.
    ChartDraw& painter = view.Renderer().PriceDraw();
    // The chart's tools are taken out and handed back one at a time.
    std::vector<std::unique_ptr<orva::tools::Tool>> all = std::move(chart.tools);
    chart.tools.clear();
    for (std::unique_ptr<orva::tools::Tool>& tool : all) {
        // Empty slots are passed over and stay in their place.
        if (!tool) continue;
        // Read before the move, which leaves this slot empty until the tool is handed back.
        const int kind = tool->GetKind();
        chart.tools.push_back(std::move(tool));
        const wxImage image = view.CaptureImage();
        ToolFinding finding = FindToolsInImage(image, painter);
        finding.kind = kind;
        const std::string name = CheckedToolName(kind);
        // Tested before the share, so a tool with nothing to look up gets its own message and is
        // not judged on a count out of zero.
        if (finding.checked == 0) {
            result.problems.push_back(name + " drew nothing in the price area");
        } else if (!finding.Found(kMinimumShare)) {
            result.problems.push_back(name + ": only " + std::to_string(finding.found) + " of " +
                                      std::to_string(finding.checked) + " points shown; expected " +
                                      ToolColourText(finding.missedColour) + " at pixel (" +
                                      std::to_string(finding.firstMissed.x) + ", " +
                                      std::to_string(finding.firstMissed.y) + ")");
        }
        result.tools.push_back(finding);
        // The tool returns to its slot before the list is cleared; clearing first would destroy
        // it, as the list owns it.
        if (!chart.tools.empty()) tool = std::move(chart.tools.front());
        chart.tools.clear();
    }
    chart.tools = std::move(all);
    // Every kind of the table stands in the chart, and nothing else.
    for (const CheckedToolKind& k : CheckedToolKinds()) {
        const bool present = std::any_of(result.tools.begin(), result.tools.end(),
                                         [&](const ToolFinding& f) { return f.kind == k.kind; });
        if (!present) result.problems.push_back(std::string("no ") + k.name + " among the chart's tools");
    }
    for (const ToolFinding& f : result.tools) {
        const bool known = std::any_of(CheckedToolKinds().begin(), CheckedToolKinds().end(),
                                       [&](const CheckedToolKind& k) { return k.kind == f.kind; });
        if (!known) result.problems.push_back(CheckedToolName(f.kind) + " is not in the checked kinds");
    }
    // Captured once more with all tools back in the chart, since the previous capture was made
    // with a single tool; the image itself is not used.
    view.CaptureImage();
    return result;
}

}  // namespace orva::qa
