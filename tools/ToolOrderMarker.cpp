/*
 * Holds the rules the order markers share: whose look applies, whether a marker, its label and its
 * line show, and how its shapes are sized and drawn. The look accessors go through OrderLook and
 * SetOrderLook, falling back to the base Tool when there is no order. A paint starts with
 * ReadOrderForPaint, which may mark the marker for deletion, and then asks PaintLook, LabelShown
 * and OrderLineShown with the values it filled in. The installed view rules are process-wide
 * state, and their callbacks are optional, so they are tested before use.
 */
#include "tools/ToolOrderMarker.h"

#include <cmath>
#include <cstdlib>

#include "platform/PrintScale.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "tools/ToolChart.h"

namespace orva::tools {

namespace {

// The local static is built on first use, so the rules exist no matter which caller comes first;
// until someone installs others, they are default-constructed.
MarkerViewRules& InstalledMarkerRules() {
    static MarkerViewRules rules;
    return rules;
}

}  // namespace

// Hands back the rules that were in force, so a caller can install its own for a while and put the
// old ones back afterwards.
MarkerViewRules SetMarkerViewRules(MarkerViewRules rules) {
    MarkerViewRules previous = std::move(InstalledMarkerRules());
    InstalledMarkerRules() = std::move(rules);
    return previous;
}

// The reference is to the one installed object, so a later SetMarkerViewRules changes what a
// holder of it sees.
const MarkerViewRules& GetMarkerViewRules() { return InstalledMarkerRules(); }

ToolOrderMarker::ToolOrderMarker(ToolChart* owner, int kind) : Tool(owner, kind) {
    pointCount_ = 1;
}

bool ToolOrderMarker::IsAutopilotOrder() const {
    MarkedOrderValues values;
    return order_ != nullptr && order_->Read(values) && values.autopilot;
}

// The base call comes first because its result, the previous selection, is what callers get. A
// marker awaiting deletion no longer passes the change on to its order.
bool ToolOrderMarker::SetSelected(bool selected) {
    const bool previous = Tool::SetSelected(selected);
    if (!IsMarkedForDeletion() && order_ != nullptr) order_->Select(selected);
    return previous;
}

// On false neither output has been written, so callers must not use them. A look and its autopilot
// flag belong together and should go back to SetOrderLook as a pair.
bool ToolOrderMarker::OrderLook(MarkerLook& look, bool& autopilot) const {
    MarkedOrderValues values;
    if (order_ == nullptr || !order_->Read(values)) return false;
    // Only the futures markers paint the Autopilot's orders in the Autopilot's look.
    autopilot = values.autopilot && GetKind() == tooltype::kOrderFutures;
    look = autopilot ? AutopilotMarkerLook() : order_->GetLook();
    return true;
}

// Dereferences order_ without a test when autopilot is false, so call it only after OrderLook has
// returned true.
void ToolOrderMarker::SetOrderLook(const MarkerLook& look, bool autopilot) {
    if (autopilot) SetAutopilotMarkerLook(look);
    else order_->SetLook(look);
}

// Returns the earlier state of the bit. An order that can no longer be read changes nothing and
// answers false, which is then not a report of the flag.
bool ToolOrderMarker::SetShowText(bool show) {
    if (order_ == nullptr) return Tool::SetShowText(show);
    MarkerLook look;
    bool autopilot = false;
    if (!OrderLook(look, autopilot)) return false;
    const bool previous = (look.style.flags & markerflag::kShowText) != 0;
    // The shared look has its own setter for this bit, so the rest of it is not rewritten here.
    if (autopilot) {
        SetAutopilotMarkerShowText(show);
        return previous;
    }
    look.style.flags = show ? (look.style.flags | markerflag::kShowText) : (look.style.flags & ~markerflag::kShowText);
    order_->SetLook(look);
    return previous;
}

std::uint32_t ToolOrderMarker::GetFontColor() const {
    MarkerLook look;
    bool autopilot = false;
    return OrderLook(look, autopilot) ? look.style.fontColor : Tool::GetFontColor();
}

void ToolOrderMarker::SetFontColor(std::uint32_t color) {
    if (order_ == nullptr) return Tool::SetFontColor(color);
    MarkerLook look;
    bool autopilot = false;
    if (!OrderLook(look, autopilot)) return;
    look.style.fontColor = color;
    SetOrderLook(look, autopilot);
}

orva::platform::LogFont ToolOrderMarker::GetLogFont() const {
    MarkerLook look;
    bool autopilot = false;
    return OrderLook(look, autopilot) ? look.style.font : Tool::GetLogFont();
}

void ToolOrderMarker::SetLogFont(const orva::platform::LogFont& font) {
    if (order_ == nullptr) return Tool::SetLogFont(font);
    MarkerLook look;
    bool autopilot = false;
    if (!OrderLook(look, autopilot)) return;
    look.style.font = font;
    SetOrderLook(look, autopilot);
}

void ToolOrderMarker::MoveBy(int /*x*/, int /*y*/) {}

// Only index 0 exists; the point (-1, -1) says there is no handle to show.
Point ToolOrderMarker::GetHandleScreenPoint(int index) {
    if (IsMarkedForDeletion() || index != 0 || handlesPlaced_ < 1) return Point{-1, -1};
    return ChartToScreen(markerAnchor_);
}

ChartPoint ToolOrderMarker::GetHandleChartPoint(int /*index*/) { return markerAnchor_; }

void ToolOrderMarker::Serialize(ToolArchive& /*archive*/) {}

bool ToolOrderMarker::ReadOrderForPaint(MarkedOrderValues& values) {
    if (order_ != nullptr) {
        // An order the account no longer holds or no longer shows takes its marker with it.
        const bool held = order_->Read(values);
        // Option markers are exempt from the shown test, so an option order that is not shown
        // keeps its marker.
        if (!held || (!values.shown && GetKind() != tooltype::kOrderOption)) MarkForDeletion();
    }
    if (IsMarkedForDeletion()) return false;
    // Positions skip the hiding modes altogether. For other orders mode 1 hides the filled ones
    // and mode 2 those on a position line, but a selected order stays visible in both.
    if (order_ != nullptr && !values.position) {
        const std::int32_t mode = orva::settings::GetProgInt(orva::settings::setting::HIDE_FILLED_ORDERS);
        if (values.filled && mode == 1 && !values.selected) return false;
        if (values.onPositionLine && mode == 2 && !values.selected) return false;
    }
    return true;
}

MarkerLook ToolOrderMarker::PaintLook(const MarkedOrderValues& values, int transparentSetting) const {
    if (order_ != nullptr) return values.autopilot ? AutopilotMarkerLook() : order_->GetLook();
    MarkerLook look;
    look.style = style_;
    std::uint8_t transparent = 0;
    orva::settings::GetProgVal(transparentSetting, &transparent, sizeof transparent);
    look.transparentBackground = transparent != 0;
    return look;
}

// The flag consulted depends on state: filled, pending (dated after the current bar) or position
// each have their own, and kShowText covers the preview and the remaining orders. Selection then
// forces the label on, except while the preferences page is active.
bool ToolOrderMarker::LabelShown(const MarkedOrderValues& values, std::uint32_t flags) const {
    bool show = (flags & markerflag::kShowText) != 0;
    if (order_ != nullptr && !values.position) {
        if (values.filled)
            show = (flags & markerflag::kShowFilledText) != 0;
        else if (values.orderDate > CurrentBarDate())
            show = (flags & markerflag::kShowPendingText) != 0;
    } else if (order_ != nullptr) {
        show = (flags & markerflag::kShowPositionText) != 0;
    }
    const auto& rules = GetMarkerViewRules();
    if (IsSelected() && !(rules.preferencesPageActive && rules.preferencesPageActive())) show = true;
    return show;
}

bool ToolOrderMarker::OrderLineShown(const MarkedOrderValues& values, std::uint32_t flags) const {
    bool line = (flags & markerflag::kShowOrderLine) != 0;
    if (order_ != nullptr && !values.position) {
        if (values.filled) line = (flags & markerflag::kShowFilledLine) != 0;
        // An order dated after the current bar gets no line, whatever its flags say.
        if (values.orderDate > CurrentBarDate()) line = false;
    }
    return line;
}

// Tries the installed screen value, then the surface, then 96, so the scale stays positive. For
// example, 144 pixels per inch gives 1.5.
float ToolOrderMarker::MarkerScale(const DrawSurface& dc) {
    const auto& rules = GetMarkerViewRules();
    int dpi = rules.screenDpiY ? rules.screenDpiY() : 0;
    if (dpi <= 0) dpi = dc.PixelsPerInch().cy;
    if (dpi <= 0) dpi = 96;
    return static_cast<float>(dpi) / 96.0f;
}

float ToolOrderMarker::CurrentMarkerScale() const {
    const auto& rules = GetMarkerViewRules();
    const int dpi = rules.screenDpiY ? rules.screenDpiY() : 0;
    return dpi > 0 ? static_cast<float>(dpi) / 96.0f : markerScale_;
}

// Rounding the distance before applying its sign keeps shapes symmetrical: with s 1.25, k 7 and k
// -7 both give 9 pixels, so c 100 becomes 109 or 91.
int ToolOrderMarker::Offset(int c, int k, float s) {
    // The distance is rounded, then added or taken away.
    const int d = ScreenCoord(static_cast<double>(static_cast<float>(std::abs(k)) * s + 0.5f));
    return ScreenCoord(static_cast<double>(c) + (k >= 0 ? d : -d));
}

orva::marketdata::VDate ToolOrderMarker::CurrentBarDate() const {
    const ToolChart* chart = GetOwner();
    if (chart == nullptr || chart->GetBarCount() <= 0) return orva::marketdata::VDate();
    return chart->GetBarDate(chart->GetCurrentBar());
}

float ToolOrderMarker::CurrentClose() const {
    const ToolChart* chart = GetOwner();
    if (chart == nullptr) return 0.0f;
    // The bar is checked against both ends because GetClose is asked only for bars the chart
    // holds.
    const int bar = chart->GetCurrentBar();
    if (bar < 0 || bar >= chart->GetBarCount()) return 0.0f;
    return chart->GetClose(bar);
}

int ToolOrderMarker::BarOfDate(const orva::marketdata::VDate& date) const {
    const ToolChart* chart = GetOwner();
    return chart != nullptr ? chart->FindBarByDate(date) : -1;
}

bool ToolOrderMarker::OnSpreadChart() const { return GetOwner() != nullptr && GetOwner()->GetChartType() == chart_type::kSpread; }

std::uint32_t ToolOrderMarker::ChartBackground() const {
    return GetOwner() != nullptr ? GetOwner()->GetBackgroundColor() : 0xFFFFFF;
}

orva::platform::Pen ToolOrderMarker::SidePen(const ToolStyle& look, bool buy) {
    return buy ? MarkerPen(look.foreground.style, look.foreground.width.x, look.foreground.color)
               : MarkerPen(look.background.style, look.background.width.x, static_cast<std::uint32_t>(look.optional[0]));
}

std::uint32_t ToolOrderMarker::SideFill(const ToolStyle& look, bool buy) {
    return buy ? look.background.color : static_cast<std::uint32_t>(look.optional[1]);
}

// At scale 1 a buy at (100, 200) has its tip at 201 and its base from 95 to 105 at 211; a sell
// mirrors this upwards. The tip is repeated last so that a polyline closes.
std::array<Point, 4> ToolOrderMarker::MarkerTriangle(int x, int y, bool buy, float s) {
    const int tip = buy ? Offset(y, 1, s) : Offset(y, -1, s);
    const int base = buy ? Offset(y, 11, s) : Offset(y, -11, s);
    return {Point{x, tip}, Point{Offset(x, -5, s), base}, Point{Offset(x, 5, s), base}, Point{x, tip}};
}

std::array<Point, 4> ToolOrderMarker::MarkerArrowhead(int x, int y, int lowerLeg, float s) {
    return {Point{x, y}, Point{Offset(x, 9, s), Offset(y, -5, s)}, Point{Offset(x, 9, s), Offset(y, lowerLeg, s)},
            Point{x, y}};
}

// The null pen keeps the fill free of a border. Restore must come before the polyline, since it
// brings back the caller's pen for the outline.
void ToolOrderMarker::DrawFilledTriangle(DrawSurface& dc, const std::array<Point, 4>& shape, std::uint32_t fill) {
    dc.Save();
    dc.SelectPen(orva::platform::Pen{orva::platform::kPenStyleNull, 1, 0});
    dc.SelectBrush(orva::platform::Brush::Solid(fill));
    dc.Polygon(std::span<const Point>(shape.data(), 3), orva::platform::FillMode::Alternate);
    dc.Restore();
    dc.Polyline(shape);
}

int ToolOrderMarker::HitMarkerOrLine(int x, int y) const {
    const Point p{x, y};
    if (PtInHandle(markerRect_, p)) return 0;
    const int lineY = ChartToScreen(markerAnchor_).y;
    // The line is passed as a rectangle of zero height, so PtInHandle decides how near counts as a
    // hit.
    if (PtInHandle(Rect{context_.priceRect.left, lineY, context_.priceRect.right, lineY}, p)) return 0;
    return -1;
}

// Widths below 1 count as 1. The product is formed in 64 bits and capped at 65536 before
// narrowing, so a large width cannot overflow int.
orva::platform::Pen ToolOrderMarker::MarkerPen(std::uint32_t style, int width, std::uint32_t color) {
    const std::int64_t w = static_cast<std::int64_t>(std::max(width, 1)) * orva::platform::PrintScale();
    return GeometricPen(style, static_cast<int>(std::min<std::int64_t>(w, 1 << 16)), color);
}

// Callers run this twice with the same texts: the erasing pass before lines are drawn, the text
// pass after them, so the text ends up on top.
void ToolOrderMarker::LabelPass(DrawSurface& dc, const std::vector<LabelLine>& texts,
                                const orva::platform::LogFont& font, bool erase, bool transparent,
                                std::uint32_t fontColor) const {
    dc.Save();
    if (erase) {
        const std::uint32_t background = ChartBackground();
        dc.SetTextColor(background);
        dc.SetBackgroundColor(background);
        dc.SetBackgroundMode(transparent ? orva::platform::BackgroundMode::Transparent
                                         : orva::platform::BackgroundMode::Opaque);
    } else {
        dc.SetTextColor(fontColor);
        dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
    }
    dc.SelectFont(font);
    for (const LabelLine& t : texts)
        if (!t.text.empty()) dc.TextOut(t.at.x, t.at.y, t.text);
    dc.Restore();
}

void ToolOrderMarker::DrawSelectionBox(DrawSurface& dc) const {
    // Selected even when no box follows, and not restored here, so a caller that fills something
    // afterwards must select its own brush.
    dc.SelectBrush(orva::platform::Brush::Hollow());
    if (IsSelected() && order_ != nullptr && !dc.IsPrinting()) dc.Rectangle(markerRect_);
}

void ToolOrderMarker::DrawCancelCross(DrawSurface& dc) const {
    const Rect& r = markerRect_;
    dc.Line(Point{r.left, r.top}, Point{r.right, r.bottom});
    dc.Line(Point{r.right, r.top}, Point{r.left, r.bottom});
}

}  // namespace orva::tools
