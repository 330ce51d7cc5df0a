/*
 * Draws vertical lines at Fibonacci distances between two anchors and lets them be dragged, moved
 * and stored. ZoneBars works out the bars from points_, and Draw turns each one into a line and a
 * number. DragHandle and MoveBy change points_, so the next Draw shows the new zones. MoveBy
 * measures its step from anchor_, which it then sets for the next call.
 */
#include "tools/ToolFibTimeZone.h"

#include <cstdio>

#include "platform/PrintScale.h"
#include "tools/ToolArchive.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace TextFormat = orva::platform::TextFormat;

ToolFibTimeZone::ToolFibTimeZone(ToolChart* owner) : ToolRect(owner, tooltype::kFibTimeZone) { hasBackground_ = 0; }

// Steps through the distances until a bar passes anchor 1. Anchors at bars 2 and 9 give 2, 3, 3,
// 4, 5 and 7; distance 8 would be bar 10 and ends the loop. Anchors on the same bar give one entry
// with distance 0.
std::vector<std::pair<int, int>> ToolFibTimeZone::ZoneBars() const {
    std::vector<std::pair<int, int>> zones;  // bar, distance
    const std::int64_t from = points_[0].bar, to = points_[1].bar;
    const bool right = from < to;
    std::int64_t n = 0, next = 1;
    while (true) {
        const std::int64_t bar = right ? from + n : from - n;
        if (right ? bar > to : bar < to) break;
        zones.emplace_back(static_cast<int>(bar), static_cast<int>(n));
        const std::int64_t sum = next + n;
        n = next;
        next = sum;
        if (n > (std::int64_t{1} << 40)) break;
    }
    return zones;
}

void ToolFibTimeZone::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    RaisePenWidth();
    const int s = orva::platform::PrintScale();
    dc.SelectPen(GeometricPen(style_.foreground.style, ScaledPenWidth(), style_.foreground.color));
    const Point a = A(), b = B();
    dc.SelectFont(style_.font);
    dc.SetBackgroundColor(0xFFFFFF);
    const int h = dc.TextExtent("Mg").cy;
    const int w = dc.TextExtent("999").cx;
    // Screen y grows downward, so the larger y belongs to the lower anchor.
    const int top = std::max(a.y, b.y) + 5 * s;
    dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
    dc.SetTextColor(style_.fontColor);
    // On bars narrower than a digit the numbers 1, 2 and 3 would run into each other, so they are
    // left out; their lines are still drawn.
    const bool narrow = context_.barSpacing < dc.TextExtent("2").cx;
    for (const auto& [bar, n] : ZoneBars()) {
        const int x = ChartToScreen(bar, points_[0].price, points_[0].position).x;
        dc.Line(Point{x, a.y}, Point{x, b.y});
        if (!HasFlag(toolflag::kShowText) || (narrow && n >= 1 && n <= 3)) continue;
        Rect r{x - w / 2, top, x - w / 2 + w, top + h};
        dc.DrawText(r, std::to_string(n), TextFormat::kSingleLine | TextFormat::kCenter | TextFormat::kNoClip);
    }
    ComputeHandleRects();
    DrawHandles(dc, pointCount_);
}

// Handles 0 to 6 change just the coordinates they stand for: handle 2 sets anchor 0's price and
// anchor 1's bar. Any other number moves anchor 1 as a whole.
void ToolFibTimeZone::DragHandle(int x, int y, int handle, bool add) {
    const Point s = SnapToBarPrice(x, y);
    const ChartPoint c = ScreenToChart(s.x, s.y);
    if (add) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    ChartPoint& p0 = points_[0];
    ChartPoint& p1 = points_[1];
    switch (handle) {
        case 0: p0 = ChartPoint{c.bar, c.price, 50}; break;
        case 1: p0.price = c.price; break;
        case 2: p0.price = c.price; p1.bar = c.bar; p1.position = 50; break;
        case 3: p0.bar = c.bar; p0.position = 50; break;
        case 4: p1.bar = c.bar; p1.position = 50; break;
        case 5: p0.bar = c.bar; p0.position = 50; p1.price = c.price; break;
        case 6: p1.price = c.price; break;
        default:
            p1 = ChartPoint{c.bar, c.price, 50};
            if (add && p1 == p0) {
                // A click without a drag still gives a usable tool.
                const int extent = 32 * orva::platform::PrintScale();
                p1 = ScreenToChart(s.x + extent, s.y + extent);
                if (p1 == p0) p0.position = p1.position = 50;
            }
            break;
    }
}

void ToolFibTimeZone::MoveBy(int x, int y) {
    ChartPoint p = ScreenToChart(x, y);
    p.position = 50;
    for (int i = 0; i < 2; ++i) Offset(points_[i], p, anchor_);
    if (HasFlag(toolflag::kCtrlHeld)) points_[1] = ConstrainedPoint(x, y, points_[0], false);
    // Must follow both Offset calls, which need the old value to get the distance moved.
    anchor_ = p;
}

// Setting leaves isIntervals_ as it is when its tag is absent and turns any nonzero number into 1.
// The <TOOL_RECT> block is required.
std::string ToolFibTimeZone::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        std::string inner = tooltext::Line("<IS_INTERVALS>", isIntervals_ != 0 ? "1" : "0");
        const std::string rect = ToolRect::GetSetText(text, version);
        if (rect != kTagError) inner += rect;
        return tooltext::Wrap("<TOOL_FIB_TIME>", inner);
    }
    int cursor = 0;
    if (const std::string v = ExtractTagValue(text, "<IS_INTERVALS>", cursor); v != kTagError)
        isIntervals_ = orva::settings::ReadInt(v) != 0 ? 1 : 0;
    const std::string rect = ExtractTagValue(text, "<TOOL_RECT>", cursor);
    if (rect == kTagError) return kTagError;
    return ToolRect::GetSetText(rect, version);
}

// The byte follows the base data in both directions; a different order would break stored charts.
void ToolFibTimeZone::Serialize(ToolArchive& archive) {
    ToolRect::Serialize(archive);
    if (archive.IsStoring())
        archive.PutByte(isIntervals_);
    else
        isIntervals_ = archive.GetByte();
}

}  // namespace orva::tools
