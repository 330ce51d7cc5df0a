/*
 * Checks the leg functions with fixed inputs: the symbol text, the filtered month list and the
 * default month. Today's date is passed in as numbers, so the results do not change with the day
 * the tests run.
 */
#include "panel/SpreadLegText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orva::panel {
namespace {

TEST(SpreadLegText, SymbolTextFromTheLegChoices) {
    struct Case {
        const char* name;
        SpreadLegChoice one;
        SpreadLegChoice two;
        std::string expected;
    };
    // The ratios "0", "-3", "abc" and an empty text all have to come out as 1. A leg without a
    // month ends after its code, and leg two disappears with its colon when no commodity is
    // chosen.
    const std::vector<Case> cases{
        {"both legs complete", {"1", true, "C", true, "2024Z"}, {"2", true, "W", true, "2025H"}, "=1C2024Z:2W2025H"},
        {"ratio 0 counts as 1", {"0", true, "C", true, "2024K"}, {"-3", true, "C", true, "2024N"}, "=1C2024K:1C2024N"},
        {"ratio text not a number", {"abc", true, "C", true, "2024K"}, {"", true, "C", true, "2024N"},
         "=1C2024K:1C2024N"},
        {"no commodities yet", {"1", false, "", false, ""}, {"1", false, "", false, ""}, "=1"},
        {"leg two without month", {"1", true, "C", true, "2024Z"}, {"3", true, "S", false, ""}, "=1C2024Z:3S"},
        {"heading item has no code", {"1", true, "", false, ""}, {"1", true, "", false, ""}, "=1:1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpreadSymbolText(c.one, c.two), c.expected)
            << c.name << ": ratios \"" << c.one.ratioText << "\", \"" << c.two.ratioText << "\"";
}

std::vector<std::string> Descriptions(const std::vector<LegMonthItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.description);
    return out;
}

TEST(SpreadLegText, MonthListIsOrderedAndLimitedByFirstYear) {
    // Given out of order on purpose, so that the expected lists also prove the sorting.
    const std::vector<LegMonthItem> contracts{
        {"2024Z - Dec.", "2024Z"}, {"2019H - Mar.", "2019H"}, {"2020K - May.", "2020K"}, {"2024H - Mar.", "2024H"}};
    int latest = 0;
    // A limit of 0 years counts as no limit even with limiting switched on, so the 2019 contract
    // stays.
    auto all = LegMonthItems(contracts, LegMonthFirstYear(true, 0, 2024), latest);
    EXPECT_EQ(Descriptions(all),
              (std::vector<std::string>{"2019H - Mar.", "2020K - May.", "2024H - Mar.", "2024Z - Dec."}));
    EXPECT_EQ(latest, 2024);
    // The first year is 2024 - 5 + 1 = 2020, which drops 2019H and keeps 2020K.
    auto limited = LegMonthItems(contracts, LegMonthFirstYear(true, 5, 2024), latest);
    EXPECT_EQ(Descriptions(limited), (std::vector<std::string>{"2020K - May.", "2024H - Mar.", "2024Z - Dec."}));
    EXPECT_EQ(LegMonthFirstYear(false, 5, 2024), 0);
    auto none = LegMonthItems(contracts, 2030, latest);
    EXPECT_TRUE(none.empty());
    // The variable still held 2024 from the call before, so this shows that it is reset when
    // nothing is listed.
    EXPECT_EQ(latest, -1);
}

TEST(SpreadLegText, DefaultMonthsOnTenthOfMarch2024) {
    const std::vector<std::string> grain{"2023Z - Dec.", "2024H - Mar.", "2024K - May.",
                                         "2024N - Jul.", "2024U - Sep.", "2024Z - Dec."};
    std::vector<std::string> energy;
    const char* letters = "FGHJKMNQUVXZ";
    const char* abbrevs[] = {"Jan.", "Feb.", "Mar.", "Apr.", "May.", "Jun.",
                             "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
    // All twelve months are listed, so an item's index is its month number less one.
    for (int m = 0; m < 12; ++m) energy.push_back(std::string("2024") + letters[m] + " - " + abbrevs[m]);
    const std::vector<std::string> expired{"2023H - Mar.", "2023Z - Dec.", "2024H - Mar."};

    struct Case {
        const char* name;
        const std::vector<std::string>* list;
        LegDefaultInputs in;
        int expected;
    };
    // For grain in March 2024 the search starts at April, which is not listed, and finds May at
    // index 2; leg two of the same commodity steps on to 3. Energy leg one starts at May, index 4.
    // Energy leg two finds April at 3 and steps twice, to 5. With the expired list the search ends
    // at -1, and the shared commodity lifts leg two to 0. From December 2023 it starts at January
    // 2024 and finds March at index 1.
    const std::vector<Case> cases{
        {"grain leg one: May", &grain, {2024, 3, false, false, false, 2024}, 2},
        {"grain leg two: July", &grain, {2024, 3, true, false, true, 2024}, 3},
        {"grain leg two of another commodity: May", &grain, {2024, 3, true, false, false, 2024}, 2},
        {"energy leg one: May", &energy, {2024, 3, false, true, false, 2024}, 4},
        {"energy leg two: June", &energy, {2024, 3, true, true, true, 2024}, 5},
        {"all expired, leg one selects nothing", &expired, {2024, 3, false, false, false, 2024}, -1},
        {"all expired, leg two takes the first", &expired, {2024, 3, true, false, true, 2024}, 0},
        {"December rolls into next year", &grain, {2023, 12, false, false, false, 2024}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LegDefaultMonthIndex(*c.list, c.in), c.expected)
            << c.name << ": today " << c.in.year << "-" << c.in.month;
    EXPECT_EQ(LegDefaultMonthIndex({}, {2024, 3, true, false, true, 2024}), -1) << "empty list selects nothing";
}

}  // namespace
}  // namespace orva::panel
