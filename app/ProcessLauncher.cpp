/*
 * Starts another program with posix_spawn and returns at once. SpawnProgram builds the argument
 * list and the working folder change, and turns each failure into -1 with a text. RestartProgram
 * calls it with the executable's own folder and logs that text. The child inherits this process's
 * environment.
 */
#include "app/ProcessLauncher.h"

#include <spawn.h>

#include <cstring>

#include "platform/Log.h"

extern char** environ;

namespace orva::app {

pid_t SpawnProgram(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                   const std::filesystem::path& workingFolder, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return pid_t{-1};
    };
    // A relative path could name a different file once the child has changed its folder.
    if (executable.empty() || !executable.is_absolute()) return fail("not an absolute program path");
    const std::string program = executable.string();
    // Holds borrowed pointers: program and arguments must stay unchanged until posix_spawn
    // returns.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    // The null pointer marks the end of the list.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return fail("cannot prepare the start");
    if (!workingFolder.empty()) {
        const int rc = posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
        if (rc != 0) {
            // Once initialised, the actions must be destroyed on every way out.
            posix_spawn_file_actions_destroy(&actions);
            return fail(std::string("cannot set the working folder: ") + std::strerror(rc));
        }
    }
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (rc != 0) return fail("cannot start " + program + ": " + std::strerror(rc));
    return pid;
}

bool RestartProgram(const std::filesystem::path& executable, const std::vector<std::string>& arguments) {
    std::string error;
    const pid_t pid = SpawnProgram(executable, arguments, executable.parent_path(), &error);
    if (pid < 0) {
        platform::LogLine() << "Restart failed: " << error;
        return false;
    }
    return true;
}

}  // namespace orva::app
