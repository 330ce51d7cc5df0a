// What the account does for the book around it: clearing with the opening
// deposit, deleting a removed chart's orders, attaching a chart and the
// margin call with its scripted dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <vector>

#include "platform/Registry.h"
#include "trading/AccountTesting.h"
#include "trading/OrvaAccount.h"

namespace orva::trading {
namespace {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;

// The rows fit one rule: a negative S is added to the usable margin, a positive S is ignored, and
// the call is the amount by which the result lies below zero. So 1000 with S -1500 calls 500,
// while -200 with S 500 still calls the full 200.
TEST(MarginCallAmountTest, Table) {
    struct Case {
        const char* name;
        double usable, s, call;
    };
    const Case cases[] = {
        {"usable 1000, S -1500: the shortfall of both", 1000, -1500, 500},
        {"usable -200, S 0: the usable margin", -200, 0, 200},
        {"usable -200, S -300: both", -200, -300, 500},
        {"usable -200, S 500: the usable margin", -200, 500, 200},
        {"usable 1000, S -1000: covered exactly", 1000, -1000, 0},
        {"usable 0, S 0", 0, 0, 0},
        {"usable 10, S 5", 10, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(OrvaAccount::MarginCallAmount(Money::FromDollars(c.usable), c.s), c.call) << c.name;
}

// Each test gets a fresh account on a fake host whose chart shows one test month. Members are
// built in the order declared and destroyed in reverse, so registry_ is in place before the others
// and the account goes before the host and dialogs it works with.
class AccountBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        FuturesOrder::SetCommission(0.0);
        // The last argument, the close, runs 100, 90, 80, 70, 60, 50. Bar 3 is therefore 30 points
        // under the fill price of 100, a loss of 1500 dollars on one contract.
        for (int i = 0; i < 6; ++i) m.Add(100, 101, 99, 100 - 10 * static_cast<float>(i));
        host.chart.key = m.Key();
        host.chart.TakeBars(*m.month);
        account.SetHost(&host);
    }
    /// Bought by the user at 100 on bar 1: 50 dollars a point, 1000 initial margin.
    FuturesOrder& Long(int qty) {
        auto o = std::make_unique<FuturesOrder>();
        o->contract = m.Key();
        o->SetContractData(m.month);
        o->buy = true;
        o->quantity = qty;
        o->gtc = true;
        o->SetAllDates(m.Date(0));
        o->SetFilled(100, m.Date(1));
        // Taken before the move empties o; moving the pointer does not relocate the order itself.
        FuturesOrder& ref = *o;
        account.AddOrder(std::move(o));
        return ref;
    }

    // Shared by the whole fixture class, so every test month gets a key of its own, including a
    // second month made inside a test.
    inline static int nextId = 936000;
    platform::ScopedMemoryRegistry registry_;
    test::TestMonth m{nextId++, 0.01f};
    test::FakeHost host;
    test::CountingSound sound;
    test::ScriptedDialogs dialogs;
    OrvaAccount account;
};

TEST_F(AccountBookTest, ClearDropsEverythingAndMayOpenWithTheDeposit) {
    account.initialBalance = Money::FromDollars(10);
    account.InsertTransaction({m.Date(0), 100, true});
    Long(1);
    // Computing first gives the account derived figures, so the zero equity checked below shows
    // that Clear resets those as well as the entered data.
    account.ComputeAsOf(m.Date(2));
    account.Clear(false);
    EXPECT_EQ(account.Serialize(22, "<GET>"),
              "<ACCOUNT>\r\n<INITIAL_BALANCE>0.000000</INITIAL_BALANCE>\r\n</ACCOUNT>\r\n");
    EXPECT_EQ(account.accountEquity.Cents(), 0);
    account.Clear(true);
    ASSERT_EQ(account.Transactions().size(), 1u);
    EXPECT_EQ(account.Transactions()[0].date, VDate(0));
    EXPECT_EQ(account.Transactions()[0].amount, 50000.0);
    EXPECT_TRUE(account.Transactions()[0].isFutures);
}

// One order of another contract has to survive, while both the futures order and the physical
// order of the deleted contract go. This covers the two separate order lists with a single call.
TEST_F(AccountBookTest, DeletingAContractsOrders) {
    test::TestMonth other(nextId++);
    Long(1);
    auto keep = std::make_unique<FuturesOrder>();
    keep->contract = other.Key();
    account.AddOrder(std::move(keep));
    auto physical = std::make_unique<FuturesPhysicalOrder>();
    physical->contract = m.Key();
    account.AddPhysicalOrder(std::move(physical));
    account.DeleteOrdersOfContract(m.Key());
    ASSERT_EQ(account.Orders().Size(), 1u);
    EXPECT_EQ(account.Orders().At(0).contract, other.Key());
    EXPECT_TRUE(account.PhysicalOrders().empty());
}

TEST_F(AccountBookTest, MarginCallAsksForTheShortfallAndBooksAnAcceptedDeposit) {
    account.InsertTransaction({m.Date(0), 1500, true});
    Long(1);  // 1000 initial margin; the close falls 10 points (500 dollars) a bar
    struct Case {
        const char* name;
        std::size_t bar;
        MarginCallAnswer answer;
        bool called;
        std::size_t deposits;  // transactions afterwards
        double usable;         // the usable margin the views read afterwards
    };
    // The cases share one account and run in order. The accepted deposit must stay last, because
    // it remains booked: it lifts the usable margin from -900 to 0 and would remove the shortfall
    // the two cases before it rely on.
    const Case cases[] = {
        {"no call on the fill day", 1, {true, 100, VDate(0)}, false, 1, 0},  // 1500 - 500 - 1000 initial
        {"a call refused books nothing", 3, {false, 900, m.Date(3)}, true, 1, -900},
        {"a call accepted with 0 books nothing", 3, {true, 0, m.Date(3)}, true, 1, -900},
        {"a call accepted books the deposit, which counts at once", 3, {true, 900, m.Date(3)}, true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.asked.clear();
        dialogs.answer = c.answer;
        host.hints.clear();
        // The host's counter runs on across the cases, so each case compares against its own
        // starting value.
        const int stops = host.playbackStops;
        EXPECT_EQ(account.CheckMarginCall(m.Date(c.bar)), c.called);
        EXPECT_EQ(account.asOfDate, m.Date(c.bar));
        EXPECT_EQ(dialogs.asked.size(), c.called ? 1u : 0u);
        EXPECT_EQ(account.Transactions().size(), c.deposits);
        // Read straight after the check, with no further compute by the test: an accepted deposit
        // must already be in the figure.
        EXPECT_DOUBLE_EQ(account.usableMargin.ToFraction(), c.usable);
        // Without a call the dialog list is empty, and reading asked[0] below would be out of
        // range.
        if (!c.called) continue;  // (the fill on its own day stops playback as its notice)
        EXPECT_EQ(host.playbackStops, stops + 1);
        EXPECT_EQ(dialogs.asked[0].date, m.Date(c.bar));
        // On bar 3: 1500 paid in, 1500 lost (70 against 100), 900 maintenance:
        // usable margin -900 and S = 0.
        EXPECT_DOUBLE_EQ(dialogs.asked[0].callAmount, 900.0);
        // Expected after all three calls, including the two that book nothing.
        EXPECT_EQ(host.hints.back(), orva::chart::hint::kTransactionsChanged);
        // The views were told of the call's date before its dialog asked.
        const auto told = std::find(host.hints.begin(), host.hints.end(), orva::chart::hint::kChartDisplay);
        EXPECT_TRUE(told != host.hints.end() && told + 1 != host.hints.end());
    }
}

TEST_F(AccountBookTest, AttachingTestsTheMarginCallOnDailyAndSpreadChartsOnly) {
    Long(1);
    // With no deposit made, the long position is short of margin on this bar. A chart type that
    // tests the margin must therefore ask, and silence means that the test was not made.
    host.chart.currentBar = 3;
    struct Case {
        const char* name;
        int type;
        bool asked;
    };
    for (const Case& c : {Case{"contract daily", 1, true}, Case{"long-term daily", 2, false},
                          Case{"weekly", 3, false}, Case{"monthly", 4, false}}) {
        dialogs.asked.clear();
        // Emptied for each case, so the check below also proves that the chart types which do not
        // ask send the views no hint at all.
        host.hints.clear();
        host.chart.chartType = c.type;
        account.AttachChart();
        EXPECT_EQ(dialogs.asked.size(), c.asked ? 1u : 0u) << c.name;
        EXPECT_EQ(host.hints.empty(), !c.asked) << c.name;
    }
    // The host stays attached but has no current chart, which AttachChart must accept without
    // asking.
    host.hasChart = false;
    dialogs.asked.clear();
    account.AttachChart();
    EXPECT_TRUE(dialogs.asked.empty());
}

}  // namespace
}  // namespace orva::trading
