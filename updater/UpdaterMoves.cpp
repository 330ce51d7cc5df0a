#include "updater/UpdaterMoves.h"

#include <cstdio>
#include <system_error>

#include "platform/Registry.h"

namespace orva::updater {

namespace fs = std::filesystem;

namespace {

constexpr const char* kInstallKey = "Software\\Velmor Software\\Quorvane 5.0";

// A failed lookup and an empty value both give an empty string, which ResolveCopyJob treats as no
// folder.
std::string InstallText(const orva::platform::InstallationValues& install, const char* name) {
    orva::platform::RegValue value;
    if (install.Get(kInstallKey, name, value) != 0) return {};
    // The data may end in NUL characters; left in, they would sit between the folder and the name
    // appended to it.
    std::string text = value.data;
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

// Formats twice: the first call only measures, the second writes. For "%s!" and "ab" it measures
// 3, makes room for 4 because snprintf also writes a NUL, and drops that NUL at the end. A format
// with a single %s ignores b.
std::string Filled(const char* format, const std::string& a, const std::string& b = {}) {
    std::string text(std::snprintf(nullptr, 0, format, a.c_str(), b.c_str()) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, a.c_str(), b.c_str());
    text.pop_back();
    return text;
}

}  // namespace

CopyJob ResolveCopyJob(const std::vector<std::string>& arguments, const orva::platform::InstallationValues& install) {
    CopyJob job;
    if (arguments.size() >= 2) {
        job.source = arguments[0];
        job.destination = arguments[1];
        // The paths are returned unchecked, even when empty; ReplaceExecutable does the checking.
        return job;
    }
    const std::string dataDir = InstallText(install, "AppDataDir");
    if (dataDir.empty()) return job;
    const fs::path source = fs::path(dataDir) / (std::string(kProgramName) + kNewSuffix);
    std::error_code ec;
    // Without a new file the job stays empty, so the user is told there is nothing to copy rather
    // than that a file is missing.
    if (!fs::is_regular_file(source, ec)) return job;
    const std::string targetDir = InstallText(install, "TARGETDIR");
    if (targetDir.empty()) return job;
    job.source = fs::absolute(source, ec);
    // The folder value ends with its separator; the name follows directly.
    job.destination = targetDir + kProgramName;
    return job;
}

bool DiskFiles::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool DiskFiles::Move(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    // Only a move between file systems is worth a copy; any other error would stop the copy's
    // final step too or is a real refusal.
    if (ec != std::errc::cross_device_link) return false;
    // Another file system: copy next to the target, then rename over it, then remove the source.
    fs::path temporary = to;
    // The copy lands beside the target, so the last rename stays within one file system and the
    // target is never seen half written.
    temporary += ".moving";
    if (!fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, ec) || ec) {
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, to, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    // The target already holds the new content, so a source that cannot be removed does not turn
    // the move into a failure.
    fs::remove(from, ec);
    return true;
}

// Adds run bits and leaves the others alone: an old 0750 gives 0110, which turns a new 0600 into
// 0710. If the old file had no run bit, the owner gets one.
bool DiskFiles::KeepRunPermission(const fs::path& path, fs::perms like) {
    const fs::perms run = like & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    std::error_code ec;
    fs::permissions(path, run == fs::perms::none ? fs::perms::owner_exec : run, fs::perm_options::add, ec);
    return !ec;
}

fs::perms DiskFiles::Permissions(const fs::path& path) {
    std::error_code ec;
    return fs::status(path, ec).permissions();
}

ReplaceResult ReplaceExecutable(const CopyJob& job, UpdaterFiles& files, const fs::path& installedProgram) {
    if (job.destination.empty()) return {true, kNothingToCopy};
    // Only the program itself is ever replaced: its installed path when one is
    // known, else a file with the program's name.
    bool isProgram = job.destination.filename() == kProgramName;
    if (!installedProgram.empty()) {
        // A path the file system cannot look at (a part longer than a file
        // name may be, a loop of links) is told as it is, before anything moves.
        std::error_code ec;
        // Resolves links and dot parts, so "/opt/x/../bin/QVN5" can match "/opt/bin/QVN5". A
        // missing last part is no error here; Exists reports it below.
        const fs::path destination = fs::weakly_canonical(job.destination, ec);
        if (ec)
            return {true, Filled("The file to replace cannot be checked:\n%s\n\n%s\n\nNothing was changed.",
                                 job.destination.string(), ec.message())};
        const fs::path installed = fs::weakly_canonical(installedProgram, ec);
        if (ec)
            return {true, Filled("The installed program cannot be checked:\n%s\n\n%s\n\nNothing was changed.",
                                 installedProgram.string(), ec.message())};
        // Overrides the check by name: a QVN5 in some other folder is refused.
        isProgram = destination == installed;
    }
    if (!isProgram)
        return {true, Filled("The file to replace is not the installed program:\n%s\n\nNothing was changed.",
                             job.destination.string())};
    if (!files.Exists(job.destination) || !files.Exists(job.source))
        return {true, Filled("Copy source or destination file do not exist.\n\nSource: %s\nDestination: %s\n\nPlease "
                             "verify the file paths and try again.",
                             job.source.string(), job.destination.string())};
    // Must be read before the first move, which takes the old program away from this path.
    const fs::perms old = files.Permissions(job.destination);
    fs::path backup = job.destination;
    backup += kBackupSuffix;
    if (!files.Move(job.destination, backup)) return {true, "Update Error!\nCould not rename EXE file."};
    if (!files.Move(job.source, job.destination)) {
        // The old program goes back in place: the user keeps a program that starts.
        const bool restored = files.Move(backup, job.destination);
        return {true, Filled("Could not replace EXE file:\n%s\n\nPossible reasons for this failure:\nTrying to write to "
                             "read only media (CD-ROM)\nFile permissions (You may need to run as administrator)",
                             job.destination.string()) +
                          (restored ? "\n\nThe previous program was put back." : "")};
    }
    // Both moves are done by now: a failure here is reported, but the new program stays and the
    // old one remains as the backup.
    if (!files.KeepRunPermission(job.destination, old))
        return {true, Filled("The new program could not be made executable:\n%s", job.destination.string())};
    return {};
}

}  // namespace orva::updater
