/*
 * Describes the chart's general preferences as one flat table of rows, each tying a control to a
 * named setting, and adds three hooks for the one edit that a fixed name cannot serve. That edit,
 * the ruler count, works on the element of GRID_BOLD_VALUES that belongs to the chart's current
 * bar type. The load hook fills it, the change hook stores counts in range, and the leave hook
 * puts the stored count back over text that was not taken. All three find the element through
 * ChartRulerCountOf, which keeps the index check in one place.
 */
#include "prefs/ChartPrefsPage.h"

#include "chart/ChartSettings.h"
#include "chart/OrvaChart.h"
#include "prefs/PageRowBuilders.h"
#include "prefs/PageText.h"

namespace orva::prefs {

namespace {

constexpr std::wstring_view kChartHudSizes[] = {L"7", L"8", L"8.5", L"9", L"10", L"11",
                                                L"12", L"14", L"16", L"18", L"20", L"24"};
// Kept apart from the on-screen text's sizes because it also offers 7.5.
constexpr std::wstring_view kChartRulerSizes[] = {L"7", L"7.5", L"8", L"8.5", L"9", L"10", L"11",
                                                  L"12", L"14", L"16", L"18", L"20", L"24"};
constexpr std::wstring_view kChartDayItems[] = {L"First of Week", L"Monday",      L"Tuesday",
                                                L"Wednesday",     L"Thursday",    L"Friday",
                                                L"Last of Week",  L"First of Month", L"Last of Month"};
constexpr std::wstring_view kChartHighlightItems[] = {L"Colors Bar", L"Colors Day"};
constexpr std::wstring_view kChartCompareItems[] = {L"Previous Open", L"Previous High", L"Previous Low",
                                                    L"Previous Close", L"Current Open",  L"Current High",
                                                    L"Current Low"};
constexpr std::wstring_view kChartBarTypeItems[] = {L"OHLC", L"HLC", L"Close", L"Close Ex.", L"Candle", L"None"};
// The stored TICK_STYLE of each bar type name, by position. It is not the list index: "Close Ex."
// at index 3 is stored as 7, and "Candle" at index 4 as 3. The stored code also picks the element
// of GRID_BOLD_VALUES, so "Close Ex." has a ruler count only if that list holds at least eight
// elements.
constexpr int kChartBarTypeCodes[] = {0, 1, 2, 7, 3, 4};

// The base of the row helpers below. It sets no effects, pen part, value or items, so a row that
// needs one of these must have it filled in afterwards.
PageRow ChartRow(int control, Control kind, std::string_view setting, std::wstring_view caption = {},
                 bool joins = false) {
    PageRow r;
    r.control = control;
    r.kind = kind;
    r.setting = setting;
    r.caption = caption;
    r.joins = joins;
    return r;
}

// For settings that hold a whole pen: the pen part limits the row to the colour, so that style and
// width stay as they are. Settings that are a plain colour use Colour instead.
PageRow ChartPenColour(int control, std::string_view setting) {
    PageRow r = ChartRow(control, Control::Colour, setting, {}, true);
    r.pen = PenPart::Colour;
    return r;
}

// The caller passes the effects because the two sizes differ: the ruler's carries kAxisWidth, the
// on-screen text's none.
PageRow ChartSize(int control, std::string_view setting, std::span<const std::wstring_view> items, unsigned effects) {
    PageRow r = ChartRow(control, Control::FontSize, setting, {}, true);
    r.items = items;
    r.effects = effects;
    return r;
}

// The radios share FULL_LAST: 1 shows the full contract, 0 the last months, whose number is typed
// in the edit next to them.
PageRow ChartRadio(int control, std::wstring_view caption, int value, bool joins) {
    PageRow r = ChartRow(control, Control::Radio, "FULL_LAST", caption, joins);
    r.value = value;
    return r;
}

// Rows that need more than a helper sets are prepared as locals first and then copied into the
// list, where their place decides their position on the page. A joined row continues the line of
// the row before it, so the two have to be moved together.
std::vector<PageRow> ChartPrefsRows() {
    using namespace rows;
    using C = Control;
    PageRow rulerFace = ChartRow(chartpage::kRulerFace, C::FontFace, "RULER_FONT", {}, true);
    // The same effect as for the ruler's font size, since a different face can change the width of
    // the ruler's text just as a different size can.
    rulerFace.effects = effect::kAxisWidth;
    PageRow barType = Combo(chartpage::kBarType, "TICK_STYLE", kChartBarTypeItems, 0, nullptr, true);
    barType.codes = kChartBarTypeCodes;
    // The setting name stays empty because the target changes with the bar type; the hooks below
    // load and store this edit.
    PageRow rulerCount = ChartRow(chartpage::kRulerCount, C::IntEdit, {}, {}, true);
    // One pen is spread over three controls: 452 edits the colour of PEN_CURSOR_LINE, 818 its
    // style and 845 its width. Each row must name its own part. PEN_SPOT_LINE is split in the same
    // way over 457, 983 and 984.
    PageRow cursorStyle = ChartRow(818, C::LineStyle, "PEN_CURSOR_LINE", {}, true);
    cursorStyle.pen = PenPart::Style;
    PageRow cursorWidth = ChartRow(845, C::LineThick, "PEN_CURSOR_LINE", {}, true);
    cursorWidth.pen = PenPart::Width;
    PageRow spotStyle = ChartRow(983, C::LineStyle, "PEN_SPOT_LINE", {}, true);
    spotStyle.pen = PenPart::Style;
    PageRow spotWidth = ChartRow(984, C::LineThick, "PEN_SPOT_LINE", {}, true);
    spotWidth.pen = PenPart::Width;
    // The ruler count's spin gets the same limits that ChartRulerCountChanged tests. If they
    // drifted apart, the spin could offer counts that the edit does not store.
    return {
        Label(L"Chart Preferences"),
        Line(),
        Check(873, "F9_TOGGLE", L"On Screen Text"),
        Colour(460, "COLOR_ONSCREEN_TEXT"),
        ChartSize(chartpage::kHudSize, "HUD_FONT", kChartHudSizes, 0),
        ChartRow(chartpage::kHudFace, C::FontFace, "HUD_FONT"),
        ChartRow(chartpage::kHudBold, C::FontBold, "HUD_FONT", L"Bold", true),
        ChartRow(chartpage::kHudItalic, C::FontItalic, "HUD_FONT", L"Italic", true),
        Check(404, "SMOOTH_SCROLL", L"Play Chart Smooth Scrolling"),
        Check(316, "SHOW_BUYSELL", L"Show All Buy/Sell Arrows"),
        ChartRadio(chartpage::kFullContract, L"Full Contract", 1, false),
        ChartRadio(chartpage::kLast, L"Last", 0, true),
        ChartRow(chartpage::kMonths, C::IntEdit, "MONTH_LAST", {}, true),
        Label(L"Months", true),
        Check(358, "PRNT_BACKCLR", L"Print Background Color"),
        Check(343, "SHOW_GRID_LIGHT", L"Light Grid Lines"),
        ChartPenColour(459, "GRID_PEN_LIGHT"),
        Check(319, "SHOW_GRID_DARK", L"Dark Grid Lines"),
        ChartPenColour(453, "GRID_PEN_DARK"),
        Check(320, "SHOW_DAY_WEEK", L"Day Line"),
        ChartPenColour(454, "PEN_DAY_WEEK"),
        Combo(chartpage::kDayOfWeek, "CHART_DAY_WEEK", kChartDayItems, 0, nullptr, true),
        Check(341, "SHOW_GRID_INDICATOR", L"Grid Lines in Indicator Window"),
        Check(342, "SHOW_LTD", L"Last Trading"),
        Colour(458, "COLOR_LTD"),
        Check(340, "SHOW_FND", L"First Notice"),
        Colour(456, "COLOR_FND"),
        Check(346, "SHOW_OPEXP", L"Option Expiration"),
        Colour(473, "COLOR_OPEXP"),
        Label(L"Ruler Font"),
        ChartSize(chartpage::kRulerSize, "RULER_FONT", kChartRulerSizes, effect::kAxisWidth),
        rulerFace,
        Label(L"Ruler Text/Marks"),
        Colour(478, "COLOR_RULER_TEXT"),
        Label(L"Ruler Background"),
        Colour(477, "COLOR_RULER_BKG"),
        Label(L"Chart Background"),
        Colour(448, "COLOR_CHART_BKG"),
        Label(L"Location Lines"),
        // Each line's row: its switch, its colour, and the style and width
        // of a line drawn with a pen of its own (the last price has a colour only).
        ChartRow(chartpage::kCursor, C::ThreeState, "SHOW_CUSOR_PRICE", L"Cursor"),
        ChartPenColour(452, "PEN_CURSOR_LINE"),
        cursorStyle,
        cursorWidth,
        ChartRow(321, C::ThreeState, "SHOW_LAST_LINE", L"Last Price"),
        Colour(455, "COLOR_LAST_LINE"),
        ChartRow(322, C::ThreeState, "SHOW_SPOT_PRICE", L"Cash Price"),
        ChartPenColour(457, "PEN_SPOT_LINE"),
        spotStyle,
        spotWidth,
        Label(L"Price Bars"),
        Line(),
        Label(L"No Change"),
        ChartPenColour(481, "TICK_PEN_NC"),
        Label(L"Closed Lower"),
        ChartPenColour(479, "TICK_PEN_DN"),
        Label(L"Closed Higher"),
        ChartPenColour(482, "TICK_PEN_UP"),
        Label(L"Highlight"),
        ChartPenColour(480, "TICK_PEN_HL"),
        Label(L"Caps Lock On/Shift"),
        Combo(chartpage::kHighlight, "TICK_HILIGHT", kChartHighlightItems, 0, nullptr, true),
        Label(L"Color Change Compare"),
        Combo(chartpage::kCompare, "TICK_CMP_FROM", kChartCompareItems, 0, nullptr, true),
        Label(L"To Close", true),
        Check(314, "AUTOSCALE", L"Autoscale Chart"),
        Check(359, "THICK_TICKS", L"Proportional Width Price Bars"),
        Check(339, "FILL_CANDLE", L"Fill All Candles"),
        Label(L"Price Bar Type"),
        barType,
        Label(L"Ruler Price Mark Count"),
        rulerCount,
        Spin(chartpage::kRulerCountSpin, chartpage::kRulerCount, kLeastRulerCount, kMostRulerCount),
        Label(L"(More/Less Prices)", true),
        Label(L"Ruler Scaling Buttons"),
        Colour(483, "COLOR_RULER_BUTTON"),
        Label(L"Ruler Button Symbol"),
        Colour(484, "COLOR_RULER_BTN_SYM"),
    };
}

/// The element of the grid list that the ruler count edits: the chart's
/// current bar type, checked against the list (a book may hold any number).
std::int32_t* ChartRulerCountOf(orva::chart::OrvaChart& chart) {
    // Taken by reference, since the pointer returned must lead into the chart's own settings and
    // not into a copy.
    auto& values = chart.settings.GRID_BOLD_VALUES;
    const std::int32_t style = chart.settings.TICK_STYLE;
    // The negative test has to come before the cast to an unsigned index, which would turn -1 into
    // a huge number. With eight elements, style 7 is the last one accepted and 8 gives null; with
    // an empty list every style does.
    if (style < 0 || style >= static_cast<std::int32_t>(values.size())) return nullptr;
    // The pointer fits the bar type of this moment only, so each hook asks for it again instead of
    // keeping it.
    return &values[static_cast<std::size_t>(style)];
}

// Fills the edit after loading, as its row names no setting to load from. A bar type without an
// element leaves the edit empty, so that no made-up count is shown.
void ChartFillRulerCount(PageEngine& engine, orva::chart::OrvaChart& chart) {
    const std::int32_t* count = ChartRulerCountOf(chart);
    engine.MutableState(chartpage::kRulerCount).text = count ? IntegerEditText(*count) : std::wstring();
}

// Returns true for the ruler count, whether or not a value was stored, and false for any other
// row, which this hook leaves alone.
bool ChartRulerCountChanged(PageEngine& engine, orva::chart::OrvaChart& chart, const PageRow& row) {
    if (row.control != chartpage::kRulerCount) return false;
    std::int32_t* count = ChartRulerCountOf(chart);
    // The row is still this hook's own, though there is no element to store the count in.
    if (count == nullptr) return true;
    // A count in range is taken as it is typed; anything else waits for the
    // user to leave the edit ("1" on the way to "12").
    const std::int32_t value = LeadingInteger(engine.State(chartpage::kRulerCount).text);
    // Typing "12" over a stored 8 passes through "1", which is out of range and leaves the 8; the
    // next key makes it 12, which is stored.
    if (value >= kLeastRulerCount && value <= kMostRulerCount) {
        *count = value;
        // Sent after the store, so that whatever redraws in response finds the new count. Text
        // that is not taken sends no hint.
        engine.Services().Hint(orva::document::hint::kRepaintAll);
        engine.Services().Hint(orva::document::hint::kChartDisplay);
    }
    return true;
}

/// Leaving the ruler count's edit with a count it did not take shows the
/// stored count again.
void ChartRulerCountLeft(PageEngine& engine, orva::chart::OrvaChart& chart, const PageRow& row) {
    if (row.control != chartpage::kRulerCount) return;
    const std::int32_t* count = ChartRulerCountOf(chart);
    // Without an element there is no stored count to go back to, so the text stays as it is.
    if (count == nullptr) return;
    const std::int32_t value = LeadingInteger(engine.State(chartpage::kRulerCount).text);
    // If the edit is left at "1" while 12 is stored, the values differ and "12" is shown again.
    // The range tests cover a stored count that is itself out of range: the text is then rewritten
    // from it even when the two agree. The stored count is not changed here, so no hint is needed.
    if (value != *count || value < kLeastRulerCount || value > kMostRulerCount)
        engine.MutableState(chartpage::kRulerCount).text = IntegerEditText(*count);
}

}  // namespace

// Gives other code the stored bar types in the order of the page's list. The span refers to an
// array with static storage, so it stays valid for the whole run.
std::span<const int> BarTypeCodes() { return kChartBarTypeCodes; }

const PageDef& ChartPrefsPageDef() {
    static const std::vector<PageRow> rows = ChartPrefsRows();
    // Kind and system are -1, where the indicator pages give numbers of their own. The three hooks
    // belong together: without afterLoad the ruler count would not be filled in, without onChange
    // it would not be stored, and without onLeave a refused count would stay on show.
    static const PageDef def{.kind = -1,
                               .system = -1,
                               .rows = rows,
                               .hooks = {.afterLoad = ChartFillRulerCount,
                                         .onChange = ChartRulerCountChanged,
                                         .onLeave = ChartRulerCountLeft}};
    return def;
}

}  // namespace orva::prefs
