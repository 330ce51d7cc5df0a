#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testsupport/TempDir.h"

namespace orva::platform {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;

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
        AtomicFileWriter writer(target, dir / "data.fut.new");
        ASSERT_TRUE(writer.IsOpen()) << writer.Error();
        EXPECT_TRUE(writer.Write("head body"));
        EXPECT_TRUE(writer.Seek(0));
        EXPECT_TRUE(writer.Write("HEAD"));
        EXPECT_TRUE(writer.Commit()) << writer.Error();
    }
    EXPECT_EQ(ReadFileBytes(victim), "precious");
    EXPECT_EQ(ReadFileBytes(target), "HEAD body");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "data.fut.new")));
}

TEST(AtomicFile, FailedRenameKeepsOldTargetAndReportsError) {
    TempDir dir;
    fs::create_directories(dir / "target" / "child");  // a non-empty folder cannot be replaced by a file
    AtomicFileWriter writer(dir / "target");
    ASSERT_TRUE(writer.IsOpen());
    ASSERT_TRUE(writer.Write("x"));
    EXPECT_FALSE(writer.Commit());
    EXPECT_FALSE(writer.Error().empty());
    EXPECT_TRUE(fs::is_directory(dir / "target" / "child"));
    EXPECT_EQ(FileCount(dir.Path()), 1u) << "temporary file left behind";
}

TEST(AtomicFile, MissingFolderIsReportedNotSucceeded) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir / "missing" / "file", "x", &error));
    EXPECT_FALSE(error.empty());
}

TEST(AtomicFile, NewFileGetsRequestedMode) {
    TempDir dir;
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
    EXPECT_FALSE(ReplaceFileAtomically(dir / "absent", old, &error));
    EXPECT_EQ(ReadFileBytes(old), "new");
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace orva::platform
