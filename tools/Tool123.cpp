/*
 * Draws a three-point swing on top of the multi-line tool: the connecting lines, a label at the
 * points, percentage levels along the first and second legs, and a predicted third leg that
 * repeats the first from point 3. Dragging a handle or a new draw context recomputes the predicted
 * end as a fourth chart point, while Draw works out its levels afresh in pixels from the three
 * placed points. Levels come either from fixed ratio tables or from four comma-separated lists,
 * which are kept beside the ToolStyle block and so are loaded, saved and written to books
 * separately. Draw changes the show-text and snap options for part of its run and puts them back,
 * so the order of its steps matters.
 */
#include "tools/Tool123.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/PrintScale.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "tools/LevelLists.h"
#include "settings/SettingIds.h"

namespace orva::tools {

namespace setting = orva::settings::setting;
using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace TextFormat = orva::platform::TextFormat;

namespace {

constexpr int kListSettings[4] = {setting::S123_STRING_AB, setting::S123_STRING_BC, setting::S123_STRING_CD,
                                  setting::S123_STRING_CD2};
// Entry i is the book tag of lists_[i] for both writing and reading, so this order has to stay in
// step with the indices by which Draw picks a list.
constexpr const char* kListTags[4] = {"<USER_AB>", "<USER_BC>", "<USER_CD>", "<USER_CD2>"};

struct FibLevel {
    double ratio;
    const char* label;
};
constexpr FibLevel kFibLevels[] = {
    {0.236, "23.6%"}, {0.382, "38.2%"}, {0.5, "50.0%"}, {0.618, "61.8%"}, {0.764, "76.4%"}};
constexpr FibLevel kFibProjectionLevels[] = {
    {Tool123::kFirstProjection, "130.9%"}, {1.618, "161.8%"}, {2.0, "200.0%"}};

/// A pixel distance, held within the screen range of the tools.
/// The point at ratio r of a leg d, forward from a base point or back from an end point.
Point Along(Point from, Point d, double r, bool back) {
    // The offset is truncated toward zero. For a leg from y 200 to y 120, d.y is -80 and ratio
    // 0.236 gives -18.88, held as -18: forward from 200 that is y 182, back from 120 it is y 138.
    const int dx = Tool::ScreenCoord(d.x * r), dy = Tool::ScreenCoord(d.y * r);
    return back ? Point{from.x - dx, from.y - dy} : Point{from.x + dx, from.y + dy};  // within +-2^25
}

}  // namespace

Tool123::Tool123(ToolChart* owner) : ToolLineMulti(owner, tooltype::kOneTwoThree) {
    // Three handles are placed by the user; points_[3] also holds a point, but it is computed and
    // does not count here.
    pointCount_ = 3;
    LoadLists(true);
    LoadLists(false);
}

void Tool123::LoadLists(bool factory) { LoadLevelLists(kListSettings, lists_, factory); }

void Tool123::LoadFactoryDefaults() {
    // The lists are not part of ToolStyle, so the look and the lists are loaded in two steps; a
    // caller that runs just the first would leave the old levels in place.
    Tool::LoadFactoryDefaults();
    LoadLists(true);
}

void Tool123::LoadUserDefaults() {
    Tool::LoadUserDefaults();
    LoadLists(false);
}

void Tool123::SaveUserDefaults() {
    Tool::SaveUserDefaults();
    SaveLevelLists(kListSettings, lists_);
}

// Turns "50,61.8,100," into the ratios 0.5, 0.618 and 1.0, keeping the text of an item as its
// label. The closing comma matters: "50,61.8,100" yields just the first two.
std::vector<Tool123::ListLevel> Tool123::ParseList(const std::wstring& list) {
    std::vector<ListLevel> levels;
    if (list.empty()) return levels;  // an empty list draws nothing
    std::string rest = orva::platform::WideToUtf8(list);
    while (true) {
        const std::size_t comma = rest.find(',');
        // The item is the text up to the comma; without one the item is empty.
        const std::string item = comma == std::string::npos ? std::string() : rest.substr(0, comma);
        levels.push_back(ListLevel{orva::settings::ReadReal(item) / 100.0, item});
        if (comma == std::string::npos) break;
        rest.erase(0, comma + 1);
        // The search starts at 1, so a comma standing first in the rest does not count as a
        // further item: "50,," ends after 50.
        if (rest.find(',', 1) == std::string::npos) break;  // a value after the last comma is not drawn
    }
    return levels;
}

std::string Tool123::PointLabel(int i, int kind, bool parentheses) {
    // A kind outside the list numbers the points.
    return ToolLineMulti::PointLabel(i, kind < 0 || kind > 9 ? 0 : kind, parentheses);
}

// Completes the parallelogram: the step from point 1 to point 2 is added to point 3. Pixels
// (100,200), (150,120) and (180,170) give (230,90). Two placed handles are enough, because the
// third point may already be set while it still follows the mouse; until it is set, points_[3]
// keeps its value.
void Tool123::ComputeProjection() {
    if (handlesPlaced_ < 2 || points_[2].bar == kUnsetBar) return;
    const Point p1 = ChartToScreen(points_[0]), p2 = ChartToScreen(points_[1]), p3 = ChartToScreen(points_[2]);
    // The sums are made in 64 bits and then brought back into the screen range, so far-off points
    // cannot overflow an int.
    const std::int64_t x = std::int64_t{p3.x} + p2.x - p1.x, y = std::int64_t{p3.y} + p2.y - p1.y;
    points_[3] = ScreenToChart(ScreenCoord(static_cast<double>(x)), ScreenCoord(static_cast<double>(y)));
}

void Tool123::DragHandle(int x, int y, int handle, bool add) {
    // The base has to move the handle first, since the projection is computed from the points it
    // stores.
    ToolLineMulti::DragHandle(x, y, handle, add);
    ComputeProjection();
}

void Tool123::Recalc() { ComputeProjection(); }

// Places the labels on the outer side of the swing, 9 scaled pixels from the point; h is the text
// height. Screen y grows downward, so for y values 200, 120 and 170 the labels go below, above and
// below. At equal heights the first label goes below and a later one above.
void Tool123::LayoutLabels(DrawSurface& dc, int h) {
    const int s = orva::platform::PrintScale();
    int c = 0;
    {
        // The guard confines the default font to this measurement; the caller has already selected
        // the label font and draws with it afterwards.
        orva::platform::SurfaceStateGuard guard(dc);
        dc.SelectFont(orva::platform::LogFont{});  // the device's default font
        c = dc.TextExtent("3").cx;
    }
    Point previous{};
    for (int i = 0; i < 3; ++i) {
        const Point p = ChartToScreen(points_[i]);
        Rect& r = labelRects_[i];
        r.left = p.x - c * s;
        r.right = p.x + c * s;
        bool above;
        if (i == 0)
            above = p.y < ChartToScreen(points_[1]).y;
        else
            above = !(p.y > previous.y);
        if (above) {
            r.bottom = p.y - 9 * s;
            r.top = r.bottom - h;
        } else {
            r.top = p.y + 9 * s;
            r.bottom = r.top + h;
        }
        previous = p;
    }
}

// Draws a tick across each level with the pen the caller has selected, then its texts. Mode 1 puts
// the price on the left, 2 the percentage on the right, 3 both of these, 4 the two joined on the
// right and 5 joined on the left; another mode leaves the bare ticks. t is the text height, used
// to centre the text on the level.
void Tool123::DrawLevels(DrawSurface& dc, const std::vector<Level>& levels, int mode, int t) {
    const int s = orva::platform::PrintScale();
    for (const Level& level : levels) dc.Line(Point{level.at.x - 7 * s, level.at.y}, Point{level.at.x + 7 * s, level.at.y});
    if (!HasFlag(toolflag::kShowText) || mode <= 0 || mode > 5) return;
    orva::platform::SurfaceStateGuard guard(dc);
    dc.SelectFont(style_.font);
    dc.SetTextColor(style_.fontColor);
    for (const Level& level : levels) {
        const Point L = level.at;
        const int top = L.y - t / 2;
        // The price is read back from the level's pixel, so it is the chart's price for that pixel
        // and not the exact ratio of the leg's prices.
        const std::string price = PriceText(ScreenToChart(L.x, L.y).price);
        if (mode == 2 || mode == 3) dc.TextOut(L.x + 8 * s, top, level.label);
        if (mode == 1 || mode == 3) dc.TextOut(L.x - 8 * s - dc.TextExtent(price).cx, top, price);
        if (mode == 4 || mode == 5) {
            const std::string both = level.label + " - " + price;
            const int x = mode == 4 ? L.x + 8 * s : L.x - 8 * s - dc.TextExtent(both).cx;
            dc.TextOut(x, top, both);
        }
    }
}

void Tool123::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
    const bool texts = SetShowText(false);  // the line draws no labels of its own
    ToolLineMulti::Draw(dc);
    // Must be restored before the levels are drawn, because DrawLevels tests the same option.
    SetShowText(texts);
    const int s = orva::platform::PrintScale();
    const int placed = std::min(handlesPlaced_, pointCount_);
    auto isSet = [&](int i) { return points_[i].bar != kUnsetBar; };

    if (texts) {
        orva::platform::SurfaceStateGuard labels(dc);
        dc.SetTextColor(style_.fontColor);
        dc.SelectFont(style_.font);
        LayoutLabels(dc, dc.TextExtent("Mg").cy);
        int n = placed;
        // With two handles placed, this lets the third label show while its point is still being
        // moved; the loop still stops after three and skips a point that is not set.
        if (placed >= 2 && (HasFlag(kPrediction) || HasFlag(kProjections))) n = 4;
        for (int i = 0; i < n && i < 3; ++i) {
            if (!isSet(i)) continue;
            Rect r = labelRects_[i];
            dc.DrawText(r, PointLabel(i, GetOptional(), HasFlag(toolflag::kParentheses)),
                        TextFormat::kSingleLine | TextFormat::kCenter | TextFormat::kVCenter | TextFormat::kNoClip);
        }
    }
    // This exit comes before the snap option is cleared. From there to the end of the method there
    // is no return, and one added in between would leave the tool with snap switched off.
    if (placed < 2 || !isSet(0) || !isSet(1)) return;

    const int width = ScaledPenWidth();
    const orva::platform::Pen solid = GeometricPen(orva::platform::kPenStyleSolid, width, style_.foreground.color);
    const orva::platform::Pen dashed = GeometricPen(orva::platform::kPenStyleDash, width, style_.foreground.color);
    const bool snap = HasFlag(toolflag::kSnap);
    SetFlag(toolflag::kSnap, false);  // level prices are read where the levels are
    dc.SelectPen(solid);
    int t = 0;
    {
        orva::platform::SurfaceStateGuard measure(dc);
        dc.SelectFont(style_.font);
        t = dc.TextExtent("3").cy;
    }
    const Point P1 = ChartToScreen(points_[0]), P2 = ChartToScreen(points_[1]);
    const Point d12{P2.x - P1.x, P2.y - P1.y};
    auto fib = [&](Point from, Point d, bool back) {
        std::vector<Level> levels;
        for (const FibLevel& f : kFibLevels) levels.push_back({Along(from, d, f.ratio, back), f.ratio, f.label});
        return levels;
    };
    // The item text becomes the label with a percent sign added: "61.8" is drawn at ratio 0.618 as
    // "61.8%". An empty list gives no levels.
    auto list = [&](List which, Point from, Point d, bool back) {
        std::vector<Level> levels;
        for (const ListLevel& l : ParseList(lists_[which]))
            levels.push_back({Along(from, d, l.ratio, back), l.ratio, l.text + "%"});
        return levels;
    };

    if (HasFlag(kPrediction) && isSet(2)) {
        const Point P3 = ChartToScreen(points_[2]);
        // The predicted end is taken in pixels here instead of from points_[3], which has gone
        // through the conversion to a chart point and back onto the price grid.
        const Point D{P3.x + d12.x, P3.y + d12.y};
        std::vector<Level> drawn;
        // Projections continue the predicted leg, so they are drawn just when the prediction is
        // shown as well.
        if (HasFlag(kProjections)) {
            std::vector<Level> projections;
            if (style_.flags2 & kFibProjections) {
                for (const FibLevel& f : kFibProjectionLevels) projections.push_back({Along(P3, d12, f.ratio, false), f.ratio, f.label});
                dc.SelectPen(dashed);
                dc.Line(P3, Along(P3, d12, 2.0, false));
                dc.SelectPen(solid);
            } else {
                projections = list(kCD2, P3, d12, false);
            }
            DrawLevels(dc, projections, style_.optional[3], t);
            drawn.insert(drawn.end(), projections.begin(), projections.end());
        }
        const bool back = (style_.flags2 & kReverseCD) != 0;
        std::vector<Level> prediction;
        if (style_.flags2 & kFibCD) {
            prediction = fib(back ? D : P3, d12, back);
            // The end of the leg joins the fixed levels with ratio 1.0, above every ratio in
            // kFibLevels, so without projections the dashed line below runs from point 3 to the
            // full length, also when the levels count back from the end.
            prediction.push_back({D, 1.0, "100.0%"});
        } else {
            prediction = list(kCD, back ? D : P3, d12, back);
        }
        DrawLevels(dc, prediction, style_.optional[3], t);
        drawn.insert(drawn.end(), prediction.begin(), prediction.end());
        // Chosen by ratio over the projections and the prediction together. Both lists can be
        // empty, hence the test against end() before the level is used.
        const auto farthest = std::max_element(drawn.begin(), drawn.end(),
                                               [](const Level& a, const Level& b) { return a.ratio < b.ratio; });
        if (farthest != drawn.end() && farthest->ratio > 0.0) {
            dc.SelectPen(dashed);
            dc.Line(P3, farthest->at);
            dc.SelectPen(solid);
        }
    }
    if (HasFlag(kLevelsAB)) {
        const bool back = (style_.flags2 & kReverseAB) != 0;
        const Point from = back ? P2 : P1;
        DrawLevels(dc, (style_.flags2 & kFibAB) ? fib(from, d12, back) : list(kAB, from, d12, back), style_.optional[1], t);
    }
    // Unlike the first leg, this one needs point 3 to be set, and its percentages are of the
    // distance from point 2 to point 3.
    if (HasFlag(kLevelsBC) && isSet(2)) {
        const Point P3 = ChartToScreen(points_[2]);
        const Point d23{P3.x - P2.x, P3.y - P2.y};
        const bool back = (style_.flags2 & kReverseBC) != 0;
        const Point from = back ? P3 : P2;
        if (style_.flags2 & kRetracementBC) {
            if (texts) {
                const double p1 = points_[0].price, p2 = points_[1].price, p3 = points_[2].price;
                std::string percent = "n/a";  // points 1 and 2 at one price retrace nothing measurable
                if (p2 != p1) {
                    char buf[64];
                    // The share of the first leg that the second took back: prices 100, 110 and
                    // 104 give 100 - 4 / 10 * 100 = 60.0%. Chart prices are used, so the figure
                    // does not depend on the zoom.
                    std::snprintf(buf, sizeof buf, "%3.1f%%", 100.0 - (p3 - p1) / (p2 - p1) * 100.0);
                    percent = buf;
                }
                // Only the label: no tick marks the retracement.
                const int mode = style_.optional[2];
                orva::platform::SurfaceStateGuard textGuard(dc);
                dc.SelectFont(style_.font);
                dc.SetTextColor(style_.fontColor);
                const std::string price = PriceText(points_[2].price);
                const int top = P3.y - t / 2;
                // The modes have the same meaning as in DrawLevels, but the price is the stored
                // one of point 3.
                if (mode == 2 || mode == 3) dc.TextOut(P3.x + 8 * s, top, percent);
                if (mode == 1 || mode == 3) dc.TextOut(P3.x - 8 * s - dc.TextExtent(price).cx, top, price);
                if (mode == 4 || mode == 5) {
                    const std::string both = percent + " - " + price;
                    dc.TextOut(mode == 4 ? P3.x + 8 * s : P3.x - 8 * s - dc.TextExtent(both).cx, top, both);
                }
            }
        } else {
            DrawLevels(dc, (style_.flags2 & kFibBC) ? fib(from, d23, back) : list(kBC, from, d23, back),
                       style_.optional[2], t);
        }
    }
    SetFlag(toolflag::kSnap, snap);
}

std::string Tool123::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        std::string inner;
        // The lists hold free text, so they are escaped on writing and unescaped on reading to
        // keep them apart from the tags around them.
        for (int i = 0; i < 4; ++i) inner += tooltext::Line(kListTags[i], orva::settings::EscapeText(orva::platform::WideToUtf8(lists_[i])));
        const std::string multi = ToolLineMulti::GetSetText(text, version);
        if (multi != kTagError) inner += multi;
        return tooltext::Wrap("<TOOL_ONE_TWO_THREE>", inner);
    }
    int cursor = 0;
    if (version < 2) {
        for (std::wstring& l : lists_) l.clear();  // older books have no level lists
    } else {
        for (int i = 0; i < 4; ++i)
            if (const std::string v = ExtractTagValue(text, kListTags[i], cursor); v != kTagError)
                lists_[i] = orva::platform::Utf8ToWide(orva::settings::UnescapeText(v));
    }
    const std::string multi = ExtractTagValue(text, "<TOOL_LINEMULTI>", cursor);
    // The points are in the nested element, so without it the tool cannot be read; the lists may
    // already have been replaced by then.
    if (multi == kTagError) return kTagError;
    const std::string answer = ToolLineMulti::GetSetText(multi, version);
    // Version 0 keeps the prediction option in a tag of its own outside the nested element. It is
    // read last, so that the bit is set in the flags as the base reader leaves them.
    if (version == 0) tooltext::ReadFlagBit(text, "<SHOW_PRED>", cursor, style_.flags, kPrediction);
    return answer;
}

}  // namespace orva::tools
