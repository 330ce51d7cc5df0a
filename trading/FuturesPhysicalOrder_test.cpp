/*
 * Checks that physical orders, hedge records and order lists survive being read and written as
 * tagged text, and how reading treats missing, rounded or unknown values. The helpers at the top
 * build a whole block and cut out its content, because reading takes the text between the outer
 * tags while writing returns the tags as well. The tables of edge cases run each case on a fresh
 * object, compare the answer, and then let the case's own check look at the fields.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Registry.h"
#include "trading/FuturesPhysicalOrder.h"
#include "trading/HedgeInfo.h"
#include "trading/OrderKinds.h"
#include "trading/TradingTestSymbols.h"

namespace orva::trading {
namespace {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;
using test::kCornId;

// Builds a block exactly as the writer lays it out, with the same element order, line ends and
// number formats, since it is compared byte for byte. An empty history leaves that element out,
// which makes the reader create an entry of its own.
std::string Physical(int flags, const std::string& history) {
    return "<ORDER>\r\n"
           "<ASSOCIATION_FLAGS>" + std::to_string(flags) + "</ASSOCIATION_FLAGS>\r\n"
           "<CHART_ID>ZCQ2014N</CHART_ID>\r\n"
           "<CHART_ID_YEARMON>930101 2014N</CHART_ID_YEARMON>\r\n"
           "<ORDER_DATE>1/21/2014</ORDER_DATE>\r\n"
           "<FILLED_DATE>1/21/2014</FILLED_DATE>\r\n"
           "<ORDER_PRICE>4.250000</ORDER_PRICE>\r\n"
           "<USER_PRICE>4.250000</USER_PRICE>\r\n"
           "<USER_DATE>1/21/2014</USER_DATE>\r\n"
           "<FILLED_PRICE>4.250000</FILLED_PRICE>\r\n"
           "<BUY_ORDER>0</BUY_ORDER>\r\n"
           "<ORDER_QUANTITY>5000</ORDER_QUANTITY>\r\n"
           "<ORDER_ORIGINAL_QUANTITY>0</ORDER_ORIGINAL_QUANTITY>\r\n"
           "<ORDER_TYPE>0</ORDER_TYPE>\r\n"
           "<DESCRIPTION>cash sale</DESCRIPTION>\r\n"
           "<CANCELLED>0</CANCELLED>\r\n" +
           history +
           "<PREF_ORDER_FILL_COLOR>FF0000</PREF_ORDER_FILL_COLOR>\r\n"
           "<PREF_ORDER_FILL_COLOR1>A5FF</PREF_ORDER_FILL_COLOR1>\r\n"
           "<PREF_ORDER_FONT_COLOR>FFFFFF</PREF_ORDER_FONT_COLOR>\r\n"
           "<PREF_ORDER_NOFILL_COLOR>0</PREF_ORDER_NOFILL_COLOR>\r\n"
           "<PREF_ORDER_FONT>Arial,100,700,0,0,0,0</PREF_ORDER_FONT>\r\n"
           "<PREF_ORDER_OUTLINT_COLOR>FF0000,0,1</PREF_ORDER_OUTLINT_COLOR>\r\n"
           "<PREF_ORDER_OUTLINT_COLOR1>A5FF,0,1</PREF_ORDER_OUTLINT_COLOR1>\r\n"
           "<PREF_ORDER_SHOW_TEXT>694815</PREF_ORDER_SHOW_TEXT>\r\n"
           "<USER_DESCRIPTION>North &amp; South field</USER_DESCRIPTION>\r\n"
           "<DELIVERY_DATE>3/15/2014</DELIVERY_DATE>\r\n"
           "<DELIVER_TOFROM>Elevator &lt;Main St&gt;</DELIVER_TOFROM>\r\n"
           "</ORDER>\r\n";
}
// Holds the same date, price and quantity that Read would enter by itself for this block, so the
// value of the entry alone does not show which path was taken.
const std::string kHistory =
    "<ORDER_HISTORY>\r\n"
    "<ENTRY><DATE>1/21/2014</DATE><AMOUNT>4.250000</AMOUNT><QUANTITY>5000</QUANTITY></ENTRY>\r\n"
    "</ORDER_HISTORY>\r\n";

// Returns what lies between the first opening tag and the last closing one. For "<ORDER>" the
// closing tag is built as "</" plus "ORDER>". The tag must occur in the block, as a miss is not
// checked.
std::string PhysicalContent(const std::string& block, const std::string& tag) {
    const std::size_t open = block.find(tag) + tag.size();
    return block.substr(open, block.rfind("</" + tag.substr(1)) - open);
}

class PhysicalOrderTest : public ::testing::Test {
protected:
    void SetUp() override { test::TradingSymbols::Ensure(); }
    // As a member it is constructed before SetUp runs, so it is in place when the symbols are
    // prepared, and it lasts until the test ends.
    platform::ScopedMemoryRegistry registry_;
};

TEST_F(PhysicalOrderTest, GoldenBlockReadsAndWritesByteIdentical) {
    const std::string block = Physical(2, kHistory);
    // Reading is tried at three versions, but writing always asks for 22, so each pass must end in
    // the same bytes.
    for (int version : {22, 21, 3}) {
        SCOPED_TRACE(version);
        FuturesPhysicalOrder o;
        EXPECT_EQ(o.Serialize(version, PhysicalContent(block, "<ORDER>")), "<SUCCESS>");
        EXPECT_EQ(o.Serialize(22, "<GET>"), block);
        EXPECT_EQ(o.contract, ContractKey(kCornId, "2014N"));
        EXPECT_TRUE(o.ContractData());
        EXPECT_TRUE(o.IsFilled());  // equal dates: filled from placement
        // The entities of the text are decoded in memory and encoded again on writing.
        EXPECT_EQ(o.userDescription, L"North & South field");
        EXPECT_EQ(o.deliverToFrom, L"Elevator <Main St>");
        EXPECT_EQ(o.deliveryDate, VDate::FromYmd(2014, 3, 15));
        EXPECT_EQ(o.quantity, 5000);
        EXPECT_FALSE(o.buy);
        // One entry, not two: a history that was read must suppress the entry made from the
        // placement.
        EXPECT_EQ(o.history.Entries().size(), 1u);
    }
}

TEST_F(PhysicalOrderTest, ReadingEdgeCases) {
    // The content is given without its outer tags. The check runs after refused reads too, so it
    // can look at what such a read left behind.
    struct Case {
        const char* name;
        std::string content;
        int version;
        const char* answer;
        std::function<void(FuturesPhysicalOrder&)> check;
    };
    const Case cases[] = {
        {"no history: one entry of quantity and order price", PhysicalContent(Physical(2, ""), "<ORDER>"), 22, "<SUCCESS>",
         [](FuturesPhysicalOrder& o) {
             // ASSERT guards the index below. It leaves only this lambda, so the remaining cases
             // still run.
             ASSERT_EQ(o.history.Entries().size(), 1u);
             // 4.25 is exact in single precision, so comparing for equality is sound here.
             EXPECT_EQ(o.history.Entries()[0], (OrderHistoryEntry{VDate::FromYmd(2014, 1, 21), 4.25f, 5000}));
         }},
        {"position order without history takes its original quantity",
         "<ASSOCIATION_FLAGS>2050</ASSOCIATION_FLAGS><ORDER_DATE>1/2/2014</ORDER_DATE><ORDER_PRICE>3</ORDER_PRICE>"
         "<ORDER_QUANTITY>200</ORDER_QUANTITY><ORDER_ORIGINAL_QUANTITY>5000</ORDER_ORIGINAL_QUANTITY>",
         22, "<SUCCESS>",
         [](FuturesPhysicalOrder& o) {
             ASSERT_EQ(o.history.Entries().size(), 1u);
             // 2050 is 0x802 and marks a position order, so the entry takes 5000 and not the order
             // quantity of 200.
             EXPECT_EQ(o.history.Entries()[0].quantity, 5000);
             EXPECT_EQ(o.associationFlags, 0x802);
         }},
        {"version 3 still reads the look", "<PREF_ORDER_FILL_COLOR>12</PREF_ORDER_FILL_COLOR>", 3, "<SUCCESS>",
         [](FuturesPhysicalOrder& o) { EXPECT_EQ(o.look.fillColor, 0x12u); }},
        {"fill price in single precision", "<ORDER_PRICE>3.1</ORDER_PRICE><FILLED_PRICE>3.1</FILLED_PRICE>", 22,
         "<SUCCESS>",
         [](FuturesPhysicalOrder& o) {
             // The fill price passes through a float and comes back as about 3.0999999, while the
             // order price keeps its full double value.
             EXPECT_EQ(o.filledPrice, static_cast<double>(3.1f));
             EXPECT_EQ(o.orderPrice, 3.1);
         }},
        {"an element before one already read is not found",
         "<FILLED_PRICE>3</FILLED_PRICE><ORDER_DATE>1/2/2014</ORDER_DATE>", 22, "<SUCCESS>",
         [](FuturesPhysicalOrder& o) {
             EXPECT_EQ(o.orderDate, VDate::FromYmd(2014, 1, 2));
             // The search for the order date has already moved past the fill price, which
             // therefore keeps its initial zero.
             EXPECT_EQ(o.filledPrice, 0.0);
         }},
        {"partner flags are dropped", "<ASSOCIATION_FLAGS>1794</ASSOCIATION_FLAGS>", 22, "<SUCCESS>",
         [](FuturesPhysicalOrder& o) { EXPECT_EQ(o.associationFlags, 0x2); }},
        {"blanks only", " \r\n \r\n", 22, "<ERROR>", [](FuturesPhysicalOrder& o) { EXPECT_TRUE(o.history.Empty()); }},
        {"unknown symbol text", "<CHART_ID>QQQ2014N</CHART_ID>", 21, "<ERROR>",
         [](FuturesPhysicalOrder& o) { EXPECT_FALSE(o.ContractData()); }},
        // A month the data folder lacks leaves the order its contract, without data.
        {"a month the data folder lacks: kept with its key", "<CHART_ID_YEARMON>930101 2019Z</CHART_ID_YEARMON>", 22,
         "<SUCCESS>",
         [](FuturesPhysicalOrder& o) {
             // The symbol is known and only the month is missing, so the key is complete although
             // no data are bound.
             EXPECT_EQ(o.contract, ContractKey(kCornId, "2019Z"));
             EXPECT_TRUE(o.WithoutMarketData());
             // With no data to name the month, the text must come from the stored key.
             EXPECT_NE(o.Serialize(22, "<GET>").find("<CHART_ID_YEARMON>930101 2019Z</CHART_ID_YEARMON>"),
                       std::string::npos);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FuturesPhysicalOrder o;
        EXPECT_EQ(o.Serialize(c.version, test::WithOrderQuantity(c.content)), c.answer);
        c.check(o);
    }
}

TEST_F(PhysicalOrderTest, FilledAtPlacementAndBindingKeepsThePreviousMonth) {
    FuturesPhysicalOrder o;
    EXPECT_EQ(o.Kind(), OrderKind::Physical);
    EXPECT_EQ(o.look.type, kLookPhysical);
    // The initial dates of a new order already meet the condition that the fill date is not before
    // the order date.
    EXPECT_TRUE(o.IsFilled());
    o.SetAllDates(VDate(50));
    EXPECT_TRUE(o.IsFilled());
    // An empty key on a new order binds nothing.
    o.SetContract(ContractKey());
    EXPECT_FALSE(o.ContractData());
    o.SetContract(ContractKey(kCornId, "2014H"));
    ASSERT_TRUE(o.ContractData());
    // Kept only to compare identity later; the order still owns the data.
    const auto* bound = o.ContractData().get();
    // No month is found for this symbol id, so the key changes while the bound data stay the same
    // object.
    o.SetContract(ContractKey(5, "2014H"));
    EXPECT_EQ(o.contract, ContractKey(5, "2014H"));
    EXPECT_EQ(o.ContractData().get(), bound);
    o.SetQuantities(300);
    EXPECT_EQ(o.quantity, 300);
    EXPECT_EQ(o.originalQuantity, 300);
}

// Breakeven and basis are whole cents here, so rounding on reading changes nothing and the block
// can come back byte for byte.
const std::string kHedge =
    "<H_INFO>\r\n"
    "<DESCRIPTION>North &amp; South field</DESCRIPTION>\r\n"
    "<CHART_ID>ZCQ2014N</CHART_ID>\r\n"
    "<CHART_ID_YEARMON>930101 2014N</CHART_ID_YEARMON>\r\n"
    "<IS_LONG>0</IS_LONG>\r\n"
    "<QUANTITY>50000</QUANTITY>\r\n"
    "<YIELD_PER_ACRE>160</YIELD_PER_ACRE>\r\n"
    "<BREAKEVEN>12.340000</BREAKEVEN>\r\n"
    "<BASIS>-0.250000</BASIS>\r\n"
    "<ACRES>312</ACRES>\r\n"
    "<MULTIPLIER>0.010000</MULTIPLIER>\r\n"
    "</H_INFO>\r\n";

TEST_F(PhysicalOrderTest, HedgeGoldenBlockReadsAndWritesByteIdentical) {
    for (int version : {22, 21}) {
        SCOPED_TRACE(version);
        HedgeInfo h;
        EXPECT_EQ(h.SerializeText(version, PhysicalContent(kHedge, "<H_INFO>")), "<SUCCESS>");
        EXPECT_EQ(h.SerializeText(22, "<GET>"), kHedge);
        EXPECT_EQ(h.description, L"North & South field");
        EXPECT_EQ(h.contract, ContractKey(kCornId, "2014N"));
        EXPECT_FALSE(h.isLong);
        EXPECT_EQ(h.quantity, 50000);
        // Money is held in whole cents: 12.34 becomes 1234 and -0.25 becomes -25.
        EXPECT_EQ(h.breakeven.Cents(), 1234);
        EXPECT_EQ(h.basis.Cents(), -25);
        EXPECT_EQ(h.acres, 312);
        EXPECT_EQ(h.multiplier, 0.01);
        // Acres and yield are both above zero in this block, which makes it new crop.
        EXPECT_FALSE(h.IsOldCrop());
    }
}

TEST_F(PhysicalOrderTest, HedgeReadingEdgeCases) {
    struct Case {
        const char* name;
        std::string content;
        int version;
        const char* answer;
        std::function<void(HedgeInfo&)> check;
    };
    const Case cases[] = {
        {"breakeven and basis are rounded to the nearest cent", "<BREAKEVEN>12.345</BREAKEVEN><BASIS>-0.255</BASIS>",
         22, "<SUCCESS>",
         [](HedgeInfo& h) {
             // Halves go away from zero on both sides: 12.345 gives 1235 and -0.255 gives -26.
             EXPECT_EQ(h.breakeven.Cents(), 1235);
             EXPECT_EQ(h.basis.Cents(), -26);
             // Writing starts from the stored cents, so the rounded values appear and the digits
             // read are gone.
             const std::string text = h.SerializeText(22, "<GET>");
             EXPECT_NE(text.find("<BREAKEVEN>12.350000</BREAKEVEN>"), std::string::npos);
             EXPECT_NE(text.find("<BASIS>-0.260000</BASIS>"), std::string::npos);
         }},
        {"missing acres, multiplier and side", "<QUANTITY>10</QUANTITY>", 22, "<SUCCESS>",
         [](HedgeInfo& h) {
             // The loop below sets acres to 9 and the multiplier to 3 before reading, so 0 and 1
             // prove that missing elements are reset and do not keep their old values.
             EXPECT_EQ(h.acres, 0);
             EXPECT_EQ(h.multiplier, 1.0);
             EXPECT_TRUE(h.isLong);
         }},
        {"version 21 unknown symbol", "<CHART_ID>QQQ2014N</CHART_ID>", 21, "<ERROR>", [](HedgeInfo&) {}},
        {"version 22 month the data folder lacks: kept with its key",
         "<CHART_ID_YEARMON>930101 2019Z</CHART_ID_YEARMON>", 22, "<SUCCESS>",
         [](HedgeInfo& h) { EXPECT_EQ(h.contract, ContractKey(kCornId, "2019Z")); }},
        {"empty", "  ", 22, "<ERROR>", [](HedgeInfo&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HedgeInfo h;
        // Values unlike the defaults, so that a reset can be told from a field left alone.
        h.acres = 9;
        h.multiplier = 3;
        EXPECT_EQ(h.SerializeText(c.version, c.content), c.answer);
        c.check(h);
    }
}

// A hedge record of a month the data folder lacks is written with the month
// it holds, so that it reads back with it.
TEST_F(PhysicalOrderTest, HedgeWithoutItsMonthIsWrittenWithItAndReadsBack) {
    // The last argument fills quantity, open quantity and yield per acre alike, as the next three
    // checks show.
    HedgeInfo h(ContractKey(kCornId, "2019Z"), Money::FromCents(100), Money::FromCents(-5), 40);
    EXPECT_EQ(h.quantity, 40);
    EXPECT_EQ(h.openQuantity, 40);
    EXPECT_EQ(h.yieldPerAcre, 40);
    // Acres are still zero here. Further down, 10 acres with a yield of 40 is no longer old crop,
    // and a yield of zero makes it old crop again.
    EXPECT_TRUE(h.IsOldCrop());
    const std::string text = h.SerializeText(22, "<GET>");
    EXPECT_NE(text.find("<CHART_ID_YEARMON>930101 2019Z</CHART_ID_YEARMON>"), std::string::npos) << text;
    HedgeInfo back;
    EXPECT_EQ(back.SerializeText(22, PhysicalContent(text, "<H_INFO>")), "<SUCCESS>");
    EXPECT_EQ(back.contract, ContractKey(kCornId, "2019Z"));
    // Comparing the second text with the first covers all written elements at once; the open
    // quantity has no element and is not covered.
    EXPECT_EQ(back.SerializeText(22, "<GET>"), text);
    h.acres = 10;
    EXPECT_FALSE(h.IsOldCrop());
    h.yieldPerAcre = 0;
    EXPECT_TRUE(h.IsOldCrop());
}

// The account's lists: each element is read by the kind the table names for
// it, unreadable orders are dropped, other elements stepped over.
TEST_F(PhysicalOrderTest, OrderListsUseTheKindTable) {
    // Pins the size of the table, so adding a kind means changing this number as well.
    EXPECT_EQ(OrderKinds().size(), 3u);
    for (const OrderKindInfo& k : OrderKinds()) {
        SCOPED_TRACE(k.className);
        auto order = MakeOrder(k.kind);
        EXPECT_EQ(order->Kind(), k.kind);
        EXPECT_EQ(order->look.type, k.lookType);
        // A backward search from position 0 can match only there, so this tests that the text
        // starts with the block tag.
        EXPECT_EQ(order->Serialize(22, "<GET>").rfind(k.blockTag, 0), 0u);
        // Compares addresses: the lookup must return the table's own entry and not a copy.
        EXPECT_EQ(FindKindInList(k.listTag, k.blockTag), &k);
    }
    const std::string physical = Physical(2, kHistory);
    // Holds one readable order among a foreign element, an order whose contract month cannot be
    // read, and a tag that is never closed. Only the first order may come through.
    const std::string list = "<NOTE>x</NOTE><ORDER>" + PhysicalContent(physical, "<ORDER>") +
                             "</ORDER><ORDER><CHART_ID_YEARMON>x</CHART_ID_YEARMON></ORDER><STRAY>";
    auto orders = ReadOrderList("<ORDERS-PHYSICAL>", list, 22);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]->Kind(), OrderKind::Physical);
    // These pointers do not own the orders, so the list that was read must outlive them.
    std::vector<OrderBase*> raw{orders[0].get()};
    EXPECT_EQ(WriteOrderList("<ORDERS-PHYSICAL>", raw, 22), "<ORDERS-PHYSICAL>\r\n" + physical + "</ORDERS-PHYSICAL>\r\n");
    // An empty list writes nothing at all, not even its tags.
    EXPECT_EQ(WriteOrderList("<ORDERS-PHYSICAL>", {}, 22), "");

    // The list tag and the block tag choose the kind together: "<ORDER>" gives a futures order in
    // this list but a physical one in the list above.
    const std::string mixed = "<OPTION><FILL_PREMIUM>1</FILL_PREMIUM></OPTION><ORDER><ORDER_QUANTITY>1</ORDER_QUANTITY></ORDER>";
    auto both = ReadOrderList("<ORDERS-OPTIONS>", mixed, 22);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0]->Kind(), OrderKind::Option);
    EXPECT_EQ(both[1]->Kind(), OrderKind::Futures);
}

}  // namespace
}  // namespace orva::trading
