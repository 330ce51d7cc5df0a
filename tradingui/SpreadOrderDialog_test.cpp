// The spread order dialog built on a virtual display over real contracts (a
// spread of the test corn's March and July): what it shows of a new, a
// pending, a filled and a cancelled spread, the legs relabelled by side, a
// leg's fill making the spread price, and the price and quantity checks of
// its OK button against the placement date's close.
#include "tradingui/SpreadOrderDialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include "marketdata/VSymbolDatabase.h"
#include "testsupport/FakePrompter.h"
#include "trading/TradingTestSymbols.h"

namespace orva::tradingui {
namespace {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;
using orva::trading::SpreadOrderEntry;

// Builds the entry most tests here start from. March is leg 1 and July leg 2, so a bought spread
// buys March and sells July, and a sold one the reverse. The fills belong to the sides, not the
// months: 391.5 is the buy leg's and 396.75 the sell leg's whichever month holds it, and their
// difference, 391.5 - 396.75, is the spread price of -5.25.
SpreadOrderEntry SpreadOrderDialogEntry(bool editing, bool filled, bool cancelled, bool buy = false) {
    // The test symbols are set up before the contract keys that name the test corn are made.
    orva::trading::test::TradingSymbols::Ensure();
    const ContractKey march(orva::trading::test::kCornId, "2014H"), july(orva::trading::test::kCornId, "2014N");
    SpreadOrderEntry e;
    e.editing = editing;
    e.buy = buy;
    e.quantity = 2;
    e.orderType = 2;
    e.spreadPrice = -5.25;
    e.date = VDate::FromYmd(2014, 1, 15);
    e.firstRatio = 1;
    e.secondRatio = 2;
    e.filled = filled;
    e.cancelled = cancelled;
    e.buyLegContract = buy ? march : july;
    e.sellLegContract = buy ? july : march;
    e.buyLegFill = 391.5;
    e.sellLegFill = 396.75;
    e.commission = 9.25;
    e.placementClose = -4.0;
    return e;
}

// Sends the OK button's event straight to the dialog. The handler runs before ProcessWindowEvent
// returns, so a test can look at the outcome at once and needs no modal loop.
void SpreadOrderDialogPressOk(wxDialog& dialog) {
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(&dialog);
    dialog.ProcessWindowEvent(click);
}

// Each row builds a sold spread in one state and compares the title, the fill controls and what
// can still be edited. The entry's values are the same in each row, so the checks without a column
// hold for each state.
TEST(SpreadOrderDialogTest, ShowsTheSpreadByItsState) {
    struct Case {
        const char* name;
        bool editing, filled, cancelled;
        const char* title;
        bool fillsShown, orderEditable, sideEditable;
    };
    // The order and side columns agree in each row: a new or pending spread can be edited
    // throughout, a filled or cancelled one in neither. Only the filled row shows the fills.
    const Case cases[] = {
        {"new", false, false, false, "Place Spread Order", false, true, true},
        {"pending", true, false, false, "Edit Spreads Order", false, true, true},
        {"filled: the legs' fills shown", true, true, false, "Edit Spreads Order", true, false, false},
        {"cancelled: nothing", true, false, true, "Edit Spreads Order", false, false, false},
    };
    for (const Case& c : cases) {
        SpreadOrderDialog dialog(nullptr, SpreadOrderDialogEntry(c.editing, c.filled, c.cancelled));
        EXPECT_EQ(dialog.GetTitle(), c.title) << c.name;
        EXPECT_TRUE(dialog.SellCtrl()->GetValue()) << c.name;
        EXPECT_EQ(dialog.Leg1Label()->GetLabel(), "Leg 1 (Sell)") << c.name;
        EXPECT_EQ(dialog.Leg2Label()->GetLabel(), "Leg 2 (Buy)") << c.name;
        EXPECT_TRUE(dialog.Leg1Text()->GetLabel().StartsWith("Leg 1: ")) << c.name;
        EXPECT_EQ(dialog.TypeCtrl()->GetStringSelection(), "Limit") << c.name;
        EXPECT_EQ(dialog.QuantityCtrl()->GetValue(), "2") << c.name;
        EXPECT_EQ(dialog.PriceCtrl()->GetValue(), "-5.25") << c.name;
        EXPECT_EQ(dialog.CommissionCtrl()->GetValue(), "$9.25") << c.name;
        EXPECT_EQ(dialog.Leg1FillCtrl()->IsShown(), c.fillsShown) << c.name;
        EXPECT_EQ(dialog.FilledAtLabel()->IsShown(), c.fillsShown) << c.name;
        EXPECT_EQ(dialog.PriceCtrl()->IsEnabled(), c.orderEditable) << c.name;
        EXPECT_EQ(dialog.TypeCtrl()->IsEnabled(), c.orderEditable) << c.name;
        EXPECT_EQ(dialog.SellCtrl()->IsEnabled(), c.sideEditable) << c.name;
        EXPECT_EQ(dialog.QuantityCtrl()->IsEnabled(), c.sideEditable) << c.name;
        // A sold spread sells leg 1 (March): its text shows the sell leg's fill.
        EXPECT_EQ(dialog.Leg1FillCtrl()->GetValue(), "396.75") << c.name;
        EXPECT_EQ(dialog.Leg2FillCtrl()->GetValue(), "391.50") << c.name;
        // The fills and the commission come back in the rows that hide or disable controls too, so
        // a dialog accepted without a change loses nothing of the entry.
        const SpreadOrderEntry back = dialog.Answer();
        EXPECT_EQ(back.date, VDate::FromYmd(2014, 1, 15)) << c.name;
        EXPECT_DOUBLE_EQ(back.buyLegFill, 391.5) << c.name;
        EXPECT_DOUBLE_EQ(back.sellLegFill, 396.75) << c.name;
        EXPECT_DOUBLE_EQ(back.commission, 9.25) << c.name;
    }
}

// The fill texts belong to the legs, and the side decides which of them is the buy leg's. Turning
// a sold spread into a bought one therefore leaves the texts in place but swaps the two fills in
// the answer.
TEST(SpreadOrderDialogTest, SideRelabelsTheLegsAndFillsAreReadByTheNewSide) {
    SpreadOrderDialog dialog(nullptr, SpreadOrderDialogEntry(true, true, false));
    // Setting a radio button from code raises no event in wxWidgets, so the dialog's handler is
    // called by hand on the next line.
    dialog.BuyCtrl()->SetValue(true);
    dialog.OnSideChanged();
    EXPECT_EQ(dialog.Leg1Label()->GetLabel(), "Leg 1 (Buy)");
    EXPECT_EQ(dialog.Leg2Label()->GetLabel(), "Leg 2 (Sell)");
    EXPECT_EQ(dialog.Leg1FillCtrl()->GetValue(), "396.75") << "the fill texts stay";
    const SpreadOrderEntry back = dialog.Answer();
    EXPECT_TRUE(back.buy);
    // Leg 1's text, 396.75, was the sell leg's fill while the spread was sold. Leg 2's 391.50
    // moves to the sell leg in the same way.
    EXPECT_DOUBLE_EQ(back.buyLegFill, 396.75) << "leg 1's text is now the buy leg's fill";
    EXPECT_DOUBLE_EQ(back.sellLegFill, 391.5);
}

// The spread price follows from the two leg fills as the buy leg less the sell leg: 400.25 -
// 396.75 = 3.50. The entry's ratios are 1 and 2, and the price expected here is still the plain
// difference.
TEST(SpreadOrderDialogTest, ALegsFillMakesTheSpreadPrice) {
    SpreadOrderDialog dialog(nullptr, SpreadOrderDialogEntry(true, true, false, true));
    // A bought spread: leg 1 (March) is the buy leg.
    dialog.Leg1FillCtrl()->SetValue("400.25");
    // The handler is called directly, since changing the text from code moves no focus. Until it
    // runs, the price text is the one the dialog was built with.
    dialog.OnFillLeft();
    EXPECT_EQ(dialog.PriceCtrl()->GetValue(), "3.50");
    EXPECT_EQ(dialog.Leg1FillCtrl()->GetValue(), "400.25");
    EXPECT_DOUBLE_EQ(dialog.Answer().spreadPrice, 3.5);
}

// With hedging on, a corn calendar spread and its legs are shown in dollars:
// what the user types there is read in dollars too, the spread price and
// each leg's fill alike.
TEST(SpreadOrderDialogTest, PricesAreReadInTheUnitTheyAreShownIn) {
    // A filled and bought spread, so that the fills are shown and leg 1 is the buy leg at 391.5.
    SpreadOrderEntry entry = SpreadOrderDialogEntry(true, true, false, true);
    entry.secondRatio = 1;  // one to one: the spread charts the price difference
    marketdata::VSymbolDatabase& db = marketdata::TheSymbolDatabase();
    // Puts the hedging setting back when the test ends, even if it ends early, because the symbol
    // database is shared with the other tests. The member db must stay declared before was, whose
    // initializer reads the setting through it.
    struct HedgingScope {
        marketdata::VSymbolDatabase& db;
        bool was = db.IsHedgingEnabled();
        ~HedgingScope() { db.SetHedgingEnabled(was); }
    } scope{db};
    // Hedging is switched on before the dialog is built, because the constructor's texts are
    // checked in dollars. The scope object already holds the old setting by then, and it outlives
    // the dialog, which is destroyed first.
    db.SetHedgingEnabled(true);
    SpreadOrderDialog dialog(nullptr, entry);
    // Prices are held in cents and shown divided by 100 with four decimals: -5.25 becomes -0.0525
    // and 391.5 becomes 3.9150.
    EXPECT_EQ(dialog.PriceCtrl()->GetValue(), "-0.0525");
    EXPECT_EQ(dialog.Leg1FillCtrl()->GetValue(), "3.9150");
    // Reading back multiplies by 100 again, so an untouched dialog must give the entry's own
    // prices and not values a hundred times smaller.
    SpreadOrderEntry back = dialog.Answer();
    EXPECT_DOUBLE_EQ(back.spreadPrice, -5.25) << "the texts shown read back";
    EXPECT_DOUBLE_EQ(back.buyLegFill, 391.5);
    EXPECT_DOUBLE_EQ(back.sellLegFill, 396.75);
    // Typed dollars are read the same way: -0.06 is -6.0 cents and 4.0025 is 400.25 cents.
    dialog.PriceCtrl()->SetValue("-0.06");
    dialog.Leg1FillCtrl()->SetValue("4.0025");
    back = dialog.Answer();
    EXPECT_DOUBLE_EQ(back.spreadPrice, -6.0);
    EXPECT_DOUBLE_EQ(back.buyLegFill, 400.25);
    // Leg 1 now stands at 4.0025 and leg 2 still at 3.9675, so the spread price becomes 4.0025 -
    // 3.9675 = 0.0350 and replaces the -0.06 typed before.
    dialog.OnFillLeft();
    EXPECT_EQ(dialog.PriceCtrl()->GetValue(), "0.0350") << "the fills make the spread price, shown in dollars";
}

// A buy stop must lie above the close and a sell limit above it too, while a buy limit above it is
// refused. A market-on-close order takes any price. The quantity is checked even when the price
// was refused, so one press can bring up two boxes, the price's first.
TEST(SpreadOrderDialogTest, OkChecksThePriceAgainstTheCloseThenTheQuantity) {
    struct Case {
        const char* name;
        // The index in the order type list: 0 is the stop, 1 the market-on-close and 2 the limit
        // order.
        int type;
        bool buy;
        const char* price;
        const char* quantity;
        // The captions of the expected message boxes in the order they appear; an empty list means
        // the order is accepted.
        std::vector<std::wstring> captions;
    };
    // The placement date's close is -4.
    const Case cases[] = {
        {"buy stop at the close", 0, true, "-4", "1", {L"Incorrect Order"}},
        {"buy stop a tick above", 0, true, "-3.75", "1", {}},
        {"sell limit below", 2, false, "-4.25", "1", {L"Incorrect Order"}},
        {"sell limit above", 2, false, "-3.5", "1", {}},
        {"MOC at any price", 1, true, "-40", "1", {}},
        {"misplaced limit and no quantity: both boxes", 2, true, "-3", "0", {L"Incorrect Order", L"Invalid Quantity"}},
    };
    for (const Case& c : cases) {
        // The prompter is made anew for each row and before the dialog, so the count below covers
        // this row's boxes only.
        orva::test::FakePrompter prompter;
        SpreadOrderDialog dialog(nullptr, SpreadOrderDialogEntry(false, false, false, c.buy));
        // The type is set before the price and quantity are typed, and all three before OK is
        // pressed, since the checks read what the controls hold at that moment.
        dialog.TypeCtrl()->SetSelection(c.type);
        dialog.PriceCtrl()->SetValue(c.price);
        dialog.QuantityCtrl()->SetValue(c.quantity);
        SpreadOrderDialogPressOk(dialog);
        // The counts must agree before the loop indexes the prompter's list by the expected
        // captions, hence an ASSERT that ends the test.
        ASSERT_EQ(prompter.Count(), c.captions.size()) << c.name;
        for (std::size_t i = 0; i < c.captions.size(); ++i)
            EXPECT_EQ(prompter.Asked()[i].caption, c.captions[i]) << c.name;
        // Accepting is tried a second time for its return value. It comes after the boxes were
        // compared, because a refused attempt can ask again and add to the prompter's list.
        EXPECT_EQ(dialog.TryAccept(), c.captions.empty()) << c.name;
        if (!c.captions.empty()) EXPECT_EQ(dialog.PriceCtrl()->GetValue(), c.price) << c.name << ": entries kept";
    }
}

// The help pane starts closed, yet its topic and text are already filled in, so opening it shows
// the spread order's explanation without a choice by the user.
TEST(SpreadOrderDialogTest, HelpPaneOpensOnTheSpreadOrderExplanation) {
    SpreadOrderDialog dialog(nullptr, SpreadOrderDialogEntry(false, false, false));
    EXPECT_FALSE(dialog.HelpShown());
    // The expected text is taken from the same topic list by its index, so the test follows a
    // change of wording.
    const auto topics = orva::trading::SpreadOrderTypeHelp();
    EXPECT_EQ(dialog.Help().Topics()->GetStringSelection(), "Spread Order");
    EXPECT_EQ(dialog.Help().Text()->GetValue().ToStdWstring(), topics[orva::trading::kSpreadHelpFirstShown].explanation);
}

}  // namespace
}  // namespace orva::tradingui
