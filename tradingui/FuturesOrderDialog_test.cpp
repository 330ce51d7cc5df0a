// The futures order dialog built on a virtual display over real contracts:
// what it shows for each kind of order, the trailing-stop controls, the
// price in the contract's notation and rounded to a tick, the stored
// commission and quantity, the refusals of its OK button and the help pane.
// No dialog is run modally: buttons are pressed by sending their events.
#include "tradingui/FuturesOrderDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "testsupport/FakePrompter.h"
#include "trading/TradingTestSymbols.h"

namespace orva::tradingui {
namespace {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;
using orva::trading::FuturesOrderEntry;

// Builds the entry that most tests start from: 3 contracts of March 2014 corn, with the mode,
// type, side and price left to the caller. In the cases below mode 1 is a pending order, 2 a
// filled one and 3 an exercise order; type 1 is Stop, the type that opens the trailing-stop
// controls. The test symbols are set up first, because the dialog looks the contract up when it is
// constructed.
FuturesOrderEntry FuturesOrderDialogEntry(int mode, int type, bool buy, double price) {
    orva::trading::test::TradingSymbols::Ensure();
    FuturesOrderEntry e;
    e.mode = mode;
    e.orderType = type;
    e.buy = buy;
    e.price = price;
    e.date = VDate::FromYmd(2014, 1, 15);
    e.contract = ContractKey(orva::trading::test::kCornId, "2014H");
    e.quantity = 3;
    return e;
}

// Sends the click straight to the button's handler. ProcessEvent runs the handlers before it
// returns, so the next line of a test can check the outcome. The id must belong to a control of
// the dialog, since the window found is used without a null check.
void FuturesOrderDialogPress(wxDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.FindWindow(id)->GetEventHandler()->ProcessEvent(click);
}

// SetSelection changes a wxChoice without sending an event, so the event is sent by hand;
// otherwise the dialog would not react to the new index. SetInt carries the index for handlers
// that read it from the event and not from the control.
void FuturesOrderDialogChoose(wxChoice* choice, int index) {
    choice->SetSelection(index);
    wxCommandEvent e(wxEVT_CHOICE, choice->GetId());
    e.SetEventObject(choice);
    e.SetInt(index);
    choice->GetEventHandler()->ProcessEvent(e);
}

// Like a choice, a check box sends nothing when SetValue changes it, so the enabling of dependent
// controls is triggered by the event sent here.
void FuturesOrderDialogTick(wxCheckBox* box, bool on) {
    box->SetValue(on);
    wxCommandEvent e(wxEVT_CHECKBOX, box->GetId());
    e.SetEventObject(box);
    e.SetInt(on);
    box->GetEventHandler()->ProcessEvent(e);
}

// Stands in for the user tabbing out of an edit. A focus event does not travel up to the parent
// window as a command event does, so it is handed to the control itself.
void FuturesOrderDialogLeave(wxWindow* w) {
    wxFocusEvent e(wxEVT_KILL_FOCUS, w->GetId());
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
}

// Reads the setting back from the registry, not from the dialog. The tests hold a
// ScopedMemoryRegistry meanwhile, so the value seen is what the dialog under test stored.
std::int32_t FuturesOrderDialogStoredQuantity() { return settings::GetProgInt(settings::setting::LAST_QTY); }
float FuturesOrderDialogStoredFee() {
    // Starts at a value that no case expects, so a read that leaves the buffer alone cannot pass
    // for a stored fee.
    float fee = -1.0f;
    settings::GetProgVal(settings::setting::BROKERAGE_FEE, &fee, sizeof fee);
    return fee;
}

TEST(FuturesOrderDialogTest, NewOrderShowsTheContractAndTheFactoryChoices) {
    platform::ScopedMemoryRegistry registry;
    orva::trading::test::TradingSymbols::Ensure();
    // Quantity, order type, good till cancelled and the trailing fields are left alone on purpose:
    // the 1, Stop, ticked box and 5 dollars expected below must come without being set here.
    FuturesOrderEntry e;  // what the account leaves as constructed
    e.contract = ContractKey(orva::trading::test::kCornId, "2014H");
    e.date = VDate::FromYmd(2014, 1, 15);
    e.price = 402.25;
    e.buy = false;
    FuturesOrderDialog dialog(nullptr, e);
    EXPECT_EQ(dialog.GetTitle(), "Place Futures Order");
    EXPECT_EQ(dialog.DateLabel()->GetLabel(), "Placement date:");
    EXPECT_FALSE(dialog.DateCtrl()->IsEnabled());
    EXPECT_EQ(FromDateTime(dialog.DateCtrl()->GetValue()), e.date);
    // The label is searched, not compared whole, because the contract in parentheses is just a
    // part of it.
    EXPECT_NE(dialog.ChartText()->GetLabel().Find("(" + wxString(e.contract.GetText()) + ")"), wxNOT_FOUND)
        << dialog.ChartText()->GetLabel();
    EXPECT_EQ(dialog.SymbolCtrl()->GetValue(), wxString(e.contract.GetText()).Upper());
    EXPECT_EQ(dialog.QuantityCtrl()->GetValue(), "1");
    EXPECT_EQ(dialog.TypeCtrl()->GetStringSelection(), "Stop");
    EXPECT_TRUE(dialog.GtcCtrl()->GetValue());
    EXPECT_TRUE(dialog.SellCtrl()->GetValue());
    // The memory registry starts without a commission, which the dialog shows as zero dollars.
    EXPECT_EQ(dialog.CommissionCtrl()->GetValue(), "$0.00");
    EXPECT_FALSE(dialog.TrailingCtrl()->GetValue());
    EXPECT_TRUE(dialog.TrailingCtrl()->IsEnabled());
    EXPECT_EQ(dialog.TrailModeCtrl()->GetStringSelection(), "Dollars");
    EXPECT_EQ(dialog.TrailAmountCtrl()->GetValue(), "5");
    // The mode and the amount stay shut until the trailing box is ticked, although both already
    // show a value.
    EXPECT_FALSE(dialog.TrailModeCtrl()->IsEnabled());
    EXPECT_FALSE(dialog.TrailAmountCtrl()->IsEnabled());
    EXPECT_EQ(dialog.PriceCtrl()->GetValue(), "402.25");

    FuturesOrderDialogTick(dialog.TrailingCtrl(), true);
    EXPECT_TRUE(dialog.TrailModeCtrl()->IsEnabled());
    EXPECT_TRUE(dialog.TrailAmountCtrl()->IsEnabled());
    EXPECT_TRUE(dialog.Answer().trailing);
    // The list counts from 0 and trailWhat from 1, so "Dollars" at index 0 is answered as 1.
    EXPECT_EQ(dialog.Answer().trailWhat, 1) << "ticking the box takes the shown mode";
}

// Each case gives the title, the date label and two permissions: one shared by the side, quantity,
// type, GTC, commission and trailing controls, and one for the price alone. The price needs its
// own flag because a filled order leaves it open while the rest is shut.
TEST(FuturesOrderDialogTest, WhatEachKindOfOrderLetsTheUserChange) {
    struct Case {
        const char* name;
        int mode;
        bool cancelled;
        const char* title;
        const char* label;
        bool fields;
        bool price;
    };
    const Case cases[] = {
        {"pending order", 1, false, "Edit Futures Order", "Placed on:", true, true},
        {"filled order: the price only", 2, false, "Edit Futures Order", "Filled on:", false, true},
        {"cancelled order: nothing", 1, true, "Edit Futures Order", "Cancelled", false, false},
        {"exercise order: nothing", 3, false, "Edit Futures Order", "Filled on:", false, false},
    };
    for (const Case& c : cases) {
        platform::ScopedMemoryRegistry registry;
        FuturesOrderEntry e = FuturesOrderDialogEntry(c.mode, 1, true, 405.0);
        // The cancelled case uses mode 1, the same as the pending order, so the flag alone must
        // shut every control checked and change the label.
        e.cancelled = c.cancelled;
        FuturesOrderDialog dialog(nullptr, e);
        EXPECT_EQ(dialog.GetTitle(), c.title) << c.name;
        EXPECT_EQ(dialog.DateLabel()->GetLabel(), c.label) << c.name;
        // The list type is spelled out because the pointers have different classes and no common
        // type could be deduced. The trailing box belongs to this group since the entries are Stop
        // orders; with another type it would be shut even for a pending order.
        for (wxWindow* w : std::initializer_list<wxWindow*>{dialog.BuyCtrl(), dialog.SellCtrl(), dialog.QuantityCtrl(),
                                                            dialog.TypeCtrl(), dialog.GtcCtrl(),
                                                            dialog.CommissionCtrl(), dialog.TrailingCtrl()})
            EXPECT_EQ(w->IsEnabled(), c.fields) << c.name << ": control " << w->GetId();
        EXPECT_EQ(dialog.PriceCtrl()->IsEnabled(), c.price) << c.name;
        EXPECT_FALSE(dialog.DateCtrl()->IsEnabled()) << c.name;
    }
}

// Checks how trailWhat, trailAmount and trailParam become one text and two enabled states. Dollars
// show two decimals (12.5 gives "12.50"), bars back show the bars and the ticks (3 and 2 give "3
// 2"), and the three indicator modes show an empty, shut edit even though the entry carries an
// amount of 3.
TEST(FuturesOrderDialogTest, TrailingStopControlsFollowTypeAndMode) {
    platform::ScopedMemoryRegistry registry;
    struct Case {
        const char* name;
        int trailWhat;
        double amount;
        int ticks;
        const char* text;
        const char* selected;
        bool amountEnabled;
    };
    const Case cases[] = {
        {"dollars", 1, 12.5, 0, "12.50", "Dollars", true},
        {"bars back and ticks", 2, 3.0, 2, "3 2", "Price Bars Back", true},
        {"bars back without ticks", 2, 3.0, 0, "3 0", "Price Bars Back", true},
        {"PSAR", 3, 3.0, 0, "", "PSAR", false},
        {"Zig Zag", 4, 3.0, 0, "", "Zig Zag", false},
        {"HTD Blue Light", 5, 3.0, 0, "", "HTD Blue Light", false},
    };
    for (const Case& c : cases) {
        FuturesOrderEntry e = FuturesOrderDialogEntry(1, 1, true, 405.0);
        e.trailing = true;
        e.trailWhat = c.trailWhat;
        e.trailAmount = c.amount;
        e.trailParam = c.ticks;
        FuturesOrderDialog dialog(nullptr, e);
        EXPECT_EQ(dialog.TrailAmountCtrl()->GetValue(), c.text) << c.name;
        EXPECT_EQ(dialog.TrailModeCtrl()->GetStringSelection(), c.selected) << c.name;
        EXPECT_TRUE(dialog.TrailModeCtrl()->IsEnabled()) << c.name;
        EXPECT_EQ(dialog.TrailAmountCtrl()->IsEnabled(), c.amountEnabled) << c.name;
        // Another type than Stop shuts all three; Stop opens them again.
        FuturesOrderDialogChoose(dialog.TypeCtrl(), 2);
        EXPECT_FALSE(dialog.TrailingCtrl()->IsEnabled()) << c.name;
        EXPECT_FALSE(dialog.TrailModeCtrl()->IsEnabled()) << c.name;
        EXPECT_FALSE(dialog.TrailAmountCtrl()->IsEnabled()) << c.name;
        FuturesOrderDialogChoose(dialog.TypeCtrl(), 1);
        EXPECT_TRUE(dialog.TrailingCtrl()->IsEnabled()) << c.name;
        // Going back to Stop must not open the amount blindly: for PSAR, Zig Zag and HTD Blue
        // Light it stays shut, since the mode decides as well as the type.
        EXPECT_EQ(dialog.TrailAmountCtrl()->IsEnabled(), c.amountEnabled) << c.name;
    }
    // Choosing a mode and typing bars back with ticks.
    FuturesOrderEntry e = FuturesOrderDialogEntry(1, 1, true, 405.0);
    e.trailing = true;
    e.trailWhat = 3;
    FuturesOrderDialog dialog(nullptr, e);
    // Index 1 is "Price Bars Back", answered as trailWhat 2. The entry began as PSAR, so the
    // amount edit has to open on this event.
    FuturesOrderDialogChoose(dialog.TrailModeCtrl(), 1);
    EXPECT_TRUE(dialog.TrailAmountCtrl()->IsEnabled());
    dialog.TrailAmountCtrl()->SetValue("4 3");
    // Answer reads the controls as they stand, without OK: "4 3" splits into 4 bars and 3 ticks.
    const FuturesOrderEntry back = dialog.Answer();
    EXPECT_EQ(back.trailWhat, 2);
    EXPECT_DOUBLE_EQ(back.trailAmount, 4.0);
    EXPECT_EQ(back.trailParam, 3);
}

// Follows one typed price through three stages: the value while typing, the value after OK and the
// text after leaving the edit. The fine tick is 0.01, so 71.237 lies 0.7 of a tick above 71.23 and
// goes up to 71.24, while 71.234 lies 0.4 above it and goes down. The limit of 0.49 keeps half a
// tick rounding up even when single precision puts 71.235 slightly below the half.
TEST(FuturesOrderDialogTest, PriceIsReadInTheContractsNotationAndRoundedOnOk) {
    struct Case {
        const char* name;
        int symbol;
        const char* typed;
        double read;      // while typing, at single precision
        double onOk;      // after OK
        const char* shown;  // after leaving the edit
    };
    const Case cases[] = {
        {"coarse tick: kept as typed", orva::trading::test::kCornId, "402.3", 402.3f, 402.3f, "402.30"},
        {"fine tick: a remainder above 0.49 rounds up", orva::trading::test::kFineTickId, "71.237", 71.237f, 71.24,
         "71.24"},
        {"fine tick: half a tick rounds up", orva::trading::test::kFineTickId, "71.235", 71.235f, 71.24, "71.24"},
        {"fine tick: below 0.49 rounds down", orva::trading::test::kFineTickId, "71.234", 71.234f, 71.23, "71.23"},
    };
    for (const Case& c : cases) {
        platform::ScopedMemoryRegistry registry;
        orva::test::FakePrompter prompter;
        FuturesOrderEntry e = FuturesOrderDialogEntry(0, 1, true, 70.0);
        e.contract = ContractKey(c.symbol, "2014H");
        FuturesOrderDialog dialog(nullptr, e);
        // SetValue on a text control sends a text event, unlike the choice and the check box, so
        // the dialog reads the price as if it had been typed.
        dialog.PriceCtrl()->SetValue(c.typed);
        // The expected value is a float widened to double; 402.3 as a double differs from it by
        // more than EXPECT_DOUBLE_EQ allows.
        EXPECT_DOUBLE_EQ(dialog.Answer().price, c.read) << c.name;
        EXPECT_TRUE(dialog.TryAccept()) << c.name;
        EXPECT_NEAR(dialog.Answer().price, c.onOk, 1e-5) << c.name;
        EXPECT_EQ(prompter.Count(), 0u) << c.name;
        // Leaving the edit shows the price again in the contract's notation.
        dialog.PriceCtrl()->SetValue(c.typed);
        // The text was typed again after OK, so the edit is formatted from the typed price and not
        // from the rounded one.
        FuturesOrderDialogLeave(dialog.PriceCtrl());
        EXPECT_EQ(dialog.PriceCtrl()->GetValue(), c.shown) << c.name;
    }
}

// The stored settings are checked for refused entries too, because OK writes both before it tests
// the quantity and the price. An empty quantity counts as 0. Eleven nines are held at 100000000
// and refused; cut to 32 bits they would have become 1215752191, a quantity that looks valid.
TEST(FuturesOrderDialogTest, OkStoresCommissionAndQuantityThenRefusesWithTheMessages) {
    struct Case {
        const char* name;
        const char* quantity;
        const char* price;
        const char* commission;
        const wchar_t* caption;  // null: accepted
        int storedQuantity;
        float storedFee;
    };
    const Case cases[] = {
        {"accepted with a dollar sign", "2", "402.25", "$12.50", nullptr, 2, 12.5f},
        {"accepted without one", "4", "402.25", "12.5", nullptr, 4, 12.5f},
        {"quantity 0 refused, yet stored", "0", "402.25", "$3", L"Invalid Quantity", 0, 3.0f},
        {"no quantity", "", "402.25", "$3", L"Invalid Quantity", 0, 3.0f},
        {"eleven nines: refused, not wrapped to 1215752191", "99999999999", "402.25", "$3", L"Invalid Quantity",
         100000000, 3.0f},
        {"price 0 refused", "2", "0", "$3", L"Invalid Price", 2, 3.0f},
        {"price negative refused", "2", "-5", "$3", L"Invalid Price", 2, 3.0f},
    };
    for (const Case& c : cases) {
        platform::ScopedMemoryRegistry registry;
        // Has to exist before OK is pressed: it records the refusal's caption and text, which the
        // checks below read.
        orva::test::FakePrompter prompter;
        FuturesOrderDialog dialog(nullptr, FuturesOrderDialogEntry(0, 1, true, 402.0));
        dialog.QuantityCtrl()->SetValue(c.quantity);
        dialog.PriceCtrl()->SetValue(c.price);
        dialog.CommissionCtrl()->SetValue(c.commission);
        FuturesOrderDialogPress(dialog, wxID_OK);
        EXPECT_EQ(FuturesOrderDialogStoredQuantity(), c.storedQuantity) << c.name;
        EXPECT_FLOAT_EQ(FuturesOrderDialogStoredFee(), c.storedFee) << c.name;
        // An ASSERT, not an EXPECT, because the next check reads the first message, which must
        // exist.
        ASSERT_EQ(prompter.Count(), c.caption ? 1u : 0u) << c.name;
        if (c.caption) {
            EXPECT_EQ(prompter.Asked()[0].caption, c.caption) << c.name;
            // The expected text is asked from the same function with one value at fault at a time:
            // the stored quantity beside a good price, or a good quantity beside price 0.
            // Comparing with a std::wstring compares the characters, where two bare pointers would
            // compare addresses.
            const auto expected = c.caption == std::wstring(L"Invalid Quantity")
                                      ? orva::trading::FuturesOrderOkRefusal(c.storedQuantity, 1.0)
                                      : orva::trading::FuturesOrderOkRefusal(1, 0.0);
            EXPECT_EQ(prompter.Asked()[0].text, expected->text) << c.name;
            // The entries stay in the dialog.
            EXPECT_EQ(dialog.QuantityCtrl()->GetValue(), c.quantity) << c.name;
            EXPECT_EQ(dialog.CommissionCtrl()->GetValue(), c.commission) << c.name;
            continue;
        }
        const FuturesOrderEntry back = dialog.Answer();
        EXPECT_EQ(back.quantity, c.storedQuantity) << c.name;
        // 12.5 and 402.25 are exact in single precision, so these comparisons need no tolerance.
        EXPECT_DOUBLE_EQ(back.commission, c.storedFee) << c.name;
        EXPECT_DOUBLE_EQ(back.price, 402.25) << c.name;
    }
    // The next dialog shows the stored commission.
    platform::ScopedMemoryRegistry registry;
    // Kept as a float, the type and size in which the setting is read back above.
    const float fee = 7.5f;
    settings::SetProgVal(settings::setting::BROKERAGE_FEE, &fee, sizeof fee);
    FuturesOrderDialog dialog(nullptr, FuturesOrderDialogEntry(0, 1, true, 402.0));
    EXPECT_EQ(dialog.CommissionCtrl()->GetValue(), "$7.50");
}

TEST(FuturesOrderDialogTest, UnknownContractLeavesThePriceUnformattedAndUnrounded) {
    platform::ScopedMemoryRegistry registry;
    orva::test::FakePrompter prompter;
    FuturesOrderEntry e = FuturesOrderDialogEntry(0, 1, true, 402.0);
    // An id with no symbol behind it: the dialog then has neither a notation nor a tick to work
    // with.
    e.contract = ContractKey(987654, "2014H");
    FuturesOrderDialog dialog(nullptr, e);
    EXPECT_EQ(dialog.PriceCtrl()->GetValue(), "");
    EXPECT_EQ(dialog.ChartText()->GetLabel(), "Chart Text");
    dialog.PriceCtrl()->SetValue("12.3");
    EXPECT_DOUBLE_EQ(dialog.Answer().price, 402.0) << "without a contract typing leaves the price";
    // OK accepts because the price still held is the entry's 402.0, not the typed 12.3 and not the
    // empty edit.
    EXPECT_TRUE(dialog.TryAccept());
    EXPECT_DOUBLE_EQ(dialog.Answer().price, 402.0);
}

TEST(FuturesOrderDialogTest, HelpPaneOpensAndClosesWithTheExplanations) {
    platform::ScopedMemoryRegistry registry;
    FuturesOrderDialog dialog(nullptr, FuturesOrderDialogEntry(0, 1, true, 402.0));
    auto* toggle = dialog.Help().ToggleButton();
    EXPECT_FALSE(dialog.HelpShown());
    EXPECT_EQ(toggle->GetLabel(), "Help >>>");
    EXPECT_FALSE(dialog.Help().Text()->IsShown());
    // Measured while the pane is shut, so that opening must make the dialog taller and closing
    // must bring back exactly this height.
    const int collapsed = dialog.GetSize().y;
    FuturesOrderDialogPress(dialog, OrderTypesHelpPane::kToggleId);
    EXPECT_TRUE(dialog.HelpShown());
    EXPECT_EQ(toggle->GetLabel(), "Help <<<");
    EXPECT_TRUE(dialog.Help().Text()->IsShown());
    EXPECT_GT(dialog.GetSize().y, collapsed);
    const auto topics = orva::trading::FuturesOrderTypeHelp();
    EXPECT_EQ(dialog.Help().Topics()->GetCount(), topics.size());
    EXPECT_EQ(dialog.Help().Text()->GetValue().ToStdWstring(), topics[0].explanation);
    // The list and the topics share their order, so index 5 must show the sixth explanation.
    FuturesOrderDialogChoose(dialog.Help().Topics(), 5);
    EXPECT_EQ(dialog.Help().Text()->GetValue().ToStdWstring(), topics[5].explanation);
    FuturesOrderDialogPress(dialog, OrderTypesHelpPane::kToggleId);
    EXPECT_EQ(toggle->GetLabel(), "Help >>>");
    EXPECT_EQ(dialog.GetSize().y, collapsed);
    // A dialog opened again keeps the pane as the user left it.
    FuturesOrderDialog again(nullptr, FuturesOrderDialogEntry(0, 1, true, 402.0), true);
    // The constructor's last argument opens the pane by itself, without a press of the toggle.
    EXPECT_TRUE(again.Help().Text()->IsShown());
}

}  // namespace
}  // namespace orva::tradingui
