// Deposits and withdrawals through the scripted dialogs: what is booked,
// where it goes in the list, the funds test of withdrawals and their edits,
// and the account date every way out of a dialog leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "testsupport/FakePrompter.h"
#include "trading/AccountTesting.h"
#include "trading/OrvaAccount.h"

namespace orva::trading {
namespace {

using orva::marketdata::VDate;

// The fixture gives each test a new account over six bars with falling closes and answers its
// dialogs from a script, so a test queues its answers first and then calls the account in that
// same order. An answer holds the ok flag, a date, a positive amount and an account choice, and
// the account books it as a signed entry in its transaction list. The tests then compare that list
// with the recorded dialogs, message boxes and host hints. Tests of the funds rule call FundAndBuy
// first, so that equity differs from bar to bar.
class TransactionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Commission is static and outlives a test, so it is zeroed here to keep another test's
        // rate out of the equity figures.
        FuturesOrder::SetCommission(0.0);
        for (int i = 0; i < 6; ++i) m.Add(100, 101, 99, 100 - 2 * static_cast<float>(i));
        host.chart.key = m.Key();
        host.chart.TakeBars(*m.month);
        account.SetHost(&host);
    }
    /// 1000 dollars deposited before the bars and one contract bought at 100 on bar 1
    /// (50 dollars a point, the close falling 2 points a bar).
    void FundAndBuy() {
        account.InsertTransaction({m.Date(0) - 10, 1000.0, true});
        auto o = std::make_unique<FuturesOrder>();
        o->contract = m.Key();
        o->SetContractData(m.month);
        o->buy = true;
        o->quantity = 1;
        o->gtc = true;
        o->SetAllDates(m.Date(0));
        // The fill is set by hand, so equity from bar 1 on is 1000 + (close - 100) x 50: 900 on
        // bar 1, 800 on bar 2, 700 on bar 3 and 500 on bar 5.
        o->SetFilled(100, m.Date(1));
        account.AddOrder(std::move(o));
    }
    std::vector<double> Amounts() const {
        std::vector<double> out;
        for (const OrvaDeposit& t : account.Transactions()) out.push_back(t.amount);
        return out;
    }

    // Each fixture takes the next id, so no two tests here work on the same contract.
    inline static int nextId = 937000;
    platform::ScopedMemoryRegistry registry_;
    test::TestMonth m{nextId++, 0.01f};
    test::FakeHost host;
    test::CountingSound sound;
    test::ScriptedDialogs dialogs;
    orva::test::FakePrompter prompter;
    // Declared last and so destroyed first, while the host it was given a pointer to still exists.
    OrvaAccount account;
};

TEST_F(TransactionsTest, DepositsAreBookedOnOkOnly) {
    account.asOfDate = m.Date(2);
    dialogs.transactionAnswers = {{false, m.Date(2), 500, 0}, {true, m.Date(3), 500, 0}, {true, m.Date(3), 100, 1}};
    EXPECT_FALSE(account.OnDeposit());
    EXPECT_TRUE(account.Transactions().empty());
    EXPECT_EQ(host.modified, 0);
    EXPECT_TRUE(account.OnDeposit());
    // The amount passed in only fills the dialog beforehand; the booking still waits for the
    // scripted ok.
    EXPECT_TRUE(account.Deposit(m.Date(3), 100));
    ASSERT_EQ(dialogs.deposits.size(), 3u);
    EXPECT_EQ(dialogs.deposits[0].date, m.Date(2)) << "the dialog opens at the account date";
    EXPECT_EQ(dialogs.deposits[2].amount, 100.0f);
    EXPECT_FALSE(dialogs.deposits[0].showAccountChoice) << "no hedging: no account choice";
    // One date: the larger amount first; the choice 1 is the physical account.
    EXPECT_EQ(Amounts(), (std::vector<double>{500, 100}));
    EXPECT_TRUE(account.Transactions()[0].isFutures);
    EXPECT_FALSE(account.Transactions()[1].isFutures);
    // One change for each booked deposit; the cancelled dialog adds none.
    EXPECT_EQ(host.modified, 2);
    EXPECT_EQ(host.hints.back(), orva::chart::hint::kTransactionsChanged);
}

TEST_F(TransactionsTest, WithdrawalFundsTestTable) {
    FundAndBuy();
    // Equity on bar 3: 1000 + (94 - 100) x 50 = 700.
    struct Case {
        const char* name;
        TransactionAnswer answer;
        bool booked;
        bool nsf;
    };
    // The booked case has to come last, because it takes the equity on bar 3 from 700 to 0. It
    // also shows which date counts: the account stands at bar 5, where equity is only 500, yet 700
    // dated bar 3 is accepted.
    const Case cases[] = {
        {"cancelled", {false, m.Date(3), 100, 0}, false, false},
        {"above the equity at its date", {true, m.Date(3), 700.5f, 0}, false, true},
        {"exactly the equity at its date", {true, m.Date(3), 700, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account.asOfDate = m.Date(5);
        // The account and prompter are shared by the rounds, so the checks compare growth since
        // this point, not totals.
        const std::size_t before = account.Transactions().size();
        const std::size_t boxes = prompter.Count();
        test::ScriptedDialogs round;  // each round a script of its own
        round.transactionAnswers = {c.answer};
        EXPECT_EQ(account.OnWithdraw(), c.booked);
        EXPECT_EQ(account.Transactions().size(), before + (c.booked ? 1 : 0));
        EXPECT_EQ(prompter.Count(), boxes + (c.nsf ? 1 : 0));
        if (c.nsf) {
            EXPECT_EQ(prompter.Asked().back().caption, L"NSF: Insufficient Funds");
            EXPECT_EQ(prompter.Asked().back().text,
                      L"Your account has insufficient funds for this withdrawal.\nPlease try again using a smaller "
                      L"amount.");
        }
        // Every way out leaves the account computed at its own date.
        const double atDate = account.accountEquity.ToFraction();
        EXPECT_EQ(account.asOfDate, m.Date(5));
        // The equity was read before this call because ComputeAsOf works the account out afresh;
        // read afterwards, the two would agree whatever the dialog had left behind.
        EXPECT_DOUBLE_EQ(atDate, account.ComputeAsOf(m.Date(5)));
    }
    EXPECT_EQ(account.Transactions().back().amount, -700.0);
    EXPECT_EQ(account.Transactions().back().date, m.Date(3));
}

TEST_F(TransactionsTest, EditingAWithdrawalTestsTheFundsWithTheOldAmountBooked) {
    FundAndBuy();
    account.InsertTransaction({m.Date(3), -350.0, true});  // equity on bar 3 now 350
    account.asOfDate = m.Date(4);
    // The deposit dated before bar 0 holds index 0. The withdrawal stays at index 1 even when it
    // moves to bar 2, which is still later.
    const std::size_t at = 1;
    ASSERT_EQ(account.Transactions()[at].amount, -350.0);
    test::ScriptedDialogs round;
    // The first two answers are tested against 350, so 400 fails and 350 just fits. The third is
    // dated bar 2, before the old withdrawal takes effect, where equity is 1000 + (96 - 100) x 50
    // = 800.
    round.transactionAnswers = {{true, m.Date(3), 400, 0}, {true, m.Date(3), 350, 0}, {true, m.Date(2), 300, 0}};
    EXPECT_FALSE(account.EditTransaction(at)) << "400 against an equity of 350 with the 350 still taken off";
    ASSERT_EQ(round.withdrawals.size(), 1u);
    EXPECT_EQ(round.withdrawals[0].amount, 350.0f) << "the dialog shows the withdrawal's size";
    EXPECT_EQ(account.Transactions()[at].amount, -350.0);
    EXPECT_TRUE(account.EditWithdrawal(at));
    EXPECT_EQ(account.Transactions()[at].amount, -350.0);
    EXPECT_TRUE(account.EditWithdrawal(at));
    EXPECT_EQ(account.Transactions()[at].amount, -300.0);
    EXPECT_EQ(account.Transactions()[at].date, m.Date(2));
    EXPECT_EQ(account.asOfDate, m.Date(4));
}

TEST_F(TransactionsTest, AnEditedDepositTakesItsPlaceByDate) {
    account.InsertTransaction({m.Date(1), 100.0, true});
    account.InsertTransaction({m.Date(2), 200.0, true});
    account.InsertTransaction({m.Date(3), 300.0, true});
    test::ScriptedDialogs round;
    round.transactionAnswers = {{true, m.Date(4), 150, 0}};
    // Index 0 names the deposit only until the edit: its new date, bar 4, sends it to the end of
    // the list.
    ASSERT_TRUE(account.EditTransaction(0));
    EXPECT_EQ(Amounts(), (std::vector<double>{200, 300, 150}));
    // The cash of bar 3 holds what was paid in up to it, the moved deposit not yet.
    account.ComputeAsOf(m.Date(3));
    EXPECT_EQ(account.futuresCash.Cents(), 50000);
    account.ComputeAsOf(m.Date(4));
    EXPECT_EQ(account.futuresCash.Cents(), 65000);
}

TEST_F(TransactionsTest, DeletingAndResetting) {
    account.InsertTransaction({m.Date(1), 100.0, true});
    // With one entry in the list, index 1 is past the end and is refused without a change.
    EXPECT_FALSE(account.DeleteTransaction(1));
    EXPECT_TRUE(account.DeleteTransaction(0));
    EXPECT_TRUE(account.Transactions().empty());
    account.asOfDate = m.Date(3);
    // This reset leaves an opening deposit of 50,000 rather than an empty list, and the equity is
    // already worked out from it when the call returns.
    account.Clear(true);
    EXPECT_EQ(account.asOfDate, VDate(0));
    ASSERT_EQ(account.Transactions().size(), 1u);
    EXPECT_EQ(account.Transactions()[0].amount, 50000.0);
    EXPECT_EQ(account.accountEquity.Cents(), 5000000);
    EXPECT_EQ(host.hints.back(), orva::chart::hint::kTransactionsChanged);
}

}  // namespace
}  // namespace orva::trading
