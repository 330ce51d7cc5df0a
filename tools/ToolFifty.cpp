/*
 * Draws a dotted level line inside the channel inherited from ToolHChannel, labels it, and reads
 * and writes the tool as text. Draw lays the dotted line, sets the rows of all labels, then sets
 * each label's column just before writing it, and leaves the range lines to the channel at the
 * end. The level comes from the style's first optional value, and the label rectangles left by the
 * last drawing also serve hit testing.
 */
#include "tools/ToolFifty.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/PrintScale.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace TextFormat = orva::platform::TextFormat;

ToolFifty::ToolFifty(ToolChart* owner, int kind) : ToolHChannel(owner, kind) {}

// Screen y grows downward, so the upper line is the smaller y, whichever anchor holds it.
int ToolFifty::Top() const { return std::min(A().y, B().y); }
int ToolFifty::Bottom() const { return std::max(A().y, B().y); }
int ToolFifty::Span() const { return std::abs(B().y - A().y); }

// Centres each row on its line. With the range at y 16 to 80, p = 25 and h = 16, the middle row
// starts at 16 + 16 - 8 = 24. The price shares that row and differs only in its column.
void ToolFifty::PlaceLabelRows(int h) {
    const int half = h / 2;
    const int p = GetOptional();
    labelRects_[kUpper].top = Top() - half;
    labelRects_[kUpper].bottom = labelRects_[kUpper].top + h;
    // Worked in double because a 32-bit level times the span can exceed an int.
    const int middle = ScreenCoord(Top() + static_cast<double>(Span()) * p / 100.0 - half);
    for (LabelRow row : {kMiddle, kPrice}) {
        labelRects_[row].top = middle;
        labelRects_[row].bottom = middle + h;
    }
    labelRects_[kLower].top = Bottom() - half;
    labelRects_[kLower].bottom = labelRects_[kLower].top + h;
}

// The width is measured in the font now selected on the surface, so the caller must select the
// label font first.
void ToolFifty::PlaceLabelColumn(DrawSurface& dc, Rect& rect, const std::string& text, bool priceLabel) {
    orva::platform::SurfaceStateGuard guard(dc);
    PlaceBeyondAnchor(rect, dc.TextExtent(text).cx, priceLabel ? 0 : 1);
}

void ToolFifty::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    RaisePenWidth();
    const int s = orva::platform::PrintScale();
    dc.SetBackgroundColor(style_.background.color);
    const Point a = A(), b = B();
    const int p = GetOptional();
    {
        orva::platform::SurfaceStateGuard penGuard(dc);
        dc.SelectPen(GeometricPen(orva::platform::kPenStyleDot, ScaledPenWidth(), style_.foreground.color));
        // The product is taken in 64 bits and the division cuts the fraction: a span of 64 at 23%
        // gives 14 pixels. Levels outside 0 to 100 put the line outside the range.
        const int y = ScreenCoord(static_cast<double>(Top() + static_cast<std::int64_t>(Span()) * p / 100));
        dc.Line(Point{a.x, y}, Point{b.x, y});
    }
    const bool swap = HasFlag(0x200000);
    const unsigned base = TextFormat::kSingleLine | TextFormat::kVCenter | TextFormat::kNoClip;
    // The flag swaps the alignment of percentages and price, so the two always face opposite ways.
    const unsigned percentFormat = base | (swap ? TextFormat::kRight : TextFormat::kLeft);
    const unsigned priceFormat = base | (swap ? TextFormat::kLeft : TextFormat::kRight);
    if (HasFlag(toolflag::kShowText) && GetOwner() != nullptr) {
        orva::platform::SurfaceStateGuard textGuard(dc);
        dc.SetTextColor(style_.fontColor);
        dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
        dc.SelectFont(style_.font);
        const int h = dc.TextExtent("Mg").cy;
        PlaceLabelRows(h);
        // The price distance from the upper line to the dotted one: 108 to 100 at 25% gives 2, so
        // the price reads 106.
        const float d = std::fabs(points_[0].price - points_[1].price) * static_cast<float>(p) / 100.0f;
        char middle[32];
        auto draw = [&](LabelRow row, const std::string& text, bool priceLabel, unsigned format) {
            PlaceLabelColumn(dc, labelRects_[row], text, priceLabel);
            // Drawing goes through a copy, so the stored rectangle stays as it was placed.
            Rect r = labelRects_[row];
            dc.DrawText(r, text, format);
        };
        float price = 0.0f;
        // Percentages count from anchor 0 but p counts from the upper line, so with anchor 1 on
        // top the middle reads 100 - p. Equal heights take the second branch.
        if (a.y < b.y) {
            std::snprintf(middle, sizeof middle, "%d%c", p, '%');
            draw(kUpper, "0%", false, percentFormat);
            draw(kLower, "100%", false, percentFormat);
            draw(kMiddle, middle, false, percentFormat);
            price = points_[0].price - d;
        } else {
            // A book may hold any 32-bit level: the complement is taken in 64 bits.
            std::snprintf(middle, sizeof middle, "%lld%c", 100LL - p, '%');
            draw(kLower, "0%", false, percentFormat);
            draw(kUpper, "100%", false, percentFormat);
            draw(kMiddle, middle, false, percentFormat);
            price = points_[1].price - d;
        }
        const std::string priceText = PriceText(price);
        // The price column is set in any chart, but the text is written only in the price chart.
        PlaceLabelColumn(dc, labelRects_[kPrice], priceText, true);
        if (IsInPriceChart()) {
            Rect r = labelRects_[kPrice];
            dc.DrawText(r, priceText, priceFormat);
        }
    }
    ToolHChannel::Draw(dc);
    (void)s;
}

bool ToolFifty::HitTestBody(int x, int y) {
    const Point p{x, y};
    if (PtInHandle(priceLabelRects_[0], p) || PtInHandle(priceLabelRects_[1], p) ||
        PtInHandle(labelRects_[kUpper], p))
        return true;
    return ToolRect::HitTestBody(x, y);
}

std::string ToolFifty::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        const std::string channel = ToolHChannel::GetSetText(text, version);
        // A channel that fails to write leaves an empty element instead of the error text.
        return tooltext::Wrap("<TOOL_FIFTY>", channel == kTagError ? std::string() : channel);
    }
    int cursor = 0;
    // Version 0 keeps the percentage in an element of its own. It is searched with a separate
    // position, so the channel search still starts at the beginning; without the element the level
    // stays unchanged.
    if (version == 0) {
        int at = 0;
        const std::string percent = ExtractTagValue(text, "<PERCENT>", at);
        if (percent != kTagError) style_.optional[0] = orva::settings::ReadInt(percent);
    }
    const std::string channel = ExtractTagValue(text, "<TOOL_HORZ_CHANNEL>", cursor);
    if (channel == kTagError) return kTagError;
    return ToolHChannel::GetSetText(channel, version);
}

}  // namespace orva::tools

