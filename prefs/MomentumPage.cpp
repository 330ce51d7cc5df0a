/*
 * Builds the momentum page as a table of rows that tie control ids to setting names and to the
 * effects of a change. MomentumPageDef assembles the rows on its first call and returns the same
 * static definition every time. The two periods and the average's switch share one effects mask,
 * while the display choice passes none.
 */
#include "prefs/MomentumPage.h"

#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

constexpr unsigned kMomentumComputes = effect::kInvalidate | effect::kAutopilot;
constexpr std::wstring_view kMomentumDisplay[] = {L"Histogram", L"Line"};

}  // namespace

const PageDef& MomentumPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        namespace m = momentum;
        // "Show MOMMA" is the average pen's style: solid when set, null when
        // cleared; the signals depend on it, so it recomputes.
        PageRow show;
        // This switch and the PEN_MOMMA pen rows further down act on the same setting: the switch
        // takes the pen's style part, and kAverageStyle is that pen's own style control.
        show.control = m::kShowAverage;
        show.kind = Control::PenSwitch;
        show.setting = "PEN_MOMMA";
        show.pen = PenPart::Style;
        show.caption = L"Show MOMMA";
        show.effects = kMomentumComputes;
        // The effects argument is 0 because Histogram and Line draw the same values, so a switch
        // between them needs neither kInvalidate nor kAutopilot.
        PageRow display = Combo(m::kDisplayAs, "LINES_MOM", kMomentumDisplay, 0, nullptr, true);
        display.nonzeroSelectsLast = true;
        return Join({
            {Label(L"MOM Period"), Period(m::kPeriod, "PERIOD_MOM", kMomentumComputes, -1, nullptr, true),
             Label(L"MOM")},
            Pen("PEN_MOM", {460, 818, 845}),
            {Label(L"MOMMA")},
            Pen("PEN_MOMMA", {m::kAverageColour, m::kAverageStyle, m::kAverageWidth}),
            {Check(1021, "SHOW_GRADIENT_MOM", L"Show Gradient Color"), show,
             Period(m::kAveragePeriod, "PERIOD_MOMMA", kMomentumComputes, -1, nullptr, true), Label(L"Display as"),
             display},
            ThresholdSection({.shown = m::kThresholdShown,
                              .value = m::kThresholdValue,
                              .mode = m::kThresholdMode,
                              .shownSetting = "MOM_DISP_THRESH",
                              .valueSetting = "MOM_THRESH",
                              .modeSetting = "MOM_PV_THRESH",
                              .penSetting = "MOM_PEN_THRESH",
                              .colourIds = m::kThresholdColours}),
            ArrowSection("MOM_SHOW_ARROW", m::kArrowColour, "PEN_MOM_AROW", true),
        });
    }();
    // The rows are a static declared before this one, so they are complete when the definition
    // takes them and live as long as it does.
    static const PageDef def{.kind = kMomentumKind, .system = kMomentumSystem, .rows = rows, .hooks = {}};
    return def;
}

}  // namespace orva::prefs
