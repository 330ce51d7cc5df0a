#include "prefs/KstStrikePages.h"

#include "prefs/PageRowBuilders.h"
#include "prefs/StrikeList.h"

namespace orva::prefs {

namespace {

constexpr unsigned kKstComputes = effect::kInvalidate | effect::kAutopilot;
constexpr std::wstring_view kKstTypes[] = {L"Histogram", L"Line"};

PageRow StrikeListRow() {
    PageRow r;
    r.control = strike::kList;
    r.kind = Control::Combo;
    r.runtimeItems = true;
    r.joins = true;
    return r;
}

}  // namespace

const PageDef& KstPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        std::vector<PageRow> r{ColumnHeads(L""), Label(L"Period", true), Label(L"Roc Period", true)};
        static const std::wstring_view kMaLabels[] = {L"MA 1", L"MA 2", L"MA 3", L"MA 4"};
        static const std::string_view kPeriodTags[] = {"KST_PERIOD1", "KST_PERIOD2", "KST_PERIOD3", "KST_PERIOD4"};
        static const std::string_view kRocTags[] = {"KST_ROC_PERIOD1", "KST_ROC_PERIOD2", "KST_ROC_PERIOD3",
                                                    "KST_ROC_PERIOD4"};
        for (std::size_t i = 0; i < 4; ++i) {
            r.push_back(Label(kMaLabels[i]));
            r.push_back(Period(kst::kPeriods[i], kPeriodTags[i], kKstComputes, -1, nullptr, true));
            r.push_back(Period(kst::kRocPeriods[i], kRocTags[i], kKstComputes, -1, nullptr, true));
        }
        return Join({r,
                     {Label(L"Trigger Period"),
                      Period(kst::kTriggerPeriod, "KST_TRIG_PERIOD", kKstComputes, -1, nullptr, true), Label(L"Type"),
                      Combo(kst::kType, "KST_TYPE", kKstTypes, kKstComputes, nullptr, true), Label(L"Calculation"),
                      Combo(kst::kCalculation, "KST_CALC_TYPE", AverageTypeItems(), kKstComputes, nullptr, true),
                      Label(L"KST")},
                     Pen("PEN_KST", {460, 818, 845}),
                     {Check(1021, "SHOW_GRADIENT_KST", L"Show Gradient Color"), Label(L"Trigger")},
                     Pen("PEN_KST_TRIG", {464, 822, 849}),
                     ThresholdSection({.colour = 248,
                                       .shownSetting = "KST_DISP_THRESH",
                                       .valueSetting = "KST_THRESH",
                                       .modeSetting = "KST_PV_THRESH",
                                       .penSetting = "KST_PEN_THRESH",
                                       .modeIds = kst::kModeIds,
                                       .shownEffects = kKstComputes,
                                       .shownEffectRows = 1}),
                     ArrowSection("KST_SHOW_ARROW", 445, "COLOR_KST_ARROW", false,
                                  L"When calculating Buy/Sell arrows:\n  Threshold 1 is the zero threshold.")});
    }();
    static const PageDef def{.kind = kKstKind, .system = kKstSystem, .rows = rows, .hooks = {}};
    return def;
}

const PageDef& OsvPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        PageRow over = Colour(464, "COLOR_OSV2", nullptr, true);
        over.pen = PenPart::Colour;
        PageRow under = Colour(460, "COLOR_OSV1", nullptr, true);
        under.pen = PenPart::Colour;
        return Join({{Label(L"Over Valued"), over, Label(L"Under Valued"), under,
                      Check(1021, "SHOW_GRADIENT_OSV", L"Show Gradient Color"), Label(L"Strike Price"),
                      StrikeListRow()},
                     ThresholdSection({.colour = 248,
                                       .shownSetting = "OSV_DISP_THRESH",
                                       .valueSetting = "OSV_THRESH",
                                       .modeSetting = "OSV_PV_THRESH",
                                       .penSetting = "OSV_PEN_THRESH",
                                       .modeIds = strike::kModeIds})});
    }();
    static const PageDef def{.kind = kOsvKind, .system = -1, .rows = rows, .hooks = StrikeListHooks(strike::kList)};
    return def;
}

const PageDef& StrikePageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        return Join({{Label(L"Black && Scholes Theoretical")},
                     Pen("COLOR_VOI_STRK", {460, 818, 845}),
                     {Label(L"Reported Market Value")},
                     Pen("COLOR_VOI_STRK2", {464, 822, 849}),
                     {Label(L"Strike Price"), StrikeListRow()},
                     ThresholdSection({.colour = 248,
                                       .shownSetting = "STRK_DISP_THRESH",
                                       .valueSetting = "STRK_THRESH",
                                       .modeSetting = "STRK_PV_THRESH",
                                       .penSetting = "STRK_PEN_THRESH",
                                       .modeIds = strike::kModeIds})});
    }();
    static const PageDef def{
        .kind = kStrikeKind, .system = -1, .rows = rows, .hooks = StrikeListHooks(strike::kList)};
    return def;
}

}  // namespace orva::prefs
