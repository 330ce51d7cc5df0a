/*
 * Computes, drags, draws and stores a fork of three parallel lines. Four points are placed: 0
 * starts the median, 1 and 2 span the reaction line, 3 ends the median. Points 4 and 5 end the
 * outer lines, 6 and 7 are midpoints, and 8 to 11 are the ends of two slider lines, all derived.
 * MedianEndStep rebuilds 3 to 5 and the sliders, and completed drags finish there, often through
 * Pin. Slider crossings are solved in screen pixels and converted back. Base class calls that must
 * reach the derived points get a temporarily raised count.
 */
#include "tools/ToolPitchfork.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/PrintScale.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "tools/ToolArchive.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace setting = orva::settings::setting;
namespace TextFormat = orva::platform::TextFormat;

namespace {

/// The middle of x and y, measured from x (bars in whole bars).
ChartPoint Middle(const ChartPoint& x, const ChartPoint& y, int position) {
    // The 64-bit difference cannot overflow. Its half is cut toward zero, so argument order
    // matters: bars 10 and 15 give 12, while 15 and 10 give 13.
    const auto bar = static_cast<std::int32_t>(x.bar - (static_cast<std::int64_t>(x.bar) - y.bar) / 2);
    return ChartPoint{bar, x.price - (x.price - y.price) / 2.0f, position};
}

// Saturates at the 32-bit limits instead of wrapping, since offsets between far-apart bars can
// exceed them.
std::int32_t AddBars(std::int32_t bar, std::int64_t delta) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(bar + delta, INT32_MIN, INT32_MAX));
}

}  // namespace

ToolPitchfork::ToolPitchfork(ToolChart* owner) : ToolLineMulti(owner, tooltype::kPitchfork) {
    // The points a user places; the derived ones are not counted.
    pointCount_ = 4;
    // Factory values go first so that the user's saved ones can replace them.
    LoadFactoryDefaults();
    LoadUserDefaults();
    slider1Moved_ = slider2Moved_ = false;
}

void ToolPitchfork::LoadFactoryDefaults() {
    Tool::LoadFactoryDefaults();
    orva::settings::GetProgDefaultString(setting::FORK_STRING_AB, userMarkers_);
}

void ToolPitchfork::LoadUserDefaults() {
    Tool::LoadUserDefaults();
    orva::settings::GetProgValString(setting::FORK_STRING_AB, userMarkers_);
}

void ToolPitchfork::SaveUserDefaults() {
    Tool::SaveUserDefaults();
    orva::settings::SetProgValString(setting::FORK_STRING_AB, userMarkers_);
}

void ToolPitchfork::ToggleWarningLine(int n) {
    // Flips one bit of the mask, so n = 3 toggles the value 8; an n outside 0 to 7 changes
    // nothing.
    if (n >= 0 && n < 8) style_.optional[0] ^= (1 << n);
}

bool ToolPitchfork::IsWarningLineShown(int n) const { return n >= 0 && n < 8 && ((style_.optional[0] >> n) & 1) != 0; }

ChartPoint ToolPitchfork::ScreenToChartUnsnapped(int x, int y) {
    // The previous state is remembered because snapping may already have been off, and the restore
    // must not switch it on.
    const bool snap = HasFlag(toolflag::kSnap);
    SetFlag(toolflag::kSnap, false);
    const ChartPoint c = ScreenToChart(x, y);
    SetFlag(toolflag::kSnap, snap);
    return c;
}

// Rebuilds the fork for a median end at q's bar. The price of q is ignored, which keeps point 3 on
// the line from point 0 through the middle of 1 and 2. With 0 at (0, 10), 1 at (10, 20) and 2 at
// (14, 12), the middle is (12, 16) and the slope 0.5, so q at bar 20 gives a price of 20.
void ToolPitchfork::MedianEndStep(const ChartPoint& q) {
    ChartPoint* p = points_.data();
    const ChartPoint m{AddBars(p[1].bar, (static_cast<std::int64_t>(p[2].bar) - p[1].bar) / 2),
                       p[1].price + (p[2].price - p[1].price) / 2.0f, 50};
    // The slope used when point 0 and the middle share a bar and the division is impossible.
    float slope = 1.0f;
    if (p[0].bar != m.bar) {
        slope = p[0].price - m.price == 0.0f
                    ? 0.0f
                    : static_cast<float>(static_cast<double>(p[0].price - m.price) /
                                         (static_cast<double>(p[0].bar) - m.bar));
    }
    p[3] = ChartPoint{q.bar, tooltext::ToFloat((static_cast<double>(q.bar) - p[0].bar) * slope + p[0].price), q.position};
    // The offset from the middle to the median's end, (8, 4) in the example. Adding the same
    // offset to the other starting points keeps their lines parallel to the median and equally
    // long: 4 becomes (18, 24) and 5 becomes (22, 16).
    const std::int64_t dB = static_cast<std::int64_t>(p[3].bar) - m.bar;
    const float dP = p[3].price - m.price;
    p[4] = ChartPoint{AddBars(p[1].bar, dB), p[1].price + dP, p[1].position};
    p[5] = ChartPoint{AddBars(p[2].bar, dB), p[2].price + dP, p[2].position};
    // The quarter points on the reaction line; reaction points on one bar give
    // that line no slope, and the quarter points stay where they were.
    if (p[1].bar != p[2].bar) {
        const float k = static_cast<float>((static_cast<double>(p[1].price) - p[2].price) /
                                           (static_cast<double>(p[1].bar) - p[2].bar));
        // A slider the user has moved keeps its start; otherwise it sits a quarter of the way from
        // point 1. In the example k is -2 and the start is (11, 18).
        if (!slider1Moved_) {
            const std::int32_t b = AddBars(p[1].bar, (static_cast<std::int64_t>(p[2].bar) - p[1].bar) / 4);
            p[8] = ChartPoint{b, tooltext::ToFloat((static_cast<double>(b) - p[1].bar) * k + p[1].price), p[1].position};
        }
        // The second slider's quarter is measured from point 2, here (13, 14).
        if (!slider2Moved_) {
            const std::int32_t b = AddBars(p[2].bar, (static_cast<std::int64_t>(p[1].bar) - p[2].bar) / 4);
            p[10] = ChartPoint{b, tooltext::ToFloat((static_cast<double>(b) - p[2].bar) * k + p[2].price), p[1].position};
        }
    }
    // Must follow the quarter points, because the far ends are offsets from them. This also runs
    // for moved sliders, whose ends still have to follow the median.
    p[9] = ChartPoint{AddBars(p[8].bar, dB), p[8].price + dP, p[8].position};
    p[11] = ChartPoint{AddBars(p[10].bar, dB), p[10].price + dP, p[10].position};
}

// Takes the present median end through screen coordinates and back, then lets MedianEndStep put it
// on the median as it now runs.
void ToolPitchfork::MedianEndFromScreen() {
    const Point s3 = S(3);
    MedianEndStep(ScreenToChart(s3.x, s3.y));
}

// Marks the slider as moved, 0 for the first and otherwise the second, before the rebuild; in the
// other order the rebuild would put its start back at the quarter point.
void ToolPitchfork::Pin(int line) {
    (line == 0 ? slider1Moved_ : slider2Moved_) = true;
    MedianEndFromScreen();
}

// Moves a slider's start to where the reaction line meets the line through the mouse parallel to
// the median. With a level reaction line at y 100, a median slope of 1 and the mouse at (50, 80),
// c is 30 and e is 100, so X = (30 - 100) / (0 - 1) = 70 and Y = 100.
void ToolPitchfork::Slide(int x, int y, int line) {
    const Point s0 = S(0), s1 = S(1), s2 = S(2), s3 = S(3);
    // A vertical line has no finite slope; a width of 1 pixel stands in for 0 and avoids the
    // division by zero.
    const float dx1 = static_cast<float>(s2.x - s1.x != 0 ? s2.x - s1.x : 1);
    const float dx2 = static_cast<float>(s0.x - s3.x != 0 ? s0.x - s3.x : 1);
    const float g = static_cast<float>(s2.y - s1.y) / dx1;
    const float f = static_cast<float>(s0.y - s3.y) / dx2;
    // Leaving here also skips Pin, so the slider keeps both its place and its moved state.
    if (g == f) return;  // the line slides along a parallel: no crossing
    const float c = static_cast<float>(y) - static_cast<float>(x) * f;
    const float e = static_cast<float>(s2.y) - static_cast<float>(s2.x) * g;
    const int X = ScreenCoord((c - e) / (g - f));
    const int Y = ScreenCoord(static_cast<float>(X) * f + c);
    // Snapping could pull the start off the reaction line.
    points_[line == 0 ? 8 : 10] = ScreenToChartUnsnapped(X, Y);
    Pin(line);
}

// Puts a slider's start back on the reaction line after that line has changed. It solves the same
// crossing as Slide but begins from the slider's own position instead of the mouse, so the slider
// stays near where it was.
void ToolPitchfork::Reproject(int line) {
    const Point s0 = S(0), s1 = S(1), s2 = S(2), s3 = S(3);
    const Point own = S(line == 0 ? 8 : 10);
    const float dx1 = static_cast<float>(s2.x - s1.x != 0 ? s2.x - s1.x : 1);
    const float dx2 = static_cast<float>(s0.x - s3.x != 0 ? s0.x - s3.x : 1);
    const float g = static_cast<float>(s2.y - s1.y) / dx1;
    const float f = static_cast<float>(s0.y - s3.y) / dx2;
    // A level reaction line is left out because the nudge below divides by g; the start then stays
    // as it is and just Pin runs.
    if (g != f && g != 0.0f) {
        const float c = static_cast<float>(own.y) - static_cast<float>(own.x) * f;
        const float e = static_cast<float>(s2.y) - static_cast<float>(s2.x) * g;
        int X = ScreenCoord((c - e) / (g - f));
        // The first slider takes its height from the crossing, the second keeps the height it had.
        const int Y = line == 0 ? ScreenCoord(static_cast<float>(X) * f + c) : own.y;
        // Nudged onto the reaction line at that height.
        const float e1 = static_cast<float>(s1.y) - static_cast<float>(s1.x) * g;
        const float xl = (static_cast<float>(Y) - e1) / g;
        // X is rounded, so it can miss the exact position xl. Left of it, X moves one pixel if
        // that does not overshoot: 10 with xl 11.4 becomes 11, with 10.6 it stays. Right of it, X
        // becomes the next whole pixel at or above xl: 12 with xl 10.3 becomes 11.
        if (std::isfinite(xl) && static_cast<float>(X) != xl) {
            if (static_cast<float>(X) < xl) {
                if (static_cast<float>(X + 1) <= xl) ++X;
            } else {
                X = ScreenCoord(std::ceil(xl));
            }
        }
        points_[line == 0 ? 8 : 10] = ScreenToChartUnsnapped(X, Y);
    }
    Pin(line);
}

void ToolPitchfork::SetPoint(int bar, float price, int position, int index, bool placed) {
    // Counted before the slot is chosen, so an index of -1 together with placed means the slot
    // after the increase; the count stops at 4.
    if (placed) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    const int slot = index == -1 ? handlesPlaced_ : index;
    const ChartPoint p{bar, price, position};
    if (slot == 3) {
        MedianEndStep(p);
        return;
    }
    // Slots 0 to 2 update just the midpoints below. The outer lines and sliders wait until slot 3
    // is set.
    if (slot < 0 || slot > 2) return;
    points_[static_cast<std::size_t>(slot)] = p;
    // A midpoint takes the position value of the end being set. Slot 2 is no end of this line, so
    // point 0 supplies it; the next line does the same for slot 1.
    points_[6] = Middle(points_[0], points_[1], points_[static_cast<std::size_t>(slot == 2 ? 0 : slot)].position);
    points_[7] = Middle(points_[0], points_[2], points_[static_cast<std::size_t>(slot == 1 ? 0 : slot)].position);
}

// Moves the point for a handle and then refreshes what depends on it. Handle -1 means the point
// being placed, whose index is the placed count after a possible add.
void ToolPitchfork::DragHandle(int x, int y, int handle, bool add) {
    Point s{x, y};
    // Handles 3, 5 and 6 use the raw mouse position, as they are put onto a line of the fork
    // afterwards.
    if (handle != 3 && handle != 5 && handle != 6) s = SnapToBarPrice(x, y);
    const ChartPoint p = ScreenToChart(s.x, s.y);
    if (add) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    const int index = handle == -1 ? handlesPlaced_ : handle;
    // Until the fourth point is placed there are no finished sliders to carry along; placing it
    // builds them through case 3.
    const bool complete = handlesPlaced_ == pointCount_;
    switch (index) {
        case 0:
            points_[0] = p;
            points_[6] = Middle(points_[0], points_[1], points_[0].position);
            points_[7] = Middle(points_[0], points_[2], points_[0].position);
            if (complete) {
                // The reaction line has not moved, so the slider starts are still on it and need
                // no new crossing. Both sliders count as moved from here on.
                Pin(0);
                Pin(1);
            }
            break;
        case 1:
            points_[1] = p;
            points_[6] = Middle(points_[0], points_[1], points_[1].position);
            if (complete) {
                // The reaction line has moved, so both starts are solved again. Each call ends in
                // a rebuild, so the second one works with the median end the first has updated.
                Reproject(0);
                Reproject(1);
            }
            break;
        case 2:
            points_[2] = p;
            points_[7] = Middle(points_[0], points_[2], points_[2].position);
            if (complete) {
                Reproject(0);
                Reproject(1);
            }
            break;
        case 3: MedianEndStep(p); break;
        case kSlideHandle1: Slide(s.x, s.y, 0); break;
        case kSlideHandle2: Slide(s.x, s.y, 1); break;
        // Cases 7 to 10 run a single step for one slider and ignore the mouse position.
        case 7: Pin(0); break;
        case 8: Pin(1); break;
        case 9: Reproject(0); break;
        case 10: Reproject(1); break;
        default: break;
    }
}

// Returns the slide handle of a slider, 1 for a line of the fork, 2 or 3 for a midpoint, and 0 for
// a miss. Sliders are tested first so that they win where they meet the reaction line, and hidden
// ones cannot be hit.
int ToolPitchfork::HitTestBodyCode(int x, int y) {
    const Point s0 = S(0), s1 = S(1), s2 = S(2), s3 = S(3), s4 = S(4), s5 = S(5);
    auto on = [&](Point a, Point b) { return HitTestSegment(a.x, a.y, b.x, b.y, x, y, 3); };
    if (HasFlag(kShowSlider1) && on(S(9), S(8))) return kSlideHandle1;
    if (HasFlag(kShowSlider2) && on(S(11), S(10))) return kSlideHandle2;
    if (on(s3, s0) || on(s4, s1) || on(s5, s2) || on(s2, s1)) return 1;
    const Point m1 = S(6), m2 = S(7);
    if (PtInHandle(Rect{m1.x - 2, m1.y - 2, m1.x + 2, m1.y + 2}, Point{x, y})) return 2;
    if (PtInHandle(Rect{m2.x - 2, m2.y - 2, m2.x + 2, m2.y + 2}, Point{x, y})) return 3;
    return 0;
}

bool ToolPitchfork::HitTestBody(int x, int y) { return HitTestBodyCode(x, y) != 0; }

void ToolPitchfork::MoveBy(int x, int y) {
    const int placed = handlesPlaced_;
    // Raised for the base call so that the derived points travel with the placed ones, then put
    // back so that a half-placed fork stays half placed.
    handlesPlaced_ = kPoints;
    ToolLineMulti::MoveBy(x, y);
    handlesPlaced_ = placed;
}

void ToolPitchfork::Serialize(ToolArchive& archive) {
    // Lets the base class archive the derived points as well. The count returns to 4 afterwards,
    // and the placed count is clamped because what was read may exceed it.
    pointCount_ = kPoints;
    ToolLineMulti::Serialize(archive);
    pointCount_ = 4;
    handlesPlaced_ = ClampCount(handlesPlaced_, pointCount_);
}

std::vector<ToolPitchfork::Marker> ToolPitchfork::Markers() const {
    std::vector<Marker> markers;
    if ((style_.flags2 & kFibonacciMarkers) != 0) {
        // The labels' own ratios.
        static const Marker kFibonacci[] = {{0.236, "23.6%"}, {0.382, "38.2%"}, {0.5, "50.0%"},
                                            {0.618, "61.8%"}, {0.764, "76.4%"}, {1.0, "100.0%"},
                                            {1.309, "130.9%"}, {1.618, "161.8%"}, {2.0, "200.0%"}};
        markers.assign(std::begin(kFibonacci), std::end(kFibonacci));
        return markers;
    }
    // "20.3,40,50," : each value followed by a comma; an empty value ends the list.
    std::string list = orva::platform::WideToUtf8(userMarkers_);
    // "20.3,40,50," gives the ratios 0.203, 0.4 and 0.5, with the text as typed for the labels.
    // Since a value needs its comma, "20,40" yields just the 20.
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string token = comma == std::string::npos ? std::string() : list.substr(0, comma);
        const double value = token.empty() ? 0.0 : orva::settings::ReadReal(token);
        markers.push_back({value / 100.0, token + "%"});
        if (comma == std::string::npos) break;
        list.erase(0, comma + 1);
        const std::size_t next = list.find(',');
        if (next == std::string::npos || next == 0) break;
    }
    return markers;
}

void ToolPitchfork::DrawMarkers(DrawSurface& dc) {
    const int s = orva::platform::PrintScale();
    const Point s0 = S(0), s1 = S(1), s2 = S(2), s3 = S(3), s4 = S(4);
    // The middle of the reaction line, from which the marker distances are measured.
    const Point q{s1.x - (s1.x - s2.x) / 2, s1.y - (s1.y - s2.y) / 2};
    const double m = s3.x == s0.x ? 0.0 : static_cast<double>(s3.y - s0.y) / static_cast<double>(s3.x - s0.x);
    const double c = s3.y - s3.x * m;
    // The labels run along the median.
    const int v = std::abs(ScreenCoord(m * 1000.0) / 2);
    int angle = 0;
    if (s0.x < s4.x) angle = m <= 0 ? std::min(2700 + v, 3599) : std::max(2700 - v, 1800);
    else if (s0.x > s4.x) angle = m <= 0 ? std::min(900 + v, 1800) : std::max(900 - v, 0);
    // This changes the tool's own font, which the surface guard does not restore; Draw sets the
    // angle back to 0 before the next labels.
    style_.font.escapement = style_.font.orientation = angle;
    orva::platform::SurfaceStateGuard guard(dc);
    dc.SelectFont(style_.font);
    dc.SetTextColor(style_.fontColor);
    dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
    const int h = dc.TextExtent("3").cy;
    const std::int64_t d = static_cast<std::int64_t>(q.x) - s0.x;
    const bool forward = s0.x < q.x;
    markerPoints_.clear();
    for (const Marker& marker : Markers()) {
        // A ratio of 1 lies as far beyond the middle as the middle lies from point 0. With point 0
        // at x 100 and the middle at 200, 0.5 gives 250 and 1.0 gives 300.
        const int x = ScreenCoord(q.x + std::trunc(static_cast<double>(d) * marker.ratio));
        const int y = ScreenCoord(x * m + c);
        if (forward ? x >= s3.x : x <= s3.x) continue;  // only short of the median's end
        markerPoints_.push_back(Point{x, y});
        dc.FillRect(Rect{x - 2, y - 2, x + 2, y + 2}, style_.foreground.color);
        if (HasFlag(toolflag::kShowText)) {
            // On a median falling steeply to the right the label goes to the left of its marker,
            // elsewhere to the right.
            const int lx = (m > 1 && s0.x < s4.x) ? x - 8 * s : x + 8 * s;
            dc.TextOut(lx, y + h / 2, marker.label);
        }
    }
}

// Draws up to eight parallels outside the fork, alternating between the sides of point 2 (even i)
// and point 1 (odd i), each half a reaction line further out. With the reaction points at x 100
// and 140 the starts are at 160, 80, 180 and 60, and so on.
void ToolPitchfork::DrawWarningLines(DrawSurface& dc) {
    const Point s1 = S(1), s2 = S(2);
    Point u1 = s1, u2 = s2, u4 = S(4), u5 = S(5);
    const Point h{(s2.x - s1.x) / 2, (s2.y - s1.y) / 2};
    for (int i = 0; i < 8; ++i) {
        const bool even = i % 2 == 0;
        if (even) {
            u2 = Point{u2.x + h.x, u2.y + h.y};
            u5 = Point{u5.x + h.x, u5.y + h.y};
        } else {
            u1 = Point{u1.x - h.x, u1.y - h.y};
            u4 = Point{u4.x - h.x, u4.y - h.y};
        }
        // Tested after the step outward, so a hidden line still takes up its place and the later
        // ones keep their distance.
        if (!IsWarningLineShown(i)) continue;
        // The stroke begins at the opposite reaction point, so it extends the reaction line out to
        // the parallel before turning along it.
        const Point from = even ? s1 : s2, near = even ? u2 : u1, far = even ? u5 : u4;
        const Point line[3] = {from, near, far};
        dc.Polyline(line);
        if (HasFlag(toolflag::kShowText)) {
            const std::string label = std::to_string(i + 1);
            const orva::platform::Size size = dc.TextExtent(label);
            Rect r;
            // The label goes beyond the far end, on the side the line is heading, so that it does
            // not cover the line.
            r.left = near.x < far.x ? far.x : far.x - size.cx;
            r.right = r.left + size.cx;
            r.top = near.y <= far.y ? far.y : far.y - size.cy;
            r.bottom = r.top + size.cy;
            dc.DrawText(r, label, TextFormat::kSingleLine | TextFormat::kVCenter | TextFormat::kNoClip);
        }
    }
}

void ToolPitchfork::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    RaisePenWidth();
    const int s = orva::platform::PrintScale();
    const orva::platform::Pen front = GeometricPen(style_.foreground.style, ScaledPenWidth(), style_.foreground.color);
    // Multiplied in 64 bits and then limited, so a large stored width cannot overflow at print
    // scale.
    const std::int64_t bw = static_cast<std::int64_t>(style_.background.width.x) * s;
    const orva::platform::Pen back = GeometricPen(style_.background.style, static_cast<int>(std::clamp<std::int64_t>(bw, 1, 1 << 16)),
                                                  style_.background.color);
    const orva::platform::Pen dotted = GeometricPen(orva::platform::kPenStyleDot, ScaledPenWidth(), style_.foreground.color);
    dc.SelectPen(front);
    // The index of the last point to draw, including the one still following the mouse: with two
    // points placed it is 2, with three or four it is 3 and the whole fork shows.
    const int n = std::min(handlesPlaced_ < pointCount_ ? handlesPlaced_ : pointCount_ - 1, 3);
    if (n == 3) {
        dc.Line(S(0), S(3));
        dc.Line(S(1), S(4));
        dc.Line(S(2), S(5));
        dc.Line(S(1), S(2));
        if (HasFlag(kShowMarkers)) DrawMarkers(dc);
        if (HasFlag(kShowSlider1) || HasFlag(kShowSlider2)) {
            orva::platform::SurfaceStateGuard sliders(dc);
            dc.SelectPen(back);
            if (HasFlag(kShowSlider1)) dc.Line(S(8), S(9));
            if (HasFlag(kShowSlider2)) dc.Line(S(10), S(11));
        }
        // The marker labels may have left the font tilted; the warning line numbers are drawn
        // level.
        style_.font.escapement = style_.font.orientation = 0;
        orva::platform::SurfaceStateGuard text(dc);
        dc.SelectFont(style_.font);
        dc.SetTextColor(style_.fontColor);
        dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
        DrawWarningLines(dc);
    }
    // Handles and the dotted construction lines are editing aids and stay off paper.
    if (IsSelected() && !dc.IsPrinting()) {
        if (n == 3) {
            for (int i : {6, 7}) {
                const Point m = S(i);
                dc.FillRect(Rect{m.x - 2, m.y - 2, m.x + 2, m.y + 2}, style_.foreground.color);
            }
        }
        dc.SelectPen(dotted);
        if (n >= 3) dc.Line(S(2), S(0));
        if (n >= 2) dc.Line(S(1), S(2));
        if (n >= 1) dc.Line(S(0), S(1));
        dc.SelectPen(orva::platform::Pen::Solid(style_.foreground.color));
        dc.SelectBrush(orva::platform::Brush::Hollow());
        // Refreshes the handle rectangles at every paint of a selected tool, so they follow
        // scrolling and scaling.
        ComputeHandleRects();
        for (int i = 0; i <= n; ++i) {
            const Point p = S(i);
            dc.Rectangle(Rect{p.x - 2, p.y - 2, p.x + 2, p.y + 2});
        }
    }
}

// Writes the tool as tagged text for the get request and otherwise reads such text. Reading passes
// one cursor from tag to tag in the order they were written, and a missing tag leaves its value
// unchanged.
std::string ToolPitchfork::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        std::string inner = tooltext::Line("<EXTENSIONS_MASK>", std::to_string(style_.optional[0]));
        // Escaped because the list is user text and could contain tag characters.
        inner += tooltext::Line("<USER_MARKERS>", orva::settings::EscapeText(orva::platform::WideToUtf8(userMarkers_)));
        inner += tooltext::Line("<SLIDER_1>", slider1Moved_ ? "1" : "0");
        inner += tooltext::Line("<SLIDER_2>", slider2Moved_ ? "1" : "0");
        // All twelve points.
        handlesPlaced_ = kPoints - 1;
        const std::string multi = ToolLineMulti::GetSetText(text, version);
        handlesPlaced_ = 4;
        if (multi != kTagError) inner += multi;
        return tooltext::Wrap("<TOOL_PITCHFORK>", inner);
    }
    int cursor = 0;
    const std::string mask = ExtractTagValue(text, "<EXTENSIONS_MASK>", cursor);
    // From version 9 on the mask is not taken from this tag.
    if (version < 9 && mask != kTagError) style_.optional[0] = orva::settings::ReadInt(mask);
    // Older texts have no marker list or slider states, so leftovers from the tool's earlier state
    // are cleared.
    if (version < 2) {
        userMarkers_.clear();
        slider1Moved_ = slider2Moved_ = false;
    } else {
        const std::string markers = ExtractTagValue(text, "<USER_MARKERS>", cursor);
        if (markers != kTagError) userMarkers_ = orva::platform::Utf8ToWide(orva::settings::UnescapeText(markers));
        const std::string one = ExtractTagValue(text, "<SLIDER_1>", cursor);
        if (one != kTagError) slider1Moved_ = orva::settings::ReadInt(one) == 1;
        const std::string two = ExtractTagValue(text, "<SLIDER_2>", cursor);
        if (two != kTagError) slider2Moved_ = orva::settings::ReadInt(two) == 1;
    }
    const std::string multi = ExtractTagValue(text, "<TOOL_LINEMULTI>", cursor);
    // Without the nested block the result is the error tag, though the values read above have
    // already been applied.
    const std::string result = multi == kTagError ? std::string(kTagError) : ToolLineMulti::GetSetText(multi, version);
    handlesPlaced_ = 4;
    // In version 0 texts the median's end takes over the position value of its start.
    if (version == 0) points_[3].position = points_[0].position;
    return result;
}

}  // namespace orva::tools
