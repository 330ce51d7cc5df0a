/*
 * Describes two settings pages as lists of rows that tie a control number to a named chart
 * setting. Each definition is built on the first call and the same object is returned from then
 * on. The rows come from shared builders, are adjusted where a builder has no parameter for a
 * field, and are then joined in display order. Only the seasonals page adds a hook, which corrects
 * its fill radio buttons after loading.
 */
#include "prefs/ProbSeasonalPages.h"

#include <array>
#include <string>

#include "chart/OrvaChart.h"
#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

/// The year lists: "1" to "20", item i standing for i + 1 years.
const std::array<std::wstring_view, 20>& SeasonalYearItems() {
    // The views point into these strings, so the strings must be static too and be built first.
    static const std::array<std::wstring, 20> texts = [] {
        std::array<std::wstring, 20> t;
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = std::to_wstring(i + 1);
        return t;
    }();
    static const std::array<std::wstring_view, 20> views = [] {
        std::array<std::wstring_view, 20> v;
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = texts[i];
        return v;
    }();
    return views;
}

// The offset of 1 links the zero-based list to the stored year count: 5 years is item 4, and 20
// years the last item, 19.
PageRow SeasonalYears(int control, std::string_view setting, unsigned effects) {
    PageRow r = rows::Combo(control, setting, SeasonalYearItems(), effects, nullptr, true);
    r.indexOffset = 1;
    return r;
}

/// "Trend 2" stands for any fill choice but the first.
void SeasonalAfterLoad(PageEngine& engine, orva::chart::OrvaChart& chart) {
    // The two radio rows carry 0 and 1, so a stored 2 would match neither; here it checks "Trend
    // 2" and clears "Trend 1".
    const bool second = chart.settings.SEAS_FILL_WHICH != 0;
    engine.MutableState(seasonal::kFillTrend1).check = second ? 0 : 1;
    engine.MutableState(seasonal::kFillTrend2).check = second ? 1 : 0;
}

}  // namespace

const PageDef& ProbabilityPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        // The setting names a whole pen; the pen part limits this row to its colour.
        PageRow colour = Colour(460, "PEN_MPROB");
        colour.pen = PenPart::Colour;
        return Join({{Label(L"Years"), SeasonalYears(seasonal::kProbabilityYears, "PERIOD_PROB1", effect::kInvalidate),
                      Label(L"Color"), colour, Check(1021, "SHOW_GRADIENT_PROB", L"Show Gradient Color")},
                     ThresholdSection("MPROB_DISP_THRESH", "MPROB_THRESH", "MPROB_PV_THRESH", "MPROB_PEN_THRESH")});
    }();
    static const PageDef def{.kind = kProbabilityKind, .system = -1, .rows = rows, .hooks = {}};
    return def;
}

const PageDef& SeasonalsPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        namespace s = seasonal;
        PageRow fillColour = Colour(s::kFillColour, "PEN_SEAS3");
        fillColour.pen = PenPart::Colour;
        // This row directly follows the "Trend 1" radio in the list and is joined to it, so the
        // two must stay neighbours.
        PageRow fill2 = rows::Radio(s::kFillTrend2, "SEAS_FILL_WHICH", L"Trend 2", 1, 0);
        fill2.joins = true;
        // Go by the values, not the setting's name: 1 is "Last 12 Months" and 0 is "Entire
        // Contract".
        PageRow last12 = rows::Radio(s::kScaleLast12, "SEAS_SCALE_ENTIRE", L"Last 12 Months", 1, effect::kInvalidate);
        last12.joins = true;
        PageRow entire = rows::Radio(s::kScaleEntire, "SEAS_SCALE_ENTIRE", L"Entire Contract", 0, effect::kInvalidate);
        entire.joins = true;
        return Join({{Check(s::kTrend1, "SHOW_SEAS1", L"Trend 1"), Label(L"Years", true),
                      SeasonalYears(s::kYears1, "SEAS_YEARS1", effect::kInvalidate)},
                     Pen("PEN_SEAS1", {460, 818, 845}),
                     {Check(s::kTrend2, "SHOW_SEAS2", L"Trend 2"), Label(L"Years", true),
                      SeasonalYears(s::kYears2, "SEAS_YEARS2", effect::kInvalidate)},
                     Pen("PEN_SEAS2", {464, 822, 849}),
                     {Check(s::kFill, "SEAS_FILL", L"Fill Background"), fillColour,
                      rows::Radio(s::kFillTrend1, "SEAS_FILL_WHICH", L"Trend 1", 0, 0), fill2,
                      Check(1021, "SHOW_GRADIENT_SEAS", L"Show Gradient Color"), Label(L"Scale"), entire, last12},
                     ThresholdSection({.colour = 248,
                                       .shownSetting = "SEAS_DISP_THRESH",
                                       .valueSetting = "SEAS_THRESH",
                                       .modeSetting = {},
                                       .penSetting = "SEAS_PEN_THRESH",
                                       .percentLabel = true})});
    }();
    static const PageDef def{
        .kind = kSeasonalsKind, .system = -1, .rows = rows, .hooks = {.afterLoad = SeasonalAfterLoad}};
    return def;
}

}  // namespace orva::prefs
