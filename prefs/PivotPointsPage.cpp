/*
 * Describes two overlay settings pages as static row tables and adds the few rules that a table
 * cannot express. Both definitions are built on first use and handed to a PageEngine, which loads
 * the rows, takes the edits and calls the hooks. A change hook returns true when it has dealt with
 * a row and false to leave that row to the engine's own handling. The pivot hook spreads one check
 * over several flags, while the volume-by-price hooks keep a percent text in step with the slider
 * and hold two counts at 1 or more.
 */
#include "prefs/PivotPointsPage.h"

#include <cstdio>

#include "chart/OrvaChart.h"
#include "prefs/OverlayPageRules.h"
#include "prefs/PageRowBuilders.h"
#include "prefs/PageText.h"

namespace orva::prefs {

namespace {

constexpr std::wstring_view kPivotCalculations[] = {L"Traditional", L"Variation 1", L"Variation 2"};
constexpr std::wstring_view kPivotLines[] = {L"Second Resistance", L"First Resistance", L"Pivot Point",
                                             L"First Support", L"Second Support"};
// Parallel to kPivotLines, kPivotPenTags and the control arrays in namespace pivot, so index i
// must mean the same line in each. Index 2 joins "Pivot Point", DISPLAY_PIVOT3, PEN_PIVOT3 and
// check control 386.
constexpr std::string_view kPivotShowTags[] = {"DISPLAY_PIVOT1", "DISPLAY_PIVOT2", "DISPLAY_PIVOT3", "DISPLAY_PIVOT4",
                                               "DISPLAY_PIVOT5"};
constexpr std::string_view kPivotPenTags[] = {"PEN_PIVOT1", "PEN_PIVOT2", "PEN_PIVOT3", "PEN_PIVOT4", "PEN_PIVOT5"};

std::vector<PageRow> PivotRows() {
    using namespace rows;
    using namespace pivot;
    std::vector<PageRow> out;
    // The captions set the number of passes. A sixth caption would need a sixth entry in the tag
    // and control arrays too, or the loop would read past their ends.
    for (std::size_t i = 0; i < std::size(kPivotLines); ++i) {
        out.push_back(Check(kShow[i], kPivotShowTags[i], kPivotLines[i]));
        out.push_back(Label(L"Line", true));
        for (const PageRow& r : Pen(kPivotPenTags[i], {kColour[i], kStyle[i], kWidth[i]})) out.push_back(r);
    }
    PageRow period = Period(kAveragePeriod, "PVT_MA_PERIOD", effect::kInvalidate, -1, nullptr, true);
    PageRow background = Colour(kBackground, "PVT_FONT_COLOR2");
    return Join({
        out,
        {Line(), Label(L"Calculation"),
         Combo(kCalculation, "PIVOT_TYPE", kPivotCalculations, effect::kInvalidate, nullptr, true),
         Check(kHistorical, "SHOW_HIST_DAILY", L"Show Historical"), Check(kDaily, "SHOW_DAILY", L"Show Daily"),
         Check(kWeekly, "SHOW_WEKLY", L"Show Weekly"), Check(kMonthly, "SHOW_MTHLY", L"Show Monthly"),
         Check(kShowAverage, "PVT_SHOW_MA", L"Moving average"), period, Label(L"Font"), Line()},
        TextFontRows("PVT_FONT"),
        {Label(L"Text Color"), Colour(kTextColour, "PVT_FONT_COLOR"), Label(L"Background ", true), background},
    });
}

// The control's state already holds the new check here, so `on` is the value just chosen. Rows
// without a case, such as the pens and the line checks, go back to the engine.
bool PivotChange(PageEngine& e, orva::chart::OrvaChart& c, const PageRow& row) {
    auto& p = c.prefsPivot;
    const bool on = e.State(row.control).check != 0;
    switch (row.control) {
        // A period's check sets its pivots, their texts and its third flag together.
        case pivot::kDaily: p.SHOW_DAILY = p.SHOW_TXT_DAILY = p.SHOW_PRDCT_DAILY = on; break;
        case pivot::kWeekly: p.SHOW_WEKLY = p.SHOW_TXT_WEKLY = p.SHOW_PRDCT_WEKLY = on; break;
        case pivot::kMonthly: p.SHOW_MTHLY = p.SHOW_TXT_MTHLY = p.SHOW_PRDCT_MTHLY = on; break;
        // Returns before the shared Finish below, because StoreAtLeastOne completes the change
        // itself. Typing -4 stores 1 and leaves -4 in the edit.
        case pivot::kAveragePeriod: StoreAtLeastOne(e, c, row); return true;
        default: return false;
    }
    e.Finish(row, c, true);
    return true;
}

std::vector<PageRow> VbpRows() {
    using namespace rows;
    using namespace vbp;
    auto colour = [](int control, std::string_view pen) {
        PageRow r = Colour(control, pen);
        r.pen = PenPart::Colour;
        return r;
    };
    PageRow length;
    length.control = kLength;
    length.kind = Control::Slider;
    length.setting = "VAL_VOLBP_BAR_LENGTH";
    length.least = 0;
    length.fallback = 100;
    length.joins = true;
    PageRow lengthText;
    lengthText.control = kLengthText;
    lengthText.kind = Control::Value;
    // Starting text; VbpLoad and VbpChange write the real percent into this control's state.
    lengthText.caption = L"30%";
    lengthText.joins = true;
    // Both spins begin at 1, the same floor that VbpChange holds for typed counts.
    auto spin = [](int control, int edit) { return rows::Spin(control, edit, 1, kCountSpinEnd); };
    return {Label(L"Volume Up"),
            colour(kUp, "PEN_VOLBP_UP"),
            Label(L"Volume Down"),
            colour(kDown, "PEN_VOLBP_DOWN"),
            Label(L"Length of Bars"),
            lengthText,
            length,
            Label(L"Price Bars Back"),
            Period(kBarsBack, "VAL_VOLBP_NUM_PRICE_BARS_BACK", effect::kInvalidate, -1, nullptr, true),
            spin(kBarsBackSpin, kBarsBack),
            Label(L"Number of Bars"),
            Period(kBars, "VAL_VOLBP_NUM_BARS", effect::kInvalidate, -1, nullptr, true),
            spin(kBarsSpin, kBars)};
}

std::wstring VbpPercent(const wchar_t* format, std::int32_t value) {
    // The longest 32-bit number takes 11 characters, so with the percent sign and the terminator
    // 13 of the 32 places are enough.
    wchar_t text[32];
    std::swprintf(text, 32, format, value);
    return text;
}

void VbpLoad(PageEngine& e, orva::chart::OrvaChart& c) {
    e.MutableState(vbp::kLengthText).text = VbpPercent(L"%2d%%", c.prefsVBP.VAL_VOLBP_BAR_LENGTH);
}

/// The counts put "1" back into the edit for a number below 1 (with a beep);
/// each change recomputes and reloads the page.
bool VbpChange(PageEngine& e, orva::chart::OrvaChart& c, const PageRow& row) {
    if (row.control == vbp::kLength) {
        c.prefsVBP.VAL_VOLBP_BAR_LENGTH = e.State(row.control).position;
        e.MutableState(vbp::kLengthText).text = VbpPercent(L"%d%%", c.prefsVBP.VAL_VOLBP_BAR_LENGTH);
        // Changing the length leaves the computed study as it is, so nothing is invalidated on
        // this path.
        e.Finish(row, c, false);
        return true;
    }
    if (row.control != vbp::kBarsBack && row.control != vbp::kBars) return false;
    const std::int32_t v = LeadingInteger(e.State(row.control).text);
    // An empty or non-numeric entry also lands here, since it reads as 0. The replaced "1" is then
    // stored like a typed one.
    if (v <= 0) {
        ReplaceEntry(e, row, L"1");
        return true;
    }
    // The number must be stored before LoadControls, which fills the edits from the record and
    // would otherwise bring back the old count.
    e.WriteInt(row, c, v);
    e.Services().Invalidate(c, kVolumeByPriceKind);
    e.LoadControls();
    e.Services().Hint(orva::document::hint::kRedraw);
    return true;
}

}  // namespace

const PageDef& PivotPointsPageDef() {
    // Declared before def, which refers to it; being static, both last for the rest of the
    // program.
    static const std::vector<PageRow> rows = PivotRows();
    static const PageDef def{
        .kind = kPivotPointsKind, .system = -1, .rows = rows, .hooks = {.afterLoad = {}, .onChange = PivotChange}};
    return def;
}

const PageDef& VolumeByPricePageDef() {
    static const std::vector<PageRow> rows = VbpRows();
    static const PageDef def{.kind = kVolumeByPriceKind,
                             .system = -1,
                             .rows = rows,
                             .hooks = {.afterLoad = VbpLoad, .onChange = VbpChange}};
    return def;
}

}  // namespace orva::prefs
