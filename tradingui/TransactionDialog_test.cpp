// The deposit and withdrawal dialogs built on a virtual display: what they
// show for a request, and what their OK buttons accept and give back. No
// dialog is run modally: the OK button is pressed by sending its event.
#include "tradingui/TransactionDialog.h"

#include <wx/calctrl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include "testsupport/FakePrompter.h"
#include "tradingui/DialogFields.h"

namespace orva::tradingui {
namespace {

using orva::marketdata::VDate;
using Kind = TransactionDialog::Kind;

// Sends the OK button's event to the dialog itself; the bound handler has finished when this
// returns.
void TransactionDialogPressOk(wxDialog& dialog) {
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(&dialog);
    dialog.ProcessWindowEvent(click);
}

// Checks the controls right after construction for both kinds, with and without hedging, and that
// Answer already gives the request's date and account back before OK is pressed.
TEST(TransactionDialogTest, ShowsTheRequest) {
    struct Case {
        const char* name;
        Kind kind;
        float amount;
        bool hedging;
        int account;
        const char* title;
        const wchar_t* shown;
    };
    // The rows cover the amount's text, which has two decimals with rounding (12.3456 becomes
    // 12.35) and drops a withdrawal's sign (-40 becomes 40.00). The last row hides the account
    // controls but asks for account 1, which must still come back.
    const Case cases[] = {
        {"an existing withdrawal of 250", Kind::Withdrawal, 250.0f, false, 0, "Withdrawal", L"250.00"},
        {"a new withdrawal", Kind::Withdrawal, 0.0f, false, 0, "Withdrawal", L"0.00"},
        {"a withdrawal given negative shows its size", Kind::Withdrawal, -40.0f, false, 0, "Withdrawal", L"40.00"},
        {"with hedging, of the physical account", Kind::Withdrawal, 12.5f, true, 1, "Withdrawal", L"12.50"},
        {"a deposit of 12.3456 shows two decimals", Kind::Deposit, 12.3456f, false, 0, "Deposit", L"12.35"},
        {"a deposit with hedging, futures account", Kind::Deposit, 500.0f, true, 0, "Deposit", L"500.00"},
        {"a deposit without hedging keeps the account given", Kind::Deposit, 500.0f, false, 1, "Deposit", L"500.00"},
    };
    for (const Case& c : cases) {
        const VDate date = VDate::FromYmd(2025, 3, 14);
        // The request's members are given in order: date, amount, whether the account choice is
        // shown, and the account.
        TransactionDialog dialog(nullptr, c.kind, {date, c.amount, c.hedging, c.account});
        EXPECT_EQ(dialog.GetTitle(), c.title) << c.name;
        EXPECT_EQ(dialog.AmountCtrl()->GetValue().ToStdWstring(), c.shown) << c.name;
        EXPECT_EQ(dialog.CalendarCtrl()->GetDate().GetDay(), 14) << c.name;
        EXPECT_EQ(dialog.AccountLabel()->IsShown(), c.hedging) << c.name;
        EXPECT_EQ(dialog.FuturesCtrl()->IsShown(), c.hedging) << c.name;
        EXPECT_EQ(dialog.PhysicalCtrl()->IsShown(), c.hedging) << c.name;
        EXPECT_EQ(dialog.Answer().date, date) << c.name;
        EXPECT_EQ(dialog.Answer().accountChoice, c.account) << c.name;
        // The amount of these requests may be valid already, but ok stays false until the dialog
        // is accepted.
        EXPECT_FALSE(dialog.Answer().ok) << c.name;
    }
}

TEST(TransactionDialogTest, WithoutADateTheCalendarShowsToday) {
    // Today is worked out in universal time as the constructor does it; the local date would
    // differ from it for some hours of the day in most time zones.
    const wxDateTime today = wxDateTime::Now().ToUTC().GetDateOnly();
    for (Kind kind : {Kind::Deposit, Kind::Withdrawal}) {
        // A default VDate is the unset date that makes the constructor fall back to today.
        TransactionDialog dialog(nullptr, kind, {VDate(), 100.0f, false, 0});
        EXPECT_EQ(dialog.Answer().date, FromDateTime(today));
    }
}

// Types an amount, moves the other controls, presses OK and checks both the answer and the
// message. The two kinds differ only for text that is not a number: a deposit has a message of its
// own, a withdrawal gets the one for a missing positive amount.
TEST(TransactionDialogTest, OkAcceptsOnlyAPositiveAmount) {
    struct Case {
        const char* name;
        Kind kind;
        const char* typed;
        bool accepted;
        // The amount Answer gives even when the dialog refused it: -5 for "-5", but 0 for "ten"
        // and "12x", which do not parse as a whole.
        float amount;
        const wchar_t* caption;
        const wchar_t* message;
    };
    const wchar_t* positive = L"You must enter a positive number for the amount.";
    // The accepted rows also show what the parser takes: "$1,250.75" is read as 1250.75, and one
    // cent is enough to be above 0.
    const Case cases[] = {
        {"withdrawal of zero", Kind::Withdrawal, "0", false, 0, L"Incorrect Amount", positive},
        {"withdrawal negative", Kind::Withdrawal, "-5", false, -5, L"Incorrect Amount", positive},
        {"withdrawal not a number", Kind::Withdrawal, "ten", false, 0, L"Incorrect Amount", positive},
        {"withdrawal of an amount", Kind::Withdrawal, "125.5", true, 125.5f, nullptr, nullptr},
        {"deposit of zero", Kind::Deposit, "0", false, 0, L"Incorrect Amount", positive},
        {"deposit negative", Kind::Deposit, "-5", false, -5, L"Incorrect Amount", positive},
        {"deposit not a number", Kind::Deposit, "ten", false, 0, L"Quorvane", L"Please enter a number."},
        {"deposit with text after the number", Kind::Deposit, "12x", false, 0, L"Quorvane", L"Please enter a number."},
        {"deposit with a dollar sign and grouping", Kind::Deposit, "$1,250.75", true, 1250.75f, nullptr, nullptr},
        {"deposit of a cent", Kind::Deposit, "0.01", true, 0.01f, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        orva::test::FakePrompter prompter;
        // The dialog starts on 14 March with the Futures account. Both are changed below, so the
        // values in the answer can only have come from the controls.
        TransactionDialog dialog(nullptr, c.kind, {VDate::FromYmd(2025, 3, 14), 0.0f, true, 0});
        dialog.AmountCtrl()->SetValue(c.typed);
        dialog.CalendarCtrl()->SetDate(wxDateTime(2, wxDateTime::Apr, 2025));
        // Physical shares a group with Futures, so this also clears Futures.
        dialog.PhysicalCtrl()->SetValue(true);
        TransactionDialogPressOk(dialog);
        const orva::trading::TransactionAnswer answer = dialog.Answer();
        EXPECT_EQ(answer.ok, c.accepted) << c.name;
        EXPECT_EQ(answer.amount, c.amount) << c.name;
        EXPECT_EQ(answer.date, VDate::FromYmd(2025, 4, 2)) << c.name;
        EXPECT_EQ(answer.accountChoice, 1) << c.name;
        // One box for a refusal and none for an acceptance. The ASSERT ends the test on a
        // mismatch, so the first box is not read from an empty list.
        ASSERT_EQ(prompter.Count(), c.accepted ? 0u : 1u) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(prompter.Asked()[0].caption, c.caption) << c.name;
            EXPECT_EQ(prompter.Asked()[0].text, c.message) << c.name;
            EXPECT_EQ(dialog.AmountCtrl()->GetValue(), c.typed) << c.name << ": the entry stays";
        }
    }
}

}  // namespace
}  // namespace orva::tradingui
