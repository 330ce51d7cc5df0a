// The exercise and close-position dialogs built on a virtual display: what
// they show and give back, and the close dialog's range check.
#include "tradingui/ExerciseDialog.h"

#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include "testsupport/FakePrompter.h"

namespace orva::tradingui {
namespace {

TEST(ExerciseDialogTest, ShowsAndGivesBackTheTexts) {
    ExerciseDialog dialog(nullptr, {L"$2.50", L"3"});
    EXPECT_EQ(dialog.GetTitle(), "Exercise Option");
    EXPECT_EQ(dialog.FeeCtrl()->GetValue(), "$2.50");
    EXPECT_EQ(dialog.QuantityCtrl()->GetValue(), "3");
    dialog.FeeCtrl()->SetValue("$12.50");
    dialog.QuantityCtrl()->SetValue("2");
    const orva::trading::ExerciseEntry back = dialog.Answer();
    EXPECT_EQ(back.fee, L"$12.50") << "the account reads the fee text itself";
    EXPECT_EQ(back.quantity, L"2");
}

TEST(ExerciseDialogTest, ClosingTakesOneToAllContracts) {
    struct Case {
        const char* name;
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {"all", "4", true}, {"one", "1", true}, {"none", "0", false}, {"more than held", "5", false}, {"text", "x", false},
    };
    for (const Case& c : cases) {
        orva::test::FakePrompter prompter;
        ClosePositionDialog dialog(nullptr, 4);
        EXPECT_EQ(dialog.GetTitle(), "Close Position") << c.name;
        EXPECT_EQ(dialog.QuantityCtrl()->GetValue(), "4") << c.name << ": it proposes the whole position";
        dialog.QuantityCtrl()->SetValue(c.typed);
        EXPECT_EQ(dialog.TryAccept(), c.accepted) << c.name;
        EXPECT_EQ(prompter.Count(), c.accepted ? 0u : 1u) << c.name;
        if (c.accepted) EXPECT_EQ(dialog.Answer(), std::atoi(c.typed)) << c.name;
    }
}

}  // namespace
}  // namespace orva::tradingui
