// The withdrawal dialog built on a virtual display: what it shows for a
// request, and what its OK button accepts and gives back. No dialog is run
// modally: the OK button is pressed by sending its event.
#include "tradingui/WithdrawDialog.h"

#include <wx/calctrl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include "testsupport/FakePrompter.h"

namespace orva::tradingui {
namespace {

using orva::marketdata::VDate;

// Delivers the OK click without a modal loop, so the dialog stays alive and can be questioned
// afterwards.
void PressOk(wxDialog& dialog) {
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(&dialog);
    dialog.ProcessWindowEvent(click);
}

// Covers the amount's two decimals, the request's date and account coming back unchanged, and the
// account controls, which are visible only with hedging.
TEST(WithdrawDialogTest, ShowsTheRequest) {
    struct Case {
        const char* name;
        float amount;
        bool hedging;
        int account;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {"an existing withdrawal of 250", 250.0f, false, 0, L"250.00"},
        {"a new withdrawal", 0.0f, false, 0, L"0.00"},
        {"with hedging, of the physical account", 12.5f, true, 1, L"12.50"},
    };
    for (const Case& c : cases) {
        // The calendar's day and the answer's date are both compared with this one, so showing and
        // reading back are each checked.
        const VDate date = VDate::FromYmd(2025, 3, 14);
        WithdrawDialog dialog(nullptr, {date, c.amount, c.hedging, c.account});
        EXPECT_EQ(dialog.GetTitle(), "Withdrawal") << c.name;
        EXPECT_EQ(dialog.AmountCtrl()->GetValue().ToStdWstring(), c.shown) << c.name;
        EXPECT_EQ(dialog.CalendarCtrl()->GetDate().GetDay(), 14) << c.name;
        EXPECT_EQ(dialog.AccountLabel()->IsShown(), c.hedging) << c.name;
        EXPECT_EQ(dialog.PhysicalCtrl()->IsShown(), c.hedging) << c.name;
        EXPECT_EQ(dialog.Answer().date, date) << c.name;
        EXPECT_EQ(dialog.Answer().accountChoice, c.account) << c.name;
        // Nothing has been pressed yet, so the answer must not count as accepted although it holds
        // the request's values.
        EXPECT_FALSE(dialog.Answer().ok) << c.name;
    }
}

// Only a number above 0 is accepted. Text that is not a number is treated as an amount of 0, so it
// meets the same message as zero and negative entries.
TEST(WithdrawDialogTest, OkAcceptsOnlyAPositiveAmount) {
    struct Case {
        const char* name;
        const char* typed;
        bool accepted;
        // The amount read back, whether or not it was accepted: "-5" stays -5 while "ten" becomes
        // 0.
        float amount;
    };
    const Case cases[] = {
        {"zero", "0", false, 0},
        {"negative", "-5", false, -5},
        {"not a number", "ten", false, 0},
        {"an amount", "125.5", true, 125.5f},
    };
    for (const Case& c : cases) {
        orva::test::FakePrompter prompter;
        // Opens with 14 March, no amount and the Futures account, each of which is replaced before
        // OK, so that the answer has to reflect the user's entries and not the request.
        WithdrawDialog dialog(nullptr, {VDate::FromYmd(2025, 3, 14), 0.0f, true, 0});
        dialog.AmountCtrl()->SetValue(c.typed);
        dialog.CalendarCtrl()->SetDate(wxDateTime(2, wxDateTime::Apr, 2025));
        dialog.PhysicalCtrl()->SetValue(true);
        PressOk(dialog);
        // The date and account are expected from a refused dialog too, because the answer is read
        // from the controls and only ok tells the two outcomes apart.
        const orva::trading::TransactionAnswer answer = dialog.Answer();
        EXPECT_EQ(answer.ok, c.accepted) << c.name;
        EXPECT_EQ(answer.amount, c.amount) << c.name;
        EXPECT_EQ(answer.date, VDate::FromYmd(2025, 4, 2)) << c.name;
        EXPECT_EQ(answer.accountChoice, 1) << c.name;
        // Stops here if the number of boxes is wrong, since the checks below read the first box.
        ASSERT_EQ(prompter.Count(), c.accepted ? 0u : 1u) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(prompter.Asked()[0].caption, L"Incorrect Amount") << c.name;
            EXPECT_EQ(prompter.Asked()[0].text, L"You must enter a positive number for the amount.") << c.name;
        }
    }
}

}  // namespace
}  // namespace orva::tradingui
