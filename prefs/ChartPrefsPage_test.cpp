/*
 * Drives the chart preferences page through a PageEngine and checks three things: what lands in
 * the chart settings, what the controls then show, and which calls reach the recorded services. A
 * typical test writes settings, calls LoadControls so that the controls pick them up, acts as the
 * user would, then compares. Recorded calls pile up across actions, so a test that compares the
 * list exactly needs it emptied beforehand. The later tests cover the shared line lists, the
 * parsing of typed numbers and the long-term dialog, whose values go through the settings store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart/ChartSettingsTable.h"
#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "prefs/ChartPrefsPage.h"
#include "prefs/LineCombos.h"
#include "prefs/LongTermSettings.h"
#include "prefs/PageTesting.h"
#include "prefs/PageText.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"

namespace orva::prefs {
namespace {

/// A book of one chart (the fixture's second chart left out of it).
class ChartPrefsPageTest : public test::TwoChartPageTest {
protected:
    // The factory values are loaded before the controls so that the page starts from a known book.
    // The call list is emptied last, so that nothing recorded during set-up enters a test's first
    // comparison.
    void SetUp() override {
        services_.charts = {&chart_};
        chart_.LoadFactoryDefaults(orva::chart::kDisplaySection, true);
        engine_.LoadControls();
        services_.calls.clear();
    }
    PageEngine engine_{ChartPrefsPageDef(), services_};
};

// The ruler count: a count from 2 to 20 is stored for the current bar type
// as it is typed, with the hints 4094 and 4090; anything else is left as
// typed ("1" on the way to "12") until the user leaves the edit, which then
// shows the stored count. The up-down beside it steps the count within 2 to 20.
TEST_F(ChartPrefsPageTest, RulerCountSequences) {
    enum Act { Typed, Left, Up, Down };
    // What is expected after one act. The shown text and the stored count may differ, because a
    // refused text stays visible until the edit is left. For Left, Up and Down the typed field is
    // unused.
    struct Step {
        Act act;
        std::wstring typed;
        std::wstring shown;
        std::int32_t stored;
        bool hinted;
    };
    struct Case {
        const char* name;
        std::int32_t start;
        std::vector<Step> steps;
    };
    // Hints are expected only where the stored count changes. Starting at 8, typing 2 stores 2,
    // going on to 25 exceeds 20 and leaves 2 in the settings under a visible 25, and leaving the
    // edit brings back the text 2. From 19, the first Up stores 20 and the second changes nothing,
    // so it gives no hints.
    const Case cases[] = {
        {"select all, type 2, then 5", 8, {{Typed, L"2", L"2", 2, true}, {Typed, L"25", L"25", 2, false},
                                           {Left, L"", L"2", 2, false}}},
        {"1 as a first digit, then 12", 8, {{Typed, L"1", L"1", 8, false}, {Typed, L"12", L"12", 12, true}}},
        {"a 1 inserted before 8 gives 18", 8, {{Typed, L"18", L"18", 18, true}}},
        {"the largest and smallest", 8, {{Typed, L"20", L"20", 20, true}, {Typed, L"2", L"2", 2, true}}},
        {"21 is too many", 8, {{Typed, L"21", L"21", 8, false}, {Left, L"", L"8", 8, false}}},
        {"an empty edit left", 10, {{Typed, L"", L"", 10, false}, {Left, L"", L"10", 10, false}}},
        {"letters left", 10, {{Typed, L"x", L"x", 10, false}, {Left, L"", L"10", 10, false}}},
        {"a negative count left", 10, {{Typed, L"-5", L"-5", 10, false}, {Left, L"", L"10", 10, false}}},
        {"up and down", 19, {{Up, L"", L"20", 20, true}, {Up, L"", L"20", 20, false}, {Down, L"", L"19", 19, true}}},
        {"down at the least", 2, {{Down, L"", L"2", 2, false}}},
    };
    for (const Case& c : cases) {
        // Bar type 3 keeps its count at index 3, well apart from index 0, whose factory value 8
        // the last check of each case expects untouched.
        chart_.settings.TICK_STYLE = 3;
        chart_.settings.GRID_BOLD_VALUES[3] = c.start;
        engine_.LoadControls();
        for (const Step& s : c.steps) {
            services_.calls.clear();
            switch (s.act) {
                case Typed: engine_.Type(chartpage::kRulerCount, s.typed); break;
                case Left: engine_.Leave(chartpage::kRulerCount); break;
                case Up: engine_.Step(chartpage::kRulerCountSpin, +1); break;
                case Down: engine_.Step(chartpage::kRulerCountSpin, -1); break;
            }
            EXPECT_EQ(engine_.State(chartpage::kRulerCount).text, s.shown) << c.name << " step " << s.act;
            EXPECT_EQ(chart_.settings.GRID_BOLD_VALUES[3], s.stored) << c.name;
            EXPECT_EQ(services_.Calls(), s.hinted ? "hint 4094, hint 4090" : "") << c.name;
        }
        EXPECT_EQ(chart_.settings.GRID_BOLD_VALUES[0], 8) << c.name << ": only the current bar type's count";
    }
}

// The location lines' rows as the page lays them out (a row that does not
// join the one before starts a line): each line's style and width stand on
// its own row, the last price's row holds its colour and nothing of the
// cash price's pen.
TEST_F(ChartPrefsPageTest, EachLocationLineHasItsOwnRow) {
    std::vector<std::vector<int>> lines;
    for (const PageRow& row : ChartPrefsPageDef().rows) {
        // The empty check starts a line even if the first row is marked as joining. Without it
        // back() would be called on an empty vector, which is undefined.
        if (!row.joins || lines.empty()) lines.emplace_back();
        lines.back().push_back(row.control);
    }
    auto lineOf = [&lines](int control) {
        for (const std::vector<int>& line : lines)
            if (std::find(line.begin(), line.end(), control) != line.end()) return line;
        return std::vector<int>{};
    };
    struct Case {
        const char* name;
        int check;
        std::vector<int> controls;  ///< the row: its switch first
    };
    const Case cases[] = {{"Cursor", chartpage::kCursor, {chartpage::kCursor, 452, 818, 845}},
                          {"Last Price", 321, {321, 455}},
                          {"Cash Price", 322, {322, 457, 983, 984}}};
    for (const Case& c : cases) EXPECT_EQ(lineOf(c.check), c.controls) << c.name;
}

// A bar type read from a book that is not an element of the grid list, and a
// stored count out of range, neither crash nor loop.
TEST_F(ChartPrefsPageTest, RulerCountOfABookOutsideItsRanges) {
    // No count belongs to code 99, so the edit loads empty, and a 5 is dropped without a hint
    // although it lies within 2 to 20.
    chart_.settings.TICK_STYLE = 99;
    engine_.LoadControls();
    EXPECT_EQ(engine_.State(chartpage::kRulerCount).text, L"");
    engine_.Type(chartpage::kRulerCount, L"5");
    EXPECT_TRUE(services_.calls.empty()) << services_.Calls();

    // The controls are not reloaded here, so the typed text has to be checked against the bar type
    // in the settings at that moment, not the one seen at the last load.
    chart_.settings.TICK_STYLE = -1;
    engine_.Type(chartpage::kRulerCount, L"5");
    EXPECT_TRUE(services_.calls.empty()) << services_.Calls();

    // A stored 500 is outside the range that typing accepts, yet it is shown as it stands: 99 is
    // refused, and leaving the edit restores 500 without clamping it to 20.
    chart_.settings.TICK_STYLE = 1;
    chart_.settings.GRID_BOLD_VALUES[1] = 500;
    engine_.Type(chartpage::kRulerCount, L"99");
    engine_.Leave(chartpage::kRulerCount);
    EXPECT_EQ(engine_.State(chartpage::kRulerCount).text, L"500");
    EXPECT_EQ(chart_.settings.GRID_BOLD_VALUES[1], 500);
    EXPECT_TRUE(services_.calls.empty()) << services_.Calls();
}

// The bar type list by code: 5, 6 and any other code show "OHLC"; choosing
// an item stores its code; the ruler count edit keeps showing the previous
// bar type's count and a count typed then goes to the new bar type.
TEST_F(ChartPrefsPageTest, BarTypeMap) {
    struct Case {
        std::int32_t stored;
        int item;
    };
    // The codes do not follow the item order: 7 sits at item 3, which moves 3 and 4 to items 4 and
    // 5. A code without an item shows item 0 but must not be rewritten by a mere load, so 42
    // survives opening the page.
    const Case loads[] = {{0, 0}, {1, 1}, {2, 2}, {7, 3}, {3, 4}, {4, 5}, {5, 0}, {6, 0}, {-3, 0}, {42, 0}};
    for (const Case& c : loads) {
        chart_.settings.TICK_STYLE = c.stored;
        engine_.LoadControls();
        EXPECT_EQ(engine_.State(chartpage::kBarType).selection, c.item) << "code " << c.stored;
        EXPECT_EQ(chart_.settings.TICK_STYLE, c.stored) << "loading keeps the code";
    }
    // The last pick is no selection at all. It follows code 4, so the stored 0 can only come from
    // that pick.
    const Case picks[] = {{0, 0}, {1, 1}, {2, 2}, {7, 3}, {3, 4}, {4, 5}, {0, -1}};
    for (const Case& c : picks) {
        services_.calls.clear();
        engine_.Select(chartpage::kBarType, c.item);
        EXPECT_EQ(chart_.settings.TICK_STYLE, c.stored) << "item " << c.item;
        EXPECT_EQ(services_.Calls(), "hint 4096");
    }

    // Index 0 holds 8 and index 3 holds 11, so the text tells which count is on show after the
    // switch to code 3: an 8 is the old one.
    chart_.settings.TICK_STYLE = 0;
    chart_.settings.GRID_BOLD_VALUES = {8, 8, 8, 11, 8, 10, 10, 8};
    engine_.LoadControls();
    engine_.Select(chartpage::kBarType, 4);  // Candle
    EXPECT_EQ(engine_.State(chartpage::kRulerCount).text, L"8") << "the OHLC count stays shown";
    engine_.Type(chartpage::kRulerCount, L"6");
    EXPECT_EQ(chart_.settings.GRID_BOLD_VALUES[3], 6);
    EXPECT_EQ(chart_.settings.GRID_BOLD_VALUES[0], 8);
}

// Font heights are stored in tenths of a point: 85 shows as 8.5, and a whole size such as 100
// shows as 10 without a decimal.
TEST_F(ChartPrefsPageTest, FontTexts) {
    struct Case {
        const char* name;
        std::int32_t height;
        std::wstring text;
    };
    const Case shown[] = {{"8 points", 80, L"8"},   {"8.5 points", 85, L"8.5"}, {"10 points", 100, L"10"},
                          {"7.5 points", 75, L"7.5"}, {"9.7 points", 97, L"9.7"}, {"no height", 0, L"0"}};
    for (const Case& c : shown) {
        chart_.settings.HUD_FONT.height = c.height;
        chart_.settings.RULER_FONT.height = c.height;
        engine_.LoadControls();
        EXPECT_EQ(engine_.State(chartpage::kHudSize).text, c.text) << c.name;
        EXPECT_EQ(engine_.State(chartpage::kRulerSize).text, c.text) << c.name;
    }
    struct Typed {
        const char* name;
        std::wstring text;
        std::int32_t height;
    };
    // The typed size is multiplied by ten and cut, not rounded, so 9.75 becomes 97. Leading blanks
    // and trailing letters are passed over, and a text without a number stores 0.
    const Typed typed[] = {{"9.75 truncates", L"9.75", 97}, {"a whole size", L"12", 120},
                           {"no number", L"abc", 0},        {"blanks first", L"  7.5pt", 75}};
    for (const Typed& t : typed) {
        chart_.settings.HUD_FONT.weight = 700;
        engine_.Type(chartpage::kHudSize, t.text);
        EXPECT_EQ(chart_.settings.HUD_FONT.height, t.height) << t.name;
        EXPECT_EQ(chart_.settings.HUD_FONT.weight, 700) << t.name << ": the other fields stay";
    }
    engine_.Select(chartpage::kHudSize, 2);  // "8.5"
    EXPECT_EQ(chart_.settings.HUD_FONT.height, 85);
    engine_.Check(chartpage::kHudBold, 0);
    EXPECT_EQ(chart_.settings.HUD_FONT.weight, 400);
    engine_.Check(chartpage::kHudItalic, 1);
    EXPECT_EQ(chart_.settings.HUD_FONT.italic, 1);
    engine_.Type(chartpage::kHudFace, L"DejaVu Sans");
    EXPECT_EQ(std::wstring(chart_.settings.HUD_FONT.faceName.data()), L"DejaVu Sans");
    EXPECT_EQ(chart_.settings.RULER_FONT.weight, 400) << "the ruler font has no weight control";
    const std::wstring longFace = L"Noto Sans Mono CJK Traditional Chinese Bold";  // 43 characters
    engine_.Type(chartpage::kHudFace, longFace);
    EXPECT_EQ(chart_.settings.HUD_FONT.FaceName(), longFace) << "a face name is not cut to a stored face's length";
}

// The ruler font's handlers need the chart window: without it nothing is
// stored; with it the axis is measured again before the redraw.
TEST_F(ChartPrefsPageTest, RulerFontMeasuresTheAxis) {
    chart_.settings.RULER_FONT.height = 75;
    services_.chartWindow = false;
    engine_.Type(chartpage::kRulerSize, L"9");
    EXPECT_EQ(chart_.settings.RULER_FONT.height, 75);
    EXPECT_TRUE(services_.calls.empty()) << services_.Calls();
    services_.chartWindow = true;
    engine_.Type(chartpage::kRulerSize, L"9");
    EXPECT_EQ(chart_.settings.RULER_FONT.height, 90);
    EXPECT_EQ(services_.Calls(), "axis, hint 4096");
    services_.calls.clear();
    engine_.Type(chartpage::kRulerFace, L"Liberation Mono");
    EXPECT_EQ(std::wstring(chart_.settings.RULER_FONT.faceName.data()), L"Liberation Mono");
    EXPECT_EQ(services_.Calls(), "axis, hint 4096");
}

// The two radio buttons share FULL_LAST: choosing one writes 0 or 1 and must also clear the
// other's state, with no reload in between. The cursor box has three states, and its third is
// stored as 2.
TEST_F(ChartPrefsPageTest, RadiosMonthsAndThreeStateBoxes) {
    engine_.Check(chartpage::kLast, 1);
    EXPECT_EQ(chart_.settings.FULL_LAST, 0);
    EXPECT_EQ(engine_.State(chartpage::kFullContract).check, 0);
    engine_.Check(chartpage::kFullContract, 1);
    EXPECT_EQ(chart_.settings.FULL_LAST, 1);
    EXPECT_EQ(engine_.State(chartpage::kLast).check, 0);
    engine_.Type(chartpage::kMonths, L"0");
    EXPECT_EQ(chart_.settings.MONTH_LAST, 0) << "a month count is stored as typed";
    engine_.Type(chartpage::kMonths, L"-4");
    EXPECT_EQ(chart_.settings.MONTH_LAST, -4);
    engine_.Check(chartpage::kCursor, 2);
    EXPECT_EQ(chart_.settings.SHOW_CUSOR_PRICE, 2);
    chart_.settings.SHOW_CUSOR_PRICE = 1;
    engine_.LoadControls();
    EXPECT_EQ(engine_.State(chartpage::kCursor).check, 1);
    // Searching with rfind from position 0 can match only at the start, so this tests for a
    // prefix. The list has not been cleared since set-up, so the changes above are covered
    // together.
    EXPECT_TRUE(std::none_of(services_.calls.begin(), services_.calls.end(),
                             [](const std::string& c) { return c.rfind("invalidate", 0) == 0; }))
        << "the chart page invalidates no study: " << services_.Calls();
}

// "QVN Defaults" resets the display section and keeps the studies shown;
// the factory values show on the page.
TEST_F(ChartPrefsPageTest, FactoryDefaultsReloadThePage) {
    // The bar type is moved off its factory value first; otherwise a reset that did nothing would
    // still pass the check for item 0. SHOW_MACD is the study switch that must survive.
    chart_.settings.TICK_STYLE = 3;
    chart_.settings.SHOW_MACD = 1;
    chart_.settings.SMOOTH_SCROLL = 0;
    chart_.LoadFactoryDefaults(orva::chart::kDisplaySection, true);
    engine_.LoadControls();
    EXPECT_EQ(chart_.settings.SHOW_MACD, 1);
    EXPECT_EQ(engine_.State(chartpage::kBarType).selection, 0);
    EXPECT_EQ(engine_.State(404).check, 1);
    EXPECT_EQ(engine_.State(chartpage::kRulerCount).text, L"8");
    EXPECT_EQ(engine_.State(chartpage::kHudSize).text, L"10");
    EXPECT_EQ(engine_.State(chartpage::kHudBold).check, 1);
    EXPECT_EQ(engine_.State(chartpage::kRulerSize).text, L"7.5");
    EXPECT_EQ(engine_.State(chartpage::kMonths).text, L"6");
    EXPECT_EQ(engine_.State(chartpage::kFullContract).check, 1);
    EXPECT_EQ(engine_.State(818).selection, 2) << "the cursor line is dotted";
    EXPECT_EQ(engine_.State(845).selection, 1) << "and two pixels wide";
}

// Codes are matched whole: 0x10003 ends in the dash-dot code 3 but is not reduced to it and shows
// item 0. Widths skip a step, as item 4 stands for code 5, so an item index cannot be used as a
// width.
TEST(PrefsLineLists, ItemsAndSelectionByCode) {
    struct Case {
        const char* name;
        bool style;
        std::int64_t code;
        int item;
    };
    const Case cases[] = {
        {"solid", true, 0, 0},         {"dash dot", true, 3, 3},     {"dash dot dot", true, 4, 4},
        {"null style", true, 5, 0},    {"extra bits", true, 0x10003, 0}, {"fine", false, 1, 0},
        {"fat", false, 5, 4},          {"width 0", false, 0, 0},     {"width 7", false, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.style ? LineStyleIndexOf(c.code) : LineThickIndexOf(c.code), c.item) << c.name;
    EXPECT_EQ(LineStyleItems()[3].text, L"Dash Dot");
    EXPECT_EQ(LineThickItems()[2].text, L"Medium");
    EXPECT_EQ(LineThickCodeAt(-1), 0) << "no selection";
    EXPECT_EQ(LineThickCodeAt(4), 5);
    EXPECT_EQ(LineStyleCodeAt(5), 0);
    // The height rises from 12 at 96 to 15 at 144, but stays at 12 for 72 instead of shrinking.
    EXPECT_EQ(LineItemHeight(96), 12);
    EXPECT_EQ(LineItemHeight(144), 15);
    EXPECT_EQ(LineItemHeight(72), 12);
}

// Parsing takes the leading number and ignores the rest, as 3 from "+3x". Integers beyond 32 bits
// stop at the nearest limit, while a double too large to hold, such as 1e400, reads as 0.
TEST(PrefsPageText, NumbersFromTyping) {
    struct IntCase {
        std::wstring text;
        std::int32_t value;
    };
    const IntCase ints[] = {{L"", 0},        {L"  42", 42}, {L"-7", -7},  {L"+3x", 3}, {L"x3", 0},
                            {L"2147483648", 2147483647}, {L"-99999999999", -2147483647 - 1}, {L"12 34", 12}};
    for (const IntCase& c : ints) EXPECT_EQ(LeadingInteger(c.text), c.value) << std::string(c.text.begin(), c.text.end());
    struct DoubleCase {
        std::wstring text;
        double value;
    };
    // Only plain decimal notation counts. The words inf and nan give 0, 0x10 stops after its
    // leading zero, and 2e, whose exponent has no digits, keeps the 2.
    const DoubleCase doubles[] = {{L"", 0.0},       {L" 1.5", 1.5}, {L"-.25", -0.25}, {L"2e3", 2000.0},
                                  {L"2e", 2.0},     {L"1.2.3", 1.2}, {L"inf", 0.0},   {L"nan", 0.0},
                                  {L"0x10", 0.0},   {L"1e400", 0.0}, {L"+4", 4.0}};
    for (const DoubleCase& c : doubles)
        EXPECT_DOUBLE_EQ(LeadingDouble(c.text), c.value) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(DoubleEditText(2.0), L"2.00");
    EXPECT_EQ(FontHeightOf(L"1e9"), 2147483647) << "saturates";
}

class LongTermSettingsTest : public ::testing::Test {
protected:
    orva::platform::ScopedMemoryRegistry registry_;
    static std::int32_t Stored(int id) { return orva::settings::GetProgInt(id); }
};

// Nothing has been stored yet, so Open must fall back to the factory values for each period. A
// skip of 0 shows as an unchecked box with a disabled edit that still reads 0.
TEST_F(LongTermSettingsTest, FactoryDefaultsShowFrontMonthAndNoReadAhead) {
    LongTermSettings d;
    d.Open();
    for (LongTermPeriod p : {LongTermPeriod::Daily, LongTermPeriod::Weekly, LongTermPeriod::Monthly}) {
        EXPECT_EQ(d.FromSelection(p), 0);
        EXPECT_FALSE(d.SkipChecked(p));
        EXPECT_FALSE(d.SkipEditEnabled(p));
        EXPECT_EQ(d.SkipText(p), L"0");
    }
}

TEST_F(LongTermSettingsTest, OkWritesTheSixValuesCancelWritesNothing) {
    namespace id = orva::settings::setting;
    {
        LongTermSettings d;
        d.Open();
        d.CheckSkip(LongTermPeriod::Weekly, true);
        d.TypeSkip(LongTermPeriod::Weekly, L"3");
        d.CheckSkip(LongTermPeriod::Daily, true);  // checked without typing: 0
        d.SelectFrom(LongTermPeriod::Monthly, 1);
        d.Ok();
    }
    EXPECT_EQ(Stored(id::WEEKLY_SKIP), 3);
    EXPECT_EQ(Stored(id::DAILY_SKIP), 0);
    EXPECT_EQ(Stored(id::MONTHLY_FROM), 1);
    EXPECT_EQ(Stored(id::WEEKLY_FROM), 0);
    {
        // The box is derived from the stored number: weekly with 3 opens checked, while daily,
        // which was checked but stored as 0, opens unchecked.
        LongTermSettings d;
        d.Open();
        EXPECT_TRUE(d.SkipChecked(LongTermPeriod::Weekly));
        EXPECT_TRUE(d.SkipEditEnabled(LongTermPeriod::Weekly));
        EXPECT_EQ(d.SkipText(LongTermPeriod::Weekly), L"3");
        EXPECT_FALSE(d.SkipChecked(LongTermPeriod::Daily));
        EXPECT_EQ(d.FromSelection(LongTermPeriod::Monthly), 1);
        // Any changes, then Cancel: the dialog is closed without Ok.
        d.SelectFrom(LongTermPeriod::Daily, 1);
        d.CheckSkip(LongTermPeriod::Weekly, false);
        d.TypeSkip(LongTermPeriod::Monthly, L"9");
    }
    EXPECT_EQ(Stored(id::DAILY_FROM), 0);
    EXPECT_EQ(Stored(id::WEEKLY_SKIP), 3);
    EXPECT_EQ(Stored(id::MONTHLY_SKIP), 0);
}

TEST_F(LongTermSettingsTest, UncheckingClearsTheSkipAndOddStoredValues) {
    namespace id = orva::settings::setting;
    const std::int32_t five = 5, seven = 7;
    orva::settings::SetProgVal(id::MONTHLY_SKIP, &five, sizeof five);
    orva::settings::SetProgVal(id::DAILY_FROM, &seven, sizeof seven);
    const std::uint8_t shortValue = 9;
    orva::settings::SetProgVal(id::WEEKLY_SKIP, &shortValue, 1);  // not a 4-byte number
    LongTermSettings d;
    d.Open();
    EXPECT_EQ(d.SkipText(LongTermPeriod::Monthly), L"5");
    EXPECT_EQ(d.FromSelection(LongTermPeriod::Daily), -1) << "a from value other than 0 or 1 selects nothing";
    EXPECT_EQ(d.Skip(LongTermPeriod::Weekly), 0) << "a value of the wrong width reads as the factory default";
    d.CheckSkip(LongTermPeriod::Monthly, false);
    EXPECT_EQ(d.SkipText(LongTermPeriod::Monthly), L"0");
    EXPECT_FALSE(d.SkipEditEnabled(LongTermPeriod::Monthly));
    // An emptied edit counts as 0. Ok then writes back the from value 7 as well, although no item
    // matches it, because the selection was never touched.
    d.TypeSkip(LongTermPeriod::Daily, L"");
    d.Ok();
    EXPECT_EQ(Stored(id::MONTHLY_SKIP), 0);
    EXPECT_EQ(Stored(id::DAILY_FROM), 7) << "written back unchanged";
    EXPECT_EQ(Stored(id::DAILY_SKIP), 0);
}

}  // namespace
}  // namespace orva::prefs
