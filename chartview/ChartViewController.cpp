/*
 * Turns mouse, wheel, key and menu input on a price chart into changes of the visible range, the
 * settings, the drawing tools and the orders, and answers the document's update hints. Input
 * methods change the chart or the renderer's scale, raise the renderer's dirty flags and report
 * through InputResult whether to repaint, capture the mouse or pass the event on. Placing a tool
 * runs in placement_, whose effects come back as PlacementEffects and take hold in Apply. Some
 * state lives between events: a left press sets mode_ and the points that MouseMove measures from,
 * and a right press sets popup_, menuBar_ and schiffHandle_, which RunCommand reads. A press
 * therefore has to come before its moves or its menu command.
 */
#include "chartview/ChartViewController.h"
#include "chartview/HelpAddress.h"
#include "chartview/OrderMarkerCommands.h"
#include "document/ViewHints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <cstdint>

#include "chart/OrvaChart.h"
#include "indicators/IndicatorIds.h"
#include "tools/ToolPitchfork.h"
#include "chartview/ChartDraw.h"
#include "chartview/ChartViewRenderer.h"
#include "chartview/OverlayHitTest.h"
#include "chartview/PanelStudies.h"
#include "document/COrvaDoc.h"
#include "platform/Prompt.h"
#include "platform/Sound.h"
#include "settings/ProgSettings.h"
#include "tools/Tool.h"
#include "tools/ToolFactory.h"
#include "trading/OrvaAccount.h"
#include "chartview/PixelTrunc.h"

namespace orva::chartview {

namespace setting = orva::settings::setting;

namespace {

// Pixels per bar, in rising order: NextBarSpacing steps to a neighbouring entry, and repeats the
// two end values 2 and 96 as literals, so a change of either end has to be made there too.
constexpr std::array<int, 11> kBarSpacingLadder{2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 96};
// Playback motion values. OnHint treats 0 to 4 as moving back and 6 to 10 as moving forward; 5
// lies in neither range, so a stopped chart is repainted without being scrolled.
constexpr int kStopped = 5;
constexpr int kSteppedBack = 2;
constexpr int kSteppedForward = 8;


// The risk/reward tool, whose quantity the keypad changes like the dollar calculator's.
constexpr int kRiskRewardTool = 17;

using orva::tools::tooltype::IsOrderMarker;

// Starts from 1, so the tools count as shown unless the settings read puts a 0 there.
bool ReadShowTools() {
    std::uint8_t on = 1;
    orva::settings::GetProgVal(setting::SHOW_TOOLS, &on, sizeof on);
    return on != 0;
}

}  // namespace

// Looks the tool type up in a fixed table, first match wins. A type without a row, such as the -1
// that RunCommand passes when no tool is selected, gets the general topic node/1457.
std::string HelpTopicFor(int toolType, bool autopilotOrder) {
    namespace tt = orva::tools::tooltype;
    struct Topic {
        int type;
        const char* path;
    };
    static constexpr Topic kTopics[] = {
        {tt::kLine2, "node/1738"},  {tt::kLineAR, "node/1738"}, {tt::kLineMulti, "node/1487"},  {tt::kRect, "node/1526"},  {tt::kCircle, "node/1527"},
        {tt::kHeadShoulders, "node/1491"},  {tt::kElliot, "node/1504"},  {tt::kFibonacci, "node/1512"},  {tt::kHChannel, "node/1493"},  {tt::kTChannel, "node/1494"},
        {tt::kOneTwoThree, "node/1489"}, {tt::kDart, "node/1506"}, {tt::kGannFan, "node/1508"}, {tt::kTrendFan, "node/1500"}, {tt::kWedge, "node/1498"},
        {tt::kRiskReward, "node/1531"}, {tt::kDollarCalc, "node/1530"}, {tt::kText, "node/1525"}, {tt::kStamp, "node/1524"}, {tt::kArrow, "node/1523"},
        {tt::kDayOffset, "node/1517"}, {tt::kFibTimeZone, "node/1514"}, {tt::kPitchfork, "node/1510"}, {tt::kFibArcs, "node/1513"}, {tt::kNPercent, "node/1496"},
        {tt::kCrosshair, "node/1485"}, {tt::kArc, "node/1519"}, {tt::kBezier, "node/1504"}, {tt::kOrderOption, "node/1586"}, {tt::kPlacePut, "node/1586"},
        {tt::kPlaceCall, "node/1586"}, {tt::kOrderPhysical, "node/2067"}, {tt::kRegression, "node/2070"},
    };
    // Handled ahead of the table because this one type has two topics, chosen by whether the order
    // came from the autopilot.
    if (toolType == tt::kOrderFutures) return autopilotOrder ? "node/1777" : "node/1580";
    for (const Topic& t : kTopics)
        if (t.type == toolType) return t.path;
    return "node/1457";
}

// Adds the step and keeps the result between 1 and the largest int. Going up, the room left is
// tested before adding, so the sum cannot overflow; going down, the sum is made in 64 bits.
// Quantity 3 with step -5 gives -2, which becomes 1.
int StepToolQuantity(int quantity, int step) {
    if (step > 0) return quantity > std::numeric_limits<int>::max() - step ? std::numeric_limits<int>::max() : quantity + step;
    const long long lowered = static_cast<long long>(quantity) + step;
    return lowered < 1 ? 1 : static_cast<int>(lowered);
}

// Moves one rung along the ladder: 8 goes up to 12 or down to 6, and the end rungs stay where they
// are. A value that is not a rung has no neighbour, so 10 jumps straight to 96 or to 2.
int NextBarSpacing(int gridValue, bool increase) {
    const auto it = std::find(kBarSpacingLadder.begin(), kBarSpacingLadder.end(), gridValue);
    if (it == kBarSpacingLadder.end()) return increase ? 96 : 2;
    if (increase) return it + 1 == kBarSpacingLadder.end() ? 96 : *(it + 1);
    return it == kBarSpacingLadder.begin() ? 2 : *(it - 1);
}

// Both callbacks keep a pointer to this controller, so it has to stay at the same address for as
// long as placement_ or toolFinished_ can call them.
ChartViewController::ChartViewController(ChartViewRenderer& renderer)
    : renderer_(renderer),
      placement_([this](int type) {
          // A new tool of the type's class, mapped with the current chart's geometry.
          std::unique_ptr<Tool> tool = orva::tools::MakeTool(Chart(), type);
          // A type the factory makes no tool for is handed back as null before the style and
          // geometry steps, which need a tool.
          if (!tool) return tool;
          // It takes the look the tool's command put on the book.
          if (document_ != nullptr && document_->GetCurrentToolStyleType() == type)
              tool->SetStyle(document_->GetCurrentToolStyle());
          // The tool needs the renderer's current mapping before it can turn pointer pixels into
          // bars and prices.
          renderer_.HandToolTheGeometry(*tool);
          return tool;
      }, nullptr),
      toolFinished_([this](std::unique_ptr<Tool> tool) {
          // Ownership passes to the chart. Without a usable chart the tool is destroyed when the
          // parameter goes out of scope.
          if (orva::chart::OrvaChart* chart = Chart()) chart->AddTool(std::move(tool));
      }) {}

// Looks the chart up anew on each call, because the document's current chart can change between
// events. A non-null result also means that document_ is set and that there is at least one bar,
// and callers rely on both: they use document_ without a further test and clamp bar indices to 0
// through count - 1.
orva::chart::OrvaChart* ChartViewController::Chart() const {
    if (document_ == nullptr) return nullptr;
    orva::document::BookChart* current = document_->GetCurrentChart();
    orva::chart::OrvaChart* chart = current != nullptr ? current->GetOrvaChart() : nullptr;
    // Every bar index the input makes is checked against the data: a chart
    // without bars takes no input.
    return chart != nullptr && chart->GetBarCount() > 0 ? chart : nullptr;
}

// The views receive the address of this call's own parameter, so the pointer is good only until
// UpdateAllViews returns; a view that needs the number later has to copy it.
void ChartViewController::Hint(int hint, int value) {
    if (document_ != nullptr) document_->UpdateAllViews(hint, &value);
}

void ChartViewController::Hint(int hint) {
    if (document_ != nullptr) document_->UpdateAllViews(hint, nullptr);
}

void ChartViewController::Modified() {
    if (document_ != nullptr) document_->SetModifiedFlag(true);
}

// The callback is optional; an empty one is skipped rather than called.
void ChartViewController::ReplayMoved() {
    if (refreshAutopilot_) refreshAutopilot_();
}

// Run ahead of price moves made by hand: a press on the price axis, the price keys and those wheel
// rules that ask for it. The flags are raised only when the switch really changes, so repeated
// calls cost no repainting.
void ChartViewController::AutoscaleOff() {
    if (orva::chart::OrvaChart* chart = Chart(); chart != nullptr && chart->settings.AUTOSCALE != 0) {
        chart->settings.AUTOSCALE = 0;
        renderer_.Dirty().toolContext = renderer_.Dirty().dateAxis = renderer_.Dirty().priceAxis = true;
    }
}

// Whole pixels per bar, never less than 1. Scroll and BarsFit divide by it, so a spacing that has
// not been set yet or is below one pixel must not come out as 0.
int ChartViewController::Pitch() const { return std::max(PixelTrunc(renderer_.Scale().barSpacing), 1); }

// Counts whole bars, dropping the rest: a panel 805 pixels wide at 8 pixels per bar holds 100.
// Scroll derives its left limit from this.
int ChartViewController::BarsFit() const { return renderer_.Zones().panelRect.Width() / Pitch(); }

// A point left of the first bar or right of the last one gives that end bar, so the result can
// index the data directly. The one value outside the data is -1, returned without a chart.
int ChartViewController::BarAt(Point p) const {
    const orva::chart::OrvaChart* chart = Chart();
    if (chart == nullptr) return -1;
    const BarScale bars = BarScale::ForPane(renderer_.Zones().priceAreaRect.left, renderer_.Scale().scrollRemainder,
                                            Pitch(), chart->DRAW_START);
    return static_cast<int>(std::clamp<long long>(bars.BarAt(p.x), 0, chart->GetBarCount() - 1));
}

// Turns a click, or a given price and bar, into an order on the document's account. Without a
// positive price scale nothing is entered, even when a price is given.
void ChartViewController::EnterOrderAt(OrderEntry kind, Point p, std::optional<float> givenPrice,
                                       std::optional<int> givenBar) {
    orva::chart::OrvaChart* chart = Chart();
    if (chart == nullptr || document_ == nullptr) return;
    const ChartViewGeometry& g = renderer_.Geometry();
    if (g.pixelsPerPrice <= 0.0) return;
    // The top of the price area stands for drawHigh, and the price falls by 1 / pixelsPerPrice for
    // each pixel below it. With drawHigh 100 and 4 pixels per price unit, a click 10 pixels down
    // means 97.5.
    double price = static_cast<double>(g.drawHigh) - (p.y - g.zones.priceAreaRect.top) / g.pixelsPerPrice;
    // The price the click stands for, on the contract's tick.
    if (const double tick = chart->GetTickSize(); tick > 0.0) price = std::round(price / tick) * tick;
    // A given price replaces the clicked one as it stands, without being rounded to the tick.
    if (givenPrice) price = *givenPrice;
    // An order belongs to the bar playback has reached, wherever the pointer
    // was: one dated on an older bar would fill at a price already known.
    const int count = chart->GetBarCount();
    // A given bar counts only when it lies inside the data; otherwise the current bar is used,
    // clamped because it becomes an index.
    const int bar = givenBar && *givenBar >= 0 && *givenBar < count ? *givenBar
                                                                    : std::clamp(chart->GetCurrentBar(), 0, count - 1);
    orva::trading::OrvaAccount& account = document_->GetAccount();
    using orva::trading::OrderEntryDefaults;
    switch (kind) {
        case OrderEntry::Futures:
            account.PlaceFuturesOrderAtBar(nullptr, bar, static_cast<float>(price),
                                           OrderEntryDefaults(orva::trading::kLookFutures));
            break;
        case OrderEntry::PutOption:
        // Puts and calls share one path; the flag picks both the option type and the look that
        // supplies the order's defaults.
        case OrderEntry::CallOption: {
            const bool call = kind == OrderEntry::CallOption;
            account.PlaceOptionOrderAtBar(nullptr, bar, static_cast<float>(price), call, true,
                                          OrderEntryDefaults(call ? orva::trading::kLookOptionCall
                                                                  : orva::trading::kLookOptionPut));
            break;
        }
        case OrderEntry::Physical:
            account.PlacePhysicalOrderAtBar(nullptr, bar, static_cast<float>(price),
                                            OrderEntryDefaults(orva::trading::kLookPhysical));
            break;
    }
    renderer_.Dirty().priceArea = true;
}

// ---- Moving the visible range ---------------------------------------------------------

bool ChartViewController::ScrollByPixels(int dx) { return Scroll(dx, true); }

// Returns false when the size is unchanged, so repeated size events cause no repaint. Otherwise
// the bars move by the change in width: growing from 800 to 900 pixels at 8 per bar, with no shift
// left over before, brings in 12 earlier bars and leaves a shift of 4 pixels. The scroll is not
// the user's, so the book is not marked as changed.
bool ChartViewController::OnResize(int width, int height) {
    if (width == clientWidth_ && height == clientHeight_) return false;
    const int dx = width - clientWidth_;
    clientWidth_ = width;
    clientHeight_ = height;
    // A window laid out after its first paint (a busy start) would otherwise
    // keep the bars placed for its first, tiny size: the right edge anchors them.
    if (!renderer_.Scale().relayoutPending) Scroll(dx, false);
    renderer_.SetAllDirty();
    return true;
}

// Moves the bars by dx pixels, to the right when positive, which brings earlier bars into view.
// The position is held as a first bar, DRAW_START, plus a pixel shift, scrollRemainder, and both
// have to be changed together. DRAW_START may be negative, which leaves empty room left of bar 0.
bool ChartViewController::Scroll(int dx, bool byUser) {
    orva::chart::OrvaChart* chart = Chart();
    if (chart == nullptr) return false;
    PainterScale& scale = renderer_.Scale();
    const int s = Pitch();
    // The shift left by earlier scrolls is added first, so small drags add up to whole bars
    // instead of being lost. The sum is made in 64 bits to keep a large dx from overflowing.
    const long long t = static_cast<long long>(dx) + scale.scrollRemainder;
    // Whole bars rounded toward minus infinity, so the pixel shift left over
    // stays in 0 to s - 1 and a scroll there and back returns to the same bars.
    long long bars = t / s;
    long long left = t % s;
    // C++ division rounds toward zero, so a negative rest is corrected here. At 8 pixels per bar,
    // a shift of 3 and dx -10 give t = -7, that is 0 bars and rest -7; the correction makes it -1
    // bar and rest 1, so DRAW_START goes up by one.
    if (left < 0) {
        left += s;
        --bars;
    }
    long long start = static_cast<long long>(chart->DRAW_START) - bars;
    int remainder = static_cast<int>(left);
    // At least one bar stays on screen: the first drawn bar is not after the
    // last bar that may be drawn, and bar 0 is not right of the area.
    const long long lastBar = std::min(chart->GetCurrentBar(), chart->GetBarCount() - 1);
    // With room for 100 bars the first drawn bar may go down to -99, which puts bar 0 in the last
    // whole place on the right.
    const long long earliest = -static_cast<long long>(std::max(BarsFit() - 1, 0));
    if (start > lastBar || start < earliest) {
        // The upper bound is raised to the lower one if needed, because std::clamp requires its
        // bounds in order. The pixel shift is dropped so that the chart stops exactly at the
        // limit.
        start = std::clamp(start, earliest, std::max(lastBar, earliest));
        remainder = 0;
    }
    // Taken before DRAW_START is overwritten; drawEnd then moves by the same number of bars, so
    // the drawn range keeps its length.
    const int moved = static_cast<int>(start - chart->DRAW_START);
    chart->DRAW_START = static_cast<int>(start);
    chart->drawEnd += moved;
    scale.scrollRemainder = remainder;
    DirtyFlags& d = renderer_.Dirty();
    d.captions = d.priceArea = d.panelArea = d.dateAxis = d.toolContext = true;
    // Moving in time leaves the price range alone while autoscale is off, so the price axis is
    // repainted only when it is on.
    if (chart->settings.AUTOSCALE != 0) d.priceAxis = true;
    // Scrolls made by resizing and by update hints pass false, so that merely laying out or
    // playing a book does not mark it as changed.
    if (byUser) Modified();
    return true;
}

// Moves the price range by a distance in pixels. A positive value raises the range, so the bars
// sink on screen. Both ends move by the same amount and the scale stays the same: 20 pixels at 4
// per price unit turn 100 to 80 into 105 to 85.
bool ChartViewController::ShiftPrices(int pixels, bool byUser) {
    orva::chart::OrvaChart* chart = Chart();
    if (chart == nullptr) return false;
    PainterScale& scale = renderer_.Scale();
    // A scale of zero, infinity or NaN is replaced by 1 before dividing, since a bad quotient
    // would be added to both ends of the range and stay there.
    if (!(scale.pixelsPerPrice != 0) || !std::isfinite(scale.pixelsPerPrice)) scale.pixelsPerPrice = 1;
    const float p = static_cast<float>(pixels / scale.pixelsPerPrice);
    chart->DRAW_HIGH += p;
    chart->drawLow += p;
    DirtyFlags& d = renderer_.Dirty();
    d.priceArea = d.priceAxis = d.toolContext = true;
    if (byUser) Modified();
    return true;
}

// The value -1 is not a distance but stands for one bar's pitch. A caller with a signed distance
// therefore has to choose the direction itself and pass a positive number, as the drag code does.
bool ChartViewController::ShiftPriceRangeDown(int dy) { return ShiftPrices(-(dy == -1 ? Pitch() : dy)); }

bool ChartViewController::ShiftPriceRangeUp(int dy) { return ShiftPrices(dy == -1 ? Pitch() : dy); }

// Changes the spacing kept for the chart's current bar style; other styles keep their own.
bool ChartViewController::StepBarSpacing(bool increase) {
    orva::chart::OrvaChart* chart = Chart();
    if (chart == nullptr) return false;
    // A style number outside 0 to 7 falls back to the first entry, which keeps the array index in
    // range.
    const int style = chart->settings.TICK_STYLE >= 0 && chart->settings.TICK_STYLE < 8 ? chart->settings.TICK_STYLE : 0;
    auto& value = chart->settings.GRID_VALUES[static_cast<std::size_t>(style)];
    // The old spacing has to be saved before the next line replaces it.
    chart->previousGrid = value;
    value = NextBarSpacing(value, increase);
    chart->zoomAnchor = true;
    Modified();
    Hint(orva::document::hint::kRedraw);
    return true;
}

// Makes the chart taller or shorter by a step in inches. The step is 0.125, or 0.25 with Shift or
// code 2, and Ctrl, Alt and the larger codes multiply it: Shift with Ctrl gives 1.0, code 10 alone
// gives 1.25 and code 20 gives 2.5. The codes come from auto-repeat, which has no keys to pass.
bool ChartViewController::StepScale(bool up, int code, const Modifiers& keys) {
    orva::chart::OrvaChart* chart = Chart();
    if (chart == nullptr) return false;
    double step = (keys.shift || code == 2) ? 0.25 : 0.125;
    if (keys.ctrl || code == 4) step *= 4;
    if (keys.alt || code == 10) step *= 10;
    if (code == 20) step *= 20;
    float& height = chart->settings.CHART_HEIGHT;
    if (up) {
        height = static_cast<float>(std::max(height + step, 0.125));
    } else {
        // A step that would reach 0.125 inch or less is refused before anything has changed, so
        // autoscale and the book's modified state stay as they were.
        if (height - step <= 0.125) return false;
        height = static_cast<float>(height - step);
    }
    // The switch is inverted rather than set, so it may only be run while autoscale is on;
    // otherwise it would be turned on here.
    if (chart->settings.AUTOSCALE != 0) ToggleOverlay(153);
    chart->centreOnPrice = true;
    // The middle of the range shown now, taken so that the new height can be centred on the same
    // price.
    chart->centrePrice = (chart->DRAW_HIGH + chart->drawLow) / 2;
    Modified();
    Hint(orva::document::hint::kRedraw);
    return true;
}

// Sizes the study panel from the pointer's distance to the panel's bottom edge. A pointer below
// that edge gives 0 rather than a negative height.
void ChartViewController::DragDivider(int y) {
    const ViewZones& z = renderer_.Zones();
    int h = std::max(z.panelRect.bottom - y, 0);
    // The tallest panel takes what the navigation bar, date axis and splitter leave. In a client
    // area 600 high with 20, 20 and 5 for those, the limit is 555, and a drag asking for 580 gets
    // 555.
    const double most = z.clientRect.Height() - z.navBarRect.Height() - renderer_.GetFixedSizes().dateAxisHeight -
                        z.splitterRect.Height();
    if (h > most) {
        h = std::max(PixelTrunc(most), 0);
        renderer_.Dirty().captions = false;
    } else {
        renderer_.Dirty().captions = true;
    }
    // The height goes into the program settings, not the chart, so the book is not marked as
    // changed. The fixed-width type gives the stored value a fixed size.
    const std::int32_t height = h;
    orva::settings::SetProgVal(setting::CHART_DIV_POS, &height, sizeof height);
    renderer_.SetAllDirty();
}

// Moves the bar highlight and cursor lines with the pointer, and returns whether that calls for a
// repaint. They follow while Shift or Caps Lock is on, or when the cursor line or highlight
// setting asks for it.
bool ChartViewController::TrackHover(Point p, const Modifiers& keys) {
    orva::chart::OrvaChart* chart = Chart();
    if (chart == nullptr) return false;
    const bool highlightKeys = keys.shift || keys.capsLock;
    // After a Shift key step the highlight belongs to the stepped bar. Moves shorter than one
    // bar's spacing, measured from the previous pointer position, are ignored so that a slight
    // jolt does not pull it back to the pointer; the first longer move ends the hold.
    if (renderer_.Scale().barSpacing > std::abs(p.x - lastMousePoint_.x) && highlightKeys && keyStepHold_) return false;
    keyStepHold_ = false;
    const ChartPoint at = renderer_.PriceDraw().HitTest(p.x, p.y);
    // The cursor point is recorded before the decision to repaint, so it is up to date even when
    // this method returns false. The bar is clamped because the pointer may be beside the data.
    renderer_.SetCursorPoint(std::clamp(at.bar, 0, chart->GetBarCount() - 1), at.price);
    // An override of -1 means there is none and the chart's own setting counts. MouseMove sets -1
    // when the pointer comes in, and MouseLeave sets 0.
    const int override = document_ != nullptr ? document_->GetHoverOverride() : -1;
    const int cursorLine = override != -1 ? override : chart->settings.SHOW_CUSOR_PRICE;
    DirtyFlags& d = renderer_.Dirty();
    // Nothing follows the pointer in this state, so moves need no painting, except once to wipe a
    // highlight left from when the keys were down.
    if (!highlightKeys && chart->settings.TICK_HILIGHT > 0 && cursorLine <= 0) {
        const bool repaint = highlightShown_;
        if (repaint) d.panelArea = d.priceArea = true;
        highlightShown_ = false;
        return repaint;
    }
    if (highlightKeys) highlightShown_ = true;
    d.priceArea = d.panelArea = d.captions = d.priceAxis = d.dateAxis = true;
    // Makes MouseMove ask for a repaint on a move without the button, after which it clears the
    // flag.
    repaintOnMove_ = true;
    return true;
}

// ---- Mouse ----------------------------------------------------------------------------------

void ChartViewController::DropVanishedSelection() {
    // Tools can disappear between events, through a chart switch or a deletion elsewhere, while
    // placement_ keeps a plain pointer. The search compares addresses without following that
    // pointer, since the tool may be gone; input handlers run this first.
    const Tool* selected = placement_.Selected();
    if (selected == nullptr) return;
    orva::chart::OrvaChart* chart = Chart();
    const bool held = chart != nullptr && std::any_of(chart->GetTools().begin(), chart->GetTools().end(),
                                                      [selected](const auto& t) { return t.get() == selected; });
    // A tool still being placed is not in the chart's list yet, so it must not be taken for one
    // that vanished.
    if (!held && selected != placement_.Placing()) placement_.Select(nullptr, -1);
}

// Selects the first tool in the chart's list that lies under the point, in the price area or the
// panel as asked. The loop does not stop at the hit but goes on to deselect the rest, so at most
// one tool stays selected. Handles are tested before bodies, so a press where both lie grips the
// handle.
bool ChartViewController::SelectToolAt(orva::chart::OrvaChart& chart, Point p, bool inPrice) {
    Tool* hit = nullptr;
    int handle = -1;
    for (const auto& tool : chart.GetTools()) {
        if (hit != nullptr || tool->IsInPriceChart() != inPrice) {
            tool->SetSelected(false);
            continue;
        }
        const int h = tool->HitTestHandle(p.x, p.y);
        if (h > -1) {
            handle = h;
            const int kind = tool->GetKind();
            // These two kinds of order marker enter their dragging state only when a handle is
            // gripped, not on a press on the body.
            if (kind == orva::tools::tooltype::kOrderFutures || kind == orva::tools::tooltype::kOrderPhysical) {
                tool->SetDragging(true);
            }
        } else if (auto* fork = dynamic_cast<orva::tools::ToolPitchfork*>(tool.get())) {
            // A press on a sliding warning line drags that line's handle.
            const int code = fork->HitTestBodyCode(p.x, p.y);
            // Code 0 means the point misses the pitchfork; a non-zero code other than the two
            // slide handles selects it by its body and leaves handle at -1.
            if (code == 0) {
                tool->SetSelected(false);
                continue;
            }
            if (code == orva::tools::ToolPitchfork::kSlideHandle1 || code == orva::tools::ToolPitchfork::kSlideHandle2)
                handle = code;
        } else if (!tool->HitTestBody(p.x, p.y)) {
            tool->SetSelected(false);
            continue;
        }
        hit = tool.get();
        tool->SetSelected(true);
        // Remembers where the tool was gripped, so that a later drag can be measured from there.
        tool->CacheAnchor(p.x, p.y);
    }
    // Also runs without a hit: a null tool and handle -1 clear the earlier selection.
    placement_.Select(hit, handle);
    dragPoint_ = p;
    return hit != nullptr;
}

// Like SelectToolAt, but for the menu: it tests bodies alone and passes handle -1, so a right
// press never grips a handle.
Tool* ChartViewController::SelectToolByRightPress(orva::chart::OrvaChart& chart, Point p, bool inPrice) {
    const bool showTools = ReadShowTools();
    Tool* hit = nullptr;
    for (const auto& tool : chart.GetTools()) {
        // Deselects before any of the filters below, so tools that are hidden or in the other area
        // lose their selection too.
        tool->SetSelected(false);
        if (hit != nullptr || tool->IsInPriceChart() != inPrice) continue;
        // Drawing tools are not there for the mouse while they are hidden; order markers always are.
        if (!IsOrderMarker(tool->GetKind()) && !showTools) continue;
        if (!tool->HitTestBody(p.x, p.y)) continue;
        hit = tool.get();
        tool->SetSelected(true);
        tool->CacheAnchor(p.x, p.y);
    }
    placement_.Select(hit, -1);
    return hit;
}

// Builds a second pitchfork from the selected one, starting at one of its two midpoints. The old
// points are read as screen positions and replayed into the new tool with DragHandle, as if a user
// had placed them. Does nothing unless the selected tool is a pitchfork.
void ChartViewController::AddSchiffMedian(orva::chart::OrvaChart& chart) {
    auto* old = dynamic_cast<orva::tools::ToolPitchfork*>(placement_.Selected());
    if (old == nullptr) return;
    using Fork = orva::tools::ToolPitchfork;
    auto at = [old](int i) { return old->ChartToScreen(old->GetPoint(i)); };
    // schiffHandle_ is the body code RightDown stored: 2 picks the first midpoint, any other the
    // second.
    const Point pivot = at(schiffHandle_ == 2 ? Fork::kMidpoint1 : Fork::kMidpoint2);
    const Point h1 = at(Fork::kReaction1), h2 = at(Fork::kReaction2), h3 = at(Fork::kMedianEnd);
    auto fork = std::make_unique<Fork>(&chart);
    // Has to come before the DragHandle calls, which are given pixels and need the mapping to turn
    // them into bars and prices.
    renderer_.HandToolTheGeometry(*fork);
    fork->SetInPriceChart(old->IsInPriceChart());
    orva::tools::ToolStyle style = fork->GetStyle();
    // The new tool's line colour comes from the second optional style value of the old one.
    style.foreground.color = static_cast<Color>(old->GetStyle().optional[1]);
    fork->SetStyle(style);
    fork->DragHandle(pivot.x, pivot.y, 0, true);
    const bool keep = schiffHandle_ == 2;
    // The two reaction points keep their order when the first midpoint is the pivot and change
    // places when the second one is.
    fork->DragHandle((keep ? h1 : h2).x, (keep ? h1 : h2).y, 1, true);
    fork->DragHandle((keep ? h2 : h1).x, (keep ? h2 : h1).y, 2, true);
    fork->DragHandle(h3.x, h3.y, 3, true);
    old->SetSelected(false);
    fork->SetSelected(true);
    // The chart owns the tool from here on; the pointer it returns is the one to select, since
    // fork is empty after the move.
    Tool* added = chart.AddTool(std::move(fork));
    placement_.Select(added, -1);
    Hint(orva::document::hint::kToolPage, orva::tools::tooltype::kPitchfork);
    Modified();
}

void ChartViewController::RedrawAfterToolCommand() {
    DirtyFlags& d = renderer_.Dirty();
    d.priceArea = d.panelArea = true;
    d.captions = false;
    // RunCommand reads popup_ to decide which id ranges apply, so a finished tool command must not
    // leave the panel's menu as the source.
    if (popup_ == PopupSource::Panel) popup_ = PopupSource::None;
}

// Returns true when there was something to delete. For an order marker that means only that the
// request was sent; the marker is still on the chart when this returns, as far as this method is
// concerned.
bool ChartViewController::DeleteSelectedTool() {
    orva::chart::OrvaChart* chart = Chart();
    Tool* tool = placement_.Selected();
    if (chart == nullptr || tool == nullptr) return false;
    if (IsOrderMarker(tool->GetKind())) {
        // An order goes through the control panel and the main frame.
        Hint(orva::document::hint::kDeleteOrder);
        return true;
    }
    // placement_ has to let go of the tool before the chart removes it, or it would keep a pointer
    // to a tool no longer there.
    placement_.Forget(tool);
    tool->MarkForDeletion();
    chart->RemoveMarkedTools();
    Hint(orva::document::hint::kToolPage, -1);
    renderer_.Dirty().panelArea = renderer_.Dirty().priceArea = true;
    Modified();
    return true;
}

// Carries out what a placement step asked for, and returns whether the window must repaint. The
// order matters: a finished tool is handed over before any order is entered, and the active tool
// is reset last.
bool ChartViewController::Apply(PlacementEffects& fx) {
    for (const auto& [hint, value] : fx.hints) Hint(hint, value);
    if (fx.modified) Modified();
    DirtyFlags& d = renderer_.Dirty();
    if (fx.repaintPriceArea) d.priceArea = true;
    if (fx.repaintPanel) d.panelArea = true;
    // The move empties fx.finished, so the same effects must not be applied a second time.
    if (fx.finished && toolFinished_) toolFinished_(std::move(fx.finished));
    // A placement that ended has already left the book, so the window,
    // which paints while an order's dialog is up, no longer draws it.
    if (fx.orderEntry) EnterOrderAt(*fx.orderEntry, fx.orderPoint, fx.orderPrice, fx.orderBar);
    // Without the button lock a tool serves for one placement and then the active kind returns to
    // 0; with the lock it stays ready for the next.
    if (fx.ended && document_ != nullptr && !document_->GetToolButtonLock()) document_->SetActiveToolKind(0);
    if (fx.ended) d.priceAxis = d.captions = d.navBar = true;
    return fx.repaintPriceArea || fx.repaintPanel || fx.ended;
}

// Decides what a press means, first match wins: navigation bar, corner, Alt press, panel axis,
// panning, the axis buttons and drags, a tool placement, a tool under the point, and last an
// overlay line or the settings page of the area. Most branches return at once, so moving one
// changes which action wins.
InputResult ChartViewController::LeftDown(Point p, const Modifiers& keys) {
    InputResult r;
    DropVanishedSelection();
    // Bit 1 stands for the left button and bit 4 for the right. MouseMove tests it, so a drag has
    // to begin with a press handled here.
    buttonFlags_ |= 1;
    mode_ = MouseMode::None;
    pressPoint_ = p;
    orva::chart::OrvaChart* chart = Chart();
    if (chart == nullptr) return r;
    const ViewZones& z = renderer_.Zones();
    const Zone zone = ZoneAt(z, renderer_.Geometry().buttons, p);
    DirtyFlags& d = renderer_.Dirty();
    if (zone == Zone::NavigationBar) {
        // Clears the marked bar, as do the panel axis and the presses that reach the placement
        // step.
        chart->tradeMarkBar = -1;
        // document_ needs no test from here on, because Chart() returns null without one.
        if (InPreviousHalf(z.navBarRect, p.x)) {
            document_->ShowPreviousChart();
        } else {
            document_->ShowNextChart();
        }
        // Drops any hover override, so the chart now shown follows its own cursor setting.
        document_->SetHoverOverride(-1);
        Hint(orva::document::hint::kToolPage, -1);
        d.priceAxis = d.captions = d.navBar = true;
        r.repaint = true;
        return r;
    }
    if (zone == Zone::Corner) {
        if (keys.ctrl && keys.shift && keys.tab) {
            // The price axis changes sides (a hidden key combination).
            std::uint8_t side = 1;
            // The preset 1 stands if the read leaves it alone, so the first switch stores 0.
            orva::settings::GetProgVal(setting::SIDE_POS, &side, sizeof side);
            side = side != 0 ? 0 : 1;
            orva::settings::SetProgVal(setting::SIDE_POS, &side, sizeof side);
            renderer_.SetAllDirty();
            r.repaint = true;
        } else if (keys.ctrl) {
            orva::platform::PlaySoundAsync(orva::platform::kCornerSound);
        }
        return r;
    }
    // An Alt press makes the bar under the pointer the current one. It is tested before panning
    // and tools, so it works with any tool active, and it starts no drag.
    if (keys.alt && (zone == Zone::DateAxis || zone == Zone::PriceArea || zone == Zone::Panel)) {
        mode_ = MouseMode::None;
        renderer_.SetCurrentBar(document_, BarAt(p));
        Modified();
        ReplayMoved();
        r.repaint = true;
        return r;
    }
    if (zone == Zone::PanelAxis) {
        chart->tradeMarkBar = -1;
        mode_ = MouseMode::PanelSwitch;
        // The old study is kept because the caption slide needs to know where it starts, after
        // CURRENT_INDICATOR has already moved on.
        const int from = chart->CURRENT_INDICATOR;
        chart->CURRENT_INDICATOR = chart->NextShownStudy(from);
        renderer_.StartCaptionSlide(from);
        d.captions = d.panelArea = true;
        Hint(orva::document::hint::kStudyPage, chart->CURRENT_INDICATOR);
        Modified();
        r.repaint = true;
        return r;
    }
    // The presses below can start a drag or an auto-repeat, so the mouse is captured to see the
    // release outside the window as well. LeftUp lets it go.
    r.capture = true;
    const int tool = document_->GetActiveToolKind();
    // Panning measures from pressPoint_, set at the top, so there is no further point to store.
    if ((tool == 31 || keys.ctrl) && zone == Zone::PriceArea) {
        mode_ = MouseMode::Pan;
        return r;
    }
    switch (zone) {
        case Zone::BarSpacingDown: StepBarSpacing(false); return r;
        case Zone::BarSpacingUp: StepBarSpacing(true); return r;
        case Zone::ScaleUp:
            // The first step is taken at once and counts as 1; AutoRepeatTick goes on from there
            // until the button is released.
            StepScale(true, 1);
            autoRepeatUp_ = true;
            autoRepeatCount_ = 1;
            r.startAutoRepeat = true;
            return r;
        case Zone::ScaleDown:
            StepScale(false, 1);
            autoRepeatDown_ = true;
            autoRepeatCount_ = 1;
            r.startAutoRepeat = true;
            return r;
        case Zone::PriceAxis:
            // The drag moves the price range by hand, so autoscale goes off at the press, before
            // the first move.
            AutoscaleOff();
            mode_ = MouseMode::PriceAxisDrag;
            dragPoint_ = p;
            return r;
        case Zone::DateAxis:
            mode_ = MouseMode::DateAxisDrag;
            dragPoint_ = p;
            return r;
        case Zone::Splitter: mode_ = MouseMode::SplitterDrag; return r;
        default: break;
    }
    chart->tradeMarkBar = -1;
    // A tool being placed takes the press, or a new tool starts at it.
    {
        PlacementEffects fx;
        const bool inPrice = zone == Zone::PriceArea;
        // A tool already being placed has first claim; a new one is started only if that call
        // declines. Both write to the same effects, so whatever they asked for while declining is
        // still applied below.
        if (placement_.PlacePendingPoint(p, tool, inPrice, fx) || placement_.CreateToolAt(p, tool, inPrice, fx)) {
            Apply(fx);
            r.repaint = true;
            return r;
        }
        r.repaint = Apply(fx);
    }
    // A drawing tool under the point is selected and shows its settings page.
    if (!chart->GetTools().empty() && SelectToolAt(*chart, p, zone == Zone::PriceArea)) {
        // Selected() is not null here, since SelectToolAt returned true.
        Hint(orva::document::hint::kToolPage, placement_.Selected()->GetKind());
        d.priceArea = d.panelArea = true;
        r.repaint = true;
        r.passOn = true;
        return r;
    }
    // Without a drawing tool under the point: an overlay line's settings
    // page, else the panel's study or the chart page.
    const BarScale bars = BarScale::ForPane(z.priceAreaRect.left, renderer_.Scale().scrollRemainder, Pitch(),
                                            chart->DRAW_START);
    // Overlay lines are tested with the same bar origin and pitch the scroll position gives, so
    // the point is compared with where the lines are drawn now.
    const ChartMapping mapping = ChartMapping::ForChart(chart, Pitch(), z.priceAreaRect, bars.originX);
    const int overlay = HitTestOverlayLines(*chart, mapping, p, keys.ctrl);
    if (overlay >= 0) {
        Hint(orva::document::hint::kOverlayPage, overlay);
    } else if (zone == Zone::Panel) {
        Hint(orva::document::hint::kStudyPage, chart->CURRENT_INDICATOR);
    } else {
        Hint(orva::document::hint::kToolPage, -1);
    }
    r.passOn = true;
    return r;
}

// Ends whatever the press began. It also runs without a matching press, since it just resets state
// and lets placement_ decide whether there is anything to release.
InputResult ChartViewController::LeftUp(Point p) {
    InputResult r;
    DropVanishedSelection();
    r.release = true;
    // Read before the flags are cleared further down, otherwise the timer would never be told to
    // stop.
    r.stopAutoRepeat = autoRepeatUp_ || autoRepeatDown_;
    buttonFlags_ &= ~1;
    if (document_ != nullptr) {
        PlacementEffects fx;
        placement_.Release(p, document_->GetActiveToolKind(), fx);
        r.repaint = Apply(fx);
    }
    mode_ = MouseMode::None;
    pressPoint_ = p;
    autoRepeatUp_ = autoRepeatDown_ = false;
    autoRepeatCount_ = 0;
    r.passOn = true;
    return r;
}

// Repeats the height step while a scale button is held. The count grows with each tick and
// AutoRepeatCode turns it into the step code that StepScale knows. A tick arriving after the
// release does nothing.
InputResult ChartViewController::AutoRepeatTick() {
    InputResult r;
    if (!autoRepeatUp_ && !autoRepeatDown_) return r;
    ++autoRepeatCount_;
    StepScale(autoRepeatUp_, AutoRepeatCode(autoRepeatCount_));
    r.repaint = true;
    return r;
}

// Continues the drag that LeftDown chose, or moves the tool being placed, and then updates the
// hover marks. The last pointer position is stored at the end because TrackHover compares against
// the previous one.
InputResult ChartViewController::MouseMove(Point p, const Modifiers& keys, bool leftDown) {
    InputResult r;
    DropVanishedSelection();
    if (document_ == nullptr) return r;
    // The first move after MouseLeave lifts the override set there, so the chart's own cursor
    // setting counts again.
    if (!trackingMouse_) {
        document_->SetHoverOverride(-1);
        trackingMouse_ = true;
    }
    if (Chart() == nullptr) {
        lastMousePoint_ = p;
        return r;
    }
    const ViewZones& z = renderer_.Zones();
    // Both conditions are needed: the button may be down from a press that began in another
    // window.
    if (leftDown && (buttonFlags_ & 1) != 0) {
        // Splits the signed distance, since each scroll method takes a positive number of pixels
        // for its own direction.
        auto horizontal = [&](int dx) {
            if (dx < 0) r.repaint |= ScrollByPixelsBack(-dx);
            if (dx > 0) r.repaint |= ScrollByPixels(dx);
        };
        // The sign must be taken off here: a distance of -1 passed on as it is would be read as
        // one whole bar pitch instead of one pixel. A pointer going down raises the range, so the
        // bars follow the pointer.
        auto vertical = [&](int dy) {
            if (dy < 0) r.repaint |= ShiftPriceRangeDown(-dy);
            if (dy > 0) r.repaint |= ShiftPriceRangeUp(dy);
        };
        switch (mode_) {
            case MouseMode::DateAxisDrag:
                horizontal(p.x - dragPoint_.x);
                // The reference point moves along, so each event applies just the distance since
                // the one before.
                dragPoint_ = p;
                break;
            case MouseMode::PriceAxisDrag:
                vertical(p.y - dragPoint_.y);
                dragPoint_ = p;
                break;
            case MouseMode::SplitterDrag:
                DragDivider(p.y);
                r.repaint = true;
                break;
            case MouseMode::Pan:
                horizontal(p.x - pressPoint_.x);
                vertical(p.y - pressPoint_.y);
                pressPoint_ = p;
                break;
            // The press already switched the study; holding the button must not do it again or
            // drag anything.
            case MouseMode::PanelSwitch: break;
            case MouseMode::None: {
                PlacementEffects fx;
                placement_.MoveWithButton(p, fx);
                r.repaint |= Apply(fx);
                if (placement_.Selected() != nullptr) dragPoint_ = p;
                break;
            }
        }
    } else {
        PlacementEffects fx;
        // Lets a tool that is placed click by click follow the pointer between clicks.
        placement_.MoveWithoutButton(p, fx);
        r.repaint |= Apply(fx);
    }
    if (z.priceAreaRect.Contains(p) || z.panelRect.Contains(p)) r.repaint |= TrackHover(p, keys);
    // One more repaint after TrackHover asked for it, then the flag is cleared until it asks
    // again.
    if (!leftDown && repaintOnMove_) {
        r.repaint = true;
        repaintOnMove_ = false;
    }
    lastMousePoint_ = p;
    r.passOn = true;
    return r;
}

InputResult ChartViewController::MouseLeave() {
    InputResult r;
    if (document_ != nullptr) {
        // Override 0 takes the place of the chart's cursor setting while the pointer is away;
        // trackingMouse_ makes the next MouseMove take it back.
        document_->SetHoverOverride(0);
        DirtyFlags& d = renderer_.Dirty();
        d.panelArea = d.priceArea = d.priceAxis = d.dateAxis = true;
        r.repaint = true;
    }
    trackingMouse_ = false;
    return r;
}

// Chooses a menu for the point and notes in popup_ which one it was. A tool under the pointer
// comes first, then the end of a placement, then the menu of the area.
InputResult ChartViewController::RightDown(Point p, const Modifiers&) {
    InputResult r;
    // Set even without a chart, to match RightUp, which releases the capture in any case.
    r.capture = true;
    orva::chart::OrvaChart* chart = Chart();
    if (chart == nullptr) return r;
    buttonFlags_ |= 4;
    rightPoint_ = p;
    const ViewZones& z = renderer_.Zones();
    const Zone zone = ZoneAt(z, renderer_.Geometry().buttons, p);
    // A right press on a tool selects it and opens the tool's menu.
    if (Tool* tool = SelectToolByRightPress(*chart, p, z.priceAreaRect.Contains(p))) {
        // RunCommand tells by this which menu an id belongs to, so it has to be set before the
        // menu opens.
        popup_ = PopupSource::Tool;
        Hint(orva::document::hint::kToolPage, tool->GetKind());
        Hint(orva::document::hint::kChartDisplay);
        int bodyCode = 0;
        if (auto* fork = dynamic_cast<orva::tools::ToolPitchfork*>(tool)) bodyCode = fork->HitTestBodyCode(p.x, p.y);
        // Body codes from 2 up name the midpoint that AddSchiffMedian starts from; with a smaller
        // code -1 is stored and the command does nothing.
        schiffHandle_ = bodyCode >= 2 ? bodyCode : -1;
        r.popup = BuildToolMenu(tool->GetKind(), tool->HasFlag(orva::tools::toolflag::kLocked), bodyCode,
                                MarkerMenuStateOf(tool));
        r.repaint = true;
        r.passOn = true;
        return r;
    }
    if (placement_.Placing() != nullptr && (zone == Zone::Panel || zone == Zone::PriceArea)) {
        // A right press ends the placement: a polyline or trend fan is
        // finished at the press, any other tool cancelled.
        PlacementEffects fx;
        placement_.RightPress(p, fx);
        r.repaint = Apply(fx);
        r.passOn = true;
        return r;
    }
    if (zone == Zone::PanelAxis) {
        popup_ = PopupSource::PanelAxis;
        r.popup = BuildIndicatorPrefsMenu(*chart);
    } else if (zone == Zone::Panel) {
        popup_ = PopupSource::Panel;
        r.popup = BuildIndicatorMenu(*chart);
    } else if (zone == Zone::PriceArea) {
        const ChartPoint at = renderer_.PriceDraw().HitTest(p.x, p.y);
        // The bar is kept because by the time a menu item is chosen the pointer has left it; the
        // play-to command uses this one.
        menuBar_ = std::clamp(at.bar, 0, chart->GetBarCount() - 1);
        renderer_.SetCursorPoint(menuBar_, at.price);
        popup_ = PopupSource::Chart;
        r.popup = BuildChartMenu(*chart, menuBar_, ReadShowTools());
    }
    r.passOn = true;
    return r;
}

InputResult ChartViewController::RightUp(Point p) {
    InputResult r;
    r.release = true;
    buttonFlags_ &= ~4;
    rightPoint_ = p;
    r.passOn = true;
    return r;
}

CursorShape ChartViewController::CursorAt(Point p, const Modifiers& keys) const {
    const int tool = document_ != nullptr ? document_->GetActiveToolKind() : 0;
    return CursorFor(ZoneAt(renderer_.Zones(), renderer_.Geometry().buttons, p), tool, keys.ctrl);
}

// ---- Keys and wheel ---------------------------------------------------------------------

InputResult ChartViewController::KeyDown(Key key, const Modifiers& keys) {
    InputResult r;
    DropVanishedSelection();
    if (document_ == nullptr) {
        r.passOn = true;
        return r;
    }
    // The Ctrl flag follows the key as the event reports it: a Ctrl let go
    // while another window had the keys sent this window no key-up.
    if (key != Key::Control && ctrlHeld_ && !keys.ctrl) ReleaseCtrl();
    // The rule is chosen by the tracked flag rather than by keys.ctrl, which is why the line above
    // first brings the flag into step.
    return ApplyKey(KeyRuleFor(key, ctrlHeld_), key, keys);
}

// Carries out the rule's action. KeyDown has already made sure that document_ is set, so the
// branches use it without a test.
InputResult ChartViewController::ApplyKey(const KeyRule& rule, Key key, const Modifiers& keys) {
    InputResult r;
    const int h = renderer_.Zones().priceAreaRect.Height();
    switch (rule.action) {
        case KeyAction::PassOn: r.passOn = true; break;
        case KeyAction::Nothing: break;
        case KeyAction::DeleteTool:
            // A tool being placed is given up first; the selected tool is deleted only when there
            // was none in progress.
            if (PlacementEffects fx; placement_.DeletePlacing(fx)) {
                r.repaint = Apply(fx);
            } else if (placement_.Selected() != nullptr) {
                r.repaint = DeleteSelectedTool();
            }
            break;
        case KeyAction::CancelPlacement:
            // Escape gives up the tool being placed, as Delete does.
            if (PlacementEffects fx; placement_.DeletePlacing(fx)) {
                r.repaint = Apply(fx);
            } else {
                r.passOn = true;
            }
            break;
        case KeyAction::SwitchChart:
            if (keys.shift) {
                document_->ShowPreviousChart();
            } else {
                document_->ShowNextChart();
            }
            r.takeFocus = true;
            break;
        case KeyAction::CtrlDown:
            // The flag and placement_ have to change together; ReleaseCtrl is the counterpart.
            ctrlHeld_ = true;
            placement_.CtrlChanged(true, {});
            break;
        case KeyAction::ShiftPricesDown:
            AutoscaleOff();
            // Here the rule's amount divides the height of the price area: with a height of 400
            // and an amount of 10 the range moves 40 pixels. For the two Px actions below the
            // amount is the distance itself.
            r.repaint = ShiftPriceRangeDown(h / rule.amount);
            break;
        case KeyAction::ShiftPricesUp:
            AutoscaleOff();
            r.repaint = ShiftPriceRangeUp(h / rule.amount);
            break;
        case KeyAction::ShiftPricesDownPx:
            AutoscaleOff();
            r.repaint = ShiftPriceRangeDown(rule.amount);
            break;
        case KeyAction::ShiftPricesUpPx:
            AutoscaleOff();
            r.repaint = ShiftPriceRangeUp(rule.amount);
            break;
        case KeyAction::StepBar: {
            const int step = keys.shift && (key == Key::Left || key == Key::Right) ? rule.shiftAmount : rule.amount;
            // The motion has to be set before the step, because OnHint picks the side on which to
            // keep the current bar in sight by it: 2 counts as moving back, 8 as moving forward.
            // It is put back to stopped right after.
            if (rule.stopsPlayback) document_->SetPlaybackMotion(step < 0 ? kSteppedBack : kSteppedForward);
            document_->StepCurrentBar(step);
            if (rule.stopsPlayback) {
                document_->SetPlaybackMotion(kStopped);
                // Keeps the highlight on the stepped bar until the pointer moves by at least a
                // bar's spacing; see TrackHover.
                if (keys.shift) keyStepHold_ = true;
                Hint(orva::document::hint::kRepaintAll);
            }
            ReplayMoved();
            r.repaint = true;
            break;
        }
        case KeyAction::ScrollPixels: r.repaint = ScrollByPixels(rule.amount); break;
        case KeyAction::ToolQuantity:
            if (Tool* tool = placement_.Selected();
                tool != nullptr && (tool->GetKind() == kRiskRewardTool || tool->GetKind() == orva::tools::tooltype::kDollarCalc)) {
                // The style is copied, changed and set again as a whole; its first optional value
                // holds the quantity for these two kinds of tool.
                orva::tools::ToolStyle style = tool->GetStyle();
                style.optional[0] = StepToolQuantity(style.optional[0], rule.amount);
                tool->SetStyle(style);
                renderer_.Dirty().priceArea = true;
                r.repaint = true;
            }
            break;
    }
    return r;
}

InputResult ChartViewController::KeyUp(Key key) {
    InputResult r;
    if (key != Key::Control) {
        r.passOn = true;
        return r;
    }
    ReleaseCtrl();
    return r;
}

// A Ctrl key released while another window has the focus sends no key-up here, so the flag would
// stay set and later keys would be read as Ctrl combinations.
void ChartViewController::FocusLost() {
    if (ctrlHeld_) ReleaseCtrl();
}

void ChartViewController::ReleaseCtrl() {
    ctrlHeld_ = false;
    placement_.CtrlChanged(false, {});
}

// Scrolls or shifts prices as the wheel rule says. Only the sign of delta is used, so its size
// does not change the distance, and the event is passed on in every case.
InputResult ChartViewController::Wheel(int delta, const Modifiers& keys) {
    InputResult r;
    r.passOn = true;
    if (Chart() == nullptr || delta == 0) return r;
    const WheelRule rule = WheelRuleFor(delta < 0, keys.shift, keys.ctrl);
    if (rule.autoscaleOff) AutoscaleOff();
    switch (rule.action) {
        case WheelAction::ScrollPixels: {
            const double spacing = renderer_.Scale().barSpacing;
            // Exactly one bar uses the whole-pixel pitch, so that the scroll leaves no shift
            // behind. Other amounts are worked out from the exact spacing: 2.5 bars at 8 pixels
            // give 20.
            const int pixels = std::abs(rule.bars) == 1.0 ? Pitch() : PixelTrunc(std::abs(rule.bars) * spacing);
            r.repaint = rule.bars < 0 ? ScrollByPixelsBack(pixels) : ScrollByPixels(pixels);
            break;
        }
        case WheelAction::ShiftPricesUp: r.repaint = ShiftPriceRangeUp(rule.pixels); break;
        case WheelAction::ShiftPricesDown: r.repaint = ShiftPriceRangeDown(rule.pixels); break;
    }
    return r;
}

void ChartViewController::StopPlayback() {
    if (document_ == nullptr) return;
    document_->SetPlaybackMotion(kStopped);
    // Called directly, so the hint reaches this view alone. With the motion at stopped neither
    // direction's scrolling applies, and the view is just repainted.
    OnHint(orva::document::hint::kChartDisplay, nullptr);
}

// ---- Switches ----------------------------------------------------------------------------

void ChartViewController::ToggleStudy(int study) {
    // Numbers that are no panel study are ignored.
    orva::chart::OrvaChart* chart = Chart();
    if (chart == nullptr || FindPanelStudy(study) == nullptr) return;
    const bool on = !chart->IsStudyShown(study);
    // Studies 15 and 26 have to be prepared before they are shown, and only when being switched
    // on.
    if (on && study == 15) chart->PrepareOSV();
    if (on && study == 26) chart->PrepareSTRK();
    chart->SetStudyShown(study, on);
    Hint(orva::document::hint::kStudyPage, study);
    DirtyFlags& d = renderer_.Dirty();
    d.priceArea = false;
    d.panelArea = d.captions = true;
    Modified();
    Hint(orva::document::hint::kStudyToggled);
}

void ChartViewController::ShowStudyInPanel(int study) {
    orva::chart::OrvaChart* chart = Chart();
    if (chart == nullptr) return;
    // The number is stored unchecked; RunCommand looks it up as a panel study before calling.
    chart->CURRENT_INDICATOR = study;
    Hint(orva::document::hint::kStudyPage, study);
    DirtyFlags& d = renderer_.Dirty();
    d.priceArea = false;
    d.panelArea = d.captions = true;
    Modified();
}

// Inverts a chart switch and returns the id of the overlay's settings page when the switch is now
// on and has one. Otherwise, including without a chart, the result is -1, which is also what the
// page hint then carries.
int ChartViewController::ToggleOverlay(int s) {
    orva::chart::OrvaChart* chart = Chart();
    if (chart == nullptr) return -1;
    int result = -1;
    if (InvertSwitch(*chart, s) && SwitchOn(*chart, s)) {
        if (const OverlaySwitch* row = FindOverlaySwitch(s)) result = row->overlayId;
        // Switch 96 on: the moving averages and both MAC pairs go off.
        if (s == kFluxorSwitch)
            for (int off : {77, 120, 121})
                if (SwitchOn(*chart, off)) InvertSwitch(*chart, off);
    }
    // Has to follow the inversion, because it reads the new state of the switch.
    StepHiddenGreeting(*chart, s);
    // Switch 153 touches the same parts of the picture as AutoscaleOff, so it raises the same
    // three flags.
    if (s == 153) renderer_.Dirty().toolContext = renderer_.Dirty().dateAxis = renderer_.Dirty().priceAxis = true;
    Hint(orva::document::hint::kOverlayPage, result);
    Hint(orva::document::hint::kStudyToggled);
    DirtyFlags& d = renderer_.Dirty();
    d.priceArea = d.panelArea = true;
    d.captions = false;
    Modified();
    return result;
}

// The hidden greeting: two steps taken on settings pages, then Herd Tide
// switched on in its second variant arms it, and Historical Averages switched
// on next shows it; anything else on the way starts over.
void ChartViewController::StepHiddenGreeting(const orva::chart::OrvaChart& chart, int s) {
    constexpr int kStepA = 0, kStepB = 1, kArmed = 2;
    auto flag = [this](int i) { return document_->GetHiddenSequenceFlag(i); };
    if (s == 182) {
        // Three things are needed at once: the switch on, the second variant and both earlier
        // steps. If one is missing, those steps are cleared and have to be taken again.
        if (SwitchOn(chart, s) && chart.settings.SWTC_FORMULA == 1 && flag(kStepA) && flag(kStepB)) {
            document_->SetHiddenSequenceFlag(kArmed, true);
        } else {
            document_->SetHiddenSequenceFlag(kStepA, false);
            document_->SetHiddenSequenceFlag(kStepB, false);
        }
    } else if (s == 136) {
        // Worked out before the loop below clears the flags it depends on. They are cleared
        // whether or not the sequence was complete.
        const bool found = SwitchOn(chart, s) && flag(kStepA) && flag(kStepB) && flag(kArmed);
        for (int i : {kStepA, kStepB, kArmed}) document_->SetHiddenSequenceFlag(i, false);
        if (found && orva::platform::ShowMessageBox(L"You have found an Easter Egg....", L"Congratulation!",
                                                    orva::platform::kMbOk) == orva::platform::kIdOk)
            if (orva::document::FrameServices* frame = document_->GetFrameServices()) frame->PostShowHiddenGame();
    }
}

void ChartViewController::SetPriceBarType(int type) {
    orva::chart::OrvaChart* chart = Chart();
    if (chart == nullptr) return;
    chart->settings.TICK_STYLE = type;
    Hint(orva::document::hint::kOverlayPage, -1);
    // Each bar style has its own spacing, and the pixel shift must stay below the pitch, so a
    // shift left from the old style is not carried over.
    renderer_.Scale().scrollRemainder = 0;
    renderer_.SetAllDirty();
    Modified();
}

void ChartViewController::OpenOverlayPrefs(int overlayId) {
    if (document_ == nullptr) return;
    Hint(orva::document::hint::kSelectPrefs);
    Hint(orva::document::hint::kOverlayPage, overlayId);
}

// ---- Commands ------------------------------------------------------------------------------

bool ChartViewController::RunCommand(int id) {
    // Runs a menu command and returns false for an id it does not handle. The same id can mean
    // something only in the menu that offered it, so the ranges for studies and switches are tried
    // according to popup_, and the fixed commands come after them.
    orva::chart::OrvaChart* chart = Chart();
    if (document_ == nullptr) return false;
    DropVanishedSelection();
    Tool* selected = placement_.Selected();
    // Copied up front so that the tests below see the menu the command came from, even if a
    // handler changes popup_.
    const PopupSource source = popup_;
    const bool studyMenus = source == PopupSource::Panel || source == PopupSource::Chart;
    if (studyMenus && chart != nullptr) {
        // Study items are numbered from a base; the table lookup rejects an id whose offset is no
        // study, so ids outside the range fall through.
        const int n = id - cmd::kStudyToggleBase;
        if (FindPanelStudy(n) != nullptr) {
            ToggleStudy(n);
            // ToggleStudy leaves this flag cleared, so it is raised again afterwards.
            renderer_.Dirty().priceArea = true;
            // A study just switched on is brought into the panel. One switched off cannot stay
            // there, so the panel goes to the next shown study after it.
            chart->CURRENT_INDICATOR = chart->IsStudyShown(n) ? n : chart->NextShownStudy(n);
            return true;
        }
        if (id == cmd::kShowAllStudies) {
            chart->settings.SHOW_ALL = chart->settings.SHOW_ALL != 0 ? 0 : 1;
            renderer_.SetAllDirty();
            Modified();
            return true;
        }
        if (id == cmd::kIndicatorSettings) {
            Hint(orva::document::hint::kSelectPrefs);
            Hint(orva::document::hint::kStudyPage, chart->CURRENT_INDICATOR);
            return true;
        }
    }
    if ((source == PopupSource::PanelAxis || source == PopupSource::Chart) && chart != nullptr) {
        const int n = id - cmd::kStudySettingsBase;
        if (FindPanelStudy(n) != nullptr) {
            ShowStudyInPanel(n);
            renderer_.Dirty().priceArea = true;
            Hint(orva::document::hint::kSelectPrefs);
            return true;
        }
    }
    if (source == PopupSource::Chart && chart != nullptr) {
        const int t = id - cmd::kSwitchBase;
        // Bar styles and overlay switches share one base, so these six offsets have to be taken
        // out before the switch lookup below.
        if (t == 0 || t == 1 || t == 2 || t == 3 || t == 4 || t == 7) {
            SetPriceBarType(t);
            return true;
        }
        if (id == cmd::kPlayTo) {
            // Goes to the bar noted when the menu was opened, and refreshes the autopilot only if
            // SetCurrentBar reports true.
            if (renderer_.SetCurrentBar(document_, menuBar_)) ReplayMoved();
            return true;
        }
        if (FindOverlaySwitch(t) != nullptr) {
            ToggleOverlay(t);
            return true;
        }
        if (id == cmd::kOnScreenText) {
            ToggleOverlay(162);
            return true;
        }
        if (const OverlayPage* page = FindOverlayPage(id)) {
            OpenOverlayPrefs(page->overlayId);
            return true;
        }
    }
    // The fixed commands of the menus.
    switch (id) {
        case cmd::kCenterChart:
            Hint(orva::document::hint::kShowCurrentBar);
            return true;
        case cmd::kChartPreferences:
        case cmd::kPreferences:
            Hint(orva::document::hint::kSelectPrefs);
            Hint(orva::document::hint::kToolPage, selected != nullptr ? selected->GetKind() : -1);
            return true;
        case cmd::kSendToBack:
            if (chart != nullptr && selected != nullptr) chart->SendToolToBack(selected);
            Modified();
            RedrawAfterToolCommand();
            return true;
        case cmd::kShowRetracements:
            if (selected == nullptr) return true;
            // The Fibonacci, Fibonacci arc and 1-2-3 tools show their extensions.
            if (const int kind = selected->GetKind(); kind == orva::tools::tooltype::kFibonacci ||
                                                      kind == orva::tools::tooltype::kFibArcs ||
                                                      kind == orva::tools::tooltype::kOneTwoThree)
                selected->ToggleShowExtensions();
            Hint(orva::document::hint::kToolPage, selected->GetKind());
            RedrawAfterToolCommand();
            Modified();
            return true;
        case cmd::kEditOrder:
            // Order markers are edited through the account's order dialogs.
            if (selected != nullptr && IsOrderMarker(selected->GetKind()))
                EditMarkerOrder(*document_, *selected);
            else if (selected != nullptr)
                selected->EditProperties();
            RedrawAfterToolCommand();
            return true;
        case cmd::kExercise:
            // The book counts as changed only if the exercise went through, while the repaint and
            // popup reset happen either way.
            if (selected != nullptr && ExerciseMarkerOrder(*document_, *selected)) Modified();
            RedrawAfterToolCommand();
            return true;
        case cmd::kClosePosition:
            if (selected != nullptr) CloseMarkerPosition(*document_, *selected);
            RedrawAfterToolCommand();
            return true;
        case cmd::kDelete:
            DeleteSelectedTool();
            return true;
        case cmd::kAddSchiffMedian:
            // The handle is negative unless the last right press on a tool hit a pitchfork at one
            // of its midpoint codes.
            if (schiffHandle_ < 0) return true;
            if (chart != nullptr) AddSchiffMedian(*chart);
            RedrawAfterToolCommand();
            return true;
        case cmd::kLock:
            if (selected == nullptr) return true;
            selected->SetFlag(orva::tools::toolflag::kLocked, !selected->HasFlag(orva::tools::toolflag::kLocked));
            Hint(orva::document::hint::kToolPage, selected->GetKind());
            RedrawAfterToolCommand();
            Modified();
            return true;
        case cmd::kShowDrawingTools: {
            // A program setting rather than a chart's, so the book is not marked as changed; the
            // hint makes the views draw again.
            std::uint8_t on = ReadShowTools() ? 0 : 1;
            orva::settings::SetProgVal(setting::SHOW_TOOLS, &on, sizeof on);
            Hint(orva::document::hint::kRedraw);
            return true;
        }
        case cmd::kDeleteAllTools:
            if (chart != nullptr) {
                for (const auto& t : chart->GetTools()) {
                    const int kind = t->GetKind();
                    // Tools of these three kinds are kept; every other kind is marked.
                    if (kind != 28 && kind != 32 && kind != 36) t->MarkForDeletion();
                }
            }
            Hint(orva::document::hint::kToolPage, -1);
            renderer_.Dirty().panelArea = renderer_.Dirty().priceArea = true;
            Modified();
            return true;
        case cmd::kApplySettingsToAllCharts:
            if (chart != nullptr) {
                // Stores this chart's settings as the user's defaults as well, before they are
                // copied to the others.
                chart->SaveUserDefaults(-2, false);
                for (orva::document::BookChart* other : document_->Charts()) {
                    orva::chart::OrvaChart* o = other->GetOrvaChart();
                    // A book entry may hold no chart, and copying a chart onto itself is
                    // pointless.
                    if (o == nullptr || o == chart) continue;
                    o->CopySettingsFrom(chart, -2);
                    // Values worked out under the old settings no longer fit, so the other charts'
                    // indicators are invalidated after the copy.
                    o->InvalidateIndicator(orva::indicators::kAllIndicatorIds);
                }
            }
            return true;
        case cmd::kSaveSettingsAsMyDefaults:
            if (chart != nullptr) chart->SaveUserDefaults(-2, false);
            return true;
        case cmd::kHelp:
            // Without a callback the command still counts as handled. With no tool selected, type
            // -1 leads to the general topic.
            if (openUrl_)
                openUrl_(HelpPageAddress(HelpTopicFor(selected != nullptr ? selected->GetKind() : -1,
                                                   selected != nullptr && selected->IsAutopilotOrder())));
            return true;
        default: break;
    }
    return false;
}

// ---- Update hints --------------------------------------------------------------------------

void ChartViewController::VerticalAdjust(orva::chart::OrvaChart& chart, bool either) {
    // Moves the price range so that the current bar keeps a margin from its top and bottom,
    // without changing the scale. With either false, a range just raised for the high is not
    // lowered again for the low; with either true the low is tested as well, and since it comes
    // second it wins when both cannot fit.
    PainterScale& scale = renderer_.Scale();
    if (!(scale.pixelsPerPrice != 0)) scale.pixelsPerPrice = 1;
    // Half an inch expressed in price: 48 pixels at 96 dpi, which is 12 at 4 pixels per price
    // unit. With DRAW_HIGH 200 a high of 195 lies above 188, so the range goes up by 7.
    const double m = ScreenDpiX() * 0.5 / scale.pixelsPerPrice;
    const int bar = std::clamp(chart.GetCurrentBar(), 0, chart.GetBarCount() - 1);
    const double h = chart.GetHigh(bar);
    const double l = chart.GetLow(bar);
    bool raised = false;
    if (h > chart.DRAW_HIGH - m) {
        const float up = static_cast<float>(h - (chart.DRAW_HIGH - m));
        chart.DRAW_HIGH += up;
        chart.drawLow += up;
        raised = true;
    }
    if ((either || !raised) && l < chart.drawLow + m) {
        const float down = static_cast<float>(chart.drawLow + m - l);
        chart.DRAW_HIGH -= down;
        chart.drawLow -= down;
    }
}

namespace {

/// The highest and lowest price of a run of bars.
struct BarRange {
    double high = 0;
    double low = 0;
    /// high - low, or 1 when that is not positive.
    double Span() const { return high - low > 0 ? high - low : 1.0; }
};

/// The bars' highest and lowest price from first to last; the whole history's
/// when that run cannot be scanned.
BarRange HighLowOf(const orva::chart::OrvaChart& chart, int first, int last) {
    float high = 0;
    float low = 0;
    int a = first;
    int b = last;
    if (!chart.ScanHighLow(high, low, a, b)) {
        int highBar = 0;
        int lowBar = 0;
        chart.GetOverallHighLow(high, highBar, low, lowBar);
    }
    return BarRange{high, low};
}

}  // namespace

// Brings bar t into view at the label position and rescales the prices to fit, turning autoscale
// on. Returns false only without a chart.
bool ChartViewController::ShowBar(int t) {
    orva::chart::OrvaChart* chart = Chart();
    if (chart == nullptr) return false;
    const int s = Pitch();
    const int before = renderer_.Zones().barsBeforeLabel;
    // With DRAW_START 100, 50 bars before the label and t = 170, this scrolls 20 bars on and
    // DRAW_START becomes 120. The line below handles a bar too far left, and leaves the chart
    // alone when its first drawn bar is already 0 or less.
    if (chart->DRAW_START + before < t) Scroll(-(t - chart->DRAW_START - before) * s, false);
    if (t < chart->DRAW_START + before && chart->DRAW_START > 0) Scroll((chart->DRAW_START + before - t) * s, false);
    // The prices from the first drawn bar to the target fill the price area
    // with a tenth of their range to spare above; the chart's height in
    // inches keeps that scale for the whole history.
    const BarRange bars = HighLowOf(*chart, chart->DRAW_START, std::min(t, chart->GetBarCount() - 1));
    chart->settings.AUTOSCALE = 1;
    chart->DRAW_HIGH = static_cast<float>(bars.high + (bars.high - bars.low) * 0.1);
    const double span = bars.Span();
    // Pixels per price unit so that the range takes five sixths of the height: a tenth of it stays
    // free above and a tenth below. Span() is never 0, so bars of one flat price do not divide by
    // zero.
    const double scale = renderer_.Zones().priceAreaRect.Height() / (span * 0.2 + span);
    float fullHigh = 0;
    float fullLow = 0;
    int highBar = 0;
    int lowBar = 0;
    chart->GetOverallHighLow(fullHigh, highBar, fullLow, lowBar);
    const int dpiY = ScreenDpiY() > 0 ? ScreenDpiY() : 96;
    // From pixels per price to inches for the whole history: an area of 480 pixels and a span of
    // 20 give 20 pixels per unit, and a full range of 96 then makes 1920 pixels, or 20 inches at
    // 96 dpi.
    chart->settings.CHART_HEIGHT = static_cast<float>(scale * (double(fullHigh) - fullLow) / dpiY);
    renderer_.SetAllDirty();
    return true;
}

// Fits the price scale to what is drawn, which can reach beyond the bars themselves. The scroll
// has to come first, since it decides which bars are visible.
void ChartViewController::FitDrawnExtremes(orva::chart::OrvaChart& chart) {
    const int before = renderer_.Zones().barsBeforeLabel;
    const int current = chart.GetCurrentBar();
    if (chart.DRAW_START + before < current) Scroll(-(current - chart.DRAW_START - before) * Pitch(), false);
    ChartDraw& priceDraw = renderer_.PriceDraw();
    priceDraw.chart = &chart;
    // Fills visibleHigh and visibleLow, read just below, for the chart set on the line before.
    priceDraw.PrepareVisibleBars();
    const BarRange bars = HighLowOf(chart, chart.DRAW_START, std::min(chart.drawEnd, chart.GetBarCount() - 1));
    const BarRange drawn{priceDraw.visibleHigh, priceDraw.visibleLow};
    const double height = renderer_.Zones().priceAreaRect.Height();
    chart.DRAW_HIGH = static_cast<float>(drawn.high + (drawn.high - drawn.low) * 0.1);
    // Two scales are kept: one that fits everything drawn and one that fits the bars alone. Both
    // leave a fifth of the span free, so 480 pixels and a span of 20 give 20 pixels per unit.
    renderer_.Scale().pixelsPerPrice = height / (drawn.Span() * 1.2);
    renderer_.Scale().barFitScale = height / (bars.Span() * 1.2);
}

// Answers a hint from the document by scrolling, rescaling or just marking parts for repainting.
// Returns false when the hint needs a chart and there is none, or when it is meant for another
// view. Scrolls made here do not mark the book as changed.
bool ChartViewController::OnHint(int hint, void* argument) {
    // Before the first layout the spacing is still 0; 8 pixels stand in so that distances in bars
    // come out usable.
    if (renderer_.Scale().barSpacing == 0) renderer_.Scale().barSpacing = 8;
    orva::chart::OrvaChart* chart = Chart();
    // A chart just chosen moves in its own bars (another chart's spacing
    // carried over put a short chart's bars far off the screen).
    if (chart != nullptr) renderer_.FollowChart(*chart);
    // Read after FollowChart, because the pitch and the number of bars that fit depend on the
    // spacing it sets.
    const int s = Pitch();
    const int before = renderer_.Zones().barsBeforeLabel;
    const int fit = BarsFit();
    switch (hint) {
        case orva::document::hint::kKeepInSight:
            // Never sent on: with a relayout pending the painting keeps the
            // bar in sight itself, so the view only repaints.
            if (chart == nullptr || renderer_.Scale().relayoutPending) break;
            // Acts when the current bar is in the left two fifths, and puts it in the middle. With
            // room for 100 bars, DRAW_START 200 and current bar 230, it scrolls 20 bars back to
            // 180, leaving the bar 50 places in.
            if (chart->GetCurrentBar() < chart->DRAW_START + 2 * fit / 5 && chart->DRAW_START > 0)
                Scroll((chart->DRAW_START + fit / 2 - chart->GetCurrentBar()) * s, false);
            if (chart->GetCurrentBar() > chart->DRAW_START + before)
                Scroll(-(chart->GetCurrentBar() - chart->DRAW_START - before) * s, false);
            VerticalAdjust(*chart, false);
            break;
        case orva::document::hint::kChartDisplay: {
            if (chart == nullptr) return false;
            const int state = document_->GetPlaybackMotion();
            const int current = chart->GetCurrentBar();
            const bool smooth = chart->settings.SMOOTH_SCROLL != 0;
            // States 0 to 4 move back in time and 6 to 10 forward. State 5, stopped, matches
            // neither, so the chart stays where it is and is only repainted.
            if (state >= 0 && state <= 4) {
                // Smooth scrolling follows bar by bar. Otherwise the chart waits until the bar
                // falls into the left half and then jumps: with room for 100, 80 before the label
                // and DRAW_START 200, bar 249 moves the start to 169, which leaves 80 bars to go
                // back through.
                const int limit = smooth ? before : fit / 2;
                if (current < chart->DRAW_START + limit && chart->DRAW_START > 0)
                    Scroll((chart->DRAW_START + before - current) * s, false);
                VerticalAdjust(*chart, true);
            } else if (state >= 6 && state <= 10) {
                if (chart->DRAW_START + before < current) {
                    // Forward, smooth scrolling and state 10 hold the bar at the label. Otherwise
                    // it jumps to the middle: with the same numbers, bar 281 moves the start to
                    // 231 and puts the bar 50 places in.
                    if (smooth || state == 10) {
                        Scroll(-(current - chart->DRAW_START - before) * s, false);
                    } else {
                        Scroll(-(current - fit / 2 - chart->DRAW_START) * s, false);
                    }
                }
                VerticalAdjust(*chart, true);
            }
            renderer_.SetAllDirty();
            break;
        }
        case orva::document::hint::kChartInserted:
            renderer_.RequestRelayout();
            renderer_.SetAllDirty();
            break;
        case orva::document::hint::kOpenedAtAccountDate:
            renderer_.RequestRelayout();
            renderer_.Dirty().toolContext = true;
            break;
        case orva::document::hint::kRepaintAll:
        case orva::document::hint::kToolsChanged:
            renderer_.Dirty().toolContext = true;
            renderer_.SetAllDirty();
            break;
        case orva::document::hint::kShowCurrentBar:
            if (chart == nullptr) return false;
            ShowBar(chart->GetCurrentBar());
            return true;
        case orva::document::hint::kShowMarkedBar:
            if (chart == nullptr) return false;
            ShowBar(chart->tradeMarkBar);
            return true;
        case orva::document::hint::kRedraw:
            renderer_.SetAllDirty();
            break;
        case orva::document::hint::kOrdersRemoved:
            break;
        case orva::document::hint::kChartListChanged:
            return false;  // for the control panel
        case orva::document::hint::kOpenedAtLastBar:
            if (chart == nullptr) return false;
            FitDrawnExtremes(*chart);
            renderer_.SetAllDirty();
            break;
        case orva::document::hint::kPositionLastBar: {
            // The current bar goes to the last-bar position, and the last
            // record ends 100 pixels inside the price area. With a relayout
            // pending (a book just opened, before the view laid out a chart)
            // the painting places the bars itself, from the first bar a
            // book stored.
            if (chart == nullptr) return false;
            if (renderer_.Scale().relayoutPending) {
                renderer_.SetAllDirty();
                break;
            }
            // A positive distance moves the bars right and a negative one left, so one call serves
            // both directions; Scroll applies its own limits.
            Scroll((chart->DRAW_START + before - chart->GetCurrentBar()) * s, false);
            const int last = chart->GetBarCount() - 1;
            const double high = chart->GetHigh(last);
            const double low = chart->GetLow(last);
            const double p = renderer_.Scale().pixelsPerPrice;
            // Shifts only when the whole last bar lies outside the range. With DRAW_HIGH 100, a
            // high of 110 and 4 pixels per unit, the shift is 40 + 100 pixels, which raises
            // DRAW_HIGH to 135 and leaves the high 100 pixels below the top.
            if (high > chart->DRAW_HIGH && low > chart->DRAW_HIGH) {
                ShiftPrices(PixelTrunc((high - chart->DRAW_HIGH) * p + 100), false);
            } else if (chart->DRAW_HIGH > chart->drawLow && high < chart->drawLow && low < chart->drawLow) {
                // The same below the range, measured from the low and shifted the other way.
                ShiftPrices(-PixelTrunc((chart->drawLow - low) * p + 100), false);
            }
            renderer_.SetAllDirty();
            break;
        }
        case orva::document::hint::kBookOpened:
        case orva::document::hint::kBookUnloaded:
            renderer_.RequestRelayout();
            renderer_.SetAllDirty();
            break;
        case orva::document::hint::kShowStudy:
            if (chart != nullptr && argument != nullptr) {
                // The slide starts from the old study, so it has to be started before the number
                // is replaced.
                renderer_.StartCaptionSlide(chart->CURRENT_INDICATOR);
                // The argument points to an int that lives only during the hint, so its value is
                // copied here.
                chart->CURRENT_INDICATOR = *static_cast<int*>(argument);
                renderer_.Dirty().captions = renderer_.Dirty().panelArea = true;
            }
            break;
        default:
            // A hint without a case of its own repaints everything, so a new one shows up on
            // screen even before it is handled here.
            renderer_.SetAllDirty();
            break;
    }
    return true;
}

}  // namespace orva::chartview
