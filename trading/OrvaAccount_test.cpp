#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Registry.h"
#include "testsupport/FakePrompter.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "trading/ContractLookup.h"
#include "trading/AccountTesting.h"
#include "trading/OrvaAccount.h"
#include "trading/TradingTestSymbols.h"

namespace orva::trading {
namespace {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;

struct Bar {
    float open, high, low, close;
};

class AccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        FuturesOrder::SetCommission(0.0);
        account.SetHost(&host);
        host.chart.key = m.Key();
    }
    void AddBars(std::initializer_list<Bar> bars) {
        for (const Bar& b : bars) m.Add(b.open, b.high, b.low, b.close);
        host.chart.TakeBars(*m.month);
    }
    /// A futures order on the test month placed on bar `bar`'s date.
    FuturesOrder& Place(bool buy, int type, double price, std::size_t bar = 0, bool gtc = true, int qty = 1) {
        auto o = m.Order(buy, type, price, bar, qty, gtc);
        FuturesOrder& ref = *o;
        EXPECT_TRUE(account.AddOrder(std::move(o)));
        return ref;
    }
    /// A fill given by the user on bar `bar`'s date.
    FuturesOrder& Filled(bool buy, double price, std::size_t bar, int qty) {
        FuturesOrder& o = Place(buy, kMarket, price, bar == 0 ? 0 : bar - 1, true, qty);
        o.SetFilled(price, m.Date(bar));
        o.SetAllDates(bar == 0 ? m.Date(0) - 1 : m.Date(bar - 1));
        o.userDate = m.Date(bar);
        o.userPrice = price;
        return o;
    }

    inline static int nextId = 931000;
    platform::ScopedMemoryRegistry registry_;
    test::TestMonth m{nextId++};
    test::FakeHost host;
    test::CountingSound sound;
    OrvaAccount account;
};

// The fill table: each order type and side against one bar, gaps included.
TEST_F(AccountTest, FuturesFillTable) {
    struct Case {
        const char* name;
        bool buy;
        int type;
        double price;
        Bar bar;
        bool fills;
        double fillPrice;
    };
    const Case cases[] = {
        {"buy stop gapped over: rounded open", true, kStop, 100, {101.07f, 102, 100.5f, 101.5f}, true, 101.1},
        {"buy stop touched: its price", true, kStop, 100, {99.5f, 100, 99, 99.75f}, true, 100},
        {"buy stop not reached", true, kStop, 100, {99, 99.9f, 98, 99.5f}, false, 0},
        {"sell stop gapped under: rounded open", false, kStop, 100, {99.04f, 99.5f, 98, 98.5f}, true, 99.0},
        {"sell stop touched", false, kStop, 100, {100.5f, 101, 100, 100.25f}, true, 100},
        {"buy limit at the low: strict, no fill", true, kLimit, 100, {100.5f, 101, 100, 100.5f}, false, 0},
        {"buy limit through", true, kLimit, 100, {100.5f, 101, 99.8f, 100.2f}, true, 100},
        {"buy limit gapped under", true, kLimit, 100, {99.5f, 99.9f, 99, 99.5f}, true, 99.5},
        {"sell limit through", false, kLimit, 100, {99.5f, 100.2f, 99, 100}, true, 100},
        {"sell limit at the high: no fill", false, kLimit, 100, {99.5f, 100, 99, 99.8f}, false, 0},
        {"sell limit gapped over", false, kLimit, 100, {100.5f, 101, 100.1f, 100.6f}, true, 100.5},
        {"buy if touched at the low", true, kMarketIfTouched, 100, {100.5f, 101, 100, 100.5f}, true, 100},
        {"sell if touched at the high", false, kMarketIfTouched, 100, {99.5f, 100, 99, 99.8f}, true, 100},
        {"sell if touched not reached", false, kMarketIfTouched, 100, {99.5f, 99.9f, 99, 99.8f}, false, 0},
        {"market: unrounded open", true, kMarket, 0, {100.13f, 101, 99, 100}, true, static_cast<double>(100.13f)},
        {"market on open", false, kMarketOnOpen, 0, {100.13f, 101, 99, 100}, true, static_cast<double>(100.13f)},
        {"market on close: rounded close", true, kMarketOnClose, 0, {100, 101, 99, 100.47f}, true, 100.5},
        {"unknown type never fills", true, 6, 100, {100, 101, 99, 100}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestMonth month(nextId++);
        month.Add(100, 100, 100, 100);
        month.Add(c.bar.open, c.bar.high, c.bar.low, c.bar.close);
        OrvaAccount a;
        auto o = month.Order(c.buy, c.type, c.price, 0);
        FuturesOrder& order = *o;
        a.AddOrder(std::move(o));
        a.ComputeAsOf(month.Date(1));
        EXPECT_EQ(order.IsFilled(), c.fills);
        if (c.fills) {
            EXPECT_EQ(order.filledDate, month.Date(1));
            EXPECT_NEAR(order.filledPrice, c.fillPrice, 1e-6);  // ticks of 0.1 as single precision
        } else {
            EXPECT_EQ(order.filledDate, order.orderDate);
        }
    }
}

TEST_F(AccountTest, FillStateFollowsTheAccountDateBothWays) {
    AddBars({{100, 100, 100, 100}, {99, 99.5f, 98, 99}, {101, 102, 100, 101}});
    FuturesOrder& stop = Place(true, kStop, 101.5);
    account.ComputeAsOf(m.Date(1));
    EXPECT_FALSE(stop.IsFilled());
    account.ComputeAsOf(m.Date(2));
    EXPECT_TRUE(stop.IsFilled());
    EXPECT_EQ(stop.filledPrice, 101.5);
    account.ComputeAsOf(m.Date(1));  // back before the fill
    EXPECT_FALSE(stop.IsFilled());
    account.ComputeAsOf(m.Date(0));  // on the order date: pending
    EXPECT_EQ(stop.filledDate, m.Date(0));
    EXPECT_FALSE(stop.IsFilled());
}

TEST_F(AccountTest, DayOrdersLiveOneBar) {
    AddBars({{100, 100, 100, 100}, {99, 99.5f, 98, 99}, {101, 102, 100, 101}, {101, 102, 100, 101}});
    FuturesOrder& day = Place(true, kStop, 101.5, 0, false);
    account.ComputeAsOf(m.Date(1));
    EXPECT_FALSE(day.cancelled);  // the first bar after the order date is still its own
    account.ComputeAsOf(m.Date(2));
    EXPECT_TRUE(day.cancelled);
    EXPECT_EQ(day.cancelledDate, m.Date(0) + 1);
    EXPECT_FALSE(day.IsFilled());  // the second bar would have filled it
    account.ComputeAsOf(m.Date(1));  // stepping back to its bar (the day after its order date) revives it
    EXPECT_FALSE(day.cancelled);
    account.ComputeAsOf(m.Date(2));
    EXPECT_TRUE(day.cancelled);
    account.ComputeAsOf(m.Date(0));
    EXPECT_FALSE(day.cancelled);

    FuturesOrder& filledDay = Place(true, kStop, 99.2, 0, false);
    account.ComputeAsOf(m.Date(3));
    EXPECT_TRUE(filledDay.IsFilled());
    EXPECT_FALSE(filledDay.cancelled);
}

// A day order the user cancels on the bar it lives on (the day after its
// order date, the date an expiry of its own would carry) stays cancelled on
// every recompute of that bar, also after stepping on and back; cancelling
// it once more restores it.
TEST_F(AccountTest, UsersCancelOfADayOrderStays) {
    AddBars({{100, 100, 100, 100}, {99, 99.5f, 98, 99}, {101, 102, 100, 101}});
    FuturesOrder& day = Place(true, kStop, 101.5, 0, false);
    ASSERT_EQ(m.Date(1), m.Date(0) + 1);
    account.asOfDate = m.Date(1);
    account.Recalculate(account.asOfDate);
    ASSERT_FALSE(day.cancelled);
    account.ToggleCancelOrder(&day);
    EXPECT_EQ(day.cancelledDate, m.Date(1));
    account.Recalculate(account.asOfDate);
    EXPECT_TRUE(day.cancelled) << "the cancel is not undone as an expiry would be";

    account.asOfDate = m.Date(2);
    account.Recalculate(account.asOfDate);
    account.asOfDate = m.Date(1);
    account.Recalculate(account.asOfDate);
    EXPECT_TRUE(day.cancelled) << "nor after stepping on and back";
    EXPECT_EQ(day.cancelledDate, m.Date(1));

    account.ToggleCancelOrder(&day);
    account.Recalculate(account.asOfDate);
    EXPECT_FALSE(day.cancelled) << "restored on its bar";
}

TEST_F(AccountTest, ManualFillsFillOnTheirDateWithoutBars) {
    AddBars({{100, 100, 100, 100}, {100, 100, 100, 100}, {100, 100, 100, 100}});
    FuturesOrder& o = Place(false, kLimit, 500, 0);
    o.SetFilled(123.4, m.Date(2));
    o.filledDate = o.orderDate;  // placed unfilled, to fill by hand on bar 2
    account.ComputeAsOf(m.Date(1));
    EXPECT_FALSE(o.IsFilled());
    account.ComputeAsOf(m.Date(2));
    EXPECT_TRUE(o.IsFilled());
    EXPECT_EQ(o.filledPrice, 123.4);
    EXPECT_EQ(o.filledDate, m.Date(2));
}

TEST_F(AccountTest, TrailingStopsFollowEachMode) {
    struct Case {
        const char* name;
        int mode;
        double amount;
        int param;
        double expected;  // order price after the bars; 0: unchanged
    };
    // A rising market: closes 110, 112, 115 after the order date; sell stop at 90.
    const Case cases[] = {
        {"dollars: close - 500 / 50", kTrailDollars, 500, 0, 105},
        {"bars back: lowest low of the last 2 bars less 3 ticks", kTrailBarsBack, 2, 3, 109.7},
        {"parabolic SAR of the chart", kTrailPsar, 0, 0, 111},
        {"Herd Tide stop line", kTrailHerdTide, 0, 0, 113},
        {"percent of the previous equity (none yet: the amount in dollars)", kTrailEquityPercent, 250, 0, 110},
        {"zig zag swing stop of the chart", kTrailZigZag, 0, 0, 108.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestMonth month(nextId++);
        month.Add(100, 101, 99, 100);
        month.Add(109, 111, 108, 110);
        month.Add(111, 113, 110, 112);
        month.Add(114, 116, 111, 115);
        test::FakeHost h;
        h.chart.key = month.Key();
        h.chart.TakeBars(*month.month);
        h.chart.sar = {{1, 105}, {2, 108}, {3, 111}};
        h.chart.herdTide = {{1, 104}, {2, 109}, {3, 113}};
        h.chart.zigZag = {{1, 95}, {3, 108.5}};
        OrvaAccount a;
        a.SetHost(&h);
        auto o = std::make_unique<FuturesOrder>();
        o->contract = month.Key();
        o->SetContractData(month.month);
        o->orderType = kStop;
        o->orderPrice = 90;
        o->gtc = true;
        o->trailing = true;
        o->trailWhat = c.mode;
        o->trailAmount = c.amount;
        o->trailParam = c.param;
        o->quantity = 1;
        o->SetAllDates(month.Date(0));
        FuturesOrder& order = *o;
        a.AddOrder(std::move(o));
        for (std::size_t i = 1; i <= 3; ++i) a.ComputeAsOf(month.Date(i));
        EXPECT_FALSE(order.IsFilled());
        EXPECT_NEAR(order.orderPrice, c.expected, 1e-6);
        if (c.expected != 90) {
            EXPECT_EQ(order.orderDate, month.Date(3));
            EXPECT_FALSE(h.hints.empty());
        }
    }
}

TEST_F(AccountTest, TrailingStopNeverMovesBackAndSkipsAZeroPointValue) {
    AddBars({{100, 101, 99, 100}, {119, 121, 118, 120}, {115, 116, 112, 113}});
    FuturesOrder& o = Place(false, kStop, 90);
    o.trailing = true;
    o.trailWhat = kTrailDollars;
    o.trailAmount = 500;
    account.ComputeAsOf(m.Date(2));
    EXPECT_FALSE(o.IsFilled());
    EXPECT_EQ(o.orderPrice, 110);  // moved up on bar 1, not down to 103 on bar 2
    EXPECT_EQ(o.orderDate, m.Date(1));

    host.chart.pointValue = 0;
    FuturesOrder& flat = Place(false, kStop, 90);
    flat.trailing = true;
    flat.trailWhat = kTrailDollars;
    flat.trailAmount = 500;
    account.ComputeAsOf(m.Date(1));
    EXPECT_EQ(flat.orderPrice, 90);
}

TEST_F(AccountTest, TheFillSoundIsPlayedFromTheDataFolder) {
    AddBars({{100, 100, 100, 100}, {101, 102, 100, 101}, {101, 102, 100, 101}});
    Place(true, kStop, 101.5);
    OrvaAccount::SetSoundFolder("/srv/quorvane data");
    account.ComputeAsOf(m.Date(1));
    OrvaAccount::SetSoundFolder({});
    EXPECT_EQ(sound.played, (std::vector<std::string>{"/srv/quorvane data/ding.wav"}));
}

TEST_F(AccountTest, FillNoticeSoundPlaybackStopAndHint) {
    AddBars({{100, 100, 100, 100}, {101, 102, 100, 101}, {101, 102, 100, 101}});
    Place(true, kStop, 101.5);
    account.ComputeAsOf(m.Date(1));
    EXPECT_EQ(sound.played, (std::vector<std::string>{"ding.wav"}));
    EXPECT_EQ(host.playbackStops, 1);
    // The fill's notice, then the new position order's marker on this chart
    // and the delta totals of the position passes.
    EXPECT_EQ(host.hints, (std::vector<int>{orva::chart::hint::kRepaintAll, orva::chart::hint::kRepaintAll,
                                            orva::chart::hint::kToolsChanged}));
    account.ComputeAsOf(m.Date(2));  // already filled: nothing more
    EXPECT_EQ(sound.played.size(), 1u);
    account.Recalculate(m.Date(1));  // the bar before un-fills it, the date fills it again
    EXPECT_EQ(sound.played.size(), 2u);
    account.muteFillSound = true;
    account.Recalculate(m.Date(1));
    EXPECT_EQ(sound.played.size(), 2u);
    account.muteFillSound = false;

    // With ORDERSHOWWHICH set, only fills of the chart's contract on the account date sound.
    const std::int32_t onlyChart = 1;
    settings::SetProgVal(settings::setting::ORDERSHOWWHICH, &onlyChart, sizeof onlyChart);
    host.chart.key = ContractKey(1, "other");
    account.Recalculate(m.Date(1));
    EXPECT_EQ(sound.played.size(), 2u);
    host.chart.key = m.Key();
    account.Recalculate(m.Date(1));
    EXPECT_EQ(sound.played.size(), 3u);
}

// Buy 2 at 100, later sell 1 at 102, 50 dollars a point, 10 dollars a side,
// marked at 101.
TEST_F(AccountTest, FillRecordsNetAndValueTheWorkedExample) {
    AddBars({{100, 100, 100, 100}, {100, 100, 100, 100}, {102, 102, 102, 102}, {101, 101, 101, 101}});
    FuturesOrder::SetCommission(10);
    Filled(true, 100, 1, 2);
    Filled(false, 102, 2, 1);
    account.ComputeAsOf(m.Date(3));
    ASSERT_EQ(account.FillRecords().size(), 1u);
    const FillRecord& buy = account.FillRecords()[0];
    EXPECT_TRUE(buy.isBuy);
    ASSERT_EQ(buy.closings.size(), 1u);
    EXPECT_EQ(buy.closings[0].quantity, 1);
    EXPECT_EQ(account.closedFuturesPL.Cents(), 10000 - 2000);
    EXPECT_EQ(account.openFuturesPL.Cents(), 4000);
    EXPECT_EQ(account.openFuturesCommission.Cents(), 1000);
    EXPECT_EQ(account.longFuturesCount, 1);
    EXPECT_EQ(account.shortFuturesCount, 0);
    EXPECT_EQ(account.chartNetFutures, 1);
    EXPECT_EQ(account.marginTotal.Cents(), 90000);  // maintenance margin of the open contract
}

TEST_F(AccountTest, NettingIsLastInFirstOutAndRemaindersOpenTheOtherSide) {
    AddBars({{100, 100, 100, 100}, {100, 100, 100, 100}, {104, 104, 104, 104}, {106, 106, 106, 106},
             {103, 103, 103, 103}});
    Filled(true, 100, 1, 1);
    Filled(true, 104, 2, 1);
    Filled(false, 106, 3, 3);
    account.ComputeAsOf(m.Date(4));
    ASSERT_EQ(account.FillRecords().size(), 3u);
    // The sell list comes first: the short remainder of 1.
    EXPECT_FALSE(account.FillRecords()[0].isBuy);
    EXPECT_EQ(account.FillRecords()[0].quantity, 1);
    // The buys, each closed by one part of the sell.
    EXPECT_EQ(account.FillRecords()[1].closings.size(), 1u);
    EXPECT_EQ(account.FillRecords()[2].closings.size(), 1u);
    EXPECT_EQ(account.longFuturesCount, 0);
    EXPECT_EQ(account.shortFuturesCount, 1);
    // Average cost: bought at 102 on average, closed 2 at 106, short 1 from 106 marked at 103.
    EXPECT_EQ(account.closedFuturesPL.Cents(), 8 * 50 * 100);
    EXPECT_EQ(account.openFuturesPL.Cents(), 3 * 50 * 100);
}

TEST_F(AccountTest, InitialMarginOnTheFillDayMaintenanceAfter) {
    AddBars({{100, 100, 100, 100}, {100, 100, 100, 100}, {100, 100, 100, 100}});
    Filled(true, 100, 1, 2);
    account.ComputeAsOf(m.Date(1));
    EXPECT_EQ(account.marginTotal.Cents(), 200000);
    EXPECT_EQ(account.marginTotalChart.Cents(), 200000);
    account.ComputeAsOf(m.Date(2));
    EXPECT_EQ(account.marginTotal.Cents(), 180000);
    EXPECT_EQ(account.marginFutures.Cents(), 180000);
}

TEST_F(AccountTest, MissingSymbolIsReportedOncePerComputationOutsideTheEngine) {
    AddBars({{100, 100, 100, 100}, {100, 100, 100, 100}});
    FuturesOrder& o = Filled(true, 100, 1, 1);
    o.contract = ContractKey(5, "2014H");  // no such symbol
    account.ComputeAsOf(m.Date(1));
    EXPECT_EQ(account.marginTotal.Cents(), 0);
    account.Recalculate(m.Date(1));  // two computations, two lookups per record: one report
    orva::test::FakePrompter prompter;
    account.ReportMissingSymbols();
    ASSERT_EQ(prompter.Asked().size(), 1u);
    EXPECT_EQ(prompter.Asked()[0].caption, L"Accounting System Error.");
    EXPECT_NE(prompter.Asked()[0].text.find(L"doesn't exist in your database"), std::wstring::npos);
    EXPECT_EQ(prompter.Asked()[0].type, platform::kMbIconInformation);
    account.ReportMissingSymbols();
    EXPECT_EQ(prompter.Asked().size(), 1u);
    EXPECT_TRUE(account.TakeMissingSymbols().empty());
}

TEST_F(AccountTest, DepositsAndWithdrawalsInDateOrder) {
    AddBars({{100, 100, 100, 100}, {100, 100, 100, 100}, {100, 100, 100, 100}});
    account.initialBalance = Money::FromDollars(1000);
    account.InsertTransaction({m.Date(1), 5000.0, true});
    account.InsertTransaction({m.Date(2), -1500.0, true});
    account.InsertTransaction({m.Date(2), 200.0, true});
    account.InsertTransaction({m.Date(1), 9999.0, false});  // the physical account
    Filled(true, 100, 2, 1);
    struct Case {
        std::size_t bar;
        double cash;
        double usable;
    };
    // On bar 2 the deposit counts before the day's margin (1000 initial) and the withdrawal after it.
    const Case cases[] = {{0, 1000, 1000}, {1, 6000, 6000}, {2, 4700, 4700 - 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        const double equity = account.ComputeAsOf(m.Date(c.bar));
        EXPECT_EQ(account.futuresCash.ToFraction(), c.cash);
        EXPECT_EQ(account.usableMargin.ToFraction(), c.usable);
        EXPECT_EQ(equity, c.cash);
        EXPECT_EQ(account.asOfDate, VDate(0));  // the account date is kept
    }
}

TEST_F(AccountTest, SnapshotHoldsTheBarBefore) {
    AddBars({{100, 100, 100, 100}, {100, 100, 100, 100}, {104, 104, 104, 104}});
    Filled(true, 100, 1, 1);
    const double equity = account.Recalculate(m.Date(2));
    EXPECT_EQ(account.prevDaySnapshot[3].Cents(), 0);  // flat on the fill day
    EXPECT_EQ(equity, 200.0);
    // Recomputing twice gives the same totals.
    account.Recalculate(m.Date(2));
    EXPECT_EQ(account.accountEquity.Cents(), 20000);
    EXPECT_EQ(account.FillRecords().size(), 1u);
    // Without a current chart the values left by the last computation are copied.
    host.hasChart = false;
    account.Recalculate(m.Date(1));
    EXPECT_EQ(account.prevDaySnapshot[3].Cents(), 20000);
    EXPECT_EQ(account.accountEquity.Cents(), 0);
}

// The daily change compares the equity with the bar before's: money moved in
// or out between the two is no profit or loss. The transfers dated after the
// bar before and up to the date are what the change leaves out.
TEST_F(AccountTest, TheTransfersSinceTheBarBeforeAreKnown) {
    AddBars({{100, 100, 100, 100}, {100, 100, 100, 100}, {101, 101, 101, 101}});
    Filled(true, 100, 1, 1);
    account.InsertTransaction({m.Date(1), 700.0, true});    // on the bar before: in both figures
    account.InsertTransaction({m.Date(2), 5066.0, true});   // the day's deposit
    account.InsertTransaction({m.Date(2), -66.0, true});    // and a withdrawal
    account.InsertTransaction({m.Date(2), 250.0, false});   // the physical account's
    const double equity = account.Recalculate(m.Date(2));
    EXPECT_EQ(account.prevDayDate, m.Date(1));
    EXPECT_DOUBLE_EQ(account.GetTransfersSinceBarBefore(false), 5000.0);
    EXPECT_DOUBLE_EQ(account.GetTransfersSinceBarBefore(true), 5250.0);
    EXPECT_DOUBLE_EQ(equity - account.prevDaySnapshot[3].ToFraction() - account.GetTransfersSinceBarBefore(false), 50.0)
        << "what the bar made: one contract up a point";
    // Without a bar before there is nothing to compare, and no transfer is counted.
    account.Recalculate(m.Date(0));
    EXPECT_TRUE(account.prevDayDate.IsUnset());
    EXPECT_DOUBLE_EQ(account.GetTransfersSinceBarBefore(true), 0.0);
}

TEST_F(AccountTest, ListOrders) {
    AddBars({{100, 100, 100, 100}, {100, 100, 100, 100}, {100, 100, 100, 100}});
    FuturesOrder& late = Place(true, kStop, 1, 2);
    FuturesOrder& early = Place(true, kStop, 1, 0);
    FuturesOrder& sameAsEarly = Place(true, kStop, 1, 0);
    ASSERT_EQ(account.Orders().Size(), 3u);
    EXPECT_EQ(&account.Orders().At(0), &early);
    EXPECT_EQ(&account.Orders().At(1), &sameAsEarly);
    EXPECT_EQ(&account.Orders().At(2), &late);
    EXPECT_TRUE(account.FindOrder(&late));
    EXPECT_FALSE(account.AddOrder(nullptr));

    // Transactions: by date, larger amounts first on one date, a new equal one never before the head.
    OrvaAccount a;
    a.InsertTransaction({VDate(10), 100.0, true});
    a.InsertTransaction({VDate(5), -50.0, true});
    a.InsertTransaction({VDate(5), 70.0, true});
    a.InsertTransaction({VDate(5), 70.0, false});
    a.InsertTransaction({VDate(12), 1.0, true});
    std::vector<std::pair<int, bool>> got;
    for (const OrvaDeposit& d : a.Transactions()) got.emplace_back(d.date.GetDayNumber(), d.isFutures);
    EXPECT_EQ(got, (std::vector<std::pair<int, bool>>{{5, true}, {5, false}, {5, true}, {10, true}, {12, true}}));
    EXPECT_EQ(a.Transactions()[2].amount, -50.0);

    // Physical orders: position records first, newest first, then transactions, newest first.
    auto physical = [](int day, bool position, const wchar_t* hedge) {
        auto p = std::make_unique<FuturesPhysicalOrder>();
        p->SetAllDates(VDate(day));
        p->SetAssociation(AssocPosition, position);
        p->userDescription = hedge;
        return p;
    };
    auto t1 = physical(1, false, L"");
    auto t2 = physical(2, false, L"");
    auto p1 = physical(1, true, L"A");
    auto p2 = physical(3, true, L"A");
    std::vector<const FuturesPhysicalOrder*> expected{p2.get(), p1.get(), t2.get(), t1.get()};
    FuturesPhysicalOrder* t1Ptr = t1.get();
    EXPECT_TRUE(a.AddPhysicalOrder(std::move(t1)));
    EXPECT_TRUE(a.AddPhysicalOrder(std::move(t2)));
    EXPECT_TRUE(a.AddPhysicalOrder(std::move(p1)));
    EXPECT_TRUE(a.AddPhysicalOrder(std::move(p2)));
    std::vector<const FuturesPhysicalOrder*> order;
    for (const auto& p : a.PhysicalOrders()) order.push_back(p.get());
    EXPECT_EQ(order, expected);
    EXPECT_EQ(a.PhysicalOrders().back().get(), t1Ptr);
}

TEST_F(AccountTest, FreshAccountAndScratchOrders) {
    OrvaAccount a;
    EXPECT_EQ(a.asOfDate, VDate(0));
    EXPECT_TRUE(a.Orders().Empty());
    EXPECT_EQ(a.accountEquity.Cents(), 0);
    EXPECT_EQ(a.scratchFuturesOrder.description, L"Temporary Order Tool");
    EXPECT_EQ(a.scratchPhysicalOrder.description, L"Temporary PhysicalOrder Tool");
    EXPECT_EQ(a.scratchFuturesOrder.associationFlags, 0);
    EXPECT_TRUE(OrvaDeposit{}.isFutures);
}

TEST_F(AccountTest, PhysicalOrdersFillAtTheChartCloseWithTheHedgeTerms) {
    AddBars({{100, 100, 100, 100}, {100, 100, 100, 100}});
    HedgeInfo& hedge = account.GetOrCreateHedgeInfo(m.Key(), L"Field");
    hedge.multiplier = 0.01;
    hedge.basis = Money::FromDollars(-0.25);
    host.closes[{m.Key(), m.Date(0).GetDayNumber()}] = 450.0f;
    auto p = std::make_unique<FuturesPhysicalOrder>();
    p->contract = m.Key();
    p->SetAllDates(m.Date(0));
    p->userDescription = L"Field";
    p->SetAssociation(AssocSelected, true);
    FuturesPhysicalOrder& order = *p;
    account.AddPhysicalOrder(std::move(p));
    account.ComputeAsOf(m.Date(1));
    EXPECT_NEAR(order.filledPrice, 4.25, 1e-9);
    EXPECT_EQ(order.filledDate, m.Date(0));
    EXPECT_FALSE(order.TestAssociation(AssocSelected));
    account.ComputeAsOf(m.Date(0) - 3);  // before its placement
    EXPECT_EQ(order.filledDate, m.Date(0) - 3);
}

// Spread orders fill from the spread's own bars; the buy leg of a bought
// spread takes the bar's high, its sell leg the low.
TEST_F(AccountTest, SpreadFillsFromTheSpreadBar) {
    test::TradingSymbols::Ensure();
    const ContractKey spread(1, test::kCornId, "2014H", 1, test::kWheatId, "2014N");
    const orva::marketdata::FuturesDataHandle bars = BuildSpreadMonth(spread);
    ASSERT_GE(bars->GetRecords().size(), 3u);
    const auto& bar1 = bars->GetRecords()[1];
    for (int type : {kSpreadStop, kSpreadMarketOnClose, kSpreadLimit}) {
        SCOPED_TRACE(type);
        OrvaAccount a;
        auto buy = std::make_unique<FuturesOrder>();
        auto sell = std::make_unique<FuturesOrder>();
        buy->SetContract(ContractKey(test::kCornId, "2014H"));
        sell->SetContract(ContractKey(test::kWheatId, "2014N"));
        for (FuturesOrder* leg : {buy.get(), sell.get()}) {
            leg->spreadKey = spread;
            leg->orderType = type;
            leg->gtc = true;
            leg->quantity = 1;
            leg->SetAllDates(bars->GetRecords()[0].GetDate());
            leg->SetAssociation(AssocSpreadLeg, true);
            leg->SetAssociation(AssocSpreadBought, true);
        }
        buy->buy = true;
        sell->SetAssociation(AssocSellLeg, true);
        // Stop and limit around the close of bar 1 so that both fill there.
        buy->spreadPrice = type == kSpreadStop ? bar1.GetClose() - 1.0 : bar1.GetClose() + 1.0;
        FuturesOrder* sellPtr = sell.get();
        buy->AttachSellLeg(std::move(sell));
        FuturesOrder& buyRef = *buy;
        a.AddOrder(std::move(buy));
        a.ComputeAsOf(bar1.GetDate());
        ASSERT_TRUE(buyRef.IsFilled());
        EXPECT_TRUE(sellPtr->IsFilled());
        EXPECT_EQ(buyRef.spreadFill, static_cast<double>(bar1.GetClose()));
        EXPECT_EQ(sellPtr->spreadFill, static_cast<double>(bar1.GetClose()));
        EXPECT_EQ(buyRef.filledPrice, static_cast<double>(bar1.GetHigh()));
        EXPECT_EQ(sellPtr->filledPrice, static_cast<double>(bar1.GetLow()));
        // Two leg records, margined at the spread's margins.
        EXPECT_EQ(a.FillRecords().size(), 2u);
        EXPECT_GT(a.marginTotal.Cents(), 0);
    }
}

// A spread the user filled by hand, its legs placed on different days (each
// on the day before its own bar): both legs fill at their own prices on the
// user's date, both go back to unfilled when the account date goes back
// (neither with a fill date before its order date), and both fill again.
TEST_F(AccountTest, HandFilledSpreadKeepsBothLegs) {
    test::TradingSymbols::Ensure();
    const ContractKey spread(1, test::kCornId, "2014H", 1, test::kWheatId, "2014N");
    const orva::marketdata::FuturesDataHandle bars = BuildSpreadMonth(spread);
    ASSERT_GE(bars->GetRecords().size(), 6u);
    auto date = [&](std::size_t i) { return bars->GetRecords()[i].GetDate(); };
    OrvaAccount a;
    auto buy = std::make_unique<FuturesOrder>();
    auto sell = std::make_unique<FuturesOrder>();
    buy->SetContract(ContractKey(test::kCornId, "2014H"));
    sell->SetContract(ContractKey(test::kWheatId, "2014N"));
    buy->buy = true;
    buy->SetAllDates(date(0));
    sell->SetAllDates(date(1));
    buy->SetFilled(401.0, date(3));
    sell->SetFilled(603.0, date(3));
    for (FuturesOrder* leg : {buy.get(), sell.get()}) {
        leg->spreadKey = spread;
        leg->orderType = kSpreadMarketOnClose;
        leg->gtc = true;
        leg->quantity = 1;
        leg->SetAssociation(AssocSpreadLeg, true);
        leg->SetAssociation(AssocSpreadBought, true);
    }
    sell->SetAssociation(AssocSellLeg, true);
    FuturesOrder* sellLeg = sell.get();
    buy->AttachSellLeg(std::move(sell));
    FuturesOrder& buyLeg = *buy;
    a.AddOrder(std::move(buy));

    struct Step {
        const char* name;
        std::size_t bar;
        bool filled;
    };
    for (const Step& step : {Step{"on the user's date", 3, true}, Step{"later", 5, true},
                             Step{"back before the fill", 2, false}, Step{"forward again", 5, true},
                             Step{"on the user's date again", 3, true}}) {
        SCOPED_TRACE(step.name);
        a.ComputeAsOf(date(step.bar));
        EXPECT_EQ(buyLeg.IsFilled(), step.filled);
        EXPECT_EQ(sellLeg->IsFilled(), step.filled);
        EXPECT_GE(sellLeg->filledDate, sellLeg->orderDate);
        if (!step.filled) continue;
        EXPECT_EQ(buyLeg.filledDate, date(3));
        EXPECT_EQ(sellLeg->filledDate, date(3));
        EXPECT_EQ(buyLeg.filledPrice, 401.0);
        EXPECT_EQ(sellLeg->filledPrice, 603.0);
        ASSERT_EQ(a.FillRecords().size(), 2u);
        for (const auto& record : a.FillRecords()) EXPECT_EQ(record.fillDate, date(3));
    }
}

}  // namespace
}  // namespace orva::trading
