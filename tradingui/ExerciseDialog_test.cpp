// The exercise, close-position and discontinued-contracts dialogs built on a
// virtual display: what they show and give back, and the close dialog's range.
#include "tradingui/ExerciseDialog.h"

#include <wx/checkbox.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include "marketdata/FuturesSymbolForTests.h"
#include "marketdata/VSymbolDatabase.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/TempDir.h"
#include "tradingui/ClosePositionDialog.h"
#include "tradingui/DiscontinuedContractsDialog.h"

namespace orva::tradingui {
namespace {

// Checks the way in and the way out: the request's texts appear in the right fields, and edited
// texts come back unchanged. The dialog is never shown, as its controls exist once it is
// constructed.
TEST(ExerciseDialogTest, ShowsAndGivesBackTheTexts) {
    // The fee is the first text and the quantity the second; the checks below would catch a swap.
    ExerciseDialog dialog(nullptr, {L"$2.50", L"3"});
    EXPECT_EQ(dialog.GetTitle(), "Exercise Option");
    EXPECT_EQ(dialog.FeeCtrl()->GetValue(), "$2.50");
    EXPECT_EQ(dialog.QuantityCtrl()->GetValue(), "3");
    EXPECT_EQ(dialog.FindWindow(ExerciseDialog::kQuantityId), dialog.QuantityCtrl());
    EXPECT_EQ(dialog.FindWindow(ExerciseDialog::kCommissionId), dialog.FeeCtrl());
    dialog.FeeCtrl()->SetValue("$12.50");
    dialog.QuantityCtrl()->SetValue("2");
    const orva::trading::ExerciseEntry back = dialog.Answer();
    EXPECT_EQ(back.fee, L"$12.50") << "the account reads the fee text itself";
    EXPECT_EQ(back.quantity, L"2");
}

// Runs TryAccept on a position of 4 contracts with different typed texts. Everything from 0 to 4
// is accepted, including texts that parse to 0, and 5 is refused.
TEST(ExerciseDialogTest, ClosingTakesNoneToAllContracts) {
    struct Case {
        const char* name;
        const char* typed;
        bool accepted;
        int quantity;
    };
    const Case cases[] = {
        {"all", "4", true, 4},
        {"one", "1", true, 1},
        {"none closes nothing, like Cancel", "0", true, 0},
        {"cleared: none", "", true, 0},
        {"no leading digits: none", "x", true, 0},
        {"leading digits count", "3x", true, 3},
        {"more than held", "5", false, 5},
    };
    for (const Case& c : cases) {
        // A new prompter for each case, so the count below covers only this case's messages.
        orva::test::FakePrompter prompter;
        ClosePositionDialog dialog(nullptr, 4);
        EXPECT_EQ(dialog.GetTitle(), "Close Position") << c.name;
        EXPECT_EQ(dialog.QuantityCtrl()->GetValue(), "4") << c.name << ": it proposes the whole position";
        // Setting the text from code bypasses the field's digits filter, which acts on typed
        // characters, so "x" and "3x" reach the parser.
        dialog.QuantityCtrl()->SetValue(c.typed);
        EXPECT_EQ(dialog.TryAccept(), c.accepted) << c.name;
        // An accepted quantity shows no message and a refused one shows exactly one.
        EXPECT_EQ(prompter.Count(), c.accepted ? 0u : 1u) << c.name;
        // A refusal leaves the field as it was: after typing 5 the answer is still 5.
        EXPECT_EQ(dialog.Answer(), c.quantity) << c.name;
        if (!c.accepted) EXPECT_EQ(prompter.Asked()[0].caption, L"Close Position") << c.name;
    }
}

// Checks the arrows' range and that a step reaches both the field and the answer.
TEST(ExerciseDialogTest, CloseArrowsRunFromNoneToThePosition) {
    ClosePositionDialog dialog(nullptr, 5);
    EXPECT_EQ(dialog.SpinCtrl()->GetMin(), 0);
    EXPECT_EQ(dialog.SpinCtrl()->GetMax(), 5);
    wxSpinEvent down(wxEVT_SPIN, ClosePositionDialog::kSpinId);
    down.SetEventObject(dialog.SpinCtrl());
    // The handler reads the position from the event, not from the control, so the field becomes 2
    // although the button itself was never moved from 5.
    down.SetPosition(2);
    dialog.SpinCtrl()->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(dialog.QuantityCtrl()->GetValue(), "2");
    EXPECT_EQ(dialog.Answer(), 2);
}

// The box starts unticked and its state can be read without ending the dialog through a button.
TEST(ExerciseDialogTest, DiscontinuedQuestionKeepsTheBoxAfterEitherButton) {
    for (bool ticked : {false, true}) {
        DiscontinuedContractsDialog dialog(nullptr);
        EXPECT_EQ(dialog.GetTitle(), "Delete Discontinued Contracts?");
        EXPECT_EQ(dialog.DontAskAgain(), 0);
        EXPECT_EQ(dialog.FindWindow(DiscontinuedContractsDialog::kDontAskId), dialog.DontAskCtrl());
        EXPECT_EQ(dialog.DontAskCtrl()->GetLabel(), "Don't Ask Again");
        dialog.DontAskCtrl()->SetValue(ticked);
        EXPECT_EQ(dialog.DontAskAgain(), ticked ? 1 : 0);
    }
}

// Walks through the whole offer with a scripted dialog: whether it is asked, what is removed,
// whether the callback runs and what the setting holds afterwards.
TEST(ExerciseDialogTest, DiscontinuedContractsAreOfferedUntilTheUserDeclinesForGood) {
    struct Case {
        const char* name;
        bool discontinuedHeld;
        std::int32_t stored;  // setting 695 before
        int button;           // 0: the question is not asked
        bool ticked;
        bool removed;
        std::int32_t storedAfter;
    };
    // The first four cases pair OK and Cancel with both states of the box; the last two are those
    // where no dialog may appear, one because of the setting and one because of the database.
    const Case cases[] = {
        {"OK removes them", true, 0, wxID_OK, false, true, 0},
        {"OK with the box ticked stores nothing", true, 0, wxID_OK, true, true, 0},
        {"Cancel keeps them and asks again", true, 0, wxID_CANCEL, false, false, 0},
        {"Cancel with the box ticked asks no more", true, 0, wxID_CANCEL, true, false, 1},
        {"not asked again once declined", true, 1, 0, false, false, 1},
        {"nothing discontinued: not asked", false, 0, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        // Created inside the loop and before the setting is written, so one case's stored value
        // can't leak into the next.
        platform::ScopedMemoryRegistry registry;
        settings::SetProgVal(settings::setting::SHOW_DELETE_CLOSED_SESSIONS, &c.stored, sizeof c.stored);
        orva::test::TempDir dir;
        orva::marketdata::VSymbolDatabase db;
        ASSERT_EQ(db.Init(dir.Path()), 2) << c.name;
        // Id 2 is a discontinued symbol, 10 a trading one.
        for (int id : c.discontinuedHeld ? std::vector<int>{2, 10} : std::vector<int>{10})
            ASSERT_TRUE(db.AddSymbol(std::make_shared<orva::marketdata::VSymbolFutures>(
                                         &db, orva::marketdata::test::Terms(id, id == 2 ? "@AB" : "ZC", "x", "GRAINS", 50)),
                                     true))
                << c.name;
        // reloads counts the calls of afterDelete, and runs the calls of the scripted dialog.
        int reloads = 0, runs = 0;
        const bool asked = OfferToDeleteDiscontinued(nullptr, db, [&] { ++reloads; },
                                                     [&](DiscontinuedContractsDialog& dialog) {
                                                         ++runs;
                                                         // The box is set before the button is returned, as a
                                                         // user would tick it before closing the dialog.
                                                         dialog.DontAskCtrl()->SetValue(c.ticked);
                                                         return c.button;
                                                     });
        // Button 0 marks the cases where the question must not come up, so both the result and the
        // run count follow from it.
        EXPECT_EQ(asked, c.button != 0) << c.name;
        EXPECT_EQ(runs, c.button != 0 ? 1 : 0) << c.name;
        // Discontinued contracts remain only where they were held and not removed: with Cancel,
        // true && !false gives true.
        EXPECT_EQ(db.HasDiscontinuedSymbols(), c.discontinuedHeld && !c.removed) << c.name;
        EXPECT_EQ(reloads, c.removed ? 1 : 0) << c.name;
        // Only Cancel writes the setting, so OK with a ticked box leaves the 0 stored before.
        EXPECT_EQ(settings::GetProgInt(settings::setting::SHOW_DELETE_CLOSED_SESSIONS), c.storedAfter) << c.name;
    }
}

}  // namespace
}  // namespace orva::tradingui
