#pragma once
// The new-data check: it asks the data service on a worker thread whether
// newer records exist for the chosen symbols and answers through a callback
// (on the worker thread; the window hands it to its own). Never two at once.
// A check still waiting for the service when the checker goes (the program
// quits) is given up at once and answers nothing.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "dataservice/ServiceConnection.h"

namespace orva::dataservice {

class NewDataChecker {
public:
    /// `answer(true)` when the service holds newer data; false also when it could not say.
    using Answer = std::function<void(bool hasNewData)>;
    using Connect = std::function<std::unique_ptr<ServiceConnection>()>;

    NewDataChecker(Connect connect, Answer answer);
    ~NewDataChecker();  ///< stops a running check (its request is given up) and waits for it
    NewDataChecker(const NewDataChecker&) = delete;
    NewDataChecker& operator=(const NewDataChecker&) = delete;

    bool Busy() const { return busy_; }
    /// Starts a check of `since` (NewDataSince, made on the caller's thread)
    /// with the request's `form`; false when a check is still running.
    bool Start(std::string form, std::string since);

private:
    Connect connect_;
    Answer answer_;
    std::atomic<bool> busy_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace orva::dataservice
