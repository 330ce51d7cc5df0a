#pragma once
// Starting programs without a shell: the executable and each argument are
// handed over as they are, so no text is ever interpreted as a command.
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orva::app {

/// Starts `executable` (an absolute path) with `arguments` (after the program
/// name) in `workingFolder` (empty: the current one), without waiting for it.
/// Returns the child's process id, or -1 (and `error`) when it could not be started.
pid_t SpawnProgram(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                   const std::filesystem::path& workingFolder, std::string* error = nullptr);

/// Starts the program again after an update: its own executable with the
/// arguments it was started with, in the executable's folder. True when it was started.
bool RestartProgram(const std::filesystem::path& executable, const std::vector<std::string>& arguments = {});

}  // namespace orva::app
