#pragma once
// The program's log stream ("error.log" in the data folder). Code anywhere
// writes support-oriented lines with Log(); the application installs a
// FileLogSink at start-up and tests install a MemoryLogSink to read them back.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>

namespace orva::platform {

/// Receives every text written to the log, as UTF-8.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(std::string_view utf8) = 0;
};

/// Writes the text to the installed sink (standard error when none is installed).
void Log(std::string_view utf8);

/// Writes the line (a line end added) unless the same text went through
/// LogOnce since the current sink was installed: for a failure met again on
/// every repaint or recompute, which the log names once. After kMaxOnceLines
/// distinct lines one notice says that further ones are left out.
void LogOnce(std::string_view line);
inline constexpr std::size_t kMaxOnceLines = 2000;

/// A memory address as log lines show it: 16 upper-case hexadecimal digits.
std::string LogAddress(const void* p);

/// Installs a sink and returns the previous one; nullptr restores standard error.
/// The caller keeps ownership and must keep the sink alive while it is installed.
LogSink* SetLogSink(LogSink* sink);

/// Collects log text in memory (tests).
class MemoryLogSink : public LogSink {
public:
    void Write(std::string_view utf8) override;
    std::string Text() const;
    void Clear();
    bool Contains(std::string_view needle) const { return Text().find(needle) != std::string::npos; }

private:
    mutable std::mutex mutex_;
    std::string text_;
};

/// The "error.log" file, shared by every instance of the program: each start
/// appends the header line "Quorvane Error Log", the local date and time and
/// two line ends, and its lines after it. A log grown beyond kMaxStartSize is
/// emptied at the start. The file is only ever a regular file of its own name:
/// a link or any other kind of file at that name is refused, never followed.
class FileLogSink : public LogSink {
public:
    static constexpr std::uintmax_t kMaxStartSize = 4u << 20;
    /// Opens (creating when absent) the file for appending; nullptr when it cannot be opened.
    static std::unique_ptr<FileLogSink> Open(const std::filesystem::path& path);
    ~FileLogSink() override;
    void Write(std::string_view utf8) override;

private:
    explicit FileLogSink(std::FILE* file) : file_(file) {}
    std::mutex mutex_;
    std::FILE* file_;
};

/// Installs a MemoryLogSink for the lifetime of the object (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture() : previous_(SetLogSink(&sink_)) {}
    ~ScopedLogCapture() { SetLogSink(previous_); }
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    std::string Text() const { return sink_.Text(); }
    bool Contains(std::string_view needle) const { return sink_.Contains(needle); }
    void Clear() { sink_.Clear(); }

private:
    MemoryLogSink sink_;
    LogSink* previous_;
};

/// The text of a log line being written: numbers formatted in the "C" locale.
class LogStream {
public:
    LogStream() { stream_.imbue(std::locale::classic()); }
    LogStream(const LogStream&) = delete;
    LogStream& operator=(const LogStream&) = delete;
    template <typename T>
    LogStream& operator<<(const T& value) {
        stream_ << value;
        return *this;
    }

protected:
    ~LogStream() = default;
    std::ostringstream stream_;
};

/// Stream-style log line: LogLine() << "Bad file " << path; writes the text and
/// a line end when the statement ends.
class LogLine : public LogStream {
public:
    ~LogLine() {
        stream_ << '\n';
        Log(stream_.str());
    }
};

/// LogLine for LogOnce: LogOnceLine() << "Could not format " << price;
class LogOnceLine : public LogStream {
public:
    ~LogOnceLine() { LogOnce(stream_.str()); }
};

}  // namespace orva::platform
