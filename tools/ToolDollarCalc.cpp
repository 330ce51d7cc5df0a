/*
 * Draws a line between two prices and labels it with both prices and, in the middle, one measure
 * of the gap between them. The style flags choose that measure: price, return on margin, return on
 * risk, ticks or money. Draw stores the label rectangles that HitTestBody later uses, so the texts
 * can be clicked as well as the line. The quantity for the money text is kept in the first
 * optional style value and is saved with the tool in both stored forms.
 */
#include "tools/ToolDollarCalc.h"

#include <cmath>
#include <cstdio>

#include "platform/PrintScale.h"
#include "tools/ToolArchive.h"
#include "tools/ToolChart.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace TextFormat = orva::platform::TextFormat;

namespace {
constexpr const char* kNotAvailable = "n/a";

std::string Format(const char* format, double value) {
    // Infinite and undefined results become the same "n/a" text that MiddleText uses for missing
    // inputs. Output longer than 127 characters is cut by snprintf.
    if (!std::isfinite(value)) return kNotAvailable;
    char buf[128];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}
}  // namespace

ToolDollarCalc::ToolDollarCalc(ToolChart* owner) : ToolLine2(owner, tooltype::kDollarCalc) {}

std::string ToolDollarCalc::MiddleText() const {
    const float p0 = points_[0].price, p1 = points_[1].price;
    const ToolChart* chart = GetOwner();
    const float pointValue = chart ? chart->GetPointValue() : 0.0f;
    const float d = std::fabs(p0 - p1) * pointValue;
    // The flags are tested in a fixed order and the first one set wins, so with several set the
    // price difference comes before margin, risk and ticks. With none set the text is in dollars.
    if (HasFlag(kPriceDifference)) return PriceText(std::fabs(p0 - p1));
    if (HasFlag(kReturnOnMargin)) {
        const float margin = chart ? chart->GetMaintenanceMargin() : 0.0f;
        // A missing chart also ends here, as its margin counts as 0. With prices 100 and 104, a
        // point value of 50 and a margin of 2000, the result is 200 / 2000, shown as 10.00%.
        if (margin == 0.0f) return kNotAvailable;
        return Format("%.2f%% - ROM", static_cast<double>(d / margin * 100.0f));
    }
    if (HasFlag(kReturnOnRisk)) {
        if (p0 == 0.0f) return kNotAvailable;
        // The gap is measured against the first anchor's price, so the order of the anchors
        // matters: 100 to 104 gives 4.00%, but 104 to 100 gives 3.85%.
        return Format("%.2f%% - ROR", std::fabs(static_cast<double>(p1) - p0) / p0 * 100.0);
    }
    if (HasFlag(kTicks)) {
        const float tick = chart ? chart->GetTickSize() : 0.0f;
        if (tick == 0.0f) return kNotAvailable;
        // A gap of 4 with a tick size of 0.25 gives "16 tics".
        return Format("%.0f tics", static_cast<double>(std::fabs(p0 - p1) / tick));
    }
    if (chart == nullptr) return kNotAvailable;
    const int quantity = GetOptional();
    // Quantities below 2, including 0 and negative ones, are worked out as one and shown without a
    // number in brackets.
    if (quantity < 2) return Format("$%.2f", GapDollars(p0, p1, 1));
    const std::string money = Format("$%.2f", GapDollars(p0, p1, quantity));
    // The quantity is added only to a real amount, so "n/a" stays as it is.
    return money == kNotAvailable ? money : money + " (" + std::to_string(quantity) + ")";
}

void ToolDollarCalc::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    const int s = orva::platform::PrintScale();
    const std::int64_t scaled = static_cast<std::int64_t>(style_.foreground.width.x) * s;
    // The flag is set again from the stored width on every Draw. A width of 0 hides the line
    // between the anchors, while the short end marks are still drawn.
    SetFlag(toolflag::kLineWidth, scaled > 0);
    const int width = ScaledPenWidth();
    const Point a = A(), b = B();
    dc.SelectPen(GeometricPen(style_.foreground.style, width, style_.foreground.color));
    if (HasFlag(toolflag::kLineWidth)) dc.Line(a, b);
    // The end marks use a solid pen, so a dashed or dotted line style doesn't break them up.
    dc.SelectPen(GeometricPen(orva::platform::kPenStyleSolid, width, style_.foreground.color));
    for (Point p : {a, b}) dc.Line(Point{p.x - 7 * s, p.y}, Point{p.x + 7 * s, p.y});
    if (HasFlag(toolflag::kShowText)) {
        orva::platform::SurfaceStateGuard textGuard(dc);
        dc.SetTextColor(style_.fontColor);
        dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
        dc.SelectFont(style_.font);
        const int h = dc.TextExtent("Mg").cy;
        // The sums are made in 64 bits because two large coordinates added as int could overflow
        // before the halving.
        const Point m{static_cast<int>((static_cast<std::int64_t>(a.x) + b.x) / 2),
                      static_cast<int>((static_cast<std::int64_t>(a.y) + b.y) / 2)};
        const std::string texts[3] = {PriceText(points_[0].price), MiddleText(), PriceText(points_[1].price)};
        const Point at[3] = {a, m, b};
        for (int i = 0; i < 3; ++i) {
            // This is a reference, so the rectangle stays in labelRects_ for HitTestBody. DrawText
            // gets a copy and can't alter the stored one.
            Rect& r = labelRects_[i];
            r.left = at[i].x + 10 * s;
            r.right = r.left + dc.TextExtent(texts[i]).cx;
            r.top = at[i].y - h / 2;
            r.bottom = at[i].y + h / 2;
            Rect drawn = r;
            dc.DrawText(drawn, texts[i], TextFormat::kSingleLine | TextFormat::kVCenter | TextFormat::kLeft |
                                             TextFormat::kNoClip);
        }
    }
    ComputeHandleRects();
    DrawHandles(dc, 2);
}

bool ToolDollarCalc::HitTestBody(int x, int y) {
    // The rectangles date from the last Draw that showed texts, so the labels can be hit only
    // after such a drawing.
    for (const Rect& r : labelRects_)
        if (PtInHandle(r, Point{x, y})) return true;
    return ToolLine2::HitTestBody(x, y);
}

std::string ToolDollarCalc::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        std::string inner = tooltext::Line("<QUANTITY>", std::to_string(GetOptional()));
        const std::string line = ToolLine2::GetSetText(text, version);
        if (line != kTagError) inner += line;
        return tooltext::Wrap("<TOOL_DOLLAR_CALC>", inner);
    }
    int cursor = 0;
    // A text without a quantity keeps the present one, but a missing line block below makes the
    // read fail.
    if (const std::string v = ExtractTagValue(text, "<QUANTITY>", cursor); v != kTagError)
        style_.optional[0] = orva::settings::ReadInt(v);
    const std::string line = ExtractTagValue(text, "<TOOL_LINE2>", cursor);
    if (line == kTagError) return kTagError;
    return ToolLine2::GetSetText(line, version);
}

void ToolDollarCalc::Serialize(ToolArchive& archive) {
    ToolLine2::Serialize(archive);
    // Records up to version 3 hold no quantity, so loading one leaves the present value alone.
    // Storing always writes it.
    if (archive.IsStoring() || archive.Version() > 3) archive.Transfer(style_.optional[0]);
}

}  // namespace orva::tools
