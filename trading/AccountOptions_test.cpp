#include <gtest/gtest.h>

#include <cmath>
#include <cmath>
#include <memory>
#include <string>

#include "chart/OrvaChart.h"
#include "platform/RecordingSurface.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "tools/ToolOrderFuturesOption.h"
#include "trading/AccountDialogs.h"
#include "trading/AccountTesting.h"
#include "trading/ContractLookup.h"
#include "trading/OrvaAccount.h"
#include "trading/TradingTestSymbols.h"

namespace orva::trading {
namespace {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;
using test::kCornId;

// Option orders on ZCQ 2014H (calls and puts at 450 and 460; bar i closes
// at 400 + i % 7 with a high 2 above).
class AccountOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TradingSymbols::Ensure();
        chain = FindOptionChain(kCornId, "2014H");
        bars = &chain->GetUnderlying()->GetRecords();
        FuturesOptionOrder::SetCommission(0.0);
        account.SetHost(&host);
        host.chart.key = ContractKey(kCornId, "2014H");
    }
    void TearDown() override { FuturesOptionOrder::SetCommission(0.0); }
    VDate Date(std::size_t i) const { return (*bars)[i].GetDate(); }
    FuturesOptionOrder& Place(bool call, bool buy, double strike, std::size_t bar, int qty = 1) {
        auto o = std::make_unique<FuturesOptionOrder>();
        o->SetFill(ContractKey(kCornId, "2014H"), strike, Date(bar), call, buy);
        o->SetQuantity(qty);
        FuturesOptionOrder& ref = *o;
        EXPECT_TRUE(account.AddOrder(std::move(o)));
        return ref;
    }
    FuturesOptionOrder& Filled(bool call, bool buy, double strike, double premium, int qty = 1) {
        FuturesOptionOrder& o = Place(call, buy, strike, 0, qty);
        o.SetAssociation(AssocManualFill, true);
        o.userDate = Date(0);
        o.userPrice = premium;
        return o;
    }
    platform::ScopedMemoryRegistry registry_;
    orva::marketdata::OptionsDataHandle chain;
    const std::vector<orva::marketdata::VDataRecInterval>* bars = nullptr;
    test::FakeHost host;
    test::CountingSound sound;
    OrvaAccount account;
};

TEST_F(AccountOptionsTest, FillsOneBarLaterAtTheSettlementBefore) {
    FuturesOptionOrder& o = Place(true, true, 450, 0);
    account.ComputeAsOf(Date(0));
    EXPECT_FALSE(o.IsFilled());
    account.ComputeAsOf(Date(1));
    ASSERT_TRUE(o.IsFilled());
    EXPECT_EQ(o.filledDate, Date(1));
    EXPECT_EQ(o.filledPrice, static_cast<double>(chain->FindStrike(450, 'C').Records()[0].GetPrice()));
    EXPECT_EQ(o.filledPrice, 5.0);  // the quote of the order date
    EXPECT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(host.playbackStops, 1);
    account.ComputeAsOf(Date(0));  // back: the fill is undone
    EXPECT_FALSE(o.IsFilled());
}

// The fine-tick contract's 75 call has a quote on the first day only: its
// other records are estimates the series prices when they are first read
// (here 1.00 and an eighth more each bar). Fill, mark and value read them
// priced, whether or not a chart has shown them before; after the options'
// expiration the record of the account date still values it.
TEST_F(AccountOptionsTest, FillsMarksAndValuesAtThePricedRecords) {
    const ContractKey key(test::kFineTickId, "2014H");
    const orva::marketdata::OptionsDataHandle fine = FindOptionChain(key.GetSymbolId(), key.GetContractCode());
    orva::marketdata::VDataSetOptions& series = fine->FindStrike(75, 'C');
    series.SetPricingFunction([](const orva::marketdata::VDataSetOptions&, int position) {
        orva::marketdata::VDataRecOption::Computed c;
        c.theoreticalPrice = 1.0f + 0.125f * static_cast<float>(position);
        return c;
    });
    auto priced = [](std::size_t bar) { return 1.0 + 0.125 * static_cast<double>(bar); };
    orva::marketdata::VContractMonthFutures& underlying = *fine->GetUnderlying();
    const auto& fineBars = underlying.GetRecords();
    auto date = [&](std::size_t i) { return fineBars[i].GetDate(); };
    const VDate expiration = underlying.GetOptionExpirationDay();
    underlying.SetOptionExpirationDay(date(8));
    host.chart.key = key;

    auto order = std::make_unique<FuturesOptionOrder>();
    order->SetFill(key, 75, date(3), true, true);
    order->SetQuantity(1);
    order->premium = 2.0;
    FuturesOptionOrder& o = *order;
    ASSERT_TRUE(account.AddOrder(std::move(order)));
    account.ComputeAsOf(date(6));
    ASSERT_TRUE(o.IsFilled());
    EXPECT_EQ(o.filledDate, date(4));
    EXPECT_EQ(o.filledPrice, priced(3)) << "the settlement of the order date's bar";
    EXPECT_FLOAT_EQ(o.markPrice, static_cast<float>((2.0 - priced(6)) * 50));
    EXPECT_EQ(account.optionMarketValue.Cents(), static_cast<std::int64_t>(priced(6) * 50 * 100));
    EXPECT_EQ(account.openOptionsPL.Cents(), static_cast<std::int64_t>((priced(6) - priced(3)) * 50 * 100));

    account.ComputeAsOf(date(12));
    EXPECT_EQ(account.optionMarketValue.Cents(), static_cast<std::int64_t>(priced(12) * 50 * 100))
        << "valued at the record of the account date, after the expiration too";
    underlying.SetOptionExpirationDay(expiration);
}

// At and after its expiration an option is valued at the record of the
// account date: a quote there is its price, and an estimate (priced by the
// program's own pricing, which needs no interest rate once the option has
// expired) is its intrinsic value, never 0 in the money.
TEST_F(AccountOptionsTest, AtAndAfterItsExpirationAnOptionIsWorthItsQuoteOrItsIntrinsicValue) {
    orva::marketdata::VContractMonthFutures& underlying = *chain->GetUnderlying();
    const VDate expiration = underlying.GetOptionExpirationDay();
    constexpr std::size_t kExpirationBar = 8;
    underlying.SetOptionExpirationDay(Date(kExpirationBar));
    // A quote of the 460 put two bars after the expiration.
    orva::marketdata::VDataSetOptions& quotedPut = chain->FindStrike(460, 'P');
    const orva::marketdata::VDataRecOption before = quotedPut.Records()[kExpirationBar + 2];
    orva::marketdata::OptionFileRecord quote;
    quote.date = Date(kExpirationBar + 2).GetYyyymmdd();
    quote.strike = 460;
    quote.type = 'P';
    quote.price = 61.5f;
    quotedPut.Records()[kExpirationBar + 2] = orva::marketdata::VDataRecOption(Date(kExpirationBar + 2), quote);

    Filled(false, true, 450, 40.0);  // in the money: bar i closes at 400 + i % 7
    Filled(true, true, 450, 3.0);    // out of the money
    Filled(false, true, 460, 50.0);
    const struct {
        const char* name;
        std::size_t bar;
        double put450, put460;
    } cases[] = {
        {"on the expiration day", kExpirationBar, 450 - 401, 460 - 401},
        {"a bar later", kExpirationBar + 1, 450 - 402, 460 - 402},
        {"on the day of the quote after the expiration", kExpirationBar + 2, 450 - 403, 61.5},
        {"after the quote", kExpirationBar + 4, 450 - 405, 460 - 405},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        account.ComputeAsOf(Date(c.bar));
        ASSERT_EQ(account.OptionPositions().size(), 3u);
        EXPECT_EQ(account.optionMarketValue.Cents(), std::llround((c.put450 + c.put460) * 50 * 100));
        EXPECT_EQ(account.openOptionsPL.Cents(), std::llround((c.put450 - 40 + 0 - 3 + c.put460 - 50) * 50 * 100));
    }
    quotedPut.Records()[kExpirationBar + 2] = before;
    underlying.SetOptionExpirationDay(expiration);
}

// An option held past its expiration: its marker on the chart shows the
// liquidation value and P/L the account shows, the expiration day's, at every
// bar after it, never the premium of a later bar (whose records carry on as
// estimates on the underlying's bars).
TEST_F(AccountOptionsTest, AnExpiredOptionsMarkerShowsTheAccountsValue) {
    const ContractKey key(test::kFineTickId, "2014H");
    const orva::marketdata::OptionsDataHandle fine = FindOptionChain(key.GetSymbolId(), key.GetContractCode());
    // The priced records of the test above: 1.00 and an eighth more each bar.
    fine->FindStrike(75, 'C').SetPricingFunction([](const orva::marketdata::VDataSetOptions&, int position) {
        orva::marketdata::VDataRecOption::Computed c;
        c.theoreticalPrice = 1.0f + 0.125f * static_cast<float>(position);
        return c;
    });
    orva::marketdata::VContractMonthFutures& underlying = *fine->GetUnderlying();
    const VDate expiration = underlying.GetOptionExpirationDay();
    constexpr int kExpirationBar = 8;
    underlying.SetOptionExpirationDay(underlying.GetRecords()[kExpirationBar].GetDate());

    orva::chart::OrvaChart chart;
    ASSERT_TRUE(chart.LoadContractData(key));
    chart.optionsMonth = fine;
    host.chart.key = key;
    host.chart.TakeBars(underlying);
    auto order = std::make_unique<FuturesOptionOrder>();
    order->SetFill(key, 75, chart.GetBarDate(4), true, true);
    order->SetQuantity(2);
    ASSERT_TRUE(account.AddOrder(std::move(order)));

    for (const int bar : {kExpirationBar - 2, kExpirationBar, kExpirationBar + 1, kExpirationBar + 6}) {
        SCOPED_TRACE("bar " + std::to_string(bar));
        chart.CURRENT_DATE = host.chart.currentBar = bar;
        account.ComputeAsOf(chart.GetBarDate(bar));
        account.ReconcileOrderMarkers();
        orva::tools::ToolOrderFuturesOption* marker = nullptr;
        for (const auto& tool : host.tools)
            if (auto* m = dynamic_cast<orva::tools::ToolOrderFuturesOption*>(tool.get()); m && !m->IsMarkedForDeletion())
                marker = m;
        ASSERT_NE(marker, nullptr);
        marker->SetOwner(&chart);
        orva::tools::MarkerLook look = marker->GetOrder()->GetLook();
        look.style.flags = orva::tools::markerflag::kTextValue | orva::tools::markerflag::kTextProfit;
        marker->GetOrder()->SetLook(look);
        orva::platform::RecordingSurface dc;
        marker->Draw(dc);
        orva::tools::MarkedOrderValues v;
        ASSERT_TRUE(marker->GetOrder()->Read(v));
        char expected[96];
        std::snprintf(expected, sizeof expected, "LV: $%.2f* PL: $%.2f* ", account.optionMarketValue.ToFraction(),
                      account.openOptionsPL.ToFraction());
        EXPECT_EQ(marker->LabelLines(v)[1], expected);
    }
    underlying.SetOptionExpirationDay(expiration);
}

TEST_F(AccountOptionsTest, ContingencyWaitsForTheFuturesPrice) {
    FuturesOptionOrder& o = Place(false, true, 460, 0);
    o.contingencyFlag = 1;
    o.contingencyPrice = 407;  // the high of bar 5 (close 405)
    o.SetOptionDate(Date(0));
    account.ComputeAsOf(Date(4));
    EXPECT_FALSE(o.IsFilled());
    account.ComputeAsOf(Date(6));
    ASSERT_TRUE(o.IsFilled());
    EXPECT_EQ(o.filledDate, Date(5));
    // The test symbols have no interest rates: the estimate before the
    // trigger bar cannot be priced, and the order fills at its premium limit.
    EXPECT_FALSE(chain->FindStrike(460, 'P').Records()[4].HasQuote());
    EXPECT_EQ(o.filledPrice, o.premium);

    FuturesOptionOrder& low = Place(false, true, 460, 0);
    low.contingencyFlag = 2;
    low.contingencyPrice = 397;  // lows are close - 2: bar 7 (close 400) has 398, none below
    low.SetOptionDate(Date(0));
    account.ComputeAsOf(Date(20));
    EXPECT_FALSE(low.IsFilled());
}

// The test symbols have no interest rates, so the 450 call's estimates (every
// record but the first day's quote) cannot be priced. The option is named in
// the log once, however often it is met, and takes the rules for a missing
// price: it fills at its premium limit and is valued at its entry premium,
// never at the 0.00 of a record left unpriced.
TEST_F(AccountOptionsTest, AnOptionThatCannotBePricedIsSaidOnceAndValuedByTheMissingPriceRules) {
    platform::ScopedLogCapture log;
    FuturesOptionOrder& o = Place(true, true, 450, 2, 2);
    o.premium = 3.5;
    account.ComputeAsOf(Date(6));
    account.ComputeAsOf(Date(7));
    ASSERT_TRUE(o.IsFilled());
    EXPECT_EQ(o.filledDate, Date(3));
    EXPECT_EQ(o.filledPrice, 3.5) << "the premium limit, the record before the trigger bar having no price";
    EXPECT_EQ(account.optionMarketValue.Cents(), 2 * 350 * 50) << "valued at its entry premium";
    EXPECT_EQ(account.openOptionsPL.Cents(), 0);
    EXPECT_EQ(account.optionCashAdjust.Cents(), -2 * 350 * 50);

    const std::string text = log.Text();
    const std::string said = "the option ZCQ2014H 450 Call cannot be priced (closest date seeking before not found)";
    const std::size_t first = text.find(said);
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(said, first + 1), std::string::npos) << "said once:\n" << text;
}

TEST_F(AccountOptionsTest, StrikeWithoutSeriesGetsNoFillNoPriceNoSound) {
    FuturesOptionOrder& o = Place(true, true, 455, 0);
    o.filledPrice = 1.25;
    account.ComputeAsOf(Date(3));
    EXPECT_FALSE(o.IsFilled());
    EXPECT_EQ(o.filledPrice, 1.25);
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(AccountOptionsTest, UserFillAndPremiumCashFlow) {
    FuturesOptionOrder::SetCommission(3);
    FuturesOptionOrder& o = Filled(true, true, 450, 10.0);
    account.ComputeAsOf(Date(0));
    EXPECT_FALSE(o.IsFilled());
    account.ComputeAsOf(Date(1));
    ASSERT_TRUE(o.IsFilled());
    EXPECT_EQ(o.filledDate, Date(0) + 1);
    EXPECT_EQ(account.optionCashAdjust.Cents(), -50000 - 300);
    EXPECT_EQ(account.optionPremiumOutlay.Cents(), -50000);
    ASSERT_EQ(account.OptionPositions().size(), 1u);
    EXPECT_EQ(account.optionCounts[2], 1);  // call bought
    EXPECT_EQ(account.marginOptions.Cents(), 0);  // a bought option carries no margin
}

TEST_F(AccountOptionsTest, CoveredSpreadReliefRemovesTheSoldMargin) {
    Filled(true, false, 460, 4.0, 2);
    Filled(true, true, 450, 6.0, 2);
    account.ComputeAsOf(Date(2));
    ASSERT_EQ(account.OptionPositions().size(), 2u);
    EXPECT_EQ(account.marginOptions.Cents(), 0);
    EXPECT_TRUE(account.OptionPositions()[0].fullyClosed);
    EXPECT_TRUE(account.OptionPositions()[1].fullyClosed);
    EXPECT_EQ(account.optionCounts[3], 2);  // call sold
    EXPECT_EQ(account.optionCounts[2], 2);  // call bought
}

TEST_F(AccountOptionsTest, CreditSpreadMarginIsTheWidth) {
    Filled(true, false, 450, 6.0, 1);
    Filled(true, true, 460, 4.0, 1);
    account.ComputeAsOf(Date(2));
    // Half the initial margin plus delta exceeds the width of 10 points x 50 dollars.
    EXPECT_EQ(account.marginOptions.Cents(), 50000);
}

TEST_F(AccountOptionsTest, ClosingPositionsNetAndRealize) {
    Filled(false, true, 450, 6.0, 2);
    FuturesOptionOrder& close = Place(false, false, 450, 0, 2);
    close.SetAssociation(AssocManualFill, true);
    close.userDate = Date(0);
    close.userPrice = 7.0;
    close.orderDate = Date(1);
    close.filledDate = Date(1);
    close.userDate = Date(1);
    account.ComputeAsOf(Date(3));
    ASSERT_EQ(account.OptionPositions().size(), 1u);
    EXPECT_EQ(account.OptionPositions()[0].closings.size(), 1u);
    EXPECT_EQ(account.closedOptionsPL.Cents(), 2 * 1.0 * 50 * 100);
    EXPECT_EQ(account.optionMarketValue.Cents(), 0);
    EXPECT_EQ(account.optionCounts[0], 0);  // put bought, closed
}

// Bought options at 10 (commission 3 a contract) of which some are exercised
// on bar 3 for a broker fee of 2: the futures order fills on bar 4 at the
// strike. The exercised contracts close at 0, so what was paid for them (with
// their commission) is realised, the cash never rises by the exercise (only
// the futures' open commission comes off), and the equity holds the futures
// at the strike in place of the option's worth. Back before the fill the
// option is whole again.
TEST_F(AccountOptionsTest, AnExercisedOptionsPremiumStaysPaid) {
    struct Case {
        const char* name;
        bool call;
        int bought, exercised;
    };
    const Case cases[] = {{"one of two calls", true, 2, 1}, {"a put whole", false, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedDialogs dialogs;
        account.Clear();
        FuturesOptionOrder::SetCommission(3);
        account.InsertTransaction({Date(0), 10000.0, true});
        FuturesOptionOrder& o = Filled(c.call, true, 450, 10.0, c.bought);
        account.asOfDate = Date(3);
        account.Refresh();
        const double paid = c.bought * (10.0 * 50 + 3);
        ASSERT_EQ(account.cashBalance.Cents(), static_cast<std::int64_t>((10000 - paid) * 100));
        dialogs.exerciseAnswers = {ExerciseEntry{L"$2.00", std::to_wstring(c.exercised)}};
        ASSERT_TRUE(account.ExerciseOption(&o));

        account.asOfDate = Date(5);
        account.Refresh();
        ASSERT_EQ(o.Children().size(), 1u);
        ASSERT_TRUE(o.Children()[0]->IsFilled());
        EXPECT_EQ(account.closedOptionsPL.Cents(), -c.exercised * (500 + 3) * 100) << "the premium paid is realised";
        EXPECT_EQ(account.optionCashAdjust.Cents(), static_cast<std::int64_t>(-paid * 100));
        EXPECT_EQ(account.cashBalance.Cents(), static_cast<std::int64_t>((10000 - paid - c.exercised * 2.0) * 100))
            << "the cash falls by the futures' commission only";
        orva::marketdata::VDataSetOptions& series = chain->FindStrike(450, c.call ? 'C' : 'P');
        // The held contracts' value: the record of bar 5, or where it cannot
        // be priced (the test symbols have no interest rates) the entry premium.
        UnpricedOptions unpriced;
        const double value =
            PricedOptionPrice(series, static_cast<std::size_t>(series.ValuationPosition(Date(5))), o.contract, unpriced)
                .value_or(10.0);
        const int held = c.bought - c.exercised;
        EXPECT_EQ(account.optionMarketValue.Cents(), std::llround(held * value * 50 * 100));
        // The futures bought (a call) or sold (a put) at 450, marked at bar 5's close of 405.
        const double futures = (c.call ? 405.0 - 450.0 : 450.0 - 405.0) * 50 * c.exercised - 2.0 * c.exercised;
        EXPECT_EQ(account.openFuturesPL.Cents(), std::llround(futures * 100));
        EXPECT_EQ(account.accountEquity.Cents(), std::llround((10000 - paid + held * value * 50 + futures) * 100));
        EXPECT_EQ(account.optionCounts[c.call ? 2 : 0], held);

        account.asOfDate = Date(3);
        account.Refresh();
        EXPECT_EQ(account.closedOptionsPL.Cents(), 0) << "before the exercise's fill";
        EXPECT_EQ(account.cashBalance.Cents(), static_cast<std::int64_t>((10000 - paid) * 100));
        EXPECT_EQ(account.optionCounts[c.call ? 2 : 0], c.bought);
    }
    FuturesOrder::SetCommission(0.0);
}

}  // namespace
}  // namespace orva::trading
