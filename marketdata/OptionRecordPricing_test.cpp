/*
 * Checks option valuation at two levels. The plain tests call ValueOptionRecord with hand-made
 * inputs, mostly variations of one nine-month at-the-money call, and compare prices, volatility
 * and Greeks with known numbers. The fixture tests go through a real options set, futures month
 * and rate set, and check when a record is valued, what a failed valuation leaves behind and where
 * the price step comes from. The fixture's bar 1 repeats the nine-month case, so the same 1.7011
 * serves both levels.
 */
#include "marketdata/OptionRecordPricing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "marketdata/OptionPricing.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VDataSetInterestRate.h"
#include "marketdata/VSymbolFutures.h"

namespace orva::marketdata {
namespace {

const VDate kDay = VDate::FromYmd(2012, 1, 10);

// Works on day numbers, so month and year ends need no handling and a negative count goes back in
// time.
VDate DaysAfter(const VDate& d, int days) { return VDate(d.GetDayNumber() + days); }

// Passed as the rate source where no rate may be requested: a call throws and fails the test.
double NoRateExpected(const VDate&) { throw std::logic_error("rate asked for an expired option"); }

// Nine-month (270 of 360 days) at-the-money futures option: 1.7011 at 28 %.
OptionRecordInputs NineMonthCall() {
    // The quote flag and the price step keep their defaults, so the record counts as estimated and
    // its price is not rounded. Tests change just the fields they study.
    OptionRecordInputs in;
    in.futuresPrice = 19;
    in.strike = 19;
    in.valuationDate = kDay;
    in.expirationDate = DaysAfter(kDay, 270);
    in.barVolatility = 0.28;
    in.call = true;
    return in;
}

auto TenPercent = [](const VDate&) { return 0.10; };

// With no quote, the price is computed at 28 % and the implied volatility is solved back from it,
// so 0.28 must return. The 0.4305 behind the delta is (0.10 + 0.28² / 2) × 0.75 / (0.28 × √0.75).
TEST(OptionRecordPricing, EstimatedRecordUsesTheBarVolatility) {
    const VDataRecOption::Computed v = ValueOptionRecord(NineMonthCall(), TenPercent);
    EXPECT_NEAR(v.theoreticalPrice, 1.7011, 0.0001);
    EXPECT_NEAR(v.impliedVolatility, 0.28, 0.0001);
    // Delta of the cost-of-carry form at 28 %: N(0.4305) = 0.6666.
    EXPECT_NEAR(v.delta, 0.6666, 0.0002);
    EXPECT_GT(v.gamma, 0);
    EXPECT_LT(v.theta, 0);
    EXPECT_GT(v.vega, 0);
    EXPECT_GT(v.rho, 0);
}

TEST(OptionRecordPricing, QuotedRecordAveragesImpliedAndBarVolatility) {
    OptionRecordInputs in = NineMonthCall();
    in.quoted = true;
    in.marketPrice = 1.7011;  // implies 28 %
    in.barVolatility = 0.20;  // the value is taken at (28 % + 20 %) / 2
    const VDataRecOption::Computed v = ValueOptionRecord(in, TenPercent);
    EXPECT_NEAR(v.impliedVolatility, 0.28, 0.0001);
    EXPECT_NEAR(v.theoreticalPrice, 1.4590, 0.0002);
    double delta, gamma, theta, vega, rho;
    // 0.75 is 270 / 360, the T that ValueOptionRecord derives from the dates.
    CallGreeks(19, 19, 0.10, v.impliedVolatility, 0.75, delta, gamma, theta, vega, rho);
    EXPECT_NEAR(v.delta, delta, 1e-4);  // Greeks at the implied volatility, not the average
    EXPECT_NEAR(v.vega, vega, 1e-3);
}

TEST(OptionRecordPricing, TimeCountsYearsOf360Days) {
    // Four-month put (120 days): futures 20, strike 20, 9 %, 25 %: 1.12.
    OptionRecordInputs in;
    in.futuresPrice = 20;
    in.strike = 20;
    in.call = false;
    in.barVolatility = 0.25;
    in.valuationDate = kDay;
    in.expirationDate = DaysAfter(kDay, 120);
    const VDataRecOption::Computed v = ValueOptionRecord(in, [](const VDate&) { return 0.09; });
    // 120 / 360 gives T = 1/3.
    EXPECT_NEAR(v.theoreticalPrice, 1.12, 0.005);
    EXPECT_LT(v.delta, 0);

    // 90 days are a quarter of a year: the same option with T = 0.25.
    in.expirationDate = DaysAfter(kDay, 90);
    // The tight tolerance tells the day counts apart: 90 / 365 would give T = 0.2466 and a visibly
    // lower price.
    EXPECT_NEAR(ValueOptionRecord(in, [](const VDate&) { return 0.09; }).theoreticalPrice,
                Black76Put(20, 20, 0.09, 0.25, 0.25), 1e-6);
}

// On or after the expiration day an option is worth its intrinsic value
// (never 0 in the money) and has no volatility or sensitivities left.
TEST(OptionRecordPricing, ExpiredOptionsAreWorthTheirIntrinsicValue) {
    // Prices and strikes are exact in binary (21.5 - 19 = 2.5, 19 - 17.25 = 1.75), which lets the
    // worth be compared with EXPECT_EQ.
    const struct {
        const char* name;
        bool call;
        double futures, strike;
        float worth;
    } cases[] = {
        {"call in the money", true, 21.5, 19, 2.5f},   {"call out of the money", true, 18, 19, 0.0f},
        {"put in the money", false, 17.25, 19, 1.75f}, {"put out of the money", false, 20, 19, 0.0f},
        {"at the money", true, 19, 19, 0.0f},
    };
    for (const auto& c : cases) {
        // 0 is the expiration day itself, which already counts as expired; the other two lie after
        // it.
        for (int days : {0, -1, -30}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(days) + " days to the expiration");
            OptionRecordInputs in = NineMonthCall();
            in.call = c.call;
            in.futuresPrice = c.futures;
            in.strike = c.strike;
            in.expirationDate = DaysAfter(kDay, days);
            // A quote is present to show that it is ignored: the out-of-the-money cases must give
            // 0 although the market price says 2.5.
            in.quoted = true;
            in.marketPrice = 2.5;
            const VDataRecOption::Computed v = ValueOptionRecord(in, NoRateExpected);
            EXPECT_EQ(v.theoreticalPrice, c.worth);
            EXPECT_EQ(v.impliedVolatility, 0);
            EXPECT_EQ(v.delta, 0);
            EXPECT_EQ(v.rho, 0);
        }
    }
}

TEST(OptionRecordPricing, QuoteNoVolatilityExplains) {
    OptionRecordInputs in = NineMonthCall();
    in.quoted = true;
    // The discounted futures price is 19 × e^(-0.075), about 17.63, and no volatility lifts a call
    // above it. The solver therefore fails, and the stored volatility and Greeks must be 0 rather
    // than the failure marker.
    in.marketPrice = 19.5;  // above the discounted futures price
    const VDataRecOption::Computed v = ValueOptionRecord(in, TenPercent);
    EXPECT_EQ(v.impliedVolatility, 0);
    EXPECT_EQ(v.delta, 0);
    EXPECT_EQ(v.gamma, 0);
    EXPECT_EQ(v.theta, 0);
    EXPECT_EQ(v.vega, 0);
    EXPECT_EQ(v.rho, 0);
    EXPECT_NEAR(v.theoreticalPrice, 1.7011, 0.0001);  // valued at the bar's volatility
}

TEST(OptionRecordPricing, QuoteBelowEveryValueStoresZeroForTheGreeksItCannotCompute) {
    OptionRecordInputs in = NineMonthCall();
    in.quoted = true;
    in.marketPrice = 0;  // below the value at any volatility: implied volatility 0
    const VDataRecOption::Computed v = ValueOptionRecord(in, TenPercent);
    EXPECT_EQ(v.impliedVolatility, 0);
    // At zero volatility a Greek formula can divide by zero, so every stored value is checked for
    // NaN and infinity; gamma and vega must be exactly 0.
    for (float g : {v.delta, v.gamma, v.theta, v.vega, v.rho}) EXPECT_TRUE(std::isfinite(g));
    EXPECT_EQ(v.gamma, 0);
    EXPECT_EQ(v.vega, 0);
}

TEST(OptionRecordPricing, BarWithoutVolatilityIsWorthItsIntrinsicValue) {
    OptionRecordInputs in = NineMonthCall();
    in.barVolatility = 0;
    // Futures and strike are both 19, the case where the formula has no finite value and Black76
    // falls back to the discounted intrinsic value, here 0.
    EXPECT_EQ(ValueOptionRecord(in, TenPercent).theoreticalPrice, 0.0f);
    in.futuresPrice = 21;
    // Intrinsic value 21 - 19 = 2, discounted by 0.10 × 0.75 = 0.075.
    EXPECT_NEAR(ValueOptionRecord(in, TenPercent).theoreticalPrice, 2 * std::exp(-0.075), 1e-5);
}

TEST(OptionRecordPricing, RoundingToTheOptionsStep) {
    struct Case {
        double price;
        float step;
        double expected;
    };
    // With a step of 0.0005 the half step is 0.00025: 1.7011 leaves 0.0001 and goes down, 1.7013
    // leaves 0.0003 and goes up. The tolerance is needed because steps such as 0.05f are not
    // exact.
    const Case cases[] = {
        {1.125, 0.05f, 1.10},  // remainder 0.025 is not above half a step
        {1.126, 0.05f, 1.15},
        {1.7011, 0.0005f, 1.7010},
        {1.7013, 0.0005f, 1.7015},
        {1.126, 0.0f, 1.126},
        {0.0, 0.05f, 0.0},
        {3.0, 0.125f, 3.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RoundToOptionsStep(c.price, c.step), c.expected, 1e-6)
            << c.price << " step " << c.step;
    OptionRecordInputs in = NineMonthCall();
    in.optionsMinMove = 0.05f;
    EXPECT_FLOAT_EQ(ValueOptionRecord(in, TenPercent).theoreticalPrice, 1.70f);
}

// The options data set values its records lazily through the pricing function.
class OptionSetPricing : public ::testing::Test {
protected:
    // Builds three bars and three records whose positions match, since the pricing function uses
    // one index for both lists. Only record 1 holds a quote; records 0 and 2 are estimated.
    void SetUp() override {
        const float closes[] = {18.5f, 19.0f, 19.5f};
        for (int i = 0; i < 3; ++i) {
            VDataRecInterval bar(DaysAfter(kDay, i));
            bar.SetClose(closes[i]);
            underlying.GetRecords().push_back(bar);
        }
        // The volatility belongs to the bar in its list (copies don't carry it).
        for (VDataRecInterval& bar : underlying.GetRecords())
            bar.SetExtraValue(0.28f);
        // Options expire 270 days after bar 1.
        const VDate expiry = DaysAfter(kDay, 271);
        FuturesFileRecord dates;
        dates.openInterest = -40;
        // The expiration 20121007 is passed as 2012 and 1007. A float represents every whole
        // number only up to 16777216, so the undivided date could lose its last digit.
        dates.open = float(expiry.GetYyyymmdd() / 10000);
        dates.high = float(expiry.GetYyyymmdd() % 10000);
        underlying.ApplyDateRecord(dates);

        set = &chain.AddStrike(19.0f, 'C');
        set->Records().emplace_back(DaysAfter(kDay, 0));
        OptionFileRecord quote;
        quote.date = DaysAfter(kDay, 1).GetYyyymmdd();
        quote.strike = 19.0f;
        quote.type = 'C';
        quote.price = 1.7011f;
        set->Records().emplace_back(DaysAfter(kDay, 1), quote);
        set->Records().emplace_back(DaysAfter(kDay, 2));

        // Dated before all three bars, so each valuation depends on the lookup falling back to an
        // earlier rate.
        rates.SetRecord(VDataRecLast(VDate::FromYmd(2011, 12, 1), 0.10f));
        auto pricing = MakeOptionRecordPricing(rates, [](const VContractMonthOptions&) { return 0.0005f; });
        set->SetPricingFunction([this, pricing](const VDataSetOptions& s, int position) {
            // Counted before pricing runs, so failed attempts count too.
            ++computations;
            return pricing(s, position);
        });
    }

    // Must be declared before the options month, which is constructed with its address.
    VContractMonthFutures underlying{nullptr, 2012, 9};
    VContractMonthOptions chain{nullptr, &underlying, 2012, 9};
    VDataSetOptions* set = nullptr;
    VDataSetInterestRate rates;
    int computations = 0;
};

TEST_F(OptionSetPricing, RecordsAreValuedOnFirstReadOnly) {
    // Records() gives access without valuing anything; GetAt and FindDate trigger the valuation.
    EXPECT_FALSE(set->Records()[1].IsComputed());
    const VDataRecOption* quoted = set->GetAt(1);
    EXPECT_TRUE(quoted->IsComputed());
    EXPECT_EQ(computations, 1);
    EXPECT_NEAR(quoted->GetImpliedVolatility(), 0.28, 0.0001);
    // The theoretical price is rounded to the 0.0005 step, while the quote below keeps its 1.7011.
    EXPECT_FLOAT_EQ(quoted->GetTheoreticalPrice(), 1.7010f);
    EXPECT_FLOAT_EQ(quoted->GetPrice(), 1.7011f);
    EXPECT_NEAR(quoted->GetDelta(), 0.6666, 0.0002);

    // Reading the same record again, by position or by date, must reuse the stored values.
    set->GetAt(1);
    set->FindDate(DaysAfter(kDay, 1));
    EXPECT_EQ(computations, 1);
    EXPECT_FALSE(set->Records()[0].IsComputed());

    // The by-date search values the record it finds.
    int position = -1;
    const VDataRecOption* last = set->FindDate(DaysAfter(kDay, 2), &position);
    EXPECT_EQ(position, 2);
    EXPECT_TRUE(last->IsComputed());
    EXPECT_TRUE(last->IsEstimated());
    EXPECT_GT(last->GetTheoreticalPrice(), 1.7f);  // the futures rose by 0.5
    // An estimated record has no quote, so its price is the theoretical one.
    EXPECT_FLOAT_EQ(last->GetPrice(), last->GetTheoreticalPrice());
    EXPECT_EQ(computations, 2);
}

TEST_F(OptionSetPricing, MissingRateLeavesTheRecordUncomputed) {
    // The pricing function refers to this same rate set, so clearing it takes effect at once.
    rates.Clear();
    try {
        set->GetAt(0);
        ADD_FAILURE() << "no error without interest rates";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "closest date seeking before not found");
    }
    EXPECT_FALSE(set->Records()[0].IsComputed());
    // The lookup without an error says the same and leaves the record as it is.
    const char* failure = nullptr;
    EXPECT_EQ(set->FindPriced(0, &failure), nullptr);
    EXPECT_STREQ(failure, "closest date seeking before not found");
    EXPECT_FALSE(set->Records()[0].IsComputed());
    EXPECT_EQ(set->FindPriced(3, &failure), nullptr);
    EXPECT_STREQ(failure, "Options record position out of range");
    rates.SetRecord(VDataRecLast(VDate::FromYmd(2011, 12, 1), 0.10f));
    EXPECT_TRUE(set->GetAt(0)->IsComputed());  // tried again on the next read
    // Two failed attempts and one success; the out-of-range request was refused before reaching
    // the pricing function.
    EXPECT_EQ(computations, 3);
    EXPECT_EQ(set->FindPriced(0, &failure), &set->Records()[0]);
}

TEST_F(OptionSetPricing, DefaultPricingFunctionServesEverySet) {
    VDataSetOptions& put = chain.AddStrike(19.0f, 'P');
    put.Records().emplace_back(DaysAfter(kDay, 0));
    // This set has no pricing function of its own, so it depends on the default. The default is
    // shared by all sets, hence the previous one is kept and put back after the read.
    const auto previous = VDataSetOptions::SetDefaultPricingFunction(MakeOptionRecordPricing(rates));
    const VDataRecOption* record = put.GetAt(0);
    VDataSetOptions::SetDefaultPricingFunction(previous);
    EXPECT_TRUE(record->IsComputed());
    EXPECT_LT(record->GetDelta(), 0);
    EXPECT_GT(record->GetTheoreticalPrice(), 0);
}

TEST_F(OptionSetPricing, StepComesFromTheFuturesSymbol) {
    SymbolTerms terms;
    terms.code = "ZZ";
    terms.id = 77;
    terms.tickSize = 0.01f;
    terms.optionsMinMove = 0.05f;
    VSymbolFutures symbol(nullptr, terms);
    // Shares the fixture's bars but has a futures symbol, which is where the step comes from when
    // no step function is given.
    VContractMonthOptions month(&symbol, &underlying, 2012, 9);
    // Record i stands for bar i; bar 1 is the nine-month at-the-money case.
    VDataSetOptions& call = month.AddStrike(19.0f, 'C');
    for (int i = 0; i < 3; ++i)
        call.Records().emplace_back(DaysAfter(kDay, i));
    call.SetPricingFunction(MakeOptionRecordPricing(rates));
    EXPECT_FLOAT_EQ(call.GetAt(1)->GetTheoreticalPrice(), 1.70f);  // 1.7011 to a 0.05 step

    // Without a futures symbol the price stays unrounded.
    VDataSetOptions& bare = chain.AddStrike(19.0f, 'P');
    for (int i = 0; i < 3; ++i)
        bare.Records().emplace_back(DaysAfter(kDay, i));
    bare.SetPricingFunction(MakeOptionRecordPricing(rates));
    const float put = bare.GetAt(1)->GetTheoreticalPrice();
    EXPECT_NEAR(put, 1.7011, 0.0001);  // at the money: the put is worth the call
    // Rounding to 0.05 would have given exactly 1.70, so this proves that no step was applied.
    EXPECT_NE(put, 1.70f);
}

}  // namespace
}  // namespace orva::marketdata
