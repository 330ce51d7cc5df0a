// Book files of real charts on the shipped sample data: a book of every chart
// type saved and reopened byte-identical, and stored books of the current and
// older text versions opened with the charts they hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/ContractKey.h"
#include "platform/Registry.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestData.h"
#include "trading/OrvaAccount.h"

namespace orva::document {
namespace {

namespace fs = std::filesystem;
using orva::marketdata::ContractKey;
using orva::sampledata::test::SharedSampleDatabase;
using orva::chart::OrvaChart;

class BookFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(SharedSampleDatabase(), nullptr); }
    orva::platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    orva::test::TempDir dir_;
};

/// The contract keys of a book's charts in list order.
std::vector<ContractKey> Keys(const COrvaDoc& doc) {
    std::vector<ContractKey> keys;
    for (BookChart* chart : doc.Charts()) keys.push_back(chart->GetContractKey());
    return keys;
}

TEST_F(BookFilesTest, BookOfEveryChartTypeSavesAndReopensByteIdentical) {
    const std::vector<ContractKey> keys = {
        ContractKey(1134, "2015H"),
        ContractKey(500016, "2020F"),
        ContractKey(1135, "$LD"),
        ContractKey(1141, "$LD"),
        ContractKey(1139, "$LW"),
        ContractKey(500016, "$LW"),
        ContractKey(1144, "$LM"),
        ContractKey(350382, "$LM"),
        ContractKey(1, 1134, "2015N", 1, 1134, "2015Z"),
        ContractKey(1, 1139, "2016F", 2, 1134, "2016H"),
    };
    COrvaDoc doc;
    int n = 0;
    for (const ContractKey& key : keys) {
        ASSERT_TRUE(doc.AddChart(key)) << key.GetContractCode();
        OrvaChart& chart = *ChartObjectOf(doc.FindChartByName(key));
        // Each chart carries something of its own: notes, a study, a period, a place in the bars.
        ++n;
        chart.NOTES = L"Chart " + std::to_wstring(n) + L": caf\u00e9 & <roll> \u2192 " + std::to_wstring(n * 7);
        chart.SetStudyShown(n % 2 == 0 ? 22 : 3, true);
        chart.settings.PERIOD_RSI = 5 + n;
        chart.prefsBollinger.SHOW_BOLL = n % 3 == 0;
        chart.CURRENT_DATE = chart.GetBarCount() / 2 + n;
        chart.ApplyChartTypeLimits();
    }
    ASSERT_EQ(doc.GetChartCount(), static_cast<int>(keys.size()));
    doc.SetCurrentChart(doc.FindChartByName(keys[4]));
    // An account with deposits, a futures order filled by the user and a spread order.
    const OrvaChart& corn = *ChartObjectOf(doc.FindChartByName(keys[0]));
    orva::trading::OrvaAccount& account = doc.GetAccount();
    account.InsertTransaction({corn.GetBarDate(0), 25000.0, true});
    account.InsertTransaction({corn.GetBarDate(3), -500.25, true});
    auto futures = std::make_unique<orva::trading::FuturesOrder>();
    futures->SetContract(keys[0]);
    futures->buy = true;
    futures->quantity = 2;
    futures->gtc = true;
    futures->SetAllDates(corn.GetBarDate(4));
    futures->SetFilled(corn.GetClose(5), corn.GetBarDate(5));
    futures->description = L"caf\u00e9 & <roll>";
    futures->history.Add(futures->orderDate, 2, corn.GetClose(5));
    ASSERT_TRUE(account.AddOrder(std::move(futures)));
    auto buyLeg = std::make_unique<orva::trading::FuturesOrder>();
    auto sellLeg = std::make_unique<orva::trading::FuturesOrder>();
    buyLeg->SetContract(ContractKey(1134, "2015N"));
    sellLeg->SetContract(ContractKey(1134, "2015Z"));
    for (orva::trading::FuturesOrder* leg : {buyLeg.get(), sellLeg.get()}) {
        leg->spreadKey = keys[8];
        leg->orderType = orva::trading::kSpreadLimit;
        leg->spreadPrice = -10;
        leg->quantity = 1;
        leg->SetAllDates(corn.GetBarDate(6));
        leg->SetAssociation(orva::trading::AssocSpreadLeg, true);
        leg->SetAssociation(orva::trading::AssocSpreadBought, true);
        leg->history.Add(leg->orderDate, 1, -10.0f);
    }
    buyLeg->buy = true;
    sellLeg->SetAssociation(orva::trading::AssocSellLeg, true);
    buyLeg->AttachSellLeg(std::move(sellLeg));
    ASSERT_TRUE(account.AddOrder(std::move(buyLeg)));
    // The book gives every contract of the account a chart when it opens: the legs too.
    BookChart* current = doc.GetCurrentChart();
    for (const ContractKey& leg : {ContractKey(1134, "2015N"), ContractKey(1134, "2015Z")}) ASSERT_TRUE(doc.AddChart(leg));
    doc.SetCurrentChart(current);
    const orva::marketdata::VDate accountDate = corn.GetBarDate(corn.GetBarCount() - 1);
    const double equity = account.Recalculate(accountDate);

    const fs::path path = dir_ / "every type.qvn";
    ASSERT_TRUE(doc.SaveBookFile(path));
    const std::string saved = orva::test::ReadFileBytes(path);
    ASSERT_EQ(saved.rfind("<QVN_PRO5_FILE>\r\n<FILE_CHECKSUM>22</FILE_CHECKSUM>\r\n", 0), 0u);
    EXPECT_TRUE(saved.ends_with("</ACCOUNT>\r\n</QVN_PRO5_FILE>"));

    COrvaDoc reopened;
    ASSERT_TRUE(reopened.OpenBookFile(path));
    EXPECT_EQ(prompter_.Count(), 0u);
    EXPECT_FALSE(reopened.IsModified());
    EXPECT_EQ(Keys(reopened), Keys(doc));
    ASSERT_NE(reopened.GetCurrentChart(), nullptr);
    EXPECT_EQ(reopened.GetCurrentChart()->GetContractKey(), keys[4]);
    // Recomputed at the same date, the account read is the account saved.
    EXPECT_EQ(reopened.GetAccount().Recalculate(accountDate), equity);
    EXPECT_EQ(reopened.GetAccountBlock(), doc.GetAccountBlock());
    EXPECT_EQ(reopened.GetAccount().Orders().Size(), doc.GetAccount().Orders().Size());
    for (BookChart* chart : reopened.Charts()) {
        const OrvaChart& back = *ChartObjectOf(chart);
        const OrvaChart& original = *ChartObjectOf(doc.FindChartByName(chart->GetContractKey()));
        SCOPED_TRACE(chart->GetContractKey().GetContractCode());
        EXPECT_EQ(back.NOTES, original.NOTES);
        EXPECT_EQ(back.settings.PERIOD_RSI, original.settings.PERIOD_RSI);
        EXPECT_EQ(back.CURRENT_DATE, original.CURRENT_DATE);
    }

    const fs::path again = dir_ / "again.qvn";
    ASSERT_TRUE(reopened.SaveBookFile(again));
    EXPECT_EQ(orva::test::ReadFileBytes(again), saved);
    COrvaDoc third;
    ASSERT_TRUE(third.OpenBookFile(again));
    EXPECT_EQ(third.WriteBookText(), saved);
}

// Stored books. The current one is put together from the golden chart blocks
// (document/testdata/chart_block_type<N>.txt) inside the container written out
// here; the older ones were written by hand in their own text versions, with
// only the elements those versions knew, and their notes and account in
// Windows-1252 bytes below version 18 (E9 is "e" with an acute accent, 80 the
// euro sign, 96 an en dash):
//   document/testdata/book_version17.qvn  version 17, two charts, marker on the second
//   document/testdata/book_version5.qvn   version 5, a long-term weekly chart and a spread
//   document/testdata/book_version0.qvn   the oldest header "<QVN_PRO4_FILE>"

struct ExpectedChart {
    ContractKey key;
    int type;
    std::wstring notes;
    int periodRsi;  ///< -1: not checked
};

struct StoredBook {
    const char* name;
    std::string bytes;
    std::vector<ExpectedChart> charts;
    ContractKey current;
    std::string account;  ///< as the account writes it again
    /// What the version's own rules decide, checked on the chart of `charts[0]`.
    std::function<void(const OrvaChart&)> versionRules;
};

std::string Source(const std::string& relative) {
    return orva::test::ReadFileBytes(orva::test::SourcePath(relative));
}

TEST_F(BookFilesTest, StoredBooksOfEveryTextVersionOpenWithTheirCharts) {
    // The user keeps the current bar where the book has it (the default moves
    // the current chart to its last bar), so a current book saves unchanged.
    const std::int32_t keepBar = 0;
    orva::settings::SetProgVal(orva::settings::setting::PLAY_END_TWO, &keepBar, sizeof keepBar);
    std::string current = "<QVN_PRO5_FILE>\r\n<FILE_CHECKSUM>22</FILE_CHECKSUM>\r\n";
    // In the order the book keeps its charts: by symbol name (corn, euro, crude
    // oil, the spread's "Spread Buy ..." name, wheat).
    for (int type : {1, 4, 2, 5, 3}) {
        const std::string block = Source("document/testdata/chart_block_type" + std::to_string(type) + ".txt");
        ASSERT_FALSE(block.empty());
        if (type == 3) current += "<CURRENT_CHART />\r\n";
        current += block;
    }
    const std::string account =
        "<ACCOUNT>\r\n<INITIAL_BALANCE>25000.000000</INITIAL_BALANCE>\r\n<TRANSACTIONS>\r\n"
        "<TRANSACTION><DATE>1/5/2015</DATE><AMOUNT>1000.000000</AMOUNT><ISFUTURES>1</ISFUTURES></TRANSACTION>\r\n"
        "</TRANSACTIONS>\r\n</ACCOUNT>\r\n";
    current += account + "</QVN_PRO5_FILE>";
    const std::wstring goldenNotes = L"Roll before FND & hedge <half> \u2014 Gr\u00f6\u00dfe 5 \u20ac";

    const StoredBook books[] = {
        {"current version",
         current,
         {{ContractKey(1134, "2015H"), 1, goldenNotes, 9},
          {ContractKey(1141, "$LM"), 4, goldenNotes, 9},
          {ContractKey(500016, "$LD"), 2, goldenNotes, 9},
          {ContractKey(2, 1135, "2015N", 1, 1134, "2015N"), 5, goldenNotes, 9},
          {ContractKey(1135, "$LW"), 3, goldenNotes, 9}},
         ContractKey(1135, "$LW"),
         account,
         [](const OrvaChart& c) { EXPECT_EQ(c.CURRENT_INDICATOR, 22); }},
        {"version 17 in Windows-1252",
         Source("document/testdata/book_version17.qvn"),
         {{ContractKey(1134, "2014Z"), 1, L"Caf\u00e9 \u20ac5 \u2013 watch FND", 21},
          {ContractKey(500016, "2016G"), 1, L"", 14}},
         ContractKey(500016, "2016G"),
         EmptyAccountBlock(),  // its account holds no element of an account
         [](const OrvaChart& c) {
             EXPECT_EQ(c.CURRENT_DATE, 40);
             EXPECT_EQ(c.settings.PEN_RSI.width.x, 2);
         }},
        {"version 5",
         Source("document/testdata/book_version5.qvn"),
         {{ContractKey(1, 1134, "2015N", 1, 1134, "2015Z"), 5, L"old crop / new crop", 11},
          {ContractKey(1135, "$LW"), 3, L"weekly", -1}},
         ContractKey(1, 1134, "2015N", 1, 1134, "2015Z"),
         EmptyAccountBlock(),
         [](const OrvaChart& c) { EXPECT_EQ(c.settings.SHOW_ALL, 1) << "read from version 5 on"; }},
        {"version 0",
         Source("document/testdata/book_version0.qvn"),
         {{ContractKey(1139, "2013X"), 1, L"first book", 12}},
         ContractKey(1139, "2013X"),
         EmptyAccountBlock(),
         [](const OrvaChart& c) { EXPECT_EQ(c.settings.MAVG_SHOW, 0) << "not read before version 1"; }},
    };
    for (const StoredBook& book : books) {
        SCOPED_TRACE(book.name);
        ASSERT_FALSE(book.bytes.empty());
        const fs::path path = dir_.Write("stored.qvn", book.bytes);
        COrvaDoc doc;
        ASSERT_TRUE(doc.OpenBookFile(path));
        EXPECT_EQ(prompter_.Count(), 0u) << "every chart loads";
        EXPECT_FALSE(doc.IsModified());
        ASSERT_EQ(doc.GetChartCount(), static_cast<int>(book.charts.size()));
        for (const ExpectedChart& expected : book.charts) {
            SCOPED_TRACE(expected.key.GetContractCode());
            BookChart* chart = doc.FindChartByName(expected.key);
            ASSERT_NE(chart, nullptr);
            EXPECT_TRUE(chart->IsValid());
            EXPECT_EQ(chart->GetChartType(), expected.type);
            const OrvaChart& object = *ChartObjectOf(chart);
            EXPECT_EQ(object.NOTES, expected.notes);
            if (expected.periodRsi >= 0) {
                EXPECT_EQ(object.settings.PERIOD_RSI, expected.periodRsi);
            }
        }
        book.versionRules(*ChartObjectOf(doc.FindChartByName(book.charts[0].key)));
        ASSERT_NE(doc.GetCurrentChart(), nullptr);
        EXPECT_EQ(doc.GetCurrentChart()->GetContractKey(), book.current);
        EXPECT_EQ(doc.GetAccountBlock(), book.account);

        // Saved again, it is a current book that reopens to the same bytes.
        const std::string saved = doc.WriteBookText();
        if (std::string(book.name) == "current version") {
            EXPECT_EQ(saved, book.bytes);
        }
        COrvaDoc reopened;
        ASSERT_TRUE(reopened.ReadBookText(saved));
        EXPECT_EQ(Keys(reopened), Keys(doc));
        EXPECT_EQ(reopened.WriteBookText(), saved);
    }
}

}  // namespace
}  // namespace orva::document
