/*
 * Keeps a chain of chart points in a fixed array of slots and draws, hit-tests, drags, moves and
 * stores it. Points are held as bar and price and converted to pixels on each use, so zooming and
 * scrolling need no update here. handlesPlaced_ counts the fixed points, and the slot after them
 * holds the one following the pointer. Handle rectangles are recomputed by each handle test, but
 * the body test uses the arc rectangles that the last drawing pass left behind.
 */
#include "tools/ToolLineMulti.h"

#include <algorithm>
#include <cctype>

#include "platform/PrintScale.h"
#include "tools/ToolArchive.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace TextFormat = orva::platform::TextFormat;

// All slots start with the unset bar, which drawing, moving and hit-testing look for. The user's
// defaults are loaded after the factory ones so that they win. Calls made here do not reach
// overrides in derived classes, which are not constructed yet.
ToolLineMulti::ToolLineMulti(ToolChart* owner, int kind) : Tool(owner, kind) {
    points_.fill(ChartPoint{kUnsetBar, 0.0f, 50});
    pointCount_ = kSlots;
    LoadFactoryDefaults();
    LoadUserDefaults();
}

// Takes the largest step that still fits until nothing is left, then reverses the letters: 4 gives
// "IV" and returns "VI". For n of 0 or less the result is empty.
std::string ToolLineMulti::RomanNumeral(int n) {
    static const std::pair<int, const char*> kSteps[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"},
                                                        {100, "C"},  {90, "XC"},  {50, "L"},  {40, "XL"},
                                                        {10, "X"},   {9, "IX"},   {5, "V"},   {4, "IV"},
                                                        {1, "I"}};
    std::string numeral;
    // The cap on the length ends the loop for huge numbers, whose numeral is then cut short.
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

// Each rectangle is centred on its point and four letters M wide. With y growing downwards, a
// point at 100 after one at 80 gets its label from 109 with a gap of 9.
void ToolLineMulti::PlaceLabels(int textHeight, DrawSurface& dc, int gap) {
    const int half = dc.TextExtent("MM").cx;
    const int n = std::min(handlesPlaced_, kSlots);
    for (int i = 0; i < n; ++i) {
        const Point p = ChartToScreen(points_[i]);
        Rect& r = labelRects_[i];
        r.left = p.x - half;
        r.right = p.x + half;
        // Point 0 has no predecessor and is compared with point 1. At equal height the label goes
        // above.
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
    // Refreshed here because the chart may have been scrolled or zoomed since the last use.
    ComputeHandleRects();
    dc.SelectPen(orva::platform::Pen::Solid(style_.foreground.color));
    dc.SelectBrush(orva::platform::Brush::Hollow());
    for (int i = 0; i < PlacedCount(); ++i) dc.Rectangle(handleRects_[i]);
}

std::string ToolLineMulti::PointLabel(int i, int style, bool parentheses) {
    std::string label;
    if (style == 0 || style == 1) {
        label = std::to_string(i + 1);
    } else if (style >= 2 && style <= 5) {
        label = RomanNumeral(i + 1);
        // RomanNumeral returns its letters reversed, so this puts them back in reading order: "VI"
        // for the fourth point becomes "IV".
        std::reverse(label.begin(), label.end());
        const bool lower = style <= 3;
        for (char& c : label) c = static_cast<char>(lower ? std::tolower(c) : std::toupper(c));
    } else if (style == 6 || style == 7) {
        // The letters wrap after 26 points, and adding 26 keeps a negative index in range: 26
        // gives 'a' and -1 gives 'z'.
        label = std::string(1, static_cast<char>('a' + ((i % 26) + 26) % 26));
    } else if (style == 8 || style == 9) {
        label = std::string(1, static_cast<char>('A' + ((i % 26) + 26) % 26));
    }
    return parentheses ? "(" + label + ")" : label;
}

void ToolLineMulti::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    dc.SetBackgroundColor(style_.background.color);
    const int s = orva::platform::PrintScale();
    const int width = ScaledPenWidth();
    // The points drawn: the placed ones and the one following the pointer.
    std::vector<Point> screen;
    // With two points placed this visits slots 0 to 2, the last being the pointer's. Once all are
    // placed, pointCount_ - 1 stops it from going past the final point.
    for (int i = 0; i <= std::min(handlesPlaced_, pointCount_ - 1) && i < kSlots; ++i) {
        // An unset bar must not be converted to pixels, and no later point is joined across the
        // gap.
        if (points_[i].bar == kUnsetBar) break;
        screen.push_back(ChartToScreen(points_[i]));
    }
    const bool arcs = HasFlag(kShowArcs);
    const bool texts = HasFlag(toolflag::kShowText);
    // The lines are also drawn when neither arcs nor text are shown; otherwise an unselected tool
    // would be invisible.
    const bool lines = IsSelected() || HasFlag(toolflag::kLineWidth) || (!arcs && !texts);
    dc.SelectPen(GeometricPen(style_.foreground.style, width, style_.foreground.color));
    if (lines && screen.size() >= 2) dc.Polyline(screen);
    DrawHandles(dc);
    const bool labelled = GetKind() == tooltype::kLineMulti || GetKind() == tooltype::kOneTwoThree;
    if (texts && labelled) {
        // Ends with this block, so the font, text colour and background mode are restored before
        // the arcs are drawn.
        orva::platform::SurfaceStateGuard textGuard(dc);
        dc.SelectFont(style_.font);
        dc.SetTextColor(style_.fontColor);
        dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
        const int h = dc.TextExtent("Mg").cy;
        // The gap of 9 is larger than the arcs' radius of 7 at the same scale, so a label stays
        // clear of the half circle.
        PlaceLabels(h, dc, 9 * s);
        // Placed points only: the point following the pointer has no label place yet.
        for (int i = 0; i < std::min(handlesPlaced_, kSlots); ++i)
            dc.DrawText(labelRects_[i], PointLabel(i, GetOptional(), HasFlag(toolflag::kParentheses)),
                        TextFormat::kSingleLine | TextFormat::kCenter | TextFormat::kVCenter | TextFormat::kNoClip);
    }
    // Called even with arcs off, since it also refreshes the rectangles that HitTestBody reads.
    if (style_.background.width.x > 0) DrawArcs(dc, width, arcs);
}

void ToolLineMulti::DrawArcs(DrawSurface& dc, int width, bool show) {
    // A half circle at each placed point: over it at a peak, under it at a trough.
    const int a = 7 * orva::platform::PrintScale();
    const int n = std::min(handlesPlaced_, kSlots);
    for (int i = 0; i < n; ++i) {
        const Point p = ChartToScreen(points_[i]);
        extraRects_[i] = Rect{p.x - a, p.y - a, p.x + a, p.y + a};
    }
    // Returns only after the rectangles are stored, so hit-testing has them without any arc being
    // drawn.
    if (!show) return;
    orva::platform::SurfaceStateGuard arcGuard(dc);
    dc.SelectPen(GeometricPen(orva::platform::kPenStyleSolid, width, style_.foreground.color));
    for (int i = 0; i < n; ++i) {
        // Smaller y is higher on the screen. Heights of 80, 100 and 60 give a peak, a trough and a
        // peak.
        const int y = ChartToScreen(points_[i]).y;
        // Point 0 is a peak when it stands above point 1 (a tie: a trough);
        // a later point is a trough when the one before stands above it (a tie: a peak).
        const bool peak = i == 0 ? y < ChartToScreen(points_[1]).y : !(ChartToScreen(points_[i - 1]).y < y);
        const Rect& r = extraRects_[i];
        const int middle = (r.top + r.bottom) / 2;
        // Both arcs use the same two ends; swapping start and end selects the upper or the lower
        // half.
        const Point left{r.left, middle}, right{r.right, middle};
        if (peak)
            dc.Arc(r, right, left);
        else
            dc.Arc(r, left, right);
    }
}

// The count goes up before the slot is chosen. With two points placed, index -1 and `placed` set,
// the count becomes 3 and the point goes to slot 3. Slot keeps a full tool within the array.
void ToolLineMulti::SetPoint(int bar, float price, int position, int index, bool placed) {
    if (placed) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    points_[Slot(index == -1 ? handlesPlaced_ : index)] = ChartPoint{bar, price, position};
}

// Works like SetPoint, but from a pointer position, which is snapped before it is converted back
// to bar and price.
void ToolLineMulti::DragHandle(int x, int y, int handle, bool add) {
    const Point p = SnapToBarPrice(x, y);
    if (add) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    points_[Slot(handle == -1 ? handlesPlaced_ : handle)] = ScreenToChart(p.x, p.y);
}

int ToolLineMulti::HitTestHandle(int x, int y) {
    ComputeHandleRects();
    // Where handles overlap, the lowest index wins.
    for (int i = 0; i < PlacedCount(); ++i)
        if (PtInHandle(handleRects_[i], Point{x, y})) return i;
    return -1;
}

bool ToolLineMulti::HitTestBody(int x, int y) {
    for (int i = 0; i < std::min(handlesPlaced_, kSlots); ++i) {
        if (extraRects_[i].Contains(Point{x, y})) return true;
        // The segment to the pointer's point counts too if that point is set. The last slot has no
        // successor, and a segment with an unset end has no place on the screen.
        if (i + 1 >= kSlots || points_[i].bar == kUnsetBar || points_[i + 1].bar == kUnsetBar) continue;
        const Point a = ChartToScreen(points_[i]), b = ChartToScreen(points_[i + 1]);
        if (HitTestSegment(a.x, a.y, b.x, b.y, x, y, 3)) return true;
    }
    return false;
}

// x and y are the pointer's position, not a distance: the shift is the step from anchor_, the
// position of the previous call.
void ToolLineMulti::MoveBy(int x, int y) {
    const ChartPoint p = ScreenToChart(x, y);
    for (ChartPoint& point : points_) {
        // Unset points are left alone, because shifting the marker bar would make them look set.
        if (point.bar != kUnsetBar) Offset(point, p, anchor_);
    }
    // Updated after the loop, since every point must move by the same step.
    anchor_ = p;
}

Point ToolLineMulti::GetHandleScreenPoint(int index) {
    if (index < 0 || index >= PlacedCount()) return Point{-1, -1};
    return ChartToScreen(points_[index]);
}

ChartPoint ToolLineMulti::GetHandleChartPoint(int index) {
    // The result for a bad index has bar -1, not kUnsetBar, so callers cannot test it against that
    // marker.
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
    // The cursor carries on from the point lines, so the base element is searched for after them.
    int cursor = 0;
    if (!tooltext::ReadPointLines(text, cursor, points_)) return kTagError;
    const std::string root = ExtractTagValue(text, "<TOOL>", cursor);
    if (root == kTagError) return kTagError;
    return Tool::GetSetText(root, version);
}

void ToolLineMulti::Serialize(ToolArchive& archive) {
    Tool::Serialize(archive);
    // Transfers the class's full point count, placed or not, after the base part. Changing that
    // order or count changes the archive's layout.
    for (int i = 0; i < std::min(pointCount_, kSlots); ++i) archive.TransferPoint(points_[i]);
}

}  // namespace orva::tools
