#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "prefs/LineCombos.h"
#include "prefs/MacdPage.h"
#include "prefs/PageTesting.h"

namespace orva::prefs {
namespace {

class MacdPageTest : public test::TwoChartPageTest {
protected:
    void SetUp() override {
        chart_.LoadFactoryDefaults(kMacdKind, true);
        engine_.LoadControls();
        services_.calls.clear();
    }
    PageEngine engine_{MacdPageDef(), services_};
};

// The period edit rule on each of the page's four period edits: a positive
// number is stored and recomputes the MACD group; anything else stores 1,
// beeps and neither recomputes nor marks the Autopilot. Every change redraws.
TEST_F(MacdPageTest, PeriodEditsFollowThePeriodRule) {
    chart_.autopilot.strategy.System = kMacdSystem;
    struct Case {
        const char* name;
        int control;
        std::wstring text;
        std::int32_t stored;
        std::string calls;
    };
    const std::int32_t* const fields[] = {&chart_.settings.PERIOD_MACD1, &chart_.settings.PERIOD_MACD2,
                                          &chart_.settings.PERIOD_MACDT, &chart_.settings.MACD_BB_PERIOD};
    const int controls[] = {macd::kPeriod1, macd::kPeriod2, macd::kTriggerPeriod, macd::kBandPeriod};
    const std::string computed = "invalidate 44, autopilot, hint 4096";
    const std::string corrected = "beep, hint 4096";
    const Case cases[] = {
        {"a positive number", 0, L"14", 14, computed},
        {"leading blanks and a plus sign", 0, L"  +7", 7, computed},
        {"digits before letters", 0, L"12abc", 12, computed},
        {"an empty edit", 0, L"", 1, corrected},
        {"zero", 0, L"0", 1, corrected},
        {"a negative number", 0, L"-3", 1, corrected},
        {"letters only", 0, L"abc", 1, corrected},
        {"a number beyond 32 bits saturates", 0, L"99999999999", std::numeric_limits<std::int32_t>::max(), computed},
    };
    for (std::size_t f = 0; f < 4; ++f) {
        chart_.settings.MACD_BB_SHOW = 1;  // the band period is enabled with the bands
        for (const Case& c : cases) {
            services_.calls.clear();
            engine_.Type(controls[f], c.text);
            EXPECT_EQ(*fields[f], c.stored) << c.name << " in control " << controls[f];
            EXPECT_EQ(services_.Calls(), c.calls) << c.name << " in control " << controls[f];
            // The edit keeps what was typed; only the chart is corrected.
            EXPECT_EQ(engine_.State(controls[f]).text, c.text) << c.name;
        }
    }
}

// The Autopilot is marked only when the chart's strategy trades the MACD:
// its system is 5, or its condition indicator is on with a second system 5.
TEST_F(MacdPageTest, AutopilotMarkingMatrix) {
    struct Case {
        const char* name;
        int system;
        bool useCond;
        int system2;
        bool marked;
    };
    const Case cases[] = {
        {"the strategy trades the MACD", 5, false, -1, true},
        {"the second system with the condition on", 3, true, 5, true},
        {"the second system with the condition off", 3, false, 5, false},
        {"both systems the MACD", 5, true, 5, true},
        {"another system", 6, true, 7, false},
        {"no system", -1, false, -1, false},
    };
    for (const Case& c : cases) {
        chart_.autopilot.strategy.System = c.system;
        chart_.autopilot.strategy.UseCond = c.useCond;
        chart_.autopilot.strategy.System2 = c.system2;
        for (int control : {macd::kPeriod1, macd::kTriggerPeriod}) {
            services_.calls.clear();
            engine_.Type(control, L"20");
            EXPECT_EQ(services_.Calls().find("autopilot") != std::string::npos, c.marked) << c.name;
        }
        services_.calls.clear();
        engine_.Type(macd::kThresholdValue, L"1.5");  // a threshold value only draws a line
        EXPECT_EQ(services_.Calls(), "hint 4096") << c.name;
    }
}

// Which change recomputes which group: the MACD lines (44) for what the
// computation reads, the study itself (11) for the zero filter, nothing for
// pens, colours, the gradient, thresholds and arrows.
TEST_F(MacdPageTest, EachControlInvalidatesItsGroupOrNothing) {
    chart_.settings.MACD_BB_SHOW = 1;
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string calls;
    };
    PageEngine& e = engine_;
    const Case cases[] = {
        {"chart mode", [&] { e.Select(macd::kChartMode, 0); }, "invalidate 44, hint 4096"},
        {"display as", [&] { e.Select(macd::kDisplayAs, 1); }, "invalidate 44, hint 4096"},
        {"zero filter", [&] { e.Check(macd::kFilterZero, 1); }, "invalidate 11, hint 4096"},
        {"bands", [&] { e.Check(macd::kBands, 1); }, "invalidate 44, hint 4096"},
        {"trigger", [&] { e.Check(macd::kTrigger, 1); }, "invalidate 44, hint 4096"},
        {"std dev", [&] { e.Type(macd::kStdDev, L"2.5"); }, "invalidate 44, hint 4096"},
        {"bullish colour", [&] { e.Pick(460, 0x123456); }, "hint 4096"},
        {"bullish style", [&] { e.Select(818, 2); }, "hint 4096"},
        {"bearish width", [&] { e.Select(849, 4); }, "hint 4096"},
        {"gradient", [&] { e.Check(1021, 0); }, "hint 4096"},
        {"direction colour", [&] { e.Check(873, 1); }, "hint 4096"},
        {"neutral colour", [&] { e.Pick(macd::kNeutralColour, 0x00FF00); }, "hint 4096"},
        {"band width", [&] { e.Select(macd::kBandWidth, 2); }, "hint 4096"},
        {"threshold shown", [&] { e.Check(macd::kThresholdShown + 2, 1); }, "hint 4096"},
        {"threshold value", [&] { e.Type(macd::kThresholdValue + 3, L"-0.25"); }, "hint 4096"},
        {"threshold mode", [&] { e.Select(macd::kThresholdMode + 1, 1); }, "hint 4096"},
        {"threshold colour", [&] { e.Pick(macd::kThresholdColour, 0x0000FF); }, "hint 4096"},
        {"show arrow", [&] { e.Select(macd::kShowArrow, 1); }, "hint 4096"},
        {"arrow colour", [&] { e.Pick(macd::kArrowColour, 0xABCDEF); }, "hint 4096"},
    };
    for (const Case& c : cases) {
        services_.calls.clear();
        c.act();
        EXPECT_EQ(services_.Calls(), c.calls) << c.name;
    }
    // And each stored where its row says.
    EXPECT_EQ(chart_.settings.MOD_MACD, 0);
    EXPECT_EQ(chart_.settings.STYLE_MACD, 1);
    EXPECT_EQ(chart_.settings.MACD_FILTER_AB_ZERO, 1);
    EXPECT_DOUBLE_EQ(chart_.settings.MACD_BB_STDDEV, 2.5);
    EXPECT_EQ(chart_.settings.PEN_MACD1.color, 0x123456u);
    EXPECT_EQ(chart_.settings.PEN_MACD1.style, 2u);
    EXPECT_EQ(chart_.settings.PEN_MACD2.width.x, 5);
    EXPECT_EQ(chart_.settings.SHOW_GRADIENT_MACD, 0);
    EXPECT_EQ(chart_.settings.MACD_COLOR_DIR, 1);
    EXPECT_EQ(chart_.settings.MACD_BB_NCOLOR, 0x00FF00u);
    EXPECT_EQ(chart_.settings.MACD_BB_PEN.width.x, 3);
    EXPECT_EQ(chart_.settings.MACD_DISP_THRESH[2], 1);
    EXPECT_DOUBLE_EQ(chart_.settings.MACD_THRESH[3], -0.25);
    EXPECT_EQ(chart_.settings.MACD_PV_THRESH[1], 1);
    EXPECT_EQ(chart_.settings.MACD_PEN_THRESH[0].color, 0x0000FFu);
    EXPECT_EQ(chart_.settings.MACD_SHOW_ARROW, 1);
    EXPECT_EQ(chart_.settings.PEN_MACD_AROW.color, 0xABCDEFu);
}

TEST_F(MacdPageTest, TriggerCheckSwitchesTheTriggerPenAndItsControls) {
    chart_.autopilot.strategy.System = 3;
    chart_.autopilot.strategy.UseCond = true;
    chart_.autopilot.strategy.System2 = kMacdSystem;
    chart_.settings.PEN_MACDT.style = 3;
    engine_.LoadControls();
    EXPECT_EQ(engine_.State(macd::kTrigger).check, 1);
    EXPECT_EQ(engine_.State(macd::kTriggerStyle).selection, 3);

    engine_.Check(macd::kTrigger, 0);
    EXPECT_EQ(chart_.settings.PEN_MACDT.style, kNullPenStyle);
    EXPECT_EQ(services_.Calls(), "invalidate 44, autopilot, hint 4096");
    EXPECT_FALSE(engine_.State(macd::kTriggerColour).enabled);
    EXPECT_FALSE(engine_.State(macd::kTriggerStyle).enabled);
    EXPECT_FALSE(engine_.State(macd::kFilterZero).enabled);
    EXPECT_TRUE(engine_.State(macd::kTriggerPeriod).enabled);
    EXPECT_TRUE(engine_.State(macd::kTriggerWidth).enabled);
    EXPECT_EQ(engine_.State(macd::kTriggerStyle).selection, 0) << "the null style shows the first item";

    // Checking it again gives a solid trigger: the old style is not remembered.
    engine_.Check(macd::kTrigger, 1);
    EXPECT_EQ(chart_.settings.PEN_MACDT.style, 0u);
    EXPECT_TRUE(engine_.State(macd::kTriggerColour).enabled);
    EXPECT_TRUE(engine_.State(macd::kTriggerStyle).enabled);
    EXPECT_TRUE(engine_.State(macd::kFilterZero).enabled);
}

TEST_F(MacdPageTest, BothDisablesDisplayAs) {
    const struct {
        int index;
        bool displayAsEnabled;
    } cases[] = {{2, false}, {0, true}, {1, true}, {2, false}};
    for (const auto& c : cases) {
        engine_.Select(macd::kChartMode, c.index);
        EXPECT_EQ(chart_.settings.MOD_MACD, c.index);
        EXPECT_EQ(engine_.State(macd::kDisplayAs).enabled, c.displayAsEnabled) << "chart mode " << c.index;
    }
}

TEST_F(MacdPageTest, StandardDeviationFallsBackToOne) {
    chart_.settings.MACD_BB_SHOW = 1;
    chart_.autopilot.strategy.System = kMacdSystem;
    struct Case {
        const char* name;
        std::wstring text;
        double stored;
        std::string calls;
    };
    const Case cases[] = {
        {"a half", L"0.5", 0.5, "invalidate 44, autopilot, hint 4096"},
        {"three", L"3", 3.0, "invalidate 44, autopilot, hint 4096"},
        {"zero", L"0", 1.0, "beep, hint 4096"},
        {"negative", L"-2", 1.0, "beep, hint 4096"},
        {"empty", L"", 1.0, "beep, hint 4096"},
        {"not a number", L"nan", 1.0, "beep, hint 4096"},
        {"beyond the double range", L"1e999", 1.0, "beep, hint 4096"},
    };
    for (const Case& c : cases) {
        chart_.settings.MACD_BB_STDDEV = 7.0;
        services_.calls.clear();
        engine_.Type(macd::kStdDev, c.text);
        EXPECT_DOUBLE_EQ(chart_.settings.MACD_BB_STDDEV, c.stored) << c.name;
        EXPECT_EQ(services_.Calls(), c.calls) << c.name;
    }
}

// After the factory defaults the page shows them: 12 and 26, trigger 9,
// "Both" and "Histogram", the bands off with their controls disabled.
TEST_F(MacdPageTest, FactoryReloadShowsTheFactoryDefaults) {
    chart_.settings.PERIOD_MACD1 = 3;
    chart_.settings.MOD_MACD = 0;
    chart_.settings.MACD_BB_SHOW = 1;
    chart_.settings.PEN_MACDT.style = kNullPenStyle;
    engine_.LoadControls();
    ASSERT_EQ(engine_.State(macd::kPeriod1).text, L"3");

    chart_.LoadFactoryDefaults(kMacdKind, true);
    engine_.LoadControls();
    struct Case {
        int control;
        std::wstring text;
    } texts[] = {{macd::kPeriod1, L"12"}, {macd::kPeriod2, L"26"}, {macd::kTriggerPeriod, L"9"},
                 {macd::kBandPeriod, L"20"}, {macd::kStdDev, L"2.00"}};
    for (const Case& c : texts) EXPECT_EQ(engine_.State(c.control).text, c.text) << "control " << c.control;
    EXPECT_EQ(engine_.State(macd::kChartMode).selection, 2);
    EXPECT_EQ(engine_.State(macd::kDisplayAs).selection, 0);
    EXPECT_FALSE(engine_.State(macd::kDisplayAs).enabled);
    EXPECT_EQ(engine_.State(macd::kTrigger).check, 1);
    EXPECT_EQ(engine_.State(macd::kBands).check, 0);
    for (int control : {macd::kBandPeriod, macd::kStdDev, macd::kBandColour, macd::kBandStyle, macd::kBandWidth,
                        macd::kNeutralColour})
        EXPECT_FALSE(engine_.State(control).enabled) << "control " << control;
    EXPECT_TRUE(services_.calls.empty()) << services_.Calls();
}

// Filling the controls changes no chart value, also for values no item
// carries (a dash-dot pen, the null style, a width of 0, an unnamed colour,
// a mode of 7, an index outside a list).
TEST_F(MacdPageTest, LoadingChangesNoChartValue) {
    auto& s = chart_.settings;
    s.PEN_MACD1.style = 3;
    s.PEN_MACD2.style = kNullPenStyle;
    s.PEN_MACD2.width.x = 0;
    s.PEN_MACD1.color = 0x00123457;
    s.MACD_PV_THRESH[2] = 7;
    s.MOD_MACD = 9;
    s.STYLE_MACD = 4;
    s.MACD_BB_STDDEV = 0.125;
    const std::string before = test::ChartSnapshot(chart_);
    engine_.LoadControls();
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
    EXPECT_TRUE(services_.calls.empty()) << services_.Calls();
    EXPECT_EQ(engine_.State(818).selection, 3) << "Dash Dot";
    EXPECT_EQ(engine_.State(822).selection, 0) << "the null style shows Solid";
    EXPECT_EQ(engine_.State(849).selection, 0) << "a width of 0 shows Fine";
    EXPECT_EQ(engine_.State(460).colour, 0x00123457u);
    EXPECT_EQ(engine_.State(macd::kThresholdMode + 2).selection, 1) << "any nonzero mode shows Value";
    EXPECT_EQ(engine_.State(macd::kChartMode).selection, -1) << "an index outside the list selects nothing";
    EXPECT_EQ(engine_.State(macd::kDisplayAs).selection, 1);
    EXPECT_EQ(engine_.State(macd::kStdDev).text, L"0.12") << "as printf rounds an exact half";
    // Loading again shows the same.
    engine_.LoadControls();
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
}

TEST_F(MacdPageTest, WithoutAChartEveryControlIsInert) {
    services_.current = -1;
    const std::string before = test::ChartSnapshot(chart_);
    engine_.Type(macd::kPeriod1, L"");
    engine_.Type(macd::kStdDev, L"0");
    engine_.Check(macd::kTrigger, 0);
    engine_.Select(macd::kChartMode, 0);
    engine_.Pick(460, 1);
    engine_.ApplyToAllCharts();
    engine_.LoadControls();
    EXPECT_TRUE(services_.calls.empty()) << services_.Calls();
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
}

TEST_F(MacdPageTest, ApplyToAllChartsCopiesTheSectionToTheOtherCharts) {
    chart_.settings.PERIOD_MACD1 = 5;
    chart_.settings.MACD_THRESH[1] = 0.75;
    other_.settings.PERIOD_MACD1 = 40;
    other_.settings.PERIOD_RSI = 3;
    const int otherRsi = other_.settings.PERIOD_RSI;
    const std::string current = test::ChartSnapshot(chart_);
    engine_.ApplyToAllCharts();
    EXPECT_EQ(other_.settings.PERIOD_MACD1, 5);
    EXPECT_DOUBLE_EQ(other_.settings.MACD_THRESH[1], 0.75);
    EXPECT_EQ(other_.settings.PERIOD_RSI, otherRsi) << "another section is not copied";
    EXPECT_EQ(other_.CURRENT_INDICATOR, kMacdKind);
    EXPECT_EQ(test::ChartSnapshot(chart_), current);
    EXPECT_TRUE(services_.calls.empty()) << "no redraw, no invalidation: " << services_.Calls();
}

// A change while the page fills its controls writes nothing back.
TEST_F(MacdPageTest, TheGuardKeepsFillingFromWritingBack) {
    PageDef def = MacdPageDef();
    PageEngine* self = nullptr;
    def.hooks.afterLoad = [&](PageEngine& e, orva::chart::OrvaChart&) { e.Type(macd::kPeriod1, L"77"); };
    PageEngine guarded(def, services_);
    self = &guarded;
    guarded.LoadControls();
    EXPECT_NE(chart_.settings.PERIOD_MACD1, 77);
    EXPECT_TRUE(services_.calls.empty()) << services_.Calls();
    EXPECT_EQ(self->State(macd::kPeriod1).text, L"77");
}

// Each line's pen sits under the heading the chart's legend gives that line:
// the first pen draws the line the legend calls "Bearish", the second "Bullish".
TEST(MacdPageRows, PenRowsSitUnderTheLegendsNames) {
    std::wstring heading;
    std::wstring headingOf1, headingOf2;
    for (const PageRow& row : MacdPageDef().rows) {
        if (row.kind == Control::Label && !row.caption.empty()) heading = row.caption;
        if (row.setting == "PEN_MACD1" && headingOf1.empty()) headingOf1 = heading;
        if (row.setting == "PEN_MACD2" && headingOf2.empty()) headingOf2 = heading;
    }
    EXPECT_EQ(headingOf1, L"Bearish");
    EXPECT_EQ(headingOf2, L"Bullish");
}

}  // namespace
}  // namespace orva::prefs
