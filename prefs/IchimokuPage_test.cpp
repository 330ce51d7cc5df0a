/*
 * Runs the Ichimoku page through a PageEngine against a chart and a recorder of service calls. The
 * tests cover the loaded defaults, the correction of periods, the free offsets, the range of the
 * arrows, and loading and copying between charts. Several tests run their cases in a row on the
 * same chart without a reset, so a final check on a setting depends on the order of the cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "prefs/IchimokuPage.h"
#include "prefs/PageTesting.h"

namespace orva::prefs {
namespace {

class IchimokuPageTest : public test::TwoChartPageTest {
protected:
    // The controls are filled before the tests read them, and the calls made up to then are
    // dropped so that the records start empty.
    void SetUp() override {
        page_.LoadControls();
        services_.calls.clear();
    }
    PageEngine page_{IchimokuPageDef(), services_};
};

TEST_F(IchimokuPageTest, FactoryDefaultsLoadAsTheyAre) {
    using namespace ichimoku;
    const std::pair<int, std::wstring> edits[] = {
        {kTenkan, L"9"}, {kKijun, L"26"}, {kSenkou, L"52"}, {kChikouOffset, L"-26"}, {kSpanOffset, L"26"}};
    for (const auto& [control, text] : edits) EXPECT_EQ(page_.State(control).text, text) << control;
    // Part 2, the Chikou Span, is the one part that starts hidden.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(page_.State(kShowFirst + i).check, i == 2 ? 0 : 1) << "part " << i;
    // This works out to 1822 + 15 + 1 = 1838, the style control of part 5.
    EXPECT_EQ(page_.State(kPenFirst + 3 * 5 + 1).selection, 2) << "the Kumo up shade is dotted";
}

// A period that is not positive is corrected in the edit: "1" is put into it,
// which stores 1 and recomputes; then the beep.
TEST_F(IchimokuPageTest, PeriodsAreCorrectedInTheEdit) {
    struct Case {
        const char* name;
        int control;
        std::wstring text;
        std::wstring shown;
        std::int32_t stored;
        std::string calls;
    };
    // A reference, so the periods read in the loop are those stored by the latest Type.
    const auto& s = chart_.settings;
    // The beep comes last because the replacement "1" is stored and announced first. A corrected
    // entry still invalidates only once, as the rejected text itself causes no call. The last two
    // cases are accepted as typed, so they make no beep.
    const Case cases[] = {
        {"emptied", ichimoku::kTenkan, L"", L"1", 1, "invalidate 36, hint 4096, beep"},
        {"zero", ichimoku::kKijun, L"0", L"1", 1, "invalidate 36, hint 4096, beep"},
        {"negative", ichimoku::kSenkou, L"-8", L"1", 1, "invalidate 36, hint 4096, beep"},
        {"above the spin's end", ichimoku::kTenkan, L"600", L"600", 600, "invalidate 36, hint 4096"},
        {"digits before letters", ichimoku::kKijun, L"30d", L"30d", 30, "invalidate 36, hint 4096"},
    };
    for (const Case& c : cases) {
        services_.calls.clear();
        page_.Type(c.control, c.text);
        const std::int32_t stored = c.control == ichimoku::kTenkan ? s.IKH_PERIOD_1
                                    : c.control == ichimoku::kKijun ? s.IKH_PERIOD_2
                                                                    : s.IKH_PERIOD_3;
        EXPECT_EQ(page_.State(c.control).text, c.shown) << c.name;
        EXPECT_EQ(stored, c.stored) << c.name;
        EXPECT_EQ(services_.Calls(), c.calls) << c.name;
    }
}

// The calls of all four actions are collected in one record and compared at the end, so it must
// not be cleared in between.
TEST_F(IchimokuPageTest, OffsetsTakeAnyIntegerAndDisplayChecksOnlyRedraw) {
    services_.calls.clear();
    page_.Type(ichimoku::kChikouOffset, L"-30");
    EXPECT_EQ(chart_.settings.IKH_OFFSET_1, -30);
    // An empty offset is stored as 0, without the correction and beep that an empty period gets.
    page_.Type(ichimoku::kSpanOffset, L"");
    EXPECT_EQ(chart_.settings.IKH_OFFSET_2, 0);
    page_.Check(ichimoku::kShowFirst + 2, 1);
    EXPECT_EQ(chart_.settings.IKH_SHOW_EACH[2], 1);
    page_.Check(ichimoku::kShowFirst + 6, 0);
    EXPECT_EQ(chart_.settings.IKH_SHOW_EACH[6], 0);
    // Each offset entry gives an invalidate and a hint, while each display check gives a hint
    // alone.
    EXPECT_EQ(services_.Calls(), "invalidate 36, hint 4096, invalidate 36, hint 4096, hint 4096, hint 4096");
}

// The up-down arrows step their edit inside their range; a step runs the edit's handling.
TEST_F(IchimokuPageTest, SpinsStepTheirEditInsideTheirRange) {
    struct Case {
        const char* name;
        int spin, edit;
        std::wstring start;
        int direction;
        std::wstring shown;
    };
    using namespace ichimoku;
    // Arrows move by one and stop at the ends: 1 to 500 for periods, -500 to 500 for offsets. From
    // 600 a step down would give 599, which is still outside, so the result is 500.
    const Case cases[] = {
        {"up", kTenkanSpin, kTenkan, L"9", +1, L"10"},
        {"down", kKijunSpin, kKijun, L"26", -1, L"25"},
        {"up at the end stays", kTenkanSpin, kTenkan, L"500", +1, L"500"},
        {"down at the start stays", kSenkouSpin, kSenkou, L"1", -1, L"1"},
        {"an offset below zero", kChikouOffsetSpin, kChikouOffset, L"0", -1, L"-1"},
        {"an offset at its start", kSpanOffsetSpin, kSpanOffset, L"-500", -1, L"-500"},
        {"from a typed value beyond the end", kTenkanSpin, kTenkan, L"600", -1, L"500"},
    };
    for (const Case& c : cases) {
        // The start value goes in through Type, so it is stored like a user's entry before the
        // arrow acts on it.
        page_.Type(c.edit, c.start);
        page_.Step(c.spin, c.direction);
        EXPECT_EQ(page_.State(c.edit).text, c.shown) << c.name;
    }
    // Left by the last Tenkan case, 600 stepped down to 500; it shows that a step reaches the
    // setting and not just the text.
    EXPECT_EQ(chart_.settings.IKH_PERIOD_1, 500);
    EXPECT_EQ(chart_.settings.IKH_OFFSET_1, -1);
}

TEST_F(IchimokuPageTest, LoadingChangesNoValueAndCopyReachesTheOtherChart) {
    chart_.settings.IKH_PERIOD_3 = 0;  // a book's odd value is shown, not corrected
    // The snapshot includes the 0 stored above, so a load that put the period right would make the
    // comparison fail.
    const std::string before = test::ChartSnapshot(chart_);
    page_.LoadControls();
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
    // The rule for periods runs on a change, not on a load, so the 0 stays visible until the edit
    // is changed.
    EXPECT_EQ(page_.State(ichimoku::kSenkou).text, L"0");
    EXPECT_TRUE(services_.calls.empty());
    // Set straight on the chart, without the page, so the value that arrives in the other chart
    // comes from the settings and not from an edit.
    chart_.settings.IKH_OFFSET_2 = 31;
    page_.ApplyToAllCharts();
    EXPECT_EQ(other_.settings.IKH_OFFSET_2, 31);
}

}  // namespace
}  // namespace orva::prefs
