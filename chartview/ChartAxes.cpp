/*
 * Draws the chart's date and price rulers with their labels, markers and arrow buttons, and works
 * out cash prices from the account's hedge records. Each axis saves the surface state, clips and
 * fills its strip, collects ticks while it places labels, draws the ticks in one call and then
 * lays markers and buttons on top. The price axis sizes its button triangles by the barSpacingUp
 * box that the date axis fills in, so with a shared AxisButtons the date axis has to be drawn
 * first. Without a chart both axes return at once and leave the buttons as they were.
 */
#include "chartview/ChartAxes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "trading/OrvaAccount.h"
#include "chartview/ChartDraw.h"
#include "chartview/NumberText.h"
#include "platform/Utf8.h"
#include "chartview/PixelTrunc.h"

namespace orva::chartview {

using orva::platform::BackgroundMode;
using orva::platform::Brush;
using orva::platform::Pen;
using orva::platform::Segment;
using orva::platform::SurfaceStateGuard;
namespace text_format = orva::platform::TextFormat;

namespace {

/// The common start of both axes: clip, pen and font of the ruler, background.
void BeginAxis(DrawSurface& dc, const Rect& rect, Color background, const orva::chart::OrvaChart& chart) {
    // Changes the clip, pen, font and text colour without restoring them, so callers must already
    // hold a SurfaceStateGuard.
    dc.SetClipRect(rect);
    const Color text = chart.settings.COLOR_RULER_TEXT & 0xFFFFFF;
    dc.SelectPen(Pen::Solid(text));
    dc.SelectFont(chart.settings.RULER_FONT);
    dc.SetTextColor(text);
    dc.FillRect(rect, background & 0xFFFFFF);
}

orva::platform::LogFont BoldRulerFont(const orva::chart::OrvaChart& chart) {
    orva::platform::LogFont font = chart.settings.RULER_FONT;
    font.height += 10;
    font.weight = 700;
    return font;
}

/// A marker box across an axis: filled, a tick at y, the text left-aligned 11 pixels in.
void DrawMarker(DrawSurface& dc, const Rect& rect, int y, const std::string& text, Color fill, Color rulerText,
                Color background) {
    // The box is one text height tall and centred on y: with a height of 15 it runs from y - 7 to
    // y + 8.
    const int m = dc.TextExtent("Mg").cy;
    Rect box{rect.left, y - m / 2, rect.right, y - m / 2 + m};
    dc.FillRect(box, fill & 0xFFFFFF);
    dc.Line(Point{rect.left, y}, Point{rect.left + 10, y});
    // Moved only after the fill, so the colour spans the whole axis while the text starts clear of
    // the 10 pixel tick.
    box.left += 11;
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    dc.SetTextColor(ReadableMarkerColour(rulerText, background, fill & 0xFFFFFF));
    dc.DrawText(box, text, text_format::kLeft | text_format::kVCenter | text_format::kSingleLine);
}

}  // namespace

// Gives the price of a pixel row, brought to a whole number of ticks. With a high of 100, row 13,
// 10 pixels per unit of price and a tick of 0.25, the raw price 98.7 is 394.8 ticks; the fraction
// 0.8 takes it up to 395 ticks, or 98.75.
double PriceAtRow(double drawHigh, int y, double pixelsPerPrice, double tickSize) {
    // A zero or non-finite tick or scale counts as 1, which keeps the divisions below defined.
    const double t = tickSize != 0 && std::isfinite(tickSize) ? tickSize : 1.0;
    const double ppp = pixelsPerPrice != 0 && std::isfinite(pixelsPerPrice) ? pixelsPerPrice : 1.0;
    const double p = drawHigh - y / ppp;
    const double q = p / t;
    const double k = std::trunc(q);
    return (q - k < 0.5 ? k : k + 1) * t;
}

void DrawDateAxis(DrawSurface& dc, const Rect& rect, Color background, int gridValue, int boldValue,
                  const AxisContext& c, AxisButtons& buttons, std::vector<AxisLabel>* labels) {
    if (c.chart == nullptr) return;
    const orva::chart::OrvaChart& chart = *c.chart;
    SurfaceStateGuard guard(dc);
    BeginAxis(dc, rect, background, chart);
    // One bar a step: the bars' own pitch (the grid value's step of the
    // bars per inch), so that ticks and labels stand on the bars.
    (void)gridValue;
    const int J = c.bars.Pitch();
    // Also the divisor of n % B below, so it must not be 0.
    const int B = boldValue > 0 ? boldValue : 1;
    const double h = c.dateAxisHeight;
    const int T = rect.top;
    // The strip has two label rows: days and month letters between 20 and 50 per cent of its
    // height, months and years from there to the bottom.
    const int upperTop = T + PixelTrunc(0.2 * h);
    const int middle = T + PixelTrunc(0.5 * h);
    const int lowerBottom = T + PixelTrunc(h);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    const int type = chart.TYPE;
    const int count = chart.GetBarCount();
    std::vector<Segment> ticks;
    // Each row's labels keep a blank's width apart: a label that would reach
    // into the one drawn before it in its row is left out, and one wider than
    // its box is drawn whole rather than cut at the box's edges (zoomed out,
    // the boxes are narrower than their texts).
    const int gap = std::max(dc.TextExtent(" ").cx, 1);
    // Right end of the last label drawn in each row; the smallest int marks a row that has none
    // yet.
    int rowEnd[2] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
    // Draws one label, or leaves it out if it would crowd its left neighbour. Labels must arrive
    // from left to right, since only the latest end in each row is remembered.
    auto put = [&](const Rect& box, const std::string& text, unsigned align, int at) {
        const int row = box.top < middle ? 0 : 1;
        const bool centred = (align & text_format::kCenter) != 0;
        const bool rowStarted = rowEnd[row] != std::numeric_limits<int>::min();
        // A text starts at the latest at its box's left edge or centre: past
        // the row's end it need not be measured to be left out.
        if (rowStarted && (centred ? box.left + box.Width() / 2 : box.left) < rowEnd[row] + gap) return;
        const int w = dc.TextExtent(text).cx;
        Rect r = box;
        // A centred text spreads evenly past its box: 16 pixels in a box of 10 start 3 pixels left
        // of it.
        if (w > box.Width()) {
            r.left = centred ? box.left + (box.Width() - w) / 2 : box.left;
            r.right = r.left + w;
        }
        // Compares where the text itself begins, not its box, as a short centred text starts well
        // inside.
        const int inkLeft = centred ? r.left + (r.Width() - w) / 2 : r.left;
        if (rowStarted && inkLeft < rowEnd[row] + gap) return;
        // Updated only for labels that are drawn, so one left out does not push away the next.
        rowEnd[row] = inkLeft + w;
        dc.DrawText(r, text, align | text_format::kVCenter | text_format::kSingleLine);
        if (labels != nullptr) labels->push_back(AxisLabel{at, text});
    };
    orva::platform::LogFont dayFont = chart.settings.RULER_FONT;
    const bool smallDays = c.screenDpiY > 120;
    // Bars from the first drawn one while their x lies in the strip; past the
    // last bar the dates go on as the chart projects them.
    const long long first = c.bars.firstBar;
    // Starts one bar before the one under the left edge, as that bar's label can still reach into
    // the strip, but never before the first drawn bar.
    for (long long n = std::max<long long>(first, c.bars.BarAt(rect.left) - 1); c.bars.X(n) < rect.right; ++n) {
        if (n <= 0) continue;  // bar 0 has no bar before it to compare with
        // Ends the walk at most 4000 projected bars past the last one, however wide the strip is.
        if (n > static_cast<long long>(count) + 4000) break;
        const int i = static_cast<int>(n);
        const orva::marketdata::VDate date = chart.GetBarDate(i);
        const orva::marketdata::VDate before = chart.GetBarDate(i - 1);
        if (date.IsUnset() || before.IsUnset()) continue;
        const int X = c.bars.X(n);
        // A day of the month that does not rise means a new month: 28 then 4 does, 4 then 5 does
        // not. Equal days count too, as with monthly bars that share a day number.
        const bool newMonth = before.GetDay() >= date.GetDay();
        int year = 0, month = 0, day = 0;
        date.GetYmd(year, month, day);
        int tick = 0;
        if (newMonth && (type == 3 || type == 4)) {
            // The year's box spans a year of bars, 52 for type 3 and 12 for type 4.
            const Rect yearBox{X, middle, X + (type == 3 ? 52 : 12) * J, lowerBottom};
            const Rect letterBox{X - J * B / 2, upperTop, X - J * B / 2 + J * B, middle};
            if (month == 1) {
                tick = PixelTrunc(0.5 * h);
                put(yearBox, date.Format(6), text_format::kLeft, X);
            } else {
                tick = PixelTrunc(0.2 * h);
                // Type 4 has one bar a month, so only odd months get a letter; January was handled
                // above and shows the year instead.
                if (type == 3 || month % 2 == 1) put(letterBox, date.Format(5).substr(0, 1), text_format::kCenter, X);
            }
        } else if (newMonth) {
            tick = PixelTrunc(0.5 * h);
            put(Rect{X, middle, X + 18 * J, lowerBottom}, date.Format(4) + " " + date.Format(6), text_format::kLeft,
                X);
        } else if (type != 3 && type != 4 && n % B == 0) {
            tick = PixelTrunc(0.15 * h);
            // Limits the smaller font to this one label; month labels go on using the ruler font.
            SurfaceStateGuard font(dc);
            if (smallDays) {
                orva::platform::LogFont smaller = dayFont;
                smaller.height = std::max(smaller.height - 22, 10);  // about 3 pixels
                dc.SelectFont(smaller);
            }
            put(Rect{X - J * B / 2, upperTop, X - J * B / 2 + J * B, middle}, std::to_string(day), text_format::kCenter,
                X);
        } else {
            tick = PixelTrunc(0.1 * h);
        }
        // Every dated bar gets a tick, even where its label was left out for lack of room.
        ticks.push_back(Segment{{X, T}, {X, T + tick}});
    }
    dc.DrawSegments(ticks);

    // The date under the mouse.
    if (c.cursorMode != 0 && !c.printing && c.cursor.x > 0 && c.cursor.x < rect.right && c.cursorBar >= 0) {
        SurfaceStateGuard marker(dc);
        dc.SelectFont(BoldRulerFont(chart));
        const std::string text = chart.GetBarDate(c.cursorBar).Format(3);
        if (!text.empty()) {
            // Measured after the bold font is selected, otherwise the box would not fit its text.
            // Three pixels are added on each side, and box.left is moved by the same three below.
            const int w = dc.TextExtent(text).cx;
            Rect box{c.cursor.x - w / 2 - 3, rect.top, c.cursor.x + w / 2 + 3, rect.bottom};
            const Color fill = chart.settings.PEN_CURSOR_LINE.color & 0xFFFFFF;
            dc.FillRect(box, fill);
            dc.Line(Point{c.cursor.x, T}, Point{c.cursor.x, T + PixelTrunc(0.2 * h)});
            // The fill and the tick used the full box; the text now starts below the tick.
            box.top += PixelTrunc(0.2 * h);
            box.left += 3;
            dc.SetTextColor(ReadableMarkerColour(chart.settings.COLOR_RULER_TEXT & 0xFFFFFF, background & 0xFFFFFF,
                                                 fill));
            dc.DrawText(box, text, text_format::kLeft | text_format::kTop | text_format::kSingleLine);
        }
    }

    // The button boxes are filled in when printing too; only their drawing is skipped.
    const int w = PixelTrunc(1.5 * h);
    buttons.barSpacingUp = Rect{rect.left, rect.top, rect.left + w, rect.bottom};
    buttons.barSpacingDown = Rect{rect.right - w, rect.top, rect.right, rect.bottom};
    if (!c.printing) {
        const Color face = chart.settings.COLOR_RULER_BUTTON & 0xFFFFFF;
        const Color symbol = chart.settings.COLOR_RULER_BTN_SYM & 0xFFFFFF;
        DrawAxisButton(dc, 1, buttons.barSpacingUp, face, symbol, buttons.barSpacingUp);
        DrawAxisButton(dc, 0, buttons.barSpacingDown, face, symbol, buttons.barSpacingUp);
    }
}

void DrawPriceAxis(DrawSurface& dc, const Rect& rect, Color background, bool ticksOnLeft, int gridValue,
                   int boldValue, const AxisContext& c, AxisButtons& buttons, std::vector<AxisLabel>* labels) {
    if (c.chart == nullptr) return;
    const orva::chart::OrvaChart& chart = *c.chart;
    SurfaceStateGuard guard(dc);
    BeginAxis(dc, rect, background, chart);
    const int G = gridValue != 0 ? gridValue : 1;
    const int B = boldValue > 0 ? boldValue : 1;
    // Pixels between rows. At 96 pixels per inch a grid value of 8 gives 12, and a bold value of 5
    // then labels rows 60 apart. At least 1, or the loop below would not advance.
    const int e = std::max(dc.PixelsPerInch().cy / G, 1);
    const int E = std::max(e * B, 1);
    const int s = std::max(c.printScale, 1);
    const int L = rect.left;
    const int T = rect.top;
    const int H = rect.Height();
    const int axisWidth = PixelTrunc(c.priceAxisWidth);
    // Centred on the strip's top edge, where row 0 stands, and moved down by E at each bold row.
    Rect box = ticksOnLeft ? Rect{L + 11 * s, T - E / 2, L + axisWidth * s, T - E / 2 + E}
                           : Rect{L, T - E / 2, L + PixelTrunc(c.priceAxisWidth - 11) * s, T - E / 2 + E};
    const double tick = chart.isValid ? chart.GetTickSize() : 1.0;
    const Color rulerText = chart.settings.COLOR_RULER_TEXT & 0xFFFFFF;
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    std::vector<Segment> ticks;
    std::string previous;  // the label above: a scale finer than the tick puts rows on one price
    for (long long y = 0, i = 0; y < H; y += e, ++i) {
        int length = 5 * s;
        if (i % B == 0) {
            // Rows within one step of either end get no label, so no text is cut at the strip's
            // edges.
            if (y > e && y < H - e) {
                const double price = PriceAtRow(chart.DRAW_HIGH, static_cast<int>(y), c.pixelsPerPrice, tick);
                std::string text = orva::platform::WideToUtf8(chart.FormatPrice(price));
                if (text.size() > 8) text.resize(8);
                if (text != previous) {
                    // The sign colours replace only a black ruler text; any other chosen colour is
                    // kept. A price of exactly 0 takes the negative colour.
                    if (rulerText == 0)
                        dc.SetTextColor(price > 0 ? c.positiveColour & 0xFFFFFF : c.negativeColour & 0xFFFFFF);
                    Rect r = box;
                    dc.DrawText(r, text, text_format::kLeft | text_format::kVCenter | text_format::kSingleLine);
                    if (labels != nullptr) labels->push_back(AxisLabel{T + static_cast<int>(y), text});
                    previous = std::move(text);
                }
            }
            length = 10 * s;
            // Has to happen for skipped labels too, or the later ones would stand beside the wrong
            // rows.
            box.top += E;
            box.bottom += E;
        }
        const int yy = T + static_cast<int>(y);
        if (ticksOnLeft) {
            ticks.push_back(Segment{{L, yy}, {L + length, yy}});
        } else {
            ticks.push_back(Segment{{L + axisWidth, yy}, {L + axisWidth - length, yy}});
        }
    }
    dc.DrawSegments(ticks);

    const int count = chart.GetBarCount();
    // Held within the existing bars, and 0 for a chart without bars, whose markers are skipped
    // below.
    const int current = std::clamp(chart.GetCurrentBar(), 0, std::max(count - 1, 0));
    if (chart.settings.SHOW_LAST_LINE != 0 && count > 0) {
        SurfaceStateGuard marker(dc);
        // Uses the pitch and origin of the bars, so the marker lines up with the close in the
        // price area.
        ChartMapping mapping = ChartMapping::ForChart(c.chart, c.bars.Pitch(), c.priceAreaRect, c.bars.originX);
        const int y = mapping.ChartToScreen(current, chart.GetClose(current), 50).y;
        DrawMarker(dc, rect, y, orva::platform::WideToUtf8(chart.FormatClose(current)),
                   chart.settings.COLOR_LAST_LINE, rulerText, background & 0xFFFFFF);
    }
    if (!c.spotPrices.empty() && count > 0) {
        // Each physical position's cash price, marked like the last price in the spot line's colour.
        SurfaceStateGuard marker(dc);
        ChartMapping mapping = ChartMapping::ForChart(c.chart, c.bars.Pitch(), c.priceAreaRect, c.bars.originX);
        for (const double spot : c.spotPrices) {
            const int y = mapping.ChartToScreen(current, static_cast<float>(spot), 50).y;
            DrawMarker(dc, rect, y, orva::platform::WideToUtf8(chart.FormatPrice(spot)),
                       chart.settings.PEN_SPOT_LINE.color, rulerText, background & 0xFFFFFF);
        }
    }
    // Drawn after the last price and spot markers, so the cursor's price covers them where they
    // meet.
    if (c.cursorMode != 0 && !c.printing && c.cursor.y > 0 && c.cursor.y < rect.bottom) {
        SurfaceStateGuard marker(dc);
        dc.SelectFont(BoldRulerFont(chart));
        DrawMarker(dc, rect, c.cursor.y, orva::platform::WideToUtf8(chart.FormatPrice(c.cursorPrice)),
                   chart.settings.PEN_CURSOR_LINE.color, rulerText, background & 0xFFFFFF);
    }

    const int h = PixelTrunc(c.dateAxisHeight);
    const int right = rect.right;
    buttons.scaleUp = Rect{right - axisWidth, rect.top, right, rect.top + h};
    buttons.scaleDown = Rect{right - axisWidth, rect.bottom - h, right, rect.bottom};
    if (!c.printing) {
        const Color face = chart.settings.COLOR_RULER_BUTTON & 0xFFFFFF;
        const Color symbol = chart.settings.COLOR_RULER_BTN_SYM & 0xFFFFFF;
        DrawAxisButton(dc, 0, buttons.scaleUp, face, symbol, buttons.barSpacingUp);
        DrawAxisButton(dc, 1, buttons.scaleDown, face, symbol, buttons.barSpacingUp);
    }
}

// Gives one cash price for each hedge record of this chart's contract, derived from the close of
// the current bar. The result is empty when hedging is off, on long-term charts, when the setting
// is off or when there are no bars.
std::vector<double> PhysicalSpotPrices(const orva::document::COrvaDoc& document, const orva::chart::OrvaChart& chart) {
    std::vector<double> spots;
    const int count = chart.GetBarCount();
    if (!document.IsHedgingEnabled() || chart.IsLongTermChart() || chart.settings.SHOW_SPOT_PRICE == 0 || count <= 0)
        return spots;
    const int current = std::clamp(chart.GetCurrentBar(), 0, count - 1);
    const double close = chart.GetClose(current);
    for (const auto& [key, record] : document.GetAccount().HedgeRecords()) {
        if (record == nullptr || !(key == chart.GetContractKey())) continue;
        // No basis and a multiplier of 1 would just repeat the close, so such a record adds no
        // marker.
        if (record->basis.Cents() == 0 && record->multiplier == 1.0) continue;
        // A close of 100 with a multiplier of 1.5 and a basis of -2 gives 148.
        spots.push_back(close * record->multiplier + record->basis.ToFraction());
    }
    return spots;
}

// Direction 0 points up, any other value down. The triangle is centred in rect but sized by
// symbolBox, so buttons of different shapes can carry equal symbols; each side is at least 3
// pixels.
void DrawAxisButton(DrawSurface& dc, int direction, const Rect& rect, Color face, Color symbol,
                    const Rect& symbolBox) {
    if (rect.IsEmpty()) return;
    SurfaceStateGuard guard(dc);
    dc.FillRect(rect, face);
    const int w = std::max(symbolBox.Width() / 3, 3);
    const int h = std::max(symbolBox.Height() / 2, 3);
    const int cx = rect.left + rect.Width() / 2;
    const int cy = rect.top + rect.Height() / 2;
    std::vector<Point> triangle;
    if (direction == 0) {
        triangle = {{cx - w / 2, cy + h / 2}, {cx + w / 2, cy + h / 2}, {cx, cy - h / 2}};
    } else {
        triangle = {{cx - w / 2, cy - h / 2}, {cx + w / 2, cy - h / 2}, {cx, cy + h / 2}};
    }
    dc.SelectPen(Pen::Solid(symbol));
    dc.SelectBrush(Brush::Solid(symbol));
    dc.Polygon(triangle);
    DrawRaisedEdge(dc, rect, FrameColours{});
}

// Draws a two-pixel bevel just inside the rectangle: light along the top and left, dark along the
// bottom and right. Its right and bottom are exclusive, hence the - 1.
void DrawRaisedEdge(DrawSurface& dc, const Rect& r, const FrameColours& colours) {
    if (r.IsEmpty()) return;
    SurfaceStateGuard guard(dc);
    const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
    auto edge = [&](Color colour, std::initializer_list<Segment> segments) {
        dc.SelectPen(Pen::Solid(colour));
        dc.DrawSegments(std::vector<Segment>(segments));
    };
    edge(colours.light, {{{l, t}, {rr, t}}, {{l, t}, {l, b}}});
    edge(colours.darkShadow, {{{l, b}, {rr + 1, b}}, {{rr, t}, {rr, b + 1}}});
    // The inner ring needs more than two pixels each way, or its lines would fall on the outer
    // one.
    if (r.Height() > 2 && r.Width() > 2) {
        edge(colours.highlight, {{{l + 1, t + 1}, {rr - 1, t + 1}}, {{l + 1, t + 1}, {l + 1, b - 1}}});
        edge(colours.shadow, {{{l + 1, b - 1}, {rr, b - 1}}, {{rr - 1, t + 1}, {rr - 1, b}}});
    }
}

void DrawNavigationBar(DrawSurface& dc, const Rect& rect, const std::string& title, bool previousAndNext,
                       const orva::platform::LogFont& titleFont, const FrameColours& colours) {
    if (rect.IsEmpty()) return;
    SurfaceStateGuard guard(dc);
    dc.SetClipRect(rect);
    dc.FillRect(rect, colours.face);
    DrawRaisedEdge(dc, rect, colours);
    dc.SelectFont(titleFont);
    dc.SetTextColor(colours.text);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    // The title and both captions share this inset line and are not measured against each other,
    // so in a narrow bar they can overlap.
    const Rect inner{rect.left + 4, rect.top, rect.right - 4, rect.bottom};
    const unsigned line = text_format::kVCenter | text_format::kSingleLine;
    if (!title.empty()) {
        Rect box = inner;
        dc.DrawText(box, title, text_format::kCenter | line);
    }
    if (previousAndNext) {
        Rect left = inner;
        dc.DrawText(left, "  Previous", text_format::kLeft | line);
        Rect right = inner;
        dc.DrawText(right, "Next   ", text_format::kRight | line);
    }
}

}  // namespace orva::chartview
