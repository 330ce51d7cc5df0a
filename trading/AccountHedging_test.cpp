#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "trading/AccountTesting.h"
#include "trading/ContractLookup.h"
#include "trading/TradingTestSymbols.h"
#include "trading/OrvaAccount.h"

namespace orva::trading {
namespace {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;

// The test corn contract of the symbol files (5000 units a contract, 50
// dollars a point) with closes 400 + i % 7 on bar i.
class HedgingTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TradingSymbols::Ensure();
        FuturesOrder::SetCommission(0.0);
        month = FindFuturesMonth(test::kCornId, "2014H");
        host.chart.key = corn;
        host.chart.TakeBars(*month);
        account.SetHost(&host);
    }
    VDate Date(std::size_t i) const { return month->GetRecords()[i].GetDate(); }
    HedgeInfo& Hedge(const std::wstring& description, bool isLong, int quantity, double breakeven) {
        HedgeInfo& h = account.GetOrCreateHedgeInfo(corn, description);
        h.isLong = isLong;
        h.quantity = quantity;
        h.breakeven = Money::FromDollars(breakeven);
        h.basis = Money();
        h.multiplier = 1.0;
        return h;
    }
    void Physical(const std::wstring& description, bool buy, int quantity, double price, std::size_t bar) {
        auto o = std::make_unique<FuturesPhysicalOrder>();
        o->SetContract(corn);
        o->buy = buy;
        o->quantity = quantity;
        o->SetAllDates(Date(bar));
        o->SetPrice(price);
        o->filledPrice = price;
        o->userDescription = description;
        account.AddPhysicalOrder(std::move(o));
    }
    const FuturesPhysicalOrder* PositionOf(const std::wstring& description) const {
        for (const auto& o : account.PhysicalOrders())
            if (o->TestAssociation(AssocPosition) && o->userDescription == description) return o.get();
        return nullptr;
    }

    platform::ScopedMemoryRegistry registry_;
    const ContractKey corn{test::kCornId, "2014H"};
    orva::marketdata::FuturesDataHandle month;
    test::FakeHost host;
    test::CountingSound sound;
    OrvaAccount account;
};

TEST_F(HedgingTest, LongRecordWithoutSalesCountsContractsAndKeepsItsPosition) {
    Hedge(L"bin", true, 10000, 398);
    account.ComputeAsOf(Date(4));  // close 404
    EXPECT_EQ(account.physicalCounts[0], 2);
    EXPECT_EQ(account.physicalCounts[1], 0);
    const FuturesPhysicalOrder* p = PositionOf(L"bin");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->quantity, 10000);
    EXPECT_EQ(p->originalQuantity, 10000);
    EXPECT_EQ(p->description, L"Physical Position");
    EXPECT_TRUE(p->buy);
    EXPECT_DOUBLE_EQ(p->filledPrice, 398);
    // Open value: (cash 404 - breakeven 398) x 2 contracts x 50.
    EXPECT_DOUBLE_EQ(p->positionValue, 600.0);
    EXPECT_EQ(account.openPhysicalPL.Cents(), 60000);
    EXPECT_EQ(account.openPhysicalPLChart.Cents(), 60000);
    EXPECT_EQ(account.physicalCountsChart[0], 2);
    EXPECT_EQ(account.physicalCountsChart[1], 10000);
    // A second recompute updates the one position order.
    account.ComputeAsOf(Date(4));
    EXPECT_EQ(account.PhysicalOrders().size(), 1u);
}

TEST_F(HedgingTest, SalesOfTheRecordCountAndOthersDoNot) {
    Hedge(L"bin", true, 10000, 398);
    Hedge(L"field", true, 5000, 395);
    Physical(L"bin", false, 5000, 410, 2);
    Physical(L"field", false, 2500, 405, 2);  // another record of the same contract
    account.InsertTransaction({Date(0), 100.0, false});
    account.ComputeAsOf(Date(4));
    // A new position order starts with the whole record; the next pass counts the sales into it.
    ASSERT_NE(PositionOf(L"bin"), nullptr);
    EXPECT_EQ(PositionOf(L"bin")->quantity, 10000);
    EXPECT_EQ(PositionOf(L"bin")->orderDate, VDate(0));
    account.ComputeAsOf(Date(4));
    const FuturesPhysicalOrder* bin = PositionOf(L"bin");
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(bin->quantity, 5000);
    EXPECT_EQ(bin->orderDate, Date(2)) << "dated by the last sale";
    const FuturesPhysicalOrder* field = PositionOf(L"field");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->quantity, 2500);
    // Proceeds in contracts and points: 5000 x 410 / 5000 x 50 and 2500 x 405 / 5000 x 50.
    EXPECT_EQ(account.physicalDayValueB.Cents(), (20500 + 10125) * 100);
    EXPECT_EQ(account.physicalCash.Cents(), (100 + 20500 + 10125) * 100) << "with the physical deposit";
    // Closed value: the proceeds less the breakeven of what was sold (1 and 0.5 contracts).
    EXPECT_EQ(account.closedPhysicalPL.Cents(), ((20500 - 19900) + (10125 - 9875)) * 100);
}

// Physical profit and loss to the cent: 2000 bushels sold 22.25 cents over a
// breakeven of 398 close 445.00 dollars (0.4 contracts x 22.25 points x 50),
// though the product of those doubles falls short of it.
TEST_F(HedgingTest, ClosedPhysicalProfitIsExactToTheCent) {
    struct Case {
        const char* name;
        int sold;
        double price;
        double closedCents;
    };
    const Case cases[] = {
        {"2000 bushels at 0.2225 over the breakeven", 2000, 420.25, 44500},
        {"3000 bushels at 0.0133 under it", 3000, 396.67, -3990},
    };
    for (const Case& c : cases) {
        OrvaAccount fresh;
        fresh.SetHost(&host);
        HedgeInfo& h = fresh.GetOrCreateHedgeInfo(corn, L"bin");
        h.isLong = true;
        h.quantity = 5000;
        h.breakeven = Money::FromDollars(398);
        h.multiplier = 1.0;
        auto o = std::make_unique<FuturesPhysicalOrder>();
        o->SetContract(corn);
        o->quantity = c.sold;
        o->SetAllDates(Date(2));
        o->SetPrice(c.price);
        o->filledPrice = c.price;
        o->userDescription = L"bin";
        fresh.AddPhysicalOrder(std::move(o));
        fresh.ComputeAsOf(Date(4));
        fresh.ComputeAsOf(Date(4));
        EXPECT_EQ(fresh.closedPhysicalPL.Cents(), c.closedCents) << c.name;
    }
}

// Deleting what the book holds of a contract (its chart is removed) takes
// its hedge records with its physical orders, also a record without sales:
// no physical position of that contract comes back on the next recompute.
TEST_F(HedgingTest, DeletingAContractsOrdersTakesItsHedgeRecords) {
    Hedge(L"bin", true, 10000, 398);
    Hedge(L"field", true, 5000, 395);
    Physical(L"bin", false, 5000, 410, 2);
    account.ComputeAsOf(Date(4));
    ASSERT_NE(PositionOf(L"field"), nullptr);
    account.DeleteOrdersOfContract(corn);
    account.ComputeAsOf(Date(4));
    EXPECT_TRUE(account.HedgeRecords().empty());
    EXPECT_TRUE(account.PhysicalOrders().empty());
    EXPECT_EQ(account.openPhysicalPL.Cents(), 0);
}

TEST_F(HedgingTest, HedgeRatioTable) {
    struct Case {
        const char* name;
        int physicalQuantity;
        bool futuresShort;
        int futuresQuantity;
        double ratio;
    };
    const Case cases[] = {
        {"long 10000 units against 1 short contract of 5000", 10000, true, 1, 0.5},
        {"long 10000 against 2 short", 10000, true, 2, 1.0},
        {"long 10000 against 1 long", 10000, false, 1, -0.5},
        {"records netting to nothing have no ratio", 0, true, 1, 0.0},
    };
    for (const Case& c : cases) {
        account.Clear();
        Hedge(L"bin", true, c.physicalQuantity, 3.5);
        auto f = std::make_unique<FuturesOrder>();
        f->SetContract(corn);
        f->buy = !c.futuresShort;
        f->quantity = c.futuresQuantity;
        f->gtc = true;
        f->SetAllDates(Date(0));
        f->SetFilled(400, Date(1));
        account.AddOrder(std::move(f));
        account.ComputeAsOf(Date(3));
        EXPECT_DOUBLE_EQ(account.GetSymbolPositionValue(corn), c.ratio) << c.name;
    }
    EXPECT_EQ(account.GetSymbolPositionValue(ContractKey(test::kWheatId, "2014H")), 0.0) << "a contract without records";
}

TEST(HedgeDefaultsTest, ByCropTable) {
    platform::ScopedMemoryRegistry registry;
    struct Case {
        const char* name;
        const char* group;
        int side;  // HEDGING_SIDE
        int quantity, yield, acres;
        bool isLong;
        bool crop;
    };
    // Contract size 5000 in every case.
    const Case cases[] = {
        {"Corn", "GRAINS", 0, 5000, 175, 28, true, true},
        {"Soybeans", "GRAINS", 0, 5000, 50, 100, true, true},
        {"Wheat", "GRAINS", 1, 5000, 55, 90, false, true},
        {"Oats", "GRAINS", 0, 5000, 70, 71, true, true},
        {"Canola", "GRAINS", 1, 220500, 30, 7350, false, true},
        {"Rough Rice", "GRAINS", 0, 5000, 6900, 0, true, true},
        {"Lean Hogs", "MEATS", 0, 5000, 200, 2500, true, true},
        {"Live Cattle", "MEATS", 0, 5000, 1400, 357, true, true},
        {"Cotton No. 2", "SOFTS", 0, 5000, 800, 0, true, true},
        {"Crude Oil", "ENERGY", 0, 5000, 0, 0, true, false},
        {"Barley", "GRAINS", 0, 5000, 5000, 1, true, false},
    };
    int id = 939000;
    for (const Case& c : cases) {
        settings::SetProgVal(settings::setting::HEDGING_SIDE, &c.side, sizeof c.side);
        test::TestMonth month(id++, 0.01f, c.name, c.group);
        for (float close : {4.0f, 6.0f, 5.0f}) month.Add(close, close, close, close);
        const auto h = OrvaAccount::MakeDefaultHedgeInfo(month.Key());
        EXPECT_EQ(h->quantity, c.quantity) << c.name;
        EXPECT_EQ(h->yieldPerAcre, c.yield) << c.name;
        EXPECT_EQ(h->acres, c.acres) << c.name;
        EXPECT_EQ(h->isLong, c.isLong) << c.name;
        EXPECT_EQ(OrvaAccount::IsCropCommodity(month.Key()), c.crop) << c.name;
    }
    const std::int32_t longSide = 0;
    settings::SetProgVal(settings::setting::HEDGING_SIDE, &longSide, sizeof longSide);

    // Prices from the contract's closes (400 to 406, the last 404): the basis
    // a twentieth of the range, the breakeven the last close less three bases.
    test::TradingSymbols::Ensure();
    const auto corn = OrvaAccount::MakeDefaultHedgeInfo(ContractKey(test::kCornId, "2014H"));
    EXPECT_EQ(corn->basis.Cents(), 30);
    EXPECT_EQ(corn->breakeven.Cents(), 40310);
    EXPECT_EQ(corn->quantity, 5000);
}

}  // namespace
}  // namespace orva::trading
