/*
 * Checks that the indicator and overlay ribbon pages edit separate settings of the same chart.
 * Each test drives a page engine as a user would, by typing, picking or selecting, then compares
 * the chart's settings and the log of service calls. An "invalidate" entry in that log stands for
 * a recompute of the given kind, and a lone "hint 4096" for a redraw.
 */
#include <gtest/gtest.h>

#include <string>

#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "prefs/IndicatorHost.h"
#include "prefs/OverlayHost.h"
#include "prefs/PageTesting.h"
#include "prefs/RibbonPage.h"

namespace orva::prefs {
namespace {

class RibbonPageTest : public test::TwoChartPageTest {
protected:
    void SetUp() override {
        indicator_.LoadControls();
        overlay_.LoadControls();
        // Loading may log calls of its own; clearing them leaves a test only what its own actions
        // cause.
        services_.calls.clear();
    }
    PageEngine indicator_{RibbonPageDef(true), services_};
    PageEngine overlay_{RibbonPageDef(false), services_};
};

TEST_F(RibbonPageTest, EachHostsPageHasItsOwnRibbon) {
    // Addresses are compared, so each host must hand out the very definition object that
    // RibbonPageDef keeps, not an equal copy.
    EXPECT_EQ(IndicatorPageDef(kRibbonIndicatorKind), &RibbonPageDef(true));
    EXPECT_EQ(OverlayPageDef(kRibbonOverlayKind), &RibbonPageDef(false));
}

// The two instances edit two setting sets: a change on one leaves the other
// ribbon alone and recomputes only its own.
TEST_F(RibbonPageTest, TheTwoInstancesEditSeparateSettings) {
    struct Case {
        const char* name;
        bool asIndicator;
        int control;
        std::wstring text;
        std::int32_t length, increment;  // of the instance's ribbon
        std::string calls;
    };
    // Taken before any case runs, because the length cases expect the increment to be still
    // untouched.
    const std::int32_t indicatorIncrement = chart_.settings.RBNI_INCRAMENT;
    const std::int32_t overlayIncrement = chart_.settings.RBNO_INCRAMENT;
    // The cases build on each other and must keep their order: the cleared overlay increment
    // expects length 12 from the first case, and the negative indicator increment expects length 1
    // from the case before it.
    const Case cases[] = {
        {"overlay base length", false, ribbon::kBaseLength, L"12", 12, overlayIncrement, "invalidate 99, hint 4096"},
        {"indicator base length", true, ribbon::kBaseLength, L"13", 13, indicatorIncrement,
         "invalidate 34, hint 4096"},
        {"overlay increment cleared", false, ribbon::kIncrement, L"", 12, 1, "invalidate 99, hint 4096"},
        {"indicator length zero", true, ribbon::kBaseLength, L"0", 1, indicatorIncrement, "invalidate 34, hint 4096"},
        {"indicator increment negative", true, ribbon::kIncrement, L"-2", 1, 1, "invalidate 34, hint 4096"},
    };
    for (const Case& c : cases) {
        services_.calls.clear();
        const auto& s = chart_.settings;
        // The other ribbon's values are read before typing, so any leak across the two setting
        // sets shows up below.
        const std::int32_t otherLength = c.asIndicator ? s.RBNO_LEGNTH : s.RBNI_LEGNTH;
        const std::int32_t otherIncrement = c.asIndicator ? s.RBNO_INCRAMENT : s.RBNI_INCRAMENT;
        (c.asIndicator ? indicator_ : overlay_).Type(c.control, c.text);
        EXPECT_EQ(c.asIndicator ? s.RBNO_LEGNTH : s.RBNI_LEGNTH, otherLength) << c.name << ": the other ribbon";
        EXPECT_EQ(c.asIndicator ? s.RBNO_INCRAMENT : s.RBNI_INCRAMENT, otherIncrement) << c.name;
        EXPECT_EQ(c.asIndicator ? s.RBNI_LEGNTH : s.RBNO_LEGNTH, c.length) << c.name;
        EXPECT_EQ(c.asIndicator ? s.RBNI_INCRAMENT : s.RBNO_INCRAMENT, c.increment) << c.name;
        EXPECT_EQ(services_.Calls(), c.calls) << c.name;
        // The edit keeps what was typed even when 1 was stored instead: "0" stays "0" and an
        // emptied field stays empty.
        EXPECT_EQ((c.asIndicator ? indicator_ : overlay_).State(c.control).text, c.text) << c.name;
    }
}

TEST_F(RibbonPageTest, ColoursAndTheFastLineOnlyRedraw) {
    const auto slow = chart_.settings.RBNO_SLOW;
    overlay_.Pick(ribbon::kSlowColour, 0x112233);
    overlay_.Pick(ribbon::kFastColour, 0x445566);
    overlay_.Select(ribbon::kFastStyle, 1);
    overlay_.Select(ribbon::kFastWidth, 4);
    const auto& s = chart_.settings;
    EXPECT_EQ(s.RBNO_SLOW.color, 0x112233u);
    EXPECT_EQ(s.RBNO_SLOW.style, slow.style) << "the slow pen keeps its style";
    EXPECT_EQ(s.RBNO_SLOW.width.x, slow.width.x) << "and its width";
    EXPECT_EQ(s.RBNO_FAST.color, 0x445566u);
    EXPECT_EQ(s.RBNO_FAST.style, 1u);
    // The width list counts from 0 while the stored width counts from 1, so selecting item 4
    // stores 5.
    EXPECT_EQ(s.RBNO_FAST.width.x, 5);
    EXPECT_NE(s.RBNI_FAST.color, 0x445566u);
    EXPECT_EQ(services_.Calls(), "hint 4096, hint 4096, hint 4096, hint 4096");
}

TEST_F(RibbonPageTest, ApplyToAllCopiesTheInstancesOwnSection) {
    chart_.settings.RBNI_LEGNTH = 21;
    chart_.settings.RBNO_LEGNTH = 22;
    overlay_.ApplyToAllCharts();
    EXPECT_EQ(other_.settings.RBNO_LEGNTH, 22);
    EXPECT_NE(other_.settings.RBNI_LEGNTH, 21);
    indicator_.ApplyToAllCharts();
    EXPECT_EQ(other_.settings.RBNI_LEGNTH, 21);
    // Loading the controls again must only read: the snapshot would differ if filling the edits
    // wrote anything back to the chart.
    const std::string before = test::ChartSnapshot(chart_);
    overlay_.LoadControls();
    indicator_.LoadControls();
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
}

}  // namespace
}  // namespace orva::prefs
