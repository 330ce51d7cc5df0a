#include "tools/ToolHChannel.h"

#include "platform/PrintScale.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace TextFormat = orva::platform::TextFormat;

ToolHChannel::ToolHChannel(ToolChart* owner, int kind) : ToolRect(owner, kind) {}

void ToolHChannel::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    const int s = orva::platform::PrintScale();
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
        const int gap = 10 * s;
        for (int i = 0; i < 2; ++i) {
            const std::string text = PriceText(points_[i].price);
            const int w = dc.TextExtent(text).cx;
            const int y = i == 0 ? a.y : b.y;
            Rect& r = priceLabelRects_[i];
            // Beyond anchor 0's end of the lines, on the outer side.
            if (a.x < b.x) {
                r.right = a.x - gap;
                r.left = r.right - w;
            } else {
                r.left = a.x + gap;
                r.right = r.left + w;
            }
            r.top = y - h / 2;
            r.bottom = r.top + h;
            Rect drawn = r;
            dc.DrawText(drawn, text, TextFormat::kSingleLine | TextFormat::kVCenter | TextFormat::kNoClip);
        }
    }
}

std::string ToolHChannel::GetSetText(const std::string& text, int version) {
    return NestedText<ToolRect>("<TOOL_HORZ_CHANNEL>", "<TOOL_RECT>", text, version);
}

}  // namespace orva::tools
