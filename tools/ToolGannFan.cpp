/*
 * Draws a fan of nine lines from anchor A to points on the two far edges of the rectangle that A
 * and B span, labels them and sets the handles. With extensions on, Draw and ComputeHandleRects
 * both move the far corner through Extend, so lines and handles stay together. PlaceLabels fills
 * the label rectangles and decides which labels have room; Draw then writes just those. It
 * measures text, so the label font must be selected before it runs.
 */
#include "tools/ToolGannFan.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/PrintScale.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace TextFormat = orva::platform::TextFormat;

namespace {
// These values index the texts, the rectangles and the shown marks alike, and loops and
// comparisons run over ranges of them, so their order must not change: first the labels along b's
// horizontal edge, then the diagonal, then those beside b's vertical edge.
enum { k1x8, k1x4, k1x3, k1x2, k1x1, k2x1, k3x1, k4x1, k8x1 };
constexpr const char* kLabelTexts[] = {"1x8", "1x4", "1x3", "1x2", "1x1", "2x1", "3x1", "4x1", "8x1"};
}  // namespace

ToolGannFan::ToolGannFan(ToolChart* owner) : ToolRect(owner, tooltype::kGannFan) {}

// There is no range check, so i must be 0 to 8.
const char* ToolGannFan::LabelText(int i) { return kLabelTexts[i]; }

// Moves b along its line from a to 10 pixels outside the panel, through the edge b is farther
// from. With a (0,0), b (50,20) and a panel of 200 by 100, the right edge is 150 away and the
// bottom 80, so x becomes 210 and y 210 * 20 / 50 = 84. A b already past that edge is pulled back
// to it.
Point ToolGannFan::Extend(Point a, Point b, const Rect& panel) {
    // 64-bit arithmetic: far-off anchors must not overflow.
    std::int64_t ax = a.x, ay = a.y, bx = b.x, by = b.y;
    const std::int64_t L = panel.left, T = panel.top, R = panel.right, Bt = panel.bottom;
    // Keeps the divisions from dividing by zero; the last branch needs it, as it also takes lines
    // going straight up or straight left.
    auto nz = [](std::int64_t v) { return v == 0 ? std::int64_t{1} : v; };
    // A steep line can leave the int range when it is extended, so the result is held at the int
    // limits.
    auto clampInt = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    if (ax <= bx && ay <= by) {
        // Anchors on one spot have no direction; moving b by one pixel each way gives a diagonal
        // down to the right.
        if (ax == bx) ++bx;
        if (ay == by) ++by;
        const std::int64_t dy = nz(by - ay), dx = nz(bx - ax);
        if (std::llabs(bx - R) > std::llabs(by - Bt)) {
            bx = R + 10;
            by = (bx - ax) * dy / dx + ay;
        } else {
            by = Bt + 10;
            bx = (by - ay) * dx / dy + ax;
        }
    } else if (ax < bx && ay > by) {
        const std::int64_t dy = nz(ay - by), dx = nz(bx - ax);
        if (std::llabs(bx - R) > std::llabs(by - T)) {
            bx = R + 10;
            by = ay - (bx - ax) * dy / dx;
        } else {
            by = T - 10;
            bx = (ay - by) * dx / dy + ax;
        }
    } else if (ax > bx && ay < by) {
        const std::int64_t dy = nz(by - ay), dx = nz(ax - bx);
        if (std::llabs(bx - L) > std::llabs(by - Bt)) {
            bx = L - 10;
            by = (ax - bx) * dy / dx + ay;
        } else {
            by = Bt + 10;
            bx = ax - (by - ay) * dx / dy;
        }
    } else {
        const std::int64_t dy = nz(ay - by), dx = nz(ax - bx);
        if (std::llabs(bx - L) > std::llabs(by - T)) {
            bx = L - 10;
            by = ay - (ax - bx) * dy / dx;
        } else {
            by = T - 10;
            bx = ax - (ay - by) * dx / dy;
        }
    }
    return Point{clampInt(bx), clampInt(by)};
}

// The base class sets the handles first, and they stay as they are unless extensions are on.
void ToolGannFan::ComputeHandleRects() {
    ToolRect::ComputeHandleRects();
    if (!HasFlag(toolflag::kShowExtensions)) return;
    // The far corner's handles follow the extended fan.
    const Point a = A();
    const Point b = Extend(a, B(), context_.priceRect);
    // The sum of two ints can overflow, so the midpoint is taken in 64 bits.
    const int mx = static_cast<int>((static_cast<std::int64_t>(a.x) + b.x) / 2);
    const int my = static_cast<int>((static_cast<std::int64_t>(a.y) + b.y) / 2);
    // The order gives the handle numbers: 0 at A, 7 at the far corner, with no handle in the
    // centre.
    const Point corners[8] = {{a.x, a.y}, {mx, a.y}, {b.x, a.y}, {a.x, my},
                              {b.x, my}, {a.x, b.y}, {mx, b.y}, {b.x, b.y}};
    for (int i = 0; i < 8; ++i)
        handleRects_[i] = Rect{corners[i].x - 2, corners[i].y - 2, corners[i].x + 2, corners[i].y + 2};
}

void ToolGannFan::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    RaisePenWidth();
    dc.SetBackgroundColor(style_.background.color);
    const int width = ScaledPenWidth();
    const auto color = style_.foreground.color;
    const Point a = A();
    Point b = B();
    if (HasFlag(toolflag::kShowExtensions)) b = Extend(a, b, context_.priceRect);
    const auto ax = static_cast<std::int64_t>(a.x), ay = static_cast<std::int64_t>(a.y);
    // The differences keep their signs, so one formula serves all four directions: from x 100 to x
    // 20, dx is 80 and a quarter of the way is 100 - 20 = 80.
    const std::int64_t dx = ax - b.x, dy = ay - b.y;
    // This edge is at b's height, which is above A when b is the upper anchor.
    auto onBottom = [&](int n) { return Point{static_cast<int>(ax - dx / n), b.y}; };
    auto onSide = [&](int n) { return Point{b.x, static_cast<int>(ay - dy / n)}; };
    dc.SelectPen(GeometricPen(style_.foreground.style, width, color));
    dc.Line(a, Point{b.x, a.y});
    dc.Line(a, Point{a.x, b.y});
    dc.SelectPen(GeometricPen(orva::platform::kPenStyleDash, width, color));
    // Dashed and dotted lines take turns round the fan, so neighbouring lines differ: 8, 3, the
    // diagonal, 3 and 8 are dashed, and the 4s and 2s between them dotted.
    for (Point end : {onBottom(8), onBottom(3), b, onSide(3), onSide(8)}) dc.Line(a, end);
    dc.SelectPen(GeometricPen(orva::platform::kPenStyleDot, width, color));
    for (Point end : {onBottom(4), onBottom(2), onSide(2), onSide(4)}) dc.Line(a, end);
    ComputeHandleRects();
    DrawHandles(dc, 8);
    if (HasFlag(toolflag::kShowText)) {
        orva::platform::SurfaceStateGuard textGuard(dc);
        dc.SetTextColor(style_.fontColor);
        dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
        dc.SelectFont(style_.font);
        dc.SetBackgroundColor(0xFFFFFF);
        PlaceLabels(dc);
        for (int i = 0; i < kLabels; ++i) {
            if (!labelShown_[i]) continue;
            // Labels up to 1x2 are centred on their line's end; the others start at the left of a
            // shared column.
            const unsigned align = i <= k1x2 ? TextFormat::kCenter : TextFormat::kLeft;
            Rect r = labelRects_[i];
            dc.DrawText(r, kLabelTexts[i], TextFormat::kSingleLine | TextFormat::kVCenter | align | TextFormat::kNoClip);
        }
    }
}

void ToolGannFan::PlaceLabels(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    const int s = orva::platform::PrintScale();
    const Point a = A(), b = B();
    const int h = dc.TextExtent("Mg").cy;
    const int w = dc.TextExtent("1x8").cx;
    const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    auto& r = labelRects_;
    auto setTop = [&](int i, int top) {
        r[i].top = top;
        r[i].bottom = top + h;
    };
    // Indexed by label; the zeros belong to labels that the loops below never divide by.
    const int ratios[] = {0, 0, 0, 0, 0, 2, 3, 4, 8};
    if (a.y < b.y) {
        for (int i = k1x8; i <= k1x1; ++i) setTop(i, b.y + 5 * s);
        for (int i = k2x1; i <= k8x1; ++i) setTop(i, a.y + dy / ratios[i] - h / 2);
    } else {
        for (int i = k1x8; i <= k1x1; ++i) setTop(i, b.y - 5 * s - h);
        for (int i = k2x1; i <= k8x1; ++i) setTop(i, a.y - dy / ratios[i] - h / 2);
    }
    // A label is shown only if it clears its neighbour with space between, as touching counts as
    // overlap. For a fan running down 64 pixels with labels 16 high, 4x1 ends at 24 where 2x1
    // starts, so it is hidden.
    auto above = [&](int first, int second) { return r[first].bottom < r[second].top; };
    if (a.y < b.y) {
        labelShown_[k2x1] = above(k2x1, k1x1);
        // 3x1 gives way to 4x1: it is tested against 4x1, while 4x1 is tested against 2x1.
        labelShown_[k3x1] = above(k4x1, k3x1);
        labelShown_[k4x1] = above(k4x1, k2x1);
        labelShown_[k8x1] = above(k8x1, k4x1);
    } else {
        labelShown_[k2x1] = above(k1x1, k2x1);
        labelShown_[k3x1] = above(k3x1, k4x1);
        labelShown_[k4x1] = above(k2x1, k4x1);
        labelShown_[k8x1] = above(k4x1, k8x1);
    }
    const int columns[] = {8, 4, 3, 2};
    if (a.x < b.x) {
        for (int i = k1x8; i <= k1x2; ++i) {
            r[i].left = a.x + dx / columns[i] - w / 2;
            r[i].right = r[i].left + w;
        }
        r[k1x1].left = a.x + dx + 5 * s;
        r[k1x1].right = r[k1x1].left + 2 * w;
    } else {
        r[k1x8].left = a.x - dx / 8 - w;
        for (int i = k1x4; i <= k1x2; ++i) r[i].left = a.x - dx / columns[i] - w / 2;
        for (int i = k1x8; i <= k1x2; ++i) r[i].right = r[i].left + w;
        r[k1x1].right = a.x - dx - 5 * s;
        r[k1x1].left = r[k1x1].right - w;
    }
    // These labels take over the column of 1x1, so that one must be placed before them.
    for (int i = k2x1; i <= k8x1; ++i) {
        r[i].left = r[k1x1].left;
        r[i].right = r[k1x1].right;
    }
    auto leftOf = [&](int first, int second) { return r[first].right < r[second].left; };
    // The same rule sideways: 1x3 gives way to 1x4, and 1x2 must clear the 1x1 column.
    if (a.x < b.x) {
        labelShown_[k1x8] = leftOf(k1x8, k1x4);
        labelShown_[k1x4] = leftOf(k1x4, k1x2);
        labelShown_[k1x3] = leftOf(k1x4, k1x3);
        labelShown_[k1x2] = leftOf(k1x2, k1x1);
    } else {
        labelShown_[k1x8] = leftOf(k1x4, k1x8);
        labelShown_[k1x4] = leftOf(k1x2, k1x4);
        labelShown_[k1x3] = leftOf(k1x3, k1x4);
        labelShown_[k1x2] = leftOf(k1x1, k1x2);
    }
    // The diagonal's label depends on no other and is the one the rest must clear.
    labelShown_[k1x1] = true;
}

// The fan adds no values of its own to the text, only an outer element round the rectangle's.
std::string ToolGannFan::GetSetText(const std::string& text, int version) {
    return NestedText<ToolRect>("<TOOL_GANN_FAN>", "<TOOL_RECT>", text, version);
}

}  // namespace orva::tools
