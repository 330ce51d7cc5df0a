/*
 * Round-trips option orders through their book text and checks their side codes, contract binding,
 * attached exercise orders and shared commission. The string builders put together a whole block,
 * OptionContent strips its outer tags, and Serialize reads the inside into a fresh order, whose
 * fields or rewritten text are then compared. The fixture prepares symbols and a registry before
 * each test body. The commission is static in the order class and is not reset between tests, so a
 * test that checks it must first read a block that holds one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Registry.h"
#include "trading/FuturesOptionOrder.h"
#include "trading/OrderList.h"
#include "trading/TradingTestSymbols.h"

namespace orva::trading {
namespace {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;
using test::kCornId;


// An exercise order of one contract at the strike, placed on `day` of February.
std::string Exercise(int day, bool cancelled) {
    // Only the day number changes, with no carry into March, so the day must stay below 28: 10
    // gives 2/10/2014 as place date and 2/11/2014 as fill date.
    const std::string place = "2/" + std::to_string(day) + "/2014";
    const std::string fill = "2/" + std::to_string(day + 1) + "/2014";
    // Element order, line ends and the six decimals must match what the order writes, since the
    // option's text is compared whole with these blocks inside it.
    return "<ORDER>\r\n"
           "<ASSOCIATION_FLAGS>34</ASSOCIATION_FLAGS>\r\n"
           "<CHART_ID>ZCQ2014H</CHART_ID>\r\n"
           "<CHART_ID_YEARMON>930101 2014H</CHART_ID_YEARMON>\r\n"
           "<ORDER_DATE>" + place + "</ORDER_DATE>\r\n"
           "<FILLED_DATE>" + fill + "</FILLED_DATE>\r\n"
           "<ORDER_PRICE>450.000000</ORDER_PRICE>\r\n"
           "<USER_PRICE>450.000000</USER_PRICE>\r\n"
           "<USER_DATE>" + fill + "</USER_DATE>\r\n"
           "<FILLED_PRICE>450.000000</FILLED_PRICE>\r\n"
           "<BUY_ORDER>1</BUY_ORDER>\r\n"
           "<ORDER_QUANTITY>1</ORDER_QUANTITY>\r\n"
           "<ORDER_TYPE>0</ORDER_TYPE>\r\n"
           "<COMMISSION>0.000000</COMMISSION>\r\n"
           "<DESCRIPTION></DESCRIPTION>\r\n"
           "<GTC>1</GTC>\r\n"
           "<ISTRAILING>0</ISTRAILING>\r\n"
           "<TRAILAMOUNT>5.000000</TRAILAMOUNT>\r\n"
           "<TRAILWHAT>0</TRAILWHAT>\r\n" +
           std::string(cancelled ? "<CANCELLED>1</CANCELLED>\r\n<CANCELLED_DATE>2/20/2014</CANCELLED_DATE>\r\n"
                                 : "<CANCELLED>0</CANCELLED>\r\n") +
           "<ORDER_HISTORY>\r\n"
           "<ENTRY><DATE>" + place + "</DATE><AMOUNT>450.000000</AMOUNT><QUANTITY>1</QUANTITY></ENTRY>\r\n"
           "</ORDER_HISTORY>\r\n" +
           test::kFactoryFuturesLook + "</ORDER>\r\n";
}

// The look has to fit the side: reading picks the put look for sides 1 and 3 and the call look for
// 2 and 4, before any look element is read.
std::string Option(int flags, int side, const std::string& exercises, const std::string& look) {
    // The fill premium must be present. Without it, reading would move the place date back to
    // 1/6/2014 and set the fill date to that same day, so the text written back would differ.
    return "<OPTION>\r\n"
           "<ASSOCIATION>" + std::to_string(flags) + "</ASSOCIATION>\r\n"
           "<COMMISSION>4.000000</COMMISSION>\r\n"
           "<OPTIONS_DESCRIPTION>Call &amp; hold</OPTIONS_DESCRIPTION>\r\n"
           "<FILL_DATE>1/8/2014</FILL_DATE>\r\n"
           "<PLACE_DATE>1/7/2014</PLACE_DATE>\r\n"
           "<USER_DATE>1/7/2014</USER_DATE>\r\n"
           "<OPTION_TYPE>" + std::to_string(side) + "</OPTION_TYPE>\r\n"
           "<QUANTITY>3</QUANTITY>\r\n"
           "<STRIKE_PRICE>450.000000</STRIKE_PRICE>\r\n"
           "<CHART_ID>ZCQ2014H</CHART_ID>\r\n"
           "<CHART_ID_YEARMON>930101 2014H</CHART_ID_YEARMON>\r\n"
           "<PREMIUM>-1.000000</PREMIUM>\r\n"
           "<FILL_PREMIUM>5.000000</FILL_PREMIUM>\r\n"
           "<USER_PREMIUM>0.000000</USER_PREMIUM>\r\n"
           "<CONTINGENCY_FLAG>1</CONTINGENCY_FLAG>\r\n"
           "<CONTINGENCY_PRICE>405.000000</CONTINGENCY_PRICE>\r\n"
           "<CANCELLED>0</CANCELLED>\r\n"
           "<EXCERCISIONS>\r\n" + exercises + "</EXCERCISIONS>\r\n" + look + "</OPTION>\r\n";
}

// Must equal the look SetType gives a call in a fresh registry, because a version 3 read skips
// these elements and the order still writes them.
const std::string kCallLook =
    "<PREF_OPTION_ORDER_FILL_COLOR>FF901E</PREF_OPTION_ORDER_FILL_COLOR>\r\n"
    "<PREF_OPTION_ORDER_FONT_COLOR>FFFFFF</PREF_OPTION_ORDER_FONT_COLOR>\r\n"
    "<PREF_OPTION_ORDER_NOFILL_COLOR>0</PREF_OPTION_ORDER_NOFILL_COLOR>\r\n"
    "<PREF_OPTION_ORDER_FONT>Arial,100,700,0,0,0,0</PREF_OPTION_ORDER_FONT>\r\n"
    "<PREF_OPTION_BUYORDER_OUTLINT_COLOR>FF00,0,1</PREF_OPTION_BUYORDER_OUTLINT_COLOR>\r\n"
    "<PREF_OPTION_SELLORDER_OUTLINT_COLOR>FF,0,1</PREF_OPTION_SELLORDER_OUTLINT_COLOR>\r\n"
    "<PREF_OPTION_ORDER_SHOW_TEXT>365183</PREF_OPTION_ORDER_SHOW_TEXT>\r\n";
// The fill colour is written with blue first: CC, 32, 99 is 204, 50, 153, the Rgb(153, 50, 204)
// the tests below expect.
const std::string kPutLook =
    "<PREF_OPTION_ORDER_FILL_COLOR>CC3299</PREF_OPTION_ORDER_FILL_COLOR>\r\n"
    "<PREF_OPTION_ORDER_FONT_COLOR>FFFFFF</PREF_OPTION_ORDER_FONT_COLOR>\r\n"
    "<PREF_OPTION_ORDER_NOFILL_COLOR>0</PREF_OPTION_ORDER_NOFILL_COLOR>\r\n"
    "<PREF_OPTION_ORDER_FONT>Arial,100,700,0,0,0,0</PREF_OPTION_ORDER_FONT>\r\n"
    "<PREF_OPTION_BUYORDER_OUTLINT_COLOR>FF00,0,1</PREF_OPTION_BUYORDER_OUTLINT_COLOR>\r\n"
    "<PREF_OPTION_SELLORDER_OUTLINT_COLOR>FF,0,1</PREF_OPTION_SELLORDER_OUTLINT_COLOR>\r\n"
    "<PREF_OPTION_ORDER_SHOW_TEXT>365183</PREF_OPTION_ORDER_SHOW_TEXT>\r\n";

// Skips the 8 characters of the opening tag and stops at the last closing tag. The block must hold
// both. The line break left at each end is trimmed by the read.
std::string OptionContent(const std::string& block) {
    const std::size_t open = block.find("<OPTION>") + 8;
    return block.substr(open, block.rfind("</OPTION>") - open);
}

class OptionOrderTest : public ::testing::Test {
protected:
    // Runs before each test body, as the tests expect month 2014H to be found with an option chain
    // and 2014N without one.
    void SetUp() override { test::TradingSymbols::Ensure(); }
    // A member, so it is in place before SetUp runs and lasts until the test is over; each test
    // gets its own.
    platform::ScopedMemoryRegistry registry_;
};

TEST_F(OptionOrderTest, GoldenBlocksReadAndWriteByteIdentical) {
    struct Case {
        const char* name;
        std::string block;
    };
    const Case cases[] = {
        {"no exercise orders", Option(2, 2, "", kCallLook)},
        {"sold put", Option(2, 3, "", kPutLook)},
        // The first exercise order is cancelled: its cancel date must not be taken for the option's.
        {"exercised twice", Option(34, 2, Exercise(10, true) + Exercise(12, false), kCallLook)},
    };
    for (const Case& c : cases) {
        // Version 22 finds the contract by the month element, 21 by the symbol text, and 3 is
        // below 4, where look elements are not read. All three must end in the same order.
        for (int version : {22, 21, 3}) {
            SCOPED_TRACE(std::string(c.name) + " version " + std::to_string(version));
            // A new order for each read, so that no field left from the version before can hide an
            // element that was not read.
            FuturesOptionOrder o;
            EXPECT_EQ(o.Serialize(version, OptionContent(c.block)), "<SUCCESS>");
            // The get text makes Serialize write instead of read. Writing at 22 whatever version
            // was read lets one expected block serve all three.
            EXPECT_EQ(o.Serialize(22, "<GET>"), c.block);
        }
    }
}

TEST_F(OptionOrderTest, GoldenFields) {
    FuturesOptionOrder o;
    ASSERT_EQ(o.Serialize(22, OptionContent(Option(34, 2, Exercise(10, true) + Exercise(12, false), kCallLook))),
              "<SUCCESS>");
    EXPECT_EQ(o.contract, ContractKey(kCornId, "2014H"));
    ASSERT_TRUE(o.OptionSeries());
    // The block holds the ampersand as an entity, which ReadTextValue turns back into the plain
    // character.
    EXPECT_EQ(o.description, L"Call & hold");
    EXPECT_EQ(o.orderDate, VDate::FromYmd(2014, 1, 7));
    EXPECT_EQ(o.filledDate, VDate::FromYmd(2014, 1, 8));
    EXPECT_TRUE(o.IsFilled());
    EXPECT_TRUE(o.IsCall());
    EXPECT_TRUE(o.IsBuy());
    EXPECT_EQ(o.GetQuantity(), 3);
    EXPECT_EQ(o.GetStrike(), 450.0);
    EXPECT_EQ(o.GetPremium(), -1.0);
    EXPECT_EQ(o.filledPrice, 5.0);
    EXPECT_TRUE(o.IsContingent());
    EXPECT_EQ(o.contingencyPrice, 405.0);
    EXPECT_FALSE(o.cancelled);
    // Stays unset although the first exercise order was cancelled on 2/20/2014: the option's
    // elements are searched only in the text before its exercise list.
    EXPECT_EQ(o.cancelledDate, VDate());
    EXPECT_EQ(FuturesOptionOrder::GetCommission(), 4.0);
    ASSERT_EQ(o.Children().size(), 2u);
    EXPECT_TRUE(o.Children()[0]->cancelled);
    EXPECT_EQ(o.Children()[0]->orderDate, VDate::FromYmd(2014, 2, 10));
    // The cancelled exercise order has a fill date after its place date and still counts as
    // filled, so 3 - 1 - 1 = 1.
    EXPECT_EQ(o.GetOpenQuantity(), 1);
    // Counts each attached order, filled or not; it equals the open quantity here only because
    // both are filled.
    EXPECT_EQ(o.GetRemainingQuantity(), 1);
}

TEST_F(OptionOrderTest, SideCodes) {
    struct Case {
        int side;
        bool buy, sold, call, put;
    };
    // Codes below 3 are bought and even codes are calls. By that arithmetic the unset code 0
    // answers as a bought call, so a caller has to test for kSideUnset itself.
    const Case cases[] = {{1, true, false, false, true},
                          {2, true, false, true, false},
                          {3, false, true, false, true},
                          {4, false, true, true, false},
                          {0, true, false, true, false}};
    for (const Case& c : cases) {
        FuturesOptionOrder o;
        o.side = c.side;
        SCOPED_TRACE(c.side);
        EXPECT_EQ(o.IsBuy(), c.buy);
        EXPECT_EQ(o.IsSold(), c.sold);
        EXPECT_EQ(o.IsCall(), c.call);
        EXPECT_EQ(o.IsPut(), c.put);
    }
}

TEST_F(OptionOrderTest, SetFillLeavesTheOrderPendingWithItsLook) {
    FuturesOptionOrder o;
    EXPECT_EQ(o.associationFlags, AssocShown);
    EXPECT_EQ(o.GetQuantity(), 1);
    // The two flags are call, then isBuy; both false gives a sold put. Order date and fill date
    // are both set to 4000, which leaves the order pending.
    o.SetFill(ContractKey(kCornId, "2014H"), 460.0, VDate(4000), false, false);
    EXPECT_EQ(o.side, kSellPut);
    EXPECT_FALSE(o.IsFilled());
    EXPECT_EQ(o.look.type, kLookOptionPut);
    EXPECT_EQ(o.look.fillColor, platform::Rgb(153, 50, 204));
    // A fill date one day past the order date is enough to make the order filled; no price is
    // needed.
    o.filledDate = VDate(4001);
    EXPECT_TRUE(o.IsFilled());

    FuturesOptionOrder empty;
    // The empty key counts as success yet binds no chain, so true alone does not mean there is a
    // series.
    EXPECT_TRUE(empty.SetContract(ContractKey()));
    EXPECT_FALSE(empty.OptionSeries());
    EXPECT_FALSE(empty.SetContract(ContractKey(kCornId, "2014N")));  // no chain: the key is kept without one
    EXPECT_FALSE(empty.OptionSeries());
    // SetContract stores the key before it looks for the chain, so a failed lookup still changes
    // the contract.
    EXPECT_EQ(empty.contract, ContractKey(kCornId, "2014N"));
}

TEST_F(OptionOrderTest, AttachedOrdersKeepDateOrderAndQuantities) {
    FuturesOptionOrder o;
    o.SetQuantity(3);
    // SetAllDates leaves the order pending; moving the fill date a day on is what makes it filled.
    auto child = [](int day, int qty, bool filled) {
        auto c = std::make_unique<FuturesOrder>();
        c->SetAllDates(VDate(day));
        if (filled) c->filledDate = VDate(day + 1);
        c->quantity = qty;
        return c;
    };
    auto first = child(10, 1, true);
    // Taken before the move, as the option owns the order afterwards; the pointer is valid until
    // RemoveChild destroys it.
    FuturesOrder* firstPtr = first.get();
    o.AddChild(std::move(first));
    EXPECT_EQ(o.GetOpenQuantity(), 2);
    auto second = child(10, 1, false);
    FuturesOrder* secondPtr = second.get();
    o.AddChild(std::move(second));
    // The second order is pending, so it lowers only the remaining quantity: open is 3 - 1 = 2,
    // remaining 3 - 1 - 1 = 1.
    EXPECT_EQ(o.GetOpenQuantity(), 2);
    EXPECT_EQ(o.GetRemainingQuantity(), 1);
    // The later of two with one date comes first.
    EXPECT_EQ(o.GetFirstChild(), secondPtr);
    EXPECT_EQ(o.GetNextChild(), firstPtr);
    EXPECT_EQ(o.GetNextChild(), nullptr);
    // Past the end the cursor goes back to -1, so further calls keep giving null and do not start
    // over.
    EXPECT_EQ(o.GetNextChild(), nullptr);
    // Day 5 goes ahead of both day 10 orders. Adding also resets the cursor, so a walk must begin
    // again with GetFirstChild.
    o.AddChild(child(5, 1, false));
    EXPECT_EQ(o.GetFirstChild()->orderDate, VDate(5));

    FuturesOrder stranger;
    // Orders are matched by address, so one that was never attached is not found and nothing is
    // erased.
    EXPECT_FALSE(o.RemoveChild(&stranger));
    // Destroys the order, so firstPtr must not be used again; the orders of day 5 and the pending
    // one of day 10 remain.
    EXPECT_TRUE(o.RemoveChild(firstPtr));
    EXPECT_EQ(o.Children().size(), 2u);

    // The list removes an exercise order from its option.
    OrderList list;
    auto owned = std::make_unique<FuturesOptionOrder>();
    FuturesOptionOrder* option = owned.get();
    option->AddChild(child(7, 1, false));
    FuturesOrder* exercise = option->GetFirstChild();
    list.Add(std::move(owned));
    // Only the exercise order goes. The option stays in the list, which is why its pointer can
    // still be asked for children and the size stays 1.
    EXPECT_TRUE(list.Remove(exercise));
    EXPECT_EQ(option->GetFirstChild(), nullptr);
    EXPECT_EQ(list.Size(), 1u);
    FuturesOptionOrder one;
    one.AddChild(child(1, 1, false));
    one.GetFirstChild();
    // With one child the cursor steps from 0 to 1, which is already the size, so the walk ends.
    EXPECT_EQ(one.GetNextChild(), nullptr);
}

TEST_F(OptionOrderTest, ReadingEdgeCases) {
    struct Case {
        const char* name;
        std::string content;
        int version;
        const char* answer;
        std::function<void(FuturesOptionOrder&)> check;
    };
    // Most blocks hold just the elements their case needs. For the partner flags, 1830 is 0x726,
    // and dropping the partner bits 0x700 leaves 0x26.
    const Case cases[] = {
        {"no fill premium: pending from the day before",
         "<PLACE_DATE>5/10/2012</PLACE_DATE><CHART_ID_YEARMON>930101 2014H</CHART_ID_YEARMON>", 22, "<SUCCESS>",
         [](FuturesOptionOrder& o) {
             // Placed 5/10 less one day is 5/9, and the fill date is set to the same day, so the
             // order counts as pending.
             EXPECT_EQ(o.orderDate, VDate::FromYmd(2012, 5, 9));
             EXPECT_EQ(o.filledDate, VDate::FromYmd(2012, 5, 9));
             EXPECT_EQ(o.filledPrice, 0.0);
         }},
        {"version 21 binds through the symbol text and ignores the month element",
         "<CHART_ID>ZCQ2014H</CHART_ID><CHART_ID_YEARMON>5 2014H</CHART_ID_YEARMON><FILL_PREMIUM>1</FILL_PREMIUM>", 21,
         "<SUCCESS>", [](FuturesOptionOrder& o) { EXPECT_EQ(o.contract, ContractKey(kCornId, "2014H")); }},
        {"version 22 ignores the symbol text",
         "<CHART_ID>QQQ2014H</CHART_ID><CHART_ID_YEARMON>930101 2014H</CHART_ID_YEARMON>", 22, "<SUCCESS>",
         [](FuturesOptionOrder& o) { EXPECT_EQ(o.contract, ContractKey(kCornId, "2014H")); }},
        {"a missing contract binds nothing", "<QUANTITY>4</QUANTITY><FILL_PREMIUM>1</FILL_PREMIUM>", 22, "<SUCCESS>",
         [](FuturesOptionOrder& o) {
             // With no contract element nothing is looked up, and the read goes on with the other
             // values.
             EXPECT_FALSE(o.OptionSeries());
             EXPECT_EQ(o.GetQuantity(), 4);
         }},
        {"partner flags are dropped", "<ASSOCIATION>1830</ASSOCIATION>", 22, "<SUCCESS>",
         [](FuturesOptionOrder& o) { EXPECT_EQ(o.associationFlags, 0x26); }},
        {"version 3 keeps the put look", "<OPTION_TYPE>1</OPTION_TYPE><PREF_OPTION_ORDER_FILL_COLOR>1</PREF_OPTION_ORDER_FILL_COLOR>",
         3, "<SUCCESS>",
         [](FuturesOptionOrder& o) {
             // Side 1 picks the put look; the colour 1 in the text is passed over because version
             // 3 is below 4.
             EXPECT_EQ(o.look.type, kLookOptionPut);
             EXPECT_EQ(o.look.fillColor, platform::Rgb(153, 50, 204));
         }},
        {"an unreadable exercise order is attached all the same",
         "<EXCERCISIONS><ORDER><CHART_ID_YEARMON>5 2014H</CHART_ID_YEARMON><ORDER_QUANTITY>1</ORDER_QUANTITY></ORDER>"
         "<ORDER> </ORDER></EXCERCISIONS>", 22,
         "<SUCCESS>", [](FuturesOptionOrder& o) { EXPECT_EQ(o.Children().size(), 2u); }},
        {"empty", "\r\n ", 22, "<ERROR>", [](FuturesOptionOrder& o) { EXPECT_EQ(o.side, 0); }},
        // An option is never dropped for data the data folder lacks: it keeps
        // its contract, without data, so that the book saved still holds it.
        {"a symbol the database lacks: kept with its contract",
         "<OPTION_TYPE>4</OPTION_TYPE><CHART_ID_YEARMON>5 2014H</CHART_ID_YEARMON>", 22, "<SUCCESS>",
         [](FuturesOptionOrder& o) {
             // The side is read before the contract, and a chain that is not found does not stop
             // the read.
             EXPECT_EQ(o.side, kSellCall);
             EXPECT_EQ(o.contract, ContractKey(5, "2014H"));
             EXPECT_FALSE(o.OptionSeries());
         }},
        {"no option chain for the month: kept with its contract", "<CHART_ID_YEARMON>930101 2014N</CHART_ID_YEARMON>",
         22, "<SUCCESS>",
         [](FuturesOptionOrder& o) {
             EXPECT_EQ(o.contract, ContractKey(kCornId, "2014N"));
             EXPECT_FALSE(o.OptionSeries());
         }},
        {"version 21 with a symbol text the database lacks stops the read",
         "<CHART_ID>QQQ2014H</CHART_ID><FILL_PREMIUM>1</FILL_PREMIUM>", 21, "<ERROR>",
         [](FuturesOptionOrder& o) { EXPECT_FALSE(o.OptionSeries()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh order, so an element missing from the text leaves the default value for the
        // check to see.
        FuturesOptionOrder o;
        EXPECT_EQ(o.Serialize(c.version, c.content), c.answer);
        // Runs after a failed read too, as the error cases look at what the order holds then.
        c.check(o);
    }
}

TEST_F(OptionOrderTest, TheLastBlockReadSetsTheCommission) {
    // Two orders show that the value is shared: it is stored at the end of each complete read, so
    // 6 replaces 2.5 for both.
    FuturesOptionOrder a, b;
    a.Serialize(22, "<COMMISSION>2.5</COMMISSION>");
    b.Serialize(22, "<COMMISSION>6</COMMISSION>");
    EXPECT_EQ(FuturesOptionOrder::GetCommission(), 6.0);
}

}  // namespace
}  // namespace orva::trading
