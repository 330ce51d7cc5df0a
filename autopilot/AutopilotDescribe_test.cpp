/*
 * Checks the text that AutopilotEngine builds to describe a chart's strategy and its indicators.
 * Each test gets a fresh engine over an in-memory registry and a test chart, sets fields of the
 * engine's public strategy or the chart's parameters, and compares the resulting text. No
 * back-test runs here. The long line is compared whole once, for the reset strategy, and after
 * that by fragments, so a case depends just on the part it is about.
 */
#include <gtest/gtest.h>

#include "autopilot/AutopilotEngine.h"
#include "autopilot/AutopilotTesting.h"
#include "platform/Registry.h"

namespace orva::autopilot {
namespace {

// The member order matters: registry_ is built before engine_, because the engine's constructor
// already reads profile values. Swapping them would let that constructor run before the in-memory
// registry is in place.
class AutopilotDescribeTest : public ::testing::Test {
protected:
    // The margin is what shows up as "$1500.00" in the full line; the engine does not need it
    // while it is being built.
    AutopilotDescribeTest() { chart_.margin = 1500.0; }
    orva::platform::ScopedMemoryRegistry registry_;
    test::TestChart chart_;
    AutopilotEngine engine_;
};

TEST_F(AutopilotDescribeTest, TheResetStrategy) {
    // With no system name the line keeps the blank after "System:" and the two before "Qty:",
    // hence three in a row. The empty indicator text likewise leaves "Indicator: ;".
    EXPECT_EQ(engine_.Describe(chart_),
              L"Autopilot - Symbol: Corn Mar 2015 - Margin: $1500.00  System:   Qty: 1; Entry Strategy: Market Order "
              L"Take Both Pos.; Exit On Signals; Indicator: ;");
}

TEST_F(AutopilotDescribeTest, EachPartOfTheLine) {
    // A case changes a default strategy and names the fragment that must then appear. Leading
    // blanks and closing semicolons in a fragment are deliberate, since they pin the separators
    // between neighbouring parts.
    struct Case {
        const char* name;
        std::function<void(AutopilotStrategy&)> change;
        std::wstring part;
    };
    // The cases also fix how numbers are shown: a stop amount has one decimal (3.2), a limit in
    // tics drops its fraction (7.9 gives 7), and a limit in dollars has two decimals (250 gives
    // 250.00).
    const Case cases[] = {
        {"percent quantity", [](AutopilotStrategy& s) { s.UsePercentQty = true, s.Qty = 10, s.PercentQtyMax = 4; },
         L"  Qty: 10% Max: 4;"},
        {"conditional system", [](AutopilotStrategy& s) { s.System = 7, s.UseCond = true, s.System2 = 9; },
         L"  System: RSI w/ % B - 1 and + 1 as Condition  Qty:"},
        {"limit entry with the gap rule",
         [](AutopilotStrategy& s) { s.UseMktSignal = false, s.EntryType = kEntryLimit, s.AboveBelow = 2, s.GapPts = 3; },
         L"Entry Strategy: Limit Entry +/- 2 tics of high/low of signal bar w/ Market orders when gaps 3. Take Both Pos.;"},
        {"stop entry, no gap rule, thrust and inactive filters, long only",
         [](AutopilotStrategy& s) {
             s.UseMktSignal = false, s.UseGap = false, s.UseThrust = true, s.ThrustPts = 9, s.ThrustBars = 2;
             s.UseNonActive = true, s.NonActivePts = 3, s.NonActiveBars = 4, s.TakeSides = kSidesLong;
         },
         L"Stop Entry +/- 1 tics of high/low of signal bar w/ Thrust prev. greater than 9 tics in 2 bars. w/ Inactive "
         L"Market prev. less than 3 tics in 4 bars. Take Long Pos.;"},
        {"trend sides", [](AutopilotStrategy& s) { s.TakeSides = kSidesTrend; }, L" Use Trend.;"},
        {"bars-back stop with filter, continuous trailing and break even",
         [](AutopilotStrategy& s) {
             s.UseStop = true, s.StopStyle = kStopBarsBack, s.StopAmount = 3.2, s.UseBarsBackFilter = true;
             s.TrailingStop = kTrailContinuous, s.UseBreakEven = true;
         },
         L" Stop Style: 3.2 bars back w/ Filter w/ Continuous Trailing and Break Even;"},
        {"trailing 2 is no trailing", [](AutopilotStrategy& s) { s.UseStop = true, s.TrailingStop = 2; },
         L" Stop Style: 1.0 tics w/ No Trailing and Break Even;"},
        {"break even only with a trailing stop",
         [](AutopilotStrategy& s) { s.UseStop = true, s.StopStyle = kStopDollars, s.UseBreakEven = true; },
         L" Stop Style: 1.0 dollars back w/ No Trailing;"},
        {"limit of 7.9 tics", [](AutopilotStrategy& s) { s.UseLimit = true, s.LimitAmount = 7.9; },
         L" Limit Style: 7 tics; Exit On Signals;"},
        {"limit in dollars", [](AutopilotStrategy& s) { s.UseLimit = true, s.LimitStyle = false, s.LimitAmount = 250; },
         L" Limit Style: 250.00 Dollars;"},
        {"don't exit on signals", [](AutopilotStrategy& s) { s.Remain = true; }, L" Don't Exit On Signals;"},
        {"first time exit then ';'", [](AutopilotStrategy& s) { s.UseProfit = true, s.ProfitPts = -2; },
         L" Exit On Signals w/ Exit if not profitable -2 tics within 1 and 5 bars.; Indicator:"},
        {"second time exit ends with '.;'", [](AutopilotStrategy& s) { s.UseProfit2 = true, s.ProfitPts2 = 8; },
         L" Exit On Signals w/ Exit if greater profit than 8 tics within 1 and 5 bars.; Indicator:"},
    };
    for (const Case& c : cases) {
        // Starting again from the defaults keeps one case's settings out of the next.
        engine_.strategy = AutopilotStrategy{};
        // With TrailingStop 2 the text says "No Trailing" yet still adds "and Break Even", while
        // the default TrailingStop with the same flag leaves that out. The extra setting is tied
        // to the case's name, so the two strings have to be changed together.
        if (c.name == std::string("trailing 2 is no trailing")) engine_.strategy.UseBreakEven = true;
        c.change(engine_.strategy);
        const std::wstring line = engine_.Describe(chart_);
        // The character-by-character narrowing serves just the failure message and is good enough
        // for the plain ASCII of these lines.
        EXPECT_NE(line.find(c.part), std::wstring::npos) << c.name << "\n" << std::string(line.begin(), line.end());
    }
}

TEST_F(AutopilotDescribeTest, IndicatorTexts) {
    struct Case {
        std::int32_t system;
        IndicatorParameters parameters;
        std::wstring text;
    };
    // Some values are converted or left out. For system 1 the text shows 100 minus the parameter,
    // so 30 gives 70 and 40 gives 60. For system 12 a second value of 1 is dropped: {14, 8} gives
    // "[14,8]" but {14, 1} gives "[14]". Systems 3, 23 and 27 give an empty text although
    // parameters are set.
    const Case cases[] = {
        {0, {{8, 21}, {}, {}, 0}, L"Crest Lines: [8,21]"},
        {1, {{30}, {}, {true, false, true, false}, 1}, L"Herd Tide (P) 70 Filter Inside Days Filter Higher/High, Lower/Low "},
        {1, {{40}, {}, {}, 4}, L"Herd Tide (A) 60 "},
        {2, {{}, {3.5}, {}, 0}, L"Zig Zag: [3.50]  "},
        {4, {{20, 20, 200}, {}, {}, 0}, L"Parabolic Sar: [20,20,200] "},
        {5, {{8, 26, 9, 20}, {2.0}, {false, true}, 0}, L"MACD: [8,26] Trigger: [9] Standard w/  MACDBB [20,2.00]"},
        {5, {{12, 26, 9, 20}, {2.0}, {true, false}, 0}, L"MACD: [12,26] Trigger: [9] Extra Smoothing"},
        {6, {{14, 3, 3}, {80, 20}, {true}, 0}, L"SSTO: [14] %K: [3] %D: [3] Thresh: [80.00,20.00] Simple"},
        {7, {{9}, {70, 30}, {}, 0}, L"RSI: [9] Thresh: [70.00,30.00]"},
        {9, {{20}, {}, {}, 0}, L"% B: [20]"},
        {12, {{14, 8}, {40}, {}, 0}, L"DMI: [14,8] Thresh: [40.00]"},
        {12, {{14, 1}, {40}, {}, 0}, L"DMI: [14] Thresh: [40.00]"},
        {13, {{5, 3}, {80, 20}, {false}, 0}, L"FSTO: %K: [5] %D: [3] Thresh: [80.00,20.00] Exponential"},
        {14, {{10, 15, 20, 30, 9}, {}, {}, 0}, L"KST: [10,15,20,30,9]"},
        {19, {{14}, {80, 20}, {}, 0}, L"% R: [14] Thresh: [80.00,20.00]"},
        {22, {{7, 14, 28}, {70, 30}, {}, 0}, L"ULT: [7,14,28] Thresh: [70.00,30.00]"},
        {3, {{1}, {}, {}, 0}, L""},
        {23, {{1}, {}, {}, 0}, L""},
        {27, {{1}, {}, {}, 0}, L""},
    };
    for (const Case& c : cases) {
        // A system listed twice overwrites its earlier entry, so each check sees its own row.
        chart_.parameters[c.system] = c.parameters;
        EXPECT_EQ(engine_.DescribeIndicator(chart_, c.system), c.text) << c.system;
    }
    // This part relies on the parameters the loop left in the chart for systems 7 and 9; changing
    // those rows changes the ending expected below.
    engine_.strategy.System = 7;
    engine_.strategy.UseCond = true;
    engine_.strategy.System2 = 9;
    const std::wstring line = engine_.Describe(chart_);
    EXPECT_TRUE(line.ends_with(L" Indicator: RSI: [9] Thresh: [70.00,30.00]; Conditional Ind.: % B: [20];"));
}

}  // namespace
}  // namespace orva::autopilot
