/*
 * Implements what chart tools have in common: mapping between pixels and chart points, hit testing
 * and snapping, the stored look, and persistence as tagged text or as a binary archive. The
 * mapping works from the draw context, so SetDrawContext has to come before any coordinate is
 * converted; it also refreshes the handle margin, fills in a missing tick size and triggers
 * Recalc. Looks pass through LoadLook and SaveLookOfCommand, which use either one setting for the
 * whole style or, for order markers, a table of settings per field. Both persistence readers limit
 * the handle count to the room the tool has and clear the selection.
 */
#include "tools/Tool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "platform/Cents.h"
#include "platform/DrawRecords.h"
#include "platform/PrintScale.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "tools/ToolArchive.h"
#include "tools/ToolChart.h"
#include "tools/ToolOrderMarker.h"

namespace orva::tools {

namespace setting = orva::settings::setting;
using orva::settings::kTagError;

namespace {

/// A value held within the range of int (coordinates of far-off points).
int ClampToInt(double v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for NaN as it
    // is for values beyond int.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Pairs a tool type with the setting of its look. Types may share one: 1 and 35 both use the
// line's, 7 and 26 the percent ruler's, so saving the look of one changes the defaults of the
// other.
struct TypeCommand {
    int type;
    int commandId;
};
/// The setting that keeps each tool type's look.
constexpr TypeCommand kTypeCommands[] = {
    {1, setting::TOOL_PREFS_Line},
    {2, setting::TOOL_PREFS_MultiLine},
    {3, setting::TOOL_PREFS_Rectangle},
    {4, setting::TOOL_PREFS_Circle},
    {5, setting::TOOL_PREFS_HeadShoulder},
    {6, setting::TOOL_PREFS_ElliotWave},
    {7, setting::TOOL_PREFS_PercentRuler},
    {8, setting::TOOL_PREFS_FibRuler},
    {9, setting::TOOL_PREFS_Channel},
    {10, setting::TOOL_PREFS_TrendChannel},
    {11, setting::TOOL_PREFS_OneTwoThree},
    {12, setting::TOOL_PREFS_Dart},
    {13, setting::TOOL_PREFS_GannFan},
    {14, setting::TOOL_PREFS_MultiFan},
    {15, setting::TOOL_PREFS_Wedge},
    {17, setting::TOOL_PREFS_RiskReward},
    {18, setting::TOOL_PREFS_DollarCalc},
    {19, setting::TOOL_PREFS_Text},
    {20, setting::TOOL_PREFS_Flag},
    {21, setting::TOOL_PREFS_Arrow},
    {22, setting::TOOL_PREFS_DayCalc},
    {23, setting::TOOL_PREFS_FibTimeZone},
    {24, setting::TOOL_PREFS_PitchFork},
    {25, setting::TOOL_PREFS_FibArc},
    {26, setting::TOOL_PREFS_PercentRuler},
    {27, setting::TOOL_PREFS_CrossHair},
    {28, setting::TOOL_PREFS_Orders},
    {29, setting::TOOL_PREFS_Arc},
    {32, setting::TOOL_PREFS_OptionsCal},
    {33, setting::TOOL_PREFS_OptionsPut},
    {34, setting::TOOL_PREFS_OptionsCal},
    {35, setting::TOOL_PREFS_Line},
    {36, setting::TOOL_PREFS_Orders_Physical},
    {38, setting::TOOL_PREFS_RaffRegressionChannel},
};

/// The order markers keep each field of their look in a setting of its own
/// (-1: the field has no setting and keeps its value).
/// The key of the Autopilot order look in the table below.
constexpr int kAutopilotOrderLook = setting::ORDER_AP_SHOW_TEXT;

// One row maps a ToolStyle onto separate settings, each member after commandId being a setting id.
// The members optional and optional2 stand for entries 0 and 1 of the style's optional array;
// entries 2 and 3 are neither loaded nor saved for these looks. When optional is -1 but
// backgroundPen is not, the short colour travels inside the background pen.
struct MarkerLookSettings {
    int commandId;
    int flags;
    int foregroundPen;
    int backgroundPen;
    int backgroundColor;
    int optional;
    int optional2;
    int font;
    int fontColor;
};
// The call and put rows name the same two outline settings, so saving either look also changes the
// outline colours of the other. Their text flag, fill and font are separate.
constexpr MarkerLookSettings kMarkerLooks[] = {
    {setting::TOOL_PREFS_Orders, setting::ORDER_SHOW_TEXT, setting::ORDER_OUTLINE,
     setting::ORDER_LINE_SHORT_STYLEWIDTH, setting::ORDER_FILL_COLOR, setting::ORDER_LINE_SHORT_COLOR,
     setting::ORDER_FILL_SHORT_COLOR, setting::ORDER_FONT, setting::ORDER_FONT_COLOR},
    {setting::TOOL_PREFS_Orders_Physical, setting::PHYSICAL_ORDER_SHOW_TEXT, setting::PHYSICAL_ORDER_OUTLINE,
     setting::PHYSICAL_ORDER_LINE_SHORT_STYLEWIDTH, setting::PHYSICAL_ORDER_FILL_COLOR,
     setting::PHYSICAL_ORDER_LINE_SHORT_COLOR, setting::PHYSICAL_ORDER_FILL_SHORT_COLOR,
     setting::PHYSICAL_ORDER_FONT, setting::PHYSICAL_ORDER_FONT_COLOR},
    {setting::TOOL_PREFS_OptionsCal, setting::OPTION_CALL_SHOW_TEXT, setting::OPTION_BUY_OUTLINE, -1,
     setting::OPTION_CALL_FILL_COLOR, setting::OPTION_SELL_OUTLINE, -1, setting::OPTION_CALL_FONT,
     setting::OPTION_CALL_FONT_COLOR},
    {setting::TOOL_PREFS_OptionsPut, setting::OPTION_PUT_SHOW_TEXT, setting::OPTION_BUY_OUTLINE, -1,
     setting::OPTION_PUT_FILL_COLOR, setting::OPTION_SELL_OUTLINE, -1, setting::OPTION_PUT_FONT,
     setting::OPTION_PUT_FONT_COLOR},
    // The Autopilot's futures orders (no tool type of their own): the short
    // pen is one stored pen, whose colour becomes OPTIONAL before the long
    // fill colour takes the background's colour.
    {kAutopilotOrderLook, setting::ORDER_AP_SHOW_TEXT, setting::ORDER_AP_OUTLINE, setting::ORDER_AP_LINE_SHORT,
     setting::ORDER_AP_FILL_COLOR, -1, setting::ORDER_AP_FILL_FILL_COLOR_SHORT, setting::ORDER_AP_FONT,
     setting::ORDER_AP_FONT_COLOR},
};

// Null means the command is not a marker look, and the callers then treat the style as one
// setting. A returned pointer refers to the constant table and stays valid.
const MarkerLookSettings* MarkerLookOf(int commandId) {
    for (const MarkerLookSettings& row : kMarkerLooks)
        if (row.commandId == commandId) return &row;
    return nullptr;
}

enum class LookSource { Factory, User };

/// A 4-byte setting read into a word (the factory value or the user's).
template <class T>
void ReadWord(LookSource source, int id, T& word) {
    // A negative id marks a field without a setting, which keeps the value the caller passed in.
    if (id < 0) return;
    if (source == LookSource::User) {
        orva::settings::GetProgVal(id, &word, sizeof word);
        return;
    }
    // The copy starts with the present value, so a read that writes nothing leaves the word as it
    // was.
    T value = word;
    orva::settings::GetProgDefault(id, &value, sizeof value);
    word = value;
}

void ReadPen(LookSource source, int id, orva::platform::LogPen& pen) {
    if (id < 0) return;
    // The buffer is filled from the present pen before the read, so LoadPen never sees
    // uninitialised bytes, even when the setting yields nothing.
    orva::platform::StoredPen stored = orva::platform::StorePen(pen);
    if (source == LookSource::User)
        orva::settings::GetProgVal(id, stored.data(), static_cast<int>(stored.size()));
    else
        orva::settings::GetProgDefault(id, stored.data(), static_cast<int>(stored.size()));
    pen = orva::platform::LoadPen(stored.data());
}

void ReadFont(LookSource source, int id, orva::platform::LogFont& font) {
    if (id < 0) return;
    if (source == LookSource::User)
        orva::settings::GetProgValLogFont(id, font);
    else
        orva::settings::GetProgDefaultLogFont(id, font);
}

// Fills the style from factory or user settings and overwrites only the fields that have one, so
// the style passed in also supplies the values for the rest. The pens have to be read before the
// separate colours, because the background colour setting replaces the colour that came with the
// background pen.
void LoadLook(LookSource source, int commandId, ToolStyle& style) {
    if (commandId < 0) return;  // a type without a look of its own keeps what it has
    if (const MarkerLookSettings* m = MarkerLookOf(commandId)) {
        ReadWord(source, m->flags, style.flags);
        ReadPen(source, m->foregroundPen, style.foreground);
        ReadPen(source, m->backgroundPen, style.background);
        // Applies to the Autopilot row alone. With a stored pen of colour 0xFF and a fill of
        // 0xFF00, optional[0] becomes 0xFF here and the next line sets the background to 0xFF00;
        // in the other order the short colour would be lost.
        if (m->optional < 0 && m->backgroundPen >= 0) style.optional[0] = static_cast<std::int32_t>(style.background.color);
        ReadWord(source, m->backgroundColor, style.background.color);
        ReadWord(source, m->optional, style.optional[0]);
        ReadWord(source, m->optional2, style.optional[1]);
        ReadFont(source, m->font, style.font);
        ReadWord(source, m->fontColor, style.fontColor);
        return;
    }
    if (source == LookSource::User)
        orva::settings::GetProgValToolStyle(commandId, style);
    else
        orva::settings::GetProgDefaultToolStyle(commandId, style);
}

int ReadHandleSense() {
    // The margin is 1 pixel when the read leaves the variable untouched.
    std::int32_t sense = 1;
    orva::settings::GetProgVal(setting::HANDLE_SENSE, &sense, sizeof sense);
    return sense;
}

}  // namespace

// ---- Text helpers ---------------------------------------------------------------

namespace tooltext {

// The closing tag reuses the opening one without its first character, so the tag must be passed
// with its brackets: "<TOOL>" gives "</TOOL>". An empty tag would make substr throw.
std::string Wrap(const std::string& tag, const std::string& inner) {
    return tag + "\r\n" + inner + "</" + tag.substr(1) + "\r\n";
}

// Unlike Wrap, this puts no line break after the opening tag, so the value stands on the tag's own
// line.
std::string Line(const std::string& tag, const std::string& value) {
    return tag + value + "</" + tag.substr(1) + "\r\n";
}

std::string Hex(std::uint32_t value) {
    // Eight digits and the terminator are the most a 32-bit value needs. The output is upper case
    // without a prefix: 255 gives FF.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", value);
    return buf;
}

float ToFloat(double value) {
    // std::clamp passes NaN through, hence the separate test. Infinities and values too large for
    // a float end at the largest finite float, so the narrowing is always defined.
    if (std::isnan(value)) return 0.0f;
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -kMax, kMax));
}

// Reads the hex digits after leading blanks and stops at the first other character, so "1F;" gives
// 0x1F. There is no prefix handling: "0x10" stops at the x and gives 0. Without a digit it returns
// false and leaves out unchanged, which lets callers keep their old value.
bool ReadHex(std::string_view text, std::uint32_t& out) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (i >= text.size() || digit(text[i]) < 0) return false;
    std::uint32_t v = 0;
    // Beyond eight digits the high ones are shifted out: "123456789" gives 0x23456789.
    for (; i < text.size() && digit(text[i]) >= 0; ++i) v = (v << 4) | static_cast<std::uint32_t>(digit(text[i]));
    out = v;
    return true;
}

// Tags are numbered from 0 by position, and ReadPointLines builds the same names, so the two have
// to change together.
std::string PointLines(std::span<const ChartPoint> points) {
    std::string out;
    for (std::size_t i = 0; i < points.size(); ++i)
        out += Line("<POINT_" + std::to_string(i) + ">", orva::settings::FormatChartPoint(points[i]));
    return out;
}

// A missing tag leaves its point as it is and the loop goes on. A value that does not scan ends
// the read with false, and points before it have then already been replaced.
bool ReadPointLines(const std::string& text, int& cursor, std::span<ChartPoint> points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::string v = orva::settings::ExtractTagValue(text, "<POINT_" + std::to_string(i) + ">", cursor);
        if (v == kTagError) continue;
        const std::optional<ChartPoint> point = orva::settings::ScanChartPoint(v);
        if (!point) return false;
        points[i] = *point;
    }
    return true;
}

// Three outcomes: an absent tag keeps the bit, a nonzero number sets it and zero clears it. Other
// bits in flags are not touched.
void ReadFlagBit(const std::string& text, const std::string& tag, int& cursor, std::uint32_t& flags,
                 std::uint32_t bit) {
    const std::string value = orva::settings::ExtractTagValue(text, tag, cursor);
    if (value == kTagError) return;
    if (orva::settings::ReadInt(value) != 0)
        flags |= bit;
    else
        flags &= ~bit;
}

}  // namespace tooltext

// ---- Construction and the draw context --------------------------------------------

Tool::Tool(ToolChart* owner, int kind) : owner_(owner), kind_(kind) {
    handleSense_ = ReadHandleSense();
    // A chart without bars is not asked for its tick. The member then keeps its initial value
    // until SetDrawContext finds data.
    if (owner_ != nullptr && owner_->GetBarCount() > 0) tickSize_ = owner_->GetTickSize();
}

// Returns -1 for types not in the table, such as 16 or 30. LoadLook and SaveLookOfCommand take a
// negative id as "no look" and do nothing.
int Tool::CommandIdOfType(int type) {
    for (const TypeCommand& row : kTypeCommands)
        if (row.type == type) return row.commandId;
    return -1;
}

// The context is stored before Recalc runs, so an override that converts coordinates already works
// with the new scale. The handle margin is read again each time, which is how a changed setting
// reaches tools that already exist.
void Tool::SetDrawContext(const ToolDrawContext& context) {
    context_ = context;
    handleSense_ = ReadHandleSense();
    // A tool read before its chart had data snaps to the chart's ticks once it has them.
    if (tickSize_ <= 0.0f && owner_ != nullptr && owner_->GetBarCount() > 0 && owner_->GetTickSize() > 0.0f)
        tickSize_ = owner_->GetTickSize();
    // A context that does not map the chart is kept but triggers no recalculation, so computed
    // geometry stays as it was.
    if (context_.MapsTheChart()) Recalc();
}

void SetDrawContextAll(const std::vector<std::unique_ptr<Tool>>& tools, const ToolDrawContext& context) {
    for (const auto& tool : tools)
        if (tool) tool->SetDrawContext(context);
}

// ---- Root behaviour of the virtual operations --------------------------------------

void Tool::DrawBackground(DrawSurface& /*dc*/) {}
// Called by SetDrawContext. A tool that computes nothing from the scale can leave it empty.
void Tool::Recalc() {}
void Tool::EditProperties() {}

namespace {

// One asker serves all tools. As a function-local static it is built on first use, so it exists
// even when called during the initialisation of other static objects.
Tool::ColourAsker& InstalledColourAsker() {
    static Tool::ColourAsker asker;
    return asker;
}

/// The dialog on one pen's colour: stored and returned on OK, 0xFFFFFF on cancel.
std::uint32_t ChoosePenColour(orva::platform::LogPen& pen) {
    // With no asker installed the answer is empty as well, so that case behaves like a cancel and
    // the pen keeps its colour.
    const std::optional<std::uint32_t> chosen = Tool::AskColour(pen.color);
    if (!chosen) return 0xFFFFFF;
    pen.color = *chosen;
    return *chosen;
}

}  // namespace

// Replaces the previous asker for all tools. Installing an empty one makes later AskColour calls
// return nothing.
void Tool::SetColourAsker(ColourAsker asker) { InstalledColourAsker() = std::move(asker); }

std::optional<std::uint32_t> Tool::AskColour(std::uint32_t start) {
    const ColourAsker& ask = InstalledColourAsker();
    return ask ? ask(start) : std::nullopt;
}

std::uint32_t Tool::ChooseBackgroundColor() { return ChoosePenColour(style_.background); }

std::uint32_t Tool::ChooseForegroundColor() { return ChoosePenColour(style_.foreground); }

// The anchor is kept as a chart point, not as pixels, so it stays at the same bar and price when
// the chart is scrolled or rescaled.
void Tool::CacheAnchor(int x, int y) { anchor_ = ScreenToChart(x, y); }

bool Tool::SetShowText(bool show) {
    // Read before the flag changes, because the caller gets the old state back and can restore it.
    const bool previous = HasFlag(toolflag::kShowText);
    SetFlag(toolflag::kShowText, show);
    return previous;
}

// Truncates toward zero and holds the result within kScreenLimit on both sides, so a far-off or
// infinite value still becomes a usable pixel. NaN needs its own test because clamp would let it
// through to the cast.
int Tool::ScreenCoord(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -static_cast<double>(kScreenLimit), static_cast<double>(kScreenLimit)));
}

// std::clamp requires the lower bound not to exceed the upper, so capacity must not be negative;
// the readers pass the point count through std::max with 0 first.
int Tool::ClampCount(int count, int capacity) { return std::clamp(count, 0, capacity); }

// Moves a point by the distance from one point to another: bar 10 dragged from 4 to 7 becomes 13.
// Position is shifted on its own and never carried into the bar, so 80 moved by 30 becomes 110.
void Tool::Offset(ChartPoint& point, const ChartPoint& to, const ChartPoint& from) {
    auto add = [](std::int32_t v, std::int64_t delta) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v + delta, std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max()));
    };
    // The difference of two 32-bit values may not fit in 32 bits, so it is taken in 64, and the
    // lambda then holds the sum at the int32 limits.
    point.bar = add(point.bar, static_cast<std::int64_t>(to.bar) - from.bar);
    point.price += to.price - from.price;
    point.position = add(point.position, static_cast<std::int64_t>(to.position) - from.position);
}

std::string Tool::WrapElement(const std::string& tag, const std::string& inner) { return tooltext::Wrap(tag, inner); }

// ---- Coordinates ----------------------------------------------------------------------

ChartPoint Tool::ScreenToChart(int x, int y) {
    ChartPoint p;
    const float spacing = static_cast<float>(context_.barSpacing > 0 ? context_.barSpacing : 1);
    const float f = (static_cast<float>(x) - (static_cast<float>(OriginX()) - spacing)) / spacing +
                    static_cast<float>(context_.firstBar) - 0.5f;
    // Truncation goes toward zero, so left of bar 0 the position turns negative: in the same setup
    // x 90 gives f = -0.5, bar 0 and position -50.
    p.bar = ClampToInt(std::trunc(static_cast<double>(f)));
    p.position = HasFlag(toolflag::kSnap) ? 50 : ClampToInt(std::trunc((f - static_cast<float>(p.bar)) * 100.0f));
    if (inPriceChart_ != 0) {
        // The price is divided by the tick below, so zero cannot be kept.
        if (tickSize_ == 0.0f) tickSize_ = 1.0f;
        const Rect& r = context_.priceRect;
        const float h = static_cast<float>(r.Height() != 0 ? r.Height() : 1);
        // Linear between the rectangle's edges: with prices 110 to 100 over 200 pixels, 50 pixels
        // below the top is 107.5. The rounding that follows then picks the tick.
        const float price = context_.topPrice - static_cast<float>(y - r.top) / h * (context_.topPrice - context_.bottomPrice);
        // Nearest tick, half away from zero (also for negative prices).
        const double ticks = std::round(static_cast<double>(price) / static_cast<double>(tickSize_));
        p.price = static_cast<float>(ticks * static_cast<double>(tickSize_));
    } else {
        // Outside the price chart, price holds a percentage of the plot height measured from the
        // top: 50 of 200 pixels gives 25. It is limited to 0 to 100, so a point dragged beyond the
        // plot stays on its edge.
        const Rect& r = context_.plotRect;
        const float h = static_cast<float>(r.Height() != 0 ? r.Height() : 1);
        p.price = std::clamp(static_cast<float>(y - r.top) * 100.0f / h, 0.0f, 100.0f);
    }
    return p;
}

Point Tool::ChartToScreen(int bar, float price, int position) const {
    // Held in 64 bits so that a far-off bar times the spacing does not overflow before ScreenCoord
    // limits the result.
    const std::int64_t spacing = context_.barSpacing;
    double x = static_cast<double>((static_cast<std::int64_t>(bar) - context_.firstBar) * spacing + OriginX());
    if (position != 50) {
        // Position 50 is the bar's centre. With spacing 10, position 70 moves 2 pixels right,
        // while 47 moves none because the division drops the fraction.
        const std::int64_t shift = spacing * (static_cast<std::int64_t>(position) - 50) / 100;  // toward zero
        x += static_cast<double>(shift);
    }
    Point p{ScreenCoord(x), 0};
    if (inPriceChart_ != 0) {
        const float range = context_.topPrice - context_.bottomPrice;
        // Without a price range there is no scale, and y stays 0.
        if (range != 0.0f) {
            // The fraction is 0 at the top price and 1 at the bottom. Price 107.5 between 110 and
            // 100 gives 0.25, or 50 of 200 pixels; part pixels are rounded up, that is, down the
            // screen for prices in range.
            const float t = (context_.topPrice - price) / range;
            p.y = ScreenCoord(static_cast<double>(context_.priceRect.top) +
                              static_cast<double>(std::ceil(t * static_cast<float>(context_.priceRect.Height()))));
        }
    } else {
        // Reverses the percentage form ScreenToChart uses outside the price chart.
        p.y = ScreenCoord(static_cast<double>(price) / 100.0 * context_.plotRect.Height() + context_.plotRect.top);
    }
    return p;
}

// Widens the handle by the margin on each side, with left and top included and right and bottom
// excluded. A handle from 10 to 16 with margin 1 accepts x from 9 to 16.
bool Tool::PtInHandle(const Rect& handle, Point p) const {
    return p.x >= handle.left - handleSense_ && p.x < handle.right + handleSense_ && p.y >= handle.top - handleSense_ &&
           p.y < handle.bottom + handleSense_;
}

// Winding fill counts the overlapped middle of a self-crossing outline, such as a five-pointed
// star drawn in one stroke, as inside.
bool Tool::InPolygon(std::span<const Point> polygon, Point p) {
    orva::platform::ClipRegion region;
    region.isPolygon = true;
    region.polygon.assign(polygon.begin(), polygon.end());
    region.fillMode = orva::platform::FillMode::Winding;
    return region.Contains(p);
}

// Nearly vertical and nearly horizontal segments are tested as widened rectangles; for the others
// the distance to the line is measured along the perpendicular. Either order of the end points
// works, since the rectangles are normalised and the x range uses min and max.
bool Tool::HitTestSegment(int x1, int y1, int x2, int y2, int px, int py, int tolerance) {
    const int d = tolerance;
    const Point p{px, py};
    // With tolerance 5, a segment from (10,0) to (12,100) becomes a rectangle from x 5 to 17. Its
    // y ends are not extended.
    if (std::abs(x1 - x2) < d)
        return Rect{std::min(x1, x2) - d, y1, std::max(x1, x2) + d, y2}.Normalized().Contains(p);
    if (std::abs(y1 - y2) < d)
        return Rect{x1, std::min(y1, y2) - d, x2, std::max(y1, y2) + d}.Normalized().Contains(p);
    // Beyond the segment's x range (whatever its direction) nothing hits.
    if (px < std::min(x1, x2) || px > std::max(x1, x2)) return false;
    float dx = static_cast<float>(x2 - x1);
    // A positive tolerance has already sent segments with equal x or equal y to the rectangles
    // above. The replacements for zero matter when the tolerance is 0, where they keep the
    // divisions defined.
    if (dx == 0.0f) dx = 1.0f;
    float m = static_cast<float>(y2 - y1) / dx;
    if (m == 0.0f) m = 1.0f;
    const float b = static_cast<float>(y1) - static_cast<float>(x1) * m;
    // The perpendicular through the tested point meets the segment's line at (xf, yf). For (0,0)
    // to (10,10) and the point (4,6), m is 1, slope -1 and q 10, so the foot is (5,5) and the
    // distance about 1.41, a hit at tolerance 3.
    const float slope = -1.0f / m;
    const float q = static_cast<float>(py) - static_cast<float>(px) * slope;
    float divisor = slope - m;
    if (divisor == 0.0f) divisor = 1.0f;
    const float xf = (b - q) / divisor;
    const float yf = slope * xf + q;
    const float distance = std::sqrt((xf - static_cast<float>(px)) * (xf - static_cast<float>(px)) +
                                     (yf - static_cast<float>(py)) * (yf - static_cast<float>(py)));
    return distance <= static_cast<float>(d);
}

// Pulls a point onto a price of the bar under it. ScreenToChart reports position 50 while the snap
// flag is set, so the x returned is the bar's centre.
Point Tool::SnapToBarPrice(int x, int y) {
    const Point unchanged{x, y};
    if (!HasFlag(toolflag::kSnap) || owner_ == nullptr) return unchanged;
    const ChartPoint c = ScreenToChart(x, y);
    // Prices exist only for bars the chart holds; beyond them the point is returned as given.
    if (c.bar < 0 || c.bar >= owner_->GetBarCount()) return unchanged;
    // The x does not depend on the price, so any of the four would do here.
    const int candidateX = ChartToScreen(c.bar, owner_->GetHigh(c.bar), c.position).x;
    // The order decides: the first price within 8 pixels wins, not the nearest. With the high at y
    // 100 and the close at 106, a click at 107 snaps to the high.
    const float prices[] = {owner_->GetHigh(c.bar), owner_->GetLow(c.bar), owner_->GetClose(c.bar),
                            owner_->GetOpen(c.bar)};
    for (float price : prices) {
        const int snappedY = ChartToScreen(c.bar, price, c.position).y;
        if (std::abs(static_cast<std::int64_t>(snappedY) - y) < 9) return Point{candidateX, snappedY};
    }
    return unchanged;
}

// ---- Drawing helpers ---------------------------------------------------------------------

std::string Tool::PriceText(double price) const {
    // The chart knows how its prices are written; a tool without one falls back to two decimals.
    if (owner_ != nullptr) return orva::platform::WideToUtf8(owner_->FormatPrice(price));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0.2f", price);
    return buf;
}

// Values the distance between two prices, whichever is higher. The point value comes from the
// chart, so without an owner the result is 0. The chart's current tick is preferred to the tool's
// own copy, which may date from before the chart had data.
double Tool::GapDollars(float from, float to, int quantity) const {
    if (owner_ == nullptr) return 0.0;
    double gap = std::fabs(static_cast<double>(from) - static_cast<double>(to));
    const float tickSize = owner_->GetTickSize() > 0.0f ? owner_->GetTickSize() : tickSize_;
    if (tickSize > 0.0f) {
        // The tick as the decimal it stands for (0.01f is 0.0099999998 as a double).
        const double tick = std::round(static_cast<double>(tickSize) * 1e9) / 1e9;
        // Counting whole ticks removes float noise: 1.3f minus 1.1f is about 0.19999993, which is
        // 20 ticks of 0.01 and becomes 0.2 before the multiplication.
        gap = std::round(gap / tick) * tick;
    }
    return orva::platform::MoveDollars(gap, static_cast<double>(quantity), owner_->GetPointValue());
}

orva::platform::Pen Tool::GeometricPen(std::uint32_t style, int width, std::uint32_t color) {
    orva::platform::Pen pen = orva::platform::Pen::FromStyleWord(style, std::max(width, 1), color);
    return pen;
}

// Scales the outline width for printing and keeps it between 1 and 65536: width 3 at scale 4 gives
// 12, width 0 gives 1. The product is formed in 64 bits so the limit applies before narrowing.
int Tool::ScaledPenWidth() const {
    const std::int64_t w = static_cast<std::int64_t>(style_.foreground.width.x) * orva::platform::PrintScale();
    return w < 1 ? 1 : static_cast<int>(std::min<std::int64_t>(w, 1 << 16));
}

// Changes the stored style itself, whereas ScaledPenWidth only computes a width for drawing.
void Tool::RaisePenWidth() {
    if (style_.foreground.width.x < 1) style_.foreground.width.x = 1;
}

// ---- Persistence ---------------------------------------------------------------------------

std::string Tool::WriteRootElement() const {
    using tooltext::Line;
    // The tags are written in the order in which ReadRootElement looks them up with its single
    // cursor, so a new field belongs at the same place in both.
    std::string out = "<TOOL>\r\n";
    out += Line("<HAS_BACKGROUND>", std::to_string(hasBackground_ != 0 ? 1 : 0));
    out += Line("<HAS_FOREGROUND>", std::to_string(hasForeground_ != 0 ? 1 : 0));
    out += Line("<IN_TICKCHART>", std::to_string(inPriceChart_ != 0 ? 1 : 0));
    out += Line("<FOREGROUND>", orva::settings::FormatPen(style_.foreground));
    out += Line("<BACKGROUND>", orva::settings::FormatPen(style_.background));
    out += "<FONT_TOOL>\r\n" + orva::settings::FormatLogFont(style_.font) + "</FONT_TOOL>\r\n";
    out += Line("<COLOR_FONT>", tooltext::Hex(style_.fontColor));
    // Flag words are written as signed decimals, so a word with its top bit set appears negative;
    // the cast on reading restores the same bits.
    out += Line("<FLAGS>", std::to_string(static_cast<std::int32_t>(style_.flags)));
    out += Line("<FLAGS2>", std::to_string(static_cast<std::int32_t>(style_.flags2)));
    // Written as unsigned hex, so -1 becomes FFFFFFFF and is turned back into -1 by readHex.
    out += Line("<OPTIONAL>", tooltext::Hex(static_cast<std::uint32_t>(style_.optional[0])));
    out += Line("<OPTIONAL2>", tooltext::Hex(static_cast<std::uint32_t>(style_.optional[1])));
    out += Line("<OPTIONAL3>", tooltext::Hex(static_cast<std::uint32_t>(style_.optional[2])));
    out += Line("<OPTIONAL4>", tooltext::Hex(static_cast<std::uint32_t>(style_.optional[3])));
    out += Line("<HANDLES_PLACED>", std::to_string(handlesPlaced_));
    out += "</TOOL>\r\n";
    return out;
}

// Reads both layouts of the element. Version 0 has separate tags for colours, thicknesses and line
// style; other versions hold whole pens and flag words. A missing tag leaves its field alone, so a
// partial text changes only what it names.
void Tool::ReadRootElement(const std::string& text, int version) {
    using orva::settings::ExtractTagValue;
    using orva::settings::ReadInt;
    int cursor = 0;
    auto value = [&](const char* tag) { return ExtractTagValue(text, tag, cursor); };
    // Any nonzero number is stored as 1.
    auto readBool = [&](const char* tag, std::int32_t& field) {
        const std::string v = value(tag);
        if (v != kTagError) field = ReadInt(v) != 0 ? 1 : 0;
    };
    // The cast follows the field's own type, so one helper serves signed counts and unsigned flag
    // words alike.
    auto readInt = [&](const char* tag, auto& field) {
        const std::string v = value(tag);
        if (v != kTagError) field = static_cast<std::remove_reference_t<decltype(field)>>(ReadInt(v));
    };
    auto readHex = [&](const char* tag, auto& field) {
        const std::string v = value(tag);
        std::uint32_t word = 0;
        if (v != kTagError && tooltext::ReadHex(v, word))
            field = static_cast<std::remove_reference_t<decltype(field)>>(word);
    };
    readBool("<HAS_BACKGROUND>", hasBackground_);
    readBool("<HAS_FOREGROUND>", hasForeground_);
    readBool("<IN_TICKCHART>", inPriceChart_);
    if (version != 0) {
        if (std::string v = value("<FOREGROUND>"); v != kTagError) style_.foreground = orva::settings::ParsePen(v);
        if (std::string v = value("<BACKGROUND>"); v != kTagError) style_.background = orva::settings::ParsePen(v);
        if (std::string v = value("<FONT_TOOL>"); v != kTagError) style_.font = orva::settings::ParseLogFont(v);
        readHex("<COLOR_FONT>", style_.fontColor);
        readInt("<FLAGS>", style_.flags);
        readInt("<FLAGS2>", style_.flags2);
        readHex("<OPTIONAL>", style_.optional[0]);
        readHex("<OPTIONAL2>", style_.optional[1]);
        readHex("<OPTIONAL3>", style_.optional[2]);
        readHex("<OPTIONAL4>", style_.optional[3]);
        readInt("<HANDLES_PLACED>", handlesPlaced_);
    } else {
        // This layout has a tag for the text switch but none for the flag word, so only that bit
        // is changed.
        tooltext::ReadFlagBit(text, "<SHOW_TEXT>", cursor, style_.flags, toolflag::kShowText);
        readHex("<COLOR_FOREGROUND>", style_.foreground.color);
        readHex("<COLOR_BACKGROUND>", style_.background.color);
        readHex("<COLOR_FONT>", style_.fontColor);
        if (std::string v = value("<FONT_TOOL>"); v != kTagError) style_.font = orva::settings::ParseLogFont(v);
        // The arc's thickness lives in the background pen, the line's in the foreground pen.
        readInt("<ARC_THICKNESS>", style_.background.width.x);
        readInt("<LINE_THICKNESS>", style_.foreground.width.x);
        readInt("<HANDLES_PLACED>", handlesPlaced_);
        readInt("<LINE_STYLE>", style_.foreground.style);
    }
    // A count from a book never exceeds the points the class has room for.
    handlesPlaced_ = ClampCount(handlesPlaced_, std::max(pointCount_, 0));
    // Selection is not part of the text, so a tool that has been read starts unselected.
    selected_ = false;
}

// One entry point for both directions: the kGet text asks for the element, and any other text is
// read into the tool. Success is returned whichever tags were found, because missing ones simply
// keep their fields.
std::string Tool::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) return WriteRootElement();
    ReadRootElement(text, version);
    return tooltext::kSuccess;
}

// The same code stores and loads, so the order of the calls is the archive format; moving one
// would make existing archives read into the wrong fields.
void Tool::TransferFont(ToolArchive& archive, orva::platform::LogFont& f) {
    archive.Transfer(f.height);
    archive.Transfer(f.width);
    archive.Transfer(f.escapement);
    archive.Transfer(f.orientation);
    archive.Transfer(f.weight);
    std::uint8_t* bytes[] = {&f.italic, &f.underline, &f.strikeOut, &f.charSet,
                             &f.outPrecision, &f.clipPrecision, &f.quality, &f.pitchAndFamily};
    for (std::uint8_t* b : bytes) {
        if (archive.IsStoring())
            archive.PutByte(*b);
        else
            *b = archive.GetByte();
    }
    // The stored face: 32 UTF-16 code units, two bytes each, the last one
    // zero (a longer face held in memory is cut here).
    for (int i = 0; i < orva::platform::kFaceSize; ++i) {
        wchar_t& c = f.faceName[static_cast<std::size_t>(i)];
        if (archive.IsStoring()) {
            // A unit goes out low byte first: 0x0041 is written as 41 00 and rebuilt below as lo |
            // (hi << 8).
            const auto unit = i < orva::platform::kMaxFaceLength ? static_cast<std::uint32_t>(c) : 0u;
            archive.PutByte(static_cast<std::uint8_t>(unit & 0xFF));
            archive.PutByte(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
        } else {
            const std::uint32_t lo = archive.GetByte();
            const std::uint32_t hi = archive.GetByte();
            c = static_cast<wchar_t>(lo | (hi << 8));
        }
    }
    // Whatever the archive held in the last place, a loaded face ends with a zero.
    if (!archive.IsStoring())
        std::fill(f.faceName.begin() + orva::platform::kMaxFaceLength, f.faceName.end(), L'\0');
}

// Transfers the root fields in a fixed sequence, the same for storing and loading.
void Tool::Serialize(ToolArchive& archive) {
    archive.Transfer(hasBackground_);
    archive.Transfer(hasForeground_);
    archive.Transfer(inPriceChart_);
    archive.Transfer(handlesPlaced_);
    // The style block in its in-memory layout: two pens, the wide font record,
    // seven words and the reserved word (156 bytes).
    auto pen = [&](orva::platform::LogPen& p) {
        // The archive carries these words as signed values, so they pass through copies. The
        // assignments back matter when loading; when storing they put back the same bits.
        std::int32_t style = static_cast<std::int32_t>(p.style), color = static_cast<std::int32_t>(p.color);
        archive.Transfer(style);
        archive.Transfer(p.width.x);
        archive.Transfer(p.width.y);
        archive.Transfer(color);
        p.style = static_cast<std::uint32_t>(style);
        p.color = static_cast<std::uint32_t>(color);
    };
    // The sizes add up as two pens of 16 bytes, a font of 20 + 8 + 64 = 92, seven words of 4 and
    // the reserved 4: 32 + 92 + 28 + 4 = 156.
    pen(style_.foreground);
    pen(style_.background);
    TransferFont(archive, style_.font);
    auto word = [&](auto& w) {
        std::int32_t v = static_cast<std::int32_t>(w);
        archive.Transfer(v);
        w = static_cast<std::remove_reference_t<decltype(w)>>(v);
    };
    word(style_.fontColor);
    word(style_.flags);
    word(style_.flags2);
    for (std::int32_t& o : style_.optional) archive.Transfer(o);
    // It has to be transferred even though nothing here uses it, or the data after it would be
    // read four bytes early.
    archive.Transfer(style_.finalWord);
    // Only a load may change these; storing must leave the live tool's selection and handle count
    // alone.
    if (!archive.IsStoring()) {
        handlesPlaced_ = ClampCount(handlesPlaced_, std::max(pointCount_, 0));
        selected_ = false;
    }
}

// ---- The Autopilot order look -------------------------------------------------------------

MarkerLook AutopilotMarkerLook() {
    // The factory values go in first and the user's on top, so a user read that leaves a field
    // untouched falls back to the factory look.
    MarkerLook look;
    LoadLook(LookSource::Factory, kAutopilotOrderLook, look.style);
    LoadLook(LookSource::User, kAutopilotOrderLook, look.style);
    // It keeps no transparent-background value of its own: the futures orders' is used.
    std::uint8_t transparent = 0;
    orva::settings::GetProgVal(setting::ORDER_TRANSPARENT_BG, &transparent, sizeof transparent);
    look.transparentBackground = transparent != 0;
    return look;
}

void SetAutopilotMarkerShowText(bool show) {
    // The whole flag word shares one setting, so it is read first and only the text bit is
    // changed; the other bits are written back as they were.
    MarkerLook look = AutopilotMarkerLook();
    std::uint32_t flags = look.style.flags;
    flags = show ? (flags | markerflag::kShowText) : (flags & ~markerflag::kShowText);
    orva::settings::SetProgVal(setting::ORDER_AP_SHOW_TEXT, &flags, sizeof flags);
}

// Only the style returns to factory values. The transparent background keeps the user's setting
// picked up by the first call.
MarkerLook FactoryAutopilotMarkerLook() {
    MarkerLook look = AutopilotMarkerLook();
    LoadLook(LookSource::Factory, kAutopilotOrderLook, look.style);
    return look;
}

// Saves the style only; the transparent background belongs to the futures orders' setting and is
// not written.
void SetAutopilotMarkerLook(const MarkerLook& look) { Tool::SaveLookOfCommand(kAutopilotOrderLook, look.style); }

// Changes this tool alone; the stored user look stays until SaveUserDefaults is called.
void Tool::LoadFactoryDefaults() { LoadLook(LookSource::Factory, GetCommandId(), style_); }

void Tool::LoadUserDefaults() { LoadLook(LookSource::User, GetCommandId(), style_); }

void Tool::SaveUserDefaults() { SaveLookOfCommand(GetCommandId(), style_); }

// For callers that have a command id but no tool. The style should hold sensible values on entry,
// since fields without a setting are left as they are.
void Tool::LoadLookOfCommand(int commandId, bool user, ToolStyle& style) {
    LoadLook(user ? LookSource::User : LookSource::Factory, commandId, style);
}

// The counterpart of LoadLook, using the same rows, so what is written here is what a user load
// finds. A negative id saves nothing.
void Tool::SaveLookOfCommand(int commandId, const ToolStyle& style) {
    using orva::settings::SetProgVal;
    if (commandId < 0) return;
    if (const MarkerLookSettings* m = MarkerLookOf(commandId)) {
        // The size written is that of the style field itself, so changing a field's type would
        // change the stored setting too.
        auto word = [](int id, const auto& w) {
            if (id >= 0) SetProgVal(id, &w, sizeof w);
        };
        auto pen = [](int id, const orva::platform::LogPen& p) {
            if (id < 0) return;
            const orva::platform::StoredPen stored = orva::platform::StorePen(p);
            SetProgVal(id, stored.data(), static_cast<int>(stored.size()));
        };
        word(m->flags, style.flags);
        pen(m->foregroundPen, style.foreground);
        // Works on a copy because the background colour is still needed unchanged for its own
        // setting below. In the Autopilot look with optional[0] 0xFF and background 0xFF00, the
        // pen is stored with 0xFF and the fill with 0xFF00, which LoadLook splits again.
        orva::platform::LogPen shortPen = style.background;
        // A look whose short pen is one stored pen keeps the short colour in
        // that pen (loading moved it to OPTIONAL).
        if (m->optional < 0) shortPen.color = static_cast<std::uint32_t>(style.optional[0]);
        pen(m->backgroundPen, shortPen);
        word(m->backgroundColor, style.background.color);
        word(m->optional, style.optional[0]);
        word(m->optional2, style.optional[1]);
        if (m->font >= 0) orva::settings::SetProgValLogFont(m->font, style.font);
        word(m->fontColor, style.fontColor);
        return;
    }
    orva::settings::SetProgValToolStyle(commandId, style);
}

}  // namespace orva::tools
