/*
 * Draws a ruler with a small square at its percentage level and turns vertical drags of that
 * square into a new percentage. Draw places the square and stores its rectangle, which both hit
 * tests read, so they follow the last painting. DragHandle changes only the style value, and the
 * square moves at the next Draw. Other handles go to the rectangle base class.
 */
#include "tools/ToolNPerc.h"

#include <cmath>
#include <cstdlib>

#include "platform/PrintScale.h"

namespace orva::tools {

ToolNPerc::ToolNPerc(ToolChart* owner) : ToolFifty(owner, tooltype::kNPercent) {}

void ToolNPerc::Draw(DrawSurface& dc) {
    ToolFifty::Draw(dc);
    orva::platform::SurfaceStateGuard guard(dc);
    const int s = orva::platform::PrintScale();
    const Point a = A(), b = B();
    // Widening to 64 bits before subtracting keeps far-apart corners from overflowing int.
    const std::int64_t dx = std::llabs(static_cast<std::int64_t>(b.x) - a.x);
    const std::int64_t dy = std::llabs(static_cast<std::int64_t>(b.y) - a.y);
    const int x = ScreenCoord(static_cast<double>(std::min(a.x, b.x) + dx / 2));
    const int y = ScreenCoord(static_cast<double>(std::min(a.y, b.y)) +
                                std::trunc(static_cast<double>(dy) * GetOptional() / 100.0));
    levelHandle_ = Rect{x - 2 * s, y - 2 * s, x + 2 * s, y + 2 * s};
    orva::platform::Pen pen = orva::platform::Pen::Cosmetic(orva::platform::kPenStyleDot, style_.foreground.color);
    pen.width = std::max(style_.foreground.width.x, 1);
    dc.SelectPen(pen);
    dc.SelectBrush(orva::platform::Brush::Hollow());
    dc.Rectangle(levelHandle_);
}

void ToolNPerc::DragHandle(int x, int y, int handle, bool add) {
    if (handle != kLevelHandle) {
        ToolRect::DragHandle(x, y, handle, add);
        return;
    }
    // The percentage runs down from the upper edge, whichever corner was placed first. Corners at
    // y 100 and 300 with the pointer at 150 give 50 * 100 / 200 = 25. Pointers beyond either edge
    // give 0 or 100, and a flat ruler gives 0, which also avoids dividing by zero.
    const int y0 = A().y, y1 = B().y;
    int n;
    if ((y0 < y1 && y < y0) || (y1 < y0 && y < y1)) {
        n = 0;
    } else if ((y0 < y1 && y > y1) || (y1 < y0 && y > y0)) {
        n = 100;
    } else if (y0 == y1) {
        n = 0;
    } else {
        n = static_cast<int>((static_cast<std::int64_t>(y) - std::min(y0, y1)) * 100 / std::llabs(static_cast<std::int64_t>(y0) - y1));
    }
    style_.optional[0] = n;
}

int ToolNPerc::HitTestHandle(int x, int y) {
    // Corners win, so a square sitting at 0 or 100 percent cannot keep a corner from being
    // grabbed.
    const int corner = ToolRect::HitTestHandle(x, y);
    if (corner >= 0) return corner;
    return PtInHandle(levelHandle_, Point{x, y}) ? kLevelHandle : -1;
}

bool ToolNPerc::HitTestBody(int x, int y) {
    return levelHandle_.Contains(Point{x, y}) || ToolFifty::HitTestBody(x, y);
}

std::string ToolNPerc::GetSetText(const std::string& text, int version) {
    return NestedText<ToolFifty>("<TOOL_N_PERCENT>", "<TOOL_FIFTY>", text, version);
}

}  // namespace orva::tools
