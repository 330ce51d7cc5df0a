/*
 * Draws a price channel as two horizontal lines, one at each anchor's price, and writes each price
 * beyond one end of its line. Draw takes the line-width flag from the style, draws the lines and
 * the handles, then has PlaceBeyondAnchor set a label's left and right while it sets top and
 * bottom itself. The label rectangles keep their place from the last drawing that wrote prices.
 */
#include "tools/ToolHChannel.h"

#include <algorithm>

#include "platform/PrintScale.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace TextFormat = orva::platform::TextFormat;

ToolHChannel::ToolHChannel(ToolChart* owner, int kind) : ToolRect(owner, kind) {}

void ToolHChannel::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    const int s = orva::platform::PrintScale();
    // Widened to 64 bits before multiplying, so a large width cannot overflow. A width of 0 leaves
    // out the lines, while handles and prices are still drawn.
    const std::int64_t scaled = static_cast<std::int64_t>(style_.foreground.width.x) * s;
    SetFlag(toolflag::kLineWidth, scaled > 0);
    const Point a = A(), b = B();
    if (HasFlag(toolflag::kLineWidth)) {
        dc.SelectPen(GeometricPen(style_.foreground.style, ScaledPenWidth(), style_.foreground.color));
        dc.Line(Point{a.x, a.y}, Point{b.x, a.y});
        dc.Line(Point{a.x, b.y}, Point{b.x, b.y});
    }
    ComputeHandleRects();
    DrawHandles(dc, 8);
    if (HasFlag(toolflag::kShowText) && GetOwner() != nullptr && IsInPriceChart()) {
        dc.SelectFont(style_.font);
        dc.SetTextColor(style_.fontColor);
        dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
        const int h = dc.TextExtent("Mg").cy;
        // Label 0 holds the upper line's price, label 1 the lower line's.
        const bool anchor0Above = a.y < b.y;
        const int rows[2] = {std::min(a.y, b.y), std::max(a.y, b.y)};
        // With both anchors on one row anchor0Above is false, so label 0 takes anchor 1's price.
        const float prices[2] = {anchor0Above ? points_[0].price : points_[1].price,
                                 anchor0Above ? points_[1].price : points_[0].price};
        for (int i = 0; i < 2; ++i) {
            const std::string text = PriceText(prices[i]);
            const int w = dc.TextExtent(text).cx;
            Rect& r = priceLabelRects_[i];
            PlaceBeyondAnchor(r, w, PricesBesideAnchor0() ? 0 : 1);
            r.top = rows[i] - h / 2;
            r.bottom = r.top + h;
            Rect drawn = r;
            dc.DrawText(drawn, text, TextFormat::kSingleLine | TextFormat::kVCenter | TextFormat::kNoClip);
        }
    }
}

void ToolHChannel::PlaceBeyondAnchor(Rect& rect, int width, int anchor) const {
    const Point a = A(), b = B();
    const int gap = 10 * orva::platform::PrintScale();
    // The two anchors' outer sides are always opposite: anchor 1's is the
    // right when it lies right of anchor 0, anchor 0's otherwise.
    const bool right = (b.x > a.x) == (anchor == 1);
    // With anchors at x 25 and 185 and a width of 40, unscaled, anchor 1's text spans 195 to 235
    // and anchor 0's -25 to 15.
    const int end = anchor == 1 ? b.x : a.x;
    if (right) {
        rect.left = end + gap;
        rect.right = rect.left + width;
    } else {
        rect.right = end - gap;
        rect.left = rect.right - width;
    }
}

std::string ToolHChannel::GetSetText(const std::string& text, int version) {
    return NestedText<ToolRect>("<TOOL_HORZ_CHANNEL>", "<TOOL_RECT>", text, version);
}

}  // namespace orva::tools
