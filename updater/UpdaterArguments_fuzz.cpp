// Fuzz target for the updater's command line: the input, split at NUL bytes,
// is the argument list after the updater's name (an argument's leading "@"
// stands for a private installation's folder), and the job it names is
// carried out against that installation, its moves only noted.
// Whatever the arguments, the updater never throws, and it moves nothing
// unless the file it replaces is the installed program itself: then first the
// program to its backup, then the new file in its place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Registry.h"
#include "testsupport/FuzzSupport.h"
#include "updater/UpdaterMoves.h"

namespace {

namespace fs = std::filesystem;

/// The disk as it is for every look, with the moves noted instead of made.
class NotedMoves final : public orva::updater::UpdaterFiles {
public:
    bool Exists(const fs::path& path) override {
        std::error_code ec;
        return fs::is_regular_file(path, ec);
    }
    bool Move(const fs::path& from, const fs::path& to) override {
        moves.emplace_back(from, to);
        return true;
    }
    bool KeepRunPermission(const fs::path&, fs::perms) override { return true; }
    fs::perms Permissions(const fs::path& path) override {
        std::error_code ec;
        return fs::status(path, ec).permissions();
    }
    std::vector<std::pair<fs::path, fs::path>> moves;
};

/// A private installation: the program in bin/, a new one in data/.
const fs::path& InstalledProgram() {
    static const fs::path program = [] {
        const fs::path& folder = orva::fuzz::PrivateFolder();
        fs::create_directories(folder / "bin");
        fs::create_directories(folder / "data");
        orva::fuzz::WriteFile(folder / "bin" / "QVN5", "old");
        orva::fuzz::WriteFile(folder / "data" / "QVN5.new", "new");
        return folder / "bin" / "QVN5";
    }();
    return program;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& installed = InstalledProgram();
    std::vector<std::string> arguments = orva::fuzz::SplitAtNul(data, size);
    const std::string folder = installed.parent_path().parent_path().string();
    for (std::string& argument : arguments)
        if (!argument.empty() && argument[0] == '@') argument.replace(0, 1, folder);
    orva::platform::InstallationValues install;
    const orva::updater::CopyJob job = orva::updater::ResolveCopyJob(arguments, install);
    NotedMoves files;
    const orva::updater::ReplaceResult result = orva::updater::ReplaceExecutable(job, files, installed);
    if (result.error == result.text.empty()) std::abort();
    if (files.moves.empty()) {
        if (!result.error) std::abort();
        return 0;
    }
    std::error_code ec;
    if (fs::weakly_canonical(job.destination, ec) != installed || ec) std::abort();
    fs::path backup = job.destination;
    backup += orva::updater::kBackupSuffix;
    if (files.moves[0] != std::pair<fs::path, fs::path>(job.destination, backup)) std::abort();
    if (!result.error && (files.moves.size() != 2 || files.moves[1] != std::pair(job.source, job.destination)))
        std::abort();
    return 0;
}
