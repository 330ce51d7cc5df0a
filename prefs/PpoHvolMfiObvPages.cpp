/*
 * Builds the row tables of four indicator settings pages out of shared blocks: period edits, pens,
 * a threshold section and, on two pages, an arrow section. Each function makes its table and
 * definition once, on the first call, and returns the same reference afterwards. No page has
 * hooks, so the rows alone must say which setting a control edits and what a change sets off.
 */
#include "prefs/PpoHvolMfiObvPages.h"

#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

// Effects are bit flags joined with |, so one change can ask for both. The money flow page uses
// the same pair, and these are the two pages here that have a system number; the other two pass
// -1.
constexpr unsigned kPpoComputes = effect::kInvalidate | effect::kAutopilot;

}  // namespace

// The two pens need separate control numbers because both sit on this page and a control's state
// is looked up by its number. Across pages numbers may repeat: 460, 818 and 845 serve the first
// pen on all four.
const PageDef& PpoPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        return Join({{Label(L"PPO Periods"), Period(ppo::kPeriod1, "PPO_PERIOD1", kPpoComputes, -1, nullptr, true),
                      Period(ppo::kPeriod2, "PPO_PERIOD2", kPpoComputes, -1, nullptr, true), Label(L"PPO")},
                     Pen("PEN_PPO1", {460, 818, 845}),
                     {Label(L"Trigger"), Period(ppo::kTrigger, "PPO_PERIOD3", kPpoComputes, -1, nullptr, true),
                      Label(L"Line")},
                     Pen("PEN_PPO2", {464, 822, 849}),
                     {Label(L"Build With"),
                      Combo(ppo::kBuildWith, "PPO_COMPARE", PriceFieldItems(), kPpoComputes, nullptr, true)},
                     ThresholdSection({.colour = 248,
                                       .shownSetting = "PPO_DISP_THRESH",
                                       .valueSetting = "PPO_THRESH",
                                       .modeSetting = "PPO_PV_THRESH",
                                       .penSetting = "PPO_PEN_THRESH"}),
                     ArrowSection("PPO_SHOW_ARROW", ppo::kArrowColour, "COLOR_PPO_ARROW", false)});
    }();
    static const PageDef def{.kind = kPpoKind, .system = kPpoSystem, .rows = rows, .hooks = {}};
    return def;
}

// The period asks for a recompute without the autopilot effect, in line with the missing system.
// The threshold block gets an empty mode setting and turns on its percent label instead.
const PageDef& HvolPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        return Join({{Label(L"HVOL Period"), Period(hvol::kPeriod, "PERIOD_HVOL", effect::kInvalidate, -1, nullptr, true),
                      Label(L"HVOL")},
                     Pen("PEN_HVOL", {460, 818, 845}),
                     {Check(hvol::kRelative, "HVOL_REL", L"Show Relative Scaling")},
                     ThresholdSection({.colour = 248,
                                       .shownSetting = "HVOL_DISP_THRESH",
                                       .valueSetting = "HVOL_THRESH",
                                       .modeSetting = {},
                                       .penSetting = "HVOL_PEN_THRESH",
                                       .percentLabel = true})});
    }();
    static const PageDef def{.kind = kHvolKind, .system = -1, .rows = rows, .hooks = {}};
    return def;
}

// Unlike the other three pages, this one names its own threshold value control and gives the
// threshold value effects, so editing it reaches further than a redraw.
const PageDef& MfiPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        return Join({{Label(L"Period"), Period(mfi::kPeriod, "MFI_PERIOD", kPpoComputes, -1, nullptr, true),
                      Label(L"Line")},
                     Pen("PEN_MFI", {460, 818, 845}),
                     ThresholdSection({.value = mfi::kThresholdValue,
                                       .colour = mfi::kThresholdColour,
                                       .shownSetting = "MFI_DISP_THRESH",
                                       .valueSetting = "MFI_THRESH",
                                       .modeSetting = {},
                                       .penSetting = "MFI_PEN_THRESH",
                                       .valueEffects = kPpoComputes,
                                       .valueEffectRows = 2,
                                       .percentLabel = true}),
                     ArrowSection("MFI_SHOW_ARROW", 445, "COLOR_MFI_ARROW", false, kUpperLowerNote)});
    }();
    static const PageDef def{.kind = kMfiKind, .system = kMfiSystem, .rows = rows, .hooks = {}};
    return def;
}

// The one page here without a period row; its table is a pen and a threshold block that has a mode
// setting.
const PageDef& ObvPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        return Join({{Label(L"Line")},
                     Pen("PEN_OBV", {460, 818, 845}),
                     ThresholdSection({.colour = 248,
                                       .shownSetting = "OBV_DISP_THRESH",
                                       .valueSetting = "OBV_THRESH",
                                       .modeSetting = "OBV_PV_THRESH",
                                       .penSetting = "OBV_PEN_THRESH"})});
    }();
    static const PageDef def{.kind = kObvKind, .system = -1, .rows = rows, .hooks = {}};
    return def;
}

}  // namespace orva::prefs
