/*
 * Defines two study pages, Crest Lines and Alligator, as rows for the page engine. Crest Lines
 * shows each of its two periods in a slider and an edit bound to the same setting, and its hooks
 * keep these in step. Loading sets the slider ranges from the stored periods; moving a slider
 * shifts the other period if it is in the way, then types both numbers into the edits. The
 * Alligator page has no hooks and relies on its rows alone.
 */
#include "prefs/CrestLinesPage.h"

#include "chart/OrvaChart.h"
#include "prefs/OverlayPageRules.h"
#include "prefs/PageRowBuilders.h"
#include "prefs/PageText.h"

namespace orva::prefs {

namespace {

constexpr std::wstring_view kAlligatorTypeItems[] = {L"Simple", L"Linear Weight", L"Exponential"};
constexpr std::wstring_view kAlligatorDataItems[] = {L"Open", L"High", L"Low", L"Close"};
constexpr unsigned kCrestComputes = effect::kInvalidate | effect::kAutopilot;

// The range given here, 1 to kCrestLinesSliderEnd, is only the outer one. CrestLoadSliders narrows
// it to fit the other period.
PageRow CrestSlider(int control, std::string_view setting) {
    PageRow r;
    r.control = control;
    r.kind = Control::Slider;
    r.setting = setting;
    r.least = 1;
    r.fallback = kCrestLinesSliderEnd;
    r.joins = true;
    return r;
}

std::vector<PageRow> CrestLinesRows() {
    using namespace rows;
    std::vector<PageRow> arrows = Arrows("CRS_SHOW_ARRW", crest::kArrowColour, "PEN_CRS_ARRW", true);
    // This picks the second row that Arrows returns, so a change in that builder's row order would
    // put the effect on a different control.
    arrows[1].effects = effect::kAutopilot;  // the arrows are the signals the Autopilot trades
    return Join({
        {Label(L"Period 1"), CrestSlider(crest::kSlider1, "CRS_PERIOD"),
         Period(crest::kPeriod1, "CRS_PERIOD", kCrestComputes, -1, nullptr, true), Label(L"Period 2"),
         CrestSlider(crest::kSlider2, "CRS_PERIOD2"),
         Period(crest::kPeriod2, "CRS_PERIOD2", kCrestComputes, -1, nullptr, true), Line(), Label(L"Line 1")},
        Pen("PEN_CRS_1", {crest::kLine1Colour, 818, 845}),
        {Label(L"Line 2")},
        Pen("PEN_CRS_2", {464, crest::kLine2Style, 849}),
        {Label(L"Predict")},
        Pen("PEN_CRS_PREDICT", {465, 823, crest::kPredictWidth}),
        {Label(L"Buy/Sell Arrows"), Line()},
        arrows,
    });
}

/// The sliders' ranges keep the first period below the second.
void CrestLoadSliders(PageEngine& e, orva::chart::OrvaChart& c) {
    // With periods 10 and 20, the first slider runs from 1 to 19 and the second from 11 to its
    // fixed end.
    const auto& s = c.settings;
    ControlState& first = e.MutableState(crest::kSlider1);
    first.low = 1;
    first.high = s.CRS_PERIOD2 - 1;
    first.position = s.CRS_PERIOD;
    ControlState& second = e.MutableState(crest::kSlider2);
    second.low = s.CRS_PERIOD + 1;
    second.high = kCrestLinesSliderEnd;
    second.position = s.CRS_PERIOD2;
}

bool CrestChange(PageEngine& e, orva::chart::OrvaChart& c, const PageRow& row) {
    auto& s = c.settings;
    switch (row.control) {
        case crest::kPeriod1:
        case crest::kPeriod2:
            // Below 1 stores 1 silently; both cases recompute.
            StoreAtLeastOne(e, c, row);
            return true;
        case crest::kSlider1:
        // The slider cases write the settings directly and leave the remaining work to the edits:
        // each Type call below comes back into this function through the edit cases. Those do not
        // type anything themselves, so the calls cannot go round in a loop.
        case crest::kSlider2: {
            ControlState& first = e.MutableState(crest::kSlider1);
            ControlState& second = e.MutableState(crest::kSlider2);
            if (row.control == crest::kSlider1) {
                s.CRS_PERIOD = first.position;
                // Equal periods count as a clash. If the first slider arrives at 20 while the
                // second stands at 20, the second period moves to 21, and the lower end of its
                // slider becomes 21 as well.
                if (second.position <= s.CRS_PERIOD) {
                    s.CRS_PERIOD2 = s.CRS_PERIOD + 1;
                    second.position = s.CRS_PERIOD2;
                }
                second.low = s.CRS_PERIOD + 1;
                second.high = kCrestLinesSliderEnd;
                second.position = s.CRS_PERIOD2;
            } else {
                s.CRS_PERIOD2 = second.position;
                // The same rule in the other direction: should the second slider come in at 8
                // while the first stands at 10, the first period drops to 7.
                if (first.position >= s.CRS_PERIOD2) {
                    s.CRS_PERIOD = s.CRS_PERIOD2 - 1;
                    first.position = s.CRS_PERIOD;
                }
                first.low = 1;
                first.high = s.CRS_PERIOD2;
                first.position = s.CRS_PERIOD;
            }
            // The edits show both periods; each text runs its edit's handling.
            e.Type(crest::kPeriod1, IntegerEditText(s.CRS_PERIOD));
            e.Type(crest::kPeriod2, IntegerEditText(s.CRS_PERIOD2));
            return true;
        }
        default: return false;
    }
}

std::vector<PageRow> AlligatorRows() {
    using namespace rows;
    auto edit = [](int control, std::string_view setting) {
        PageRow r;
        r.control = control;
        r.kind = Control::IntEdit;  // any integer, 0 and negative ones too
        r.setting = setting;
        r.effects = effect::kInvalidate;
        r.joins = true;
        return r;
    };
    // Each line of the table pairs a period edit with a shift edit under the two column heads, so
    // the order of the entries sets which number belongs to which column.
    return Join({
        {ColumnHeads(L"Period"), Label(L"Shift", true), Label(L"Jaws"), edit(alligator::kJawsPeriod, "ALL_JAWS_PERIOD"),
         edit(alligator::kJawsShift, "ALL_JAWS_OFFSET"), Label(L"Teeth"),
         edit(alligator::kTeethPeriod, "ALL_TEETH_PERIOD"), edit(alligator::kTeethShift, "ALL_TEETH_OFFSET"),
         Label(L"Lips"), edit(alligator::kLipsPeriod, "ALL_LIPS_PERIOD"), edit(alligator::kLipsShift, "ALL_LIPS_OFFSET"),
         Label(L"Type"), Combo(alligator::kType, "ALL_TYPE", kAlligatorTypeItems, effect::kInvalidate, nullptr, true),
         Label(L"Data"), Combo(alligator::kData, "ALL_DATA", kAlligatorDataItems, effect::kInvalidate, nullptr, true),
         Line(), Label(L"Jaws")},
        Pen("PEN_ALL_JAWS", {alligator::kJawsColour, 818, 845}),
        {Label(L"Teeth")},
        Pen("PEN_ALL_TEETH", {464, alligator::kTeethStyle, 849}),
        {Label(L"Lips")},
        Pen("PEN_ALL_LIPS", {465, 823, alligator::kLipsWidth}),
    });
}

}  // namespace

// The static objects are built on the first call and live until the program ends, so the returned
// reference stays valid for callers that keep it.
const PageDef& CrestLinesPageDef() {
    static const std::vector<PageRow> rows = CrestLinesRows();
    static const PageDef def{.kind = kCrestLinesKind,
                             .system = kCrestLinesSystem,
                             .rows = rows,
                             .hooks = {.afterLoad = CrestLoadSliders, .onChange = CrestChange}};
    return def;
}

// With no change hook, a typed period is not raised to 1 as it is on the Crest Lines page; 0 and
// negative numbers reach the settings.
const PageDef& AlligatorPageDef() {
    static const std::vector<PageRow> rows = AlligatorRows();
    static const PageDef def{.kind = kAlligatorKind, .system = -1, .rows = rows, .hooks = {}};
    return def;
}

}  // namespace orva::prefs
