/*
 * Describes the RSI and Williams' % R settings pages through one shared row builder. Each page
 * function first makes its own calculation combo, then passes it with its setting tags to
 * OscillatorRows, which lays out period, line, calculation, thresholds and arrows in a fixed
 * order. The rows and the definition are static, so they are built on the first call and later
 * calls return the same object. Neither page has hooks, so both rely wholly on the engine's own
 * handling.
 */
#include "prefs/RsiWprPages.h"

#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

constexpr unsigned kOscillatorComputes = effect::kInvalidate | effect::kAutopilot;
constexpr std::wstring_view kRsiSmoothing[] = {L"Exponential", L"Simple", L"Wilder's Smoothing"};
constexpr std::wstring_view kWprFormulas[] = {L"Common ( h - c ) / ( h - l )", L"Updated ( c - l) / ( h - l )"};
/// The first formula is stored as 1, the second as 0; any other stored value shows the first.
constexpr int kWprFormulaCodes[] = {1, 0};

// The members are views, so the tags must outlive the rows made from them; both pages pass string
// literals, which do.
struct OscillatorTags {
    std::wstring_view periodLabel, lineLabel;
    std::string_view period, pen, shown, value, penThreshold, arrowShow, arrowPen;
};

// The calculation row comes ready-made because it is the one row whose effects and stored codes
// differ between the pages.
std::vector<PageRow> OscillatorRows(const OscillatorTags& t, PageRow calculation) {
    using namespace rows;
    return Join({
        {Label(t.periodLabel), Period(oscillator::kPeriod, t.period, kOscillatorComputes, -1, nullptr, true),
         Label(t.lineLabel)},
        Pen(t.pen, {oscillator::kLineColour, oscillator::kLineStyle, oscillator::kLineWidth}),
        {Label(L"Calculation"), calculation, Label(L"Thresholds"), Line()},
        Thresholds({.shown = oscillator::kThresholdShown,
                    .value = oscillator::kThresholdValue,
                    .colour = oscillator::kThresholdColour,
                    .shownSetting = t.shown,
                    .valueSetting = t.value,
                    .modeSetting = {},
                    .penSetting = t.penThreshold,
                    .valueEffects = kOscillatorComputes,
                    .valueEffectRows = 2,
                    .percentLabel = true}),
        ArrowSection(t.arrowShow, oscillator::kArrowColour, t.arrowPen, true, kUpperLowerNote),
    });
}

}  // namespace

const PageDef& RsiPageDef() {
    static const std::vector<PageRow> rows = [] {
        // The averaging enters the series: it recomputes and marks the Autopilot.
        PageRow smoothing = rows::Combo(oscillator::kCalculation, "SMOOTH_RSI", kRsiSmoothing, kOscillatorComputes,
                                        nullptr, true);
        return OscillatorRows({L"RSI Period", L"RSI", "PERIOD_RSI", "PEN_RSI", "RSI_DISP_THRESH",
                               "RSI_THRESH", "RSI_PEN_THRESH", "SHOW_RSI_AROW", "PEN_RSI_AROW"},
                              smoothing);
    }();
    static const PageDef def{.kind = kRsiKind, .system = kRsiSystem, .rows = rows, .hooks = {}};
    return def;
}

const PageDef& WprPageDef() {
    static const std::vector<PageRow> rows = [] {
        // The formula is applied where the study is drawn: it only stores and redraws.
        PageRow formula = rows::Combo(oscillator::kCalculation, "CALC_WPR", kWprFormulas, 0, nullptr, true);
        // Without codes a combo stores the position of its item. With them, choosing "Common" at
        // position 0 stores 1 and "Updated" at position 1 stores 0.
        formula.codes = kWprFormulaCodes;
        return OscillatorRows({L"% R Period", L"% R", "PERIOD_WPR", "PEN_WPR", "WPR_DISP_THRESH",
                               "WPR_THRESH", "WPR_PEN_THRESH", "SHOW_WPR_AROW", "PEN_WPR_AROW"},
                              formula);
    }();
    static const PageDef def{.kind = kWprKind, .system = kWprSystem, .rows = rows, .hooks = {}};
    return def;
}

}  // namespace orva::prefs
