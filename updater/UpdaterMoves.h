#pragma once
// The updater's work: it puts a downloaded new program in place of the
// installed one and keeps the installed one beside it as "<name>.old". The
// paths come from the command line (the new file, then the file to replace)
// or, without two arguments, from the installation values ("AppDataDir"
// holds the new file, "TARGETDIR" the program). The updater replaces only the
// installed program itself, keeps the program's run permission, and when the
// new file cannot be moved in it moves the old program back, so the program
// is never left missing.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orva::platform {
class InstallationValues;
}  // namespace orva::platform

namespace orva::updater {

/// The program's file name and the names the update uses beside it.
inline constexpr const char* kProgramName = "QVN5";
inline constexpr const char* kNewSuffix = ".new";
inline constexpr const char* kBackupSuffix = ".old";

/// What the updater moves: the new program and the program it replaces.
struct CopyJob {
    std::filesystem::path source;
    std::filesystem::path destination;
};

/// The job from the arguments after the updater's own name; with fewer than
/// two, from the installation values. An empty destination means nothing to do.
CopyJob ResolveCopyJob(const std::vector<std::string>& arguments, const orva::platform::InstallationValues& install);

/// The file operations the replacement uses (tests inject failures).
class UpdaterFiles {
public:
    virtual ~UpdaterFiles() = default;
    virtual bool Exists(const std::filesystem::path& path) = 0;
    /// Moves `from` to `to`, replacing `to`; across file systems by copying
    /// and removing. False when it failed (nothing moved).
    virtual bool Move(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    /// Makes `path` executable by whoever could execute `like`.
    virtual bool KeepRunPermission(const std::filesystem::path& path, std::filesystem::perms like) = 0;
    virtual std::filesystem::perms Permissions(const std::filesystem::path& path) = 0;
};

/// The real file system.
class DiskFiles : public UpdaterFiles {
public:
    bool Exists(const std::filesystem::path& path) override;
    bool Move(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool KeepRunPermission(const std::filesystem::path& path, std::filesystem::perms like) override;
    std::filesystem::perms Permissions(const std::filesystem::path& path) override;
};

/// The outcome the updater's window shows.
struct ReplaceResult {
    bool error = false;
    std::string text;  ///< empty on success
};

/// The text shown when there is nothing to do.
inline constexpr const char* kNothingToCopy = "Incorrect number of arguments, nothing to copy.";

/// Checks the job and moves the files. `installedProgram` is the installed
/// program's path (empty when no installation is known: then only a file
/// named like the program is replaced).
ReplaceResult ReplaceExecutable(const CopyJob& job, UpdaterFiles& files,
                                const std::filesystem::path& installedProgram = {});

}  // namespace orva::updater
