/*
 * Drives the page through the engine as a user would, by sliding, selecting, typing and checking,
 * then compares the chart's settings, the control states and the recorded service calls. The call
 * text separates computing edits, which invalidate and mark the Autopilot, from edits that only
 * send the redraw hint. Some tests write to the chart directly and reload, to cover stored values
 * that the page itself would not produce. Since the calls accumulate, tests clear them before the
 * step they measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "prefs/PageTesting.h"
#include "prefs/SwitchTrackerPage.h"

namespace orva::prefs {
namespace {

class SwitchTrackerPageTest : public test::TwoChartPageTest {
protected:
    // The Autopilot is set to this page's system so that computing edits mark it. The calls are
    // cleared after the load so that each test starts with an empty record.
    void SetUp() override {
        chart_.autopilot.strategy.System = kSwitchTrackerSystem;
        page_.LoadControls();
        services_.calls.clear();
    }
    PageEngine page_{SwitchTrackerPageDef(), services_};
};

TEST_F(SwitchTrackerPageTest, TheSliderStoresTheComplementOfItsPositionAsThePeriod) {
    struct Case {
        int position;
        std::int32_t period;
        std::wstring shown, reloaded;
    };
    // Position 100 is the uneven case: the period is held at 1, so the text reads 100 after the
    // slide but 99 after a reload.
    const Case cases[] = {{30, 70, L"30", L"30"}, {1, 99, L"1", L"1"}, {99, 1, L"99", L"99"}, {100, 1, L"100", L"99"}};
    for (const Case& c : cases) {
        services_.calls.clear();
        page_.Slide(swtc::kSlider, c.position);
        EXPECT_EQ(chart_.settings.SWTC_PERIOD, c.period) << c.position;
        EXPECT_EQ(page_.State(swtc::kSensitivity).text, c.shown) << c.position;
        EXPECT_EQ(services_.Calls(), "invalidate 30, autopilot, hint 4096") << c.position;
        // Reloading derives the text from the stored period, which shows whether the value
        // survives the round trip.
        page_.LoadControls();
        EXPECT_EQ(page_.State(swtc::kSensitivity).text, c.reloaded) << c.position;
    }
}

// The slider's ends read "0" and "100" beside it, inside "Low" and "High".
TEST_F(SwitchTrackerPageTest, TheSliderIsLabelledAtItsEnds) {
    const std::span<const PageRow> rows = page_.Rows();
    const auto slider = std::find_if(rows.begin(), rows.end(), [](const PageRow& r) { return r.control == swtc::kSlider; });
    ASSERT_NE(slider, rows.end());
    // Guards the pointer arithmetic below, which reaches two rows back and two forward; the 3
    // counts the slider's own row as well.
    ASSERT_TRUE(slider - rows.begin() >= 2 && rows.end() - slider >= 3);
    const std::wstring around[] = {std::wstring((slider - 2)->caption), std::wstring((slider - 1)->caption),
                                   std::wstring((slider + 1)->caption), std::wstring((slider + 2)->caption)};
    const std::wstring expected[] = {L"Low", L"0", L"100", L"High"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(around[i], expected[i]) << "the label " << i << " around the slider";
    EXPECT_TRUE((slider + 1)->joins && (slider - 1)->joins) << "on the slider's line";
}

// Each formula shows its own band group (and the band line for 3 to 5); a
// stored formula outside the list leaves the controls as they were.
TEST_F(SwitchTrackerPageTest, TheFormulaShowsItsOwnGroup) {
    auto visible = [&](int control) { return page_.State(control).visible; };
    // Going through formulas 0 to 5 in turn also checks that each change hides the group shown
    // before it.
    for (int formula = 0; formula <= 5; ++formula) {
        page_.Select(swtc::kFormula, formula);
        EXPECT_EQ(chart_.settings.SWTC_FORMULA, formula);
        for (int group = 3; group <= 5; ++group)
            for (const int control : SwitchTrackerGroup(group))
                EXPECT_EQ(visible(control), group == formula) << "formula " << formula << " control " << control;
        for (const int control : SwitchTrackerBandLine())
            EXPECT_EQ(visible(control), formula >= 3) << "formula " << formula << " control " << control;
    }
    // Keltner was shown last but one; a book's formula 7 changes nothing.
    page_.Select(swtc::kFormula, 4);
    // Writing the setting directly bypasses the page, whose list offers only 0 to 5. The load must
    // then keep the controls as formula 4 left them.
    chart_.settings.SWTC_FORMULA = 7;
    page_.LoadControls();
    EXPECT_TRUE(visible(swtc::kKeltnerHeading));
    EXPECT_FALSE(visible(swtc::kBandHeading));
    EXPECT_TRUE(visible(swtc::kBandLine));
}

TEST_F(SwitchTrackerPageTest, TheThirdFilterForcesTheFirst) {
    // The first filter is switched off beforehand so that the 1 found later can only come from the
    // forcing.
    page_.Check(swtc::kInsideDays, 0);
    EXPECT_EQ(chart_.settings.SWTC_FILTER1, 0);
    services_.calls.clear();
    page_.Check(swtc::kHigherHigh, 1);
    EXPECT_EQ(chart_.settings.SWTC_FILTER3, 1);
    EXPECT_EQ(chart_.settings.SWTC_FILTER1, 1);
    EXPECT_EQ(page_.State(swtc::kInsideDays).check, 1);
    EXPECT_FALSE(page_.State(swtc::kInsideDays).enabled);
    // Two settings changed, yet a single round of effects is expected.
    EXPECT_EQ(services_.Calls(), "invalidate 30, autopilot, hint 4096");
    page_.Check(swtc::kHigherHigh, 0);
    EXPECT_TRUE(page_.State(swtc::kInsideDays).enabled);
    // Releasing the check box does not undo the forced value.
    EXPECT_EQ(chart_.settings.SWTC_FILTER1, 1) << "the first filter keeps its value";

    // A chart that arrives with the third filter and not the first gets the
    // first, recomputed and marked like an edit.
    chart_.settings.SWTC_FILTER3 = 1;
    chart_.settings.SWTC_FILTER1 = 0;
    services_.calls.clear();
    page_.LoadControls();
    EXPECT_EQ(chart_.settings.SWTC_FILTER1, 1);
    EXPECT_EQ(page_.State(swtc::kInsideDays).check, 1);
    EXPECT_FALSE(page_.State(swtc::kInsideDays).enabled);
    EXPECT_EQ(services_.Calls(), "invalidate 30, autopilot, hint 4096");
    services_.calls.clear();
    // The first load has already stored the missing filter, so the repair must not run again.
    page_.LoadControls();
    EXPECT_TRUE(services_.calls.empty()) << "a second load finds nothing to set";
}

// Which rows recompute and mark the Autopilot (system 1) and which only redraw.
TEST_F(SwitchTrackerPageTest, ComputingRowsMarkTheAutopilotLooksDoNot) {
    // One case pairs an edit with a check of the stored value and says whether the edit counts as
    // computing. Both are functions, so they run in the loop and not while the table is built.
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> stored;
        bool computes;
    };
    auto& s = chart_.settings;
    // The cases share one chart and run in order, so each edit starts from the settings left by
    // those before it. Blue light appears twice because its effects depend on the chosen entry:
    // None only redraws, Both recomputes. The counts 0 and -2 show that typed numbers are not held
    // to the spin's range of 1 to 500.
    const Case cases[] = {
        {"style", [&] { page_.Select(swtc::kStyle, 4); }, [&] { return s.SWTC_STYLE == 4; }, false},
        {"bullish colour", [&] { page_.Pick(swtc::kBullish, 0x00FF00); },
         [&] { return s.PEN_SWTC_GL.color == 0x00FF00u; }, false},
        {"blue light None", [&] { page_.Select(swtc::kBlueLight, 2); }, [&] { return s.SHOW_SWTC_BLUE == 2; }, false},
        {"blue light Both", [&] { page_.Select(swtc::kBlueLight, 1); }, [&] { return s.SHOW_SWTC_BLUE == 1; }, true},
        {"shown bars 0", [&] { page_.Type(swtc::kShownBars, L"0"); }, [&] { return s.SWTC_NUM_BARS == 0; }, false},
        {"band period", [&] { page_.Type(swtc::kBandPeriod, L"18"); }, [&] { return s.SWTC_BB_PERIOD == 18; }, true},
        {"band deviation", [&] { page_.Type(swtc::kDeviation, L"150"); }, [&] { return s.SWTC_BB_DEV == 150; }, true},
        {"keltner type", [&] { page_.Select(swtc::kKeltnerType, 2); }, [&] { return s.SWTC_KLT_TYPE == 2; }, true},
        {"ATR bands", [&] { page_.Check(swtc::kAtr, 1); }, [&] { return s.SWTC_KLT_WHICH == 1; }, true},
        {"x of 25", [&] { page_.Type(swtc::kAtrMultiple, L"25"); }, [&] { return s.SWTC_KLT_ATR_MULT == 25.0; }, true},
        {"MA 2 data", [&] { page_.Select(swtc::kMacData2, 1); }, [&] { return s.SWTC_MAC_DATA2 == 1; }, true},
        {"band line", [&] { page_.Check(swtc::kBandLine, 1); }, [&] { return s.SWTC_SHOW_BANDS == 1; }, false},
        {"band width", [&] { page_.Select(swtc::kBandWidth, 2); },
         [&] { return s.PEN_SWTC_BANDS.width.x == 3 && s.PEN_SWTC_BANDS.width.y == 3; }, false},
        {"arrows", [&] { page_.Select(swtc::kShowArrow, 1); }, [&] { return s.SWTC_SHOW_ARRW == 1; }, false},
        {"higher/lower", [&] { page_.Check(swtc::kHigherLower, 1); }, [&] { return s.SWTC_FILTER2 == 1; }, true},
        {"bars before count", [&] { page_.Type(swtc::kBarsBeforeCount, L"-2"); },
         [&] { return s.SWTC_NUMBARS == -2; }, true},
        {"reverse", [&] { page_.Check(swtc::kReverse, 1); }, [&] { return s.SWTC_FLOP == 1; }, true},
    };
    for (const Case& c : cases) {
        services_.calls.clear();
        c.act();
        EXPECT_TRUE(c.stored()) << c.name;
        // The exact text is compared, so an additional or missing call fails the case as well.
        EXPECT_EQ(services_.Calls(), c.computes ? "invalidate 30, autopilot, hint 4096" : "hint 4096") << c.name;
    }
}

TEST_F(SwitchTrackerPageTest, EnablingFollowsHistoryBandMethodAndBandLine) {
    using namespace swtc;
    page_.Check(kFullHistory, 1);
    EXPECT_FALSE(page_.State(kShownBars).enabled);
    // Remembers the count to show that disabling and enabling the edit leaves its value untouched.
    const std::int32_t bars = chart_.settings.SWTC_NUM_BARS;
    page_.Check(kFullHistory, 0);
    EXPECT_TRUE(page_.State(kShownBars).enabled);
    EXPECT_EQ(chart_.settings.SWTC_NUM_BARS, bars);
    page_.Check(kOriginal, 1);
    // The labels and the spin must follow the radio choice along with the edits, so all five
    // controls are listed.
    for (const int control : {kAtrPeriod, kAtrMultiple, kAtrPeriodSpin, kAtrPeriodLabel, kAtrMultipleLabel})
        EXPECT_FALSE(page_.State(control).enabled) << control;
    page_.Check(kAtr, 1);
    for (const int control : {kAtrPeriod, kAtrMultiple, kAtrPeriodSpin, kAtrPeriodLabel, kAtrMultipleLabel})
        EXPECT_TRUE(page_.State(control).enabled) << control;
    page_.Check(kBandLine, 0);
    for (const int control : {kBandColour, kBandStyle, kBandWidth}) EXPECT_FALSE(page_.State(control).enabled);
}

TEST_F(SwitchTrackerPageTest, TheBlueLightClearsTheHiddenSequence) {
    for (const int index : {0, 1, 2}) {
        // The steps are set again before each choice, because the first selection would otherwise
        // leave nothing for the later ones to clear.
        services_.hiddenSteps = {true, true, true};
        page_.Select(swtc::kBlueLight, index);
        EXPECT_EQ(services_.hiddenSteps, (std::array<bool, 3>{false, false, false})) << index;
    }
}

TEST_F(SwitchTrackerPageTest, TheMultipleShowsWholeNumbersAndLoadingChangesNothingElse) {
    // Both values are ones the page would not store itself: a fractional multiple and a band
    // calculation without a radio button.
    chart_.settings.SWTC_KLT_ATR_MULT = 2.5;
    chart_.settings.SWTC_KLT_WHICH = 2;
    // The snapshot is taken after the direct writes, so it proves that loading keeps the 2.5 and
    // the 2 although the controls show them as a whole number and as ATR.
    const std::string before = test::ChartSnapshot(chart_);
    page_.LoadControls();
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
    EXPECT_EQ(page_.State(swtc::kAtrMultiple).text, L"2");
    EXPECT_EQ(page_.State(swtc::kAtr).check, 1) << "any band method but 0 selects ATR";
    EXPECT_EQ(page_.State(swtc::kOriginal).check, 0);
    EXPECT_TRUE(services_.calls.empty());
}

}  // namespace
}  // namespace orva::prefs
