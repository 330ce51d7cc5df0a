// The stop lines of the price pane drawn as marks (Parabolic SAR, ATR Stop
// and the Herd Tide's stop), the Herd Tide's state marks and bands, and the
// Crest Lines with their predicted segments.
#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/OrvaChart.h"
#include "indicators/IndicatorIds.h"
#include "chartview/ChartDrawOverlays.h"
#include "chartview/ChartDrawSupport.h"
#include "chartview/ChartViewRenderer.h"
#include "platform/Log.h"
#include "platform/NumberText.h"

namespace orva::chartview {

using orva::platform::Brush;
using orva::platform::FixedText;
using orva::platform::IntegerText;
using orva::platform::Pen;
using orva::platform::Segment;
using orva::platform::SurfaceStateGuard;

namespace overlay {

// Writes one log line with the pass and the reason, then returns normally, so a pass that failed
// need not end the painting.
void ReportFailedPass(const char* name, const char* what) {
    orva::platform::LogLine() << "The chart's " << name << " stopped drawing: " << what;
}

// A negative bar count is taken as 0 before the bounds are formed. The results are not to be read
// as valid indexes: the stop marks and the Herd Tide's marks still test them against the bar count
// before they fetch a value.
WalkBars WalkBars::Of(const OrvaChart& chart) {
    WalkBars w;
    w.count = std::max(chart.GetBarCount(), 0);
    w.first = BoundBar(chart.DRAW_START, w.count);
    w.last = BoundBar(chart.drawEnd, w.count);
    w.current = BoundBar(chart.GetCurrentBar(), w.count);
    return w;
}

// The box grows with the distance between bars. At a pitch of 1 or less it shrinks to the point
// itself. From 9 on it is computed: a pitch of 10 gives h = 4 and a box from x - 3 to x + 4, a
// pitch of 20 gives h = 8 and x - 7 to x + 8.
Rect MarkBox(int x, int y, int pitch) {
    if (pitch <= 1) return Rect{x, y, x, y};
    if (pitch == 2) return Rect{x, y, x + 1, y + 1};
    if (pitch <= 5) return Rect{x - 1, y - 1, x + 1, y + 1};
    if (pitch <= 7) return Rect{x - 2, y - 2, x + 2, y + 2};
    if (pitch == 8) return Rect{x - 3, y - 3, x + 3, y + 3};
    const int h = static_cast<int>(pitch * 0.425);
    return Rect{x - h + 1, y - h + 1, x + h, y + h};
}

namespace {

/// The lowest single-precision value: a stop series holds it at bars without a stop.
constexpr float kNoStop = -std::numeric_limits<float>::max();
// The comparison is strict, so the marker value itself fails while every other finite number,
// negative ones included, counts as a stop.
bool HasStop(float v) { return v > kNoStop; }
// For legend texts only: a bar without a stop then reads as 0 instead of a huge negative number.
// The drawn positions use the value as it is.
float ShownAsAtLeastZero(float v) { return v < 0.0f ? 0.0f : v; }

/// Whether bar i is among the Herd Tide's marked bars: every bar with the full
/// history, else the last n bars up to the current one.
bool InHerdTideHistory(const OrvaChart& chart, long long i, long long n) {
    if (chart.settings.SHOW_SWTC_HIST != 0) return true;
    // With the current bar at 100 and n = 5 this admits bars 96 to 100. The subtraction is done in
    // 64 bits, so a large n cannot overflow it.
    return i > static_cast<long long>(chart.GetCurrentBar()) - n;
}

/// A cross through (x, y) 0.025 inch each way on the screen, and the
/// diagonals of the mark box.
void DrawCross(DrawSurface& dc, Point p, const Rect& box) {
    // The arm is cut to whole pixels: at 96 dots per inch 0.025 x 96 = 2.4 becomes 2. At a pitch
    // of 1 the box diagonals have no length and this part alone gives the cross its size.
    const int dx = static_cast<int>(0.025 * ScreenDpiX());
    const int dy = static_cast<int>(0.025 * ScreenDpiY());
    const Segment strokes[] = {{{p.x - dx, p.y - dy}, {p.x + dx, p.y + dy}},
                               {{p.x - dx, p.y + dy}, {p.x + dx, p.y - dy}},
                               {{box.left, box.top}, {box.right, box.bottom}},
                               {{box.left, box.bottom}, {box.right, box.top}}};
    for (const Segment& s : strokes) dc.Line(s.from, s.to);
}

/// One mark of a dotted, crossed or squared line (not the lines style).
void DrawMark(DrawSurface& dc, int style, Point p, const Rect& box) {
    // Any style not known here becomes a dot. The Herd Tide's marks rely on this, as they pass on
    // every style except lines and price bars.
    switch (style) {
        case kMarkCrosses: DrawCross(dc, p, box); break;
        case kMarkSquares: dc.Rectangle(box); break;
        case kMarkDots:
        default: dc.Ellipse(box); break;
    }
}

}  // namespace

const StopSource& ParabolicSarSource() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The members are, in order, the pass name, the value at a bar, whether the bar is
    // marked, and the legend's title and item.
    static const StopSource source{
        "Parabolic SAR", [](OrvaChart& c, int bar) { return c.GetIndicatorValue(orva::indicators::line::kParabolicSar, bar); },
        [](const OrvaChart&, int) { return true; }, [](const OrvaChart&) { return std::string("Parabolic SAR: "); },
        [](const OrvaChart& c, float v) {
            // Settings of 2, 2 and 20 with a stop at 101.5 read "[2, 2, 20 : 101.50]".
            return "[" + IntegerText(c.settings.PSAR_INIT) + ", " + IntegerText(c.settings.PSAR_ADD) + ", " +
                   IntegerText(c.settings.PSAR_LIMIT) + " : " + FixedText(ShownAsAtLeastZero(v), 2) + "]";
        }};
    return source;
}

const StopSource& AtrStopSource() {
    static const StopSource source{
        "ATR Stop", [](OrvaChart& c, int bar) { return c.GetIndicatorValue(orva::indicators::line::kAtrStop, bar); },
        [](const OrvaChart&, int) { return true; }, [](const OrvaChart&) { return std::string("ATR Stop: "); },
        [](const OrvaChart& c, float v) {
            // Period and factor come before the stop, which has four decimals here: "[14 3.0:
            // 101.5000]".
            return "[" + IntegerText(c.settings.ATRO_PERIOD) + " " + FixedText(c.settings.ATRO_FACTOR, 1) + ": " +
                   FixedText(ShownAsAtLeastZero(v), 4) + "]";
        }};
    return source;
}

const StopSource& HerdTideStopSource() {
    // Title and item are null, so DrawStopMarks writes no legend for this source; DrawHerdTide
    // adds the stop to its own legend. Marks are limited to the last SWTC_NUM_BARS bars unless the
    // full history is on.
    static const StopSource source{
        "Herd Tide stop", [](OrvaChart& c, int bar) { return c.GetHerdTideValue(0, bar); },
        [](const OrvaChart& c, int bar) { return InHerdTideHistory(c, bar, c.settings.SWTC_NUM_BARS); }, nullptr,
        nullptr};
    return source;
}

// Shared by the three stop lines. It walks the visible bars, asks the source for each value and
// draws a mark or a stroke from the bar before. The source decides which bars are marked, but
// unmarked bars still update the previous point.
void DrawStopMarks(ChartDraw& painter, DrawSurface& dc, const LogPen& record, int style, const StopSource& source) {
    if (!painter.IsPricePainter() || painter.chart == nullptr) return;
    OrvaChart& chart = *painter.chart;
    const PaneMap map = PaneMap::Of(painter);
    const WalkBars w = WalkBars::Of(chart);
    // Keeps the low 24 bits, the colour itself, and drops whatever the record holds above them.
    const Color color = record.color & 0xFFFFFF;
    RunPass(dc, source.name, [&] {
        // A cosmetic pen as wide as the print scale; the record's width is not used.
        Pen pen = Pen::Cosmetic(static_cast<int>(record.style), color);
        pen.width = PrintScale();
        dc.SelectPen(pen);
        dc.SelectBrush(Brush::Solid(color));
        const int pitch = map.bars.Pitch();
        Point previous;
        float previousValue = 0.0f;
        bool first = true;
        // Cut to the last existing bar, so no value is asked for beyond the data; with no bars the
        // end is -1 at most and the loop does not run.
        const long long end = std::min(w.last, static_cast<long long>(w.count) - 1);
        // Starting two bars before the first visible one lets a line enter from beyond the left
        // edge instead of beginning inside the pane.
        for (long long i = std::max(w.first - 2, 0LL); i <= end; ++i) {
            const float v = source.value(chart, static_cast<int>(i));
            const int x = map.X(i);
            if (!HasStop(v)) {
                // No stop here: the slot moves on at the last stop's height.
                previous.x = x;
                // The marker value is negative, which the next stop takes as a fresh start. With
                // no stop at bar 11 and one at bar 12 at y = 80, the stroke runs level from bar
                // 11's x to bar 12's x at 80 and does not slope from the old stop.
                previousValue = v;
                first = false;
                continue;
            }
            const Point p{x, map.Y(v)};
            // Bar 0 gets no mark of its own but still serves as the starting point for bar 1.
            if (i > 0 && source.marked(chart, static_cast<int>(i))) {
                // Every style other than these three is drawn as connected strokes.
                if (style == kMarkDots || style == kMarkCrosses || style == kMarkSquares) {
                    DrawMark(dc, style, p, MarkBox(p.x, p.y, pitch));
                } else if (!first) {
                    // A line starts or resumes with a short level stroke.
                    const Point from = previousValue < 0.0f ? Point{previous.x, p.y} : previous;
                    dc.Line(from, p);
                }
            }
            previous = p;
            previousValue = v;
            first = false;
        }
    });
    // The title is tested first because the source may have neither title nor item, and both are
    // called below.
    if (source.title == nullptr || chart.settings.F9_TOGGLE == 0) return;
    const int current = chart.GetCurrentBar();
    const float value = current >= 0 ? source.value(chart, current) : 0.0f;
    WriteLegend(painter, dc, chart, source.title(chart), color, {LegendItem{source.item(chart, value), color}});
}

}  // namespace overlay

using namespace overlay;

void ChartDraw::DrawParabolicSar(DrawSurface& dc) {
    // The null test must come before the setting is read, as the conditions are evaluated from
    // left to right.
    if (!pricePainter_ || chart == nullptr || chart->settings.SHOW_PSAR == 0) return;
    DrawStopMarks(*this, dc, chart->settings.PEN_PSAR, chart->settings.PSAR_TYPE, ParabolicSarSource());
}

void ChartDraw::DrawAtrStop(DrawSurface& dc) {
    if (!pricePainter_ || chart == nullptr || chart->settings.SHOW_ATRO == 0) return;
    DrawStopMarks(*this, dc, chart->settings.PEN_ATRO, chart->settings.ATRO_TYPE, AtrStopSource());
}

// Draws in a fixed order: state marks, then bands in the same pass, then the stop line through
// DrawStopMarks, then the legend. The stop line comes after the other two and so lies on top of
// them.
void ChartDraw::DrawHerdTide(DrawSurface& dc) {
    if (!pricePainter_ || chart == nullptr || chart->settings.SHOW_SWTC == 0) return;
    OrvaChart& c = *chart;
    const auto& s = c.settings;
    const PaneMap map = PaneMap::Of(*this);
    const WalkBars w = WalkBars::Of(c);
    // Pens of the states: bearish, bullish, neutral.
    const LogPen records[3] = {s.PEN_SWTC_RL, s.PEN_SWTC_GL, s.PEN_SWTC_YL};
    // Folds every state other than 0 and 1 into 2, so the result can index the pens and the
    // legend's words without a range check.
    auto stateOf = [&](long long bar) {
        const int state = c.GetHerdTideState(static_cast<int>(bar));
        return state == 0 || state == 1 ? state : 2;
    };
    // The marks' walk ends at the current bar, or once the bar before reaches the pane's right edge.
    auto walk = [&](auto&& visit) {
        // Testing the bar before lets one bar past the right edge be visited, so a line runs out
        // of the pane instead of stopping short. Negative bars are passed over, not treated as the
        // end.
        for (long long i = w.first - 2; i <= w.current; ++i) {
            if (map.X(i - 1) >= map.pane.right) break;
            if (i >= 0) visit(i);
        }
    };
    RunPass(dc, "Herd Tide", [&] {
        dc.SetBackgroundColor(s.COLOR_CHART_BKG & 0xFFFFFF);
        const int style = s.SWTC_STYLE;
        if (style != kMarkPriceBars) {
            // A stroke joins two bars, so lines need one stroke fewer. With SWTC_NUM_BARS = 5 and
            // the current bar at 100, strokes end at bars 97 to 100 and connect the five bars from
            // 96 on.
            const long long n = static_cast<long long>(s.SWTC_NUM_BARS) - (style == kMarkLines ? 1 : 0);
            const bool onClose = s.TICK_STYLE == 2 || s.TICK_STYLE == 7;
            Point previous;
            bool first = true;
            walk([&](long long i) {
                if (!w.InData(i)) return;
                const float price = onClose ? c.GetClose(static_cast<int>(i)) : c.GetHigh(static_cast<int>(i));
                // Ten pixels are taken off y, which lifts the mark above the price.
                const Point p{map.X(i), map.Y(price) - 10};
                if (InHerdTideHistory(c, i, n)) {
                    // The pen is chosen for each bar, so a stroke has the colour of the state at
                    // its right end.
                    const LogPen& r = records[stateOf(i)];
                    dc.SelectPen(LinePen(r, WidthRule::ScaledNoFloor));
                    dc.SelectBrush(Brush::Solid(r.color & 0xFFFFFF));
                    if (style == kMarkLines) {
                        if (!first) dc.Line(previous, p);
                    } else {
                        DrawMark(dc, style, p, MarkBox(p.x, p.y, map.bars.Pitch()));
                    }
                }
                // Also updated at bars outside the history, so the first stroke inside it has a
                // bar to start from.
                previous = p;
                first = false;
            });
        }
        if (s.SWTC_FORMULA > 2 && s.SWTC_SHOW_BANDS != 0) {
            dc.SelectPen(LinePen(s.PEN_SWTC_BANDS, WidthRule::Unscaled));
            // Both band edges use one pen, so their segments are gathered over the whole walk and
            // handed over in a single call. The two edges alternate in the list.
            std::vector<Segment> bands;
            Point previous[2];
            bool first = true;
            walk([&](long long i) {
                const Point p[2] = {map.At(i, c.GetHerdTideValue(1, static_cast<int>(i))),
                                    map.At(i, c.GetHerdTideValue(2, static_cast<int>(i)))};
                if (!first) {
                    bands.push_back({previous[0], p[0]});
                    bands.push_back({previous[1], p[1]});
                }
                previous[0] = p[0];
                previous[1] = p[1];
                first = false;
            });
            dc.DrawSegments(bands);
        }
    });
    // Both 0 and 1 show the stop; any other value removes the line and its legend item together.
    const bool stop = s.SHOW_SWTC_BLUE == 0 || s.SHOW_SWTC_BLUE == 1;
    if (stop) {
        // The price-bar style has no mark form of its own, so the stop is dotted in that case.
        const int style = s.SWTC_STYLE == kMarkPriceBars ? kMarkDots : s.SWTC_STYLE;
        DrawStopMarks(*this, dc, s.PEN_SWTC_BL, style, HerdTideStopSource());
    }
    if (s.F9_TOGGLE == 0) return;
    static const char* const kStateText[3] = {"Bearish ", "Bullish ", "Neutral "};
    const int current = c.GetCurrentBar();
    const int state = stateOf(current);
    std::vector<LegendItem> items{{kStateText[state], records[state].color & 0xFFFFFF}};
    if (stop) {
        const float v = current >= 0 ? c.GetHerdTideValue(0, current) : 0.0f;
        items.push_back({"Stop: " + FixedText(ShownAsAtLeastZero(v), 2), s.PEN_SWTC_BL.color & 0xFFFFFF});
    }
    // The legend shows the complement to 100: a period of 30 reads "Herd Tide 70: ". The 64-bit
    // constant keeps the subtraction from overflowing for any int setting.
    const long long sensitivity = 100LL - s.SWTC_PERIOD;
    WriteLegend(*this, dc, c, "Herd Tide " + IntegerText(sensitivity) + ": ", s.PEN_SWTC_RL.color & 0xFFFFFF, items);
}

// Collects both lines in one walk, draws each with its own pen, then adds a predicted segment to
// each. The prediction starts from the points left over by the walk, so it has to follow it.
void ChartDraw::DrawCrestLines(DrawSurface& dc) {
    if (!pricePainter_ || chart == nullptr || chart->settings.SHOW_CRS == 0) return;
    OrvaChart& c = *chart;
    const auto& s = c.settings;
    const PaneMap map = PaneMap::Of(*this);
    const WalkBars w = WalkBars::Of(c);
    RunPass(dc, "Crest Lines", [&] {
        dc.SetBackgroundColor(s.COLOR_CHART_BKG & 0xFFFFFF);
        auto value = [&](int line, long long b) {
            return b >= 0 ? c.GetCrestLinesValue(line, static_cast<int>(b)) : 0.0f;
        };
        std::vector<Segment> lines[2];
        Point last[2];
        const long long periods[2] = {s.CRS_PERIOD, s.CRS_PERIOD2};
        // Starts one bar before the visible range only to obtain a starting point; that bar gets
        // no segment.
        for (long long b = w.first - 1; b <= w.last; ++b) {
            for (int k = 0; k < 2; ++k) {
                const Point p = map.At(b, value(k, b));
                // Two conditions guard a segment: last[k] must have been set by an earlier turn,
                // and the bar must lie beyond the line's period. With a period of 10 the first
                // segment runs from bar 10 to bar 11.
                if (b > w.first - 1 && b > periods[k]) lines[k].push_back({last[k], p});
                last[k] = p;
            }
        }
        const auto& selected = c.selectedOverlayLines.crestLines;
        dc.SelectPen(LinePen(s.PEN_CRS_1, WidthRule::ScaledAtLeastOne, selected[0]));
        dc.DrawSegments(lines[0]);
        dc.SelectPen(LinePen(s.PEN_CRS_2, WidthRule::ScaledAtLeastOne, selected[1]));
        dc.DrawSegments(lines[1]);

        // The prediction: one more segment of each line past the last drawn bar.
        const long long L = w.last;
        // The prediction reads prices at the last drawn bar and continues from last[], so that bar
        // must exist and the walk must have run at least once.
        if (L < 0 || !w.InData(L) || w.last < w.first - 1) return;
        // Decides which prices the second line is predicted from: highs when it lies above the
        // first, lows otherwise.
        const bool up = value(1, L) > value(0, L);
        const long long cur = w.current;
        // Sums the prices and the bar-to-bar changes over the last period bars up to the current
        // one. For a current bar of 100 and a period of 10 these are bars 91 to 100. The window
        // starts at bar 1 at the earliest, because each change needs the bar before.
        auto window = [&](long long period, float (OrvaChart::*price)(int) const, int& count, float& sum,
                          float& change) {
            count = 0;
            sum = 0.0f;
            change = 0.0f;
            const long long from = std::max(cur - period + 1, 1LL);
            const long long to = std::min(cur, static_cast<long long>(w.count) - 1);
            for (long long j = from; j <= to; ++j) {
                const float p = (c.*price)(static_cast<int>(j));
                ++count;
                sum += p;
                change += p - (c.*price)(static_cast<int>(j - 1));
            }
            // An empty window leaves both sums at 0; a count of 1 then avoids dividing by zero.
            if (count == 0) count = 1;
        };
        int c1 = 0, c2 = 0;
        float sc = 0, d1 = 0, sx = 0, d2 = 0;
        window(s.CRS_PERIOD, &OrvaChart::GetClose, c1, sc, d1);
        auto extreme = up ? &OrvaChart::GetHigh : &OrvaChart::GetLow;
        window(s.CRS_PERIOD2, extreme, c2, sx, d2);
        // Adds one projected price, the last drawn close plus the mean change, to the window and
        // averages again. With closes 10, 11, 12, 13, a period of 3 and the last bar current, the
        // sum is 36 and the mean change 3 / 3 = 1, so the result is (13 + 1 + 36) / 4 = 12.5.
        const float p1 = (c.GetClose(static_cast<int>(L)) + d1 / c1 + sc) / static_cast<float>(c1 + 1);
        const float p2 = ((c.*extreme)(static_cast<int>(L)) + d2 / c2 + sx) / static_cast<float>(c2 + 1);
        dc.SelectPen(LinePen(s.PEN_CRS_PREDICT, WidthRule::ScaledAtLeastOne));
        // After the walk last[] holds the points at bar L, so the predicted piece joins the line
        // without a gap and ends one bar slot further on.
        dc.Line(last[0], map.At(L + 1, p1));
        dc.Line(last[1], map.At(L + 1, p2));
    });
    if (s.F9_TOGGLE == 0) return;
    const int current = c.GetCurrentBar();
    // The legend gives the values at the current bar, which need not be the last one drawn, and
    // leaves the prediction out.
    const float v1 = current >= 0 ? c.GetCrestLinesValue(0, current) : 0.0f;
    const float v2 = current >= 0 ? c.GetCrestLinesValue(1, current) : 0.0f;
    const Color color1 = s.PEN_CRS_1.color & 0xFFFFFF;
    WriteLegend(*this, dc, c, "Crest Lines:", color1,
                {{" " + IntegerText(s.CRS_PERIOD) + ", " + IntegerText(s.CRS_PERIOD2) + " ", color1},
                 {"[" + FixedText(v1, 2) + " , " + FixedText(v2, 2) + "]", s.PEN_CRS_2.color & 0xFFFFFF}});
}

}  // namespace orva::chartview
