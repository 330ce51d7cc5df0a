/*
 * Drives the moving-averages page through a PageEngine and checks the stored settings, the text
 * and selection of the controls, and the log of service calls. The fixture puts the chart's
 * strategy on the averages, loads the page and empties the log. Where a table of cases is used,
 * its cases share one chart and run in order, so later ones start from what earlier ones left.
 */
#include <gtest/gtest.h>

#include <string>

#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "prefs/MovingAveragesPage.h"
#include "prefs/PageTesting.h"

namespace orva::prefs {
namespace {

class MovingAveragesPageTest : public test::TwoChartPageTest {
protected:
    void SetUp() override {
        // Without this the Autopilot would not be marked, and the tests that expect "autopilot" in
        // the log would fail; the strategy test below sets other systems itself.
        chart_.autopilot.strategy.System = kMovingAveragesSystem;
        page_.LoadControls();
        services_.calls.clear();
    }
    // Takes a line index from 0 to 5 and does not check it. The array is rebuilt from the settings
    // on each call, so the result reflects the latest edit.
    std::int32_t PeriodOf(int line) const {
        const auto& s = chart_.settings;
        const std::int32_t periods[] = {s.MAVG_PER1, s.MAVG_PER2, s.MAVG_PER3, s.MAVG_PER4, s.MAVG_PER5, s.MAVG_PER6};
        return periods[line];
    }
    std::int32_t OffsetOf(int line) const {
        const auto& s = chart_.settings;
        const std::int32_t offsets[] = {s.MAVG_OFFSET1, s.MAVG_OFFSET2, s.MAVG_OFFSET3,
                                        s.MAVG_OFFSET4, s.MAVG_OFFSET5, s.MAVG_OFFSET6};
        return offsets[line];
    }
    PageEngine page_{MovingAveragesPageDef(), services_};
};

TEST_F(MovingAveragesPageTest, FactoryDefaultsShowTwoSimpleAveragesOfTheClose) {
    const wchar_t* periods[] = {L"5", L"10", L"20", L"30", L"50", L"60"};
    // The first two lines are shown. Type 0 is Simple and data 3 is Close in the page's lists.
    for (int i = 0; i < kMovingAverageLines; ++i) {
        EXPECT_EQ(page_.State(movavg::kShow[i]).check, i < 2 ? 1 : 0) << "line " << i + 1;
        EXPECT_EQ(page_.State(movavg::kPeriod[i]).text, periods[i]) << "line " << i + 1;
        EXPECT_EQ(page_.State(movavg::kType[i]).selection, 0) << "line " << i + 1;
        EXPECT_EQ(page_.State(movavg::kData[i]).selection, 3) << "line " << i + 1;
    }
}

// Each line's period edit with its offset; lines 1 and 2 feed the Autopilot's
// cross, so their computing changes mark it.
TEST_F(MovingAveragesPageTest, PeriodEditsCarryTheOffsetAndLinesOneAndTwoMarkTheAutopilot) {
    struct Case {
        const char* name;
        std::wstring text;
        std::int32_t period, offset;
        bool computed;
    };
    // The order matters. "10.8" is cut to 10 and, having no second number, resets the offset of 3
    // to 0. "12 -2" then leaves the offset that the emptied edit must keep, while its period falls
    // to 1. That last case beeps and redraws but does not invalidate.
    const Case cases[] = {
        {"period and offset", L"50 3", 50, 3, true},
        {"a fraction", L"10.8", 10, 0, true},
        {"offset left", L"12 -2", 12, -2, true},
        {"emptied keeps the offset", L"", 1, -2, false},
    };
    for (int line = 0; line < kMovingAverageLines; ++line) {
        for (const Case& c : cases) {
            services_.calls.clear();
            page_.Type(movavg::kPeriod[line], c.text);
            EXPECT_EQ(PeriodOf(line), c.period) << "line " << line + 1 << ": " << c.name;
            EXPECT_EQ(OffsetOf(line), c.offset) << "line " << line + 1 << ": " << c.name;
            // A computed change invalidates kind 97, and the Autopilot is added just for line
            // indexes 0 and 1.
            const std::string expected = !c.computed ? "beep, hint 4096"
                                         : line < 2  ? "invalidate 97, autopilot, hint 4096"
                                                     : "invalidate 97, hint 4096";
            EXPECT_EQ(services_.Calls(), expected) << "line " << line + 1 << ": " << c.name;
        }
    }
    // The loop left every line at period 1 and offset -2, so after this direct edit and a reload
    // the fifth edit must read "1 3".
    chart_.settings.MAVG_OFFSET5 = 3;
    page_.LoadControls();
    EXPECT_EQ(page_.State(movavg::kPeriod[4]).text, L"1 3");
}

TEST_F(MovingAveragesPageTest, ListsRecomputeWhileChecksPensAndArrowsOnlyRedraw) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> stored;
        std::string calls;
    };
    auto& s = chart_.settings;
    // Turning Average 1 off logs no "autopilot" although that line feeds the cross, because
    // showing a line does not alter what it computes.
    const Case cases[] = {
        {"Median for line 2", [&] { page_.Select(movavg::kData[1], 5); }, [&] { return s.MAVG_DATA2 == 5; },
         "invalidate 97, autopilot, hint 4096"},
        {"Mode for line 6", [&] { page_.Select(movavg::kData[5], 6); }, [&] { return s.MAVG_DATA6 == 6; },
         "invalidate 97, hint 4096"},
        {"exponential line 1", [&] { page_.Select(movavg::kType[0], 2); }, [&] { return s.MAVG_TYPE1 == 2; },
         "invalidate 97, autopilot, hint 4096"},
        {"linear line 4", [&] { page_.Select(movavg::kType[3], 1); }, [&] { return s.MAVG_TYPE4 == 1; },
         "invalidate 97, hint 4096"},
        {"Average 1 off", [&] { page_.Check(movavg::kShow[0], 0); }, [&] { return s.MAVG_SHOW1 == 0; }, "hint 4096"},
        {"a pen", [&] { page_.Pick(movavg::kColour[2], 0x0000FF); }, [&] { return s.PEN_MAVG3.color == 0x0000FFu; },
         "hint 4096"},
        {"arrows not displayed", [&] { page_.Select(movavg::kShowArrow, 1); }, [&] { return s.SHOW_MA_ARW == 1; },
         "hint 4096"},
        {"arrow colour", [&] { page_.Pick(movavg::kArrowColour, 0x00FFFF); },
         [&] { return s.PEN_MAARW.color == 0x00FFFFu; }, "hint 4096"},
    };
    for (const Case& c : cases) {
        services_.calls.clear();
        c.act();
        EXPECT_TRUE(c.stored()) << c.name;
        EXPECT_EQ(services_.Calls(), c.calls) << c.name;
    }
}

TEST_F(MovingAveragesPageTest, TheAutopilotIsMarkedOnlyForAStrategyOnTheAverages) {
    chart_.autopilot.strategy.System = 5;
    chart_.autopilot.strategy.System2 = kMovingAveragesSystem;
    chart_.autopilot.strategy.UseCond = false;
    page_.Type(movavg::kPeriod[0], L"7");
    EXPECT_EQ(services_.Calls(), "invalidate 97, hint 4096");
    services_.calls.clear();
    chart_.autopilot.strategy.UseCond = true;
    page_.Type(movavg::kPeriod[1], L"8");
    EXPECT_EQ(services_.Calls(), "invalidate 97, autopilot, hint 4096");
}

TEST_F(MovingAveragesPageTest, LoadingChangesNoValue) {
    chart_.settings.MAVG_OFFSET2 = -4;
    chart_.settings.MAVG_DATA3 = 9;  // outside the list: nothing selected
    // The snapshot includes the out-of-range 9, so a load that corrected it to a valid choice
    // would fail the comparison.
    const std::string before = test::ChartSnapshot(chart_);
    page_.LoadControls();
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
    // The period is the default 10 of the second line, joined with the offset set above.
    EXPECT_EQ(page_.State(movavg::kPeriod[1]).text, L"10 -4");
    EXPECT_EQ(page_.State(movavg::kData[2]).selection, -1);
    // The log was last emptied in SetUp, so this shows that the reload itself called no service.
    EXPECT_TRUE(services_.calls.empty());
}

}  // namespace
}  // namespace orva::prefs
