/*
 * Drives the page through a PageEngine, with no real window, and checks three things after each
 * action: the control's state, the chart's settings and the recorded service calls. The call
 * record is shared by all steps of a test, so it is cleared before each action whose calls are
 * compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "prefs/HistoricalAveragesPage.h"
#include "prefs/PageTesting.h"

namespace orva::prefs {
namespace {

class HistoricalAveragesPageTest : public test::TwoChartPageTest {
protected:
    // Loading comes first so that the controls hold the chart's values; clearing afterwards leaves
    // only the calls that a test itself causes.
    void SetUp() override {
        page_.LoadControls();
        services_.calls.clear();
    }
    PageEngine page_{HistoricalAveragesPageDef(), services_};
};

// Typing into the years lists: the first item the text begins selects it
// (ignoring case), "1" when none does; the years are the item's number.
TEST_F(HistoricalAveragesPageTest, TypedYearsSelectTheFirstItemTheyBegin) {
    struct Case {
        const char* name;
        std::wstring typed;
        std::wstring shown;
        std::int32_t years;
    };
    // "1" begins eleven items, 1 and 10 to 19, and the first one wins. " 3" falls back to "1"
    // because the blank counts as part of the text.
    const Case cases[] = {
        {"a single digit", L"7", L"7", 7},         {"two digits", L"12", L"12", 12},
        {"a prefix of several", L"1", L"1", 1},    {"no item begins so", L"25", L"1", 1},
        {"empty", L"", L"1", 1},                    {"the last item", L"20", L"20", 20},
        {"letters", L"x", L"1", 1},                 {"a blank first", L" 3", L"1", 1},
    };
    for (const int control : {histavg::kYears1, histavg::kYears2}) {
        for (const Case& c : cases) {
            services_.calls.clear();
            page_.Type(control, c.typed);
            // Read after Type, because this is a copy of the setting and not a reference to it.
            const std::int32_t stored =
                control == histavg::kYears1 ? chart_.settings.HISTAVG_YEARS1 : chart_.settings.HISTAVG_YEARS2;
            EXPECT_EQ(page_.State(control).text, c.shown) << c.name;
            // The selection is an index, one less than the years: "12" sits at 11.
            EXPECT_EQ(page_.State(control).selection, c.years - 1) << c.name;
            EXPECT_EQ(stored, c.years) << c.name;
            // 68 is the page's own kind. The years and weight rows carry the invalidate effect, so
            // the invalidate call precedes the hint.
            EXPECT_EQ(services_.Calls(), "invalidate 68, hint 4096") << c.name;
        }
    }
}

TEST_F(HistoricalAveragesPageTest, ChoosingAnItemStoresItsNumberAndOtherControlsOnlyRedraw) {
    // Index 9 is the tenth item, so 10 is stored.
    page_.Select(histavg::kYears2, 9);
    EXPECT_EQ(chart_.settings.HISTAVG_YEARS2, 10);
    struct Case {
        const char* name;
        int control;
        std::string calls;
    };
    const Case cases[] = {
        {"Average 1", histavg::kShow1, "hint 4096"},
        {"Weighted 1", histavg::kWeighted1, "invalidate 68, hint 4096"},
        {"Average 2", histavg::kShow2, "hint 4096"},
        {"Weighted 2", histavg::kWeighted2, "invalidate 68, hint 4096"},
    };
    for (const Case& c : cases) {
        services_.calls.clear();
        // The opposite of the present state is sent, so each case is a real change whatever the
        // chart's starting value.
        const int now = page_.State(c.control).check;
        page_.Check(c.control, now != 0 ? 0 : 1);
        EXPECT_EQ(services_.Calls(), c.calls) << c.name;
    }
    // Both were toggled once, so ending at 0 means that they started switched on.
    EXPECT_EQ(chart_.settings.SHOW_HISTAVG1, 0);
    EXPECT_EQ(chart_.settings.HISTAVG_WEIGHT2, 0);
}

TEST_F(HistoricalAveragesPageTest, StoredYearsOutsideTheListSelectNothingAndStayAsTheyAre) {
    struct Case {
        std::int32_t stored;
        int selection;
        std::wstring text;
    };
    // Values just outside each end, a negative one, and the two ends themselves.
    const Case cases[] = {{0, -1, L""}, {21, -1, L""}, {-4, -1, L""}, {1, 0, L"1"}, {20, 19, L"20"}};
    for (const Case& c : cases) {
        chart_.settings.HISTAVG_YEARS1 = c.stored;
        // Taken after the odd value is stored, so the comparison below shows what loading alone
        // does to the chart.
        const std::string before = test::ChartSnapshot(chart_);
        page_.LoadControls();
        EXPECT_EQ(page_.State(histavg::kYears1).selection, c.selection) << c.stored;
        EXPECT_EQ(page_.State(histavg::kYears1).text, c.text) << c.stored;
        EXPECT_EQ(test::ChartSnapshot(chart_), before) << c.stored;
    }
    // Covers all five loads together: filling the controls must neither invalidate nor redraw.
    EXPECT_TRUE(services_.calls.empty());
}

}  // namespace
}  // namespace orva::prefs
