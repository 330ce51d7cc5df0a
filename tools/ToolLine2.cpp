#include "tools/ToolLine2.h"

#include <algorithm>
#include <cmath>

#include "platform/PrintScale.h"
#include "tools/ToolArchive.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;

ToolLine2::ToolLine2(ToolChart* owner, int kind) : Tool(owner, kind) {
    pointCount_ = 2;
    LoadFactoryDefaults();
    LoadUserDefaults();
}

void ToolLine2::ComputeHandleRects() {
    for (int i = 0; i < 2; ++i) {
        const Point p = ChartToScreen(points_[i]);
        handleRects_[i] = Rect{p.x - 2, p.y - 2, p.x + 2, p.y + 2};
    }
}

Rect ToolLine2::GetHandleRect(int index) const {
    if (index < 0 || index >= static_cast<int>(handleRects_.size())) return Rect{-1, -1, -1, -1};
    return handleRects_[index];
}

void ToolLine2::DrawHandles(DrawSurface& dc, int count) {
    if (!IsSelected() || dc.IsPrinting()) return;
    orva::platform::SurfaceStateGuard guard(dc);
    dc.SelectPen(orva::platform::Pen::Solid(style_.foreground.color));
    dc.SelectBrush(orva::platform::Brush::Hollow());
    for (int i = 0; i < count && i < static_cast<int>(handleRects_.size()); ++i) {
        const Rect r = GetHandleRect(i);
        if (r.left == -1 && r.right == -1) continue;
        dc.Rectangle(r);
    }
}

void ToolLine2::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    const std::int64_t scaled = static_cast<std::int64_t>(style_.foreground.width.x) * orva::platform::PrintScale();
    SetFlag(toolflag::kLineWidth, scaled > 0);
    Point a = A();
    Point b = B();
    if (HasFlag(toolflag::kLineWidth)) {
        if (HasFlag(toolflag::kShowExtensions) && a != b) {
            // Extended across the whole area, through both anchors.
            const Rect& area = IsInPriceChart() ? context_.priceRect : context_.plotRect;
            if (a.x == b.x) {
                a.y = area.top;
                b.y = area.bottom;
            } else {
                const double slope = static_cast<double>(b.y - a.y) / static_cast<double>(b.x - a.x);
                const Point from = a;
                a = Point{area.left, static_cast<int>(std::lround(from.y + slope * (area.left - from.x)))};
                b = Point{area.right, static_cast<int>(std::lround(from.y + slope * (area.right - from.x)))};
            }
        }
        dc.SelectPen(GeometricPen(style_.foreground.style, ScaledPenWidth(), style_.foreground.color));
        dc.Line(a, b);
    }
    ComputeHandleRects();
    DrawHandles(dc, 2);
}

void ToolLine2::SetPoint(int bar, float price, int position, int index, bool placed) {
    if (placed) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    points_[Slot(index == -1 ? handlesPlaced_ : index)] = ChartPoint{bar, price, position};
}

void ToolLine2::DragHandle(int x, int y, int handle, bool add) {
    const Point p = SnapToBarPrice(x, y);
    if (add) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    points_[Slot(handle == -1 ? handlesPlaced_ : handle)] = ScreenToChart(p.x, p.y);
}

int ToolLine2::HitTestHandle(int x, int y) {
    ComputeHandleRects();
    for (int i = 0; i < 2; ++i)
        if (PtInHandle(handleRects_[i], Point{x, y})) return i;
    return -1;
}

bool ToolLine2::HitTestBody(int x, int y) {
    const Point a = A(), b = B();
    return HitTestSegment(a.x, a.y, b.x, b.y, x, y, 3);
}

void ToolLine2::LockDirection(int x, int y) {
    // Anchor 1 back under the pointer, its direction from anchor 0 locked to
    // horizontal, vertical or a 45-degree diagonal.
    const Point a = A();
    if (x == a.x) {
        points_[1] = ScreenToChart(x, y);
    } else if (y == a.y) {
        points_[1] = ScreenToChart(x, y);
        points_[1].price = points_[0].price;
    } else {
        const Point s = ChartToScreen(ScreenToChart(x, y));
        int d = a.x - s.x;
        if (d == 0) d = 1;
        const float slope = static_cast<float>(a.y - s.y) / static_cast<float>(d);
        Point target{a.x, s.y};
        if (GetKind() == tooltype::kGannFan)
            target = Point{s.x, a.y - (s.x - a.x)};
        else if (slope > -0.5f && slope <= 0.5f)
            target = Point{s.x, a.y};
        else if (slope > 0.5f && slope <= 2.0f)
            target = Point{s.x, s.x - a.x + a.y};
        else if (slope > -2.0f && slope <= -0.5f)
            target = Point{s.x, a.y - (s.x - a.x)};
        points_[1] = ScreenToChart(target.x, target.y);
    }
}

void ToolLine2::MoveBy(int x, int y) {
    const ChartPoint p = ScreenToChart(x, y);
    for (int i = 0; i < 2; ++i) Offset(points_[i], p, anchor_);
    if (HasFlag(toolflag::kCtrlHeld)) LockDirection(x, y);
    anchor_ = p;
}

Point ToolLine2::GetHandleScreenPoint(int index) {
    if (index < 0 || index >= 2) return Point{-1, -1};
    return ChartToScreen(points_[index]);
}

ChartPoint ToolLine2::GetHandleChartPoint(int index) {
    if (index < 0 || index >= 2) return ChartPoint{-1, -1.0f, 0};
    return points_[index];
}

std::string ToolLine2::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        std::string inner = tooltext::PointLines(points_);
        const std::string root = Tool::GetSetText(text, version);
        if (root != kTagError) inner += root;
        return tooltext::Wrap("<TOOL_LINE2>", inner);
    }
    int cursor = 0;
    tooltext::ReadPointLines(text, cursor, points_);
    const std::string root = ExtractTagValue(text, "<TOOL>", cursor);
    if (root == kTagError) return kTagError;
    return Tool::GetSetText(root, version);
}

void ToolLine2::SerializePoints(ToolArchive& archive, int count) {
    for (int i = 0; i < count && i < kSlots; ++i) archive.TransferPoint(points_[i]);
}

void ToolLine2::Serialize(ToolArchive& archive) {
    Tool::Serialize(archive);
    SerializePoints(archive, pointCount_);
}

}  // namespace orva::tools
