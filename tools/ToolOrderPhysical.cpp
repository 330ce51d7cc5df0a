/*
 * Paints a cash order's marker, its two label lines and, for a hedged position, a second line at
 * the cash price, and lets the user pick and drag them. Draw places the anchor from the order and
 * DrawCashLine places the cash point; ComputeRects turns both into the rectangles that hit testing
 * uses. HitTestHandle records what was hit, 0 for the marker or its line and 1 for the cash line.
 * DragHandle and both drawing methods read that record rather than a parameter, so a hit test has
 * to come before a drag.
 */
#include "tools/ToolOrderPhysical.h"

#include <cmath>
#include <cstdio>

#include "platform/PrintScale.h"
#include "platform/Utf8.h"
#include "settings/RegistryServices.h"
#include "settings/SettingIds.h"
#include "tools/ToolChart.h"

namespace orva::tools {

namespace {

namespace mf = markerflag;

/// "quantity unit (contracts) ": the quantity with the user's thousands
/// separator, the chart's unit, and the whole contracts it makes (0 for a
/// contract size of 0).
std::string PhysicalQuantityPart(std::int32_t quantity, const ToolChart* chart) {
    const std::string number = orva::platform::WideToUtf8(orva::settings::FormatLocaleNumber(std::to_string(quantity), 0));
    const std::string unit = chart != nullptr ? orva::platform::WideToUtf8(chart->GetUnitAbbrevText()) : std::string();
    const float size = chart != nullptr ? chart->GetContractSize() : 0.0f;
    long long contracts = 0;
    if (size != 0.0f && std::isfinite(size)) {
        // Whole contracts only: 12500 with a contract size of 5000 gives 2.5, which is cut to 2.
        const float n = static_cast<float>(quantity) / size;
        // Converting a float outside the range of long long is undefined, so huge or non-finite
        // results leave the count at 0.
        if (std::isfinite(n) && std::fabs(n) < 9.0e18f) contracts = static_cast<long long>(n);
    }
    return number + " " + unit + " (" + std::to_string(contracts) + ") ";
}

}  // namespace

// The user's defaults load second, so whatever they set takes the place of the factory values.
ToolOrderPhysical::ToolOrderPhysical(ToolChart* owner) : ToolOrderMarker(owner, tooltype::kOrderPhysical) {
    LoadFactoryDefaults();
    LoadUserDefaults();
}

// A date the chart cannot find is sought by stepping on from the last bar until the bar's date
// reaches it, so the result may lie beyond the loaded bars. The step limit bounds the walk for a
// far-off date. A missing date earlier than the last bar takes no step and yields the last bar.
int ToolOrderPhysical::DeliveryBar(const orva::marketdata::VDate& delivery) const {
    const ToolChart* chart = GetOwner();
    if (chart == nullptr) return 0;
    const int found = chart->FindBarByDate(delivery);
    if (found >= 0) return found;
    int bar = chart->GetBarCount() - 1;
    for (int steps = 0; steps < kDeliverySearchLimit && chart->GetBarDate(bar) < delivery; ++steps) ++bar;
    return bar;
}

// The first line describes the order; the second carries delivery details and stays empty for the
// preview and for positions. Draw relies on that emptiness when it decides on the delivery line.
std::array<std::string, 2> ToolOrderPhysical::LabelLines(const MarkedOrderValues& v) const {
    std::array<std::string, 2> lines;
    if (order_ == nullptr) {
        lines[0] = "Place Cash order at: " + PriceText(markerAnchor_.price);
        return lines;
    }
    const ToolChart* chart = GetOwner();
    const std::uint32_t flags = order_->GetLook().style.flags;
    if (!v.description.empty()) lines[0] += orva::platform::WideToUtf8(v.description) + " : ";
    if (v.position) {
        if (flags & mf::kTextSide) lines[0] += v.buy ? "Long " : "Short ";
        if (flags & mf::kTextQuantity) lines[0] += PhysicalQuantityPart(v.quantity, chart);
        if (flags & mf::kTextPrice) lines[0] += "@ " + PriceText(v.filledPrice) + " ";
        const bool cotton = v.symbolText.find(L"Cotton") != std::wstring::npos;
        const bool grains = chart != nullptr && chart->GetGroupText() == L"GRAINS";
        if (((flags & mf::kTextYield) && grains) || cotton) {
            if (order_->HasAccount()) {
                // Without an account or a hedge for the order, the label just ends here with no
                // yield.
                if (const auto hedge = order_->FindHedge()) {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "Yield/Acre: %d %s", hedge->yieldPerAcre, cotton ? "lb" : "bu");
                    lines[0] += buf;
                }
            }
        }
        return lines;
    }
    if (flags & mf::kTextOrderType) lines[0] += "Cash/Forward Contract : ";
    // The tense follows the state: a filled buy reads "Bought", a working one "Buy". The price
    // below switches between filled and order price in the same way.
    if (flags & mf::kTextSide) lines[0] += v.filled ? (v.buy ? "Bought " : "Sold ") : (v.buy ? "Buy " : "Sell ");
    if (flags & mf::kTextQuantity) lines[0] += PhysicalQuantityPart(v.quantity, chart);
    if (flags & mf::kTextPrice) lines[0] += "@ " + PriceText(v.filled ? v.filledPrice : v.orderPrice) + " ";
    if (flags & mf::kTextDelivery) {
        // A delivery on the order date itself is not spelled out, so only the place, if there is
        // one, fills the line.
        if (v.deliveryDate != v.orderDate) lines[1] += "Delivery Date: " + v.deliveryDate.Format(1) + " ";
        if (!v.deliverToFrom.empty())
            lines[1] += std::string(v.buy ? "From: " : "To: ") + orva::platform::WideToUtf8(v.deliverToFrom);
    }
    return lines;
}

// Depends on markerAnchor_, cashLabelPoint_ and the marker scale, so it has to run again after any
// of them changes.
void ToolOrderPhysical::ComputeRects() {
    if (IsMarkedForDeletion()) return;
    MarkedOrderValues v;
    const bool held = order_ != nullptr && order_->Read(v);
    const Point at = ChartToScreen(markerAnchor_);
    const int x = at.x, y = at.y;
    if (held && v.filled) {
        const float s = CurrentMarkerScale();
        if (dragging_ && v.orderDate == v.filledDate)
            markerRect_ = Rect{x, Offset(y, -7, s), Offset(x, 11, s), Offset(y, 6, s)};
        else if (v.buy)
            markerRect_ = Rect{Offset(x, -7, s), y, Offset(x, 7, s), Offset(y, 13, s)};
        else
            markerRect_ = Rect{Offset(x, -7, s), Offset(y, -12, s), Offset(x, 7, s), Offset(y, 1, s)};
        const int right = context_.priceRect.right;
        // A box six pixels wide near the right edge; the position's line in Draw stops at its left
        // side.
        lineHandleRect_ = Rect{right - 8, y - 3, right - 2, y + 3};
        cashHandleRect_ = Rect{cashLabelPoint_.x, cashLabelPoint_.y - 3, cashLabelPoint_.x + 6, cashLabelPoint_.y + 3};
    } else {
        markerRect_ = Rect{x, y - 7, x + 11, y + 6};
    }
}

// Rectangles are refreshed first so that the test matches the current anchor and scale. The marker
// and its line are tried before the cash line, so where the two overlap the answer is 0.
int ToolOrderPhysical::HitTestHandle(int x, int y) {
    ComputeRects();
    int hit = -1;
    const Point p{x, y};
    const Rect& area = context_.priceRect;
    if (IsMarkedForDeletion()) {
        hit = -1;
    } else if (const int lineY = ChartToScreen(markerAnchor_).y;
               PtInHandle(markerRect_, p) || PtInHandle(lineHandleRect_, p) ||
               PtInHandle(Rect{area.left, lineY, area.right, lineY}, p)) {
        hit = 0;
    } else if (cashPoint_.price != 0.0f) {
        const int cashY = ChartToScreen(cashPoint_).y;
        hit = PtInHandle(Rect{area.left, cashY, area.right, cashY}, p) || PtInHandle(cashHandleRect_, p) ? 1 : -1;
    }
    lastHitHandle_ = hit;
    return hit;
}

bool ToolOrderPhysical::HitTestBody(int x, int y) {
    if (IsMarkedForDeletion()) return false;
    // Going through HitTestHandle also updates lastHitHandle_, so a body hit decides what a
    // following drag moves.
    const int hit = HitTestHandle(x, y);
    return hit == 0 || hit == 1;
}

// With an order, only the cash line of a selected position can be dragged, and only if it was the
// last thing hit. Without one, the placement preview follows the mouse vertically while its x
// stays on the current bar.
void ToolOrderPhysical::DragHandle(int x, int y, int /*handle*/, bool add) {
    if (IsMarkedForDeletion()) return;
    ToolChart* chart = GetOwner();
    const int current = chart != nullptr ? chart->GetCurrentBar() : 0;
    if (order_ != nullptr) {
        if (!order_->HasAccount()) return;
        MarkedOrderValues v;
        if (order_->Read(v) && v.position && IsSelected() && lastHitHandle_ == 1) {
            // The cash line's drag sets the hedge's basis; the transaction never moves.
            cashPoint_ = ScreenToChart(ChartToScreen(current, 0.0f, 0).x, y);
            cashPoint_.position = 99;
            cashPoint_.bar = current;
            if (const auto hedge = order_->FindHedge()) {
                // This inverts the sum in DrawCashLine, so the line is painted where it was
                // dropped: with a close of 400 and a multiplier of 1, a drop at 385 stores a basis
                // of -15.
                const float product = CurrentClose() * static_cast<float>(hedge->multiplier);
                order_->SetHedgeBasis(static_cast<double>(cashPoint_.price - product));
            }
        }
        return;
    }
    const int cx = ChartToScreen(current, 0.0f, 0).x;
    markerAnchor_ = ScreenToChart(cx, y);
    markerAnchor_.position = 99;
    markerAnchor_.bar = current;
    // The preview's origin moves along with its anchor, so no connecting line trails behind it.
    dragOrigin_ = ScreenToChart(cx, y);
    if (add) ++handlesPlaced_;
    ComputeRects();
}

// For grain symbols basis and cash are both divided by 100 for display, while the multiplier is
// left alone: a basis of -15 reads "Basis: -$0.15" and a cash price of 385 reads "$3.85". A
// multiplier of 1 and a basis of 0 are left out.
std::string ToolOrderPhysical::CashLabel(const MarkedHedge& hedge, double cash) const {
    double basis = hedge.basis;
    if (GetOwner() != nullptr && GetOwner()->IsGrainSymbol()) {
        basis /= 100.0;
        cash /= 100.0;
    }
    char multiplier[64] = "";
    if (hedge.multiplier != 1.0) std::snprintf(multiplier, sizeof multiplier, "%s%.2f ", "Multiplier: ", hedge.multiplier);
    char basisPart[64] = "";
    if (hedge.basis != 0.0)
        std::snprintf(basisPart, sizeof basisPart, "%s%s%.2f ", "Basis: ", basis >= 0.0 ? "$" : "-$", std::fabs(basis));
    char buf[512];
    // snprintf cuts an overlong description at the buffer's size, which can cost the parts after
    // it.
    std::snprintf(buf, sizeof buf, "%s %s%s(Cash $%.2f)", orva::platform::WideToUtf8(hedge.description).c_str(),
                  multiplier, basisPart, cash);
    return buf;
}

void ToolOrderPhysical::DrawCashLine(DrawSurface& dc) {
    if (IsMarkedForDeletion() || order_ == nullptr) return;
    MarkedOrderValues v;
    if (!order_->Read(v) || !v.position || !order_->HasAccount() || !order_->HedgingEnabled()) return;
    const auto hedge = order_->FindHedge();
    // A basis of 0 with a multiplier of 1 would put the cash price on the close itself, so no
    // separate line is drawn.
    if (!hedge || (hedge->basis == 0.0 && hedge->multiplier == 1.0)) return;
    const ToolChart* chart = GetOwner();
    if (chart == nullptr) return;
    const int scale = orva::platform::PrintScale();
    const MarkerLook look = PaintLook(v, orva::settings::setting::PHYSICAL_ORDER_TRANSPARENT_BG);
    const ToolStyle& st = look.style;
    dc.Save();
    dc.SetBackgroundColor(v.buy ? st.background.color : static_cast<std::uint32_t>(st.optional[1]));

    const float cash = CurrentClose() * static_cast<float>(hedge->multiplier) + static_cast<float>(hedge->basis);
    cashPoint_ = ChartPoint{chart->GetCurrentBar(), cash, 50};
    const Point c = ChartToScreen(cashPoint_);
    const Rect& area = context_.priceRect;
    // Nothing is drawn when the current bar leaves no room before the right edge or the price
    // falls below the area; the early exit still has to balance the Save above.
    if (!(c.x + 3 * scale < area.right && c.y <= area.bottom)) {
        dc.Restore();
        return;
    }
    const std::string label = CashLabel(*hedge, cash);
    const CashLineLook cashLook = chart->GetCashLineLook();
    // The inner Save confines the label font to measuring, since LabelPass selects the font again
    // for itself.
    dc.Save();
    dc.SelectFont(cashLook.font);
    const orva::platform::Size extent = dc.TextExtent(label);
    const int lx = area.right - 10 * scale - extent.cx;
    const int ly = c.y - extent.cy;
    // Measuring with one extra letter leaves room for the handle left of the label: with the edge
    // at 800, scale 1 and widths of 120 and 128, the label starts at 670 and the handle at 662.
    const int px = area.right - 10 * scale - dc.TextExtent(label + "P").cx;
    const orva::platform::Size selectedExtent = dc.TextExtent("Selected");
    dc.Restore();
    const bool showSelected = IsSelected() && lastHitHandle_ == 1;
    std::vector<LabelLine> texts{{Point{lx, ly}, label}};
    if (showSelected)
        texts.push_back({Point{area.right - 10 * scale - selectedExtent.cx, ly - selectedExtent.cy}, "Selected"});
    LabelPass(dc, texts, cashLook.font, true, look.transparentBackground, cashLook.textColor);
    // The handle moves beside the label only if that spot lies on an earlier bar than the current
    // one; otherwise it sits on the cash point. The line below still starts from c, worked out
    // before this change.
    if (const ChartPoint at = ScreenToChart(px, c.y); at.bar < cashPoint_.bar) {
        cashPoint_.bar = at.bar;
        cashLabelPoint_ = Point{px, c.y};
    } else {
        cashLabelPoint_ = c;
    }
    // Must follow the choice of cashLabelPoint_, from which the handle rectangle drawn below is
    // built.
    ComputeRects();
    dc.SelectPen(GeometricPen(cashLook.pen.style, cashLook.pen.width.x, cashLook.pen.color));
    dc.Line(Point{c.x + 3 * scale, c.y}, Point{area.right, c.y});
    dc.SelectBrush(orva::platform::Brush::Hollow());
    dc.Rectangle(cashHandleRect_);
    LabelPass(dc, texts, cashLook.font, false, look.transparentBackground, cashLook.textColor);
    dc.Restore();
}

void ToolOrderPhysical::Draw(DrawSurface& dc) {
    MarkedOrderValues v;
    if (!ReadOrderForPaint(v)) return;
    const auto& rules = GetMarkerViewRules();
    const bool hidden = rules.hides && rules.hides(MarkerFilterKind::Physical);
    const float s = MarkerScale(dc);
    // Stored before ComputeRects runs, because CurrentMarkerScale falls back on it when no screen
    // value is installed.
    markerScale_ = s;
    const int scale = orva::platform::PrintScale();

    // The preview has no side of its own, so it is coloured as a buy at or above the current close
    // and as a sell below it.
    const bool buy = order_ != nullptr ? v.buy : markerAnchor_.price >= CurrentClose();
    const MarkerLook look = PaintLook(v, orva::settings::setting::PHYSICAL_ORDER_TRANSPARENT_BG);
    const ToolStyle& st = look.style;
    const std::uint32_t flags = st.flags;
    const std::uint32_t fill = SideFill(st, buy);
    const orva::platform::Pen pen = SidePen(st, buy);
    dc.Save();
    const std::uint32_t savedBackground = dc.GetBackgroundColor();
    dc.SetBackgroundColor(fill);
    dc.SelectPen(pen);

    std::array<std::string, 2> lines = LabelLines(v);
    if (order_ != nullptr) {
        // The order dictates the position at each paint, a filled one by its fill date and price,
        // so any other anchor is overwritten here. The rectangles are rebuilt straight after it.
        markerAnchor_ = ChartPoint{BarOfDate(v.filled ? v.filledDate : v.orderDate),
                                   static_cast<float>(v.filled ? v.filledPrice : v.orderPrice), 50};
        ComputeRects();
    }
    const int deliveryBar = order_ != nullptr ? DeliveryBar(v.deliveryDate) : markerAnchor_.bar;
    const int dx = ChartToScreen(deliveryBar, markerAnchor_.price, markerAnchor_.position).x;
    const Point at = ChartToScreen(markerAnchor_);
    const int x = at.x, y = at.y;
    std::array<Point, 4> shape{};
    Point label1, label2;
    bool arrowhead = true;
    // Keeps the delivery text clear of the delivery bar: at scale 1 a label at 115 with dx 300
    // moves to 302, while with dx 90 it stays at 115.
    auto further = [&](int labelX) { return labelX > dx ? labelX : Offset(dx, 2, s); };
    if (order_ == nullptr) {
        shape = MarkerArrowhead(x, y, 4, s);
        label1 = Point{Offset(x, 15, s), Offset(y, -8, s)};
        label2 = Point{x, y};
    } else if (!v.filled) {
        shape = MarkerArrowhead(x, y, 5, s);
        label1 = Point{Offset(x, 15, s), Offset(y, -15, s)};
        label2 = Point{further(label1.x), y};
    } else {
        arrowhead = false;
        shape = MarkerTriangle(x, y, v.buy, s);
        label1 = v.buy ? Point{Offset(x, 10, s), y} : Point{Offset(x, 10, s), Offset(y, -15, s)};
        // The two lines take opposite heights, a buy's delivery text above and a sell's level with
        // the point, so they do not overlap.
        label2 = Point{further(label1.x), v.buy ? Offset(y, -15, s) : y};
    }
    if (arrowhead)
        dc.Polyline(shape);
    else if ((flags & mf::kShowFilledTriangle) && !hidden)
        DrawFilledTriangle(dc, shape, fill);

    const bool show = LabelShown(v, flags);
    bool atRight = false;
    if (order_ != nullptr && v.position) {
        const int w = dc.TextExtent(lines[0]).cx;
        // A position's label goes to the left of its marker: at scale 1, with the marker at 300
        // and a measured width of 80, it moves from 310 to 220.
        label1.x = ScreenCoord(static_cast<double>(static_cast<float>(label1.x) - 10.0f * s - static_cast<float>(w) * s));
        // This copy at the right edge has its own flag and can appear even when the label beside
        // the marker is off.
        atRight = (flags & mf::kShowPositionLineText) != 0;
    }
    std::vector<LabelLine> texts;
    if (!hidden && (show || atRight)) {
        if (show) {
            texts.push_back({label1, lines[0]});
            texts.push_back({label2, lines[1]});
        }
        if (atRight) {
            dc.Save();
            dc.SelectFont(st.font);
            const int right = context_.priceRect.right - 10 * scale;
            texts.push_back({Point{right - dc.TextExtent(lines[0]).cx, label1.y}, lines[0]});
            if (IsSelected() && lastHitHandle_ == 0) {
                const orva::platform::Size e = dc.TextExtent("Selected");
                texts.push_back({Point{right - e.cx, label1.y - e.cy + 1}, "Selected"});
            }
            dc.Restore();
        }
        // Erases before the lines are drawn; the matching text pass near the end writes over them.
        LabelPass(dc, texts, st.font, true, look.transparentBackground, st.fontColor);
    }
    if (dragging_ && !hidden) {
        // Joins the marker to where the drag began, from whichever side faces the origin. No line
        // is drawn while the origin lies within the marker's width.
        const Point o = ChartToScreen(dragOrigin_);
        if (o.x > shape[2].x)
            dc.Line(Point{shape[2].x, y}, o);
        else if (order_ != nullptr && v.position && o.x < shape[0].x)
            dc.Line(Point{shape[0].x, y}, o);
    } else if (!dragging_) {
        // While at rest the origin follows the anchor, so the next drag starts from the last
        // painted place.
        dragOrigin_ = markerAnchor_;
    }
    const Rect& area = context_.priceRect;
    bool line = (flags & mf::kShowOrderLine) != 0;
    if (order_ != nullptr && !v.position && v.filled) line = (flags & mf::kShowFilledLine) != 0;
    if (line && !hidden && y >= area.top && y <= area.bottom) {
        // The arrowhead's line leaves from its right edge, the triangle's from its tip.
        const int from = arrowhead ? shape[2].x : shape[0].x;
        if (order_ != nullptr && v.position) {
            dc.Line(Point{area.left, y}, Point{shape[0].x, y});
            dc.Line(Point{from, y}, Point{area.right - 8, y});
        } else if (order_ == nullptr) {
            dc.Line(Point{from, y}, Point{area.right, y});
        } else if (!lines[1].empty() && v.deliveryDate != v.orderDate) {
            dc.Line(Point{shape[0].x, y}, Point{dx, y});
            // A vertical tick marks the delivery bar: at scale 1 and y 200 it runs from 210 to
            // 190.
            dc.Line(Point{dx, y + 1 + 9 * scale}, Point{dx, y - 1 - 9 * scale});
        }
    }
    if (!texts.empty()) LabelPass(dc, texts, st.font, false, look.transparentBackground, st.fontColor);
    if (!hidden) DrawSelectionBox(dc);
    if (order_ != nullptr && v.position && !dc.IsPrinting() && !hidden) {
        // DrawSelectionBox has left a hollow brush selected, so the handle needs this one to be
        // filled.
        dc.SelectBrush(orva::platform::Brush::Solid(0xFFFFFF));  // the surface's own brush
        dc.SelectPen(pen);
        dc.Rectangle(lineHandleRect_);
    }
    dc.SetBackgroundColor(savedBackground);
    dc.Restore();
}

}  // namespace orva::tools
