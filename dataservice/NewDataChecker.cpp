/*
 * Asks the data service on a background thread whether new data is there and passes the result to
 * a callback on that same thread. One check runs at a time, and destruction stops it and waits,
 * without calling back once the stop is seen.
 */
#include "dataservice/NewDataChecker.h"

#include "dataservice/VelmorDataServerComm.h"
#include "platform/Log.h"

namespace orva::dataservice {

NewDataChecker::NewDataChecker(Connect connect, Answer answer)
    : connect_(std::move(connect)), answer_(std::move(answer)) {}

NewDataChecker::~NewDataChecker() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

bool NewDataChecker::Start(std::string form, std::string since) {
    bool idle = false;
    // Claims the checker in one atomic step, so of two simultaneous calls only one starts a check.
    if (!busy_.compare_exchange_strong(idle, true)) return false;
    if (thread_.joinable()) thread_.join();  // the previous check has ended
    thread_ = std::thread([this, form = std::move(form), since = std::move(since)] {
        bool hasNewData = false;
        std::string message;
        std::unique_ptr<ServiceConnection> service = connect_();
        const orva::platform::HttpProgress keepGoing = [this](std::uint64_t, std::uint64_t) { return !stop_.load(); };
        // Without a connection nothing is asked, and the answer is false.
        if (service && !AskForNewData(*service, form, since, hasNewData, message, keepGoing) && !stop_)
            orva::platform::LogLine() << message;
        busy_ = false;
        if (!stop_) answer_(hasNewData);
    });
    return true;
}

}  // namespace orva::dataservice
