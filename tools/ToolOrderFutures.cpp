/*
 * Paints the marker of a futures or spread order, words its label, and passes drags on to the
 * order as a new price and date. Draw reads the order, derives the anchor from it, then lays out
 * the shape, label and order line around that point. DragHandle moves the anchor and the drag
 * origin. The origin keeps the pointer's place, so Draw can join it to the shape while a drag
 * lasts. Hit tests rebuild the marker rectangle first and therefore need no preceding Draw.
 */
#include "tools/ToolOrderFutures.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/Cents.h"
#include "platform/Utf8.h"
#include "settings/SettingIds.h"
#include "tools/ToolChart.h"

namespace orva::tools {

namespace {

namespace mf = markerflag;

// Both tables are indexed by the order type, but the same number can mean different things: 0 is
// MKT for a futures order and STP for a spread. LabelText checks the range before indexing, so the
// limits there must grow with the tables.
constexpr const char* kFuturesTypeNames[] = {"MKT", "STP", "LMT", "MIT", "MOC", "MOO"};
constexpr const char* kSpreadTypeNames[] = {"STP", "MOC", "LMT"};

std::string FuturesMarkerFormat(const char* format, const char* a, const std::string& b) {
    // Text that does not fit is cut at 255 characters, as snprintf never writes past the size it
    // is given.
    char buf[256];
    std::snprintf(buf, sizeof buf, format, a, b.c_str());
    return buf;
}

}  // namespace

ToolOrderFutures::ToolOrderFutures(ToolChart* owner) : ToolOrderMarker(owner, tooltype::kOrderFutures) {
    LoadFactoryDefaults();
    LoadUserDefaults();
}

bool ToolOrderFutures::BuySide(const MarkedOrderValues& values) const {
    // The preview has no side of its own: with a close of 100 it is a buy at 100 or above and a
    // sell below.
    if (order_ == nullptr) return markerAnchor_.price >= CurrentClose();
    if (!values.autopilot && values.spread && OnSpreadChart()) return values.spreadBought;
    return values.buy;
}

std::string ToolOrderFutures::LabelText(const MarkedOrderValues& v) const {
    const bool buy = BuySide(v);
    // The preview returns before any flag is read, so its text is the same whatever label parts
    // are switched on.
    if (order_ == nullptr)
        return FuturesMarkerFormat("Place %s order at: %s", buy ? "Buy" : "Sell", PriceText(markerAnchor_.price));
    const std::uint32_t flags = PaintLook(v, orva::settings::setting::ORDER_TRANSPARENT_BG).style.flags;
    const bool spreadChart = OnSpreadChart();
    std::string out;
    char buf[128];
    // The order of these tests settles overlaps: a position is worded as one before cancellation
    // or exercise is looked at, and a cancelled order shows no figures.
    if (v.position) {
        if (flags & mf::kTextSide) out += buy ? "Long " : "Short ";
        if (flags & mf::kTextQuantity) {
            std::snprintf(buf, sizeof buf, "(%d) ", v.quantity);
            out += buf;
        }
        if (flags & mf::kTextPrice) {
            out += "@ " + PriceText(v.filledPrice) + " ";
            std::snprintf(buf, sizeof buf, "PL: $%.2f", orva::platform::CentRounded(v.openProfit));
            out += buf;
        }
    } else if (v.cancelled) {
        out = "Cancelled";
    } else if (v.exercise) {
        std::snprintf(buf, sizeof buf, "Exercise%s %d %s @ ", v.filled ? "d" : "", v.quantity, buy ? "Call" : "Put");
        out = buf + PriceText(v.filledPrice);
    } else {
        if (flags & mf::kTextSide) out += v.filled ? (buy ? "Bought " : "Sold ") : (buy ? "Buy " : "Sell ");
        if (flags & mf::kTextQuantity) {
            std::int32_t q = v.quantity;
            // On its spread chart the quantity is shown per spread: 6 contracts over 3 legs read
            // (2). The division drops any remainder, and a leg count of zero leaves the quantity
            // as it is.
            if (v.spread && spreadChart && GetOwner() != nullptr) {
                const int legs = GetOwner()->GetSpreadLegCount(v.spreadBought);
                if (legs > 0) q /= legs;
            }
            std::snprintf(buf, sizeof buf, "(%d) ", q);
            out += buf;
        }
        if (flags & mf::kTextOrderType) {
            // An order type outside the table leaves the name empty instead of reading past the
            // end.
            const char* name = "";
            if (v.spread) {
                if (v.orderType >= 0 && v.orderType < 3) name = kSpreadTypeNames[v.orderType];
            } else if (v.orderType >= 0 && v.orderType < 6) {
                name = kFuturesTypeNames[v.orderType];
            }
            out += std::string(name) + " ";
        }
        if (flags & mf::kTextPrice) {
            double p = v.filled ? v.filledPrice : v.orderPrice;
            // On the spread chart the price shown is the spread's own fill or value, not the price
            // of the order.
            if (v.spread && spreadChart) p = v.filled ? v.spreadFill : v.spreadValue;
            out += "@ " + PriceText(p) + " ";
        }
        if (flags & mf::kTextDuration) out += v.gtc ? "GTC " : "DAY ";
    }
    // Away from its spread chart the label shows the order's plain price and quantity, so this
    // suffix marks it as part of a spread.
    if (v.spread && !spreadChart) out += "(Spread)";
    return out;
}

void ToolOrderFutures::ComputeMarkerRect() {
    // A marker about to be deleted keeps its last rectangle.
    if (IsMarkedForDeletion()) return;
    MarkedOrderValues v;
    const bool haveOrder = order_ != nullptr && order_->Read(v);
    const Point at = ChartToScreen(markerAnchor_);
    const float s = CurrentMarkerScale();
    const int x = at.x, y = at.y;
    // This must stay the opposite of the arrowhead test in Draw, or the clickable box would not
    // match the painted shape. An order dated after its fill date gets the arrowhead, and so does
    // one with equal dates while it is being dragged.
    const bool triangle = haveOrder && !(v.orderDate > v.filledDate) && !(dragging_ && v.orderDate == v.filledDate);
    // A buy triangle hangs below the price, its box reaching from y to the offset 13. A sell
    // triangle stands above it, from -12 to 1. The arrowhead box lies to the right of the anchor,
    // from 0 to 11.
    if (triangle && BuySide(v))
        markerRect_ = Rect{Offset(x, -7, s), y, Offset(x, 7, s), Offset(y, 13, s)};
    else if (triangle)
        markerRect_ = Rect{Offset(x, -7, s), Offset(y, -12, s), Offset(x, 7, s), Offset(y, 1, s)};
    else
        markerRect_ = Rect{x, Offset(y, -7, s), Offset(x, 11, s), Offset(y, 6, s)};
}

int ToolOrderFutures::HitTestHandle(int x, int y) {
    ComputeMarkerRect();
    if (IsMarkedForDeletion()) return -1;
    return HitMarkerOrLine(x, y);
}

void ToolOrderFutures::DragHandle(int x, int y, int /*handle*/, bool add) {
    if (IsMarkedForDeletion()) return;
    ToolChart* chart = GetOwner();
    if (order_ != nullptr) {
        // An order without an account cannot be moved, and nothing in the marker changes.
        if (!order_->HasAccount()) return;
        MarkedOrderValues v;
        // A filled or immovable order skips the move but still reaches the end of the method,
        // where the placed count and the rectangle are updated.
        if (order_->Read(v) && !v.filled && order_->MovableOnChart() && chart != nullptr) {
            const int orderBar = BarOfDate(v.orderDate);
            const int current = chart->GetCurrentBar();
            // An order dated at or after the current bar keeps its date: only its price follows.
            if (orderBar >= current) x = ChartToScreen(orderBar, 0.0f, 0).x;
            // The anchor is first set to the pointer and copied to the drag origin, and only then
            // may its bar change. With an order at bar 30, the current bar 40 and the pointer at
            // bar 35, the origin keeps 35, while the anchor and the moved order go to 40.
            markerAnchor_ = ScreenToChart(x, y);
            markerAnchor_.position = 99;
            dragOrigin_ = markerAnchor_;
            if (orderBar < current) markerAnchor_.bar = current;
            order_->Move(markerAnchor_.price, chart->GetBarDate(markerAnchor_.bar));
            return;
        }
    } else {
        markerAnchor_ = ScreenToChart(x, y);
        markerAnchor_.position = 99;
        // The preview sits on the current bar whatever bar the pointer is over. The drag origin
        // below keeps the pointer's real bar.
        markerAnchor_.bar = chart != nullptr ? chart->GetCurrentBar() : 0;
        dragOrigin_ = ScreenToChart(x, y);
    }
    if (add) ++handlesPlaced_;
    ComputeMarkerRect();
}

void ToolOrderFutures::Draw(DrawSurface& dc) {
    MarkedOrderValues v;
    // Nothing has been saved on the surface yet, so these early returns need no Restore.
    if (!ReadOrderForPaint(v)) return;
    const auto& rules = GetMarkerViewRules();
    if (rules.hides && rules.hides(MarkerFilterKind::Futures)) return;
    const float s = MarkerScale(dc);
    markerScale_ = s;

    const bool buy = BuySide(v);
    const MarkerLook look = PaintLook(v, orva::settings::setting::ORDER_TRANSPARENT_BG);
    const ToolStyle& st = look.style;
    const std::uint32_t flags = st.flags;
    const std::uint32_t fill = SideFill(st, buy);
    const orva::platform::Pen pen = SidePen(st, buy);
    dc.Save();
    const std::uint32_t savedBackground = dc.GetBackgroundColor();
    dc.SetBackgroundColor(fill);
    dc.SelectPen(pen);

    if (order_ != nullptr) {
        const bool spreadChart = OnSpreadChart();
        // The anchor is derived again from the order at each painting, so a dragged position lasts
        // only as far as the order itself took the move. A filled order stands at its fill date
        // and price.
        markerAnchor_.bar = BarOfDate(v.filled ? v.filledDate : v.orderDate);
        double price = v.filled ? v.filledPrice : v.orderPrice;
        if (spreadChart) price = v.filled ? v.spreadFill : v.spreadValue;
        markerAnchor_.price = static_cast<float>(price);
        markerAnchor_.position = 50;
    }
    const std::string label = LabelText(v);
    // The rectangle depends on the anchor, so it can be computed only after the anchor has been
    // refreshed from the order.
    ComputeMarkerRect();

    const Point at = ChartToScreen(markerAnchor_);
    const int x = at.x, y = at.y;
    std::array<Point, 4> shape{};
    Point labelAt;
    bool arrowhead = true;
    if (order_ == nullptr) {
        shape = MarkerArrowhead(x, y, 4, s);
        labelAt = Point{Offset(x, 15, s), Offset(y, -8, s)};
    } else if (v.orderDate > v.filledDate || (dragging_ && v.orderDate == v.filledDate)) {
        shape = MarkerArrowhead(x, y, 5, s);
        labelAt = Point{Offset(x, 15, s), Offset(y, -8, s)};
    } else {
        arrowhead = false;
        shape = MarkerTriangle(x, y, buy, s);
        labelAt = buy ? Point{Offset(x, 10, s), y} : Point{Offset(x, 10, s), Offset(y, -15, s)};
    }
    // An unfilled order is outlined. A filled triangle is painted only when its flag is on;
    // without it the label and line stand alone.
    if (arrowhead || !v.filled)
        dc.Polyline(shape);
    else if (flags & markerflag::kShowFilledTriangle)
        DrawFilledTriangle(dc, shape, fill);

    // The drag line runs from the shape to the pointer.
    if (dragging_) {
        const Point o = ChartToScreen(dragOrigin_);
        // The line leaves from the side that faces the pointer. A pointer within the width of the
        // shape gets no line.
        if (o.x > shape[2].x)
            dc.Line(Point{shape[2].x, y}, o);
        else if (o.x < shape[0].x)
            dc.Line(Point{shape[0].x, y}, o);
    } else {
        // Outside a drag the origin rests on the marker, so a new drag does not start from an old
        // pointer position.
        dragOrigin_ = markerAnchor_;
    }

    const bool show = LabelShown(v, flags);
    bool atRight = false;
    Point labelPos = labelAt;
    if (order_ != nullptr && v.position) {
        const int w = dc.TextExtent(label).cx;
        // A position's label goes to the left of the marker. With labelAt.x at 210, a scale of 1
        // and a text 80 wide, it starts at 210 - 10 - 80 = 120.
        labelPos.x = ScreenCoord(static_cast<double>(static_cast<float>(labelAt.x) - 10.0f * s -
                                                     static_cast<float>(w) * s));
        atRight = (flags & markerflag::kShowPositionLineText) != 0;
    }
    std::vector<LabelLine> texts;
    if (show) texts.push_back({labelPos, label});
    if (atRight) {
        dc.Save();
        // The copy at the right edge is measured in the label's own font. Save and Restore keep
        // that font from affecting later drawing.
        dc.SelectFont(st.font);
        const int w = dc.TextExtent(label).cx;
        dc.Restore();
        texts.push_back({Point{ScreenCoord(static_cast<double>(static_cast<float>(context_.priceRect.right) -
                                                               10.0f * s - static_cast<float>(w))),
                               labelPos.y},
                         label});
    }
    // The same texts go through LabelPass twice, before the order line with true and after it with
    // false, so both calls must receive the same list, font and colours.
    if (!texts.empty()) LabelPass(dc, texts, st.font, true, look.transparentBackground, st.fontColor);

    // An order priced outside the visible range gets no line, which would otherwise run through
    // whatever lies above or below the price panel.
    if (OrderLineShown(v, flags) && y >= context_.priceRect.top && y <= context_.priceRect.bottom) {
        dc.Line(Point{context_.priceRect.left, y}, Point{shape[0].x, y});
        // An arrowhead leaves a gap in the line for its own width. With a triangle the right part
        // starts where the left one ended, so the line is unbroken.
        dc.Line(Point{arrowhead ? shape[2].x : shape[0].x, y}, Point{context_.priceRect.right, y});
    }
    if (!texts.empty()) LabelPass(dc, texts, st.font, false, look.transparentBackground, st.fontColor);

    DrawSelectionBox(dc);
    if (order_ != nullptr && v.cancelled) DrawCancelCross(dc);
    dc.SetBackgroundColor(savedBackground);
    dc.Restore();
}

}  // namespace orva::tools
