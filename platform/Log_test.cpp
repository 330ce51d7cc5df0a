#include "platform/Log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "testsupport/TempDir.h"

namespace orva::platform {
namespace {

TEST(Log, CaptureReceivesLinesWithCLocaleNumbers) {
    ScopedLogCapture capture;
    LogLine() << "Bad record count " << 12345 << " at " << 1.5;
    EXPECT_EQ(capture.Text(), "Bad record count 12345 at 1.5\n");
}

TEST(Log, CaptureRestoresPreviousSink) {
    MemoryLogSink outer;
    LogSink* before = SetLogSink(&outer);
    {
        ScopedLogCapture inner;
        Log("inner");
        EXPECT_EQ(inner.Text(), "inner");
    }
    Log("outer");
    EXPECT_EQ(outer.Text(), "outer");
    SetLogSink(before);
}

// A failure met on every repaint is named once per sink: a new sink (a new
// log, or a test's capture) hears it again; past the limit one notice stands
// for the rest.
TEST(Log, LogOnceNamesEachLineOncePerSink) {
    {
        ScopedLogCapture capture;
        for (int i = 0; i < 3; ++i) LogOnceLine() << "Could not format " << 1.5;
        LogOnce("Another failure");
        LogOnce("Another failure");
        EXPECT_EQ(capture.Text(), "Could not format 1.5\nAnother failure\n");
    }
    ScopedLogCapture next;
    LogOnce("Another failure");
    EXPECT_EQ(next.Text(), "Another failure\n") << "a new sink hears it again";
    for (std::size_t i = 0; i < kMaxOnceLines + 10; ++i) LogOnce("line " + std::to_string(i));
    const std::string text = next.Text();
    EXPECT_NE(text.find("line 1998\n"), std::string::npos);
    EXPECT_EQ(text.find("line 1999\n"), std::string::npos) << "the first line filled the set";
    EXPECT_NE(text.find("Further repeated failures are not logged\n"), std::string::npos);
    EXPECT_EQ(text.find("line 2005"), std::string::npos);
}

// Each start (and each instance) appends under a header of its own: the text
// of an earlier or concurrent run stays.
TEST(Log, FileSinksAppendWithAHeaderPerStart) {
    test::TempDir dir;
    auto path = dir.Write("error.log", "text from the last run\n");
    for (const char* line : {"first problem\n", "second problem\n"}) {
        auto sink = FileLogSink::Open(path);
        ASSERT_NE(sink, nullptr);
        LogSink* before = SetLogSink(sink.get());
        Log(line);
        SetLogSink(before);
    }
    const std::string text = test::ReadFileBytes(path);
    EXPECT_EQ(text.rfind("text from the last run\nQuorvane Error Log\n", 0), 0u) << text;
    const auto first = text.find("\n\nfirst problem\nQuorvane Error Log\n");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 17), "\n\nsecond problem\n") << text;
}

TEST(Log, FileSinkEmptiesAnOversizedLogAtTheStart) {
    test::TempDir dir;
    auto path = dir.Write("error.log", std::string(FileLogSink::kMaxStartSize + 1, 'x'));
    ASSERT_NE(FileLogSink::Open(path), nullptr);
    EXPECT_EQ(test::ReadFileBytes(path).rfind("Quorvane Error Log\n", 0), 0u);
}

// A link planted at the log's name is refused and its target left untouched;
// so is a FIFO, which would otherwise block the start.
TEST(Log, FileSinkNeverFollowsALinkNorOpensAFifo) {
    test::TempDir dir;
    const auto victim = dir.Write("victim.txt", "precious");
    std::filesystem::create_symlink(victim, dir / "error.log");
    EXPECT_EQ(FileLogSink::Open(dir / "error.log"), nullptr);
    EXPECT_EQ(test::ReadFileBytes(victim), "precious");
    std::filesystem::create_symlink(dir / "absent.txt", dir / "dangling.log");
    EXPECT_EQ(FileLogSink::Open(dir / "dangling.log"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.txt"));
    ASSERT_EQ(::mkfifo((dir / "fifo.log").c_str(), 0600), 0);
    EXPECT_EQ(FileLogSink::Open(dir / "fifo.log"), nullptr);
}

TEST(Log, FileSinkOpenFailsForMissingFolder) {
    test::TempDir dir;
    EXPECT_EQ(FileLogSink::Open(dir / "no" / "error.log"), nullptr);
}

}  // namespace
}  // namespace orva::platform
