#pragma once
// Work that runs on a thread of its own beside the window that waits for it:
// the window asks Done(), may Cancel(), and the work reads its cancel check
// between and during its requests, so that a Cancel or a quit never waits
// for a network that does not answer. Destroying the task cancels it and
// waits for the work to end.
#include <atomic>
#include <functional>
#include <thread>

namespace orva::platform {

class BackgroundTask {
public:
    /// The work gets its cancel check: true once the task was cancelled.
    using Work = std::function<void(const std::function<bool()>& cancelled)>;

    /// Starts `work` at once; `finished` runs on the worker thread right after
    /// it (the window hands it to its own thread).
    explicit BackgroundTask(Work work, std::function<void()> finished = {});
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    void Cancel() { cancel_ = true; }
    bool Cancelled() const { return cancel_; }
    /// The work has ended (its results may be read).
    bool Done() const { return done_; }

private:
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace orva::platform
