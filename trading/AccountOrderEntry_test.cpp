// Orders entering and changing in the account through the scripted dialogs:
// the price rules of placement and of dragging, futures and spread entry and
// editing, moving, cancelling and deleting, exercise and closing positions,
// physical transactions, and the walks and statistics the views read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "testsupport/FakePrompter.h"
#include "tools/ToolOrderFutures.h"
#include "tools/ToolOrderFuturesOption.h"
#include "tools/ToolOrderPhysical.h"
#include "tools/ToolTesting.h"
#include "trading/AccountAutopilotOrders.h"
#include "trading/AccountTesting.h"
#include "trading/ContractLookup.h"
#include "trading/OrderMarkers.h"
#include "trading/OrderPriceRules.h"
#include "trading/OrvaAccount.h"
#include "trading/TradingTestSymbols.h"

namespace orva::trading {
namespace {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;

// ---- Price rules ---------------------------------------------------------------------

TEST(OrderEntryPriceRules, PlacementAgainstThePlacementDatesClose) {
    struct Case {
        const char* name;
        int type;
        bool buy;
        double price;
        const wchar_t* refusal;  // null: accepted
    };
    const double close = 400.0;
    // Types are plain numbers here: 0 market, 1 stop, 2 limit, 3 Market If Touched, 4 Market on
    // Close, 5 Market on Open. A stop has to lie beyond the close in the direction of the trade
    // and a limit or a touched order on the other side. Equality counts as the wrong side: 400.0
    // against a close of 400.0 is refused for a stop on both sides and for a touched buy. Types 0,
    // 4 and 5 have no price rule, so even 10.0 or 900.0 passes.
    const Case cases[] = {
        {"buy stop at the close", 1, true, 400.0, L"Stop orders to buy must be placed above\nthe placement date's market close price."},
        {"buy stop a tick above", 1, true, 400.25, nullptr},
        {"sell stop at the close", 1, false, 400.0, L"Stop orders to sell must be placed below\nthe placement date's market close price."},
        {"sell stop below", 1, false, 399.75, nullptr},
        {"buy limit above", 2, true, 401.0, L"Limit orders to buy must be placed below\nthe placement date's market close price."},
        {"buy limit below", 2, true, 399.0, nullptr},
        {"sell limit below", 2, false, 399.0, L"Limit orders to sell must be placed above\nthe placement date's market close price."},
        {"sell limit above", 2, false, 401.0, nullptr},
        {"buy MIT at the close", 3, true, 400.0,
         L"Market If Touched orders to buy must be placed below\nthe placement date's market close price."},
        {"sell MIT below", 3, false, 399.0,
         L"Market If Touched orders to sell must be placed above\nthe placement date's market close price."},
        {"sell MIT above", 3, false, 400.5, nullptr},
        {"market anywhere", 0, true, 10.0, nullptr},
        {"MOC anywhere", 4, false, 900.0, nullptr},
        {"MOO anywhere", 5, true, 400.0, nullptr},
    };
    for (const Case& c : cases) {
        const auto refusal = PlacementRefusal(c.type, c.buy, c.price, close);
        // Both sides are turned into text with "accepted" standing for no refusal, so one
        // comparison covers an unexpected refusal, an absent one and a wrong wording, and the
        // failure output shows which it was.
        EXPECT_EQ(refusal.value_or(L"accepted"), c.refusal ? std::wstring(c.refusal) : L"accepted") << c.name;
    }
}

TEST(OrderEntryPriceRules, DraggingAgainstTheNewBarsClose) {
    // A ruling has two independent parts. A move can be refused with an empty message, which is
    // how Market on Close and Market on Open orders stay put without a dialog, so the empty text
    // must not be read as acceptance.
    struct Case {
        const char* name;
        bool spread;
        int type;
        bool buyOrBought;
        float price;
        bool accepted;
        const wchar_t* message;
    };
    const float close = 400.0f;
    // Spread types are numbered differently from futures types: 0 is the stop, 1 Market on Close
    // and 2 the limit. The same number can therefore give opposite results: type 0 moves freely as
    // a futures market order, while as a bought spread stop it is refused at 399 against 400. The
    // last row pins down that a spread type outside 0 to 2 is refused silently.
    const Case cases[] = {
        {"market always moves", false, 0, false, 1.0f, true, L""},
        {"buy stop above", false, 1, true, 401.0f, true, L""},
        {"buy stop at the close", false, 1, true, 400.0f, false,
         L"Stop orders to buy must be placed\nabove the current market close price."},
        {"sell stop above", false, 1, false, 401.0f, false,
         L"Stop orders to sell must be placed\nbelow the current market close price."},
        {"buy limit above", false, 2, true, 401.0f, false,
         L"Limit orders to buy must be placed\nbelow the current market close price."},
        {"sell limit above", false, 2, false, 401.0f, true, L""},
        {"buy MIT above", false, 3, true, 401.0f, false,
         L"Market If Touched orders to buy must be placed\nbelow the current market close price."},
        {"sell MIT below", false, 3, false, 399.0f, false,
         L"Market If Touched orders to sell must be placed\nabove the current market close price."},
        {"MOC never moves", false, 4, true, 500.0f, false, L""},
        {"MOO never moves", false, 5, false, 300.0f, false, L""},
        {"bought spread stop below", true, 0, true, 399.0f, false,
         L"Stop orders to buy must be placed\nabove the current market close price."},
        {"sold spread stop below", true, 0, false, 399.0f, true, L""},
        {"spread MOC always moves", true, 1, true, 1.0f, true, L""},
        {"sold spread limit below", true, 2, false, 399.0f, false,
         L"Limit orders to sell must be placed\nabove the current market close price."},
        {"spread type 3 never moves", true, 3, true, 500.0f, false, L""},
    };
    for (const Case& c : cases) {
        // The flag picks the rule set, because the type number alone does not tell whether it
        // belongs to a futures or a spread order.
        const MoveRuling r = c.spread ? JudgeSpreadMove(c.type, c.buyOrBought, c.price, close)
                                      : JudgeFuturesMove(c.type, c.buyOrBought, c.price, close);
        EXPECT_EQ(r.accepted, c.accepted) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
    }
}

TEST(OrderEntryPriceRules, FeeAndQuantityTexts) {
    struct Case {
        const wchar_t* text;
        double fee;
    };
    // A leading space and a dollar sign are skipped and a minus sign is kept, so "$-2" gives -2.0
    // and the caller can reject it. Unreadable and empty text both give 0.0, which a caller cannot
    // tell from a typed fee of zero.
    const Case cases[] = {{L"$12.50", 12.5}, {L"12.50", 12.5}, {L" $3", 3.0}, {L"-1", -1.0}, {L"$-2", -2.0},
                          {L"abc", 0.0},     {L"", 0.0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseFeeText(c.text), c.fee) << c.text;
    EXPECT_EQ(FeeText(12.5), L"$12.50");
    EXPECT_EQ(FeeText(0.0), L"$0.00");
    EXPECT_EQ(ParseQuantityText(L"3"), 3);
    // Text without a number reads as quantity 0, not as an error. A caller that needs at least one
    // contract has to refuse 0 itself, as the exercise dialog does with its "Bad Input" message.
    EXPECT_EQ(ParseQuantityText(L"x"), 0);
}

// ---- The account with real contracts ----------------------------------------------------------

class OrderEntryTest : public ::testing::Test {
protected:
    // The order matters: the test symbols must exist before the corn month is looked up, the chart
    // needs the bars before a current bar is chosen, and the account gets its host before a test
    // calls it. Chart and account both stand on bar 10, so bars below 10 are the past and bar 12
    // is the future in the tests.
    void SetUp() override {
        test::TradingSymbols::Ensure();
        // The commissions are static and shared by all orders of their kind. Several tests leave a
        // fee behind, 9.25 or 3.0 for example, and without this reset the next test in the same
        // process would start with it.
        FuturesOrder::SetCommission(0.0);
        FuturesOptionOrder::SetCommission(0.0);
        corn = ContractKey(test::kCornId, "2014H");
        cornData = FindFuturesMonth(test::kCornId, "2014H");
        host.chart.key = corn;
        host.chart.TakeBars(*cornData);
        host.chart.currentBar = 10;
        account.SetHost(&host);
        account.asOfDate = Date(10);
        // The setting is written as raw bytes with a size, so the variable's type has to match the
        // width the reader expects. The value 3 differs from the quantity 2 in Entry, which lets a
        // test tell the proposed quantity from the answered one.
        const std::int32_t quantity = 3;
        settings::SetProgVal(settings::setting::LAST_QTY, &quantity, sizeof quantity);
    }
    // The checked at() throws for an index past the last record, so a test with a wrong bar number
    // fails instead of reading beyond the data.
    VDate Date(std::size_t i) const { return cornData->GetRecords().at(i).GetDate(); }
    float Close(std::size_t i) const { return cornData->GetRecords().at(i).GetClose(); }
    // This follows the chart's current bar and the chart's bar index is applied to the corn
    // records. It is therefore corn's close even in a fixture whose chart shows another contract.
    float PlayToClose() const { return Close(static_cast<std::size_t>(host.chart.currentBar)); }
    /// A pending futures order of the corn contract in the account.
    FuturesOrder* Pending(bool buy, int type, double price, std::size_t bar, std::int32_t quantity = 1) {
        // The order is built directly, without the dialog, the price rules or a history entry.
        // That lets a test create states the dialog would refuse, and it means the first history
        // entry found later comes from the action under test.
        auto o = std::make_unique<FuturesOrder>();
        o->SetContract(corn);
        o->buy = buy;
        o->orderType = type;
        o->orderPrice = price;
        o->quantity = quantity;
        o->gtc = true;
        o->SetAllDates(Date(bar));
        // The raw pointer is taken before the move because the account owns the order afterwards.
        // It stays usable until the test deletes the order or clears the account.
        FuturesOrder* raw = o.get();
        account.AddOrder(std::move(o));
        return raw;
    }
    // The order is dated on the given bar and filled on the next one at a premium of 5.0. With bar
    // 2 the fill falls on bar 3, well before the account date of bar 10, so a recompute on that
    // date sees an open position. A recompute on bar 1 does not.
    FuturesOptionOrder* FilledOption(bool call, bool buy, double strike, std::int32_t quantity, std::size_t bar) {
        auto o = std::make_unique<FuturesOptionOrder>();
        o->SetFill(corn, strike, Date(bar), call, buy);
        o->SetContract(corn);
        o->SetQuantity(quantity);
        o->filledDate = Date(bar + 1);
        o->filledPrice = 5.0;
        FuturesOptionOrder* raw = o.get();
        account.AddOrder(std::move(o));
        return raw;
    }
    // A prepared dialog answer. Its quantity of 2 is deliberately unlike the stored last quantity
    // of 3, and tests overwrite further fields where they need another mode, contract or quantity.
    FuturesOrderEntry Entry(int type, bool buy, double price, const VDate& date) const {
        FuturesOrderEntry e;
        e.contract = corn;
        e.orderType = type;
        e.buy = buy;
        e.price = price;
        e.date = date;
        e.quantity = 2;
        return e;
    }
    // Comparing the whole list of captions checks the number, the order and the wording of the
    // message boxes at once. An extra box makes the test fail as surely as a wrong one.
    std::vector<std::wstring> Captions() const {
        std::vector<std::wstring> out;
        for (const auto& r : prompter.Asked()) out.push_back(r.caption);
        return out;
    }

    // Members are constructed in this order and destroyed in reverse. The registry comes first so
    // that it outlives what follows, and the account comes last so that it goes while the host it
    // points to still exists.
    platform::ScopedMemoryRegistry registry_;
    ContractKey corn;
    orva::marketdata::FuturesDataHandle cornData;
    test::FakeHost host;
    test::CountingSound sound;
    test::ScriptedDialogs dialogs;
    orva::test::FakePrompter prompter;
    OrvaAccount account;
};

TEST_F(OrderEntryTest, ANewMarketOrderIsStoredAtThePlayToClose) {
    // The answer carries a price of 999.0, far from the market, to show that a market order
    // ignores the typed price and takes the close of the play-to bar instead.
    dialogs.futuresAnswers = {Entry(kMarket, true, 999.0, Date(5))};
    FuturesOrder* o = account.EditFuturesOrder(nullptr, Date(5), PlayToClose() + 1.0, true);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(dialogs.futuresAsked.size(), 1u);
    const FuturesOrderEntry& asked = dialogs.futuresAsked[0];
    // Mode 0 marks a new order. The later tests show mode 1 for an existing pending order and mode
    // 2 for one that is already filled.
    EXPECT_EQ(asked.mode, 0);
    EXPECT_EQ(asked.contract, corn);
    EXPECT_EQ(asked.date, Date(5));
    EXPECT_TRUE(asked.buy) << "a price above the play-to close proposes a buy";
    EXPECT_EQ(asked.quantity, 3) << "the last quantity entered";
    EXPECT_TRUE(account.FindOrder(o));
    EXPECT_DOUBLE_EQ(o->orderPrice, PlayToClose());
    EXPECT_EQ(o->orderDate, Date(5));
    // An order entered as new is left for the recompute to fill, so it must not carry the mark of
    // a fill typed in by hand.
    EXPECT_FALSE(o->TestAssociation(AssocManualFill));
    EXPECT_EQ(o->quantity, 2);
    ASSERT_EQ(o->history.Entries().size(), 1u);
    EXPECT_EQ(o->history.Entries()[0].amount, PlayToClose());
    EXPECT_EQ(account.asOfDate, Date(10)) << "recomputed at the account date after the entry";
    EXPECT_EQ(host.hints.back(), orva::chart::hint::kChartDisplay);
    EXPECT_GT(host.modified, 0);

    // Below the close the dialog proposes a sale.
    account.EditFuturesOrder(nullptr, Date(5), PlayToClose() - 1.0, true);
    // The script has no second answer, which counts as a cancelled dialog. The question is
    // recorded all the same, and it is the question that is checked here.
    EXPECT_FALSE(dialogs.futuresAsked.back().buy);
}

TEST_F(OrderEntryTest, APriceOnTheWrongSideReopensTheDialogWithTheEntries) {
    // The rule measures against the close of the placement date, bar 4, and not against the
    // play-to close of bar 10. The first answer equals that close and is refused, the second lies
    // 0.25 above it and passes.
    const double close = Close(4);
    const FuturesOrderEntry atClose = Entry(kStop, true, close, Date(4));
    const FuturesOrderEntry above = Entry(kStop, true, close + 0.25, Date(4));
    dialogs.futuresAnswers = {atClose, above};
    FuturesOrder* o = account.EditFuturesOrder(nullptr, Date(4), close, true);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Asked()[0].caption, L"Incorrect Order");
    EXPECT_EQ(prompter.Asked()[0].text,
              L"Stop orders to buy must be placed above\nthe placement date's market close price.");
    ASSERT_EQ(dialogs.futuresAsked.size(), 2u);
    EXPECT_DOUBLE_EQ(dialogs.futuresAsked[1].price, close) << "the dialog reopens with what was entered";
    EXPECT_EQ(dialogs.futuresAsked[1].orderType, kStop);
    EXPECT_DOUBLE_EQ(o->orderPrice, close + 0.25);
}

TEST_F(OrderEntryTest, ADateOutsideTheContractReopensAndCancelLeavesNothing) {
    // The day before the first record has no bar to place an order on. The second answer cancels
    // the reopened dialog, which ends the loop with no order created.
    FuturesOrderEntry early = Entry(kMarket, true, 400, Date(0) - 1);
    dialogs.futuresAnswers = {early, std::nullopt};
    // The account date is moved off the fixture's bar 10, so the check at the end shows that the
    // caller's own date is what remains after an abandoned entry.
    account.asOfDate = Date(12);
    EXPECT_EQ(account.EditFuturesOrder(nullptr, Date(3), 400, true), nullptr);
    EXPECT_EQ(Captions(), std::vector<std::wstring>{L"Date is invalid"});
    ASSERT_EQ(dialogs.futuresAsked.size(), 2u);
    EXPECT_EQ(dialogs.futuresAsked[1].date, Date(0) - 1);
    EXPECT_TRUE(account.Orders().Empty());
    EXPECT_EQ(account.asOfDate, Date(12));
}

TEST_F(OrderEntryTest, AnUnknownSymbolEndsTheEditWithTheOrderUnchanged) {
    FuturesOrder* existing = Pending(true, kLimit, 390, 3);
    FuturesOrderEntry e = Entry(kLimit, true, 380, Date(3));
    e.contract = ContractKey(931999, "2014H");
    dialogs.futuresAnswers = {e};
    // A null result means that the edit was not carried out. The existing order is still in the
    // account and its pointer still valid, so a caller must not take null to mean that the order
    // is gone.
    EXPECT_EQ(account.EditFuturesOrder(existing, Date(10), 390, false), nullptr);
    EXPECT_EQ(Captions(), std::vector<std::wstring>{L"Symbol Does Not Exist"});
    // The type of a message box combines button and icon bits in one number. The mask cuts out the
    // icon part, so the check holds whatever buttons the box has.
    EXPECT_EQ(prompter.Asked()[0].type & platform::kMbIconMask, platform::kMbIconError);
    EXPECT_DOUBLE_EQ(existing->orderPrice, 390);
    EXPECT_EQ(existing->contract, corn);
    // One question shows the difference from a bad date: an unknown symbol ends the edit at once,
    // where a bad date or price opens the dialog again.
    ASSERT_EQ(dialogs.futuresAsked.size(), 1u);
    EXPECT_EQ(dialogs.futuresAsked[0].mode, 1);
    EXPECT_DOUBLE_EQ(dialogs.futuresAsked[0].price, 390);
}

TEST_F(OrderEntryTest, AFilledOrderTakesANewFillAndKeepsItsPlacement) {
    FuturesOrder* o = Pending(true, kMarket, 401, 2);
    // Writing the fill fields by hand puts the order into the filled state without a recompute.
    // The dialog then opens on the fill, bar 3 at 402, and not on the placement, bar 2 at 401.
    o->filledDate = Date(3);
    o->filledPrice = 402;
    FuturesOrderEntry fill = Entry(kMarket, true, 405.5, Date(6));
    fill.mode = 2;
    fill.quantity = 1;
    dialogs.futuresAnswers = {fill};
    ASSERT_EQ(account.EditFuturesOrder(o, Date(10), 401, false), o);
    EXPECT_EQ(dialogs.futuresAsked[0].mode, 2);
    EXPECT_EQ(dialogs.futuresAsked[0].date, Date(3));
    EXPECT_DOUBLE_EQ(dialogs.futuresAsked[0].price, 402);
    // The answer of bar 6 at 405.5 goes into the user date and user price, and the manual fill
    // mark tells that they count. The placement stays at bar 2 and 401, so the edit of a fill does
    // not rewrite when the order was given.
    EXPECT_EQ(o->orderDate, Date(2));
    EXPECT_DOUBLE_EQ(o->orderPrice, 401);
    EXPECT_EQ(o->userDate, Date(6));
    EXPECT_DOUBLE_EQ(o->userPrice, 405.5);
    EXPECT_TRUE(o->TestAssociation(AssocManualFill));
}

// The list is sorted by order date and stable within a date. The order of bar 1 is added last and
// still comes first, while the two orders of bar 5 stay in the order they were added. Code that
// reads the list by index relies on this.
TEST_F(OrderEntryTest, OrdersOfOneDateKeepTheirInsertionOrder) {
    FuturesOrder* a = Pending(true, kMarket, 400, 5);
    FuturesOrder* b = Pending(false, kMarket, 400, 5);
    FuturesOrder* head = Pending(true, kMarket, 400, 1);
    ASSERT_EQ(account.Orders().Size(), 3u);
    EXPECT_EQ(&account.Orders().At(0), head);
    EXPECT_EQ(&account.Orders().At(1), a);
    EXPECT_EQ(&account.Orders().At(2), b);
    EXPECT_FALSE(account.AddOrder(std::unique_ptr<OrderBase>(a))) << "already in the account";
    EXPECT_EQ(account.Orders().Size(), 3u);
}

TEST_F(OrderEntryTest, AClickPlacesThroughTheDialogAndTakesTheToolsLook) {
    dialogs.futuresAnswers = {Entry(kMarket, true, 0, Date(7)), std::nullopt};
    OrderEntryDefaults look(kLookFutures);
    // The colour is an arbitrary recognisable value. Finding it on the stored order proves that
    // the look passed in by the tool was used and not the default one.
    look.fillColor = 0x123456;
    FuturesOrder* o = account.PlaceFuturesOrderAtBar(nullptr, 7, 420.0f, look);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(dialogs.futuresAsked[0].date, Date(7)) << "the clicked bar's date";
    EXPECT_EQ(o->look.fillColor, 0x123456u);
    EXPECT_EQ(host.valuedHints.back(), (std::pair<int, int>(orva::chart::hint::kToolPage, 28)));
    // The second scripted answer cancels. The call returns null, and the tool page hint changes
    // its value to -1, so the host can tell a placed order from an abandoned one.
    EXPECT_EQ(account.PlaceFuturesOrderAtBar(nullptr, 7, 420.0f, look), nullptr);
    EXPECT_EQ(host.valuedHints.back(), (std::pair<int, int>(orva::chart::hint::kToolPage, -1)));
    host.chart.chartType = 3;
    EXPECT_EQ(account.PlaceFuturesOrderAtBar(nullptr, 7, 420.0f, look), nullptr) << "weekly charts take no orders";
    // The count stays at two after the third call: the weekly chart is turned away before the
    // dialog is opened, not after the user has filled it in.
    EXPECT_EQ(dialogs.futuresAsked.size(), 2u);
}

// ---- Spreads ---------------------------------------------------------------------------

class SpreadEntryTest : public OrderEntryTest {
protected:
    // The base setup runs first because the legs need the test symbols and the corn month. The
    // spread is two corn against one wheat, and this ratio decides the leg quantities in the tests
    // below. The chart then gets the spread's bars in place of corn's, and the current bar is set
    // once more for them.
    void SetUp() override {
        OrderEntryTest::SetUp();
        spread = ContractKey(2, test::kCornId, "2014H", 1, test::kWheatId, "2014N");
        host.chart.key = spread;
        // Tests take dates from the corn records through Date and prices from the spread records
        // by the same index. That works because bar i has the same date in both, and data that
        // breaks this alignment would make the leg price checks meaningless.
        spreadData = BuildSpreadMonth(spread);
        host.chart.TakeBars(*spreadData);
        host.chart.currentBar = 10;
        // The fee is stored as a float, and the reads further down use a float with its own size.
        // The value 7.5 differs from the 9.25 of a scripted answer, so a test can tell the stored
        // fee from the typed one.
        const float fee = 7.5f;
        settings::SetProgVal(settings::setting::BROKERAGE_FEE, &fee, sizeof fee);
    }
    SpreadOrderEntry Answer(bool buy, std::int32_t spreads, const VDate& date, int type = kSpreadStop) const {
        SpreadOrderEntry e;
        e.buy = buy;
        e.quantity = spreads;
        e.date = date;
        e.orderType = type;
        // A spread price is a difference between two sides, so a negative value is an ordinary
        // price here and must not be taken for an error or an unset field.
        e.spreadPrice = -150.0;
        e.commission = 9.25;
        e.gtc = true;
        return e;
    }
    ContractKey spread;
    orva::marketdata::FuturesDataHandle spreadData;
};

TEST_F(SpreadEntryTest, ANewSpreadBuildsItsLegsBySide) {
    // For three spreads of two corn against one wheat, the corn leg has 6 contracts and the wheat
    // leg 3. Buying the spread buys the corn and sells the wheat, and selling it swaps the sides
    // but not the quantities. The high goes to the corn leg in both rows, so it follows the first
    // leg of the spread and not the bought one.
    struct Case {
        const char* name;
        bool buy;
        ContractKey buyLeg, sellLeg;
        std::int32_t buyQuantity, sellQuantity;
        bool buyLegTakesHigh;
    };
    const ContractKey wheat(test::kWheatId, "2014N");
    const Case cases[] = {
        {"bought: first leg bought at the high", true, corn, wheat, 6, 3, true},
        {"sold: second leg bought at the low", false, wheat, corn, 3, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.spreadAnswers.push_back(Answer(c.buy, 3, Date(4)));
        // The host collects the ensured charts across calls. Without clearing, the second round
        // would compare against the charts of both rounds.
        host.ensured.clear();
        FuturesOrder* buyLeg = account.EditSpreadOrder(nullptr, Date(4), -150.0, true);
        ASSERT_NE(buyLeg, nullptr);
        // The returned order is the buy leg, and the sell leg is reached through its link. Code
        // that walks the account's list has to follow the link to see the second half of a spread.
        FuturesOrder* sellLeg = buyLeg->LinkedOrder();
        ASSERT_NE(sellLeg, nullptr);
        const auto& bar = spreadData->GetRecords().at(4);
        EXPECT_EQ(buyLeg->contract, c.buyLeg);
        EXPECT_EQ(sellLeg->contract, c.sellLeg);
        EXPECT_EQ(buyLeg->quantity, c.buyQuantity);
        EXPECT_EQ(sellLeg->quantity, c.sellQuantity);
        EXPECT_DOUBLE_EQ(buyLeg->orderPrice, c.buyLegTakesHigh ? bar.GetHigh() : bar.GetLow());
        EXPECT_DOUBLE_EQ(sellLeg->orderPrice, c.buyLegTakesHigh ? bar.GetLow() : bar.GetHigh());
        // The bought mark describes the spread as a whole and is equal on both legs, so the sell
        // leg of a bought spread carries it too. Which leg an order is has to be read from the
        // sell leg mark instead.
        EXPECT_EQ(buyLeg->TestAssociation(AssocSpreadBought), c.buy);
        EXPECT_EQ(sellLeg->TestAssociation(AssocSpreadBought), c.buy);
        EXPECT_TRUE(sellLeg->TestAssociation(AssocSellLeg));
        EXPECT_FALSE(buyLeg->TestAssociation(AssocSellLeg));
        EXPECT_EQ(buyLeg->description, L"Buy leg of spread order");
        EXPECT_EQ(sellLeg->description, L"Sell leg of spread order");
        EXPECT_EQ(buyLeg->spreadKey, spread);
        EXPECT_DOUBLE_EQ(sellLeg->spreadPrice, -150.0);
        EXPECT_EQ(sellLeg->orderDate, Date(4));
        ASSERT_EQ(sellLeg->history.Entries().size(), 1u);
        EXPECT_EQ(sellLeg->history.Entries()[0].quantity, c.sellQuantity);
        EXPECT_TRUE(account.FindOrder(buyLeg));
        // The charts are asked for in the order of the spread's key, corn before wheat, in both
        // rounds. A sold spread, whose buy leg is the wheat, does not turn the order around.
        EXPECT_EQ(host.ensured, (std::vector<ContractKey>{corn, wheat})) << "charts of both legs";
        // The typed fee goes to two places: the stored setting, which the next dialog proposes,
        // and the static commission, which the orders use. Both have to change together.
        float fee = 0;
        settings::GetProgVal(settings::setting::BROKERAGE_FEE, &fee, sizeof fee);
        EXPECT_FLOAT_EQ(fee, 9.25f);
        EXPECT_DOUBLE_EQ(FuturesOrder::GetCommission(), 9.25);
    }
}

// Closing a spread position enters the opposite spread, Market on Close and
// good till cancelled on the play-to bar, at the spread's close of the
// account date (the play-to close when the chart has no bar that late), with
// the broker's fee; a position of more than one spread asks how many.
TEST_F(SpreadEntryTest, ClosingASpreadPositionEntersTheOppositeSpread) {
    const auto& bars = spreadData->GetRecords();
    // The cases index bars 6 and 10, so at least eleven records are needed. Stopping here gives a
    // clear failure in place of an exception from at().
    ASSERT_GT(bars.size(), 10u);
    const ContractKey wheat(test::kWheatId, "2014N");
    struct Case {
        const char* name;
        bool longPosition;
        std::int32_t held;
        VDate asOf;
        std::size_t priceBar;  ///< the bar whose close the spread takes
        std::int32_t spreads;  ///< 0: nothing entered
    };
    // Only the date decides the price bar. The account date of bar 6 has a record, so its close
    // counts, while thirty days after the last record there is none and the play-to bar 10 steps
    // in. A position of one spread asks nothing and uses up no answer, which keeps the three
    // answers below lined up with the last three cases.
    const Case cases[] = {
        {"a long spread is sold at the close of the account date", true, 1, bars.at(6).GetDate(), 6, 1},
        {"a short spread is bought at the play-to close after the chart's last bar", false, 1,
         bars.back().GetDate() + 30, 10, 1},
        {"two held, one closed", true, 2, bars.at(6).GetDate(), 6, 1},
        {"two held, the question cancelled", true, 2, bars.at(6).GetDate(), 6, 0},
        {"two held, none chosen", true, 2, bars.at(6).GetDate(), 6, 0},
    };
    // The answers to "how many", in the order the cases with two held ask.
    dialogs.closeAnswers = {1, std::nullopt, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The commission is put back to zero in each round, so the check for 7.5 at the end of the
        // round proves that this closing set it and not an earlier one.
        FuturesOrder::SetCommission(0.0);
        dialogs.closeAsked.clear();
        account.asOfDate = c.asOf;
        // The position is a plain local order that is not in the account. Closing needs its spread
        // key, its side and the number held, and the test sets no more than these.
        FuturesOrder position;
        position.spreadKey = spread;
        position.buy = c.longPosition;
        position.quantity = c.held;
        // Orders from earlier rounds stay in the account. Remembering the addresses present before
        // the call isolates what this closing added, without relying on positions in the list.
        std::set<const OrderBase*> before;
        for (const auto& o : account.Orders().Orders()) before.insert(o.get());
        account.ClosePosition(&position);
        EXPECT_EQ(dialogs.closeAsked, c.held > 1 ? std::vector<std::int32_t>{c.held} : std::vector<std::int32_t>{});
        std::vector<FuturesOrder*> entered;
        for (const auto& o : account.Orders().Orders())
            if (!before.count(o.get())) entered.push_back(static_cast<FuturesOrder*>(o.get()));
        // Cancelling the question and answering zero must have the same result: no order at all,
        // not an order with a quantity of zero.
        if (c.spreads == 0) {
            EXPECT_TRUE(entered.empty());
            continue;
        }
        ASSERT_EQ(entered.size(), 1u) << "one spread order: its buy leg holding its sell leg";
        FuturesOrder* buyLeg = entered[0];
        FuturesOrder* sellLeg = buyLeg->LinkedOrder();
        ASSERT_NE(sellLeg, nullptr);
        // Closing takes the opposite side. A long spread is sold, so wheat becomes the buy leg
        // with 1 contract for each spread and corn the sell leg with 2.
        const bool bought = !c.longPosition;
        EXPECT_EQ(buyLeg->contract, bought ? corn : wheat);
        EXPECT_EQ(sellLeg->contract, bought ? wheat : corn);
        EXPECT_EQ(buyLeg->quantity, (bought ? 2 : 1) * c.spreads);
        EXPECT_EQ(sellLeg->quantity, (bought ? 1 : 2) * c.spreads);
        for (FuturesOrder* leg : {buyLeg, sellLeg}) {
            EXPECT_EQ(leg->TestAssociation(AssocSpreadBought), bought);
            EXPECT_TRUE(leg->TestAssociation(AssocSpreadLeg));
            EXPECT_EQ(leg->spreadKey, spread);
            EXPECT_EQ(leg->orderType, kSpreadMarketOnClose);
            EXPECT_TRUE(leg->gtc);
            // Date and price can come from different bars. In the first case the order is dated on
            // bar 10, the play-to bar, but priced at the close of bar 6, the account date.
            EXPECT_EQ(leg->orderDate, bars.at(10).GetDate()) << "placed on the play-to bar";
            EXPECT_DOUBLE_EQ(leg->spreadPrice, bars.at(c.priceBar).GetClose());
            ASSERT_EQ(leg->history.Entries().size(), 1u);
            EXPECT_EQ(leg->history.Entries()[0].quantity, leg->quantity);
        }
        EXPECT_TRUE(sellLeg->TestAssociation(AssocSellLeg));
        EXPECT_EQ(buyLeg->description, L"Buy leg of spread order");
        EXPECT_EQ(sellLeg->description, L"Sell leg of spread order");
        EXPECT_DOUBLE_EQ(FuturesOrder::GetCommission(), 7.5) << "the broker's fee";
    }
}

TEST_F(SpreadEntryTest, DialogProposalsAndAMissingRecord) {
    // The side proposed: sell when the play-to close is at or above the price.
    const double close = host.chart.GetClose(10);
    // No answers are scripted, so both dialogs are cancelled and just their proposals are
    // examined. A price equal to the close proposes a sale and one unit above it a purchase, which
    // fixes the side of the boundary.
    account.EditSpreadOrder(nullptr, Date(4), close, true);
    account.EditSpreadOrder(nullptr, Date(4), close + 1, true);
    ASSERT_EQ(dialogs.spreadAsked.size(), 2u);
    EXPECT_FALSE(dialogs.spreadAsked[0].buy);
    EXPECT_TRUE(dialogs.spreadAsked[1].buy);
    EXPECT_FLOAT_EQ(static_cast<float>(dialogs.spreadAsked[0].commission), 7.5f);
    EXPECT_EQ(dialogs.spreadAsked[0].firstRatio, 2);
    EXPECT_EQ(dialogs.spreadAsked[0].orderType, kSpreadStop);
    EXPECT_TRUE(account.Orders().Empty()) << "cancelled";
    // After the spread's last record the legs have no prices; an MOC takes the play-to close.
    const VDate after = spreadData->GetRecords().back().GetDate() + 10;
    dialogs.spreadAnswers = {Answer(true, 1, after, kSpreadMarketOnClose)};
    FuturesOrder* buyLeg = account.EditSpreadOrder(nullptr, after, 0, true);
    ASSERT_NE(buyLeg, nullptr);
    // Without a bar there is no high or low to give the legs, and they stay at 0.0. The spread
    // price does not come from that bar, so the order can still be entered with the play-to close.
    EXPECT_EQ(buyLeg->orderPrice, 0.0);
    EXPECT_EQ(buyLeg->LinkedOrder()->orderPrice, 0.0);
    EXPECT_DOUBLE_EQ(buyLeg->spreadPrice, static_cast<float>(close));
}

TEST_F(SpreadEntryTest, EditingASpreadBySideAndState) {
    // The price is out of reach on purpose. If the spread were filled by the recompute after
    // entry, the edit that follows would meet a filled order and test a different path.
    SpreadOrderEntry pending = Answer(true, 2, Date(4));
    pending.spreadPrice = 1e9;  // a bought stop far above the spread: it stays pending
    dialogs.spreadAnswers = {pending};
    FuturesOrder* buyLeg = account.EditSpreadOrder(nullptr, Date(4), -150.0, true);
    ASSERT_NE(buyLeg, nullptr);
    FuturesOrder* sellLeg = buyLeg->LinkedOrder();
    ASSERT_FALSE(buyLeg->IsFilled());
    // Editing through the sell leg: the dialog shows the spread, now sold.
    SpreadOrderEntry sold = Answer(false, 1, Date(8));
    sold.spreadPrice = -120.0;
    dialogs.spreadAnswers.push_back(sold);
    // An edit may start from either leg. The account goes back to the buy leg and returns that
    // one, so a caller that passed the sell leg gets a different pointer from the one it gave.
    EXPECT_EQ(account.EditSpreadOrder(sellLeg, Date(10), 0, false), buyLeg);
    ASSERT_EQ(dialogs.spreadAsked.size(), 2u);
    EXPECT_EQ(dialogs.spreadAsked[1].quantity, 2) << "buy leg quantity 4 over the first ratio 2";
    EXPECT_TRUE(dialogs.spreadAsked[1].buy);
    // The two order objects keep their roles and exchange their contracts. After the spread turns
    // from bought to sold the same buy leg object holds wheat, 1 contract for one spread, and the
    // sell leg holds corn with 2. Pointers to the legs stay good, but a contract remembered from
    // before the edit does not.
    EXPECT_EQ(buyLeg->contract, ContractKey(test::kWheatId, "2014N"));
    EXPECT_EQ(buyLeg->quantity, 1);
    EXPECT_EQ(sellLeg->quantity, 2);
    EXPECT_FALSE(buyLeg->TestAssociation(AssocSpreadBought));
    EXPECT_DOUBLE_EQ(sellLeg->spreadPrice, -120.0);
    EXPECT_EQ(buyLeg->orderDate, Date(4)) << "the order date stays";
    EXPECT_EQ(buyLeg->history.Entries().size(), 1u) << "no history entry for an edit";
    // A cancelled spread takes only the commission.
    buyLeg->cancelled = sellLeg->cancelled = true;
    // The answer asks for five spreads on another date to show that these are ignored once both
    // legs are cancelled. The commission still gets through because it belongs to the account's
    // orders as a whole and not to this spread.
    SpreadOrderEntry ignored = Answer(true, 5, Date(9));
    ignored.commission = 3.0;
    dialogs.spreadAnswers.push_back(ignored);
    account.EditSpreadOrder(buyLeg, Date(10), 0, false);
    EXPECT_EQ(buyLeg->quantity, 1);
    EXPECT_DOUBLE_EQ(FuturesOrder::GetCommission(), 3.0);
}

// ---- Moving, cancelling, deleting ---------------------------------------------------------

TEST_F(OrderEntryTest, DraggingMovesOnlyWhatItsRuleAccepts) {
    FuturesOrder* stop = Pending(true, kStop, Close(3) + 5, 3);
    FuturesOrder* moc = Pending(true, kMarketOnClose, Close(3), 3);
    // The rule is applied with the close of the target bar: one unit above the close of bar 6 is
    // allowed there, whatever the close of bar 3 was. Date and price change together and the move
    // adds the first history entry.
    EXPECT_TRUE(account.MoveOrder(stop, Close(6) + 1.0f, Date(6), true));
    EXPECT_EQ(stop->orderDate, Date(6));
    EXPECT_FLOAT_EQ(static_cast<float>(stop->orderPrice), Close(6) + 1.0f);
    ASSERT_EQ(stop->history.Entries().size(), 1u);
    EXPECT_EQ(stop->history.Entries()[0].date, Date(6));
    // A price equal to the close of bar 7 is refused. The last argument decides whether the
    // refusal is shown: true brings up the message box, false leaves the order where it is without
    // a word, as a drag needs.
    EXPECT_FALSE(account.MoveOrder(stop, Close(7), Date(7), true));
    EXPECT_EQ(Captions(), std::vector<std::wstring>{L"Incorrect Order"});
    EXPECT_FALSE(account.MoveOrder(stop, Close(7), Date(7), false));
    EXPECT_EQ(prompter.Count(), 1u) << "a drag shows nothing";
    EXPECT_EQ(stop->orderDate, Date(6));
    // Messages are asked for here and still none appears, since the ruling for a Market on Close
    // order is a refusal with empty text. An empty message must not open an empty box.
    EXPECT_FALSE(account.MoveOrder(moc, Close(7) + 3, Date(7), true));
    EXPECT_EQ(moc->orderDate, Date(3));
    EXPECT_EQ(prompter.Count(), 1u);
    EXPECT_FALSE(account.MoveOrder(stop, Close(7) + 3, Date(39) + 30, true)) << "no bar at the date";
    EXPECT_FALSE(account.MoveOrder(nullptr, 1, Date(3), true));
}

TEST_F(OrderEntryTest, DraggingAnOrderOfAnUnknownContractFails) {
    FuturesOrder* o = Pending(true, kMarket, 400, 3);
    o->contract = ContractKey(931998, "2014H");
    // This drops the contract data attached for corn, so the move has to go by the changed key.
    // With the old data still in place the order might be judged against corn's bars.
    o->SetContractData(nullptr);
    EXPECT_FALSE(account.MoveOrder(o, 401, Date(5), true));
    EXPECT_EQ(o->orderDate, Date(3));
    EXPECT_DOUBLE_EQ(o->orderPrice, 400);
}

TEST_F(SpreadEntryTest, DraggingAnMocSpreadMovesBothLegs) {
    dialogs.spreadAnswers = {Answer(true, 1, Date(4), kSpreadMarketOnClose)};
    FuturesOrder* buyLeg = account.EditSpreadOrder(nullptr, Date(4), -150.0, true);
    ASSERT_NE(buyLeg, nullptr);
    FuturesOrder* sellLeg = buyLeg->LinkedOrder();
    // The price 12345 is far from the market, and a Market on Close spread accepts it because its
    // type has no price rule. The call names the sell leg, and both legs follow so that the spread
    // never stands on two dates.
    EXPECT_TRUE(account.MoveOrder(sellLeg, 12345.0f, Date(9), false));
    const auto& bar = spreadData->GetRecords().at(9);
    for (FuturesOrder* leg : {buyLeg, sellLeg}) {
        EXPECT_EQ(leg->orderDate, Date(9));
        EXPECT_DOUBLE_EQ(leg->spreadPrice, 12345.0);
        EXPECT_EQ(leg->history.Entries().back().date, Date(9));
    }
    // The dragged leg is the sell leg of a bought spread: it takes the high.
    EXPECT_DOUBLE_EQ(sellLeg->orderPrice, bar.GetHigh());
    // The legs share the bar's extremes by which leg was dragged. A new bought spread gives the
    // sell leg the low, so after this drag the two leg prices have changed places, while the
    // spread price is the dragged one on both.
    EXPECT_DOUBLE_EQ(buyLeg->orderPrice, bar.GetLow());
}

TEST_F(OrderEntryTest, CancellingTogglesAPendingOrderOnly) {
    FuturesOrder* pending = Pending(true, kStop, 500, 3);
    FuturesOrder* filled = Pending(true, kMarket, 400, 3);
    filled->filledDate = Date(4);
    account.ToggleCancelOrder(pending);
    EXPECT_TRUE(pending->cancelled);
    // The cancellation is dated with the account date, bar 10, and not with the order's own bar 3.
    // Toggling again clears the flag and the date together, so a pending order does not keep a
    // stale cancellation date.
    EXPECT_EQ(pending->cancelledDate, Date(10));
    account.ToggleCancelOrder(pending);
    EXPECT_FALSE(pending->cancelled);
    EXPECT_TRUE(pending->cancelledDate.IsUnset());
    // Clearing the hints first leaves just those of the next call. For a filled order nothing
    // changes, yet the display hint is still sent once.
    host.hints.clear();
    account.ToggleCancelOrder(filled);
    EXPECT_FALSE(filled->cancelled);
    EXPECT_EQ(host.hints, std::vector<int>{orva::chart::hint::kChartDisplay});
}

TEST_F(SpreadEntryTest, DeletingASpreadLegTakesBothAfterConfirmation) {
    dialogs.spreadAnswers = {Answer(true, 1, Date(4))};
    FuturesOrder* buyLeg = account.EditSpreadOrder(nullptr, Date(4), -150.0, true);
    ASSERT_NE(buyLeg, nullptr);
    host.confirmAnswer = false;
    EXPECT_FALSE(account.DeleteOrder(buyLeg->LinkedOrder(), true));
    // The host is told which kind of question to ask: 1 for a spread here, 4 for an option in the
    // next test. A refusal leaves both legs in place.
    EXPECT_EQ(host.confirmed, std::vector<int>{1});
    EXPECT_TRUE(account.FindOrder(buyLeg));
    host.confirmAnswer = true;
    EXPECT_TRUE(account.DeleteOrder(buyLeg->LinkedOrder(), true));
    EXPECT_TRUE(account.Orders().Empty());
    // The removal hint is searched for among all hints because others may come before or after it,
    // and its position is not part of the rule.
    EXPECT_NE(std::find(host.hints.begin(), host.hints.end(), orva::chart::hint::kOrdersRemoved), host.hints.end());
}

TEST_F(OrderEntryTest, DeletingOptionsAndTheirExerciseOrders) {
    FuturesOptionOrder* option = FilledOption(true, true, 450, 5, 2);
    dialogs.exerciseAnswers = {ExerciseEntry{L"$0.00", L"2"}};
    // Exercising creates a futures order that belongs to the option as a child. It is not an entry
    // of its own in the account's list, so deleting has to look inside the options as well.
    ASSERT_TRUE(account.ExerciseOption(option));
    ASSERT_EQ(option->Children().size(), 1u);
    FuturesOrder* exercise = option->Children()[0].get();
    // The child is owned by the option, so its pointer is dead after this call. The test goes on
    // with the option alone.
    EXPECT_TRUE(account.DeleteOrder(exercise, true));
    EXPECT_TRUE(option->Children().empty());
    EXPECT_TRUE(account.FindOrder(option)) << "the option stays";
    EXPECT_TRUE(host.confirmed.empty()) << "an exercise order goes without a question";
    host.confirmAnswer = false;
    EXPECT_FALSE(account.DeleteOrder(option, true));
    EXPECT_EQ(host.confirmed, std::vector<int>{4});
    // With confirmation off, the host's answer, still set to no, is not asked for and the option
    // goes. The flag is for callers that have settled the question already.
    EXPECT_TRUE(account.DeleteOrder(option, false));
    EXPECT_FALSE(account.FindOrder(option));
}

TEST_F(OrderEntryTest, ExercisingAmongFuturesOrdersTouchesOnlyTheOptions) {
    // Futures orders listed before and after the option: the walk over the
    // account's orders must take only option orders as options.
    Pending(true, 1, 500.0, 1);
    FuturesOptionOrder* option = FilledOption(true, true, 450, 3, 2);
    // The third order differs in side, type and date from the first, and it lies after the option
    // in the sorted list. The walk therefore passes a futures order on both sides of the option it
    // wants.
    Pending(false, 2, 520.0, 3);
    dialogs.exerciseAnswers = {ExerciseEntry{L"$1.00", L"2"}};
    ASSERT_TRUE(account.ExerciseOption(option));
    ASSERT_EQ(option->Children().size(), 1u);
    EXPECT_EQ(option->Children()[0]->quantity, 2);
}

TEST_F(OrderEntryTest, APhysicalPositionRecordOpensTheSetupInsteadOfGoing) {
    auto record = std::make_unique<FuturesPhysicalOrder>();
    record->contract = corn;
    record->userDescription = L"Farm";
    // The position mark turns an ordinary physical transaction into the record of a hedge's
    // position. Deleting it from the chart would lose the hedge, so the request leads to the setup
    // dialog, which gets the description "Farm" to find the right one.
    record->SetAssociation(AssocPosition, true);
    FuturesPhysicalOrder* raw = record.get();
    account.AddPhysicalOrder(std::move(record));
    EXPECT_TRUE(account.DeleteOrder(raw, true));
    ASSERT_EQ(dialogs.setupAsked.size(), 1u);
    EXPECT_EQ(dialogs.setupAsked[0].second, L"Farm");
    // The delete call reported success although the record is still there. Its result says that
    // the request was handled, so a caller must check the list if it needs to know that the record
    // is gone. The direct deletion below does remove it.
    EXPECT_EQ(account.PhysicalOrders().size(), 1u);
    EXPECT_TRUE(account.DeletePhysicalOrder(raw, true));
    EXPECT_TRUE(account.PhysicalOrders().empty());
}

// ---- Exercise and closing ----------------------------------------------------------------

TEST_F(OrderEntryTest, ExercisingBoughtOptionsCreatesFilledFuturesOrders) {
    struct Case {
        const char* name;
        bool call;
        std::wstring fee, quantity;
        bool buy;
        double commission;
    };
    // Exercising a bought call buys futures at the strike and exercising a bought put sells them.
    // The fee is text as typed, so both "$12.50" and a bare "4" have to be understood.
    const Case cases[] = {
        {"2 of 5 calls with a dollar fee", true, L"$12.50", L"2", true, 12.5},
        {"a put sells", false, L"4", L"1", false, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing removes the option of the last round with its child orders. The account date is
        // set again because the round before ended with a recompute on bar 11.
        account.Clear();
        account.asOfDate = Date(10);
        FuturesOptionOrder* option = FilledOption(c.call, true, 450, 5, 2);
        dialogs.exerciseAnswers.push_back(ExerciseEntry{c.fee, c.quantity});
        ASSERT_TRUE(account.ExerciseOption(option));
        ASSERT_EQ(option->Children().size(), 1u);
        // The reference is kept across the recompute below. The recompute therefore has to update
        // this child in place; replacing it with a new object would leave the reference dangling.
        const FuturesOrder& f = *option->Children()[0];
        EXPECT_EQ(f.buy, c.buy);
        EXPECT_EQ(f.quantity, std::stoi(c.quantity));
        EXPECT_DOUBLE_EQ(f.orderPrice, 450);
        EXPECT_DOUBLE_EQ(f.filledPrice, 450);
        EXPECT_EQ(f.orderDate, Date(10));
        // The fill is planned for the calendar day after the account date, which need not be the
        // date of the next bar. On bar 10 the order is still pending, and the recompute on bar 11
        // finds that day reached and fills it at the strike.
        EXPECT_EQ(f.userDate, Date(10) + 1);
        EXPECT_FALSE(f.IsFilled()) << "filled the day after the account date";
        account.Recalculate(Date(11));
        EXPECT_TRUE(f.IsFilled());
        EXPECT_EQ(f.filledDate, Date(10) + 1);
        EXPECT_EQ(f.orderType, kMarket);
        EXPECT_TRUE(f.TestAssociation(AssocFromExercise));
        EXPECT_TRUE(option->TestAssociation(AssocFromExercise));
        EXPECT_DOUBLE_EQ(FuturesOrder::GetCommission(), c.commission);
    }
}

TEST_F(OrderEntryTest, ExerciseInputIsCheckedAndReopened) {
    const float fee = 2.5f;
    settings::SetProgVal(settings::setting::BROKERAGE_FEE, &fee, sizeof fee);
    FuturesOptionOrder* option = FilledOption(true, true, 450, 3, 2);
    // The three answers fail on the fee, fail on the quantity and then cancel. The first proposal
    // is the stored fee of 2.5 as "$2.50" with the whole option quantity of 3, and each later one
    // repeats what was typed last.
    dialogs.exerciseAnswers = {ExerciseEntry{L"-1", L"1"}, ExerciseEntry{L"1", L"0"}, std::nullopt};
    EXPECT_FALSE(account.ExerciseOption(option));
    ASSERT_EQ(dialogs.exerciseAsked.size(), 3u);
    EXPECT_EQ(dialogs.exerciseAsked[0].fee, L"$2.50");
    EXPECT_EQ(dialogs.exerciseAsked[0].quantity, L"3");
    EXPECT_EQ(dialogs.exerciseAsked[1].fee, L"-1") << "the dialog reopens with the entries";
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Bad Input", L"Bad Input"}));
    // More than the option has left ends the exercise.
    dialogs.exerciseAnswers.push_back(ExerciseEntry{L"1", L"4"});
    // Four contracts against the three held is not treated like a typing error: the exercise ends
    // and returns false without leaving a child order behind.
    EXPECT_FALSE(account.ExerciseOption(option));
    EXPECT_TRUE(option->Children().empty());
}

TEST_F(OrderEntryTest, ExerciseTakesTheNewestLongContractsFirst) {
    FuturesOptionOrder* first = FilledOption(true, true, 450, 3, 2);
    FuturesOptionOrder* sold = FilledOption(true, false, 450, 1, 3);
    FuturesOptionOrder* second = FilledOption(true, true, 450, 2, 4);
    FilledOption(true, true, 460, 4, 4);  // another strike: not of the series
    // Long 3, less 1 sold (the oldest goes), then 2 more: 2 of the first and 2 of the second.
    const auto allocation = account.ExerciseAllocation(*first, 3);
    EXPECT_EQ(allocation.size(), 2u);
    EXPECT_EQ(allocation.count(sold), 0u);
    EXPECT_EQ(allocation.at(second), 2);
    EXPECT_EQ(allocation.at(first), 1);
    dialogs.exerciseAnswers = {ExerciseEntry{L"0", L"3"}};
    ASSERT_TRUE(account.ExerciseOption(first));
    // The exercise starts from the first option but spreads its futures over every order in the
    // allocation. Counting the children of both is needed, since the first alone would give 1 of
    // the 3.
    std::int32_t total = 0;
    for (FuturesOptionOrder* o : {first, second})
        for (const auto& child : o->Children()) total += child->quantity;
    EXPECT_EQ(total, 3) << "the futures created total the entered quantity";
}

TEST_F(OrderEntryTest, ClosingAFuturesPositionProposesTheOppositeOrder) {
    // Bought 3 by hand at 402.5: the recompute keeps a long position of 3 at that price.
    FuturesOrder* bought = Pending(true, kMarket, 400, 2, 3);
    bought->SetFilled(402.5, Date(3));
    account.Refresh();
    // The position record is looked up anew before each use. The recompute writes these records,
    // so a pointer kept from before a call that recomputes may refer to one that no longer exists.
    auto position = [&]() -> FuturesOrder* {
        for (const auto& o : account.Orders().Orders())
            if (o->TestAssociation(AssocPosition)) return static_cast<FuturesOrder*>(o.get());
        return nullptr;
    };
    ASSERT_NE(position(), nullptr);
    account.ClosePosition(position());
    ASSERT_EQ(dialogs.futuresAsked.size(), 1u);
    // This is a copy and not a reference, because the next closing adds to the list it came from
    // and may move its elements. The copy also serves as the answer further down, which accepts
    // the proposal unchanged.
    const FuturesOrderEntry asked = dialogs.futuresAsked[0];
    EXPECT_FALSE(asked.buy);
    EXPECT_EQ(asked.quantity, 3);
    EXPECT_DOUBLE_EQ(asked.price, 402.5);
    EXPECT_EQ(asked.date, Date(10));
    EXPECT_EQ(asked.mode, 1);
    // Counts sales of three contracts that are not position records. Without leaving those out, a
    // record kept by the recompute could be mistaken for the closing order.
    auto closing = [&] {
        std::size_t n = 0;
        for (const auto& o : account.Orders().Orders())
            if (!o->TestAssociation(AssocPosition) && !o->buy && o->quantity == 3) ++n;
        return n;
    };
    EXPECT_EQ(closing(), 0u) << "cancelled: no order";
    dialogs.futuresAnswers = {asked};
    ASSERT_NE(position(), nullptr);
    account.ClosePosition(position());
    EXPECT_EQ(closing(), 1u);
}

TEST_F(OrderEntryTest, ClosingAnOptionAtExpiryIsRefused) {
    FuturesOptionOrder* option = FilledOption(true, true, 450, 1, 2);
    // The expiration equals the account date, which is already too late to close: a message
    // appears and the list stays at one order. Ten bars later there is still time, and the closing
    // order is entered at the premium the chart supplies.
    host.chart.optionExpiration = Date(10);
    account.ClosePosition(option);
    EXPECT_EQ(Captions(), std::vector<std::wstring>{L"Close Option Position"});
    EXPECT_EQ(account.Orders().Size(), 1u);
    host.chart.optionExpiration = Date(20);
    host.chart.optionPremium = 7.25;
    account.ClosePosition(option);
    ASSERT_EQ(account.Orders().Size(), 2u);
    // The list is sorted by date, so index 1 is the closing order of bar 10 behind the option of
    // bar 2. It has the option's call side, is sold where that was bought, and takes 7.25 and not
    // the 5.0 paid.
    const auto& close = static_cast<const FuturesOptionOrder&>(account.Orders().At(1));
    EXPECT_TRUE(close.IsSold());
    EXPECT_TRUE(close.IsCall());
    EXPECT_DOUBLE_EQ(close.GetPremium(), 7.25);
    EXPECT_EQ(close.orderDate, Date(10));
}

TEST_F(OrderEntryTest, AnOptionPositionClosedOrExercisedOutlivesTheAccountRecomputedWhileItsDialogIsUp) {
    FilledOption(true, true, 450, 3, 2);
    host.chart.optionExpiration = Date(20);
    host.chart.optionPremium = 7.25;
    account.Refresh();
    auto position = [&]() -> FuturesOptionOrder* {
        for (const auto& o : account.Orders().Orders())
            if (o->Kind() == OrderKind::Option && o->TestAssociation(AssocPosition))
                return static_cast<FuturesOptionOrder*>(o.get());
        return nullptr;
    };
    ASSERT_NE(position(), nullptr);
    // While a dialog is up the account is recomputed on a date before the
    // fill (an autosave does so) and back: the position shown goes and comes anew.
    dialogs.whileAsked = [&] {
        // Bar 1 lies before the fill on bar 3, so the first recompute removes the position record
        // and the second, back on bar 10, makes a new one. The pointer handed to the closing or
        // the exercise is dead once the dialog returns. What is needed from it must be read before
        // the dialog or looked up again after it.
        account.asOfDate = Date(1);
        account.Refresh();
        account.asOfDate = Date(10);
        account.Refresh();
    };
    dialogs.closeAnswers = {2};
    account.ClosePosition(position());
    ASSERT_EQ(dialogs.closeAsked, std::vector<std::int32_t>{3});
    // The closing order is recognised by its date: it is dated on bar 10, while the purchase is
    // dated on bar 2. Position records are left out because they are options in the same list.
    const FuturesOptionOrder* close = nullptr;
    for (const auto& o : account.Orders().Orders())
        if (o->Kind() == OrderKind::Option && !o->TestAssociation(AssocPosition) && o->orderDate == Date(10))
            close = static_cast<const FuturesOptionOrder*>(o.get());
    ASSERT_NE(close, nullptr) << "no closing order";
    EXPECT_TRUE(close->IsSold());
    EXPECT_TRUE(close->IsCall());
    EXPECT_DOUBLE_EQ(close->GetStrike(), 450.0);
    EXPECT_EQ(close->GetQuantity(), 2);
    EXPECT_DOUBLE_EQ(close->GetPremium(), 7.25);

    // The exercise of the position, asked the same way, exercises the position as it is after the dialog.
    dialogs.exerciseAnswers = {ExerciseEntry{L"$1.00", L"1"}};
    ASSERT_NE(position(), nullptr);
    EXPECT_TRUE(account.ExerciseOption(position()));
    // The futures are summed over the children of every option order, because the exercise of a
    // position is spread over the orders behind it and the position record itself need not hold
    // them.
    std::int32_t exercised = 0;
    for (const auto& o : account.Orders().Orders())
        if (o->Kind() == OrderKind::Option)
            for (const auto& child : static_cast<const FuturesOptionOrder&>(*o).Children()) exercised += child->quantity;
    EXPECT_EQ(exercised, 1);
}

// ---- Physical transactions ---------------------------------------------------------------

TEST_F(OrderEntryTest, ANewPhysicalOrderIsProposedWhatItsHedgeHasLeft) {
    // A hedge is found by contract and description together. The sale and the entry below use the
    // same "Farm" with corn, which is what ties them to it: 5000 less the 2000 already sold leaves
    // 3000 to propose.
    HedgeInfo& hedge = account.GetOrCreateHedgeInfo(corn, L"Farm");
    hedge.isLong = true;
    hedge.quantity = 5000;
    hedge.multiplier = 2.0;
    hedge.basis = Money::FromDollars(-10.0);
    auto sale = std::make_unique<FuturesPhysicalOrder>();
    sale->contract = corn;
    sale->userDescription = L"Farm";
    sale->buy = false;
    sale->quantity = 2000;
    sale->SetAllDates(Date(2));
    account.AddPhysicalOrder(std::move(sale));
    PhysicalOrderEntry cash;
    cash.contract = corn;
    cash.description = L"Farm";
    cash.buy = false;
    cash.quantity = 1000;
    cash.date = Date(6);
    cash.priceType = 0;
    // The typed price of 1.0 is there to be ignored. For price type 0 the cash price is the
    // play-to close times the multiplier plus the basis, so a close of 400 would give 400 * 2 - 10
    // = 790.
    cash.price = 1.0;
    dialogs.physicalAnswers = {cash};
    FuturesPhysicalOrder* o = account.EditPhysicalOrder(nullptr, Date(6), 404.0, true);
    ASSERT_EQ(dialogs.physicalAsked.size(), 1u);
    EXPECT_EQ(dialogs.physicalAsked[0].remaining, 3000);
    EXPECT_FALSE(dialogs.physicalAsked[0].buy) << "a long hedge proposes a sale";
    EXPECT_EQ(dialogs.physicalAsked[0].description, L"Farm");
    ASSERT_NE(o, nullptr);
    EXPECT_DOUBLE_EQ(o->orderPrice, PlayToClose() * 2.0 - 10.0) << "the cash price whatever was typed";
    EXPECT_DOUBLE_EQ(o->filledPrice, o->orderPrice);
    EXPECT_EQ(o->quantity, 1000);
    EXPECT_EQ(account.PhysicalOrders().size(), 3u) << "the sale, the new one and the hedge's position record";
}

// ---- Walks and statistics ------------------------------------------------------------------

TEST_F(OrderEntryTest, WalksOverOrdersAndTransactions) {
    FuturesOptionOrder* option = FilledOption(true, true, 450, 5, 2);
    // The flag decides whether futures orders created by exercises are included. Neither walk
    // reports the option itself as a futures order.
    EXPECT_EQ(account.GetFirstOrder(false), nullptr) << "only an option order";
    EXPECT_EQ(account.GetFirstOptionOrder(), option);
    EXPECT_EQ(account.GetNextOptionOrder(), nullptr);
    dialogs.exerciseAnswers = {ExerciseEntry{L"0", L"1"}};
    ASSERT_TRUE(account.ExerciseOption(option));
    FuturesOrder* later = Pending(true, kStop, 500, 12);
    // The account remembers where a walk stands between calls, so First starts it and Next
    // continues it with the same flag. The exercise child of bar 10 comes before the stop of bar
    // 12. A second walk of the same kind begun inside the first would disturb it.
    EXPECT_EQ(account.GetFirstOrder(true), option->Children()[0].get());
    EXPECT_EQ(account.GetNextOrder(true), later);
    EXPECT_EQ(account.GetNextOrder(true), nullptr);
    EXPECT_EQ(account.GetFirstOrder(false), later);

    account.InsertTransaction({Date(1), 100, true});
    account.InsertTransaction({Date(2), 200, true});
    const OrvaDeposit* t = account.GetFirstTransaction();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->amount, 100);
    EXPECT_EQ(account.GetNextTransaction()->amount, 200);
    EXPECT_EQ(account.GetNextTransaction(), nullptr);
    // After the end the transaction walk has no memory of being finished: one null is returned and
    // the next call begins again. A loop must stop at the first null, or it runs round for good.
    EXPECT_EQ(account.GetNextTransaction()->amount, 100) << "starts again at the first";
}

// Twenty-five filled orders of the largest quantity: the contract counts go
// past 32 bits and are summed wide, never wrapped ("Long -2147483647").
TEST_F(OrderEntryTest, ContractCountsOfManyLargestOrdersAreSummedWide) {
    constexpr int kOrders = 25;
    for (int i = 0; i < kOrders; ++i) Pending(true, kMarket, 0.0, 2, kMaxOrderQuantity);
    account.ComputeAsOf(Date(10));
    // One factor is widened before the multiplication, so the product is computed in 64 bits.
    // Widening the finished product would be too late, as the overflow would have happened
    // already.
    const std::int64_t expected = static_cast<std::int64_t>(kOrders) * kMaxOrderQuantity;
    EXPECT_EQ(account.GetCountByKind(0), expected) << "long contracts";
    EXPECT_EQ(account.GetCountByKind(1), 0) << "short contracts";
    EXPECT_EQ(account.GetCountByKind(2), expected) << "net contracts of the chart";
    // The equity is checked for being finite, not for an amount. Quantities of this size go into
    // the money sums too, and an infinity or a NaN there would spread to everything computed from
    // it.
    EXPECT_TRUE(std::isfinite(account.accountEquity.Cents())) << account.accountEquity.Cents();
}

TEST_F(OrderEntryTest, StatisticsByKind) {
    // The totals are written straight into the account and no recompute is run, which would
    // replace them. Each value is different, so a result shows which field it was read from.
    account.chartNetFutures = -4;
    account.longFuturesCount = 6;
    account.optionCounts = {1, 2, 3, 4};
    account.optionCountsChart = {11, 12, 13, 14};
    account.optionDeltaTotals = {0.5, 0, 0, 0};
    account.openFuturesPLChart = Money::FromDollars(-25.0);
    account.usableMargin = Money::FromDollars(1234.5);
    struct Case {
        int kind;
        std::int32_t count;
    };
    // The option kinds come in pairs, the odd number for the whole account and the next even one
    // for the chart: 3 and 4 give 3 and 13, 5 and 6 give 1 and 11. The kinds do not run in the
    // order of the array, since kind 3 reads its third element and kind 5 its first. Kinds 2 and
    // 20 are two numbers for the same net count.
    for (const Case& c : std::vector<Case>{{0, 6}, {2, -4}, {20, -4}, {3, 3}, {4, 13}, {5, 1}, {6, 11}, {7, 4},
                                           {8, 14}, {9, 2}, {10, 12}})
        EXPECT_EQ(account.GetCountByKind(c.kind), c.count) << "kind " << c.kind;
    EXPECT_EQ(account.GetTotalByKind(0), 0.0);
    EXPECT_EQ(account.GetTotalByKind(5), 0.5);
    // One total that is not zero among the four is enough for this to be true.
    EXPECT_TRUE(account.HasOptionDeltaTotals());
    EXPECT_DOUBLE_EQ(account.GetOpenPLByKind(3), -25.0);
    // A kind outside the known ones falls back to the chart's overall open profit instead of
    // failing.
    EXPECT_DOUBLE_EQ(account.GetOpenPLByKind(99), account.openPLChart.ToFraction());
    EXPECT_DOUBLE_EQ(account.GetAccountValueByKind(1), 1234.5);
    EXPECT_EQ(account.GetDayValueA(2), 0.0);
}

TEST_F(SpreadEntryTest, ASpreadHasOneMarkerOnItsSpreadChart) {
    dialogs.spreadAnswers = {Answer(true, 1, Date(4))};
    FuturesOrder* buyLeg = account.EditSpreadOrder(nullptr, Date(4), -150.0, true);
    ASSERT_NE(buyLeg, nullptr);
    // This order is on the spread's chart and pending, so the shown mark alone keeps it from
    // having a marker.
    FuturesOrder* hidden = Pending(true, kStop, 500, 3);
    hidden->contract = spread;
    hidden->SetAssociation(AssocShown, false);
    std::vector<const OrderBase*> marked = account.MarkedOrders();
    // Beside the spread, its position (the spread filled) has its own marker.
    const auto position = std::find_if(marked.begin(), marked.end(),
                                       [](const OrderBase* o) { return o->TestAssociation(AssocPosition); });
    ASSERT_NE(position, marked.end());
    EXPECT_EQ((*position)->contract, spread);
    // The position's marker is taken out after its own check, so that the comparison that follows
    // can demand exactly one marker for the spread. The sell leg would show up there as a second
    // entry.
    marked.erase(position);
    EXPECT_EQ(marked, std::vector<const OrderBase*>{buyLeg});
    host.chart.key = corn;
    EXPECT_TRUE(account.MarkedOrders().empty()) << "the legs show none on their own charts";
    host.chart.chartType = 4;
    EXPECT_TRUE(account.MarkedOrders().empty()) << "no markers on a monthly chart";
    // The sell leg has no marker and no place of its own in the list, but it can still be
    // selected. The search for the flagged order therefore has to follow the links from the buy
    // legs, and so does the reset that clears the flag.
    buyLeg->LinkedOrder()->SetAssociation(AssocSelected, true);
    EXPECT_EQ(account.FindFirstFlaggedOrder(), buyLeg->LinkedOrder());
    account.ResetOrderDrawState();
    EXPECT_EQ(account.FindFirstFlaggedOrder(), nullptr);
}

/// The order markers the account keeps on the current chart.
std::vector<orva::tools::ToolOrderFutures*> FuturesMarkersOf(test::FakeHost& host) {
    // Markers are found by their type among the chart's tools, in the chart's order. A removed
    // marker is first just flagged and stays in the list until the clean-up, so flagged ones are
    // skipped. The pointers are borrowed and end with that clean-up.
    std::vector<orva::tools::ToolOrderFutures*> markers;
    for (orva::tools::Tool* t : host.CurrentChartTools())
        if (auto* m = dynamic_cast<orva::tools::ToolOrderFutures*>(t); m && !m->IsMarkedForDeletion())
            markers.push_back(m);
    return markers;
}

// Returns the address of the order behind a marker, untyped so that futures, option and physical
// orders can be compared in the same way. A marker with no order gives null, which keeps a failing
// test from crashing.
const void* ShownOrder(const orva::tools::ToolOrderMarker* marker) {
    return marker != nullptr && marker->GetOrder() != nullptr ? marker->GetOrder()->OrderIdentity() : nullptr;
}

TEST_F(OrderEntryTest, MarkersFollowTheShownOrdersOfTheChartAndSurviveARebuild) {
    FuturesOrder* first = Pending(true, kStop, Close(3) + 5, 3);
    FuturesOrder* hidden = Pending(false, kLimit, Close(3) + 5, 3);
    hidden->SetAssociation(AssocShown, false);
    account.SyncOrderMarkers();
    auto markers = FuturesMarkersOf(host);
    ASSERT_EQ(markers.size(), 1u) << "a hidden order has no marker";
    EXPECT_EQ(ShownOrder(markers[0]), first);
    EXPECT_TRUE(markers[0]->IsInPriceChart());
    // The address is kept to prove that a later rebuild reuses the marker. Replacing it would lose
    // whatever the chart was doing with that object.
    orva::tools::ToolOrderFutures* firstMarker = markers[0];

    // A second order joins at the head; the first keeps its marker object.
    FuturesOrder* second = Pending(false, kLimit, Close(4) + 5, 4);
    second->SetAssociation(AssocSelected, true);
    account.AddOrderMarker(*second);
    markers = FuturesMarkersOf(host);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(ShownOrder(markers[0]), second);
    EXPECT_TRUE(markers[0]->IsSelected()) << "a rebuilt marker is selected by its order";
    EXPECT_EQ(markers[1], firstMarker);

    // Selecting the first marker moves the selection in the orders.
    firstMarker->SetSelected(true);
    EXPECT_EQ(account.FindFirstFlaggedOrder(), first);
    // Selection is single and lives in the orders. Selecting the first marker has to clear the
    // mark of the second order, or the next rebuild would show two selected markers.
    EXPECT_FALSE(second->TestAssociation(AssocSelected));

    // A deleted order's marker goes at the next clean-up; the other stays selected by its order.
    EXPECT_TRUE(account.DeleteOrder(first, false));
    EXPECT_TRUE(firstMarker->IsMarkedForDeletion());
    // The flagged marker is removed here and its pointer must not be used from this line on. The
    // synchronisation that follows finds the other order's marker still valid and adds nothing for
    // the deleted one.
    host.RemoveMarkedTools();
    account.SyncOrderMarkers();
    markers = FuturesMarkersOf(host);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(ShownOrder(markers[0]), second);

    // An option order of the chart's contract gets the option marker, a put with the put's letter.
    FuturesOptionOrder* put = FilledOption(false, true, 400.0, 1, 5);
    account.SyncOrderMarkers();
    orva::tools::ToolOrderFuturesOption* optionMarker = nullptr;
    for (orva::tools::Tool* t : host.CurrentChartTools())
        if (auto* m = dynamic_cast<orva::tools::ToolOrderFuturesOption*>(t); m && !m->IsMarkedForDeletion())
            optionMarker = m;
    ASSERT_NE(optionMarker, nullptr);
    EXPECT_EQ(ShownOrder(optionMarker), put);
    EXPECT_EQ(optionMarker->GetOptionLetter(), 'P');

    // On a monthly chart no order has a marker.
    host.chart.chartType = 4;
    account.SyncOrderMarkers();
    EXPECT_TRUE(FuturesMarkersOf(host).empty());
    // No clean-up has run since the synchronisation, so the pointer can still be read. The option
    // marker is flagged for deletion and not yet destroyed.
    EXPECT_TRUE(optionMarker->IsMarkedForDeletion());
}

TEST_F(OrderEntryTest, APhysicalTransactionsMarkerReachesItsHedgeRecord) {
    auto physical = std::make_unique<FuturesPhysicalOrder>();
    physical->SetContract(corn);
    physical->SetUserDescription(L"Corn crop");
    physical->buy = false;
    physical->quantity = 5000;
    physical->SetAllDates(Date(4));
    physical->orderPrice = Close(4);
    FuturesPhysicalOrder* transaction = physical.get();
    account.AddPhysicalOrder(std::move(physical));
    // The record uses the same contract and description as the transaction, which is the link
    // between the two. The reference is kept to see a change made through the marker arrive in the
    // account.
    HedgeInfo& hedge = account.GetOrCreateHedgeInfo(corn, L"Corn crop");
    account.SyncOrderMarkers();
    orva::tools::ToolOrderPhysical* marker = nullptr;
    for (orva::tools::Tool* t : host.CurrentChartTools())
        if (auto* m = dynamic_cast<orva::tools::ToolOrderPhysical*>(t); m && !m->IsMarkedForDeletion()) marker = m;
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(ShownOrder(marker), transaction);
    orva::tools::MarkedOrder& view = *marker->GetOrder();
    orva::tools::MarkedOrderValues v;
    ASSERT_TRUE(view.Read(v));
    EXPECT_TRUE(v.filled) << "a placed transaction counts as filled at once";
    EXPECT_EQ(v.description, L"Corn crop");
    ASSERT_TRUE(view.FindHedge().has_value());
    // The view writes to the hedge record itself and holds no copy, so the account sees the new
    // basis at once.
    view.SetHedgeBasis(-12.5);
    EXPECT_DOUBLE_EQ(hedge.basis.ToFraction(), -12.5);
    // A transaction of another description has no hedge record to reach.
    transaction->SetUserDescription(L"Other");
    // The record is looked up at the time of the call and not remembered. Renaming the transaction
    // cuts it off at once, although the same marker found its hedge just before.
    EXPECT_FALSE(view.FindHedge().has_value());
}

TEST_F(OrderEntryTest, TheAutopilotsOrdersShowAsMarkersOutsideTheOrderList) {
    orva::autopilot::AutopilotOrder entry;
    entry.buy = true;
    entry.type = orva::autopilot::kOrderMarket;
    entry.quantity = 2;
    entry.date = Date(4);
    entry.price = Close(4);
    entry.SetFilled(Close(5), Date(5));
    // Recording comes after the price, date and fill are set, for both orders. The fill on bar 5
    // then belongs to what was recorded for the entry, while the stop is recorded as pending.
    entry.Record();
    orva::autopilot::AutopilotOrder stop;
    stop.buy = false;
    stop.type = orva::autopilot::kOrderStop;
    stop.date = Date(5);
    stop.price = Close(5) - 3;
    stop.Record();
    // The count is taken just before the sink works, so the comparison after it shows that no
    // order was added to the account's own list.
    const std::size_t listed = account.Orders().Size();

    AccountAutopilotOrders sink(account);
    sink.Place(entry);
    sink.Place(stop);
    sink.Finish();
    EXPECT_EQ(sink.Shown(), 2);
    EXPECT_EQ(account.Orders().Size(), listed) << "the Autopilot's orders never join the account";
    EXPECT_EQ(host.hints.back(), orva::chart::hint::kChartDisplay);
    auto markers = FuturesMarkersOf(host);
    ASSERT_EQ(markers.size(), 2u);
    // The new markers go to the head of the list, so the stop placed last is at index 0 and the
    // entry at index 1. The same value object is read into twice, and the stop must overwrite the
    // filled and buy flags left by the entry.
    orva::tools::MarkedOrderValues v;
    ASSERT_TRUE(markers[1]->GetOrder()->Read(v));  // the entry, placed first
    EXPECT_TRUE(v.autopilot && v.buy && v.filled);
    EXPECT_EQ(v.orderDate, Date(4));
    EXPECT_EQ(v.filledDate, Date(5));
    EXPECT_DOUBLE_EQ(v.filledPrice, Close(5));
    EXPECT_EQ(v.quantity, 2);
    EXPECT_TRUE(markers[0]->IsAutopilotOrder());
    ASSERT_TRUE(markers[0]->GetOrder()->Read(v));
    EXPECT_FALSE(v.filled || v.buy);
    EXPECT_EQ(v.orderType, orva::autopilot::kOrderStop);
    EXPECT_FALSE(markers[0]->GetOrder()->MovableOnChart()) << "the back-test's orders stay where it left them";

    // The account's own marker work keeps them; a refresh of the markers takes them away.
    Pending(true, kStop, Close(3) + 5, 3);
    account.SyncOrderMarkers();
    // Two markers of the back-test and one of the account's new stop. Synchronising leaves foreign
    // markers alone, while the refresh rebuilds from the account's orders and so removes those
    // without an order there.
    EXPECT_EQ(FuturesMarkersOf(host).size(), 3u);
    account.RefreshChartOrders();
    markers = FuturesMarkersOf(host);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_FALSE(markers[0]->IsAutopilotOrder());

    // A monthly chart takes none.
    host.chart.chartType = 4;
    AccountAutopilotOrders monthly(account);
    monthly.Place(entry);
    // Placing on a monthly chart is ignored and not counted, so the number shown stays in step
    // with the markers that exist.
    EXPECT_EQ(monthly.Shown(), 0);
}

TEST_F(OrderEntryTest, AMarkersLabelColourAndFontAreTheLookItPaintsWith) {
    // A marker of each kind the account shows, one of the Autopilot's, and a preview.
    FuturesOrder* futures = Pending(true, kStop, Close(3) + 5, 3);
    FuturesOptionOrder* put = FilledOption(false, true, 400.0, 1, 5);
    auto physical = std::make_unique<FuturesPhysicalOrder>();
    physical->SetContract(corn);
    physical->quantity = 5000;
    physical->SetAllDates(Date(4));
    physical->orderPrice = Close(4);
    FuturesPhysicalOrder* transaction = physical.get();
    account.AddPhysicalOrder(std::move(physical));
    account.SyncOrderMarkers();
    orva::autopilot::AutopilotOrder entry;
    entry.buy = true;
    entry.type = orva::autopilot::kOrderMarket;
    entry.quantity = 1;
    entry.date = Date(4);
    entry.price = Close(4);
    entry.Record();
    AccountAutopilotOrders sink(account);
    sink.Place(entry);
    sink.Finish();
    // Finds the marker of a given order by its address. Null stands for the Autopilot's marker,
    // since its order is not one the test holds a pointer to.
    auto markerShowing = [&](const void* order) -> orva::tools::ToolOrderMarker* {
        for (orva::tools::Tool* t : host.CurrentChartTools())
            if (auto* m = dynamic_cast<orva::tools::ToolOrderMarker*>(t); m && !m->IsMarkedForDeletion()) {
                if (order == nullptr ? m->IsAutopilotOrder() : ShownOrder(m) == order) return m;
            }
        return nullptr;
    };
    // The preview stands for the order tool before anything is placed. It has no order behind it,
    // so its own style block is where a change of look has to go.
    orva::tools::ToolOrderFutures preview;

    struct Case {
        const char* name;
        orva::tools::Tool* marker;
        // This is a function and not a stored look, because it has to be read again after each
        // change. A copy taken at the start would show the values from before the edit.
        std::function<orva::tools::MarkerLook()> painted;  ///< where the paint takes the look from
    };
    const Case cases[] = {
        {"a futures order's marker", markerShowing(futures), [&] { return MarkerLookOf(futures->look); }},
        {"an option order's marker", markerShowing(put), [&] { return MarkerLookOf(put->look); }},
        {"a physical transaction's marker", markerShowing(transaction),
         [&] { return MarkerLookOf(transaction->look); }},
        {"an Autopilot order's marker", markerShowing(nullptr), [] { return orva::tools::AutopilotMarkerLook(); }},
        {"the order tool's preview", &preview, [&] { return orva::tools::MarkerLook{preview.GetStyle(), false}; }},
    };
    std::uint32_t colour = 0x102030;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.marker, nullptr);
        // The marker's own style is copied before the changes, for the comparison at the end of
        // the round.
        const orva::settings::ToolStyle own = c.marker->GetStyle();
        // Each round gets a new colour, the first being 0x112131. If two markers shared one look
        // by mistake, a colour left by the round before could not make the check pass.
        colour += 0x010101;
        c.marker->SetFontColor(colour);
        EXPECT_EQ(c.painted().style.fontColor, colour);
        EXPECT_EQ(c.marker->GetFontColor(), colour);
        orva::platform::LogFont font = c.marker->GetLogFont();
        EXPECT_EQ(font.FaceName(), c.painted().style.font.FaceName());
        // The font is read, changed and written back whole, so the fields not touched here are
        // kept. Height, slant and face are all checked because each could be lost separately on
        // the way to the order's look.
        font.height = 125;
        font.italic = 1;
        font.SetFaceName(L"Courier New");
        c.marker->SetLogFont(font);
        const orva::platform::LogFont painted = c.painted().style.font;
        EXPECT_EQ(painted.height, 125);
        EXPECT_EQ(painted.italic, 1);
        EXPECT_EQ(painted.FaceName(), L"Courier New");
        EXPECT_EQ(c.marker->GetLogFont().height, 125);
        // The setters of an order's marker write to the look that order or the Autopilot keeps,
        // and the marker's own block stays as it was. The preview is left out because for it the
        // own block is the look, and there the change must be seen.
        if (c.marker != &preview) {
            EXPECT_EQ(c.marker->GetStyle().fontColor, own.fontColor) << "a marker of an order keeps its own block";
            EXPECT_EQ(c.marker->GetStyle().font.height, own.font.height);
        }
    }
    EXPECT_NE(MarkerLookOf(futures->look).style.fontColor, orva::tools::AutopilotMarkerLook().style.fontColor)
        << "the Autopilot's look is its own";
}

TEST_F(OrderEntryTest, AMarkerDraggedOnTheChartMovesItsOrderUnderThePriceRules) {
    FuturesOrder* stop = Pending(true, kStop, Close(3) + 5, 3);
    account.SyncOrderMarkers();
    auto markers = FuturesMarkersOf(host);
    ASSERT_EQ(markers.size(), 1u);
    // The marker's chart: the corn bars, bar i at x = 5 + 10 i, 8 pixels a price unit.
    orva::tools::test::FakeToolChart toolChart;
    for (const auto& bar : cornData->GetRecords())
        toolChart.bars.push_back({bar.GetOpen(), bar.GetHigh(), bar.GetLow(), bar.GetClose()});
    toolChart.firstDate = Date(0);
    toolChart.dayStep = 1;
    toolChart.currentBar = host.chart.currentBar;
    toolChart.tickSize = 0.25f;
    orva::tools::ToolOrderFutures& marker = *markers[0];
    // The marker is moved to a chart whose geometry the test controls. Its order still belongs to
    // the account, so a drag on this chart is judged and carried out there.
    marker.SetOwner(&toolChart);
    int origin = 5;
    orva::tools::ToolDrawContext context = orva::tools::test::TestContext(&origin);
    // The window is 32 price units high with bar 10's close in the middle. At 8 pixels a unit, a
    // price 2 above the close lies (16 - 2) * 8 = 112 pixels from the top and one 2 below it (16 +
    // 2) * 8 = 144.
    const float top = Close(10) + 16.0f;
    context.topPrice = top;
    context.bottomPrice = top - 32.0f;
    marker.SetDrawContext(context);
    auto yOf = [&](float price) { return static_cast<int>((top - price) * 8.0f); };
    // The tool chart counts days without weekends: its current bar 10 is given
    // the contract's date of bar 10, where the move goes.
    toolChart.firstDate = Date(10) + (-10);
    marker.SetDragging(true);
    // The price is rounded to quarters, the tick size of the chart. The drag turns pixels back
    // into a price on a tick, so an expected value between two ticks could not be met. One tick is
    // 2 pixels here.
    const float above = std::round((Close(10) + 2.0f) * 4.0f) / 4.0f;
    // The x position is that of bar 5, which is before the current bar 10. The order goes to bar
    // 10 in spite of it, so a drag cannot place an order in the past.
    marker.DragHandle(5 + 10 * 5, yOf(above), 0, false);
    EXPECT_EQ(stop->orderDate, Date(10)) << "a drag before the current bar moves the order to it";
    EXPECT_FLOAT_EQ(static_cast<float>(stop->orderPrice), above);
    // A stop below the close is refused and the order stays.
    const float below = std::round((Close(10) - 2.0f) * 4.0f) / 4.0f;
    marker.DragHandle(5 + 10 * 5, yOf(below), 0, false);
    EXPECT_FLOAT_EQ(static_cast<float>(stop->orderPrice), above);
    EXPECT_EQ(prompter.Count(), 0u) << "a drag shows no message";
}

}  // namespace
}  // namespace orva::trading

namespace orva::trading {
namespace {

TEST(OrderEntryDepositProposal, ShortfallsToWholeCents) {
    struct Case {
        const char* name;
        double cost, funds;
        float proposal;
    };
    // The shortfall is rounded up to a cent, but very small remainders are dropped first. A
    // shortfall of 10.001 becomes 10.01, while 10.0005 stays at 10.00. Dropping them keeps the
    // noise of a floating point subtraction, as in 110.0 less 100.0, from adding a cent to an
    // exact amount.
    const Case cases[] = {
        {"a tenth of a cent more adds a cent", 110.001, 100.0, 10.01f},
        {"whole cents stay", 110.0, 100.0, 10.0f},
        {"half a cent adds a cent", 10.005, 0.0, 10.01f},
        {"a twentieth of a cent is dropped", 10.0005, 0.0, 10.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(OrvaAccount::DepositProposal(c.cost, c.funds), c.proposal) << c.name;
}

class CalculatorOrdersTest : public OrderEntryTest {
protected:
    // Adds what the option calculator needs to the corn account: a chart with strikes, a margin of
    // 1000 for a sold contract and 50 dollars a point. The 1000 dollars are paid in the day before
    // the first bar, so they are available on every bar the tests use.
    void SetUp() override {
        OrderEntryTest::SetUp();
        host.chart.strikeCount = 4;
        host.chart.initialMargin = 1000.0f;
        host.chart.pointValue = 50;
        account.InsertTransaction({Date(0) - 1, 1000.0, true});
    }
    // Builds a call that is not yet in the account. The caller owns it and can hand it to the
    // scripted calculator as one of the orders the user has added.
    std::unique_ptr<FuturesOptionOrder> Option(bool buy, std::int32_t quantity, double premium, std::size_t bar) {
        auto o = std::make_unique<FuturesOptionOrder>();
        o->SetFill(corn, 450, Date(bar), true, buy);
        o->SetContract(corn);
        o->SetQuantity(quantity);
        o->SetPremium(premium);
        return o;
    }
    std::size_t OptionOrders() const {
        std::size_t n = 0;
        // Position records are options in the same list, and the recompute adds them on its own.
        // Leaving them out makes the count that of the orders placed.
        for (const auto& o : account.Orders().Orders())
            n += o->Kind() == OrderKind::Option && !o->TestAssociation(AssocPosition) ? 1 : 0;
        return n;
    }
};

TEST_F(CalculatorOrdersTest, ItNeedsAChartWithStrikes) {
    host.chart.strikeCount = 0;
    account.PlaceOptionOrder();
    host.hasChart = false;
    account.PlaceOptionOrder();
    // The two refusals have different captions, first for the chart without strikes and then for
    // no chart at all. In neither case does the calculator open.
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Error", L"Error: No chart open"}));
    EXPECT_TRUE(dialogs.calculatorShown.empty());
}

TEST_F(CalculatorOrdersTest, ASoldOptionCostsItsMarginAndABoughtOneItsPremium) {
    FuturesOptionOrder::SetCommission(5.0);
    // The fee is charged per contract and not per order. The two sold calls cost (5 + 1000) * 2 =
    // 2010 and their premium of 99 plays no part, while the three bought ones cost (5 + 4 * 50) *
    // 3 = 615.
    EXPECT_DOUBLE_EQ(account.OptionOrderCost(*Option(false, 2, 99.0, 5)), (5.0 + 1000.0) * 2);
    EXPECT_DOUBLE_EQ(account.OptionOrderCost(*Option(true, 3, 4.0, 5)), (5.0 + 4.0 * 50) * 3);
}

TEST_F(CalculatorOrdersTest, AShortfallAsksForADepositThenTestsTheOrderAgain) {
    test::ScriptedDialogs::CalculatorAnswer session;
    session.ok = true;
    session.added.push_back(Option(true, 1, 10.0, 8));   // 500 dollars: paid from the 1000
    session.added.push_back(Option(false, 3, 1.0, 5));   // 3000 dollars of margin on an earlier date
    // The cost has to be taken before the session is moved into the script, as the order goes with
    // it. It is 3000, and the 500 of the first order do not reduce the funds because that order is
    // dated on bar 8, after this one. The shortfall is thus 2000 against the opening 1000.
    const double cost = account.OptionOrderCost(*session.added[1]);
    dialogs.calculatorAnswers.push_back(std::move(session));
    dialogs.transactionAnswers = {{true, Date(5) - 1, OrvaAccount::DepositProposal(cost, 1000.0), 0}};
    prompter.Then(platform::kIdYes);
    account.PlaceOptionOrder();
    EXPECT_EQ(Captions(), std::vector<std::wstring>{L"Insufficient funds in account"});
    ASSERT_EQ(dialogs.deposits.size(), 1u);
    EXPECT_EQ(dialogs.deposits[0].date, Date(5) - 1) << "the day before the order";
    EXPECT_FLOAT_EQ(dialogs.deposits[0].amount, OrvaAccount::DepositProposal(cost, 1000.0));
    EXPECT_EQ(OptionOrders(), 2u) << "with the deposit both orders are placed";
    // The calculator was opened once, with nothing in it. After the deposit the waiting order is
    // tested again and placed without a return to the calculator.
    EXPECT_EQ(dialogs.calculatorShown, std::vector<std::size_t>{0});
    EXPECT_EQ(account.asOfDate, Date(10));
}

TEST_F(CalculatorOrdersTest, NoBringsTheCalculatorBackWithWhatIsLeft) {
    test::ScriptedDialogs::CalculatorAnswer session;
    session.ok = true;
    session.added.push_back(Option(true, 1, 10.0, 8));
    session.added.push_back(Option(false, 3, 1.0, 5));
    dialogs.calculatorAnswers.push_back(std::move(session));
    // An answer built with its defaults counts as Cancel. It is needed because declining the
    // deposit opens the calculator a second time, and the test has to end there.
    dialogs.calculatorAnswers.emplace_back();  // then Cancel
    prompter.Then(platform::kIdNo);
    account.PlaceOptionOrder();
    // The list gives the number of orders in the calculator at each opening: none at first, then
    // the one that could not be paid. The order already placed is not offered again, so a second
    // OK could not enter it twice.
    EXPECT_EQ(dialogs.calculatorShown, (std::vector<std::size_t>{0, 1})) << "reopened with the order left";
    EXPECT_TRUE(dialogs.deposits.empty());
    EXPECT_EQ(OptionOrders(), 1u) << "the order placed before the No stays";
}

}  // namespace
}  // namespace orva::trading
