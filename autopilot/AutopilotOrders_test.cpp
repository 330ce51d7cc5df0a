/*
 * Runs a back-test over a small flat chart and checks the entry, stop, limit and exit orders that
 * the engine hands to an order sink. The fixture joins chart, engine and a recording sink through
 * one run context; a test puts signals on the chart, sets the strategy, runs the engine and then
 * reads the recorded orders in the sequence they were placed. The handover depends on two engine
 * switches, ShowOrders and OrdersPlaced, and a run that finds OrdersPlaced already set places
 * nothing.
 */
#include "autopilot/AutopilotOrders.h"

#include <gtest/gtest.h>

#include "autopilot/AutopilotEngine.h"
#include "autopilot/AutopilotTesting.h"
#include "platform/Registry.h"

namespace orva::autopilot {
namespace {

class OrdersTestSink : public AutopilotOrderSink {
public:
    std::vector<AutopilotOrder> placed;
    int finished = 0;
    void Place(AutopilotOrder order) override { placed.push_back(std::move(order)); }
    void Finish() override { ++finished; }
};

class AutopilotOrdersTest : public ::testing::Test {
protected:
    AutopilotOrdersTest() {
        // A flat bar opens and closes at 100 with a high of 100.5 and a low of 99.5, on a tick of
        // 0.25; the expected prices below are worked from these.
        chart_.AddFlatBars(30, 100.0);
        engine_.strategy.System = test::kRsiSystem;
        engine_.ShowOrders = true;
        context_.chart = &chart_;
        context_.orders = &sink_;
    }
    void RunFull() {
        engine_.MarkDirty(true);
        engine_.OrdersPlaced = false;  // as the account's marker rebuild does
        engine_.Run(false, context_);
    }
    orva::marketdata::VDate Day(int bar) const { return chart_.bars[static_cast<std::size_t>(bar)].GetDate(); }

    orva::platform::ScopedMemoryRegistry registry_;
    test::TestChart chart_;
    AutopilotEngine engine_;
    AutopilotRunContext context_;
    OrdersTestSink sink_;
};

TEST_F(AutopilotOrdersTest, AMarketEntryOnTheCurrentBarWorksAtTheNextOpenWithItsStopAndLimit) {
    // Bar 21 exists but lies beyond the current bar, so the entry is still unfilled while its
    // price is already that bar's open, 100.5.
    chart_.current = 20;
    chart_.bars[21].SetOpen(100.5f);
    chart_.Buy(20);
    engine_.strategy.UseStop = true;
    engine_.strategy.UseLimit = true;
    // 8 tics of 0.25 are 2 points, so the limit stands at 100.5 + 2 = 102.5.
    engine_.strategy.LimitAmount = 8;
    RunFull();
    EXPECT_EQ(sink_.finished, 1);
    ASSERT_EQ(sink_.placed.size(), 3u);
    const AutopilotOrder& entry = sink_.placed[0];
    EXPECT_TRUE(entry.buy);
    EXPECT_EQ(entry.type, kOrderMarket);
    EXPECT_FALSE(entry.filled);
    EXPECT_EQ(entry.price, 100.5);
    EXPECT_EQ(entry.date, Day(20));
    const AutopilotOrder& stop = sink_.placed[1];
    EXPECT_FALSE(stop.buy);
    EXPECT_EQ(stop.type, kOrderStop);
    EXPECT_EQ(stop.price, 100.25);
    EXPECT_FALSE(stop.filled);
    const AutopilotOrder& limit = sink_.placed[2];
    EXPECT_EQ(limit.type, kOrderLimit);
    EXPECT_EQ(limit.price, 102.5);
    for (const AutopilotOrder& o : sink_.placed) EXPECT_EQ(o.quantity, 1);
}

TEST_F(AutopilotOrdersTest, ATrailingStopRecordsEachBarAndEndsAtItsFill) {
    chart_.Buy(5);
    for (int k = 6; k <= 9; ++k) {  // rising highs: the stop follows them
        // Bar 6 gets a high of 101.5 and bar 9 one of 104.5, so the stop climbs from 100 to 103
        // and stays half a point below the low of its bar.
        chart_.bars[static_cast<std::size_t>(k)].SetHigh(static_cast<float>(100.5 + (k - 5)));
        chart_.bars[static_cast<std::size_t>(k)].SetLow(static_cast<float>(99.5 + (k - 5)));
    }
    chart_.bars[10].SetLow(99.0f);  // falls through the stop
    engine_.strategy.UseStop = true;
    engine_.strategy.StopAmount = 6;  // 1.5 behind the high: below each rising bar's low
    engine_.strategy.TrailingStop = kTrailContinuous;
    RunFull();
    ASSERT_EQ(sink_.placed.size(), 2u);
    const AutopilotOrder& entry = sink_.placed[0];
    EXPECT_TRUE(entry.filled);
    EXPECT_EQ(entry.filledDate, Day(6));
    const AutopilotOrder& stop = sink_.placed[1];
    EXPECT_TRUE(stop.filled);
    EXPECT_EQ(stop.filledDate, Day(10));
    // The fill is at the last trailed price, 104.5 - 1.5, not at bar 10's low of 99.
    EXPECT_EQ(stop.filledPrice, 103.0);
    // Placed on the signal bar, then one entry a bar (6 to 9), then the fill on bar 10.
    ASSERT_EQ(stop.history.size(), 6u);
    EXPECT_EQ(stop.history[0].date, Day(5));
    EXPECT_EQ(stop.history[1].price, 100.0);
    EXPECT_EQ(stop.history[4].price, 103.0);
    EXPECT_TRUE(stop.history[5].filled);
}

TEST_F(AutopilotOrdersTest, ASignalExitHandsOverTheEntryAndAFilledExit) {
    chart_.Buy(5);
    chart_.Sell(10);
    chart_.bars[11].SetOpen(101.0f);
    // Long only, so the sell closes the position without opening a short whose entry would be a
    // third order.
    engine_.strategy.TakeSides = kSidesLong;
    engine_.strategy.UseStop = true;
    engine_.strategy.StopAmount = 4;  // below the bars' lows
    RunFull();
    ASSERT_EQ(sink_.placed.size(), 2u) << "the stop order is dropped";
    EXPECT_TRUE(sink_.placed[0].buy);
    const AutopilotOrder& exit = sink_.placed[1];
    EXPECT_FALSE(exit.buy);
    EXPECT_EQ(exit.type, kOrderMarket);
    EXPECT_TRUE(exit.filled);
    EXPECT_EQ(exit.filledPrice, 101.0);
    EXPECT_EQ(exit.filledDate, Day(11));
    EXPECT_EQ(exit.date, Day(10));
}

TEST_F(AutopilotOrdersTest, OrdersOncePerRefreshOnlyInFullRunsAndNotWithoutTheSwitch) {
    chart_.Buy(5);
    struct Case {
        const char* name;
        bool showOrders;
        bool ordersPlaced;
        bool quick;
        std::size_t placed;
    };
    // The flag ends up set in all four cases, so a quick run or a run with the switch off also
    // uses up the refresh.
    const Case cases[] = {{"full run after a refresh", true, false, false, 1},
                          {"already placed since the last refresh", true, true, false, 0},
                          {"a quick run makes none", true, false, true, 0},
                          {"show orders off", false, false, false, 0}};
    for (const Case& c : cases) {
        sink_.placed.clear();
        engine_.ShowOrders = c.showOrders;
        engine_.OrdersPlaced = c.ordersPlaced;
        engine_.Run(c.quick, context_);
        EXPECT_EQ(sink_.placed.size(), c.placed) << c.name;
        EXPECT_TRUE(engine_.OrdersPlaced) << c.name;
    }
}

TEST_F(AutopilotOrdersTest, AnEntryTheMoneyDoesNotCoverMakesNoOrders) {
    chart_.margin = 60000.0;
    chart_.Buy(5);
    RunFull();
    EXPECT_TRUE(sink_.placed.empty());
}

TEST_F(AutopilotOrdersTest, APendingEntryOrderStaysWorkingAfterTheRun) {
    // The entry is a buy stop one tick above bar 27's high, 100.5 + 0.25 = 100.75, which the flat
    // bars 28 and 29 do not reach. Without a fill there is no position to protect, so UseStop adds
    // no second order.
    chart_.Buy(27);
    engine_.strategy.UseMktSignal = false;
    engine_.strategy.UseStop = true;
    RunFull();
    ASSERT_EQ(sink_.placed.size(), 1u);
    EXPECT_EQ(sink_.placed[0].type, kOrderStop);
    EXPECT_TRUE(sink_.placed[0].buy);
    EXPECT_FALSE(sink_.placed[0].filled);
    EXPECT_EQ(sink_.placed[0].price, 100.75);
}

}  // namespace
}  // namespace orva::autopilot
