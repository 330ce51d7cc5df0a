/*
 * Drives the book document end to end through its public calls and checks what a user would
 * notice: the chart list, the text written back, the files on disk, the hints sent to views and
 * the message boxes. The fixture supplies a scoped registry, a prompter that records messages and
 * a factory that builds fake charts, and the document under test is constructed on top of these.
 * Most file tests build a book as a string from a header, chart blocks, a marker, an account and
 * an end mark, read it, and compare the written text byte for byte. Observers and frames are local
 * to a test, so they have to be detached before the fixture's document goes on without them.
 * Settings persist in the registry for the length of one test, which is why some loops set them
 * again for each case.
 */
#include "document/COrvaDoc.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <cstdint>
#include <string>
#include <vector>

#include "document/BookQuestions.h"
#include "document/FakeBookChart.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/SettingTypes.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/NullFrameServices.h"
#include "testsupport/TempDir.h"
#include "trading/FuturesOptionOrder.h"
#include "trading/FuturesOrder.h"
#include "trading/FuturesPhysicalOrder.h"
#include "trading/OrvaAccount.h"
#include "trading/TradingTestSymbols.h"

namespace orva::document {
namespace {

namespace fs = std::filesystem;
namespace setting = orva::settings::setting;
using test::FakeBookChart;
using test::FakeChartFactory;

/// Records every hint and the progress text at each progress hint.
class RecordingObserver : public DocObserver {
public:
    // Registers itself on construction, so hints sent earlier are not seen. Tests create the
    // recorder after arranging the charts, which keeps the setup's own hints out of the expected
    // lists.
    explicit RecordingObserver(COrvaDoc& doc) : doc_(doc) { doc_.AddObserver(this); }
    // The document is held by reference and called here, so it must outlive the recorder. Locals
    // are destroyed in reverse order, so a recorder declared after its document meets this.
    ~RecordingObserver() override { doc_.RemoveObserver(this); }
    void OnDocUpdate(int hintNumber, void* argument) override {
        hints.push_back(hintNumber);
        // Keeps the bare pointer, not the value behind it. A test that dereferences it later
        // relies on the sender's value still being alive after the call.
        arguments.push_back(argument);
        // The progress text is read while the hint is being delivered, because the document
        // replaces it at the next step. Reading it after the operation would show just the final
        // empty text.
        if (hintNumber == hint::kRedraw) progress.push_back(doc_.GetProgressText());
    }
    void Clear() {
        hints.clear();
        arguments.clear();
        progress.clear();
    }
    std::vector<int> hints;
    std::vector<void*> arguments;
    std::vector<std::wstring> progress;

private:
    COrvaDoc& doc_;
};

// The default 22 is the version the document writes, so a book built with it can come back byte
// for byte. Tests of older files pass a lower number.
std::string BookHeader(int version = 22) {
    return "<QVN_PRO5_FILE>\r\n<FILE_CHECKSUM>" + std::to_string(version) + "</FILE_CHECKSUM>\r\n";
}
// An account of a balance and two transactions (the test charts have no
// contracts an order could name).
const std::string kAccount =
    "<ACCOUNT>\r\n<INITIAL_BALANCE>100000.000000</INITIAL_BALANCE>\r\n<TRANSACTIONS>\r\n"
    "<TRANSACTION><DATE>1/6/2014</DATE><AMOUNT>2500.500000</AMOUNT><ISFUTURES>1</ISFUTURES></TRANSACTION>\r\n"
    "<TRANSACTION><DATE>2/3/2014</DATE><AMOUNT>-700.000000</AMOUNT><ISFUTURES>0</ISFUTURES></TRANSACTION>\r\n"
    "</TRANSACTIONS>\r\n</ACCOUNT>\r\n";
// The marker stands directly before the block of the chart that was current; it carries no name or
// index of its own.
const std::string kMarker = "<CURRENT_CHART />\r\n";
// No line end follows the end mark. The byte comparisons depend on this.
const std::string kBookEnd = "</QVN_PRO5_FILE>";

// Joins the contract codes in list order, for example "CORN,GOLD,WHEAT"; an empty book gives an
// empty string. It walks the document's own cursor, so calling it in the middle of another walk
// would lose that walk's place.
std::string Names(COrvaDoc& doc) {
    std::string out;
    for (BookChart* c = doc.GetFirstChart(); c; c = doc.GetNextChart())
        out += (out.empty() ? "" : ",") + c->GetContractKey().GetContractCode();
    return out;
}

std::string CurrentName(const COrvaDoc& doc) {
    return doc.GetCurrentChart() ? doc.GetCurrentChart()->GetContractKey().GetContractCode() : "<none>";
}

// Member order matters: the registry, the prompter and the factory are constructed before the
// document and destroyed after it, so it can use them during its whole life.
class DocTest : public ::testing::Test {
protected:
    // Stores four bytes, while SetByte stores one. The size has to match the width the document
    // reads for that setting, so choose the helper by the setting's type.
    void SetInt(int id, std::int32_t v) { orva::settings::SetProgVal(id, &v, sizeof v); }
    void SetByte(int id, std::uint8_t v) { orva::settings::SetProgVal(id, &v, sizeof v); }

    orva::platform::ScopedMemoryRegistry registry_;
    // Receives the document's messages unless a test creates another FakePrompter. While such a
    // local one lives, the messages go to it, which gives each loop case a count that starts at
    // zero.
    orva::test::FakePrompter prompter_;
    FakeChartFactory factory_;
    COrvaDoc doc_{factory_};
};

// --- Chart list ---------------------------------------------------------------

TEST_F(DocTest, ChartsAreInsertedInSortOrderAndTheNewOneBecomesCurrent) {
    struct Case {
        const char* name;
        bool ascending;
        std::string order;
    };
    for (const Case& c : {Case{"ascending", true, "CORN,GOLD,WHEAT"}, Case{"descending", false, "WHEAT,GOLD,CORN"}}) {
        SCOPED_TRACE(c.name);
        // The sort direction is stored before the document of this case is constructed, and each
        // case gets a fresh document, so no list sorted the other way is carried over.
        SetByte(setting::CHARTS_SORT_ASCEND, c.ascending);
        COrvaDoc doc(factory_);
        // The codes are added in neither order, so each insertion place is tested. Ascending, the
        // list grows from GOLD to GOLD,WHEAT to CORN,GOLD,WHEAT: the last one goes to the front.
        for (const char* code : {"GOLD", "WHEAT", "CORN"}) {
            ASSERT_TRUE(doc.AddChart({1, code}));
            // The newest chart is current wherever it was inserted; CORN ends up first in one case
            // and last in the other.
            EXPECT_EQ(CurrentName(doc), code);
        }
        EXPECT_EQ(Names(doc), c.order);
        EXPECT_EQ(doc.GetChartCount(), 3);
    }
}

// Adding a contract twice succeeds without effect: the call returns true, but no second chart is
// made and the current chart does not move.
TEST_F(DocTest, AddingAContractAlreadyInTheBookKeepsTheExistingChart) {
    ASSERT_TRUE(doc_.AddChart({1, "GOLD"}));
    BookChart* gold = doc_.GetCurrentChart();
    ASSERT_TRUE(doc_.AddChart({1, "WHEAT"}));
    RecordingObserver views(doc_);
    ASSERT_TRUE(doc_.AddChart({1, "GOLD"}));
    EXPECT_EQ(doc_.GetChartCount(), 2);
    // WHEAT was current before the repeated add and stays so. OpenChart is the call that also
    // activates a chart already in the book.
    EXPECT_EQ(CurrentName(doc_), "WHEAT");
    // The pointer is compared, not just the name, to show that the chart was kept and not rebuilt.
    EXPECT_EQ(doc_.FindChartByName({1, "GOLD"}), gold);
    EXPECT_EQ(std::count(views.hints.begin(), views.hints.end(), hint::kChartInserted), 0);
    // A key with symbol number 0 gets no chart, and the count stays at two.
    EXPECT_FALSE(doc_.AddChart({0, "NODATA"}));
    EXPECT_EQ(doc_.GetChartCount(), 2);
}

// A book holds at most kMaxBookCharts charts, whichever way a chart comes:
// added by the user, or for an account order whose contract has no chart.
TEST_F(DocTest, NoWayOfAddingAChartGoesPastTheBound) {
    orva::trading::test::TradingSymbols::Ensure();
    std::string charts;
    // The codes run from C0 up to the bound minus one, so the book is exactly full and a contract
    // such as C7 is known to be in it.
    for (int i = 0; i < kMaxBookCharts; ++i) charts += FakeBookChart::Block(1, "C" + std::to_string(i));
    // An account with an order of a contract the book has no chart of.
    orva::trading::OrvaAccount account;
    auto order = std::make_unique<orva::trading::FuturesOrder>();
    order->SetContract(orva::marketdata::ContractKey(orva::trading::test::kCornId, "2014H"));
    order->quantity = 1;
    account.AddOrder(std::move(order));
    // Checks the setup itself: if the account did not report the order's contract, the later check
    // for the missing chart would prove nothing.
    ASSERT_EQ(account.ContractsOfOrders().size(), 1u);
    // The account writes its own block, so the text has the form the reader expects of an order.
    const std::string accountBlock = account.Serialize(22, "<GET>");
    {
        // First way in: the book is full from its file and has an empty account, so the message
        // that follows can come only from AddChart.
        COrvaDoc doc(factory_);
        ASSERT_TRUE(doc.ReadBookText(BookHeader() + kMarker + charts + EmptyAccountBlock() + kBookEnd));
        ASSERT_EQ(doc.GetChartCount(), kMaxBookCharts);
        // Remembers how many messages there were, so the next one is found at index `asked`
        // whatever came before.
        const std::size_t asked = prompter_.Count();
        EXPECT_FALSE(doc.AddChart({1, "ONE_MORE"}));
        EXPECT_EQ(doc.GetChartCount(), kMaxBookCharts);
        ASSERT_EQ(prompter_.Count(), asked + 1);
        EXPECT_EQ(prompter_.Asked()[asked].caption, L"Chart Not Added");
        // C7 is already in the list and needs no room, so the bound must not be tested before
        // looking for an existing chart.
        EXPECT_TRUE(doc.AddChart({1, "C7"})) << "a contract the book holds is still opened";
        EXPECT_EQ(doc.GetChartCount(), kMaxBookCharts);
    }
    // Second way in: the same full book, now with an order on a contract that would need one chart
    // more than the bound. The read still succeeds, and a single box reports the chart that was
    // not added.
    COrvaDoc doc(factory_);
    const std::size_t asked = prompter_.Count();
    ASSERT_TRUE(doc.ReadBookText(BookHeader() + kMarker + charts + accountBlock + kBookEnd));
    EXPECT_EQ(doc.GetChartCount(), kMaxBookCharts);
    ASSERT_EQ(prompter_.Count(), asked + 1);
    EXPECT_EQ(prompter_.Asked()[asked].caption, L"Charts Not Added");
    EXPECT_NE(prompter_.Asked()[asked].text.find(L"orders of a contract that has no chart"), std::wstring::npos)
        << orva::platform::WideToUtf8(prompter_.Asked()[asked].text);
    EXPECT_EQ(doc.GetAccount().ContractsOfOrders().size(), 1u) << "the order stays in the account";
}

// Notes longer than a chart keeps are cut where the book is read (at a
// whole character and a whole escape), said, and counted as a loss, so that
// saving over the file asks; shorter notes and the rest of the block are
// untouched.
TEST_F(DocTest, OverlongNotesAreCutWhereTheBookIsReadAndSaid) {
    struct Case {
        const char* name;
        std::string tail;  // what follows the bound's worth of notes
        std::size_t kept;  // bytes of notes kept
    };
    // The bound counts bytes of the stored text, not characters. An accented letter therefore
    // takes two bytes of it and "&amp;" takes five.
    const std::size_t bound = kMaxChartNotesBytes;
    const std::string eAcute = "\xC3\xA9";
    // Plain text is three bytes too long and keeps exactly the bound. The next two cases cross the
    // bound inside a unit, so the cut moves back to where that unit starts. The last case is
    // exactly at the bound and is not cut.
    for (const Case& c : {Case{"plain text", "xyz", bound},
                          Case{"a character across the bound", "", bound - 1},
                          Case{"an escape across the bound", "", bound - 2},
                          Case{"notes just short enough", "", bound}}) {
        SCOPED_TRACE(c.name);
        std::string notes(bound, 'n');
        // The two-byte letter replaces the last 'n', so the notes are one byte too long and the
        // letter's first byte is the last one that would fit. Keeping half of it would leave
        // invalid UTF-8, hence bound - 1.
        if (std::string(c.name) == "a character across the bound") notes.replace(bound - 1, 1, eAcute);
        // The five-byte escape starts two bytes before the bound, making the notes three bytes too
        // long. A cut at the bound would leave "&a", so the whole escape goes and bound - 2 bytes
        // remain.
        if (std::string(c.name) == "an escape across the bound") notes.replace(bound - 2, 2, "&amp;");
        notes += c.tail;
        // Derived from the real length after all replacements, so the expectations below follow
        // the text that was built and not the case's name.
        const bool cut = notes.size() > bound;
        const std::string block = FakeBookChart::Block(1, "A", 1, "<NOTES>" + notes + "</NOTES>\r\n<AFTER>1</AFTER>\r\n");
        COrvaDoc doc(factory_);
        const std::size_t asked = prompter_.Count();
        ASSERT_TRUE(doc.ReadBookText(BookHeader() + kMarker + block + EmptyAccountBlock() + kBookEnd));
        ASSERT_EQ(doc.GetChartCount(), 1);
        const std::string written = doc.WriteBookText();
        // The 7 skips the opening tag, so `to - from` is the length of the notes alone as written
        // back.
        const std::size_t from = written.find("<NOTES>") + 7, to = written.find("</NOTES>");
        ASSERT_NE(to, std::string::npos);
        EXPECT_EQ(to - from, cut ? c.kept : notes.size());
        EXPECT_EQ(written.compare(from, to - from, notes, 0, to - from), 0) << "the notes kept are the first ones";
        EXPECT_NE(written.find("<AFTER>1</AFTER>"), std::string::npos) << "the rest of the block is kept";
        // Notes that fit cause no message, so the count must rise by one when text was cut and
        // stay the same otherwise.
        ASSERT_EQ(prompter_.Count(), asked + (cut ? 1 : 0));
        if (cut) {
            EXPECT_EQ(prompter_.Asked()[asked].caption, L"Notes Shortened");
            EXPECT_FALSE(doc.GetUncarriedSummary().empty()) << "saving over the file asks first";
        }
    }
}

// GetFirstChart sets the cursor and GetNextChart advances it. Both give null on an empty book, and
// a finished walk stays at its end instead of starting over.
TEST_F(DocTest, IterationCursorWalksTheListAndStopsAtTheEnd) {
    EXPECT_EQ(doc_.GetFirstChart(), nullptr);
    EXPECT_EQ(doc_.GetNextChart(), nullptr);
    for (const char* code : {"A", "B", "C"}) doc_.AddChart({1, code});
    EXPECT_EQ(doc_.GetFirstChart()->GetContractKey().GetContractCode(), "A");
    EXPECT_EQ(doc_.GetNextChart()->GetContractKey().GetContractCode(), "B");
    EXPECT_EQ(doc_.GetNextChart()->GetContractKey().GetContractCode(), "C");
    EXPECT_EQ(doc_.GetNextChart(), nullptr);
    // The second call past the end checks that the cursor does not wrap round to A.
    EXPECT_EQ(doc_.GetNextChart(), nullptr);
}

TEST_F(DocTest, RemovingChartsMovesCurrentToTheFirstAndEmptiesTheBook) {
    for (const char* code : {"A", "B", "C"}) doc_.AddChart({1, code});
    RecordingObserver views(doc_);
    // C was added last and is therefore current. Removing it makes the first chart current, not
    // its neighbour B.
    EXPECT_TRUE(doc_.RemoveChart(doc_.FindChartByName({1, "C"})));  // the current chart
    EXPECT_EQ(CurrentName(doc_), "A");
    // The vector comparison fixes the order of the hints as well as their presence: the change of
    // current chart is told before the redraw.
    EXPECT_EQ(views.hints, (std::vector<int>{hint::kCurrentChanged, hint::kRedraw}));
    EXPECT_TRUE(doc_.IsModified());

    views.Clear();
    EXPECT_TRUE(doc_.RemoveChart(doc_.FindChartByName({1, "B"})));  // not current: no hint
    EXPECT_TRUE(views.hints.empty());
    EXPECT_EQ(Names(doc_), "A");

    // A chart that was never inserted. RemoveChart refuses it, as it refuses null, and leaves the
    // list alone.
    FakeBookChart stranger(FakeBookChart::Block(1, "X"), 22);
    EXPECT_FALSE(doc_.RemoveChart(&stranger));
    EXPECT_FALSE(doc_.RemoveChart(nullptr));

    views.Clear();
    EXPECT_TRUE(doc_.RemoveChart(doc_.GetCurrentChart()));
    EXPECT_EQ(doc_.GetCurrentChart(), nullptr);
    EXPECT_EQ(doc_.GetChartCount(), 0);
    // When the last chart goes there is no successor to make current, and the final hint the views
    // get is the one for a changed chart list.
    EXPECT_EQ(views.hints.back(), hint::kChartInserted);
}

// The index is the chart's place in the resulting list, counted after it has been taken out.
// Moving A to 2 in A,B,C,D leaves B,C,D and gives B,C,A,D.
TEST_F(DocTest, MoveChartPlacesTheChartAtTheIndexClamped) {
    for (const char* code : {"A", "B", "C", "D"}) doc_.AddChart({1, code});
    struct Case {
        const char* chart;
        int index;
        const char* order;
    };
    // The moves build on each other, so the order of the cases matters. Index 99 becomes the last
    // place and -5 the first; moving B to 1, where it already stands, still returns true and
    // changes nothing.
    for (const Case& c : {Case{"A", 2, "B,C,A,D"}, Case{"D", 0, "D,B,C,A"}, Case{"D", 99, "B,C,A,D"},
                          Case{"C", -5, "C,B,A,D"}, Case{"B", 1, "C,B,A,D"}}) {
        EXPECT_TRUE(doc_.MoveChart(doc_.FindChartByName({1, c.chart}), c.index));
        EXPECT_EQ(Names(doc_), c.order) << c.chart << " to " << c.index;
    }
    EXPECT_FALSE(doc_.MoveChart(nullptr, 0));
}

TEST_F(DocTest, SetCurrentChartSendsHintsAndPlacesTheBarByTheSetting) {
    doc_.AddChart({1, "A"});
    doc_.AddChart({1, "B"});
    auto* a = static_cast<FakeBookChart*>(doc_.FindChartByName({1, "A"}));
    // Starts away from the last bar, which is 9 in the fake chart, so that a jump can be told from
    // no change.
    a->bar_ = 2;
    RecordingObserver views(doc_);
    doc_.SetCurrentChart(a);  // "PLAY_END_TWO" 2 by default: last bar
    EXPECT_EQ(a->bar_, 9);
    // The positioning hint comes last, after the views have been told which chart they show.
    EXPECT_EQ(views.hints, (std::vector<int>{hint::kCurrentChanged, hint::kRedraw, hint::kPositionLastBar}));

    // With 0 the chart keeps its own bar, and the positioning hint is not sent.
    SetInt(setting::PLAY_END_TWO, 0);
    a->bar_ = 2;
    views.Clear();
    // The chart is already current here, yet the hints are sent again, so views can rely on this
    // call to refresh them.
    doc_.SetCurrentChart(a);
    EXPECT_EQ(a->bar_, 2);
    EXPECT_EQ(views.hints, (std::vector<int>{hint::kCurrentChanged, hint::kRedraw}));
    // Null is accepted and leaves the book without a current chart.
    doc_.SetCurrentChart(nullptr);
    EXPECT_EQ(doc_.GetCurrentChart(), nullptr);
}

TEST_F(DocTest, OpenChartActivatesOrAddsWithTheHintsOfThePositionMode) {
    doc_.AddChart({1, "A"});
    RecordingObserver views(doc_);
    EXPECT_TRUE(doc_.OpenChart({1, "B"}));
    EXPECT_EQ(CurrentName(doc_), "B");
    // A chart that had to be added is announced as inserted before the hint that it was opened at
    // its last bar; the display hint closes the sequence.
    EXPECT_EQ(views.hints, (std::vector<int>{hint::kChartInserted, hint::kOpenedAtLastBar, hint::kChartDisplay}));
    views.Clear();
    // A is in the book already, so it is activated and the count stays at two.
    EXPECT_TRUE(doc_.OpenChart({1, "A"}));
    EXPECT_EQ(CurrentName(doc_), "A");
    EXPECT_EQ(doc_.GetChartCount(), 2);
    // A default-constructed key names no contract; the call fails before anything is added.
    EXPECT_FALSE(doc_.OpenChart({}));
    EXPECT_EQ(doc_.GetChartCount(), 2);
}

// Next and previous step through charts of the same kind as the current one, in list order, and
// pass from the last to the first and back.
TEST_F(DocTest, ShowNextAndPreviousStayInTheFamilyAndWrap) {
    doc_.AddChart({1, "A"});
    doc_.AddChart({1, "C"});
    // Inserted as a ready chart, because its type 5 makes it a different kind from A and C. It
    // sorts between them, so a walk that ignored the kind would stop on it.
    doc_.InsertChart(std::make_unique<FakeBookChart>("<TYPE>5</TYPE><CONTRACT>2 B</CONTRACT>", 22));
    doc_.SetCurrentChart(doc_.FindChartByName({1, "A"}));
    ASSERT_EQ(Names(doc_), "A,B,C");
    EXPECT_TRUE(doc_.ShowNextChart());
    EXPECT_EQ(CurrentName(doc_), "C");  // the spread B is skipped
    EXPECT_TRUE(doc_.ShowNextChart());
    EXPECT_EQ(CurrentName(doc_), "A");  // wrapped
    EXPECT_TRUE(doc_.ShowPreviousChart());
    EXPECT_EQ(CurrentName(doc_), "C");
    // Symbol 2 is part of the key: the name B alone would not find this chart.
    doc_.SetCurrentChart(doc_.FindChartByName({2, "B"}));
    EXPECT_FALSE(doc_.HasOtherChartOfSameKind());
    EXPECT_TRUE(doc_.ShowNextChart());  // the only spread reopens itself
    EXPECT_EQ(CurrentName(doc_), "B");
}

// --- Book file ------------------------------------------------------------------------

TEST_F(DocTest, BookRoundTripIsByteIdenticalWithMarkerAndAccount) {
    // Covers the parts a book can have at once: a multi-byte character, extra elements inside a
    // chart, a marker that is not in front of the first chart, and an account after the charts.
    const std::string book = BookHeader() + FakeBookChart::Block(1, "CORN", 1, "<NOTE>é note</NOTE>\r\n") + kMarker +
                             FakeBookChart::Block(1, "GOLD", 3) + FakeBookChart::Block(2, "WHEAT", 5) + kAccount + kBookEnd;
    ASSERT_TRUE(doc_.ReadBookText(book));
    EXPECT_EQ(Names(doc_), "CORN,GOLD,WHEAT");
    EXPECT_EQ(CurrentName(doc_), "GOLD");
    EXPECT_EQ(doc_.GetAccountBlock(), kAccount);
    // The factory is handed the file's version with every chart block, since a block's form
    // depends on it.
    EXPECT_EQ(factory_.versions, (std::vector<int>{22, 22, 22}));
    EXPECT_EQ(factory_.booksBegun, 1) << "the charts of one book are built between BeginBook and EndBook";
    EXPECT_EQ(factory_.booksEnded, 1);
    // The downcast holds because this document's factory builds fake charts only. The same applies
    // to the other casts to FakeBookChart.
    EXPECT_TRUE(static_cast<FakeBookChart*>(doc_.GetCurrentChart())->loadedFromBook_);
    EXPECT_EQ(doc_.WriteBookText(), book);
    EXPECT_EQ(prompter_.Count(), 0u);
}

// A book whose option data is not in the data folder (its options were never
// downloaded) keeps its option order: the user is told which order the
// account cannot value, and the book saved writes the order back as read.
TEST_F(DocTest, AnOptionWithoutMarketDataIsKeptAndNamed) {
    orva::trading::FuturesOptionOrder call;
    call.contract = orva::marketdata::ContractKey(1134, "2027H");
    call.side = orva::trading::kBuyCall;
    call.strike = 390;
    call.optionQuantity = 1;
    call.orderDate = orva::marketdata::VDate::FromYmd(2026, 11, 3);
    // The chained assignment gives the filled date and the user's date one value, the day after
    // the order date.
    call.filledDate = call.userDate = orva::marketdata::VDate::FromYmd(2026, 11, 4);
    call.filledPrice = call.userPrice = 12.625;
    // Serialize gives one order without its surroundings, so the list and account elements are
    // added by hand. They must be spelled exactly as the writer spells them, or the byte
    // comparison at the end fails.
    const std::string account = "<ACCOUNT>\r\n<INITIAL_BALANCE>50000.000000</INITIAL_BALANCE>\r\n<ORDERS-OPTIONS>\r\n" +
                                call.Serialize(22, "<GET>") + "</ORDERS-OPTIONS>\r\n</ACCOUNT>\r\n";
    const std::string book = BookHeader() + kMarker + FakeBookChart::Block(1134, "2027H", 1) + account + kBookEnd;
    // Captured from before the read, so a failing check can print why an order was rejected.
    orva::platform::ScopedLogCapture log;
    ASSERT_TRUE(doc_.ReadBookText(book));
    EXPECT_EQ(doc_.GetAccount().Orders().Size(), 1u) << log.Text();
    ASSERT_EQ(prompter_.Count(), 1u);
    EXPECT_EQ(prompter_.Asked()[0].caption, L"Orders Without Market Data");
    // The line is put together from side, quantity, symbol, month, strike, kind and order date.
    // The symbol appears by its number here, unlike the named one in the next test.
    EXPECT_NE(prompter_.Asked()[0].text.find(L"Buy 1 symbol 1134 2027H 390 Call, placed 11/3/2026"), std::wstring::npos)
        << orva::platform::WideToUtf8(prompter_.Asked()[0].text);
    EXPECT_EQ(doc_.WriteBookText(), book) << "the order is saved as it was read";
}

// A book whose futures and physical orders trade a contract month the data
// folder does not hold keeps them: the box names each order the account
// cannot value, and the book saved still holds them as they were read.
TEST_F(DocTest, FuturesAndPhysicalOrdersOfAMonthWithoutDataAreKeptNamedAndSaved) {
    orva::trading::test::TradingSymbols::Ensure();
    // The chart in the book is of month 2014H and the orders are of 2015H. Symbol and chart are
    // thus known, and it is the month alone that cannot be valued.
    const orva::marketdata::ContractKey missing(orva::trading::test::kCornId, "2015H");
    orva::trading::FuturesOrder bought;
    bought.contract = missing;
    bought.buy = true;
    bought.quantity = 2;
    bought.orderDate = orva::marketdata::VDate::FromYmd(2014, 1, 7);
    bought.filledDate = bought.userDate = orva::marketdata::VDate::FromYmd(2014, 1, 8);
    bought.filledPrice = 402.25;
    bought.history.Add(bought.orderDate, 2, 0.0f);
    orva::trading::FuturesPhysicalOrder sale;
    sale.contract = missing;
    sale.quantity = 3000;
    sale.orderDate = sale.filledDate = sale.userDate = orva::marketdata::VDate::FromYmd(2014, 1, 9);
    sale.filledPrice = sale.orderPrice = 4.5;
    sale.history.Add(sale.orderDate, 3000, 4.5f);
    // The futures order goes into the same list element as option orders; physical orders have a
    // list of their own.
    const std::string account = "<ACCOUNT>\r\n<INITIAL_BALANCE>50000.000000</INITIAL_BALANCE>\r\n<ORDERS-OPTIONS>\r\n" +
                                bought.Serialize(22, "<GET>") + "</ORDERS-OPTIONS>\r\n<ORDERS-PHYSICAL>\r\n" +
                                sale.Serialize(22, "<GET>") + "</ORDERS-PHYSICAL>\r\n</ACCOUNT>\r\n";
    const std::string book = BookHeader() + kMarker + FakeBookChart::Block(orva::trading::test::kCornId, "2014H", 1) +
                             account + kBookEnd;
    orva::platform::ScopedLogCapture log;
    ASSERT_TRUE(doc_.ReadBookText(book));
    EXPECT_EQ(doc_.GetAccount().Orders().Size(), 1u) << log.Text();
    EXPECT_EQ(doc_.GetAccount().PhysicalOrders().size(), 1u) << log.Text();
    // Two orders of different kinds lack data, yet there is one box, which names both.
    ASSERT_EQ(prompter_.Count(), 1u) << log.Text();
    EXPECT_EQ(prompter_.Asked()[0].caption, L"Orders Without Market Data");
    const std::string text = orva::platform::WideToUtf8(prompter_.Asked()[0].text);
    for (const char* order : {"Buy 2 ZCQ test 2015H Futures Market, placed 1/7/2014",
                              "Sell 3000 ZCQ test 2015H Physical, placed 1/9/2014"})
        EXPECT_NE(text.find(order), std::string::npos) << "not named: " << order << "\nin: " << text;
    EXPECT_EQ(doc_.WriteBookText(), book) << "the orders are saved as they were read";
}

// An editor or a checkout may turn a book's CRLF line ends into LF: it reads as the book it was.
TEST_F(DocTest, ABookWhoseLineEndsBecameLfReadsAsItWas) {
    const std::string book = BookHeader() + FakeBookChart::Block(1, "CORN", 1, "<NOTE>two\r\nlines</NOTE>\r\n") +
                             kMarker + FakeBookChart::Block(1, "GOLD", 3) + kAccount + kBookEnd;
    std::string lf;
    // Drops the carriage return inside the note too, so the reader has to restore line ends within
    // chart content and not just between blocks.
    for (char ch : book)
        if (ch != '\r') lf += ch;
    ASSERT_TRUE(doc_.ReadBookText(lf));
    EXPECT_EQ(Names(doc_), "CORN,GOLD");
    EXPECT_EQ(CurrentName(doc_), "GOLD");
    EXPECT_EQ(factory_.versions, (std::vector<int>{22, 22}));
    // Compared with the CRLF text, not with the input: what is written has CRLF line ends whatever
    // was read.
    EXPECT_EQ(doc_.WriteBookText(), book);
    EXPECT_EQ(prompter_.Count(), 0u);
}

// The marker selects the first chart after it that could be loaded; without a marker the first
// chart is current. None of these books has an account block, and they are still read.
TEST_F(DocTest, CurrentChartFollowsTheMarker) {
    struct Case {
        const char* name;
        std::string body;
        const char* current;
    };
    // The fake chart fails to load when its block contains the BROKEN element, which stands for a
    // contract that is unavailable.
    const std::string a = FakeBookChart::Block(1, "A"), b = FakeBookChart::Block(1, "B"),
                      broken = FakeBookChart::Block(1, "BAD", 1, "<BROKEN />\r\n"), c = FakeBookChart::Block(1, "C");
    for (const Case& k : {Case{"no marker: first", a + b + c, "A"}, Case{"marker on last", a + b + kMarker + c, "C"},
                          Case{"marker before a broken chart: next valid", a + kMarker + broken + c, "C"}}) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(doc_.ReadBookText(BookHeader() + k.body + kBookEnd));
        EXPECT_EQ(CurrentName(doc_), k.current);
    }
}

TEST_F(DocTest, FailedChartIsDroppedWithItsMessage) {
    const std::string book = BookHeader() + FakeBookChart::Block(1, "A") +
                             FakeBookChart::Block(1, "BAD", 1, "<BROKEN />\r\n") + kAccount + kBookEnd;
    orva::test::TempDir dir;
    ASSERT_TRUE(doc_.OpenBookFile(dir.Write("book.qvn", book)));
    EXPECT_EQ(Names(doc_), "A");
    // Dropping a chart while opening does not mark the book as changed; the loss is told by the
    // message.
    EXPECT_FALSE(doc_.IsModified());
    const auto asked = prompter_.Asked();
    ASSERT_FALSE(asked.empty());
    // The last message is examined, so the test does not depend on how many others came before it.
    EXPECT_EQ(asked.back().caption, L"Incomplete Book File Load");
    EXPECT_EQ(asked.back().text,
              L"1 of the 2 charts contained in the book file reference contracts that are unavailable. Because of "
              L"this error, accounting may have changed.\n\nIf you save the book file, the unloaded charts and "
              L"accounting will be lost.\n\nPlease check the following commodities in the Commodity Chooser and "
              L"try loading the book file again:\n\n\tBAD\n");
    // The account text is carried over unchanged even though a chart is missing.
    EXPECT_EQ(doc_.GetAccountBlock(), kAccount);
}

// Text below version 18 is stored in Windows-1252 and from 18 on in UTF-8, and the chart must see
// UTF-8 in both cases. The old header counts as version 0, and a new header without a version
// element as 1.
TEST_F(DocTest, OlderTextVersionsAreReadFromTheirCodePage) {
    struct Case {
        const char* name;
        std::string head;
        int version;
        std::string note;  // as stored
    };
    // In Windows-1252 the byte E9 is an accented e and 80 is the euro sign, so all four notes must
    // give the same UTF-8 text although they are stored differently.
    for (const Case& c : {Case{"old header", "<QVN_PRO4_FILE>\r\n", 0, "caf\xE9 \x80"},
                          Case{"version 17", BookHeader(17), 17, "caf\xE9 \x80"},
                          Case{"no version element", "<QVN_PRO5_FILE>\r\n", 1, "caf\xE9 \x80"},
                          Case{"version 18", BookHeader(18), 18, "caf\xC3\xA9 \xE2\x82\xAC"}}) {
        SCOPED_TRACE(c.name);
        // The factory is shared by the cases and keeps adding to this list, so it is emptied
        // before each read.
        factory_.versions.clear();
        const std::string note = "<NOTE>" + c.note + "</NOTE>\r\n";
        ASSERT_TRUE(doc_.ReadBookText(c.head + FakeBookChart::Block(1, "A", 1, note) + kBookEnd));
        ASSERT_EQ(factory_.versions, std::vector<int>{c.version});
        const auto* chart = static_cast<FakeBookChart*>(doc_.GetCurrentChart());
        EXPECT_NE(chart->Text().find("caf\xC3\xA9 \xE2\x82\xAC"), std::string::npos) << chart->Text();
        // Whatever version was read, the book is written with the current header.
        EXPECT_EQ(doc_.WriteBookText().substr(0, BookHeader().size()), BookHeader());
    }
}

TEST_F(DocTest, BadHeadersGiveInvalidFileTypeAndAnEmptyBook) {
    // The old binary form starts with this name and two further bytes; the byte after those is the
    // version.
    const std::string legacy = std::string("VELMORCHARTFILE") + "xx";
    // An empty file, a header cut before its closing bracket and plain text are refused. So are
    // binary heads of versions 14 and 18, and one of version 16 with three bytes after it, fewer
    // than the two four-byte numbers that belong there.
    for (const std::string& bytes : {std::string(""), std::string("<QVN_PRO5_FILE"), std::string("hello world, no book"),
                                     legacy + '\x0E' + std::string(8, '\0'), legacy + '\x12' + std::string(8, '\0'),
                                     legacy + '\x10' + "abc"}) {
        // Gives each case a chart to lose. A wrong file type empties the open book, unlike a book
        // refused for its size.
        doc_.AddChart({1, "A"});
        orva::test::FakePrompter prompter;
        EXPECT_FALSE(doc_.ReadBookText(bytes)) << bytes;
        EXPECT_EQ(doc_.GetChartCount(), 0);
        ASSERT_EQ(prompter.Count(), 1u);
        EXPECT_EQ(prompter.Asked()[0].caption, L"Invalid File Type!");
    }
}

TEST_F(DocTest, OldBinaryBookSaysWhatWasFound) {
    // The final byte is hexadecimal 10, which is version 16, the binary version the reader
    // recognises.
    const std::string head = std::string("VELMORCHARTFILE") + "xx" + '\x10';
    // version 16, 2,000,000,000 charts claimed, 5 bytes of chart data present: damaged
    std::string bytes = head + std::string("\x00\x94\x35\x77", 4) + std::string("\x00\x00\x00\x00", 4) + "12345";
    orva::platform::ScopedLogCapture log;
    // The file counts as opened although it yields no chart; the message and the stored summary
    // carry the bad news.
    EXPECT_TRUE(doc_.ReadBookText(bytes));
    EXPECT_EQ(LegacyFileVersion(), 16);
    EXPECT_EQ(doc_.GetChartCount(), 0);
    ASSERT_EQ(prompter_.Count(), 1u);
    EXPECT_EQ(prompter_.Asked()[0].caption, L"Damaged Book File");
    EXPECT_NE(prompter_.Asked()[0].text.find(L"claims 2000000000 charts, but only 5 bytes follow"), std::wstring::npos)
        << orva::platform::WideToUtf8(prompter_.Asked()[0].text);
    EXPECT_TRUE(log.Contains("claims 2000000000 charts"));
    // A summary that is not empty is what makes a later save over the file ask first.
    EXPECT_FALSE(doc_.GetUncarriedSummary().empty());

    // 3 charts in 5 bytes: the old form's message with the count found.
    orva::test::FakePrompter prompter;
    // A count of 3 is not absurd for 5 bytes, so this takes the path of an incomplete load and not
    // that of a damaged file.
    bytes = head + std::string("\x03\x00\x00\x00", 4) + std::string("\x00\x00\x00\x00", 4) + "12345";
    EXPECT_TRUE(doc_.ReadBookText(bytes));
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Asked()[0].caption, L"Incomplete File Load");
    EXPECT_EQ(prompter.Asked()[0].text.substr(0, 12), L"3 of the 3 c");
    EXPECT_NE(doc_.GetUncarriedSummary().find(L"old binary form (version 16, 3 charts)"), std::wstring::npos);
    EXPECT_TRUE(doc_.IsModified());
}

TEST_F(DocTest, ChartThatCannotBeWrittenIsLeftOutWithItsMarker) {
    doc_.AddChart({1, "A"});
    doc_.AddChart({1, "B"});
    // B was added last and is current, so the marker would stand in front of its block. Once B is
    // left out the marker has to go too, or it would be taken to belong to whatever follows.
    static_cast<FakeBookChart*>(doc_.GetCurrentChart())->failWrite_ = true;
    EXPECT_EQ(doc_.WriteBookText(), BookHeader() + FakeBookChart::Block(1, "A") + EmptyAccountBlock() + kBookEnd);
}

TEST_F(DocTest, SaveAndReopenGiveTheSameBytesAndAnUnmodifiedBook) {
    orva::test::TempDir dir;
    const std::string book = BookHeader() + kMarker + FakeBookChart::Block(1, "A") + FakeBookChart::Block(1, "B") + kAccount + kBookEnd;
    ASSERT_TRUE(doc_.ReadBookText(book));
    // Set by hand, so that the save can be seen to clear it and the caption to change with it.
    doc_.SetModifiedFlag(true);
    EXPECT_EQ(doc_.GetCaptionTitle(), L"Untitled Book File (modified)");
    ASSERT_TRUE(doc_.SaveBookFile(dir / "book.qvn"));
    EXPECT_FALSE(doc_.IsModified());
    EXPECT_EQ(doc_.GetCaptionTitle(), L"book.qvn");
    EXPECT_EQ(orva::test::ReadFileBytes(dir / "book.qvn"), book);
    COrvaDoc again(factory_);
    ASSERT_TRUE(again.OpenBookFile(dir / "book.qvn"));
    EXPECT_EQ(again.WriteBookText(), book);
    // A successful save or open also stores the book's path as the last one used.
    std::wstring lastBook;
    orva::settings::GetProgValString(setting::Path_Last_Book, lastBook);
    EXPECT_EQ(lastBook, (dir / "book.qvn").wstring());
}

TEST_F(DocTest, SaveThatFailsPartWayKeepsTheOldBookAndSaysSo) {
    orva::test::TempDir dir;
    // A valid old book with a chart name of its own, so any overwritten or half-written file would
    // differ from it.
    const std::string old = BookHeader() + FakeBookChart::Block(1, "OLD") + kBookEnd;
    const fs::path target = dir.Write("book.qvn", old);
    // A book larger than the file size limit: the write fails part-way as on a full disk.
    doc_.InsertChart(std::make_unique<FakeBookChart>(
        "<CHART>\r\n<CONTRACT>1 BIG</CONTRACT>\r\n<NOTE>" + std::string(64 * 1024, 'x') + "</NOTE>\r\n", 22));
    doc_.SetModifiedFlag(true);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call fails with an error the document can handle.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, because a process may raise that again up to the hard one.
    // 16 KB lies well below the 64 KB note, so the write starts and then fails.
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved_ok = doc_.SaveBookFile(target);
    // The limit and the handler are restored before the first check, since a failed assertion
    // leaves the test at once and would pass the small limit on to the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(orva::test::ReadFileBytes(target), old);
    // The changes are not on disk, so the book must stay modified.
    EXPECT_TRUE(doc_.IsModified());
    ASSERT_EQ(prompter_.Count(), 1u);
    EXPECT_NE(prompter_.Asked()[0].text.find(L"Failed to save document."), std::wstring::npos);
    // Counts the folder's entries: the old book is the one file left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1) << "temporary file left";
    // Into a missing folder: reported, nothing created.
    EXPECT_FALSE(doc_.SaveBookFile(dir / "missing" / "book.qvn"));
}

// --- Saving keeps the file's protection ------------------------------------------------

unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    // Uses lstat, so a symbolic link reports its own mode and not its target's. The mask keeps the
    // permission bits along with set-user, set-group and sticky; 0 means the file could not be
    // examined.
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(DocTest, SavingKeepsTheBooksModeRefusesAReadOnlyBookAndWritesThroughALink) {
    orva::test::TempDir dir;
    const std::string old = BookHeader() + FakeBookChart::Block(1, "OLD") + kBookEnd;
    doc_.AddChart({1, "NEW"});

    const fs::path privateBook = dir.Write("private.qvn", old);
    ::chmod(privateBook.c_str(), 0600);
    ASSERT_TRUE(doc_.SaveBookFile(privateBook));
    // The mode was narrowed after the file was created, so a replacement made with default
    // permissions would show up here.
    EXPECT_EQ(ModeOf(privateBook), 0600u);
    EXPECT_NE(orva::test::ReadFileBytes(privateBook).find("NEW"), std::string::npos);

    const fs::path locked = dir.Write("locked.qvn", old);
    ::chmod(locked.c_str(), 0444);
    doc_.SetModifiedFlag(true);
    // The folder is writable, so the file could still be replaced by a rename. The refusal
    // therefore has to rest on the book's own mode.
    EXPECT_FALSE(doc_.SaveBookFile(locked));
    EXPECT_EQ(orva::test::ReadFileBytes(locked), old);
    EXPECT_EQ(ModeOf(locked), 0444u);
    EXPECT_TRUE(doc_.IsModified());
    ASSERT_EQ(prompter_.Count(), 1u);
    EXPECT_NE(prompter_.Asked()[0].text.find(L"\"locked.qvn\" is read-only, so it was not replaced"),
              std::wstring::npos);

    fs::create_directories(dir / "real");
    const fs::path real = dir.Write("real/book.qvn", old);
    // The target is relative to the folder of the link, not to the working directory, so the save
    // has to resolve it from there.
    fs::create_symlink("real/book.qvn", dir / "link.qvn");
    ASSERT_TRUE(doc_.SaveBookFile(dir / "link.qvn"));
    // Replacing by name would have turned the link into a plain file and left the real book old;
    // both are checked.
    EXPECT_TRUE(fs::is_symlink(dir / "link.qvn"));
    EXPECT_EQ(orva::test::ReadFileBytes(real), doc_.WriteBookText());
}

TEST_F(DocTest, AKilledSavesTemporaryIsRemovedByTheNextSave) {
    orva::test::TempDir dir;
    const fs::path book = dir.Write("book.qvn", BookHeader() + kBookEnd);
    // Has the name of the book plus a temporary suffix and a number, as an interrupted save leaves
    // it. The next save of the same book clears it away.
    dir.Write("book.qvn.tmp482913", std::string(40 * 1024, 'x'));
    doc_.AddChart({1, "A"});
    ASSERT_TRUE(doc_.SaveBookFile(book));
    EXPECT_FALSE(fs::exists(dir / "book.qvn.tmp482913"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// --- Damaged and oversized books ------------------------------------------------------------

TEST_F(DocTest, ABookOfMoreChartsThanABookCanHoldIsRefusedWithoutBuildingOne) {
    doc_.AddChart({1, "KEPT"});
    std::string book = BookHeader();
    // Far more blocks than the bound allows. The count has to be tested before charts are built,
    // which the empty version list shows.
    for (int i = 0; i < 20000; ++i) book += "<CHART></CHART>";
    book += kBookEnd;
    EXPECT_FALSE(doc_.ReadBookText(book));
    EXPECT_TRUE(factory_.versions.empty()) << factory_.versions.size() << " charts built";
    // This refusal comes before the open book is given up, so its chart survives.
    EXPECT_EQ(Names(doc_), "KEPT") << "the open book is left as it was";
    ASSERT_EQ(prompter_.Count(), 1u);
    EXPECT_EQ(prompter_.Asked()[0].caption, L"Book File Not Opened");
    EXPECT_NE(prompter_.Asked()[0].text.find(L"more than 1000 charts"), std::wstring::npos);
}

TEST_F(DocTest, BlocksWithoutATypeAndContractAreSkippedAsDamageWithoutBuildingACharts) {
    std::string book = BookHeader() + FakeBookChart::Block(1, "A");
    // Starts at 1 because chart A is the first block. The total is then exactly the bound of 1000,
    // which is accepted, and 999 blocks are damaged.
    for (int i = 1; i < kMaxBookCharts; ++i) book += "<CHART></CHART>";
    book += kAccount + kBookEnd;
    orva::platform::ScopedLogCapture log;
    ASSERT_TRUE(doc_.ReadBookText(book));
    // An empty block is rejected from its text alone, so the factory is called once, for A.
    EXPECT_EQ(factory_.versions.size(), 1u);
    EXPECT_EQ(Names(doc_), "A");
    EXPECT_EQ(doc_.GetAccountBlock(), kAccount);
    ASSERT_EQ(prompter_.Count(), 1u);
    EXPECT_EQ(prompter_.Asked()[0].caption, L"Damaged Book File");
    EXPECT_NE(prompter_.Asked()[0].text.find(L"999 chart blocks name no usable chart type and contract"),
              std::wstring::npos);
    EXPECT_TRUE(log.Contains("Book file damaged"));
}

TEST_F(DocTest, ATruncatedBookSaysTheFileIsDamagedAndLogsIt) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* charts;
    };
    const std::string whole = BookHeader() + FakeBookChart::Block(1, "A") + FakeBookChart::Block(1, "B") + kAccount + kBookEnd;
    // Five characters into the contract element of B, so the text ends in the middle of a tag.
    const std::size_t inB = whole.find("<CONTRACT>1 B") + 5;
    // The damage moves towards the end of the file and less is lost each time: the second chart,
    // then the rest of the account, then three characters of the end mark. A header with nothing
    // after it is damaged as well.
    for (const Case& c : {Case{"cut inside the second chart", whole.substr(0, inB), "A"},
                          Case{"cut inside the account", whole.substr(0, whole.find("<TRANSACTIONS>")), "A,B"},
                          Case{"cut before the end mark", whole.substr(0, whole.size() - 3), "A,B"},
                          Case{"only the header", BookHeader(), ""}}) {
        SCOPED_TRACE(c.name);
        orva::test::FakePrompter prompter;
        orva::platform::ScopedLogCapture log;
        ASSERT_TRUE(doc_.ReadBookText(c.bytes));
        // The same document reads all cases, so this also shows that each read replaces the charts
        // of the one before.
        EXPECT_EQ(Names(doc_), c.charts);
        ASSERT_EQ(prompter.Count(), 1u) << "one message, not the unavailable-contracts one";
        EXPECT_EQ(prompter.Asked()[0].caption, L"Damaged Book File");
        EXPECT_NE(prompter.Asked()[0].text.find(L"The book file is damaged"), std::wstring::npos);
        EXPECT_TRUE(log.Contains("Book file damaged")) << log.Text();
        EXPECT_FALSE(doc_.GetUncarriedSummary().empty());
    }
}

TEST_F(DocTest, AnOversizedBookFileIsRefusedWithAMessage) {
    orva::test::TempDir dir;
    const fs::path huge = dir / "huge.qvn";
    {
        // The inner scope closes the stream, so the header is on disk before the file is resized.
        std::ofstream out(huge, std::ios::binary);
        out << BookHeader();
    }
    fs::resize_file(huge, kMaxBookBytes + 1);  // sparse: takes no disk space
    doc_.AddChart({1, "KEPT"});
    EXPECT_FALSE(doc_.OpenBookFile(huge));
    // The size is refused before the open book is given up.
    EXPECT_EQ(Names(doc_), "KEPT");
    ASSERT_EQ(prompter_.Count(), 1u);
    EXPECT_NE(prompter_.Asked()[0].text.find(L"larger than a book file can be"), std::wstring::npos);
}

// One answer to the question that precedes a save: the button the prompter returns, and whether
// the file is then replaced.
struct SaveOverCase {
    const char* name;
    int answer;
    bool saved;
};

TEST_F(DocTest, TheFirstSaveOverABookOpenedWithLossesAsksFirst) {
    for (const SaveOverCase& c : {SaveOverCase{"Cancel keeps the file", orva::platform::kIdCancel, false},
                                  SaveOverCase{"No without a Save As dialog keeps the file", orva::platform::kIdNo, false},
                                  SaveOverCase{"Yes replaces it", orva::platform::kIdYes, true}}) {
        SCOPED_TRACE(c.name);
        orva::test::TempDir dir;
        // Ends inside a tag of the second chart, so opening it loses something and the document
        // remembers that.
        const std::string truncated = BookHeader() + FakeBookChart::Block(1, "A") + "<CHART>\r\n<TYPE>1</TY";
        const fs::path file = dir.Write("book.qvn", truncated);
        orva::test::FakePrompter prompter;
        ASSERT_TRUE(doc_.OpenBookFile(file));
        doc_.SetModifiedFlag(true);
        // Queues the reply for the question to come. It is set after the open, whose own damage
        // message has then been dealt with.
        prompter.Then(c.answer);
        EXPECT_EQ(doc_.DoSave(file, true), c.saved);
        // Message 0 is the damage report from opening the book, message 1 the question from saving
        // it.
        ASSERT_EQ(prompter.Count(), 2u);
        EXPECT_NE(prompter.Asked()[1].text.find(L"was opened with losses"), std::wstring::npos);
        // Compares two truths: the file still has its old bytes exactly when nothing was saved.
        EXPECT_EQ(orva::test::ReadFileBytes(file) == truncated, !c.saved);
        if (c.saved) {
            // Once saved, the book is its file again: the next save asks nothing.
            EXPECT_TRUE(doc_.GetUncarriedSummary().empty());
            EXPECT_TRUE(doc_.DoSave(file, true));
            EXPECT_EQ(prompter.Count(), 2u);
        }
    }
}

TEST_F(DocTest, ToolsAndStrategiesThatCannotBeCarriedAreToldBeforeAnythingIsDropped) {
    // Version 20 is older than the one written, so unreadable parts count as an older form. Chart
    // A loses two tools and chart B one strategy; the charts themselves stay.
    const std::string book = BookHeader(20) + FakeBookChart::Block(1, "A", 1, "<LOST_TOOL />\r\n<LOST_TOOL />\r\n") +
                             FakeBookChart::Block(1, "B", 1, "<LOST_STRATEGY />\r\n") + kBookEnd;
    orva::platform::ScopedLogCapture log;
    ASSERT_TRUE(doc_.ReadBookText(book));
    EXPECT_EQ(Names(doc_), "A,B");
    ASSERT_EQ(prompter_.Count(), 1u);
    EXPECT_EQ(prompter_.Asked()[0].caption, L"Older Book File");
    const std::wstring text = prompter_.Asked()[0].text;
    EXPECT_NE(text.find(L"(version 20)"), std::wstring::npos);
    // The losses are added up per kind over the whole book.
    EXPECT_NE(text.find(L"2 drawing tools of a form"), std::wstring::npos);
    EXPECT_NE(text.find(L"1 Autopilot strategy of a form"), std::wstring::npos);
    EXPECT_NE(doc_.GetUncarriedSummary().find(L"2 drawing tools"), std::wstring::npos);
    EXPECT_TRUE(log.Contains("2 drawing tools and 1 Autopilot strategies not carried"));
}

// In a book of the current format nothing is of an older form: what cannot be read is damage.
TEST_F(DocTest, ToolsThatCannotBeReadInACurrentBookAreToldAsDamage) {
    // The same losses as in the test before, but under the current version, where the box speaks
    // of damage and names the chart concerned.
    const std::string book = BookHeader() + FakeBookChart::Block(1, "A", 1, "<LOST_TOOL />\r\n<LOST_TOOL />\r\n") +
                             FakeBookChart::Block(1, "B", 1, "<LOST_STRATEGY />\r\n") + kBookEnd;
    ASSERT_TRUE(doc_.ReadBookText(book));
    EXPECT_EQ(Names(doc_), "A,B");
    ASSERT_EQ(prompter_.Count(), 1u);
    EXPECT_EQ(prompter_.Asked()[0].caption, L"Damaged Book File");
    const std::wstring text = prompter_.Asked()[0].text;
    EXPECT_EQ(text.find(L"older format"), std::wstring::npos) << orva::platform::WideToUtf8(text);
    EXPECT_NE(text.find(L"the chart A: 2 drawing tools could not be read"), std::wstring::npos)
        << orva::platform::WideToUtf8(text);
    EXPECT_NE(text.find(L"1 Autopilot strategy could not be read"), std::wstring::npos) << orva::platform::WideToUtf8(text);
    EXPECT_NE(doc_.GetUncarriedSummary().find(L"2 drawing tools"), std::wstring::npos) << "the first save asks first";
}

// Damaged market data files the charts were read from are said once, in one
// box, after the book is read or a chart is opened; a damage already named
// with a chart that could not be opened is not said again.
TEST_F(DocTest, DamagedDataFilesAreToldOnceInOneBox) {
    const std::string cut = "the futures file 1134.fut is damaged: it ends inside a record (12 of 32 bytes)";
    const std::string cot = "the COT file 1134.cot is damaged: its head is cut short or not that of a COT file";
    // The third entry equals the code of the chart that fails to load, so it is already named in
    // that chart's message and must not appear in this box.
    factory_.dataDamage = {cut, cot, "BAD"};
    const std::string book = BookHeader() + FakeBookChart::Block(1, "A") +
                             FakeBookChart::Block(1, "BAD", 1, "<BROKEN />\r\n") + kBookEnd;
    ASSERT_TRUE(doc_.ReadBookText(book));
    const auto asked = prompter_.Asked();
    std::vector<std::wstring> boxes;
    for (const auto& a : asked) boxes.push_back(a.caption);
    ASSERT_EQ(std::count(boxes.begin(), boxes.end(), L"Damaged Data Files"), 1) << ::testing::PrintToString(boxes);
    // Found by caption, since the failed chart brings a box of its own.
    const auto box =
        std::find_if(asked.begin(), asked.end(), [](const auto& a) { return a.caption == L"Damaged Data Files"; });
    EXPECT_NE(box->text.find(orva::platform::Utf8ToWide(cut)), std::wstring::npos) << orva::platform::WideToUtf8(box->text);
    EXPECT_NE(box->text.find(orva::platform::Utf8ToWide(cot)), std::wstring::npos);
    EXPECT_EQ(box->text.find(L"\tBAD"), std::wstring::npos) << "named with its chart already";
    EXPECT_NE(box->text.find(L"left out"), std::wstring::npos);

    // A chart opened later tells what its data files were found to hold.
    const std::size_t before = prompter_.Count();
    // Replaces the earlier list with a new finding, which the next opened chart has to report.
    factory_.dataDamage = {"the options file 7.opt is damaged: its index is cut short"};
    doc_.OpenChart(orva::marketdata::ContractKey(7, "2012Z"));
    ASSERT_EQ(prompter_.Count(), before + 1);
    EXPECT_EQ(prompter_.Asked().back().caption, L"Damaged Data Files");
    EXPECT_NE(prompter_.Asked().back().text.find(L"7.opt is damaged"), std::wstring::npos);
    // Nothing new: no box.
    doc_.OpenChart(orva::marketdata::ContractKey(8, "2012Z"));
    EXPECT_EQ(prompter_.Count(), before + 1);
}

TEST_F(DocTest, DuplicateLongTermChartsAreMergedIntoTheFirstWithTheirTools) {
    // The marker stands before the second $LD chart, which will be merged away. Its tool is
    // appended to the first $LD, and the first $LD becomes current in its place.
    const std::string book = BookHeader() + FakeBookChart::Block(7, "$LD", 2, "<FAKE_TOOL>first</FAKE_TOOL>\r\n") +
                             FakeBookChart::Block(7, "2012Z", 1, "<FAKE_TOOL>daily</FAKE_TOOL>\r\n") + kMarker +
                             FakeBookChart::Block(7, "$LD", 2, "<FAKE_TOOL>second</FAKE_TOOL>\r\n") +
                             FakeBookChart::Block(7, "$LW", 3, "<FAKE_TOOL>weekly</FAKE_TOOL>\r\n") +
                             FakeBookChart::Block(7, "2012Z", 1) + kBookEnd;
    ASSERT_TRUE(doc_.ReadBookText(book));
    // The list follows the sort order and not the file, where a 2012Z chart came before $LW. The
    // two 2012Z charts both stay.
    EXPECT_EQ(Names(doc_), "$LD,$LW,2012Z,2012Z") << "contract-daily charts are not merged";
    EXPECT_EQ(prompter_.Count(), 0u) << "a merged duplicate is no failure";
    auto* longTerm = static_cast<FakeBookChart*>(doc_.FindChartByName({7, "$LD"}));
    ASSERT_NE(longTerm, nullptr);
    EXPECT_EQ(longTerm->tools_, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(CurrentName(doc_), "$LD") << "the marked duplicate's chart stays current";
}

TEST_F(DocTest, ANewBookIsSavedWithItsAccount) {
    ASSERT_TRUE(doc_.OnNewDocument());
    const std::string text = doc_.WriteBookText();
    // A new book has no chart and therefore no marker; its account starts at a balance of zero
    // with one deposit of 50000.
    EXPECT_EQ(text, BookHeader() + NewBookAccountBlock() + kBookEnd);
    EXPECT_NE(text.find("<ACCOUNT>\r\n<INITIAL_BALANCE>0.000000</INITIAL_BALANCE>\r\n<TRANSACTIONS>\r\n"
                        "<TRANSACTION><DATE>1/1/1901</DATE><AMOUNT>50000.000000</AMOUNT><ISFUTURES>1</ISFUTURES>"),
              std::string::npos)
        << text;
    // A book read without an account block has an empty account.
    ASSERT_TRUE(doc_.ReadBookText(BookHeader() + FakeBookChart::Block(1, "A") + kBookEnd));
    // The book read had no marker, but its first chart became current, so the text written has
    // one.
    EXPECT_EQ(doc_.WriteBookText(), BookHeader() + kMarker + FakeBookChart::Block(1, "A") + EmptyAccountBlock() + kBookEnd);
}

// --- Autosave -----------------------------------------------------------------------

TEST_F(DocTest, AutosaveWritesAPrivateCopyOfAModifiedBookOnlyForAClaimedSlot) {
    orva::test::TempDir dir;
    const fs::path folder = dir / "autosave";
    doc_.AddChart({1, "A"});
    // Adding a chart may have marked the book as changed, so the flag is cleared to test the
    // unmodified case.
    doc_.SetModifiedFlag(false);
    EXPECT_FALSE(doc_.WriteAutosave(3, folder));  // unmodified
    EXPECT_FALSE(fs::exists(COrvaDoc::AutosavePath(3, folder)));

    doc_.SetModifiedFlag(true);
    // Slot 0 stands for no claimed slot and 256 lies beyond the slots; both are refused although
    // the book is modified.
    EXPECT_FALSE(doc_.WriteAutosave(0, folder));  // no slot claimed
    EXPECT_FALSE(doc_.WriteAutosave(256, folder));
    EXPECT_FALSE(fs::exists(folder / "Autosave0.sav"));

    ASSERT_TRUE(doc_.WriteAutosave(3, folder));
    const fs::path file = folder / "Autosave3.sav";
    EXPECT_EQ(COrvaDoc::AutosavePath(3, folder), file);
    EXPECT_EQ(orva::test::ReadFileBytes(file), doc_.WriteBookText());
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // The folder did not exist and was made by the call, open to its owner alone. The copy holds
    // the whole book, so it gets the same protection.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // An autosave is not a save: the user's file is still behind, so the flag must stay set.
    EXPECT_TRUE(doc_.IsModified());

    // The autosave reads like the book; a save deletes it.
    COrvaDoc copy(factory_);
    ASSERT_TRUE(copy.OpenBookFile(file));
    EXPECT_EQ(copy.WriteBookText(), doc_.WriteBookText());
    // WriteAutosave was given its slot directly. The document has to be told which slot is its own
    // before a save can delete the copy.
    doc_.SetAutosaveSlot(3, folder);
    ASSERT_TRUE(doc_.SaveBookFile(dir / "book.qvn"));
    EXPECT_FALSE(fs::exists(file));
    doc_.DeleteAutosave(3, folder);  // a missing file: nothing happens
}

TEST_F(DocTest, TheAutosaveTimerWritesTheClaimedSlotUnlessADownloadRuns) {
    orva::test::TempDir dir;
    const fs::path file = COrvaDoc::AutosavePath(4, dir.Path());
    doc_.SetAutosaveSlot(4, dir.Path());
    doc_.AddChart({1, "A"});
    doc_.SetModifiedFlag(false);
    EXPECT_FALSE(doc_.OnAutosaveTimer());
    // Moving the current bar marks the book as modified, which the timer needs before it writes.
    doc_.StepCurrentBar(-1);  // an edit
    // While a download runs the timer writes nothing, even for a modified book; once it ends, the
    // next tick does.
    doc_.SetDownloading(true);
    EXPECT_FALSE(doc_.OnAutosaveTimer());
    EXPECT_FALSE(fs::exists(file));
    doc_.SetDownloading(false);
    ASSERT_TRUE(doc_.OnAutosaveTimer());
    EXPECT_EQ(orva::test::ReadFileBytes(file), doc_.WriteBookText());
    EXPECT_TRUE(doc_.IsModified());
}

TEST_F(DocTest, ARecoveredAutosaveOpensUntitledAndStaysUntilTheBookIsSaved) {
    orva::test::TempDir dir;
    const std::string book = BookHeader() + FakeBookChart::Block(1, "A") + kAccount + kBookEnd;
    const fs::path slotFile = dir.Write("Autosave9.sav", book);
    ASSERT_TRUE(doc_.OpenRecoveredAutosave(slotFile));
    EXPECT_EQ(Names(doc_), "A");
    // The recovered book is modified and has no path, so the user has to choose where to save it
    // and the slot file is not taken for the book.
    EXPECT_TRUE(doc_.IsModified());
    EXPECT_TRUE(doc_.GetPathName().empty());
    EXPECT_EQ(doc_.GetTitle(), L"Untitled Book File");
    doc_.StepCurrentBar(1);
    EXPECT_TRUE(fs::exists(slotFile)) << "kept until the book is saved";
    // The save goes to a different file, and just then the recovered copy is no longer needed and
    // is deleted.
    ASSERT_TRUE(doc_.SaveBookFile(dir / "rescued.qvn"));
    EXPECT_FALSE(fs::exists(slotFile));
    EXPECT_EQ(orva::test::ReadFileBytes(dir / "rescued.qvn"), doc_.WriteBookText());
    // A file that cannot be read is said so and stays.
    orva::test::FakePrompter prompter;
    // Slot file 10 does not exist, so the open fails and is reported.
    EXPECT_FALSE(doc_.OpenRecoveredAutosave(dir / "Autosave10.sav"));
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_NE(prompter.Asked()[0].text.find(L"kept and will be offered again"), std::wstring::npos);
}

// --- Release, reload and progress --------------------------------------------------------

TEST_F(DocTest, UnloadAndReloadShowTheirProgressTexts) {
    doc_.AddChart({1, "A"});
    doc_.AddChart({1, "B"});
    RecordingObserver views(doc_);
    doc_.UnloadData();
    // Accounting is released before the charts, and reloading goes the other way, charts first.
    // The empty text at the end clears the progress display.
    EXPECT_EQ(views.progress, (std::vector<std::wstring>{L"Unloading Accounting", L"Unloading Chart: A",
                                                          L"Unloading Chart: B", L""}));
    for (BookChart* c : doc_.Charts()) EXPECT_TRUE(static_cast<FakeBookChart*>(c)->released_);

    struct Case {
        std::int32_t playEndTwo;
        int bar;
        bool hint4095;
    };
    // The settings 2 and -1 put reloaded charts on their last bar, 9, and send one hint to show
    // it. With 3 the charts return to bar 4 and the hint is left out.
    for (const Case& c : {Case{2, 9, true}, Case{-1, 9, true}, Case{3, 4, false}}) {
        SetInt(setting::PLAY_END_TWO, c.playEndTwo);
        // The previous case may have moved the charts to bar 9, so they are set back before each
        // reload.
        for (BookChart* chart : doc_.Charts()) chart->SetCurrentBar(4);
        views.Clear();
        doc_.ReloadAll();
        EXPECT_EQ(views.progress, (std::vector<std::wstring>{L"Reloading Chart: A", L"Reloading Chart: B",
                                                              L"Reloading Accounting", L""}));
        for (BookChart* chart : doc_.Charts()) EXPECT_EQ(chart->GetCurrentBar(), c.bar) << c.playEndTwo;
        EXPECT_EQ(std::count(views.hints.begin(), views.hints.end(), hint::kShowCurrentBar), c.hint4095 ? 1 : 0);
    }
}

TEST_F(DocTest, UnloadAllEmptiesTheBookAndTellsTheViews) {
    doc_.ReadBookText(BookHeader() + FakeBookChart::Block(1, "A") + kAccount + kBookEnd);
    RecordingObserver views(doc_);
    EXPECT_TRUE(doc_.UnloadAll(true));
    EXPECT_EQ(doc_.GetChartCount(), 0);
    EXPECT_EQ(doc_.GetCurrentChart(), nullptr);
    // The account is not left empty: it is the one a new book starts with.
    EXPECT_EQ(doc_.GetAccountBlock(), NewBookAccountBlock());
    // Here the charts go before the accounting, the reverse of UnloadData.
    EXPECT_EQ(views.progress, (std::vector<std::wstring>{L"Unloading Chart: A", L"Unloading Accounting", L""}));
    EXPECT_EQ(views.hints.back(), hint::kBookUnloaded);
}

// Bytes from 80 to 9F are where Windows-1252 differs from Latin-1: 80 becomes U+20AC and 9F
// becomes U+0178. The undefined 81 keeps its value as U+0081, so no byte is lost.
TEST(Windows1252, ConvertsEveryByteToItsCharacter) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c : {Case{"plain", "plain"}, Case{"\xE9", "\xC3\xA9"}, Case{"\x80", "\xE2\x82\xAC"},
                          Case{"\x81", "\xC2\x81"}, Case{"\x9F", "\xC5\xB8"}, Case{"\xFF", "\xC3\xBF"}}) {
        EXPECT_EQ(Windows1252ToUtf8(c.in), c.out);
    }
}

}  // namespace
}  // namespace orva::document

namespace orva::document {
namespace {

/// A frame whose question dialog answers from a script and counts the questions.
class QuestionFrame : public orva::test::NullFrameServices {
public:
    int RunQuestion(const std::wstring& caption, const std::wstring&, bool webPage, bool& dontAskAgain) override {
        captions.push_back(caption);
        webPageButtons.push_back(webPage);
        // Sets the tick whatever the answer is, so it is up to the document to ignore it on a
        // cancel.
        dontAskAgain = tick;
        return answer;
    }
    void ShowPhysicalCommodityButtons(bool show) override { buttonsShown = show; }
    int answer = 1;
    bool tick = false;
    // An int and not a bool, so that -1 can mean the toolbar was not told anything yet.
    int buttonsShown = -1;
    std::vector<std::wstring> captions;
    std::vector<bool> webPageButtons;
};

// A question is silenced when its box is ticked and the answer is yes. From then on it is answered
// with 1 and no dialog appears.
TEST_F(DocTest, SilencedQuestionsAreAnsweredYesWithoutAsking) {
    QuestionFrame frame;
    doc_.SetFrameServices(&frame);
    frame.tick = true;
    frame.answer = 0;  // Cancel with the box ticked stores nothing
    EXPECT_EQ(doc_.AskUser(0), 0);
    EXPECT_EQ(frame.captions.size(), 1u);
    frame.answer = 1;
    // Asked again, because the cancel before it stored nothing. This time the tick is stored, so
    // the next call returns 1 while the caption count stays at 2.
    EXPECT_EQ(doc_.AskUser(0), 1);
    EXPECT_EQ(frame.captions.back(), L"Confirm Chart Deletion");
    EXPECT_EQ(doc_.AskUser(0), 1);
    EXPECT_EQ(frame.captions.size(), 2u) << "a silenced question was asked again";
    EXPECT_EQ(doc_.AskUser(1), 1);  // other questions still ask
    EXPECT_EQ(frame.captions.size(), 3u);

    frame.tick = false;
    frame.answer = 2;
    // Without the tick the dialog's answer is passed on as it is.
    EXPECT_EQ(doc_.AskUser(5), 2);
    EXPECT_EQ(frame.captions.back(), L"Question Title");
    EXPECT_TRUE(frame.webPageButtons.back());
    // Indexes outside the stored answers always ask and store nothing.
    frame.tick = true;
    frame.answer = 1;
    for (int index : {-1, 255, 100000}) EXPECT_EQ(doc_.AskUser(index), 1);
    // Index 255 was ticked and answered yes in the loop, and it still asks. Four captions before
    // the loop, three in it and this one make eight.
    EXPECT_EQ(doc_.AskUser(255), 1);
    EXPECT_EQ(frame.captions.size(), 8u);
    // The document belongs to the fixture and outlives the local frame, so the pointer is taken
    // back before the frame is destroyed.
    doc_.SetFrameServices(nullptr);
    EXPECT_EQ(doc_.AskUser(2), 0) << "without a dialog nobody says yes";
}

TEST_F(DocTest, HedgingSwitchIsStoredAndShownOnTheToolbar) {
    QuestionFrame frame;
    doc_.SetFrameServices(&frame);
    RecordingObserver views(doc_);
    for (bool on : {true, false}) {
        views.Clear();
        doc_.SetHedgingEnabled(on);
        EXPECT_EQ(doc_.IsHedgingEnabled(), on);
        // Starts at a value that is neither 0 nor 1, so a setting that was not written would be
        // noticed.
        std::uint8_t stored = 9;
        orva::settings::GetProgVal(setting::IS_HEDGING_ENABLED, &stored, 1);
        EXPECT_EQ(stored, on ? 1 : 0);
        EXPECT_EQ(frame.buttonsShown, on ? 1 : 0);
        EXPECT_EQ(views.hints, (std::vector<int>{hint::kRedraw, hint::kChartDisplay}));
    }
    doc_.SetFrameServices(nullptr);
}

TEST_F(DocTest, TextColoursComeFromTheirSettingsOnly) {
    // The ids are in the order negative, positive and normal text, and the two colour tables below
    // follow the same order.
    const int ids[] = {setting::COLOR_NEGNUM, setting::COLOR_POSNUM, setting::COLOR_TEXTNORM};
    // Factory defaults when nothing is stored: dark red, dark green, white.
    const std::uint32_t factory[] = {0x000080, 0x008000, 0xFFFFFF};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(COrvaDoc::GetTextColour(ids[i]), factory[i]) << ids[i];
    // A stored pen gives its colour, whatever its style and width.
    const std::uint32_t stored[] = {0x102030, 0x405060, 0x708090};
    for (int i = 0; i < 3; ++i) {
        orva::platform::LogPen pen;
        pen.style = 2;
        pen.width.x = 3;
        pen.color = stored[i];
        // The pen is stored in its serialized form, from which the document takes the colour.
        // Style and width are set to odd values to show that they do not matter.
        const auto bytes = orva::platform::StorePen(pen);
        orva::settings::SetProgVal(ids[i], bytes.data(), static_cast<int>(bytes.size()));
        EXPECT_EQ(COrvaDoc::GetTextColour(ids[i]), stored[i]) << ids[i];
    }
    // This setting has a stored value but is not one of the text colours, so the answer is 0 and
    // not 14.
    SetInt(setting::PER_RSI, 14);
    EXPECT_EQ(COrvaDoc::GetTextColour(setting::PER_RSI), 0u);
}

TEST(DocTemplate, StringHasTheSevenLines) {
    EXPECT_EQ(DocTemplateLine(0), L"Quorvane Commodities & Futures");
    EXPECT_EQ(DocTemplateLine(1), kUntitledBook);
    EXPECT_EQ(DocTemplateLine(3), L"Quorvane Commodities & Futures Files (*.qvn)");
    EXPECT_EQ(DocTemplateLine(4), kBookExtension);
    EXPECT_EQ(DocTemplateLine(5), L"QvN5.Document");
    EXPECT_EQ(DocTemplateLine(6), L"Quorvane Commodities & Futures Document");
    // Indexes 0 to 6 are the lines; one past the end and a negative index both give an empty text.
    EXPECT_EQ(DocTemplateLine(7), L"");
    EXPECT_EQ(DocTemplateLine(-1), L"");
}

}  // namespace
}  // namespace orva::document

namespace orva::document {
namespace {

// Switching a study on selects it. Switching it off selects the next higher one still shown,
// starting over from the lowest if there is none.
TEST_F(DocTest, IndicatorToggleSelectsTheStudyOrTheNextShownOne) {
    doc_.ToggleIndicator(3);  // no chart: nothing
    doc_.AddChart({1, "A"});
    auto* chart = static_cast<FakeBookChart*>(doc_.GetCurrentChart());
    RecordingObserver views(doc_);
    // With all panels showing, a toggle could seem to need no selection; the test fixes that one
    // is made anyway.
    chart->SetShowAll(true);
    doc_.ToggleIndicator(22);  // RSI on: selected even while all panels show
    EXPECT_TRUE(chart->IsStudyShown(22));
    EXPECT_EQ(chart->GetSelectedStudy(), 22);
    EXPECT_EQ(views.hints, (std::vector<int>{hint::kStudyPage, hint::kChartDisplay, hint::kStudyToggled}));
    // The first hint carries a pointer to the number of the study now selected, not to the one
    // that was toggled. After 22 is switched off below, it reads 5.
    EXPECT_EQ(*static_cast<int*>(views.arguments[0]), 22);
    doc_.ToggleIndicator(5);  // COT on: no hint 123132
    views.Clear();
    doc_.ToggleIndicator(22);  // off: the next shown after 22, wrapping, is 5
    EXPECT_EQ(chart->GetSelectedStudy(), 5);
    EXPECT_EQ(*static_cast<int*>(views.arguments[0]), 5);
    doc_.ToggleIndicator(5);  // the last shown study off
    // With no study left, -1 stands for no selection.
    EXPECT_EQ(chart->GetSelectedStudy(), -1);
    doc_.ToggleIndicator(15);
    doc_.ToggleIndicator(26);
    // Studies 15 and 26 make the chart prepare something when switched on; 22 and 5 before them
    // did not, so the count is exactly two.
    EXPECT_EQ(chart->prepared_, 2);
    doc_.ToggleIndicator(40);  // outside the studies: nothing
    EXPECT_EQ(chart->GetSelectedStudy(), 26);
    doc_.SetShowAllIndicators(false);
    EXPECT_FALSE(chart->GetShowAll());
    EXPECT_TRUE(doc_.IsModified());
}

}  // namespace
}  // namespace orva::document

namespace orva::document {
namespace {

// Stands for a strike box of limited size: it takes entries from the front until `room` is used up
// and returns how many it took. A result below the number offered tells the document that the box
// is full.
class ComboFrame : public orva::test::NullFrameServices {
public:
    int FillStrikeCombo(const std::vector<std::wstring>& entries) override {
        const int n = std::min(static_cast<int>(entries.size()), room);
        box.assign(entries.begin(), entries.begin() + n);
        return n;
    }
    int GetStrikeComboSelection() const override { return selection; }
    int room = 100;
    int selection = -1;
    std::vector<std::wstring> box;
};

TEST_F(DocTest, StrikeComboIsFilledFromTheChartAndAppliesTheChoice) {
    ComboFrame frame;
    EXPECT_EQ(doc_.FillStrikeCombo(), 0);  // no frame
    doc_.SetFrameServices(&frame);
    doc_.AddChart({1, "A"});
    auto* chart = static_cast<FakeBookChart*>(doc_.GetCurrentChart());
    // The document turns each strike and its letter into one entry and keeps the same order, so a
    // position in the box leads back to the strike.
    chart->strikes_ = {{95, 'C'}, {95, 'P'}, {100, 'C'}};
    EXPECT_EQ(doc_.FillStrikeCombo(), 3);
    EXPECT_EQ(frame.box, (std::vector<std::wstring>{L"95 C", L"95 P", L"100 C"}));

    RecordingObserver views(doc_);
    // -1 is no selection and 3 is one past the three entries. Both must be ignored without a hint.
    for (int outside : {-1, 3}) {
        frame.selection = outside;
        doc_.OnOptionStrikeChanged();
    }
    EXPECT_TRUE(views.hints.empty());
    // Position 1 is "95 P", so the chart receives strike 95 and the letter P, followed by a single
    // display hint.
    frame.selection = 1;
    doc_.OnOptionStrikeChanged();
    EXPECT_EQ(chart->osv_.strike, 95.0f);
    EXPECT_EQ(chart->osv_.letter, 'P');
    EXPECT_EQ(views.hints, std::vector<int>{hint::kChartDisplay});

    frame.room = 2;  // the box refuses the third entry: emptied
    EXPECT_EQ(doc_.FillStrikeCombo(), 0);
    EXPECT_TRUE(frame.box.empty());
    // The choices kept are the two the box accepted, not the three of the chart.
    EXPECT_EQ(doc_.GetStrikeChoices().size(), 2u);
    chart->strikes_.clear();
    // A chart without strikes also gives 0, so callers cannot tell this from a full box by the
    // result.
    EXPECT_EQ(doc_.FillStrikeCombo(), 0);
    doc_.SetFrameServices(nullptr);
}

}  // namespace
}  // namespace orva::document
