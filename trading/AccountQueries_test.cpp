/*
 * Checks the account's query methods by writing its public totals directly and comparing the
 * answers with hand-worked numbers. Only the futures position goes through an order and a
 * recompute; the other cases skip the replay, so a failure there points at the query itself. The
 * fixture ties the account to a fake host whose chart shows the same contract month that the
 * orders use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Registry.h"
#include "trading/AccountTesting.h"
#include "trading/OrvaAccount.h"

namespace orva::trading {
namespace {

using orva::marketdata::ContractKey;

// Members are destroyed in reverse order, so the account goes before the host it points to, and
// the sound player is put back after that.
class QueriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The commission is a static setting shared by all futures orders, so a value left by
        // another test would carry over without this reset.
        FuturesOrder::SetCommission(0.0);
        for (int i = 0; i < 4; ++i) m.Add(100, 101, 99, 100);
        // The chart needs the month's key because the unit calculation finds the contract size
        // through the chart's symbol. The bars are copied, so they must be added first.
        host.chart.key = m.Key();
        host.chart.TakeBars(*m.month);
        account.SetHost(&host);
    }
    // Each month takes a fresh id, since TestMonth adds its symbol to a shared database and does
    // not remove it.
    inline static int nextId = 940000;
    platform::ScopedMemoryRegistry registry_;
    test::TestMonth m{nextId++, 0.01f};  // 5000 units a contract
    test::FakeHost host;
    test::CountingSound sound;
    OrvaAccount account;
};

// Long: bought calls, sold puts and long futures; short: sold calls, bought puts and short futures.
TEST_F(QueriesTest, NetDeltaPositionTable) {
    struct Case {
        const char* name;
        std::array<double, 4> deltas;  // bought puts, sold puts, bought calls, sold calls
        int futures;
        std::array<std::int64_t, 2> physical;  // contracts, units
        double contracts, units;
        const wchar_t* text;
    };
    // In the mixed case, 0.5 bought calls less 2 short futures is -1.5: that rounds to -2
    // contracts but gives -7500 units. In the hedge, -1 plus 2 physical contracts is 1, and 10000
    // less 5000 is 5000 units.
    const Case cases[] = {
        {"flat", {0, 0, 0, 0}, 0, {0, 0}, 0, 0, L"None / 0"},
        {"2.5 long rounds away from zero", {0, 0.5, 2.0, 0}, 0, {0, 0}, 3, 12500, L"None / Long 3"},
        {"2.5 short rounds away from zero", {1.5, 0, 0, 1.0}, 0, {0, 0}, -3, -12500, L"None / Short 3"},
        {"futures and options", {0, 0, 0.5, 0}, -2, {0, 0}, -2, -7500, L"None / Short 2"},
        {"a hedge of 10000 units short one contract", {0, 0, 0, 0}, -1, {2, 10000}, 1, 5000, L"5k bu / Long 1"},
    };
    for (const Case& c : cases) {
        // Each pass overwrites all three inputs, so nothing carries over from the case before.
        account.optionDeltaTotalsChart = c.deltas;
        account.chartNetFutures = c.futures;
        account.physicalCountsChart = c.physical;
        EXPECT_DOUBLE_EQ(account.GetNetDeltaPosition(false), c.contracts) << c.name;
        EXPECT_DOUBLE_EQ(account.GetNetDeltaPosition(true), c.units) << c.name;
        EXPECT_EQ(account.GetPositionText(), c.text) << c.name;
    }
    // The totals of the last case are still in place, so the zero comes from the absent chart and
    // not from an empty position.
    host.hasChart = false;
    EXPECT_EQ(account.GetNetDeltaPosition(false), 0.0);
    OrvaAccount alone;
    EXPECT_EQ(alone.GetPositionText(), L"");
}

TEST_F(QueriesTest, PositionQuantityOfAContract) {
    EXPECT_EQ(account.GetPositionQuantity(ContractKey()), 0);
    EXPECT_EQ(account.GetPositionQuantity(m.Key()), 0);
    auto o = std::make_unique<FuturesOrder>();
    o->contract = m.Key();
    o->SetContractData(m.month);
    // A sold order shows that the answer below is the plain size 3, not -3.
    o->buy = false;
    o->quantity = 3;
    o->gtc = true;
    o->SetAllDates(m.Date(0));
    o->SetFilled(100, m.Date(1));
    account.AddOrder(std::move(o));
    // The test never sets the position flag on this order itself, yet the query requires it, so
    // the order must have been flagged by the calls up to here.
    account.ComputeAsOf(m.Date(2));
    EXPECT_EQ(account.GetPositionQuantity(m.Key()), 3);
    // A second symbol keeps the futures order from matching first and hiding the physical one.
    test::TestMonth other(nextId++);
    auto physical = std::make_unique<FuturesPhysicalOrder>();
    physical->contract = other.Key();
    physical->quantity = 500;
    physical->SetAssociation(AssocPosition, true);
    account.AddPhysicalOrder(std::move(physical));
    EXPECT_EQ(account.GetPositionQuantity(other.Key()), 1);
}

TEST_F(QueriesTest, FuturesMarginAndDaySums) {
    account.marginTotal = Money::FromDollars(3000);
    account.marginOptions = Money::FromDollars(1200);
    account.marginTotalChart = Money::FromDollars(1000);
    account.marginOptionsChart = Money::FromDollars(1500);
    EXPECT_DOUBLE_EQ(account.GetFuturesMargin(false), 1800);
    EXPECT_DOUBLE_EQ(account.GetFuturesMargin(true), -500) << "not bounded below";
    account.physicalDayValueA = Money::FromDollars(10);
    account.openPhysicalPL = Money::FromDollars(20);
    account.physicalCash = Money::FromDollars(30);
    // The fourth amount is there to show it is ignored: 1 + 2 + 3 gives 6, not 10.
    account.prevDaySnapshot = {Money::FromDollars(1), Money::FromDollars(2), Money::FromDollars(3), Money::FromDollars(4)};
    EXPECT_DOUBLE_EQ(account.GetDaySum(true), 60);
    EXPECT_DOUBLE_EQ(account.GetDaySum(false), 6);
}

}  // namespace
}  // namespace orva::trading
