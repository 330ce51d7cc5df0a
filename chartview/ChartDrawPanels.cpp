#include "chartview/ChartDrawPanels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <tuple>

#include "chart/OrvaChart.h"
#include "chartview/ChartDrawSupport.h"
#include "chartview/NumberText.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Colors.h"
#include "platform/Utf8.h"

namespace orva::chartview {

using orva::chart::ChartSettings;
using orva::chart::OrvaChart;
using orva::platform::Brush;
using orva::platform::LogPen;
using orva::platform::MakeColor;
using orva::platform::Pen;
using orva::platform::Segment;
using orva::platform::SurfaceStateGuard;
using support::ToInt;

// ---- Shared geometry and helpers of every panel --------------------------------------

namespace {

constexpr Color kWhite = MakeColor(255, 255, 255);

/// Study numbers of the panels.
namespace study {
constexpr int kAd = 0, kAtr = 1, kBw = 2, kCci = 3, kCmf = 4, kCot = 5, kDmi = 6, kFsto = 7, kGtr = 8, kHvol = 9,
              kKst = 10, kMacd = 11, kMfi = 12, kMom = 13, kObv = 14, kOsv = 15, kPpo = 16, kWpr = 17,
              kPercentB = 18, kProb = 19, kPvo = 20, kRoc = 21, kRsi = 22, kSeas = 23, kSrsi = 24, kSsto = 25,
              kStrk = 26, kTrix = 27, kUlt = 28, kVoi = 29, kRibbon = 34, kQuartzNine = 35;
}  // namespace study

bool Hidden(const LogPen& pen) { return (pen.style & orva::platform::kPenStyleMask) == orva::platform::kPenStyleNull; }

std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

/// A data pen of a stored pen record: geometric, its width times the print
/// scale (at least `minWidth`).
Pen DataPen(const LogPen& record, int minWidth = 0) {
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
constexpr int kNoRow = std::numeric_limits<int>::min();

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
void FillBar(ChartDraw& painter, DrawSurface& dc, int left, int right, int y, int z, Color colour, bool gradient) {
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
void DrawCommonBar(const Frame& f, DrawSurface& dc, const HistogramBar& b, const Pen& linePen, Color colour,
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

// ---- Line oscillators: fixed or flag-scaled lines -----------------------------------

/// The scale a line oscillator draws on: its top and bottom values and the range between them.
struct LineScale {
    double top = 1;
    double bottom = 0;
    double range = 1;
};

using PenOf = const LogPen& (*)(const OrvaChart&);

struct OscillatorLine {
    int id;
    PenOf pen;
    /// Whether bar i draws this line (null: always, given the panel's own start test).
    bool (*draws)(const OrvaChart&, int i);
};

/// One line oscillator panel: its lines, start test, scale, rows and thresholds.
struct LinePanelRow {
    int study;
    void (*recompute)(OrvaChart&);
    std::array<OscillatorLine, 3> lines;
    int lineCount;
    /// Bar i draws its segments when i is greater than this.
    int (*start)(const OrvaChart&);
    /// Computes the scale and publishes it in the slots.
    LineScale (*scale)(const Frame&);
    /// The row of a value.
    int (*row)(const Frame&, const LineScale&, double v);
    /// The row and label of a threshold level.
    LevelPlace (*level)(const Frame&, const LineScale&, double level, bool valueMode);
    Levels (*levels)(const OrvaChart&);
    bool whiteBackground;
};

LineScale FixedScale(double top, double bottom) { return LineScale{top, bottom, std::abs(top - bottom)}; }

/// The largest and smallest value of id over the bars first to last, both starting at the value of first.
std::pair<double, double> Extremes(const Frame& f, std::span<const int> ids, int first, int last) {
    double hi = f.V(ids[0], first);
    double lo = hi;
    for (int j = first; j <= last; ++j) {
        for (int id : ids) {
            const double v = f.V(id, j);
            hi = std::max(hi, v);
            lo = std::min(lo, v);
        }
    }
    return {hi, lo};
}

LevelPlace PercentLabel(int row, double level) { return {row, Format("%.0f%%", level)}; }

const LinePanelRow kLinePanels[] = {
    {study::kFsto, [](OrvaChart& c) { c.ComputeFastStochastic(); },
     {{{7, [](const OrvaChart& c) -> const LogPen& { return c.prefsFSTO.PEN_FSTO1; }, nullptr},
       {40, [](const OrvaChart& c) -> const LogPen& { return c.prefsFSTO.PEN_FSTO2; }, nullptr}}},
     2, [](const OrvaChart& c) { return c.prefsFSTO.PERIOD_FSTO; },
     [](const Frame& f) {
         f.Slot(panel_slot::kFsto, 100);
         return FixedScale(100, 0);
     },
     [](const Frame& f, const LineScale&, double v) { return f.r.top + ToInt(f.H - v * f.H / 100 + 1); },
     [](const Frame& f, const LineScale&, double t, bool) {
         return PercentLabel(ToInt(f.r.top + f.H - t * f.H / 100), t);
     },
     [](const OrvaChart& c) {
         return MakeLevels(c.prefsFSTO.FSTO_DISP_THRESH, c.prefsFSTO.FSTO_PEN_THRESH, c.prefsFSTO.FSTO_THRESH);
     },
     false},
    {study::kHvol, nullptr,
     {{{9, [](const OrvaChart& c) -> const LogPen& { return c.settings.PEN_HVOL; }, nullptr}}},
     1, [](const OrvaChart& c) { return c.settings.PERIOD_HVOL; },
     [](const Frame& f) {
         LineScale sc{1, 0, 1};
         if (f.Settings().HVOL_REL != 0) {
             const int ids[] = {9};
             const auto [hi, lo] = Extremes(f, ids, f.F, f.L);
             sc.top = hi == 0.0 ? 1.0 : hi;
             sc.bottom = lo;
             sc.range = std::abs(hi - lo);
             if (sc.range == 0.0) sc.range = 1;
         }
         f.Slot(panel_slot::kHvol, sc.top);
         f.Slot(panel_slot::kHvol + 1, sc.bottom);
         f.Text(panel_text::kHvol, Format("%4.2f", sc.range));
         return sc;
     },
     [](const Frame& f, const LineScale& sc, double v) { return ToInt(f.r.top + 1 + (sc.top - v) * f.H / sc.range); },
     [](const Frame& f, const LineScale& sc, double t, bool) {
         return PercentLabel(ToInt(f.r.top + (sc.top - t / 100) * f.H / sc.range), t);
     },
     [](const OrvaChart& c) {
         return MakeLevels(c.settings.HVOL_DISP_THRESH, c.settings.HVOL_PEN_THRESH, c.settings.HVOL_THRESH);
     },
     false},
    {study::kDmi, nullptr,
     {{{47, [](const OrvaChart& c) -> const LogPen& { return c.prefsDMI.PEN_DMIPOS; }, nullptr},
       {48, [](const OrvaChart& c) -> const LogPen& { return c.prefsDMI.PEN_DMINEG; }, nullptr},
       {49, [](const OrvaChart& c) -> const LogPen& { return c.prefsDMI.PEN_DMIDX; }, nullptr}}},
     3, [](const OrvaChart& c) { return c.prefsDMI.PERIOD_DMI; },
     [](const Frame& f) {
         double top = 1;
         if (f.chart.prefsDMI.DMI_REL) {
             top = 0;
             for (int j = f.F; j <= f.L; ++j) {
                 for (int id : {47, 48, 49}) top = std::max(top, static_cast<double>(f.V(id, j)));
             }
             if (top == 0.0) top = 1;
         }
         f.Slot(panel_slot::kDmi, top);
         return FixedScale(top, 0);
     },
     [](const Frame& f, const LineScale& sc, double v) { return f.r.top + 1 + ToInt(f.H - v * f.H / sc.top); },
     [](const Frame& f, const LineScale& sc, double t, bool) {
         return PercentLabel(f.r.top + 1 + ToInt(f.H - (t / 100) * f.H / sc.top), t);
     },
     [](const OrvaChart& c) {
         return MakeLevels(c.prefsDMI.DMI_DISP_THRESH, c.prefsDMI.DMI_PEN_THRESH, c.prefsDMI.DMI_THRESH);
     },
     true},
    {study::kRsi, [](OrvaChart& c) { c.ComputeRSI(); },
     {{{22, [](const OrvaChart& c) -> const LogPen& { return c.settings.PEN_RSI; }, nullptr}}},
     1, [](const OrvaChart& c) { return c.settings.PERIOD_RSI + 1; },
     [](const Frame& f) {
         f.Slot(panel_slot::kRsi, 1);
         return FixedScale(1, 0);
     },
     [](const Frame& f, const LineScale&, double v) { return f.r.top + 1 + ToInt(f.H - v * f.H); },
     [](const Frame& f, const LineScale&, double t, bool) {
         return PercentLabel(ToInt(f.r.top + f.H - t / 100 * f.H), t);
     },
     [](const OrvaChart& c) {
         return MakeLevels(c.settings.RSI_DISP_THRESH, c.settings.RSI_PEN_THRESH, c.settings.RSI_THRESH);
     },
     false},
    {study::kSsto, [](OrvaChart& c) { c.ComputeSlowStochastic(); },
     {{{25, [](const OrvaChart& c) -> const LogPen& { return c.prefsSSTO.PEN_SSTO1; }, nullptr},
       {41, [](const OrvaChart& c) -> const LogPen& { return c.prefsSSTO.PEN_SSTO2; }, nullptr}}},
     2, [](const OrvaChart& c) { return c.prefsSSTO.PERIOD_SSTO; },
     [](const Frame& f) {
         f.Slot(panel_slot::kSsto, 100);
         return FixedScale(100, 0);
     },
     [](const Frame& f, const LineScale&, double v) { return f.r.top + ToInt(f.H - v * f.H / 100 + 1); },
     [](const Frame& f, const LineScale&, double t, bool) {
         return PercentLabel(ToInt(f.r.top + f.H - t * f.H / 100), t);
     },
     [](const OrvaChart& c) {
         return MakeLevels(c.prefsSSTO.SSTO_DISP_THRESH, c.prefsSSTO.SSTO_PEN_THRESH, c.prefsSSTO.SSTO_THRESH);
     },
     false},
    {study::kWpr, [](OrvaChart& c) { c.ComputeWilliamsR(); },
     {{{17, [](const OrvaChart& c) -> const LogPen& { return c.settings.PEN_WPR; }, nullptr}}},
     1, [](const OrvaChart& c) { return c.settings.PERIOD_WPR; },
     [](const Frame& f) {
         f.Slot(panel_slot::kWpr, -100);
         return FixedScale(0, -100);
     },
     [](const Frame& f, const LineScale&, double v) { return f.r.top + ToInt(1 - v * f.H / 100); },
     [](const Frame& f, const LineScale&, double t, bool) {
         // The inverted scale measures the level from the bottom.
         const double share = f.Settings().CALC_WPR != 0 ? (100 - t) : t;
         return PercentLabel(ToInt(f.r.top + f.FullHeight() * share / 100), t);
     },
     [](const OrvaChart& c) {
         return MakeLevels(c.settings.WPR_DISP_THRESH, c.settings.WPR_PEN_THRESH, c.settings.WPR_THRESH);
     },
     false},
    {study::kAd, nullptr,
     {{{0, [](const OrvaChart& c) -> const LogPen& { return c.settings.PEN_WAD; }, nullptr},
       {71, [](const OrvaChart& c) -> const LogPen& { return c.settings.PEN_WADMA; },
        [](const OrvaChart& c, int i) { return i > c.settings.PERIOD_WAD && !Hidden(c.settings.PEN_WADMA); }}}},
     2, [](const OrvaChart&) { return 0; },
     [](const Frame& f) {
         // Fitted to the bars in view up to the current bar.
         const int end = std::min(f.ViewEnd(), f.chart.GetCurrentBar());
         const int ids[] = {0};
         const auto [hi, lo] = Extremes(f, ids, f.F, end);
         f.Slot(panel_slot::kAd, hi);
         f.Slot(panel_slot::kAd + 1, lo);
         LineScale sc{hi, lo, std::abs(hi - lo)};
         if (sc.range == 0.0) sc.range = 1;
         f.Text(panel_text::kAd, Format("%4.2f", sc.range));
         return sc;
     },
     [](const Frame& f, const LineScale& sc, double v) {
         const int h = f.H == 0 ? 1 : f.H;
         return f.r.top + ToInt((sc.top - v) * h / sc.range + 1);
     },
     [](const Frame& f, const LineScale& sc, double t, bool valueMode) {
         const int h = f.H == 0 ? 1 : f.H;
         return PercentOrValue(
             f, t, valueMode, [&](double v) { return ToInt(f.r.top + (sc.top - v) * h / sc.range); }, "%.2f");
     },
     [](const OrvaChart& c) {
         return MakeLevels(c.settings.WAD_DISP_THRESH, c.settings.WAD_PEN_THRESH, c.settings.WAD_THRESH,
                           c.settings.WAD_PV_THRESH);
     },
     false},
};

// ---- Autoscaled lines: one or two lines on a scale fitted to the drawn bars --------

enum class LevelRule { ByFlag, AlwaysValue, StochasticRsi };

struct AutoscaledRow {
    int study;
    int slot;
    std::array<int, 2> ids;  ///< the second -1 for a one-line panel
    std::array<PenOf, 2> pens;
    /// Bar j draws when j is greater than this (or equal, with `inclusive`).
    int (*start)(const ChartSettings&);
    bool inclusive;
    LevelRule levelRule;
    const char* valueFormat;
    Levels (*levels)(const ChartSettings&);
};

#define ORVA_PEN(member) [](const OrvaChart& c) -> const LogPen& { return c.settings.member; }
#define ORVA_LEVELS(stem)                                                                                     \
    [](const ChartSettings& s) {                                                                              \
        return MakeLevels(s.stem##_DISP_THRESH, s.stem##_PEN_THRESH, s.stem##_THRESH, s.stem##_PV_THRESH); \
    }
#define ORVA_LEVELS_NO_MODE(stem) \
    [](const ChartSettings& s) { return MakeLevels(s.stem##_DISP_THRESH, s.stem##_PEN_THRESH, s.stem##_THRESH); }

const AutoscaledRow kAutoscaled[] = {
    {study::kAtr, panel_slot::kAtr, {1, -1}, {ORVA_PEN(PEN_ATR), nullptr},
     [](const ChartSettings& s) { return s.ATR_PERIOD; }, false, LevelRule::ByFlag, "%.2f", ORVA_LEVELS(ATR)},
    {study::kBw, panel_slot::kBw, {2, -1}, {ORVA_PEN(PEN_BW), nullptr}, [](const ChartSettings&) { return 0; },
     false, LevelRule::ByFlag, "%.2f", ORVA_LEVELS(BW)},
    {study::kMfi, panel_slot::kMfi, {12, -1}, {ORVA_PEN(PEN_MFI), nullptr},
     [](const ChartSettings& s) { return s.MFI_PERIOD; }, true, LevelRule::AlwaysValue, "%.0f%%",
     ORVA_LEVELS_NO_MODE(MFI)},
    {study::kObv, panel_slot::kObv, {14, -1}, {ORVA_PEN(PEN_OBV), nullptr}, [](const ChartSettings&) { return 0; },
     false, LevelRule::ByFlag, "%.0f", ORVA_LEVELS(OBV)},
    {study::kPpo, panel_slot::kPpo, {16, 81}, {ORVA_PEN(PEN_PPO1), ORVA_PEN(PEN_PPO2)},
     [](const ChartSettings& s) { return std::max({s.PPO_PERIOD1, s.PPO_PERIOD2, s.PPO_PERIOD3}); }, false,
     LevelRule::ByFlag, "%.2f", ORVA_LEVELS(PPO)},
    {study::kPvo, panel_slot::kPvo, {20, 80}, {ORVA_PEN(PEN_PVO1), ORVA_PEN(PEN_PVO2)},
     [](const ChartSettings& s) { return std::max({s.PVO_PERIOD1, s.PVO_PERIOD2, s.PVO_PERIOD3}); }, false,
     LevelRule::ByFlag, "%.2f", ORVA_LEVELS(PVO)},
    {study::kRoc, panel_slot::kRoc, {21, -1}, {ORVA_PEN(PEN_ROC), nullptr},
     [](const ChartSettings& s) { return s.ROC_PERIOD; }, false, LevelRule::ByFlag, "%.0f", ORVA_LEVELS(ROC)},
    {study::kSrsi, panel_slot::kSrsi, {24, -1}, {ORVA_PEN(PEN_SRSI), nullptr},
     [](const ChartSettings& s) { return s.SRSI_PERIOD + 1; }, false, LevelRule::StochasticRsi, "%.0f%%",
     ORVA_LEVELS_NO_MODE(SRSI)},
    {study::kUlt, panel_slot::kUlt, {28, -1}, {ORVA_PEN(PEN_ULT), nullptr},
     [](const ChartSettings& s) { return std::max({s.ULT_PERIOD1, s.ULT_PERIOD2, s.ULT_PERIOD3}); }, false,
     LevelRule::AlwaysValue, "%.0f%%", ORVA_LEVELS_NO_MODE(ULT)},
};

// ---- Zero-centred lines and histograms --------------------------------------------

struct ZeroCentredRow {
    int study;
    int slot;
    int mainId;
    int secondId;        ///< the trigger (or the gator's lower histogram); -1 none
    PenOf mainPen;       ///< flat bars, slots without width, the line of one colour
    PenOf belowPen;      ///< bars and line segments below the zero line
    PenOf abovePen;      ///< bars and line segments above it
    PenOf triggerPen;    ///< null: no trigger line
    int (*style)(const ChartSettings&);  ///< non-zero: line; null: always histograms
    bool (*gradient)(const ChartSettings&);
    int (*mainStart)(const ChartSettings&);
    int (*triggerStart)(const ChartSettings&);
    bool bothEnds;  ///< the line computes both ends of each segment (no running row from the zero line)
    bool gator;
    Levels (*levels)(const ChartSettings&);
};

const ZeroCentredRow kZeroCentred[] = {
    {study::kCmf, panel_slot::kCmf, 4, -1, ORVA_PEN(PEN_CMF1), ORVA_PEN(PEN_CMF1), ORVA_PEN(PEN_CMF2), nullptr,
     [](const ChartSettings& s) { return s.CMF_SYLE; }, [](const ChartSettings& s) { return s.SHOW_GRADIENT_CMF != 0; },
     [](const ChartSettings& s) { return s.CMF_PERIOD; }, nullptr, false, false, ORVA_LEVELS(CMF)},
    {study::kGtr, panel_slot::kGtr, 8, 82, ORVA_PEN(PEN_GTR_UP), ORVA_PEN(PEN_GTR_DOWN), ORVA_PEN(PEN_GTR_UP), nullptr,
     nullptr, [](const ChartSettings& s) { return s.SHOW_GRADIENT_GTR != 0; }, [](const ChartSettings&) { return 0; },
     nullptr, false, true, ORVA_LEVELS(GTR)},
    {study::kKst, panel_slot::kKst, 10, 83, ORVA_PEN(PEN_KST), ORVA_PEN(PEN_KST), ORVA_PEN(PEN_KST),
     ORVA_PEN(PEN_KST_TRIG), [](const ChartSettings& s) { return s.KST_TYPE; },
     [](const ChartSettings& s) { return s.SHOW_GRADIENT_KST != 0; },
     [](const ChartSettings& s) { return std::max({s.KST_PERIOD1, s.KST_PERIOD2, s.KST_PERIOD3, s.KST_PERIOD4}); },
     [](const ChartSettings& s) { return s.KST_TRIG_PERIOD; }, false, false, ORVA_LEVELS(KST)},
    {study::kPercentB, panel_slot::kPercentB, 18, -1, ORVA_PEN(PEN_B_UP), ORVA_PEN(PEN_B_DOWN), ORVA_PEN(PEN_B_UP),
     nullptr, [](const ChartSettings& s) { return s.B_STYLE; },
     [](const ChartSettings& s) { return s.SHOW_GRADIENT_PRCB != 0; }, [](const ChartSettings& s) { return s.B_PERIOD; },
     nullptr, true, false, ORVA_LEVELS(B)},
    {study::kTrix, panel_slot::kTrix, 27, 79, ORVA_PEN(PEN_TRIX), ORVA_PEN(PEN_TRIX), ORVA_PEN(PEN_TRIX),
     ORVA_PEN(PEN_TRIX2), [](const ChartSettings& s) { return s.TRIX_STYLE; },
     [](const ChartSettings& s) { return s.SHOW_GRADIENT_TRIX != 0; },
     [](const ChartSettings& s) { return s.TRIX_PERIOD; }, [](const ChartSettings& s) { return s.TRIX_TRIG_PERIOD; },
     false, false, ORVA_LEVELS(TRIX)},
};

#undef ORVA_PEN
#undef ORVA_LEVELS
#undef ORVA_LEVELS_NO_MODE

template <typename Row, std::size_t N>
const Row* FindRow(const Row (&rows)[N], int studyNumber) {
    for (const Row& row : rows) {
        if (row.study == studyNumber) return &row;
    }
    return nullptr;
}

}  // namespace

// ---- The dispatcher -------------------------------------------------------------------

IndicatorPanels::IndicatorPanels(ChartDraw& painter, DrawSurface& dc, PanelValueSource values)
    : painter_(painter), dc_(dc), values_(std::move(values)) {
    if (!values_) {
        values_ = [&painter](int id, int bar) {
            return painter.chart != nullptr ? painter.chart->GetIndicatorValue(id, bar) : 0.0f;
        };
    }
}

float IndicatorPanels::Value(int id, int bar) const { return values_(id, bar); }

std::vector<int> IndicatorPanels::ShowAllOrder(bool momentumAsLine) {
    std::vector<int> order{study::kSeas, study::kCot, study::kVoi};
    if (momentumAsLine) {
        order.insert(order.end(), {study::kMacd, study::kMom});
    } else {
        order.insert(order.end(), {study::kMom, study::kMacd});
    }
    order.insert(order.end(),
                 {study::kProb, study::kFsto, study::kSsto, study::kRsi, study::kAd, study::kWpr, study::kHvol,
                  study::kDmi, study::kCci, study::kOsv, study::kStrk, study::kAtr, study::kCmf, study::kGtr,
                  study::kKst, study::kMfi, study::kPpo, study::kPvo, study::kObv, study::kRoc, study::kSrsi,
                  study::kTrix, study::kUlt, study::kPercentB, study::kBw, study::kRibbon, study::kQuartzNine});
    return order;
}

std::vector<int> IndicatorPanels::Dispatch() {
    std::vector<int> drawn;
    if (painter_.IsPricePainter() || painter_.chart == nullptr) return drawn;
    OrvaChart& c = *painter_.chart;
    if (c.settings.SHOW_ALL != 0) {
        const bool contractDaily = c.TYPE == orva::chart::chart_type::kContractDaily;
        for (int n : ShowAllOrder(c.prefsMOM.LINES_MOM != 0)) {
            if (!c.IsStudyShown(n)) continue;
            if ((n == study::kSeas || n == study::kProb) && !contractDaily) continue;
            if (DrawStudy(n)) drawn.push_back(n);
        }
        return drawn;
    }
    const int n = c.CURRENT_INDICATOR;
    const bool hasPanel = (n >= 0 && n <= 29) || n == study::kRibbon || n == study::kQuartzNine;
    if (hasPanel && c.IsStudyShown(n) && DrawStudy(n)) drawn.push_back(n);
    return drawn;
}

bool IndicatorPanels::DrawStudy(int n) {
    if (painter_.chart == nullptr) return false;
    for (std::size_t row = 0; row < std::size(kLinePanels); ++row) {
        if (kLinePanels[row].study == n) {
            LinePanel(static_cast<int>(row));
            return true;
        }
    }
    for (std::size_t row = 0; row < std::size(kAutoscaled); ++row) {
        if (kAutoscaled[row].study == n) {
            AutoscaledPanel(static_cast<int>(row));
            return true;
        }
    }
    for (std::size_t row = 0; row < std::size(kZeroCentred); ++row) {
        if (kZeroCentred[row].study == n) {
            ZeroCentredPanel(static_cast<int>(row));
            return true;
        }
    }
    switch (n) {
        case study::kCci: Cci(); return true;
        case study::kMom: Momentum(); return true;
        case study::kMacd: Macd(); return true;
        case study::kVoi:
            VolumeHistogram();
            OpenInterestLine();
            return true;
        case study::kSeas: Seasonal(); return true;
        case study::kOsv: OptionStrikeValue(); return true;
        case study::kCot: CommitmentOfTraders(); return true;
        case study::kStrk: StrikePrice(); return true;
        case study::kProb: Probability(); return true;
        case study::kRibbon: Ribbon(); return true;
        case study::kQuartzNine: QuartzNine(); return true;
        default: return false;
    }
}

void ChartDraw::DrawIndicatorPanels(DrawSurface& dc) { IndicatorPanels(*this, dc).Dispatch(); }

// ---- Line oscillators ---------------------------------------------------------------------

void IndicatorPanels::LinePanel(int index) {
    const LinePanelRow& row = kLinePanels[index];
    SurfaceStateGuard guard(dc_);
    if (row.whiteBackground) dc_.SetBackgroundColor(kWhite);
    OrvaChart& c = *painter_.chart;
    if (row.recompute != nullptr) row.recompute(c);
    const Frame f(painter_, values_);
    const LineScale sc = row.scale(f);
    const int start = row.start(c);
    std::array<Polylines, 3> lines;
    for (int i = f.F - 1; i <= f.L; ++i) {
        if (i <= start) continue;
        for (int k = 0; k < row.lineCount; ++k) {
            const OscillatorLine& line = row.lines[static_cast<std::size_t>(k)];
            if (line.draws != nullptr && !line.draws(c, i)) continue;
            lines[static_cast<std::size_t>(k)].Add(f.X(i - 1), row.row(f, sc, f.V(line.id, i - 1)), f.X(i),
                                                   row.row(f, sc, f.V(line.id, i)));
        }
    }
    for (int k = 0; k < row.lineCount; ++k) {
        lines[static_cast<std::size_t>(k)].Draw(dc_, DataPen(row.lines[static_cast<std::size_t>(k)].pen(c)));
    }
    DrawLevels(f, dc_, row.levels(c), [&](double level, bool valueMode) { return row.level(f, sc, level, valueMode); });
}

// ---- Autoscaled lines ---------------------------------------------------------------------

void IndicatorPanels::AutoscaledPanel(int index) {
    const AutoscaledRow& row = kAutoscaled[index];
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();
    const bool twoLines = row.ids[1] >= 0;
    const bool fixed = row.levelRule == LevelRule::StochasticRsi;

    double max = 1;
    double min = 0;
    double range = 1;
    if (fixed) {
        f.Slot(row.slot, 1);
    } else {
        const int both[] = {row.ids[0], row.ids[1]};
        const auto [hi, lo] = Extremes(f, std::span<const int>(both, twoLines ? 2 : 1), f.F, f.L);
        f.Slot(row.slot, hi);
        f.Slot(row.slot + 1, lo);
        max = hi;
        min = lo;
        range = std::abs(max - min);
        // A one-line panel keeps a maximum of 0 off the top row (the pinned rule).
        if (!twoLines && max == 0.0) {
            max = 1;
            f.Slot(row.slot, max);
        }
        if (range == 0.0) range = 1;
    }
    const double offset = twoLines ? 0 : 1;
    auto rowOf = [&](double v) -> double {
        if (fixed) return f.r.top + 1 + ToInt(f.H - v * f.H);
        return f.r.top + offset + (max - v) * f.H / range;
    };

    const int start = row.start(s);
    std::array<Polylines, 2> lines;
    for (int j = f.F - 1; j <= f.L; ++j) {
        if (row.inclusive ? j < start : j <= start) continue;
        for (std::size_t k = 0; k < (twoLines ? 2u : 1u); ++k) {
            lines[k].Add(f.X(j - 1), rowOf(f.V(row.ids[k], j - 1)), f.X(j), rowOf(f.V(row.ids[k], j)));
        }
    }
    for (std::size_t k = 0; k < (twoLines ? 2u : 1u); ++k) lines[k].Draw(dc_, DataPen(row.pens[k](f.chart)));

    DrawLevels(f, dc_, row.levels(s), [&](double level, bool valueMode) -> LevelPlace {
        switch (row.levelRule) {
            case LevelRule::StochasticRsi:
                return {ToInt(f.r.top + f.FullHeight() * (100 - level) / 100), Format("%.0f%%", level)};
            case LevelRule::AlwaysValue: valueMode = true; break;
            case LevelRule::ByFlag: break;
        }
        return PercentOrValue(
            f, level, valueMode, [&](double v) { return ToInt(f.r.top + (max - v) * f.H / range); }, row.valueFormat);
    });
}

// ---- Zero-centred lines and histograms ---------------------------------------------------

void IndicatorPanels::ZeroCentredPanel(int index) {
    const ZeroCentredRow& row = kZeroCentred[index];
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();
    const OrvaChart& c = f.chart;

    // The scale: the extremes of the drawn bars (the trigger and the lower
    // histogram count too), published as found, then widened to take in zero.
    const bool secondInScale = row.secondId >= 0;
    const int ids[] = {row.mainId, row.secondId};
    auto [max, min] = Extremes(f, std::span<const int>(ids, secondInScale ? 2 : 1), f.F, f.L);
    f.Slot(row.slot, max);
    f.Slot(row.slot + 1, min);
    if (min > 0) min = 0;
    if (max < 0) max = 0;
    double o = max - min;
    if (o == 0.0) o = 1;
    const double H = f.H;
    const double lift = row.gator ? 1 : 0;
    auto y = [&](double v) { return f.r.top + H - (v + o) * H / (2 * o) + lift; };
    const double z = f.r.top + H - o * H / (2 * o) + 1;
    const int zi = ToInt(z);

    const Pen mainPen = DataPen(row.mainPen(c));
    const Pen belowPen = DataPen(row.belowPen(c));
    const Pen abovePen = DataPen(row.abovePen(c));
    const bool lineMode = row.style != nullptr && row.style(s) != 0;
    const bool gradient = row.gradient(s);
    const int mainStart = row.mainStart(s);
    const int triggerStart = row.triggerStart != nullptr ? row.triggerStart(s) : 0;

    Polylines below;
    Polylines above;
    Polylines trigger;
    auto addTrigger = [&](int j) {
        if (row.triggerPen == nullptr || j <= triggerStart) return;
        auto t = [&](int bar) { return ToInt(H - (f.V(row.secondId, bar) + o) * H / (2 * o)) + f.r.top; };
        trigger.Add(f.X(j - 1), t(j - 1), f.X(j), t(j));
    };

    // A filled bar outlined in a lighter or darker shade of its colour.
    auto filledBar = [&](int left, int right, int top, int bottom, Color colour, bool belowZero) {
        colour &= 0xFFFFFF;
        if (gradient) {
            f.painter.FillGradient(dc_, Rect{left, std::min(top, bottom), right, std::max(top, bottom)}, colour,
                                   !belowZero);
            return;
        }
        SurfaceStateGuard barGuard(dc_);
        const int shift = orva::platform::ColorRGBToHLS(colour).luminance < 100 ? 330 : -330;
        dc_.SelectPen(Pen::Cosmetic(orva::platform::kPenStyleSolid, orva::platform::ColorAdjustLuma(colour, shift, true)));
        dc_.SelectBrush(Brush::Solid(colour));
        dc_.Rectangle(Rect{left, std::min(top, bottom), right, std::max(top, bottom)});
    };

    if (lineMode) {
        double previous = z;
        for (int j = f.F - 1; j <= f.L; ++j) {
            if (j > mainStart) {
                const double now = y(f.V(row.mainId, j));
                const double from = row.bothEnds ? y(f.V(row.mainId, j - 1)) : previous;
                (now > z ? below : above).Add(f.X(j - 1), from, f.X(j), now);
                previous = now;
            }
            addTrigger(j);
        }
        below.Draw(dc_, belowPen);
        above.Draw(dc_, abovePen);
    } else {
        BarSlots slots = BarSlots::Common(f);
        const Pen upPen = DataPen(s.PEN_GTR_UP);
        const Pen downPen = DataPen(s.PEN_GTR_DOWN);
        for (int j = f.F - 1; j <= f.L; ++j) {
            const std::pair<int, int> slot = slots.Next();
            const int left = slot.first;
            const int right = slot.second;
            if (j > mainStart) {
                // One bar of a histogram, drawn when its side is wanted.
                auto bar = [&](double r, const Pen& linePen, Color belowColour, Color aboveColour, bool drawBelow,
                               bool drawAbove) {
                    const int ri = ToInt(r);
                    if (right == left) {
                        dc_.SelectPen(linePen);
                        dc_.Line(Point{left, ri}, Point{left, zi});
                    } else if (ri == zi) {
                        dc_.SelectPen(linePen);
                        dc_.Line(Point{left, zi}, Point{right, zi});
                    } else if (r > z) {
                        if (drawBelow) filledBar(left, right, ri, zi, belowColour, true);
                    } else if (drawAbove) {
                        filledBar(left, right, zi, ri, aboveColour, false);
                    }
                };
                if (row.gator) {
                    const double u = f.V(row.mainId, j);
                    const bool upperGrew = u > f.V(row.mainId, j - 1);
                    const Color upperColour = upperGrew ? s.PEN_GTR_UP.color : s.PEN_GTR_DOWN.color;
                    bar(y(u), upperGrew ? upPen : downPen, upperColour, upperColour, false, true);
                    const double w = f.V(row.secondId, j);
                    const bool lowerGrew = f.V(row.secondId, j - 1) > w;
                    const Color lowerColour = lowerGrew ? s.PEN_GTR_UP.color : s.PEN_GTR_DOWN.color;
                    bar(y(w), lowerGrew ? upPen : downPen, lowerColour, lowerColour, true, false);
                } else {
                    bar(y(f.V(row.mainId, j)), mainPen, row.belowPen(c).color, row.abovePen(c).color, true, true);
                }
            }
            addTrigger(j);
        }
    }
    if (row.triggerPen != nullptr) trigger.Draw(dc_, DataPen(row.triggerPen(c)));

    DrawLevels(f, dc_, row.levels(s), [&](double level, bool valueMode) {
        return PercentOrValue(
            f, level, valueMode, [&](double v) { return ToInt(f.r.top + H - (v + o) * H / (2 * o)); }, "%.2f");
    });
}

// ---- Ribbon and Quartz Nine ---------------------------------------------------------------

void IndicatorPanels::Ribbon() {
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();
    auto idOf = [](int line) { return line == 0 ? 34 : 106 + line; };

    double max = std::numeric_limits<double>::lowest();
    double min = std::numeric_limits<double>::max();
    for (int j = std::max(f.F - 1, 0); j <= f.L; ++j) {
        for (int line = 0; line < 8; ++line) {
            const double v = f.V(idOf(line), j);
            max = std::max(max, v);
            min = std::min(min, v);
        }
    }
    f.Slot(panel_slot::kRibbon, min);
    f.Slot(panel_slot::kRibbon + 1, max);
    double range = std::abs(max - min);
    if (range == 0.0 || !std::isfinite(range)) range = 1;
    // The published maximum places the lines; a maximum of exactly 0 becomes 1.
    double top = f.painter.panelScale[panel_slot::kRibbon + 1];
    if (top == 0.0) {
        top = 1;
        f.Slot(panel_slot::kRibbon + 1, top);
    }
    auto rowOf = [&](double v) { return f.r.top + 1 + (top - v) * f.H / range; };

    std::array<Polylines, 8> lines;
    for (int j = std::max(f.F - 1, 1); j <= f.L; ++j) {
        for (int line = 0; line < 8; ++line) {
            lines[static_cast<std::size_t>(line)].Add(f.X(j - 1), rowOf(f.V(idOf(line), j - 1)), f.X(j),
                                                      rowOf(f.V(idOf(line), j)));
        }
    }
    for (int line = 0; line < 8; ++line) {
        Pen pen = support::PenFromRecord(s.RBNI_FAST);
        pen.color = orva::platform::InterpolateColor(static_cast<unsigned>(line), 8, s.RBNI_FAST.color & 0xFFFFFF,
                                                     s.RBNI_SLOW.color & 0xFFFFFF);
        lines[static_cast<std::size_t>(line)].Draw(dc_, pen);
    }
}

void IndicatorPanels::QuartzNine() {
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();
    const bool invert = s.QZ9_INVERT != 0;
    const bool difference = s.QZ9_MODE != 0;
    auto value = [&](int line, int bar) -> double {
        const double v = f.V(line == 0 ? 35 : 117 + line, bar);
        return invert ? -v : v;
    };
    auto shown = [&](int line) { return s.QZ9_SHOW[static_cast<std::size_t>(line)] != 0; };

    double max = invert ? std::numeric_limits<double>::lowest() : -std::numeric_limits<double>::min();
    double min = std::numeric_limits<double>::max();
    for (int j = std::max(f.F - 1, 0); j <= f.L; ++j) {
        const double a = value(0, j);
        if (!difference) {
            if (a != 0.0 && shown(0)) max = std::max(max, a), min = std::min(min, a);
            for (int n = 1; n <= 6; ++n) {
                const double b = value(n, j);
                if (b != 0.0 && shown(n)) max = std::max(max, b), min = std::min(min, b);
            }
        } else {
            for (int n = 1; n <= 6; ++n) {
                const double b = value(n, j);
                if (b != 0.0 && shown(n)) max = std::max(max, std::abs(b - a));
            }
            min = -max;
        }
    }
    f.Slot(panel_slot::kQuartzNine, min);
    f.Slot(panel_slot::kQuartzNine + 1, max);
    double range = std::abs(max - min);
    if (range == 0.0 || !std::isfinite(range)) range = 1;
    const double top = f.painter.panelScale[panel_slot::kQuartzNine + 1];
    auto rowOf = [&](double v) { return f.r.top + 1 + (top - v) * f.H / range; };

    std::array<Polylines, 7> lines;
    for (int j = std::max(f.F - 1, 1); j <= f.L; ++j) {
        const double a0 = value(0, j - 1);
        const double a1 = value(0, j);
        if (a0 != 0.0 && a1 != 0.0 && shown(0)) {
            if (difference) {
                lines[0].Add(f.X(j - 1), rowOf(0), f.X(j), rowOf(0));
            } else {
                lines[0].Add(f.X(j - 1), rowOf(a0), f.X(j), rowOf(a1));
            }
        }
        for (int n = 1; n <= 6; ++n) {
            double b0 = value(n, j - 1);
            double b1 = value(n, j);
            if (b0 == 0.0 || b1 == 0.0 || !shown(n)) continue;
            if (difference) b0 -= a0, b1 -= a1;
            lines[static_cast<std::size_t>(n)].Add(f.X(j - 1), rowOf(b0), f.X(j), rowOf(b1));
        }
    }
    // The lines keep their stored widths, also when printing.
    for (int n = 0; n < 7; ++n) {
        lines[static_cast<std::size_t>(n)].Draw(dc_, support::PenFromRecord(s.QZ9_PEN[static_cast<std::size_t>(n)]));
    }
}

// ---- CCI and momentum ----------------------------------------------------------------------

void IndicatorPanels::Cci() {
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();
    const double H = f.H;
    auto y = [&](double v) { return ToInt(f.r.top + H - (v + 300) * H / 600 + 1); };
    const int z = ToInt(f.r.top + H / 2 + 1);
    f.Text(panel_text::kCci, Format("%0.2f", 300));

    const Pen cciPen = DataPen(s.PEN_CCI, 1);
    Pen highlightPen = cciPen;
    highlightPen.color = s.TICK_PEN_HL.color & 0xFFFFFF;
    Pen wcciLinePen = cciPen;
    wcciLinePen.color = s.PEN_WCCI_LINE.color & 0xFFFFFF;
    const bool gradient = s.SHOW_GRADIENT_CCI != 0;
    const int period = s.PERIOD_CCI;

    if (s.CCI_DISPAS != 0 && s.LINE_TYPE_CCI != 0) {
        // The line starts on the zero line one bar before its first value.
        bool first = true;
        Point previous;
        for (int i = f.F - 2; i <= f.L; ++i) {
            if (i <= period) continue;
            if (first) previous = Point{f.X(i - 1), z}, first = false;
            const Point now{f.X(i), y(f.V(3, i))};
            dc_.SelectPen(f.Highlighted(now) ? highlightPen : cciPen);
            dc_.Line(previous, now);
            previous = now;
        }
    } else {
        BarSlots slots = BarSlots::Common(f);
        const bool standard = s.CCI_DISPAS != 0;
        for (int i = f.F - 1; i <= f.L; ++i) {
            const auto [left, right] = slots.Next();
            if (i <= period) continue;
            const int c = y(f.V(3, i));
            if (standard) {
                DrawCommonBar(f, dc_, HistogramBar{left, right, c, z}, cciPen, s.PEN_CCI.color & 0xFFFFFF, gradient);
                continue;
            }
            // W-CCI: bars coloured by their side, the CCI line over them.
            const Point centre{(left + right) / 2, c};
            if (left == right) {
                dc_.SelectPen(wcciLinePen);
                dc_.Line(Point{left, c}, Point{left, z});
            } else if (c == z) {
                dc_.SelectPen(wcciLinePen);
                dc_.Line(Point{left, z}, Point{right, z});
            } else {
                Color colour = (c < z ? s.PEN_WCCI_UP.color : s.PEN_WCCI_DOWN.color) & 0xFFFFFF;
                if (f.Highlighted(centre)) colour = f.HighlightColour();
                FillBar(f.painter, dc_, left, right, c, z, colour, gradient);
            }
            dc_.SelectPen(f.Highlighted(centre) ? highlightPen : cciPen);
            dc_.Line(Point{left - 1, y(f.V(3, i - 1))}, Point{right, c});
        }
    }

    DrawLevels(f, dc_, MakeLevels(s.CCI_DISP_THRESH, s.CCI_PEN_THRESH, s.CCI_THRESH, s.CCI_PV_THRESH),
               [&](double level, bool valueMode) -> LevelPlace {
                   if (valueMode) return {y(level), Format("%.2f", level)};
                   return {f.PercentRow(level) + 1, Format("%.0f%%", level)};
               });
}

void IndicatorPanels::Momentum() {
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();
    const orva::chart::PrefsIndicatorMOM& m = f.chart.prefsMOM;
    const double H = f.H;

    double M = 0;
    const int end = std::min(f.ViewEnd(), f.chart.GetCurrentBar());
    for (int j = f.F; j < end; ++j) M = std::max(M, std::abs(static_cast<double>(f.V(13, j))));
    if (M == 0.0) M = 1;
    f.Text(panel_text::kMom, Format("%4.2f", M));
    auto y = [&](double v) { return ToInt(f.r.top + H - (v + M) * H / (2 * M) + 1); };
    const int z = ToInt(f.r.top + H / 2 + 2);

    const Pen momPen = DataPen(m.PEN_MOM);
    const Pen averagePen = DataPen(m.PEN_MOMMA);
    Polylines momentum;
    Polylines average;
    Point previousMom{f.X(f.F - 1), f.F == 0 ? z : y(f.V(13, f.F - 1))};
    Point previousAverage{f.X(f.F - 1), f.F == 0 ? z : y(f.V(70, f.F - 1))};
    auto averageSegment = [&](int i) {
        if (i <= m.PERIOD_MOMMA) return;
        const Point now{f.X(i), y(f.V(70, i))};
        average.segments.push_back(Segment{previousAverage, now});
        previousAverage = now;
    };
    if (m.LINES_MOM != 0) {
        for (int i = std::max(f.F, 1); i <= f.L; ++i) {
            if (i <= m.PERIOD_MOM) continue;
            const Point now{f.X(i), y(f.V(13, i))};
            momentum.segments.push_back(Segment{previousMom, now});
            previousMom = now;
            averageSegment(i);
        }
        momentum.Draw(dc_, momPen);
    } else {
        BarSlots slots = BarSlots::Narrow(f);
        const bool gradient = s.SHOW_GRADIENT_MOM != 0;
        for (int i = f.F; i <= f.L; ++i) {
            const auto [left, right] = slots.Next();
            if (i <= m.PERIOD_MOM) continue;
            const int v = y(f.V(13, i));
            if (left == right) {
                dc_.SelectPen(momPen);
                dc_.Line(Point{f.X(i), v}, Point{f.X(i), z});
            } else if (f.Highlighted(Point{(left + right) / 2, v})) {
                FillBar(f.painter, dc_, left, right, v, z, f.HighlightColour(), false);
            } else {
                FillBar(f.painter, dc_, left, right, v, z, m.PEN_MOM.color & 0xFFFFFF, gradient);
            }
            averageSegment(i);
        }
    }
    average.Draw(dc_, averagePen);

    DrawLevels(f, dc_, MakeLevels(m.MOM_DISP_THRESH, m.MOM_PEN_THRESH, m.MOM_THRESH, m.MOM_PV_THRESH),
               [&](double level, bool valueMode) {
                   return PercentOrValue(
                       f, level, valueMode, [&](double v) { return ToInt(f.r.top + H - (v + M) * H / (2 * M)); },
                       "%.2f");
               });
}

// ---- MACD -------------------------------------------------------------------------------------

void IndicatorPanels::Macd() {
    SurfaceStateGuard guard(dc_);
    dc_.SelectBrush(Brush::Hollow());
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();
    const double H = f.H;
    const int mode = s.MOD_MACD;
    const bool both = mode == 2;
    const bool bands = s.MACD_BB_SHOW != 0;
    const int S = std::max(s.PERIOD_MACD1, s.PERIOD_MACD2);

    // Series of the mode: the charted one (scale), its bands and its trigger.
    const int scaleId = mode == 1 ? 45 : 44;
    const int upperId = mode == 1 ? 117 : 115;
    const int lowerId = mode == 1 ? 116 : 114;
    const int histogramId = mode == 0 ? 44 : 45;
    const int lineId = mode == 1 ? 45 : 44;
    const int triggerId = mode == 1 ? 46 : 43;

    double M = 0;
    const int end = std::min(f.ViewEnd(), f.chart.GetCurrentBar());
    for (int j = std::max(S, f.F); j <= end; ++j) {
        M = std::max(M, std::abs(static_cast<double>(f.V(scaleId, j))));
        if (bands) {
            M = std::max(M, std::abs(static_cast<double>(f.V(upperId, j))));
            M = std::max(M, std::abs(static_cast<double>(f.V(lowerId, j))));
        }
    }
    if (M == 0.0) M = 1;
    f.Text(panel_text::kMacd, Format("%4.2f", M));
    auto y = [&](double v) { return f.r.top + H - (v + M) * H / (2 * M) + 1; };
    const int z = ToInt(f.r.top + H / 2 + 1);

    const Pen falling = DataPen(s.PEN_MACD1);
    const Pen rising = DataPen(s.PEN_MACD2);
    const Pen triggerPen = DataPen(s.PEN_MACDT);
    const Pen bandPen = support::PenFromRecord(s.MACD_BB_PEN);
    const Pen neutral = Pen::Solid(s.MACD_BB_NCOLOR & 0xFFFFFF, falling.width);
    const Color risingColour = s.PEN_MACD2.color & 0xFFFFFF;
    const Color fallingColour = s.PEN_MACD1.color & 0xFFFFFF;
    const Color neutralColour = s.MACD_BB_NCOLOR & 0xFFFFFF;
    enum class Side { Rising, Falling, Neutral };
    // The band rule: above the upper band rising, below the lower one falling, else neutral.
    auto bandSide = [&](int yv, int upper, int lower) {
        if (yv < upper) return Side::Rising;
        if (yv > lower) return Side::Falling;
        return Side::Neutral;
    };
    auto penOf = [&](Side side) { return side == Side::Rising ? rising : side == Side::Falling ? falling : neutral; };
    auto colourOf = [&](Side side) {
        return side == Side::Rising ? risingColour : side == Side::Falling ? fallingColour : neutralColour;
    };

    std::vector<Point> upperPoints;
    std::vector<Point> lowerPoints;
    Polylines trigger;
    const bool triggerShown = !Hidden(s.PEN_MACDT);
    auto addTrigger = [&](int i) {
        if (!triggerShown || i <= s.PERIOD_MACDT) return;
        trigger.Add(f.X(i - 1), y(f.V(triggerId, i - 1)), f.X(i), y(f.V(triggerId, i)));
    };

    if (s.STYLE_MACD == 0 || both) {
        BarSlots slots = BarSlots::Common(f);
        const bool gradient = s.SHOW_GRADIENT_MACD != 0;
        // With both series the difference bars follow the difference's own bands.
        const int barUpperId = both ? 117 : upperId;
        const int barLowerId = both ? 116 : lowerId;
        for (int i = f.F - 1; i <= f.L; ++i) {
            const auto [left, right] = slots.Next();
            if (i > S) {
                const int yv = ToInt(y(f.V(histogramId, i)));
                const int yp = ToInt(y(f.V(histogramId, i - 1)));
                int yu = 0;
                int yl = 0;
                if (bands) {
                    yu = ToInt(y(f.V(barUpperId, i)));
                    yl = ToInt(y(f.V(barLowerId, i)));
                    if (!both) {
                        upperPoints.push_back(Point{f.X(i), yu - 1});
                        lowerPoints.push_back(Point{f.X(i), yl - 1});
                    }
                }
                Side side = yv < z ? Side::Rising : Side::Falling;
                if (bands) {
                    side = bandSide(yv, yu, yl);
                } else if (s.MACD_COLOR_DIR != 0) {
                    side = yv <= yp ? Side::Rising : Side::Falling;
                }
                if (left == right) {
                    dc_.SelectPen(bands ? penOf(side) : (yv < z ? rising : falling));
                    dc_.Line(Point{left, z}, Point{left, yv});
                } else if (yv == z) {
                    dc_.SelectPen(bands ? penOf(side) : falling);
                    dc_.Line(Point{left, z}, Point{right, z});
                } else {
                    const Point test{(left + right) / 2, yv < z ? z : yv};
                    const bool lit = f.Highlighted(test);
                    FillBar(f.painter, dc_, left, right, yv, z, lit ? f.HighlightColour() : colourOf(side), gradient);
                }
            }
            if (!both) addTrigger(i);
        }
    }
    if (s.STYLE_MACD == 1 || both) {
        Polylines risingLine;
        Polylines fallingLine;
        Polylines neutralLine;
        bool first = true;
        Point previous;
        for (int i = f.F - 1; i <= f.L; ++i) {
            if (i > S) {
                const int yv = ToInt(y(f.V(lineId, i)));
                if (first) previous = Point{f.X(i - 1), z}, first = false;
                Side side = yv < z ? Side::Rising : Side::Falling;
                if (bands) {
                    const int yu = ToInt(y(f.V(upperId, i)));
                    const int yl = ToInt(y(f.V(lowerId, i)));
                    upperPoints.push_back(Point{f.X(i), yu - 1});
                    lowerPoints.push_back(Point{f.X(i), yl - 1});
                    side = bandSide(yv, yu, yl);
                } else if (s.MACD_COLOR_DIR != 0) {
                    side = yv <= previous.y ? Side::Rising : Side::Falling;
                }
                const Point now{f.X(i), yv};
                Polylines& line = side == Side::Rising ? risingLine : side == Side::Falling ? fallingLine : neutralLine;
                line.segments.push_back(Segment{previous, now});
                previous = now;
            }
            addTrigger(i);
        }
        risingLine.Draw(dc_, rising);
        fallingLine.Draw(dc_, falling);
        neutralLine.Draw(dc_, neutral);
    }
    trigger.Draw(dc_, triggerPen);
    if (bands && bandPen.Visible()) {
        dc_.SelectPen(bandPen);
        if (upperPoints.size() > 1) dc_.Polyline(upperPoints);
        if (lowerPoints.size() > 1) dc_.Polyline(lowerPoints);
    }

    DrawLevels(f, dc_, MakeLevels(s.MACD_DISP_THRESH, s.MACD_PEN_THRESH, s.MACD_THRESH, s.MACD_PV_THRESH),
               [&](double level, bool valueMode) {
                   return PercentOrValue(
                       f, level, valueMode, [&](double v) { return ToInt(f.r.top + H - (v + M) * H / (2 * M)); },
                       "%.2f");
               });
}

// ---- Volume and open interest -------------------------------------------------------------------

namespace {

/// The largest volume and open interest of the drawn bars, published in the
/// slots; each part then takes its scale from them.
std::pair<double, double> VolumeAndInterestMaxima(const Frame& f) {
    double volume = 0;
    double interest = 0;
    for (int i = f.F; i <= f.L; ++i) {
        volume = std::max(volume, static_cast<double>(f.chart.GetVolume(i)));
        interest = std::max(interest, static_cast<double>(f.chart.GetOpenInterest(i)));
    }
    f.Slot(panel_slot::kVoi, interest);
    f.Slot(panel_slot::kVoi + 1, volume);
    return {volume, interest};
}

/// The price a bar's close is compared with for its volume colour.
double ComparedPrice(const OrvaChart& c, int i, int from) {
    switch (from) {
        case 0: return c.GetOpen(i - 1);
        case 1: return c.GetHigh(i - 1);
        case 2: return c.GetLow(i - 1);
        case 3: return c.GetClose(i - 1);
        case 4: return c.GetOpen(i);
        case 5: return c.GetHigh(i);
        case 6: return c.GetLow(i);
        default: return c.GetClose(i - 1);
    }
}

}  // namespace

void IndicatorPanels::VolumeHistogram() {
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    const OrvaChart& c = f.chart;
    const orva::chart::PrefsIndicatorVOI& v = c.prefsVOI;
    const auto [volumeMax, interestMax] = VolumeAndInterestMaxima(f);
    double scale = v.SAMES_VOI && interestMax > volumeMax ? interestMax : volumeMax;
    if (scale == 0.0) scale = 1;
    const int Hv = f.FullHeight() - 1;
    const double factor = Hv / scale;
    const int n = c.GetBarCount();

    const Pen volumePen = DataPen(v.PEN_VOL);
    const Pen secondPen = DataPen(v.PEN_VOL2);
    Pen highlightPen = support::PenFromRecord(c.settings.TICK_PEN_HL);
    highlightPen.width = volumePen.width;
    dc_.SelectPen(volumePen);
    BarSlots slots = BarSlots::Common(f);
    for (int i = f.F - 1; i <= f.L; ++i) {
        const auto [left, right] = slots.Next();
        if (i <= 0) continue;
        long long volume = static_cast<long long>(c.GetVolume(i));
        // A missing volume repeats the previous bar's, but the last bar keeps its own.
        if (volume <= 0 && i < n - 1) volume = static_cast<long long>(c.GetVolume(i - 1));
        const int top = f.r.top + 1 + Hv - ToInt(static_cast<double>(volume) * factor);
        const int bottom = f.r.top + Hv;
        Color colour = v.PEN_VOL.color & 0xFFFFFF;
        if (v.TWO_COLOR_VOI) {
            if (ComparedPrice(c, i, c.settings.TICK_CMP_FROM) > c.GetClose(i)) {
                dc_.SelectPen(volumePen);
            } else {
                colour = v.PEN_VOL2.color & 0xFFFFFF;
                dc_.SelectPen(secondPen);
            }
            if (f.Highlighted(Point{(left + right) / 2, top})) {
                colour = f.HighlightColour();
                dc_.SelectPen(highlightPen);
            }
        }
        if (left == right) {
            dc_.Line(Point{left, top}, Point{left, bottom});
        } else if (top < bottom) {
            // A bar of no volume (top below the bottom row) fills nothing.
            dc_.FillRect(Rect{std::max(left, 0), top, right, bottom}, colour);
        }
    }
    dc_.SetBackgroundColor(kWhite);
}

void IndicatorPanels::OpenInterestLine() {
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    const OrvaChart& c = f.chart;
    const orva::chart::PrefsIndicatorVOI& v = c.prefsVOI;
    const auto [volumeMax, interestMax] = VolumeAndInterestMaxima(f);
    double scale = v.SAMES_VOI && volumeMax > interestMax ? volumeMax : interestMax;
    if (scale == 0.0) scale = 1;
    const int Ho = f.H;
    const double factor = Ho / scale;
    const int n = c.GetBarCount();
    auto oi = [&c](int i) { return static_cast<double>(c.GetOpenInterest(i)); };

    Polylines line;
    Point previous{f.X(f.F) - f.P, f.r.top + Ho - ToInt(oi(f.F) * factor)};
    for (int i = f.F; i <= f.L; ++i) {
        double u = oi(i);
        // A gap in the open interest is filled from its neighbours.
        if (u <= 0) {
            if (oi(i - 1) > 0 && oi(i + 1) > 0) {
                u = (oi(i - 1) + oi(i + 1)) / 2;
            } else if (oi(i - 1) > 0) {
                if (i < n) u = oi(i - 1);
            } else {
                u = oi(i - 2);
            }
        }
        const Point now{f.X(i), f.r.top + Ho - ToInt(u * factor) + 1};
        line.segments.push_back(Segment{previous, now});
        previous = now;
    }
    line.Draw(dc_, DataPen(v.PEN_OI));

    DrawLevels(f, dc_, MakeLevels(v.VOL_DISP_THRESH, v.VOL_PEN_THRESH, v.VOL_THRESH, v.VOL_PV_THRESH),
               [&](double level, bool valueMode) {
                   return PercentOrValue(
                       f, level, valueMode, [&](double t) { return ToInt(f.r.top + (scale - t) * Ho / scale); },
                       "%.0f");
               });
}

// ---- Seasonal and probability ---------------------------------------------------------------------

void IndicatorPanels::Seasonal() {
    const OrvaChart& c = *painter_.chart;
    if (c.TYPE != orva::chart::chart_type::kContractDaily || c.settings.SHOW_SEAS == 0) return;
    SurfaceStateGuard guard(dc_);
    dc_.SetBackgroundColor(kWhite);
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();
    const int Hf = f.FullHeight() - 1;
    auto y = [&](double v) { return f.r.top + 1 + Hf - ToInt(v * Hf); };

    if (s.SEAS_FILL != 0) {
        const int fillId = s.SEAS_FILL_WHICH == 0 ? 23 : 66;
        const int n = ToInt(f.r.Width() / static_cast<double>(std::max(painter_.barSpacing, 1.0f))) + 6;
        std::vector<Point> points(1);
        for (int k = 1; k < n; ++k) {
            const int b = f.F - 1 + k;
            if (b > 0) points.push_back(Point{f.X(f.F) + (k - 1) * f.P, y(f.V(fillId, b))});
        }
        // The area is closed along the pane's bottom; it needs at least three
        // stored points to close it from the last two.
        if (points.size() >= 4) {
            points[0] = Point{points[1].x, f.r.top + Hf};
            points.back() = Point{points[points.size() - 2].x, f.r.top + Hf};
            const Color colour = s.PEN_SEAS3.color & 0xFFFFFF;
            if (s.SHOW_GRADIENT_SEAS != 0) {
                f.painter.FillRegionGradient(dc_, points, colour);
            } else {
                SurfaceStateGuard fillGuard(dc_);
                dc_.SelectPen(Pen{orva::platform::kPenStyleNull, 0, colour});
                dc_.SelectBrush(Brush::Solid(colour));
                dc_.Polygon(points, orva::platform::FillMode::Alternate);
            }
        }
    }

    Polylines first;
    Polylines second;
    for (int b = f.F - 1, x = f.X(f.F - 1); x < f.r.right; ++b, x += f.P) {
        for (auto [shown, id, line] : {std::tuple{s.SHOW_SEAS1 != 0, 23, &first}, std::tuple{s.SHOW_SEAS2 != 0, 66, &second}}) {
            if (!shown) continue;
            const double before = f.V(id, b - 1);
            const double now = f.V(id, b);
            if (before > -1 && now > -1) line->Add(x - f.P, y(before), x, y(now));
        }
    }
    first.Draw(dc_, DataPen(s.PEN_SEAS1, 1));
    second.Draw(dc_, DataPen(s.PEN_SEAS2, 1));

    DrawLevels(f, dc_, MakeLevels(s.SEAS_DISP_THRESH, s.SEAS_PEN_THRESH, s.SEAS_THRESH),
               [&](double level, bool) { return PercentLabel(f.r.top + 1 + Hf - ToInt(level / 100 * Hf), level); });
}

void IndicatorPanels::Probability() {
    const OrvaChart& c = *painter_.chart;
    if (c.TYPE != orva::chart::chart_type::kContractDaily) return;
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();
    const double H = f.H;
    const int end = f.ViewEnd();
    double M = 0;
    for (int j = f.F; j <= end; ++j) M = std::max(M, std::abs(std::trunc(static_cast<double>(f.V(19, j)))));
    if (M == 0.0) M = 1;
    f.Text(panel_text::kProb, Format("%4.2f", M));
    auto y = [&](double v) { return ToInt(f.r.top + H + 1 - (v + M) * H / (2 * M)); };
    const int z = ToInt(f.r.top + H / 2 + 1);

    const int n = c.GetBarCount();
    const Color colour = s.PEN_MPROB.color & 0xFFFFFF;
    const Pen linePen = dc_.GetPen();
    BarSlots slots = BarSlots::Common(f);
    for (int i = f.F - 1; i <= end; ++i) {
        const auto [left, right] = slots.Next();
        // Past the data the bars follow the seasonal study as far as it has values.
        if (i >= n && f.V(23, i) == -1.0f) continue;
        DrawCommonBar(f, dc_, HistogramBar{left, right, y(f.V(19, i)), z}, linePen, colour,
                      s.SHOW_GRADIENT_PROB != 0, false);
    }

    DrawLevels(f, dc_, MakeLevels(s.MPROB_DISP_THRESH, s.MPROB_PEN_THRESH, s.MPROB_THRESH, s.MPROB_PV_THRESH),
               [&](double level, bool valueMode) {
                   return PercentOrValue(
                       f, level, valueMode, [&](double v) { return ToInt(f.r.top + H + 1 - (v + M) * H / (2 * M)); },
                       "%.2f");
               });
}

// ---- Option strike value and strike price -----------------------------------------------------

namespace {

/// The chosen option's history (the set of the chart's strike and kind), or
/// null when the option chain has no such option.
orva::marketdata::VDataSetOptions* ChosenOption(OrvaChart& c) {
    try {
        return &c.optionsMonth->FindNextStrike(c.optionStrike, c.optionKind);
    } catch (const std::exception&) {
        return nullptr;
    }
}

/// The option's record of bar i, or null when the bar has none.
const orva::marketdata::VDataRecOption* OptionRecord(orva::marketdata::VDataSetOptions& set, int i) {
    try {
        return set.GetAt(i);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool HasOptionsPanel(const OrvaChart& c) {
    return c.TYPE == orva::chart::chart_type::kContractDaily && c.optionsMonth != nullptr;
}

}  // namespace

void IndicatorPanels::OptionStrikeValue() {
    OrvaChart& c = *painter_.chart;
    if (!HasOptionsPanel(c)) return;
    SurfaceStateGuard guard(dc_);
    if (c.optionStrike < 0) c.PrepareOSV();
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();
    const double H = f.H;
    orva::marketdata::VDataSetOptions* option = ChosenOption(c);

    double M = 0;
    if (option != nullptr) {
        for (int i = std::max(f.F, 0); i <= c.GetCurrentBar(); ++i) {
            if (const auto* r = OptionRecord(*option, i)) {
                M = std::max(M, std::abs(static_cast<double>(r->GetPrice()) - r->GetTheoreticalPrice()));
            }
        }
    }
    if (M == 0.0) M = 1;
    f.Text(panel_text::kOsv, Format("%4.2f", M));
    auto y = [&](double d) { return ToInt(f.r.top + H + 1 - (d + M) * H / (2 * M)); };
    const int z = ToInt(f.r.top + H / 2 + 1);
    const int middle = ToInt(f.r.top + H / 2);

    if (option != nullptr) {
        const Pen below = DataPen(s.COLOR_OSV1, 1);
        const Pen above = DataPen(s.COLOR_OSV2, 1);
        const bool gradient = s.SHOW_GRADIENT_OSV != 0;
        BarSlots slots = BarSlots::Narrow(f);
        for (int i = f.F; i <= f.L; ++i) {
            const auto [left, right] = slots.Next();
            const auto* r = OptionRecord(*option, i);
            if (r == nullptr) continue;
            const double d = static_cast<double>(r->GetPrice()) - r->GetTheoreticalPrice();
            const int yd = y(d);
            if (d == 0.0) {
                // No difference: a flat line, in the discount colour while the price is only estimated.
                dc_.SelectPen(r->IsEstimated() ? below : above);
                dc_.Line(Point{left, z}, Point{right, z});
            } else if (left == right) {
                dc_.SelectPen(yd <= middle ? above : below);
                dc_.Line(Point{f.X(i), yd}, Point{f.X(i), z});
            } else if (f.Highlighted(Point{(left + right) / 2, yd})) {
                FillBar(f.painter, dc_, left, right, yd, z, f.HighlightColour(), false);
            } else {
                const Color colour = (yd <= middle ? s.COLOR_OSV2.color : s.COLOR_OSV1.color) & 0xFFFFFF;
                FillBar(f.painter, dc_, left, right, yd, z, colour, gradient);
            }
        }
    }

    DrawLevels(f, dc_, MakeLevels(s.OSV_DISP_THRESH, s.OSV_PEN_THRESH, s.OSV_THRESH, s.OSV_PV_THRESH),
               [&](double level, bool valueMode) -> LevelPlace {
                   // Without the option there is no value scale: value levels are left out.
                   if (valueMode && option == nullptr) return {kNoRow, {}};
                   return PercentOrValue(
                       f, level, valueMode, [&](double v) { return ToInt(f.r.top + H + 1 - (v + M) * H / (2 * M)); },
                       "%.2f");
               });
}

void IndicatorPanels::StrikePrice() {
    OrvaChart& c = *painter_.chart;
    if (!HasOptionsPanel(c)) return;
    SurfaceStateGuard guard(dc_);
    c.PrepareSTRK();
    orva::marketdata::VDataSetOptions* option = ChosenOption(c);
    if (option == nullptr) return;
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();

    const auto* first = OptionRecord(*option, std::max(f.F, 0));
    double hi = first != nullptr ? first->GetPrice() : 0.0;
    double lo = hi;
    for (int i = f.F; i < std::min(f.L, c.GetCurrentBar()); ++i) {
        if (const auto* r = OptionRecord(*option, i)) {
            hi = std::max({hi, static_cast<double>(r->GetPrice()), static_cast<double>(r->GetTheoreticalPrice())});
            lo = std::min({lo, static_cast<double>(r->GetPrice()), static_cast<double>(r->GetTheoreticalPrice())});
        }
    }
    f.Slot(panel_slot::kStrk, hi);
    f.Slot(panel_slot::kStrk + 1, lo);
    double range = std::abs(hi - lo);
    if (range == 0.0) range = 1;
    const double H = f.H == 0 ? 1 : f.H;
    f.Text(panel_text::kStrk, Format("%4.2f", range));
    auto y = [&](double p) { return f.r.top + 1 + (hi - p) * H / range; };

    Polylines market;
    Polylines theoretical;
    for (int i = f.F; i <= f.L; ++i) {
        const auto* before = OptionRecord(*option, i - 1);
        const auto* now = OptionRecord(*option, i);
        if (before == nullptr || now == nullptr) continue;
        market.Add(f.X(i - 1), y(before->GetPrice()), f.X(i), y(now->GetPrice()));
        theoretical.Add(f.X(i - 1), y(before->GetTheoreticalPrice()), f.X(i), y(now->GetTheoreticalPrice()));
    }
    market.Draw(dc_, DataPen(s.COLOR_VOI_STRK2));
    theoretical.Draw(dc_, DataPen(s.COLOR_VOI_STRK));

    DrawLevels(f, dc_, MakeLevels(s.STRK_DISP_THRESH, s.STRK_PEN_THRESH, s.STRK_THRESH, s.STRK_PV_THRESH),
               [&](double level, bool valueMode) {
                   return PercentOrValue(
                       f, level, valueMode, [&](double v) { return ToInt(f.r.top + 1 + (hi - v) * H / range); },
                       "%.2f");
               });
}

// ---- Commitment of Traders ---------------------------------------------------------------------

namespace {

using CotRows = orva::marketdata::VDataSetCOT::Map;

/// The report figures of one record, futures only or with options.
struct CotFigures {
    double openInterest = 0;
    std::array<double, 3> longs{};   ///< commercial, large, small
    std::array<double, 3> shorts{};

    CotFigures(const orva::marketdata::VDataRecCOT& record, bool withOptions) {
        const int base = withOptions ? 9 : 2;
        auto word = [&](int i) { return static_cast<double>(record.GetWord(base + i)); };
        openInterest = word(0);
        // Stored as open interest, then large, commercial and small traders' long and short.
        longs = {word(3), word(1), word(5)};
        shorts = {word(4), word(2), word(6)};
    }
    double Net(int group) const {
        return longs[static_cast<std::size_t>(group)] - shorts[static_cast<std::size_t>(group)];
    }
};

const CotRows& CotRowsOf(const OrvaChart& c) {
    static const CotRows kNone;
    const auto* symbol = dynamic_cast<const orva::marketdata::VSymbolFutures*>(c.GetSymbol());
    return symbol != nullptr ? symbol->GetCotSet().Rows() : kNone;
}

/// The drawn bars held within the chart's bars (F' and L').
std::pair<int, int> ClampedRange(const Frame& f) {
    const int last = std::max(f.chart.GetBarCount() - 1, 0);
    const int first = std::clamp(f.F, 0, last);
    return {first, std::max(std::clamp(f.L, 0, last), first)};
}

/// Where a group of reports falls due on the bars, as one pass walks them.
struct CotPass {
    /// The date whose first report on or after it is the candidate of bar i.
    std::function<orva::marketdata::VDate(int i)> lookup;
    bool skipBarZero = false;  ///< bar 0 is passed over
    bool startRule = false;    ///< groups due at bar 5 or earlier draw nothing
    enum class Span { BackK, BackOne, Forward } span = Span::BackK;
};

/// Walks the bars first to last and calls due(i, spanLeft, spanRight, report)
/// for each report group that falls due.
template <typename DueFn>
void WalkReports(const Frame& f, const CotRows& rows, int first, int last, const CotPass& pass, DueFn due) {
    if (rows.empty()) return;
    auto previous = rows.begin();
    bool looking = true;
    int k = 0;
    orva::marketdata::VDate weekEnd;
    for (int i = first; i <= last; ++i) {
        if (pass.skipBarZero && i == 0) continue;
        if (looking) {
            const auto candidate = rows.lower_bound(pass.lookup(i));
            if (candidate == rows.end()) return;
            weekEnd = candidate->first.WeekEnd();
            // A report less than five days after the previous one is passed over.
            if (candidate->first > previous->first && candidate->first.Compare(previous->first) >= 5) {
                previous = candidate;
                looking = false;
            }
        }
        if (!looking && f.chart.GetBarDate(i) >= weekEnd) {
            looking = true;
            if (pass.startRule && i <= 5) {
                k = 0;
            } else {
                k = std::min(k, 5);
                int left = f.X(i) - k * f.P;
                int right = f.X(i);
                if (pass.span == CotPass::Span::BackOne) left = f.X(i) - f.P;
                if (pass.span == CotPass::Span::Forward) left = f.X(i), right = f.X(i) + f.P;
                due(i, left, right, previous->second);
                k = 0;
            }
        }
        ++k;
    }
}

}  // namespace

void IndicatorPanels::CommitmentOfTraders() {
    OrvaChart& c = *painter_.chart;
    if (c.TYPE == orva::chart::chart_type::kSpread) return;
    c.GetCOTValue(0, 0);  // the study's extremes are computed with it
    if (painter_.LastDrawnBar() >= painter_.FirstDrawnBar()) CotPositions();
    if (c.settings.SHOW_JBCOT != 0) CotIndicator();
}

void IndicatorPanels::CotPositions() {
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    const OrvaChart& c = f.chart;
    const ChartSettings& s = f.Settings();
    const CotRows& rows = CotRowsOf(c);
    const auto [first, last] = ClampedRange(f);
    const int mode = std::clamp(s.COT_TYPE, 0, 3);
    const bool net = mode <= 1;
    const bool withOptions = s.COT_DATA != 0;
    const int type = c.TYPE;
    const std::array<const LogPen*, 3> groupPens{&s.PEN_COMM, &s.PEN_LARGE, &s.PEN_SMALL};
    std::array<bool, 3> visible{};
    int V = 0;
    for (std::size_t g = 0; g < 3; ++g) V += (visible[g] = !Hidden(*groupPens[g])) ? 1 : 0;

    // Scales: the reports of the drawn dates, or the chart's extremes.
    double M = 0;
    double oiMax = 0;
    double oiMin = 0;
    if (s.COT_RELATIVE_SCALE != 0) {
        bool any = false;
        const auto from = rows.lower_bound(c.GetBarDate(first));
        const auto to = rows.upper_bound(c.GetBarDate(last));
        for (auto it = from; it != to && it != rows.end(); ++it) {
            const CotFigures r(it->second, withOptions);
            for (int g = 0; g < 3; ++g) {
                if (!visible[static_cast<std::size_t>(g)]) continue;
                M = std::max(M, net ? std::abs(r.Net(g))
                                    : std::max(std::abs(r.longs[static_cast<std::size_t>(g)]),
                                               std::abs(r.shorts[static_cast<std::size_t>(g)])));
            }
            const double oi = std::abs(r.openInterest);
            oiMax = any ? std::max(oiMax, oi) : oi;
            oiMin = any ? std::min(oiMin, oi) : oi;
            any = true;
        }
    } else {
        M = net ? c.cotLargestNet : c.cotLargestFigure;
        oiMax = c.cotLargestOpenInterest;
        oiMin = c.cotSmallestOpenInterest;
    }
    if (M == 0.0) M = 1;
    double R = std::abs(oiMax - oiMin);
    if (R == 0.0) R = 1;
    f.Slot(panel_slot::kCot, oiMax);
    f.Slot(panel_slot::kCot + 1, oiMin);
    f.Text(panel_text::kCot, Format("%4.0f", M));

    const double H = f.FullHeight();
    const int top = f.r.top;
    auto y = [&](double v) { return top + ToInt(1 + H - (v + M) * H / (2 * M)); };
    const int z = top + ToInt(1 + H - H / 2);
    const int mid = top + ToInt(H / 2);
    auto yOI = [&](double u) { return top + ToInt((oiMax - u) * H / R); };

    std::array<Pen, 3> pens;
    std::array<Pen, 3> shortPens;
    std::array<Color, 3> colours{};
    std::array<Color, 3> shortColours{};
    for (std::size_t g = 0; g < 3; ++g) {
        pens[g] = DataPen(*groupPens[g]);
        colours[g] = groupPens[g]->color & 0xFFFFFF;
        shortColours[g] = s.COT_SHADE_SHOW != 0 ? ChartDraw::DarkenColor(colours[g], s.COT_SHADE) : colours[g];
        shortPens[g] = Pen::Solid(shortColours[g], pens[g].width);
    }
    auto date = [&c](int i) { return c.GetBarDate(i); };

    // The groups, as histograms or as lines.
    const bool daily = type == orva::chart::chart_type::kContractDaily || type == orva::chart::chart_type::kLongTermDaily;
    const bool weekly = type == orva::chart::chart_type::kLongTermWeekly;
    const bool histogram = (mode == 0 || mode == 2) && V > 0 && (daily || (weekly && f.P >= V));
    if (daily || weekly) {
        CotPass pass;
        pass.lookup = date;
        if (histogram) {
            pass.startRule = daily;
            pass.span = daily ? CotPass::Span::BackK : CotPass::Span::Forward;
            if (weekly && mode == 0) {
                pass.lookup = [&c](int i) { return c.GetBarDate(i - 1); };
                pass.skipBarZero = true;
            }
            WalkReports(f, rows, first, last, pass, [&](int, int left, int right, const orva::marketdata::VDataRecCOT& rec) {
                const CotFigures r(rec, withOptions);
                const int w = (right - left) / V;
                int slotLeft = left;
                for (std::size_t g = 0; g < 3; ++g) {
                    if (!visible[g]) continue;
                    int l = slotLeft;
                    int rr = slotLeft + w;
                    if (V == 1) l = left + 1, rr = left + w;
                    slotLeft += w;
                    auto bar = [&](double v, const Pen& pen, Color colour) {
                        const int yv = y(v);
                        if (l == rr) {
                            dc_.SelectPen(pen);
                            dc_.Line(Point{l, yv}, Point{l, z});
                            return;
                        }
                        const bool lit = f.Highlighted(Point{l + (rr - l) / 2, yv});
                        dc_.FillRect(Rect{l, std::min(yv, z), rr, std::max(yv, z)}, lit ? f.HighlightColour() : colour);
                    };
                    const double longs = r.longs[g];
                    const double shorts = r.shorts[g];
                    const bool flat = net ? r.Net(static_cast<int>(g)) == 0.0 : (longs == 0.0 && shorts == 0.0);
                    if (flat) {
                        dc_.SelectPen(pens[g]);
                        dc_.Line(Point{l, z}, Point{rr, z});
                    } else if (net) {
                        bar(r.Net(static_cast<int>(g)), pens[g], colours[g]);
                    } else {
                        bar(longs, pens[g], colours[g]);
                        bar(-shorts, shortPens[g], shortColours[g]);
                    }
                }
            });
        } else if (V > 0) {
            pass.span = daily ? CotPass::Span::BackK : CotPass::Span::BackOne;
            std::array<int, 3> lastLong{mid, mid, mid};
            std::array<int, 3> lastShort{mid, mid, mid};
            WalkReports(f, rows, first, last, pass, [&](int i, int left, int right, const orva::marketdata::VDataRecCOT& rec) {
                const CotFigures r(rec, withOptions);
                for (std::size_t g = 0; g < 3; ++g) {
                    if (!visible[g]) continue;
                    const int a = net ? y(r.Net(static_cast<int>(g))) : y(r.longs[g]);
                    const int b = y(-r.shorts[g]);
                    dc_.SelectPen(pens[g]);
                    dc_.Line(Point{left, i == 0 ? mid : lastLong[g]}, Point{right, i == 0 ? mid : a});
                    lastLong[g] = i == 0 ? mid : a;
                    if (!net) {
                        dc_.SelectPen(shortPens[g]);
                        dc_.Line(Point{left, i == 0 ? mid : lastShort[g]}, Point{right, i == 0 ? mid : b});
                        lastShort[g] = i == 0 ? mid : b;
                    }
                }
            });
        }
    }

    // The open interest, with its own walk over the reports.
    if (!Hidden(s.PEN_COTOI)) {
        CotPass pass;
        pass.lookup = date;
        pass.startRule = true;
        bool midAtZero = !net;
        if (net && weekly) pass.lookup = [&c](int i) { return c.GetBarDate(i) - 7; };
        if (!net && !daily) pass.span = CotPass::Span::BackOne, pass.startRule = false;
        int lastRow = mid;
        Polylines line;
        WalkReports(f, rows, first, last, pass, [&](int i, int left, int right, const orva::marketdata::VDataRecCOT& rec) {
            const CotFigures r(rec, withOptions);
            const bool atZero = midAtZero && i == 0;
            const int row = atZero ? mid : yOI(r.openInterest);
            line.segments.push_back(Segment{{left, atZero ? mid : lastRow}, {right, row}});
            lastRow = row;
        });
        line.Draw(dc_, DataPen(s.PEN_COTOI));
    }

    if (net) {
        DrawLevels(f, dc_, MakeLevels(s.COT_DISP_THRESH, s.COT_PEN_THRESH, s.COT_THRESH, s.COT_PV_THRESH),
                   [&](double t, bool valueMode) -> LevelPlace {
                       const double level = valueMode ? t : t / 100 * M;
                       const long long whole = static_cast<long long>(std::clamp(std::trunc(t), -9.0e18, 9.0e18));
                       return {top + ToInt(1 + H - (level + M) * H / (2 * M)),
                               orva::platform::WideToUtf8(FormatLargeNumber(whole))};
                   });
    }
}

void IndicatorPanels::CotIndicator() {
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    OrvaChart& c = f.chart;
    const ChartSettings& s = f.Settings();
    const CotRows& rows = CotRowsOf(c);
    if (rows.empty() || c.GetBarCount() <= 0) return;
    const auto [first, last] = ClampedRange(f);
    const bool withOptions = s.COT_DATA != 0;
    const std::array<bool, 2> lineShown{!Hidden(s.PEN_COTMA1), !Hidden(s.PEN_COTMA2)};
    const std::array<bool, 3> groupShown{!Hidden(s.PEN_COMM), !Hidden(s.PEN_LARGE), !Hidden(s.PEN_SMALL)};

    // The scale: the visible groups' net positions of the drawn dates and the lines of the drawn bars.
    double M = 0;
    const auto to = rows.upper_bound(c.GetBarDate(last));
    for (auto it = rows.lower_bound(c.GetBarDate(first)); it != to && it != rows.end(); ++it) {
        const CotFigures r(it->second, withOptions);
        for (int g = 0; g < 3; ++g) {
            if (groupShown[static_cast<std::size_t>(g)]) M = std::max(M, std::abs(r.Net(g)));
        }
    }
    for (int i = f.F; i <= f.L; ++i) {
        for (int line = 0; line < 2; ++line) {
            if (lineShown[static_cast<std::size_t>(line)]) M = std::max(M, std::abs(static_cast<double>(c.GetCOTValue(line, i))));
        }
    }
    if (M == 0.0) M = 1;
    const double H = f.FullHeight();
    const int top = f.r.top;
    auto y = [&](double v) { return top + ToInt(1 + H - (v + M) * H / (2 * M)); };
    const int mid = top + ToInt(H / 2);

    // The lines stop at the last report the drawn bars have reached: the
    // Friday of the report on or after the last drawn bar, or the Saturday
    // before it while that Friday is still to come.
    auto report = rows.lower_bound(c.GetBarDate(last));
    if (report == rows.end()) report = std::prev(rows.end());
    orva::marketdata::VDate cutOff = report->first.WeekEnd();
    if (c.GetBarDate(last) < cutOff) cutOff = cutOff - 6;

    std::array<Polylines, 2> lines;
    std::array<int, 2> lastRow{mid, mid};
    for (int i = first; i <= last; ++i) {
        if (c.GetBarDate(i) > cutOff) break;
        for (std::size_t line = 0; line < 2; ++line) {
            const int row = i == 0 ? mid : y(-c.GetCOTValue(static_cast<int>(line), i));
            const int from = i == 0 ? mid : lastRow[line];
            if (lineShown[line]) lines[line].segments.push_back(Segment{{f.X(i) - f.P, from}, {f.X(i), row}});
            lastRow[line] = row;
        }
    }
    lines[0].Draw(dc_, DataPen(s.PEN_COTMA1));
    lines[1].Draw(dc_, DataPen(s.PEN_COTMA2));
}

// ---- Captions ---------------------------------------------------------------------------------

StudyScale ScaleOfStudy(const ChartDraw& p, int n) {
    StudyScale sc;
    auto slot = [&p](int index) { return static_cast<double>(p.panelScale[static_cast<std::size_t>(index)]); };
    auto text = [&p](int index) {
        const std::wstring& w = p.panelText[static_cast<std::size_t>(index)];
        return std::string(w.begin(), w.end());
    };
    auto pair = [&](int first) {
        sc.max = slot(first);
        sc.min = slot(first + 1);
    };
    switch (n) {
        case study::kAd: pair(panel_slot::kAd); break;
        case study::kHvol: pair(panel_slot::kHvol); break;
        case study::kRsi: sc.max = slot(panel_slot::kRsi); break;
        case study::kFsto: sc.max = slot(panel_slot::kFsto); break;
        case study::kSsto: sc.max = slot(panel_slot::kSsto); break;
        case study::kWpr: sc.max = slot(panel_slot::kWpr); break;
        case study::kDmi: sc.max = slot(panel_slot::kDmi); break;
        case study::kSrsi: sc.max = slot(panel_slot::kSrsi); break;
        case study::kStrk:
            pair(panel_slot::kStrk);
            sc.text = text(panel_text::kStrk);
            break;
        case study::kCot:
            sc.openInterestMax = slot(panel_slot::kCot);
            sc.openInterestMin = slot(panel_slot::kCot + 1);
            sc.text = text(panel_text::kCot);
            break;
        case study::kVoi:
            sc.openInterestMax = slot(panel_slot::kVoi);
            sc.volumeMax = slot(panel_slot::kVoi + 1);
            break;
        case study::kRoc: pair(panel_slot::kRoc); break;
        case study::kPvo: pair(panel_slot::kPvo); break;
        case study::kPpo: pair(panel_slot::kPpo); break;
        case study::kAtr: pair(panel_slot::kAtr); break;
        case study::kUlt: pair(panel_slot::kUlt); break;
        case study::kObv: pair(panel_slot::kObv); break;
        case study::kMfi: pair(panel_slot::kMfi); break;
        case study::kBw: pair(panel_slot::kBw); break;
        case study::kTrix: pair(panel_slot::kTrix); break;
        case study::kCmf: pair(panel_slot::kCmf); break;
        case study::kGtr: pair(panel_slot::kGtr); break;
        case study::kKst: pair(panel_slot::kKst); break;
        case study::kPercentB: pair(panel_slot::kPercentB); break;
        case study::kRibbon:
            sc.min = slot(panel_slot::kRibbon);
            sc.max = slot(panel_slot::kRibbon + 1);
            break;
        case study::kQuartzNine:
            sc.min = slot(panel_slot::kQuartzNine);
            sc.max = slot(panel_slot::kQuartzNine + 1);
            break;
        case study::kMom: sc.text = text(panel_text::kMom); break;
        case study::kMacd: sc.text = text(panel_text::kMacd); break;
        case study::kOsv: sc.text = text(panel_text::kOsv); break;
        case study::kProb: sc.text = text(panel_text::kProb); break;
        case study::kCci: sc.text = text(panel_text::kCci); break;
        default: break;
    }
    return sc;
}

}  // namespace orva::chartview
