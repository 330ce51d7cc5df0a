/*
 * Draws a Fibonacci ruler over the move between two anchors and handles its C point, user lists
 * and text form. Draw measures the anchors into a Geometry, derives C and D from it, draws the
 * lines and then places the labels in two steps, rows first and columns second. The boxes it
 * leaves in the members serve later calls: HitTestHandle looks for C in pointCBox_, so it depends
 * on the last drawing. Dragging C changes a single style value, from which the next Draw works out
 * both C and D again.
 */
#include "tools/ToolFibonacci.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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

// Indexed like the List enum, as are the tags below and lists_; the three must keep the same
// order.
constexpr int kFibListSettings[3] = {setting::STRING_FIB, setting::STRING_FIB_RETRACE, setting::STRING_FIB_PROJECT};
// By index, <STRING_RETRACE> carries the extensions list and <STRING_USER> the retracements.
// Stored texts use these tags, so they can't be swapped to match the enum's names.
constexpr const char* kFibListTags[3] = {"<STRING_USER>", "<STRING_RETRACE>", "<STRING_PROJECT>"};
/// Ratios of the level boxes 0 to 6 (C, box 7, is the tool's own).
constexpr double kLevelRatios[7] = {0.0, 0.236, 0.382, 0.5, 0.618, 0.764, 1.0};
// Measured from anchor 1, where anchor 0 is 1.0, so 1.309 lies 0.309 of the move beyond anchor 0.
constexpr double kExtensionRatios[4] = {1.309, 1.618, 2.0, 2.618};
constexpr const char* kExtensionLabels[4] = {"-130.9%", "-161.8%", "-200.0%", "-261.8%"};
// Measured from anchor 1 away from anchor 0. The labels count from anchor 0 instead and are higher
// by one whole move: 0.309 reads 130.9%.
constexpr double kProjectionRatios[4] = {0.309, 0.618, 1.0, 1.618};
constexpr const char* kProjectionLabels[4] = {"130.9%", "161.8%", "200.0%", "261.8%"};
// Indexes outlines_; GetOutline takes the same numbers as plain ints.
enum Outline { kCPercent = 0, kCPrice = 1, kDPercent = 2, kDPrice = 3 };

/// A pixel distance, held within the screen range of the tools.
std::string FibFormat(const char* format, double value) {
    char buf[64];
    // The format must take exactly one double. Text longer than the buffer is cut, not written
    // past its end.
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

}  // namespace

/// The screen geometry of one drawing.
struct ToolFibonacci::Geometry {
    // Ratio 0 is anchor 1 and ratio 1 is anchor 0. With anchor 0 at y 500 and anchor 1 at y 300,
    // span is 200 and dir is +1, so Y(0.5) is 400 and Yp(1.0) is 100.
    Point p0, p1;
    int span = 0;
    int dir = -1;  ///< +1 when anchor 1 lies above anchor 0 on the screen
    // Price of anchor 0 minus price of anchor 1, with its sign, so Price(1.0) comes back to anchor
    // 0. For a move from 100 to 110 it is -10, and Price(0.5) is 105 while ProjectionPrice(0.5) is
    // 115.
    float delta = 0.0f;
    float price1 = 0.0f;

    int Y(double r) const { return p1.y + dir * Tool::ScreenCoord(span * r); }
    int Yp(double q) const { return p1.y - dir * Tool::ScreenCoord(span * q); }
    // Not rounded, unlike Y, so that label rows can take off half the text height first and round
    // once.
    double Position(double r) const { return p1.y + static_cast<double>(dir) * span * r; }
    double ProjectionPosition(double q) const { return p1.y - static_cast<double>(dir) * span * q; }
    double Price(double r) const { return static_cast<double>(price1) + static_cast<double>(delta) * r; }
    double ProjectionPrice(double q) const { return static_cast<double>(price1) - static_cast<double>(delta) * q; }
};

// The user pass runs over lists that the factory pass has already filled.
ToolFibonacci::ToolFibonacci(ToolChart* owner) : ToolFifty(owner, tooltype::kFibonacci) {
    LoadLists(true);
    LoadLists(false);
}

void ToolFibonacci::LoadLists(bool factory) { LoadLevelLists(kFibListSettings, lists_, factory); }

// The lists are kept apart from the settings that Tool loads, so this method and the two below
// treat them in a step of their own.
void ToolFibonacci::LoadFactoryDefaults() {
    Tool::LoadFactoryDefaults();
    LoadLists(true);
}

void ToolFibonacci::LoadUserDefaults() {
    Tool::LoadUserDefaults();
    LoadLists(false);
}

void ToolFibonacci::SaveUserDefaults() {
    Tool::SaveUserDefaults();
    SaveLevelLists(kFibListSettings, lists_);
}

// An item counts only when a comma follows it: "38.2,50," gives 38.2 and 50, but "38.2,50" gives
// 38.2 alone. Text without a comma, the empty text included, still yields one item with empty
// text, which is why Draw tests a list for emptiness before it calls here.
std::vector<ToolFibonacci::ListItem> ToolFibonacci::ParseList(const std::wstring& list) {
    std::vector<ListItem> items;
    std::string copy = orva::platform::WideToUtf8(list);
    while (true) {
        const std::size_t comma = copy.find(',');
        const std::string item = comma == std::string::npos ? std::string() : copy.substr(0, comma);
        items.push_back(ListItem{orva::settings::ReadReal(item), item});
        if (comma == std::string::npos) break;
        copy.erase(0, comma + 1);
        const std::size_t next = copy.find(',');
        // For "38.2,,50," the rest after the first item starts with a comma, so parsing stops and
        // 50 is not reached.
        if (next == std::string::npos || next == 0) break;  // no further item, or an empty one
    }
    return items;
}

// Sets top and bottom of the label boxes; left and right wait for PlaceLabelColumn, which knows
// the text. The base places its own rows first, and the levels here then overwrite the boxes they
// share with it. Price and percentage of a level get the same row.
void ToolFibonacci::PlaceLabelRows(const Geometry& g, int h) {
    ToolFifty::PlaceLabelRows(h);
    const int half = h / 2;
    auto row = [&](Rect& a, Rect& b, double position) {
        a.top = b.top = Tool::ScreenCoord(position - half);
        a.bottom = b.bottom = a.top + h;
    };
    for (int i = 0; i < 7; ++i) row(levelPriceBoxes_[i], levelPercentBoxes_[i], g.Position(kLevelRatios[i]));
    // The C ratio is kept in thousandths, so 618 becomes 0.618.
    row(levelPriceBoxes_[7], levelPercentBoxes_[7], g.Position(GetOptional() / 1000.0));
    for (int i = 0; i < 4; ++i) row(extensionPriceBoxes_[i], extensionPercentBoxes_[i], g.Position(kExtensionRatios[i]));
    for (int i = 0; i < 4; ++i)
        row(projectionPriceBoxes_[i], projectionPercentBoxes_[i], g.ProjectionPosition(kProjectionRatios[i]));
    // D has no fixed ratio and takes its row from pointD_, which Draw must have set before.
    row(projectionPriceBoxes_[4], projectionPercentBoxes_[4], pointD_.y);
}

// Sets left and right of a box from the width of its text. Prices go on the outer side of anchor 0
// and percentages on the outer side of anchor 1, whichever way the move runs. With anchor 0 at x
// 200, anchor 1 at x 100, a gap of 10 and a text 40 wide, the price box spans 210 to 250 and the
// percentage box 50 to 90. Top and bottom must be set already if an outline is wanted, because its
// tip lies at half the height.
void ToolFibonacci::PlaceLabelColumn(DrawSurface& dc, const Geometry& g, Rect& box, const std::string& text,
                                     bool price, std::array<Point, 6>* outline) {
    orva::platform::SurfaceStateGuard guard(dc);
    const int w = dc.TextExtent(text).cx;
    const int gap = 10 * orva::platform::PrintScale();
    bool leftOfTool;
    if (g.p0.x >= g.p1.x) {
        leftOfTool = !price;
        if (price) {
            box.left = g.p0.x + gap;
            box.right = box.left + w;
        } else {
            box.right = g.p1.x - gap;
            box.left = box.right - w;
        }
    } else {
        leftOfTool = price;
        if (price) {
            box.right = g.p0.x - gap;
            box.left = box.right - w;
        } else {
            box.left = g.p1.x + gap;
            box.right = box.left + w;
        }
    }
    if (outline == nullptr) return;
    // The box's corners clockwise from the top left, with a point toward the line's end.
    const Point tip{price ? g.p0.x : g.p1.x, box.top + box.Height() / 2};
    const Point tl{box.left, box.top}, tr{box.right, box.top}, br{box.right, box.bottom}, bl{box.left, box.bottom};
    // The tip goes into the edge that faces the tool: between the right corners for a box on the
    // left, between the left corners otherwise. The first corner is repeated to close the shape.
    if (leftOfTool)
        *outline = {tl, tr, tip, br, bl, tl};
    else
        *outline = {tl, tr, br, bl, tip, tl};
}

// Draws zone lines tall enough to cross the levels that are switched on, with their numbers just
// outside anchor 0. T and Bt are the upper and lower ends of the lines, while top and bottom frame
// the numbers. Zones run to the right alone: with anchor 1 on an earlier bar than anchor 0 the
// loop draws nothing.
void ToolFibonacci::DrawTimeZones(DrawSurface& dc, const Geometry& g, int h, double maxExt, double maxProj) {
    const bool prediction = HasFlag(toolflag::kShowPrediction);
    const bool extensions = HasFlag(toolflag::kShowExtensions);
    const bool projections = HasFlag(toolflag::kShowProjections);
    // Both reaches count from anchor 0, in opposite directions. The built-in extensions end at
    // 2.618 from anchor 1, which is 1.618 past anchor 0; the built-in projections end 1.618 past
    // anchor 1, which is 2.618 from anchor 0.
    const double e = (style_.flags2 & kUserExtensions) ? maxExt : 1.618;
    const double p = (style_.flags2 & kUserProjections) ? maxProj : 2.618;
    const Point p0 = g.p0;
    int top, bottom, T, Bt;
    // The move runs down the screen here, so extensions raise T and projections lower Bt. The
    // other branch is its mirror image.
    if (p0.y < g.p1.y) {
        bottom = p0.y - 1;
        top = bottom - h;
        T = extensions ? p0.y - Tool::ScreenCoord(g.span * e) : p0.y;
        if (projections) {
            Bt = p0.y + Tool::ScreenCoord(g.span * p);
            // D can lie farther out than the last projection, and the lines must reach it too.
            if (prediction && pointD_.y > Bt) Bt = pointD_.y;
        } else {
            Bt = prediction ? pointD_.y : g.p1.y;
        }
    } else {
        top = p0.y + 1;
        bottom = top + h;
        Bt = extensions ? p0.y + Tool::ScreenCoord(g.span * e) : p0.y;
        if (projections) {
            T = p0.y - Tool::ScreenCoord(g.span * p);
            if (prediction && pointD_.y < T) T = pointD_.y;
        } else {
            T = prediction ? pointD_.y : g.p1.y;
        }
    }
    const std::int64_t from = points_[0].bar, to = points_[1].bar;
    // Starting with a previous value of 1 makes the sums run 0, 1, 1, 2, 3, 5.
    std::int64_t n = 0, previous = 1;
    int lastRight = 0;
    while (from + n <= to) {
        const int x = ChartToScreen(static_cast<int>(from + n), points_[0].price, points_[0].position).x;
        const std::string number = std::to_string(n);
        // The extra digit leaves some space between neighbouring numbers.
        const int w = dc.TextExtent(number + "1").cx;
        const int left = x - w / 2;
        // A number that would overlap the one before it is left out, but its line is drawn. This
        // also writes the repeated 1 once. As lastRight starts at 0, numbers that begin left of x
        // 0 are dropped as well.
        if (left >= lastRight) {
            lastRight = left + w;
            Rect r{left, top, lastRight, bottom};
            dc.DrawText(r, number, TextFormat::kSingleLine | TextFormat::kCenter | TextFormat::kNoClip);
        }
        dc.Line(Point{x, T}, Point{x, Bt});
        const std::int64_t next = n + previous;
        previous = n;
        n = next;
    }
}

// The order of the steps matters. C and D must be known before the time zones and label rows, the
// user lists must be walked before the zones because they supply maxExt and maxProj, and the rows
// must be set before any label column that needs an outline. List levels are labelled as they are
// drawn, while the built-in levels get their labels at the end.
void ToolFibonacci::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    RaisePenWidth();
    const int s = orva::platform::PrintScale();
    // Kept because the letter boxes are later outlined with the pen and followed by the brush that
    // were selected on entry.
    const orva::platform::Pen previousPen = dc.GetPen();
    const orva::platform::Brush previousBrush = dc.GetBrush();
    dc.SetBackgroundColor(style_.background.color);
    const int width = ScaledPenWidth();
    const auto color = style_.foreground.color;
    const orva::platform::Pen dotted = GeometricPen(orva::platform::kPenStyleDot, width, color);
    const orva::platform::Pen dashed = GeometricPen(orva::platform::kPenStyleDash, width, color);
    const orva::platform::Pen main = GeometricPen(style_.foreground.style, width, color);
    dc.SelectPen(main);

    Geometry g;
    g.p0 = A();
    g.p1 = B();
    g.span = std::abs(g.p1.y - g.p0.y);
    // Anchors at equal height give -1 with a span of 0, so all ratio levels fall on one line.
    g.dir = g.p0.y > g.p1.y ? 1 : -1;
    g.delta = points_[0].price - points_[1].price;
    g.price1 = points_[1].price;
    // The subtraction is done in 64 bits because far-off anchors could overflow an int.
    const int midX = static_cast<int>(g.p0.x + (static_cast<std::int64_t>(g.p1.x) - g.p0.x) / 2);
    const std::int64_t rise = static_cast<std::int64_t>(g.p1.y) - g.p0.y;
    // C goes back from anchor 1 by its share of the move. With y 500 and 300 and a setting of 618,
    // rise is -200 and C lies at 300 + 123 = 423.
    const int cY = ScreenCoord(static_cast<double>(g.p1.y - rise * GetOptional() / 1000));
    // D repeats the move from A to B, starting at C: 423 - 200 = 223 in the same example.
    pointD_ = Point{midX, ScreenCoord(static_cast<double>(cY + rise))};
    ComputeHandleRects();
    // Rebuilt from scratch in each drawing, so the enlargement for the letters further down does
    // not add up.
    pointCBox_ = Rect{midX - 2 * s, cY - 2 * s, midX + 2 * s, cY + 2 * s};
    pointDBox_ = Rect{pointD_.x - 2 * s, pointD_.y - 2 * s, pointD_.x + 2 * s, pointD_.y + 2 * s};

    dc.Line(Point{g.p0.x, g.p0.y}, Point{g.p1.x, g.p0.y});
    dc.Line(Point{g.p1.x, g.p1.y}, Point{g.p0.x, g.p1.y});
    const bool prediction = HasFlag(toolflag::kShowPrediction);
    if (prediction) {
        dc.SelectPen(dotted);
        dc.Line(Point{g.p0.x, cY}, Point{g.p1.x, cY});
        dc.Line(Point{g.p0.x, pointD_.y}, Point{g.p1.x, pointD_.y});
    }
    dc.SetTextColor(style_.fontColor);
    dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
    dc.SelectFont(style_.font);
    dc.SetBackgroundColor(0xFFFFFF);
    const int h = dc.TextExtent("MM").cy;
    const bool swap = HasFlag(kSwapAlignment);
    const unsigned base = TextFormat::kSingleLine | TextFormat::kVCenter | TextFormat::kNoClip;
    const unsigned percentFormat = base | (swap ? TextFormat::kRight : TextFormat::kLeft);
    const unsigned priceFormat = base | (swap ? TextFormat::kLeft : TextFormat::kRight);
    const bool texts = HasFlag(toolflag::kShowText);
    auto drawIn = [&](Rect box, const std::string& text, unsigned format) { dc.DrawText(box, text, format); };

    // A level of a list, labelled at once.
    auto listLevel = [&](int lineY, double position, const std::string& label, double price) {
        dc.Line(Point{g.p0.x, lineY}, Point{g.p1.x, lineY});
        if (!texts) return;
        // Sets the row alone; PlaceLabelColumn fills in left and right. The same box then serves
        // the price, which shares the row.
        Rect box{0, Tool::ScreenCoord(position - h / 2.0), 0, 0};
        box.bottom = box.top + h;
        PlaceLabelColumn(dc, g, box, label, false, nullptr);
        drawIn(box, label, percentFormat);
        if (IsInPriceChart()) {
            const std::string priceText = PriceText(price);
            PlaceLabelColumn(dc, g, box, priceText, true, nullptr);
            drawIn(box, priceText, priceFormat);
        }
    };

    // These defaults keep the time zones between the anchors when a user list yields no level: 0
    // past anchor 0, and 1.0 from anchor 0, which is anchor 1.
    double maxExt = 0.0, maxProj = 1.0;
    const bool extensions = HasFlag(toolflag::kShowExtensions);
    const bool projections = HasFlag(toolflag::kShowProjections);
    if (extensions) {
        dc.SelectPen(g.dir == 1 ? dotted : dashed);
        if (style_.flags2 & kUserExtensions) {
            if (!lists_[kExtensions].empty())
                for (const ListItem& item : ParseList(lists_[kExtensions])) {
                    const double r = item.value / 100.0;
                    // Extensions start at anchor 0, so entries below 100 are skipped. An entry of
                    // 161.8 gives r = 1.618 and a reach of 0.618 for the time zones.
                    if (r < 1.0) continue;
                    listLevel(g.Y(r), g.Position(r), "-" + item.text + "%", g.Price(r));
                    maxExt = std::max(maxExt, r - 1.0);
                }
        } else {
            for (double r : kExtensionRatios) dc.Line(Point{g.p0.x, g.Y(r)}, Point{g.p1.x, g.Y(r)});
        }
    }
    if (projections) {
        dc.SelectPen(g.dir == 1 ? dotted : dashed);
        if (style_.flags2 & kUserProjections) {
            if (!lists_[kProjections].empty())
                for (const ListItem& item : ParseList(lists_[kProjections])) {
                    // List entries count from anchor 0 but the geometry counts from anchor 1:
                    // 161.8 becomes 0.618. Entries below about 110 would crowd anchor 1 and are
                    // skipped.
                    const double q = item.value / 100.0 - 1.0;
                    if (q < 0.1) continue;
                    listLevel(g.Yp(q), g.ProjectionPosition(q), item.text + "%", g.ProjectionPrice(q));
                    maxProj = std::max(maxProj, q + 1.0);
                }
        } else {
            for (double q : kProjectionRatios) dc.Line(Point{g.p0.x, g.Yp(q)}, Point{g.p1.x, g.Yp(q)});
        }
    }
    dc.SelectPen(dashed);
    // These two levels have a switch of their own and stay visible next to a user list of
    // retracements.
    const bool show2378 = HasFlag(toolflag::kShow23And78);
    if (show2378)
        for (double r : {0.236, 0.764}) dc.Line(Point{g.p0.x, g.Y(r)}, Point{g.p1.x, g.Y(r)});
    const bool userRetracements = (style_.flags2 & kUserRetracements) != 0;
    if (userRetracements) {
        if (!lists_[kRetracements].empty())
            for (const ListItem& item : ParseList(lists_[kRetracements])) {
                const double r = item.value / 100.0;
                // Entries beyond anchor 0 belong to the extensions.
                if (r > 1.0) continue;
                listLevel(g.Y(r), g.Position(r), "-" + item.text + "%", g.Price(r));
            }
    } else {
        for (double r : {0.382, 0.5, 0.618}) dc.Line(Point{g.p0.x, g.Y(r)}, Point{g.p1.x, g.Y(r)});
    }
    // With texts on, the A to D boxes are outlined in this pen; without texts the main pen is
    // selected again below.
    dc.SelectPen(previousPen);
    if (HasFlag(kTimeZones)) {
        orva::platform::SurfaceStateGuard zones(dc);
        dc.SelectPen(dotted);
        DrawTimeZones(dc, g, h, maxExt, maxProj);
    }
    PlaceLabelRows(g, h);

    // The A to D boxes.
    Rect boxA = GetHandleRect(1), boxB = GetHandleRect(6);
    if (texts) {
        // Brings the A box to about the text height so that a letter fits: a height of 15 and a
        // width of 5 give 5 more pixels on each side. The C box grows by the same amount, and as
        // it is a member, the area that catches the mouse grows with it.
        const int grow = (h - boxA.Width()) / 2;
        for (Rect* r : {&boxA, &boxB, &pointCBox_, &pointDBox_}) *r = Rect{r->left - grow, r->top - grow, r->right + grow, r->bottom + grow};
        // The fill hides the level lines behind the letters.
        dc.SelectBrush(orva::platform::Brush::Solid(style_.background.color));
    } else {
        dc.SelectPen(main);
    }
    const unsigned centred = TextFormat::kSingleLine | TextFormat::kCenter | TextFormat::kVCenter | TextFormat::kNoClip;
    if (prediction) {
        dc.Rectangle(pointCBox_);
        dc.Rectangle(pointDBox_);
        if (texts) {
            drawIn(pointCBox_, "C", centred);
            drawIn(pointDBox_, "D", centred);
        }
    }
    dc.Rectangle(boxA);
    dc.Rectangle(boxB);
    if (texts) {
        drawIn(boxA, "A", centred);
        drawIn(boxB, "B", centred);
    }
    dc.SelectBrush(previousBrush);

    if (texts) {
        auto percent = [&](Rect& box, const std::string& text, std::array<Point, 6>* outline = nullptr) {
            PlaceLabelColumn(dc, g, box, text, false, outline);
            // The filled outline comes before the text, which it would otherwise cover.
            if (outline != nullptr) {
                orva::platform::SurfaceStateGuard fill(dc);
                dc.SelectBrush(orva::platform::Brush::Solid(style_.background.color));
                dc.Polygon(*outline, orva::platform::FillMode::Alternate);
            }
            drawIn(box, text, percentFormat);
        };
        auto price = [&](Rect& box, double value, std::array<Point, 6>* outline = nullptr) {
            const std::string text = PriceText(value);
            PlaceLabelColumn(dc, g, box, text, true, outline);
            if (outline != nullptr) {
                orva::platform::SurfaceStateGuard fill(dc);
                dc.SelectBrush(orva::platform::Brush::Solid(style_.background.color));
                dc.Polygon(*outline, orva::platform::FillMode::Alternate);
            }
            drawIn(box, text, priceFormat);
        };
        if (!userRetracements) {
            // The numbers index kLevelRatios. Level 0 has no percentage label, though its price is
            // written below.
            const std::pair<int, const char*> fixed[] = {{2, "-38.2%"}, {3, "-50.0%"}, {4, "-61.8%"}, {6, "-100.0%"}};
            for (const auto& [i, text] : fixed) percent(levelPercentBoxes_[i], text);
        }
        if (show2378) {
            percent(levelPercentBoxes_[1], "-23.6%");
            percent(levelPercentBoxes_[5], "-76.4%");
        }
        if (IsInPriceChart()) {
            if (!userRetracements)
                for (int i : {0, 2, 3, 4, 6}) price(levelPriceBoxes_[i], g.Price(kLevelRatios[i]));
            if (show2378)
                for (int i : {1, 5}) price(levelPriceBoxes_[i], g.Price(kLevelRatios[i]));
        }
        // User extensions were labelled while their lines were drawn, so just the built-in ones
        // remain; the same holds for the projections.
        if (extensions && !(style_.flags2 & kUserExtensions))
            for (int i = 0; i < 4; ++i) {
                percent(extensionPercentBoxes_[i], kExtensionLabels[i]);
                if (IsInPriceChart()) price(extensionPriceBoxes_[i], g.Price(kExtensionRatios[i]));
            }
        if (projections && !(style_.flags2 & kUserProjections))
            for (int i = 0; i < 4; ++i) {
                percent(projectionPercentBoxes_[i], kProjectionLabels[i]);
                if (IsInPriceChart()) price(projectionPriceBoxes_[i], g.ProjectionPrice(kProjectionRatios[i]));
            }
        if (prediction) {
            // A setting of 618 is written as -61.8%.
            percent(levelPercentBoxes_[7], FibFormat("-%3.1f%%", GetOptional() / 10.0), &outlines_[kCPercent]);
            if (IsInPriceChart()) price(levelPriceBoxes_[7], g.Price(GetOptional() / 1000.0), &outlines_[kCPrice]);
            // D lies as far beyond B as C stays short of A, so its distance from A is 200% less
            // the C percentage: 138.2% for 61.8%.
            percent(projectionPercentBoxes_[4], FibFormat("%3.1f%%", (2000 - GetOptional()) / 10.0), &outlines_[kDPercent]);
            if (IsInPriceChart())
                price(projectionPriceBoxes_[4], ScreenToChart(pointD_.x, pointD_.y).price, &outlines_[kDPrice]);
        }
    }
    // Handles 1 and 6 are left out because the A and B boxes already mark them. The hollow brush
    // lets the chart show through the others.
    if (IsSelected() && !dc.IsPrinting()) {
        dc.SelectPen(main);
        dc.SelectBrush(orva::platform::Brush::Hollow());
        for (int i = 0; i < pointCount_ && i < 8; ++i)
            if (i != 1 && i != 6) dc.Rectangle(GetHandleRect(i));
    }
}

// C is tested first, so it wins where it overlaps another handle. With the prediction off, its box
// from an earlier drawing is ignored.
int ToolFibonacci::HitTestHandle(int x, int y) {
    if (HasFlag(toolflag::kShowPrediction) && PtInHandle(pointCBox_, Point{x, y})) return 8;
    const int handle = ToolFifty::HitTestHandle(x, y);
    return handle < 0 ? -1 : handle;
}

// Handle 8 turns the pointer's height into thousandths of the move, 0 at anchor 1 and 1000 at
// anchor 0, and stops at these ends. With anchor 0 at y 500 and anchor 1 at y 300, y 376 gives 76
// * 1000 / 200 = 380. The anchors don't move, and x and add play no part.
void ToolFibonacci::DragHandle(int x, int y, int handle, bool add) {
    if (handle != 8) {
        ToolFifty::DragHandle(x, y, handle, add);
        return;
    }
    const Point p0 = A(), p1 = B();
    const std::int64_t span = std::abs(static_cast<std::int64_t>(p0.y) - p1.y);
    // Stays 0 when both anchors have the same height; neither branch runs then, which avoids a
    // division by a span of 0.
    int c = 0;
    if (p0.y < p1.y) {
        if (y < p0.y) c = 1000;
        else if (y > p1.y) c = 0;
        else c = static_cast<int>(1000 - (static_cast<std::int64_t>(y) - p0.y) * 1000 / span);
    } else if (p0.y > p1.y) {
        if (y > p0.y) c = 1000;
        else if (y < p1.y) c = 0;
        else c = static_cast<int>((static_cast<std::int64_t>(y) - p1.y) * 1000 / span);
    }
    style_.optional[0] = c;
}

// Getting writes the three lists and then the ToolFifty block. Setting reads the lists first and
// needs that block: without it the result is kTagError, though lists and flags may have changed by
// then.
std::string ToolFibonacci::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        std::string inner;
        // The lists are free text typed by the user, so they are escaped here and unescaped when
        // read.
        for (int i = 0; i < 3; ++i) inner += tooltext::Line(kFibListTags[i], orva::settings::EscapeText(orva::platform::WideToUtf8(lists_[i])));
        const std::string fifty = ToolFifty::GetSetText(text, version);
        if (fifty != kTagError) inner += fifty;
        return tooltext::Wrap("<TOOL_FIBONACCI>", inner);
    }
    // Texts of version 0 hold these switches as separate tags. Such a text passes through the next
    // branch as well, which empties the lists.
    if (version == 0) {
        const std::pair<const char*, std::uint32_t> switches[] = {{"<SHOW_EXTENSIONS>", toolflag::kShowExtensions},
                                                                  {"<SHOW_PREDICTION>", toolflag::kShowPrediction},
                                                                  {"<SHOW_PROJECTIONS>", toolflag::kShowProjections},
                                                                  {"<SHOW_DAYLINES>", toolflag::kShowDayLines},
                                                                  {"<SHOW_23_78>", toolflag::kShow23And78}};
        for (const auto& [tag, bit] : switches) {
            // A new cursor for each tag starts the search at the beginning, so the tags may come
            // in any order.
            int cursor = 0;
            tooltext::ReadFlagBit(text, tag, cursor, style_.flags, bit);
        }
    }
    if (version < 6) {
        // Without this the lists loaded by the constructor would stay in a tool read from an old
        // text.
        for (std::wstring& l : lists_) l.clear();  // books before version 6 have no lists
    } else {
        for (int i = 0; i < 3; ++i) {
            int cursor = 0;
            // A missing tag keeps the current list, while a tag with empty content clears it.
            if (const std::string v = ExtractTagValue(text, kFibListTags[i], cursor); v != kTagError)
                lists_[i] = orva::platform::Utf8ToWide(orva::settings::UnescapeText(v));
        }
    }
    int cursor = 0;
    const std::string fifty = ExtractTagValue(text, "<TOOL_FIFTY>", cursor);
    if (fifty == kTagError) return kTagError;
    return ToolFifty::GetSetText(fifty, version);
}

}  // namespace orva::tools
