/*
 * Drives the pivot points and volume-by-price pages through real engines, without any window. A
 * test types, checks, selects, slides or picks on a control, then compares the chart's settings
 * record, the control's state and the log of service calls. That log tells a recompute
 * ("invalidate" with the page's kind) from a plain redraw ("hint 4096"), so it is cleared before
 * the action under test. Other tests cover loading without side effects and copying to the second
 * chart.
 */
#include <gtest/gtest.h>

#include <string>

#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "prefs/OverlayPageRules.h"
#include "prefs/PageTesting.h"
#include "prefs/PivotPointsPage.h"

namespace orva::prefs {
namespace {

// Both engines share the services and charts of the base fixture, so calls from either page land
// in one log.
class PivotPointsPageTest : public test::TwoChartPageTest {
protected:
    void SetUp() override {
        pivot_.LoadControls();
        vbp_.LoadControls();
        // Drops whatever the two loads logged, so that a test starts from an empty log.
        services_.calls.clear();
    }
    PageEngine pivot_{PivotPointsPageDef(), services_};
    PageEngine vbp_{VolumeByPricePageDef(), services_};
};

TEST_F(PivotPointsPageTest, EachPeriodsCheckSetsItsThreeFlags) {
    auto& p = chart_.prefsPivot;
    struct Case {
        const char* name;
        int control;
        bool* flags[3];
        const bool* untouched;
    };
    // The flags are pointers into the chart's live record, so the checks below read what the page
    // has just written.
    const Case cases[] = {
        {"daily", pivot::kDaily, {&p.SHOW_DAILY, &p.SHOW_TXT_DAILY, &p.SHOW_PRDCT_DAILY}, &p.SHOW_HIST_DAILY},
        {"weekly", pivot::kWeekly, {&p.SHOW_WEKLY, &p.SHOW_TXT_WEKLY, &p.SHOW_PRDCT_WEKLY}, &p.SHOW_HIST_WEKLY},
        {"monthly", pivot::kMonthly, {&p.SHOW_MTHLY, &p.SHOW_TXT_MTHLY, &p.SHOW_PRDCT_MTHLY}, &p.SHOW_HIST_MTHLY},
    };
    for (const Case& c : cases) {
        // Going on, off and on again covers both directions whatever value the flag had at first.
        for (const bool on : {true, false, true}) {
            *c.flags[1] = !on;  // a text flag cleared (or set) elsewhere follows the check again
            const bool historical = *c.untouched;
            services_.calls.clear();
            pivot_.Check(c.control, on ? 1 : 0);
            for (bool* flag : c.flags) EXPECT_EQ(*flag, on) << c.name;
            EXPECT_EQ(*c.untouched, historical) << c.name;
            EXPECT_EQ(services_.Calls(), "hint 4096") << c.name;
        }
    }
    // "Show Historical" is the daily historical flag alone.
    const bool weekly = p.SHOW_HIST_WEKLY, monthly = p.SHOW_HIST_MTHLY;
    // Flips the daily flag from its present value, so the check is a real change under either
    // default.
    pivot_.Check(pivot::kHistorical, p.SHOW_HIST_DAILY ? 0 : 1);
    EXPECT_EQ(p.SHOW_HIST_WEKLY, weekly);
    EXPECT_EQ(p.SHOW_HIST_MTHLY, monthly);
}

TEST_F(PivotPointsPageTest, TheAveragePeriodAndCalculationRecomputeTheRestOnlyRedraws) {
    auto& p = chart_.prefsPivot;
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> stored;
        std::string calls;
    };
    // Order matters: "period negative" is the last case to type a period, and the check after the
    // loop looks for its text.
    const Case cases[] = {
        {"period", [&] { pivot_.Type(pivot::kAveragePeriod, L"9"); }, [&] { return p.PVT_MA_PERIOD == 9; },
         "invalidate 50, hint 4096"},
        {"period cleared", [&] { pivot_.Type(pivot::kAveragePeriod, L""); }, [&] { return p.PVT_MA_PERIOD == 1; },
         "invalidate 50, hint 4096"},
        {"period negative", [&] { pivot_.Type(pivot::kAveragePeriod, L"-4"); }, [&] { return p.PVT_MA_PERIOD == 1; },
         "invalidate 50, hint 4096"},
        {"calculation", [&] { pivot_.Select(pivot::kCalculation, 2); }, [&] { return p.PIVOT_TYPE == 2; },
         "invalidate 50, hint 4096"},
        {"a line", [&] { pivot_.Check(pivot::kShow[2], 0); }, [&] { return !p.DISPLAY_PIVOT3; }, "hint 4096"},
        {"a pen", [&] { pivot_.Select(pivot::kStyle[4], 1); }, [&] { return p.PEN_PIVOT5.style == 1u; }, "hint 4096"},
        {"the average shown", [&] { pivot_.Check(pivot::kShowAverage, 1); }, [&] { return p.PVT_SHOW_MA; },
         "hint 4096"},
        {"the background", [&] { pivot_.Pick(pivot::kBackground, 0x102030); },
         [&] { return p.PVT_FONT_COLOR2 == 0x102030u; }, "hint 4096"},
        {"8.5 points", [&] { pivot_.Select(textfont::kSize, 2); }, [&] { return p.PVT_FONT.height == 85; },
         "hint 4096"},
    };
    for (const Case& c : cases) {
        services_.calls.clear();
        c.act();
        EXPECT_TRUE(c.stored()) << c.name;
        EXPECT_EQ(services_.Calls(), c.calls) << c.name;
    }
    // The record holds 1 by now while the edit still shows -4; the reload below is what brings the
    // stored 1 into view.
    EXPECT_EQ(pivot_.State(pivot::kAveragePeriod).text, L"-4") << "the edit keeps its text";
    pivot_.LoadControls();
    // The font height is kept in tenths of a point, so the stored 85 shows as 8.5.
    EXPECT_EQ(pivot_.State(textfont::kSize).text, L"8.5");
    EXPECT_EQ(pivot_.State(pivot::kAveragePeriod).text, L"1");
}

// The volume-by-price counts: "1" goes back into the edit for a number below
// 1, with one beep; every change recomputes and reloads.
TEST_F(PivotPointsPageTest, VolumeByPriceCountsPutOneBack) {
    struct Case {
        const char* name;
        int control;
        std::wstring typed;
        std::wstring shown;
        std::int32_t stored;
        std::string calls;
    };
    // In the put-back cases the beep comes last, after the replacing "1" has been stored and
    // redrawn. Typing 25 is two changes, and the first one stores 2 at once.
    const Case cases[] = {
        {"bars back cleared", vbp::kBarsBack, L"", L"1", 1, "invalidate 38, hint 4096, beep"},
        {"bars back", vbp::kBarsBack, L"250", L"250", 250, "invalidate 38, hint 4096"},
        {"bars typed digit by digit", vbp::kBars, L"2", L"2", 2, "invalidate 38, hint 4096"},
        {"second digit", vbp::kBars, L"25", L"25", 25, "invalidate 38, hint 4096"},
        {"zero bars", vbp::kBars, L"0", L"1", 1, "invalidate 38, hint 4096, beep"},
        {"letters", vbp::kBarsBack, L"x", L"1", 1, "invalidate 38, hint 4096, beep"},
    };
    for (const Case& c : cases) {
        services_.calls.clear();
        vbp_.Type(c.control, c.typed);
        const std::int32_t stored = c.control == vbp::kBarsBack ? chart_.prefsVBP.VAL_VOLBP_NUM_PRICE_BARS_BACK
                                                                : chart_.prefsVBP.VAL_VOLBP_NUM_BARS;
        EXPECT_EQ(stored, c.stored) << c.name;
        EXPECT_EQ(vbp_.State(c.control).text, c.shown) << c.name;
        EXPECT_EQ(services_.Calls(), c.calls) << c.name;
    }
}

TEST_F(PivotPointsPageTest, VolumeByPriceLengthOnlyRedraws) {
    services_.calls.clear();
    vbp_.Slide(vbp::kLength, 5);
    EXPECT_EQ(chart_.prefsVBP.VAL_VOLBP_BAR_LENGTH, 5);
    EXPECT_EQ(vbp_.State(vbp::kLengthText).text, L"5%");
    EXPECT_EQ(services_.Calls(), "hint 4096");
    // Loading pads the number to two places while sliding does not, so the same 5 reads "5%"
    // before this call and " 5%" after it.
    vbp_.LoadControls();
    EXPECT_EQ(vbp_.State(vbp::kLengthText).text, L" 5%") << "shown again in two places";
    EXPECT_EQ(vbp_.State(vbp::kLength).position, 5);
    // A position beyond the end of the slider is stored as 100.
    vbp_.Slide(vbp::kLength, 130);
    EXPECT_EQ(chart_.prefsVBP.VAL_VOLBP_BAR_LENGTH, 100);
    vbp_.Pick(vbp::kDown, 0x0000FF);
    EXPECT_EQ(chart_.prefsVBP.PEN_VOLBP_DOWN.color, 0x0000FFu);
}

TEST_F(PivotPointsPageTest, LoadingChangesNoValueAndCopiesReachTheRecords) {
    // Zero is below what either page stores from an edit. A load that corrected it would change
    // the snapshot, so this shows that opening a page leaves old values alone.
    chart_.prefsPivot.PVT_MA_PERIOD = 0;
    chart_.prefsVBP.VAL_VOLBP_NUM_BARS = 0;
    const std::string before = test::ChartSnapshot(chart_);
    pivot_.LoadControls();
    vbp_.LoadControls();
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
    EXPECT_TRUE(services_.calls.empty());
    // Written straight into the record after the controls were loaded, so the copies must come
    // from chart_'s record and not from the text in the edits.
    chart_.prefsVBP.VAL_VOLBP_NUM_BARS = 77;
    chart_.prefsPivot.PIVOT_TYPE = 1;
    vbp_.ApplyToAllCharts();
    EXPECT_EQ(other_.prefsVBP.VAL_VOLBP_NUM_BARS, 77);
    pivot_.ApplyToAllCharts();
    EXPECT_EQ(other_.prefsPivot.PIVOT_TYPE, 1);
}

}  // namespace
}  // namespace orva::prefs
