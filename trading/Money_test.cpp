/*
 * Checks the cents that money operations produce, the comparisons and the booking of dollars into
 * account and chart totals. Tables of cases feed one loop each, and the case name is printed on
 * failure, so a new rule is added as a row. The amounts are built in place and no state passes
 * from one case to the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "trading/Money.h"

namespace orva::trading {
namespace {

// Every money operation against its cents: conversions and products round
// once to the nearest cent (a half away from zero), sums and differences of
// amounts are exact, and dollars added are rounded before they are added,
// by the operators and by AddDollars alike.
TEST(MoneyTest, OperationsGiveTheirPinnedCents) {
    struct Case {
        const char* name;
        // Held as a function so that the operation runs inside the loop, next to the check that
        // names its case.
        std::function<Money()> op;
        double cents;
    };
    // Many inputs sit on a half cent, where the direction of rounding shows: -0.015 dollars is
    // -1.5 cents and becomes -2, and -0.255 is -25.5 and becomes -26. The loss is -17.08 x 150 -
    // 37.50 = -2599.50 dollars, thus -259950 cents, although the binary product may be slightly
    // off.
    const Case cases[] = {
        {"0.29 dollars", [] { return Money::FromDollars(0.29); }, 29},
        {"-0.015 dollars", [] { return Money::FromDollars(-0.015); }, -2},
        {"0.019 dollars", [] { return Money::FromDollars(0.019); }, 2},
        {"0 dollars", [] { return Money::FromDollars(0.0); }, 0},
        {"12.345 dollars", [] { return Money::FromDollars(12.345); }, 1235},
        {"-0.255 dollars", [] { return Money::FromDollars(-0.255); }, -26},
        {"a loss of (383.25 - 400.33) x 150 less 37.50",
         [] { return Money::FromDollars((383.25 - 400.33) * 150 - 37.50); }, -259950},
        {"2000 x 0.2225 dollars", [] { return Money::FromDollars(2000 * 0.2225); }, 44500},
        {"AddDollars rounds the dollars, then adds",
         [] {
             Money m = Money::FromCents(100);
             m.AddDollars(-0.015);
             return m;
         },
         98},
        {"AddDollars of a product that falls short in binary",
         [] {
             Money m = Money::FromCents(100);
             m.AddDollars(2.79 * 1000);
             return m;
         },
         279100},
        {"dollars plus money rounds, then adds", [] { return -0.015 + Money::FromCents(100); }, 98},
        {"money minus dollars", [] { return Money::FromCents(100) - 0.015; }, 98},
        {"dollars minus money", [] { return 1.019 - Money::FromCents(2); }, 100},
        {"SubtractDollars", [] {
             Money m = Money::FromCents(100);
             m.SubtractDollars(0.015);
             return m;
         },
         98},
        {"product rounded to the nearest cent", [] { return Money::FromCents(127) * 0.1; }, 13},
        {"negative product rounded to the nearest cent", [] { return Money::FromCents(-127) * 0.1; }, -13},
        {"product of a third", [] { return Money::FromCents(100) * (1.0 / 3.0); }, 33},
        {"product in place",
         [] {
             // 1001 x 0.5 = 500.5 cents, a half, which goes up to 501.
             Money m = Money::FromCents(1001);
             m *= 0.5;
             return m;
         },
         501},
        {"sum exact", [] { return Money::FromCents(12) + Money::FromCents(-30); }, -18},
        {"difference exact", [] { return Money::FromCents(12) - Money::FromCents(30); }, -18},
        {"in-place sum and difference",
         [] {
             Money m = Money::FromCents(5);
             m += Money::FromCents(10);
             m -= Money::FromCents(3);
             return m;
         },
         12},
        {"default", [] { return Money(); }, 0},
    };
    // The comparison is exact, with no tolerance, because whole cents of this size are represented
    // exactly in a double.
    for (const Case& c : cases) EXPECT_EQ(c.op().Cents(), c.cents) << c.name;
}

TEST(MoneyTest, DollarsComparisonsAndRounding) {
    EXPECT_EQ(Money::CentsPerDollar, 100.0);
    EXPECT_DOUBLE_EQ(ToFraction(Money::FromCents(1234)), 12.34);
    EXPECT_TRUE(Money::FromCents(-1) < 0.0);
    EXPECT_FALSE(Money::FromCents(0) < 0.0);
    EXPECT_TRUE(Money::FromCents(3) < Money::FromCents(4));
    // FromCents keeps the fraction as given, so -12.7 stays in the amount until RoundToCent makes
    // it -13; FromDollars would have rounded at once.
    Money m = Money::FromCents(-12.7);
    m.RoundToCent();
    EXPECT_EQ(m.Cents(), -13);
    m = Money::FromCents(12.2);
    m.RoundToCent();
    EXPECT_EQ(m.Cents(), 12);
}

// Dollars booked into a total and its kind's, and into the current chart's
// two only when they are the chart's; taking dollars off rounds the same way
// as SubtractDollars.
TEST(MoneyTest, BookingReachesTheChartTotalsOnlyForTheCurrentChart) {
    struct Case {
        const char* name;
        double dollars;
        bool current;
        double cents;       ///< of the account's total and its kind's
        double chartCents;  ///< of the chart's two
    };
    const Case cases[] = {
        {"the current chart's gain", 12.345, true, 100 + 1235, 100 + 1235},
        {"another contract's gain", 12.345, false, 100 + 1235, 100},
        {"the current chart's cost", -0.015, true, 98, 98},
        {"another contract's cost", -0.015, false, 98, 100},
    };
    for (const Case& c : cases) {
        // All four amounts start at 100 cents for each case, so a chart total that must not move
        // can be told from one that was booked: 12.345 dollars take a booked one to 1335 and leave
        // the other at 100.
        Money total = Money::FromCents(100), kind = Money::FromCents(100);
        Money chart = Money::FromCents(100), chartKind = Money::FromCents(100);
        BookDollars(c.dollars, c.current, total, kind, chart, chartKind);
        EXPECT_EQ(total.Cents(), c.cents) << c.name;
        EXPECT_EQ(kind.Cents(), c.cents) << c.name;
        EXPECT_EQ(chart.Cents(), c.chartCents) << c.name;
        EXPECT_EQ(chartKind.Cents(), c.chartCents) << c.name;
        // SubtractDollars takes the cost as a positive number, so the sign is turned: -0.015 added
        // and 0.015 subtracted both take 2 cents off and leave 98. Gains are left out, since they
        // are not subtracted.
        if (c.dollars < 0) {
            Money subtracted = Money::FromCents(100);
            subtracted.SubtractDollars(-c.dollars);
            EXPECT_EQ(total.Cents(), subtracted.Cents()) << c.name << ": as SubtractDollars";
        }
    }
}

}  // namespace
}  // namespace orva::trading
