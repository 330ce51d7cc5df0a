// The order dialogs' decisions without a window: labels by state, the
// trailing-stop controls, the texts they show and read back, and the checks
// of their OK buttons with their messages.
#include "trading/OrderDialogRules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Utf8.h"
#include "trading/OrderPriceRules.h"

namespace orva::trading {
namespace {

using orva::marketdata::VDate;

// Pins how the two inputs combine: the cancelled flag outranks the mode, so modes 1 and 2 both
// turn into the "Cancelled" label with everything locked. Without the flag, each later stage locks
// more: a filled order (2) keeps only its price editable, and an exercise order (3) keeps nothing,
// though it still shows "Filled on:".
TEST(OrderDialogRulesTest, FuturesLookByModeAndCancelled) {
    struct Case {
        const char* name;
        int mode;
        bool cancelled;
        const wchar_t* title;
        const wchar_t* dateLabel;
        bool fields;
        bool price;
    };
    // The last two columns map to orderFieldsEnabled and priceEnabled. They are separate flags
    // because of the filled row, the one case here where they differ.
    const Case cases[] = {
        {"new order", 0, false, L"Place Futures Order", L"Placement date:", true, true},
        {"pending order", 1, false, L"Edit Futures Order", L"Placed on:", true, true},
        {"filled order: price only", 2, false, L"Edit Futures Order", L"Filled on:", false, true},
        {"cancelled pending order: nothing", 1, true, L"Edit Futures Order", L"Cancelled", false, false},
        {"cancelled filled order: nothing", 2, true, L"Edit Futures Order", L"Cancelled", false, false},
        {"exercise order: nothing", 3, false, L"Edit Futures Order", L"Filled on:", false, false},
    };
    for (const Case& c : cases) {
        const FuturesOrderLook look = FuturesOrderLookOf(c.mode, c.cancelled);
        EXPECT_EQ(look.title, c.title) << c.name;
        EXPECT_EQ(look.dateLabel, c.dateLabel) << c.name;
        EXPECT_EQ(look.orderFieldsEnabled, c.fields) << c.name;
        EXPECT_EQ(look.priceEnabled, c.price) << c.name;
    }
}

// The three flags narrow from left to right: the type opens the box, the box opens the mode list,
// and the mode decides whether the amount is open. A trailing flag left set on another order type
// must open nothing, which is why the market and limit rows pass true.
TEST(OrderDialogRulesTest, TrailingControlsFollowTypeBoxAndMode) {
    struct Case {
        const char* name;
        int type;
        bool trailing;
        int mode;
        TrailEnables expected;
    };
    // Type codes here are those of the futures dialog: 0 market, 1 stop, 2 limit, 5 MOO. The
    // spread dialog numbers its types differently (0 is its stop), so codes must not be carried
    // from one to the other. Mode 0 counts as a mode that takes an amount, so the edit stays open
    // until a mode is picked.
    const Case cases[] = {
        {"stop without trailing: only the box", 1, false, 1, {true, false, false}},
        {"stop trailing by dollars", 1, true, 1, {true, true, true}},
        {"stop trailing bars back", 1, true, 2, {true, true, true}},
        {"stop trailing PSAR takes no amount", 1, true, 3, {true, true, false}},
        {"stop trailing HTD Blue Light takes no amount", 1, true, 5, {true, true, false}},
        {"stop trailing with no mode chosen yet", 1, true, 0, {true, true, true}},
        {"market order never trails", 0, true, 1, {false, false, false}},
        {"limit order never trails", 2, true, 2, {false, false, false}},
        {"MOO never trails", 5, false, 0, {false, false, false}},
    };
    for (const Case& c : cases) {
        const TrailEnables e = TrailEnablesOf(c.type, c.trailing, c.mode);
        // Comparing field by field, although TrailEnables has its own ==, lets a failure show
        // which control is wrong.
        EXPECT_EQ(e.box, c.expected.box) << c.name;
        EXPECT_EQ(e.mode, c.expected.mode) << c.name;
        EXPECT_EQ(e.amount, c.expected.amount) << c.name;
    }
}

TEST(OrderDialogRulesTest, TrailAmountTextByMode) {
    struct Case {
        const char* name;
        int mode;
        double amount;
        int ticks;
        const wchar_t* text;
    };
    // In mode 0 the amount is cut, not rounded: 5.9 shows as "5". A zero amount there gives an
    // empty text even with 3 ticks set, while mode 2 writes its ticks even when they are 0 ("3
    // 0"). The rows for modes 3 to 5 pass a real amount and ticks to show that both are ignored.
    const Case cases[] = {
        {"no mode: whole amount", 0, 5.0, 0, L"5"},
        {"no mode: fraction cut", 0, 5.9, 0, L"5"},
        {"no mode: zero prints nothing", 0, 0.0, 3, L""},
        {"dollars with cents", 1, 12.5, 0, L"12.50"},
        {"bars back and ticks", 2, 3.0, 2, L"3 2"},
        {"bars back and no ticks", 2, 3.0, 0, L"3 0"},
        {"PSAR", 3, 3.0, 2, L""},
        {"Zig Zag", 4, 3.0, 2, L""},
        {"HTD Blue Light", 5, 3.0, 2, L""},
    };
    for (const Case& c : cases) EXPECT_EQ(TrailAmountText(c.mode, c.amount, c.ticks), c.text) << c.name;
}

// The parser gets no trail mode, so one reading has to serve both forms that TrailAmountText
// writes: "12.50" gives 12.5 with 0 ticks, and "3 2" gives 3 and 2. It reports no error either;
// text it cannot read comes back as 0, so a caller cannot tell "abc" from an empty edit.
TEST(OrderDialogRulesTest, TrailAmountTextReadBack) {
    struct Case {
        const char* name;
        const wchar_t* text;
        double amount;
        int ticks;
    };
    // In "3 bars" the amount is kept and only the ticks fall back to 0: a bad second part does not
    // void the first. Ticks may be negative, as in "4 -1".
    const Case cases[] = {
        {"bars back plus ticks", L"3 2", 3.0, 2},
        {"dollars alone", L"12.50", 12.5, 0},
        {"leading blank", L"  7 1", 7.0, 1},
        {"negative ticks", L"4 -1", 4.0, -1},
        {"not a number", L"abc", 0.0, 0},
        {"empty", L"", 0.0, 0},
        {"text after the amount", L"3 bars", 3.0, 0},
    };
    for (const Case& c : cases) {
        const TrailAmount read = ParseTrailAmountText(c.text);
        EXPECT_DOUBLE_EQ(read.amount, c.amount) << c.name;
        EXPECT_EQ(read.ticks, c.ticks) << c.name;
    }
}

TEST(OrderDialogRulesTest, FuturesOkRefusesQuantityFirstThenPrice) {
    // Compared character by character, including the two blanks after "values." The spread
    // dialog's message has one blank there, so the two texts cannot share a constant.
    const std::wstring quantityText =
        L"Quantity field is invalid.\n\nOrders can only be placed for positive\nquantity values.  Please correct "
        L"the\nvalue in the quantity field.";
    const std::wstring priceText =
        L"Price Field is invalid.\n\nOrders can only be placed for a positive\nprice value. Please correct the calue "
        L"in\nthe price field";
    struct Case {
        const char* name;
        int quantity;
        double price;
        const wchar_t* caption;  // null: accepted
    };
    // The NaN row matters because every ordered comparison with NaN is false: a test written as
    // price <= 0 would let it through. The check has to be one that NaN fails, such as "not
    // greater than 0". In the row with both values wrong only the quantity is reported, as this
    // dialog returns a single message.
    const Case cases[] = {
        {"quantity and price positive", 1, 371.25, nullptr},
        {"quantity zero", 0, 371.25, L"Invalid Quantity"},
        {"quantity negative", -3, 371.25, L"Invalid Quantity"},
        {"both wrong: quantity first", 0, 0.0, L"Invalid Quantity"},
        {"price zero", 2, 0.0, L"Invalid Price"},
        {"price negative", 2, -1.5, L"Invalid Price"},
        {"price not a number", 2, std::nan(""), L"Invalid Price"},
    };
    for (const Case& c : cases) {
        const auto refusal = FuturesOrderOkRefusal(c.quantity, c.price);
        // ASSERT_EQ leaves the test on a mismatch, so past this line a refusal exists exactly when
        // the row has a caption. The continue below then keeps a null caption from being compared
        // with a wstring.
        ASSERT_EQ(refusal.has_value(), c.caption != nullptr) << c.name;
        if (!refusal) continue;
        EXPECT_EQ(refusal->caption, c.caption) << c.name;
        EXPECT_EQ(refusal->text, refusal->caption == L"Invalid Quantity" ? quantityText : priceText) << c.name;
    }
}

TEST(OrderDialogRulesTest, QuantityTextsBeyondTheBoundAreRefusedNeverWrapped) {
    // A typed number is read whole and bounded: one that a 32-bit cut would
    // wrap to a plausible order (99999999999 to 1215752191) is refused.
    struct Case {
        const char* name;
        const wchar_t* typed;
        bool accepted;
    };
    const Case cases[] = {
        {"three", L"3", true},
        {"the largest order", L"99999999", true},
        {"one past the largest", L"100000000", false},
        {"the 32-bit maximum", L"2147483647", false},
        {"eleven nines, which a 32-bit cut wraps", L"99999999999", false},
        {"a longer number than any integer holds", L"123456789012345678901234567890", false},
        {"a huge negative", L"-99999999999", false},
    };
    // Each text takes the path of a typed quantity: ParseQuantityText first, then the OK checks of
    // both dialogs on the same number. The two must agree, since the upper bound is common to
    // them.
    for (const Case& c : cases) {
        const std::int32_t quantity = ParseQuantityText(c.typed);
        const auto futures = FuturesOrderOkRefusal(quantity, 371.25);
        // Type 1 has no price rule, so a refusal here can only concern the quantity and front() is
        // that message. The futures call gets a positive price for the same reason.
        const auto spread = SpreadOrderOkRefusals(1, true, 1.0f, 1.0, quantity);
        const std::wstring futuresCaption = futures ? futures->caption : L"(accepted)";
        const std::wstring spreadCaption = spread.empty() ? L"(accepted)" : spread.front().caption;
        const std::wstring expected = c.accepted ? L"(accepted)" : L"Invalid Quantity";
        // The failure text shows the typed text and the number read from it, which tells a parsing
        // error from an error in the bound.
        EXPECT_EQ(futuresCaption, expected)
            << c.name << ": typed " << platform::WideToUtf8(c.typed) << ", read " << quantity;
        EXPECT_EQ(spreadCaption, expected)
            << c.name << ": typed " << platform::WideToUtf8(c.typed) << ", read " << quantity;
        // The accepted rows also tie the dialogs to QuantityInRange: a quantity that the dialogs
        // let pass must lie in that range too.
        if (c.accepted) EXPECT_TRUE(QuantityInRange(quantity)) << c.name << ": read " << quantity;
    }
    // 100000000 is one above the bound. The caption is the same as for 0 or less, but the text is
    // another one and names the largest order, so the caption alone does not identify the reason.
    EXPECT_EQ(FuturesOrderOkRefusal(100000000, 371.25)->text,
              L"Quantity field is invalid.\n\nOrders can only be placed for at most\n99,999,999 contracts. Please "
              L"correct the\nvalue in the quantity field.");
}

// Unlike the futures check, this one returns a list: a bad price does not hide a bad quantity. The
// price message comes before the quantity message.
TEST(OrderDialogRulesTest, SpreadOkChecksPriceAgainstCloseThenQuantity) {
    const std::wstring quantityText =
        L"Quantity field is invalid.\n\nOrders can only be placed for positive\nquantity values. Please correct "
        L"the\nvalue in the quantity field.";
    struct Case {
        const char* name;
        int type;
        bool buy;
        float price;
        int quantity;
        std::vector<std::wstring> texts;
    };
    // 12.25 and the prices below are exact in binary, so comparing the float price with the double
    // close brings no rounding into the rows at the boundary.
    const double close = 12.25;
    // Types here are 0 stop, 1 MOC and 2 limit. A stop must lie beyond the close in the order's
    // direction and a limit on the other side: with a close of 12.25, a buy stop at 12.5 passes
    // and a buy limit at 12.5 is refused. The close itself is not above the close, so a buy stop
    // at 12.25 is refused. MOC ignores the price, even -4.
    const Case cases[] = {
        {"buy stop at the close", 0, true, 12.25f, 1,
         {L"Stop orders to buy must be placed above\nthe placement date's market close price."}},
        {"buy stop a tick above", 0, true, 12.5f, 1, {}},
        {"sell stop above", 0, false, 12.5f, 1,
         {L"Stop orders to sell must be placed below\nthe placement date's market close price."}},
        {"sell stop below", 0, false, 12.0f, 1, {}},
        {"buy limit above", 2, true, 12.5f, 1,
         {L"Limit orders to buy must be placed below\nthe placement date's market close price."}},
        {"sell limit below", 2, false, 12.0f, 1,
         {L"Limit orders to sell must be placed above\nthe placement date's market close price."}},
        {"MOC at any price", 1, true, -4.0f, 1, {}},
        {"misplaced limit and no quantity: both, price first", 2, true, 13.0f, 0,
         {L"Limit orders to buy must be placed below\nthe placement date's market close price.", quantityText}},
        {"MOC with no quantity", 1, false, 1.0f, -1, {quantityText}},
    };
    for (const Case& c : cases) {
        const auto refusals = SpreadOrderOkRefusals(c.type, c.buy, c.price, close, c.quantity);
        // The sizes must match before the loop, which indexes the expected texts by the position
        // of the refusal. It also makes the rows with an empty list mean "no message at all".
        ASSERT_EQ(refusals.size(), c.texts.size()) << c.name;
        for (std::size_t i = 0; i < refusals.size(); ++i) {
            EXPECT_EQ(refusals[i].text, c.texts[i]) << c.name;
            EXPECT_EQ(refusals[i].caption, c.texts[i] == quantityText ? L"Invalid Quantity" : L"Incorrect Order")
                << c.name;
        }
    }
    EXPECT_EQ(SpreadLegLabels(true), std::make_pair(std::wstring(L"Leg 1 (Buy)"), std::wstring(L"Leg 2 (Sell)")));
    EXPECT_EQ(SpreadLegLabels(false), std::make_pair(std::wstring(L"Leg 1 (Sell)"), std::wstring(L"Leg 2 (Buy)")));
}

TEST(OrderDialogRulesTest, HelpPanesListTheirEntriesInOrder) {
    const auto futures = FuturesOrderTypeHelp();
    const std::vector<std::wstring> futuresTitles = {
        L"Limit Order ( LMT )",     L"Market If Touched ( MIT )", L"Market Order ( MKT )", L"Market On Open ( MOO )",
        L"Market On Close ( MOC )", L"Stop Order ( STP )",        L"Good 'Til Cancelled ( GTC )"};
    ASSERT_EQ(futures.size(), futuresTitles.size());
    // The order is part of the contract, not only the set of entries, so inserting or moving an
    // entry means changing this list as well.
    for (std::size_t i = 0; i < futures.size(); ++i) EXPECT_EQ(futures[i].title, futuresTitles[i]) << i;
    EXPECT_EQ(futures[2].explanation,
              L"A market order does not specify a price; it is executed at the best possible price "
              L"available.\r\n\r\nQuorvane fills these orders at the opening price of the next day's trading.");

    const auto spread = SpreadOrderTypeHelp();
    // Stops the test unless there are exactly five entries, which keeps the indexes below in
    // range: kSpreadHelpFirstShown is 4, the last entry, and the table uses 0 to 3.
    ASSERT_EQ(spread.size(), 5u);
    EXPECT_EQ(spread[kSpreadHelpFirstShown].title, L"Spread Order");
    const std::wstring lead = L"\r\n\r\nWhen placing a Spread Order:\r\n";
    struct Case {
        const char* name;
        int position;
        const wchar_t* title;
        const wchar_t* note;  // null: no spread note
    };
    // Positions are those of the spread list, which has its own order: MOC is entry 1 here but
    // entry 4 in the futures list. That is why the loop matches the two lists by title and not by
    // index.
    const Case cases[] = {
        {"limit with its note", 0, L"Limit Order ( LMT )",
         L"The Quorvane Spreads Trading Simulator uses Limit (Close Only) orders, which use the closing price."},
        {"MOC with its note", 1, L"Market On Close ( MOC )",
         L"The Quorvane Spreads Trading Simulator uses Market (On Close) orders because Spreads charts use close "
         L"prices."},
        {"stop with its note", 2, L"Stop Order ( STP )",
         L"The Quorvane Spreads Trading Simulator uses Stop (Close Only) orders, which use the closing price."},
        {"GTC without a note", 3, L"Good 'Til Cancelled ( GTC )", nullptr},
    };
    for (const Case& c : cases) {
        const OrderTypeHelp& h = spread[c.position];
        EXPECT_EQ(h.title, c.title) << c.name;
        // The result of find_if is dereferenced at once, so a title put in this table must also be
        // in the futures list. The explanation found there is the base text, and the spread entry
        // must repeat it exactly, followed by the lead and the note where there is one.
        const auto& same = *std::find_if(futures.begin(), futures.end(),
                                         [&](const OrderTypeHelp& f) { return f.title == c.title; });
        EXPECT_EQ(h.explanation, c.note ? same.explanation + lead + c.note : same.explanation) << c.name;
    }
}

TEST(OrderDialogRulesTest, OptionDeltaSignsAndTexts) {
    struct Case {
        const char* name;
        double dataDelta;
        bool call;
        bool buy;
        bool estimate;
        const wchar_t* text;
    };
    // The sign comes from the position and only the magnitude from the data, so a put delta stored
    // as -0.40 or as 0.40 gives "-0.40" when bought. The last row guards against negative zero:
    // negating 0.0 for a sold call would print as "-0.00".
    const Case cases[] = {
        {"bought call", 0.62, true, true, false, L"0.62"},
        {"sold call", 0.62, true, false, false, L"-0.62"},
        {"bought put", -0.40, false, true, false, L"-0.40"},
        {"sold put", -0.40, false, false, false, L"0.40"},
        {"put data stored positive, bought", 0.40, false, true, false, L"-0.40"},
        {"estimate marked", 0.5, true, true, true, L"0.50*"},
        {"no data: zero estimate", 0.0, true, true, true, L"0.00*"},
        {"no delta has no sign when sold", 0.0, true, false, false, L"0.00"},
    };
    // The sign is settled first and the text made from the result; the estimate flag adds the "*"
    // and leaves the number alone.
    for (const Case& c : cases)
        EXPECT_EQ(DeltaText(PositionDelta(c.dataDelta, c.call, c.buy), c.estimate), c.text) << c.name;
}

TEST(OrderDialogRulesTest, OptionTotalsLabelsAndSides) {
    struct TotalCase {
        const char* name;
        double premium;
        double pointValue;
        int quantity;
        const wchar_t* text;
    };
    // Worked through: 12.5 x 50 is 625 a contract, times 2 is $1250.00. A point value of -1 must
    // give $0.00 and not a negative total. In the single-precision row, 0.1 x 3 is narrowed to a
    // float before it is multiplied by 10.
    const TotalCase totals[] = {
        {"two contracts", 12.5, 50.0, 2, L"$1250.00"},
        {"no premium", 0.0, 50.0, 3, L"$0.00"},
        {"unknown symbol: point value -1", 12.5, -1.0, 2, L"$0.00"},
        {"single precision before the quantity", 0.1, 3.0, 10, L"$3.00"},
        {"zero quantity", 12.5, 50.0, 0, L"$0.00"},
    };
    for (const TotalCase& c : totals)
        EXPECT_EQ(OptionTotalText(c.premium, c.pointValue, c.quantity), c.text) << c.name;

    // The first argument sets the tense and the second the verb. Both are bool, so swapping them
    // compiles without a word; the two mixed cases, "Receive" and "Paid", would catch it.
    EXPECT_EQ(PayLabel(false, true), L"Pay");
    EXPECT_EQ(PayLabel(false, false), L"Receive");
    EXPECT_EQ(PayLabel(true, true), L"Paid");
    EXPECT_EQ(PayLabel(true, false), L"Received");

    struct LookCase {
        const char* name;
        bool premium;
        bool filled;
        const wchar_t* title;
        const wchar_t* label;
    };
    // The state is derived from two facts: no premium means a new order, a premium without a fill
    // means a pending one. Pending and filled share the title and differ only in the date label.
    const LookCase looks[] = {
        {"new", false, false, L"Place Options Order", L"Placement date:"},
        {"pending", true, false, L"Edit Options Order", L"Placed on:"},
        {"filled", true, true, L"Edit Options Order", L"Filled on:"},
    };
    for (const LookCase& c : looks) {
        EXPECT_EQ(OptionOrderLookOf(c.premium, c.filled).title, c.title) << c.name;
        EXPECT_EQ(OptionOrderLookOf(c.premium, c.filled).dateLabel, c.label) << c.name;
    }
    // Bought sides are 1 and 2, sold sides 3 and 4, with the put first in each pair. The arguments
    // are buy, then call, the reverse of PositionDelta, which takes call before buy.
    EXPECT_EQ(OptionSideCode(true, false), 1);
    EXPECT_EQ(OptionSideCode(true, true), 2);
    EXPECT_EQ(OptionSideCode(false, false), 3);
    EXPECT_EQ(OptionSideCode(false, true), 4);
}

TEST(OrderDialogRulesTest, StrikeListHighestFirstAndPrefixChoice) {
    // The strikes go in ascending by number. As texts "100" sorts before "90", so a descending
    // text sort would put it last; expecting it in front shows that the numeric order is kept and
    // only turned round.
    const auto list = StrikeListTexts({L"90", L"95", L"100"});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.front(), L"100");
    EXPECT_EQ(list.back(), L"90");
    struct Case {
        const char* name;
        const wchar_t* text;
        int index;
    };
    // The list is 100, 95, 90, so the prefix "9" meets 95 at index 1 before it reaches 90. An
    // empty text is a prefix of everything and picks index 0, the highest strike; with an empty
    // list there is nothing to pick and the result is -1.
    const Case cases[] = {
        {"exact strike", L"95", 1},
        {"prefix picks the first beginning with it", L"9", 1},
        {"absent strike", L"105", -1},
        {"empty text picks the first", L"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstEntryBeginningWith(list, c.text), c.index) << c.name;
    EXPECT_EQ(FirstEntryBeginningWith({}, L"95"), -1);
}

TEST(OrderDialogRulesTest, ExpirationTextWithDays) {
    const VDate expiry = VDate::FromYmd(2026, 2, 20);
    // Without a starting date the day count is left out altogether. With one it is signed and not
    // held at 0: January 21 to February 20 is 10 + 20 = 30 days, and starting from February 23,
    // after the expiration, gives -3.
    EXPECT_EQ(ExpirationText(expiry, std::nullopt), L"02/20/2026");
    EXPECT_EQ(ExpirationText(expiry, VDate::FromYmd(2026, 1, 21)), L"02/20/2026 (30 days)");
    EXPECT_EQ(ExpirationText(expiry, VDate::FromYmd(2026, 2, 23)), L"02/20/2026 (-3 days)");
}

TEST(OrderDialogRulesTest, OptionQuantityAndOkQuestions) {
    EXPECT_FALSE(OptionQuantityMessage(1));
    const auto zero = OptionQuantityMessage(0);
    ASSERT_TRUE(zero);
    // The message repeats the number entered, so a negative one shows its sign. The function only
    // words the change to 1; it takes the quantity by value and cannot make the change itself.
    EXPECT_EQ(zero->text, L"The quanty must be one or greater.\nYou entered (0).\nThe value will be set to (1)");
    EXPECT_EQ(zero->caption, L"Please enter a positive quantity.");
    EXPECT_EQ(OptionQuantityMessage(-4)->text,
              L"The quanty must be one or greater.\nYou entered (-4).\nThe value will be set to (1)");

    struct Case {
        const char* name;
        bool listed;
        double premium;
        const wchar_t* caption;  // null: no question
    };
    // At most one question comes back, and the unlisted strike is asked about before the premium.
    // With strike 450 unlisted and a premium of 0, only the strike is mentioned.
    const Case cases[] = {
        {"listed strike, premium", true, 12.5, nullptr},
        {"strike without data", false, 12.5, L"Warning: Strike price [ 450 ] not found"},
        {"strike question comes first", false, 0.0, L"Warning: Strike price [ 450 ] not found"},
        {"zero premium", true, 0.0, L"Warning: Invalid Premium [ 0-0 ]"},
        {"negative premium", true, -1.0, L"Warning: Invalid Premium [ 0-0 ]"},
    };
    for (const Case& c : cases) {
        // The premium arrives twice: the number decides whether to ask, and the text is only
        // quoted. The row with -1.0 therefore still shows "0-0" in its caption.
        const auto q = OptionOrderOkQuestion(c.listed, L"450", c.premium, L"0-0");
        ASSERT_EQ(q.has_value(), c.caption != nullptr) << c.name;
        if (q) EXPECT_EQ(q->caption, c.caption) << c.name;
    }
    EXPECT_EQ(OptionOrderOkQuestion(true, L"450", 0.0, L"0-0")->text,
              L"The premium for this option order looks invalid.\n\nIf the premium [ 0-0 ] is correct, click "
              L"YES\n\nTo go back and modify this option order, click NO.\n\nIs the premium correct?");
}

TEST(OrderDialogRulesTest, MoneyTextInTheCFormAndTheUsersForm) {
    struct Case {
        const char* name;
        const wchar_t* text;
        wchar_t point;
        wchar_t grouping;
        std::optional<double> value;
    };
    // The separators are passed in, so the rows do not depend on the locale of the machine. In a
    // comma locale "12.5" must still read as 12.5; simply dropping the point as a grouping
    // character would turn it into 125. "1e999" is too large for a double and gives nothing, not
    // infinity.
    const Case cases[] = {
        {"C form", L"1234.56", L'.', L',', 1234.56},
        {"C form with grouping", L"1,234.56", L'.', L',', 1234.56},
        {"dollar sign and blanks", L"  $250 ", L'.', L',', 250.0},
        {"negative", L"-5", L'.', L',', -5.0},
        {"zero", L"0", L'.', L',', 0.0},
        {"comma decimal locale", L"12,5", L',', L'.', 12.5},
        {"comma locale grouping", L"1.234,5", L',', L'.', 1234.5},
        {"C form in a comma locale", L"12.5", L',', L'.', 12.5},
        {"letters", L"abc", L'.', L',', std::nullopt},
        {"trailing letters", L"12abc", L'.', L',', std::nullopt},
        {"two points", L"1.2.3", L'.', L',', std::nullopt},
        {"empty", L"", L'.', L',', std::nullopt},
        {"a lone dollar", L"$", L'.', L',', std::nullopt},
        {"overflow", L"1e999", L'.', L',', std::nullopt},
    };
    for (const Case& c : cases) {
        const auto v = ParseMoneyText(c.text, c.point, c.grouping);
        // Whether a value is present is compared apart from the value, because 0 is a valid
        // reading: "0" gives a number and an empty text gives none.
        ASSERT_EQ(v.has_value(), c.value.has_value()) << c.name;
        if (v) EXPECT_DOUBLE_EQ(*v, *c.value) << c.name;
    }
}

TEST(OrderDialogRulesTest, TransactionAmountsCloseQuantitiesAndTheDiscontinuedQuestion) {
    EXPECT_EQ(TransactionAmountText(12.3456), L"12.35");
    EXPECT_EQ(TransactionAmountText(0.0), L"0.00");
    struct Case {
        const char* name;
        double amount;
        bool refused;
    };
    // The upper limit is inclusive: 1e12 passes. 1e39 lies above the largest float, about 3.4e38.
    // NaN is neither above 0 nor at or below it, so it needs the same care as the NaN price in the
    // futures check.
    const Case cases[] = {{"positive", 0.01, false},
                          {"zero", 0.0, true},
                          {"negative", -5.0, true},
                          {"a trillion", 1e12, false},
                          {"beyond a trillion: the account's float would be infinite at 1e39", 1e39, true},
                          {"not a number", std::nan(""), true}};
    for (const Case& c : cases) {
        const auto r = TransactionAmountRefusal(c.amount);
        ASSERT_EQ(r.has_value(), c.refused) << c.name;
        if (r) {
            // NaN > 0.0 is false, so NaN falls to the "positive number" text together with zero
            // and the negatives; only 1e39 expects the text with the limit.
            EXPECT_EQ(r->text, c.amount > 0.0 ? L"The amount is larger than an account can hold: enter at most "
                                                L"$1,000,000,000,000."
                                              : L"You must enter a positive number for the amount.")
                << c.name;
            EXPECT_EQ(r->caption, L"Incorrect Amount") << c.name;
        }
    }
    // Closing the whole position is allowed, so the bound is inclusive: 5 of 5 passes and 6 of 5
    // does not. Together with the empty text read as 0 further down, an empty edit raises no
    // message.
    EXPECT_FALSE(CloseQuantityRefusal(5, 5));
    EXPECT_FALSE(CloseQuantityRefusal(0, 5)) << "0 closes nothing, like Cancel";
    ASSERT_TRUE(CloseQuantityRefusal(6, 5));
    EXPECT_EQ(CloseQuantityRefusal(6, 5)->text,
              L"The position holds 5 contracts.\nYou cannot close more than that (you entered 6).");
    EXPECT_EQ(ParseQuantityText(L""), 0);
    EXPECT_EQ(ParseQuantityText(L"3x"), 3);

    // Both conditions are needed: there must be discontinued contracts and the setting must be 0.
    EXPECT_TRUE(ShouldAskToDeleteDiscontinued(true, 0));
    EXPECT_FALSE(ShouldAskToDeleteDiscontinued(true, 1));
    EXPECT_FALSE(ShouldAskToDeleteDiscontinued(false, 0));
}

// The margin call's texts, and a deposit made from it: one that covers the
// call (to the cent, as shown) is taken, a smaller one refused saying both amounts.
TEST(OrderDialogRulesTest, MarginCallTextsAndTheDepositThatCoversIt) {
    const MarginCallTexts t = MarginCallTextsOf(orva::marketdata::VDate::FromYmd(2025, 12, 2), 1234.5);
    EXPECT_EQ(t.date, L"Your account has a margin call as of 12/02/2025.");
    EXPECT_EQ(t.amount, L"Margin call amount: $1234.50");
    // Only the word "deposit" is required of the advice, in lower case; the rest of its wording
    // may change without touching this test, unlike the date and amount lines above.
    EXPECT_NE(t.advice.find(L"deposit"), std::wstring::npos);
    struct Case {
        const char* name;
        double deposit;
        double call;
        bool refused;
    };
    // The float nearest to 1234.57 is about 1234.569946, slightly below the double, so a plain
    // deposit < call would refuse a deposit that looks equal on screen. The comparison has to
    // forgive such a difference and still refuse 499.99 against 500, a whole cent short.
    const Case cases[] = {
        {"exactly the call", 500.0, 500.0, false},
        {"more than the call", 800.0, 500.0, false},
        {"the call's cents as a float holds them", static_cast<float>(1234.57), 1234.57, false},
        {"a cent short", 499.99, 500.0, true},
        {"nothing", 0.0, 200.0, true},
    };
    for (const Case& c : cases) {
        const auto r = MarginCallDepositRefusal(c.deposit, c.call);
        ASSERT_EQ(r.has_value(), c.refused) << c.name;
        if (r) EXPECT_EQ(r->caption, L"Margin Call") << c.name;
    }
    // Both amounts appear with two decimals.
    EXPECT_EQ(MarginCallDepositRefusal(499.99, 500.0)->text,
              L"A deposit of $499.99 does not cover the margin call of $500.00.\nDeposit at least the margin call amount.");
}

}  // namespace
}  // namespace orva::trading
