/*
 * Lays out the candle pattern page and adds the rules its rows cannot express. PatternLoad
 * rewrites some texts after the engine has loaded the controls; PatternChange takes the changes
 * that need special handling and returns false for the others. A Q-Calc button runs a search on
 * the chart, reports progress through the engine's services and reloads the page if the search
 * found something better. The search buttons depend on the chart's strategy and on check boxes, so
 * their state is worked out again after a load, a box change and a search.
 */
#include "prefs/CandlePatternPage.h"

#include <cstdio>

#include "chart/OrvaChart.h"
#include "prefs/LineCombos.h"
#include "prefs/OverlayPageRules.h"
#include "prefs/PageRowBuilders.h"
#include "prefs/PageText.h"
#include "prefs/PatternQCalc.h"

namespace orva::prefs {

namespace pattern {
namespace {

// For settings that change the computed patterns or signals. The highlight, font and text rows go
// without it, as they affect drawing alone.
constexpr unsigned kPatternComputes = effect::kInvalidate | effect::kAutopilot;
constexpr std::wstring_view kPatternTypes[] = {L"Simple", L"Linear Weight", L"Exponential"};
constexpr std::wstring_view kPatternData[] = {L"Open", L"High", L"Low", L"Close", L"Mean", L"Median", L"Mode", L"Pivot"};
// Matched by position with kPatternNames, kChecks, kQCalcButtons and the lengths table in
// PatternRows. Index 1, for instance, joins PAT_SHOW_SSH, the inverted hammer caption and PAT_CL,
// so a pattern must be added or moved in all of them together.
constexpr std::string_view kPatternFlags[] = {"PAT_HHM_ENABLED", "PAT_SHOW_SSH", "PAT_SHOW_EMS", "PAT_SHOW_DS",
                                              "PAT_SHOW_DP",     "PAT_SHOW_E",   "PAT_SHOW_3BW", "PAT_SHOW_H",
                                              "PAT_SHOW_3O",     "PAT_SHOW_3I"};
constexpr std::wstring_view kPatternNames[] = {L"Hammer/Hanging Man (H/HM)",
                                               L"Inverted Hammer/Shooting Star (IH/SS)",
                                               L"Morning/Evening Star (MS/ES)",
                                               L"Morning/Evening Doji Star (MDS/EDS)",
                                               L"Piercing Line/Dark Cloud (PL/DC)",
                                               L"Engulfing (EG)",
                                               L"3 White Soldiers/Black Crows (3WS/3BC)",
                                               L"Harami (HR)",
                                               L"3 Outside Up/Down (3OU/3OD)",
                                               L"3 Inside Up/Down (3IU/3ID)"};
/// The edits that store at least 1 (putting "1" into the edit).
constexpr int kAtLeastOne[] = {kHammerLength, kOutsideShort, kInsideLong, kAverage1Period, kAverage2Period};
/// The two averages' controls, enabled with "Show Moving Averages".
constexpr int kAverageControls[] = {kAverage1Colour, kAverage1Style, kAverage1Width, kAverage1Period, kAverage1Spin,
                                    kAverage1Type,   kAverage1Data,  kAverage2Colour, kAverage2Style, kAverage2Width,
                                    kAverage2Period, kAverage2Spin,  kAverage2Type,   kAverage2Data};

bool PatternAveragesOn(const orva::chart::ChartSettings& s) { return s.PAT_SHOW_MA != 0; }

// Sets no floor or fallback. The minimum of 1 that some of these edits have is applied in
// PatternChange, through kAtLeastOne.
PageRow PatternEdit(int control, std::string_view setting, Control kind) {
    PageRow r;
    r.control = control;
    r.kind = kind;
    r.setting = setting;
    r.effects = kPatternComputes;
    r.joins = true;
    return r;
}

PageRow PatternSpin(int control, int edit, double low, double high, double step = 1) {
    return rows::Spin(control, edit, low, high, step);
}

PageRow PatternButton(int control) {
    PageRow r;
    r.control = control;
    r.kind = Control::Button;
    r.caption = L"Q-Calc";
    r.joins = true;
    // A right click opens the range settings the button's search reads.
    if (const PatternSearch* search = PatternSearchOf(control)) r.rangeSettings = search->rangeId;
    return r;
}

struct PatternLength {
    int edit, spin;
    std::string_view setting;
    std::wstring_view label;
};

// Lists the rows from top to bottom: the ten patterns, the highlight and font, the arrows and
// filters, then the two trend averages.
std::vector<PageRow> PatternRows() {
    using namespace rows;
    // Per pattern row: its ratio (rows 1 and 2), its lengths and its Q-Calc button.
    const PatternLength lengths[10][2] = {
        {{kHammerLength, kHammerLengthSpin, "PAT_HHM_SMALL_BODY", L"Short Max Length"}, {}},
        {{kStarLength, 1853, "PAT_CL", L"Short Max Length"}, {}},
        {{kMorningLong, 1820, "PAT_BL", L"Long Body Min Length"},
         {kMorningShort, 1822, "PAT_SML", L"Short Body Max Length"}},
        {{kDojiLong, 1818, "PAT_DML", L"Long Body Min Length"}, {}},
        {{kPiercingLong, 1823, "PAT_PCL", L"Long Body Min Length"}, {}},
        {{kEngulfingShort, 1824, "PAT_EL", L"Short Body Max Length"}, {}},
        {{kSoldiersLong, 1851, "PAT_3BWR", L"Long Body Min Length"}, {}},
        {{kHaramiLong, 1826, "PAT_HBL", L"Long Body Min Length"}, {}},
        {{kOutsideShort, kOutsideShortSpin, "PAT_3OU3OD_SHORT", L"Short Body Max Length"}, {}},
        {{kInsideLong, kInsideLongSpin, "PAT_3IU3ID_LONG", L"Long Body Min Length"}, {}},
    };
    std::vector<PageRow> out;
    for (std::size_t i = 0; i < 10; ++i) {
        out.push_back(Check(kChecks[i], kPatternFlags[i], kPatternNames[i], kPatternComputes));
        out.push_back(PatternButton(kQCalcButtons[i]));
        // The first two patterns also have a ratio, which steps by 0.1 between 0 and 10; their
        // lengths step by 1.
        if (i < 2) {
            const int ratio = i == 0 ? kHammerRatio : kStarRatio;
            out.push_back(Label(L"Shadow Body Ratio"));
            out.push_back(PatternEdit(ratio, i == 0 ? "PAT_HHM_SHADOW" : "PAT_CWP", Control::DoubleEdit));
            out.push_back(PatternSpin(i == 0 ? kHammerRatioSpin : kStarRatioSpin, ratio, 0, 10, 0.1));
        }
        for (const PatternLength& l : lengths[i]) {
            // An unused second slot is value-initialised, so its edit is 0 and it adds no rows.
            // The morning star pattern fills both slots and gets two lengths.
            if (l.edit == 0) continue;
            out.push_back(Label(l.label, i < 2));
            out.push_back(PatternEdit(l.edit, l.setting, Control::IntEdit));
            out.push_back(PatternSpin(l.spin, l.edit, 0, 500));
        }
        out.push_back(Line());
    }
    PageRow highlight = Check(kHighlight, "PAT_USE_HIGLIGHT", L"");
    std::vector<PageRow> highlightPen = Pen("PEN_PAT_HIGHLIGHT", {kHighlightColour, kHighlightStyle, kHighlightWidth});
    PageRow fontColour = Colour(kFontColour, "COLOR_PAT_FONT");
    fontColour.joins = false;
    PageRow average = Check(kShowAverages, "PAT_SHOW_MA", L"Show Moving Averages", kPatternComputes);
    // One recipe for both averages, which differ in identifiers, setting tags and name. The
    // controls get PatternAveragesOn as their enabling test, passed three times to Pen for colour,
    // style and width; a control added here needs it as well, or it stays usable while the
    // averages are hidden.
    auto averageRows = [](int colour, int style, int width, int period, int spin, int type, int data,
                          std::string_view pen, std::string_view periodTag, std::string_view typeTag,
                          std::string_view dataTag, std::wstring_view name) {
        std::vector<PageRow> r = {Label(name), Label(L"Line", true)};
        for (const PageRow& p : Pen(pen, {colour, style, width, PatternAveragesOn, PatternAveragesOn, PatternAveragesOn}))
            r.push_back(p);
        PageRow edit = PatternEdit(period, periodTag, Control::IntEdit);
        edit.enabled = PatternAveragesOn;
        // The spin stops at 1, the same minimum PatternChange applies to a typed period.
        PageRow up = PatternSpin(spin, period, 1, 500);
        up.enabled = PatternAveragesOn;
        r.insert(r.end(), {Label(L"Period"), edit, up, Label(L"Type", true),
                           Combo(type, typeTag, kPatternTypes, kPatternComputes, PatternAveragesOn, true),
                           Label(L"Data", true), Combo(data, dataTag, kPatternData, kPatternComputes, PatternAveragesOn, true)});
        return r;
    };
    return Join({
        out,
        {Label(L"Highlight"), highlight},
        highlightPen,
        {Label(L"Font")},
        TextFontRows("FONT_PAT"),
        {fontColour, Check(kShowText, "PAT_SHOW_TEXT", L"Show Text"), Check(kAbbreviate, "PAT_USE_ABBR", L"Abbreviate"),
         Label(L"Buy/Sell Arrows"), Line()},
        Arrows("PAT_SHOW_ARROW", kArrowColour, "COLOR_PAT_ARROW", false),
        {Check(kReverse, "PAT_FILTER_REVERSE", L"Reverse Formula", kPatternComputes),
         Check(kOneForEach, "PAT_FILTER_ONEFOR", L"One Buy For Each Sell", kPatternComputes),
         Label(L"Trend Moving Averages"), Line(), average, PatternButton(kAveragesQCalc)},
        averageRows(kAverage1Colour, kAverage1Style, kAverage1Width, kAverage1Period, kAverage1Spin, kAverage1Type,
                    kAverage1Data, "PAT_PEN_MA", "PAT_PERIOD_MA", "PAT_TYPE_MA", "PAT_DATA_MA", L"Average 1"),
        averageRows(kAverage2Colour, kAverage2Style, kAverage2Width, kAverage2Period, kAverage2Spin, kAverage2Type,
                    kAverage2Data, "PAT_PEN_MA2", "PAT_PERIOD_MA2", "PAT_TYPE_MA2", "PAT_DATA_MA2", L"Average 2"),
    });
}

// One decimal, to match the 0.1 step of the ratio spins: 2 is shown as "2.0".
std::wstring PatternRatioText(double value) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.1f", value);
    return text;
}

void PatternLoad(PageEngine& e, orva::chart::OrvaChart& c) {
    const auto& s = c.settings;
    e.MutableState(kHammerRatio).text = PatternRatioText(s.PAT_HHM_SHADOW);
    e.MutableState(kStarRatio).text = PatternRatioText(s.PAT_CWP);
    // The size shows whole points (8.5 points shows "8").
    e.MutableState(textfont::kSize).text = IntegerEditText(s.FONT_PAT.height / 10);
    // Reads the check boxes, so it has to come after the engine has loaded them.
    UpdatePatternQCalcButtons(e);
}

/// A flag the page flips instead of reading its box (box and flag agree after every load).
void PatternFlip(PageEngine& e, orva::chart::OrvaChart& c, const PageRow& row, std::uint8_t& flag) {
    // Any value other than 0 turns to 0, and the box is then set from the flag, so the two agree
    // afterwards. The flag must change before ApplyEnabling, because tests such as
    // PatternAveragesOn read it from the chart.
    flag = flag != 0 ? 0 : 1;
    e.MutableState(row.control).check = flag;
    e.ApplyEnabling(c);
    e.Finish(row, c, true);
}

void PatternBothWidths(PageEngine& e, orva::chart::OrvaChart& c, const PageRow& row,
                       orva::platform::LogPen& pen) {
    // The selection is a position in the width list and is turned into a thickness first. Both
    // parts of the pen's width get the same value.
    const std::int32_t width = LineThickCodeAt(e.State(row.control).selection);
    pen.width.x = width;
    pen.width.y = width;
    e.Finish(row, c, true);
}

/// A Q-Calc button: the buttons stay disabled while the search runs (with its
/// progress shown and a cancel); a better combination is the chart's after it,
/// the Autopilot marked and the page loaded again; otherwise nothing changed.
void PatternRunSearch(PageEngine& e, orva::chart::OrvaChart& c, const PatternSearch& search) {
    // A press on a disabled button is dropped. As the buttons are disabled for the length of the
    // search, this also keeps a press that arrives during it from starting a second one.
    if (!e.State(search.button).enabled) return;
    EnablePatternQCalcButtons(e, false);
    orva::autopilot::QCalcControl control;
    // When the service answers false the search is asked to stop through the flag. The callback
    // holds references to locals, which is sound because the search runs to its end inside this
    // function.
    control.progress = [&](std::int64_t done, std::int64_t total) {
        if (!e.Services().SearchProgress(done, total)) control.cancel = true;
    };
    // The ranges are read at the start of a search, so edits made to them since the last one
    // count.
    const PatternSearchResult result = RunPatternQCalc(c, search, ReadPatternRanges(search), nullptr, &control);
    e.Services().SearchProgress(-1, result.progressTotal);  // the search has ended
    if (!result.message.empty()) e.Services().Report(result.message);
    if (result.improved) {
        e.Services().MarkAutopilot(c);
        e.LoadControls();
    }
    e.Services().Hint(orva::document::hint::kRedraw);
    // Works the states out again instead of switching every button on. It is needed here because a
    // search without a better result does not reload the page.
    EnablePatternQCalcButtons(e, true);
}

// Tries the edits with a minimum, the pattern boxes, the search buttons and then the single
// controls. True means the change has been dealt with here; false leaves it to the engine's usual
// handling of the row.
bool PatternChange(PageEngine& e, orva::chart::OrvaChart& c, const PageRow& row) {
    auto& s = c.settings;
    for (const int control : kAtLeastOne) {
        if (control != row.control) continue;
        // Typing 0 stores 1 and also replaces the text, unlike the band pages, which keep what was
        // typed. Type leads back into this function with "1", which takes the other branch, so the
        // nesting ends after one level.
        if (LeadingInteger(e.State(row.control).text) < 1) {
            // 1 is stored and put into the edit, which stores it once more.
            e.WriteInt(row, c, 1);
            e.Type(row.control, L"1");
        } else {
            e.WriteInt(row, c, LeadingInteger(e.State(row.control).text));
        }
        e.Finish(row, c, true);
        return true;
    }
    for (const int control : kChecks) {
        if (control != row.control) continue;
        e.WriteInt(row, c, e.State(row.control).check != 0 ? 1 : 0);
        // A pattern's search button can depend on its box, so the buttons follow the box at once.
        UpdatePatternQCalcButtons(e);
        e.Finish(row, c, true);
        return true;
    }
    if (const PatternSearch* search = PatternSearchOf(row.control)) {
        PatternRunSearch(e, c, *search);
        return true;
    }
    switch (row.control) {
        case kHighlight: PatternFlip(e, c, row, s.PAT_USE_HIGLIGHT); return true;
        case kShowText: PatternFlip(e, c, row, s.PAT_SHOW_TEXT); return true;
        case kShowAverages:
            PatternFlip(e, c, row, s.PAT_SHOW_MA);
            UpdatePatternQCalcButtons(e);
            return true;
        case kHighlightWidth: PatternBothWidths(e, c, row, s.PEN_PAT_HIGHLIGHT); return true;
        case kAverage1Width: PatternBothWidths(e, c, row, s.PAT_PEN_MA); return true;
        case kAverage2Width: PatternBothWidths(e, c, row, s.PAT_PEN_MA2); return true;
        default: return false;
    }
}

}  // namespace
}  // namespace pattern

// A button is enabled when the chart's strategy trades the pattern system and, if the search names
// a box in enabledBy, that box is checked; 0 there means no box is needed. It reads the box on the
// page and not the chart's flag, so the box has to be up to date before the call. Without a target
// chart the buttons keep their state.
void UpdatePatternQCalcButtons(PageEngine& e) {
    const orva::chart::OrvaChart* c = e.Services().TargetChart();
    if (c == nullptr) return;
    const bool candles = StrategyTrades(c->autopilot.strategy, kPatternSystem);
    for (const PatternSearch& search : PatternSearches()) {
        bool enabled = candles;
        if (enabled && search.enabledBy != 0) enabled = e.State(search.enabledBy).check != 0;
        e.MutableState(search.button).enabled = enabled;
    }
}

// The two directions differ: switching off is unconditional and needs no chart, while switching on
// goes through the rule above, so a button whose pattern is unchecked stays disabled.
void EnablePatternQCalcButtons(PageEngine& e, bool enable) {
    if (enable) {
        UpdatePatternQCalcButtons(e);
        return;
    }
    for (const int button : pattern::kQCalcButtons) e.MutableState(button).enabled = false;
}

const PageDef& CandlePatternPageDef() {
    static const std::vector<PageRow> rows = pattern::PatternRows();
    // Unlike the band pages, this one names a signal system, the same kPatternSystem that the
    // button rule looks for in the chart's strategy.
    static const PageDef def{.kind = kPatternKind,
                             .system = kPatternSystem,
                             .rows = rows,
                             .hooks = {.afterLoad = pattern::PatternLoad, .onChange = pattern::PatternChange}};
    return def;
}

}  // namespace orva::prefs
