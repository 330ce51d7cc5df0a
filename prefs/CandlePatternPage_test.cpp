/*
 * Drives the candle pattern page through a PageEngine on recorded services: a test sets up the
 * chart, loads the controls, acts on one as a user would, then compares stored settings, control
 * states and the log of service calls. Settings written straight to the chart reach the page
 * through LoadControls, so the order is write, load, act. The log adds up over a test and is
 * compared as a whole, so it is cleared before the action whose calls matter.
 */
#include "prefs/CandlePatternPage.h"

#include <gtest/gtest.h>

#include <string>

#include "chart/ChartTestFixtures.h"
#include "prefs/OverlayPageRules.h"
#include "prefs/PageTesting.h"
#include "prefs/PatternQCalc.h"

namespace orva::prefs {
namespace {

// Starts each test on a strategy that trades the candle system, so that the pattern switches alone
// decide which pattern buttons are enabled.
class CandlePatternPageTest : public test::TwoChartPageTest {
protected:
    void SetUp() override {
        // Has to come before LoadControls, which works out the buttons from the strategy.
        chart_.autopilot.strategy.System = kPatternSystem;
        page_.LoadControls();
        services_.calls.clear();
    }
    bool Enabled(int control) const { return page_.State(control).enabled; }
    // services_ belongs to the base class and is therefore constructed before this member that
    // uses it.
    PageEngine page_{CandlePatternPageDef(), services_};
};

// Plain edits store what is typed, 0 and negatives included, and text without a number as 0. The
// at-least-1 edits put "1" in place of anything lower, in the control as well as in the setting.
TEST_F(CandlePatternPageTest, LengthsRatiosAndTheEditsThatStoreAtLeastOne) {
    using namespace pattern;
    // The calls of one stored edit. A case whose text is replaced by "1" expects the whole
    // sequence twice.
    const std::string computed = "invalidate 37, autopilot, hint 4096";
    struct Case {
        const char* name;
        int control;
        std::wstring typed, shown;
        // A function rather than a number, because the table is built before the typing and the
        // setting has to be read after it.
        std::function<double()> stored;
        double value;
        std::string calls;
    };
    // A reference, so the lambdas that capture it see the settings as they are when called.
    const auto& s = chart_.settings;
    const Case cases[] = {
        {"a length of 0", kStarLength, L"0", L"0", [&] { return s.PAT_CL; }, 0, computed},
        {"a negative length", kEngulfingShort, L"-4", L"-4", [&] { return s.PAT_EL; }, -4, computed},
        {"a ratio", kStarRatio, L"1.3", L"1.3", [&] { return s.PAT_CWP; }, 1.3, computed},
        {"no ratio", kHammerRatio, L"x", L"x", [&] { return s.PAT_HHM_SHADOW; }, 0, computed},
        {"0 in an at-least-1 edit", kHammerLength, L"0", L"1", [&] { return s.PAT_HHM_SMALL_BODY; }, 1,
         computed + ", " + computed},
        {"empty at-least-1 edit", kInsideLong, L"", L"1", [&] { return s.PAT_3IU3ID_LONG; }, 1,
         computed + ", " + computed},
        {"an average period", kAverage2Period, L"21", L"21", [&] { return s.PAT_PERIOD_MA2; }, 21, computed},
        {"a negative average period", kAverage1Period, L"-1", L"1", [&] { return s.PAT_PERIOD_MA; }, 1,
         computed + ", " + computed},
    };
    for (const Case& c : cases) {
        services_.calls.clear();
        page_.Type(c.control, c.typed);
        EXPECT_EQ(page_.State(c.control).text, c.shown) << c.name;
        // The stored column mixes whole lengths with the ratio 1.3, so everything is compared as a
        // double, with a few units in the last place allowed.
        EXPECT_DOUBLE_EQ(c.stored(), c.value) << c.name;
        EXPECT_EQ(services_.Calls(), c.calls) << c.name;
        // Neither unreadable text such as "x" nor a replaced value may sound a beep.
        EXPECT_EQ(std::count(services_.calls.begin(), services_.calls.end(), "beep"), 0) << c.name;
    }
    // The spin below the hammer's length puts "0" into it, which becomes "1".
    page_.Type(kHammerLength, L"1");
    page_.Step(kHammerLengthSpin, -1);
    EXPECT_EQ(page_.State(kHammerLength).text, L"1");
    EXPECT_EQ(s.PAT_HHM_SMALL_BODY, 1);
}

// The Q-Calc buttons: none without the candle system; with it, those of the
// patterns switched on and always the averages' button.
TEST_F(CandlePatternPageTest, QCalcButtonsFollowTheStrategyAndThePatterns) {
    using namespace pattern;
    auto& s = chart_.settings;
    // Leaves Engulfing as the one pattern switched on, so a button tied to the wrong pattern shows
    // up in the loop below.
    s.PAT_HHM_ENABLED = s.PAT_SHOW_SSH = s.PAT_SHOW_EMS = s.PAT_SHOW_DS = s.PAT_SHOW_DP = 0;
    s.PAT_SHOW_3BW = s.PAT_SHOW_H = s.PAT_SHOW_3O = s.PAT_SHOW_3I = 0;
    s.PAT_SHOW_E = 1;
    struct Case {
        const char* name;
        // system2 counts only together with the condition flag; the last two cases differ in that
        // flag alone.
        std::int32_t system, system2;
        bool condition;
        bool candles;
    };
    const Case cases[] = {
        {"another system", 5, 9, false, false},
        {"the candle system", kPatternSystem, 9, false, true},
        {"the candle system as the condition", 5, kPatternSystem, true, true},
        {"a second system without the condition", 5, kPatternSystem, false, false},
    };
    for (const Case& c : cases) {
        chart_.autopilot.strategy.System = c.system;
        chart_.autopilot.strategy.System2 = c.system2;
        chart_.autopilot.strategy.UseCond = c.condition;
        page_.LoadControls();
        // With the candle system, 217 and 220 are expected enabled and the other nine disabled;
        // without it, all eleven are disabled.
        for (const int button : kQCalcButtons)
            EXPECT_EQ(Enabled(button), c.candles && (button == 217 || button == kAveragesQCalc))
                << c.name << " button " << button;
    }
    // Switching Engulfing off disables its button at once and recomputes the marks.
    chart_.autopilot.strategy.System = kPatternSystem;
    page_.LoadControls();
    services_.calls.clear();
    // A pattern's switch and its button share an index: 877 and 217 stand at index 5 of kChecks
    // and kQCalcButtons, 1950 and 1973 at index 0.
    page_.Check(877, 0);
    EXPECT_EQ(s.PAT_SHOW_E, 0);
    EXPECT_FALSE(Enabled(217));
    EXPECT_TRUE(Enabled(kAveragesQCalc));
    EXPECT_EQ(services_.Calls(), "invalidate 37, autopilot, hint 4096");
    page_.Check(1950, 1);
    EXPECT_TRUE(Enabled(1973));
}

TEST_F(CandlePatternPageTest, FlippedFlagsAndTheAverages) {
    using namespace pattern;
    auto& s = chart_.settings;
    s.PAT_SHOW_MA = 1;
    page_.LoadControls();
    const std::uint8_t highlight = s.PAT_USE_HIGLIGHT;
    services_.calls.clear();
    // Passing the flag's present value would change nothing if the box were read, so a changed
    // flag proves the flip.
    page_.Check(kHighlight, highlight);  // the box's state is not read: the flag flips
    EXPECT_EQ(s.PAT_USE_HIGLIGHT, highlight != 0 ? 0 : 1);
    page_.Check(kShowText, 1);
    page_.Check(kShowAverages, 0);
    EXPECT_EQ(s.PAT_SHOW_MA, 0);
    for (const int control : {kAverage1Colour, kAverage1Style, kAverage1Width, kAverage1Period, kAverage1Spin,
                              kAverage1Type, kAverage1Data, kAverage2Colour, kAverage2Style, kAverage2Width,
                              kAverage2Period, kAverage2Spin, kAverage2Type, kAverage2Data})
        EXPECT_FALSE(Enabled(control)) << control;
    EXPECT_TRUE(Enabled(kAveragesQCalc)) << "the averages' Q-Calc stays enabled";
    // The same 0 as in the earlier call, yet the flag returns to 1, because each click flips it.
    page_.Check(kShowAverages, 0);
    EXPECT_EQ(s.PAT_SHOW_MA, 1);
    EXPECT_TRUE(Enabled(kAverage2Data));
    // Both members of the width point.
    page_.Select(kAverage1Width, 3);
    // List indexes count from 0 and widths from 1, so item 3 is a width of 4.
    EXPECT_EQ(s.PAT_PEN_MA.width.x, 4);
    EXPECT_EQ(s.PAT_PEN_MA.width.y, 4);
    page_.Select(kHighlightWidth, 1);
    EXPECT_EQ(s.PEN_PAT_HIGHLIGHT.width.y, 2);
    // The font size: "8.5" stores 85, which loads as "8".
    page_.Select(textfont::kSize, 2);
    // Heights are kept in tenths: 8.5 * 10 = 85.
    EXPECT_EQ(s.FONT_PAT.height, 85);
    page_.LoadControls();
    EXPECT_EQ(page_.State(textfont::kSize).text, L"8");
    // The shortened text is display only; loading must not write 80 over the stored 85.
    EXPECT_EQ(s.FONT_PAT.height, 85);
    // The sum 0.1 + 0.2 in doubles gives this value; the edit has to show the short form, not all
    // seventeen digits.
    s.PAT_CWP = 0.30000000000000004;
    page_.LoadControls();
    EXPECT_EQ(page_.State(kStarRatio).text, L"0.3");
}

// The negative length shows that loading and copying pass a stored value on as it is, without
// correcting it.
TEST_F(CandlePatternPageTest, LoadingChangesNoValueAndCopyReachesTheOtherChart) {
    chart_.settings.PAT_EL = -3;
    const std::string before = test::ChartSnapshot(chart_);
    page_.LoadControls();
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
    EXPECT_TRUE(services_.calls.empty());
    page_.ApplyToAllCharts();
    EXPECT_EQ(other_.settings.PAT_EL, -3);
}

// A Q-Calc button on a chart with bars: the search runs with its progress,
// the buttons come back, and a better combination is the chart's and the page's.
TEST_F(CandlePatternPageTest, AQCalcButtonSearchesAndShowsTheResult) {
    orva::chart::test::MonthFixture month;
    month.AddWeekdayBars(260);
    month.BindTo(chart_);
    // The index comes from the bar count, so the bars must be bound to the chart first.
    chart_.SetCurrentBar(chart_.GetBarCount() - 1);
    chart_.settings.SHOW_PAT = 1;
    chart_.settings.PAT_SHOW_3O = 1;
    chart_.autopilot.strategy.UseStop = true;
    chart_.autopilot.strategy.StopAmount = 8;
    page_.LoadControls();
    // Stops the test here, since a click on a disabled button would prove nothing about the
    // search.
    ASSERT_TRUE(Enabled(1974));
    const std::int32_t before = chart_.settings.PAT_3OU3OD_SHORT;
    services_.calls.clear();
    page_.Click(1974);
    // Has to be an ASSERT: back() on an empty list is undefined.
    ASSERT_FALSE(services_.progress.empty());
    EXPECT_EQ(services_.progress.back(), -1) << "the end of the search is told";
    EXPECT_TRUE(Enabled(1974)) << "the buttons are enabled again";
    // Whether a better length exists depends on the bars, so both outcomes pass. A new length must
    // appear in the edit and reach the autopilot; otherwise the closing hint is the only call.
    const bool improved = chart_.settings.PAT_3OU3OD_SHORT != before;
    if (improved) {
        EXPECT_EQ(page_.State(pattern::kOutsideShort).text, std::to_wstring(chart_.settings.PAT_3OU3OD_SHORT));
        EXPECT_EQ(services_.Calls(), "autopilot, hint 4096");
    } else {
        EXPECT_EQ(services_.Calls(), "hint 4096");
    }
    // Cancelled at once: nothing changes.
    const std::string snapshot = test::ChartSnapshot(chart_);
    services_.progress.clear();
    services_.cancelAfter = 1;
    services_.calls.clear();
    // This is the averages' button, so cancelling is tried on the other kind of search.
    page_.Click(220);
    EXPECT_EQ(test::ChartSnapshot(chart_), snapshot);
    // The closing hint is sent after a cancelled search too.
    EXPECT_EQ(services_.Calls(), "hint 4096");
}

}  // namespace
}  // namespace orva::prefs
