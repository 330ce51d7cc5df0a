/*
 * Checks how message boxes are answered, routed, dropped and shaped, and that pumping and the
 * main-window question reach the installed host. The prompter and the host are process-wide, so
 * the tests replace them with null or with fakes and then look at what the fakes recorded. The
 * ThreadMessage and FitMessage tests need no fakes: they compare returned text with expected text
 * built by hand. Table-driven tests print the case name when a check fails.
 */
#include "platform/Prompt.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/UiHost.h"
#include "platform/Utf8.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/ScopedGlobal.h"
#include "testsupport/FakeUiHost.h"

namespace orva::platform {
namespace {

// Several cases carry icon or default-button bits as well, which shows that bits outside
// kMbButtonMask do not sway the answer: kMbYesNoCancel | kMbDefButton2 is 0x103 and still gives
// kIdCancel.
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
    // The earlier prompter is kept and put back at the end, so this test does not leave the
    // process without one for the tests that follow.
    Prompter* previous = SetPrompter(nullptr);
    ScopedLogCapture log;
    EXPECT_EQ(ShowMessageBox(L"Delete the chart?", L"Charts", kMbYesNo), kIdNo);
    EXPECT_TRUE(log.Contains("[Charts] Delete the chart?")) << log.Text();
    SetPrompter(previous);
}

TEST(Prompt, TheInstalledPrompterGetsTheRequestAndGivesTheAnswer) {
    test::FakePrompter fake;
    // Answers are handed out in the order scripted here, one for each box.
    fake.Then(kIdYes).Then(kIdCancel);
    EXPECT_EQ(ShowMessageBox(L"Save changes?", L"Book", kMbYesNoCancel, PromptOwner::MainWindow), kIdYes);
    EXPECT_EQ(ShowMessageBox(L"Again?", L"Book", kMbOkCancel), kIdCancel);
    EXPECT_EQ(ShowMessageBox(L"Done", L"Book"), kIdOk);  // the script is used up
    auto asked = fake.Asked();
    // ASSERT rather than EXPECT: the lines below index into the list, so the test has to stop if a
    // request is missing.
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
    // The fake is created after the first PumpMessages call, so only the two calls that follow can
    // be counted.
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
    // ThreadMessage already sets the owner to MainWindow, yet the box is dropped: PostMessageBox
    // goes by HasMainWindow(), not by the owner in the request.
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
    // The text is 301 characters with the y last, so a correct cut keeps only x characters and
    // loses the y.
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
        // The letters cycle through the alphabet so that a cut that kept the wrong end of the text
        // would show; with one repeated letter only the length would be tested.
        for (std::size_t i = 0; i < c.length; ++i) text += static_cast<wchar_t>(L'a' + i % 26);
        const PromptRequest r = ThreadMessage(text, text, kMbOk);
        EXPECT_EQ(r.text, text.substr(0, c.kept)) << c.name;
        EXPECT_EQ(r.caption, text.substr(0, c.kept)) << c.name;
    }
}

// A message fitted to the room of its box: a short one is kept as it is; a
// long run is broken over lines of the room's width; a text that needs more
// lines than the room has is kept whole too, to be read by scrolling.
TEST(Prompt, AMessageIsFittedToTheRoomOfItsBox) {
    const MessageRoom room{60, 24};
    const std::wstring path = L"/home/trader/" + std::wstring(100000, L'x') + L".qvn";
    std::wstring manyLines;
    for (int i = 0; i < 1000; ++i) manyLines += L"line " + std::to_wstring(i) + L"\n";
    // The phrase has 21 characters, so the loop stops at 143 copies, 3,003 characters in a single
    // row. No word is longer than a line, so no break is added, but the row needs 51 lines and
    // must scroll.
    std::wstring words;
    while (words.size() < 3000) words += L"harvest basis spread ";
    const std::wstring twentyLines(manyLines.begin(), manyLines.begin() + static_cast<long>(manyLines.find(L"line 20\n")));
    // The run is 13 + 100 + 4 = 117 characters. The first row takes the 13 of the directory and 47
    // x, which makes 60; the other 53 x and the extension go to the second row.
    const std::wstring longRun = L"Failed to open document.\n\n/home/trader/" + std::wstring(100, L'x') + L".qvn";
    // The name over lines of the room's 60 characters.
    std::wstring brokenPath;
    // Builds the expected rows without FitMessage: 100,017 characters make 1,667 rows, with a
    // newline before each row but the first.
    for (std::size_t at = 0; at < path.size(); at += 60) brokenPath += (at > 0 ? L"\n" : L"") + path.substr(at, 60);
    const struct {
        const char* name;
        std::wstring text;
        bool scrolls;
        std::wstring shown;  ///< the text the box shows
    } cases[] = {
        {"a short message", L"Failed to open document.\n\n/home/trader/corn.qvn\n\nNo such file or directory.", false,
         L"Failed to open document.\n\n/home/trader/corn.qvn\n\nNo such file or directory."},
        {"a run longer than a line", longRun, false,
         L"Failed to open document.\n\n/home/trader/" + std::wstring(47, L'x') + L"\n" + std::wstring(53, L'x') + L".qvn"},
        {"a name of 100,000 characters", L"Failed to open document.\n\n" + path + L"\n\nFile name too long.", true,
         L"Failed to open document.\n\n" + brokenPath + L"\n\nFile name too long."},
        {"a thousand lines", manyLines, true, manyLines},
        {"3,000 characters of words", words, true, words},
        {"twenty lines that fit", twentyLines, false, twentyLines},
    };
    for (const auto& c : cases) {
        const ShownMessage shown = FitMessage(c.text, room);
        EXPECT_EQ(shown.scrolls, c.scrolls) << c.name;
        EXPECT_TRUE(shown.text == c.shown) << c.name << ": shows " << WideToUtf8(shown.text.substr(0, 200)) << "; expected "
                                           << WideToUtf8(c.shown.substr(0, 200));
        // Counts the lines again from the text returned, with the same rounding up, so `scrolls`
        // is checked against what the box would really have to show.
        std::size_t lines = 0;
        // The loop runs while `at` is no greater than the size, so an empty row after a final
        // newline is counted too. On the last row find gives npos, which min turns into the size,
        // and the next `at` then ends the loop.
        for (std::size_t at = 0, end = 0; at <= shown.text.size(); at = end + 1) {
            end = std::min(shown.text.find(L'\n', at), shown.text.size());
            lines += std::max<std::size_t>(1, (end - at + room.lineChars - 1) / room.lineChars);
            // Only rows without a space must fit the width; a row with spaces may be longer,
            // because the box wraps it itself.
            if (shown.text.substr(at, end - at).find(L' ') == std::wstring::npos)
                EXPECT_LE(end - at, room.lineChars) << c.name << ": a run of " << end - at << " characters";
        }
        if (!c.scrolls) EXPECT_LE(lines, room.lines) << c.name;
    }
}

}  // namespace
}  // namespace orva::platform
