// The book's charts over real chart objects on the shipped sample data: built
// for a contract and from their blocks, the names a failed chart gives, and the
// drawing tools of a block kept as their text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "document/COrvaDoc.h"
#include "document/KeptTextTool.h"
#include "document/OrvaBookChart.h"
#include "marketdata/ContractKey.h"
#include "platform/Registry.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "platform/Utf8.h"
#include "testsupport/FakePrompter.h"
#include "tools/Tool.h"

namespace orva::document {
namespace {

using orva::marketdata::ContractKey;
using orva::sampledata::test::NthContract;
using orva::sampledata::test::SharedSampleDatabase;

using orva::sampledata::test::kCorn;
// The hand-written blocks below spell these symbol ids out as digits: 1135 stands in their
// CONTRACT lines and is expected to come back as "Wheat, CBOT (Electronic)". A change here must be
// carried into those texts as well.
constexpr int kWheat = 1135;
constexpr int kCrude = 500016;

// The closing line counts with its carriage return and line feed, 10 characters in all. ReaderText
// cuts exactly this length, so a block written with a bare line feed would fail its check.
const std::string kBlockEnd = "</CHART>\r\n";

/// A written block as the book reader hands it over: without its "</CHART>" line.
std::string ReaderText(const std::string& block) {
    // ASSERT_GE can't be used here, because the fatal checks of GoogleTest need a function that
    // returns void. The test therefore runs on after a failure: for a block shorter than the end
    // line the subtraction below wraps around to a huge position, and substr throws
    // std::out_of_range.
    EXPECT_GE(block.size(), kBlockEnd.size());
    EXPECT_EQ(block.substr(block.size() - kBlockEnd.size()), kBlockEnd);
    return block.substr(0, block.size() - kBlockEnd.size());
}

// GoogleTest builds a new fixture for each test, so no test sees the registry or factory of
// another. The registry is declared first, hence it is set up before the factory and outlives it.
class BookChartsTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so without the sample database a
    // test stops here and not at some later null chart.
    void SetUp() override { ASSERT_NE(SharedSampleDatabase(), nullptr); }
    orva::platform::ScopedMemoryRegistry registry_;
    OrvaBookChartFactory factory_;
};

// Each chart goes the whole way round: built from its key, written as a block, read back from that
// text and written again. The second text is compared with the first, which also covers fields
// that have no check of their own here.
TEST_F(BookChartsTest, ChartsOfEveryTypeAreBuiltForTheirContractAndAgainFromTheirBlock) {
    // Two neighbouring places in the contract list give the spread case two different legs. An
    // empty name would mean the list is too short, and is caught before any key is made from it.
    const std::string corn = NthContract(kCorn, 20);
    const std::string cornNext = NthContract(kCorn, 21);
    ASSERT_FALSE(corn.empty());
    ASSERT_FALSE(cornNext.empty());
    struct Case {
        const char* name;
        ContractKey key;
        int type;
    };
    const Case cases[] = {
        {"contract daily", ContractKey(kCrude, NthContract(kCrude, 60)), 1},
        {"long-term daily", ContractKey(kCorn, "$LD"), 2},
        {"long-term weekly", ContractKey(kWheat, "$LW"), 3},
        {"long-term monthly", ContractKey(kCorn, "$LM"), 4},
        {"spread", ContractKey(1, kCorn, corn, 1, kCorn, cornNext), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BookChart> chart = factory_.ForContract(c.key);
        ASSERT_NE(chart, nullptr);
        EXPECT_TRUE(chart->IsValid());
        EXPECT_EQ(chart->GetChartType(), c.type);
        EXPECT_EQ(chart->GetContractKey(), c.key);
        EXPECT_GT(chart->GetBarCount(), 20);
        ASSERT_NE(ChartObjectOf(chart.get()), nullptr);

        const std::string block = chart->WriteBlock(kBookVersion);
        // With a start position of 0, rfind can match only at the very beginning, so this checks
        // the prefix without searching the rest of the block.
        ASSERT_EQ(block.rfind("<CHART>\r\n", 0), 0u) << block.substr(0, 40);
        std::unique_ptr<BookChart> read = factory_.FromBlock(ReaderText(block), kBookVersion);
        ASSERT_TRUE(read->IsValid());
        EXPECT_EQ(read->GetContractKey(), c.key);
        EXPECT_EQ(read->GetChartType(), c.type);
        EXPECT_EQ(read->GetBarCount(), chart->GetBarCount());
        EXPECT_EQ(read->CompareTo(*chart), 0);
        // A chart without a selected study (-1) reads back with the volume study
        // selected, as the block's rule for values outside 0 to 40 gives.
        std::string expected = block;
        if (chart->GetSelectedStudy() < 0) {
            const std::string none = "<CURRENT_INDICATOR>-1<";
            // The position is checked before it is used, since replace throws when given npos. The
            // searched text ends with the "<" of the closing tag, so the value must be exactly -1.
            ASSERT_NE(expected.find(none), std::string::npos);
            expected.replace(expected.find(none), none.size(), "<CURRENT_INDICATOR>29<");
        }
        EXPECT_EQ(read->WriteBlock(kBookVersion), expected);
    }
}

// Three ways to have no data: a known symbol with a month that is not held, a symbol id that is
// not known, and an empty key. ForContract answers them with null, whereas FromBlock returns a
// chart object that says it is not valid.
TEST_F(BookChartsTest, ContractsWithoutDataGiveNoChart) {
    EXPECT_EQ(factory_.ForContract(ContractKey(kCorn, "1999H")), nullptr);
    EXPECT_EQ(factory_.ForContract(ContractKey(987654, "2015H")), nullptr);
    EXPECT_EQ(factory_.ForContract(ContractKey()), nullptr);
}

// A failed chart may hold no usable contract, so DescribeFailedChart is given the block text
// beside the chart. It sorts the names into two sets: commodities whose data is unavailable, and
// symbols that were discontinued.
TEST_F(BookChartsTest, FailedChartsNameTheirCommodityOrTheirDiscontinuedSymbols) {
    struct Case {
        const char* name;
        std::string block;
        std::set<std::string> unavailable;
        std::set<std::string> discontinued;
    };
    const std::string head = "<CHART>\r\n<CHART_INSTANCE_ID>7</CHART_INSTANCE_ID>";
    // In a spread block the fifth CONTRACT field is the second leg's symbol, as 1121 in "1134 2015
    // H 1 1121 2015 K 1"; with type 1 the same field is ignored. When both symbols are known but
    // the months have no data, as with 1135 and 1134 in 1999, only the first leg is named.
    const Case cases[] = {
        {"known symbol, contract month without data",
         head + "<TYPE>1</TYPE>\r\n<CONTRACT>1134 1999 H</CONTRACT>\r\n", {"Corn (Electronic)"}, {}},
        {"spread leg month without data",
         head + "<TYPE>5</TYPE>\r\n<CONTRACT>1135 1999 H 1 1134 1999 K 1</CONTRACT>\r\n",
         {"Wheat, CBOT (Electronic)"}, {}},
        {"symbol id the database does not hold",
         head + "<TYPE>1</TYPE>\r\n<CONTRACT>2 2014 Z</CONTRACT>\r\n", {}, {"Barley, Western - @AB"}},
        {"unknown id: unavailable, not discontinued",
         head + "<TYPE>2</TYPE>\r\n<CONTRACT>987654 2014 Z 0 1 0</CONTRACT>\r\n",
         {"987654 (not in the symbol database)"}, {}},
        {"spread: only the leg the database lacks",
         head + "<TYPE>5</TYPE>\r\n<CONTRACT>1134 2015 H 1 1121 2015 K 1</CONTRACT>\r\n",
         {"Hogs, Frozen Bellies (Open Outcry) (not in the symbol database)"}, {}},
        {"spread: both legs unknown, one of them discontinued",
         head + "<TYPE>5</TYPE>\r\n<CONTRACT>1121 2015 H 1 2 2015 K 1</CONTRACT>\r\n",
         {"Hogs, Frozen Bellies (Open Outcry) (not in the symbol database)"}, {"Barley, Western - @AB"}},
        {"not a spread: the fifth field is no symbol",
         head + "<TYPE>1</TYPE>\r\n<CONTRACT>2 2014 Z 1 1121</CONTRACT>\r\n", {}, {"Barley, Western - @AB"}},
        {"bad type: the header fails before any symbol", head + "<TYPE>9</TYPE>\r\n<CONTRACT>2 2014 Z</CONTRACT>\r\n",
         {}, {"Barley, Western - @AB"}},
        {"no contract line", head + "<TYPE>1</TYPE>\r\n", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BookChart> chart = factory_.FromBlock(c.block, kBookVersion);
        ASSERT_NE(chart, nullptr);
        EXPECT_FALSE(chart->IsValid());
        // Both sets are new for each case, so a name left by one block can't satisfy the
        // expectation of the next.
        std::set<std::string> unavailable, discontinued;
        factory_.DescribeFailedChart(*chart, c.block, unavailable, discontinued);
        EXPECT_EQ(unavailable, c.unavailable);
        EXPECT_EQ(discontinued, c.discontinued);
    }
}

// The book holds one good chart and two that fail for different reasons, so a single read shows
// both parts of the message, and the good chart still opens.
TEST_F(BookChartsTest, TheProgramsBookOpensRealChartsAndExplainsTheFailedOnes) {
    orva::test::FakePrompter prompter;
    const std::string contract = NthContract(kCorn, 20);
    std::unique_ptr<BookChart> good = factory_.ForContract(ContractKey(kCorn, contract));
    ASSERT_NE(good, nullptr);
    // The good chart's block is used just as WriteBlock gives it, closing line included, because
    // here the book reader itself splits the charts apart.
    const std::string book = "<QVN_PRO5_FILE>\r\n<FILE_CHECKSUM>22</FILE_CHECKSUM>\r\n" +
                             good->WriteBlock(kBookVersion) +
                             "<CHART>\r\n<TYPE>1</TYPE>\r\n<CONTRACT>1135 1999 H</CONTRACT>\r\n</CHART>\r\n"
                             "<CHART>\r\n<TYPE>1</TYPE>\r\n<CONTRACT>2 2014 Z</CONTRACT>\r\n</CHART>\r\n"
                             "<ACCOUNT>\r\n</ACCOUNT>\r\n</QVN_PRO5_FILE>";
    COrvaDoc doc;  // the program's factory
    // Reading succeeds although two charts fail: the loss is told through the message, not through
    // the return value.
    ASSERT_TRUE(doc.ReadBookText(book));
    ASSERT_EQ(doc.GetChartCount(), 1);
    ASSERT_NE(ChartObjectOf(doc.GetCurrentChart()), nullptr);
    EXPECT_EQ(doc.GetCurrentChart()->GetContractKey(), ContractKey(kCorn, contract));
    // Both failures are gathered into one message. Wheat stands under the commodities to check and
    // Barley under the discontinued symbols, matching the two sets of DescribeFailedChart.
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Asked()[0].caption, L"Incomplete Book File Load");
    EXPECT_EQ(prompter.Asked()[0].text,
              L"2 of the 3 charts contained in the book file reference contracts that are unavailable. Because of "
              L"this error, accounting may have changed.\n\nIf you save the book file, the unloaded charts and "
              L"accounting will be lost.\n\nPlease check the following commodities in the Commodity Chooser and "
              L"try loading the book file again:\n\n\tWheat, CBOT (Electronic)\n\n\nThe following symbols have been "
              L"discontinued by their exchange and no longer have contracts available:\n\n\tBarley, Western - @AB\n");

    // A chart added by contract is a real chart too.
    ASSERT_TRUE(doc.AddChart(ContractKey(kWheat, "$LW")));
    EXPECT_EQ(doc.GetChartCount(), 2);
    EXPECT_FALSE(doc.AddChart(ContractKey(kWheat, "1999H")));
    EXPECT_EQ(doc.GetChartCount(), 2);
}

// Each overlay is checked in two places, the chart's own answer and the stored flag. A code wired
// to the wrong flag would pass the first check but leave the expected element unchanged in the
// block.
TEST_F(BookChartsTest, OverlaysAreSwitchedByTheirShownSettingsId) {
    struct Case {
        int code;
        const char* tag;  ///< the chart block element that stores the flag
    };
    const Case cases[] = {
        {183, "SHOW_CRS"},  {182, "SHOW_SWTC"},  {643, "SHOW_PAT"},   {191, "SHOW_RBNO"},  {359, "SHOW_ALLIGATOR"},
        {119, "SHOW_BOLL"}, {165, "SHOW_DON"},   {608, "SHOW_IKH"},   {368, "SHOW_KLT"},   {104, "SHOW_DAILY"},
        {105, "SHOW_WEKLY"}, {106, "SHOW_MTHLY"}, {77, "MAVG_SHOW"},  {141, "SHOW_PSAR"},  {700, "SHOW_ATRO"},
        {120, "SHOW_10X8"}, {690, "SHOW_VOLBP"}, {243, "SHOW_ZZ"},   {136, "SHOW_HISTAVG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        std::unique_ptr<BookChart> chart = factory_.ForContract(ContractKey(kCorn, NthContract(kCorn, 20)));
        ASSERT_NE(chart, nullptr);
        const std::string off = std::string("<") + c.tag + ">0</" + c.tag + ">\r\n";
        const std::string on = std::string("<") + c.tag + ">1</" + c.tag + ">\r\n";
        // The overlay is switched off first, so the test doesn't depend on whether a new chart
        // shows it, and the step to on is a real change.
        chart->SetOverlayShown(c.code, false);
        EXPECT_FALSE(chart->IsOverlayShown(c.code));
        EXPECT_NE(chart->WriteBlock(kBookVersion).find(off), std::string::npos);
        chart->SetOverlayShown(c.code, true);
        EXPECT_TRUE(chart->IsOverlayShown(c.code));
        EXPECT_NE(chart->WriteBlock(kBookVersion).find(on), std::string::npos);
    }
    std::unique_ptr<BookChart> chart = factory_.ForContract(ContractKey(kCorn, NthContract(kCorn, 20)));
    // The text is taken before the unknown code is set. Comparing it afterwards shows that 9999 is
    // ignored and doesn't switch some other stored flag.
    const std::string before = chart->WriteBlock(kBookVersion);
    chart->SetOverlayShown(9999, true);
    EXPECT_FALSE(chart->IsOverlayShown(9999));
    EXPECT_EQ(chart->WriteBlock(kBookVersion), before);
}

// Unlike the overlays, the studies share one chart, so every case has to leave its study switched
// off for the next.
TEST_F(BookChartsTest, PanelStudiesAreSwitchedByTheirNumber) {
    struct Case {
        int study;
        const char* tag;  ///< the chart block element that stores the flag
    };
    const Case cases[] = {
        {0, "SHOW_WAD"},   {1, "SHOW_ATR"},   {2, "SHOW_BW"},    {3, "SHOW_CCI"},   {4, "SHOW_CMF"},
        {5, "SHOW_COT"},   {6, "SHOW_DMI"},   {7, "SHOW_FSTO"},  {8, "SHOW_GTR"},   {9, "SHOW_HVOL"},
        {10, "SHOW_KST"},  {11, "SHOW_MACD"}, {12, "SHOW_MFI"},  {13, "SHOW_MOM"},  {14, "SHOW_OBV"},
        {15, "SHOW_OSV"},  {16, "SHOW_PPO"},  {17, "SHOW_WPR"},  {18, "SHOW_B"},    {19, "SHOW_MPROB"},
        {20, "SHOW_PVO"},  {21, "SHOW_ROC"},  {22, "SHOW_RSI"},  {23, "SHOW_SEAS"}, {24, "SHOW_SRSI"},
        {25, "SHOW_SSTO"}, {26, "SHOW_STRK"}, {27, "SHOW_TRIX"}, {28, "SHOW_ULT"},  {29, "SHOW_VOI"},
        {34, "SHOW_RBNI"}, {35, "SHOW_QZ9"},
    };
    std::unique_ptr<BookChart> chart = factory_.ForContract(ContractKey(kCorn, NthContract(kCorn, 20)));
    ASSERT_NE(chart, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The whole element is searched for, brackets included, because some tags begin like
        // others: "<SHOW_B>" can't be found inside "<SHOW_BW>".
        const std::string off = std::string("<") + c.tag + ">0</" + c.tag + ">\r\n";
        const std::string on = std::string("<") + c.tag + ">1</" + c.tag + ">\r\n";
        chart->SetStudyShown(c.study, false);
        EXPECT_FALSE(chart->IsStudyShown(c.study));
        EXPECT_NE(chart->WriteBlock(kBookVersion).find(off), std::string::npos);
        chart->SetStudyShown(c.study, true);
        EXPECT_TRUE(chart->IsStudyShown(c.study));
        EXPECT_NE(chart->WriteBlock(kBookVersion).find(on), std::string::npos);
        chart->SetStudyShown(c.study, false);
    }
    const std::string before = chart->WriteBlock(kBookVersion);
    // Numbers on both sides of the valid ones and in the gap before 34 must do nothing. 34 and 35
    // are real studies, so a plain upper limit of 29 would be wrong.
    for (int none : {-1, 30, 31, 36, 40}) {
        chart->SetStudyShown(none, true);
        EXPECT_FALSE(chart->IsStudyShown(none)) << none;
    }
    EXPECT_EQ(chart->WriteBlock(kBookVersion), before);
}

// The tools are put into a written block as text, read at several book versions and written again.
// A kept tool must come back byte for byte, with its "&amp;" and the comma in "3,400.000000"
// untouched.
TEST_F(BookChartsTest, ToolsAreKeptAsTheirTextWhereTheirFormIsTheCurrentOne) {
    std::unique_ptr<BookChart> chart = factory_.ForContract(ContractKey(kCorn, NthContract(kCorn, 20)));
    ASSERT_NE(chart, nullptr);
    const std::string block = chart->WriteBlock(kBookVersion);
    const std::string emptyTools = "<TOOLS>\r\n</TOOLS>\r\n";
    // A new chart writes an empty TOOLS element, and this is the place where the test's tools go
    // in.
    const std::size_t at = block.find(emptyTools);
    ASSERT_NE(at, std::string::npos);
    const std::string tools = "<TOOLS>\r\n<TOOL_TEXT>\r\n<TEXT>Buy &amp; hold</TEXT>\r\n</TOOL_TEXT>\r\n"
                              "<TOOL_UNKNOWN>\r\n<X>1</X>\r\n</TOOL_UNKNOWN>\r\n"
                              "<TOOL_LINE2>\r\n<P1>3,400.000000,50</P1>\r\n</TOOL_LINE2>\r\n</TOOLS>\r\n";
    std::string withTools = block;
    withTools.replace(at, emptyTools.size(), tools);
    std::string expected = withTools;
    // The unknown tool is expected to vanish from the written text. It isn't counted either: the
    // current book gives 2 tools and 0 uncarried, and version 0 counts 2, not 3.
    expected.replace(expected.find("<TOOL_UNKNOWN>"),
                     std::string("<TOOL_UNKNOWN>\r\n<X>1</X>\r\n</TOOL_UNKNOWN>\r\n").size(), "");

    struct Case {
        const char* name;
        int version;
        int tools;
        int uncarried;
    };
    const Case cases[] = {{"current book: kept in their order", kBookVersion, 2, 0},
                          {"older book whose tool texts read the same: kept", 17, 2, 0},
                          {"oldest text form: not taken for the current form, and counted", 0, 0, 2}};
    // Every kind kept as its text, whether or not it has a class.
    OrvaBookChartFactory keeping(orva::document::KeptTextToolFactory());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BookChart> read = keeping.FromBlock(ReaderText(withTools), c.version);
        ASSERT_TRUE(read->IsValid());
        EXPECT_EQ(ChartObjectOf(read.get())->GetTools().size(), static_cast<std::size_t>(c.tools));
        EXPECT_EQ(read->UncarriedTools(), c.uncarried);
        if (c.tools > 0) {
            EXPECT_EQ(ChartObjectOf(read.get())->GetTools().front()->GetKind(), 19);
            EXPECT_EQ(read->WriteBlock(kBookVersion), expected);
        }
    }
}

TEST_F(BookChartsTest, TheStrategyBlockIsReadFromTheFirstVersionOfItsForm) {
    std::unique_ptr<BookChart> chart = factory_.ForContract(ContractKey(kCorn, NthContract(kCorn, 20)));
    ASSERT_NE(chart, nullptr);
    // This is a reference to the chart's own object, so the values set below are the ones
    // WriteBlock stores.
    orva::chart::OrvaChart& object = *ChartObjectOf(chart.get());
    object.autopilot.strategy.System = 6;
    object.autopilot.strategy.UseStop = true;
    object.autopilot.strategy.TrendChartSymbol = L"Caf\u00e9 & co";
    object.autopilot.InitialBalance = 12345.5;
    object.autopilot.StartDate = orva::marketdata::VDate::FromYmd(2014, 6, 30);
    const std::string withStrategy = chart->WriteBlock(kBookVersion);
    // The wide text is written as UTF-8, where the accented letter becomes the two bytes C3 A9,
    // and the ampersand goes out as it is.
    EXPECT_NE(withStrategy.find("<AP_TTCHARTSYM>Caf\xc3\xa9 & co</AP_TTCHARTSYM>\r\n"), std::string::npos);
    std::unique_ptr<BookChart> fresh = factory_.ForContract(ContractKey(kCorn, NthContract(kCorn, 20)));
    const std::string untouched = fresh->WriteBlock(kBookVersion);
    // The cut runs from the AP element to the end of the block, leaving the chart's earlier fields
    // out of the comparison. A block without that element would make substr throw.
    auto strategyBlock = [](const std::string& block) { return block.substr(block.find("<AP>\r\n")); };

    struct Case {
        const char* name;
        int version;
        bool read;
        int uncarried;
    };
    const Case cases[] = {{"current book: read and written back byte for byte", kBookVersion, true, 0},
                          {"book of the first version of the form: read", 12, true, 0},
                          {"book before the form: not read, and counted", 11, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BookChart> read = factory_.FromBlock(ReaderText(withStrategy), c.version);
        ASSERT_TRUE(read->IsValid());
        const orva::autopilot::AutopilotEngine& engine = ChartObjectOf(read.get())->autopilot;
        // Each comparison must equal the case's flag, so for version 11 the values have to differ
        // from the ones set above. That works only while those are not the defaults of a new
        // chart. 12345.5 is exact in binary, so comparing it with == is sound.
        EXPECT_EQ(engine.strategy == object.autopilot.strategy, c.read);
        EXPECT_EQ(engine.InitialBalance == 12345.5, c.read);
        EXPECT_EQ(engine.StartDate == object.autopilot.StartDate, c.read);
        if (c.read) EXPECT_EQ(read->WriteBlock(kBookVersion), withStrategy);
        // A strategy that is not read must leave the defaults whole, so its part of the text
        // equals that of a chart never touched. The loss shows only in the count of uncarried
        // strategies.
        if (!c.read) EXPECT_EQ(strategyBlock(read->WriteBlock(kBookVersion)), strategyBlock(untouched));
        EXPECT_EQ(read->UncarriedStrategies(), c.uncarried);
    }
}

}  // namespace
}  // namespace orva::document
