// The sample data ends on the day it is built for, and its book takes the
// contracts still trading then, with options quoted on the last day.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>
#include <string>

#include "marketdata/VContractMonthFutures.h"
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
        std::string corn, spreadNear, spreadFar;
        std::string silver;
    };
    const Case cases[] = {
        {"the day the tests are written for", kTestsLastDay, "2026H", "2026K", "2026N", "2025Z"},
        {"mid-year: the July options are the next to expire", 20260615, "2026N", "2026U", "2026Z", "2026Z"},
        {"after December's corn expired, before its silver did", 20261218, "2027H", "2027K", "2027N", "2026Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SampleBookContracts contracts = SampleBookContractsFor(c.lastDay);
        EXPECT_EQ(contracts.corn, c.corn);
        EXPECT_EQ(contracts.spreadNear, c.spreadNear);
        EXPECT_EQ(contracts.spreadFar, c.spreadFar);
        EXPECT_EQ(contracts.silver, c.silver);
    }
}

// Whatever day the sample ends on, the corn months of the book's positions
// (the corn, and the two months after it in the spread) still trade on it,
// and the spread's legs have bars in common before it, on which the book
// fills the spread.
TEST(SampleLastDay, TheBooksPositionsAreInContractsStillTradingOnTheLastDay) {
    for (VDate last = VDate::FromYmd(2024, 1, 2); last < VDate::FromYmd(2027, 1, 1); last += 7) {
        SCOPED_TRACE(last.Format(1));
        SampleDataOptions options;
        options.lastDay = last.GetYyyymmdd();
        const SampleBookContracts book = SampleBookContractsFor(options.lastDay);
        const std::vector<SampleContract> contracts = SampleContractsOf(1134, options);
        auto find = [&](const std::string& code) -> const SampleContract* {
            for (const SampleContract& c : contracts)
                if (c.code == code) return &c;
            return nullptr;
        };
        const SampleContract* corn = find(book.corn);
        const SampleContract* near = find(book.spreadNear);
        const SampleContract* far = find(book.spreadFar);
        ASSERT_NE(corn, nullptr) << book.corn;
        ASSERT_NE(near, nullptr) << book.spreadNear;
        ASSERT_NE(far, nullptr) << book.spreadFar;
        EXPECT_GT(corn->optionExpiry, last);
        EXPECT_LT(corn->lastDay, near->lastDay);
        EXPECT_LT(near->lastDay, far->lastDay);
        for (const SampleContract* c : {corn, near, far}) EXPECT_GT(c->lastDay, last) << c->code;
        int common = 0;
        for (VDate d = std::max(near->firstDay, far->firstDay); d <= last; d += 1) common += d.GetDayOfWeek() >= 2;
        EXPECT_GE(common, 3) << "days both legs of the spread trade";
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

/// Every file under a folder and its bytes, by path inside the folder.
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[std::filesystem::relative(entry.path(), folder).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// The sample means the same on whatever day it is built or opened: written
// under two clocks its files are the same bytes, and loaded under either
// clock every contract month has the dates the sample gives it (none of them
// estimated from the clock), the options' expiration among them. The markets
// are a grain with options, crude oil and a currency, which the loader would
// each date its own way from the clock.
TEST(SampleLastDay, TheDatesComeFromTheDataNeverFromTheClock) {
    using Clock = VDate (*)();
    const struct {
        const char* name;
        Clock today;
    } clocks[] = {
        {"two weeks after the last day", [] { return VDate::FromYmd(2026, 1, 15); }},
        {"years later", [] { return VDate::FromYmd(2031, 6, 2); }},
    };
    SampleDataOptions options;
    options.firstYear = 2025;
    options.onlyIds = {1134, 500016, 1141};
    orva::test::TempDir folders[2];
    for (int i = 0; i < 2; ++i) {
        orva::test::ScopedGlobal clock(&SetTodayClock, clocks[i].today);
        std::string error;
        ASSERT_TRUE(WriteSampleData(folders[i].Path(), options, error)) << error;
    }
    EXPECT_EQ(FolderBytes(folders[0].Path()), FolderBytes(folders[1].Path())) << "the same bytes under either clock";

    for (const auto& clockCase : clocks) {
        SCOPED_TRACE(clockCase.name);
        orva::test::ScopedGlobal clock(&SetTodayClock, clockCase.today);
        VSymbolDatabase db;
        orva::test::ScopedGlobal directory(&SetSymbolDirectory, &db);
        ASSERT_EQ(db.Init(folders[0].Path()), 1);
        ASSERT_TRUE(db.Load());
        for (const int id : options.onlyIds) {
            auto* symbol = dynamic_cast<VSymbolFutures*>(db.GetSymbol(id));
            ASSERT_NE(symbol, nullptr) << id;
            for (const SampleContract& c : SampleContractsOf(id, options)) {
                SCOPED_TRACE(std::to_string(id) + " " + c.code);
                FuturesDataHandle month = symbol->FindContract(c.code);
                ASSERT_FALSE(month->GetRecords().empty());
                EXPECT_EQ(month->GetFirstDate().Format(1), c.firstNotice.Format(1)) << "first notice";
                EXPECT_EQ(month->GetContractDate().Format(1), c.lastDay.Format(1)) << "last trading day";
                EXPECT_EQ(month->GetOptionExpirationDay().Format(1), c.optionExpiry.Format(1)) << "options expiration";
                EXPECT_FALSE(month->IsFirstNoticeDayEstimated());
                EXPECT_FALSE(month->IsLastTradingDayEstimated());
                EXPECT_FALSE(month->IsOptionExpirationEstimated());
            }
        }
    }
}

}  // namespace
}  // namespace orva::sampledata
