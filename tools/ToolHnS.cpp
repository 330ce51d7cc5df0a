/*
 * Draws and edits a five-point pattern whose neckline is a separate line object with its own
 * points, style and handles. Owner, draw context, pointer anchor and moves are passed on to that
 * line, so both parts stay together. Storing or dragging the right trough places the neckline from
 * the troughs; later drags of a trough or an end recompute it on the trough line. The text and
 * binary forms both put the polyline first and the neckline second.
 */
#include "tools/ToolHnS.h"

#include <algorithm>

#include "platform/PrintScale.h"
#include "tools/ToolArchive.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace TextFormat = orva::platform::TextFormat;

namespace {

/// The slope (ya - yb) / (xa - xb) of two screen points in single precision;
/// a vertical pair divides by 1.
float HnSSlope(Point a, Point b) {
    // Swapping the two points gives the same slope, except for a vertical pair, where the divisor
    // stays 1 and the sign flips. For (55, 112) and (115, 104) it is 8 / -60, about -0.133.
    const int dx = a.x - b.x;
    return static_cast<float>(a.y - b.y) / static_cast<float>(dx == 0 ? 1 : dx);
}

}  // namespace

ToolHnS::ToolHnS(ToolChart* owner) : ToolLineMulti(owner, tooltype::kHeadShoulders) {
    pointCount_ = kPoints;
    // The neckline is a line of its own kind, with the line's look; the
    // pattern gives it its pen at every drawing.
    neckline_ = std::make_unique<ToolLine2>(owner);
    LoadFactoryDefaults();
    LoadUserDefaults();
    // Copied last, so that whatever the factory and user defaults make of the flag is what the
    // neckline gets.
    neckline_->SetFlag(toolflag::kSnap, HasFlag(toolflag::kSnap));
}

ToolHnS::~ToolHnS() = default;

const char* ToolHnS::LabelOf(int slot) {
    switch (slot) {
        case kLeftShoulder: return "LS";
        case kHead: return "H";
        case kRightShoulder: return "RS";
        default: return "";
    }
}

std::uint32_t ToolHnS::ChooseBackgroundColor() {
    // The neckline's dialog; a cancelled one changes neither the neckline nor the pattern.
    const std::optional<std::uint32_t> chosen = AskColour(neckline_->GetStyle().background.color);
    // Returning before any write is what keeps both styles as they were.
    if (!chosen) return 0xFFFFFF;
    // The style is copied, changed in one field and set back whole, so the neckline's other
    // settings survive.
    orva::settings::ToolStyle neck = neckline_->GetStyle();
    neck.background.color = *chosen;
    neckline_->SetStyle(neck);
    style_.background.color = *chosen;
    return *chosen;
}

std::uint32_t ToolHnS::ChooseForegroundColor() {
    const std::optional<std::uint32_t> chosen = AskColour(neckline_->GetStyle().foreground.color);
    if (!chosen) return 0xFFFFFF;
    orva::settings::ToolStyle neck = neckline_->GetStyle();
    neck.foreground.color = *chosen;
    neckline_->SetStyle(neck);
    style_.foreground.color = *chosen;
    return *chosen;
}

void ToolHnS::SetOwner(ToolChart* owner) {
    ToolLineMulti::SetOwner(owner);
    // The neckline keeps an owner pointer of its own, which would otherwise still name the
    // previous chart.
    neckline_->SetOwner(owner);
}

void ToolHnS::Recalc() {
    ToolLineMulti::Recalc();
    neckline_->SetDrawContext(context_);
}

// Only the right trough moves the neckline here, and only once the left shoulder and left trough
// are set; storing another slot later leaves the neckline where it is.
void ToolHnS::SetPoint(int bar, float price, int position, int index, bool placed) {
    const int slot = index == -1 ? handlesPlaced_ + (placed ? 1 : 0) : index;
    ToolLineMulti::SetPoint(bar, price, position, index, placed);
    if (slot != kRightTrough || points_[kLeftShoulder].bar == kUnsetBar || points_[kLeftTrough].bar == kUnsetBar)
        return;
    const ChartPoint& p1 = points_[kLeftTrough];
    const ChartPoint& p3 = points_[kRightTrough];
    // Subtracted as doubles, since the difference of two extreme bars can overflow an int.
    const double run = static_cast<double>(p3.bar) - p1.bar;
    const double rise = static_cast<double>(p3.price) - p1.price;
    const int leftBar = points_[kLeftShoulder].bar;
    // Troughs at (5, 96) and (11, 97) with the shoulder at bar 2 give 96 + 1 * (2 - 5) / 6 = 95.5.
    // Troughs on the same bar have no slope to follow, so the left trough's price is used.
    const float leftPrice = tooltext::ToFloat(run == 0.0 ? p1.price : p1.price + rise * (leftBar - p1.bar) / run);
    // For the same troughs the mirrored end is bar 17 at price 98. The clamp keeps the value
    // within int, as converting a double outside that range is undefined.
    const auto mirrorBar = static_cast<int>(std::clamp(2.0 * p3.bar - p1.bar, -2147483647.0, 2147483647.0));
    neckline_->SetPoint(leftBar, leftPrice, points_[kLeftShoulder].position, 1, placed);
    neckline_->SetPoint(mirrorBar, tooltext::ToFloat(2.0 * p3.price - p1.price), p3.position, 0, placed);
}

void ToolHnS::DragNeckline(double x, double y, int end, bool add) {
    neckline_->DragHandle(ScreenCoord(x), ScreenCoord(y), end, add);
}

void ToolHnS::DragHandle(int x, int y, int handle, bool add) {
    // Handle -1 stands for the next point to be placed.
    const int c = handle == -1 ? handlesPlaced_ : handle;
    const Point pointer{x, y};
    // Which neckline ends were placed before this drag (the neckline counts
    // its ends as a line does: end 0 with one placed, end 1 with two).
    const bool end0Placed = neckline_->GetHandlesPlaced() >= 1;
    const bool end1Placed = neckline_->GetHandlesPlaced() >= 2;
    // Both ends are read before anything below moves them, because the new y values are computed
    // at the ends' old x positions.
    const Point n0 = neckline_->GetHandleScreenPoint(0);
    const Point n1 = neckline_->GetHandleScreenPoint(1);
    switch (c) {
        case kLeftTrough: {
            ToolLineMulti::DragHandle(x, y, kLeftTrough, add);
            if (!end0Placed) return;
            // Both ends back on the line through the new left trough and the right trough.
            const Point p3 = ChartToScreen(points_[kRightTrough]);
            // The pointer stands for the trough being dragged. With the pointer at (55, 128), the
            // right trough at (115, 104) and ends at x 175 and 25, the slope is -0.4 and the ends
            // get y 80 and 140.
            const float s = HnSSlope(pointer, p3);
            DragNeckline(n0.x, static_cast<float>(n0.x - p3.x) * s + static_cast<float>(p3.y), 0, add);
            DragNeckline(n1.x, static_cast<float>(n1.x - x) * s + static_cast<float>(y), 1, add);
            return;
        }
        case kRightTrough: {
            const Point p0 = ChartToScreen(points_[kLeftShoulder]);
            const Point p1 = ChartToScreen(points_[kLeftTrough]);
            const float s = HnSSlope(pointer, p1);
            // Until end 1 is placed it starts at the left shoulder's x; afterwards it keeps its
            // own x and only its y follows the trough.
            const int x1 = end1Placed ? n1.x : p0.x;
            DragNeckline(x1, static_cast<float>(x1 - p1.x) * s + static_cast<float>(p1.y), 1, add);
            if (end0Placed)
                DragNeckline(n0.x, static_cast<float>(n0.x - p1.x) * s + static_cast<float>(p1.y), 0, add);
            else  // the left trough mirrored through the pointer
                DragNeckline(2.0 * x - p1.x, 2.0 * y - p1.y, 0, add);
            ToolLineMulti::DragHandle(x, y, kRightTrough, add);
            return;
        }
        case kNecklineEnd0:
        case kNecklineEnd1: {
            // An end slides along the trough line: its y follows from x.
            const Point p1 = ChartToScreen(points_[kLeftTrough]);
            const Point p3 = ChartToScreen(points_[kRightTrough]);
            const float s = HnSSlope(p1, p3);
            const Point through = c == kNecklineEnd0 ? p3 : p1;
            // The pointer's y is ignored. With troughs at (55, 112) and (115, 104), end 1 dragged
            // to x 40 gets y 112 + 15 * 8 / 60 = 114.
            DragNeckline(x, static_cast<float>(x - through.x) * s + static_cast<float>(through.y),
                         c == kNecklineEnd0 ? 0 : 1, add);
            return;
        }
        default:
            ToolLineMulti::DragHandle(x, y, c, add);
            return;
    }
}

int ToolHnS::HitTestHandle(int x, int y) {
    const int point = ToolLineMulti::HitTestHandle(x, y);
    // The pattern's own points win where a neckline handle overlaps one of them.
    if (point != -1) return point;
    const int end = neckline_->HitTestHandle(x, y);
    // The neckline's ends 0 and 1 become handles 5 and 6, the numbers DragHandle expects back.
    return end == 0 || end == 1 ? end + kNecklineEnd0 : -1;
}

bool ToolHnS::HitTestBody(int x, int y) {
    return ToolLineMulti::HitTestBody(x, y) || neckline_->HitTestBody(x, y);
}

void ToolHnS::MoveBy(int x, int y) {
    ToolLineMulti::MoveBy(x, y);
    neckline_->MoveBy(x, y);
}

void ToolHnS::CacheAnchor(int x, int y) {
    ToolLineMulti::CacheAnchor(x, y);
    neckline_->CacheAnchor(x, y);
}

void ToolHnS::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    const int scale = orva::platform::PrintScale();
    // The polyline's visibility rule sees the pattern as showing no text:
    // its own labels are drawn below.
    const bool showText = SetShowText(false);
    ToolLineMulti::Draw(dc);
    // Put back at once: the flag is the user's option, and only the polyline's drawing is meant to
    // see it cleared.
    SetShowText(showText);

    if (neckline_->GetHandlesPlaced() >= 2) {
        neckline_->SetDrawContext(context_);
        ToolStyle look = neckline_->GetStyle();
        // A pattern width of 0 still gives the neckline a pen of width 1, while its background
        // width takes the 0 unchanged.
        look.foreground.width.x = std::max(1, style_.foreground.width.x);
        look.background.width.x = style_.foreground.width.x;
        look.foreground.style = style_.foreground.style;
        look.foreground.color = style_.foreground.color;
        neckline_->SetStyle(look);
        neckline_->SetSelected(IsSelected());
        neckline_->Draw(dc);
    }

    if (showText) {
        orva::platform::SurfaceStateGuard textGuard(dc);
        dc.SelectFont(style_.font);
        dc.SetTextColor(style_.fontColor);
        dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
        const int h = dc.TextExtent("Mg").cy;
        PlaceLabels(h, dc, 9 * scale);
        // Placed points only: the point following the pointer has no label place yet.
        for (int i = 0; i < std::min(handlesPlaced_, kPoints); ++i) {
            const std::string label = LabelOf(i);
            if (label.empty()) continue;
            dc.DrawText(labelRects_[static_cast<std::size_t>(i)], label,
                        TextFormat::kSingleLine | TextFormat::kCenter | TextFormat::kVCenter | TextFormat::kNoClip);
        }
    }
}

std::string ToolHnS::GetSetText(const std::string& text, int version) {
    // Writing fails as a whole if either part fails, so a half-filled element is never returned.
    if (text == tooltext::kGet) {
        const std::string multi = ToolLineMulti::GetSetText(text, version);
        const std::string neck = neckline_->GetSetText(text, version);
        if (multi == kTagError || neck == kTagError) return kTagError;
        return tooltext::Wrap("<TOOL_H_AND_S>", multi + neck);
    }
    int cursor = 0;
    const std::string multi = ExtractTagValue(text, "<TOOL_LINEMULTI>", cursor);
    if (multi == kTagError) return kTagError;
    std::string result = ToolLineMulti::GetSetText(multi, version);
    if (result == kTagError) return result;
    const std::string neck = ExtractTagValue(text, "<TOOL_LINE2>", cursor);
    // The neckline element is optional: without it the neckline stays as it was and the polyline's
    // result is returned. When it is present, its own result is the answer.
    if (neck != kTagError) result = neckline_->GetSetText(neck, version);
    return result;
}

void ToolHnS::Serialize(ToolArchive& archive) {
    // The polyline's record holds all twenty slots, then the neckline's own.
    pointCount_ = kSlots;
    ToolLineMulti::Serialize(archive);
    pointCount_ = kPoints;
    // A loaded count can be as high as the record's slots allow, so it is cut back to the
    // pattern's five points. The point count must be restored first, as it is the limit used here.
    handlesPlaced_ = ClampCount(handlesPlaced_, pointCount_);
    neckline_->Serialize(archive);
}

}  // namespace orva::tools
