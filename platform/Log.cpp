#include "platform/Log.h"

#include <atomic>
#include <cstdio>
#include <ctime>

namespace orva::platform {

namespace {
std::atomic<LogSink*> g_sink{nullptr};
std::mutex g_stderrMutex;
}  // namespace

void Log(std::string_view utf8) {
    if (LogSink* sink = g_sink.load()) {
        sink->Write(utf8);
        return;
    }
    std::lock_guard lock(g_stderrMutex);
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}

LogSink* SetLogSink(LogSink* sink) { return g_sink.exchange(sink); }

void MemoryLogSink::Write(std::string_view utf8) {
    std::lock_guard lock(mutex_);
    text_.append(utf8);
}

std::string MemoryLogSink::Text() const {
    std::lock_guard lock(mutex_);
    return text_;
}

void MemoryLogSink::Clear() {
    std::lock_guard lock(mutex_);
    text_.clear();
}

std::unique_ptr<FileLogSink> FileLogSink::Open(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return nullptr;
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
    std::fflush(file_);
}

}  // namespace orva::platform
