/*
 * Builds a settings page as a table of rows plus two hooks, one run after loading and one on a
 * change. A row names the setting it edits and the effects of an edit; the hooks step in where a
 * control does not map straight to one setting, such as the slider or the filter that forces
 * another. The id lists tie the rows to SwtcArrange, which shows and hides controls by formula.
 * Settings hold the stored values, while the engine's control states hold what is on screen.
 */
#include "prefs/SwitchTrackerPage.h"

#include <algorithm>
#include <cmath>

#include "chart/OrvaChart.h"
#include "prefs/LineCombos.h"
#include "prefs/PageRowBuilders.h"
#include "prefs/PageText.h"

namespace orva::prefs {

// The page's helpers stand in the page's own namespace, beside its control identifiers.
namespace swtc {
namespace {

// Effects of a row whose setting feeds the calculation. Rows that only change the look carry 0
// instead and just cause a redraw.
constexpr unsigned kSwtcComputes = effect::kInvalidate | effect::kAutopilot;
constexpr std::wstring_view kSwtcStyles[] = {L"Lines", L"Dots", L"Crosses", L"Squares", L"Price Bars"};
// The position in this list is the stored SWTC_FORMULA, so the order is part of the saved data.
// Entries 3, 4 and 5 are the ones with a control group of their own.
constexpr std::wstring_view kSwtcFormulas[] = {L"Traditional",     L"Progressive",   L"Aggressive",
                                               L"Bollinger Bands", L"Keltner Bands", L"MAC 10X8"};
// The position is stored as SHOW_SWTC_BLUE, and SwtcChange treats 0 and 1 as computing choices and
// 2 as a look, so reordering would break that test.
constexpr std::wstring_view kSwtcBlue[] = {L"Bullish/Bearish", L"Both", L"None"};
constexpr std::wstring_view kSwtcTypes[] = {L"Simple", L"Linear Weight", L"Exponential"};
constexpr std::wstring_view kSwtcData[] = {L"Open", L"High", L"Low", L"Close"};
constexpr int kSwtcSpinEnd = 500;

// Identifiers of the groups' labels and lines (the page shows or hides them with their group).
constexpr int kBandLabels[] = {919, 920, 921, 922}, kBandLine903 = 903;
constexpr int kKeltnerLabels[] = {925, 926, 927}, kKeltnerLine = 924;
// The ids follow the order in which SwtcRows uses them, not numeric order: index 1 is 934, the
// label of the first average's data, and index 2 is 933, the label of the second average's type.
constexpr int kMacLabels[] = {932, 934, 933, 935}, kMacLine = 931;

// Each group has to list its heading, line and labels as well as its inputs, since a control left
// out would stay on screen under the other formulas.
constexpr int kSwtcBollingerGroup[] = {kBandHeading, kBandLine903, kBandLabels[0], kBandLabels[1], kBandLabels[2],
                                       kBandLabels[3], kBandPeriod,  kBandPeriodSpin, kBandType,    kBandData,
                                       kDeviation,     kDeviationSpin};
constexpr int kSwtcKeltnerGroup[] = {kKeltnerHeading, kKeltnerLine, kKeltnerLabels[0], kKeltnerLabels[1],
                                     kKeltnerLabels[2], kAtrPeriodLabel, kAtrMultipleLabel, kKeltnerPeriod,
                                     kKeltnerPeriodSpin, kKeltnerType, kOriginal, kAtr, kAtrPeriod, kAtrPeriodSpin,
                                     kAtrMultiple};
constexpr int kSwtcMacGroup[] = {kMacHeading, kMacLine,  kMacLabels[0], kMacLabels[1], kMacLabels[2],
                                 kMacLabels[3], kMacType1, kMacData1,     kMacType2,     kMacData2};
constexpr int kSwtcBandLine[] = {kBandLine, kBandColour, kBandStyle, kBandWidth};

// These four predicates are enable rules: a row is usable while its rule returns true. They read
// the settings, not the control states, so a setting must be stored before enabling is applied
// again.
bool SwtcHistoryOff(const orva::chart::ChartSettings& s) { return s.SHOW_SWTC_HIST == 0; }
bool SwtcAtrBands(const orva::chart::ChartSettings& s) { return s.SWTC_KLT_WHICH != 0; }
bool SwtcBandsOn(const orva::chart::ChartSettings& s) { return s.SWTC_SHOW_BANDS != 0; }
// The first filter can be edited only while the third is off, because the third forces it on.
bool SwtcInsideDaysFree(const orva::chart::ChartSettings& s) { return s.SWTC_FILTER3 == 0; }

// Gives a caption a control id, which a plain label lacks here, so that the label can be hidden
// with its group or disabled by a rule.
PageRow SwtcLabel(int control, std::wstring_view caption, bool joins = false, EnableRule enabled = nullptr) {
    PageRow r = rows::Label(caption, joins);
    r.control = control;
    r.enabled = enabled;
    return r;
}

PageRow SwtcEdit(int control, std::string_view setting, unsigned effects, EnableRule enabled = nullptr) {
    PageRow r;
    r.control = control;
    r.kind = Control::IntEdit;  // the page checks none of its edits
    r.setting = setting;
    r.effects = effects;
    r.enabled = enabled;
    r.joins = true;
    return r;
}

// The spin steps its edit by 1 within 1 to 500. The limits belong to the spin alone; a number
// typed into the edit is not held to them.
PageRow SwtcSpin(int control, int edit, EnableRule enabled = nullptr) {
    return rows::Spin(control, edit, 1, kSwtcSpinEnd, 1, enabled);
}

PageRow SwtcRadio(int control, std::wstring_view caption, int value) {
    return rows::Radio(control, "SWTC_KLT_WHICH", caption, value, kSwtcComputes);
}

PageRow SwtcColour(int control, std::string_view pen, bool joins = true) {
    PageRow r = rows::Colour(control, pen, nullptr, joins);
    // Restricts the row to the colour of the pen, leaving its style and width alone.
    r.pen = PenPart::Colour;
    return r;
}

std::vector<PageRow> SwtcRows() {
    using namespace rows;
    // The slider names no setting because its position is the complement of the stored period;
    // SwtcLoad and SwtcChange convert between the two.
    PageRow slider;
    slider.control = kSlider;
    slider.kind = Control::Slider;
    slider.effects = kSwtcComputes;
    slider.least = 1;
    slider.fallback = 100;
    slider.joins = true;
    PageRow sensitivity;
    sensitivity.control = kSensitivity;
    sensitivity.kind = Control::Value;
    sensitivity.caption = L"100";
    sensitivity.joins = true;
    // The separators need ids of their own so that they can disappear together with their group.
    PageRow separator903 = Line();
    separator903.control = kBandLine903;
    PageRow separator924 = Line();
    separator924.control = kKeltnerLine;
    PageRow separator931 = Line();
    separator931.control = kMacLine;
    PageRow bandLine = Check(kBandLine, "SWTC_SHOW_BANDS", L"Bands Line");
    std::vector<PageRow> bandPen = Pen("PEN_SWTC_BANDS", {kBandColour, kBandStyle, kBandWidth, SwtcBandsOn,
                                                          SwtcBandsOn, SwtcBandsOn});
    PageRow insideDays = Check(kInsideDays, "SWTC_FILTER1", L"Inside Days", kSwtcComputes);
    insideDays.enabled = SwtcInsideDaysFree;
    // How many bars are displayed does not alter the calculation, hence no effects. The edit is
    // usable only while the full history is off.
    PageRow shownBars = SwtcEdit(kShownBars, "SWTC_NUM_BARS", 0, SwtcHistoryOff);
    return Join({
        {Label(L"Sensitivity:"), sensitivity, Label(L"Low"), Label(L"0", true), slider, Label(L"100", true),
         Label(L"High", true), Label(L"Style"),
         Combo(kStyle, "SWTC_STYLE", kSwtcStyles, 0, nullptr, true), Label(L"Formula"),
         Combo(kFormula, "SWTC_FORMULA", kSwtcFormulas, kSwtcComputes, nullptr, true), Label(L"Bullish"),
         SwtcColour(kBullish, "PEN_SWTC_GL"), Label(L"Neutral", true), SwtcColour(kNeutral, "PEN_SWTC_YL"),
         Label(L"Bearish", true), SwtcColour(kBearish, "PEN_SWTC_RL"), Label(L"Blue Light"),
         Combo(kBlueLight, "SHOW_SWTC_BLUE", kSwtcBlue, kSwtcComputes, nullptr, true),
         SwtcColour(kBlueColour, "PEN_SWTC_BL"), Label(L"Display History"),
         Check(kFullHistory, "SHOW_SWTC_HIST", L"Show Full History"), Label(L"Show on"), shownBars,
         SwtcSpin(kShownBarsSpin, kShownBars, SwtcHistoryOff), Label(L"Price Bars", true),
         // formula 3: the Bollinger bands
         SwtcLabel(kBandHeading, L"Bollinger Band Settings"), separator903, SwtcLabel(kBandLabels[0], L"Period"),
         SwtcEdit(kBandPeriod, "SWTC_BB_PERIOD", kSwtcComputes), SwtcSpin(kBandPeriodSpin, kBandPeriod),
         SwtcLabel(kBandLabels[1], L"Type", true), Combo(kBandType, "SWTC_BB_TYPE", kSwtcTypes, kSwtcComputes, nullptr, true),
         SwtcLabel(kBandLabels[2], L"Data"), Combo(kBandData, "SWTC_BB_DATA", kSwtcData, kSwtcComputes, nullptr, true),
         SwtcLabel(kBandLabels[3], L"% Deviation", true), SwtcEdit(kDeviation, "SWTC_BB_DEV", kSwtcComputes),
         SwtcSpin(kDeviationSpin, kDeviation),
         // formula 4: the Keltner bands
         SwtcLabel(kKeltnerHeading, L"Keltner Band Settings"), separator924, SwtcLabel(kKeltnerLabels[0], L"Period"),
         SwtcEdit(kKeltnerPeriod, "SWTC_KLT_PERIOD", kSwtcComputes), SwtcSpin(kKeltnerPeriodSpin, kKeltnerPeriod),
         SwtcLabel(kKeltnerLabels[1], L"Type", true),
         Combo(kKeltnerType, "SWTC_KLT_TYPE", kSwtcTypes, kSwtcComputes, nullptr, true),
         SwtcLabel(kKeltnerLabels[2], L"Band Calculation:"),
         SwtcRadio(kOriginal, L"Original (\u00b1n day SMA of High-Low)", 0),
         SwtcRadio(kAtr, L"ATR (\u00b1 n day ATR * x ATR multiplier)", 1), SwtcLabel(kAtrPeriodLabel, L"n", false, SwtcAtrBands),
         SwtcEdit(kAtrPeriod, "SWTC_KLT_ATR_PERIOD", kSwtcComputes, SwtcAtrBands),
         SwtcSpin(kAtrPeriodSpin, kAtrPeriod, SwtcAtrBands), SwtcLabel(kAtrMultipleLabel, L"x", true, SwtcAtrBands),
         [] {
             // The row is built in place by a lambda called at once, so it can stand at its
             // position in the list with its fields set one by one.
             PageRow x;
             x.control = kAtrMultiple;
             x.kind = Control::DoubleEdit;  // whole numbers only: the page's hook reads and shows them
             x.setting = "SWTC_KLT_ATR_MULT";
             x.effects = kSwtcComputes;
             x.enabled = SwtcAtrBands;
             x.joins = true;
             return x;
         }(),
         // formula 5: the 10 x 8 moving averages
         SwtcLabel(kMacHeading, L"10 x 8 MAC Settings"), separator931, SwtcLabel(kMacLabels[0], L"MA 1 Type"),
         Combo(kMacType1, "SWTC_MAC_TYPE1", kSwtcTypes, kSwtcComputes, nullptr, true),
         SwtcLabel(kMacLabels[1], L"MA 1 Data", true),
         Combo(kMacData1, "SWTC_MAC_DATA1", kSwtcData, kSwtcComputes, nullptr, true),
         SwtcLabel(kMacLabels[2], L"MA 2 Type"),
         Combo(kMacType2, "SWTC_MAC_TYPE2", kSwtcTypes, kSwtcComputes, nullptr, true),
         SwtcLabel(kMacLabels[3], L"MA 2 Data", true),
         Combo(kMacData2, "SWTC_MAC_DATA2", kSwtcData, kSwtcComputes, nullptr, true), bandLine},
        bandPen,
        {Label(L"Buy/Sell Arrows"), Line()},
        Arrows("SWTC_SHOW_ARRW", kArrowColour, "PEN_SWTC_ARRW", true),
        {Label(L"Filters"), insideDays, Check(kHigherLower, "SWTC_FILTER2", L"Higher/Lower", kSwtcComputes),
         Check(kHigherHigh, "SWTC_FILTER3", L"Higher/High, Lower/Low", kSwtcComputes),
         Check(kAllChanges, "SWTC_FILTER4", L"Arrows on all color changes", kSwtcComputes),
         Check(kBarsBefore, "SWTC_BARSBEFORE", L"Bars Before Signal", kSwtcComputes),
         SwtcEdit(kBarsBeforeCount, "SWTC_NUMBARS", kSwtcComputes), SwtcSpin(kBarsBeforeSpin, kBarsBeforeCount),
         Check(kReverse, "SWTC_FLOP", L"Reverse Formula", kSwtcComputes)},
    });
}

/// Shows the band group of the chart's formula and hides the others; a
/// formula outside the list leaves every control as it is.
void SwtcArrange(PageEngine& e, const orva::chart::ChartSettings& s) {
    // The formula comes from the chart and may lie outside the list, so it is checked before it
    // decides what is visible.
    const int formula = s.SWTC_FORMULA;
    if (formula < 0 || formula > 5) return;
    // With formula 4 the loop hides groups 3 and 5 and shows group 4; with formulas 0 to 2 it
    // hides all three.
    for (int group = 3; group <= 5; ++group)
        for (const int control : SwitchTrackerGroup(group)) e.MutableState(control).visible = group == formula;
    // The band line belongs to no single group: formulas 3, 4 and 5 share it.
    for (const int control : kSwtcBandLine) e.MutableState(control).visible = formula >= 3;
}

// The result of RowOf is dereferenced unchecked, so the id must be that of a row on this page.
const PageRow& SwtcRowOf(PageEngine& e, int control) { return *e.RowOf(control); }

// Corrects the control states that the plain rows cannot fill from their settings, and writes to
// the chart only when the third filter is on without the first. Arranging comes last and depends
// on the formula alone.
void SwtcLoad(PageEngine& e, orva::chart::OrvaChart& c) {
    auto& s = c.settings;
    // A period of 70 puts the slider at 30, and the sensitivity text shows the same 30.
    const int position = 100 - s.SWTC_PERIOD;
    e.MutableState(kSlider).position = position;
    e.MutableState(kSensitivity).text = IntegerEditText(position);
    // Only the text is cut to a whole number: 2.5 shows as 2 while the setting stays 2.5 until the
    // edit is changed.
    e.MutableState(kAtrMultiple).text = IntegerEditText(static_cast<std::int64_t>(std::trunc(s.SWTC_KLT_ATR_MULT)));
    // Any band calculation other than 0 counts as ATR, including values such as 2 that match
    // neither radio button. This agrees with SwtcAtrBands.
    e.MutableState(kAtr).check = s.SWTC_KLT_WHICH != 0 ? 1 : 0;
    if (s.SWTC_FILTER3 != 0) {
        e.MutableState(kInsideDays).check = 1;
        // Checking for 0 keeps loading free of side effects once the first filter is set; a second
        // load neither marks nor recomputes anything.
        if (s.SWTC_FILTER1 == 0) {
            // The third filter needs the first: a chart that arrives without
            // it gets it, recomputed and marked as any edit would be.
            s.SWTC_FILTER1 = 1;
            e.Finish(SwtcRowOf(e, kInsideDays), c, true);
        }
    }
    SwtcArrange(e, s);
}

// Returns true when the change has been dealt with here, even if nothing was stored, and false to
// leave the row to the engine's ordinary handling.
bool SwtcChange(PageEngine& e, orva::chart::OrvaChart& c, const PageRow& row) {
    auto& s = c.settings;
    switch (row.control) {
        case kSlider: {
            const int p = e.State(kSlider).position;
            e.MutableState(kSensitivity).text = IntegerEditText(p);
            // The period never drops below 1. Position 30 stores 70, while position 100 would give
            // 0 and stores 1, so the next load shows 99.
            s.SWTC_PERIOD = std::max(100 - p, 1);
            e.Finish(row, c, true);
            return true;
        }
        case kAtrMultiple:
            // The text is read as an integer, so an edit replaces any stored fraction with a whole
            // number.
            s.SWTC_KLT_ATR_MULT = LeadingInteger(e.State(row.control).text);
            e.Finish(row, c, true);
            return true;
        case kBlueLight: {
            const int index = e.State(row.control).selection;
            // A negative index means nothing is selected; the setting is kept and no effects are
            // run.
            if (index < 0) return true;
            s.SHOW_SWTC_BLUE = index;
            // "None" only changes the look.
            e.Finish(row, c, index == 0 || index == 1);
            // Every valid choice switches off all three hidden sequence steps, including choosing
            // the current entry again.
            for (int step = 0; step < 3; ++step) e.Services().SetHiddenSequenceStep(step, false);
            return true;
        }
        case kBandWidth: {
            // The band line's width goes into both members of the pen's width.
            const std::int32_t width = LineThickCodeAt(e.State(row.control).selection);
            s.PEN_SWTC_BANDS.width.x = width;
            s.PEN_SWTC_BANDS.width.y = width;
            e.Finish(row, c, true);
            return true;
        }
        case kFormula: {
            const int index = e.State(row.control).selection;
            if (index < 0) return true;
            s.SWTC_FORMULA = index;
            e.Finish(row, c, true);
            // Arranging reads SWTC_FORMULA from the settings, so it must follow the assignment
            // above.
            SwtcArrange(e, s);
            return true;
        }
        case kHigherHigh: {
            s.SWTC_FILTER3 = e.State(row.control).check != 0 ? 1 : 0;
            e.Finish(row, c, true);
            // Forcing works one way: switching the third filter on sets the first, but switching
            // it off leaves the first at 1.
            if (s.SWTC_FILTER3 != 0) {
                s.SWTC_FILTER1 = 1;
                e.MutableState(kInsideDays).check = 1;
            }
            // The first filter's enable rule depends on the value just stored, so enabling is
            // worked out again to lock or release its check box.
            e.ApplyEnabling(c);
            return true;
        }
        default: return false;
    }
}

}  // namespace
}  // namespace swtc

// Returns a view of a constant array, so the result stays valid. Formulas without a group give an
// empty span, which callers can loop over without a special case.
std::span<const int> SwitchTrackerGroup(int formula) {
    switch (formula) {
        case 3: return swtc::kSwtcBollingerGroup;
        case 4: return swtc::kSwtcKeltnerGroup;
        case 5: return swtc::kSwtcMacGroup;
        default: return {};
    }
}

std::span<const int> SwitchTrackerBandLine() { return swtc::kSwtcBandLine; }

const PageDef& SwitchTrackerPageDef() {
    // The rows are built once, on the first call, and are declared before the definition because
    // it is initialised from them. Callers get a reference that lasts for the program's life.
    static const std::vector<PageRow> rows = swtc::SwtcRows();
    static const PageDef def{.kind = kSwitchTrackerKind,
                             .system = kSwitchTrackerSystem,
                             .rows = rows,
                             .hooks = {.afterLoad = swtc::SwtcLoad, .onChange = swtc::SwtcChange}};
    return def;
}

}  // namespace orva::prefs
