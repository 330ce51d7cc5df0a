// The Spreads tab's logic on the sample book: the commodity lists with their
// headings, a leg's months and default month, opening a spread chart from a
// symbol text (with its leg charts and hints), the list of the book's spread
// charts and their deletion after the book's question.
#include "panel/SpreadsTab.h"
#include "panel/CommodityListEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/DocTesting.h"
#include "document/FrameServices.h"
#include "document/OrvaBookChart.h"
#include "marketdata/SpreadNotation.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/NullFrameServices.h"

namespace orva::panel {
namespace {

namespace fs = std::filesystem;
using document::BookChart;
using document::COrvaDoc;

/// Answers the book's questions with one answer and counts them.
class SpreadsTabFrame : public orva::test::NullFrameServices {
public:
    // Captions pile up in the order the questions are asked, so a test can check both how many
    // came and which. dontAskAgain is set to false each time, so no answer given here also asks to
    // suppress later questions.
    int RunQuestion(const std::wstring& caption, const std::wstring&, bool, bool& dontAskAgain) override {
        captions.push_back(caption);
        dontAskAgain = false;
        return answer;
    }
    // Read anew at each question, so a test can change it between two calls; the deletion test
    // uses 0 to decline and 1 to confirm.
    int answer = 0;
    std::vector<std::wstring> captions;
};

// GoogleTest builds a new fixture for each test, so the book is opened afresh and charts opened or
// deleted by one test are not in the doc_ of the next.
class SpreadsTabOnSampleBook : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests may use daily_ and
    // symbol_ without checking them for null. The frame is attached only after the book is open,
    // so captions holds nothing from the opening itself.
    void SetUp() override {
        ASSERT_NE(sampledata::test::SharedSampleDatabase(), nullptr);
        ASSERT_TRUE(doc_.OpenBookFile(fs::path(ORVA_SAMPLE_DATA_DIR) / sampledata::kSampleBookName));
        doc_.SetFrameServices(&frame_);
        // The `!daily_` condition keeps the first daily contract chart that has a chart object;
        // later ones are ignored. Its symbol supplies the code, id and months that the tests build
        // their texts from.
        for (BookChart* c : doc_.Charts())
            if (c->GetChartType() == chart::chart_type::kContractDaily && !daily_) daily_ = document::ChartObjectOf(c);
        ASSERT_NE(daily_, nullptr);
        // The cast gives null for a symbol of another kind than futures, and the next line then
        // stops the test: only a futures symbol has the contract list that Months() walks.
        symbol_ = dynamic_cast<marketdata::VSymbolFutures*>(daily_->GetSymbol());
        ASSERT_NE(symbol_, nullptr);
    }
    // GoogleTest calls this even after SetUp has failed, so it must also work when the frame was
    // never attached.
    void TearDown() override { doc_.SetFrameServices(nullptr); }
    // The values are stored as raw bytes with their size, so the parameter types matter: four
    // bytes for the key, one for the direction (1 ascending, 0 descending).
    static void SetSort(std::int32_t key, std::uint8_t ascending) {
        settings::SetProgVal(settings::setting::CHARTS_SORT, &key, sizeof key);
        settings::SetProgVal(settings::setting::CHARTS_SORT_ASCEND, &ascending, sizeof ascending);
    }
    /// The contract months of the sample symbol, oldest first.
    std::vector<std::string> Months() const {
        // The names are the keys of the contract list, a four-digit year and a month letter such
        // as 2027H. The tests rely on this order when they take months[0] as the oldest.
        std::vector<std::string> names;
        for (auto it = symbol_->ContractsBegin(); it != symbol_->ContractsEnd(); ++it) names.push_back(it->first);
        return names;
    }
    // The comparison yields true or false and adds 1 or 0 to the count.
    int SpreadCount() const {
        int n = 0;
        for (BookChart* c : doc_.Charts()) n += c->GetChartType() == chart::chart_type::kSpread;
        return n;
    }

    // Members are built from top to bottom and destroyed in reverse. The registry, prompter and
    // frame therefore exist before doc_ and outlive it; moving doc_ above them would break that.
    platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    SpreadsTabFrame frame_;
    COrvaDoc doc_;
    // Both are borrowed pointers found by SetUp; the fixture does not delete them.
    chart::OrvaChart* daily_ = nullptr;
    marketdata::VSymbolFutures* symbol_ = nullptr;
};

TEST_F(SpreadsTabOnSampleBook, CommodityListsHaveHeadingsByGroupOrExchange) {
    marketdata::VSymbolDatabase& db = marketdata::TheSymbolDatabase();
    ASSERT_FALSE(db.GetActiveSet().empty());
    struct Case {
        const char* name;
        std::int32_t sort;
        bool headings;
    };
    for (const Case& c : {Case{"by name", 0, false}, Case{"by group", 1, true}, Case{"by exchange", 2, true},
                          Case{"by contract", 3, false}}) {
        // The sort key must be stored before the list is built, since SpreadCommodityItems takes
        // its order and headings from the setting and not from a parameter.
        SetSort(c.sort, 1);
        bool any = false;
        const std::vector<SpreadCommodityItem> items = SpreadCommodityItems(db, any);
        EXPECT_TRUE(any) << c.name;
        int symbols = 0, headings = 0;
        for (const auto& item : items) {
            // An item with a code is a symbol; one without is a heading.
            if (item.code) {
                ++symbols;
                EXPECT_NE(db.FindBySymbol(*item.code), nullptr) << c.name << ": " << *item.code;
            } else {
                ++headings;
                EXPECT_EQ(item.text.substr(0, 4), L"----") << c.name;
                EXPECT_EQ(item.text.substr(item.text.size() - 4), L"----") << c.name;
            }
        }
        // Headings come on top of the symbols, so the symbol count must equal the active set under
        // each of the four sort keys.
        EXPECT_EQ(symbols, static_cast<int>(db.GetActiveSet().size())) << c.name;
        EXPECT_EQ(headings > 0, c.headings) << c.name;
        if (c.sort == 1) {
            const std::wstring group = platform::Utf8ToWide(symbol_->GetGroup());
            EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                                    [&](const auto& i) { return i.text == L"----" + group + L"----"; }))
                << "heading of " << symbol_->GetGroup();
        }
        if (c.sort == 0) {
            // Starts at 1 because each item is compared with the one before it. Equal texts pass,
            // as the result may be 0.
            for (std::size_t i = 1; i < items.size(); ++i)
                EXPECT_LE(CompareUtf16(items[i - 1].text, items[i].text), 0) << c.name << " at " << i;
        }
    }
    // The heading at index 0 begins with dashes and cannot match. "co" fits both Corn and Cotton
    // when case is ignored, and the first of them, index 1, wins.
    EXPECT_EQ(FindItemStartingWith({L"----GRAINS----", L"Corn", L"Cotton"}, L"co"), 1);
    EXPECT_EQ(FindItemStartingWith({L"Corn"}, L""), -1);
    EXPECT_EQ(FindItemStartingWith({L"Corn"}, L"Wheat"), -1);
}

TEST_F(SpreadsTabOnSampleBook, LegMonthsDefaultToConsecutiveContracts) {
    const std::vector<std::string> months = Months();
    ASSERT_GE(months.size(), 4u);
    // In January of the second contract's year, leg one defaults to the
    // first contract listed from February on, leg two of the same commodity
    // to the one after it.
    const int year = std::stoi(months[1].substr(0, 4));
    // Example: if months[1] is 2027H, the year is 2027 and the test plays January 2027. The first
    // name not below "2027G" is then the expected default: 2026Z sorts before it, 2027H after it.
    const int month = 1;
    const SpreadLegMonths one = SpreadMonthsFor(marketdata::TheSymbolDatabase(), symbol_->GetCode(), false, false,
                                                year, month);
    const SpreadLegMonths two = SpreadMonthsFor(marketdata::TheSymbolDatabase(), symbol_->GetCode(), true, true,
                                                year, month);
    ASSERT_EQ(one.items.size(), months.size());
    // The February rule checked below is expected only of a symbol outside this group, so the test
    // stops if the sample symbol belongs to it.
    ASSERT_NE(symbol_->GetGroup(), "ENERGIES");
    // Month letters F to Z run in calendar order, so names order as months do.
    const std::string february = std::to_string(year) + "G";
    int expected = -1;
    for (std::size_t i = 0; i < one.items.size() && expected < 0; ++i)
        if (one.items[i].name >= february) expected = static_cast<int>(i);
    // Without a match expected stays -1, and the cast to size_t below would turn that into a huge
    // index.
    ASSERT_GE(expected, 0);
    EXPECT_EQ(one.defaultIndex, expected);
    EXPECT_EQ(two.defaultIndex, expected + 1);
    EXPECT_EQ(one.items[static_cast<std::size_t>(expected)].description.substr(0, 5),
              one.items[static_cast<std::size_t>(expected)].name);
    // An unknown code must be reported by an exception, not by an empty month list.
    EXPECT_THROW(SpreadMonthsFor(marketdata::TheSymbolDatabase(), "NOSUCHCODE", false, false, year, month),
                 std::exception);
}

TEST_F(SpreadsTabOnSampleBook, OpenChartOpensTheLegsThenTheSpread) {
    const std::vector<std::string> months = Months();
    ASSERT_GE(months.size(), 3u);
    const std::string code = symbol_->GetCode();
    const std::string first = months[0], second = months[1];
    const marketdata::ContractKey legOne(symbol_->GetId(), first), legTwo(symbol_->GetId(), second);
    ASSERT_EQ(doc_.FindChartByName(legOne), nullptr) << "the book must lack the oldest contract's chart";

    struct Case {
        const char* name;
        std::string text;
        std::string why;  ///< the start of what the user is told
    };
    // Taken before the loop, so each rejected text is measured against the same untouched book.
    const int charts = doc_.GetChartCount();
    for (const Case& c :
         {Case{"no equals sign", code + first, "\"" + code + first + "\" is not a spread symbol. A spread is written"},
          Case{"short legs", "=1" + code + ":1" + code, "\"=1" + code + ":1" + code + "\": Leg one \"" + code + "\" is not"},
          Case{"no ratio", "=" + code + first + ":1" + code + second, "\"=" + code + first + ":1" + code + second +
                                                                      "\": Leg one has no ratio"},
          Case{"unknown code", "=1QQQQ2024Z:1QQQQ2025H", "\"=1QQQQ2024Z:1QQQQ2025H\": no commodity has the code \"QQQQ\"."},
          Case{"empty", "", "\"\" is not a spread symbol."}}) {
        // A new view for each case, so its hints come from that one call.
        document::test::RecordingView view(doc_);
        std::string problem;
        EXPECT_FALSE(OpenSpreadFromText(doc_, c.text, problem)) << c.name;
        // Only the start of the message is compared; the wording after it may change without
        // failing the test.
        EXPECT_EQ(problem.substr(0, c.why.size()), c.why) << c.name << ": " << problem;
        EXPECT_EQ(doc_.GetChartCount(), charts) << c.name;
        // Only the hint before a change of the current chart went out.
        EXPECT_EQ(view.hints, std::vector<int>{0xFFF3}) << c.name;
    }

    document::test::RecordingView view(doc_);
    // Cleared first, so that IsModified() below is the result of this opening and not of something
    // earlier.
    doc_.SetModifiedFlag(false);
    // With code @W and months 2027H and 2027N the text is =2@W2027H:1@W2027N. The unequal ratios
    // would expose a swap of the legs' ratios in the key compared below.
    const std::string text = "=2" + code + first + ":1" + code + second;
    ASSERT_TRUE(OpenSpreadFromText(doc_, text)) << text;
    EXPECT_NE(doc_.FindChartByName(legOne), nullptr);
    EXPECT_NE(doc_.FindChartByName(legTwo), nullptr);
    const marketdata::ContractKey spread(2, symbol_->GetId(), first, 1, symbol_->GetId(), second);
    ASSERT_NE(doc_.GetCurrentChart(), nullptr);
    EXPECT_EQ(doc_.GetCurrentChart()->GetContractKey(), spread);
    EXPECT_EQ(doc_.GetCurrentChart()->GetChartType(), chart::chart_type::kSpread);
    EXPECT_TRUE(doc_.IsModified());
    // The first hint is the same one a rejected text sends, so it precedes the opening of any
    // chart.
    EXPECT_EQ(view.hints.front(), 0xFFF3);
    EXPECT_GE(view.Count(4095), 1);
    EXPECT_EQ(view.Count(2), 1);
    // Opening it again adds nothing.
    const int after = doc_.GetChartCount();
    EXPECT_TRUE(OpenSpreadFromText(doc_, text));
    EXPECT_EQ(doc_.GetChartCount(), after);
    // Written without the "@" of the codes, it is the same spread.
    std::string bare = text;
    // Removes the sign from both legs at once. The check after it makes sure something was
    // removed; otherwise this would merely repeat the previous opening.
    std::erase(bare, '@');
    ASSERT_NE(bare, text) << "the sample's codes start with \"@\"";
    std::string problem;
    EXPECT_TRUE(OpenSpreadFromText(doc_, bare, problem)) << bare << ": " << problem;
    EXPECT_EQ(doc_.GetChartCount(), after);
    ASSERT_NE(doc_.GetCurrentChart(), nullptr);
    EXPECT_EQ(doc_.GetCurrentChart()->GetContractKey(), spread);
}

TEST_F(SpreadsTabOnSampleBook, ListHoldsTheSpreadChartsInTheChosenOrderAndDeletesAfterTheQuestion) {
    const std::vector<std::string> months = Months();
    ASSERT_GE(months.size(), 3u);
    const std::string code = symbol_->GetCode();
    // The two spreads share months[1] but have different keys, so two charts result. The second
    // one opened becomes the current chart, which the checks of the legs and the deletion further
    // down depend on.
    ASSERT_TRUE(OpenSpreadFromText(doc_, "=1" + code + months[0] + ":1" + code + months[1]));
    ASSERT_TRUE(OpenSpreadFromText(doc_, "=1" + code + months[1] + ":1" + code + months[2]));
    const int spreads = SpreadCount();
    ASSERT_GE(spreads, 2);

    SetSort(3, 1);
    std::vector<BookChart*> up = SpreadChartsOf(doc_);
    ASSERT_EQ(static_cast<int>(up.size()), spreads);
    for (std::size_t i = 1; i < up.size(); ++i)
        EXPECT_FALSE(up[i]->GetContractKey() < up[i - 1]->GetContractKey()) << i;
    SetSort(3, 0);
    std::vector<BookChart*> down = SpreadChartsOf(doc_);
    // Reversing the descending list must give the ascending one, pointer for pointer.
    std::reverse(down.begin(), down.end());
    EXPECT_EQ(down, up);
    SetSort(0, 1);
    const std::vector<BookChart*> byName = SpreadChartsOf(doc_);
    for (std::size_t i = 1; i < byName.size(); ++i)
        EXPECT_LE(CompareUtf16(SpreadListText(*byName[i - 1], 0), SpreadListText(*byName[i], 0)), 0) << i;
    EXPECT_EQ(SpreadListText(*byName[0], 1), byName[0]->GetContractKey().GetText());
    EXPECT_EQ(SpreadListText(*byName[0], 2), L"");

    // The legs of a spread chart, as the builder loads them.
    const SpreadChartLegs legs = SpreadLegsOfChart(*doc_.GetCurrentChart());
    EXPECT_EQ(legs.ratioOne, 1);
    EXPECT_EQ(legs.commodityOne, platform::Utf8ToWide(symbol_->GetName()));
    // The description starts with the five-character month name, so only that part is compared.
    EXPECT_EQ(legs.monthOne.substr(0, 5), months[1]);
    EXPECT_EQ(legs.monthTwo.substr(0, 5), months[2]);

    // Declined: nothing changes; confirmed: the chart leaves the book.
    BookChart* doomed = doc_.GetCurrentChart();
    frame_.answer = 0;
    EXPECT_FALSE(DeleteSpreadCharts(doc_, {doomed}));
    EXPECT_EQ(SpreadCount(), spreads);
    frame_.answer = 1;
    // Created after the declined attempt, so the hint counted below belongs to the confirmed
    // deletion alone.
    document::test::RecordingView view(doc_);
    EXPECT_TRUE(DeleteSpreadCharts(doc_, {doomed}));
    EXPECT_EQ(SpreadCount(), spreads - 1);
    EXPECT_EQ(view.Count(4090), 1);
    // Two captions show that the declined attempt asked as well.
    ASSERT_EQ(frame_.captions.size(), 2u);
    EXPECT_EQ(frame_.captions[0], L"Confirm Chart Deletion");
}

}  // namespace
}  // namespace orva::panel
