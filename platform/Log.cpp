/*
 * Sends log text to the installed sink, or to standard error when there is none. Log reads the
 * sink pointer atomically, and each sink here guards its own text or file with a mutex. LogOnce
 * filters repeated lines through a shared set before it calls Log, and SetLogSink empties that
 * set, so a new sink receives each line afresh.
 */
#include "platform/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <unordered_set>

namespace orva::platform {

namespace {
std::atomic<LogSink*> g_sink{nullptr};
std::mutex g_stderrMutex;

// The lines LogOnce wrote to the current sink.
struct OnceLines {
    std::mutex mutex;
    std::unordered_set<std::string> seen;
    bool full = false;
};
// Built on first use, so LogOnce also works while other static objects are still being set up.
OnceLines& Once() {
    static OnceLines once;
    return once;
}
}  // namespace

std::string LogAddress(const void* p) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
    return text;
}

void Log(std::string_view utf8) {
    if (LogSink* sink = g_sink.load()) {
        sink->Write(utf8);
        return;
    }
    std::lock_guard lock(g_stderrMutex);
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}

void LogOnce(std::string_view line) {
    OnceLines& once = Once();
    {
        // Held only for the lookup; the write below happens after it is released.
        std::lock_guard lock(once.mutex);
        if (once.full || once.seen.count(std::string(line)) != 0) return;
        // With 2000 lines remembered, the next new one is replaced by the notice, and `full` then
        // silences LogOnce until another sink is set.
        if (once.seen.size() >= kMaxOnceLines) {
            once.full = true;
            line = "Further repeated failures are not logged";
        } else {
            once.seen.emplace(line);
        }
    }
    std::string text(line);
    text += '\n';
    Log(text);
}

LogSink* SetLogSink(LogSink* sink) {
    LogSink* previous = g_sink.exchange(sink);
    OnceLines& once = Once();
    std::lock_guard lock(once.mutex);
    once.seen.clear();
    once.full = false;
    return previous;
}

void MemoryLogSink::Write(std::string_view utf8) {
    std::lock_guard lock(mutex_);
    text_.append(utf8);
}

// Returns a copy, so the caller can read it while other threads go on writing.
std::string MemoryLogSink::Text() const {
    std::lock_guard lock(mutex_);
    return text_;
}

void MemoryLogSink::Clear() {
    std::lock_guard lock(mutex_);
    text_.clear();
}

std::unique_ptr<FileLogSink> FileLogSink::Open(const std::filesystem::path& path) {
    // Appending without following a link: several instances share the file,
    // and a link planted at its name must not lead the writes elsewhere. The
    // open does not wait on a FIFO; anything but a regular file is refused.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat info {};
    // Checks the opened descriptor rather than the path, so the file tested is the one written.
    // Waiting mode is restored once the kind is known.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    // Above 4194304 bytes the file is emptied. Append mode makes each write start at the current
    // end, also for instances that already had it open.
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxStartSize && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    // From here the stream owns the descriptor; until then each failure has to close it.
    std::FILE* f = ::fdopen(fd, "ab");
    if (!f) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<FileLogSink> sink(new FileLogSink(f));
    char when[128] = {};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%x %X", &local);
    std::string header = "Quorvane Error Log\n";
    header += when;
    header += "\n\n";
    sink->Write(header);
    return sink;
}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::Write(std::string_view utf8) {
    std::lock_guard lock(mutex_);
    std::fwrite(utf8.data(), 1, utf8.size(), file_);
    // Flushed after each write, so the lines are not left in the buffer if the program crashes.
    std::fflush(file_);
}

}  // namespace orva::platform
