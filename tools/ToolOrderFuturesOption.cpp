/*
 * Paints a futures option order, or its preview, as a diamond at the strike and composes the two
 * label lines beside it. SetPoint snaps the preview to a strike and puts it on the current bar.
 * Once an order is attached, Draw takes date, strike and selection from the order instead.
 * LabelLines builds the text from the order's values and the chart's option figures, and the
 * look's flags choose the parts. Draw then places both lines, paints them around the order line
 * and finishes with the selection box.
 */
#include "tools/ToolOrderFuturesOption.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/Cents.h"
#include "platform/PrintScale.h"
#include "platform/Utf8.h"
#include "settings/SettingIds.h"
#include "tools/ToolChart.h"

namespace orva::tools {

namespace {

namespace mf = markerflag;

/// a x b / c rounded half away from zero, as the screen's scaling of sizes does.
int OptionMarkerMulDiv(int a, int b, int c) {
    // Working in double keeps a x b from overflowing int. For example 5 x 120 / 96 = 6.25 gives 6,
    // 5 x 144 / 96 = 7.5 gives 8, and -7.5 gives -8. A zero divisor returns -1.
    if (c == 0) return -1;
    const double v = static_cast<double>(a) * b / c;
    return static_cast<int>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

std::string OptionMarkerTrim(const std::string& s) {
    // Text made only of blanks comes back empty; without this check the substring would start at
    // npos.
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

/// The days from one date to another, held within int (an unset date is far off).
int OptionMarkerDays(std::int64_t to, std::int64_t from) {
    return static_cast<int>(std::clamp<std::int64_t>(to - from, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

// The letter matters only while no order can be read. After that GetOptionLetter answers from the
// order.
ToolOrderFuturesOption::ToolOrderFuturesOption(ToolChart* owner, char letter)
    : ToolOrderMarker(owner, tooltype::kOrderOption), optionLetter_(letter) {
    LoadFactoryDefaults();
    LoadUserDefaults();
}

char ToolOrderFuturesOption::GetOptionLetter() const {
    MarkedOrderValues v;
    if (order_ != nullptr && order_->Read(v)) return v.call ? 'C' : 'P';
    return optionLetter_;
}

void ToolOrderFuturesOption::ComputeMarkerRect() {
    if (IsMarkedForDeletion()) return;
    const Point at = ChartToScreen(markerAnchor_);
    markerRect_ = Rect{at.x - 7, at.y - 7, at.x + 7, at.y + 7};
}

void ToolOrderFuturesOption::SetPoint(int bar, float price, int position, int index, bool placed) {
    // Only the preview follows the pointer: a placed order's diamond stays.
    if (index != -1 || handlesPlaced_ != 0 || order_ != nullptr) return;
    markerAnchor_.price = dragOrigin_.price = price;
    float strike = 0.0f;
    // When the chart finds no strike for the price, the pointer's price stays. The anchor and the
    // drag origin always get the same price, so the drag line is level.
    if (GetOwner() != nullptr && GetOwner()->FindNextStrike(price, strike)) markerAnchor_.price = dragOrigin_.price = strike;
    dragOrigin_.bar = bar;
    dragOrigin_.position = position;
    // The diamond waits on the current bar while the origin keeps the pointer's bar. The distance
    // between them is what Draw bridges with the drag line.
    markerAnchor_.bar = GetOwner() != nullptr ? GetOwner()->GetCurrentBar() : 0;
    if (placed) ++handlesPlaced_;
    ComputeMarkerRect();
}

void ToolOrderFuturesOption::DragHandle(int x, int y, int handle, bool add) {
    const ChartPoint p = ScreenToChart(x, y);
    // The handle number is passed on as the index, so dragging any numbered handle leaves the
    // marker where it is.
    SetPoint(p.bar, p.price, p.position, handle, add);
}

int ToolOrderFuturesOption::HitTestHandle(int x, int y) {
    // Rebuilding the rectangle first lets the test follow an anchor that has changed since the
    // last painting.
    ComputeMarkerRect();
    if (IsMarkedForDeletion()) return -1;
    return HitMarkerOrLine(x, y);
}

bool ToolOrderFuturesOption::HitTestBody(int x, int y) {
    if (IsMarkedForDeletion()) return false;
    return HitTestHandle(x, y) == 0;
}

std::array<std::string, 2> ToolOrderFuturesOption::LabelLines(const MarkedOrderValues& v) const {
    const ToolChart* chart = GetOwner();
    const std::uint32_t flags =
        order_ != nullptr ? order_->GetLook().style.flags : style_.flags;
    const char letter = GetOptionLetter();
    // Without a chart the figures fall back to zero, so the label can still be built.
    const int current = chart != nullptr ? chart->GetCurrentBar() : 0;
    const std::int64_t today = chart != nullptr ? chart->GetBarDate(current).GetDayNumber() : 0;
    const std::int64_t expiry = chart != nullptr ? chart->GetOptionsExpirationDate().GetDayNumber() : 0;
    const double pointValue = chart != nullptr ? chart->GetPointValue() : 0.0;
    auto optionPrice = [chart](double premium) {
        return chart != nullptr ? orva::platform::WideToUtf8(chart->FormatOptionPrice(premium)) : std::string();
    };
    auto premiumValue = [&](bool& estimated) {
        // The flag starts as true, so a value that no chart has worked out carries the asterisk of
        // an estimate.
        estimated = true;
        return chart != nullptr
                   ? static_cast<double>(chart->GetOptionPremiumValue(current, markerAnchor_.price, letter, estimated))
                   : 0.0;
    };
    char buf[128];
    std::array<std::string, 2> lines;
    if (order_ == nullptr) {
        bool est = true;
        // A negative model value counts as zero, so the preview never offers an option at less
        // than nothing.
        const double value = std::max(premiumValue(est), 0.0);
        if (flags & mf::kTextSide) lines[0] += "Buy ";
        if (flags & mf::kTextQuantity) lines[0] += "(1) ";
        if (flags & mf::kTextStrike) lines[0] += PriceText(markerAnchor_.price) + " ";
        if (flags & mf::kTextOrderType) lines[0] += letter == 'P' ? "Put " : "Call ";
        // The value is in money and the quoted price in points: 500 at a point value of 50 is
        // shown as 10. The test for zero guards the division.
        if (flags & mf::kTextPrice) lines[0] += "@ " + optionPrice(pointValue != 0.0 ? value / pointValue : 0.0);
        if (flags & mf::kTextValue) {
            if (flags & mf::kValueAsPaid)
                std::snprintf(buf, sizeof buf, "%s: $%.2f ", "Pay", orva::platform::CentRounded(value));
            else
                std::snprintf(buf, sizeof buf, "LV: $%.2f%s ", orva::platform::CentRounded(value), est ? "*" : "");
            lines[1] += buf;
        }
        if (flags & mf::kTextExpiration) {
            std::snprintf(buf, sizeof buf, "Exp: %d days ", OptionMarkerDays(expiry, today));
            lines[1] += buf;
        }
        if (flags & mf::kTextDelta) {
            bool deltaEst = true;
            const float delta = chart != nullptr ? chart->GetOptionDelta(markerAnchor_.price, letter != 'P', deltaEst) : 0.0f;
            std::snprintf(buf, sizeof buf, "Delta: %.2f%s", static_cast<double>(delta), deltaEst ? "*" : "");
            lines[1] += buf;
        }
        return lines;
    }
    // Cancellation replaces both lines, so the flags no longer matter and no figures are worked
    // out.
    if (v.cancelled) return {"Cancelled", ""};
    const bool buy = !v.sold;
    if (flags & mf::kTextSide) {
        if (v.position)
            lines[0] += buy ? "Long " : "Short ";
        else
            lines[0] += v.filled ? (buy ? "Bought " : "Sold ") : (buy ? "Buy " : "Sell ");
    }
    if (flags & mf::kTextQuantity) {
        std::snprintf(buf, sizeof buf, "(%d) ", v.quantity);
        lines[0] += buf;
    }
    if (flags & mf::kTextStrike) lines[0] += PriceText(v.strike) + " ";
    if (flags & mf::kTextOrderType) lines[0] += v.call ? "Call " : "Put ";
    // The fill price takes over from the order's own premium once the order is filled, and the
    // cost, value and profit below all build on it.
    const double premium = v.filled ? v.filledPrice : v.premium;
    if (flags & mf::kTextPrice) lines[0] += "@ " + optionPrice(premium);

    // Cost is the money for one contract. A premium of 10 at a point value of 50 makes 500.
    const double cost = premium * pointValue;
    const double fees = static_cast<double>(v.quantity) * v.commission;
    if (flags & mf::kTextValue) {
        if (flags & mf::kValueAsPaid) {
            const char* word = v.filled ? (buy ? "Paid" : "Received") : (buy ? "Pay" : "Receive");
            // Fees raise what a buyer pays and lower what a seller receives. Two contracts at 500
            // with a commission of 3 each show 1006.00 for a buy and 994.00 for a sale.
            std::snprintf(buf, sizeof buf, "%s: $%.2f ", word,
                          orva::platform::CentRounded(cost * v.openQuantity + (buy ? fees : -fees)));
        } else {
            bool est = true;
            const double value = premiumValue(est) * v.openQuantity;
            // The current value of a sold option is shown as negative, since it is what closing
            // the position would cost.
            std::snprintf(buf, sizeof buf, "LV: $%.2f%s ", orva::platform::CentRounded(buy ? value : -value),
                          est ? "*" : "");
        }
        lines[1] += buf;
    }
    if (flags & mf::kTextProfit) {
        bool est = true;
        const double value = premiumValue(est) * v.openQuantity;
        const double paid = cost * v.openQuantity;
        // The gain to the cent, as the ledger and the account take it, less the fees.
        const double gain = orva::platform::CentRounded(buy ? value - paid : paid - value);
        const double p = orva::platform::CentRounded(gain - fees);
        std::snprintf(buf, sizeof buf, "PL: $%.2f%s ", p, est ? "*" : "");
        lines[1] += buf;
    }
    // Day number zero means there is no expiration date to count from, which is also the case
    // without a chart, so the part is left out.
    if ((flags & mf::kTextExpiration) && expiry > 0) {
        std::snprintf(buf, sizeof buf, "Exp: %d days ", OptionMarkerDays(expiry, today));
        lines[1] += buf;
    }
    if (flags & mf::kTextDelta) {
        bool deltaEst = true;
        float delta = chart != nullptr ? chart->GetOptionDelta(v.strike, v.call, deltaEst) : 0.0f;
        // A bought call and a sold put gain as the market rises; a sold call and a bought put lose.
        const bool positive = v.call == buy;
        // Only the sign is adjusted, never the size. A put delta of -0.40 stays as it is for a
        // buyer and becomes 0.40 for a seller.
        if ((positive && delta < 0.0f) || (!positive && delta > 0.0f)) delta = -delta;
        std::snprintf(buf, sizeof buf, "Delta: %.2f%s", static_cast<double>(delta), deltaEst ? "*" : "");
        lines[1] += buf;
    }
    return lines;
}

void ToolOrderFuturesOption::Draw(DrawSurface& dc) {
    MarkedOrderValues v;
    if (!ReadOrderForPaint(v)) return;
    const auto& rules = GetMarkerViewRules();
    if (rules.hides && rules.hides(MarkerFilterKind::Option)) return;
    const int scale = orva::platform::PrintScale();
    const float s = MarkerScale(dc);
    markerScale_ = s;
    // The scale is turned into dots per inch so that sizes can be given for 96: a scale of 1.25
    // makes 120.
    const int dpi = static_cast<int>(std::lround(s * 96.0f));

    const bool bought = order_ == nullptr || !v.sold;
    if (order_ != nullptr) {
        // The strike, not the premium, sets the height, so the diamond stays level when the
        // option's price changes.
        markerAnchor_ = ChartPoint{BarOfDate(v.filled ? v.filledDate : v.orderDate), v.strike, 50};
        // The selection is the order's.
        Tool::SetSelected(v.selected);
    }
    ComputeMarkerRect();
    const MarkerLook look = PaintLook(v, orva::settings::setting::OPTION_CALL_TRANSPARENT_BG);
    const ToolStyle& st = look.style;
    const std::uint32_t flags = st.flags;
    const std::uint32_t fill = st.background.color;
    dc.Save();
    const std::uint32_t savedBackground = dc.GetBackgroundColor();
    dc.SetBackgroundColor(fill);
    // The colour for sold options is kept in the first optional value of the style. A preview
    // counts as bought.
    dc.SelectPen(MarkerPen(st.foreground.style, st.foreground.width.x,
                           bought ? st.foreground.color : static_cast<std::uint32_t>(st.optional[0])));

    const Point at = ChartToScreen(markerAnchor_);
    const int x = at.x, y = at.y;
    const int d = OptionMarkerMulDiv(5, dpi, 96);
    // The first point is repeated so that the polyline closes. The polygon fill takes only the
    // first four, as it closes by itself.
    const std::array<Point, 5> diamond = {Point{x - d, y}, Point{x, y - d}, Point{x + d, y}, Point{x, y + d},
                                          Point{x - d, y}};
    const int h0 = dc.TextHeight();
    const int lx = x + 11 * scale;
    const int ly = y - h0 / 2 + 4 * scale;
    // A position is filled even when the flag is off. Any other filled order needs the flag, and
    // without it the outline below is skipped as well.
    const bool filledShape = order_ != nullptr && v.filled && ((flags & mf::kShowFilledTriangle) || v.position);
    if (filledShape) {
        dc.Save();
        // The null pen gives the fill no border. The outline is drawn later with the marker's own
        // pen, which Restore brings back.
        dc.SelectPen(orva::platform::Pen{orva::platform::kPenStyleNull, 1, 0});
        dc.SelectBrush(orva::platform::Brush::Solid(fill));
        dc.Polygon(std::span<const Point>(diamond.data(), 4), orva::platform::FillMode::Alternate);
        dc.Restore();
    }
    if (order_ != nullptr && v.cancelled) DrawCancelCross(dc);
    if (!(order_ != nullptr && v.filled && !(flags & mf::kShowFilledTriangle) && !v.position)) dc.Polyline(diamond);

    std::array<std::string, 2> lines = LabelLines(v);
    const bool show = LabelShown(v, flags);
    int x1 = lx, x2 = lx;
    bool atRight = false;
    if (order_ != nullptr && v.position) {
        // Most label parts end in a blank. Left in, it would count towards the width and push the
        // right-aligned lines away from the diamond.
        lines = {OptionMarkerTrim(lines[0]), OptionMarkerTrim(lines[1])};
        const int w1 = dc.TextExtent(lines[0]).cx, w2 = dc.TextExtent(lines[1]).cx;
        // Each line ends just left of the diamond, so each needs its own start. At scale 1 with x
        // = 200, d = 5 and widths of 80 and 50, they start at 200 - 5 - 2 - 80 = 113 and 200 - 2 -
        // 50 = 148.
        x1 = (x - d - 2 * scale) - OptionMarkerMulDiv(w1, dpi, 96);
        x2 = (x - 2 * scale) - OptionMarkerMulDiv(w2, dpi, 96);
        atRight = (flags & mf::kShowPositionLineText) != 0;
    }
    std::vector<LabelLine> texts;
    if (show || atRight) {
        dc.Save();
        dc.SelectFont(st.font);
        const int h = dc.TextHeight();
        // The two lines lie exactly one text height apart: with h = 15 they are at ly - 10 and ly
        // + 5.
        const int y1 = ly + h / 3 - h, y2 = ly + h / 3;
        if (show) {
            texts.push_back({Point{x1, y1}, lines[0]});
            texts.push_back({Point{x2, y2}, lines[1]});
        }
        if (atRight) {
            // This second copy is aligned to the right edge of the price panel, and its widths are
            // taken while the label font is still selected.
            const int right = context_.priceRect.right - 10 * scale;
            texts.push_back({Point{right - dc.TextExtent(lines[0]).cx, y1}, lines[0]});
            texts.push_back({Point{right - dc.TextExtent(lines[1]).cx, y2}, lines[1]});
        }
        dc.Restore();
        LabelPass(dc, texts, st.font, true, look.transparentBackground, st.fontColor);
    }
    if (dragging_) {
        const Point o = ChartToScreen(dragOrigin_);
        // The line starts at the right corner unless the pointer is at or beyond the left one, so
        // it does not cross the diamond to reach a pointer on the far side.
        dc.Line(o.x > x - d ? Point{x + d, y} : Point{x - d, y}, o);
    } else {
        dragOrigin_ = markerAnchor_;
    }
    if (OrderLineShown(v, flags) && y >= context_.priceRect.top && y <= context_.priceRect.bottom) {
        // The two halves stop at the corners and leave the inside of the diamond free of the line.
        dc.Line(Point{context_.priceRect.left, y}, Point{x - d, y});
        dc.Line(Point{x + d, y}, Point{context_.priceRect.right, y});
    }
    // The second pass comes after the order line so that the line does not run over what this pass
    // draws.
    if (!texts.empty()) LabelPass(dc, texts, st.font, false, look.transparentBackground, st.fontColor);
    DrawSelectionBox(dc);
    dc.SetBackgroundColor(savedBackground);
    dc.Restore();
}

}  // namespace orva::tools
