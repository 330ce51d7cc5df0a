/*
 * Checks the number formatters in three ways: against snprintf over a grid of values and decimals,
 * against texts written out by hand, and under a process locale that writes a decimal comma.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace orva::platform {
namespace {

TEST(NumberText, FixedMatchesTheCFormatterAcrossValuesAndDecimals) {
    // 0.5, 2.5 and 0.125 are exact in binary, so cutting them to 0 or 2 decimals meets a true tie;
    // -0.0 and -0.004 show whether the sign outlives rounding to zero.
    const double values[] = {0.0,     -0.0,     0.5,       1.5,       2.5,        -2.5,     0.125,   1234.5678,
                             -0.004,  0.0025,   1e-7,      99.995,    1e15 + 0.5, 3.4e38,   -7.25,   1.0 / 3.0,
                             110.0625, 350.75, 4294967295.0, 1e300, std::numeric_limits<double>::denorm_min()};
    for (double v : values) {
        for (int decimals : {0, 1, 2, 4, 6, 10}) {
            // 1e300 is the longest: 301 digits, the point and 10 decimals make 312 characters.
            char expected[512];
            std::snprintf(expected, sizeof expected, "%.*f", decimals, v);
            EXPECT_EQ(FixedText(v, decimals), expected) << v << " with " << decimals << " decimals";
        }
    }
}

TEST(NumberText, NamedCases) {
    struct Case {
        const char* name;
        std::string actual;
        std::string expected;
    };
    const Case cases[] = {
        {"negative decimals count as none", FixedText(2.75, -3), "3"},
        {"zero-filled to a width", FixedText(3, 0, 2, '0'), "03"},
        {"wider text is not cut", FixedText(123.25, 2, 3, '0'), "123.25"},
        {"fraction steps filled to five", FixedText(7.5, 2, 5, '0'), "07.50"},
        {"nan", FixedText(std::nan(""), 2), "nan"},
        {"negative infinity", FixedText(-HUGE_VAL, 2), "-inf"},
        {"general of a tick", GeneralText(0.0025), "0.0025"},
        {"general of a whole tick", GeneralText(5), "5"},
        {"general of a tiny tick", GeneralText(1e-7), "1e-07"},
        {"general with six digits", GeneralText(1.0 / 3.0), "0.333333"},
        {"general infinity", GeneralText(HUGE_VAL), "inf"},
        {"integer zero-filled", IntegerText(7, 2), "07"},
        {"integer year", IntegerText(2014, 4), "2014"},
        {"integer negative filled after the sign", IntegerText(-5, 3), "-005"},
        {"integer wider than the width", IntegerText(12345, 2), "12345"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(NumberText, IgnoresTheProcessLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, since a later setlocale call may overwrite the string it returned.
    const std::string saved = previous ? previous : "C";
    // A failed setlocale leaves the locale as it was, so the skip has nothing to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const std::string fixed = FixedText(1234.5, 2);
    const std::string general = GeneralText(0.25);
    // Restored before the checks, so that their reports and later tests run under the former
    // locale.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(fixed, "1234.50");
    EXPECT_EQ(general, "0.25");
}

}  // namespace
}  // namespace orva::platform
