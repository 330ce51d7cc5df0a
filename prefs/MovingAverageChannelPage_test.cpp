/*
 * Checks the channel page by driving a PageEngine as a user would and comparing two things: the
 * value stored in the chart's prefsMAC record and the log of calls the engine made to its
 * services. The fixture loads the controls and empties the log before each test, so a test sees
 * just the calls it causes.
 */
#include <gtest/gtest.h>

#include <string>

#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "prefs/MovingAverageChannelPage.h"
#include "prefs/PageTesting.h"

namespace orva::prefs {
namespace {

class MovingAverageChannelPageTest : public test::TwoChartPageTest {
protected:
    void SetUp() override {
        page_.LoadControls();
        // Cleared after the load, so that nothing the load may have logged counts towards a test.
        services_.calls.clear();
    }
    PageEngine page_{MovingAverageChannelPageDef(), services_};
};

// The lists recompute the pair's averages; the display checks and the pens only redraw.
TEST_F(MovingAverageChannelPageTest, ListsRecomputeEverythingElseOnlyRedraws) {
    auto& m = chart_.prefsMAC;
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> stored;
        std::string calls;
    };
    // The cases run in order on one chart and their changes add up. The hidden pair's pen case
    // relies on this: it expects SHOW_10X8 to be off, which the earlier "10x8 off" case has done.
    // In the width case, list index 1 is stored as width 2.
    const Case cases[] = {
        {"10x8 line 1 type", [&] { page_.Select(channel::kType[0], 2); }, [&] { return m.TYPE_10X8_1 == 2; },
         "invalidate 96, hint 4096"},
        {"10x8 line 2 data", [&] { page_.Select(channel::kData[1], 1); }, [&] { return m.DATA_10X8_2 == 1; },
         "invalidate 96, hint 4096"},
        {"3x3 line 1 type", [&] { page_.Select(channel::kType[2], 1); }, [&] { return m.TYPE_3X3_1 == 1; },
         "invalidate 96, hint 4096"},
        {"3x3 line 2 data", [&] { page_.Select(channel::kData[3], 0); }, [&] { return m.DATA_3X3_2 == 0; },
         "invalidate 96, hint 4096"},
        {"10x8 off", [&] { page_.Check(channel::kShow10x8, 0); }, [&] { return !m.SHOW_10X8; }, "hint 4096"},
        {"3x3 on", [&] { page_.Check(channel::kShow3x3, 1); }, [&] { return m.SHOW_3X3; }, "hint 4096"},
        {"a hidden pair's pen", [&] { page_.Pick(channel::kColour[0], 0x0000AA); },
         [&] { return m.PEN_10X8_1.color == 0x0000AAu && !m.SHOW_10X8; }, "hint 4096"},
        {"a width", [&] { page_.Select(channel::kWidth[3], 1); }, [&] { return m.PEN_3X3_2.width.x == 2; },
         "hint 4096"},
    };
    for (const Case& c : cases) {
        services_.calls.clear();
        c.act();
        EXPECT_TRUE(c.stored()) << c.name;
        // The whole log is compared, so an extra call fails the case just as a missing one does.
        EXPECT_EQ(services_.Calls(), c.calls) << c.name;
    }
}

TEST_F(MovingAverageChannelPageTest, LoadingShowsTheRecordAndChangesNothing) {
    chart_.prefsMAC.SHOW_3X3 = true;
    chart_.prefsMAC.TYPE_3X3_2 = 2;
    // Taken after the two direct edits and before the reload, so a difference can come only from
    // LoadControls.
    const std::string before = test::ChartSnapshot(chart_);
    page_.LoadControls();
    EXPECT_EQ(test::ChartSnapshot(chart_), before);
    EXPECT_EQ(page_.State(channel::kShow3x3).check, 1);
    EXPECT_EQ(page_.State(channel::kType[3]).selection, 2);
    // The page was never edited here; the 2 that reaches the other chart was written straight into
    // this chart's record.
    page_.ApplyToAllCharts();
    EXPECT_EQ(other_.prefsMAC.TYPE_3X3_2, 2);
}

}  // namespace
}  // namespace orva::prefs
