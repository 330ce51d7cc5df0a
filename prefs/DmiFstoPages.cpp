/*
 * Builds the constant row tables that describe two settings pages, one for each study. Each
 * function joins groups of labels, edits, pens, a threshold section and an arrow section in the
 * order given, ties each control number to a setting by its name, and states which effects an edit
 * has. The tables are built once, on the first call, and later calls return the same object. Both
 * pages reuse the same control numbers for their periods and pens, so a number has a meaning only
 * within its own page.
 */
#include "prefs/DmiFstoPages.h"

#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

// Two effect bits combined, for edits that change computed values: the study is invalidated and
// the autopilot is told. Rows that only change the look are not given it.
constexpr unsigned kRecordPageComputes = effect::kInvalidate | effect::kAutopilot;
constexpr std::wstring_view kFstoFormulas[] = {L"Exponential", L"Simple"};

}  // namespace

const PageDef& DmiPageDef() {
    // The lambda runs once, when the static is first initialised. Inside it, the using directive
    // looks up namespaces only, so the vector of the same name does not get in its way.
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        return Join({
            {Label(L"DMI Period"), Period(dmi::kDmiPeriod, "PERIOD_DMI", kRecordPageComputes, -1, nullptr, true),
             Label(L"ADX Period"), Period(dmi::kAdxPeriod, "PERIOD_ADX", kRecordPageComputes, -1, nullptr, true),
             Label(L"DMI+")},
            Pen("PEN_DMIPOS", {460, 818, 845}),
            {Label(L"DMI-")},
            Pen("PEN_DMINEG", {464, 822, 849}),
            {Label(L"DM")},
            Pen("PEN_DMIDX", {465, 823, 850}),
            {Check(dmi::kRelative, "DMI_REL", L"Use Relative Scaling")},
            ThresholdSection({.shown = dmi::kThresholdShown,
                              .value = dmi::kThresholdValue,
                              .shownSetting = "DMI_DISP_THRESH",
                              .valueSetting = "DMI_THRESH",
                              .modeSetting = {},
                              .penSetting = "DMI_PEN_THRESH",
                              .valueEffects = kRecordPageComputes,
                              .valueEffectRows = 1,
                              .percentLabel = true,
                              .colourIds = dmi::kThresholdColours}),
            ArrowSection("SHOW_DMI_AROW", dmi::kArrowColour, "PEN_DMI_AROW", true),
            {Label(L"Threshold 1 is used for Trend Strength"),
             Check(dmi::kTrendStrength, "SHOW_DMI_UPP", L"Trend Strength", kRecordPageComputes),
             Check(dmi::kExtremePoint, "SHOW_DMI_EX", L"Extreme Point Validation", kRecordPageComputes),
             Check(dmi::kTurningPoint, "SHOW_DMI_TURN", L"Turning Point Validation", kRecordPageComputes)},
        });
    }();
    // Built from the static row table above, which lives as long as this definition and has to
    // stay static for that reason.
    static const PageDef def{.kind = kDmiKind, .system = kDmiSystem, .rows = rows, .hooks = {}};
    return def;
}

const PageDef& FstoPageDef() {
    // Differs from the DMI page in its threshold and arrow sections: the threshold has one colour
    // control instead of a list of four, its value effects are given for two rows instead of one,
    // and the arrows carry a note.
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        return Join({
            {Label(L"FSTO Period"), Period(fsto::kPeriod, "PERIOD_FSTO", kRecordPageComputes, -1, nullptr, true),
             Label(L"FSTO Smoothing"), Period(fsto::kSmoothing, "SMOOTH_FSTO", kRecordPageComputes, -1, nullptr, true),
             Label(L"%D", true), Label(L"%K")},
            Pen("PEN_FSTO1", {460, 818, 845}),
            {Label(L"%D")},
            Pen("PEN_FSTO2", {464, 822, 849}),
            {Label(L"Calculation"),
             Combo(fsto::kCalculation, "FORMULA_STO", kFstoFormulas, kRecordPageComputes, nullptr, true)},
            ThresholdSection({.shown = fsto::kThresholdShown,
                              .value = fsto::kThresholdValue,
                              .colour = fsto::kThresholdColour,
                              .shownSetting = "FSTO_DISP_THRESH",
                              .valueSetting = "FSTO_THRESH",
                              .modeSetting = {},
                              .penSetting = "FSTO_PEN_THRESH",
                              .valueEffects = kRecordPageComputes,
                              .valueEffectRows = 2,
                              .percentLabel = true}),
            ArrowSection("SHOW_STO_AROW", fsto::kArrowColour, "PEN_STO_AROW", true, kUpperLowerNote),
        });
    }();
    static const PageDef def{.kind = kFstoKind, .system = kFstoSystem, .rows = rows, .hooks = {}};
    return def;
}

}  // namespace orva::prefs
