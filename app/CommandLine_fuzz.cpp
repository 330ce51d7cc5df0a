// Fuzz target for the command line: the input, split at NUL bytes, is the
// argument list after the program name. Reading it never fails, and the book
// path and every ignored argument are arguments as given (never a piece of
// one), while an argument that names a switch before "--" is never a path.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> arguments = orva::fuzz::SplitAtNul(data, size);
    const orva::app::CommandLineOptions options = orva::app::ParseCommandLine(arguments);
    auto given = [&](const std::string& a) { return std::find(arguments.begin(), arguments.end(), a) != arguments.end(); };
    if (!options.bookPath.empty() && !given(options.bookPath)) std::abort();
    for (const std::string& a : options.ignored)
        if (!given(a)) std::abort();
    const auto dashes = std::find(arguments.begin(), arguments.end(), "--");
    const bool pathAfterDashes = std::find(dashes, arguments.end(), options.bookPath) != arguments.end();
    for (auto it = arguments.begin(); it != dashes; ++it)
        if (orva::app::FindCommandLineSwitch(*it) != nullptr && *it == options.bookPath && !pathAfterDashes)
            std::abort();
    (void)orva::app::JoinCommandLine(arguments);
    return 0;
}
