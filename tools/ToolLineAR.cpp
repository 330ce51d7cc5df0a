/*
 * Adds pairs of parallel lines to the two-point line, one on each side of it at the pair's
 * distance. distances_ and mask_ are the settings; Rebuild derives pairs_ from the ends, the
 * distances and the price panel, and drawing and hit-testing read the result. Dragging, moving and
 * SetLineCount rebuild at once, while reading from text raises pendingRebuild_ and leaves the work
 * to Recalc. Hit-testing reports pair i as handle 2 * i + 2, which DragHandle turns back into a
 * pair.
 */
#include "tools/ToolLineAR.h"

#include <bit>
#include <cmath>
#include <cstdio>

#include "platform/PrintScale.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace setting = orva::settings::setting;

ToolLineAR::ToolLineAR(ToolChart* owner) : ToolLine2(owner, tooltype::kLineAR) {
    distances_.fill(-1.0);
    pointCount_ = 2;
    // Loaded again although ToolLine2's constructor has done so: only here do the versions that
    // fill mask_ and distances_ run.
    LoadFactoryDefaults();
    LoadUserDefaults();
    mask_ = static_cast<std::int8_t>(style_.flags2 & 0xFF);
}

void ToolLineAR::LoadFactoryDefaults() {
    Tool::LoadFactoryDefaults();
    mask_ = 0;
    orva::settings::GetProgDefault(setting::TOOL_PREFS_LineExts, distances_.data(),
                                   static_cast<int>(sizeof(double) * kPairs));
}

void ToolLineAR::LoadUserDefaults() {
    Tool::LoadUserDefaults();
    mask_ = static_cast<std::int8_t>(style_.flags2 & 0xFF);
    orva::settings::GetProgVal(setting::TOOL_PREFS_LineExts, distances_.data(), static_cast<int>(sizeof(double) * kPairs));
}

void ToolLineAR::SaveUserDefaults() {
    // Has to precede the base call, which saves the style. The mask widens with its sign, so all
    // eight bits set is -1 and becomes 0xFFFFFFFF; loading takes the low eight bits back.
    style_.flags2 = static_cast<std::uint32_t>(static_cast<std::int32_t>(mask_));
    Tool::SaveUserDefaults();
    orva::settings::SetProgVal(setting::TOOL_PREFS_LineExts, distances_.data(), static_cast<int>(sizeof(double) * kPairs));
}

int ToolLineAR::GetLineCount() const { return std::popcount(static_cast<std::uint8_t>(mask_)); }

std::uint32_t ToolLineAR::ToggleLock() {
    SetFlag(kLockSpacing, !IsLocked());
    return style_.flags;
}

void ToolLineAR::ExtendedEnds(Point& e0, Point& e1) const {
    e0 = A();
    e1 = B();
    if (!HasFlag(toolflag::kShowExtensions)) return;
    const Rect& r = context_.priceRect;
    const Point a = e0, b = e1;
    if (a.y == b.y) {
        const bool rightward = a.x < b.x;
        e0 = Point{rightward ? r.left : r.right, a.y};
        e1 = Point{rightward ? r.right : r.left, b.y};
    } else if (a.x == b.x) {
        const bool downward = a.y < b.y;
        if (r.top < a.y && a.y < r.bottom) e0.y = downward ? r.top : r.bottom;
        if (r.top < b.y && b.y < r.bottom) e1.y = downward ? r.bottom : r.top;
    } else {
        const double m = static_cast<double>(b.y - a.y) / static_cast<double>(b.x - a.x);
        const double c = b.y - m * b.x;
        e0 = Point{r.left, ScreenCoord(m * r.left + c)};
        e1 = Point{r.right, ScreenCoord(m * r.right + c)};
    }
}

void ToolLineAR::Rebuild(int i) {
    const int s = orva::platform::PrintScale();
    Point e0, e1;
    ExtendedEnds(e0, e1);
    const double d = distances_[static_cast<std::size_t>(i)];
    Point pa, pb, pc, pd;
    if (e0.y == e1.y) {
        const int t = ScreenCoord(s * d);
        pa = {e0.x, ScreenCoord(static_cast<double>(e0.y) + t)};
        pb = {e1.x, ScreenCoord(static_cast<double>(e1.y) + t)};
        pc = {e0.x, ScreenCoord(static_cast<double>(e0.y) - t)};
        pd = {e1.x, ScreenCoord(static_cast<double>(e1.y) - t)};
    } else {
        const Point a = A(), b = B();
        const double k = a.x == b.x ? 0.0 : static_cast<double>(b.y - a.y) / static_cast<double>(b.x - a.x);
        const double m = k == 0.0 ? 0.0 : -1.0 / k;
        const double root = std::sqrt(m * m + 1.0);
        const int kx = ScreenCoord(s * (-d / root));
        const int my = ScreenCoord(s * (-(m * d) / root));
        auto shift = [](Point p, int dx, int dy) {
            return Point{ScreenCoord(static_cast<double>(p.x) + dx), ScreenCoord(static_cast<double>(p.y) + dy)};
        };
        pa = shift(e0, -kx, -my);
        pb = shift(e1, -kx, -my);
        pc = shift(e0, kx, my);
        pd = shift(e1, kx, my);
    }
    // Stored as chart points, 0-1 on one side and 2-3 on the other; Draw and OnPair rely on that
    // order.
    auto& pair = pairs_[static_cast<std::size_t>(i)];
    pair = {ScreenToChart(pa.x, pa.y), ScreenToChart(pb.x, pb.y), ScreenToChart(pc.x, pc.y), ScreenToChart(pd.x, pd.y)};
}

void ToolLineAR::RebuildAll() {
    for (int i = 0; i < kPairs; ++i) Rebuild(i);
}

// Resets the distances of every pair, not just the first n. Unlocked spacing gives 10, 20, 30 and
// so on; locked spacing keeps a first distance of at least 10, so 15 gives 15, 30, 45. An n of 3
// makes the mask 7, and one outside 1 to kPairs clears it.
void ToolLineAR::SetLineCount(int n) {
    double first = 10.0;
    if (IsLocked() && n > 0) first = std::max(distances_[0], 10.0);
    distances_[0] = first;
    for (int i = 1; i < kPairs; ++i) distances_[static_cast<std::size_t>(i)] = IsLocked() ? (i + 1) * first : distances_[static_cast<std::size_t>(i - 1)] + 10.0;
    RebuildAll();
    mask_ = static_cast<std::int8_t>(n >= 1 && n <= kPairs ? (1 << n) - 1 : 0);
}

bool ToolLineAR::OnPair(int i, int x, int y) const {
    const auto& pair = pairs_[static_cast<std::size_t>(i)];
    const Point pa = ChartToScreen(pair[0]), pb = ChartToScreen(pair[1]);
    const Point pc = ChartToScreen(pair[2]), pd = ChartToScreen(pair[3]);
    return HitTestSegment(pa.x, pa.y, pb.x, pb.y, x, y, 3) || HitTestSegment(pc.x, pc.y, pd.x, pd.y, x, y, 3);
}

void ToolLineAR::Draw(DrawSurface& dc) {
    // The base goes first because it raises a zero pen width in the style, which ScaledPenWidth
    // then reads. Its guard restores the surface afterwards, so colour and pen are set again here.
    ToolLine2::Draw(dc);
    orva::platform::SurfaceStateGuard guard(dc);
    dc.SetBackgroundColor(style_.background.color);
    dc.SelectPen(GeometricPen(style_.foreground.style, ScaledPenWidth(), style_.foreground.color));
    for (int i = 0; i < kPairs; ++i) {
        if (!Shown(i)) continue;
        const auto& pair = pairs_[static_cast<std::size_t>(i)];
        dc.Line(ChartToScreen(pair[0]), ChartToScreen(pair[1]));
        dc.Line(ChartToScreen(pair[2]), ChartToScreen(pair[3]));
    }
}

void ToolLineAR::DragHandle(int x, int y, int handle, bool add) {
    if (handle >= 2 && handle < 2 + 2 * kPairs && handle % 2 == 0) {
        const int j = (handle - 2) / 2;
        const Point p0 = A(), p1 = B();
        double d;
        if (p0.x == p1.x) {
            d = std::abs(static_cast<double>(x) - p0.x);
        } else if (p0.y == p1.y) {
            d = std::abs(static_cast<double>(y) - p0.y);
        } else {
            // Perpendicular distance in screen units: ends (0, 0) and (40, -30) with the pointer
            // at (6, 8) give 500 / 50 = 10. Coinciding ends, whose length is 0, were caught by the
            // first case.
            const double dx = static_cast<double>(p1.x) - p0.x, dy = static_cast<double>(p1.y) - p0.y;
            d = std::abs(dx * (static_cast<double>(p0.y) - y) - (static_cast<double>(p0.x) - x) * dy) /
                std::sqrt(dx * dx + dy * dy);
        }
        if (IsLocked()) {
            // The dragged pair sets the common spacing: pair 1 dragged to 30 gives 15, 30, 45.
            for (int i = 0; i < kPairs; ++i) distances_[static_cast<std::size_t>(i)] = d / (j + 1) * (i + 1);
            RebuildAll();
            return;
        }
        // A pair stays between its neighbours.
        if (j > 0 && distances_[static_cast<std::size_t>(j - 1)] > d) d = distances_[static_cast<std::size_t>(j - 1)];
        // With neighbours at 10 and 30, a drag to 35 stops at 30. An index at or past the line
        // count sets no upper limit.
        if (j + 1 < GetLineCount() && distances_[static_cast<std::size_t>(j + 1)] < d) d = distances_[static_cast<std::size_t>(j + 1)];
        distances_[static_cast<std::size_t>(j)] = d;
        Rebuild(j);
        return;
    }
    ToolLine2::DragHandle(x, y, handle, add);
    RebuildAll();
}

int ToolLineAR::HitTestHandle(int x, int y) {
    const int end = ToolLine2::HitTestHandle(x, y);
    if (end >= 0) return end;
    for (int i = 0; i < kPairs; ++i)
        if (Shown(i) && OnPair(i, x, y)) return 2 * i + 2;
    return -1;
}

bool ToolLineAR::HitTestBody(int x, int y) {
    if (ToolLine2::HitTestBody(x, y)) return true;
    for (int i = 0; i < kPairs; ++i)
        if (Shown(i) && OnPair(i, x, y)) return true;
    return false;
}

void ToolLineAR::MoveBy(int x, int y) {
    ToolLine2::MoveBy(x, y);
    RebuildAll();
}

void ToolLineAR::Recalc() {
    // Until this runs after a read from text, the pairs still match the earlier ends and
    // distances.
    if (!pendingRebuild_) return;
    RebuildAll();
    pendingRebuild_ = false;
}

std::string ToolLineAR::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        std::string inner = tooltext::PointLines(points_);
        inner += tooltext::Line("<MASK_EXT>", std::to_string(static_cast<int>(mask_)));
        std::string list;
        for (int i = 0; i < kPairs; ++i) {
            char buf[64];
            std::snprintf(buf, sizeof buf, i == 0 ? "%f" : ",%f", distances_[static_cast<std::size_t>(i)]);
            list += buf;
        }
        inner += tooltext::Line("<AR_EXTENSIONS>", list);
        // Tool's version is called because ToolLine2's would write the points a second time in a
        // section of its own.
        const std::string root = Tool::GetSetText(text, version);
        if (root != kTagError) inner += root;
        return tooltext::Wrap("<TOOL_LINE_AR>", inner);
    }
    int cursor = 0;
    if (!tooltext::ReadPointLines(text, cursor, points_)) return kTagError;
    const std::string mask = ExtractTagValue(text, "<MASK_EXT>", cursor);
    // The mask is written as a signed number, -1 for all eight bits, and the low byte restores it.
    // A missing entry keeps the current mask.
    if (mask != kTagError) mask_ = static_cast<std::int8_t>(orva::settings::ReadInt(mask) & 0xFF);
    const std::string list = ExtractTagValue(text, "<AR_EXTENSIONS>", cursor);
    if (list != kTagError) {
        std::size_t from = 0;
        int i = 0;
        // Empty pieces use up no slot, so 10,,20 fills distances 0 and 1. A shorter list leaves
        // the remaining distances as they were, and entries past kPairs are not read.
        while (from <= list.size() && i < kPairs) {
            const std::size_t comma = std::min(list.find(',', from), list.size());
            const std::string piece = list.substr(from, comma - from);
            if (!piece.empty()) {
                // A distance is a count of bars, as dragging a pair sets it:
                // one beyond any chart's bars (or no number) is damage.
                const double v = orva::settings::ReadReal(piece);
                if (!std::isfinite(v) || std::fabs(v) > kMaxDistance) return kTagError;
                distances_[static_cast<std::size_t>(i++)] = v;
            }
            from = comma + 1;
        }
    }
    // Raised before the TOOL section is checked: the ends have been read by now, so the pairs are
    // stale even if the text is then refused.
    pendingRebuild_ = true;
    const std::string root = ExtractTagValue(text, "<TOOL>", cursor);
    if (root == kTagError) return kTagError;
    return Tool::GetSetText(root, version);
}

}  // namespace orva::tools
