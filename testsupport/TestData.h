#pragma once
// Test helpers: paths into the source tree's test data, and a guard that runs
// a test under a process locale whose decimal separator is a comma.
#include <filesystem>
#include <string>

namespace orva::test {

/// Path of a file in the source tree, e.g. SourcePath("marketdata/testdata/1.sym").
std::filesystem::path SourcePath(const std::string& relative);

/// Sets LC_ALL (C and C++ global locale) to a comma-decimal locale for its
/// lifetime and restores the previous one after. Available() tells whether such
/// a locale is installed (the test scripts generate de_DE.UTF-8).
class CommaLocaleGuard {
public:
    CommaLocaleGuard();
    ~CommaLocaleGuard();
    CommaLocaleGuard(const CommaLocaleGuard&) = delete;
    CommaLocaleGuard& operator=(const CommaLocaleGuard&) = delete;
    bool Available() const { return available_; }

private:
    bool available_ = false;
    std::string previous_;
};

}  // namespace orva::test
