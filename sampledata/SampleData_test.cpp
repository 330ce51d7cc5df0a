#include "sampledata/SampleData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "testsupport/ScopedGlobal.h"
#include "testsupport/TempDir.h"

namespace orva::sampledata {
namespace {

namespace fs = std::filesystem;

// A copy of the folder the build generated, so that loading it (which writes
// "index.htm") leaves the build's folder alone.
fs::path CopyOfShippedFolder(const orva::test::TempDir& dir) {
    fs::copy(fs::path(ORVA_SAMPLE_DATA_DIR) / "VSIDB", dir / "VSIDB", fs::copy_options::recursive);
    return dir.Path();
}

TEST(SampleData, LoadsThroughTheDatabaseWithEveryContract) {
    orva::test::TempDir dir;
    VSymbolDatabase db;
    orva::test::ScopedGlobal directory(&SetSymbolDirectory, &db);
    ASSERT_EQ(db.Init(CopyOfShippedFolder(dir)), 1);
    ASSERT_TRUE(db.Load());
    ASSERT_EQ(db.GetSymbolCount(), static_cast<int>(SampleMarkets().size()));
    EXPECT_EQ(db.GetActiveSet(), db.GetAllIds());
    EXPECT_EQ(db.GetSelectedSet(), (std::set<std::int32_t>{1134, 292426, 500016}));
    EXPECT_GT(db.GetInterestRates().Count(), 15 * 50);
    EXPECT_EQ(db.GetSpreadMargins().GetCount(), 4u);

    for (const SampleMarket& market : SampleMarkets()) {
        SCOPED_TRACE(market.code);
        auto* symbol = dynamic_cast<VSymbolFutures*>(db.GetSymbol(market.id));
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->GetName(), market.name);
        EXPECT_EQ(symbol->GetPriceStyle(), market.priceStyle);
        int contracts = 0;
        for (auto it = symbol->ContractsBegin(); it != symbol->ContractsEnd(); ++it) {
            FuturesDataHandle month = symbol->FindContract(it->first);
            const auto& bars = month->GetRecords();
            ASSERT_FALSE(bars.empty()) << it->first;
            for (std::size_t i = 0; i < bars.size(); ++i) {
                ASSERT_GT(bars[i].GetLow(), 0.0f);
                ASSERT_LE(bars[i].GetLow(), bars[i].GetHigh());
                if (i > 0) { ASSERT_LT(bars[i - 1].GetDate(), bars[i].GetDate()); }
            }
            ++contracts;
        }
        EXPECT_GE(contracts, 16 * static_cast<int>(std::string(market.months).size())) << "fifteen years and more";
        EXPECT_GT(symbol->GetCotSet().Count(), 15 * 50);
        EXPECT_FALSE(symbol->GetDailyData("$LD", 0)->GetRecords().empty());
        EXPECT_EQ(symbol->LoadOptionsContracts(), market.options);
    }
}

TEST(SampleData, ExercisesTheSymbolRules) {
    orva::test::TempDir dir;
    VSymbolDatabase db;
    orva::test::ScopedGlobal directory(&SetSymbolDirectory, &db);
    ASSERT_EQ(db.Init(CopyOfShippedFolder(dir)), 1);
    ASSERT_TRUE(db.Load());

    // A grain in cents mode once hedging is on.
    auto* corn = dynamic_cast<VSymbolFutures*>(db.GetSymbol(1134));
    EXPECT_FALSE(corn->IsGrain());
    db.SetHedgingEnabled(true);
    EXPECT_TRUE(corn->IsGrain());
    db.SetHedgingEnabled(false);
    // The service's contract dates for every market: corn's March ends on the
    // business day before the 15th, crude oil's in the month before.
    FuturesDataHandle march = corn->FindContract("2015H");
    EXPECT_FALSE(march->IsLastTradingDayEstimated());
    EXPECT_EQ(march->GetLastTradingDay(), VDate::FromYmd(2015, 3, 13));
    auto* crude = dynamic_cast<VSymbolFutures*>(db.GetSymbol(500016));
    FuturesDataHandle crudeMarch = crude->FindContract("2015H");
    EXPECT_FALSE(crudeMarch->IsLastTradingDayEstimated());
    int y = 0, m = 0, d = 0;
    crudeMarch->GetLastTradingDay().GetYmd(y, m, d);
    EXPECT_EQ(m, 2);
    // The Treasury note prices in abbreviated 32nds, and takes over no options file.
    auto* note = db.GetSymbol(292426);
    EXPECT_EQ(note->FormatPrice(120.515625), "120-16.50");
    EXPECT_NE(dynamic_cast<VSymbolFutures*>(note)->GetRelatedSymbolId(), 292426);
    // Options of the last years line up with their futures bars.
    FuturesDataHandle futures = corn->FindContract("2025Z");
    OptionsDataHandle chain = corn->GetOptionsContracts("2025Z");
    ASSERT_GT(chain->GetStrikeCount(), 2);
    VDataSetOptions& option = chain->GetDefaultOption();
    EXPECT_EQ(option.Records().size(), futures->GetRecords().size());
    // Priced on first read with the sample's interest rates.
    db.InstallOptionPricing();
    // Mid-life, where the bar's volatility is known and the options have not
    // expired, the strikes nearest the money are worth something.
    const int middle = option.Count() / 2;
    float best = 0.0f;
    for (auto [it, end] = chain->GetStrikes(); it != end; ++it) {
        const VDataRecOption* record = it->second.GetAt(middle);
        EXPECT_TRUE(record->IsComputed());
        best = std::max(best, record->GetTheoreticalPrice());
    }
    EXPECT_GT(best, 0.0f);
}

TEST(SampleData, SameBytesOnEveryRun) {
    orva::test::TempDir first;
    orva::test::TempDir second;
    SampleDataOptions options;
    options.firstYear = 2023;
    options.lastDay = 20241231;
    options.optionYears = 1;
    options.onlyIds = {1134, 500016};
    std::string error;
    ASSERT_TRUE(WriteSampleData(first.Path(), options, error)) << error;
    ASSERT_TRUE(WriteSampleData(second.Path(), options, error)) << error;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(first / "VSIDB")) {
        const fs::path other = second / "VSIDB" / entry.path().filename();
        EXPECT_EQ(orva::test::ReadFileBytes(entry.path()), orva::test::ReadFileBytes(other))
            << entry.path().filename();
        ++files;
    }
    // 2 symbols with ".sym", ".sym.bak", ".fut", ".cot"; 2 ".opt"; and the database's files.
    EXPECT_EQ(files, 2 * 4 + 2 + 4);
}

}  // namespace
}  // namespace orva::sampledata
