// The margin-call dialog built on a virtual display: what it shows for a
// call, and which deposits from its "Make A Deposit..." it takes. No dialog
// is run modally.
#include "tradingui/MarginCallDialog.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include <gtest/gtest.h>

#include "testsupport/FakePrompter.h"

namespace orva::tradingui {
namespace {

using orva::marketdata::VDate;

// Calls TakeDeposit directly with what the deposit dialog would have returned, so that no second
// dialog is needed.
TEST(MarginCallDialogTest, ShowsTheCallAndTakesADepositThatCoversIt) {
    const VDate date = VDate::FromYmd(2025, 12, 2);
    MarginCallDialog dialog(nullptr, {date, 612.25});
    EXPECT_EQ(dialog.GetTitle(), "Margin Call...");
    EXPECT_EQ(dialog.GetName(), MarginCallDialog::kWindowName);
    EXPECT_EQ(dialog.DateText()->GetLabel(), "Your account has a margin call as of 12/02/2025.");
    EXPECT_EQ(dialog.AmountText()->GetLabel(), "Margin call amount: $612.25");
    auto* deposit = dynamic_cast<wxButton*>(dialog.FindWindow(MarginCallDialog::kDepositId));
    ASSERT_NE(deposit, nullptr);
    EXPECT_EQ(deposit->GetLabel(), "Make A Deposit...");
    auto* close = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetLabel(), "Close");
    EXPECT_EQ(dialog.GetEscapeId(), wxID_CANCEL) << "Escape closes it without a deposit";
    EXPECT_FALSE(dialog.Answer().ok) << "closed at once: no deposit";

    orva::test::FakePrompter prompter;
    // 700 would cover the call, but ok is false, so nothing is taken and no message appears.
    EXPECT_FALSE(dialog.TakeDeposit({false, date, 700.0f, 0})) << "the deposit dialog cancelled";
    EXPECT_EQ(prompter.Count(), 0u);
    EXPECT_FALSE(dialog.TakeDeposit({true, date, 600.0f, 0})) << "short of the call";
    // Asserted, not just expected, because the next line reads entry 0.
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Asked()[0].caption, L"Margin Call");
    EXPECT_FALSE(dialog.Answer().ok);
    // A day after the call, so that the answer's date can be told from the call's.
    const VDate later = date + 1;
    // Exactly the amount of the call is enough. 612.25 has an exact float form (612 + 1/4), so the
    // float deposit does not fall short by rounding.
    EXPECT_TRUE(dialog.TakeDeposit({true, later, 612.25f, 0}));
    EXPECT_TRUE(dialog.Answer().ok);
    EXPECT_DOUBLE_EQ(dialog.Answer().deposit, 612.25);
    EXPECT_EQ(dialog.Answer().date, later) << "the deposit's own date";
}

}  // namespace
}  // namespace orva::tradingui
