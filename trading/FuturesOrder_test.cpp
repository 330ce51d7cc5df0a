/*
 * Checks how futures orders are read from and written to the tagged text of a book, and how linked
 * orders are owned and freed. Text constants hold complete order blocks; a small reader strips the
 * outer tags, feeds the content to a fresh order through Serialize, and the order is then
 * inspected or written back and compared. Tables of named cases cover format versions on both
 * sides of the limits 22 and 4, missing elements, damaged values and contracts without data. The
 * commission is shared by all orders, so the fixture resets it before each of its tests. The last
 * tests count destructions to prove that a spread pair is freed once, and look up symbols by
 * contract key.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Registry.h"
#include "platform/Log.h"
#include "trading/FuturesOrder.h"
#include "trading/OrderKinds.h"
#include "trading/OrderList.h"
#include "trading/PriceRounding.h"
#include "trading/TradingTestSymbols.h"

namespace orva::trading {
namespace {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;
using test::kCornId;


// A cancelled trailing stop with a description that needs escaping.
const std::string kSingle =
    "<ORDER>\r\n"
    "<ASSOCIATION_FLAGS>2</ASSOCIATION_FLAGS>\r\n"
    "<CHART_ID>ZCQ2014H</CHART_ID>\r\n"
    "<CHART_ID_YEARMON>930101 2014H</CHART_ID_YEARMON>\r\n"
    "<ORDER_DATE>1/15/2014</ORDER_DATE>\r\n"
    "<FILLED_DATE>1/16/2014</FILLED_DATE>\r\n"
    "<ORDER_PRICE>402.250000</ORDER_PRICE>\r\n"
    "<USER_PRICE>0.000000</USER_PRICE>\r\n"
    "<USER_DATE>1/15/2014</USER_DATE>\r\n"
    "<FILLED_PRICE>402.500000</FILLED_PRICE>\r\n"
    "<BUY_ORDER>1</BUY_ORDER>\r\n"
    "<ORDER_QUANTITY>2</ORDER_QUANTITY>\r\n"
    "<ORDER_TYPE>1</ORDER_TYPE>\r\n"
    "<COMMISSION>12.500000</COMMISSION>\r\n"
    "<DESCRIPTION>Buy &amp; &lt;hold&gt; \xc3\xa9</DESCRIPTION>\r\n"
    "<GTC>1</GTC>\r\n"
    "<ISTRAILING>1</ISTRAILING>\r\n"
    "<TRAILAMOUNT>250.000000</TRAILAMOUNT>\r\n"
    "<TRAILWHAT>1</TRAILWHAT>\r\n"
    "<CANCELLED>1</CANCELLED>\r\n"
    "<CANCELLED_DATE>1/20/2014</CANCELLED_DATE>\r\n"
    "<ORDER_HISTORY>\r\n"
    "<ENTRY><DATE>1/15/2014</DATE><AMOUNT>402.250000</AMOUNT><QUANTITY>2</QUANTITY></ENTRY>\r\n"
    "</ORDER_HISTORY>\r\n" +
    test::kFactoryFuturesLook + "</ORDER>\r\n";

// A limit order with its one-cancels-other stop nested.
const std::string kWithLinked =
    "<ORDER>\r\n"
    "<ASSOCIATION_FLAGS>2</ASSOCIATION_FLAGS>\r\n"
    "<CHART_ID>ZCQ2014N</CHART_ID>\r\n"
    "<CHART_ID_YEARMON>930101 2014N</CHART_ID_YEARMON>\r\n"
    "<ORDER_DATE>2/3/2014</ORDER_DATE>\r\n"
    "<FILLED_DATE>2/3/2014</FILLED_DATE>\r\n"
    "<ORDER_PRICE>410.000000</ORDER_PRICE>\r\n"
    "<USER_PRICE>0.000000</USER_PRICE>\r\n"
    "<USER_DATE>2/3/2014</USER_DATE>\r\n"
    "<FILLED_PRICE>0.000000</FILLED_PRICE>\r\n"
    "<BUY_ORDER>0</BUY_ORDER>\r\n"
    "<ORDER_QUANTITY>1</ORDER_QUANTITY>\r\n"
    "<ORDER_TYPE>2</ORDER_TYPE>\r\n"
    "<COMMISSION>12.500000</COMMISSION>\r\n"
    "<DESCRIPTION></DESCRIPTION>\r\n"
    "<GTC>0</GTC>\r\n"
    "<ISTRAILING>0</ISTRAILING>\r\n"
    "<TRAILAMOUNT>5.000000</TRAILAMOUNT>\r\n"
    "<TRAILWHAT>0</TRAILWHAT>\r\n"
    "<CANCELLED>0</CANCELLED>\r\n"
    "<ORDER_HISTORY>\r\n"
    "<ENTRY><DATE>2/3/2014</DATE><AMOUNT>410.000000</AMOUNT><QUANTITY>1</QUANTITY></ENTRY>\r\n"
    "</ORDER_HISTORY>\r\n"
    "<OCO_ORDER>\r\n"
    "<ASSOCIATION_FLAGS>2</ASSOCIATION_FLAGS>\r\n"
    "<CHART_ID>ZCQ2014N</CHART_ID>\r\n"
    "<CHART_ID_YEARMON>930101 2014N</CHART_ID_YEARMON>\r\n"
    "<ORDER_DATE>2/3/2014</ORDER_DATE>\r\n"
    "<FILLED_DATE>2/3/2014</FILLED_DATE>\r\n"
    "<ORDER_PRICE>395.000000</ORDER_PRICE>\r\n"
    "<USER_PRICE>0.000000</USER_PRICE>\r\n"
    "<USER_DATE>2/3/2014</USER_DATE>\r\n"
    "<FILLED_PRICE>0.000000</FILLED_PRICE>\r\n"
    "<BUY_ORDER>0</BUY_ORDER>\r\n"
    "<ORDER_QUANTITY>1</ORDER_QUANTITY>\r\n"
    "<ORDER_TYPE>1</ORDER_TYPE>\r\n"
    "<COMMISSION>12.500000</COMMISSION>\r\n"
    "<DESCRIPTION>stop</DESCRIPTION>\r\n"
    "<GTC>1</GTC>\r\n"
    "<ISTRAILING>0</ISTRAILING>\r\n"
    "<TRAILAMOUNT>5.000000</TRAILAMOUNT>\r\n"
    "<TRAILWHAT>0</TRAILWHAT>\r\n"
    "<CANCELLED>1</CANCELLED>\r\n"
    "<CANCELLED_DATE>2/4/2014</CANCELLED_DATE>\r\n"
    "<ORDER_HISTORY>\r\n"
    "<ENTRY><DATE>2/3/2014</DATE><AMOUNT>395.000000</AMOUNT><QUANTITY>1</QUANTITY></ENTRY>\r\n"
    "</ORDER_HISTORY>\r\n" +
    test::kFactoryFuturesLook + "</OCO_ORDER>\r\n" + test::kFactoryFuturesLook + "</ORDER>\r\n";

// A bought spread: the buy leg with its sell leg nested.
std::string SpreadLeg(int flags, const std::string& month, bool buy, const std::string& nested) {
    // The outer tags are left to the caller, so the same text serves as an ORDER or as an
    // OCO_ORDER. The nested leg goes between the history and the look because Write emits them in
    // that order, and the byte comparison depends on it. The order price is 0 while the spread
    // value and the history amount are both -2.5: a spread leg is priced by its spread.
    return "<ASSOCIATION_FLAGS>" + std::to_string(flags) +
           "</ASSOCIATION_FLAGS>\r\n"
           "<CHART_ID>ZCQ" + month + "</CHART_ID>\r\n"
           "<CHART_ID_YEARMON>930101 " + month + "</CHART_ID_YEARMON>\r\n"
           "<SPREAD_ID>=1ZCQ2014H:1ZCQ2014N</SPREAD_ID>\r\n<SPREAD2_ID></SPREAD2_ID>\r\n"
           "<SPREAD_ID_YEARMON>930101 2014H</SPREAD_ID_YEARMON>\r\n"
           "<SPREAD2_ID_YEARMON>930101 2014N</SPREAD2_ID_YEARMON>\r\n"
           "<SPREAD_QTY>1 1</SPREAD_QTY>\r\n"
           "<SPREAD_VALUE>-2.500000</SPREAD_VALUE>\r\n<SPREAD_FILL>0.000000</SPREAD_FILL>\r\n"
           "<ORDER_DATE>1/20/2014</ORDER_DATE>\r\n"
           "<FILLED_DATE>1/20/2014</FILLED_DATE>\r\n"
           "<ORDER_PRICE>0.000000</ORDER_PRICE>\r\n"
           "<USER_PRICE>0.000000</USER_PRICE>\r\n"
           "<USER_DATE>1/20/2014</USER_DATE>\r\n"
           "<FILLED_PRICE>0.000000</FILLED_PRICE>\r\n"
           "<BUY_ORDER>" + std::string(buy ? "1" : "0") +
           "</BUY_ORDER>\r\n"
           "<ORDER_QUANTITY>1</ORDER_QUANTITY>\r\n"
           "<ORDER_TYPE>2</ORDER_TYPE>\r\n"
           "<COMMISSION>12.500000</COMMISSION>\r\n"
           "<DESCRIPTION></DESCRIPTION>\r\n"
           "<GTC>1</GTC>\r\n"
           "<ISTRAILING>0</ISTRAILING>\r\n"
           "<TRAILAMOUNT>5.000000</TRAILAMOUNT>\r\n"
           "<TRAILWHAT>0</TRAILWHAT>\r\n"
           "<CANCELLED>0</CANCELLED>\r\n"
           "<ORDER_HISTORY>\r\n"
           "<ENTRY><DATE>1/20/2014</DATE><AMOUNT>-2.500000</AMOUNT><QUANTITY>1</QUANTITY></ENTRY>\r\n"
           "</ORDER_HISTORY>\r\n" +
           nested + test::kFactoryFuturesLook;
}
// The flags differ only in bit 0x400, which the sell leg has and the buy leg lacks. The sell leg
// gets an empty nested text since it never writes its owner.
const std::string kSpread = "<ORDER>\r\n" +
                            SpreadLeg(0x302, "2014H", true,
                                      "<OCO_ORDER>\r\n" + SpreadLeg(0x702, "2014N", false, "") + "</OCO_ORDER>\r\n") +
                            "</ORDER>\r\n";

// The content of a block, as the account's list reader hands it over.
std::string OrderContent(const std::string& block, const std::string& tag = "<ORDER>") {
    // Searching for the closing tag from the end finds the outer one. A nested order cannot be
    // mistaken for it, as "</OCO_ORDER>" does not contain "</ORDER>". For kSingle the tag is at 0
    // and 7 characters long, so the content starts at 7, with the line break after the tag.
    const std::size_t open = block.find(tag) + tag.size();
    return block.substr(open, block.rfind("</" + tag.substr(1)) - open);
}

// Shared setup for the order tests. Its members are built before SetUp runs and destroyed after
// the test body, so the registry object spans the whole test.
class FuturesOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The contract lookups need the test symbols, such as the corn id in the blocks, to be in
        // place before any block is read.
        test::TradingSymbols::Ensure();
        // The commission is a static member, and a block that carries one leaves it behind (12.5
        // from the golden blocks). Without the reset a test's result would depend on which test
        // ran before it.
        FuturesOrder::SetCommission(0.0);
    }
    // Returns the order even when the read was refused, so a caller that cares must pass `answer`.
    // The order lives on the heap because a sell leg keeps a plain pointer to its owner: handing
    // on the unique_ptr leaves that address unchanged.
    std::unique_ptr<FuturesOrder> Read(const std::string& block, int version, std::string* answer = nullptr) {
        auto order = std::make_unique<FuturesOrder>();
        const std::string a = order->Serialize(version, OrderContent(block));
        if (answer) *answer = a;
        return order;
    }
    platform::ScopedMemoryRegistry registry_;
};

// Every golden block reads back with the current version and with each older
// branch, and writes again byte for byte.
TEST_F(FuturesOrderTest, GoldenBlocksReadAndWriteByteIdentical) {
    // Holds references to the block constants, which outlive the test, so a failure compares
    // against the constants themselves.
    struct Case {
        const char* name;
        const std::string& block;
    };
    const Case cases[] = {{"single", kSingle}, {"with linked order", kWithLinked}, {"spread pair", kSpread}};
    for (const Case& c : cases) {
        // One version for each path through the reader: 22 takes the contract from the id and
        // month element, 21 resolves it from the CHART_ID and SPREAD_ID texts, and 3 also skips
        // the order look. Version 3 can still match byte for byte because the blocks hold the
        // factory look, which a new order already has.
        for (int version : {22, 21, 3}) {
            SCOPED_TRACE(std::string(c.name) + " version " + std::to_string(version));
            std::string answer;
            auto order = Read(c.block, version, &answer);
            EXPECT_EQ(answer, "<SUCCESS>");
            // Writing is done at version 22 whatever version was read. Equality covers the element
            // order, the six decimals, the escaping and the renaming of a linked order's tags to
            // OCO_ORDER.
            EXPECT_EQ(order->Serialize(22, "<GET>"), c.block);
        }
    }
}

// Pins the value of each field, which the byte comparison alone would not: two errors that cancel
// out in reading and writing would pass there.
TEST_F(FuturesOrderTest, GoldenSingleOrderFields) {
    auto o = Read(kSingle, 22);
    EXPECT_EQ(o->contract, ContractKey(kCornId, "2014H"));
    ASSERT_TRUE(o->ContractData());
    // The contract month itself was found and bound, beyond the key being remembered.
    EXPECT_EQ(o->ContractData()->GetName(), "2014H");
    EXPECT_EQ(o->orderDate, VDate::FromYmd(2014, 1, 15));
    EXPECT_EQ(o->filledDate, VDate::FromYmd(2014, 1, 16));
    EXPECT_TRUE(o->IsFilled());
    EXPECT_EQ(o->orderPrice, 402.25);
    EXPECT_EQ(o->filledPrice, 402.5);
    EXPECT_TRUE(o->buy);
    EXPECT_EQ(o->quantity, 2);
    EXPECT_EQ(o->orderType, kStop);
    // The entities are decoded to & < >, and the two UTF-8 bytes C3 A9 become the single character
    // U+00E9.
    EXPECT_EQ(o->description, L"Buy & <hold> \u00e9");
    EXPECT_TRUE(o->gtc);
    EXPECT_TRUE(o->trailing);
    EXPECT_EQ(o->trailAmount, 250.0);
    EXPECT_EQ(o->trailWhat, kTrailDollars);
    EXPECT_TRUE(o->cancelled);
    EXPECT_EQ(o->cancelledDate, VDate::FromYmd(2014, 1, 20));
    // SetUp put 0 here, so 12.5 can only come from the block's COMMISSION element.
    EXPECT_EQ(FuturesOrder::GetCommission(), 12.5);
    EXPECT_EQ(o->LinkedOrder(), nullptr);
}

// The holder's block has no CANCELLED_DATE, but the nested one does. Read cuts the OCO_ORDER block
// out of the text before it searches for anything else; otherwise the holder would pick up
// 2/4/2014 from its linked order.
TEST_F(FuturesOrderTest, LinkedOrderReadsOnlyItsOwnElements) {
    auto o = Read(kWithLinked, 22);
    FuturesOrder* linked = o->LinkedOrder();
    ASSERT_NE(linked, nullptr);
    EXPECT_TRUE(o->OwnsLinkedOrder());
    EXPECT_EQ(linked->LinkedOrder(), nullptr);  // no link back for a one-cancels-other order
    EXPECT_FALSE(o->cancelled);
    // Still the unset date: the only cancellation date in the text belongs to the nested order.
    EXPECT_EQ(o->cancelledDate, VDate());
    EXPECT_EQ(o->description, L"");
    EXPECT_TRUE(linked->cancelled);
    EXPECT_EQ(linked->cancelledDate, VDate::FromYmd(2014, 2, 4));
    EXPECT_EQ(linked->orderPrice, 395.0);
    EXPECT_EQ(linked->description, L"stop");
    ASSERT_EQ(linked->history.Entries().size(), 1u);
    EXPECT_EQ(linked->history.Entries()[0].amount, 395.0f);
}

// Read sets the sell leg's pointer to its owner before that leg parses its own text. The order
// matters, because at the end of a read an order without a linked order loses its partner flags,
// so a later link would leave the sell leg with 0x2 instead of 0x702.
TEST_F(FuturesOrderTest, SpreadPairRestoresBothLinks) {
    auto buy = Read(kSpread, 22);
    FuturesOrder* sell = buy->LinkedOrder();
    ASSERT_NE(sell, nullptr);
    // The sell leg owns nothing, so LinkedOrder falls back to its pointer to the owner, and
    // PairOwner answers the same order.
    EXPECT_EQ(sell->LinkedOrder(), buy.get());
    EXPECT_EQ(sell->PairOwner(), buy.get());
    EXPECT_EQ(buy->associationFlags, 0x302);
    EXPECT_EQ(sell->associationFlags, 0x702);
    // Both legs carry the whole spread, with the counts from SPREAD_QTY "1 1", while each leg's
    // own contract is just its month.
    const ContractKey spread(1, kCornId, "2014H", 1, kCornId, "2014N");
    EXPECT_EQ(buy->spreadKey, spread);
    EXPECT_EQ(sell->spreadKey, spread);
    EXPECT_EQ(buy->contract, ContractKey(kCornId, "2014H"));
    EXPECT_EQ(sell->contract, ContractKey(kCornId, "2014N"));
    EXPECT_EQ(buy->spreadPrice, -2.5);
    EXPECT_EQ(sell->Serialize(22, "<GET>").find("<OCO_ORDER>"), std::string::npos);  // never writes its owner
}

// Each case is a fragment of a block with one peculiarity, and all of them must read successfully.
// The check then shows which value won or which default stayed.
TEST_F(FuturesOrderTest, ReadingEdgeCases) {
    // Names the contract in both ways, by CHART_ID for versions below 22 and by id and month from
    // 22 on, so that a case can use it with either reader.
    const std::string head = "<ASSOCIATION_FLAGS>2</ASSOCIATION_FLAGS>\r\n<CHART_ID>ZCQ2014H</CHART_ID>\r\n"
                             "<CHART_ID_YEARMON>930101 2014H</CHART_ID_YEARMON>\r\n";
    struct Case {
        const char* name;
        std::string content;
        int version;
        std::function<void(FuturesOrder&)> check;
    };
    const Case cases[] = {
        {"GTC before the order date is passed by the cursor", head + "<GTC>1</GTC><ORDER_DATE>3/4/2014</ORDER_DATE>"
                                                                   "<ORDER_QUANTITY>1</ORDER_QUANTITY>",
         22,
         [](FuturesOrder& o) {
             EXPECT_EQ(o.orderDate, VDate::FromYmd(2014, 3, 4));
             // The reader's search moves forward only. ORDER_DATE is looked for first and lies
             // behind GTC, so the later search for GTC starts past it and the default false stays.
             // Elements must therefore be read in the order Write emits them.
             EXPECT_FALSE(o.gtc);
         }},
        {"no history: one entry from date, quantity and order price",
         head + "<ORDER_DATE>3/4/2014</ORDER_DATE><ORDER_PRICE>401.125</ORDER_PRICE><ORDER_QUANTITY>3</ORDER_QUANTITY>",
         22,
         [](FuturesOrder& o) {
             // ASSERT_EQ may be used here because the lambda returns void; it stops the check
             // before an empty history is indexed.
             ASSERT_EQ(o.history.Entries().size(), 1u);
             // The substitute entry is built from the order's date, price and quantity. 401.125 is
             // exact in single precision, so comparing for equality is sound.
             EXPECT_EQ(o.history.Entries()[0], (OrderHistoryEntry{VDate::FromYmd(2014, 3, 4), 401.125f, 3}));
         }},
        {"spread leg without history takes the spread price",
         "<ASSOCIATION_FLAGS>258</ASSOCIATION_FLAGS><CHART_ID_YEARMON>930101 2014H</CHART_ID_YEARMON>"
         "<SPREAD_VALUE>-1.75</SPREAD_VALUE><ORDER_PRICE>9</ORDER_PRICE>",
         22,
         [](FuturesOrder& o) {
             ASSERT_EQ(o.history.Entries().size(), 1u);
             // 258 is 0x102, a spread leg with no partner. The substitute entry is made before the
             // partner flags are cleared, so the order still counts as a spread leg and takes
             // -1.75 instead of the order price 9. Clearing the flags earlier would change the
             // amount.
             EXPECT_EQ(o.history.Entries()[0].amount, -1.75f);
         }},
        {"trail mode 7 is ignored", head + "<TRAILWHAT>7</TRAILWHAT>", 22,
         [](FuturesOrder& o) { EXPECT_EQ(o.trailWhat, kTrailEquityPercent); }},
        {"trail mode 5 is kept", head + "<TRAILWHAT>5</TRAILWHAT>", 22,
         [](FuturesOrder& o) { EXPECT_EQ(o.trailWhat, kTrailHerdTide); }},
        {"single-precision fill price, double order price",
         head + "<ORDER_PRICE>3.1</ORDER_PRICE><FILLED_PRICE>3.1</FILLED_PRICE>", 22,
         [](FuturesOrder& o) {
             EXPECT_EQ(o.orderPrice, 3.1);
             // The fill price passes through a float and comes back as about 3.0999999, while the
             // order price keeps the full double.
             EXPECT_EQ(o.filledPrice, static_cast<double>(3.1f));
         }},
        {"version 21 spread symbol in the contract",
         "<ASSOCIATION_FLAGS>2</ASSOCIATION_FLAGS><CHART_ID>=1ZCQ2014H:1ZCQ2014N</CHART_ID>"
         "<CHART_ID_YEARMON>930101 2014N</CHART_ID_YEARMON>",
         21,
         [](FuturesOrder& o) {
             // Below version 22 a CHART_ID that starts with '=' is a spread, and it sets both
             // keys. The month element 2014N beside it is not consulted.
             const ContractKey spread(1, kCornId, "2014H", 1, kCornId, "2014N");
             EXPECT_EQ(o.contract, spread);
             EXPECT_EQ(o.spreadKey, spread);
             // Spread bars are built only when both legs' months are listed, as 2014H and 2014N
             // are here.
             EXPECT_TRUE(o.ContractData());
         }},
        {"version 22 ignores the spread symbol and reads the month",
         "<ASSOCIATION_FLAGS>2</ASSOCIATION_FLAGS><CHART_ID>=1ZCQ2014H:1ZCQ2014N</CHART_ID>"
         "<CHART_ID_YEARMON>930101 2014N</CHART_ID_YEARMON>",
         22, [](FuturesOrder& o) { EXPECT_EQ(o.contract, ContractKey(kCornId, "2014N")); }},
        {"a leg without its partner keeps no spread: it stands alone in its contract",
         "<ASSOCIATION_FLAGS>258</ASSOCIATION_FLAGS><CHART_ID_YEARMON>930101 2014H</CHART_ID_YEARMON>"
         "<SPREAD_ID_YEARMON>930101 2014H</SPREAD_ID_YEARMON><SPREAD2_ID_YEARMON>930101 2019Z</SPREAD2_ID_YEARMON>"
         "<SPREAD_QTY>2 3</SPREAD_QTY><ORDER_QUANTITY>4</ORDER_QUANTITY>",
         22,
         [](FuturesOrder& o) {
             // The spread 2 by 3 is read at first, then dropped: with no linked order and no
             // position flag the key is reset and the leg flag cleared.
             EXPECT_EQ(o.spreadKey, ContractKey()) << o.spreadKey.BuildTextA();
             EXPECT_FALSE(o.TestAssociation(AssocSpreadLeg));
             EXPECT_EQ(o.contract, ContractKey(kCornId, "2014H"));
             // The quantity is the order's own and is not multiplied by the leg counts 2 and 3.
             EXPECT_EQ(o.quantity, 4);
         }},
        {"position spread without a contract takes the spread key",
         "<ASSOCIATION_FLAGS>2050</ASSOCIATION_FLAGS><SPREAD_ID_YEARMON>930101 2014H</SPREAD_ID_YEARMON>"
         "<SPREAD2_ID_YEARMON>930102 2014N</SPREAD2_ID_YEARMON>",
         22, [](FuturesOrder& o) { EXPECT_EQ(o.contract, ContractKey(1, kCornId, "2014H", 1, 930102, "2014N")); }},
        {"version 3 keeps the look of its type", head + "<PREF_ORDER_FILL_COLOR>ABC</PREF_ORDER_FILL_COLOR>", 3,
         [](FuturesOrder& o) { EXPECT_EQ(o.look.fillColor, OrderEntryDefaults(kLookFutures).fillColor); }},
        {"version 4 reads the look; an unreadable colour keeps its value",
         head + "<PREF_ORDER_FILL_COLOR>ABC</PREF_ORDER_FILL_COLOR><PREF_ORDER_FONT_COLOR>zz</PREF_ORDER_FONT_COLOR>"
                "<PREF_ORDER_OUTLINT_COLOR>FF,0,-4</PREF_ORDER_OUTLINT_COLOR>",
         4,
         [](FuturesOrder& o) {
             EXPECT_EQ(o.look.fillColor, 0xABCu);
             // "zz" is no hexadecimal number, so the font colour keeps the white it had.
             EXPECT_EQ(o.look.fontColor, 0xFFFFFFu);
             // The pen text gives a width of -4, yet the order ends up with a width of 1.
             EXPECT_EQ(o.look.outlinePen.width.x, 1);
         }},
        {"a long font face is cut to the font record",
         head + "<PREF_ORDER_FONT>" + std::string(300, 'F') + ",90,400,0,0,0,0</PREF_ORDER_FONT>", 22,
         [](FuturesOrder& o) {
             // A Windows font record holds 32 characters for the face including the terminator, so
             // 31 of the 300 remain. The numbers behind the name must still be read, as the height
             // 90 shows.
             EXPECT_EQ(o.look.font.FaceName(), std::wstring(31, L'F'));
             EXPECT_EQ(o.look.font.height, 90);
         }},
        {"partner flags without a partner are cleared",
         "<ASSOCIATION_FLAGS>" + std::to_string(0x0F36) + "</ASSOCIATION_FLAGS>" + head.substr(head.find("<CHART_ID>")),
         22, [](FuturesOrder& o) { EXPECT_EQ(o.associationFlags, 0x0836); }},
        {"partner flags of a one-cancels-other order are cleared",
         head + "<ORDER_QUANTITY>1</ORDER_QUANTITY><OCO_ORDER><ASSOCIATION_FLAGS>1794</ASSOCIATION_FLAGS>"
                "<ORDER_QUANTITY>1</ORDER_QUANTITY></OCO_ORDER>",
         22,
         [](FuturesOrder& o) {
             ASSERT_NE(o.LinkedOrder(), nullptr);
             // 1794 is 0x702. The holder is no spread leg, so the nested order is read without a
             // partner and its bits 0x700 are cleared, leaving 0x2.
             EXPECT_EQ(o.LinkedOrder()->associationFlags, 0x2);
         }},
        {"an unreadable linked order is dropped and the read goes on",
         head + "<OCO_ORDER>  </OCO_ORDER><ORDER_QUANTITY>7</ORDER_QUANTITY>", 22,
         [](FuturesOrder& o) {
             // A blank nested block answers the error tag but is not marked as damaged, so only
             // the linked order is lost. Its text was already cut out, and the quantity behind it
             // is still found.
             EXPECT_EQ(o.LinkedOrder(), nullptr);
             EXPECT_EQ(o.quantity, 7);
         }},
        {"a sell leg nested in a buy leg whose own block cannot be read",
         "<ASSOCIATION_FLAGS>770</ASSOCIATION_FLAGS><CHART_ID_YEARMON>930101 2014H</CHART_ID_YEARMON>"
         "<OCO_ORDER><ASSOCIATION_FLAGS>1794</ASSOCIATION_FLAGS><CHART_ID_YEARMON>x</CHART_ID_YEARMON>"
         "</OCO_ORDER>",
         22,
         [](FuturesOrder& o) {
             EXPECT_EQ(o.LinkedOrder(), nullptr);
             // The sell leg fails on its contract "x", which is no damage either. The buy leg then
             // has no partner, and 770 (0x302) shrinks to 0x2.
             EXPECT_EQ(o.associationFlags, 0x2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FuturesOrder o;
        // A block without an order quantity is refused as damaged, and many cases leave it out, so
        // the content goes through the quantity helper before it is read.
        EXPECT_EQ(o.Serialize(c.version, test::WithOrderQuantity(c.content)), "<SUCCESS>");
        c.check(o);
    }
}

// A value that is there but cannot be what it says is never believed: the
// block is refused as damaged (and the account says so) instead of reading as
// an order on the unset date, filled at 0, or of a quantity that overflows.
TEST_F(FuturesOrderTest, DamagedValuesRefuseTheBlock) {
    // Gives the content of kSingle with the value of one element replaced. The element must occur
    // in kSingle, since the result of the search is used unchecked.
    auto with = [](const std::string& element, const std::string& value) {
        // 9 is the length of "<ORDER>" with its line break (7 + 2), and 10 that of "</ORDER>" with
        // its own (8 + 2). Both change if the block's wrapper does.
        std::string block = kSingle.substr(9, kSingle.size() - 9 - 10);  // the content between <ORDER> and </ORDER>
        const std::string open = "<" + element + ">", close = "</" + element + ">";
        const std::size_t at = block.find(open) + open.size();
        return block.replace(at, block.find(close) - at, value);
    };
    struct Case {
        const char* name;
        std::string content;
        bool damaged;
    };
    // The pairs mark the borders: 99999999 is accepted as a quantity but 2147483647 is not, and an
    // unset date is valid for a fill but not for a placement. Text in a price reads as 0, while a
    // number that is too large or not finite is refused.
    const Case cases[] = {
        {"the sound block", with("ORDER_DATE", "1/15/2014"), false},
        {"an empty placement date reads as day 0, as older books hold it", with("ORDER_DATE", ""), false},
        {"a placement date that is no date", with("ORDER_DATE", "13/45/2014"), true},
        {"a placement date of letters", with("ORDER_DATE", "soon"), true},
        {"a placement date written as the unset date", with("ORDER_DATE", "1/1/1"), true},
        {"a fill date that is no date", with("FILLED_DATE", "1/16"), true},
        {"the unset fill date is a date", with("FILLED_DATE", "1/1/1"), false},
        {"a quantity of the 32-bit maximum", with("ORDER_QUANTITY", "2147483647"), true},
        {"a quantity too long for an integer", with("ORDER_QUANTITY", "99999999999"), true},
        {"a negative quantity", with("ORDER_QUANTITY", "-2"), true},
        {"the largest quantity", with("ORDER_QUANTITY", "99999999"), false},
        {"no quantity (its element lost with a damaged one)",
         [&] {
             // The quantity is first set to 1 so that the length of the literal below matches
             // exactly what is erased.
             std::string block = with("ORDER_QUANTITY", "1");
             return block.erase(block.find("<ORDER_QUANTITY>"), std::string("<ORDER_QUANTITY>1</ORDER_QUANTITY>").size());
         }(),
         true},
        {"an order price of 1e308", with("ORDER_PRICE", "1e308"), true},
        {"an order price beyond any number", with("ORDER_PRICE", "1e400"), true},
        {"a fill price that is not finite", with("FILLED_PRICE", "inf"), true},
        {"a price of text reads as 0, as before", with("ORDER_PRICE", "abc"), false},
    };
    for (const Case& c : cases) {
        FuturesOrder o;
        const std::string answer = o.Serialize(22, c.content);
        EXPECT_EQ(answer, c.damaged ? "<ERROR>" : "<SUCCESS>") << c.name;
        // The answer alone does not tell damage from other failures, such as an empty block, so
        // the damage mark is checked as well.
        EXPECT_EQ(o.DamagedWhenRead(), c.damaged) << c.name;
    }
    // A damaged linked order makes the order that holds it damaged.
    FuturesOrder holder;
    // The holder's own elements are sound; only the nested date "x" is not. Read asks a refused
    // linked order whether it was damaged, and if so refuses the whole block.
    EXPECT_EQ(holder.Serialize(
                  22, with("ORDER_DATE", "1/15/2014") + "<OCO_ORDER>" + with("ORDER_DATE", "x") + "</OCO_ORDER>"),
              "<ERROR>");
    EXPECT_TRUE(holder.DamagedWhenRead());
}

// Reads refused for a blank block or a contract that cannot be resolved. Flag values 6 and 262
// include the AssocSelected bit, which lets the end of the loop see how far each read came.
TEST_F(FuturesOrderTest, ReadingFailures) {
    struct Case {
        const char* name;
        std::string content;
        int version;
        bool logged = false;  ///< error.log names the order left out and why
    };
    const Case cases[] = {
        {"empty", " \r\n\t ", 22},
        {"no number in the contract", "<ASSOCIATION_FLAGS>6</ASSOCIATION_FLAGS><CHART_ID_YEARMON>x</CHART_ID_YEARMON>", 22},
        {"unknown symbol text", "<ASSOCIATION_FLAGS>6</ASSOCIATION_FLAGS><CHART_ID>QQQ2014H</CHART_ID>", 21, true},
        {"a spread leg of an unknown symbol text before version 22",
         "<ASSOCIATION_FLAGS>262</ASSOCIATION_FLAGS><CHART_ID>ZCQ2014H</CHART_ID><SPREAD_ID>=1ZCQ2014H:1QQQ2014N</SPREAD_ID>",
         21, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FuturesOrder o;
        // The capture has to exist before the read, which writes the log line.
        platform::ScopedLogCapture log;
        EXPECT_EQ(o.Serialize(c.version, c.content), "<ERROR>");
        // A case with `logged` false leaves the log unchecked; it does not claim that nothing was
        // written.
        if (c.logged)
            EXPECT_TRUE(log.Contains("Book file: a futures order was left out, its contract is not in the database: "))
                << log.Text();
        // The flags are read before the contract, and a refusal does not undo them. The blank
        // block is refused before any element is read, so that order keeps its default flags.
        if (c.content.find("ASSOCIATION") != std::string::npos)
            EXPECT_EQ(o.associationFlags & AssocSelected, AssocSelected);  // what was read before stays
        else
            EXPECT_EQ(o.associationFlags, AssocShown);
    }
}

// An order is never dropped for data the data folder lacks: it keeps its
// contract, without data, and writes it back, so that a saved book still
// holds it; only an order that names no readable contract is left out.
TEST_F(FuturesOrderTest, AnOrderWhoseMonthHasNoDataKeepsItsContract) {
    struct Case {
        const char* name;
        std::string content;
        int version;
        ContractKey key;
    };
    const Case cases[] = {
        {"a symbol the database lacks", "<CHART_ID_YEARMON>5 2014H</CHART_ID_YEARMON>", 22, ContractKey(5, "2014H")},
        {"a month the data folder lacks", "<CHART_ID_YEARMON>930101 2019Z</CHART_ID_YEARMON>", 22,
         ContractKey(kCornId, "2019Z")},
        {"a month the data folder lacks, before version 22", "<CHART_ID>ZCQ2019Z</CHART_ID>", 21,
         ContractKey(kCornId, "2019Z")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FuturesOrder o;
        platform::ScopedLogCapture log;
        // The quantity is added because a block without one is refused, which would hide what
        // happens to the contract.
        ASSERT_EQ(o.Serialize(c.version, c.content + "<ORDER_QUANTITY>3</ORDER_QUANTITY>"), "<SUCCESS>") << log.Text();
        EXPECT_EQ(o.contract, c.key);
        EXPECT_EQ(o.quantity, 3);
        // True because the key is neither empty nor a spread and no data is bound to it.
        EXPECT_TRUE(o.WithoutMarketData());
        // Written at version 22 even after a read at 21, so a contract known only by its text now
        // has its id and month element too.
        const std::string written = o.Serialize(22, "<GET>");
        EXPECT_NE(written.find("<CHART_ID_YEARMON>" + std::to_string(c.key.GetSymbolId()) + " " +
                               c.key.GetContractCode() + "</CHART_ID_YEARMON>"),
                  std::string::npos)
            << written;
        FuturesOrder back;
        // The text is passed with its ORDER tags still on; the elements are searched by tag, so
        // the wrapper does not disturb them.
        ASSERT_EQ(back.Serialize(22, written), "<SUCCESS>");
        EXPECT_EQ(back.Serialize(22, "<GET>"), written) << "read back, the order writes otherwise";
    }
}

// A spread position of a book before version 22 names its spread by text
// alone; one whose leg's month the data folder lacks is kept with the
// spread's key, without bars, and written back as it reads.
TEST_F(FuturesOrderTest, AnOlderBooksSpreadPositionWithALegWithoutDataKeepsItsSpread) {
    FuturesOrder o;
    platform::ScopedLogCapture log;
    // 2050 is 0x802, which includes the position flag. The first leg's month exists and the
    // second's, 2019Z, does not.
    ASSERT_EQ(o.Serialize(21, "<ASSOCIATION_FLAGS>2050</ASSOCIATION_FLAGS><CHART_ID>=1ZCQ2014H:1ZCQ2019Z</CHART_ID>"
                              "<ORDER_QUANTITY>1</ORDER_QUANTITY>"),
              "<SUCCESS>")
        << log.Text();
    const ContractKey spread(1, kCornId, "2014H", 1, kCornId, "2019Z");
    EXPECT_EQ(o.contract, spread);
    EXPECT_EQ(o.spreadKey, spread);
    // One unlisted leg is enough for the spread's bars not to be built, although both keys are
    // set.
    EXPECT_EQ(o.ContractData(), nullptr);
    const std::string written = o.Serialize(22, "<GET>");
    EXPECT_NE(written.find("<SPREAD2_ID_YEARMON>930101 2019Z</SPREAD2_ID_YEARMON>"), std::string::npos) << written;
    FuturesOrder back;
    ASSERT_EQ(back.Serialize(22, written), "<SUCCESS>");
    // At version 22 the spread is rebuilt from the leg elements: a position that reads no contract
    // of its own takes the spread key as its contract.
    EXPECT_EQ(back.contract, spread);
    EXPECT_EQ(back.Serialize(22, "<GET>"), written) << "read back, the position writes otherwise";
}

// Follows one order from its defaults through binding, filling and flag changes. The steps build
// on each other, so their order matters.
TEST_F(FuturesOrderTest, NewOrderDefaultsAndBinding) {
    FuturesOrder o;
    EXPECT_EQ(o.Kind(), OrderKind::Futures);
    EXPECT_EQ(o.trailAmount, 5.0);
    EXPECT_EQ(o.trailWhat, 0);
    EXPECT_FALSE(o.gtc);
    EXPECT_EQ(o.LinkedOrder(), nullptr);
    EXPECT_EQ(o.associationFlags, AssocShown);
    EXPECT_FALSE(o.IsFilled());
    // The empty key counts as success although nothing is bound.
    EXPECT_TRUE(o.SetContract(ContractKey()));
    EXPECT_FALSE(o.ContractData());
    EXPECT_FALSE(o.SetContract(ContractKey(5, "2014H")));  // no such symbol: the key is kept without data
    EXPECT_EQ(o.contract, ContractKey(5, "2014H"));
    EXPECT_FALSE(o.ContractData());
    EXPECT_TRUE(o.SetContract(ContractKey(kCornId, "2014N")));
    EXPECT_TRUE(o.ContractData());
    // SetContract stores the key before it looks for the month and leaves the data alone on a
    // miss. After a false answer the key is 2099H while the data is still that of 2014N.
    EXPECT_FALSE(o.SetContract(ContractKey(kCornId, "2099H")));  // no such month: the month bound before stays
    EXPECT_TRUE(o.ContractData());

    o.SetAllDates(VDate(100));
    EXPECT_FALSE(o.IsFilled());
    // Filling by hand records price and date as the user's and sets the manual fill flag, but the
    // placement date stays at day 100.
    o.SetFilled(401.0, VDate(101));
    EXPECT_TRUE(o.IsFilled());
    EXPECT_EQ(o.orderDate, VDate(100));
    EXPECT_EQ(o.userDate, VDate(101));
    EXPECT_EQ(o.userPrice, 401.0);
    EXPECT_EQ(o.associationFlags, AssocShown | AssocManualFill);

    o.SetAssociation(AssocSelected, true);
    EXPECT_TRUE(o.TestAssociation(AssocSelected));
    o.SetAssociation(AssocShown, false);
    EXPECT_EQ(o.associationFlags, AssocSelected | AssocManualFill);
    EXPECT_STREQ(FuturesOrderTypeName(3), "Market If Touched");
    // Codes run from 0 to 5, so 6 is the first one outside. The answer is an empty string and not
    // null, which callers may compare or print directly.
    EXPECT_STREQ(FuturesOrderTypeName(6), "");
}

// The first order reads nothing, yet it writes the 7.25 that the second one read, because the
// value belongs to the class. It is stored at the end of a read, so a refused block leaves it
// unchanged.
TEST_F(FuturesOrderTest, ReadingAnyBlockSetsTheCommissionOfEveryOrder) {
    FuturesOrder first;
    FuturesOrder::SetCommission(3.0);
    FuturesOrder second;
    second.Serialize(22, "<CHART_ID_YEARMON>930101 2014H</CHART_ID_YEARMON><ORDER_QUANTITY>1</ORDER_QUANTITY>"
                         "<COMMISSION>7.25</COMMISSION>");
    EXPECT_EQ(FuturesOrder::GetCommission(), 7.25);
    EXPECT_NE(first.Serialize(22, "<GET>").find("<COMMISSION>7.250000</COMMISSION>"), std::string::npos);
}

TEST_F(FuturesOrderTest, UnboundOrderWritesItsKeyAndReadsBack) {
    FuturesOrder o;
    // Set directly and not through SetContract, so the order has a key but no data; the symbol
    // text must then come from the key.
    o.contract = ContractKey(kCornId, "2014N");
    o.quantity = 1;
    const std::string block = o.Serialize(22, "<GET>");
    EXPECT_NE(block.find("<CHART_ID>ZCQ2014N</CHART_ID>\r\n<CHART_ID_YEARMON>930101 2014N</CHART_ID_YEARMON>"),
              std::string::npos);
    FuturesOrder back;
    EXPECT_EQ(back.Serialize(22, OrderContent(block)), "<SUCCESS>");
    EXPECT_EQ(back.contract, o.contract);
    // An order with an empty key writes no id and month element at all.
    EXPECT_EQ(FuturesOrder().Serialize(22, "<GET>").find("<CHART_ID_YEARMON>"), std::string::npos);
}

// A leg that counts its destruction, to see that a pair is freed exactly once.
struct CountedLeg : FuturesOrder {
    // Keeps a reference to the caller's counter, so the counter must outlive the leg.
    explicit CountedLeg(int& count) : count_(count) {}
    ~CountedLeg() override { ++count_; }
    int& count_;
};

// Builds a buy leg that owns its sell leg. `sell` receives a plain pointer, valid only while the
// pair lives, and it is taken before the move empties the unique_ptr.
std::unique_ptr<FuturesOrder> MakePair(int& destroyed, FuturesOrder*& sell) {
    auto buyLeg = std::make_unique<CountedLeg>(destroyed);
    auto sellLeg = std::make_unique<CountedLeg>(destroyed);
    sell = sellLeg.get();
    buyLeg->SetAssociation(AssocSpreadLeg, true);
    sellLeg->SetAssociation(AssocSpreadLeg, true);
    sellLeg->SetAssociation(AssocSellLeg, true);
    buyLeg->AttachSellLeg(std::move(sellLeg));
    return buyLeg;
}

// The buy leg owns the sell leg, so removing either one has to drop the owner. Freeing the sell
// leg by itself would leave the owner to free it a second time.
TEST_F(FuturesOrderTest, DeletingEitherLegFreesThePairOnce) {
    for (bool throughSellLeg : {false, true}) {
        SCOPED_TRACE(throughSellLeg ? "through the sell leg" : "through the buy leg");
        int destroyed = 0;
        FuturesOrder* sell = nullptr;
        OrderList list;
        // A bystander: the list goes from 2 entries to 1, which shows that only the pair was
        // removed.
        list.Add(std::make_unique<FuturesOrder>());
        OrderBase& buy = list.Add(MakePair(destroyed, sell));
        ASSERT_EQ(sell->LinkedOrder(), &buy);
        EXPECT_TRUE(list.Remove(throughSellLeg ? static_cast<OrderBase*>(sell) : &buy));
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(list.Size(), 1u);
        // `sell` now points to a freed order, so this call relies on Remove comparing addresses
        // without reading through the pointer.
        EXPECT_FALSE(list.Remove(sell));
        EXPECT_EQ(destroyed, 2);
    }
    // A pair dropped with its owner, and one read from a book, free both legs once.
    int destroyed = 0;
    FuturesOrder* sell = nullptr;
    { auto pair = MakePair(destroyed, sell); }
    EXPECT_EQ(destroyed, 2);
    { auto read = Read(kSpread, 22); }
}

// Unlike a sell leg, a one-cancels-other order has no link back and is its own PairOwner, so
// removing it takes only itself out and the owner stays listed.
TEST_F(FuturesOrderTest, RemovingALinkedOrderKeepsItsOwner) {
    OrderList list;
    auto owner = std::make_unique<FuturesOrder>();
    auto oco = std::make_unique<FuturesOrder>();
    FuturesOrder* ocoPtr = oco.get();
    owner->SetLinkedOrder(std::move(oco));
    FuturesOrder* ownerPtr = owner.get();
    list.Add(std::move(owner));
    EXPECT_TRUE(list.Remove(ocoPtr));
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_EQ(ownerPtr->LinkedOrder(), nullptr);
    // Releasing when nothing is owned gives null, so a caller has to check the result.
    std::unique_ptr<FuturesOrder> released = ownerPtr->ReleaseLinkedOrder();
    EXPECT_EQ(released, nullptr);
}

// The lookup that may miss: the symbol of a key, of a spread of two known
// legs, and none for a key the database does not hold.
TEST(FindSymbolOfKeyTest, FindsWhatTheDatabaseHoldsAndNothingElse) {
    // Called here because this test does not use the fixture, whose SetUp otherwise does it.
    test::TradingSymbols::Ensure();
    struct Case {
        const char* name;
        ContractKey key;
        bool found;
    };
    // A spread needs both symbols and a count: 999999 in the second leg or a first count of 0 is
    // enough to find nothing, even where the other parts are known.
    const Case cases[] = {
        {"a futures month", ContractKey(kCornId, "2026H"), true},
        {"a spread of two known legs", ContractKey(1, kCornId, "2026H", 1, test::kWheatId, "2026K"), true},
        {"an unknown symbol", ContractKey(999999, "2026H"), false},
        {"a spread with an unknown leg", ContractKey(1, kCornId, "2026H", 1, 999999, "2026K"), false},
        {"a spread with no count", ContractKey(0, kCornId, "2026H", 1, test::kWheatId, "2026K"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const orva::marketdata::VSymbol* symbol = FindSymbolOfKey(c.key);
        EXPECT_EQ(symbol != nullptr, c.found);
        // Compares pointers, so a second lookup of the same key must give the very same symbol
        // object, also for a spread.
        if (symbol != nullptr) EXPECT_EQ(symbol, FindSymbolOfKey(c.key));
    }
}

}  // namespace
}  // namespace orva::trading
