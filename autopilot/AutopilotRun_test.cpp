// The engine's back-test over a test chart: the run's signal handling, the
// trade list, the balance curve and the statistics, and that a quick run's
// score is the full run's final balance.
#include <gtest/gtest.h>

#include <random>

#include "autopilot/AutopilotEngine.h"
#include "autopilot/AutopilotSimulation.h"
#include "autopilot/AutopilotTesting.h"
#include "platform/Registry.h"
#include "testsupport/ScopedGlobal.h"

namespace orva::autopilot {
namespace {

using test::TestChart;

// A fixed day for the engine's date source, later than the last bar of the flat charts, so that
// results do not move with the clock.
orva::marketdata::VDate RunTestToday() { return orva::marketdata::VDate::FromYmd(2015, 6, 1); }

// Two ways into the back-test share one chart and one strategy. Stat goes through the engine,
// which keeps its results until they are marked stale; Positions builds a simulation of its own,
// so it sees a change to the chart or strategy at once.
class AutopilotRunTest : public ::testing::Test {
protected:
    AutopilotRunTest() {
        chart_.AddFlatBars(40, 100.0);
        // Made in the body, after the members are constructed, so the memory registry and the
        // fixed date are in place before the engine exists. Being the last member, it is also
        // destroyed first.
        engine_ = std::make_unique<AutopilotEngine>();
        engine_->strategy.System = test::kRsiSystem;
    }
    // Points at the fixture's own members, so a test may assign a new TestChart to chart_ and the
    // pointer stays good. No order sink is set.
    AutopilotRunContext Context() {
        AutopilotRunContext context;
        context.chart = &chart_;
        context.book = &book_;
        context.notifier = &notifier_;
        return context;
    }
    /// The first pass of the engine's strategy over the test chart.
    std::vector<AutopilotPosition> Positions() {
        AutopilotRunInputs inputs;
        inputs.initialBalance = engine_->InitialBalance;
        inputs.fee = engine_->Fee;
        // Starting at the first bar puts the whole chart into the test.
        inputs.startDate = chart_.bars.front().GetDate();
        AutopilotSimulation sim(engine_->strategy, inputs, chart_);
        sim.Run();
        return sim.positions;
    }
    // The first call after a change runs the back-test and later calls read the kept numbers, so a
    // test that alters the chart, strategy or fee after a call must use MarkDirty before the next
    // one.
    double Stat(int index) { return engine_->GetStatistic(index, Context()); }

    orva::platform::ScopedMemoryRegistry registry_;
    orva::test::ScopedGlobal today_{&AutopilotEngine::SetDateSource, &RunTestToday};
    TestChart chart_;
    test::TestBook book_;
    test::TestNotifier notifier_;
    std::unique_ptr<AutopilotEngine> engine_;
};

// A signal on bar n acts at the open of bar n + 1, so a buy on bar 5 enters on bar 6. An expected
// exit bar of -1 means that the position is still open at the end of the chart.
TEST_F(AutopilotRunTest, SignalsOpenCloseAndReversePositions) {
    struct Entry {
        bool isLong;
        int entryBar;
        int exitBar;
    };
    struct Case {
        const char* name;
        std::function<void(TestChart&, AutopilotStrategy&)> setup;
        std::vector<Entry> positions;
    };
    const Case cases[] = {
        {"a sell while long closes it at the next open and reverses there",
         [](TestChart& c, AutopilotStrategy&) {
             c.Buy(5);
             // Both steps happen at bar 11's open: the long ends there and the short begins there,
             // so the two records share the bar.
             c.Sell(10);
         },
         {{true, 6, 11}, {false, 11, -1}}},
        {"a sell while short does nothing",
         [](TestChart& c, AutopilotStrategy&) {
             c.Sell(5);
             c.Sell(8);
         },
         {{false, 6, -1}}},
        {"'Remain' keeps the long through the sell",
         [](TestChart& c, AutopilotStrategy& s) {
             c.Buy(5);
             c.Sell(10);
             s.Remain = true;
         },
         {{true, 6, -1}}},
        {"long only: the sell closes and opens nothing",
         [](TestChart& c, AutopilotStrategy& s) {
             c.Buy(5);
             c.Sell(10);
             s.TakeSides = kSidesLong;
         },
         {{true, 6, 11}}},
        {"a signal on the last bar neither exits nor enters",
         [](TestChart& c, AutopilotStrategy&) {
             c.Buy(5);
             // Bar 39 is the last of 40, so there is no next open to act on and the long stays
             // open.
             c.Sell(39);
         },
         {{true, 6, -1}}},
        {"system 27 acts on any bit of line 0, kind 0",
         [](TestChart& c, AutopilotStrategy& s) {
             s.System = kNoSystem;
             // Without a system no particular bit is asked for, so bit 3 counts as a buy.
             c.Buy(5, 1u << 3);
             c.Sell(7, 1u << 3, 10, 4);  // overlays' slot: not read
         },
         {{true, 6, -1}}},
        {"a system whose study the chart does not show trades nothing",
         [](TestChart& c, AutopilotStrategy& s) {
             s.System = 5;
             c.hiddenSystems.insert(5);
             c.Buy(5, 1u << 4);
         },
         {}},
        {"conditional on the next bar: the entry comes there",
         [](TestChart& c, AutopilotStrategy& s) {
             s.UseCond = true;
             s.System2 = 8;  // CCI
             // WithinBars2 is the number of bars looked back over and WithinBars the number waited
             // for. The CCI buy on bar 6 comes one bar after the signal, so the entry moves from
             // bar 6 to bar 7.
             s.WithinBars2 = 0;
             s.WithinBars = 1;
             c.Buy(5);
             c.Buy(6, 1u << 1);
         },
         {{true, 7, -1}}},
        {"conditional two bars late: no entry",
         [](TestChart& c, AutopilotStrategy& s) {
             s.UseCond = true;
             s.System2 = 8;
             s.WithinBars2 = 0;
             // The confirmation on bar 7 is two bars after the signal while one is allowed, so the
             // signal lapses.
             s.WithinBars = 1;
             c.Buy(5);
             c.Buy(7, 1u << 1);
         },
         {}},
        {"conditional one bar before the signal, looked back over",
         [](TestChart& c, AutopilotStrategy& s) {
             s.UseCond = true;
             s.System2 = 8;
             // Looking back one bar from the sell on bar 5 finds the CCI sell on bar 4, so the
             // entry is not delayed and comes on bar 6.
             s.WithinBars2 = 1;
             c.Sell(4, 1u << 1);
             c.Sell(5);
         },
         {{false, 6, -1}}},
        {"thrust over one bar: the signal bar's range of 4 ticks exceeds 3",
         [](TestChart& c, AutopilotStrategy& s) {
             s.UseThrust = true;
             s.ThrustBars = 1;
             // The flat bar runs from 99.5 to 100.5, which is four tics of 0.25, and a signal
             // whose move exceeds the limit is dropped.
             s.ThrustPts = 3;
             c.Buy(5);
         },
         {}},
        {"inactive market: a range of 4 ticks is not below 4",
         [](TestChart& c, AutopilotStrategy& s) {
             s.UseNonActive = true;
             s.NonActiveBars = 3;
             // The comparison is strict: a range equal to the limit still counts as active, so the
             // buy goes through.
             s.NonActivePts = 4;
             c.Buy(5);
         },
         {{true, 6, -1}}},
    };
    for (const Case& c : cases) {
        // Chart and strategy are rebuilt for each case; signals, hidden studies and filters of one
        // case would otherwise carry into the next.
        chart_ = TestChart();
        chart_.AddFlatBars(40, 100.0);
        engine_->strategy = AutopilotStrategy{};
        engine_->strategy.System = test::kRsiSystem;
        c.setup(chart_, engine_->strategy);
        const std::vector<AutopilotPosition> positions = Positions();
        // Stops here on a wrong count, because the loop below indexes the expected list by the
        // actual positions.
        ASSERT_EQ(positions.size(), c.positions.size()) << c.name;
        for (std::size_t k = 0; k < positions.size(); ++k) {
            EXPECT_EQ(positions[k].IsLong, c.positions[k].isLong) << c.name << " #" << k;
            EXPECT_EQ(positions[k].EntryBar, c.positions[k].entryBar) << c.name << " #" << k;
            EXPECT_EQ(positions[k].ExitBar, c.positions[k].exitBar) << c.name << " #" << k;
        }
    }
}

TEST_F(AutopilotRunTest, APendingOrderIsReplacedOnlyWhileItIsStillPending) {
    struct Case {
        const char* name;
        float barSevenHigh;  // 101: the first order fills on bar 7
        int entryBar;
        int orderBar;
    };
    const Case cases[] = {{"still pending: the confirmed signal's order replaces it", 100.5f, 9, 8},
                          {"filled before the confirmation: the position stays", 101.0f, 7, 5}};
    for (const Case& c : cases) {
        chart_ = TestChart();
        chart_.AddFlatBars(40, 100.0);
        chart_.Buy(5);
        chart_.Buy(5, 1u << 1);  // confirmed at once
        chart_.Buy(6);           // the same side while the order of bar 5 is pending: marked for replacement
        chart_.Buy(8, 1u << 1);  // the confirmation of bar 6's signal
        // At 100.5 the first order stays pending, gives way to bar 8's order and that one fills on
        // bar 9; at 101 the first order fills here, so the position keeps order bar 5.
        chart_.bars[7].SetHigh(c.barSevenHigh);
        chart_.bars[9].SetHigh(101.0f);  // reaches an order of bar 8 (100.75)
        engine_->strategy = AutopilotStrategy{};
        engine_->strategy.System = test::kRsiSystem;
        engine_->strategy.UseMktSignal = false;
        engine_->strategy.UseCond = true;
        engine_->strategy.System2 = 8;
        engine_->strategy.WithinBars2 = 0;
        // Three bars of waiting keep bar 6's signal alive until its confirmation two bars later.
        engine_->strategy.WithinBars = 3;
        AutopilotRunInputs inputs;
        inputs.startDate = chart_.bars.front().GetDate();
        AutopilotSimulation sim(engine_->strategy, inputs, chart_);
        sim.Run();
        // One position in both cases: the second order either replaces the first or comes to
        // nothing, and does not add to it.
        ASSERT_EQ(sim.positions.size(), 1u) << c.name;
        EXPECT_EQ(sim.positions[0].EntryBar, c.entryBar) << c.name;
        EXPECT_EQ(sim.positions[0].OrderBar, c.orderBar) << c.name;
        EXPECT_TRUE(sim.positions[0].IsOpen()) << c.name;
    }
}

// The position is closed at the first test whose profit is below ProfitPts. At bar 7's open the
// profit is 0 tics, which is below 1 but not below -10.
TEST_F(AutopilotRunTest, ProfitWindowTestsRunFromTheFirstToOneBarPastTheLast) {
    // Long at the open of bar 6 on flat bars; the window of 1 to 5 bars tests
    // bars 7 (at its open) to 12 (at the close of bar 11).
    struct Case {
        const char* name;
        std::int32_t profitPts;
        int exitBar;
    };
    const Case cases[] = {{"exits on the first test (open of bar 7 is no profit)", 1, 7},
                          {"never below -10 tics: no exit", -10, -1}};
    for (const Case& c : cases) {
        chart_ = TestChart();
        chart_.AddFlatBars(40, 100.0);
        chart_.Buy(5);
        engine_->strategy.UseProfit = true;
        engine_->strategy.ProfitPts = c.profitPts;
        const std::vector<AutopilotPosition> positions = Positions();
        ASSERT_EQ(positions.size(), 1u) << c.name;
        EXPECT_EQ(positions[0].ExitBar, c.exitBar) << c.name;
        if (c.exitBar >= 0) EXPECT_EQ(positions[0].ExitKind, kExitTime) << c.name;
    }
    // A window of bars 1 to 5 whose price falls one tick below the entry only on bar 12's test (close of 11).
    chart_ = TestChart();
    chart_.AddFlatBars(40, 100.0);
    chart_.Buy(5);
    chart_.bars[11].SetClose(99.75f);
    // UseProfit is still on from the loop. At a limit of 0 the flat bars pass, since 0 is not
    // below 0, while a close of 99.75 is one tic under the entry and fails.
    engine_->strategy.ProfitPts = 0;
    EXPECT_EQ(Positions()[0].ExitBar, 12) << "the last test is on bar e + 6";
    // Bar 11 goes back to 100 so that the lower close of bar 12, which would first count on bar
    // 13, is tried alone.
    chart_.bars[11].SetClose(100.0f);
    chart_.bars[12].SetClose(99.75f);
    EXPECT_EQ(Positions()[0].ExitBar, -1) << "no test after bar e + 6";
}

TEST_F(AutopilotRunTest, PercentSizingAndTheMoneyCheck) {
    struct Case {
        const char* name;
        std::int32_t qty;
        double margin;
        double balance;
        std::int32_t trades;
        bool outOfMoney;
    };
    // The size is the given percentage of the balance divided by the margin, rounded down: 5000 /
    // 3000 gives 1, while 1% of 50000 is 500, which over 40000 gives 0 and is raised to 1. With a
    // margin of 0 there is nothing to divide by, and Qty is taken as a plain count of 10
    // contracts.
    const Case cases[] = {{"10% of 50000 at a margin of 3000 is one contract", 10, 3000, 50000, 1, false},
                          {"a quantity of 0 is raised to 1 while the balance covers the margin", 1, 40000, 50000, 1,
                           false},
                          {"a margin above the balance stops the run", 10, 60000, 50000, 0, true},
                          {"a margin of 0 trades the fixed quantity", 10, 0, 50000, 1, false}};
    for (const Case& c : cases) {
        chart_ = TestChart();
        chart_.AddFlatBars(40, 100.0);
        chart_.margin = c.margin;
        chart_.Buy(5);
        engine_->strategy.UsePercentQty = true;
        engine_->strategy.Qty = c.qty;
        engine_->InitialBalance = c.balance;
        engine_->MarkDirty(true);
        EXPECT_EQ(Stat(kTradeCount), c.trades) << c.name;
        // Holds for the stopped run too: its trade count is 0, yet the list carries a closing
        // record flagged as out of money.
        ASSERT_FALSE(engine_->Trades().empty()) << c.name;
        EXPECT_EQ(engine_->Trades().back().OutOfMoney, c.outOfMoney) << c.name;
        if (!c.outOfMoney) EXPECT_EQ(engine_->Trades().back().Quantity, c.margin > 0 ? 1 : 10) << c.name;
    }
}

// A run that cannot use its trend source changes the strategy itself: TakeSides goes back to both
// sides, and a study that is not shown also resets TrendSystem, while a missing chart leaves it at
// 8. The run returns 0 and still counts as calculated.
TEST_F(AutopilotRunTest, AMissingTrendChartOrStudyTurnsTheTrendOff) {
    TestChart trend;
    trend.AddFlatBars(40, 50.0);
    trend.id = 7;
    trend.hiddenSystems.insert(8);
    book_.charts = {&trend};
    struct Case {
        const char* name;
        std::int32_t chartId;
        bool quick;
        std::size_t reports;
        std::int32_t trendSystem;
        const wchar_t* caption;
    };
    const Case cases[] = {{"deleted chart, full run", 9, false, 1, 8, L"Missing Trend Chart"},
                          {"deleted chart, quick run: no message", 9, true, 0, 8, nullptr},
                          {"study not shown, full run", 7, false, 1, kNoSystem, L"Missing Trend Indicator on Trend Chart"}};
    for (const Case& c : cases) {
        notifier_.reports.clear();
        // Set again for each case, because the run of the case before has overwritten some of
        // them.
        engine_->strategy.TakeSides = kSidesTrend;
        engine_->strategy.TrendChartId = c.chartId;
        engine_->strategy.TrendSystem = 8;
        engine_->strategy.TrendChartSymbol = L"Wheat";
        // Cleared first, so that the flag checked after the run can only have been set by it.
        engine_->SetCalculated(false);
        EXPECT_EQ(engine_->Run(c.quick, Context()), 0.0) << c.name;
        EXPECT_EQ(engine_->strategy.TakeSides, kSidesBoth) << c.name;
        EXPECT_EQ(engine_->strategy.TrendSystem, c.trendSystem) << c.name;
        EXPECT_TRUE(engine_->IsCalculated()) << c.name;
        ASSERT_EQ(notifier_.reports.size(), c.reports) << c.name;
        if (c.reports > 0) EXPECT_EQ(notifier_.reports[0].second, c.caption) << c.name;
    }
    // The list is cleared at the start of a case, so this is the report of the last one. The first
    // half of the pair is the message and the second its caption.
    EXPECT_EQ(notifier_.reports[0].first,
              L"The selected trend indicator CCI for Trend Chart Wheat, no longer exists. Trend disabled.");
}

TEST_F(AutopilotRunTest, TheTrendChartGatesTheSides) {
    TestChart trend;
    trend.AddFlatBars(40, 50.0);
    trend.id = 7;
    // This is still the latest trend signal when both entries come, so the buy on bar 5 is refused
    // and the sell on bar 10 opens a short.
    trend.Sell(3, 1u << 1);  // CCI's last trend signal before the entries: a sell
    book_.charts = {&trend};
    chart_.Buy(5);
    chart_.Sell(10);
    engine_->strategy.TakeSides = kSidesTrend;
    engine_->strategy.TrendChartId = 7;
    engine_->strategy.TrendSystem = 8;
    EXPECT_EQ(Stat(kTradeCount), 1.0);
    ASSERT_EQ(engine_->Trades().size(), 1u);
    EXPECT_FALSE(engine_->Trades()[0].IsLong) << "only sells open";
}

TEST_F(AutopilotRunTest, OneClosedWinningTrade) {
    chart_.Buy(5);
    chart_.Sell(10);
    chart_.bars[11].SetOpen(102.0f);
    // Without this the sell on bar 10 would also open a short and the trade count would be 2.
    engine_->strategy.TakeSides = kSidesLong;
    engine_->Fee = 2.5;
    EXPECT_EQ(Stat(kTradeCount), 1.0);
    EXPECT_EQ(Stat(kBarsTested), 40.0);
    // One contract at $50 a point gains 2 points, from 100 to 102, less a fee of 2.5 on both
    // sides: 95. The point statistics leave the fees out.
    const double pl = 1 * 50.0 * 2.0 - 2 * 2.5;
    EXPECT_EQ(Stat(kWinCount), 1.0);
    EXPECT_EQ(Stat(kClosedPL), pl);
    EXPECT_EQ(Stat(kTotalPL), pl);
    EXPECT_EQ(Stat(kClosedPoints), 2.0);
    EXPECT_EQ(Stat(kProfitableDays), 1.0);
    EXPECT_EQ(Stat(kProfitableDaysAmount), pl);
    EXPECT_EQ(Stat(kMaxWinStreak), 1.0);
    EXPECT_EQ(Stat(kWinStreakAmount), pl);
    EXPECT_EQ(Stat(kBiggestWin), pl);
    EXPECT_EQ(Stat(kBiggestWinPoints), 2.0);
    EXPECT_EQ(Stat(kGrossProfit), pl);
    EXPECT_EQ(Stat(kTotalFees), 5.0);
    EXPECT_EQ(Stat(kFeeSides), 2.0);
    EXPECT_EQ(Stat(kFeePerSide), 2.5);
    EXPECT_EQ(Stat(kAverageBarRange), 1.0);
    // Point 1 holds the trade's own result of 95, not the running balance, while point 0 is the
    // starting balance.
    EXPECT_EQ(engine_->GetEquityCurve(1, Context()).Value, pl);
    EXPECT_EQ(engine_->GetEquityCurve(0, Context()).Value, 50000.0);
    EXPECT_EQ(engine_->GetEquityCurve(0, Context()).Date, chart_.bars[0].GetDate());
    const AutopilotTrade& t = engine_->Trades().at(0);
    EXPECT_EQ(t.ExitTypeText, L"Signal");
    EXPECT_EQ(t.ExitDateText, L"01/19/2015");  // bar 11
    EXPECT_EQ(t.EntryDate, chart_.bars[6].GetDate());
    EXPECT_EQ(t.Balance, 50000.0 + pl);
    EXPECT_FALSE(t.OneSideFee);
}

TEST_F(AutopilotRunTest, StreaksDayGroupsAndTheOpenTrade) {
    // Trades (long only, entered at the open after a buy, closed at the open after a sell):
    // +1 point, 0, +2 points, -1 point, then one left open at the current close (+0.5).
    const int buys[] = {2, 8, 14, 20, 26};
    const int sells[] = {5, 11, 17, 23};
    const float exitOpens[] = {101.0f, 100.0f, 102.0f, 99.0f};
    for (int b : buys) chart_.Buy(b);
    for (int k = 0; k < 4; ++k) {
        chart_.Sell(sells[k]);
        // A sell on bar s closes at the open of bar s + 1, so changing that open alone sets the
        // trade's result.
        chart_.bars[static_cast<std::size_t>(sells[k] + 1)].SetOpen(exitOpens[k]);
    }
    chart_.bars[39].SetClose(100.5f);
    engine_->strategy.TakeSides = kSidesLong;
    // With $1 a side the closed trades make 48, -2, 98 and -52 dollars. The open one makes 0.5 x
    // 50 - 1 = 24, having paid for its entry side alone.
    engine_->Fee = 1.0;
    EXPECT_EQ(Stat(kTradeCount), 5.0);
    EXPECT_EQ(Stat(kWinCount), 3.0);  // the open trade gains too
    EXPECT_EQ(Stat(kFlatCount), 0.0);  // the flat trade pays its fees
    EXPECT_EQ(Stat(kLossCount), 2.0);
    const std::vector<AutopilotTrade>& trades = engine_->Trades();
    ASSERT_EQ(trades.size(), 5u);
    EXPECT_EQ(trades[4].ExitDateText, L"Open Trade");
    EXPECT_EQ(trades[4].ExitTypeText, L"");
    EXPECT_TRUE(trades[4].OneSideFee);
    EXPECT_EQ(trades[4].ProfitLoss, 50.0 * 0.5 - 1.0);
    EXPECT_EQ(Stat(kOpenPL), 24.0);
    EXPECT_EQ(Stat(kOpenPoints), 0.5);
    EXPECT_EQ(Stat(kTotalFees), 4 * 2.0 + 1.0);
    EXPECT_EQ(Stat(kFeeSides), 9.0);
    EXPECT_EQ(Stat(kMaxLossStreak), 1.0);
    // The losses of -2 and -52 are separated by a win, so both losing runs are one trade long; the
    // amount reported is the larger loss.
    EXPECT_EQ(Stat(kLossStreakAmount), -52.0);
    EXPECT_EQ(Stat(kBiggestLoss), -52.0);
    EXPECT_EQ(Stat(kBiggestLossPoints), -1.0);
    EXPECT_EQ(Stat(kGrossLoss), -2.0 - 52.0);
    // Measured on the balance after the trades: its lowest value is 50046, still above the start
    // of 50000, so the draw is 0.
    EXPECT_EQ(Stat(kMaxAccountDraw), 0.0);
    // Every exit is on another day of the month; the open trade joins the last
    // closed trade's group (-52 + 24), which is counted at once.
    EXPECT_EQ(Stat(kProfitableDays), 2.0);
    EXPECT_EQ(Stat(kLosingDays), 2.0);
    EXPECT_EQ(Stat(kLosingDaysAmount), -2.0 - 28.0);
    EXPECT_EQ(trades[4].DayProfitLoss, -28.0);
    EXPECT_NE(trades[0].DayShade, trades[1].DayShade);
    // Five points of the curve after the start point, numbered densely.
    EXPECT_EQ(engine_->EquityCurve().size(), 6u);
    // The curve ends at point 5; an index past the end gives a default point, whose Value is -1.
    EXPECT_EQ(engine_->GetEquityCurve(6, Context()).Value, -1.0);
    EXPECT_EQ(engine_->GetEquityCurve(5, Context()).DayValue, 0.0);  // the open trade's
}

TEST_F(AutopilotRunTest, AFlatTradeExtendsAWinningRunWithoutAddingToIt) {
    chart_.Buy(2);
    chart_.Sell(5);
    chart_.bars[6].SetOpen(101.0f);
    chart_.Buy(8);
    chart_.Sell(11);  // exits at 100: flat (no fee)
    chart_.Buy(14);
    chart_.Sell(17);
    chart_.bars[18].SetOpen(102.0f);
    engine_->strategy.TakeSides = kSidesLong;
    EXPECT_EQ(Stat(kFlatCount), 1.0);
    EXPECT_EQ(Stat(kMaxWinStreak), 3.0);
    // The three results are +50, 0 and +100 dollars.
    EXPECT_EQ(Stat(kWinStreakAmount), 150.0);
}

TEST_F(AutopilotRunTest, TradesExitingOnTheSameDayOfTheMonthFormOneDayGroup) {
    chart_ = TestChart();
    // Sixty bars, so that the chart reaches 5 March.
    chart_.AddFlatBars(60, 100.0);
    const int feb5 = chart_.FindBarByDate(orva::marketdata::VDate::FromYmd(2015, 2, 5));
    const int mar5 = chart_.FindBarByDate(orva::marketdata::VDate::FromYmd(2015, 3, 5));
    ASSERT_GT(feb5, 5);
    // Keeps the second buy, four bars before 5 March, behind the first trade's exit on 5 February,
    // so the two trades do not overlap.
    ASSERT_GT(mar5, feb5 + 5);
    chart_.Buy(feb5 - 4);
    chart_.Sell(feb5 - 1);
    chart_.Buy(mar5 - 4);
    chart_.Sell(mar5 - 1);
    chart_.bars[static_cast<std::size_t>(feb5)].SetOpen(101.0f);
    chart_.bars[static_cast<std::size_t>(mar5)].SetOpen(98.0f);
    engine_->strategy.TakeSides = kSidesLong;
    EXPECT_EQ(Stat(kTradeCount), 2.0);
    // The first trade gains 1 point and the second loses 2, +50 and -100 dollars. Grouping goes by
    // the day number without the month, so the two exits make one losing day of -50.
    EXPECT_EQ(Stat(kProfitableDays) + Stat(kLosingDays), 1.0);
    EXPECT_EQ(Stat(kLosingDaysAmount), -50.0);
    EXPECT_EQ(engine_->Trades()[1].DayProfitLoss, -50.0);
    EXPECT_EQ(engine_->Trades()[0].DayShade, engine_->Trades()[1].DayShade);
}

TEST_F(AutopilotRunTest, DrawdownOfTheWorstMoveAndTheAccountsLowestPoint) {
    // Two contracts long from the open of bar 3 (100); bar 4 dips to 98; out at 99 on bar 7.
    chart_.Buy(2);
    chart_.Sell(6);
    chart_.bars[4].SetLow(98.0f);
    chart_.bars[7].SetOpen(99.0f);
    engine_->strategy.TakeSides = kSidesLong;
    engine_->strategy.Qty = 2;
    EXPECT_EQ(Stat(kTradeCount), 1.0);
    // The quantity counts in the dollar figure, 2 points x 50 x 2 contracts = 200, but not in the
    // points below.
    EXPECT_EQ(Stat(kMaxDrawdown), 50.0 * -2.0 * 2);
    EXPECT_EQ(Stat(kMaxDrawdownPoints), -2.0);
    EXPECT_EQ(Stat(kMaxDrawdownQty), 2.0);
    // The account's low point follows the closed result of -100, not the deeper dip to 98 while
    // the trade was open.
    EXPECT_EQ(Stat(kMaxAccountDraw), -100.0);
    EXPECT_EQ(Stat(kTotalPoints), -1.0);
    EXPECT_EQ(Stat(kTotalPL), -100.0);
}

TEST_F(AutopilotRunTest, RiskRewardAndExpectedReturn) {
    struct Case {
        const char* name;
        std::int32_t stopStyle;
        double riskReward;
    };
    // The ratio comes from the settings, so the chart needs no signals: 10 tics of stop over 20 of
    // limit is 0.5. A bars-back stop is not a fixed number of tics, so there is no ratio to form
    // and the result is 0.
    const Case cases[] = {{"stop and limit in tics", kStopTics, 0.5}, {"bars-back stop: none", kStopBarsBack, 0.0}};
    for (const Case& c : cases) {
        engine_->strategy.UseStop = true;
        engine_->strategy.UseLimit = true;
        engine_->strategy.StopStyle = c.stopStyle;
        engine_->strategy.StopAmount = 10;
        engine_->strategy.LimitAmount = 20;
        engine_->MarkDirty(true);
        EXPECT_DOUBLE_EQ(Stat(kRiskReward), c.riskReward) << c.name;
    }
    // Two trades with returns of +2 and -1 risk units: mean 0.5, deviation 2.1213.
    engine_->strategy = AutopilotStrategy{};
    engine_->strategy.System = test::kRsiSystem;
    engine_->strategy.UseStop = true;
    engine_->strategy.StopAmount = 4;  // one point, $50 of risk a contract
    engine_->strategy.TakeSides = kSidesLong;
    chart_.Buy(2);
    chart_.Sell(5);
    chart_.bars[6].SetOpen(102.0f);
    chart_.Buy(8);
    chart_.Sell(11);
    chart_.bars[12].SetOpen(99.5f);
    engine_->MarkDirty(true);
    EXPECT_EQ(Stat(kTradeCount), 2.0);
    // Two points gained are $100 against a risk of $50.
    EXPECT_DOUBLE_EQ(engine_->Trades()[0].Return, 2.0);
    // An exit at 99.5 loses $25 of the $50 at risk, without the stop at 99 being reached. The mean
    // of 2 and -0.5 is 0.75, reported as 75 percent.
    EXPECT_DOUBLE_EQ(engine_->Trades()[1].Return, -0.5);
    EXPECT_DOUBLE_EQ(Stat(kExpectedReturn), 75.0);
    // Both returns lie 1.25 from the mean. The squares sum to 3.125 and are divided by the trade
    // count less one, which gives a deviation of about 1.768, or 176.8 percent.
    const double volatility = 100.0 * std::sqrt((1.25 * 1.25 + 1.25 * 1.25) / 1.0);
    EXPECT_DOUBLE_EQ(Stat(kReturnVolatility), volatility);
    StudentT t;
    t.degreesOfFreedom = 2;
    EXPECT_DOUBLE_EQ(Stat(kExpectedReturnMargin), volatility / 2.0 * t.CriticalValue(0.01));
}

TEST_F(AutopilotRunTest, FewerThanTwoTradesGiveZeroSpreadAndNoNumberIsNotFinite) {
    EXPECT_EQ(Stat(kTradeCount), 0.0);
    for (int index : {kExpectedReturn, kReturnVolatility, kExpectedReturnMargin}) EXPECT_EQ(Stat(index), 0.0) << index;
    chart_.Buy(5);
    engine_->MarkDirty(true);
    EXPECT_EQ(Stat(kTradeCount), 1.0);
    for (int index = 0; index < kStatisticCount; ++index) EXPECT_TRUE(std::isfinite(Stat(index))) << index;
    // With one trade the count less one is 0, so the spread figures are given as 0 instead of
    // being divided out.
    EXPECT_EQ(Stat(kReturnVolatility), 0.0);
    EXPECT_EQ(Stat(kExpectedReturnMargin), 0.0);
    // Valid indices run from 0 to 36; an index just outside either end gives 0.
    EXPECT_EQ(Stat(37), 0.0);
    EXPECT_EQ(Stat(-1), 0.0);
}

TEST_F(AutopilotRunTest, ResultsRunOncePerChangeAndQuickRunsLeaveThemAlone) {
    chart_.Buy(5);
    EXPECT_EQ(Stat(kTradeCount), 1.0);
    chart_.Sell(10);  // the chart changes, but nobody marks the results stale
    EXPECT_EQ(Stat(kTradeCount), 1.0);
    // The quick run reads the changed chart and returns a new score, but leaves the kept
    // statistics and the calculated flag as they were.
    const double quick = engine_->Run(true, Context());
    EXPECT_TRUE(engine_->IsCalculated());
    EXPECT_EQ(Stat(kTradeCount), 1.0);
    engine_->MarkDirty(false);
    // Now the sell is seen: it closes the long and opens a short, which makes two trades.
    EXPECT_EQ(Stat(kTradeCount), 2.0);
    EXPECT_EQ(engine_->Run(false, Context()), quick);
}

TEST_F(AutopilotRunTest, WithoutAChartNothingRuns) {
    AutopilotRunContext none;
    EXPECT_EQ(engine_->Run(false, none), 0.0);
    // Staying uncalculated means that a later call which does have a chart still runs the
    // back-test.
    EXPECT_FALSE(engine_->IsCalculated());
    // Before a run this statistic rests at 1 contract, not at 0.
    EXPECT_EQ(engine_->GetStatistic(kMaxDrawdownQty, none), 1.0);
}

TEST_F(AutopilotRunTest, StartDateFromTheFirstBarOnceAndAfterTheLastBarNothing) {
    chart_.Buy(5);
    EXPECT_TRUE(engine_->StartDatePending);
    EXPECT_EQ(Stat(kBarsTested), 40.0);
    EXPECT_EQ(engine_->StartDate, chart_.bars[0].GetDate());
    EXPECT_FALSE(engine_->StartDatePending);
    // A date set by hand is kept: StartDatePending is already cleared, so MarkDirty does not bring
    // back the first bar's date. A start past the last bar leaves no bar to test.
    engine_->StartDate = chart_.bars.back().GetDate() + 1;
    engine_->MarkDirty(true);
    EXPECT_EQ(Stat(kBarsTested), 0.0);
    EXPECT_EQ(Stat(kTradeCount), 0.0);
}

TEST_F(AutopilotRunTest, AMarginCallExitsWithinTheBar) {
    // One contract entered at 100 (point value 50, no fee) with 2,000 of free
    // margin above the initial margin: the call comes when the loss passes
    // half of it (a move of 20), and the margin price is 100 -+ (2000 + 0.5) / 50,
    // 59.99 for a long and 140.01 for a short. Bar 8 is the bar of the call.
    struct Case {
        const char* name;
        bool isLong;
        double open, high, low;
        double exitPrice;
    };
    const Case cases[] = {
        {"a long whose bar passes the margin price exits there", true, 99, 99.5, 50, 59.99},
        {"a long whose low raised the call short of the margin price exits at the low", true, 101, 101.5, 70, 70},
        {"a long whose bar opened below the margin price exits at the open", true, 55, 56, 50, 55},
        {"a long whose bar opened below the margin price and rose through it exits at the open", true, 55, 70, 50, 55},
        {"a short whose bar passes the margin price exits there", false, 101, 150, 100.5, 140.01},
        {"a short whose high raised the call short of the margin price exits at the high", false, 99, 130, 98.5, 130},
        {"a short whose bar opened above the margin price exits at the open", false, 145, 150, 144, 145},
        {"a short whose bar opened above the margin price and fell through it exits at the open", false, 145, 146, 130,
         145},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart_ = TestChart{};
        chart_.AddFlatBars(40, 100.0);
        // Against the starting balance of 50000 this leaves the 2000 of free margin.
        chart_.margin = 48000.0;
        if (c.isLong)
            chart_.Buy(5);
        else
            chart_.Sell(5);
        chart_.bars[8].SetOpen(static_cast<float>(c.open));
        chart_.bars[8].SetHigh(static_cast<float>(c.high));
        chart_.bars[8].SetLow(static_cast<float>(c.low));
        engine_->MarkDirty(true);
        ASSERT_EQ(Stat(kTradeCount), 1.0);
        const AutopilotTrade& t = engine_->Trades().at(0);
        EXPECT_TRUE(t.OutOfMoney);
        // A margin call has no exit text of its own; the OutOfMoney flag is what tells it from a
        // signal exit.
        EXPECT_EQ(t.ExitTypeText, L"Signal");
        // At the margin price of 59.99 the loss is 40.01 x 50 = 2000.5 dollars, half a dollar more
        // than the free margin. At a low of 70 it is 1500, past the 1000 that raises the call but
        // short of the margin price.
        const double expected = (c.isLong ? c.exitPrice - 100.0 : 100.0 - c.exitPrice) * 50.0;
        EXPECT_NEAR(t.ProfitLoss, expected, 1e-6) << "exit at " << c.exitPrice;
    }
}

TEST_F(AutopilotRunTest, NoMarginCallClosesWithoutALoss) {
    // The fixed seed repeats the same trials with the same standard library, so the trial number
    // in a failure message leads back to its chart and strategy.
    std::mt19937 random(20261219);
    int calls = 0;
    for (int trial = 0; trial < 300; ++trial) {
        chart_ = test::RandomChart(random);
        engine_->strategy = test::RandomStrategy(random);
        // Percent sizing would let the number of contracts vary with the balance; one contract
        // keeps the cushion set below in proportion to the position.
        engine_->strategy.UsePercentQty = false;
        engine_->strategy.Qty = 1;
        // A thin cushion above the margin, so that ordinary moves call it.
        engine_->InitialBalance = 10000.0;
        // The margin falls between 8000 and 9800, which leaves $200 to $2000 free.
        chart_.margin = 10000.0 - 50.0 * std::uniform_int_distribution<int>(4, 40)(random);
        engine_->MarkDirty(true);
        engine_->Run(false, Context());
        for (const AutopilotTrade& t : engine_->Trades()) {
            // The closing record after the money ran out has no entry date and stands for no
            // position, so it has no loss to check.
            if (!t.OutOfMoney || t.EntryDate.IsUnset()) continue;
            ++calls;
            ASSERT_LT(t.ProfitLoss, 0.0) << "trial " << trial << ", entered " << t.EntryPrice << ", exit "
                                         << std::string(t.ExitPriceText.begin(), t.ExitPriceText.end());
        }
    }
    // Without this the test would pass even if no trial raised a margin call.
    EXPECT_GT(calls, 20) << "the scan should meet margin calls";
}

TEST_F(AutopilotRunTest, MoneyOfADecimalTickContractIsReckonedOnTheTick) {
    // A tick of 0.1 at 100 dollars a point, two contracts: the bars' single
    // precision prices (1850.7 is 1850.69995..., 1851.3 is 1851.30005...) are
    // read on the tick, so whole tics give whole dollars, in the trades and in
    // the drawdown alike.
    struct Case {
        const char* name;
        std::function<void(TestChart&, AutopilotStrategy&)> setup;
        double profitLoss;
    };
    const Case cases[] = {
        {"a long stopped out 10 tics down: 2 x 10 x 0.1 x 100",
         [](TestChart& c, AutopilotStrategy& s) {
             s.UseStop = true;
             // Ten tics are one point, so the stop stands at 1849.7 and the low of 1849 reaches
             // it. The trade closes at the stop price, not at the low, which would lose 340
             // instead of 200.
             s.StopAmount = 10;
             c.Buy(5);
             c.bars[8].SetLow(1849.0f);
         },
         -200.0},
        {"a short stopped out 10 tics up",
         [](TestChart& c, AutopilotStrategy& s) {
             s.UseStop = true;
             s.StopAmount = 10;
             c.Sell(5);
             c.bars[8].SetHigh(1852.5f);
         },
         -200.0},
        {"a long closed by a signal at the next open 6 tics up: 2 x 6 x 0.1 x 100",
         [](TestChart& c, AutopilotStrategy&) {
             c.Buy(5);
             c.Sell(10);
             // In single precision the two prices lie slightly more than 0.6 apart; read on the
             // tick they are exactly 6 tics apart.
             c.bars[11].SetOpen(1851.3f);
         },
         120.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart_ = TestChart{};
        chart_.tickCode = 0.1;
        chart_.pointValue = 100.0;
        chart_.AddFlatBars(40, 1850.7);
        engine_->strategy = AutopilotStrategy{};
        engine_->strategy.System = test::kRsiSystem;
        engine_->strategy.Qty = 2;
        engine_->strategy.Remain = false;
        c.setup(chart_, engine_->strategy);
        engine_->MarkDirty(true);
        // More than one is allowed because the sell of the last case also opens a short; the trade
        // checked below is the first.
        ASSERT_GE(Stat(kTradeCount), 1.0);
        const AutopilotTrade& t = engine_->Trades().at(0);
        EXPECT_NEAR(t.ProfitLoss, c.profitLoss, 1e-6) << "entered at " << t.EntryPrice;
        EXPECT_NEAR(t.Balance, engine_->InitialBalance + c.profitLoss, 1e-6);
        // The worst bar's low (high) is 1850.2 (1851.2): half a point against two contracts, 0.5 x 100 x 2.
        EXPECT_NEAR(Stat(kMaxDrawdown), -100.0, 1e-6);
    }
}

// ---------------------------------------------------------------------------

TEST_F(AutopilotRunTest, AQuickRunScoresTheFullRunsFinalBalance) {
    std::mt19937 random(20261217);
    for (int trial = 0; trial < 300; ++trial) {
        chart_ = test::RandomChart(random);
        engine_->strategy = test::RandomStrategy(random);
        engine_->Fee = std::uniform_int_distribution<int>(0, 10)(random);
        engine_->InitialBalance = std::uniform_int_distribution<int>(0, 1)(random) ? 50000.0 : 6000.0;
        const double quick = engine_->Run(true, Context());
        const double full = engine_->Run(false, Context());
        ASSERT_NEAR(quick, full, 1e-6) << "trial " << trial;
        // Stays at the starting balance when nothing traded. The loop passes over the closing
        // record, which belongs to no position, but takes a margin-called trade that has an entry
        // date.
        double last = engine_->InitialBalance;
        for (const AutopilotTrade& t : engine_->Trades())
            if (!(t.OutOfMoney && t.EntryDate.IsUnset())) last = t.Balance;
        ASSERT_NEAR(full, last, 1e-6) << "trial " << trial;
    }
}

TEST_F(AutopilotRunTest, ASearchsSharedBarSignalsScoreExactlyLikeARunThatReadsTheChart) {
    std::mt19937 random(20261218);
    for (int trial = 0; trial < 200; ++trial) {
        chart_ = test::RandomChart(random);
        engine_->strategy = test::RandomStrategy(random);
        // Built after the chart and strategy are drawn, since it holds the signals of exactly
        // these bars and these two systems.
        const AutopilotBarSignals fitting =
            AutopilotBarSignals::Build(chart_, engine_->strategy.System, engine_->strategy.System2);
        // Built for other systems: a run must not use it.
        const AutopilotBarSignals other = AutopilotBarSignals::Build(chart_, engine_->strategy.System == 7 ? 1 : 7, 5);
        const double plain = engine_->Run(true, Context());
        AutopilotRunContext shared = Context();
        shared.barSignals = &fitting;
        // Compared exactly, not within a tolerance: the shared set changes where the signals are
        // read from, and the arithmetic has to stay the same to the last bit.
        ASSERT_EQ(plain, engine_->Run(true, shared)) << "trial " << trial;
        shared.barSignals = &other;
        // A set that does not fit must be ignored and the chart read instead, or the trades would
        // follow the signals of other systems.
        ASSERT_EQ(plain, engine_->Run(true, shared)) << "trial " << trial;
    }
}

TEST_F(AutopilotRunTest, BarSignalsHoldEachBarsSignalAndTheLowAndHighOnTheTick) {
    chart_ = TestChart{};
    chart_.tickCode = -8;  // 1/8
    chart_.AddBar(100.0, 100.3, 99.94, 100.0);
    chart_.AddBar(100.0, 100.5, 99.5, 100.0);
    chart_.AddBar(100.0, 100.5, 99.5, 100.0);
    chart_.Buy(0);                        // RSI buy
    chart_.Sell(1);                       // RSI sell
    chart_.Buy(1, 1u << 1);               // CCI buy on the same bar
    chart_.Sell(2, 1u << 20, 10, 4);      // Crest Lines sell on the overlay slot
    const AutopilotBarSignals b = AutopilotBarSignals::Build(chart_, test::kRsiSystem, 8);
    // With kNoSystem, bar 1 carries both an RSI sell and a CCI buy and counts as a buy, while bar
    // 2's sell sits on the overlay slot and is not read, so its value is 0.
    const AutopilotBarSignals crest = AutopilotBarSignals::Build(chart_, 0, kNoSystem);
    struct Case {
        const char* name;
        std::vector<std::int8_t> actual, expected;
    } cases[] = {
        {"main signal of RSI", b.main, {1, -1, 0}},
        {"conditional signal of CCI", b.cond, {0, 1, 0}},
        {"Crest Lines on the overlay slot", crest.main, {0, 0, -1}},
        // A number without a system tests every bit of line 0, kind 0, buys first.
        {"no conditional system", crest.cond, {1, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    EXPECT_DOUBLE_EQ(b.tick, 0.125);
    // 99.94 / 0.125 is 799.52, which rounds up to 800 eighths; the high of 100.3 is 802.4 eighths
    // and rounds down to 802, or 100.25.
    EXPECT_DOUBLE_EQ(b.low[0], 100.0);   // 99.94 to the nearest eighth
    EXPECT_DOUBLE_EQ(b.high[0], 100.25);  // 100.3 to the nearest eighth
    // The arguments are the main system, the conditional system, the bar count and the tick.
    // Another count, another tick or the two systems swapped makes the set unfit for the run.
    EXPECT_TRUE(b.Fits(test::kRsiSystem, 8, 3, 0.125));
    EXPECT_FALSE(b.Fits(test::kRsiSystem, 8, 4, 0.125));
    EXPECT_FALSE(b.Fits(test::kRsiSystem, 8, 3, 0.25));
    EXPECT_FALSE(b.Fits(8, test::kRsiSystem, 3, 0.125));
}

}  // namespace
}  // namespace orva::autopilot
