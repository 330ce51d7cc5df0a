#pragma once
// The program's one error type and its checks. A check states the condition
// that must hold; when it does not, an Error is thrown whose what() is the
// message alone (the texts callers show or log stay as they are), with the
// failed condition and the place of the check kept beside it.
//
//     ORVA_REQUIRE(it != rows_.end(), "Date not found");
//     ORVA_FAIL("Not implemented");
//
// Lookups that may miss return an optional or a found flag instead of
// throwing; an Error is for a call that cannot do what it was asked.
#include <stdexcept>
#include <string>

namespace orva::platform {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, std::string condition = {}, const char* file = __builtin_FILE(),
                   unsigned line = __builtin_LINE())
        : std::runtime_error(message), condition_(std::move(condition)), file_(file), line_(line) {}

    /// The condition that did not hold, as written in the check (empty for ORVA_FAIL).
    const std::string& Condition() const { return condition_; }
    /// The file and line of the check.
    const char* File() const { return file_; }
    unsigned Line() const { return line_; }

private:
    std::string condition_;
    const char* file_;
    unsigned line_;
};

/// Throws an Error with the message, the failed condition and the caller's place.
[[noreturn]] inline void Fail(const std::string& message, const char* condition = "",
                              const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    throw Error(message, condition, file, line);
}

}  // namespace orva::platform

/// Throws orva::platform::Error(message) unless `condition` holds.
#define ORVA_REQUIRE(condition, message)                          \
    do {                                                          \
        if (!(condition)) ::orva::platform::Fail((message), #condition); \
    } while (false)

/// Throws orva::platform::Error(message).
#define ORVA_FAIL(message) ::orva::platform::Fail((message))
