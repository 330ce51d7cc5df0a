#pragma once
// The message of the error a call throws, or "no error" when it returns.
#include <exception>
#include <string>
#include <utility>

namespace orva::test {

template <class F>
std::string ErrorOf(F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace orva::test
