/*
 * Checks the cent rounding against amounts whose decimal value is known, among them products that
 * land just under a whole or half cent in binary. Two tests run tables of named cases through the
 * dollar functions; the last calls NearestCent directly for whole cents, halves of both signs, NaN
 * and infinity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Cents.h"

namespace orva::platform {
namespace {

// Amounts of money as the account and its views compute them in doubles,
// and the whole cents they come to.
TEST(CentsTest, AmountsRoundOnceToTheNearestCent) {
    struct Case {
        const char* name;
        double dollars;
        double cents;
    };
    const Case cases[] = {
        {"a difference of prices times a quantity, less a commission", (383.25 - 400.33) * 150 - 37.50, -259950},
        {"2000 bushels at 0.2225", 2000 * 0.2225, 44500},
        {"a move of 2.79 in crude, 1000 dollars a point", 2.79 * 1000, 279000},
        {"0.29 dollars", 0.29, 29},
        {"a day's change of two whole-cent equities", 50043.75 - 50000.00, 4375},
        {"a third of a cent rounds down", 0.0033, 0},
        {"two thirds of a cent rounds up", 0.0067, 1},
        {"a half cent goes away from zero", 0.005, 1},
        {"a negative half cent goes away from zero", -0.015, -2},
        {"12.345 dollars", 12.345, 1235},
        {"-12.344 dollars", -12.344, -1234},
        {"zero", 0.0, 0},
        {"a trillion dollars and a cent", 1e12 + 0.01, 1e14 + 1},
    };
    for (const Case& c : cases) {
        // Whole cents compare exactly, since a double holds integers of this size; the
        // trillion-dollar row lies beyond the settling range and is only rounded.
        EXPECT_EQ(DollarsToCents(c.dollars), c.cents) << c.name << ": " << c.dollars << " dollars";
        // c.cents / 100 need not be exact in binary, so a few units in the last place are allowed.
        EXPECT_DOUBLE_EQ(CentRounded(c.dollars), c.cents / 100) << c.name;
    }
}

// The money of a price move: the exact product, rounded once; a point value
// kept in single precision counts as the decimal it stands for.
TEST(CentsTest, MoveDollarsRoundTheProductOnce) {
    struct Case {
        const char* name;
        double move, quantity;
        float pointValue;
        double dollars;
    };
    // The 901 row fails unless the point value is settled first: 0.5 x 901 x 0.0099999998 is about
    // 450.49999 cents and rounds to 450, while 0.01 gives 450.5 and so 451.
    const Case cases[] = {
        {"a sixteenth of a cent on 4 lots of corn", -0.3125, 4, 50.0f, -62.50},
        {"a half cent away from zero", 0.4375, 1, 50.0f, 21.88},
        {"short: the loss of a rise", 0.4375, -1, 50.0f, -21.88},
        {"a half cent of a single-precision point value", 0.5, 901, 0.01f, 4.51},  // 0.01f is 0.0099999998
        {"a move of 2.79 in crude", 2.79, 1, 1000.0f, 2790.00},
        {"no lots", 1.25, 0, 50.0f, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(MoveDollars(c.move, c.quantity, c.pointValue), c.dollars)
            << c.name << ": " << c.move << " x " << c.quantity << " x " << c.pointValue;
}

TEST(CentsTest, WholeCentsStayAndNonFiniteAmountsPass) {
    EXPECT_EQ(NearestCent(-259950), -259950);
    EXPECT_EQ(NearestCent(12.5), 13);
    EXPECT_EQ(NearestCent(-12.5), -13);
    EXPECT_EQ(NearestCent(-12.7), -13);
    // NaN equals nothing, itself included, so isnan has to make the check.
    EXPECT_TRUE(std::isnan(NearestCent(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(NearestCent(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace orva::platform
