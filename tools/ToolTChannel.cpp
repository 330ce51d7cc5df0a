/*
 * Keeps two lines, 0-1 and 2-3, as chart points and draws, edits, hit-tests and stores them.
 * Corners arrive through SetPoint, DragHandle or a book and are turned into pixels when needed, so
 * they follow the chart's scale. handlesPlaced_ links placing and drawing: it counts the fixed
 * corners and is also the slot of the corner still following the pointer. Slots 4 and 5 are
 * derived, so code that changes single corners must call ComputeMidpoints afterwards.
 */
#include "tools/ToolTChannel.h"

#include <algorithm>

#include "platform/PrintScale.h"
#include "tools/ToolArchive.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;

ToolTChannel::ToolTChannel(ToolChart* owner, int kind) : Tool(owner, kind) {
    points_.fill(ChartPoint{0, 0.0f, 50});
    pointCount_ = 4;
    hasBackground_ = 1;
    LoadFactoryDefaults();
    // The user's defaults are loaded second so that they take precedence over the factory ones.
    LoadUserDefaults();
}

void ToolTChannel::ComputeMidpoints() {
    auto middle = [](const ChartPoint& a, const ChartPoint& b) {
        // The sum is taken in 64 bits so that two large bar numbers cannot overflow. The division
        // drops a half: bars 3 and 6 give bar 4, while prices 100 and 103 give 101.5.
        const auto bar = static_cast<std::int32_t>((static_cast<std::int64_t>(a.bar) + b.bar) / 2);
        return ChartPoint{bar, (a.price + b.price) / 2.0f, 50};
    };
    points_[4] = middle(points_[1], points_[2]);
    points_[5] = middle(points_[0], points_[3]);
}

// Boxes reach two pixels each way from the point: (105, 80) gives 103 to 107 by 78 to 82. They are
// rebuilt before handles are drawn or hit-tested, because a change of the draw context moves them.
void ToolTChannel::ComputeHandleRects() {
    for (int i = 0; i < kSlots; ++i) {
        const Point p = ChartToScreen(points_[i]);
        handleRects_[i] = Rect{p.x - 2, p.y - 2, p.x + 2, p.y + 2};
    }
}

void ToolTChannel::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    const std::int64_t width = static_cast<std::int64_t>(style_.foreground.width.x) * orva::platform::PrintScale();
    // A width of 0 clears the flag and with it both lines; the handles of a selected channel are
    // still drawn.
    SetFlag(toolflag::kLineWidth, width >= 1);
    Point s[4];
    for (int i = 0; i < 4; ++i) s[i] = ChartToScreen(points_[i]);
    const int placed = handlesPlaced_;
    const bool placing = placed < pointCount_;
    if (HasFlag(toolflag::kLineWidth) && placed >= 1 && placed <= 4) {
        const orva::platform::Pen solid = GeometricPen(style_.foreground.style, ScaledPenWidth(), style_.foreground.color);
        const orva::platform::Pen dotted = GeometricPen(orva::platform::kPenStyleDot, ScaledPenWidth(), style_.foreground.color);
        // With three corners fixed, slot 3 holds the one under the pointer, so the second line can
        // already be shown.
        if (placed >= 3) {
            // The wedge's second line starts at the apex.
            dc.SelectPen(solid);
            dc.Line(GetKind() == tooltype::kWedge ? s[0] : s[2], s[3]);
            if (placing) {
                dc.SelectPen(dotted);
                dc.Line(s[2], s[3]);
            }
        }
        if (placed >= 2) {
            dc.SelectPen(solid);
            dc.Line(s[0], s[1]);
        }
        if (placing) {
            dc.SelectPen(dotted);
            dc.Line(s[0], s[1]);
        }
    }
    if (IsSelected() && !dc.IsPrinting()) {
        dc.SelectPen(orva::platform::Pen::Solid(style_.foreground.color));
        dc.SelectBrush(orva::platform::Brush::Hollow());
        ComputeHandleRects();
        // During placing the corner under the pointer gets a box too: two placed give n = 2, boxes
        // 0 to 2. With all four placed none is pending, so n = 3. The cap keeps larger counts
        // within the corners.
        const int n = std::min(placed == pointCount_ ? placed - 1 : placed, 3);
        for (int i = 0; i <= n; ++i) dc.Rectangle(handleRects_[i]);
        if (HasFlag(kShowMiddleHandles)) {
            // Each middle waits for the later of its two corners: slot 4 needs point 2, slot 5
            // needs point 3.
            if (n >= 2) dc.Rectangle(handleRects_[4]);
            if (n >= 3) dc.Rectangle(handleRects_[5]);
        }
    }
}

void ToolTChannel::DrawBackground(DrawSurface& dc) {
    if (!HasFlag(toolflag::kFill)) return;
    if (handlesPlaced_ < 2 || handlesPlaced_ > 4) return;
    orva::platform::SurfaceStateGuard guard(dc);
    dc.SetBackgroundColor(style_.background.color);
    dc.SelectPen(orva::platform::Pen{orva::platform::kPenStyleNull});
    dc.SelectBrush(orva::platform::Brush::Solid(style_.background.color));
    // The outline runs 2, 0, 1, 3, which makes both lines sides of the shape. With two corners
    // placed it is a triangle whose third point, slot 2, still follows the pointer.
    std::vector<Point> shape = {ChartToScreen(points_[2]), ChartToScreen(points_[0]), ChartToScreen(points_[1])};
    if (handlesPlaced_ >= 3) shape.push_back(ChartToScreen(points_[3]));
    dc.Polygon(shape, orva::platform::FillMode::Winding);
}

void ToolTChannel::SetPoint(int bar, float price, int position, int index, bool placed) {
    // The count goes up before the slot is chosen, so index -1 means the corner after the one just
    // fixed: from one placed to two, slot 2 is written. With four placed, -1 gives slot 4 and
    // nothing is stored.
    if (placed) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    const int slot = index == -1 ? handlesPlaced_ : index;
    if (slot < 0 || slot > 3) return;
    points_[static_cast<std::size_t>(slot)] = ChartPoint{bar, price, position};
    // A wedge's two ends stay joined.
    if (GetKind() != tooltype::kTChannel && slot == 2) points_[3] = points_[2];
    ComputeMidpoints();
}

void ToolTChannel::DragHandle(int x, int y, int handle, bool add) {
    const Point snapped = SnapToBarPrice(x, y);
    const ChartPoint c = ScreenToChart(snapped.x, snapped.y);
    if (add) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    // As unsigned, a negative handle becomes a huge number and takes the same branch as 6 and
    // above: the pending corner.
    const auto index = static_cast<unsigned>(handle);
    if (index > 5) {
        // Once all four are placed this writes slot 4, which ComputeMidpoints then overwrites, so
        // the corners stay as they are.
        points_[Slot(handlesPlaced_)] = c;
    } else if (index == 4) {
        // Only prices change. With the middle at 102 and the pointer at 103, d is -1 and points 1
        // and 2 both rise by 1.
        const float d = points_[4].price - c.price;
        points_[1].price -= d;
        points_[2].price -= d;
    } else if (index == 5) {
        const float d = points_[5].price - c.price;
        points_[0].price -= d;
        points_[3].price -= d;
    } else {
        points_[index] = c;
    }
    ComputeMidpoints();
}

int ToolTChannel::HitTestHandle(int x, int y) {
    ComputeHandleRects();
    // The first match is returned, so a corner takes precedence over a middle where their boxes
    // overlap.
    for (int i = 0; i < kSlots; ++i)
        if (PtInHandle(handleRects_[i], Point{x, y})) return i;
    return -1;
}

bool ToolTChannel::HitTestBody(int x, int y) {
    // All four corners, placed or not, in their slot order.
    const Point shape[4] = {ChartToScreen(points_[0]), ChartToScreen(points_[1]), ChartToScreen(points_[2]),
                            ChartToScreen(points_[3])};
    return InPolygon(shape, Point{x, y});
}

void ToolTChannel::MoveBy(int x, int y) {
    const ChartPoint p = ScreenToChart(x, y);
    // All six slots shift alike, so the middles need no new computation. anchor_ then takes the
    // pointer's place, which makes the next call move by the new distance only.
    for (ChartPoint& point : points_) Offset(point, p, anchor_);
    anchor_ = p;
}

Point ToolTChannel::GetHandleScreenPoint(int index) {
    // Only the first line's two ends have a screen point here; any other index, or an end not yet
    // placed, gives (-1, -1).
    if ((index == 0 && handlesPlaced_ >= 1) || (index == 1 && handlesPlaced_ >= 2)) return ChartToScreen(points_[index]);
    return Point{-1, -1};
}

ChartPoint ToolTChannel::GetHandleChartPoint(int index) {
    // Unlike the screen version this serves all four corners, each once it is placed.
    if (index >= 0 && index < 4 && handlesPlaced_ > index) return points_[index];
    return ChartPoint{-1, -1.0f, 0};
}

std::string ToolTChannel::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        std::string inner = tooltext::PointLines(points_);
        const std::string root = Tool::GetSetText(text, version);
        // When the base part fails, the wrapper is still written with the points alone.
        if (root != kTagError) inner += root;
        return tooltext::Wrap("<TOOL_TREND_CHANNEL>", inner);
    }
    int cursor = 0;
    // The cursor carries on from the point lines, so the <TOOL> part is looked for after them.
    if (!tooltext::ReadPointLines(text, cursor, points_)) return kTagError;
    const std::string root = ExtractTagValue(text, "<TOOL>", cursor);
    if (root == kTagError) return kTagError;
    return Tool::GetSetText(root, version);
}

void ToolTChannel::Serialize(ToolArchive& archive) {
    // The base comes first because Capacity() depends on pointCount_, which a book can set. A
    // count of 7 still transfers four points.
    Tool::Serialize(archive);
    for (int i = 0; i < Capacity(); ++i) archive.TransferPoint(points_[i]);
    // The middles are not stored; they follow from the corners.
    if (!archive.IsStoring()) ComputeMidpoints();
}

}  // namespace orva::tools
