/*
 * Checks the contract lookups against the shared test symbols, pairing each quiet lookup with its
 * throwing sibling. The tables state the expected reason or strike once, and the loops derive from
 * it both what the null-returning call gives and what the throwing one says. Spread keys and
 * strike lookups within a chain are covered the same way, by what is found and what is null.
 */
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>

#include "marketdata/ContractKey.h"
#include "marketdata/VContractMonthOptions.h"
#include "trading/ContractLookup.h"
#include "trading/PriceRounding.h"
#include "trading/TradingTestSymbols.h"

namespace orva::trading {
namespace {

using orva::marketdata::ContractKey;

/// What a throwing lookup says; empty when it finds what it looks for.
std::string ThrownBy(const std::function<void()>& lookup) {
    try {
        lookup();
    } catch (const std::exception& e) {
        // The text is copied into the returned string before the exception is destroyed. An
        // exception of another type is not caught and fails the test.
        return e.what();
    }
    return {};
}

// Each lookup that may miss answers null where its throwing sibling throws,
// and names the reason in the sibling's own words.
TEST(ContractLookupTest, FindsWhatTheThrowingLookupsFindAndSaysWhyNotInTheirWords) {
    // The symbols have to be in the database before any lookup below runs.
    test::TradingSymbols::Ensure();
    struct Case {
        const char* name;
        ContractKey key;
        const char* monthReason;  // empty: the futures month is there
        const char* chainReason;  // empty: the option chain is there
    };
    const Case cases[] = {
        {"a month with its option chain", ContractKey(test::kCornId, "2014H"), "", ""},
        {"a month whose options lack the month", ContractKey(test::kCornId, "2014N"), "", "Not found"},
        {"a month of a symbol without options", ContractKey(test::kWheatId, "2014H"), "", "No options contracts"},
        {"a month the data folder lacks", ContractKey(test::kCornId, "2099H"), "Not found", "Not found"},
        {"a symbol the database lacks", ContractKey(5, "2014H"), "Symbol for id not found",
         "Symbol for id not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t id = c.key.GetSymbolId();
        const std::string& code = c.key.GetContractCode();
        // Only the missing symbol gives this reason, so the month's column also tells whether the
        // symbol itself should be found.
        const bool symbolThere = std::string(c.monthReason) != "Symbol for id not found";
        EXPECT_EQ(FindFuturesSymbol(id) != nullptr, symbolThere);
        EXPECT_EQ(ThrownBy([&] { FuturesSymbolOf(id); }), symbolThere ? "" : "Symbol for id not found");

        EXPECT_EQ(MissingContractReason(c.key), c.monthReason);
        EXPECT_EQ(FindFuturesMonth(id, code) != nullptr, std::string(c.monthReason).empty());
        EXPECT_EQ(FindListedFuturesMonth(c.key) != nullptr, std::string(c.monthReason).empty());
        // FindContract is a member of the symbol, so the case with the unknown id 5 has nothing to
        // call it on and is skipped.
        if (auto* symbol = FindFuturesSymbol(id))
            EXPECT_EQ(ThrownBy([&] { symbol->FindContract(code); }), c.monthReason);

        // The corn month 2014N shows why the chain has its own column: its futures month is found,
        // yet its chain is "Not found".
        EXPECT_EQ(MissingContractReason(c.key, true), c.chainReason);
        EXPECT_EQ(FindListedOptionChain(c.key) != nullptr, std::string(c.chainReason).empty());
        EXPECT_EQ(ThrownBy([&] { FindOptionChain(id, code); }), c.chainReason);
    }
}

TEST(ContractLookupTest, SpreadKeysFindTheirSymbolOnlyWithBothLegs) {
    test::TradingSymbols::Ensure();
    const ContractKey both(1, test::kCornId, "2014H", 1, test::kWheatId, "2014N");
    ASSERT_TRUE(both.IsSpread());
    EXPECT_NE(FindSymbolOfKey(both), nullptr);
    EXPECT_EQ(FindListedFuturesMonth(both), nullptr);  // a spread's month is built, not listed

    // The first leg is the same good corn month as above; id 5 alone makes the key's symbol null.
    const ContractKey missingLeg(1, test::kCornId, "2014H", 1, 5, "2014N");
    EXPECT_EQ(FindSymbolOfKey(missingLeg), nullptr);
}

TEST(ContractLookupTest, StrikeSeriesAreNullWhereTheStrikeLookupsThrow) {
    test::TradingSymbols::Ensure();
    // The handle stays in scope for the whole test because the series pointers below come from
    // this chain.
    const orva::marketdata::OptionsDataHandle chain = FindListedOptionChain(ContractKey(test::kCornId, "2014H"));
    ASSERT_TRUE(chain);
    struct Case {
        float strike;
        char type;
        float found;      // 0: none
        float nextFound;  // 0: none
    };
    // The next strike is the first at or above the one asked for: 450 finds itself, 455 has no
    // series of its own and moves up to 460, and 470 has nothing above it.
    const Case cases[] = {
        {450.0f, 'C', 450.0f, 450.0f},
        {460.0f, 'P', 460.0f, 460.0f},
        {455.0f, 'C', 0.0f, 460.0f},
        {470.0f, 'C', 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.strike) + c.type);
        orva::marketdata::VDataSetOptions* series = chain->FindStrikeSeries(c.strike, c.type);
        // A null series is turned into 0 to match the table. The strikes are whole numbers that a
        // float holds exactly, so comparing for equality works.
        EXPECT_EQ(series != nullptr ? series->GetOptionKey().strike : 0.0f, c.found);
        EXPECT_EQ(ThrownBy([&] { chain->FindStrike(c.strike, c.type); }), c.found != 0.0f ? "" : "Strike not found");
        orva::marketdata::VDataSetOptions* next = chain->FindNextStrikeSeries(c.strike, c.type);
        EXPECT_EQ(next != nullptr ? next->GetOptionKey().strike : 0.0f, c.nextFound);
        EXPECT_EQ(ThrownBy([&] { chain->FindNextStrike(c.strike, c.type); }),
                  c.nextFound != 0.0f ? "" : "Strike not found");
    }
}

}  // namespace
}  // namespace orva::trading
