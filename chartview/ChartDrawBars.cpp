// The price bars of the price pane in the chart's bar style, each coloured by
// comparing its close with a chosen price, by the highlight of the bar under
// the mouse, or by its Herd Tide state. Lines of one colour are collected and
// drawn together, so a whole chart takes a few strokes.
#include <algorithm>
#include <array>
#include <vector>

#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawSupport.h"

namespace orva::chartview {

using orva::platform::Brush;
using orva::platform::Pen;
using orva::platform::PenCap;
using orva::platform::Segment;
using orva::platform::SurfaceStateGuard;

namespace {

// The pens of the bars, by index.
enum BarPen { kNoChange, kUp, kDown, kHighlight, kTideRed, kTideGreen, kTideYellow, kBarPenCount };

// Bar styles.
constexpr int kOhlc = 0;
constexpr int kHlc = 1;
constexpr int kCloseLine = 2;
constexpr int kCandles = 3;
constexpr int kNone = 4;
constexpr int kCloseTicks = 7;

// Pen width of thick bars by bars per inch.
int ThickWidth(int barsPerInch) {
    switch (barsPerInch) {
        case 2: return 6;
        case 3: return 5;
        case 4:
        case 6: return 4;
        case 8:
        case 12: return 3;
        case 16: return 2;
        // Any other density ends here, including the 0 that DrawPriceBars passes when the stored
        // style lies outside the grid table, so the pen is then one unit wide before print
        // scaling.
        default: return 1;
    }
}

// Left and right end of the ticks around x for a pitch.
std::pair<int, int> TickEnds(int x, int pitch) {
    switch (pitch) {
        case 1: return {x, x};
        case 2: return {x, x + 1};
        case 3:
        case 4:
        case 5: return {x - 1, x + 1};
        case 6:
        case 7: return {x - 2, x + 2};
        case 8: return {x - 3, x + 3};
        case 12: return {x - 4, x + 4};
        default: {
            // The ticks grow with the pitch but stay inside the bar's slot: pitch 20 gives a = 8,
            // so the ends are x - 7 and x + 8.
            const int a = static_cast<int>(pitch * 0.425);
            return {x - a + 1, x + a};
        }
    }
}

}  // namespace

void ChartDraw::DrawPriceBars(DrawSurface& dc) {
    if (!pricePainter_ || chart == nullptr) return;
    SurfaceStateGuard guard(dc);
    orva::chart::OrvaChart& c = *chart;
    const orva::chart::ChartSettings& s = c.settings;

    const int storedStyle = s.TICK_STYLE;
    int style = storedStyle;
    // A spread is drawn from its closes alone, as ticks if that style is stored and as a line
    // otherwise. storedStyle keeps the original value because the thick pen width is looked up by
    // it.
    if (c.GetChartType() == orva::chart::chart_type::kSpread && style != kCloseTicks) style = kCloseLine;
    // A stored style without a drawing branch, such as 5 or 6, paints no bars at all.
    if (style != kOhlc && style != kHlc && style != kCloseLine && style != kCandles && style != kNone &&
        style != kCloseTicks) {
        return;
    }

    const int scale = PrintScale();
    int width = scale;
    // Candles keep the thin pen. For the other styles the table width is multiplied by the print
    // scale: 8 bars per inch at scale 2 gives 3 * 2 = 6.
    if (s.THICK_TICKS != 0 && style != kCandles) {
        const int barsPerInch = storedStyle >= 0 && storedStyle < 8 ? s.GRID_VALUES[static_cast<std::size_t>(storedStyle)] : 0;
        width = ThickWidth(barsPerInch) * scale;
    }
    // The order must match BarPen, since penIndex returns an index into this array and into the
    // line lists.
    const Color colors[kBarPenCount] = {s.TICK_PEN_NC.color,   s.TICK_PEN_UP.color,   s.TICK_PEN_DN.color,
                                        s.TICK_PEN_HL.color,   s.PEN_SWTC_RL.color,   s.PEN_SWTC_GL.color,
                                        s.PEN_SWTC_YL.color};
    auto penOf = [&](int index) {
        return Pen::Solid(colors[index] & 0xFFFFFF, width, PenCap::Flat);
    };

    const BarScale bars = Bars();
    const int pitch = bars.Pitch();
    const int first = c.DRAW_START;
    const int count = c.GetBarCount();
    // The drawing range may start before bar 0 or run past the last bar, so both ends are clamped.
    // With no bars, last is -1 and the loops do not run.
    const int b0 = std::max(first, 0);
    // Only bars that exist are painted.
    const int last = std::min(c.drawEnd, count - 1);
    const double top = c.DRAW_HIGH;
    auto xOf = [&](int i) { return bars.X(i); };
    auto yOf = [&](double price) {
        // Screen y grows downwards, so DRAW_HIGH lands on the panel's top edge. With a top of 500
        // and 4 pixels per price unit, a price of 490 lies 40 pixels below it.
        return panelRect.top + support::ToInt((top - price) * pixelsPerPrice);
    };

    const bool tideColours = s.SHOW_SWTC != 0 && s.SWTC_STYLE == 4;
    const int current = c.GetCurrentBar();
    auto comparePrice = [&](int i) -> double {
        // Settings 4 to 6 compare the close with a price of the same bar, the others with the bar
        // before. The caller must therefore pass i > 0.
        switch (s.TICK_CMP_FROM) {
            case 0: return c.GetOpen(i - 1);
            case 1: return c.GetHigh(i - 1);
            case 2: return c.GetLow(i - 1);
            case 4: return c.GetOpen(i);
            case 5: return c.GetHigh(i);
            case 6: return c.GetLow(i);
            default: return c.GetClose(i - 1);
        }
    };
    // The pen of bar i; testPoint decides the highlight.
    auto penIndex = [&](int i, Point testPoint) {
        int index = kNoChange;
        // Bar 0 has no bar before it, so it keeps the no-change pen unless it is highlighted.
        if (i > 0) {
            if (tideColours &&
                (s.SHOW_SWTC_HIST != 0 || static_cast<long long>(i) > static_cast<long long>(current) - s.SWTC_NUM_BARS)) {
                const int state = c.GetHerdTideState(i);
                index = state == 0 ? kTideRed : state == 1 ? kTideGreen : kTideYellow;
            } else {
                const double w = comparePrice(i);
                const double close = c.GetClose(i);
                index = close < w ? kDown : close > w ? kUp : kNoChange;
            }
        }
        // A setting of 0 turns the highlight on. It is tested last, so it overrides both the tide
        // and the comparison colour.
        if (s.TICK_HILIGHT == 0 && highlightRect.Contains(testPoint)) index = kHighlight;
        return index;
    };

    std::array<std::vector<Segment>, kBarPenCount> lines;
    const int half = width / 2;

    if (style == kOhlc || style == kHlc) {
        for (int i = b0; i <= last; ++i) {
            const int x = xOf(i);
            int yo = yOf(c.GetOpen(i));
            const int yh = yOf(c.GetHigh(i));
            const int yl = yOf(c.GetLow(i));
            int yc = yOf(c.GetClose(i));
            // A tick level with the bar's high or low is moved inwards by half the pen width, so
            // that a thick tick does not stick out beyond the bar's end. With width 1, half is 0
            // and nothing moves.
            if (yo == yh) {
                yo += half;
            } else if (yo == yl) {
                yo -= half;
            }
            if (yc == yh) {
                yc += half;
            } else if (yc == yl) {
                yc -= half;
            }
            const auto [left, right] = TickEnds(x, pitch);
            auto& out = lines[static_cast<std::size_t>(penIndex(i, Point{x, yh}))];
            if (style == kOhlc) out.push_back(Segment{{left, yo}, {x, yo}});
            out.push_back(Segment{{right + 1, yc}, {x, yc}});
            // The extra pixel keeps the segment from having zero length when high and low fall on
            // the same row.
            out.push_back(Segment{{x, yh}, {x, yl + 1}});
        }
    } else if (style == kCloseLine || style == kNone || style == kCloseTicks) {
        if (b0 <= last) {
            const int startBar = first < 1 ? 0 : std::min(first - 1, last);
            // The line enters from one pitch left of the first drawn bar, at the close of the bar
            // before it. If drawing starts at 50, that is bar 49's close.
            Point previous{xOf(b0) - pitch, yOf(c.GetClose(startBar))};
            for (int i = b0; i <= last; ++i) {
                const int x = xOf(i);
                const Point point{x, yOf(c.GetClose(i))};
                // The highlight is tested halfway between the two closes because the colour
                // applies to the line joining them.
                const int index = penIndex(i, Point{(previous.x + x) / 2, point.y});
                auto& out = lines[static_cast<std::size_t>(index)];
                // Style kNone adds no segments, so its lists stay empty and the final loop strokes
                // nothing.
                if (style != kNone && i > 0) out.push_back(Segment{point, previous});
                if (style == kCloseTicks) {
                    const auto [left, right] = TickEnds(x, pitch);
                    out.push_back(Segment{{right + 1, point.y}, {left, point.y}});
                }
                previous = point;
            }
        }
    } else if (style == kCandles) {
        dc.SelectBrush(Brush::Hollow());
        struct Body {
            Rect rect;
            int pen;
            bool filled;
        };
        std::vector<Body> bodies;
        // The lower bound of 0 matters because a negative count would turn into a huge size in the
        // cast.
        bodies.reserve(static_cast<std::size_t>(std::max(last - b0 + 1, 0)));
        for (int i = b0; i <= last; ++i) {
            const int x = xOf(i);
            const int yo = yOf(c.GetOpen(i));
            const int yh = yOf(c.GetHigh(i));
            const int yl = yOf(c.GetLow(i));
            const int yc = yOf(c.GetClose(i));
            const int index = penIndex(i, Point{x, yh});
            auto& out = lines[static_cast<std::size_t>(index)];
            // Each body stays within its own slot: at pitch 8 and x = 100 it runs from 97 to 104,
            // and the next bar's body starts at 105.
            const int slotLeft = x - pitch / 2;
            const int bodyLeft = slotLeft + 1;
            const int bodyRight = slotLeft + pitch;
            if (yo == yc) {
                out.push_back(Segment{{bodyLeft, yo}, {bodyRight, yo}});
            } else {
                const Rect body{bodyLeft, std::min(yo, yc), bodyRight, std::max(yo, yc) + 1};
                // On screen yo < yc means the open is above the close, so falling bars are filled
                // and rising ones stay hollow unless FILL_CANDLE is set.
                bodies.push_back(Body{body, index, yo < yc || s.FILL_CANDLE != 0});
            }
            // For a rising bar these two lines stop at the body's edges and leave its inside
            // empty. For a falling bar they run through the body, which is filled in the same
            // colour.
            out.push_back(Segment{{x, yh}, {x, yc}});
            out.push_back(Segment{{x, yo}, {x, yl}});
        }
        // Bodies first, then every line of a colour at once: bodies of
        // neighbouring bars never overlap, and the wicks cross the bodies.
        for (const Body& body : bodies) {
            if (body.filled) {
                dc.FillRect(body.rect, colors[body.pen] & 0xFFFFFF);
            } else {
                dc.SelectPen(penOf(body.pen));
                dc.Rectangle(body.rect);
            }
        }
    }

    // Colours are stroked in BarPen order, so where lines meet, a later pen covers an earlier one,
    // such as the highlight over up and down.
    for (int index = 0; index < kBarPenCount; ++index) {
        if (lines[static_cast<std::size_t>(index)].empty()) continue;
        dc.SelectPen(penOf(index));
        dc.DrawSegments(lines[static_cast<std::size_t>(index)]);
    }
}

}  // namespace orva::chartview
