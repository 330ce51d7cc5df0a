// The moving-average ribbon: periods, factors and the edge cases of the base length.
#include <gtest/gtest.h>

#include <string>

#include "indicators/IndicatorEngine.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

using test::Closes;

TEST(Ribbon, PeriodsOfTheEightLines) {
    // With closes 0 then 1, each line's value at bar 1 is its factor 2 / (p + 1).
    struct Case {
        std::string name;
        int base, step;
        bool additive;
        std::array<double, 8> periods;
    } cases[] = {
        {"factory additive", 5, 10, true, {5, 15, 25, 35, 45, 55, 65, 75}},
        {"multiplicative", 5, 2, false, {5, 10, 20, 40, 80, 160, 320, 640}},
        {"negative step held at 0", 5, -3, true, {5, 5, 5, 5, 5, 5, 5, 5}},
        {"negative base held at 0", -4, 1, true, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    IndicatorEngine e;
    for (const Case& c : cases) {
        GroupSeries<8> out;
        e.ComputeRibbon(Closes({0, 1}), out, c.base, c.step, c.additive);
        ASSERT_EQ(out.size(), 2u);
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_EQ(out[0][k], 0.0) << c.name << " line " << k;
            EXPECT_DOUBLE_EQ(out[1][k], 2.0 / (c.periods[k] + 1.0)) << c.name << " line " << k;
        }
    }
}

TEST(Ribbon, HandWorkedAveragesAndEdgeCases) {
    IndicatorEngine e;
    // Base 1, step 1: line 0 has factor 1 (the close), line 1 factor 2/3:
    // 10, 10 + 10 x 2/3 = 16.667, 16.667 + 13.333 x 2/3 = 25.556.
    GroupSeries<8> out;
    e.ComputeRibbon(Closes({10, 20, 30}), out, 1, 1, true);
    EXPECT_EQ(out[2][0], 30.0);
    EXPECT_NEAR(out[1][1], 50.0 / 3, 1e-12);
    EXPECT_NEAR(out[2][1], 230.0 / 9, 1e-12);

    // A single bar, and a constant close: every line is the close.
    GroupSeries<8> one, flat;
    e.ComputeRibbon(Closes({7.5}), one, 5, 10, true);
    e.ComputeRibbon(Closes({3, 3, 3, 3}), flat, 5, 10, true);
    for (double v : one[0]) EXPECT_EQ(v, 7.5);
    for (const auto& bar : flat)
        for (double v : bar) EXPECT_EQ(v, 3.0);

    // Base length 0: factor 2, so line 0 overshoots to twice the close minus
    // its previous value: 0, 2, 0.
    GroupSeries<8> zero;
    e.ComputeRibbon(Closes({0, 1, 1}), zero, 0, 10, true);
    EXPECT_EQ(zero[1][0], 2.0);
    EXPECT_EQ(zero[2][0], 0.0);

    GroupSeries<8> none;
    e.ComputeRibbon(Closes({}), none, 5, 10, true);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace orva::indicators
