/*
 * Checks the rules of one bar on hand-built charts, calling the simulation's public rules directly
 * so that expected prices can be worked out from a few bars. The tests after the first two start
 * from a flat chart and a near-default strategy, change bars and settings for the case, and only
 * then construct the simulation. It keeps references to both, so they are locals declared before
 * it. Rules that act on the newest record find it in `positions`, where the test pushes it before
 * the call; results are read from that record and the balance.
 */
#include "autopilot/AutopilotSimulation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "autopilot/AutopilotTesting.h"

namespace orva::autopilot {
namespace {

using test::TestChart;

/// Thirty bars at 100 (high 100.5, low 99.5), tick 0.25, $50 a point.
TestChart SimulationTestChart() {
    TestChart chart;
    chart.AddFlatBars(30, 100.0);
    return chart;
}

// All but the system stays at its default, and cases rely on that: quantity 1, market entry, entry
// orders one tick beyond the signal bar, a gap allowance of one tick.
AutopilotStrategy SimulationTestStrategy() {
    AutopilotStrategy s;
    s.System = test::kRsiSystem;
    return s;
}

TEST(AutopilotSimulationTest, TicksAndTheOneRoundingRule) {
    struct TickCase {
        double code;
        double tick;
    };
    // A negative code gives a fraction, so -32 is 1/32 and -8 is 0.125; 0 and NaN fall back to 1.
    // Exact comparison works because every expected tick is a power of two.
    const TickCase ticks[] = {{0.25, 0.25}, {-32, 1.0 / 32}, {-8, 0.125}, {0, 1.0}, {std::nan(""), 1.0}};
    for (const TickCase& c : ticks) EXPECT_EQ(TickFromCode(c.code), c.tick) << c.code;
    struct SnapCase {
        const char* name;
        double price;
        double tick;
        double snapped;
    };
    // 100.13 / 0.25 + 0.5 is 401.02, whose floor 401 gives 100.25. For -100.125 the sum is exactly
    // -400, so a negative half moves towards zero, not away from it. A tick of 0 must return the
    // price untouched instead of dividing by it.
    const SnapCase snaps[] = {{"up to the nearer tick", 100.13, 0.25, 100.25},
                              {"down to the nearer tick", 100.12, 0.25, 100.0},
                              {"a half goes up", 100.125, 0.25, 100.25},
                              {"negative (spread) prices: nearer tick", -100.13, 0.25, -100.25},
                              {"negative half goes up", -100.125, 0.25, -100.0},
                              {"thirty-seconds", 100.0156, 1.0 / 32, 100.0},
                              {"thirty-seconds up", 100.0157, 1.0 / 32, 100.03125},
                              {"no tick: unchanged", 5.123, 0.0, 5.123}};
    for (const SnapCase& c : snaps) EXPECT_DOUBLE_EQ(SnapToTick(c.price, c.tick), c.snapped) << c.name;
}

TEST(AutopilotSimulationTest, SignalSlotsOfTheSystems) {
    struct Case {
        const char* name;
        std::int32_t system;
        bool trend;
        SignalSlot slot;
    };
    const Case cases[] = {{"Crest Lines overlay", 0, false, {1u << 20, 10, 4}},
                          {"MACD indicator", 5, false, {1u << 4, 0, 0}},
                          {"AD indicator", 10, false, {1u, 0, 0}},
                          {"candlestick patterns", 26, false, {1u << 29, 10, 4}},
                          {"ATR: every bit of line 0", 25, false, {0xffffffffu, 0, 0}},
                          {"ATR as trend: the ATR stop overlay", 25, true, {1u << 25, 10, 4}},
                          {"no system", 27, false, {0xffffffffu, 0, 0}},
                          {"number 3", 3, true, {0xffffffffu, 0, 0}}};
    for (const Case& c : cases) {
        const SignalSlot slot = SystemSignalSlot(c.system, c.trend);
        EXPECT_EQ(slot.mask, c.slot.mask) << c.name;
        EXPECT_EQ(slot.line, c.slot.line) << c.name;
        EXPECT_EQ(slot.kind, c.slot.kind) << c.name;
    }
}

// A signal on bar 10 enters at the open of bar 11. With 2.3 bars back, the whole part searches two
// bars and the tenths add three ticks: the low 97.1 rounds to 97.0, less 0.75 is 96.25; for the
// short, 102.9 rounds to 103.0, plus 0.75 is 103.75. With 0.5 no bar is searched, so the base is
// the first bar's low, 99.5 - 1.25 = 98.25. Dollars divide by the point value: 100 / 50 is 2
// points.
TEST(AutopilotSimulationTest, MarketEntriesAndTheirStops) {
    struct Case {
        const char* name;
        double tickCode;
        std::int32_t stopStyle;
        double stopAmount;
        bool isLong;
        double stop;
        double limit;
    };
    // Bar 9's low is 97.1 and bar 10's 97.6 (highs 102.9 and 102.4); bar 11 opens at 100.
    const Case cases[] = {
        {"2.3 bars back: lowest low of bars 9 and 10, rounded, less 3 ticks", 0.25, kStopBarsBack, 2.3, true, 96.25,
         100.5},
        {"2.3 bars back short: highest high rounded, plus 3 ticks", 0.25, kStopBarsBack, 2.3, false, 103.75, 99.5},
        {"0.5 bars back: no bar searched, the first bar's low less 5 ticks", 0.25, kStopBarsBack, 0.5, true, 98.25,
         100.5},
        {"4 tics of a thirty-second", -32, kStopTics, 4, true, 99.875, 100.0625},
        {"$100 at $50 a point", 0.25, kStopDollars, 100, true, 98.0, 100.5},
    };
    for (const Case& c : cases) {
        TestChart chart = SimulationTestChart();
        chart.tickCode = c.tickCode;
        chart.bars[9].SetLow(97.1f);
        chart.bars[9].SetHigh(102.9f);
        chart.bars[10].SetLow(97.6f);
        chart.bars[10].SetHigh(102.4f);
        AutopilotStrategy s = SimulationTestStrategy();
        // `UseStop` and `UseLimit` stay false here, yet the entry still gets a stop and a limit
        // price. The switches don't decide whether these fields are filled.
        s.StopStyle = c.stopStyle;
        s.StopAmount = c.stopAmount;
        s.LimitAmount = 2;  // two ticks
        AutopilotSimulation sim(s, {}, chart);
        const AutopilotPosition p = c.isLong ? sim.BuyAtNextOpen(10) : sim.SellAtNextOpen(10);
        EXPECT_EQ(p.EntryBar, 11) << c.name;
        EXPECT_DOUBLE_EQ(p.StopPrice, c.stop) << c.name;
        EXPECT_DOUBLE_EQ(p.LimitPrice, c.limit) << c.name;
        // Risk is the distance from entry to stop in dollars: 100 - 96.25 = 3.75 points, or
        // $187.50. In the dollar case it comes back to the $100 the strategy asked for.
        EXPECT_DOUBLE_EQ(p.RiskPerContract, std::fabs(100.0 - c.stop) * 50.0) << c.name;
    }
}

// With the default allowance of one tick, an open at 101.25 lies two ticks above the stop order at
// 100.75 and cancels it on bar 11, while 101.0 lies one tick above and fills. Without the gap
// rule, an open exactly at the order price is already enough to cancel on that bar.
TEST(AutopilotSimulationTest, EntryOrdersFillOrCancelByTheGapRule) {
    struct Case {
        const char* name;
        std::int32_t entryType;
        bool useGap;
        int fillBar;
        double open, high, low;
        bool filled;
        bool stillPending;
        double fillPrice;
    };
    // The signal bar 10 spans 99.5 to 100.5: a buy stop stands at 100.75, a buy limit at 99.25.
    const Case cases[] = {
        {"buy stop reached inside the bar fills at its price", kEntryStop, true, 11, 100.5, 101.0, 100.25, true, false,
         100.75},
        {"buy stop opened 2 ticks above on the first bar: cancelled", kEntryStop, true, 11, 101.25, 101.5, 101.0,
         false, false, 0},
        {"the same open on a later bar fills at the open", kEntryStop, true, 12, 101.25, 101.5, 101.0, true, false,
         101.25},
        {"buy stop opened 1 tick above: within the gap allowance, fills at the open", kEntryStop, true, 11, 101.0,
         101.5, 100.75, true, false, 101.0},
        {"buy limit opened at its price without the gap rule: cancelled", kEntryLimit, false, 11, 99.25, 99.75, 99.0,
         false, false, 0},
        {"buy limit touched inside the bar fills at its price", kEntryLimit, true, 11, 99.75, 100.0, 99.25, true,
         false, 99.25},
        {"price not touched: pending", kEntryStop, true, 11, 100.0, 100.5, 99.75, false, true, 0},
    };
    for (const Case& c : cases) {
        TestChart chart = SimulationTestChart();
        // Both candidate bars get the same prices, so the two cases opening at 101.25 differ only
        // in the bar number passed to the fill rule.
        for (int k = 11; k <= 12; ++k) {
            chart.bars[k].SetOpen(static_cast<float>(c.open));
            chart.bars[k].SetHigh(static_cast<float>(c.high));
            chart.bars[k].SetLow(static_cast<float>(c.low));
        }
        AutopilotStrategy s = SimulationTestStrategy();
        s.UseMktSignal = false;
        s.EntryType = c.entryType;
        s.UseGap = c.useGap;
        AutopilotSimulation sim(s, {}, chart);
        sim.positions.push_back(sim.BuyEntryOrder(10));
        sim.firstBar = true;
        EXPECT_EQ(sim.FillEntryOrder(c.fillBar, c.low, c.high), c.filled) << c.name;
        // A cancelled order is removed from `positions`, while a filled or pending one keeps its
        // record.
        EXPECT_EQ(sim.positions.size(), c.filled || c.stillPending ? 1u : 0u) << c.name;
        if (c.filled) {
            EXPECT_EQ(sim.positions.back().EntryBar, c.fillBar) << c.name;
            // A fill at the open overwrites the order price, 101.25 instead of 100.75, because
            // later profit sums take an order's entry price from this field.
            EXPECT_DOUBLE_EQ(sim.positions.back().OrderPrice, c.fillPrice) << c.name;
        }
    }
}

// A bars-back stop can't be known while the order waits, so it is 0 until the fill. The two bars
// searched then end at the fill bar itself: highs 100.5 and 100.9 give 101.0, and a whole amount
// of 2 adds no extra ticks. The sell stop stands one tick under the signal bar's low, at 99.25.
TEST(AutopilotSimulationTest, AShortFilledWithABarsBackStopTakesTheComputedStop) {
    TestChart chart = SimulationTestChart();
    chart.bars[11].SetHigh(100.9f);
    chart.bars[11].SetLow(99.0f);
    AutopilotStrategy s = SimulationTestStrategy();
    s.UseMktSignal = false;
    s.UseStop = true;
    s.StopStyle = kStopBarsBack;
    s.StopAmount = 2;
    AutopilotSimulation sim(s, {}, chart);
    sim.positions.push_back(sim.SellEntryOrder(10));
    EXPECT_EQ(sim.positions.back().StopPrice, 0.0);
    // A cancelled order would leave `positions` empty and make `back()` undefined, so the test
    // must stop here if the fill fails.
    ASSERT_TRUE(sim.FillEntryOrder(11, 99.0, 101.0));
    const AutopilotPosition& p = sim.positions.back();
    EXPECT_DOUBLE_EQ(p.OrderPrice, 99.25);
    EXPECT_DOUBLE_EQ(p.StopPrice, 101.0);  // 100.9 rounded to the tick
    EXPECT_DOUBLE_EQ(p.RiskPerContract, (101.0 - 99.25) * 50.0);
}

// The bar is tested against the stop it started with, and only then may the stop move. In the
// second case the high 101.0 lifts the stop to 100.0 although the low is 99.5; tested after the
// move, the position would be closed by the bar that raised its stop. The last case shows the
// other side: the high reaches 101.0, so the short closes there and the stop no longer trails.
TEST(AutopilotSimulationTest, TheStopClosesOrTrails) {
    struct Case {
        const char* name;
        bool isLong;
        std::int32_t trailing;
        bool breakEven;
        double trailingValue;  // NaN for none
        double low, high;
        double stopBefore;
        double stopAfter;
        bool closed;
    };
    const double none = std::nan("");
    // Entered at the open of bar 11 (100); continuous trailing 4 tics (1.0) behind the high or low.
    const Case cases[] = {
        {"no trailing: the stop stays", true, kTrailNone, false, none, 99.5, 101.5, 99.0, 99.0, false},
        {"continuous: high less the distance", true, kTrailContinuous, false, none, 99.5, 101.0, 99.0, 100.0, false},
        {"trailing 2 trails like continuous", true, 2, false, none, 99.5, 101.0, 99.0, 100.0, false},
        {"continuous never loosens", true, kTrailContinuous, false, none, 99.5, 99.75, 99.25, 99.25, false},
        {"break even caps the candidate at the entry open", true, kTrailContinuous, true, none, 99.75, 101.5, 99.0,
         100.0, false},
        {"PSAR above the bar's low: the stop stays", true, kTrailPsar, false, 99.75, 99.5, 100.5, 99.0, 99.0, false},
        {"PSAR between the stop and the low: the stop follows", true, kTrailPsar, false, 99.25, 99.5, 100.5, 99.0,
         99.25, false},
        {"low touches the stop within 1e-7: closed at the stop", true, kTrailNone, false, none, 99.00000005, 100.5,
         99.0, 99.0, true},
        {"short: continuous, low plus the distance", false, kTrailContinuous, false, none, 99.0, 100.5, 101.0, 100.0,
         false},
        {"short: the high reaches the stop", false, kTrailContinuous, false, none, 99.0, 101.0, 101.0, 101.0, true},
    };
    for (const Case& c : cases) {
        TestChart chart = SimulationTestChart();
        if (!std::isnan(c.trailingValue)) chart.trailing[12] = c.trailingValue;
        AutopilotStrategy s = SimulationTestStrategy();
        s.UseStop = true;
        s.StopAmount = 4;
        s.TrailingStop = c.trailing;
        s.UseBreakEven = c.breakEven;
        AutopilotSimulation sim(s, {}, chart);
        sim.positions.push_back(c.isLong ? sim.BuyAtNextOpen(10) : sim.SellAtNextOpen(10));
        // Replaces the stop set at entry, so that each case starts from its own level.
        sim.positions.back().StopPrice = c.stopBefore;
        sim.UpdateStop(12, c.low, c.high);
        const AutopilotPosition& p = sim.positions.back();
        EXPECT_DOUBLE_EQ(p.StopPrice, c.stopAfter) << c.name;
        // `kExitSignal` is 0, the value an open position also carries, so only the exit bar on the
        // next line tells the two apart.
        EXPECT_EQ(p.ExitKind, c.closed ? kExitStop : kExitSignal) << c.name;
        EXPECT_EQ(p.ExitBar, c.closed ? 12 : -1) << c.name;
        if (c.closed) {
            // The close books its result at once: a long stopped at 99.0 loses one point, leaving
            // 49950. Fee and quantity are at their defaults of 0 and 1.
            const double points = c.isLong ? c.stopBefore - 100.0 : 100.0 - c.stopBefore;
            EXPECT_DOUBLE_EQ(sim.balance, 50000.0 + points * 50.0) << c.name;
        }
    }
}

TEST(AutopilotSimulationTest, BreakEvenHoldsWhileTheCandidatesRise) {
    TestChart chart = SimulationTestChart();
    AutopilotStrategy s = SimulationTestStrategy();
    s.UseStop = true;
    s.StopAmount = 2;  // 0.5 behind the high
    s.TrailingStop = kTrailContinuous;
    s.UseBreakEven = true;
    AutopilotSimulation sim(s, {}, chart);
    sim.positions.push_back(sim.BuyAtNextOpen(10));
    sim.positions.back().StopPrice = 99.0;
    // Less the distance of 0.5 the candidates are 100.5, 101.0 and 102.5, all above the entry at
    // 100. Each must be capped there, also when the stop already stands at 100. The low of 100.25
    // stays above the stop, so no bar closes the position.
    const double highs[] = {101.0, 101.5, 103.0};
    for (int k = 0; k < 3; ++k) {
        sim.UpdateStop(12 + k, 100.25, highs[k]);
        EXPECT_DOUBLE_EQ(sim.positions.back().StopPrice, 100.0) << "bar " << 12 + k;
    }
}

// On the entry bar of a limit order the high of 100.5 may have come before the fill, so it proves
// nothing; only the close counts. A market entry holds from the open, so the high alone is enough.
TEST(AutopilotSimulationTest, TheLimitClosesAndWaitsForTheCloseOnALimitEntryBar) {
    struct Case {
        const char* name;
        bool byLimitOrder;
        int bar;
        double close;
        bool closed;
    };
    const Case cases[] = {{"market entry: the high reaches the limit", false, 12, 100.0, true},
                          {"limit entry, entry bar, close short of the limit: nothing", true, 11, 100.0, false},
                          {"limit entry, entry bar, close at the limit: closed", true, 11, 100.25, true}};
    for (const Case& c : cases) {
        TestChart chart = SimulationTestChart();
        chart.bars[static_cast<std::size_t>(c.bar)].SetClose(static_cast<float>(c.close));
        AutopilotStrategy s = SimulationTestStrategy();
        s.UseLimit = true;
        s.LimitAmount = 1;
        s.UseMktSignal = !c.byLimitOrder;
        s.EntryType = kEntryLimit;
        AutopilotSimulation sim(s, {}, chart);
        AutopilotPosition p = c.byLimitOrder ? sim.BuyEntryOrder(10) : sim.BuyAtNextOpen(10);
        if (c.byLimitOrder) {
            // Stands in for the fill by hand. The limit is set to 100.25, the level the market
            // entry gets from 100 plus one tick, so all cases are measured against the same price.
            p.EntryBar = 11;
            p.LimitPrice = 100.25;
        }
        sim.positions.push_back(p);
        sim.CheckLimitExit(c.bar, 99.5, 100.5);
        EXPECT_EQ(sim.positions.back().ExitKind == kExitLimit, c.closed) << c.name;
    }
}

// An open position of two contracts gains 2 points, $200, less $20 for both sides, plus $10 for
// the side not yet traded: $190. A signal exit is priced at the open of its exit bar, 98, and a
// stop exit at the stop price, whatever the bar did.
TEST(AutopilotSimulationTest, TradeResultsAndTheirBooking) {
    TestChart chart = SimulationTestChart();
    chart.bars[29].SetClose(102.0f);
    chart.bars[15].SetOpen(98.0f);
    AutopilotStrategy s = SimulationTestStrategy();
    AutopilotRunInputs inputs;
    inputs.fee = 5.0;
    AutopilotSimulation sim(s, inputs, chart);
    AutopilotPosition open = sim.BuyAtNextOpen(10);
    double points = 0, entry = 0, exit = 0;
    // Still open: valued at the current close, one side's fee given back.
    EXPECT_DOUBLE_EQ(sim.TradeProfit(open, 2, &points, &entry, &exit), 2 * 50.0 * 2.0 - 2 * 5.0 * 2 + 2 * 5.0);
    EXPECT_DOUBLE_EQ(points, 2.0);
    EXPECT_DOUBLE_EQ(entry, 100.0);
    EXPECT_DOUBLE_EQ(exit, 102.0);
    AutopilotPosition bySignal = open;
    bySignal.ExitBar = 15;
    EXPECT_DOUBLE_EQ(sim.TradeProfit(bySignal, 1), -2.0 * 50.0 - 10.0);
    AutopilotPosition shortStopped = sim.SellAtNextOpen(10);
    shortStopped.ExitBar = 12;
    shortStopped.ExitKind = kExitStop;
    shortStopped.StopPrice = 100.75;
    EXPECT_DOUBLE_EQ(sim.TradeProfit(shortStopped, 1), -0.75 * 50.0 - 10.0);

    struct Booking {
        double result;
        double lossRun;
        bool lost;
    };
    // The bookings build on each other, so their order matters. The gain of 60 only shrinks the
    // run from -150 to -90, and the trade still counts as lost. The last one passes zero by
    // 0.00005; the run must then read 0, which the tolerance of 1e-9 can tell from the surplus.
    const Booking bookings[] = {{-100, -100, true}, {-50, -150, true}, {60, -90, true}, {90.00005, 0.0, true}};
    for (const Booking& b : bookings) {
        sim.BookTradeResult(b.result);
        EXPECT_NEAR(sim.lossRun, b.lossRun, 1e-9) << b.result;
        EXPECT_EQ(sim.lastTradeLost, b.lost) << b.result;
    }
    // The four bookings add up to 0.00005. The profits computed earlier are absent because
    // `TradeProfit` only reckons and never touches the balance.
    EXPECT_NEAR(sim.balance, 50000.0 + 0.00005, 1e-9);
}

}  // namespace
}  // namespace orva::autopilot
