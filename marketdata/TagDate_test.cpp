/*
 * Checks the tagged date form in both directions, then the texts that give day 0 or the unset
 * date.
 */
#include "marketdata/TagDate.h"

#include <gtest/gtest.h>

namespace orva::settings {
namespace {

using orva::marketdata::VDate;

TEST(TagDate, WritesMonthDayYearAndReadsThemBack) {
    struct Case {
        int year, month, day;
        const char* text;
    } cases[] = {
        {1999, 12, 31, "12/31/1999"},
        {1901, 1, 1, "1/1/1901"},
        {2012, 3, 7, "3/7/2012"},
        {2024, 2, 29, "2/29/2024"},
    };
    for (const Case& c : cases) {
        const VDate date = VDate::FromYmd(c.year, c.month, c.day);
        EXPECT_EQ(FormatTagDate(date), c.text);
        EXPECT_EQ(ParseTagDate(c.text).GetDayNumber(), date.GetDayNumber()) << c.text;
    }
    // Day number 0 is a real date, not the unset one.
    EXPECT_EQ(FormatTagDate(VDate(0)), "1/1/1901");
}

TEST(TagDate, EmptyAndBadTexts) {
    EXPECT_EQ(ParseTagDate("").GetDayNumber(), 0);
    // Blanks in front of a number are skipped, as with "%d".
    EXPECT_EQ(ParseTagDate(" 3/ 7/2012").GetDayNumber(), VDate::FromYmd(2012, 3, 7).GetDayNumber());
    // The list covers missing parts, text without numbers, and month, day and year out of range.
    for (const char* bad : {"3/7", "x", "13/1/2000", "1/0/2000", "1/1/99999999", "-1/1/2000", "99999999999/1/1"})
        EXPECT_TRUE(ParseTagDate(bad).IsUnset()) << bad;
}

}  // namespace
}  // namespace orva::settings
