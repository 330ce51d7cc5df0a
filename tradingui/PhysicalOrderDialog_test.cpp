// The physical transaction dialog built on a virtual display: the hedge
// choices, the units left, the cash or custom price, and what OK refuses.
#include "tradingui/PhysicalOrderDialog.h"
#include "chartview/HelpAddress.h"

#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include "testsupport/FakePrompter.h"
#include "marketdata/VSymbolDatabase.h"
#include "trading/TradingTestSymbols.h"

namespace orva::tradingui {
namespace {

using orva::marketdata::VDate;
using orva::trading::PhysicalOrderEntry;

// Baseline request for the tests: a sale with North field preselected, 3000 units left and price
// type 1, the custom price. The contract keeps its default value, so a test that needs a known
// symbol has to set one.
PhysicalOrderEntry PhysicalOrderDialogEntry() {
    PhysicalOrderEntry e;
    e.date = e.deliveryDate = VDate::FromYmd(2025, 10, 1);
    e.description = L"North field";
    e.descriptions = {L"North field", L"South field"};
    e.buy = false;
    e.quantity = 0;
    e.remaining = 3000;
    e.priceType = 1;
    e.price = 4.25;
    e.deliverToFrom = L"Elevator";
    return e;
}

// The dialog is built but not shown, so these checks cover what the constructor alone puts into
// the controls.
TEST(PhysicalOrderDialogTest, ShowsTheHedgeAndWhatItHasLeft) {
    PhysicalOrderDialog dialog(nullptr, PhysicalOrderDialogEntry());
    EXPECT_EQ(dialog.GetTitle(), "Place Physical Commodity Cash/Forward Contract Transaction");
    EXPECT_EQ(dialog.DescriptionCtrl()->GetCount(), 2u);
    EXPECT_EQ(dialog.DescriptionCtrl()->GetStringSelection(), "North field");
    EXPECT_TRUE(dialog.SellCtrl()->GetValue());
    EXPECT_EQ(dialog.RemainingText()->GetLabel(), "(3000  remaining)") << "a contract the database lacks has no unit";
    EXPECT_EQ(dialog.DeliveryLabel()->GetLabel(), "Deliver to:");
    EXPECT_EQ(dialog.DeliveryPlaceNote()->GetLabel(), "") << "no chart text, no place";
    ASSERT_NE(dialog.FindWindow(PhysicalOrderDialog::kHelpId), nullptr);
    EXPECT_EQ(PhysicalOrderDialog::HelpAddress(), orva::chartview::HelpPageAddress("node/2067"));
    EXPECT_EQ(dialog.PriceTypeCtrl()->GetStringSelection(), "Custom Price");
    EXPECT_TRUE(dialog.PriceCtrl()->IsEnabled());
    EXPECT_EQ(dialog.DeliverToFromCtrl()->GetValue(), "Elevator");
    // The cash price is not typed.
    dialog.PriceTypeCtrl()->SetSelection(0);
    // SetSelection sends no event, so the choice event is built by hand. It is processed at the
    // control and, being a command event, travels up to the dialog, so a handler bound at either
    // place runs.
    wxCommandEvent choose(wxEVT_CHOICE, dialog.PriceTypeCtrl()->GetId());
    choose.SetEventObject(dialog.PriceTypeCtrl());
    choose.SetInt(0);
    dialog.PriceTypeCtrl()->ProcessWindowEvent(choose);
    EXPECT_FALSE(dialog.PriceCtrl()->IsEnabled());
    EXPECT_EQ(dialog.Answer().priceType, 0);
}

// Each row is one set of entries; a null refusal means that OK must accept them, any other value
// is the exact message expected.
TEST(PhysicalOrderDialogTest, OkRefusesEntriesThatMakeNoTransaction) {
    struct Case {
        const char* name;
        const char* units;
        int priceType;
        const char* price;
        int hedge;  // -1: none chosen
        const wchar_t* refusal;
    };
    const Case cases[] = {
        {"units at a custom price", "1000", 1, "4.5", 0, nullptr},
        {"units at the cash price", "1000", 0, "4.5", 1, nullptr},
        {"no units", "0", 1, "4.5", 0,
         L"Whether the transaction is a Buy or Sell, quantity is represented as a positive, non-zero value. Please "
         L"correct the current quantity value."},
        {"a custom price of 0", "10", 1, "0", 0,
         L"Whether the transaction is a Buy or Sell, price is represented as a positive, non-zero value. Please "
         L"correct the current price value."},
        {"the price left in the field is checked with the cash price too", "10", 0, "-1", 0,
         L"Whether the transaction is a Buy or Sell, price is represented as a positive, non-zero value. Please "
         L"correct the current price value."},
        {"no hedge", "10", 1, "4.5", -1, L"Choose the hedge the transaction belongs to."},
    };
    for (const Case& c : cases) {
        // A new prompter for each case starts the count of prompts at 0. It is declared before the
        // dialog, so it outlives it and can catch whatever the dialog asks.
        orva::test::FakePrompter prompter;
        PhysicalOrderDialog dialog(nullptr, PhysicalOrderDialogEntry());
        dialog.QuantityCtrl()->SetValue(c.units);
        dialog.PriceTypeCtrl()->SetSelection(c.priceType);
        dialog.PriceCtrl()->SetValue(c.price);
        // The request preselects North field, so the case without a hedge has to clear it: -1 is
        // wxNOT_FOUND. No choice event is sent, so the units entered above stay; OnHedgeChosen
        // would put them back to 0.
        dialog.DescriptionCtrl()->SetSelection(c.hedge);
        EXPECT_EQ(dialog.TryAccept(), c.refusal == nullptr) << c.name;
        // An ASSERT rather than an EXPECT: it leaves the test when no prompt was made, so
        // Asked()[0] below is not read from an empty list.
        ASSERT_EQ(prompter.Count(), c.refusal ? 1u : 0u) << c.name;
        if (c.refusal) {
            EXPECT_EQ(prompter.Asked()[0].text, c.refusal) << c.name;
            const std::wstring text = c.refusal;
            // The expected caption follows from the refusal's wording. The price text holds "price
            // is" but not "quantity is", so it gives Invalid Price; the hedge text holds neither
            // and falls through to Incorrect Order.
            const wchar_t* caption = text.find(L"quantity is") != std::wstring::npos ? L"Invalid Quantity"
                                     : text.find(L"price is") != std::wstring::npos  ? L"Invalid Price"
                                                                                     : L"Incorrect Order";
            EXPECT_EQ(prompter.Asked()[0].caption, caption) << c.name;
            continue;
        }
        // Only accepted cases get here. The second one chooses hedge 1 and expects South field,
        // which shows that the description comes from the list and not from the request's North
        // field.
        const PhysicalOrderEntry back = dialog.Answer();
        EXPECT_EQ(back.quantity, std::atoi(c.units)) << c.name;
        EXPECT_EQ(back.priceType, c.priceType) << c.name;
        EXPECT_EQ(back.description, c.hedge == 0 ? L"North field" : L"South field") << c.name;
    }
}

TEST(PhysicalOrderDialogTest, ContractTextsTheSideAndTheMode) {
    // The test symbols have to be in place before a dialog is built on kCornId, because the dialog
    // keeps the contract's symbol from the database.
    orva::trading::test::TradingSymbols::Ensure();
    struct Case {
        const char* name;
        int mode;
        bool buy;
        const char* title;
        const char* delivery;
    };
    // Mode 0 is a new transaction and takes the "Place" title; modes 1 and 2 both take the "Edit"
    // title. The delivery label depends on the side alone: mode 0 and mode 2 are both sales and
    // share it.
    const Case cases[] = {
        {"a new sale", 0, false, "Place Physical Commodity Cash/Forward Contract Transaction", "Deliver to:"},
        {"a placed purchase", 1, true, "Edit Physical Commodity Cash/Forward Contract Transaction", "Delivery from:"},
        {"a filled sale", 2, false, "Edit Physical Commodity Cash/Forward Contract Transaction", "Deliver to:"},
    };
    for (const Case& c : cases) {
        PhysicalOrderEntry entry = PhysicalOrderDialogEntry();
        entry.contract = orva::marketdata::ContractKey(orva::trading::test::kCornId, "2014H");
        entry.mode = c.mode;
        entry.buy = c.buy;
        PhysicalOrderDialog dialog(nullptr, entry);
        EXPECT_EQ(dialog.GetTitle(), c.title) << c.name;
        EXPECT_EQ(dialog.DeliveryLabel()->GetLabel(), c.delivery) << c.name;
        EXPECT_EQ(dialog.DescriptionCtrl()->IsEnabled(), c.mode == 0) << c.name << ": the hedge is fixed once placed";
        // The test symbol's name names no commodity with a usual place.
        EXPECT_EQ(dialog.DeliveryPlaceNote()->GetLabel(), "") << c.name;
        // Clicking the other side turns the delivery label round.
        wxRadioButton* other = c.buy ? dialog.SellCtrl() : dialog.BuyCtrl();
        // SetValue changes the button without sending an event, so the click is sent by hand to
        // run the code that changes the label. For the purchase the other side is Sell, and
        // "Delivery from:" becomes "Deliver to:".
        other->SetValue(true);
        wxCommandEvent click(wxEVT_RADIOBUTTON, other->GetId());
        click.SetEventObject(other);
        other->ProcessWindowEvent(click);
        EXPECT_EQ(dialog.DeliveryLabel()->GetLabel(), c.buy ? "Deliver to:" : "Delivery from:") << c.name;
    }
}

// The price field shows and reads the price in the unit of the chart beside
// it: with hedging on a grain's cents are shown and typed as dollars, so a
// typed 3.90 sells at 390 cents, not at 3.9 cents.
TEST(PhysicalOrderDialogTest, ThePriceIsShownAndReadInTheChartsUnit) {
    orva::trading::test::TradingSymbols::Ensure();
    marketdata::VSymbolDatabase& db = marketdata::TheSymbolDatabase();
    // Hedging is a setting of the shared symbol database, so it must not leak into other tests.
    // The old value is read when scope is created, before the loop changes it, and the destructor
    // restores it however the test ends.
    struct HedgingScope {
        marketdata::VSymbolDatabase& db;
        bool was = db.IsHedgingEnabled();
        ~HedgingScope() { db.SetHedgingEnabled(was); }
    } scope{db};
    struct Case {
        const char* name;
        bool hedging;
        const char* shown;
        const char* typed;
        double read;
    };
    // The price is held in cents: 388.25 is shown as 388.25 / 100 = 3.8825 with hedging on, and a
    // typed 3.90 reads as 3.90 * 100 = 390. With hedging off, the field and the stored price are
    // the same number.
    const Case cases[] = {
        {"hedging on: dollars", true, "3.8825", "3.90", 390.0},
        {"hedging off: cents", false, "388.25", "390.5", 390.5},
    };
    for (const Case& c : cases) {
        // Set before the dialog is built, since the constructor already writes the price into the
        // field in the unit then in force.
        db.SetHedgingEnabled(c.hedging);
        PhysicalOrderEntry entry = PhysicalOrderDialogEntry();
        entry.contract = orva::marketdata::ContractKey(orva::trading::test::kCornId, "2014H");
        entry.price = 388.25;
        PhysicalOrderDialog dialog(nullptr, entry);
        EXPECT_EQ(dialog.PriceCtrl()->GetValue(), c.shown) << c.name;
        // Reading back an untouched field must not alter the price. This needs all four decimals
        // of 3.8825: a field rounded to 3.88 would come back as 388.
        EXPECT_DOUBLE_EQ(dialog.Answer().price, 388.25) << c.name << ": the price shown reads back";
        dialog.PriceCtrl()->SetValue(c.typed);
        EXPECT_DOUBLE_EQ(dialog.Answer().price, c.read) << c.name;
    }
}

}  // namespace
}  // namespace orva::tradingui
