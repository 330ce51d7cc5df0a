/*
 * Draws a fan of lines that share point 0 as their origin, with one further point to each line.
 * Drawing, labelling and hit testing walk the same points in screen pixels and pass over those not
 * yet placed. While the fan is being placed, the point that follows the pointer counts as a line
 * too. Labels belong to the plain form only: once lines are carried to the panel's edge, none are
 * drawn. Label rectangles are worked out anew at each labelled drawing, after the font is
 * selected.
 */
#include "tools/ToolTrendFan.h"

#include <algorithm>
#include <cmath>

#include "platform/PrintScale.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace TextFormat = orva::platform::TextFormat;

ToolTrendFan::ToolTrendFan(ToolChart* owner) : ToolLineMulti(owner, tooltype::kTrendFan) {}

// Styles 0 to 9 come in pairs, and the two members of a pair give the same text, except that the
// Roman styles use 2 and 3 for lower case and 4 and 5 for upper case.
std::string ToolTrendFan::LabelText(int g, int style, bool parentheses) {
    std::string text;
    switch (style) {
        case 0: case 1: text = std::to_string(g); break;
        case 2: case 3: case 4: case 5: {
            text = RomanNumeral(g);
            std::reverse(text.begin(), text.end());
            // The shift to lower case relies on the numeral holding only the letters A to Z.
            if (style < 4) std::transform(text.begin(), text.end(), text.begin(), [](char c) { return static_cast<char>(c - 'A' + 'a'); });
            break;
        }
        case 6: case 7: text = std::string(1, static_cast<char>(g % 26 + 96)); break;
        case 8: case 9: text = std::string(1, static_cast<char>(g % 26 + 64)); break;
        // An unknown style leaves the text empty, and with parentheses the label is "()".
        default: break;
    }
    return parentheses ? "(" + text + ")" : text;
}

Point ToolTrendFan::ExtendedEnd(Point s0, Point sg) const {
    const Rect& r = context_.priceRect;
    // Vertical and level lines are settled first, since the slope would divide by zero for the one
    // and the solution for x by zero for the other. A point lying on the origin itself runs to the
    // bottom.
    if (sg.x == s0.x) return Point{sg.x, sg.y < s0.y ? r.top : r.bottom};
    if (sg.y == s0.y) return Point{sg.x < s0.x ? r.left : r.right, sg.y};
    const double k = static_cast<double>(s0.y - sg.y) / static_cast<double>(s0.x - sg.x);
    const double b = s0.y - s0.x * k;
    // Screen y grows downwards, so a line to the right with a negative slope rises. From (105,
    // 128) through (155, 104), k is -0.48 and b is 178.4, which meets y 0 at x 371.
    const bool top = (s0.x < sg.x && k < 0) || (s0.x >= sg.x && k >= 0);
    const int y = top ? r.top : r.bottom;
    return Point{ScreenCoord((y - b) / k), y};
}

void ToolTrendFan::ComputeLabelRects(DrawSurface& dc) {
    const int s = orva::platform::PrintScale();
    const Point s0 = ChartToScreen(points_[0]);
    for (int g = 1; g < std::min(pointCount_, kSlots); ++g) {
        if (points_[static_cast<std::size_t>(g)].bar == kUnsetBar) continue;  // not placed: no label
        // The extent is that of the plain number in every style. A wider label such as a Roman
        // numeral still shows whole, because it is drawn centred and without clipping.
        const orva::platform::Size extent = dc.TextExtent(std::to_string(g));
        const Point sg = ChartToScreen(points_[g]);
        const double theta = s0.x == sg.x ? 0.0 : std::atan(static_cast<double>(s0.y - sg.y) / static_cast<double>(s0.x - sg.x));
        Point l;
        if (sg.x == s0.x) {
            l = Point{sg.x, sg.y < s0.y ? sg.y - 15 : sg.y + 15};
        } else if (sg.x < s0.x) {
            // The arctangent covers only a half turn, so the side is chosen by hand: left of the
            // origin the offset is subtracted, right of it added.
            l = Point{ScreenCoord(sg.x - 15.0 * s * std::cos(theta)), ScreenCoord(sg.y - 15.0 * s * std::sin(theta))};
        } else {
            l = Point{ScreenCoord(sg.x + 15.0 * s * std::cos(theta)), ScreenCoord(sg.y + 15.0 * s * std::sin(theta))};
        }
        const int left = l.x - extent.cx / 2, top = l.y - extent.cy / 2;
        labelRects_[static_cast<std::size_t>(g)] = Rect{left, top, left + extent.cx, top + extent.cy};
    }
}

void ToolTrendFan::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    RaisePenWidth();
    dc.SetBackgroundColor(style_.background.color);
    dc.SelectPen(GeometricPen(style_.foreground.style, ScaledPenWidth(), style_.foreground.color));
    // The second bound keeps the index inside the point and label arrays.
    const int n = std::min(LastLine(), kSlots - 1);
    const bool onScreenSelected = IsSelected() && !dc.IsPrinting();
    const Point s0 = ChartToScreen(points_[0]);
    // With the line flag off, a selected fan still shows its lines on screen so that it can be
    // found; a printout leaves them out.
    if (HasFlag(toolflag::kLineWidth) || onScreenSelected) {
        for (int g = 1; g <= n; ++g) {
            if (points_[static_cast<std::size_t>(g)].bar == kUnsetBar) continue;
            const Point sg = ChartToScreen(points_[static_cast<std::size_t>(g)]);
            dc.Line(s0, HasFlag(toolflag::kShowExtensions) ? ExtendedEnd(s0, sg) : sg);
        }
    }
    if (onScreenSelected) {
        orva::platform::SurfaceStateGuard handleGuard(dc);
        dc.SelectPen(orva::platform::Pen::Solid(style_.foreground.color));
        dc.SelectBrush(orva::platform::Brush::Hollow());
        ComputeHandleRects();
        // n may include the point that still follows the pointer, so the count of placed points
        // limits the handles as well.
        for (int i = 0; i <= n && i < PlacedCount(); ++i) dc.Rectangle(handleRects_[static_cast<std::size_t>(i)]);
    }
    if (HasFlag(toolflag::kShowText) && !HasFlag(toolflag::kShowExtensions)) {
        dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
        dc.SelectFont(style_.font);
        // The rectangles are measured in the surface's current font, so this has to come after
        // SelectFont.
        ComputeLabelRects(dc);
        dc.SetTextColor(style_.fontColor);
        for (int g = 1; g <= n; ++g) {
            if (points_[static_cast<std::size_t>(g)].bar == kUnsetBar) continue;
            Rect r = labelRects_[static_cast<std::size_t>(g)];
            dc.DrawText(r, LabelText(g, GetOptional(), HasFlag(toolflag::kParentheses)),
                        TextFormat::kSingleLine | TextFormat::kCenter | TextFormat::kVCenter | TextFormat::kNoClip);
        }
    }
}

bool ToolTrendFan::HitTestBody(int x, int y) {
    const Point s0 = ChartToScreen(points_[0]);
    const int last = std::min(handlesPlaced_ < pointCount_ ? handlesPlaced_ : handlesPlaced_ - 1, kSlots - 1);
    for (int g = 1; g <= last; ++g) {
        if (points_[static_cast<std::size_t>(g)].bar == kUnsetBar) continue;
        const Point sg = ChartToScreen(points_[static_cast<std::size_t>(g)]);
        // Segments are tested from the origin to the points themselves, and a click must be less
        // than 3 pixels away.
        if (HitTestSegment(s0.x, s0.y, sg.x, sg.y, x, y, 3)) return true;
    }
    return false;
}

std::string ToolTrendFan::GetSetText(const std::string& text, int version) {
    return NestedText<ToolLineMulti>("<TOOL_TREND_FAN>", "<TOOL_LINEMULTI>", text, version);
}

}  // namespace orva::tools
