#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "platform/Registry.h"
#include "trading/AccountTesting.h"
#include "trading/OrvaAccount.h"

namespace orva::trading {
namespace {

using orva::marketdata::VDate;

/// One random account on a random-walk month: the same seed builds the same account.
struct RandomAccount {
    RandomAccount(const test::TestMonth& m, unsigned seed) {
        std::mt19937 rng(seed);
        const auto& bars = m.month->GetRecords();
        std::uniform_int_distribution<int> bar(0, static_cast<int>(bars.size()) - 2);
        std::uniform_int_distribution<int> type(0, 5), qty(1, 3), offset(-4, 4), coin(0, 1);
        account.initialBalance = Money::FromDollars(50000);
        for (int t = 0; t < 4; ++t)
            account.InsertTransaction({bars[static_cast<std::size_t>(bar(rng))].GetDate(),
                                       coin(rng) ? 2000.0 : -700.0, coin(rng) == 1});
        for (int k = 0; k < 40; ++k) {
            const std::size_t at = static_cast<std::size_t>(bar(rng));
            auto o = std::make_unique<FuturesOrder>();
            o->contract = m.Key();
            o->SetContractData(m.month);
            o->buy = coin(rng) == 1;
            o->orderType = type(rng);
            o->orderPrice = std::round(bars[at].GetClose()) + offset(rng);
            o->gtc = coin(rng) == 1;
            o->quantity = qty(rng);
            o->SetAllDates(bars[at].GetDate());
            account.AddOrder(std::move(o));
        }
    }
    OrvaAccount account;
};

class AccountPropertyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> step(-3, 3), range(0, 2);
        float close = 400;
        for (int i = 0; i < 80; ++i) {
            const float open = close + static_cast<float>(step(rng));
            close = open + static_cast<float>(step(rng));
            m.Add(open, std::max(open, close) + static_cast<float>(range(rng)),
                  std::min(open, close) - static_cast<float>(range(rng)), close);
        }
        FuturesOrder::SetCommission(2.5);
    }
    void TearDown() override { FuturesOrder::SetCommission(0.0); }
    platform::ScopedMemoryRegistry registry_;
    test::TestMonth m{932000, 0.01f};  // two price decimals
};

// Recomputing at a date and then at a later one equals recomputing at the
// later date directly (and the same backward); and equity is the money paid in plus the cash flows of
// all fills marked to the close, less the commission of every contract traded.
TEST_F(AccountPropertyTest, ReplayIsPathIndependentAndMoneyBalances) {
    const auto& bars = m.month->GetRecords();
    for (unsigned seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed * 31);
        std::uniform_int_distribution<int> pick(1, static_cast<int>(bars.size()) - 1);
        int d1 = pick(rng), d2 = pick(rng);
        if (d1 > d2) std::swap(d1, d2);
        const VDate early = bars[static_cast<std::size_t>(d1)].GetDate();
        const VDate late = bars[static_cast<std::size_t>(d2)].GetDate();

        RandomAccount stepped(m, seed), direct(m, seed);
        stepped.account.ComputeAsOf(early);
        stepped.account.ComputeAsOf(late);
        direct.account.ComputeAsOf(late);
        const OrvaAccount& a = stepped.account;
        const OrvaAccount& b = direct.account;
        EXPECT_EQ(a.accountEquity, b.accountEquity);
        EXPECT_EQ(a.closedFuturesPL, b.closedFuturesPL);
        EXPECT_EQ(a.openFuturesPL, b.openFuturesPL);
        EXPECT_EQ(a.marginTotal, b.marginTotal);
        EXPECT_EQ(a.longFuturesCount, b.longFuturesCount);
        EXPECT_EQ(a.shortFuturesCount, b.shortFuturesCount);
        ASSERT_EQ(a.Orders().Size(), b.Orders().Size());
        for (std::size_t i = 0; i < a.Orders().Size(); ++i) {
            const OrderBase& x = a.Orders().At(i);
            const OrderBase& y = b.Orders().At(i);
            EXPECT_EQ(x.filledDate, y.filledDate) << "order " << i;
            EXPECT_EQ(x.filledPrice, y.filledPrice) << "order " << i;
            EXPECT_EQ(x.cancelled, y.cancelled) << "order " << i;
        }

        // And back: the later date first, then the earlier one, equals the earlier one directly.
        RandomAccount back(m, seed), earlyOnly(m, seed);
        back.account.ComputeAsOf(late);
        back.account.ComputeAsOf(early);
        earlyOnly.account.ComputeAsOf(early);
        EXPECT_EQ(back.account.accountEquity, earlyOnly.account.accountEquity);
        EXPECT_EQ(back.account.marginTotal, earlyOnly.account.marginTotal);
        for (std::size_t i = 0; i < back.account.Orders().Size(); ++i) {
            EXPECT_EQ(back.account.Orders().At(i).filledDate, earlyOnly.account.Orders().At(i).filledDate) << i;
            EXPECT_EQ(back.account.Orders().At(i).cancelled, earlyOnly.account.Orders().At(i).cancelled) << i;
        }

        // The balance, from the orders and transactions alone.
        double paidIn = 50000;
        for (const OrvaDeposit& t : b.Transactions())
            if (t.isFutures && !(t.date > late)) paidIn += t.amount;
        const auto markAt = std::lower_bound(bars.begin(), bars.end(), late, [](const auto& r, const VDate& d) {
            return r.GetDate() < d;
        });
        const double mark = markAt->GetClose();
        double flows = 0, fees = 0;
        long long net = 0, turnover = 0;
        for (const auto& o : b.Orders().Orders()) {
            if (!o->IsFilled() || o->cancelled) continue;
            const double signedQty = o->buy ? o->quantity : -o->quantity;
            flows -= signedQty * o->filledPrice * 50;
            net += static_cast<long long>(signedQty);
            fees += o->quantity * 2.5;
            turnover += o->quantity;
        }
        flows += static_cast<double>(net) * mark * 50;
        // The only slack: each realized amount (at most one a fill) and the
        // open one are rounded to the cent, at most half a cent each.
        const double slack = 0.005 * static_cast<double>(turnover + 1) + 1e-9;
        EXPECT_NEAR(b.accountEquity.ToFraction(), paidIn + flows - fees, slack);
    }
}

}  // namespace
}  // namespace orva::trading
