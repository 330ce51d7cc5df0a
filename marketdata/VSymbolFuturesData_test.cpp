#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "marketdata/FuturesSymbolForTests.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Log.h"
#include "testsupport/TempDir.h"
#include "testsupport/ErrorOf.h"

namespace orva::marketdata {
namespace {

namespace fs = std::filesystem;
using test::Bar;

using orva::test::ErrorOf;

std::vector<int> Dates(const std::vector<VDataRecInterval>& bars) {
    std::vector<int> out;
    for (const auto& b : bars) out.push_back(b.GetDate().GetYyyymmdd());
    return out;
}

class FuturesDataTest : public ::testing::Test {
protected:
    std::string Folder() const { return dir.Path().string(); }
    // A symbol read back from its files, as the symbol database builds it.
    std::shared_ptr<VSymbolFutures> Reload(int id) {
        auto symbol = std::make_shared<VSymbolFutures>(nullptr, Folder(), id);
        EXPECT_TRUE(symbol->LoadSymbolFile());
        return symbol;
    }
    orva::test::TempDir dir;
};

// The data service client's calls for one symbol, in its order.
TEST_F(FuturesDataTest, DownloadDriverOrderFillsEveryFile) {
    auto symbol = std::make_shared<VSymbolFutures>(nullptr, test::Terms(1134, "@C", "Corn", "GRAINS", 50));
    symbol->SetFolder(Folder());
    symbol->LoadFuturesData();
    EXPECT_FALSE(symbol->AddFuturesContract("9999Z", 500, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(symbol->GetNewestFuturesTime(), 500);
    EXPECT_TRUE(symbol->AddFuturesContract("2012H", 10, 20120104, 640, 652, 638, 650.25f, 1000, 5000));
    EXPECT_TRUE(symbol->AddFuturesContract("2012H", 11, 20120103, 630, 641, 629, 640.5f, 900, 4900));
    EXPECT_TRUE(symbol->AddFuturesContract("2012K", 12, 20120104, 645, 655, 640, 655.0f, 300, 800));
    EXPECT_TRUE(symbol->AddFuturesContract("2012H", 13, 20120315, 2012, 310, 2012, 314, -666, -60));
    EXPECT_EQ(symbol->GetContractCount(), 2);  // the date record makes no month
    EXPECT_TRUE(symbol->WriteFuturesFile());
    symbol->LoadOptionsData();
    EXPECT_TRUE(symbol->AddOptionsContract("2012H", 20, 650.0f, 'C', 20120104, 12.5f, true));
    EXPECT_FALSE(symbol->AddOptionsContract("2012N", 21, 650.0f, 'C', 20120104, 9.0f, true));
    EXPECT_EQ(symbol->GetNewestOptionsTime(), 20);  // a refused quote does not raise the time
    EXPECT_TRUE(symbol->WriteOptionsFile());
    symbol->WriteSymbolFile();
    std::array<std::int32_t, 16> row{};
    row[0] = 20120103;
    row[1] = 12345;
    EXPECT_TRUE(symbol->AddCotRecord(30, row));
    EXPECT_EQ(symbol->GetNewestCotTime(), 30);
    EXPECT_TRUE(symbol->WriteCotFile());
    symbol->UnloadOptionsData();
    symbol->UnloadFuturesData();
    EXPECT_EQ(symbol->GetContractCount(), 0);

    auto loaded = Reload(1134);
    FuturesDataHandle march = loaded->FindContract("2012H");
    EXPECT_EQ(loaded->GetNewestFuturesTime(), 500);
    EXPECT_EQ(Dates(march->GetRecords()), (std::vector<int>{20120103, 20120104}));
    EXPECT_EQ(march->GetRecords()[1].GetClose(), 650.25f);
    EXPECT_EQ(march->GetLastTradingDay(), VDate::FromYmd(2012, 3, 14));  // from the date record
    EXPECT_FALSE(march->IsLastTradingDayEstimated());
    EXPECT_EQ(loaded->GetCotSet().Count(), 1);
    OptionsDataHandle chain = loaded->GetOptionsContracts("2012H");
    ASSERT_EQ(chain->GetStrikeCount(), 1);
    const auto& quotes = chain->FindStrike(650.0f, 'C').Records();
    ASSERT_EQ(quotes.size(), 2u);
    EXPECT_FALSE(quotes[0].HasQuote());
    EXPECT_EQ(quotes[1].GetQuote().price, 12.5f);
}

// A month's handle held while the symbol unloads its data stays a handle on
// a live month (its bars as they were); the month goes once no holder is
// left, and the symbol's own months are built afresh.
TEST_F(FuturesDataTest, AHandleHeldAcrossAnUnloadStaysValid) {
    auto symbol = std::make_shared<VSymbolFutures>(nullptr, test::Terms(1134, "@C", "Corn", "GRAINS", 50));
    symbol->SetFolder(Folder());
    symbol->LoadFuturesData();
    symbol->AddFuturesContract("2012H", 20120103, 20120103, 630, 641, 629, 640.5f, 900, 4900);
    ASSERT_TRUE(symbol->WriteFuturesFile());
    symbol->LoadOptionsData();
    symbol->AddOptionsContract("2012H", 20120105, 650.0f, 'C', 20120103, 12.5f, true);
    ASSERT_TRUE(symbol->WriteOptionsFile());
    symbol->WriteSymbolFile();
    symbol->UnloadOptionsData();
    symbol->UnloadFuturesData();

    auto loaded = Reload(1134);
    FuturesDataHandle march = loaded->FindContract("2012H");
    OptionsDataHandle chain = loaded->GetOptionsContracts("2012H");
    ASSERT_EQ(march->GetRecords().size(), 1u);
    loaded->UnloadOptionsData();
    EXPECT_EQ(chain->GetStrikeCount(), 1);
    loaded->UnloadFuturesData();
    EXPECT_EQ(march->GetYear(), 2012);
    ASSERT_EQ(march->GetRecords().size(), 1u);
    EXPECT_EQ(march->GetRecords()[0].GetClose(), 640.5f);
    EXPECT_EQ(chain->GetStrikeCount(), 1);
    FuturesDataHandle again = loaded->FindContract("2012H");
    EXPECT_NE(again.get(), march.get()) << "the symbol builds its months afresh";
    EXPECT_EQ(again->GetRecords().size(), 1u);
    march.reset();
    chain.reset();
    loaded->UnloadFuturesData();  // the months without holders go now
}

// The file holds the months' bars interleaved by date. Each month read on
// its own gets exactly its bars and date record, in any order of asking, and
// a month read after the same symbol wrote the file again gets the new bars.
TEST_F(FuturesDataTest, EachMonthReadsItsOwnBarsFromTheInterleavedFileAndAfterAWrite) {
    auto symbol = std::make_shared<VSymbolFutures>(nullptr, test::Terms(1134, "@C", "Corn", "GRAINS", 50));
    symbol->SetFolder(Folder());
    symbol->LoadFuturesData();
    const std::vector<std::string> months = {"2012H", "2012K", "2012N"};
    for (int day = 3; day <= 9; ++day)
        for (std::size_t m = 0; m < months.size(); ++m)
            if (day != 5 || m != 1)  // May trades no bar on the 5th
                symbol->AddFuturesContract(months[m], 20120100 + day, 20120100 + day, 600, 610, 590,
                                           static_cast<float>(600 + 10 * m + day), 100, 1000);
    symbol->AddFuturesContract("2012K", 20120109, 20120109, 2012, 420, 2012, 430, -666, -60);
    ASSERT_TRUE(symbol->WriteFuturesFile());
    symbol->WriteSymbolFile();
    symbol->UnloadFuturesData();

    auto loaded = Reload(1134);
    struct Expected {
        std::string code;
        std::vector<int> dates;
        float lastClose;
    };
    const std::vector<Expected> expected = {
        {"2012K", {20120103, 20120104, 20120106, 20120107, 20120108, 20120109}, 619.0f},
        {"2012N", {20120103, 20120104, 20120105, 20120106, 20120107, 20120108, 20120109}, 629.0f},
        {"2012H", {20120103, 20120104, 20120105, 20120106, 20120107, 20120108, 20120109}, 609.0f},
    };
    for (const Expected& e : expected) {
        FuturesDataHandle month = loaded->FindContract(e.code);
        EXPECT_EQ(Dates(month->GetRecords()), e.dates) << e.code;
        EXPECT_EQ(month->GetRecords().back().GetClose(), e.lastClose) << e.code;
    }
    EXPECT_EQ(loaded->FindContract("2012K")->GetLastTradingDay().GetYyyymmdd(), 20120430)
        << "the date record of May is read with its bars";

    // A download adds a later bar to July; the month read again has it.
    loaded->LoadFuturesData();
    loaded->AddFuturesContract("2012N", 20120110, 20120110, 600, 610, 590, 640.0f, 100, 1000);
    ASSERT_TRUE(loaded->WriteFuturesFile());
    loaded->UnloadFuturesData();
    FuturesDataHandle july = loaded->FindContract("2012N");
    ASSERT_EQ(july->GetRecords().size(), 8u);
    EXPECT_EQ(july->GetRecords().back().GetClose(), 640.0f);
}

// A new run knows the newest times only from the files; a bar downloaded
// again (twice in one batch, or already in the file) is held once, as last sent.
TEST_F(FuturesDataTest, NewestTimesComeFromTheFilesAndABarDownloadedAgainReplacesItself) {
    auto symbol = std::make_shared<VSymbolFutures>(nullptr, test::Terms(1134, "@C", "Corn", "GRAINS", 50));
    symbol->SetFolder(Folder());
    symbol->LoadFuturesData();
    symbol->AddFuturesContract("2012H", 20120103, 20120103, 630, 641, 629, 640.5f, 900, 4900);
    symbol->AddFuturesContract("2012H", 20120104, 20120104, 640, 652, 638, 650.25f, 1000, 5000);
    // The contract's date record on the day of its last bar.
    symbol->AddFuturesContract("2012H", 20120104, 20120104, 2012, 301, 2012, 314, -666, -60);
    ASSERT_TRUE(symbol->WriteFuturesFile());
    symbol->LoadOptionsData();
    symbol->AddOptionsContract("2012H", 20120105, 650.0f, 'C', 20120104, 12.5f, true);
    ASSERT_TRUE(symbol->WriteOptionsFile());
    symbol->WriteSymbolFile();
    std::array<std::int32_t, 16> row{};
    row[0] = 20110104;  // the COT history is held from its start
    symbol->AddCotRecord(20110106, row);
    ASSERT_TRUE(symbol->WriteCotFile());
    symbol->UnloadOptionsData();
    symbol->UnloadFuturesData();

    auto again = Reload(1134);
    EXPECT_EQ(again->GetNewestFuturesTime(), 0) << "nothing loaded yet";
    again->ReadNewestTimes();
    EXPECT_EQ(again->GetNewestFuturesTime(), 20120104);
    EXPECT_EQ(again->GetNewestOptionsTime(), 20120105);
    EXPECT_EQ(again->GetNewestCotTime(), 20110106);
    EXPECT_EQ(again->GetContractCount(), 0) << "the data stay unloaded";

    again->LoadFuturesData();
    again->AddFuturesContract("2012H", 20120104, 20120104, 640, 652, 638, 651.0f, 1000, 5000);
    again->AddFuturesContract("2012H", 20120104, 20120104, 640, 652, 638, 652.0f, 1000, 5000);
    again->AddFuturesContract("2012H", 20120104, 20120104, 2012, 301, 2012, 314, -666, -60);
    ASSERT_TRUE(again->WriteFuturesFile());
    // The head (32 bytes), one index entry, two bars and the date record of 32 bytes each.
    EXPECT_EQ(fs::file_size(fs::path(Folder()) / "1134.fut"), 32u + 4 + 3 * 32) << "each record held once";
    again->LoadOptionsData();
    again->AddOptionsContract("2012H", 20120105, 650.0f, 'C', 20120104, 12.5f, true);
    ASSERT_TRUE(again->WriteOptionsFile());
    again->UnloadOptionsData();
    again->UnloadFuturesData();

    auto loaded = Reload(1134);
    FuturesDataHandle march = loaded->FindContract("2012H");
    EXPECT_EQ(Dates(march->GetRecords()), (std::vector<int>{20120103, 20120104}));
    EXPECT_EQ(march->GetRecords()[1].GetClose(), 652.0f);
    // The head (32 bytes), one index entry and one quote of 20 bytes.
    EXPECT_EQ(fs::file_size(fs::path(Folder()) / "1134.opt"), 32u + 4 + 20) << "one quote, held once";
}

TEST_F(FuturesDataTest, ContractLookupErrors) {
    auto empty = std::make_shared<VSymbolFutures>(nullptr, Folder(), 77);
    EXPECT_EQ(ErrorOf([&] { empty->FindContract("2012H"); }), "No contracts");
    EXPECT_EQ(ErrorOf([&] { empty->GetDailyData("$LD", 0); }), "No contracts");
    EXPECT_EQ(ErrorOf([&] { empty->GetOptionsContracts("2012H"); }), "No options contracts");
    test::MakeSymbolWithBars(nullptr, Folder(), test::Terms(5, "X", "X", "GRAINS", 50), {{"2012H", 20120103, 5}});
    auto symbol = Reload(5);
    EXPECT_EQ(ErrorOf([&] { symbol->FindContract("2012K"); }), "Not found");
    EXPECT_EQ(ErrorOf([&] { symbol->GetOptionsContracts("2012H"); }), "No options contracts");
}

TEST_F(FuturesDataTest, HandlesShareLoadedBarsAndReleaseThem) {
    test::MakeSymbolWithBars(nullptr, Folder(), test::Terms(6, "X", "X", "GRAINS", 50),
                             {{"2012H", 20120103, 5}, {"2012H", 20120104, 6}});
    auto symbol = Reload(6);
    FuturesDataHandle first = symbol->FindContract("2012H");
    first->GetRecords()[0].SetClose(99.0f);  // visible only if the second handle shares the bars
    FuturesDataHandle second = symbol->FindContract("2012H");
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(second->GetRecords()[0].GetClose(), 99.0f);
    VContractMonthFutures* month = first.get();
    first.reset();
    second.reset();
    EXPECT_TRUE(month->GetRecords().empty());
    FuturesDataHandle third = symbol->FindContract("2012H");
    EXPECT_EQ(third.get(), month);
    EXPECT_EQ(third->GetRecords()[0].GetClose(), 5.0f);  // read again from the file
}

TEST_F(FuturesDataTest, OptionQuotesAlignToTheFuturesBars) {
    auto symbol = test::MakeSymbolWithBars(nullptr, Folder(), test::Terms(7, "X", "X", "GRAINS", 50),
                                           {{"2012H", 20120103, 5}, {"2012H", 20120105, 6}, {"2012H", 20120106, 7}});
    symbol->LoadFuturesIndex();
    symbol->LoadOptionsData();
    symbol->AddOptionsContract("2012H", 1, 5.0f, 'C', 20120104, 0.5f, true);  // no bar that day: next bar
    symbol->AddOptionsContract("2012H", 2, 5.0f, 'C', 20120106, 0.75f, true);
    symbol->AddOptionsContract("2012H", 3, 5.0f, 'P', 20120109, 0.25f, true);  // after the last bar: dropped
    symbol->AddOptionsContract("2012H", 4, 6.0f, 'P', 20120103, 1.25f, true);
    ASSERT_TRUE(symbol->WriteOptionsFile());
    symbol->UnloadOptionsData();
    symbol->UnloadFuturesData();

    auto loaded = Reload(7);
    FuturesDataHandle futures = loaded->FindContract("2012H");  // the options need the bars held
    OptionsDataHandle chain = loaded->GetOptionsContracts("2012H");
    EXPECT_EQ(chain->GetStrikeCount(), 2);
    EXPECT_FALSE(chain->HasStrike(5.0f, 'P'));
    const auto& call = chain->FindStrike(5.0f, 'C').Records();
    ASSERT_EQ(call.size(), 3u);
    EXPECT_FALSE(call[0].HasQuote());
    EXPECT_EQ(call[0].GetDate(), VDate::FromYmd(2012, 1, 3));
    EXPECT_EQ(call[1].GetQuote().price, 0.5f);
    EXPECT_EQ(call[1].GetDate(), VDate::FromYmd(2012, 1, 4));  // keeps the quote's own date
    EXPECT_EQ(call[2].GetQuote().price, 0.75f);
    EXPECT_EQ(chain->FindStrike(6.0f, 'P').Records()[0].GetQuote().price, 1.25f);
    EXPECT_EQ(loaded->GetOptionsContracts("2012H").get(), chain.get());
    VContractMonthOptions* month = chain.get();
    chain.reset();
    EXPECT_FALSE(month->IsLoaded());
    EXPECT_EQ(month->GetStrikeCount(), 0);
}

TEST_F(FuturesDataTest, LongTermSeriesAreSharedByKey) {
    std::vector<Bar> bars;
    for (int day = 2; day <= 13; ++day) bars.push_back({"2012H", 20120100 + day, 100.0f + day});
    for (int day = 4; day <= 17; ++day) bars.push_back({"2012K", 20120100 + day, 200.0f + day});
    test::MakeSymbolWithBars(nullptr, Folder(), test::Terms(8, "X", "X", "GRAINS", 50), bars);
    auto symbol = Reload(8);
    FuturesDataHandle daily = symbol->GetDailyData("$LD", 5);
    EXPECT_EQ(daily->GetName(), "$LD");
    ASSERT_EQ(daily->GetRecords().size(), 16u);
    EXPECT_EQ(daily->GetRecords()[6].GetClose(), 108.0f);
    EXPECT_EQ(daily->GetRecords()[7].GetClose(), 209.0f);
    EXPECT_EQ(symbol->GetDailyData("$LD", 5).get(), daily.get());
    EXPECT_NE(symbol->GetDailyData("$LD", 0).get(), daily.get());
    FuturesDataHandle mayOnly = symbol->GetDailyData("$KLD", 0);
    EXPECT_EQ(mayOnly->GetRecords().size(), 14u);
    EXPECT_EQ(mayOnly->GetMonth(), 5);
    FuturesDataHandle weekly = symbol->GetWeeklyData("$LW", 5);
    // 2-17 January 2012: weeks ending 6, 13 and 20 January (weekends included as stored).
    EXPECT_EQ(Dates(weekly->GetRecords()), (std::vector<int>{20120106, 20120113, 20120120}));
    FuturesDataHandle monthly = symbol->GetMonthlyData("$LM", 0);
    EXPECT_EQ(Dates(monthly->GetRecords()), (std::vector<int>{20120101}));
    EXPECT_EQ(monthly->GetRecords()[0].GetClose(), 217.0f);
}

TEST_F(FuturesDataTest, LongTermSeriesOfAnIndexWithoutRecords) {
    // A ".fut" file whose index lists a month but which holds no record.
    std::string bytes = SymbolFileSignature::Futures();
    const unsigned char tail[] = {0, 0, 0, 0, 1, 0, 0, 0, 0xDC, 0x07, 3, 0};
    bytes.append(reinterpret_cast<const char*>(tail), sizeof tail);
    test::MakeSymbolWithBars(nullptr, Folder(), test::Terms(9, "X", "X", "GRAINS", 50), {});
    dir.Write("9.fut", bytes);
    auto symbol = Reload(9);
    EXPECT_EQ(ErrorOf([&] { symbol->GetDailyData("$LD", 0); }), "No data");
}

TEST_F(FuturesDataTest, QueuesAndDailyEdits) {
    auto symbol = test::MakeSymbolWithBars(nullptr, Folder(), test::Terms(10, "X", "X", "GRAINS", 50),
                                           {{"2012H", 20120103, 5}, {"2012H", 20120105, 6}});
    auto loaded = Reload(10);
    EXPECT_TRUE(loaded->AddFuturesContract("2012N", 1, 20120103, 0, 0, 0, 0, -666, -1));
    EXPECT_EQ(loaded->GetContractCount(), 0);  // queued, but no month for a date record
    EXPECT_FALSE(loaded->AddFuturesContract("2012", 1, 20120103, 1, 1, 1, 1, 1, 1));
    loaded->UnloadFuturesData();

    FuturesDataHandle march = loaded->FindContract("2012H");
    EXPECT_FALSE(loaded->AppendDailyRecord("2012Z", 20120106, 1, 1, 1, 1, 1, 1));
    EXPECT_TRUE(loaded->InsertDailyRecord("2012H", 20120105, 7, 8, 6, 7.5f, 1, 1, 10));  // same date: replaced
    EXPECT_EQ(march->GetRecords()[1].GetClose(), 7.5f);
    EXPECT_TRUE(loaded->InsertDailyRecord("2012H", 20120104, 7, 8, 6, 6.5f, 1, 1, 10));
    EXPECT_EQ(Dates(march->GetRecords()), (std::vector<int>{20120103, 20120104, 20120105}));
    // Refused (the later bar's index reaches the limit): nothing changes in memory,
    // but the record stays queued and reaches the file with the next write.
    EXPECT_FALSE(loaded->InsertDailyRecord("2012H", 20120102, 7, 8, 6, 1, 1, 1, 0));
    EXPECT_EQ(march->GetRecords().front().GetDate(), VDate::FromYmd(2012, 1, 3));
    EXPECT_FALSE(loaded->InsertDailyRecord("2012H", 20120109, 7, 8, 6, 1, 1, 1, 10));  // after every bar
    EXPECT_TRUE(loaded->AppendDailyRecord("2012H", 20120110, 8, 9, 7, 8.5f, 1, 1));
    march.reset();
    EXPECT_EQ(Dates(loaded->FindContract("2012H")->GetRecords()),
              (std::vector<int>{20120102, 20120103, 20120104, 20120105, 20120109, 20120110}));
}

// Options months point at futures months: unloading the futures first must
// leave no options month behind on a freed futures month.
TEST_F(FuturesDataTest, UnloadingFuturesFirstLeavesNoOptionsOnFreedMonths) {
    auto symbol = test::MakeSymbolWithBars(nullptr, Folder(), test::Terms(12, "X", "X", "GRAINS", 50),
                                           {{"2012H", 20120103, 5}, {"2012H", 20120104, 6}});
    symbol->LoadFuturesIndex();
    symbol->LoadOptionsData();
    symbol->AddOptionsContract("2012H", 1, 5.0f, 'C', 20120104, 0.5f, true);
    ASSERT_TRUE(symbol->WriteOptionsFile());
    symbol->UnloadOptionsData();
    symbol->UnloadFuturesData();

    auto loaded = Reload(12);
    ASSERT_TRUE(loaded->LoadOptionsContracts());
    loaded->UnloadFuturesData();  // futures alone, options still held before
    FuturesDataHandle futures = loaded->FindContract("2012H");
    EXPECT_FALSE(loaded->LoadOptionsContractData("2012H"));  // no stale options month is read
    OptionsDataHandle chain = loaded->GetOptionsContracts("2012H");  // built again on the live month
    EXPECT_EQ(chain->GetUnderlying(), futures.get());
    ASSERT_EQ(chain->GetStrikeCount(), 1);
    EXPECT_EQ(chain->FindStrike(5.0f, 'C').Records()[1].GetQuote().price, 0.5f);
}

// Two downloads on two days, each with quotes of another month: the month of
// the first day stays in the index and keeps its quotes.
TEST_F(FuturesDataTest, OptionMonthsOfEarlierDownloadsStayReachable) {
    test::MakeSymbolWithBars(nullptr, Folder(), test::Terms(13, "X", "X", "GRAINS", 50),
                             {{"2012H", 20120103, 5}, {"2012K", 20120103, 6}, {"2012H", 20120104, 5}});
    auto download = [&](const char* code, float premium) {
        auto symbol = Reload(13);
        symbol->LoadFuturesData();
        symbol->LoadOptionsData();
        EXPECT_TRUE(symbol->AddOptionsContract(code, 1, 5.0f, 'C', 20120103, premium, true)) << code;
        EXPECT_TRUE(symbol->WriteOptionsFile()) << code;
        symbol->UnloadOptionsData();
        symbol->UnloadFuturesData();
    };
    download("2012H", 0.5f);
    download("2012K", 0.75f);

    auto loaded = Reload(13);
    for (const auto& [code, premium] : {std::pair{"2012H", 0.5f}, std::pair{"2012K", 0.75f}}) {
        FuturesDataHandle futures = loaded->FindContract(code);
        OptionsDataHandle chain;
        ASSERT_NO_THROW(chain = loaded->GetOptionsContracts(code)) << code;
        ASSERT_EQ(chain->GetStrikeCount(), 1) << code;
        EXPECT_EQ(chain->FindStrike(5.0f, 'C').Records()[0].GetQuote().price, premium) << code;
    }
}

// One damaged index entry of ".fut" costs only its own month; the next
// download writes an index that still holds the others.
TEST_F(FuturesDataTest, ADamagedFuturesIndexEntryIsSkipped) {
    test::MakeSymbolWithBars(nullptr, Folder(), test::Terms(14, "X", "X", "GRAINS", 50),
                             {{"2012H", 20120103, 5}, {"2012K", 20120103, 6}, {"2012K", 20120104, 7}});
    std::string bytes = orva::test::ReadFileBytes(dir / "14.fut");
    ASSERT_GE(bytes.size(), 40u);
    bytes[34] = 13;  // the first entry (2012H) gets month 13
    dir.Write("14.fut", bytes);

    orva::platform::ScopedLogCapture log;
    auto loaded = Reload(14);
    EXPECT_EQ(Dates(loaded->FindContract("2012K")->GetRecords()), (std::vector<int>{20120103, 20120104}));
    EXPECT_EQ(loaded->GetContractCount(), 1);
    EXPECT_TRUE(log.Contains("bad contract month in the index")) << log.Text();

    loaded->LoadFuturesData();
    loaded->AddFuturesContract("2012K", 1, 20120105, 8, 8, 8, 8, 1, 1);
    ASSERT_TRUE(loaded->WriteFuturesFile());
    loaded->UnloadFuturesData();
    EXPECT_EQ(Dates(Reload(14)->FindContract("2012K")->GetRecords()),
              (std::vector<int>{20120103, 20120104, 20120105}));
}

// Bars entered by hand keep every bar's volatility: after appending (which
// reallocates) and inserting before later bars, each bar holds the value that
// a fresh load of the written file computes for it.
TEST_F(FuturesDataTest, DailyEditsKeepEachBarsVolatility) {
    std::vector<Bar> bars;
    for (int i = 0; i < 20; ++i)
        bars.push_back({"2012H", (VDate::FromYmd(2012, 1, 2) + 2 * i).GetYyyymmdd(),
                        100.0f + static_cast<float>((i * 7) % 5)});
    test::MakeSymbolWithBars(nullptr, Folder(), test::Terms(15, "X", "X", "GRAINS", 50), bars);
    auto loaded = Reload(15);
    FuturesDataHandle march = loaded->FindContract("2012H");
    march->GetRecords().shrink_to_fit();  // the next append reallocates
    ASSERT_NE(march->GetRecords().back().GetExtraValue(), 0.0f);

    auto expectAsLoaded = [&](const char* step) {
        auto fresh = Reload(15);
        FuturesDataHandle freshMarch = fresh->FindContract("2012H");
        const auto& expected = freshMarch->GetRecords();
        const auto& actual = march->GetRecords();
        ASSERT_EQ(actual.size(), expected.size()) << step;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].GetDate(), expected[i].GetDate()) << step << ", bar " << i;
            EXPECT_EQ(actual[i].GetExtraValue(), expected[i].GetExtraValue()) << step << ", bar " << i;
        }
    };
    ASSERT_TRUE(loaded->AppendDailyRecord("2012H", 20120301, 103, 104, 102, 103, 1, 1));
    expectAsLoaded("append");
    ASSERT_TRUE(loaded->InsertDailyRecord("2012H", 20120121, 101, 101, 101, 101.5f, 1, 1, 100));
    expectAsLoaded("insert");
}

// A symbol without a folder writes nothing, least of all into the current directory.
TEST_F(FuturesDataTest, ASymbolWithoutAFolderWritesNothing) {
    const auto previous = fs::current_path();
    fs::current_path(dir.Path());
    auto symbol = std::make_shared<VSymbolFutures>(nullptr, test::Terms(16, "X", "X", "GRAINS", 50));
    orva::platform::ScopedLogCapture log;
    symbol->LoadFuturesData();
    symbol->AddFuturesContract("2012H", 1, 20120103, 5, 5, 5, 5, 1, 1);
    std::array<std::int32_t, 16> row{};
    row[0] = 20120103;
    symbol->AddCotRecord(1, row);
    EXPECT_FALSE(symbol->WriteSymbolFile());
    EXPECT_FALSE(symbol->WriteFuturesFile());
    EXPECT_FALSE(symbol->WriteOptionsFile());
    EXPECT_FALSE(symbol->WriteCotFile());
    fs::current_path(previous);
    EXPECT_TRUE(fs::is_empty(dir.Path())) << fs::directory_iterator(dir.Path())->path();
    EXPECT_TRUE(log.Contains("Symbol 16 has no folder; its .sym file is not written")) << log.Text();
}

TEST_F(FuturesDataTest, EnergyEstimateDoesNotMoveOnReload) {
    test::MakeSymbolWithBars(nullptr, Folder(), test::Terms(11, "CL", "Crude", "ENERGIES", 1000, 0.01f),
                             {{"2099H", 20990302, 80}, {"2099H", 20990303, 81}});
    auto symbol = Reload(11);
    const VDate expected = VDate::FromYmd(2099, 2, 15);
    for (int load = 0; load < 3; ++load) {
        FuturesDataHandle march = symbol->FindContract("2099H");
        EXPECT_EQ(march->GetLastTradingDay(), expected) << "load " << load;
        EXPECT_EQ(march->GetFirstNoticeDay(), expected - 10) << "load " << load;
    }
}

}  // namespace
}  // namespace orva::marketdata
