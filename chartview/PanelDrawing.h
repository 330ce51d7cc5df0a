#pragma once
// What the indicator panels share: the pane geometry a panel draws in
// (drawn bars, pitch, plot height, bar x), the threshold lines, the
// histogram bar slots, bars standing on a zero line and lines gathered for
// one pen. Used by the panel drawers of IndicatorPanels only.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawPanels.h"
#include "chartview/ChartDrawSupport.h"

namespace orva::chartview::panel_drawing {

using orva::chart::ChartSettings;
using orva::chart::OrvaChart;
using orva::platform::Brush;
using orva::platform::LogPen;
using orva::platform::MakeColor;
using orva::platform::Pen;
using orva::platform::Segment;
using orva::platform::SurfaceStateGuard;
using support::ToInt;


inline constexpr Color kWhite = MakeColor(255, 255, 255);

/// Study numbers of the panels.
namespace study {
inline constexpr int kAd = 0, kAtr = 1, kBw = 2, kCci = 3, kCmf = 4, kCot = 5, kDmi = 6, kFsto = 7, kGtr = 8, kHvol = 9,
              kKst = 10, kMacd = 11, kMfi = 12, kMom = 13, kObv = 14, kOsv = 15, kPpo = 16, kWpr = 17,
              kPercentB = 18, kProb = 19, kPvo = 20, kRoc = 21, kRsi = 22, kSeas = 23, kSrsi = 24, kSsto = 25,
              kStrk = 26, kTrix = 27, kUlt = 28, kVoi = 29, kRibbon = 34, kQuartzNine = 35;
}  // namespace study

inline bool Hidden(const LogPen& pen) { return (pen.style & orva::platform::kPenStyleMask) == orva::platform::kPenStyleNull; }

inline std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

/// A stored number truncated toward zero as a whole number, held within
/// +-9e18 (not a number gives 0), so that damaged data cannot overflow.
inline long long WholeNumber(double value) {
    if (!(value == value)) return 0;
    return static_cast<long long>(std::trunc(std::clamp(value, -9.0e18, 9.0e18)));
}

inline std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

/// A data pen of a stored pen record: geometric, its width times the print
/// scale (at least `minWidth`).
inline Pen DataPen(const LogPen& record, int minWidth = 0) {
    Pen pen = support::PenFromRecord(record, PrintScale());
    pen.width = std::max(pen.width, minWidth);
    return pen;
}

/// The pane geometry a panel draws in: the drawn bars F to L, the pitch P,
/// the print scale s, the pane rectangle and the plot height H.
struct Frame {
    ChartDraw& painter;
    OrvaChart& chart;
    const PanelValueSource& values;
    int F = 0;
    int L = 0;
    int P = 1;
    int s = 1;
    Rect r;
    int H = 0;
    BarScale bars;

    Frame(ChartDraw& p, const PanelValueSource& v)
        : painter(p), chart(*p.chart), values(v), F(p.FirstDrawnBar()), L(p.LastDrawnBar()), s(PrintScale()),
          r(p.panelRect), H(p.GetPanelPlotHeight()), bars(p.Bars()) {
        P = bars.Pitch();
    }
    const ChartSettings& Settings() const { return chart.settings; }
    int X(long long bar) const { return bars.X(bar); }
    int FullHeight() const { return r.Height(); }
    /// The last bar of a pane's width from F (F + pane width / P).
    int ViewEnd() const { return F + r.Width() / P; }
    float V(int id, int bar) const { return values(id, bar); }
    void Slot(int index, double value) const { painter.panelScale[static_cast<std::size_t>(index)] = static_cast<float>(value); }
    void Text(int index, const std::string& text) const { painter.panelText[static_cast<std::size_t>(index)] = Wide(text); }
    bool Highlighted(Point p) const { return Settings().TICK_HILIGHT == 0 && painter.highlightRect.Contains(p); }
    Color HighlightColour() const { return Settings().TICK_PEN_HL.color & 0xFFFFFF; }
    /// The row of a percentage of the whole pane (a level of 0: the last row).
    int PercentRow(double level) const {
        if (level == 0.0) return r.bottom - 1;
        return ToInt(r.top + (100.0 - level) * FullHeight() / 100.0);
    }
};

/// The threshold lines of a panel: up to four, each with its shown flag,
/// pen, level and (where the panel offers it) value-or-percent flag.
struct Levels {
    std::array<bool, 4> shown{};
    std::array<LogPen, 4> pens{};
    std::array<double, 4> level{};
    std::array<int, 4> valueMode{};  ///< non-zero: the level is a value of the panel's scale
};

template <typename Shown, typename Pens, typename Values>
Levels MakeLevels(const Shown& shown, const Pens& pens, const Values& levels) {
    Levels out;
    for (std::size_t n = 0; n < 4; ++n) {
        out.shown[n] = shown[n] != 0;
        out.pens[n] = pens[n];
        out.level[n] = levels[n];
    }
    return out;
}
template <typename Shown, typename Pens, typename Values, typename Modes>
Levels MakeLevels(const Shown& shown, const Pens& pens, const Values& levels, const Modes& modes) {
    Levels out = MakeLevels(shown, pens, levels);
    for (std::size_t n = 0; n < 4; ++n) out.valueMode[n] = modes[n];
    return out;
}

/// The row of a threshold line that is not drawn.
inline constexpr int kNoRow = std::numeric_limits<int>::min();

/// One placed threshold line (row kNoRow: left out).
struct LevelPlace {
    int row;
    std::string label;
};

/// Draws each shown threshold line, 0 to 3, across the pane at the row and
/// with the label that `place` gives for its level and mode.
template <typename PlaceFn>
void DrawLevels(const Frame& f, DrawSurface& dc, const Levels& levels, PlaceFn place) {
    for (std::size_t n = 0; n < 4; ++n) {
        if (!levels.shown[n]) continue;
        const LevelPlace at = place(levels.level[n], levels.valueMode[n] != 0);
        if (at.row == kNoRow) continue;
        f.painter.DrawLevelLine(dc, f.r.left, f.r.right, at.row, at.label, levels.pens[n]);
    }
}

/// The common percent-or-value rule: a value level at `valueRow(level)`
/// labelled in `valueFormat`, a percent level on the pane's percent row.
template <typename RowFn>
LevelPlace PercentOrValue(const Frame& f, double level, bool valueMode, RowFn valueRow, const char* valueFormat) {
    if (valueMode) return {valueRow(level), Format(valueFormat, level)};
    return {f.PercentRow(level), Format("%.0f%%", level)};
}

/// Histogram bar slots: each bar in turn takes the next slot, whose right
/// edge moves on by the pitch.
class BarSlots {
public:
    /// The slots of the common histogram, from bar F - 1 on: the slot of bar
    /// i ends at x(i) + P / 2 - s, with a gap that grows with the pitch.
    static BarSlots Common(const Frame& f) {
        const int gap = f.P == 1 ? 0 : f.P == 2 ? 1 : 2 * f.s;
        return BarSlots(f.X(f.F) + f.P / 2 - f.s - 2 * f.P, f.P, gap);
    }
    /// The slots of the momentum and option-value histograms, from bar F on,
    /// with a gap of two print-scale pixels.
    static BarSlots Narrow(const Frame& f) { return BarSlots(f.X(f.F) + f.P / 2 - f.s - f.P, f.P, 2 * f.s); }

    /// The next slot (left, right) of the walk.
    std::pair<int, int> Next() {
        const int left = right_ + gap_;
        right_ += pitch_;
        return {left, right_};
    }

private:
    BarSlots(int right, int pitch, int gap) : right_(right), pitch_(pitch), gap_(gap) {}
    int right_;
    int pitch_;
    int gap_;
};

/// Fills a histogram bar standing on the zero line z: solid, or a gradient
/// from its colour at the zero line to white at the bar's end.
inline void FillBar(ChartDraw& painter, DrawSurface& dc, int left, int right, int y, int z, Color colour, bool gradient) {
    const Rect rect{left, std::min(y, z), right, std::max(y, z)};
    if (!gradient) {
        dc.FillRect(rect, colour);
        return;
    }
    // Above the zero line the zero line is the bar's bottom edge.
    painter.FillGradient(dc, rect, colour, y < z);
}

/// One bar of the common histogram (slot, value row y, zero row z): a
/// vertical line for a slot without width, a horizontal line for a value on
/// the zero line, else a filled bar (the highlight colour, solid, when the
/// highlight column holds it).
struct HistogramBar {
    int left, right, y, z;
};
inline void DrawCommonBar(const Frame& f, DrawSurface& dc, const HistogramBar& b, const Pen& linePen, Color colour,
                   bool gradient, bool canHighlight = true) {
    if (b.left == b.right) {
        dc.SelectPen(linePen);
        dc.Line(Point{b.left, b.y}, Point{b.left, b.z});
    } else if (b.y == b.z) {
        dc.SelectPen(linePen);
        dc.Line(Point{b.left, b.z}, Point{b.right, b.z});
    } else {
        const Point test{(b.left + b.right) / 2, b.y < b.z ? b.z : b.y};
        if (canHighlight && f.Highlighted(test)) {
            FillBar(f.painter, dc, b.left, b.right, b.y, b.z, f.HighlightColour(), false);
        } else {
            FillBar(f.painter, dc, b.left, b.right, b.y, b.z, colour, gradient);
        }
    }
}

/// Lines gathered bar by bar and drawn with one pen at the end.
struct Polylines {
    std::vector<Segment> segments;
    void Add(int x0, double y0, int x1, double y1) { segments.push_back(Segment{{x0, ToInt(y0)}, {x1, ToInt(y1)}}); }
    void Draw(DrawSurface& dc, const Pen& pen) {
        if (segments.empty() || !pen.Visible()) return;
        dc.SelectPen(pen);
        dc.DrawSegments(segments);
    }
};

inline LevelPlace PercentLabel(int row, double level) { return {row, Format("%.0f%%", level)}; }


}  // namespace orva::chartview::panel_drawing
