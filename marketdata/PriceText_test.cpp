/*
 * Pins the exact texts and numbers of the price conversions with tables of cases: formatting in
 * the three styles, parsing with each separator, and tick rounding close to its threshold.
 */
#include "marketdata/PriceText.h"

#include <gtest/gtest.h>

#include "testsupport/TestData.h"

namespace orva::marketdata {
namespace {

TEST(PriceText, FormatsEachStyle) {
    struct Case {
        double value;
        PriceFormat format;
        const char* expected;
    };
    // The braces hold style, tick size, fraction unit and decimals. The unit gives the denominator
    // and the tick the digits: 0.0703125 is 2.25 steps of 1/32, and a tick of 1/128 shows them as
    // "02.25".
    const Case cases[] = {
        {1234.5, {0, 0.01, 1.0, 2}, "1234.50"},
        {350.75, {1, 0.25, 0.25, 2}, "350-3/4"},
        {110.0625, {1, 1.0 / 32, 1.0 / 32, 5}, "110-02/32"},
        {110.0703125, {1, 1.0 / 128, 1.0 / 32, 5}, "110-02.25/32"},
        {350.75, {2, 0.25, 0.25, 2}, "350-3"},
        {110.515625, {2, 1.0 / 64, 1.0 / 32, 5}, "110-16.50"},
        {-0.5, {1, 1.0 / 32, 1.0 / 32, 5}, "-0-16/32"},
        {-3.25, {2, 0.25, 0.25, 2}, "-3-1"},
        {100.0 + 0.65 / 32, {2, 1.0 / 64, 1.0 / 32, 5}, "100-00.50"},
        {100.0 + 0.68 / 32, {2, 1.0 / 64, 1.0 / 32, 5}, "100-00.75"},
        // Just below the next whole: the steps round up to a whole unit, which carries.
        {379.99, {1, 0.25, 0.25, 2}, "380-0/4"},
        {-379.99, {1, 0.25, 0.25, 2}, "-380-0/4"},
        {110.999, {1, 1.0 / 32, 1.0 / 32, 5}, "111-00/32"},
        {110.9999, {1, 1.0 / 128, 1.0 / 32, 5}, "111-00.00/32"},
        {350.97, {2, 0.25, 0.25, 2}, "351-0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatPriceText(c.value, c.format), c.expected) << c.value;
}

TEST(PriceText, ParsesFractionsAndDecimalsInTheCLocale) {
    // Stays in force for the whole test, so the reading of "5.25" and the writing of "2.50" at the
    // end both run under the changed locale.
    orva::test::CommaLocaleGuard comma;
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {{"110-16", 110.5}, {"110'16", 110.5}, {"110~16", 110.5}, {"-110-16", -110.5},
                          {"", 0.0},        {"abc", 0.0},      {"5.25", 5.25},    {"  7.5", 7.5}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParsePriceText(c.text, 1.0 / 32), c.expected) << c.text;
    EXPECT_EQ(FormatPriceText(2.5, {0, 0.01, 1.0, 2}), "2.50");
}

TEST(PriceText, RoundsToTheTick) {
    // A tick above 0.124 returns the value untouched.
    EXPECT_DOUBLE_EQ(RoundPriceToTick(100.13, 0.25), 100.13);
    EXPECT_DOUBLE_EQ(RoundPriceToTick(100.0153, 1.0 / 32), 100.0);
    EXPECT_DOUBLE_EQ(RoundPriceToTick(100.0156, 1.0 / 32), 100.03125);
    // Steps of a negative value are negative and cannot exceed 0.49, so the fraction is cut toward
    // zero.
    EXPECT_DOUBLE_EQ(RoundPriceToTick(-100.0156, 1.0 / 32), -100.0);
    EXPECT_DOUBLE_EQ(RoundPriceToTick(5.123, 0.0), 5.123);  // no tick: no division
}

}  // namespace
}  // namespace orva::marketdata
