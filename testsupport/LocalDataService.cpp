/*
 * Runs a Python script as a child process and learns its address from the first line the child
 * prints. The constructor blocks until that line or the end of the output arrives, so the address
 * is settled once it returns. The destructor ends the child with SIGTERM and waits for it, which
 * leaves no zombie behind.
 */
#include "testsupport/LocalDataService.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "testsupport/TestData.h"

extern char** environ;

namespace orva::test {

LocalDataService::LocalDataService(const std::filesystem::path& folder, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"python3", SourcePath("scripts/data-service.py").string(), folder.string(),
                                     "--port", "0", "--quiet"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end before reading: while it stayed open, a child that
    // exits without printing would never bring end of file, and the loop below would hang.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return;
    }
    pid_ = pid;
    // The service prints "serving <address>" once it listens.
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    if (line.starts_with("serving ")) address_ = line.substr(8);
}

LocalDataService::~LocalDataService() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

}  // namespace orva::test
