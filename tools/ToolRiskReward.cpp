/*
 * Lays out, edits and draws four price levels that share one bar column. The levels sit in the
 * base line's point array, and until placed_ is set DragHandle derives three of them from the
 * entry and the pointer; afterwards it moves a single level and KeepOrder repairs the order. Draw
 * turns the points into marks, a joining line and labels, and keeps the label rectangles for later
 * queries. The number of contracts is held in the style's first optional value, and text and
 * record carry it beside the base line's own data.
 */
#include "tools/ToolRiskReward.h"

#include <cmath>
#include <cstdio>

#include "platform/PrintScale.h"
#include "tools/ToolArchive.h"
#include "tools/ToolChart.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace TextFormat = orva::platform::TextFormat;

ToolRiskReward::ToolRiskReward(ToolChart* owner) : ToolLine2(owner, tooltype::kRiskReward) {
    pointCount_ = 4;
    points_.fill(ChartPoint{0, 0.0f, 50});
}

// Sizes are in plain pixels here, for hit testing on the screen; Draw computes its own rectangles
// enlarged by the print scale.
void ToolRiskReward::ComputeHandleRects() {
    for (int i = 0; i < 4; ++i) {
        const Point p = ChartToScreen(points_[static_cast<std::size_t>(i)]);
        handleRects_[static_cast<std::size_t>(i)] = Rect{p.x - 2, p.y - 2, p.x + 2, p.y + 2};
    }
}

std::array<std::string, 3> ToolRiskReward::LabelTexts() const {
    auto gap = [&](int a, int b) {
        // With the risk above the entry each difference changes its sign, so the label takes the
        // absolute value.
        return std::fabs(points_[static_cast<std::size_t>(a)].price - points_[static_cast<std::size_t>(b)].price);
    };
    std::array<std::string, 3> texts;
    const int q = GetQuantity();
    if (HasFlag(kShowDollars)) {
        auto amount = [&](int a, int b) {
            return GapDollars(points_[static_cast<std::size_t>(a)].price, points_[static_cast<std::size_t>(b)].price, q);
        };
        char buf[96];
        std::snprintf(buf, sizeof buf, "$%.2f", amount(kReward, kEntry));
        texts[0] = buf;
        // The number of contracts is shown in the risk label alone, and just when there is more
        // than one: a gap of 2.00 at 50 dollars a point gives "($300.00) (3)" for three contracts.
        if (q > 1)
            std::snprintf(buf, sizeof buf, "($%.2f) (%d)", amount(kEntry, kRisk), q);
        else
            std::snprintf(buf, sizeof buf, "($%.2f)", amount(kEntry, kRisk));
        texts[1] = buf;
        std::snprintf(buf, sizeof buf, "$%.2f", amount(kRisk, kOuter));
        texts[2] = buf;
    } else {
        texts[0] = PriceText(gap(kReward, kEntry));
        texts[1] = PriceText(gap(kEntry, kRisk));
        texts[2] = PriceText(gap(kRisk, kOuter));
    }
    return texts;
}

void ToolRiskReward::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    const int s = orva::platform::PrintScale();
    dc.SetBackgroundColor(style_.background.color);
    const std::int64_t w = static_cast<std::int64_t>(style_.foreground.width.x) * s;
    // The flag follows the width at each drawing, so a width of 0 hides the joining line while the
    // marks stay. It is set before ScaledPenWidth is asked for the width that both pens use.
    SetFlag(toolflag::kLineWidth, w >= 1);
    const int width = ScaledPenWidth();
    const orva::platform::Pen mark = GeometricPen(orva::platform::kPenStyleSolid, width, style_.foreground.color);
    const orva::platform::Pen line = GeometricPen(style_.foreground.style, width, style_.foreground.color);
    Point p[4];
    for (int i = 0; i < 4; ++i) p[i] = ChartToScreen(points_[static_cast<std::size_t>(i)]);
    {
        orva::platform::SurfaceStateGuard penGuard(dc);
        dc.SelectPen(mark);
        for (int i : {kEntry, kRisk, kReward, kOuter}) dc.Line(Point{p[i].x - 7 * s, p[i].y}, Point{p[i].x + 7 * s, p[i].y});
        if (HasFlag(toolflag::kLineWidth)) {
            dc.SelectPen(line);
            // Reward, entry, risk, outer is the order of the prices, rising or falling, so the
            // line runs straight through without turning back: 102, 100, 98, 96.
            const Point column[4] = {p[kReward], p[kEntry], p[kRisk], p[kOuter]};
            dc.Polyline(column);
        }
        if (IsSelected() && !dc.IsPrinting()) {
            dc.SelectPen(orva::platform::Pen::Solid(style_.foreground.color));
            for (int i = 0; i < pointCount_ && i < 4; ++i) {
                handleRects_[static_cast<std::size_t>(i)] = Rect{p[i].x - 2 * s, p[i].y - 2 * s, p[i].x + 2 * s, p[i].y + 2 * s};
                dc.Rectangle(handleRects_[static_cast<std::size_t>(i)]);
            }
        }
    }
    // Without text the label rectangles keep the values of the last drawing that had labels.
    if (!HasFlag(toolflag::kShowText)) return;
    dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
    dc.SetTextColor(style_.fontColor);
    dc.SelectFont(style_.font);
    const int left = p[kEntry].x + 10 * s;
    const std::array<std::string, 3> texts = LabelTexts();
    // Reward: reward to entry; risk: entry to risk; outer: risk to outer.
    const std::pair<int, int> spans[3] = {{p[kReward].y, p[kEntry].y}, {p[kEntry].y, p[kRisk].y}, {p[kRisk].y, p[kOuter].y}};
    for (int i = 0; i < 3; ++i) {
        Rect& r = labelRects_[static_cast<std::size_t>(i)];
        // The font is selected by now, so the measured width fits the text. A risk above the entry
        // puts the first y below the second, which Normalized puts right.
        r = Rect{left, spans[i].first, left + dc.TextExtent(texts[static_cast<std::size_t>(i)]).cx, spans[i].second}.Normalized();
        // DrawText gets a copy, so the stored rectangle stays as measured.
        Rect drawn = r;
        dc.DrawText(drawn, texts[static_cast<std::size_t>(i)], TextFormat::kSingleLine | TextFormat::kVCenter | TextFormat::kRight);
    }
}

// The direction is read from the two levels on the other side, because the dragged one may already
// have crossed its neighbour. The entry and the risk push the level beyond them but stop at each
// other; the reward stops at the entry and the outer level at the risk. With 100, 98, 102, 96, an
// entry dragged to 104 lifts the reward to 104, and one dragged to 97 ends at 98.
void ToolRiskReward::KeepOrder(int index) {
    float& p0 = points_[0].price;
    float& p1 = points_[1].price;
    float& p2 = points_[2].price;
    float& p3 = points_[3].price;
    switch (index) {
        case kEntry:
            if (p2 > p3) {
                if (p0 > p2) p2 = p0;
                if (p1 > p0) p0 = p1;
            } else {
                if (p2 > p0) p2 = p0;
                if (p0 > p1) p0 = p1;
            }
            break;
        case kRisk:
            if (p2 > p3) {
                if (p3 > p1) p3 = p1;
                if (p1 > p0) p1 = p0;
            } else {
                if (p1 > p3) p3 = p1;
                if (p0 > p1) p1 = p0;
            }
            break;
        case kReward:
            if (p0 > p1) {
                if (p0 > p2) p2 = p0;
            } else if (p2 > p0) {
                p2 = p0;
            }
            break;
        case kOuter:
            if (p0 > p1) {
                if (p3 > p1) p3 = p1;
            } else if (p1 > p3) {
                p3 = p1;
            }
            break;
        default: break;
    }
}

void ToolRiskReward::DragHandle(int x, int y, int handle, bool add) {
    const Point s = SnapToBarPrice(x, y);
    const ChartPoint c = ScreenToChart(s.x, s.y);
    ChartPoint& entry = points_[0];
    if (!placed_) {
        if (handle == 0) {
            entry = c;
        } else if (handle == 1) {
            if (add) placed_ = true;
            // The move before the final click already gives all four levels, and each further move
            // derives them again from the entry; the click with `add` ends the layout.
            handlesPlaced_ = 4;
            points_[1] = ChartPoint{entry.bar, c.price, entry.position};
            // The distance is signed, so one formula serves both directions: 100 and 98 give 102
            // and 96, while 100 and 103 give 97 and 106.
            const float d = entry.price - points_[1].price;
            points_[2] = points_[1];
            points_[3] = points_[1];
            points_[2].price = entry.price + d;
            points_[3].price = points_[1].price - d;
        }
        return;
    }
    if (handle < 0 || handle > 3) return;
    // The pointer supplies the price alone; bar and position come from the entry, which keeps the
    // level on the column.
    points_[static_cast<std::size_t>(handle)] = ChartPoint{entry.bar, c.price, entry.position};
    KeepOrder(handle);
}

int ToolRiskReward::HitTestHandle(int x, int y) {
    ComputeHandleRects();
    for (int i = 0; i < 4; ++i)
        if (PtInHandle(handleRects_[static_cast<std::size_t>(i)], Point{x, y})) return i;
    return -1;
}

bool ToolRiskReward::HitTestBody(int x, int y) {
    for (int i = 0; i < 4; ++i)
        if (PtInHandle(handleRects_[static_cast<std::size_t>(i)], Point{x, y})) return true;
    // Reward and outer are the two ends of the order, so one segment covers all four levels.
    const Point a = ChartToScreen(points_[kReward]), b = ChartToScreen(points_[kOuter]);
    return HitTestSegment(a.x, a.y, b.x, b.y, x, y, 3);
}

void ToolRiskReward::MoveBy(int x, int y) {
    const ChartPoint p = ScreenToChart(x, y);
    for (int i = 0; i < 4; ++i) {
        ChartPoint& point = points_[static_cast<std::size_t>(i)];
        const int position = point.position;
        Offset(point, p, anchor_);
        point.position = position;  // the column keeps its place in the bar
    }
    // The next call measures from here, so a drag made of many calls adds up; the anchor must be
    // set before the first one.
    anchor_ = p;
}

std::string ToolRiskReward::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        std::string inner = tooltext::Line("<QUANTITY>", std::to_string(GetQuantity()));
        const std::string line = ToolLine2::GetSetText(text, version);
        if (line != kTagError) inner += line;
        return tooltext::Wrap("<TOOL_RISK_REWARD>", inner);
    }
    int cursor = 0;
    const std::string quantity = ExtractTagValue(text, "<QUANTITY>", cursor);
    // A text without a quantity is still read, and the value in the style stays as it is.
    if (quantity != kTagError) style_.optional[0] = orva::settings::ReadInt(quantity);
    // Set before the line element is looked for, so the tool counts as placed even when the text
    // is refused.
    placed_ = true;
    const std::string line = ExtractTagValue(text, "<TOOL_LINE2>", cursor);
    if (line == kTagError) return kTagError;
    return ToolLine2::GetSetText(line, version);
}

void ToolRiskReward::Serialize(ToolArchive& archive) {
    ToolLine2::Serialize(archive);
    // A local of fixed width serves both directions: it is written as it is, or overwritten by the
    // record and then copied to the style.
    std::int32_t quantity = GetQuantity();
    archive.Transfer(quantity);
    if (!archive.IsStoring()) {
        style_.optional[0] = quantity;
        // A loaded tool is past its layout, so the next drag edits a level instead of starting
        // over.
        placed_ = true;
    }
}

}  // namespace orva::tools
