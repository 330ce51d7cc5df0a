#include "platform/Log.h"

#include <gtest/gtest.h>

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

TEST(Log, FileSinkTruncatesAndWritesHeader) {
    test::TempDir dir;
    auto path = dir.Write("error.log", "stale text from the last run");
    {
        auto sink = FileLogSink::Open(path);
        ASSERT_NE(sink, nullptr);
        LogSink* before = SetLogSink(sink.get());
        LogLine() << "first problem";
        SetLogSink(before);
    }
    std::string text = test::ReadFileBytes(path);
    EXPECT_EQ(text.rfind("Quorvane Error Log\n", 0), 0u) << text;
    EXPECT_EQ(text.find("stale"), std::string::npos);
    auto body = text.find("\n\n");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(text.substr(body + 2), "first problem\n");
}

TEST(Log, FileSinkOpenFailsForMissingFolder) {
    test::TempDir dir;
    EXPECT_EQ(FileLogSink::Open(dir / "no" / "error.log"), nullptr);
}

}  // namespace
}  // namespace orva::platform
