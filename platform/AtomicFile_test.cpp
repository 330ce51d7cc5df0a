/*
 * Runs the atomic file functions on real files in temporary folders and then reads back content,
 * mode, links and the number of folder entries. Failure tests look for a false result, an error
 * text and an untouched target, since a caller relies on all three. The AtomicFileDocument tests
 * pass AtomicWriteOptions and so cover kept modes, read-only refusal and links written through;
 * most of the others use the form with an exact mode. The entry count reveals temporaries left
 * beside the target.
 */
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "testsupport/TempDir.h"

namespace orva::platform {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;

// Counts the direct entries only, links and folders included; what lies inside a subfolder is not
// counted.
size_t FileCount(const fs::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

TEST(AtomicFile, ReplacesContentAndLeavesNoTemporaryFile) {
    TempDir dir;
    fs::path target = dir.Write("book.qvn", "old content");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, "new content", &error)) << error;
    EXPECT_EQ(ReadFileBytes(target), "new content");
    EXPECT_EQ(FileCount(dir.Path()), 1u);
}

TEST(AtomicFile, AbandonedWriteKeepsOldFile) {
    TempDir dir;
    fs::path target = dir.Write("data.fut", "old");
    {
        // The temporary has a fixed name here, so the test can check for it after the destructor
        // has abandoned the write.
        AtomicFileWriter writer(target, dir / "data.fut.new");
        ASSERT_TRUE(writer.IsOpen());
        EXPECT_TRUE(writer.Write("partial"));
        // no Commit: the writer goes out of scope as after an error
    }
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_FALSE(fs::exists(dir / "data.fut.new"));
}

// A link planted at a fixed temporary name is removed, never written through;
// the head written first can be rewritten after the body.
TEST(AtomicFile, FixedTemporaryNameNeverFollowsALink) {
    TempDir dir;
    fs::path victim = dir.Write("victim.txt", "precious");
    fs::path target = dir.Write("data.fut", "old");
    fs::create_symlink(victim, dir / "data.fut.new");
    {
        // Opening unlinks the planted link before it creates the temporary exclusively, so the
        // bytes below go to a new file and not to the victim.
        AtomicFileWriter writer(target, dir / "data.fut.new");
        ASSERT_TRUE(writer.IsOpen()) << writer.Error();
        EXPECT_TRUE(writer.Write("head body"));
        // Going back to offset 0 overwrites just the four bytes of "head"; the rest of "head body"
        // stays, which gives "HEAD body".
        EXPECT_TRUE(writer.Seek(0));
        EXPECT_TRUE(writer.Write("HEAD"));
        EXPECT_TRUE(writer.Commit()) << writer.Error();
    }
    EXPECT_EQ(ReadFileBytes(victim), "precious");
    EXPECT_EQ(ReadFileBytes(target), "HEAD body");
    EXPECT_FALSE(fs::is_symlink(target));
    // symlink_status looks at the name itself; a plain exists would follow a link and miss a
    // dangling one.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "data.fut.new")));
}

TEST(AtomicFile, FailedRenameKeepsOldTargetAndReportsError) {
    TempDir dir;
    fs::create_directories(dir / "target" / "child");  // a non-empty folder cannot be replaced by a file
    // The temporary is created beside the folder, so opening and writing succeed and the failure
    // first shows at the rename inside Commit.
    AtomicFileWriter writer(dir / "target");
    ASSERT_TRUE(writer.IsOpen());
    ASSERT_TRUE(writer.Write("x"));
    EXPECT_FALSE(writer.Commit());
    EXPECT_FALSE(writer.Error().empty());
    EXPECT_TRUE(fs::is_directory(dir / "target" / "child"));
    // The one entry is the target folder; its child lies a level deeper.
    EXPECT_EQ(FileCount(dir.Path()), 1u) << "temporary file left behind";
}

TEST(AtomicFile, MissingFolderIsReportedNotSucceeded) {
    TempDir dir;
    std::string error;
    // Creating the temporary fails because its folder does not exist. Only a name collision is
    // retried, so the writer gives up at once, and the later Write returns false without replacing
    // that first error.
    EXPECT_FALSE(WriteFileAtomically(dir / "missing" / "file", "x", &error));
    EXPECT_FALSE(error.empty());
}

TEST(AtomicFile, NewFileGetsRequestedMode) {
    TempDir dir;
    // The mode is set on the open file after creation, so 0600 results whatever the umask is.
    ASSERT_TRUE(WriteFileAtomically(dir / "private.sav", "secret", nullptr, 0600));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "private.sav").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AtomicFile, ReplaceFileMovesNewOverOld) {
    TempDir dir;
    fs::path old = dir.Write("1.fut", "old");
    fs::path neu = dir.Write("1.fut.new", "new");
    ASSERT_TRUE(ReplaceFileAtomically(neu, old));
    EXPECT_EQ(ReadFileBytes(old), "new");
    EXPECT_FALSE(fs::exists(neu));
    std::string error;
    // A failed rename leaves the destination alone, so the content moved there by the first call
    // must still be present.
    EXPECT_FALSE(ReplaceFileAtomically(dir / "absent", old, &error));
    EXPECT_EQ(ReadFileBytes(old), "new");
    EXPECT_FALSE(error.empty());
}

// Uses lstat, so a link would report its own mode, not that of its target. A missing file gives 0.
unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

/// Sets the process's umask for one test.
class Umask {
public:
    // umask() returns the previous mask as it sets the new one. The mask belongs to the whole
    // process, so the destructor must put it back, also when an ASSERT leaves the test early.
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t old_;
};

TEST(AtomicFileDocument, ReplacedFileKeepsItsModeAndNewFileFollowsUmask) {
    struct Case {
        const char* name;
        bool existing;
        unsigned oldMode;
        mode_t umask;
        unsigned expected;
    };
    // An existing file's mode is copied exactly, so 0640 survives umask 077. A new file starts
    // from 0666 less the umask: 022 gives 0644, 077 gives 0600 and 002 gives 0664.
    const std::vector<Case> cases = {
        {"private book stays private", true, 0600, 022, 0600},
        {"group-readable book stays so", true, 0640, 077, 0640},
        {"new book, umask 022", false, 0, 022, 0644},
        {"new book, umask 077", false, 0, 077, 0600},
        {"new book, umask 002", false, 0, 002, 0664},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path book = dir / "book.qvn";
        if (c.existing) {
            dir.Write("book.qvn", "old");
            ::chmod(book.c_str(), c.oldMode);
        }
        // Set after the old file has been prepared, so that it affects the write under test and
        // not the setup.
        Umask mask(c.umask);
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(book, "new", AtomicWriteOptions{}, &error)) << c.name << ": " << error;
        EXPECT_EQ(ReadFileBytes(book), "new") << c.name;
        EXPECT_EQ(ModeOf(book), c.expected) << c.name << std::oct << ": mode 0" << ModeOf(book);
    }
}

TEST(AtomicFileDocument, ReadOnlyFileIsRefusedWithReason) {
    TempDir dir;
    const fs::path book = dir.Write("book.qvn", "protected");
    ::chmod(book.c_str(), 0444);
    std::string error;
    // A rename needs write permission on the folder, not on the file, so the refusal has to come
    // from an explicit check. Mode 0444 has no write bit at all, which is refused even for a user
    // who could write regardless. The check precedes the temporary's creation, hence the single
    // entry below.
    EXPECT_FALSE(WriteFileAtomically(book, "new", AtomicWriteOptions{}, &error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(book), "protected");
    EXPECT_EQ(ModeOf(book), 0444u);
    EXPECT_EQ(FileCount(dir.Path()), 1u) << "temporary file left behind";
}

TEST(AtomicFileDocument, LinkToBookIsWrittenThroughAndStaysALink) {
    TempDir dir;
    fs::create_directories(dir / "books");
    const fs::path real = dir.Write("books/real.qvn", "old");
    ::chmod(real.c_str(), 0600);
    const fs::path link = dir / "link.qvn";
    // The link text is relative and is resolved against the link's own folder, not the working
    // directory.
    fs::create_symlink("books/real.qvn", link);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(link, "new", AtomicWriteOptions{}, &error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(real), "new");
    EXPECT_EQ(ModeOf(real), 0600u);
    // The temporary is made beside the real file, so leftovers would appear in this folder and not
    // next to the link.
    EXPECT_EQ(FileCount(dir / "books"), 1u);
}

TEST(AtomicFileDocument, LinkLoopIsRefused) {
    TempDir dir;
    fs::create_symlink("b.qvn", dir / "a.qvn");
    fs::create_symlink("a.qvn", dir / "b.qvn");
    std::string error;
    // Each step leads to the other link, so the search runs out of its allowed steps and yields an
    // empty path. The writer then fails before creating anything, and both links remain.
    EXPECT_FALSE(WriteFileAtomically(dir / "a.qvn", "x", AtomicWriteOptions{}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_symlink(dir / "a.qvn"));
}

TEST(AtomicFile, StaleTemporariesOfTheTargetAreRemovedByItsNextWrite) {
    TempDir dir;
    const fs::path book = dir.Write("book.qvn", "old");
    dir.Write("book.qvn.tmp123456", "left by a killed save");
    dir.Write("book.qvn.tmp7", "left by a killed save");
    dir.Write("book.qvn.tmpnotdigits", "someone else's");
    dir.Write("other.qvn.tmp123456", "another book's");
    const fs::path victim = dir.Write("victim", "must stay");
    fs::create_symlink("victim", dir / "book.qvn.tmp999999");
    // The write clears old temporaries before it creates its own. A single digit after ".tmp" is
    // enough to match, while letters there or another book's name are not. The link has a matching
    // name but is kept because the sweep removes regular files only.
    ASSERT_TRUE(WriteFileAtomically(book, "new", AtomicWriteOptions{}));
    EXPECT_EQ(ReadFileBytes(book), "new");
    EXPECT_FALSE(fs::exists(dir / "book.qvn.tmp123456"));
    EXPECT_FALSE(fs::exists(dir / "book.qvn.tmp7"));
    EXPECT_TRUE(fs::exists(dir / "book.qvn.tmpnotdigits"));
    EXPECT_TRUE(fs::exists(dir / "other.qvn.tmp123456"));
    EXPECT_TRUE(fs::is_symlink(dir / "book.qvn.tmp999999")) << "a link is not a temporary of ours";
    EXPECT_EQ(ReadFileBytes(victim), "must stay");
}

TEST(AtomicFile, LivingWritersTemporaryIsNotStale) {
    TempDir dir;
    const fs::path book = dir.Write("book.qvn", "old");
    AtomicFileWriter writer(book, AtomicWriteOptions{});
    ASSERT_TRUE(writer.IsOpen());
    ASSERT_TRUE(writer.Write("half"));
    // The lock belongs to the writer's open file, so the sweep's separate open of the same file is
    // denied it even within one process. The temporary counts as in use and is left for the Commit
    // below.
    EXPECT_EQ(RemoveStaleTemporaries(book), 0);
    EXPECT_TRUE(fs::exists(writer.TempPath()));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(ReadFileBytes(book), "half");
}

}  // namespace
}  // namespace orva::platform
