/*
 * Builds the row tables of two indicator pages from shared row builders and returns each as a page
 * definition that is created once, on the first call. On the CCI page a single stored value,
 * CCI_DISPAS, sets the two display radios and, through a pair of opposite predicates, decides
 * which look controls apply. A hook run after loading sets those radios for stored values that
 * neither of them stands for. The CMF page is described by its table alone.
 */
#include "prefs/CciCmfPages.h"

#include "chart/ChartSettings.h"
#include "chart/OrvaChart.h"
#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

constexpr unsigned kCciComputes = effect::kInvalidate | effect::kAutopilot;
// Paired by position with kCciLineTypeCodes, so both lists must be reordered together.
constexpr std::wstring_view kCciLineTypes[] = {L"Line", L"Histogram"};
/// "Line" is stored as 1, "Histogram" as 0; any other stored value shows "Line".
constexpr int kCciLineTypeCodes[] = {1, 0};
constexpr std::wstring_view kCmfStyles[] = {L"Histogram", L"Line"};

/// The W-CCI display has its up and down colours; the standard display its line type.
bool CciWcciShown(const orva::chart::ChartSettings& s) { return s.CCI_DISPAS == 0; }
// The exact opposite of CciWcciShown, so one group of look controls applies whatever is stored; a
// 2, for instance, counts as the standard display.
bool CciStandardShown(const orva::chart::ChartSettings& s) { return s.CCI_DISPAS != 0; }

// Both radios write the same setting, each with its own value: 1 for "Standard", 0 for "W-CCI".
PageRow CciRadio(int control, std::wstring_view caption, int value) {
    return rows::Radio(control, "CCI_DISPAS", caption, value, kCciComputes);
}

/// "Standard" is selected for any stored value but 0.
void CciAfterLoad(PageEngine& engine, orva::chart::OrvaChart& chart) {
    // A stored 2 equals neither radio's value, so comparing with 0 is what selects "Standard"
    // here. Both checks are written, which leaves exactly one on, and the stored 2 is not touched.
    const bool standard = chart.settings.CCI_DISPAS != 0;
    engine.MutableState(cci::kStandard).check = standard ? 1 : 0;
    engine.MutableState(cci::kWcci).check = standard ? 0 : 1;
}

}  // namespace

const PageDef& CciPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        PageRow lineType = Combo(cci::kLineType, "LINE_TYPE_CCI", kCciLineTypes, kCciComputes, CciStandardShown, true);
        lineType.codes = kCciLineTypeCodes;
        PageRow wcci = CciRadio(cci::kWcci, L"W-CCI", 0);
        wcci.joins = true;
        PageRow up = Colour(cci::kUpColour, "PEN_WCCI_UP", CciWcciShown);
        // The setting is a whole pen, and this row edits its colour only.
        up.pen = PenPart::Colour;
        PageRow down = Colour(cci::kDownColour, "PEN_WCCI_DOWN", CciWcciShown);
        down.pen = PenPart::Colour;
        // The sections follow each other in page order, so moving a block here moves its controls
        // on the page.
        return Join({
            {Label(L"CCI Period"), Period(cci::kPeriod, "PERIOD_CCI", kCciComputes, -1, nullptr, true), Label(L"CCI")},
            Pen("PEN_CCI", {460, 818, 845}),
            {Check(1021, "SHOW_GRADIENT_CCI", L"Show Gradient Color"), CciRadio(cci::kStandard, L"Standard", 1),
             lineType, Line(), wcci, Label(L"Up Color"), up, Label(L"Down Color", true), down, Label(L"Thresholds"),
             Line()},
            Thresholds({.shown = cci::kThresholdShown,
                        .value = cci::kThresholdValue,
                        .mode = cci::kThresholdMode,
                        .colour = cci::kThresholdColour,
                        .shownSetting = "CCI_DISP_THRESH",
                        .valueSetting = "CCI_THRESH",
                        .modeSetting = "CCI_PV_THRESH",
                        .penSetting = "CCI_PEN_THRESH",
                        .valueEffects = kCciComputes,
                        .valueEffectRows = 2}),
            ArrowSection("SHOW_CCI_AROW", cci::kArrowColour, "PEN_CCI_AROW", true, kUpperLowerNote),
        });
    }();
    // Takes in rows, which must therefore be declared first: local statics are initialised in the
    // order the code reaches them.
    static const PageDef def{.kind = kCciKind, .system = kCciSystem, .rows = rows, .hooks = {.afterLoad = CciAfterLoad}};
    return def;
}

// Reuses control numbers of the CCI page, such as 573 and 405, which works because each page has a
// table of its own; the threshold colour differs (248, not 250). The thresholds name no value
// effects and so take the builder's defaults, while the CCI page sets its own.
const PageDef& CmfPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        return Join({
            {Label(L"Period"),
             Period(cmf::kPeriod, "CMF_PERIOD", effect::kInvalidate | effect::kAutopilot, -1, nullptr, true),
             Label(L"CMF -")},
            Pen("PEN_CMF1", {460, 818, 845}),
            {Label(L"CMF +")},
            Pen("PEN_CMF2", {464, 822, 849}),
            {Check(1021, "SHOW_GRADIENT_CMF", L"Show Gradient Color"), Label(L"Display as"),
             Combo(cmf::kDisplayAs, "CMF_SYLE", kCmfStyles, 0, nullptr, true), Label(L"Thresholds"), Line()},
            Thresholds({.shown = cmf::kThresholdShown,
                        .value = cmf::kThresholdValue,
                        .mode = cmf::kThresholdMode,
                        .colour = cmf::kThresholdColour,
                        .shownSetting = "CMF_DISP_THRESH",
                        .valueSetting = "CMF_THRESH",
                        .modeSetting = "CMF_PV_THRESH",
                        .penSetting = "CMF_PEN_THRESH"}),
            ArrowSection("CMF_SHOW_ARROW", cmf::kArrowColour, "COLOR_CMF_ARROW", false),
        });
    }();
    static const PageDef def{.kind = kCmfKind, .system = kCmfSystem, .rows = rows, .hooks = {}};
    return def;
}

}  // namespace orva::prefs
