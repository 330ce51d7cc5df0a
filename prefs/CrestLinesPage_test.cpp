/*
 * Drives the settings pages of two line studies through their page engines, without a window, on a
 * chart whose settings the fixture fills first. An edit enters through Slide, Type, Select or Pick
 * and is stored in the chart's settings; the tests then compare the setting, the control's state
 * and the service calls it caused. Both engines work on one services object, so their calls land
 * in a single ordered list, which the tests clear before the edits they check.
 */
#include <gtest/gtest.h>

#include <string>

#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "prefs/CrestLinesPage.h"
#include "prefs/PageTesting.h"

namespace orva::prefs {
namespace {

class CrestLinesPageTest : public test::TwoChartPageTest {
protected:
    // The periods have to be in the chart before LoadControls runs, because the slider ranges and
    // positions are taken from them at that moment.
    void SetUp() override {
        chart_.settings.CRS_PERIOD = 10;
        chart_.settings.CRS_PERIOD2 = 20;
        // Crest Lines is system 0, so a strategy on that number would add an autopilot mark to the
        // call lists; 5 keeps it out until a test asks for it.
        chart_.autopilot.strategy.System = 5;  // a strategy on another study
        crest_.LoadControls();
        alligator_.LoadControls();
        services_.calls.clear();
    }
    struct Range {
        double low, high;
        int position;
    };
    Range SliderOf(int control) const {
        const ControlState& s = crest_.State(control);
        return {s.low, s.high, s.position};
    }
    PageEngine crest_{CrestLinesPageDef(), services_};
    PageEngine alligator_{AlligatorPageDef(), services_};
};

TEST_F(CrestLinesPageTest, SlidersKeepTheFirstPeriodBelowTheSecond) {
    // After loading 10 and 20: 1..19 and 11..40.
    EXPECT_EQ(SliderOf(crest::kSlider1).low, 1);
    EXPECT_EQ(SliderOf(crest::kSlider1).high, 19);
    EXPECT_EQ(SliderOf(crest::kSlider1).position, 10);
    EXPECT_EQ(SliderOf(crest::kSlider2).low, 11);
    EXPECT_EQ(SliderOf(crest::kSlider2).high, 40);
    EXPECT_EQ(SliderOf(crest::kSlider2).position, 20);

    // A move of the second slider ends the first one's range at the new period, and a move of the
    // first starts the second one's range one above it. In "first to 12" both periods meet at 12,
    // so the second range becomes 13..40 and carries the second period up to 13, while the first
    // range still ends at 12.
    struct Case {
        const char* name;
        int slider, position;
        int period1, period2;
        Range first, second;
    };
    // In sequence: each step starts where the one before it ended.
    const Case cases[] = {
        {"second to 12", crest::kSlider2, 12, 10, 12, {1, 12, 10}, {11, 40, 12}},
        {"first to 12 pushes the second", crest::kSlider1, 12, 12, 13, {1, 12, 12}, {13, 40, 13}},
        {"second beyond its end stops at 40", crest::kSlider2, 55, 12, 40, {1, 40, 12}, {13, 40, 40}},
        {"first to 15", crest::kSlider1, 15, 15, 40, {1, 40, 15}, {16, 40, 40}},
        {"second below its range stops at its start", crest::kSlider2, 3, 15, 16, {1, 16, 15}, {16, 40, 16}},
    };
    for (const Case& c : cases) {
        services_.calls.clear();
        crest_.Slide(c.slider, c.position);
        EXPECT_EQ(chart_.settings.CRS_PERIOD, c.period1) << c.name;
        EXPECT_EQ(chart_.settings.CRS_PERIOD2, c.period2) << c.name;
        EXPECT_EQ(crest_.State(crest::kPeriod1).text, std::to_wstring(c.period1)) << c.name;
        EXPECT_EQ(crest_.State(crest::kPeriod2).text, std::to_wstring(c.period2)) << c.name;
        // Both sliders are compared after each step, including the one that was not moved, since a
        // move also changes its neighbour's range and possibly its position.
        for (const auto& [control, range] : {std::pair{crest::kSlider1, c.first}, std::pair{crest::kSlider2, c.second}}) {
            EXPECT_EQ(SliderOf(control).low, range.low) << c.name << " slider " << control;
            EXPECT_EQ(SliderOf(control).high, range.high) << c.name << " slider " << control;
            EXPECT_EQ(SliderOf(control).position, range.position) << c.name << " slider " << control;
        }
        // Both edits run their handling: each recomputes and redraws.
        EXPECT_EQ(services_.Calls(), "invalidate 31, hint 4096, invalidate 31, hint 4096") << c.name;
    }
    // After a move of the second slider the first one's range ends at the
    // second period; a load sets it back to one below.
    crest_.LoadControls();
    // The last step left the second period at 16, hence 15 here.
    EXPECT_EQ(SliderOf(crest::kSlider1).high, 15);
}

// The lower limit applies to the stored number, not to the text: "-5" stores 1 and the edit still
// shows "-5". There is no upper limit and no tie to the other period: 60 passes the slider's end
// of 40, and a first period of 70 is kept above the second one's 60.
TEST_F(CrestLinesPageTest, TypedPeriodsStoreAtLeastOneSilentlyAndMarkTheAutopilot) {
    struct Case {
        const char* name;
        int control;
        std::wstring text;
        std::int32_t stored;
    };
    const Case cases[] = {
        {"zero", crest::kPeriod1, L"0", 1},          {"empty", crest::kPeriod2, L"", 1},
        {"negative", crest::kPeriod1, L"-5", 1},      {"beyond the slider", crest::kPeriod2, L"60", 60},
        {"above the second", crest::kPeriod1, L"70", 70},
    };
    // The first pass makes Crest Lines the main system, the second makes it only the condition's
    // system (System 5, System2 0, UseCond set). Both have to mark the autopilot.
    for (const bool condition : {false, true}) {
        chart_.autopilot.strategy.System = condition ? 5 : kCrestLinesSystem;
        chart_.autopilot.strategy.System2 = kCrestLinesSystem;
        chart_.autopilot.strategy.UseCond = condition;
        for (const Case& c : cases) {
            services_.calls.clear();
            crest_.Type(c.control, c.text);
            const std::int32_t stored =
                c.control == crest::kPeriod1 ? chart_.settings.CRS_PERIOD : chart_.settings.CRS_PERIOD2;
            EXPECT_EQ(stored, c.stored) << c.name;
            EXPECT_EQ(crest_.State(c.control).text, c.text) << c.name << ": the edit keeps its text";
            EXPECT_EQ(services_.Calls(), "invalidate 31, autopilot, hint 4096") << c.name << " condition " << condition;
        }
    }
    // The sliders do not follow typed periods.
    EXPECT_EQ(SliderOf(crest::kSlider2).position, 20);
}

// The expected lists hold no "invalidate", because the arrow choice leaves the computed lines as
// they are. System2 counts only while UseCond is set: with 5 and 0 the autopilot is marked with
// the condition and left alone without it.
TEST_F(CrestLinesPageTest, TheArrowChoiceMarksTheAutopilotWithoutRecomputing) {
    struct Case {
        const char* name;
        std::int32_t system, system2;
        bool condition;
        std::string calls;
    };
    const Case cases[] = {
        {"its system", kCrestLinesSystem, 9, false, "autopilot, hint 4096"},
        {"its system as the condition", 5, kCrestLinesSystem, true, "autopilot, hint 4096"},
        {"a second system without the condition", 5, kCrestLinesSystem, false, "hint 4096"},
        {"another system", 5, 9, false, "hint 4096"},
    };
    for (const Case& c : cases) {
        chart_.autopilot.strategy.System = c.system;
        chart_.autopilot.strategy.System2 = c.system2;
        chart_.autopilot.strategy.UseCond = c.condition;
        services_.calls.clear();
        crest_.Select(crest::kShowArrow, 1);
        EXPECT_EQ(chart_.settings.CRS_SHOW_ARRW, 1) << c.name;
        EXPECT_EQ(services_.Calls(), c.calls) << c.name;
    }
    // The loop leaves the strategy on systems 5 and 9, so the colour edit is expected to bring the
    // redraw hint alone.
    services_.calls.clear();
    crest_.Pick(crest::kArrowColour, 0x00FF00);
    EXPECT_EQ(chart_.settings.PEN_CRS_ARRW.color, 0x00FF00u);
    EXPECT_EQ(services_.Calls(), "hint 4096");
}

// Unlike the Crest Lines periods, these numbers have no lower limit: 0 and -3 are stored as typed.
// Reading stops at the first character that is no digit, so "5x" gives 5, a leading sign is
// accepted, and an empty edit gives 0.
TEST_F(CrestLinesPageTest, AlligatorEditsStoreAnyIntegerAndRecompute) {
    struct Case {
        const char* name;
        int control;
        std::wstring text;
        // Points into the chart's own settings, so it shows the value after the edit, not the one
        // from when the table was built.
        const std::int32_t* field;
        std::int32_t stored;
    };
    const auto& s = chart_.settings;
    const Case cases[] = {
        {"jaws period", alligator::kJawsPeriod, L"13", &s.ALL_JAWS_PERIOD, 13},
        {"zero period", alligator::kTeethPeriod, L"0", &s.ALL_TEETH_PERIOD, 0},
        {"negative lips shift", alligator::kLipsShift, L"-3", &s.ALL_LIPS_OFFSET, -3},
        {"empty jaws shift", alligator::kJawsShift, L"", &s.ALL_JAWS_OFFSET, 0},
        {"lips period", alligator::kLipsPeriod, L"5x", &s.ALL_LIPS_PERIOD, 5},
        {"teeth shift", alligator::kTeethShift, L"+5", &s.ALL_TEETH_OFFSET, 5},
    };
    for (const Case& c : cases) {
        services_.calls.clear();
        alligator_.Type(c.control, c.text);
        EXPECT_EQ(*c.field, c.stored) << c.name;
        EXPECT_EQ(services_.Calls(), "invalidate 32, hint 4096") << c.name;
    }
    // The data and type choices change the averages and so invalidate the study; the pen style
    // changes only the drawing and brings just the hint.
    services_.calls.clear();
    alligator_.Select(alligator::kData, 1);
    alligator_.Select(alligator::kType, 2);
    alligator_.Select(alligator::kTeethStyle, 3);
    EXPECT_EQ(s.ALL_DATA, 1);
    EXPECT_EQ(s.ALL_TYPE, 2);
    EXPECT_EQ(s.PEN_ALL_TEETH.style, 3u);
    EXPECT_EQ(services_.Calls(), "invalidate 32, hint 4096, invalidate 32, hint 4096, hint 4096");
}

// Loading must be a pure read: the chart's snapshot stays equal and no call is recorded, so
// opening a page cannot trigger a recompute.
TEST_F(CrestLinesPageTest, LoadingChangesNothingAndCopyAddressesEachSection) {
    const std::string before = test::ChartSnapshot(chart_);
    crest_.LoadControls();
    alligator_.LoadControls();
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
    EXPECT_TRUE(services_.calls.empty());
    chart_.settings.ALL_LIPS_OFFSET = -7;
    alligator_.ApplyToAllCharts();
    EXPECT_EQ(other_.settings.ALL_LIPS_OFFSET, -7);
    // The Alligator's copy must leave the Crest Lines section alone. This relies on the second
    // chart starting with a period other than the 10 the fixture gave the first.
    EXPECT_NE(other_.settings.CRS_PERIOD, 10);
    crest_.ApplyToAllCharts();
    EXPECT_EQ(other_.settings.CRS_PERIOD, 10);
    services_.current = -1;
    crest_.Slide(crest::kSlider1, 3);
    EXPECT_EQ(chart_.settings.CRS_PERIOD, 10) << "no chart: the slider changes nothing";
}

}  // namespace
}  // namespace orva::prefs
