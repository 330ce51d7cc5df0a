#include "platform/Prompt.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/UiHost.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/ScopedGlobal.h"
#include "testsupport/FakeUiHost.h"

namespace orva::platform {
namespace {

TEST(Prompt, SafeAnswerNeverGoesAhead) {
    struct Case {
        const char* name;
        std::uint32_t type;
        int answer;
    } cases[] = {
        {"ok", kMbOk | kMbIconWarning, kIdOk},
        {"ok cancel", kMbOkCancel, kIdCancel},
        {"yes no", kMbYesNo | kMbIconQuestion, kIdNo},
        {"yes no cancel", kMbYesNoCancel | kMbDefButton2, kIdCancel},
        {"retry cancel", kMbRetryCancel, kIdCancel},
        {"abort retry ignore", kMbAbortRetryIgnore, kIdAbort},
    };
    for (const Case& c : cases) EXPECT_EQ(SafeAnswer(c.type), c.answer) << c.name;
}

TEST(Prompt, WithoutAPrompterTheBoxIsLoggedAndAnsweredSafely) {
    Prompter* previous = SetPrompter(nullptr);
    ScopedLogCapture log;
    EXPECT_EQ(ShowMessageBox(L"Delete the chart?", L"Charts", kMbYesNo), kIdNo);
    EXPECT_TRUE(log.Contains("[Charts] Delete the chart?")) << log.Text();
    SetPrompter(previous);
}

TEST(Prompt, TheInstalledPrompterGetsTheRequestAndGivesTheAnswer) {
    test::FakePrompter fake;
    fake.Then(kIdYes).Then(kIdCancel);
    EXPECT_EQ(ShowMessageBox(L"Save changes?", L"Book", kMbYesNoCancel, PromptOwner::MainWindow), kIdYes);
    EXPECT_EQ(ShowMessageBox(L"Again?", L"Book", kMbOkCancel), kIdCancel);
    EXPECT_EQ(ShowMessageBox(L"Done", L"Book"), kIdOk);  // the script is used up
    auto asked = fake.Asked();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].text, L"Save changes?");
    EXPECT_EQ(asked[0].caption, L"Book");
    EXPECT_EQ(asked[0].type, kMbYesNoCancel);
    EXPECT_EQ(asked[0].owner, PromptOwner::MainWindow);
    EXPECT_EQ(asked[1].owner, PromptOwner::None);
}

TEST(UiHost, PumpAndMainWindowGoThroughTheInstalledHost) {
    test::ScopedGlobal noHost(&SetUiHost, nullptr);
    PumpMessages();  // nothing installed: nothing happens
    EXPECT_FALSE(HasMainWindow());
    test::FakeUiHost host;
    SetUiHost(&host);
    PumpMessages();
    PumpMessages();
    EXPECT_EQ(host.pumps, 2);
    EXPECT_TRUE(HasMainWindow());
}

TEST(Prompt, PostedBoxesNeedAMainWindow) {
    test::FakeUiHost host;
    host.mainWindow = false;
    test::ScopedGlobal installed(&SetUiHost, &host);
    test::FakePrompter fake;
    PostMessageBox(ThreadMessage(L"Seasonal Error", L"too short"));
    EXPECT_EQ(fake.Count(), 0u);  // no main window: dropped
    host.mainWindow = true;
    PostMessageBox(ThreadMessage(L"Seasonal Error", L"too short"));
    ASSERT_EQ(fake.Count(), 1u);
    EXPECT_EQ(fake.Asked()[0].caption, L"Seasonal Error");
    EXPECT_EQ(fake.Asked()[0].owner, PromptOwner::MainWindow);
}

TEST(Prompt, ThreadMessageTextsAreCutToTheirFields) {
    const std::wstring longText(300, L'x');
    const PromptRequest r = ThreadMessage(longText, longText + L"y", kMbOk);
    EXPECT_EQ(r.caption.size(), kThreadMessageFieldChars);
    EXPECT_EQ(r.text, std::wstring(kThreadMessageFieldChars, L'x'));
    EXPECT_EQ(ThreadMessage(L"short", L"").caption, L"short");
}

// A field holds 259 characters and its terminator: a text of that length is
// shown whole, a longer one loses only what is past the field.
TEST(Prompt, ThreadMessageFieldsHoldTwoHundredFiftyNineCharacters) {
    struct Case {
        const char* name;
        std::size_t length;
        std::size_t kept;
    };
    const Case cases[] = {
        {"129 characters", 129, 129},
        {"130 characters", 130, 130},
        {"259 characters", 259, 259},
        {"260 characters", 260, 259},
        {"600 characters", 600, 259},
    };
    for (const Case& c : cases) {
        std::wstring text;
        for (std::size_t i = 0; i < c.length; ++i) text += static_cast<wchar_t>(L'a' + i % 26);
        const PromptRequest r = ThreadMessage(text, text, kMbOk);
        EXPECT_EQ(r.text, text.substr(0, c.kept)) << c.name;
        EXPECT_EQ(r.caption, text.substr(0, c.kept)) << c.name;
    }
}

}  // namespace
}  // namespace orva::platform
