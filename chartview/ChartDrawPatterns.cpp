// The candlestick pattern marks (labels and boxes over the bars that make a
// pattern, with the scan's two trend averages) and the Ichimoku Kinko Hyo
// lines with the shaded cloud.
#include <algorithm>
#include <array>
#include <cmath>

#include "chart/OrvaChart.h"
#include "indicators/IndicatorIds.h"
#include "chartview/ChartDrawOverlays.h"
#include "chartview/ChartDrawSupport.h"

namespace orva::chartview {

using orva::platform::BackgroundMode;
using orva::platform::Segment;
using namespace overlay;

// ---- Candlestick patterns ------------------------------------------------------------------------------

namespace {

/// A pattern by the magnitude of its code: its two sides' abbreviations and
/// names (bearish for positive codes, bullish for negative ones) and its bars.
struct CandlePattern {
    // Always positive; the sign of the scan's code is dropped before the lookup and serves only to
    // pick the bearish or bullish texts.
    int magnitude;
    const char* bearishAbbreviation;
    const char* bearishName;
    const char* bullishAbbreviation;
    const char* bullishName;
    // Length of the pattern counted back from the bar that carries the code: with 3 and a code at
    // bar 10, the box covers bars 8, 9 and 10.
    int bars;
};

// Magnitudes need not be contiguous, since FindPattern compares them instead of indexing. A code
// such as 2 or 12 has no row here and so gets no mark.
constexpr std::array<CandlePattern, 10> kCandlePatterns{{
    {1, "HM", "Hanging Man", "H", "Hammer", 1},
    {3, "SS", "Shooting Star", "IH", "Inverted Hammer", 2},
    {4, "ES", "Evening Star", "MS", "Morning Star", 3},
    {5, "EDS", "Evening Doji Star", "MDS", "Morning Doji Star", 3},
    {6, "DC", "Dark Cloud", "PL", "Piercing Line", 2},
    {7, "EG", "Engulfing", "EG", "Engulfing", 2},
    {8, "3OD", "3 Outside Down", "3OU", "3 Outside Up", 3},
    {9, "HR", "Harami", "HR", "Harami", 2},
    {10, "3ID", "3 Inside Down", "3IU", "3 Inside Up", 3},
    {11, "3BC", "3 Black Crows", "3WS", "3 White Soldiers", 3},
}};

// Codes 7 and -7 give the same row. The pointer refers to the constant table, so it stays valid
// and must not be freed; null means the code is unknown. Negating is free of overflow because
// PatternCode keeps every code below a million in magnitude.
const CandlePattern* FindPattern(int code) {
    const int magnitude = code < 0 ? -code : code;
    for (const CandlePattern& p : kCandlePatterns)
        if (p.magnitude == magnitude) return &p;
    return nullptr;
}

/// A pattern code from the scan's value, held within the int range.
int PatternCode(float value) {
    // The test is written as a negation so that NaN, which fails every comparison, also gives 0,
    // meaning no pattern. Converting NaN or a float beyond the int range would be undefined.
    // Values that pass are cut towards zero: -7.9 becomes -7.
    if (!(std::abs(value) < 1e6f)) return 0;
    return static_cast<int>(value);
}

}  // namespace

void ChartDraw::DrawCandlePatterns(DrawSurface& dc) {
    // One walk over the visible bars does two jobs: it collects the points of both averages and
    // draws each pattern's text and box at once. The averages are stroked after the walk, so they
    // lie over the marks.
    if (!pricePainter_ || chart == nullptr) return;
    OrvaChart& c = *chart;
    const auto& s = c.settings;
    // The averages depend on this test too: with both text and highlight off, PAT_SHOW_MA alone
    // draws nothing.
    if (s.SHOW_PAT == 0 || (s.PAT_USE_HIGLIGHT == 0 && s.PAT_SHOW_TEXT == 0)) return;
    c.GetIndicatorValue(orva::indicators::line::kCandlePatterns, 0);  // runs the pattern scan before any mark is read
    const PaneMap map = PaneMap::Of(*this);
    const WalkBars w = WalkBars::Of(c);
    RunPass(dc, "candlestick patterns", [&] {
        dc.SetBackgroundMode(BackgroundMode::Transparent);
        dc.SelectFont(s.FONT_PAT);
        dc.SetTextColor(s.COLOR_PAT_FONT & 0xFFFFFF);
        const double spacing = barSpacing;
        const double narrow = std::min(spacing, 12.0);
        // Distance between bar and text, growing with the bar spacing up to 12 pixels and fixed
        // from there on. A spacing of 5 gives 14, and 12 or more gives 33.
        const int gap = static_cast<int>(2.0 * (2.0 * narrow / std::sqrt(2.0)));
        const orva::platform::Pen boxPen = LinePen(s.PEN_PAT_HIGHLIGHT, WidthRule::Unscaled);
        std::vector<Point> averages[2];
        // Starting two bars early gives the average lines points before the first bar of the walk,
        // so they run into it instead of beginning there.
        for (long long i = w.first - 2; i <= w.current; ++i) {
            // Tests the previous bar, so the first bar at or past the right edge is still handled
            // and the average lines reach the edge.
            if (map.X(i - 1) >= map.pane.right) break;
            // The early start can make the index negative near the beginning of the data; such
            // bars must be dropped before the index is narrowed and used to read values.
            if (i < 0 || !w.InData(i)) continue;
            const int bar = static_cast<int>(i);
            const int x = map.X(i);
            // Both lists grow together, so testing the first for emptiness after the loop covers
            // the second. This comes before the pattern lookup because bars without a pattern
            // still need their average points.
            if (s.PAT_SHOW_MA != 0) {
                averages[0].push_back({x, map.Y(c.GetIndicatorValue(orva::indicators::line::kCandlePatternAverage1, bar))});
                averages[1].push_back({x, map.Y(c.GetIndicatorValue(orva::indicators::line::kCandlePatternAverage2, bar))});
            }
            const int code = PatternCode(c.GetIndicatorValue(orva::indicators::line::kCandlePatterns, bar));
            const CandlePattern* pattern = code != 0 ? FindPattern(code) : nullptr;
            if (pattern == nullptr) continue;
            const bool bearish = code > 0;
            const bool abbreviated = s.PAT_USE_ABBR != 0;
            const char* text = bearish ? (abbreviated ? pattern->bearishAbbreviation : pattern->bearishName)
                                       : (abbreviated ? pattern->bullishAbbreviation : pattern->bullishName);
            if (s.PAT_SHOW_TEXT != 0) {
                const orva::platform::Size extent = dc.TextExtent(text);
                // Bearish marks above the bar, bullish below; the reverse filter swaps them.
                const bool above = bearish != (s.PAT_FILTER_REVERSE != 0);
                // The text height is subtracted above the bar only, because y is the top of the
                // text. With a gap of 33, the text ends 53 pixels over the high or starts 53
                // pixels under the low.
                const int y = above ? map.Y(c.GetHigh(bar)) - (gap + 20) - extent.cy : map.Y(c.GetLow(bar)) + gap + 20;
                dc.TextOut(x - extent.cx / 2, y, text);
            }
            if (s.PAT_USE_HIGLIGHT != 0) {
                const int n = pattern->bars;
                // Near the start of the data a pattern may have fewer bars than its length: three
                // bars ending at bar 1 read only bars 0 and 1 for the high and low.
                const int from = std::max(bar - n + 1, 0);
                float high = c.GetHigh(from);
                float low = c.GetLow(from);
                for (int j = from + 1; j <= bar; ++j) {
                    high = std::max(high, c.GetHigh(j));
                    low = std::min(low, c.GetLow(j));
                }
                const int top = map.Y(high);
                const int bottom = map.Y(low);
                const int right = static_cast<int>(x + spacing / 2.0);
                // The box runs from half a spacing right of the last bar back over n spacings.
                // With x 100, spacing 10 and n 3 it spans 75 to 105, enclosing bars centred at 80,
                // 90 and 100.
                const int left = static_cast<int>(right - n * spacing);
                dc.SelectPen(boxPen);
                dc.MoveTo(left, top);
                dc.LineTo(right, top);
                dc.LineTo(right, bottom);
                dc.LineTo(left, bottom);
                dc.LineTo(left, top);
            }
        }
        if (!averages[0].empty()) {
            dc.SelectPen(LinePen(s.PAT_PEN_MA, WidthRule::Unscaled));
            dc.Polyline(averages[0]);
            dc.SelectPen(LinePen(s.PAT_PEN_MA2, WidthRule::Unscaled));
            dc.Polyline(averages[1]);
        }
    });
}

// ---- Ichimoku Kinko Hyo ------------------------------------------------------------------------------------

void ChartDraw::DrawIchimoku(DrawSurface& dc) {
    // The walk only gathers points and cloud segments; all drawing follows it, which lets the
    // cloud go down before any line.
    if (!pricePainter_ || chart == nullptr || chart->settings.SHOW_IKH == 0) return;
    OrvaChart& c = *chart;
    const auto& s = c.settings;
    const PaneMap map = PaneMap::Of(*this);
    const WalkBars w = WalkBars::Of(c);
    RunPass(dc, "Ichimoku Kinko Hyo", [&] {
        const long long d1 = BoundOffset(s.IKH_OFFSET_1, w.count);
        const long long d2 = BoundOffset(s.IKH_OFFSET_2, w.count);
        const long long m = std::min(d1, d2);
        const int pitch = map.bars.Pitch();
        // Switch indices: 0 Tenkan, 1 Kijun, 2 Chikou, 3 span A, 4 span B, 5 the cloud where span
        // A is higher, 6 the cloud elsewhere.
        auto show = [&](int k) { return s.IKH_SHOW_EACH[static_cast<std::size_t>(k)] != 0; };
        // Tenkan, Kijun, span A, span B, Chikou.
        std::vector<Point> tenkan, kijun, spanA, spanB, chikou;
        std::vector<Segment> cloudUp, cloudDown;
        auto shifted = [&](int x, long long d) {
            // Moves a point sideways by d bars: x 400, d 26 and pitch 8 give 608. The sum is
            // formed in 64 bits and clamped, so a far offset cannot overflow the int coordinate.
            return static_cast<int>(std::clamp(static_cast<long long>(x) + d * pitch, -1000000000LL, 1000000000LL));
        };
        for (long long i = w.first - 1 + m; i <= w.last; ++i) {
            // Bar 0 is left out along with the negative indices an early start can produce.
            if (i <= 0) continue;
            const int bar = static_cast<int>(i);
            const int x = map.X(i);
            if (show(0)) {
                const float t = c.GetIndicatorValue(orva::indicators::line::kIchimokuTenkan, bar);
                // A value that is not positive adds no point, so the line joins its neighbours
                // straight across the gap.
                if (t > 0.0f) tenkan.push_back({x, map.Y(t)});
            }
            if (show(1)) {
                const float k = c.GetIndicatorValue(orva::indicators::line::kIchimokuKijun, bar);
                if (k > 0.0f) kijun.push_back({x, map.Y(k)});
            }
            // Both spans are read whatever their switches say, because the cloud needs the pair
            // even when neither line is shown.
            const float b = c.GetIndicatorValue(orva::indicators::line::kIchimokuSpanB, bar);
            const float a = c.GetIndicatorValue(orva::indicators::line::kIchimokuSpanA, bar);
            const int xs = shifted(x, d2);
            if (show(4) && b > 0.0f) spanB.push_back({xs, map.Y(b)});
            // Span A is added only where span B also has a value, while span B needs just its own.
            if (show(3) && a > 0.0f && b > 0.0f) spanA.push_back({xs, map.Y(a)});
            if (a > 0.0f && b > 0.0f) {
                const int ya = map.Y(a);
                const int yb = map.Y(b);
                // Screen y grows downwards, so yb > ya means span A has the higher price. The
                // comparison is made in pixels: spans that land on the same pixel row count as the
                // second kind.
                if (yb > ya && show(5)) {
                    // The shading is one vertical stroke per bar between the spans, not a filled
                    // polygon, so its density follows the bar pitch and the pen's width.
                    cloudUp.push_back({{xs, ya}, {xs, yb}});
                } else if (!(yb > ya) && show(6)) {
                    cloudDown.push_back({{xs, ya}, {xs, yb}});
                }
            }
            if (show(2)) {
                const float ch = c.GetIndicatorValue(orva::indicators::line::kIchimokuChikou, bar);
                // The Chikou line moves by the first offset, the two spans and the cloud by the
                // second.
                if (ch > 0.0f) chikou.push_back({shifted(x, d1), map.Y(ch)});
            }
        }
        auto pen = [&](const LogPen& record) { return LinePen(record, WidthRule::Unscaled); };
        // The cloud first, the lines over it.
        dc.SelectPen(pen(s.IKH_LP_UP));
        dc.DrawSegments(cloudUp);
        dc.SelectPen(pen(s.IKH_LP_DOWN));
        dc.DrawSegments(cloudDown);
        // The order here is the drawing order, so Chikou ends up on top. Its pen is record 3, and
        // spans A and B take records 4 and 5.
        const std::pair<const std::vector<Point>*, const LogPen*> lines[] = {
            {&tenkan, &s.IKH_LP_1}, {&kijun, &s.IKH_LP_2}, {&spanA, &s.IKH_LP_4}, {&spanB, &s.IKH_LP_5},
            {&chikou, &s.IKH_LP_3}};
        for (const auto& [points, record] : lines) {
            // A single point makes no line.
            if (points->size() < 2) continue;
            dc.SelectPen(pen(*record));
            dc.Polyline(*points);
        }
    });
}

}  // namespace orva::chartview
