// Price levels over the price pane: the daily, weekly and monthly pivot
// points with their price tags, and the Zig Zag through the chart's swing
// points with its target and retracement lines.
#include <algorithm>
#include <array>
#include <cmath>

#include "chart/OrvaChart.h"
#include "marketdata/PriceText.h"
#include "chartview/ChartDrawOverlays.h"
#include "chartview/ChartDrawSupport.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"

namespace orva::chartview {

using orva::platform::BackgroundMode;
using orva::platform::Brush;
using orva::platform::FixedText;
using orva::platform::Segment;
namespace TextFormat = orva::platform::TextFormat;
using namespace overlay;

// ---- Pivot points --------------------------------------------------------------------------------

namespace {

using orva::chart::PrefsIndicatorPivot;

/// One pivot level: its pen and switch, its series of each period, its texts.
struct PivotLevel {
    LogPen PrefsIndicatorPivot::*pen;
    bool PrefsIndicatorPivot::*display;
    int daily, weekly, monthly;
    const char* name;  ///< R2, R1, PP, S1, S2
};

/// The levels from the top: R2, R1, PP, S1, S2 (the legend's order).
constexpr std::array<PivotLevel, 5> kPivotLevels{{
    {&PrefsIndicatorPivot::PEN_PIVOT1, &PrefsIndicatorPivot::DISPLAY_PIVOT1, 54, 59, 64, "R2"},
    {&PrefsIndicatorPivot::PEN_PIVOT2, &PrefsIndicatorPivot::DISPLAY_PIVOT2, 52, 57, 62, "R1"},
    {&PrefsIndicatorPivot::PEN_PIVOT3, &PrefsIndicatorPivot::DISPLAY_PIVOT3, 50, 55, 60, "PP"},
    {&PrefsIndicatorPivot::PEN_PIVOT4, &PrefsIndicatorPivot::DISPLAY_PIVOT4, 51, 56, 61, "S1"},
    {&PrefsIndicatorPivot::PEN_PIVOT5, &PrefsIndicatorPivot::DISPLAY_PIVOT5, 53, 58, 63, "S2"},
}};
/// Lines and tags are drawn from the pivot outwards: PP, S1, R1, S2, R2.
constexpr std::array<int, 5> kPivotDrawOrder{2, 3, 1, 4, 0};
constexpr int kPivotAverage = 65;

/// A price tag at the pane's right edge: a box with a point on its left side
/// at the level's height, the text right-aligned in it.
void DrawPriceTag(DrawSurface& dc, const PaneMap& map, double value, const std::string& text, int height) {
    const int w = dc.TextExtent(text).cx;
    Rect box;
    box.right = map.pane.right - 2;
    box.left = box.right - w;
    box.top = map.Y(value) - height / 2;
    box.bottom = box.top + height;
    dc.DrawText(box, text, TextFormat::kCalcRect | TextFormat::kSingleLine | TextFormat::kVCenter | TextFormat::kRight);
    if (box.right > map.pane.right - 2) {
        const int excess = box.right - (map.pane.right - 2);
        box.left -= excess;
        box.right -= excess;
    }
    const Point tip{static_cast<int>(map.pane.right - box.Width() - 0.66 * box.Height()), box.top + box.Height() / 2};
    const Point outline[] = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom},
                             {box.left, box.bottom}, tip, {box.left, box.top}};
    {
        orva::platform::SurfaceStateGuard fill(dc);
        orva::platform::Pen none;
        none.style = orva::platform::kPenStyleNull;
        dc.SelectPen(none);
        dc.Polygon(outline, orva::platform::FillMode::Alternate);
    }
    dc.DrawText(box, text, TextFormat::kSingleLine | TextFormat::kVCenter | TextFormat::kRight);
}

/// A weekly or monthly level's price on its tag: two decimals, at least three
/// characters; in cents mode dollars with two decimals more, as the legends.
std::string LevelTagPrice(const OrvaChart& chart, double v) {
    if (v == 0.0) v = 0.0;
    return orva::marketdata::DecimalPriceText(v, 2, chart.IsGrainSymbol(), 3);
}

}  // namespace

void ChartDraw::DrawPivotPoints(DrawSurface& dc) {
    if (!pricePainter_ || chart == nullptr) return;
    OrvaChart& c = *chart;
    if (c.TYPE == orva::chart::chart_type::kLongTermWeekly || c.TYPE == orva::chart::chart_type::kLongTermMonthly) return;
    if (c.GetBarCount() < 2) return;
    const PrefsIndicatorPivot& p = c.prefsPivot;
    const PaneMap map = PaneMap::Of(*this);
    const WalkBars w = WalkBars::Of(c);
    const int current = c.GetCurrentBar();
    auto value = [&](int id, long long bar) { return c.GetIndicatorValue(id, static_cast<int>(bar)); };

    // 1. The daily legend line comes first.
    if (c.settings.F9_TOGGLE != 0 && p.SHOW_DAILY && p.SHOW_TXT_DAILY) {
        std::vector<LegendItem> items;
        for (const PivotLevel& level : kPivotLevels) {
            items.push_back({"[" + std::string(level.name) + " : " + Price2(c, value(level.daily, current)) + "]",
                             (p.*level.pen).color & 0xFFFFFF});
        }
        WriteLegend(*this, dc, c, "Daily Pivot Points: ", p.PEN_PIVOT3.color & 0xFFFFFF, items);
    }

    RunPass(dc, "pivot points", [&] {
        dc.SetBackgroundColor(c.settings.COLOR_CHART_BKG & 0xFFFFFF);
        auto penOf = [&](const PivotLevel& level) { return LinePen(p.*level.pen, WidthRule::ScaledAtLeastOne); };
        // The walk of the daily lines: its first bar only starts them; bars from 1 on end segments.
        auto dailySegments = [&](int id) {
            std::vector<Segment> segments;
            Point previous;
            for (long long i = w.first - 2; i <= w.last; ++i) {
                const Point pt = map.At(i, value(id, i));
                if (i > w.first - 2 && i >= 1) segments.push_back({previous, pt});
                previous = pt;
            }
            return segments;
        };
        // 2. The moving average of the daily pivot.
        if (p.PVT_SHOW_MA && p.SHOW_DAILY) {
            dc.SelectPen(penOf(kPivotLevels[2]));
            dc.DrawSegments(dailySegments(kPivotAverage));
        }
        // 3. The history of the daily levels.
        if (p.SHOW_DAILY && p.SHOW_HIST_DAILY) {
            for (const int k : kPivotDrawOrder) {
                if (!(p.*kPivotLevels[k].display)) continue;
                dc.SelectPen(penOf(kPivotLevels[k]));
                dc.DrawSegments(dailySegments(kPivotLevels[k].daily));
            }
        }
        // 4. The daily levels of the current bar, over the five slots right of it.
        if (p.SHOW_DAILY && p.SHOW_PRDCT_DAILY) {
            for (const int k : kPivotDrawOrder) {
                if (!(p.*kPivotLevels[k].display)) continue;
                dc.SelectPen(penOf(kPivotLevels[k]));
                const int y = map.Y(value(kPivotLevels[k].daily, current));
                dc.Line(Point{map.X(w.current + 1), y}, Point{map.X(w.current + 6), y});
            }
        }
        // 5. The tags' look.
        dc.SetTextColor(p.PVT_FONT_COLOR & 0xFFFFFF);
        dc.SelectBrush(Brush::Solid(p.PVT_FONT_COLOR2 & 0xFFFFFF));
        dc.SetBackgroundMode(BackgroundMode::Transparent);
        dc.SelectFont(p.PVT_FONT);
        int height = dc.TextHeight();
        if (height <= 0) height = 13;
        // 6. and 7. The weekly and monthly levels, from the latest bar that has them.
        struct Period {
            bool shown, lines, tags;
            int PivotLevel::*id;
            const char* prefix;  ///< W or M
        };
        const Period periods[] = {{p.SHOW_WEKLY, p.SHOW_PRDCT_WEKLY, p.SHOW_TXT_WEKLY, &PivotLevel::weekly, "W"},
                                  {p.SHOW_MTHLY, p.SHOW_PRDCT_MTHLY, p.SHOW_TXT_MTHLY, &PivotLevel::monthly, "M"}};
        for (const Period& period : periods) {
            if (!period.shown) continue;
            const int pivotId = kPivotLevels[2].*period.id;
            long long anchor = w.current;
            for (long long b = w.current; b >= 0; --b) {
                if (value(pivotId, b) > 0.0f) {
                    anchor = b;
                    break;
                }
            }
            if (anchor > w.last) continue;
            if (period.lines) {
                for (const int k : kPivotDrawOrder) {
                    if (!(p.*kPivotLevels[k].display)) continue;
                    dc.SelectPen(penOf(kPivotLevels[k]));
                    const int y = map.Y(value(kPivotLevels[k].*period.id, anchor));
                    dc.Line(Point{map.X(anchor + 1), y}, Point{map.pane.right - 3, y});
                }
            }
            if (period.tags && c.settings.F9_TOGGLE != 0) {
                for (const int k : kPivotDrawOrder) {
                    const double v = value(kPivotLevels[k].*period.id, anchor);
                    DrawPriceTag(dc, map, v, LevelTagPrice(c, v) + " " + period.prefix + kPivotLevels[k].name, height);
                }
            }
        }
    });
}

// ---- Zig Zag ---------------------------------------------------------------------------------------

namespace {

/// A point of the zig-zag: where it stands and the price there.
struct TriPoint {
    int x = 0;
    int y = 0;
    double price = 0.0;
};

std::string RatioText(double ratio, bool percent) {
    return percent ? FixedText(ratio * 100.0, 0) + "%" : FixedText(ratio, 3);
}

/// |a - mid| / |b - mid|, 0 when the divisor is 0.
double Retracement(double a, double mid, double b) {
    const double divisor = std::abs(b - mid);
    return divisor == 0.0 ? 0.0 : std::abs(a - mid) / divisor;
}

/// The label of a retracement line at the middle of a and b.
void WriteRatio(DrawSurface& dc, const TriPoint& a, const TriPoint& b, double ratio, bool percent) {
    const int x = (a.x - b.x) / 2 + b.x;
    const int half = std::abs(a.y - b.y) / 2;
    const int y = b.y > a.y ? b.y - half : b.y + half;
    dc.TextOut(x, y, RatioText(ratio, percent));
}

}  // namespace

void ChartDraw::DrawZigZag(DrawSurface& dc) {
    if (!pricePainter_ || chart == nullptr || chart->settings.SHOW_ZZ == 0) return;
    OrvaChart& c = *chart;
    const auto& s = c.settings;
    const PaneMap map = PaneMap::Of(*this);
    const WalkBars w = WalkBars::Of(c);
    const long long cur = w.current;
    auto priceAt = [&](long long bar, bool high) {
        return w.InData(bar) ? (high ? c.GetHigh(static_cast<int>(bar)) : c.GetLow(static_cast<int>(bar))) : 0.0f;
    };
    std::string targetText;
    RunPass(dc, "Zig Zag", [&] {
        dc.SelectPen(LinePen(s.PEN_ZZ, WidthRule::ScaledAtLeastOne));
        // The anchor: the last swing point at or before the current bar.
        const int count = std::max(c.GetZigZagPointCount(), 0);
        long long anchorBar = -1;
        bool anchorHigh = false;
        int anchorIndex = -1;
        for (int k = count - 1; k >= 0; --k) {
            const auto [bar, high] = c.GetZigZagPoint(k);
            if (bar >= 0 && bar <= cur) {
                anchorBar = bar;
                anchorHigh = high != 0;
                anchorIndex = k;
                break;
            }
        }
        std::vector<TriPoint> points;  // newest first
        // The swing in progress: the last bar after the anchor that extended it.
        bool provisional = false;
        if (anchorBar != cur) {
            for (long long j = cur; j > anchorBar && j >= 0; --j) {
                if (c.GetZigZagBarState(static_cast<int>(j)) > 0) {
                    const double price = priceAt(j, !anchorHigh || anchorBar < 0);
                    points.push_back({map.X(j), map.Y(price), price});
                    provisional = true;
                    break;
                }
            }
        }
        dc.SetBackgroundMode(BackgroundMode::Transparent);
        dc.SelectFont(s.ZZ_FONT);
        dc.SetTextColor(s.ZZ_FONT_COLOR & 0xFFFFFF);

        if (s.SHOW_TARGET != 0) {
            double base = 0.0;
            if (provisional) {
                base = points.front().price;
            } else if (anchorBar >= 0) {
                base = priceAt(anchorBar, anchorHigh);
            } else {
                base = priceAt(cur, true);
            }
            const double distance = std::abs(base * s.ZZ_CHANGE / 100.0);
            const bool down = provisional ? !anchorHigh : anchorHigh;
            const double target = down ? base - distance : base + distance;
            const int yT = map.Y(target);
            targetText = orva::platform::WideToUtf8(c.FormatPrice(target));
            const orva::platform::Size extent = dc.TextExtent(targetText);
            const int left = map.pane.right - extent.cx - 5;
            const int right = left + extent.cx;
            const int xCur = map.X(cur);
            dc.MoveTo(xCur, yT);
            if (left > xCur && s.ZZ_SHOW_TEXT != 0) {
                dc.TextOut(left, yT - extent.cy / 2, targetText);
                dc.LineTo(left - 3, yT);
                dc.MoveTo(right + 1, yT);
            }
            dc.LineTo(map.pane.right - 2, yT);
        }

        // The swing points from the newest, until one lies a pane's width left of the pane.
        for (int k = anchorIndex; k >= 0; --k) {
            const int lastX = points.empty() ? map.X(cur) : points.back().x;
            if (lastX < -map.pane.right) break;
            const auto [bar, high] = c.GetZigZagPoint(k);
            if (bar == -1) break;
            if (bar < 0 || bar > cur) continue;
            const double price = priceAt(bar, high != 0);
            points.push_back({map.X(bar), map.Y(price), price});
        }
        std::vector<Point> line;
        line.reserve(points.size());
        for (const TriPoint& t : points) line.push_back({t.x, t.y});
        if (line.size() >= 2) dc.Polyline(line);

        if (s.SHOW_ZZ_RETRACE == 0) return;
        const bool percent = s.ZZ_SHOW_PERC != 0;
        const bool text = s.ZZ_SHOW_TEXT != 0;
        const std::size_t n = points.size();
        const orva::platform::Pen retrace = LinePen(s.PEN_ZZRETRACE, WidthRule::ScaledAtLeastOne);
        const orva::platform::Pen alternative = LinePen(s.PEN_ZZRETRACEALT, WidthRule::ScaledAtLeastOne);
        for (std::size_t m = 2; m < n; ++m) {
            const TriPoint& a = points[m - 2];
            const TriPoint& b = points[m];
            const TriPoint& mid = points[m - 1];
            dc.SelectPen(retrace);
            dc.Line(Point{a.x, a.y}, Point{b.x, b.y});
            if (text) WriteRatio(dc, a, b, Retracement(a.price, mid.price, b.price), percent);
            if (s.SHOW_ZZ_RETRACEALT == 0) continue;
            // Older swings of A's kind whose line from A is steeper than the last one drawn.
            auto slope = [&](const TriPoint& e) {
                return e.x == a.x ? 0.0 : static_cast<double>(e.y - a.y) / static_cast<double>(e.x - a.x);
            };
            double s0 = slope(b);
            const bool midIsHigh = mid.price > a.price;  // then A and E are lows
            long long drawn = 0;
            for (std::size_t k = m + 2; k < n && drawn < s.ZZ_NUM_RETRACE; k += 2) {
                const TriPoint& e = points[k];
                const double se = slope(e);
                if (!(midIsHigh ? se < s0 : se > s0)) continue;
                dc.SelectPen(alternative);
                dc.Line(Point{a.x, a.y}, Point{e.x, e.y});
                if (text) WriteRatio(dc, a, e, Retracement(a.price, mid.price, e.price), percent);
                s0 = se;
                ++drawn;
            }
        }
    });
    if (s.F9_TOGGLE == 0) return;
    const Color color = s.PEN_ZZ.color & 0xFFFFFF;
    std::vector<LegendItem> items{{"[% Change : " + FixedText(s.ZZ_CHANGE, 2) + "]", color}};
    if (s.SHOW_TARGET != 0) items.push_back({"Target: " + targetText, color, 5 * PrintScale()});
    WriteLegend(*this, dc, c, "Zig Zag: ", color, items);
}

}  // namespace orva::chartview
