// The sample data ends on the day it is built for, and its book takes the
// contracts still trading then, with options quoted on the last day.
#include <gtest/gtest.h>

#include <string>

#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleData.h"
#include "testsupport/ScopedGlobal.h"
#include "testsupport/TempDir.h"

namespace orva::sampledata {
namespace {

TEST(SampleLastDay, TheBookTakesTheContractsOfItsLastDay) {
    struct Case {
        const char* name;
        int lastDay;
        std::string corn;
        int spreadYear;
        std::string silver;
    };
    const Case cases[] = {
        {"the day the tests are written for", kTestsLastDay, "2026H", 2025, "2025Z"},
        {"mid-year: the July options are the next to expire", 20260615, "2026N", 2026, "2026Z"},
        {"after December's corn expired, before its silver did", 20261218, "2027H", 2026, "2026Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SampleBookContracts contracts = SampleBookContractsFor(c.lastDay);
        EXPECT_EQ(contracts.corn, c.corn);
        EXPECT_EQ(contracts.spreadYear, c.spreadYear);
        EXPECT_EQ(contracts.silver, c.silver);
    }
}

TEST(SampleLastDay, DataBuiltForALaterDayEndsThereWithTheBookOptionsQuoted) {
    // 18 December 2026: the March options expire in more than 60 days, when
    // no month's options would be quoted yet.
    constexpr int kLastDay = 20261218;
    const VDate last = VDate::FromYyyymmdd(kLastDay);
    orva::test::TempDir dir;
    SampleDataOptions options;
    options.firstYear = 2026;
    options.lastDay = kLastDay;
    options.onlyIds = {1134};
    std::string error;
    ASSERT_TRUE(WriteSampleData(dir.Path(), options, error)) << error;

    VSymbolDatabase db;
    orva::test::ScopedGlobal directory(&SetSymbolDirectory, &db);
    ASSERT_EQ(db.Init(dir.Path()), 1);
    ASSERT_TRUE(db.Load());
    auto* corn = dynamic_cast<VSymbolFutures*>(db.GetSymbol(1134));
    ASSERT_NE(corn, nullptr);
    const std::string month = SampleBookContractsFor(kLastDay).corn;
    FuturesDataHandle futures = corn->FindContract(month);
    ASSERT_FALSE(futures->GetRecords().empty());
    EXPECT_EQ(futures->GetRecords().back().GetDate(), last);
    EXPECT_GT(futures->GetOptionExpirationDay(), last);
    OptionsDataHandle chain = corn->GetOptionsContracts(month);
    ASSERT_GT(chain->GetStrikeCount(), 2);
    const int lastBar = static_cast<int>(futures->GetRecords().size()) - 1;
    int quoted = 0;
    for (auto [it, end] = chain->GetStrikes(); it != end; ++it) {
        const VDataRecOption* record = it->second.GetAt(lastBar);
        quoted += record != nullptr && !record->IsEstimated();
    }
    EXPECT_GT(quoted, 2) << "strikes of " << month << " quoted on the last day";
}

}  // namespace
}  // namespace orva::sampledata
