// The Key tab's rows on the sample book's charts, and edits written to the
// symbol's ".sym" file (a failed write keeps the file and says so).
#include "panel/KeyTabSheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "testsupport/FakePrompter.h"

namespace orva::panel {
namespace {

namespace fs = std::filesystem;
using document::BookChart;
using document::COrvaDoc;

// Binary mode keeps line ends untranslated, so two results can be compared byte for byte. A file
// that cannot be opened reads as an empty string.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Opens the sample book afresh for each test, but the symbols behind its charts are shared between
// tests. A test that edits one has to put its values and its file back.
class KeyTabOnSampleBook : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests may take an
        // opened book for granted.
        ASSERT_NE(sampledata::test::SharedSampleDatabase(), nullptr);
        ASSERT_TRUE(doc_.OpenBookFile(fs::path(ORVA_SAMPLE_DATA_DIR) / sampledata::kSampleBookName));
    }
    // Takes the first match in document order and skips charts without an object or without data.
    // The result is null when nothing matches, so callers assert on it first.
    chart::OrvaChart* FirstOfType(int type) const {
        for (BookChart* c : doc_.Charts()) {
            chart::OrvaChart* chart = document::ChartObjectOf(c);
            if (chart && chart->GetChartType() == type && chart->HasData()) return chart;
        }
        return nullptr;
    }
    // Uses at() so that asking for a row the sheet lacks, such as an options row of a spread,
    // throws and fails the test instead of reading past the end.
    static std::wstring ValueOf(const KeySheet& sheet, KeyRow row) {
        return sheet.rows.at(static_cast<std::size_t>(row) - 1).value;
    }

    // Declared before the document, so it exists when the document is built and is destroyed after
    // it.
    platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    COrvaDoc doc_;
};

TEST_F(KeyTabOnSampleBook, DailyChartShowsTwentyOneRowsWithLabelsAndReadOnlyCells) {
    chart::OrvaChart* chart = FirstOfType(chart::chart_type::kContractDaily);
    ASSERT_NE(chart, nullptr);
    const KeySheet sheet = KeySheetOf(*chart);
    ASSERT_TRUE(sheet.hasData);
    ASSERT_EQ(sheet.rows.size(), 21u);
    for (const auto& r : sheet.rows) {
        const KeyRowInfo& info = KeyRowInfoOf(r.row);
        EXPECT_EQ(platform::WideToUtf8(r.label), std::string(info.label) + "  ");
        // The read-only rows are spelled out here instead of being taken from the row table, so a
        // wrong edit kind in the table makes the test fail.
        const bool readOnly = r.row == KeyRow::Symbol || r.row == KeyRow::TicSize ||
                              r.row == KeyRow::DaysToOptionsExpiration;
        EXPECT_EQ(r.editable, !readOnly) << info.label;
    }
    EXPECT_EQ(ValueOf(sheet, KeyRow::Symbol), chart->GetSymbolText());
    EXPECT_EQ(ValueOf(sheet, KeyRow::Group), chart->GetGroupText());
    // The stored tick is used without conversion, so this holds only while the first daily chart
    // is not a grain: a grain's 0.25 would be shown as 1 / 400, not 1 / 4.
    EXPECT_EQ(platform::WideToUtf8(ValueOf(sheet, KeyRow::TicSize)), KeyTicSizeText(chart->GetTickSize()));
    // Every row of a daily contract chart is filled (options rows at least say so).
    for (const auto& r : sheet.rows)
        if (r.row != KeyRow::DaysToOptionsExpiration)
            EXPECT_FALSE(r.value.empty()) << KeyRowInfoOf(r.row).label;
    // Eight characters is the length of two-digit hours, minutes and seconds with their colons,
    // such as 09:15:30.
    const std::wstring open = ValueOf(sheet, KeyRow::MarketOpen);
    EXPECT_EQ(open.size(), 8u) << platform::WideToUtf8(open);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // paragraph begins with the sentence.
    EXPECT_EQ(sheet.paragraph.rfind(L"One contract represents " + ValueOf(sheet, KeyRow::ContractSize), 0), 0u)
        << platform::WideToUtf8(sheet.paragraph);
}

TEST_F(KeyTabOnSampleBook, SpreadChartShowsSixteenRowsAndMarginsOfBothLegs) {
    chart::OrvaChart* chart = FirstOfType(chart::chart_type::kSpread);
    ASSERT_NE(chart, nullptr);
    const KeySheet sheet = KeySheetOf(*chart);
    ASSERT_EQ(sheet.rows.size(), 16u);
    const float legs = static_cast<float>(chart->firstLegCount + chart->secondLegCount);
    KeyShownScale scale;
    scale.legRatioSum = legs;
    // What the margin row shows, read back as a number, is the stored margin times the legs.
    std::string shown = platform::WideToUtf8(ValueOf(sheet, KeyRow::InitialMargin));
    // Keeps digits and points only, so 1,500.00 becomes 1500.00 before std::stod reads it; the
    // comma would otherwise end the number after the 1. This expects the locale form to use a
    // point for decimals.
    std::string digits;
    for (char c : shown)
        if ((c >= '0' && c <= '9') || c == '.') digits.push_back(c);
    // The tolerance covers the rounding of the shown margin to two decimals.
    EXPECT_NEAR(std::stod(digits), chart->GetInitialMargin() * legs, 0.01) << shown << ", legs " << legs;
}

TEST_F(KeyTabOnSampleBook, EditsGoToTheSymbolAndItsFile) {
    chart::OrvaChart* chart = FirstOfType(chart::chart_type::kContractDaily);
    ASSERT_NE(chart, nullptr);
    auto* futures = dynamic_cast<marketdata::VSymbolFutures*>(chart->GetSymbol());
    ASSERT_NE(futures, nullptr);
    const fs::path sym = futures->FilePath(".sym");
    ASSERT_TRUE(fs::exists(sym)) << sym;
    // The old values are kept in stored form, so they can go back through the setters without any
    // conversion.
    const float oldTick = futures->GetTickSize();
    const std::string oldGroup = futures->GetGroup();
    int oh = 0, om = 0, os = 0;
    futures->GetMarketOpen(oh, om, os);

    struct Case {
        const char* name;
        KeyRow row;
        std::string text;
        bool changed;
        bool messaged;
    };
    // The order matters: the second 0.125 is no change only because the first was taken, and the
    // refused texts must leave the earlier accepted values standing for the checks after the loop.
    const std::vector<Case> cases{
        {"minimum move", KeyRow::MinimumMove, "0.125", true, false},
        {"same minimum move again", KeyRow::MinimumMove, "0.125", false, false},
        {"zero minimum move refused", KeyRow::MinimumMove, "0", false, false},
        {"group made upper case", KeyRow::Group, "grains test", true, false},
        {"empty group refused", KeyRow::Group, "", false, false},
        {"market open", KeyRow::MarketOpen, "9:15:30", true, false},
        {"bad market open", KeyRow::MarketOpen, "9.15", false, true},
        {"bad first notice day", KeyRow::FirstNoticeDay, "13/1/2000", false, true},
        {"read-only symbol", KeyRow::Symbol, "X", false, false},
    };
    for (const auto& c : cases) {
        const KeyEditOutcome out = ApplyKeyEdit(*chart, c.row, c.text);
        EXPECT_EQ(out.changed, c.changed) << c.name << ": \"" << c.text << "\"";
        EXPECT_EQ(!out.message.empty(), c.messaged) << c.name << ": " << out.message;
        // Checked for refused edits too, since they must not reach the file.
        EXPECT_EQ(out.writeError, "") << c.name;
    }
    EXPECT_FLOAT_EQ(futures->GetTickSize(), 0.125f);
    EXPECT_EQ(futures->GetGroup(), "GRAINS TEST");
    int h = 0, m = 0, s = 0;
    futures->GetMarketOpen(h, m, s);
    // Packs the time into one number, 9 * 10000 + 15 * 100 + 30 = 91530, which also shows that the
    // refused 9.15 left the opening time alone.
    EXPECT_EQ(h * 10000 + m * 100 + s, 91530);
    // The file holds what the symbol holds.
    EXPECT_EQ(Bytes(sym), futures->WriteSymbolRecord());
    // A second symbol object with the same id parses the file, so the values compared below come
    // from disk and not from the edited symbol's memory.
    marketdata::VSymbolFutures reread(nullptr, "", futures->GetId());
    std::ifstream in(sym, std::ios::binary);
    ASSERT_TRUE(reread.ParseSymbolFile(in));
    EXPECT_FLOAT_EQ(reread.GetTickSize(), 0.125f);
    EXPECT_EQ(reread.GetGroup(), "GRAINS TEST");

    // Put the shared sample symbol back as it was.
    futures->SetTickSize(oldTick);
    futures->SetGroup(oldGroup);
    futures->SetMarketOpen(oh, om, os);
    // The setters restore only the object in memory; without this write the file would keep 0.125
    // and GRAINS TEST for whichever test reads it next.
    ASSERT_TRUE(futures->WriteSymbolFile());
}

TEST_F(KeyTabOnSampleBook, FailedWriteKeepsTheFileAndSaysSo) {
    chart::OrvaChart* chart = FirstOfType(chart::chart_type::kContractDaily);
    ASSERT_NE(chart, nullptr);
    auto* futures = dynamic_cast<marketdata::VSymbolFutures*>(chart->GetSymbol());
    ASSERT_NE(futures, nullptr);
    const fs::path sym = futures->FilePath(".sym");
    const std::string before = Bytes(sym);
    const float oldTick = futures->GetTickSize();
    // The symbol pointed for a moment at a folder where its ".sym" name is
    // taken by a folder, so the write cannot land: the edit is reported as
    // not written and the symbol's own file is untouched.
    const std::string folder = futures->GetFolder();
    const fs::path blocked = fs::path(folder) / "blocked-folder";
    // The folder has to carry the exact name the symbol file would get, its id with .sym. The
    // inner folder makes it non-empty, so it cannot simply be replaced by a file.
    fs::create_directories(blocked / (std::to_string(futures->GetId()) + ".sym") / "inside");
    ASSERT_TRUE(futures->SetFolder(blocked.string()));
    // The value has to differ from the current tick, or ApplyKeyEdit would see no change and not
    // attempt a write.
    const KeyEditOutcome out = ApplyKeyEdit(*chart, KeyRow::MinimumMove, "0.375");
    // Pointed back before the checks, so that the symbol's path names its real file again for the
    // rest of the test.
    ASSERT_TRUE(futures->SetFolder(folder));
    // The edit counts as taken although the write failed, because the symbol in memory already
    // holds 0.375.
    EXPECT_TRUE(out.changed);
    EXPECT_NE(out.writeError.find("could not be written"), std::string::npos) << out.writeError;
    EXPECT_EQ(Bytes(sym), before) << "the file on disk keeps its previous contents";
    // The tick has to be reset before the write below, which would otherwise put 0.375 into the
    // real file.
    futures->SetTickSize(oldTick);
    ASSERT_TRUE(futures->WriteSymbolFile());
    fs::remove_all(blocked);
}

}  // namespace
}  // namespace orva::panel
