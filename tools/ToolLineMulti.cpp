#include "tools/ToolLineMulti.h"

#include <algorithm>

#include "platform/PrintScale.h"
#include "tools/ToolArchive.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace TextFormat = orva::platform::TextFormat;

ToolLineMulti::ToolLineMulti(ToolChart* owner, int kind) : Tool(owner, kind) {
    points_.fill(ChartPoint{kUnsetBar, 0.0f, 50});
    pointCount_ = kSlots;
    LoadFactoryDefaults();
    LoadUserDefaults();
}

std::string ToolLineMulti::RomanNumeral(int n) {
    static const std::pair<int, const char*> kSteps[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"},
                                                        {100, "C"},  {90, "XC"},  {50, "L"},  {40, "XL"},
                                                        {10, "X"},   {9, "IX"},   {5, "V"},   {4, "IV"},
                                                        {1, "I"}};
    std::string numeral;
    for (const auto& [value, letters] : kSteps)
        while (n >= value && numeral.size() < 64) {
            numeral += letters;
            n -= value;
        }
    std::reverse(numeral.begin(), numeral.end());
    return numeral;
}

void ToolLineMulti::ComputeHandleRects() {
    for (int i = 0; i < PlacedCount(); ++i) {
        const Point p = ChartToScreen(points_[i]);
        handleRects_[i] = Rect{p.x - 2, p.y - 2, p.x + 2, p.y + 2};
    }
}

void ToolLineMulti::PlaceLabels(int textHeight, DrawSurface& dc, int gap) {
    const int half = dc.TextExtent("MM").cx;
    const int n = std::min(handlesPlaced_, kSlots);
    for (int i = 0; i < n; ++i) {
        const Point p = ChartToScreen(points_[i]);
        Rect& r = labelRects_[i];
        r.left = p.x - half;
        r.right = p.x + half;
        const Point other = ChartToScreen(points_[i > 0 ? i - 1 : Slot(1)]);
        const bool below = p.y > other.y;
        if (below) {
            r.top = p.y + gap;
            r.bottom = r.top + textHeight;
        } else {
            r.bottom = p.y - gap;
            r.top = r.bottom - textHeight;
        }
    }
}

void ToolLineMulti::DrawHandles(DrawSurface& dc) {
    if (!IsSelected() || dc.IsPrinting()) return;
    orva::platform::SurfaceStateGuard guard(dc);
    ComputeHandleRects();
    dc.SelectPen(orva::platform::Pen::Solid(style_.foreground.color));
    dc.SelectBrush(orva::platform::Brush::Hollow());
    for (int i = 0; i < PlacedCount(); ++i) dc.Rectangle(handleRects_[i]);
}

void ToolLineMulti::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    const int s = orva::platform::PrintScale();
    // The points drawn: the placed ones and the one following the pointer.
    std::vector<Point> screen;
    for (int i = 0; i <= std::min(handlesPlaced_, pointCount_ - 1) && i < kSlots; ++i) {
        if (points_[i].bar == kUnsetBar) break;
        screen.push_back(ChartToScreen(points_[i]));
    }
    const bool arcs = HasFlag(0x2);
    const bool texts = HasFlag(toolflag::kShowText);
    const bool lines = IsSelected() || HasFlag(toolflag::kLineWidth) || (!arcs && !texts);
    {
        dc.SelectPen(GeometricPen(style_.foreground.style, ScaledPenWidth(), style_.foreground.color));
        if (lines && screen.size() >= 2) dc.Polyline(screen);
        if (arcs) {
            // A swing from each point to the next: level at both ends, steepest halfway.
            for (std::size_t i = 0; i + 1 < screen.size(); ++i) {
                const Point a = screen[i], b = screen[i + 1];
                const int mx = a.x + (b.x - a.x) / 2;
                const Point curve[4] = {a, Point{mx, a.y}, Point{mx, b.y}, b};
                dc.PolyBezier(curve);
            }
        }
    }
    if (texts) {
        orva::platform::SurfaceStateGuard textGuard(dc);
        dc.SelectFont(style_.font);
        dc.SetTextColor(style_.fontColor);
        dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
        const int h = dc.TextExtent("Mg").cy;
        PlaceLabels(h, dc, 9 * s);
        for (int i = 0; i < std::min(handlesPlaced_, kSlots); ++i) {
            std::string label = RomanNumeral(i + 1);
            std::reverse(label.begin(), label.end());
            Rect r = labelRects_[i];
            dc.DrawText(r, label, TextFormat::kSingleLine | TextFormat::kCenter | TextFormat::kVCenter |
                                      TextFormat::kNoClip);
        }
    }
    DrawHandles(dc);
}

void ToolLineMulti::SetPoint(int bar, float price, int position, int index, bool placed) {
    if (placed) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    points_[Slot(index == -1 ? handlesPlaced_ : index)] = ChartPoint{bar, price, position};
}

void ToolLineMulti::DragHandle(int x, int y, int handle, bool add) {
    const Point p = SnapToBarPrice(x, y);
    if (add) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    points_[Slot(handle == -1 ? handlesPlaced_ : handle)] = ScreenToChart(p.x, p.y);
}

int ToolLineMulti::HitTestHandle(int x, int y) {
    ComputeHandleRects();
    for (int i = 0; i < PlacedCount(); ++i)
        if (PtInHandle(handleRects_[i], Point{x, y})) return i;
    return -1;
}

bool ToolLineMulti::HitTestBody(int x, int y) {
    for (int i = 0; i < std::min(handlesPlaced_, kSlots); ++i) {
        if (extraRects_[i].Contains(Point{x, y})) return true;
        if (i + 1 >= kSlots || points_[i].bar == kUnsetBar || points_[i + 1].bar == kUnsetBar) continue;
        const Point a = ChartToScreen(points_[i]), b = ChartToScreen(points_[i + 1]);
        if (HitTestSegment(a.x, a.y, b.x, b.y, x, y, 3)) return true;
    }
    return false;
}

void ToolLineMulti::MoveBy(int x, int y) {
    const ChartPoint p = ScreenToChart(x, y);
    for (ChartPoint& point : points_) {
        if (point.bar != kUnsetBar) Offset(point, p, anchor_);
    }
    anchor_ = p;
}

Point ToolLineMulti::GetHandleScreenPoint(int index) {
    if (index < 0 || index >= PlacedCount()) return Point{-1, -1};
    return ChartToScreen(points_[index]);
}

ChartPoint ToolLineMulti::GetHandleChartPoint(int index) {
    if (index < 0 || index >= PlacedCount()) return ChartPoint{-1, -1.0f, 0};
    return points_[index];
}

std::string ToolLineMulti::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        // The placed points and the one after them (the pointer's, or a
        // point the class derives such as the 1-2-3 tool's prediction).
        const int last = std::min(handlesPlaced_, kSlots - 1);
        std::string inner = tooltext::PointLines(std::span(points_).first(static_cast<std::size_t>(last) + 1));
        const std::string root = Tool::GetSetText(text, version);
        if (root != kTagError) inner += root;
        return tooltext::Wrap("<TOOL_LINEMULTI>", inner);
    }
    int cursor = 0;
    tooltext::ReadPointLines(text, cursor, points_);
    const std::string root = ExtractTagValue(text, "<TOOL>", cursor);
    if (root == kTagError) return kTagError;
    return Tool::GetSetText(root, version);
}

void ToolLineMulti::Serialize(ToolArchive& archive) {
    Tool::Serialize(archive);
    for (int i = 0; i < std::min(pointCount_, kSlots); ++i) archive.TransferPoint(points_[i]);
}

}  // namespace orva::tools
