/*
 * Draws a chart's indicator panels on a drawing surface: line oscillators, autoscaled lines,
 * zero-centred lines and histograms, and two studies made of several lines. Dispatch picks the
 * studies and passes each number to DrawStudy, which searches three constant tables and then falls
 * back to a switch of dedicated methods. A table row holds what differs between similar studies,
 * such as value ids, pens, start bar and levels, so that one method can draw a whole family. The
 * drawing methods shown here build a Frame, work out a scale and publish it with Slot in the
 * painter's shared panelScale. ScaleOfStudy reads those slots back, so it reflects the latest
 * drawing and has to run after it.
 */
#include "chartview/ChartDrawPanels.h"

#include <algorithm>
#include <climits>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "chart/OrvaChart.h"
#include "chartview/PanelDrawing.h"
#include "platform/Colors.h"

namespace orva::chartview {

using namespace panel_drawing;

namespace {

// ---- Line oscillators: fixed or flag-scaled lines -----------------------------------

/// The scale a line oscillator draws on: its top and bottom values and the range between them.
struct LineScale {
    // The defaults describe a 0 to 1 scale. The row functions divide by range, so a scale function
    // has to replace a range of 0 before it returns.
    double top = 1;
    double bottom = 0;
    double range = 1;
};

using PenOf = const LogPen& (*)(const OrvaChart&);

// The id is what the Frame's value lookup takes, and the pen is fetched through a function so that
// it follows the chart's current settings at each drawing.
struct OscillatorLine {
    int id;
    PenOf pen;
    /// Whether bar i draws this line (null: always, given the panel's own start test).
    bool (*draws)(const OrvaChart&, int i);
};

/// One line oscillator panel: its lines, start test, scale, rows and thresholds.
struct LinePanelRow {
    int study;
    // Null when the study's values need no refresh before drawing; LinePanel tests for this.
    void (*recompute)(OrvaChart&);
    // Only the first lineCount entries are filled. The others have a null pen function, so loops
    // must stop at lineCount and not at the array size.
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
    // When set, LinePanel switches the surface's background colour to white for this panel, and
    // the state guard there limits the change to the panel.
    bool whiteBackground;
};

// The absolute value lets the scale run through negative numbers: FixedScale(0, -100) gives a
// range of 100.
LineScale FixedScale(double top, double bottom) { return LineScale{top, bottom, std::abs(top - bottom)}; }

/// The largest and smallest value of id over the bars first to last, both starting at the value of first.
std::pair<double, double> Extremes(const Frame& f, std::span<const int> ids, int first, int last) {
    // The start values come from the first id at the first bar, so ids must not be empty and that
    // bar is read even when last is smaller than first. Starting from a real value instead of 0
    // keeps a series such as 5 to 8 from being stretched down to 0.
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


// LinePanel receives an index into this table, not a study number. DrawStudy finds the index by
// matching the study field, so rows can be reordered freely as long as each study appears once.
const LinePanelRow kLinePanels[] = {
    {study::kFsto, [](OrvaChart& c) { c.ComputeFastStochastic(); },
     {{{7, [](const OrvaChart& c) -> const LogPen& { return c.prefsFSTO.PEN_FSTO1; }, nullptr},
       {40, [](const OrvaChart& c) -> const LogPen& { return c.prefsFSTO.PEN_FSTO2; }, nullptr}}},
     2, [](const OrvaChart& c) { return c.prefsFSTO.PERIOD_FSTO; },
     [](const Frame& f) {
         // The constant scale is published too, so that ScaleOfStudy can treat this study like the
         // fitted ones.
         f.Slot(panel_slot::kFsto, 100);
         return FixedScale(100, 0);
     },
     [](const Frame& f, const LineScale&, double v) { return f.r.top + ToInt(f.H - v * f.H / 100 + 1); },
     [](const Frame& f, const LineScale&, double t, bool) {
         // Lines sit one row lower than levels here. With H = 200, a value of 75 is drawn at top +
         // 51, while the threshold 75 goes to top + 50.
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
         // Without HVOL_REL the panel keeps this fixed scale of 0 to 1; with it the scale is
         // fitted to bars F to L.
         LineScale sc{1, 0, 1};
         if (f.Settings().HVOL_REL != 0) {
             const int ids[] = {9};
             const auto [hi, lo] = Extremes(f, ids, f.F, f.L);
             sc.top = hi == 0.0 ? 1.0 : hi;
             sc.bottom = lo;
             sc.range = std::abs(hi - lo);
             // A flat series has no range, and the row functions below divide by it, so it counts
             // as 1.
             if (sc.range == 0.0) sc.range = 1;
         }
         f.Slot(panel_slot::kHvol, sc.top);
         f.Slot(panel_slot::kHvol + 1, sc.bottom);
         // The text holds the range, not the top: it reads 1.00 for the fixed scale.
         f.Text(panel_text::kHvol, Format("%4.2f", sc.range));
         return sc;
     },
     [](const Frame& f, const LineScale& sc, double v) { return ToInt(f.r.top + 1 + (sc.top - v) * f.H / sc.range); },
     [](const Frame& f, const LineScale& sc, double t, bool) {
         // The line values are fractions while the thresholds are stored as percentages, hence the
         // division by 100: a threshold of 25 is placed where the line has the value 0.25.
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
         // The bottom stays at 0 in both modes; only the top adapts when DMI_REL is set.
         double top = 1;
         if (f.chart.prefsDMI.DMI_REL) {
             // Starting from 0 and taking the largest of the three lines means the top cannot
             // become negative. If nothing rises above 0 it is set to 1, because the row functions
             // divide by it.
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
         // As with the historical scale above, the threshold is a percentage and the line values
         // are fractions. With a top of 0.5 and H = 100, a threshold of 25 lies at top + 1 + 50,
         // the middle of the panel.
         return PercentLabel(f.r.top + 1 + ToInt(f.H - (t / 100) * f.H / sc.top), t);
     },
     [](const OrvaChart& c) {
         return MakeLevels(c.prefsDMI.DMI_DISP_THRESH, c.prefsDMI.DMI_PEN_THRESH, c.prefsDMI.DMI_THRESH);
     },
     true},
    {study::kRsi, [](OrvaChart& c) { c.ComputeRSI(); },
     {{{22, [](const OrvaChart& c) -> const LogPen& { return c.settings.PEN_RSI; }, nullptr}}},
     1, [](const OrvaChart& c) { return std::min(c.settings.PERIOD_RSI, INT_MAX - 1) + 1; },
     [](const Frame& f) {
         // One slot is enough, since the scale is fixed and its bottom is 0.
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
         // The values run from 0 at the top down to -100 at the bottom, and the published number
         // is the bottom one.
         f.Slot(panel_slot::kWpr, -100);
         return FixedScale(0, -100);
     },
     [](const Frame& f, const LineScale&, double v) { return f.r.top + ToInt(1 - v * f.H / 100); },
     [](const Frame& f, const LineScale&, double t, bool) {
         // The inverted scale measures the level from the bottom.
         const double share = f.Settings().CALC_WPR != 0 ? (100 - t) : t;
         // With CALC_WPR set, a level of 20 is placed at 80 percent of the full height; without
         // it, at 20 percent. The label shows 20 in both cases.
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
         // Only id 0 sets the scale. Id 71 is placed on that same scale without widening it.
         const int ids[] = {0};
         const auto [hi, lo] = Extremes(f, ids, f.F, end);
         f.Slot(panel_slot::kAd, hi);
         f.Slot(panel_slot::kAd + 1, lo);
         LineScale sc{hi, lo, std::abs(hi - lo)};
         // A flat line would make the row functions divide by 0. With a range of 1 it is drawn at
         // top + 1, because its distance from the top value is 0.
         if (sc.range == 0.0) sc.range = 1;
         f.Text(panel_text::kAd, Format("%4.2f", sc.range));
         return sc;
     },
     [](const Frame& f, const LineScale& sc, double v) {
         // A panel without height is treated as one row high, so the value distances still count
         // in the row. The level function below applies the same rule, which keeps lines and
         // levels on one scale.
         const int h = f.H == 0 ? 1 : f.H;
         return f.r.top + ToInt((sc.top - v) * h / sc.range + 1);
     },
     [](const Frame& f, const LineScale& sc, double t, bool valueMode) {
         const int h = f.H == 0 ? 1 : f.H;
         // The lambda turns a value into a row on the fitted scale; it is handed over together
         // with the mode flag, as the level may be given as a percentage or as a value.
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

// One panel that AutoscaledPanel draws. Apart from the StochasticRsi rule, which has a fixed 0 to
// 1 scale, the scale is fitted to bars F to L.
struct AutoscaledRow {
    int study;
    // The first of two neighbouring slots: the maximum goes here and the minimum into the next
    // one. The fixed scale writes only this one.
    int slot;
    std::array<int, 2> ids;  ///< the second -1 for a one-line panel
    // Parallel to ids. The second pen is null exactly where the second id is -1, so it must not be
    // called for a one-line panel.
    std::array<PenOf, 2> pens;
    /// Bar j draws when j is greater than this (or equal, with `inclusive`).
    int (*start)(const ChartSettings&);
    // With a start of 14, an inclusive row draws its first segment at bar 14 and the others at bar
    // 15. A segment begins at the bar before, so an inclusive row needs a start of at least 1 to
    // stay on existing bars.
    bool inclusive;
    // ByFlag passes the stored mode of each level on, AlwaysValue overrides it with true, and
    // StochasticRsi places the level as a share of the full panel height.
    LevelRule levelRule;
    // Used for labels made by PercentOrValue; the StochasticRsi branch formats its own label.
    const char* valueFormat;
    Levels (*levels)(const ChartSettings&);
};

// The lambdas capture nothing, which is what allows them to be stored as plain function pointers
// in the constant tables.
#define ORVA_PEN(member) [](const OrvaChart& c) -> const LogPen& { return c.settings.member; }
// The stem is pasted onto the setting names: ORVA_LEVELS(ATR) reads ATR_DISP_THRESH,
// ATR_PEN_THRESH, ATR_THRESH and ATR_PV_THRESH. A new study therefore needs settings with these
// four endings.
#define ORVA_LEVELS(stem)                                                                                     \
    [](const ChartSettings& s) {                                                                              \
        return MakeLevels(s.stem##_DISP_THRESH, s.stem##_PEN_THRESH, s.stem##_THRESH, s.stem##_PV_THRESH); \
    }
// For studies whose level rule decides the mode itself, so no _PV_THRESH setting is read.
#define ORVA_LEVELS_NO_MODE(stem) \
    [](const ChartSettings& s) { return MakeLevels(s.stem##_DISP_THRESH, s.stem##_PEN_THRESH, s.stem##_THRESH); }

// AutoscaledPanel takes an index into this table. Where a study depends on several periods, the
// start is the largest of them, so no segment is drawn before the longest period has passed.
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
     [](const ChartSettings& s) { return std::min(s.SRSI_PERIOD, INT_MAX - 1) + 1; }, false, LevelRule::StochasticRsi, "%.0f%%",
     ORVA_LEVELS_NO_MODE(SRSI)},
    {study::kUlt, panel_slot::kUlt, {28, -1}, {ORVA_PEN(PEN_ULT), nullptr},
     [](const ChartSettings& s) { return std::max({s.ULT_PERIOD1, s.ULT_PERIOD2, s.ULT_PERIOD3}); }, false,
     LevelRule::AlwaysValue, "%.0f%%", ORVA_LEVELS_NO_MODE(ULT)},
};

// ---- Zero-centred lines and histograms --------------------------------------------

struct ZeroCentredRow {
    // One panel that ZeroCentredPanel draws, as a line or as bars around a zero line in the middle
    // of the panel.
    int study;
    int slot;
    int mainId;
    // When present, this series also takes part in fitting the scale, whether it is drawn as a
    // trigger line or as a second histogram.
    int secondId;        ///< the trigger (or the gator's lower histogram); -1 none
    PenOf mainPen;       ///< flat bars, slots without width, the line of one colour
    PenOf belowPen;      ///< bars and line segments below the zero line
    PenOf abovePen;      ///< bars and line segments above it
    PenOf triggerPen;    ///< null: no trigger line
    int (*style)(const ChartSettings&);  ///< non-zero: line; null: always histograms
    // Matters only for bars; the line form does not read the result.
    bool (*gradient)(const ChartSettings&);
    // Bar j is drawn when it is greater than this. With a start of 0 or more, the bar before it,
    // which a segment also needs, is at least bar 0.
    int (*mainStart)(const ChartSettings&);
    // May be null for a row without a trigger line; ZeroCentredPanel then uses 0.
    int (*triggerStart)(const ChartSettings&);
    bool bothEnds;  ///< the line computes both ends of each segment (no running row from the zero line)
    // Draws two histograms in one panel, mainId above the zero line and secondId below it, each
    // bar coloured by whether it grew since the previous bar.
    bool gator;
    Levels (*levels)(const ChartSettings&);
};

// The row for kGtr has a second id but no trigger pen, so its second series appears as bars and
// not as a line. Its style is null, which makes it a histogram regardless of settings.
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
    // Without a value source, values come from the painter's chart. The lambda holds a reference
    // to the painter, which must therefore outlive this object, and looks the chart up at each
    // call, so a missing chart gives 0.
    if (!values_) {
        values_ = [&painter](int id, int bar) {
            return painter.chart != nullptr ? painter.chart->GetIndicatorValue(id, bar) : 0.0f;
        };
    }
}

float IndicatorPanels::Value(int id, int bar) const { return values_(id, bar); }

// Gives only the drawing order. Dispatch still leaves out studies that are not shown or do not
// suit the chart type.
std::vector<int> IndicatorPanels::ShowAllOrder(bool momentumAsLine) {
    // Momentum drawn as a line comes after the MACD, as bars before it.
    const int fourth = momentumAsLine ? study::kMacd : study::kMom;
    const int fifth = momentumAsLine ? study::kMom : study::kMacd;
    return {study::kSeas, study::kCot,  study::kVoi,  fourth,       fifth,         study::kProb,   study::kFsto,
            study::kSsto, study::kRsi,  study::kAd,   study::kWpr,  study::kHvol,  study::kDmi,    study::kCci,
            study::kOsv,  study::kStrk, study::kAtr,  study::kCmf,  study::kGtr,   study::kKst,    study::kMfi,
            study::kPpo,  study::kPvo,  study::kObv,  study::kRoc,  study::kSrsi,  study::kTrix,   study::kUlt,
            study::kPercentB, study::kBw, study::kRibbon, study::kQuartzNine};
}

// Returns the numbers of the studies drawn, in drawing order. The list is empty for a price
// painter or when there is no chart.
std::vector<int> IndicatorPanels::Dispatch() {
    std::vector<int> drawn;
    if (painter_.IsPricePainter() || painter_.chart == nullptr) return drawn;
    OrvaChart& c = *painter_.chart;
    if (c.settings.SHOW_ALL != 0) {
        // The seasonal and probability studies join the show-all run only on a daily contract
        // chart; other chart types skip them.
        const bool contractDaily = c.TYPE == orva::chart::chart_type::kContractDaily;
        for (int n : ShowAllOrder(c.prefsMOM.LINES_MOM != 0)) {
            if (!c.IsStudyShown(n)) continue;
            if ((n == study::kSeas || n == study::kProb) && !contractDaily) continue;
            if (DrawStudy(n)) drawn.push_back(n);
        }
        return drawn;
    }
    const int n = c.CURRENT_INDICATOR;
    // Only these numbers lead to a panel when a single study is selected. Any other selection
    // draws nothing, even if DrawStudy would know the number.
    const bool hasPanel = (n >= 0 && n <= 29) || n == study::kRibbon || n == study::kQuartzNine;
    if (hasPanel && c.IsStudyShown(n) && DrawStudy(n)) drawn.push_back(n);
    return drawn;
}

// The result tells whether the study number was recognised, not whether something became visible:
// a panel too short of bars for its period still returns true. The tables are searched before the
// switch, so a study listed in a table would never reach a case of its own.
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
        // This study is made of two drawings, and the open interest line comes second so that it
        // lies over the volume bars.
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

// The dispatcher lives only for this call, and the list of drawn studies is not used here.
void ChartDraw::DrawIndicatorPanels(DrawSurface& dc) { IndicatorPanels(*this, dc).Dispatch(); }

// ---- Line oscillators ---------------------------------------------------------------------

void IndicatorPanels::LinePanel(int index) {
    const LinePanelRow& row = kLinePanels[index];
    // Keeps pen and background changes made below from leaking into the next panel.
    SurfaceStateGuard guard(dc_);
    if (row.whiteBackground) dc_.SetBackgroundColor(kWhite);
    OrvaChart& c = *painter_.chart;
    // Has to come before the scale and the lines are worked out, since both read the study's
    // values.
    if (row.recompute != nullptr) row.recompute(c);
    const Frame f(painter_, values_);
    const LineScale sc = row.scale(f);
    const int start = row.start(c);
    std::array<Polylines, 3> lines;
    // Each pass adds the segment from bar i - 1 to bar i, and starting one bar before F lets the
    // lines enter from the left edge. The start test also guards the lower end: with F = 0 and a
    // start of 0, the first segment is bar 0 to bar 1.
    for (int i = f.F - 1; i <= f.L; ++i) {
        if (i <= start) continue;
        for (int k = 0; k < row.lineCount; ++k) {
            const OscillatorLine& line = row.lines[static_cast<std::size_t>(k)];
            // A line with its own condition can be missing at a bar while the other lines of the
            // panel still get their segment.
            if (line.draws != nullptr && !line.draws(c, i)) continue;
            lines[static_cast<std::size_t>(k)].Add(f.X(i - 1), row.row(f, sc, f.V(line.id, i - 1)), f.X(i),
                                                   row.row(f, sc, f.V(line.id, i)));
        }
    }
    // Segments are gathered first and drawn line by line, so each line uses one pen and a later
    // table entry lies over an earlier one.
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

    // These values remain in force for the fixed scale; the other rules replace them below.
    double max = 1;
    double min = 0;
    double range = 1;
    if (fixed) {
        f.Slot(row.slot, 1);
    } else {
        // The second id may be -1, so the span is cut to one entry for a one-line panel and that
        // id is never looked up.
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
            // Written again so that ScaleOfStudy reports the same maximum that places the rows.
            f.Slot(row.slot, max);
        }
        // Equal extremes would otherwise lead to a division by 0 in rowOf and in the level rows.
        if (range == 0.0) range = 1;
    }
    // One-line panels are drawn one row lower than two-line panels.
    const double offset = twoLines ? 0 : 1;
    // Example for a one-line panel with max 8, min 3 and H = 100: the value 4 gives top + 1 + 4 *
    // 100 / 5, which is top + 81.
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
                // A level of 80 lies 20 percent of the full height below the top. The mode flag
                // plays no part here.
                return {ToInt(f.r.top + f.FullHeight() * (100 - level) / 100), Format("%.0f%%", level)};
            case LevelRule::AlwaysValue: valueMode = true; break;
            case LevelRule::ByFlag: break;
        }
        // Levels use the same maximum and range as the lines but not the one-row offset.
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
    // Publishing comes before the widening on purpose of the order: values from 2 to 5 are
    // published as 5 and 2, while the drawing below works with 0 to 5. Moving these lines down
    // would change what ScaleOfStudy returns.
    f.Slot(row.slot, max);
    f.Slot(row.slot + 1, min);
    if (min > 0) min = 0;
    if (max < 0) max = 0;
    // The axis runs from -o to +o, so zero is always in the middle. With max 3, min -1 and H = 80,
    // o is 4: the value 3 lies at top + 10, -1 at top + 50, and the zero line z at top + 41.
    double o = max - min;
    if (o == 0.0) o = 1;
    const double H = f.H;
    // Shifts the two histograms by one row, so that a value of 0 falls exactly on z. For the other
    // studies it falls one row above z.
    const double lift = row.gator ? 1 : 0;
    auto y = [&](double v) { return f.r.top + H - (v + o) * H / (2 * o) + lift; };
    const double z = f.r.top + H - o * H / (2 * o) + 1;
    // The whole-row form is for drawing bars; the comparisons that decide between above and below
    // use z itself.
    const int zi = ToInt(z);

    const Pen mainPen = DataPen(row.mainPen(c));
    const Pen belowPen = DataPen(row.belowPen(c));
    const Pen abovePen = DataPen(row.abovePen(c));
    // A null style function has to be tested first, as it marks a study that is always drawn as
    // bars.
    const bool lineMode = row.style != nullptr && row.style(s) != 0;
    const bool gradient = row.gradient(s);
    const int mainStart = row.mainStart(s);
    const int triggerStart = row.triggerStart != nullptr ? row.triggerStart(s) : 0;

    Polylines below;
    Polylines above;
    Polylines trigger;
    // Collects the trigger segment ending at bar j, on the same scale as the main series but
    // without the lift. It is called for both the line and the bar form and has its own start bar.
    auto addTrigger = [&](int j) {
        if (row.triggerPen == nullptr || j <= triggerStart) return;
        auto t = [&](int bar) { return ToInt(H - (f.V(row.secondId, bar) + o) * H / (2 * o)) + f.r.top; };
        trigger.Add(f.X(j - 1), t(j - 1), f.X(j), t(j));
    };

    // A filled bar outlined in a lighter or darker shade of its colour.
    auto filledBar = [&](int left, int right, int top, int bottom, Color colour, bool belowZero) {
        // Keeps only the low 24 bits, the colour channels, for the fill and shade functions.
        colour &= 0xFFFFFF;
        if (gradient) {
            // Rows grow downwards, so top and bottom may arrive in either order; the smaller one
            // becomes the top of the rectangle.
            f.painter.FillGradient(dc_, Rect{left, std::min(top, bottom), right, std::max(top, bottom)}, colour,
                                   !belowZero);
            return;
        }
        // Restores the pen and brush after each bar, so a bar drawn as a plain line next is not
        // affected.
        SurfaceStateGuard barGuard(dc_);
        // A fill with a luminance below 100 gets the lighter outline and any other fill the darker
        // one, which keeps the edge visible on both.
        const int shift = orva::platform::ColorRGBToHLS(colour).luminance < 100 ? 330 : -330;
        dc_.SelectPen(Pen::Cosmetic(orva::platform::kPenStyleSolid, orva::platform::ColorAdjustLuma(colour, shift, true)));
        dc_.SelectBrush(Brush::Solid(colour));
        dc_.Rectangle(Rect{left, std::min(top, bottom), right, std::max(top, bottom)});
    };

    if (lineMode) {
        // Without bothEnds the first segment starts on the zero line, as no earlier row has been
        // recorded yet. Later segments start at the row where the previous one ended.
        double previous = z;
        for (int j = f.F - 1; j <= f.L; ++j) {
            if (j > mainStart) {
                const double now = y(f.V(row.mainId, j));
                // With bothEnds the start is computed from the previous bar's value, so even the
                // first segment begins at real data. The whole segment then goes to one side,
                // chosen by its end row; it is not split where it crosses zero.
                const double from = row.bothEnds ? y(f.V(row.mainId, j - 1)) : previous;
                (now > z ? below : above).Add(f.X(j - 1), from, f.X(j), now);
                previous = now;
            }
            addTrigger(j);
        }
        // Larger rows are lower on the surface, so the segments ending beyond z are the ones below
        // zero.
        below.Draw(dc_, belowPen);
        above.Draw(dc_, abovePen);
    } else {
        BarSlots slots = BarSlots::Common(f);
        const Pen upPen = DataPen(s.PEN_GTR_UP);
        const Pen downPen = DataPen(s.PEN_GTR_DOWN);
        for (int j = f.F - 1; j <= f.L; ++j) {
            // A slot is taken for every bar, also for those skipped by the start test below.
            // Moving this call inside the test would shift the later bars to the left.
            const std::pair<int, int> slot = slots.Next();
            const int left = slot.first;
            const int right = slot.second;
            if (j > mainStart) {
                // One bar of a histogram, drawn when its side is wanted.
                auto bar = [&](double r, const Pen& linePen, Color belowColour, Color aboveColour, bool drawBelow,
                               bool drawAbove) {
                    const int ri = ToInt(r);
                    // A slot without width cannot hold a rectangle, so the bar becomes a vertical
                    // line to the zero line. This case and the flat one below are drawn whichever
                    // sides are wanted.
                    if (right == left) {
                        dc_.SelectPen(linePen);
                        // A bar without height is marked by a horizontal stroke on the zero line.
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
                    // The upper bar grows when its value rises, for example from 2 to 3. Only the
                    // part above zero is wanted, so the same colour is passed for both sides.
                    const double u = f.V(row.mainId, j);
                    const bool upperGrew = u > f.V(row.mainId, j - 1);
                    const Color upperColour = upperGrew ? s.PEN_GTR_UP.color : s.PEN_GTR_DOWN.color;
                    bar(y(u), upperGrew ? upPen : downPen, upperColour, upperColour, false, true);
                    const double w = f.V(row.secondId, j);
                    // The lower series extends downwards, so the comparison is turned round: going
                    // from -2 to -3 counts as growth and takes the PEN_GTR_UP colour.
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
    // Drawn after the bars or the main line, so the trigger stays visible on top.
    if (row.triggerPen != nullptr) trigger.Draw(dc_, DataPen(row.triggerPen(c)));

    // Levels use the symmetric scale from -o to +o without the lift, whatever form the study is
    // drawn in.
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

    // Starting from the opposite ends of the number range lets the first value replace both. If no
    // bar is scanned, their difference overflows to infinity, which the isfinite test below turns
    // into a range of 1.
    double max = std::numeric_limits<double>::lowest();
    double min = std::numeric_limits<double>::max();
    // The scan includes the bar before F, because the first segment begins there, and stops at bar
    // 0 when F is 0.
    for (int j = std::max(f.F - 1, 0); j <= f.L; ++j) {
        for (int line = 0; line < 8; ++line) {
            const double v = f.V(idOf(line), j);
            max = std::max(max, v);
            min = std::min(min, v);
        }
    }
    // The minimum comes first here, the reverse of the autoscaled and zero-centred panels.
    // ScaleOfStudy relies on this order.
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
    // Begins at bar 1 at the earliest, since each segment also reads bar j - 1.
    for (int j = std::max(f.F - 1, 1); j <= f.L; ++j) {
        for (int line = 0; line < 8; ++line) {
            lines[static_cast<std::size_t>(line)].Add(f.X(j - 1), rowOf(f.V(idOf(line), j - 1)), f.X(j),
                                                      rowOf(f.V(idOf(line), j)));
        }
    }
    for (int line = 0; line < 8; ++line) {
        // The eight lines share the width and style of RBNI_FAST; only the colour changes,
        // stepping from the fast colour towards the slow one.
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

    // Without inversion the maximum starts a tiny step below 0, so it cannot end up clearly
    // negative. Inverted values may all be negative, which is why the search then starts at the
    // lowest number.
    double max = invert ? std::numeric_limits<double>::lowest() : -std::numeric_limits<double>::min();
    double min = std::numeric_limits<double>::max();
    for (int j = std::max(f.F - 1, 0); j <= f.L; ++j) {
        const double a = value(0, j);
        if (!difference) {
            // A value of exactly 0 counts as missing and a hidden line is ignored, so neither
            // pulls the scale towards it.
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
    // Minimum first, as for the ribbon.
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
        // Both ends need a value, so a missing bar leaves a gap in the line instead of a drop to
        // 0.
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

// ---- Captions ---------------------------------------------------------------------------------

StudyScale ScaleOfStudy(const ChartDraw& p, int n) {
    StudyScale sc;
    auto slot = [&p](int index) { return static_cast<double>(p.panelScale[static_cast<std::size_t>(index)]); };
    auto text = [&p](int index) {
        const std::wstring& w = p.panelText[static_cast<std::size_t>(index)];
        // Narrows the text one character at a time, which suits plain ASCII such as formatted
        // numbers.
        return std::string(w.begin(), w.end());
    };
    // Expects the maximum in the first slot and the minimum in the next, so it must not be used
    // for studies that publish them the other way round.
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
        // The published number is -100, the bottom of that scale, and it is handed on in max.
        case study::kWpr: sc.max = slot(panel_slot::kWpr); break;
        case study::kDmi: sc.max = slot(panel_slot::kDmi); break;
        case study::kSrsi: sc.max = slot(panel_slot::kSrsi); break;
        case study::kStrk:
            pair(panel_slot::kStrk);
            sc.text = text(panel_text::kStrk);
            break;
        case study::kCot:
            // The two slots of this study go into the open interest fields, so max and min stay at
            // their defaults.
            sc.openInterestMax = slot(panel_slot::kCot);
            sc.openInterestMin = slot(panel_slot::kCot + 1);
            sc.text = text(panel_text::kCot);
            break;
        case study::kVoi:
            // Volume and open interest have separate scales, so the two slots hold two maxima and
            // not a maximum with its minimum.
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
            // The ribbon and the study after it store the minimum first, which is why they do not
            // go through pair.
            sc.min = slot(panel_slot::kRibbon);
            sc.max = slot(panel_slot::kRibbon + 1);
            break;
        case study::kQuartzNine:
            sc.min = slot(panel_slot::kQuartzNine);
            sc.max = slot(panel_slot::kQuartzNine + 1);
            break;
        // This study and the four below hand on only a text; their numeric fields keep the
        // defaults.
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
