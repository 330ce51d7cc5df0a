// The option order dialog built on a virtual display over a real chart with
// an option chain (calls and puts at 450 and 460): the strike list, the
// delta and premium the data give, the labels of new, pending and filled
// orders, the contingency proposal, the quantity check and what OK asks and
// writes into the order. No dialog is run modally.
#include "tradingui/OptionOrderDialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <utility>

#include "chart/OrvaChart.h"
#include "marketdata/VSymbolDatabase.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "testsupport/FakePrompter.h"
#include "trading/ContractLookup.h"
#include "trading/FuturesOptionOrder.h"
#include "trading/TradingTestSymbols.h"

namespace orva::tradingui {
namespace {

using orva::marketdata::ContractKey;
using orva::trading::FuturesOptionOrder;

/// The chart of the test corn's March contract with its option chain, at `bar`.
std::unique_ptr<orva::chart::OrvaChart> OptionOrderDialogChart(bool withOptions, int bar = 0) {
    // The test symbols have to exist before the lookups below can find the corn contract.
    orva::trading::test::TradingSymbols::Ensure();
    // The option records are valued with the rate of their day.
    orva::marketdata::TheSymbolDatabase().GetInterestRates().SetRecord(
        orva::marketdata::VDataRecLast(orva::marketdata::VDate::FromYmd(2014, 1, 1), 0.05f));
    auto chart = std::make_unique<orva::chart::OrvaChart>();
    chart->contractKey = ContractKey(orva::trading::test::kCornId, "2014H");
    chart->futuresMonth = orva::trading::FindFuturesMonth(orva::trading::test::kCornId, "2014H");
    // Without this the chart has no chain, so the dialog's strike list stays empty.
    if (withOptions) chart->optionsMonth = orva::trading::FindOptionChain(orva::trading::test::kCornId, "2014H");
    chart->CURRENT_DATE = bar;
    return chart;
}

/// A new order of the chart's contract at `strike` on the chart's bar `bar`.
std::unique_ptr<FuturesOptionOrder> OptionOrderDialogOrder(const orva::chart::OrvaChart& chart, double strike,
                                                           bool call, bool buy, int bar = 0) {
    // Nothing sets a premium here, so the dialog treats the order as a new one until a test calls
    // SetPremium.
    auto order = std::make_unique<FuturesOptionOrder>();
    order->SetFill(chart.contractKey, strike, chart.GetBarDate(bar), call, buy);
    // Two contracts, so that a total that ignored the quantity would show.
    order->SetQuantity(2);
    return order;
}

// SetSelection changes a wxChoice without raising an event. The event a user's click would send is
// made by hand, so that the handler bound in the dialog's constructor runs.
void OptionOrderDialogChoose(wxChoice* choice, int index) {
    choice->SetSelection(index);
    wxCommandEvent e(wxEVT_CHOICE, choice->GetId());
    e.SetEventObject(choice);
    e.SetInt(index);
    choice->GetEventHandler()->ProcessEvent(e);
}

TEST(OptionOrderDialogTest, NewOrderShowsTheChainHighestStrikeFirst) {
    // Stands before the dialog, which reads the commission setting while it is built and shows
    // "$0.00" here.
    platform::ScopedMemoryRegistry registry;
    auto chart = OptionOrderDialogChart(true);
    auto order = OptionOrderDialogOrder(*chart, 450.0, true, true);
    OptionOrderDialog dialog(nullptr, *order, chart.get());
    EXPECT_EQ(dialog.GetTitle(), "Place Options Order");
    EXPECT_EQ(dialog.DateLabel()->GetLabel(), "Placement date:");
    EXPECT_EQ(dialog.PayLabel()->GetLabel(), "Pay");
    EXPECT_EQ(dialog.PutCallCtrl()->GetStringSelection(), "Call");
    ASSERT_EQ(dialog.StrikeCtrl()->GetCount(), 2u);
    EXPECT_EQ(dialog.StrikeCtrl()->GetString(0), wxString(chart->FormatPrice(460.0)));
    EXPECT_EQ(dialog.StrikeCtrl()->GetString(1), wxString(chart->FormatPrice(450.0)));
    EXPECT_EQ(dialog.StrikeCtrl()->GetStringSelection(), wxString(chart->FormatPrice(450.0)));
    EXPECT_EQ(dialog.QuantityCtrl()->GetValue(), "2");
    EXPECT_EQ(dialog.CommissionCtrl()->GetValue(), "$0.00");
    // The quote of the order's day: its premium, not an estimate, and the total of two contracts.
    bool estimated = true;
    // The expected premium comes from the chart itself with the dialog's own arguments: bar 0, the
    // order's strike and a call. The flag starts as true, so the assertion proves that the call
    // cleared it.
    const float premium = chart->GetOptionPremium(0, 450.0f, 'C', estimated);
    ASSERT_FALSE(estimated);
    EXPECT_EQ(dialog.PremiumCtrl()->GetValue(), wxString(chart->FormatOptionPrice(premium)));
    EXPECT_FALSE(dialog.EstimateNote()->IsShown());
    EXPECT_EQ(dialog.TotalCtrl()->GetValue().ToStdWstring(),
              orva::trading::OptionTotalText(premium, chart->GetPointValue(), 2));
    // A typed premium goes when the quantity changes: the data premium and the new total show.
    dialog.PremiumCtrl()->SetValue("9");
    // SetValue raises the text event that runs UpdateEstimate; ChangeValue would leave the 9
    // standing.
    dialog.QuantityCtrl()->SetValue("3");
    EXPECT_EQ(dialog.PremiumCtrl()->GetValue(), wxString(chart->FormatOptionPrice(premium)));
    EXPECT_EQ(dialog.TotalCtrl()->GetValue().ToStdWstring(),
              orva::trading::OptionTotalText(premium, chart->GetPointValue(), 3));
    EXPECT_FALSE(dialog.ContingentCtrl()->GetValue());
    EXPECT_FALSE(dialog.AboveBelowCtrl()->IsEnabled());
    EXPECT_FALSE(dialog.ContingencyPriceCtrl()->IsEnabled());
    EXPECT_NE(dialog.ExpirationCtrl()->GetValue().Find(" days)"), wxNOT_FOUND) << dialog.ExpirationCtrl()->GetValue();
}

TEST(OptionOrderDialogTest, SwitchingTypeKeepsTheStrikeAndSideRelabels) {
    platform::ScopedMemoryRegistry registry;
    auto chart = OptionOrderDialogChart(true);
    auto order = OptionOrderDialogOrder(*chart, 460.0, false, true);
    OptionOrderDialog dialog(nullptr, *order, chart.get());
    EXPECT_EQ(dialog.PutCallCtrl()->GetStringSelection(), "Put");
    EXPECT_EQ(dialog.StrikeCtrl()->GetStringSelection(), wxString(chart->FormatPrice(460.0)));
    // Index 1 is the call. The chain has 460 for both types, so the strike can be kept across the
    // rebuilt list.
    OptionOrderDialogChoose(dialog.PutCallCtrl(), 1);
    EXPECT_EQ(dialog.StrikeCtrl()->GetStringSelection(), wxString(chart->FormatPrice(460.0)));
    // Setting a radio button from code raises no event, so the handler is called by hand.
    dialog.SellCtrl()->SetValue(true);
    dialog.OnSideChanged();
    EXPECT_EQ(dialog.PayLabel()->GetLabel(), "Receive");
}

TEST(OptionOrderDialogTest, DeltaSignFollowsThePosition) {
    platform::ScopedMemoryRegistry registry;
    // An estimated day: the records carry the data's delta.
    auto chart = OptionOrderDialogChart(true, 3);
    struct Case {
        const char* name;
        bool call;
        bool buy;
    };
    const Case cases[] = {{"bought call", true, true}, {"sold call", true, false}, {"bought put", false, true},
                          {"sold put", false, false}};
    for (const Case& c : cases) {
        // Order and dialog are made anew per case, as the delta text is worked out while the
        // dialog loads.
        auto order = OptionOrderDialogOrder(*chart, 450.0, c.call, c.buy, 3);
        OptionOrderDialog dialog(nullptr, *order, chart.get());
        bool estimated = false;
        const double data = chart->GetOptionDelta(450.0f, c.call, estimated);
        // The expected text is built with the same PositionDelta and DeltaText the dialog uses:
        // what is checked is that the dialog passes on the chart's delta, the type and the side,
        // not the arithmetic in them.
        EXPECT_EQ(dialog.DeltaCtrl()->GetValue().ToStdWstring(),
                  orva::trading::DeltaText(orva::trading::PositionDelta(data, c.call, c.buy), estimated))
            << c.name;
        EXPECT_EQ(dialog.EstimateNote()->IsShown(), estimated) << c.name;
        EXPECT_EQ(dialog.PremiumCtrl()->GetValue().EndsWith("*"), estimated) << c.name;
    }
}

TEST(OptionOrderDialogTest, ContingencyProposesTheBreakOfTheDaysRange) {
    platform::ScopedMemoryRegistry registry;
    // The chart and the order both stand on bar 4, the day whose high and low the dialog proposes.
    auto chart = OptionOrderDialogChart(true, 4);
    struct Case {
        const char* name;
        bool call;
        const char* direction;
        bool high;
    };
    const Case cases[] = {{"call breaks above the high", true, "above", true},
                          {"put breaks below the low", false, "below", false}};
    for (const Case& c : cases) {
        auto order = OptionOrderDialogOrder(*chart, 450.0, c.call, true, 4);
        OptionOrderDialog dialog(nullptr, *order, chart.get());
        dialog.ContingentCtrl()->SetValue(true);
        // A checkbox set from code sends no event either; the handler does the enabling and the
        // proposal.
        dialog.OnContingentClicked();
        EXPECT_TRUE(dialog.AboveBelowCtrl()->IsEnabled()) << c.name;
        EXPECT_EQ(dialog.AboveBelowCtrl()->GetStringSelection(), c.direction) << c.name;
        EXPECT_EQ(dialog.ContingencyPriceCtrl()->GetValue(), wxString(c.high ? chart->FormatHigh(4) : chart->FormatLow(4)))
            << c.name;
        orva::test::FakePrompter prompter;
        // A premium is typed so that OK has no question to ask about it.
        dialog.PremiumCtrl()->SetValue("4.5");
        ASSERT_TRUE(dialog.TryAccept()) << c.name;
        EXPECT_EQ(prompter.Count(), 0u) << c.name;
        // The proposed text, parsed on saving, has to give the very number kept in
        // contingencyReference_; the comparison there is exact.
        EXPECT_FALSE(dialog.ContingencyPriceChanged()) << c.name << ": the proposal was kept";
        EXPECT_EQ(order->contingencyFlag, c.call ? 1 : 2) << c.name;
        // The order's price is narrowed to float to be compared with the chart's high or low.
        EXPECT_FLOAT_EQ(static_cast<float>(order->contingencyPrice), c.high ? chart->GetHigh(4) : chart->GetLow(4))
            << c.name;
        // Unticked, the break goes.
        dialog.ContingentCtrl()->SetValue(false);
        // The dialog was never run modally, so it can still be used after an accepted OK.
        dialog.OnContingentClicked();
        EXPECT_EQ(dialog.ContingencyPriceCtrl()->GetValue(), "") << c.name;
        EXPECT_EQ(dialog.AboveBelowCtrl()->GetSelection(), wxNOT_FOUND) << c.name;
    }
}

TEST(OptionOrderDialogTest, QuantityBelowOneIsPutBackToOne) {
    platform::ScopedMemoryRegistry registry;
    auto chart = OptionOrderDialogChart(true);
    auto order = OptionOrderDialogOrder(*chart, 450.0, true, true);
    OptionOrderDialog dialog(nullptr, *order, chart.get());
    orva::test::FakePrompter prompter;
    // Typing 0 brings no message yet; the check waits until the field is left.
    dialog.QuantityCtrl()->SetValue("0");
    dialog.OnQuantityLeft();
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Asked()[0].caption, L"Please enter a positive quantity.");
    EXPECT_EQ(prompter.Asked()[0].text,
              L"The quanty must be one or greater.\nYou entered (0).\nThe value will be set to (1)");
    EXPECT_EQ(dialog.QuantityCtrl()->GetValue(), "1");
    // A valid quantity adds no message: the count stays at 1.
    dialog.QuantityCtrl()->SetValue("3");
    dialog.OnQuantityLeft();
    EXPECT_EQ(prompter.Count(), 1u);
}

/// A prompter whose box takes the focus from a control, as a box on the
/// screen takes it from the field the user typed into.
struct FocusTakingPrompter : orva::test::FakePrompter {
    // Set by the test to the control that has the focus. It is cleared at the first box, so the
    // event goes out once even if a second box follows.
    wxWindow* field = nullptr;
    int Ask(const orva::platform::PromptRequest& request) override {
        // The field has the focus until the first box takes it.
        if (wxWindow* from = std::exchange(field, nullptr)) {
            // Sent before the box is counted, while OnQuantityLeft is still inside ShowMessageBox.
            // The event enters OnQuantityLeft a second time, where askingQuantity_ turns it away;
            // without that flag the count would be 2.
            wxFocusEvent lost(wxEVT_KILL_FOCUS, from->GetId());
            lost.SetEventObject(from);
            from->ProcessWindowEvent(lost);
        }
        return FakePrompter::Ask(request);
    }
};

// OK with a 0 the focus never left (Enter in the edit): one message, though
// the box takes the focus from the field; the quantity is put back to 1 and
// the dialog stays for the user to see it and press OK.
TEST(OptionOrderDialogTest, OkWithQuantityZeroSaysSoOnceAndWaits) {
    platform::ScopedMemoryRegistry registry;
    auto chart = OptionOrderDialogChart(true);
    auto order = OptionOrderDialogOrder(*chart, 450.0, true, true);
    // 7 differs both from the 0 typed and from the 1 put back, so the check below can tell that
    // nothing was saved.
    order->SetQuantity(7);
    OptionOrderDialog dialog(nullptr, *order, chart.get());
    FocusTakingPrompter prompter;
    prompter.field = dialog.QuantityCtrl();
    dialog.QuantityCtrl()->SetValue("0");
    EXPECT_FALSE(dialog.TryAccept()) << "the order is not placed by the Enter that was refused";
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Asked()[0].caption, L"Please enter a positive quantity.");
    EXPECT_EQ(dialog.QuantityCtrl()->GetValue(), "1");
    EXPECT_EQ(order->GetQuantity(), 7) << "the order is unchanged";
    // The second OK finds the 1 that was put back and goes through without another message.
    ASSERT_TRUE(dialog.TryAccept());
    EXPECT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(order->GetQuantity(), 1);
}

TEST(OptionOrderDialogTest, OkWritesTheEntriesIntoTheOrder) {
    struct Case {
        const char* name;
        bool pending;          // the order already has a premium
        const char* premium;   // typed, or null to keep the shown one
        bool userFill;         // association bit 4 afterwards
    };
    const Case cases[] = {
        {"new order, data premium kept", false, nullptr, false},
        {"new order, premium typed", false, "7.5", true},
        {"pending order, premium unchanged", true, nullptr, false},
        {"pending order, premium changed", true, "8.25", true},
    };
    for (const Case& c : cases) {
        platform::ScopedMemoryRegistry registry;
        orva::test::FakePrompter prompter;
        auto chart = OptionOrderDialogChart(true);
        auto order = OptionOrderDialogOrder(*chart, 450.0, true, true);
        // A premium makes the order a pending one: the title and the date label change, and the
        // field shows 6 in place of the data premium.
        if (c.pending) order->SetPremium(6.0);
        OptionOrderDialog dialog(nullptr, *order, chart.get());
        if (c.pending) EXPECT_EQ(dialog.GetTitle(), "Edit Options Order") << c.name;
        if (c.pending) EXPECT_EQ(dialog.DateLabel()->GetLabel(), "Placed on:") << c.name;
        // A change of strike, side or quantity shows the data premium again,
        // so the premium is typed last.
        if (!c.pending) OptionOrderDialogChoose(dialog.StrikeCtrl(), 0);  // 460
        // Raises no event, so the premium in the field is not refreshed; the side is read from the
        // buttons when the order is saved.
        dialog.SellCtrl()->SetValue(true);
        dialog.CommissionCtrl()->SetValue("$2.50");
        if (c.premium) dialog.PremiumCtrl()->SetValue(c.premium);
        // Read before OK, as the premium that should reach the order.
        const double shown = chart->ParseOptionPrice(dialog.PremiumCtrl()->GetValue().ToStdWstring());
        ASSERT_TRUE(dialog.TryAccept()) << c.name;
        EXPECT_EQ(prompter.Count(), 0u) << c.name;
        // Index 0 of the list is the highest strike, 460, so a new order moves from 450 to 460,
        // while a pending one keeps its 450.
        EXPECT_DOUBLE_EQ(order->GetStrike(), c.pending ? 450.0 : 460.0) << c.name;
        EXPECT_EQ(order->side, orva::trading::kSellCall) << c.name;
        EXPECT_EQ(order->GetQuantity(), 2) << c.name;
        EXPECT_NEAR(order->GetPremium(), shown, 1e-9) << c.name;
        // The fee is checked in both places it is written to: the static commission and the stored
        // setting, read back as a float as the dialog does.
        EXPECT_DOUBLE_EQ(FuturesOptionOrder::GetCommission(), 2.5) << c.name;
        float stored = 0.0f;
        settings::GetProgVal(settings::setting::BROKERAGE_FEE_OPTION, &stored, sizeof stored);
        EXPECT_FLOAT_EQ(stored, 2.5f) << c.name;
        EXPECT_EQ(order->TestAssociation(orva::trading::AssocManualFill), c.userFill) << c.name;
        if (c.userFill) {
            EXPECT_EQ(order->userDate, order->orderDate) << c.name;
            EXPECT_NEAR(order->userPrice, shown, 1e-9) << c.name;
        }
        EXPECT_EQ(order->contingencyFlag, 0) << c.name;
    }
    // The commission is static and outlives the orders, so it goes back to 0 for the tests that
    // follow.
    FuturesOptionOrder::SetCommission(0.0);
}

TEST(OptionOrderDialogTest, FilledOrderChangesOnlyItsPremiumAsTheUsersFill) {
    platform::ScopedMemoryRegistry registry;
    orva::test::FakePrompter prompter;
    // Three different days, placed on bar 2, filled on bar 3 and the chart on bar 5, and two
    // prices, premium 5.0 and fill 5.5, so a mix-up of date or price shows up in a check.
    auto chart = OptionOrderDialogChart(true, 5);
    auto order = OptionOrderDialogOrder(*chart, 450.0, true, true, 2);
    order->SetPremium(5.0);
    order->filledDate = chart->GetBarDate(3);
    order->filledPrice = 5.5;
    OptionOrderDialog dialog(nullptr, *order, chart.get());
    EXPECT_EQ(dialog.GetTitle(), "Edit Options Order");
    EXPECT_EQ(dialog.DateLabel()->GetLabel(), "Filled on:");
    EXPECT_EQ(dialog.PayLabel()->GetLabel(), "Paid");
    EXPECT_EQ(dialog.PremiumCtrl()->GetValue(), wxString(chart->FormatOptionPrice(5.5)));
    EXPECT_TRUE(dialog.PremiumCtrl()->IsEnabled());
    for (wxWindow* w : std::initializer_list<wxWindow*>{dialog.BuyCtrl(), dialog.SellCtrl(), dialog.QuantityCtrl(),
                                                        dialog.StrikeCtrl(), dialog.PutCallCtrl(), dialog.CommissionCtrl(),
                                                        dialog.ContingentCtrl()})
        EXPECT_FALSE(w->IsEnabled()) << w->GetId();
    // The field showed 5.5 from the fill; the new number is recorded in userPrice together with
    // the fill's date.
    dialog.PremiumCtrl()->SetValue("6.25");
    ASSERT_TRUE(dialog.TryAccept());
    EXPECT_TRUE(order->TestAssociation(orva::trading::AssocManualFill));
    EXPECT_EQ(order->userDate, chart->GetBarDate(3)) << "the fill date";
    EXPECT_NEAR(order->userPrice, chart->ParseOptionPrice(L"6.25"), 1e-9);
}

TEST(OptionOrderDialogTest, OkAsksAboutAStrikeWithoutDataAndANoPremium) {
    struct Case {
        const char* name;
        bool options;
        const char* premium;
        int answer;
        const wchar_t* captionStart;
        bool closes;
    };
    const Case cases[] = {
        {"no options data, No: back to the dialog", false, "5", platform::kIdNo, L"Warning: Strike price [ ", false},
        {"no options data, Yes: placed at the order's strike", false, "5", platform::kIdYes,
         L"Warning: Strike price [ ", true},
        {"no premium, No", true, "0", platform::kIdNo, L"Warning: Invalid Premium [ ", false},
        {"no premium, Yes", true, "0", platform::kIdYes, L"Warning: Invalid Premium [ ", true},
    };
    for (const Case& c : cases) {
        platform::ScopedMemoryRegistry registry;
        orva::test::FakePrompter prompter;
        // Queued before OK is pressed: the reply the prompter gives to the dialog's question.
        prompter.Then(c.answer);
        auto chart = OptionOrderDialogChart(c.options);
        auto order = OptionOrderDialogOrder(*chart, 450.0, true, true);
        OptionOrderDialog dialog(nullptr, *order, chart.get());
        if (!c.options) EXPECT_EQ(dialog.StrikeCtrl()->GetCount(), 0u) << c.name;
        // 5 is an acceptable premium, so the missing data cause the question there; with 0 the
        // strike is listed and the premium causes it. Each case gets a single question.
        dialog.PremiumCtrl()->SetValue(c.premium);
        EXPECT_EQ(dialog.TryAccept(), c.closes) << c.name;
        ASSERT_EQ(prompter.Count(), 1u) << c.name;
        // rfind with position 0 can match only at the start, so this tests the beginning of the
        // caption and leaves open what follows it.
        EXPECT_EQ(prompter.Asked()[0].caption.rfind(c.captionStart, 0), 0u) << c.name;
        // After No nothing was saved. After Yes without option data StrikeText falls back to the
        // order's own strike, which is formatted, parsed and written back as 450.
        EXPECT_DOUBLE_EQ(order->GetStrike(), 450.0) << c.name << ": the strike is never lost";
    }
}

}  // namespace
}  // namespace orva::tradingui
