// The question dialog built on a virtual display: what it shows after its
// initialisation, and what each button gives back. No dialog is run modally:
// the buttons are pressed by sending their events.
#include "app/wx/AskUserDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <gtest/gtest.h>

#include "document/BookQuestions.h"

namespace orva::document {}

namespace orva::app {

// The dialogs serve the book document.
using namespace orva::document;
namespace {

// The text as shown, with the line breaks of wrapping and of the text alike as spaces.
std::wstring Flowed(std::wstring text) {
    for (wchar_t& c : text)
        if (c == L'\n') c = L' ';
    return text;
}

void Press(wxDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.ProcessWindowEvent(click);
}

TEST(AskUserDlg, StartsEmptyAndShowsTheOwnersQuestionWhenInitialised) {
    struct Case {
        const char* name;
        int question;
        bool webPage;
        int ticked;
    };
    const Case cases[] = {
        {"chart deletion, box clear", 0, false, 0},
        {"margin call, box ticked", 3, false, 1},
        {"question with the web page button", 5, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AskUserDlg dialog;
        EXPECT_EQ(dialog.dontAskAgain, 0);
        EXPECT_EQ(dialog.choice, AskUserDlg::kChoiceOk);
        EXPECT_FALSE(dialog.showWebPageButton);
        EXPECT_TRUE(dialog.question.empty());
        dialog.caption = QuestionCaption(c.question);
        dialog.question = QuestionText(c.question);
        dialog.showWebPageButton = c.webPage;
        dialog.dontAskAgain = c.ticked;
        dialog.beep = false;
        dialog.InitDialog();
        EXPECT_EQ(dialog.GetTitle().ToStdWstring(), QuestionCaption(c.question));
        EXPECT_EQ(Flowed(dialog.QuestionText()->GetLabelText().ToStdWstring()), Flowed(QuestionText(c.question)));
        EXPECT_EQ(dialog.DontAskAgainBox()->GetValue(), c.ticked != 0);
        EXPECT_EQ(dialog.DontAskAgainBox()->GetLabel(), "Don't ask me again.");
        EXPECT_EQ(dialog.WebPageButton()->IsShown(), c.webPage);
        EXPECT_EQ(dialog.WebPageButton()->GetLabel(), "Web Page");
    }
}

TEST(AskUserDlg, EachButtonReadsTheBoxBackAndGivesItsAnswer) {
    struct Case {
        const char* name;
        int button;
        bool tick;
        int choice;
        int result;
        int answer;  // for the document: 1 OK, 2 web page, 0 Cancel
    };
    const Case cases[] = {
        {"OK, box clear", wxID_OK, false, AskUserDlg::kChoiceOk, wxID_OK, 1},
        {"OK, box ticked", wxID_OK, true, AskUserDlg::kChoiceOk, wxID_OK, 1},
        {"Cancel, box ticked", wxID_CANCEL, true, AskUserDlg::kChoiceCancel, wxID_CANCEL, 0},
        {"web page", AskUserDlg::kIdWebPage, true, AskUserDlg::kChoiceWebPage, wxID_CANCEL, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AskUserDlg dialog;
        dialog.beep = false;
        dialog.showWebPageButton = true;
        dialog.InitDialog();
        dialog.DontAskAgainBox()->SetValue(c.tick);
        Press(dialog, c.button);
        EXPECT_EQ(dialog.choice, c.choice);
        EXPECT_EQ(dialog.GetReturnCode(), c.result);
        EXPECT_EQ(dialog.dontAskAgain, c.tick ? 1 : 0);
        EXPECT_EQ(dialog.DocumentAnswer(), c.answer);
    }
}

}  // namespace
}  // namespace orva::app
