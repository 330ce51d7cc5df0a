/*
 * Runs the work on its own thread and marks its end in an atomic flag, set before the finish
 * callback is called.
 */
#include "platform/BackgroundTask.h"

namespace orva::platform {

BackgroundTask::BackgroundTask(Work work, std::function<void()> finished) {
    thread_ = std::thread([this, work = std::move(work), finished = std::move(finished)] {
        work([this] { return cancel_.load(); });
        done_ = true;
        if (finished) finished();
    });
}

BackgroundTask::~BackgroundTask() {
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
}

}  // namespace orva::platform
