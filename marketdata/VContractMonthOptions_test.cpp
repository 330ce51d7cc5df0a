/*
 * Exercises the option chain on a futures month built without a symbol: the dates it borrows,
 * lookups by exact and next key, the errors of an empty or missed search, and release through a
 * shared handle. The chains live on the stack, so the handle may empty them but must not free
 * them.
 */
#include "marketdata/VContractMonthOptions.h"
#include "testsupport/ErrorOf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace orva::marketdata {
namespace {

using orva::test::ErrorOf;

TEST(ContractMonthOptions, ChainLookupsByStrikeAndType) {
    VContractMonthFutures underlying(nullptr, 2012, 3);
    VContractMonthOptions chain(nullptr, &underlying, 2012, 3);
    EXPECT_EQ(chain.GetName(), "2012H");
    EXPECT_EQ(chain.GetContractDate(), underlying.GetOptionExpirationDay());
    EXPECT_EQ(chain.GetFirstDateRef(), VDate::FromYmd(2012, 3, 1));
    EXPECT_EQ(ErrorOf([&] { chain.GetDefaultOption(); }), "No options for this month");
    EXPECT_EQ(ErrorOf([&] { chain.GetLastOption(); }), "No options for this month");

    chain.AddStrike(600.0f, 'C');
    EXPECT_EQ(chain.GetDefaultOption().GetOptionKey().strike, 600.0f);  // the only key
    chain.AddStrike(600.0f, 'P');
    chain.AddStrike(650.0f, 'C');
    // The map now holds 550 P, 600 C, 600 P, 650 C, whatever the order of arrival.
    chain.AddStrike(550.0f, 'P');
    EXPECT_EQ(chain.GetStrikeCount(), 4);
    EXPECT_EQ(&chain.GetDefaultOption(), &chain.FindStrike(600.0f, 'C'));  // second key
    EXPECT_EQ(&chain.GetLastOption(), &chain.FindStrike(650.0f, 'C'));
    EXPECT_EQ(&chain.FindNextStrike(620.0f, 'C'), &chain.FindStrike(650.0f, 'C'));
    // 'D' sorts between 'C' and 'P', so the next key is the put at the same strike.
    EXPECT_EQ(&chain.FindNextStrike(600.0f, 'D'), &chain.FindStrike(600.0f, 'P'));
    EXPECT_EQ(ErrorOf([&] { chain.FindNextStrike(651.0f, 'C'); }), "Strike not found");
    EXPECT_EQ(ErrorOf([&] { chain.FindStrike(620.0f, 'C'); }), "Strike not found");
    // Strikes a few units in the last place apart are one key.
    const float near = std::nextafter(std::nextafter(600.0f, 700.0f), 700.0f);
    // One float step at 600 is about 0.00006, so near is two steps away, while 600.01 is some 160
    // steps off.
    EXPECT_TRUE(chain.HasStrike(near, 'C'));
    EXPECT_FALSE(chain.HasStrike(600.01f, 'C'));
    EXPECT_EQ(chain.FindStrike(600.0f, 'C').GetContractMonth(), &chain);
}

TEST(ContractMonthOptions, AddStrikeKeepsAnExistingSetAndDeleterReleasesAll) {
    VContractMonthFutures underlying(nullptr, 2012, 3);
    VContractMonthOptions chain(nullptr, &underlying, 2012, 3);
    // The one record marks this set, so a count of 1 below shows that the second AddStrike did not
    // replace it.
    chain.AddStrike(5.0f, 'C').Records().emplace_back(VDate::FromYmd(2012, 1, 3));
    EXPECT_EQ(chain.AddStrike(5.0f, 'C').Count(), 1);
    chain.SetLoaded(true);
    {
        OptionsDataHandle handle(&chain, VContractMonthOptionsDataDeleter{});
        EXPECT_TRUE(handle->IsLoaded());
    }
    // Leaving the block dropped the last handle, which ran ReleaseData on the still living month.
    EXPECT_FALSE(chain.IsLoaded());
    EXPECT_EQ(chain.GetStrikeCount(), 0);
    EXPECT_EQ(chain.GetUnderlying(), &underlying);
}

}  // namespace
}  // namespace orva::marketdata
