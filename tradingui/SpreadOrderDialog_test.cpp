// The spread order dialog built on a virtual display: what it shows of a new,
// a filled and a cancelled spread, what it gives back, and what OK refuses.
#include "tradingui/SpreadOrderDialog.h"

#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include "testsupport/FakePrompter.h"

namespace orva::tradingui {
namespace {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;
using orva::trading::SpreadOrderEntry;

SpreadOrderEntry SpreadOrderDialogEntry(bool filled, bool cancelled) {
    SpreadOrderEntry e;
    e.buy = false;
    e.quantity = 2;
    e.orderType = 2;
    e.spreadPrice = -5.25;
    e.date = VDate::FromYmd(2025, 4, 18);
    e.firstRatio = 1;
    e.secondRatio = 2;
    e.filled = filled;
    e.cancelled = cancelled;
    e.buyLegFill = 391.5;
    e.sellLegFill = 396.5;
    e.commission = 9.25;
    return e;
}

TEST(SpreadOrderDialogTest, ShowsTheSpreadByItsState) {
    struct Case {
        const char* name;
        bool filled, cancelled;
        bool fillsEditable, orderEditable;
    };
    const Case cases[] = {
        {"pending", false, false, false, true},
        {"filled: the legs' fills are edited", true, false, true, true},
        {"cancelled: only the commission", false, true, false, false},
    };
    for (const Case& c : cases) {
        SpreadOrderDialog dialog(nullptr, SpreadOrderDialogEntry(c.filled, c.cancelled));
        EXPECT_EQ(dialog.GetTitle(), "Place Spread Order") << c.name;
        EXPECT_TRUE(dialog.SellCtrl()->GetValue()) << c.name;
        EXPECT_EQ(dialog.TypeCtrl()->GetStringSelection(), "Limit") << c.name;
        EXPECT_EQ(dialog.QuantityCtrl()->GetValue(), "2") << c.name;
        EXPECT_EQ(dialog.PriceCtrl()->GetValue(), "-5.2500") << c.name;
        EXPECT_EQ(dialog.BuyLegFillCtrl()->IsEnabled(), c.fillsEditable) << c.name;
        EXPECT_EQ(dialog.PriceCtrl()->IsEnabled(), c.orderEditable) << c.name;
        EXPECT_TRUE(dialog.CommissionCtrl()->IsEnabled()) << c.name;
        EXPECT_TRUE(dialog.LegsText()->GetLabel().StartsWith("Buy 2 x ")) << c.name << ": a sold spread buys the second leg";
        const SpreadOrderEntry back = dialog.Answer();
        EXPECT_EQ(back.date, VDate::FromYmd(2025, 4, 18)) << c.name;
        EXPECT_DOUBLE_EQ(back.buyLegFill, 391.5) << c.name;
        EXPECT_DOUBLE_EQ(back.commission, 9.25) << c.name;
    }
}

TEST(SpreadOrderDialogTest, OkRefusesEntriesThatMakeNoSpread) {
    struct Case {
        const char* name;
        bool filled;
        const char* quantity;
        const char* legFill;
        const wchar_t* refusal;
    };
    const Case cases[] = {
        {"a pending spread", false, "3", "0", nullptr},
        {"no spreads", false, "0", "0", L"The quantity must be 1 or greater."},
        {"a filled spread without a leg price", true, "1", "0", L"The price must be greater than 0."},
        {"a filled spread with its leg prices", true, "1", "390.25", nullptr},
    };
    for (const Case& c : cases) {
        orva::test::FakePrompter prompter;
        SpreadOrderDialog dialog(nullptr, SpreadOrderDialogEntry(c.filled, false));
        dialog.QuantityCtrl()->SetValue(c.quantity);
        dialog.BuyLegFillCtrl()->SetValue(c.legFill);
        dialog.BuyCtrl()->SetValue(true);
        EXPECT_EQ(dialog.TryAccept(), c.refusal == nullptr) << c.name;
        ASSERT_EQ(prompter.Count(), c.refusal ? 1u : 0u) << c.name;
        if (c.refusal) {
            EXPECT_EQ(prompter.Asked()[0].text, c.refusal) << c.name;
            continue;
        }
        const SpreadOrderEntry back = dialog.Answer();
        EXPECT_TRUE(back.buy) << c.name;
        EXPECT_EQ(back.quantity, std::atoi(c.quantity)) << c.name;
        EXPECT_DOUBLE_EQ(back.buyLegFill, std::atof(c.legFill)) << c.name;
    }
}

}  // namespace
}  // namespace orva::tradingui
