/*
 * Checks the equality and order of contract keys, and their texts when no symbol can be found. The
 * order checks need no directory, since comparing reads only the key's own fields; the text checks
 * install one that knows no symbol, then none at all.
 */
#include "marketdata/ContractKey.h"

#include <gtest/gtest.h>

#include "marketdata/SymbolDirectory.h"
#include "testsupport/ScopedGlobal.h"

namespace orva::marketdata {
namespace {

TEST(ContractKey, EqualityAndOrder) {
    EXPECT_EQ(ContractKey(), ContractKey(0, ""));
    // These two differ only in the first quantity, which the order reaches after the ids, codes
    // and flag have tied.
    const ContractKey one(1, 10, "2012Z", 1, 10, "2013F");
    const ContractKey two(2, 10, "2012Z", 1, 10, "2013F");
    EXPECT_NE(one, two);
    EXPECT_TRUE(one < two);
    EXPECT_FALSE(two < one);
    // A single contract orders before a spread of the same first leg.
    const ContractKey single(10, "2012Z");
    EXPECT_NE(single, one);
    EXPECT_TRUE(single < one);
    EXPECT_FALSE(one < single);
    // Order is by symbol id first, then code as bytes.
    EXPECT_TRUE(ContractKey(9, "2013Z") < ContractKey(10, "2012Z"));
    EXPECT_TRUE(ContractKey(10, "2012H") < ContractKey(10, "2012Z"));
    const ContractKey copy = one;
    EXPECT_EQ(copy, one);
    EXPECT_TRUE(one.IsSpread());
    EXPECT_EQ(one.GetSecondContractCode(), "2013F");
}

class NoSymbols : public SymbolDirectory {
public:
    VSymbol* FindSymbol(int) const override { return nullptr; }
    bool IsHedgingEnabled() const override { return false; }
};

TEST(ContractKey, UnknownSymbolGivesEmptyTexts) {
    NoSymbols none;
    orva::test::ScopedGlobal directory(&SetSymbolDirectory, &none);
    const ContractKey keys[] = {ContractKey(5, "2012Z"), ContractKey(1, 5, "2012Z", 1, 6, "2013F")};
    for (const auto& key : keys) {
        EXPECT_EQ(key.BuildTextA(), "");
        EXPECT_EQ(key.BuildTextW(), L"");
        EXPECT_EQ(key.GetText(), L"");
        EXPECT_EQ(key.GetSymbolText(), "");
    }
    // The keys hold ids, not symbols, so one built earlier meets the missing directory at its next
    // text.
    SetSymbolDirectory(nullptr);
    EXPECT_EQ(keys[0].BuildTextA(), "");  // no directory installed
}

}  // namespace
}  // namespace orva::marketdata
