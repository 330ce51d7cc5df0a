#include <gtest/gtest.h>

#include <functional>

#include "trading/Money.h"

namespace orva::trading {
namespace {

// Every money operation against its pinned cents: conversions and products
// cut toward zero, sums and differences of amounts are exact, and the two
// ways of adding dollars differ.
TEST(MoneyTest, OperationsGiveTheirPinnedCents) {
    struct Case {
        const char* name;
        std::function<Money()> op;
        double cents;
    };
    const Case cases[] = {
        {"0.29 dollars", [] { return Money::FromDollars(0.29); }, 28},
        {"-0.015 dollars", [] { return Money::FromDollars(-0.015); }, -1},
        {"0.019 dollars", [] { return Money::FromDollars(0.019); }, 1},
        {"0 dollars", [] { return Money::FromDollars(0.0); }, 0},
        {"12.345 dollars", [] { return Money::FromDollars(12.345); }, 1234},
        {"-0.255 dollars", [] { return Money::FromDollars(-0.255); }, -25},
        {"AddDollars adds, then cuts",
         [] {
             Money m = Money::FromCents(100);
             m.AddDollars(-0.015);
             return m;
         },
         98},
        {"dollars plus money cuts, then adds", [] { return -0.015 + Money::FromCents(100); }, 99},
        {"money minus dollars", [] { return Money::FromCents(100) - 0.015; }, 99},
        {"dollars minus money", [] { return 1.019 - Money::FromCents(2); }, 99},
        {"SubtractDollars", [] {
             Money m = Money::FromCents(100);
             m.SubtractDollars(0.015);
             return m;
         },
         98},
        {"product cut toward zero", [] { return Money::FromCents(127) * 0.1; }, 12},
        {"negative product cut toward zero", [] { return Money::FromCents(-127) * 0.1; }, -12},
        {"product in place",
         [] {
             Money m = Money::FromCents(1001);
             m *= 0.5;
             return m;
         },
         500},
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
    for (const Case& c : cases) EXPECT_EQ(c.op().Cents(), c.cents) << c.name;
}

TEST(MoneyTest, DollarsComparisonsAndRounding) {
    EXPECT_EQ(Money::CentsPerDollar, 100.0);
    EXPECT_DOUBLE_EQ(ToFraction(Money::FromCents(1234)), 12.34);
    EXPECT_TRUE(Money::FromCents(-1) < 0.0);
    EXPECT_FALSE(Money::FromCents(0) < 0.0);
    EXPECT_TRUE(Money::FromCents(3) < Money::FromCents(4));
    Money m = Money::FromCents(-12.7);
    m.RoundTowardZero();
    EXPECT_EQ(m.Cents(), -12);
    m = Money::FromCents(12.7);
    m.RoundTowardZero();
    EXPECT_EQ(m.Cents(), 12);
}

// Dollars booked into a total and its kind's, and into the current chart's
// two only when they are the chart's; taking dollars off cuts the same way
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
        {"the current chart's gain", 12.345, true, 100 + 1234, 100 + 1234},
        {"another contract's gain", 12.345, false, 100 + 1234, 100},
        {"the current chart's cost", -0.015, true, 98, 98},
        {"another contract's cost", -0.015, false, 98, 100},
    };
    for (const Case& c : cases) {
        Money total = Money::FromCents(100), kind = Money::FromCents(100);
        Money chart = Money::FromCents(100), chartKind = Money::FromCents(100);
        BookDollars(c.dollars, c.current, total, kind, chart, chartKind);
        EXPECT_EQ(total.Cents(), c.cents) << c.name;
        EXPECT_EQ(kind.Cents(), c.cents) << c.name;
        EXPECT_EQ(chart.Cents(), c.chartCents) << c.name;
        EXPECT_EQ(chartKind.Cents(), c.chartCents) << c.name;
        if (c.dollars < 0) {
            Money subtracted = Money::FromCents(100);
            subtracted.SubtractDollars(-c.dollars);
            EXPECT_EQ(total.Cents(), subtracted.Cents()) << c.name << ": as SubtractDollars";
        }
    }
}

}  // namespace
}  // namespace orva::trading
