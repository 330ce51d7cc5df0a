#pragma once
// A Prompter for tests: installs itself for its lifetime, answers from a
// script (then with a fallback answer) and records every box it was asked.
#include <deque>
#include <mutex>
#include <vector>

#include "platform/Prompt.h"

namespace orva::test {

class FakePrompter : public orva::platform::Prompter {
public:
    FakePrompter() : previous_(orva::platform::SetPrompter(this)) {}
    ~FakePrompter() override { orva::platform::SetPrompter(previous_); }
    FakePrompter(const FakePrompter&) = delete;
    FakePrompter& operator=(const FakePrompter&) = delete;

    /// Queues the answer to the next unanswered box.
    FakePrompter& Then(int answer) {
        std::lock_guard lock(mutex_);
        script_.push_back(answer);
        return *this;
    }
    /// The answer once the script is used up (kIdOk unless set).
    void SetFallback(int answer) {
        std::lock_guard lock(mutex_);
        fallback_ = answer;
    }

    int Ask(const orva::platform::PromptRequest& request) override {
        std::lock_guard lock(mutex_);
        asked_.push_back(request);
        if (script_.empty()) return fallback_;
        int answer = script_.front();
        script_.pop_front();
        return answer;
    }

    /// A posted box is recorded and answered as an asked one, at once.
    void Post(const orva::platform::PromptRequest& request) override { Ask(request); }

    std::vector<orva::platform::PromptRequest> Asked() const {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return asked_.size();
    }

private:
    mutable std::mutex mutex_;
    std::deque<int> script_;
    std::vector<orva::platform::PromptRequest> asked_;
    int fallback_ = orva::platform::kIdOk;
    orva::platform::Prompter* previous_;
};

}  // namespace orva::test
