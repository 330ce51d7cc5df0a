/*
 * Checks how an offer to recover a book ends for each answer the user can give, and that the slot
 * file and its lock end up in the matching state. The fixture puts a book into slot 5 and locks
 * it, as the start-up scan would hand it over. A fake prompter supplies the answer to the
 * question, and a chooser lambda stands in for the Save As dialog. The last test exercises the
 * atomic copy alone.
 */
#include "app/AutosaveRecovery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/Log.h"
#include "platform/Registry.h"
#include "settings/RegistryServices.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/TempDir.h"

namespace fs = std::filesystem;

namespace orva::app {
namespace {

const std::string kBook = "<QVN_PRO5_FILE>\r\n<FILE_CHECKSUM>22</FILE_CHECKSUM>\r\n";

class AutosaveRecoveryTest : public ::testing::Test {
protected:
    // The assertion stops a test whose slot could not be locked, since an offer on an unheld lock
    // would return at once and prove nothing.
    void SetUp() override {
        fs::create_directories(slots());
        fs::create_directories(books());
        temp_.Write("slots/Autosave5.sav", kBook);
        ASSERT_EQ(AutosaveSlotLock::TryAcquire(slots(), 5, lock_), AutosaveSlotLock::Result::Acquired);
    }
    fs::path slots() const { return temp_ / "slots"; }
    fs::path books() const { return temp_ / "books"; }
    fs::path slotFile() const { return slots() / "Autosave5.sav"; }
    // Builds a chooser with a fixed answer that also records the folder it was given. The length
    // of initialFolders_ therefore tells how often the dialog was asked for. The lambda keeps a
    // pointer to the fixture and must not outlive it.
    SaveAsChooser Choose(std::optional<fs::path> answer) {
        return [this, answer](const fs::path& initial) {
            initialFolders_.push_back(initial);
            return answer;
        };
    }

    platform::ScopedMemoryRegistry registry_;
    platform::ScopedLogCapture log_;
    orva::test::TempDir temp_;
    // Declared after temp_, so it is destroyed first and removes its lock file while temp_ still
    // exists.
    AutosaveSlotLock lock_;
    std::vector<fs::path> initialFolders_;
};

TEST_F(AutosaveRecoveryTest, YesCopiesTheBookRemembersItsFolderAndDeletesTheSlot) {
    orva::test::FakePrompter prompter;
    prompter.Then(platform::kIdYes);
    ASSERT_TRUE(settings::WriteProfileText(kLastOpenSaveSection, kLastOpenSaveEntry, "/home/me/Old"));
    const fs::path target = books() / "recovered.qvn";
    // The target already exists, so the copy has to replace it and not merely create it.
    temp_.Write("books/recovered.qvn", "an older book of that name");
    const RecoveryOutcome outcome = OfferAutoRecover(lock_, Choose(target));
    EXPECT_EQ(outcome.kind, RecoveryOutcome::Kind::Recovered);
    EXPECT_EQ(outcome.bookPath, target);
    EXPECT_EQ(orva::test::ReadFileBytes(target), kBook);
    EXPECT_FALSE(fs::exists(slotFile()));
    EXPECT_FALSE(lock_.IsHeld());
    EXPECT_FALSE(fs::exists(slots() / "Autosave5.lock"));
    // The remembered folder moves from "/home/me/Old", which the dialog was opened with, to the
    // folder of the chosen file.
    EXPECT_EQ(settings::GetProfileText(kLastOpenSaveSection, kLastOpenSaveEntry), books().string());
    ASSERT_EQ(initialFolders_.size(), 1u);
    EXPECT_EQ(initialFolders_[0], fs::path("/home/me/Old"));
    ASSERT_EQ(prompter.Count(), 1u);
    const auto box = prompter.Asked()[0];
    EXPECT_EQ(box.text, L"An auto recovery file has been found on your system. Would you like to recover this file?");
    EXPECT_EQ(box.caption, L"Auto Recover");
    EXPECT_EQ(box.type, platform::kMbYesNo | platform::kMbIconQuestion);
}

TEST_F(AutosaveRecoveryTest, AFailedCopyKeepsTheSlotFileAndSaysSo) {
    orva::test::FakePrompter prompter;
    prompter.Then(platform::kIdYes);
    // The parent folder is missing, so no temporary file can be created beside the target and the
    // copy fails.
    const fs::path target = books() / "no such folder" / "recovered.qvn";
    const RecoveryOutcome outcome = OfferAutoRecover(lock_, Choose(target));
    EXPECT_EQ(outcome.kind, RecoveryOutcome::Kind::CopyFailed);
    EXPECT_TRUE(outcome.bookPath.empty());
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_EQ(orva::test::ReadFileBytes(slotFile()), kBook);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(lock_.IsHeld());  // free again: the next start offers it
    // Two boxes appear: the question, then the warning about the failed copy.
    ASSERT_EQ(prompter.Count(), 2u);
    const auto box = prompter.Asked()[1];
    EXPECT_EQ(box.caption, L"Auto Recover");
    EXPECT_EQ(box.type, platform::kMbOk | platform::kMbIconWarning);
    EXPECT_NE(box.text.find(L"has been kept"), std::wstring::npos);
    EXPECT_TRUE(log_.Contains("kept " + slotFile().string()));
    // The folder is stored only after a successful copy, so a failed one leaves the entry empty.
    EXPECT_EQ(settings::GetProfileText(kLastOpenSaveSection, kLastOpenSaveEntry), "");
}

// The "." makes the chosen path differ as text from the slot's path though both name one file.
// Were this accepted as a target, the deletion after the copy would remove the only book.
TEST_F(AutosaveRecoveryTest, ChoosingTheSlotFileItselfKeepsIt) {
    orva::test::FakePrompter prompter;
    prompter.Then(platform::kIdYes);
    const RecoveryOutcome outcome = OfferAutoRecover(lock_, Choose(slots() / "." / "Autosave5.sav"));
    EXPECT_EQ(outcome.kind, RecoveryOutcome::Kind::CopyFailed);
    EXPECT_EQ(orva::test::ReadFileBytes(slotFile()), kBook);
}

TEST_F(AutosaveRecoveryTest, DecliningDeletesTheSlotFile) {
    orva::test::FakePrompter prompter;
    prompter.Then(platform::kIdNo);
    // The chooser would give a usable path, but after a No it must not be called: no folder is
    // recorded and no file appears.
    const RecoveryOutcome outcome = OfferAutoRecover(lock_, Choose(books() / "x.qvn"));
    EXPECT_EQ(outcome.kind, RecoveryOutcome::Kind::Declined);
    EXPECT_FALSE(fs::exists(slotFile()));
    EXPECT_FALSE(fs::exists(books() / "x.qvn"));
    EXPECT_TRUE(initialFolders_.empty());
    EXPECT_FALSE(lock_.IsHeld());
}

// An empty optional stands for a cancelled dialog. This is the one ending that leaves the lock
// held, and the outcome names the slot file itself as the book to open.
TEST_F(AutosaveRecoveryTest, YesThenACancelledSaveAsKeepsTheSlotFileLockedForTheUntitledBook) {
    orva::test::FakePrompter prompter;
    prompter.Then(platform::kIdYes);
    const RecoveryOutcome outcome = OfferAutoRecover(lock_, Choose(std::nullopt));
    EXPECT_EQ(outcome.kind, RecoveryOutcome::Kind::Cancelled);
    EXPECT_EQ(outcome.bookPath, slotFile());
    EXPECT_EQ(orva::test::ReadFileBytes(slotFile()), kBook);
    EXPECT_TRUE(lock_.IsHeld()) << "another instance starting now must not offer it";
    EXPECT_EQ(initialFolders_.size(), 1u);
}

TEST_F(AutosaveRecoveryTest, ANameWithoutExtensionGetsTheBookExtension) {
    orva::test::FakePrompter prompter;
    prompter.Then(platform::kIdYes);
    const RecoveryOutcome outcome = OfferAutoRecover(lock_, Choose(books() / "rescued"));
    EXPECT_EQ(outcome.kind, RecoveryOutcome::Kind::Recovered);
    EXPECT_EQ(outcome.bookPath, books() / "rescued.qvn");
    EXPECT_EQ(orva::test::ReadFileBytes(books() / "rescued.qvn"), kBook);
    EXPECT_EQ(WithBookExtension("/a/b.old"), fs::path("/a/b.old"));
    // The dot in the folder name does not count as an extension.
    EXPECT_EQ(WithBookExtension("/a.d/b"), fs::path("/a.d/b.qvn"));
    EXPECT_EQ(std::string(kRecoverFileFilter), "Quorvane Files (*.qvn)|*.qvn");
}

// No prompter is set up here, so the offer ends before the question. The book stays and the lock
// is freed for a start that can ask.
TEST_F(AutosaveRecoveryTest, WithNobodyToAskTheBookIsKept) {
    const RecoveryOutcome outcome = OfferAutoRecover(lock_, Choose(books() / "x.qvn"));
    EXPECT_EQ(outcome.kind, RecoveryOutcome::Kind::NotOffered);
    EXPECT_EQ(orva::test::ReadFileBytes(slotFile()), kBook);
    EXPECT_FALSE(lock_.IsHeld());
}

TEST(CopyFileAtomically, ReplacesOnlyWhenComplete) {
    orva::test::TempDir temp;
    // 200000 bytes exceed three 64 KB buffers (196608 bytes), so the copy loop has to run several
    // times.
    const fs::path from = temp.Write("from", std::string(200000, 'b'));
    const fs::path to = temp.Write("to", "old");
    std::string error;
    // The source is opened before the writer exists, so a missing source leaves the target
    // untouched, and the message names the path.
    EXPECT_FALSE(CopyFileAtomically(temp / "missing", to, &error));
    EXPECT_EQ(orva::test::ReadFileBytes(to), "old");
    EXPECT_NE(error.find("missing"), std::string::npos);
    ASSERT_TRUE(CopyFileAtomically(from, to, &error)) << error;
    EXPECT_EQ(orva::test::ReadFileBytes(to), std::string(200000, 'b'));
    // Just "from" and "to" remain: neither the failed nor the successful copy leaves a temporary
    // file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace orva::app
