/*
 * Tests whether the chart's overlays can really be seen in the window, by comparing its captured
 * pixels with what the drawing code says it drew. For each overlay the same ChartDraw pass runs a
 * second time on a recording surface, and points along the recorded lines and marks are looked up
 * in the image by colour. The image must be captured first, because the second run uses the
 * geometry the last paint left in the painter. CheckOverlaysOnWindow does this for each overlay
 * alone and then for all together, changing the chart's switches and settings meanwhile and
 * putting them back at the end.
 */
#include "qa/OverlayImageCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include <wx/imagpng.h>

#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "chartview/ChartMenus.h"
#include "chartview/ChartViewRenderer.h"
#include "chartview/wx/ChartView.h"
#include "platform/RecordingSurface.h"
#include "tools/MarkedOrder.h"

namespace orva::qa {

using namespace orva::chartview;

namespace {

using orva::platform::Color;
using orva::platform::DrawCall;
using Pass = void (ChartDraw::*)(DrawSurface&);

// Ties a switch and its name to the ChartDraw method that draws the overlay. A new overlay needs
// only a new row in the table below to be checked.
struct OverlayPass {
    CheckedOverlay overlay;
    Pass pass;
};

// Built at the first call and unchanged afterwards, so pointers to its rows stay valid. The order
// of the rows matters while states are saved, because these are matched to the rows by index.
const std::vector<OverlayPass>& Passes() {
    static const std::vector<OverlayPass> passes = {
        {{77, "Moving Averages"}, &ChartDraw::DrawMovingAverages},
        {{136, "Historical Averages"}, &ChartDraw::DrawHistoricalAverages},
        {{119, "Bollinger Bands"}, &ChartDraw::DrawBollingerBands},
        {{120, "10 x 8 MAC"}, &ChartDraw::DrawMac10x8},
        {{121, "3 x 3 MAC"}, &ChartDraw::DrawMac3x3},
        {{165, "Donchian Channels"}, &ChartDraw::DrawDonchianChannel},
        {{359, "Alligator"}, &ChartDraw::DrawAlligator},
        {{368, "Keltner Bands"}, &ChartDraw::DrawKeltnerBands},
        {{191, "Ribbon"}, &ChartDraw::DrawRibbon},
        {{141, "Parabolic SAR"}, &ChartDraw::DrawParabolicSar},
        {{700, "ATR Stop"}, &ChartDraw::DrawAtrStop},
        {{182, "Herd Tide"}, &ChartDraw::DrawHerdTide},
        {{183, "Crest Lines"}, &ChartDraw::DrawCrestLines},
        {{104, "Daily Pivot Points"}, &ChartDraw::DrawPivotPoints},
        {{243, "Zig Zag"}, &ChartDraw::DrawZigZag},
        {{608, "Ichimoku Kinko Hyo"}, &ChartDraw::DrawIchimoku},
        {{643, "Candlestick Patterns"}, &ChartDraw::DrawCandlePatterns},
    };
    return passes;
}

// Gives null for a switch that is not in the table; FindOverlayInImage then returns a finding with
// nothing checked.
const OverlayPass* FindPass(int switchId) {
    for (const OverlayPass& p : Passes())
        if (p.overlay.switchId == switchId) return &p;
    return nullptr;
}

/// Switches every checked overlay off, or puts back saved states.
std::vector<bool> SwitchStates(const orva::chart::OrvaChart& chart) {
    // Only reads the switches. Entry k belongs to row k of the table, which is how SetSwitches
    // finds its way back.
    std::vector<bool> states;
    for (const OverlayPass& p : Passes()) states.push_back(SwitchOn(chart, p.overlay.switchId));
    return states;
}
// The chart offers a toggle here, so the present state is compared first: inverting a switch that
// is already on would turn it off.
void SetSwitch(orva::chart::OrvaChart& chart, int switchId, bool on) {
    if (SwitchOn(chart, switchId) != on) InvertSwitch(chart, switchId);
}
// A list shorter than the table leaves the remaining switches as they are.
void SetSwitches(orva::chart::OrvaChart& chart, const std::vector<bool>& states) {
    for (std::size_t k = 0; k < Passes().size() && k < states.size(); ++k)
        SetSwitch(chart, Passes()[k].overlay.switchId, states[k]);
}

}  // namespace

/// Whether a pixel shows a line of `pen` over `background`: the pixel lies on
/// the way from the background to the pen's colour (lines are drawn smoothed,
/// so a thin line's pixels mix the two), at least 40 % of the way.
bool ShowsLine(Color pixel, Color pen, Color background) {
    // The way from the background to the pen, channel by channel. The values are made double
    // first, so a darker pen gives negative steps instead of wrapping round.
    const double d[3] = {double(orva::platform::ColorRed(pen)) - orva::platform::ColorRed(background),
                         double(orva::platform::ColorGreen(pen)) - orva::platform::ColorGreen(background),
                         double(orva::platform::ColorBlue(pen)) - orva::platform::ColorBlue(background)};
    // The way from the background to the pixel, to be measured against the one above.
    const double q[3] = {double(orva::platform::ColorRed(pixel)) - orva::platform::ColorRed(background),
                         double(orva::platform::ColorGreen(pixel)) - orva::platform::ColorGreen(background),
                         double(orva::platform::ColorBlue(pixel)) - orva::platform::ColorBlue(background)};
    const double length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (length2 < 1.0) return false;  // a pen in the background's colour cannot be told apart
    // How far along the way the pixel lies, by projection. With a black pen on white, a pixel of
    // grey 128 gives 127 / 255, about 0.5, and may be a line; grey 200 gives 55 / 255, about 0.22,
    // and is too faint.
    const double share = (q[0] * d[0] + q[1] * d[1] + q[2] * d[2]) / length2;
    if (share < 0.4 || share > 1.2) return false;
    double off = 0;
    // How far the pixel lies beside the way, summed over the channels. With a red pen on white, a
    // black pixel has a share of 1 but is 255 off in red, so it is refused; a half-mixed pink is 0
    // off and passes.
    for (int c = 0; c < 3; ++c) off += std::abs(q[c] - share * d[c]);
    return off <= 40.0;
}

/// Whether a pixel showing a line of `pen` lies within one pixel of (x, y).
bool LineColourNear(const wxImage& image, int x, int y, Color pen, Color background) {
    // The neighbours are allowed for because smoothing and rounding can move a line's strongest
    // pixel by one from the computed point.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx;
            const int py = y + dy;
            // Neighbours outside the image are skipped: at the corner (0, 0) four of the nine
            // pixels are looked at.
            if (px < 0 || py < 0 || px >= image.GetWidth() || py >= image.GetHeight()) continue;
            const Color c = orva::platform::MakeColor(image.GetRed(px, py), image.GetGreen(px, py), image.GetBlue(px, py));
            if (ShowsLine(c, pen, background)) return true;
        }
    }
    return false;
}

// Derived from the table of passes, so the names and switches given to callers cannot differ from
// those that are checked.
const std::vector<CheckedOverlay>& CheckedOverlays() {
    static const std::vector<CheckedOverlay> overlays = [] {
        std::vector<CheckedOverlay> list;
        for (const OverlayPass& p : Passes()) list.push_back(p.overlay);
        return list;
    }();
    return overlays;
}

// One line for each finding, such as "Ribbon alone 95/100" for 95 of 100 points found, followed by
// one line for each problem.
std::string OverlayImageCheck::Summary() const {
    std::ostringstream out;
    bool first = true;
    for (const OverlayFinding& f : overlays) {
        if (!first) out << "\n";
        first = false;
        out << f.overlay << " " << f.found << "/" << f.checked;
    }
    for (const std::string& p : problems) out << "\n" << p;
    return out.str();
}

// Counts the points that were looked for and those found in the overlay's colour. The image has to
// come from this painter's last paint, since recorded positions are used as pixel positions
// without conversion.
OverlayFinding FindOverlayInImage(const wxImage& image, ChartDraw& painter, const CheckedOverlay& overlay) {
    OverlayFinding finding;
    finding.overlay = overlay.name;
    finding.switchId = overlay.switchId;
    const OverlayPass* pass = FindPass(overlay.switchId);
    if (pass == nullptr || painter.chart == nullptr) return finding;
    // The pass again, with the geometry of the last paint, on a recording surface.
    orva::platform::RecordingSurface recording(orva::platform::Size{ScreenDpiX(), ScreenDpiY()});
    recording.SetClipRect(painter.panelRect);
    // Kept over the extra run and put back, so that this check leaves the painter's legend
    // position as the paint left it.
    const int legendLine = painter.legendLine;
    (painter.*pass->pass)(recording);
    painter.legendLine = legendLine;
    const Rect area = painter.panelRect;
    // The upper bits are masked off here and for the pens below, so only the three colour channels
    // are compared.
    const Color background = painter.chart->settings.COLOR_CHART_BKG & 0xFFFFFF;
    for (const DrawCall& call : recording.Calls()) {
        if (call.kind == DrawCall::Kind::Ellipse || call.kind == DrawCall::Kind::Rectangle) {
            // A dot or square mark: its middle in the mark's colour.
            const int x = (call.rect.left + call.rect.right) / 2;
            const int y = (call.rect.top + call.rect.bottom) / 2;
            // Points outside the price panel or the image cannot be seen, so they are left out of
            // both counts and do not lower the share.
            if (!area.Contains(Point{x, y}) || x >= image.GetWidth() || y >= image.GetHeight()) continue;
            ++finding.checked;
            // A hollow mark has no filling, so its outline's colour is looked for instead of the
            // brush's.
            const Color mark = call.brush.hollow ? call.pen.color : call.brush.color;
            if (LineColourNear(image, x, y, mark & 0xFFFFFF, background)) ++finding.found;
            continue;
        }
        // Other recorded calls are passed over; only lines and the marks above are looked for.
        if (call.kind != DrawCall::Kind::Line && call.kind != DrawCall::Kind::Polyline) continue;
        if (!call.pen.Visible()) continue;
        // Written as k + 1 < size so that a call without points gives no round: size - 1 would
        // wrap to a huge unsigned number.
        for (std::size_t k = 0; k + 1 < call.points.size(); ++k) {
            const Point a = call.points[k];
            const Point b = call.points[k + 1];
            // Points every 3 pixels along the segment, its ends left out (joins of two lines).
            const double length = std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
            // A segment of 30 pixels gives 10 steps and so 9 points. One shorter than 6 pixels
            // gives at most 1 step and no point, so very short segments do not count at all.
            const int steps = static_cast<int>(length / 3.0);
            for (int s = 1; s < steps; ++s) {
                const double t = static_cast<double>(s) / steps;
                const int x = static_cast<int>(std::lround(a.x + (b.x - a.x) * t));
                const int y = static_cast<int>(std::lround(a.y + (b.y - a.y) * t));
                if (!area.Contains(Point{x, y}) || x >= image.GetWidth() || y >= image.GetHeight()) continue;
                ++finding.checked;
                if (LineColourNear(image, x, y, call.pen.color & 0xFFFFFF, background)) ++finding.found;
            }
        }
    }
    return finding;
}

// Findings are returned for all overlays, good or bad, while problems holds only the failures.
// Everything changed on the chart and in the marker rules is restored just before the return, so
// an early return added in between would leave the user's chart altered.
OverlayImageCheck CheckOverlaysOnWindow(ChartView& view, orva::chart::OrvaChart& chart, const std::vector<int>& mustDraw,
                                        const std::string& screenshot) {
    OverlayImageCheck result;
    const std::vector<bool> saved = SwitchStates(chart);
    // The painter that draws the window itself, so its panel and geometry fit the images captured
    // below.
    ChartDraw& painter = view.Renderer().PriceDraw();
    // The Herd Tide marks every bar with dots (in its price-bar style it
    // colours the bars instead and draws nothing of its own).
    const int savedStyle = chart.settings.SWTC_STYLE;
    const std::uint8_t savedHistory = chart.settings.SHOW_SWTC_HIST;
    chart.settings.SWTC_STYLE = 1;
    chart.settings.SHOW_SWTC_HIST = 1;
    // The account's order markers (their lines and labels) stand over the
    // overlays by design: they are hidden while the overlays are looked for.
    orva::tools::MarkerViewRules hideMarkers = orva::tools::GetMarkerViewRules();
    // Starts from the rules in force and replaces only the hiding test, so the other rules keep
    // their effect.
    hideMarkers.hides = [](orva::tools::MarkerFilterKind) { return true; };
    const orva::tools::MarkerViewRules markerRules = orva::tools::SetMarkerViewRules(hideMarkers);

    // Each overlay alone.
    for (const OverlayPass& p : Passes()) {
        // All the others are off, so a colour found cannot come from another overlay that happens
        // to use the same one.
        SetSwitches(chart, std::vector<bool>(Passes().size(), false));
        SetSwitch(chart, p.overlay.switchId, true);
        // Has to come after the switches and before the search, which relies on the geometry of
        // this very paint.
        const wxImage image = view.CaptureImage();
        OverlayFinding finding = FindOverlayInImage(image, painter, p.overlay);
        const bool required = std::find(mustDraw.begin(), mustDraw.end(), p.overlay.switchId) != mustDraw.end();
        // Drawing nothing is a problem only for the overlays the caller listed; another one may
        // have nothing to show on this chart and passes with 0 points.
        if (finding.checked == 0 && required) result.problems.push_back(finding.overlay + " drew no line in the price area");
        if (finding.checked > 0 && !finding.Found(70))
            result.problems.push_back(finding.overlay + ": only " + std::to_string(finding.found) + " of " +
                                      std::to_string(finding.checked) + " line points in its colour");
        // Added after the problem texts are made, so it marks only the finding in the summary.
        finding.overlay += " alone";
        result.overlays.push_back(finding);
    }

    // Every overlay together: each still shows a share of its lines.
    SetSwitches(chart, std::vector<bool>(Passes().size(), true));
    const wxImage image = view.CaptureImage();
    if (!screenshot.empty()) {
        // The PNG handler is added only when none is registered yet; wxWidgets takes over the new
        // object and deletes it.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        // A failed write is noted as a problem, but the search goes on, as it works on the image
        // in memory.
        if (!image.SaveFile(wxString::FromUTF8(screenshot), wxBITMAP_TYPE_PNG))
            result.problems.push_back("the screenshot could not be written to " + screenshot);
    }
    for (const OverlayPass& p : Passes()) {
        OverlayFinding finding = FindOverlayInImage(image, painter, p.overlay);
        // The demand is lower than for an overlay alone, 50 against 70, because lines drawn later
        // cover parts of those beneath.
        if (finding.checked > 0 && !finding.Found(50))
            result.problems.push_back(finding.overlay + " among all overlays: only " + std::to_string(finding.found) +
                                      " of " + std::to_string(finding.checked) + " line points in its colour");
        finding.overlay += " together";
        result.overlays.push_back(finding);
    }
    SetSwitches(chart, saved);
    orva::tools::SetMarkerViewRules(markerRules);
    chart.settings.SWTC_STYLE = savedStyle;
    chart.settings.SHOW_SWTC_HIST = savedHistory;
    // One more capture after the restoring, its image unused, so that the painter's last paint
    // matches the restored settings again.
    view.CaptureImage();
    return result;
}

}  // namespace orva::qa
