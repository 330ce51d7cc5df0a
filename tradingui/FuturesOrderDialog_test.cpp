// The futures order dialog built on a virtual display: what it shows for an
// entry of each mode, what it gives back, and what its OK button refuses. No
// dialog is run modally: the OK button is pressed by sending its event.
#include "tradingui/FuturesOrderDialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include "testsupport/FakePrompter.h"

namespace orva::tradingui {
namespace {

using orva::marketdata::VDate;
using orva::trading::FuturesOrderEntry;

FuturesOrderEntry FuturesOrderDialogEntry(int mode, int type, bool buy, double price) {
    FuturesOrderEntry e;
    e.mode = mode;
    e.orderType = type;
    e.buy = buy;
    e.price = price;
    e.date = VDate::FromYmd(2025, 12, 29);
    e.quantity = 3;
    e.commission = 12.5;
    e.gtc = true;
    e.trailing = true;
    e.trailAmount = 7.0;
    return e;
}

void FuturesOrderDialogPressOk(wxDialog& dialog) {
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(&dialog);
    dialog.ProcessWindowEvent(click);
}

TEST(FuturesOrderDialogTest, ShowsTheEntryOfEachMode) {
    struct Case {
        const char* name;
        FuturesOrderEntry entry;
        const char* priceLabel;
        bool priceEditable;
        const wchar_t* price;
    };
    const Case cases[] = {
        {"a new order to buy", FuturesOrderDialogEntry(0, 0, true, 375.75), "Price:", true, L"375.7500"},
        {"a pending sell stop", FuturesOrderDialogEntry(1, 1, false, 370.5), "Price:", true, L"370.5000"},
        {"a filled order shows its fill", FuturesOrderDialogEntry(2, 2, true, 380.25), "Filled at:", true, L"380.2500"},
        {"an exercise order keeps its price", FuturesOrderDialogEntry(3, 0, false, 450.0), "Filled at:", false,
         L"450.0000"},
    };
    for (const Case& c : cases) {
        FuturesOrderDialog dialog(nullptr, c.entry);
        EXPECT_EQ(dialog.GetTitle(), "Place Futures Order") << c.name;
        EXPECT_EQ(dialog.BuyCtrl()->GetValue(), c.entry.buy) << c.name;
        EXPECT_EQ(dialog.SellCtrl()->GetValue(), !c.entry.buy) << c.name;
        EXPECT_EQ(dialog.QuantityCtrl()->GetValue(), "3") << c.name;
        EXPECT_EQ(dialog.TypeCtrl()->GetSelection(), c.entry.orderType) << c.name;
        EXPECT_EQ(dialog.TypeCtrl()->GetString(4), "MOC") << c.name;
        EXPECT_EQ(dialog.PriceLabel()->GetLabel(), c.priceLabel) << c.name;
        EXPECT_EQ(dialog.PriceCtrl()->GetValue().ToStdWstring(), c.price) << c.name;
        EXPECT_EQ(dialog.PriceCtrl()->IsEnabled(), c.priceEditable) << c.name;
        EXPECT_EQ(dialog.DateCtrl()->IsEnabled(), c.priceEditable) << c.name;
        EXPECT_TRUE(dialog.GtcCtrl()->GetValue()) << c.name;
        EXPECT_EQ(dialog.CommissionCtrl()->GetValue(), "12.50") << c.name;
        const FuturesOrderEntry back = dialog.Answer();
        EXPECT_EQ(back.date, c.entry.date) << c.name;
        EXPECT_EQ(back.mode, c.entry.mode) << c.name;
        EXPECT_DOUBLE_EQ(back.price, c.entry.price) << c.name;
        EXPECT_TRUE(back.trailing) << c.name << ": what the dialog does not show comes back as it was";
        EXPECT_DOUBLE_EQ(back.trailAmount, 7.0) << c.name;
    }
}

TEST(FuturesOrderDialogTest, OkRefusesEntriesThatMakeNoOrder) {
    struct Case {
        const char* name;
        int type;
        const char* quantity;
        const char* price;
        const char* commission;
        const wchar_t* refusal;  // null: accepted
    };
    const Case cases[] = {
        {"a market order without a price", 0, "2", "0", "0", nullptr},
        {"a limit order at a price", 2, "1", "371.25", "5", nullptr},
        {"no quantity", 0, "0", "371", "5", L"The quantity must be 1 or greater."},
        {"a stop without a price", 1, "2", "", "5", L"The price must be greater than 0."},
        {"a negative commission", 0, "2", "371", "-1", L"The commission must be 0 or greater."},
    };
    for (const Case& c : cases) {
        orva::test::FakePrompter prompter;
        FuturesOrderDialog dialog(nullptr, FuturesOrderDialogEntry(0, 0, true, 375.75));
        dialog.TypeCtrl()->SetSelection(c.type);
        dialog.QuantityCtrl()->SetValue(c.quantity);
        dialog.PriceCtrl()->SetValue(c.price);
        dialog.CommissionCtrl()->SetValue(c.commission);
        dialog.SellCtrl()->SetValue(true);
        FuturesOrderDialogPressOk(dialog);
        ASSERT_EQ(prompter.Count(), c.refusal ? 1u : 0u) << c.name;
        if (c.refusal) {
            EXPECT_EQ(prompter.Asked()[0].text, c.refusal) << c.name;
            EXPECT_EQ(prompter.Asked()[0].caption, L"Incorrect Order") << c.name;
            continue;
        }
        EXPECT_TRUE(dialog.TryAccept()) << c.name;
        const FuturesOrderEntry back = dialog.Answer();
        EXPECT_FALSE(back.buy) << c.name;
        EXPECT_EQ(back.orderType, c.type) << c.name;
        EXPECT_EQ(back.quantity, std::atoi(c.quantity)) << c.name;
        EXPECT_DOUBLE_EQ(back.price, std::atof(c.price)) << c.name;
        EXPECT_DOUBLE_EQ(back.commission, std::atof(c.commission)) << c.name;
    }
}

}  // namespace
}  // namespace orva::tradingui
