#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Registry.h"
#include "tools/ToolOrderFutures.h"
#include "trading/AccountTesting.h"
#include "trading/ContractLookup.h"
#include "trading/OrvaAccount.h"
#include "trading/RunningPosition.h"
#include "trading/TradingTestSymbols.h"

namespace orva::trading {
namespace {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;

// The running position: named fill sequences and the net and average they end with.
TEST(RunningPositionTest, NetAndAverageTable) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::int64_t, double>> fills;  // signed quantity, price
        std::int64_t net;
        double average;
    };
    const Case cases[] = {
        {"no fills", {}, 0, 0.0},
        {"one buy", {{2, 100}}, 2, 100},
        {"buy 2 at 100, buy 1 at 106", {{2, 100}, {1, 106}}, 3, 102},
        {"then sell 1 at 110 keeps the average", {{2, 100}, {1, 106}, {-1, 110}}, 2, 102},
        {"then sell 3 at 95 crosses to short 1 at 95", {{2, 100}, {1, 106}, {-1, 110}, {-3, 95}}, -1, 95},
        {"buy 1 at 100, sell 1 at 105 is flat", {{1, 100}, {-1, 105}}, 0, 105},
        {"short side grows averaged", {{-1, 50}, {-3, 54}}, -4, 53},
        {"short shrinks keeps the average", {{-4, 53}, {2, 40}}, -2, 53},
        {"short reaching zero restarts at the price", {{-2, 53}, {2, 40}, {1, 41}}, 1, 41},
    };
    for (const Case& c : cases) {
        std::vector<PositionFill> fills;
        int day = 10;
        for (auto [q, p] : c.fills) fills.push_back({q, p, VDate(day), VDate(day + 1)}), day += 2;
        const RunningPosition r = RunPosition(fills);
        EXPECT_EQ(r.net, c.net) << c.name;
        if (c.net != 0) EXPECT_DOUBLE_EQ(r.average, c.average) << c.name;
        if (!fills.empty()) {
            EXPECT_EQ(r.orderDate, fills.back().orderDate) << c.name;
            EXPECT_EQ(r.filledDate, fills.back().filledDate) << c.name;
        }
    }
}

class PositionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FuturesOrder::SetCommission(0.0);
        account.SetHost(&host);
        host.chart.key = m.Key();
        for (int i = 0; i < 6; ++i) m.Add(100, 101, 99, 100 + static_cast<float>(i));
        host.chart.TakeBars(*m.month);
    }
    void TearDown() override { FuturesOrder::SetCommission(0.0); }
    /// A futures order the user filled at `price` on bar `bar` (placed the bar before).
    FuturesOrder& Filled(bool buy, double price, std::size_t bar, int qty, const test::TestMonth* month = nullptr) {
        const test::TestMonth& on = month ? *month : m;
        auto o = std::make_unique<FuturesOrder>();
        o->contract = on.Key();
        o->SetContractData(on.month);
        o->buy = buy;
        o->quantity = qty;
        o->gtc = true;
        o->SetAllDates(on.Date(bar - 1));
        o->SetFilled(price, on.Date(bar));
        FuturesOrder& ref = *o;
        EXPECT_TRUE(account.AddOrder(std::move(o)));
        return ref;
    }
    std::vector<const OrderBase*> Positions() const {
        std::vector<const OrderBase*> out;
        for (const auto& o : account.Orders().Orders())
            if (o->TestAssociation(AssocPosition)) out.push_back(o.get());
        return out;
    }
    const FuturesOrder* FuturesPosition(const ContractKey& key) const {
        for (const OrderBase* o : Positions())
            if (o->Kind() == OrderKind::Futures && o->contract == key) return static_cast<const FuturesOrder*>(o);
        return nullptr;
    }

    inline static int nextId = 934000;
    platform::ScopedMemoryRegistry registry_;
    test::TestMonth m{nextId++, 0.01f};  // two price decimals, 50 dollars a point
    test::FakeHost host;
    test::CountingSound sound;
    OrvaAccount account;
};

TEST_F(PositionsTest, FuturesPositionFollowsTheFillsBothWays) {
    Filled(true, 100, 1, 2);
    Filled(true, 106, 2, 1);
    Filled(false, 110, 3, 1);
    Filled(false, 95, 4, 3);
    struct Step {
        std::size_t bar;
        bool exists;
        bool buy;
        int quantity;
        double average;
    };
    // Forward and then backward: the position order is updated, never duplicated.
    const Step steps[] = {{0, false, false, 0, 0}, {1, true, true, 2, 100}, {2, true, true, 3, 102},
                          {3, true, true, 2, 102}, {4, true, false, 1, 95},  {2, true, true, 3, 102},
                          {0, false, false, 0, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE("bar " + std::to_string(s.bar));
        account.ComputeAsOf(m.Date(s.bar));
        const FuturesOrder* p = FuturesPosition(m.Key());
        ASSERT_EQ(p != nullptr, s.exists);
        EXPECT_EQ(Positions().size(), s.exists ? 1u : 0u);
        if (!s.exists) continue;
        EXPECT_EQ(p->buy, s.buy);
        EXPECT_EQ(p->quantity, s.quantity);
        EXPECT_DOUBLE_EQ(p->filledPrice, s.average);
        EXPECT_EQ(p->filledDate, m.Date(s.bar));
        EXPECT_EQ(p->orderDate, m.Date(s.bar - 1));
        EXPECT_TRUE(p->IsFilled());
        EXPECT_TRUE(p->TestAssociation(AssocManualFill));
        EXPECT_TRUE(p->gtc);
        EXPECT_EQ(p->description, L"Futures Position");
        // Marked at the bar's close: (close - average) x quantity x 50 x side.
        const double close = 100 + static_cast<double>(s.bar);
        EXPECT_NEAR(p->GetOpenProfit(), (s.buy ? 1 : -1) * (close - s.average) * s.quantity * 50, 1e-6);
    }
}

// The position order takes its last fill's order date and stands where an
// order of that date goes in the list, the place the book reader gives it: a
// buy of 2 filled on bar 1, a stop placed on bar 2 (after the position order
// was made), a sell of 1 filled on bar 4. Stepped forward and back, the list
// stays in date order, the order the reader puts a book's orders in (the
// sample book's round trip is tested with the sample data).
TEST_F(PositionsTest, APositionOrderKeepsItsDatePlaceInTheList) {
    Filled(true, 100, 1, 2);
    auto stop = std::make_unique<FuturesOrder>();
    stop->contract = m.Key();
    stop->SetContractData(m.month);
    stop->buy = false;
    stop->quantity = 1;
    stop->orderType = kStop;
    stop->orderPrice = 50;
    stop->gtc = true;
    stop->SetAllDates(m.Date(2));
    for (const std::size_t bar : {1u, 2u, 3u, 4u, 5u, 3u, 5u}) {
        SCOPED_TRACE("bar " + std::to_string(bar));
        if (bar == 3 && stop) ASSERT_TRUE(account.AddOrder(std::move(stop)));
        if (bar == 4 && account.Orders().Size() == 3) Filled(false, 104, 4, 1);
        account.ComputeAsOf(m.Date(bar));
        ASSERT_NE(FuturesPosition(m.Key()), nullptr);
        std::vector<VDate> dates;
        for (const auto& o : account.Orders().Orders()) dates.push_back(o->orderDate);
        EXPECT_TRUE(std::is_sorted(dates.begin(), dates.end()))
            << "the orders are out of date order: a book read back holds them elsewhere";
    }
}

// Two fills of one day meet in the order their fill rules put them in the
// bar, wherever their orders stand in the list: a long 3 at 100, then on one
// bar a protective sell stop 2 at 103 (placed first) and a new buy of 30.
// The position order's average and open profit, and the account's open
// futures profit and loss, all take the fills in that order.
TEST_F(PositionsTest, SameDayFillsMeetInTheirBarOrder) {
    FuturesOrder::SetCommission(12.5);
    struct Case {
        const char* name;
        float open;         ///< of the bar both fill on
        int newOrderType;   ///< of the buy of 30
        double average;     ///< of the long 31
    };
    const Case cases[] = {
        {"market at the open, then the stop met in the bar", 106, kMarket, (3 * 100.0 + 30 * 106.0) / 33},
        {"the stop gapped to the open: both at the open, in list order", 102.5f, kMarket,
         (1 * 100.0 + 30 * 102.5) / 31},
        {"the stop met in the bar, then market on close", 106, kMarketOnClose, (1 * 100.0 + 30 * 104.0) / 31},
    };
    for (const Case& c : cases) {
        test::TestMonth day{nextId++, 0.01f};
        day.Add(100, 101, 99, 100);
        day.Add(100, 101, 99, 100);
        day.Add(104, 105, 103.5f, 104.5f);  // the stop is not met
        day.Add(c.open, 107, 102, 104);     // both fill
        test::FakeHost dayHost;
        dayHost.chart.key = day.Key();
        dayHost.chart.TakeBars(*day.month);
        OrvaAccount dayAccount;
        dayAccount.SetHost(&dayHost);
        auto held = std::make_unique<FuturesOrder>();
        held->contract = day.Key();
        held->SetContractData(day.month);
        held->buy = true;
        held->quantity = 3;
        held->SetAllDates(day.Date(0));
        held->SetFilled(100, day.Date(1));
        ASSERT_TRUE(dayAccount.AddOrder(std::move(held)));
        ASSERT_TRUE(dayAccount.AddOrder(day.Order(false, kStop, 103, 1, 2)));
        ASSERT_TRUE(dayAccount.AddOrder(day.Order(true, c.newOrderType, 0, 2, 30)));

        dayAccount.ComputeAsOf(day.Date(3));
        const FuturesOrder* p = nullptr;
        for (const auto& o : dayAccount.Orders().Orders())
            if (o->TestAssociation(AssocPosition)) p = static_cast<const FuturesOrder*>(o.get());
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_TRUE(p->buy) << c.name;
        EXPECT_EQ(p->quantity, 31) << c.name;
        EXPECT_NEAR(p->filledPrice, c.average, 1e-6) << c.name;  // ticks of 0.01f
        // The exact move on the 31 lots, to the cent, less a commission each.
        const double gain = std::round((104 - c.average) * 31 * 50 * 100) / 100;
        EXPECT_NEAR(p->GetOpenProfit(), gain - 31 * 12.5, 1e-6) << c.name;
        EXPECT_NEAR(ToFraction(dayAccount.openFuturesPL), p->GetOpenProfit(), 1e-9)
            << c.name << ": the account's open futures P/L and the position's";
    }
}

TEST_F(PositionsTest, FlatFillsMakeNoPosition) {
    Filled(true, 100, 1, 1);
    Filled(false, 105, 2, 1);
    account.ComputeAsOf(m.Date(3));
    EXPECT_TRUE(Positions().empty());
    EXPECT_EQ(account.Orders().Size(), 2u);
}

// A long position of 1 at 102.1, the close 104.3 (single precision), 50
// dollars a point and 12.50 a side: the close is taken at its two decimals,
// the move is 2.20 and the open profit 97.50; valued on a spread chart it
// pays the commission twice.
TEST_F(PositionsTest, ValuationTakesTheCloseAtItsDecimalsAndPaysCommissionPerLeg) {
    FuturesOrder::SetCommission(12.5);
    host.chart.closes.back() = 104.3f;
    FuturesOrder position;
    position.contract = m.Key();
    position.buy = true;
    position.quantity = 1;
    position.filledPrice = 102.1;
    struct Case {
        const char* name;
        bool spread;
        double expected;
    };
    for (const Case& c : {Case{"futures", false, 97.5}, Case{"spread", true, 85.0}}) {
        host.chart.currentBar = static_cast<int>(host.chart.closes.size()) - 1;
        account.asOfDate = m.Date(5) + 30;  // after the last bar: the last bar's close
        account.ValuePosition(position, host.chart, c.spread);
        EXPECT_NEAR(position.GetOpenProfit(), c.expected, 1e-9) << c.name;
    }
}

// An average of several fills can carry more decimals than the price: long 4
// from 100.25, 100.50 and twice 100.75 averages 100.5625. Its profit is the
// exact move times the lots and the point value, rounded once to the cent,
// and the position order (the marker's and the ledger's figure) and the
// account's open and closed futures P/L take the same amount.
TEST_F(PositionsTest, AnAverageFinerThanThePriceIsValuedToTheCent) {
    struct Fill {
        bool buy;
        double price;
        int quantity;
    };
    struct Case {
        const char* name;
        std::vector<Fill> fills;  ///< filled on bars 1, 2, ...
        float close;              ///< of the bar after the last fill
        double open;              ///< the open futures P/L, dollars
        double closed;            ///< the realised futures P/L, dollars
        double commission;        ///< per side
    };
    const std::vector<Fill> long4 = {{true, 100.25, 1}, {true, 100.50, 1}, {true, 100.75, 2}};
    const std::vector<Fill> short4 = {{false, 100.25, 1}, {false, 100.50, 1}, {false, 100.75, 2}};
    auto then = [](std::vector<Fill> fills, Fill f) {
        fills.push_back(f);
        return fills;
    };
    const Case cases[] = {
        {"long 4 at 100.5625 marked at 100.25", long4, 100.25f, -0.3125 * 4 * 50, 0, 0},
        {"short 4 at 100.5625 marked at 100.25", short4, 100.25f, 0.3125 * 4 * 50, 0, 0},
        {"long 4 at 100.5625 marked at 100.57", long4, 100.57f, 1.50, 0, 0},  // 0.0075 x 200
        {"with 12.50 a side", long4, 100.25f, -62.50 - 4 * 12.5, 0, 12.5},
        {"sell 1 at 101: a half cent rounds away from zero", then(long4, {false, 101.00, 1}), 100.25f,
         -46.88, 21.88, 0},  // -0.3125 x 3 x 50 = -46.875, 0.4375 x 50 = 21.875
        {"sell 6 at 100 crosses to short 2", then(long4, {false, 100.00, 6}), 100.25f, -0.25 * 2 * 50, -112.50,
         0},  // -0.5625 x 4 x 50
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FuturesOrder::SetCommission(c.commission);
        test::TestMonth month{nextId++, 0.01f};
        month.Add(100, 101, 99, 100);
        for (std::size_t k = 0; k < c.fills.size(); ++k) month.Add(100, 101, 99, 100);
        month.Add(100, 101, 99, c.close);
        test::FakeHost caseHost;
        caseHost.chart.key = month.Key();
        caseHost.chart.TakeBars(*month.month);
        OrvaAccount caseAccount;
        caseAccount.SetHost(&caseHost);
        for (std::size_t k = 0; k < c.fills.size(); ++k) {
            auto o = std::make_unique<FuturesOrder>();
            o->contract = month.Key();
            o->SetContractData(month.month);
            o->buy = c.fills[k].buy;
            o->quantity = c.fills[k].quantity;
            o->SetAllDates(month.Date(k));
            o->SetFilled(c.fills[k].price, month.Date(k + 1));
            ASSERT_TRUE(caseAccount.AddOrder(std::move(o)));
        }
        caseAccount.ComputeAsOf(month.Date(c.fills.size() + 1));
        const FuturesOrder* p = nullptr;
        for (const auto& o : caseAccount.Orders().Orders())
            if (o->TestAssociation(AssocPosition)) p = static_cast<const FuturesOrder*>(o.get());
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->GetOpenProfit(), c.open, 1e-6) << "the position order's open profit";
        EXPECT_NEAR(ToFraction(caseAccount.openFuturesPL), c.open, 1e-9) << "the account's open futures P/L";
        EXPECT_NEAR(ToFraction(caseAccount.closedFuturesPL), c.closed, 1e-9) << "the account's realised futures P/L";
    }
}

// A position held past its contract's last bar keeps the value of its last
// settlement, whatever later date the account stands on: the position order
// (its marker and the ledger's Gain) and the account's open futures P/L alike.
// (The ledger's "Days til Exp" reads "Expired" for it.)
TEST_F(PositionsTest, APositionHeldPastItsLastDayKeepsItsLastSettlement) {
    FuturesOrder::SetCommission(12.5);
    Filled(true, 100, 1, 2);
    const double settled = (105 - 100) * 2 * 50 - 2 * 12.5;  // the last close is 105
    for (const int daysAfter : {0, 1, 30, 400}) {
        SCOPED_TRACE(std::to_string(daysAfter) + " days after the last bar");
        account.ComputeAsOf(m.Date(5) + daysAfter);
        const FuturesOrder* p = FuturesPosition(m.Key());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->quantity, 2);
        EXPECT_NEAR(p->GetOpenProfit(), settled, 1e-9);
        EXPECT_NEAR(ToFraction(account.openFuturesPL), settled, 1e-9);
    }
}

TEST_F(PositionsTest, ExerciseFuturesAndSpreadLegsJoinTheContractsPosition) {
    test::TradingSymbols::Ensure();
    const ContractKey corn(test::kCornId, "2014H");
    const ContractKey spread(1, test::kCornId, "2014H", 1, test::kWheatId, "2014N");
    const orva::marketdata::FuturesDataHandle cornBars = FindFuturesMonth(test::kCornId, "2014H");
    const auto& bars = cornBars->GetRecords();
    host.chart.key = corn;
    host.chart.TakeBars(*cornBars);
    // A spread leg pair, bought (corn bought, wheat sold), filled by the user on bar 3.
    auto buy = std::make_unique<FuturesOrder>();
    auto sell = std::make_unique<FuturesOrder>();
    buy->SetContract(corn);
    sell->SetContract(ContractKey(test::kWheatId, "2014N"));
    for (FuturesOrder* leg : {buy.get(), sell.get()}) {
        leg->spreadKey = spread;
        leg->quantity = 1;
        leg->gtc = true;
        leg->SetAllDates(bars[2].GetDate());
        leg->SetFilled(leg == buy.get() ? 410 : 600, bars[3].GetDate());
        leg->SetAssociation(AssocSpreadLeg, true);
        leg->SetAssociation(AssocSpreadBought, true);
    }
    buy->buy = true;
    sell->SetAssociation(AssocSellLeg, true);
    buy->AttachSellLeg(std::move(sell));
    account.AddOrder(std::move(buy));
    // An exercised call whose futures order bought 2 at 400 on bar 5.
    auto option = std::make_unique<FuturesOptionOrder>();
    option->SetFill(corn, 450, bars[0].GetDate(), true, true);
    option->SetQuantity(2);
    auto exercise = std::make_unique<FuturesOrder>();
    exercise->SetContract(corn);
    exercise->buy = true;
    exercise->quantity = 2;
    exercise->SetAllDates(bars[4].GetDate());
    exercise->SetFilled(400, bars[5].GetDate());
    exercise->SetAssociation(AssocFromExercise, true);
    option->AddChild(std::move(exercise));
    account.AddOrder(std::move(option));

    account.ComputeAsOf(bars[6].GetDate());
    const FuturesOrder* p = FuturesPosition(corn);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->buy);
    EXPECT_EQ(p->quantity, 3);
    EXPECT_NEAR(p->filledPrice, (410.0 + 2 * 400.0) / 3, 1e-9);
    EXPECT_TRUE(p->positionHasLegs);
    EXPECT_EQ(p->positionSpreadKey, spread);
}

// Spread positions count spreads: the leg quantity over the leg count of its side.
TEST_F(PositionsTest, SpreadPositionCountsSpreadsByLegCount) {
    test::TradingSymbols::Ensure();
    const ContractKey spread(2, test::kCornId, "2014H", 1, test::kWheatId, "2014N");
    const orva::marketdata::FuturesDataHandle bars = BuildSpreadMonth(spread);
    const auto& records = bars->GetRecords();
    struct Case {
        const char* name;
        bool bought;
        int keptLegQuantity;
        bool expectBuy;
        int expectQuantity;
    };
    const Case cases[] = {{"bought, first leg 4 of count 2", true, 4, true, 2},
                          {"sold, kept leg 2 of second count 1", false, 2, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaAccount a;
        test::FakeHost h;
        h.chart.key = spread;
        h.chart.TakeBars(*bars);
        h.chart.currentBar = 4;
        a.SetHost(&h);
        auto leg = std::make_unique<FuturesOrder>();
        leg->SetContract(ContractKey(test::kCornId, "2014H"));
        leg->spreadKey = spread;
        leg->buy = true;
        leg->quantity = c.keptLegQuantity;
        leg->SetAllDates(records[1].GetDate());
        leg->SetFilled(410, records[2].GetDate());
        leg->spreadFill = -190;
        leg->userPrice = 410;
        leg->SetAssociation(AssocSpreadLeg, true);
        leg->SetAssociation(AssocSpreadBought, c.bought);
        FuturesOrder& legRef = *leg;
        a.AddOrder(std::move(leg));
        a.ComputeAsOf(records[3].GetDate());
        legRef.spreadFill = -190;  // what the fill pass left is not the subject here
        a.ComputeAsOf(records[3].GetDate());
        const FuturesOrder* p = nullptr;
        for (const auto& o : a.Orders().Orders())
            if (o->TestAssociation(AssocPosition)) p = static_cast<const FuturesOrder*>(o.get());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->buy, c.expectBuy);
        EXPECT_EQ(p->quantity, c.expectQuantity);
        EXPECT_EQ(p->contract, spread);
        EXPECT_EQ(p->spreadKey, spread);
        EXPECT_EQ(p->spreadFill, p->filledPrice);
        EXPECT_EQ(p->description, L"Spread Position");
        EXPECT_FALSE(p->TestAssociation(AssocSpreadLeg));
        EXPECT_TRUE(p->TestAssociation(AssocShown)) << "its marker stands on the spread chart";
    }
}

class OptionPositionsTest : public PositionsTest {
protected:
    void SetUp() override {
        PositionsTest::SetUp();
        test::TradingSymbols::Ensure();
        corn = ContractKey(test::kCornId, "2014H");
        cornBars = FindFuturesMonth(test::kCornId, "2014H");
        host.chart.key = corn;
        host.chart.TakeBars(*cornBars);
    }
    VDate Day(std::size_t i) const { return cornBars->GetRecords()[i].GetDate(); }
    /// An option filled by the user at `premium` on bar `bar`.
    FuturesOptionOrder& Option(bool call, bool buy, double strike, int qty, double premium, std::size_t bar) {
        auto o = std::make_unique<FuturesOptionOrder>();
        o->SetFill(corn, strike, Day(bar - 1), call, buy);
        o->SetQuantity(qty);
        o->userDate = Day(bar - 1);
        o->userPrice = premium;
        o->SetAssociation(AssocManualFill, true);
        FuturesOptionOrder& ref = *o;
        EXPECT_TRUE(account.AddOrder(std::move(o)));
        return ref;
    }
    std::vector<const FuturesOptionOrder*> OptionPositions() const {
        std::vector<const FuturesOptionOrder*> out;
        for (const OrderBase* o : Positions())
            if (o->Kind() == OrderKind::Option) out.push_back(static_cast<const FuturesOptionOrder*>(o));
        return out;
    }

    ContractKey corn;
    orva::marketdata::FuturesDataHandle cornBars;
};

TEST_F(OptionPositionsTest, SeriesGroupingTable) {
    struct Order {
        bool call, buy;
        double strike;
        int qty;
    };
    struct Case {
        const char* name;
        std::vector<Order> orders;
        std::vector<int> sides;  // of the position orders, in series order
        std::vector<int> quantities;
    };
    const Case cases[] = {
        {"bought and sold of one series net", {{true, true, 450, 3}, {true, false, 450, 1}}, {kBuyCall}, {2}},
        {"call and put of one strike are two", {{true, true, 450, 1}, {false, false, 450, 2}}, {kBuyCall, kSellPut}, {1, 2}},
        {"350 and 350.0 are one series", {{true, true, 350, 1}, {true, true, 350.0, 1}}, {kBuyCall}, {2}},
        {"2.4500001 and 2.45 are one series", {{false, true, 2.4500001, 1}, {false, true, 2.45, 2}}, {kBuyPut}, {3}},
        {"a flat series has no position", {{false, true, 460, 1}, {false, false, 460, 1}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account.Clear();
        for (const Order& o : c.orders) Option(o.call, o.buy, o.strike, o.qty, 5, 2);
        account.ComputeAsOf(Day(4));
        account.ComputeAsOf(Day(5));  // a second recompute updates, it does not add
        const auto positions = OptionPositions();
        ASSERT_EQ(positions.size(), c.sides.size());
        std::vector<int> sides, quantities;
        for (const FuturesOptionOrder* p : positions) {
            sides.push_back(p->side);
            quantities.push_back(p->GetQuantity());
            EXPECT_EQ(p->description, L"Options Position");
            EXPECT_DOUBLE_EQ(p->filledPrice, 5);
            EXPECT_TRUE(p->IsFilled());
        }
        std::sort(sides.begin(), sides.end());
        std::vector<int> expected = c.sides;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sides, expected);
        int total = 0, expectedTotal = 0;
        for (int q : quantities) total += q;
        for (int q : c.quantities) expectedTotal += q;
        EXPECT_EQ(total, expectedTotal);
    }
}

TEST_F(OptionPositionsTest, PositionsThatLostTheirFillsAllGoInOneRecompute) {
    Option(true, true, 450, 1, 5, 3);
    Option(false, true, 450, 1, 5, 3);
    Option(true, false, 460, 2, 5, 3);
    account.ComputeAsOf(Day(5));
    ASSERT_EQ(OptionPositions().size(), 3u);
    account.ComputeAsOf(Day(1));  // before the fills
    EXPECT_TRUE(OptionPositions().empty());
    EXPECT_EQ(account.Orders().Size(), 3u);
}

TEST_F(OptionPositionsTest, DeltaTotalsByCategoryAndChart) {
    // The records of the account date carry a call delta of 0.5 and a put
    // delta of -0.25; every other record twice as much.
    const auto chain = FindOptionChain(test::kCornId, "2014H");
    for (auto [strike, type, delta] : {std::tuple{450.0f, 'C', 0.5f}, std::tuple{460.0f, 'P', -0.25f}}) {
        auto& records = chain->FindStrike(strike, type).Records();
        ASSERT_GT(records.size(), 5u);
        for (auto& r : records) {
            orva::marketdata::VDataRecOption::Computed values;
            values.theoreticalPrice = 5.0f;
            values.delta = r.GetDate() == Day(5) ? delta : 2 * delta;
            r.SetComputed(values);
        }
    }
    Option(true, true, 450, 2, 5, 3);
    Option(false, false, 460, 3, 5, 3);
    account.ComputeAsOf(Day(5));
    // Bought puts, sold puts, bought calls, sold calls.
    const std::array<double, 4> expected{0.0, 3 * 0.25, 2 * 0.5, 0.0};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(account.optionDeltaTotals[i], expected[i]) << "slot " << i;
        EXPECT_DOUBLE_EQ(account.optionDeltaTotalsChart[i], expected[i]) << "slot " << i;
    }
    EXPECT_EQ(host.hints.back(), orva::chart::hint::kToolsChanged);
    host.chart.key = m.Key();  // another chart is current: no chart totals
    account.ComputeAsOf(Day(5));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(account.optionDeltaTotals[i], expected[i]) << "slot " << i;
        EXPECT_EQ(account.optionDeltaTotalsChart[i], 0.0) << "slot " << i;
    }
}

TEST_F(PositionsTest, PositionWithoutAChartStaysAsItWas) {
    Filled(true, 100, 1, 2);
    account.ComputeAsOf(m.Date(2));
    ASSERT_NE(FuturesPosition(m.Key()), nullptr);
    host.hasChart = false;  // the book no longer has a chart of the contract
    account.ComputeAsOf(m.Date(0));
    const FuturesOrder* p = FuturesPosition(m.Key());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->quantity, 2);
}

// A position order stands on its chart with a marker: the one the pass makes,
// and one a book kept without the shown bit (ASSOCIATION_FLAGS 2064, as
// earlier versions saved their positions) once the pass has seen it again.
TEST_F(PositionsTest, APositionShowsItsMarker) {
    Filled(true, 100, 1, 2);
    auto shownMarkerOf = [this](const OrderBase* order) {
        int count = 0;
        for (orva::tools::Tool* t : host.CurrentChartTools())
            if (auto* marker = dynamic_cast<orva::tools::ToolOrderFutures*>(t);
                marker != nullptr && !marker->IsMarkedForDeletion() && marker->GetOrder() != nullptr &&
                marker->GetOrder()->OrderIdentity() == order)
                ++count;
        return count;
    };
    account.ComputeAsOf(m.Date(2));
    FuturesOrder* p = const_cast<FuturesOrder*>(FuturesPosition(m.Key()));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->associationFlags, AssocShown | AssocManualFill | AssocPosition) << "a new position's flags";
    const std::vector<const OrderBase*> marked = account.MarkedOrders();
    EXPECT_NE(std::find(marked.begin(), marked.end(), p), marked.end()) << "the position is marked on its chart";
    account.SyncOrderMarkers();
    EXPECT_EQ(shownMarkerOf(p), 1) << "the position's marker is on the chart";

    p->associationFlags = AssocManualFill | AssocPosition;  // as a stored 2064 reads back
    account.ComputeAsOf(m.Date(3));
    p = const_cast<FuturesOrder*>(FuturesPosition(m.Key()));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->TestAssociation(AssocShown)) << "a kept position is shown again";
    account.SyncOrderMarkers();
    EXPECT_EQ(shownMarkerOf(p), 1);
}

TEST_F(PositionsTest, FillsAtThePositionPriceAreFlagged) {
    FuturesOrder& first = Filled(true, 100, 1, 1);
    FuturesOrder& second = Filled(true, 100.004, 2, 1);  // rounds to 100.00 too
    FuturesOrder& third = Filled(true, 106, 3, 1);
    FuturesOrder& pending = Filled(true, 100, 5, 1);
    account.ComputeAsOf(m.Date(2));  // long 2 at 100.002: rounded 100.00
    EXPECT_TRUE(first.markerFlag);
    EXPECT_TRUE(second.markerFlag);
    EXPECT_FALSE(third.markerFlag);  // not filled yet
    EXPECT_FALSE(pending.markerFlag);
    account.ComputeAsOf(m.Date(3));  // long 3 at 102.00
    EXPECT_FALSE(first.markerFlag);
    EXPECT_FALSE(third.markerFlag);
}

}  // namespace
}  // namespace orva::trading
