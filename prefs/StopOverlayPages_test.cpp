/*
 * Checks how the ATR stop and parabolic SAR pages store, replace and announce edits. Page engines
 * work on the fixture's chart while a recording service logs each call, so a test can tell a
 * recompute from an Autopilot mark, a redraw or a beep. The tests also cover spin steps, the
 * hidden arrow controls and the case where no chart is current.
 */
#include <gtest/gtest.h>

#include <string>

#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "prefs/PageTesting.h"
#include "prefs/StopOverlayPages.h"

namespace orva::prefs {
namespace {

class StopOverlayPagesTest : public test::TwoChartPageTest {
protected:
    void SetUp() override {
        // The Autopilot is marked only when the strategy trades the page's own system, so the ATR
        // stop's is set here to make its marks appear in the log.
        chart_.autopilot.strategy.System = kAtrStopSystem;
        atr_.LoadControls();
        psar_.LoadControls();
        services_.calls.clear();
    }
    PageEngine atr_{AtrStopPageDef(), services_};
    PageEngine psar_{ParabolicSarPageDef(), services_};
};

// A bad ATR period or stop factor is replaced by its default in the edit
// (which stores it and recomputes) with one beep.
TEST_F(StopOverlayPagesTest, AtrStopEntriesAreReplacedByTheirDefaults) {
    struct Case {
        const char* name;
        int control;
        std::wstring text;
        std::wstring shown;
        double stored;
        std::string calls;
    };
    using namespace atrstop;
    const std::string computed = "invalidate 39, autopilot, hint 4096";
    // A good entry logs one recompute. A bad one logs the same calls, caused by the default being
    // stored, and then the beep: "0" as period shows "20", stores 20 and beeps last.
    const Case cases[] = {
        {"a period", kPeriod, L"14", L"14", 14, computed},
        {"an emptied period", kPeriod, L"", L"20", 20, computed + ", beep"},
        {"a zero period", kPeriod, L"0", L"20", 20, computed + ", beep"},
        {"a factor", kFactor, L"3.5", L"3.5", 3.5, computed},
        {"a point and 5", kFactor, L".5", L".5", 0.5, computed},
        {"an emptied factor", kFactor, L"", L"2.0", 2.0, computed + ", beep"},
        {"a zero factor", kFactor, L"0", L"2.0", 2.0, computed + ", beep"},
        {"a negative factor", kFactor, L"-1", L"2.0", 2.0, computed + ", beep"},
    };
    for (const Case& c : cases) {
        services_.calls.clear();
        atr_.Type(c.control, c.text);
        // The period is an integer and the factor a double; both are compared as double so that
        // one table serves the two.
        const double stored = c.control == kPeriod ? chart_.settings.ATRO_PERIOD : chart_.settings.ATRO_FACTOR;
        EXPECT_EQ(atr_.State(c.control).text, c.shown) << c.name;
        EXPECT_DOUBLE_EQ(stored, c.stored) << c.name;
        EXPECT_EQ(services_.Calls(), c.calls) << c.name;
    }
}

TEST_F(StopOverlayPagesTest, AtrStopSpinsStepTheirEdits) {
    struct Case {
        const char* name;
        int spin, edit;
        std::wstring start;
        int direction;
        std::wstring shown;
        int beeps;
    };
    using namespace atrstop;
    // Stepping 0.1 down by 0.1 reaches 0, which the change hook replaces by "2.0" with a beep. At
    // the upper limit of 100 the text stays exactly "100", without a beep or a decimal added.
    const Case cases[] = {
        {"factor up from 2.0", kFactorSpin, kFactor, L"2.0", +1, L"2.1", 0},
        {"factor down from 2.0", kFactorSpin, kFactor, L"2.0", -1, L"1.9", 0},
        {"factor down from 0.1 is replaced", kFactorSpin, kFactor, L"0.1", -1, L"2.0", 1},
        {"factor up at 100 stays", kFactorSpin, kFactor, L"100", +1, L"100", 0},
        {"period down from 1 is replaced", kPeriodSpin, kPeriod, L"1", -1, L"20", 1},
        {"period up", kPeriodSpin, kPeriod, L"20", +1, L"21", 0},
    };
    for (const Case& c : cases) {
        atr_.Type(c.edit, c.start);
        // Cleared after the starting text is typed, so only the step's own calls are counted.
        services_.calls.clear();
        atr_.Step(c.spin, c.direction);
        EXPECT_EQ(atr_.State(c.edit).text, c.shown) << c.name;
        int beeps = 0;
        // Other calls are ignored here because only the number of beeps matters; each match adds
        // 1.
        for (const std::string& call : services_.calls) beeps += call == "beep";
        EXPECT_EQ(beeps, c.beeps) << c.name;
    }
}

TEST_F(StopOverlayPagesTest, AtrStopLoadsItsFactorWithOneDecimalAndKeepsTheArrowsHidden) {
    chart_.settings.ATRO_FACTOR = 2.26;
    chart_.settings.ATRO_SHOW_ARROW = 1;
    const std::string before = test::ChartSnapshot(chart_);
    atr_.LoadControls();
    // Rounding the displayed factor must not reach the setting, so the snapshot taken with 2.26
    // has to be unchanged.
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
    EXPECT_EQ(atr_.State(atrstop::kFactor).text, L"2.3");
    using namespace atrstop;
    for (const int control : {kShowArrow, kArrowColour, kArrowHeading, kShowArrowLabel, kArrowColourLabel})
        EXPECT_FALSE(atr_.State(control).visible) << control;
    // Hiding affects visibility only; the row is still loaded from its setting.
    EXPECT_EQ(atr_.State(kShowArrow).selection, 1) << "filled although hidden";
    EXPECT_TRUE(atr_.State(kFactor).visible);
}

TEST_F(StopOverlayPagesTest, AtrStopLooksNeitherRecomputeNorMark) {
    atr_.Select(atrstop::kStyle, 2);
    atr_.Pick(atrstop::kColour, 0x010203);
    EXPECT_EQ(chart_.settings.ATRO_TYPE, 2);
    EXPECT_EQ(chart_.settings.PEN_ATRO.color, 0x010203u);
    EXPECT_EQ(services_.Calls(), "hint 4096, hint 4096");
    services_.calls.clear();
    atr_.Select(atrstop::kShowArrow, 1);
    // Showing the arrows marks the Autopilot but does not recompute the study, unlike the period
    // and factor.
    EXPECT_EQ(services_.Calls(), "autopilot, hint 4096");
}

// The parabolic SAR's accelerations follow the common period rule; they feed
// its Autopilot system, which is marked when the strategy trades it.
TEST_F(StopOverlayPagesTest, ParabolicSarAccelerationsFollowThePeriodRule) {
    struct Case {
        const char* name;
        std::int32_t system;
        std::wstring text;
        std::int32_t stored;
        std::string calls;
    };
    // The same kind of edit is tried under both systems: with the ATR stop's system, value 2 only
    // recomputes, while with the parabolic SAR's own system, value 3 also marks the Autopilot.
    // Emptied and zero entries store 1 with a beep and a redraw, and log neither a recompute nor a
    // mark.
    const Case cases[] = {
        {"a value", kAtrStopSystem, L"2", 2, "invalidate 72, hint 4096"},
        {"a value under its own system", kParabolicSarSystem, L"3", 3, "invalidate 72, autopilot, hint 4096"},
        {"emptied", kParabolicSarSystem, L"", 1, "beep, hint 4096"},
        {"zero", kAtrStopSystem, L"0", 1, "beep, hint 4096"},
    };
    for (const int control : {psar::kInitial, psar::kAdditional, psar::kLimit}) {
        for (const Case& c : cases) {
            chart_.autopilot.strategy.System = c.system;
            services_.calls.clear();
            psar_.Type(control, c.text);
            const auto& s = chart_.settings;
            const std::int32_t stored = control == psar::kInitial ? s.PSAR_INIT
                                        : control == psar::kAdditional ? s.PSAR_ADD
                                                                       : s.PSAR_LIMIT;
            EXPECT_EQ(stored, c.stored) << control << ": " << c.name;
            // Unlike on the ATR stop page, a bad entry stays in the edit as typed although 1 is
            // stored.
            EXPECT_EQ(psar_.State(control).text, c.text) << control << ": " << c.name;
            EXPECT_EQ(services_.Calls(), c.calls) << control << ": " << c.name;
        }
    }
    services_.calls.clear();
    psar_.Select(psar::kStyle, 3);
    psar_.Select(psar::kShowArrow, 1);
    psar_.Pick(psar::kArrowColour, 0x0A0B0C);
    EXPECT_EQ(chart_.settings.PSAR_TYPE, 3);
    EXPECT_EQ(chart_.settings.PSAR_SHOW_ARRW, 1);
    EXPECT_EQ(chart_.settings.PEN_PSAR_ARRW.color, 0x0A0B0Cu);
    // Style, arrow display and arrow colour each cause one redraw and nothing more. The strategy
    // still holds the ATR stop's system from the last case above.
    EXPECT_EQ(services_.Calls(), "hint 4096, hint 4096, hint 4096");
}

TEST_F(StopOverlayPagesTest, WithoutAChartNothingChanges) {
    // An index of -1 leaves the services without a current chart.
    services_.current = -1;
    const std::string before = test::ChartSnapshot(chart_);
    // These entries would normally be replaced or stored with a beep, so an empty log shows that
    // the engine stops before any rule or hook has an effect.
    atr_.Type(atrstop::kPeriod, L"");
    atr_.Step(atrstop::kFactorSpin, -1);
    psar_.Type(psar::kLimit, L"9");
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
    EXPECT_TRUE(services_.calls.empty()) << services_.Calls();
}

}  // namespace
}  // namespace orva::prefs
