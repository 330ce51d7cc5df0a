// The file prompt of the document manager: filters from the registered file
// types, dialog kinds, the remembered folder and the default extension.
#include "document/DocManagerEx.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "settings/RegistryServices.h"
#include "platform/Utf8.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/TempDir.h"

namespace orva::document {
namespace {

namespace fs = std::filesystem;
namespace plat = orva::platform;

/// Answers file dialogs from a script (nothing: cancelled) and records them.
class ScriptedFileDialog : public FileDialogRunner {
public:
    std::optional<fs::path> Run(const FileDialogRequest& request) override {
        // Recorded before the answer is chosen, so a cancelled dialog counts as shown too.
        requests.push_back(request);
        // An exhausted script cancels, which also ends the prompt's loop if it asks more often
        // than a test planned.
        if (answers.empty()) return std::nullopt;
        std::optional<fs::path> a = answers.front();
        answers.pop_front();
        return a;
    }
    // Taken from the front, one per dialog; an empty optional in the middle cancels that dialog
    // and keeps the later answers for the next ones.
    std::deque<std::optional<fs::path>> answers;
    std::vector<FileDialogRequest> requests;
};

// Written out instead of taken from BookFileType, so the filter test also checks the text of the
// book's template string.
const std::wstring kBookFilter = L"Quorvane Commodities & Futures Files (*.qvn)";

class DocFilesTest : public ::testing::Test {
protected:
    DocFilesTest() {
        // The manager keeps a bare pointer, so dialog_ is declared before manager_ and is
        // destroyed after it.
        manager_.SetFileDialogRunner(&dialog_);
        manager_.AddDocTemplate(book_);
    }
    // Reads the stored profile value itself, independent of what the next dialog request would
    // show; it is empty until a prompt has succeeded.
    std::string LastFolder() const {
        return orva::settings::GetProfileText(CDocManagerEx::kLastFolderSection, CDocManagerEx::kLastFolderEntry);
    }

    // The remembered folder goes through the profile functions, so each test needs its own
    // registry to start without one.
    plat::ScopedMemoryRegistry registry_;
    orva::test::TempDir dir_;
    const DocFileType book_ = BookFileType();
    ScriptedFileDialog dialog_;
    CDocManagerEx manager_;
};

// --- The file prompt --------------------------------------------------------------

TEST(DocManagerFilter, EntriesDefaultAndExtensionFollowTheTemplates) {
    const DocFileType book = BookFileType();
    // This type and the next each lack one half of the name and extension pair, and either gap
    // keeps a type out of the filter.
    const DocFileType noExtension{L"No Extension Files", L""};
    const DocFileType noName{L"", L".non"};
    const DocFileType other{L"Other Files (*.oth)", L".oth"};
    const FileFilterEntry all{kAllFilesDescription, kAllFilesPattern};
    const FileFilterEntry bookEntry{kBookFilter, L"*.qvn"};
    const FileFilterEntry otherEntry{L"Other Files (*.oth)", L"*.oth"};

    struct Case {
        const char* name;
        std::vector<DocFileType> registered;
        // Null asks for every registered type. A type given here is used directly and is not
        // looked up among the registered ones.
        const DocFileType* asked;
        std::vector<FileFilterEntry> filter;
        int index;
        std::wstring extension;
    };
    // The entry for all files is last in every case and is not the default, so with no usable type
    // the index is 0 and the extension empty. With noExtension, other and book registered, the
    // first adds nothing, other becomes entry 1 and sets "oth", and book adds an entry without
    // changing the default.
    const Case cases[] = {
        {"the book's template asked for", {book}, &book, {bookEntry, all}, 1, L"qvn"},
        {"every template: the book's", {book}, nullptr, {bookEntry, all}, 1, L"qvn"},
        {"a template without extension adds nothing", {noExtension}, &noExtension, {all}, 0, L""},
        {"a template without filter name adds nothing", {noName}, &noName, {all}, 0, L""},
        {"every template, none with extension", {noExtension, noName}, nullptr, {all}, 0, L""},
        {"first template adding a pair is the default", {noExtension, other, book}, nullptr,
         {otherEntry, bookEntry, all}, 1, L"oth"},
        {"asked template only, among several", {other, book}, &book, {bookEntry, all}, 1, L"qvn"},
        {"no template registered", {}, nullptr, {all}, 0, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDocManagerEx manager;
        for (const DocFileType& t : c.registered) manager.AddDocTemplate(t);
        // BuildRequest needs neither a dialog runner nor the profile, so a bare manager is enough
        // here.
        const FileDialogRequest r = manager.BuildRequest(kTitleOpen, 0, true, c.asked);
        EXPECT_EQ(r.filter, c.filter);
        EXPECT_EQ(r.filterIndex, c.index);
        EXPECT_EQ(r.defaultExtension, c.extension);
    }
}

TEST(DocManagerFilter, DialogKindTitleAndFlags) {
    CDocManagerEx manager;
    const FileDialogRequest open = manager.BuildRequest(kTitleOpen, kOfnFileMustExist, true, nullptr);
    EXPECT_TRUE(open.open);
    EXPECT_EQ(open.title, L"Open");
    // The manager adds its two flags to the caller's for open dialogs as well: 0x4, 0x2 and 0x1000
    // make 0x1006.
    EXPECT_EQ(open.flags, kOfnHideReadOnly | kOfnOverwritePrompt | kOfnFileMustExist);
    const FileDialogRequest save = manager.BuildRequest(kTitleSaveAs, kOfnPathMustExist, false, nullptr);
    EXPECT_FALSE(save.open);
    EXPECT_EQ(save.title, L"Save As");
    EXPECT_EQ(save.flags, kOfnHideReadOnly | kOfnOverwritePrompt | kOfnPathMustExist);
}

TEST_F(DocFilesTest, TheFolderOfTheLastChosenFileIsWhereTheNextDialogStarts) {
    const fs::path first = dir_ / "first";
    fs::create_directories(first);
    fs::path name;
    // No folder remembered yet: the system chooses.
    dialog_.answers = {first / "a.qvn", std::nullopt, dir_ / "b.qvn"};
    ASSERT_TRUE(manager_.DoPromptFileName(name, kTitleOpen, 0, true, nullptr));
    EXPECT_EQ(name, first / "a.qvn");
    // No default folder was set in this test, so the request carries an empty path.
    EXPECT_TRUE(dialog_.requests[0].initialFolder.empty());
    EXPECT_EQ(LastFolder(), first.string());

    // A cancelled dialog returns false and keeps the folder and the name.
    EXPECT_FALSE(manager_.DoPromptFileName(name, kTitleSaveAs, 0, false, &book_));
    EXPECT_EQ(dialog_.requests[1].initialFolder, first);
    EXPECT_EQ(LastFolder(), first.string());
    EXPECT_EQ(name, first / "a.qvn");

    // A save: the next dialog starts where the book was saved.
    ASSERT_TRUE(manager_.DoPromptFileName(name, kTitleSaveAs, 0, false, &book_));
    // The request is built before the dialog answers, so it still shows the earlier folder; the
    // folder of b.qvn is stored afterwards.
    EXPECT_EQ(dialog_.requests[2].initialFolder, first);
    EXPECT_EQ(LastFolder(), dir_.Path().string());
}

TEST_F(DocFilesTest, TheFirstDialogStartsInTheDefaultFolderAndProposesTheGivenName) {
    const fs::path data = dir_ / "data";
    const fs::path chosen = dir_ / "elsewhere";
    fs::create_directories(data);
    fs::create_directories(chosen);
    manager_.SetDefaultFolder(data);
    // The first dialog is cancelled on purpose: it stores no folder, so the second must fall back
    // to the default folder again.
    dialog_.answers = {std::nullopt, chosen / "copy.qvn", std::nullopt};

    // Open before any folder was chosen: the data folder, no name proposed.
    fs::path name;
    EXPECT_FALSE(manager_.DoPromptFileName(name, kTitleOpen, 0, true, nullptr));
    EXPECT_EQ(dialog_.requests[0].initialFolder, data);
    EXPECT_TRUE(dialog_.requests[0].initialName.empty());

    // Save As of a book with a file: its path is proposed.
    name = data / "SampleBook.qvn";
    ASSERT_TRUE(manager_.DoPromptFileName(name, kTitleSaveAs, kOfnPathMustExist, false, &book_));
    // The proposed name keeps its full path, while the starting folder is worked out separately
    // from the profile or the default.
    EXPECT_EQ(dialog_.requests[1].initialName, data / "SampleBook.qvn");
    EXPECT_EQ(dialog_.requests[1].initialFolder, data);
    EXPECT_EQ(name, chosen / "copy.qvn");

    // Once a folder was chosen, it wins over the default folder.
    name = "Grains";
    // The caller's name is passed on as typed, without an extension; the default extension is
    // added to the dialog's answer, not to the proposal.
    EXPECT_FALSE(manager_.DoPromptFileName(name, kTitleSaveAs, 0, false, &book_));
    EXPECT_EQ(dialog_.requests[2].initialFolder, chosen);
    EXPECT_EQ(dialog_.requests[2].initialName, "Grains");
}

TEST_F(DocFilesTest, ASaveDialogGivesANameWithoutExtensionTheBookExtension) {
    struct Case {
        const char* name;
        bool open;
        const char* chosen;
        const char* expected;
    };
    // Just an empty extension is filled in: "book" becomes "book.qvn", but "book.txt" stays. An
    // open dialog's answer is left alone, since it names a file to be read.
    const Case cases[] = {
        {"save without extension", false, "book", "book.qvn"},
        {"save with extension", false, "book.qvn", "book.qvn"},
        {"save with another extension", false, "book.txt", "book.txt"},
        {"open keeps the name", true, "book", "book"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning replaces the whole script, so nothing is left over from the case before. No
        // file is created in the folder, so the added extension raises no replace question.
        dialog_.answers = {dir_ / c.chosen};
        fs::path name;
        ASSERT_TRUE(manager_.DoPromptFileName(name, c.open ? kTitleOpen : kTitleSaveAs, 0, c.open, &book_));
        EXPECT_EQ(name, dir_ / c.expected);
    }
}

// The dialog can only ask about the name it was given: a name that takes the
// book's extension after it may name a file that is there, which is replaced
// only when the user says so (No goes back to the dialog).
TEST_F(DocFilesTest, ANameThatTakesTheExtensionOfABookThereIsReplacedOnlyWhenTheUserSaysSo) {
    { std::ofstream(dir_ / "book.qvn") << "the user's other book"; }
    struct Case {
        const char* name;
        std::vector<int> answers;    // to the replace questions, in turn
        std::size_t dialogs;         // file dialogs shown
        bool saved;
        const char* expected;
    };
    // In all three cases the typed "book" becomes "book.qvn", which exists. Yes accepts it after
    // one dialog. No shows a second dialog, which is either cancelled by the empty script or
    // answered with "other"; that becomes "other.qvn", which does not exist and is accepted
    // without another question.
    const Case cases[] = {
        {"replace it", {plat::kIdYes}, 1, true, "book.qvn"},
        {"not it: the dialog again, then cancelled", {plat::kIdNo}, 2, false, ""},
        {"not it: another name chosen", {plat::kIdNo}, 2, true, "other.qvn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new prompter for each case makes the count of questions below start from zero.
        orva::test::FakePrompter prompter;
        for (int a : c.answers) prompter.Then(a);
        dialog_.requests.clear();
        dialog_.answers = {dir_ / "book"};
        if (c.saved && std::string(c.expected) == "other.qvn") dialog_.answers.push_back(dir_ / "other");
        fs::path name;
        EXPECT_EQ(manager_.DoPromptFileName(name, kTitleSaveAs, 0, false, &book_), c.saved);
        EXPECT_EQ(dialog_.requests.size(), c.dialogs);
        ASSERT_EQ(prompter.Count(), 1u);
        const plat::PromptRequest asked = prompter.Asked().front();
        EXPECT_NE(asked.text.find(L"book.qvn already exists"), std::wstring::npos) << plat::WideToUtf8(asked.text);
        // The type also carries the icon and default button bits, so the mask picks out the
        // buttons before comparing.
        EXPECT_EQ(asked.type & plat::kMbButtonMask, plat::kMbYesNo);
        if (c.saved) EXPECT_EQ(name, dir_ / c.expected);
        // The second dialog proposes the name with its extension, so the user sees the file the
        // question was about and not the name as typed.
        if (c.dialogs > 1) EXPECT_EQ(dialog_.requests[1].initialName, dir_ / "book.qvn");
    }
    // Even after the Yes in the first case the file must be untouched: the prompt hands back a
    // path, and writing is up to its caller.
    std::ifstream kept(dir_ / "book.qvn");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "the user's other book");  // the prompt itself never writes
}

TEST_F(DocFilesTest, WithoutADialogEveryPromptIsCancelled) {
    // With no runner the prompt returns false before any dialog, and the caller's name is left as
    // it was.
    manager_.SetFileDialogRunner(nullptr);
    fs::path name = "kept";
    EXPECT_FALSE(manager_.DoPromptFileName(name, kTitleOpen, 0, true, nullptr));
    EXPECT_EQ(name, "kept");
}

}  // namespace
}  // namespace orva::document
