/*
 * Describes the Commitment of Traders settings page as a table of rows plus three hooks for what
 * the rows alone do not express. After a load, CotAfterLoad corrects the options box and fills in
 * the strength text; on a change, CotOnChange takes over the four group switches; after a store,
 * CotAfterStore limits the strength and renews its text. The hooks work on the same chart settings
 * that the two shading predicates read to enable controls.
 */
#include "prefs/CotPage.h"

#include <array>
#include <cstdio>

#include "chart/ChartSettings.h"
#include "chart/OrvaChart.h"
#include "prefs/LineCombos.h"
#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

// The positions matter: the third and fourth items are the displays that CotLongShort tests for as
// COT_TYPE 2 and 3, so reordering this list calls for the same change there.
constexpr std::wstring_view kCotDisplays[] = {L"Net Bearish/Bullish as Histogram", L"Net Bearish/Bullish as Lines",
                                              L"Long & Short Positions as Histogram",
                                              L"Long & Short Positions as Lines"};

struct CotGroup {
    int check, style;
};
constexpr std::array<CotGroup, 4> kCotGroups{{{cot::kCommercial, cot::kCommercialStyle},
                                              {cot::kLarge, cot::kLargeStyle},
                                              {cot::kSmall, cot::kSmallStyle},
                                              {cot::kOpenInterest, cot::kOpenInterestStyle}}};

/// Shading applies to the long and short displays only.
bool CotLongShort(const orva::chart::ChartSettings& s) { return s.COT_TYPE == 2 || s.COT_TYPE == 3; }
bool CotShadingOn(const orva::chart::ChartSettings& s) { return CotLongShort(s) && s.COT_SHADE_SHOW != 0; }

// The switch has no setting of its own. It is bound to the style part of the group's pen, where
// the null style means off.
PageRow CotGroupSwitch(int control, std::string_view pen, std::wstring_view caption) {
    PageRow r;
    r.control = control;
    r.kind = Control::PenSwitch;
    r.setting = pen;
    r.pen = PenPart::Style;
    r.caption = caption;
    return r;
}

// Padding gives at least two digits, so 5 becomes "05%" when padded and "5%" otherwise, while 100
// is "100%" both ways. The buffer has room for the longest 32-bit number with its sign, the
// percent sign and the terminator.
std::wstring CotPercentText(std::int32_t value, bool padded) {
    char text[24];
    std::snprintf(text, sizeof text, padded ? "%2.2d%%" : "%d%%", value);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

void CotAfterLoad(PageEngine& engine, orva::chart::OrvaChart& chart) {
    // "Use Options Data" stands for the value 1 only.
    engine.MutableState(cot::kOptionsData).check = chart.settings.COT_DATA == 1 ? 1 : 0;
    engine.MutableState(cot::kStrengthText).text = CotPercentText(chart.settings.COT_SHADE, true);
}

/// A group switched on takes the style its list shows; switched off, the null style.
bool CotOnChange(PageEngine& engine, orva::chart::OrvaChart& chart, const PageRow& row) {
    for (const CotGroup& g : kCotGroups) {
        if (row.control != g.check) continue;
        // The style comes from the list's current selection, not from the stored pen, because
        // switching the group off has overwritten the stored style with the null style.
        const int style = engine.State(g.check).check != 0 ? LineStyleCodeAt(engine.State(g.style).selection)
                                                           : kNullPenStyle;
        engine.WriteInt(row, chart, style);
        engine.Finish(row, chart, false);
        return true;
    }
    return false;
}

// The limit is applied before the text is made, so the text shows what is stored: a position of 0
// becomes 1 and reads "1%". Unlike after a load, the number is not padded.
void CotAfterStore(PageEngine& engine, orva::chart::OrvaChart& chart, const PageRow& row, bool) {
    if (row.control != cot::kStrength) return;
    if (chart.settings.COT_SHADE < 1) chart.settings.COT_SHADE = 1;  // a position of 0 or less stores 1
    engine.MutableState(cot::kStrengthText).text = CotPercentText(chart.settings.COT_SHADE, false);
}

}  // namespace

const PageDef& CotPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        PageRow strength;
        strength.control = cot::kStrength;
        strength.kind = Control::Slider;
        strength.setting = "COT_SHADE";
        strength.least = 1;  // the slider's range: 1 to 100 percent
        strength.fallback = 100;
        strength.enabled = CotShadingOn;
        PageRow strengthText;
        strengthText.control = cot::kStrengthText;
        strengthText.kind = Control::Value;
        strengthText.enabled = CotShadingOn;
        strengthText.joins = true;
        // The box depends on the display alone, while the strength slider and its text also need
        // shading to be on. If the box used CotShadingOn too, clearing it would disable it and
        // leave no way to tick it again.
        PageRow shading = Check(cot::kShading, "COT_SHADE_SHOW", L"Long/Short Shading", 0, -1, CotLongShort);
        // The style list in each of the first four pens must be the one that kCotGroups pairs with
        // the switch above it; otherwise switching a group on would take its style from another
        // group's list.
        return Join({
            {CotGroupSwitch(cot::kCommercial, "PEN_COMM", L"Commercial")},
            Pen("PEN_COMM", {460, cot::kCommercialStyle, 845}),
            {CotGroupSwitch(cot::kLarge, "PEN_LARGE", L"Non-Commercial (Large Speculators)")},
            Pen("PEN_LARGE", {464, cot::kLargeStyle, 849}),
            {CotGroupSwitch(cot::kSmall, "PEN_SMALL", L"Non-Reportable (Small Speculators)")},
            Pen("PEN_SMALL", {466, cot::kSmallStyle, 851}),
            {CotGroupSwitch(cot::kOpenInterest, "PEN_COTOI", L"Open Interest")},
            Pen("PEN_COTOI", {467, cot::kOpenInterestStyle, 852}),
            {Check(cot::kOptionsData, "COT_DATA", L"Use Options Data", effect::kInvalidate), Label(L"Display as"),
             Combo(cot::kDisplayAs, "COT_TYPE", kCotDisplays, 0, nullptr, true), Line(), shading, strength,
             strengthText, Check(cot::kRelative, "COT_RELATIVE_SCALE", L"Use Relative Scaling")},
            ThresholdSection({.colour = 248,
                              .shownSetting = "COT_DISP_THRESH",
                              .valueSetting = "COT_THRESH",
                              .modeSetting = "COT_PV_THRESH",
                              .penSetting = "COT_PEN_THRESH",
                              .colourIds = cot::kThresholdColours,
                              .decimals = 0}),
            {Line(), Check(cot::kIndicator, "SHOW_JBCOT", L"COT Indicator"), Label(L"Moving Average 1"),
             Period(cot::kPeriod1, "COT_PERIOD1", effect::kInvalidate, -1, nullptr, true), Label(L"MA1")},
            Pen("PEN_COTMA1", {468, 826, 853}),
            {Label(L"Moving Average 2"), Period(cot::kPeriod2, "COT_PERIOD2", effect::kInvalidate, -1, nullptr, true),
             Label(L"MA2")},
            Pen("PEN_COTMA2", {469, 827, 854}),
            ArrowSection("SHOW_COT_ARW", 445, "PEN_COTARW", true),
        });
    }();
    static const PageDef def{
        .kind = kCotKind,
        .system = -1,
        .rows = rows,
        .hooks = {.afterLoad = CotAfterLoad, .onChange = CotOnChange, .afterStore = CotAfterStore}};
    return def;
}

}  // namespace orva::prefs
