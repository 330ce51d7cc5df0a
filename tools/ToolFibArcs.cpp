/*
 * Draws a two-point line with half circles around its second anchor, and reads and writes that
 * tool. Levels turns the line's screen length and the option flags into radii and labels; Draw
 * uses the same list twice, first for the arcs and then for the texts at their ends. The stored
 * forms wrap those of the two-point line, with extra flags read from version 0 text and one more
 * byte in the binary record.
 */
#include "tools/ToolFibArcs.h"

#include <cmath>

#include "tools/ToolArchive.h"

namespace orva::tools {

ToolFibArcs::ToolFibArcs(ToolChart* owner) : ToolLine2(owner, tooltype::kFibArcs) {}

std::vector<ToolFibArcs::ArcLevel> ToolFibArcs::Levels() const {
    const Point a = A(), b = B();
    // Widened to double before subtracting, because far-off anchors could overflow an int
    // difference.
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Rounds down, so a line of 100 pixels gives 38, 50 and 61. The cap at the largest int comes
    // before the cast, since casting a larger double is undefined.
    auto radius = [&](double ratio) {
        return static_cast<int>(std::min(std::floor(d * ratio), 2147483647.0));
    };
    std::vector<ArcLevel> levels = {{radius(0.382), "38.2%"}, {radius(0.5), "50.0%"}, {radius(0.618), "61.8%"}};
    if (HasFlag(toolflag::kShow23And78)) {
        levels.push_back({radius(0.236), "23.6%"});
        levels.push_back({radius(0.764), "76.4%"});
    }
    if (HasFlag(toolflag::kShowExtensions)) {
        levels.push_back({radius(1.309), "130.9%"});
        levels.push_back({radius(1.618), "161.8%"});
    }
    return levels;
}

void ToolFibArcs::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    RaisePenWidth();
    // The arcs scale by the target's resolution against the screen's (96 pixels per inch).
    const int ppi = dc.PixelsPerInch().cx;
    // Whole multiples only: 600 pixels per inch gives 6, while 72, 96 or an unknown 0 gives 1.
    const int k = ppi == 96 || ppi <= 0 ? 1 : std::max(ppi / 96, 1);
    ToolLine2::Draw(dc);
    const std::vector<ArcLevel> levels = Levels();
    const Point a = A(), p1 = B();
    // Screen y grows downward, so a smaller y means anchor 0 is higher. Anchors at equal height
    // count as not upper and get the lower halves.
    const bool upper = a.y < p1.y;  // the arcs bulge toward anchor 0
    // The sums are done in 64 bits and cut to the int range, as a centre far off screen plus a
    // large radius would overflow.
    auto box = [&](int r) {
        return Rect{static_cast<int>(std::max<std::int64_t>(std::int64_t{p1.x} - r, INT32_MIN)),
                    static_cast<int>(std::max<std::int64_t>(std::int64_t{p1.y} - r, INT32_MIN)),
                    static_cast<int>(std::min<std::int64_t>(std::int64_t{p1.x} + r, INT32_MAX)),
                    static_cast<int>(std::min<std::int64_t>(std::int64_t{p1.y} + r, INT32_MAX))};
    };
    {
        orva::platform::SurfaceStateGuard arcs(dc);
        dc.SetBackgroundColor(style_.background.color);
        const std::int64_t width = std::max<std::int64_t>(std::int64_t{style_.foreground.width.x} * k, 1);
        dc.SelectPen(GeometricPen(style_.foreground.style, static_cast<int>(std::min<std::int64_t>(width, 1 << 16)),
                                  style_.foreground.color));
        // The order of the two end points selects the half: right to left gives the upper one,
        // left to right the lower.
        for (const ArcLevel& level : levels) {
            const Rect r = box(level.radius);
            const Point right{r.right, p1.y}, left{r.left, p1.y};
            if (upper)
                dc.Arc(r, right, left);
            else
                dc.Arc(r, left, right);
        }
    }
    if (!HasFlag(toolflag::kShowText)) return;
    orva::platform::SurfaceStateGuard textGuard(dc);
    dc.SetTextColor(style_.fontColor);
    dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
    // The labels run upward beside each arc's ends.
    style_.font.escapement = 900;
    style_.font.orientation = 900;
    style_.font.outPrecision = 7;
    dc.SelectFont(style_.font);
    const orva::platform::Size extent = dc.TextExtent("130.9%");
    const int w = extent.cx, t = extent.cy;
    // The labels go on the flat side, 5 scaled pixels from the anchor. As the text runs upward, it
    // starts at the bottom of its row, one text width below top.
    const int top = upper ? p1.y + 5 * k : p1.y - 5 * k - w;
    const int bottom = top + w;
    for (const ArcLevel& level : levels) {
        const Rect r = box(level.radius);
        dc.TextOut(r.left - t / 2, bottom, level.label);
        dc.TextOut(r.right - t / 2, bottom, level.label);
    }
}

std::string ToolFibArcs::GetSetText(const std::string& text, int version) {
    // Version 0 text has these switches beside the line's element rather than inside it, so they
    // are read here before the nested line.
    if (text != tooltext::kGet && version == 0) {
        int cursor = 0;
        tooltext::ReadFlagBit(text, "<SHOW_EXT>", cursor, style_.flags, toolflag::kShowExtensions);
        tooltext::ReadFlagBit(text, "<SHOW_DAYLINES>", cursor, style_.flags, toolflag::kShowDayLines);
        tooltext::ReadFlagBit(text, "<SHOW_23_78>", cursor, style_.flags, toolflag::kShow23And78);
    }
    return NestedText<ToolLine2>("<TOOL_FIB_ARCS>", "<TOOL_LINE2>", text, version);
}

// The pad byte must be taken on loading too, or whatever follows in the archive would be read one
// byte off.
void ToolFibArcs::Serialize(ToolArchive& archive) {
    ToolLine2::Serialize(archive);
    // One pad byte after the line's record, written and skipped alike.
    if (archive.IsStoring())
        archive.PutByte(0);
    else
        archive.GetByte();
}

}  // namespace orva::tools
