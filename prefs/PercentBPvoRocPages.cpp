/*
 * Describes the settings pages of three indicators as data. Each function joins labels, edits,
 * lists, pens and shared sections into one row list, in the order given, and returns a definition
 * that points out its kind and signal system. The definitions are built on the first call and the
 * same object is returned afterwards, so callers may keep the reference.
 */
#include "prefs/PercentBPvoRocPages.h"

#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

// For settings that alter the computed values on the pages that have a signal system: a change
// affects both the indicator and the Autopilot. The display style of the first page passes 0
// instead.
constexpr unsigned kBandComputes = effect::kInvalidate | effect::kAutopilot;
constexpr std::wstring_view kPercentBDisplay[] = {L"Histogram", L"Line"};

}  // namespace

const PageDef& PercentBPageDef() {
    // The list is static like the definition that uses it, so both last until the program ends.
    // The using directive inside the lambda still finds the namespace, although this variable has
    // the same name, because its lookup considers only namespaces.
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        namespace b = percentb;
        return Join({{Label(L"Period"), Period(b::kPeriod, "B_PERIOD", kBandComputes, -1, nullptr, true),
                      Label(L"% Deviation"), Period(b::kDeviation, "B_DEVIATION", kBandComputes, -1, nullptr, true),
                      Label(L"Type"), Combo(b::kType, "B_TYPE", AverageTypeItems(), kBandComputes, nullptr, true),
                      Label(L"Data"), Combo(b::kData, "B_DATA", PriceFieldItems(), kBandComputes, nullptr, true),
                      Label(L"Display as"), Combo(b::kDisplayAs, "B_STYLE", kPercentBDisplay, 0, nullptr, true),
                      Label(L"B +")},
                     Pen("PEN_B_UP", {460, 818, 845}),
                     {Label(L"B -")},
                     Pen("PEN_B_DOWN", {464, 822, 849}),
                     {Check(1021, "SHOW_GRADIENT_PRCB", L"Show Gradient Color")},
                     ThresholdSection("B_DISP_THRESH", "B_THRESH", "B_PV_THRESH", "B_PEN_THRESH"),
                     ArrowSection("B_SHOW_ARROW", 445, "COLOR_B_ARROW", false)});
    }();
    static const PageDef def{.kind = kPercentBKind, .system = kPercentBSystem, .rows = rows, .hooks = {}};
    return def;
}

// The two periods share one label, and each pen follows the label of its line. The pen numbers are
// the same as on the other pages, so they identify a control only within its page.
const PageDef& PvoPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        return Join({{Label(L"PVO Periods"), Period(pvo::kPeriod1, "PVO_PERIOD1", kBandComputes, -1, nullptr, true),
                      Period(pvo::kPeriod2, "PVO_PERIOD2", kBandComputes, -1, nullptr, true), Label(L"PVO")},
                     Pen("PEN_PVO1", {460, 818, 845}),
                     {Label(L"Trigger"), Period(pvo::kTrigger, "PVO_PERIOD3", kBandComputes, -1, nullptr, true),
                      Label(L"Line")},
                     Pen("PEN_PVO2", {464, 822, 849}),
                     ThresholdSection("PVO_DISP_THRESH", "PVO_THRESH", "PVO_PV_THRESH", "PVO_PEN_THRESH"),
                     ArrowSection("PVO_SHOW_ARROW", 445, "COLOR_PVO_ARROW", false)});
    }();
    static const PageDef def{.kind = kPvoKind, .system = kPvoSystem, .rows = rows, .hooks = {}};
    return def;
}

// This page has no signal system (-1). Accordingly its period only invalidates the indicator,
// without the Autopilot effect, and there is no arrow section.
const PageDef& RocPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        return Join({{Label(L"Period"), Period(573, "ROC_PERIOD", effect::kInvalidate, -1, nullptr, true),
                      Label(L"Line")},
                     Pen("PEN_ROC", {460, 818, 845}),
                     ThresholdSection("ROC_DISP_THRESH", "ROC_THRESH", "ROC_PV_THRESH", "ROC_PEN_THRESH")});
    }();
    static const PageDef def{.kind = kRocKind, .system = -1, .rows = rows, .hooks = {}};
    return def;
}

}  // namespace orva::prefs
