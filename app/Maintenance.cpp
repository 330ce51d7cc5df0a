/*
 * Clears the symbol database folder, either for good or by moving it into the trash, and on
 * uninstall first deletes the previous executable and the log file. RunMaintenance turns down a
 * data folder that is not absolute before it deletes anything, then hands the cache path to
 * ClearCache, whose result it returns. ClearCache counts the contents, then deletes them or calls
 * MoveToTrash. The move writes the record made by TrashInfoText before it renames the folder, and
 * takes the record back when the rename fails.
 */
#include "app/Maintenance.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/Folders.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace orva::app {

namespace {

bool IsAbsoluteFolderPath(const fs::path& p) { return !p.empty() && p.is_absolute(); }

// A file that does not exist is no error for fs::remove, so ec stays clear and nothing is logged.
void RemoveFileLogged(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);  // a failed deletion is only noted
    if (ec) platform::LogLine() << "Could not delete " << file.string() << ": " << ec.message();
}

std::string LocalDeletionDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// write may take fewer bytes than asked: if 60 of 100 were taken, the next call offers the 40 from
// offset 60. An interrupted call is repeated, and a result of zero counts as failure so that the
// loop cannot spin.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string TrashInfoText(const fs::path& original, const std::string& deletionDate) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string encoded;
    // The bytes are taken as unsigned so that c >> 4 stays within 0 to 15 above 0x7F. A space
    // (0x20) becomes %20, and a percent sign becomes %25, which keeps the escapes unambiguous.
    for (unsigned char c : original.string()) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (keep) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xF];
        }
    }
    return "[Trash Info]\nPath=" + encoded + "\nDeletionDate=" + deletionDate + "\n";
}

bool MoveToTrash(const fs::path& path, const fs::path& trashFiles, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    if (!IsAbsoluteFolderPath(path) || !IsAbsoluteFolderPath(trashFiles))
        return fail("not an absolute path");
    const fs::path item = path.lexically_normal();
    const fs::path files = trashFiles.lexically_normal();
    const fs::path info = files.parent_path() / "info";
    std::string folderError;
    if (!platform::EnsurePrivateFolder(files, &folderError) || !platform::EnsurePrivateFolder(info, &folderError))
        return fail(folderError);
    const std::string base = item.filename().string();
    // The name is empty for the root folder and for a path that ends in a separator.
    if (base.empty()) return fail("no name to keep in the trash");
    const std::string infoText = TrashInfoText(item, LocalDeletionDate());
    constexpr int kMaxNames = 1000;
    // The first try uses the plain name and later ones add .2 to .1000, so at most a thousand
    // names are tried.
    for (int n = 1; n <= kMaxNames; ++n) {
        const std::string name = n == 1 ? base : base + "." + std::to_string(n);
        const fs::path infoFile = info / (name + ".trashinfo");
        // The record is created exclusively first: it reserves the name.
        int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return fail(std::string("cannot write the trash record (") + std::strerror(errno) + ")");
        }
        struct stat st {};
        // An item can sit in the trash without a record, and rename could replace it. lstat also
        // sees a dangling link as a taken name; the reserved record is then given back and the
        // next number tried.
        if (::lstat((files / name).c_str(), &st) == 0) {
            ::close(fd);
            ::unlink(infoFile.c_str());
            continue;
        }
        const bool written = WriteAll(fd, infoText);
        // close can report a late write error, so its result counts too.
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            ::unlink(infoFile.c_str());
            return fail("cannot write the trash record");
        }
        if (::rename(item.c_str(), (files / name).c_str()) != 0) {
            // unlink may change errno, so the reason for the failed rename is kept first.
            const int err = errno;
            ::unlink(infoFile.c_str());
            return fail(std::string("cannot move into the trash (") + std::strerror(err) + ")");
        }
        return true;
    }
    return fail("the trash holds too many items of that name");
}

bool ClearCache(const fs::path& folder, bool safe, const fs::path& trashFolder) {
    if (!IsAbsoluteFolderPath(folder)) return false;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link to a folder is turned down here, as is a
    // missing folder.
    if (!fs::is_directory(fs::symlink_status(folder, ec))) {
        platform::LogLine() << "Nothing cleared: " << folder.string() << " is not a folder";
        return false;
    }
    // What the folder holds, for the log's account of what was cleared.
    std::uintmax_t files = 0;
    std::uintmax_t bytes = 0;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        ++files;
        bytes += it->file_size(ec);
    }
    // An error while counting only cuts the count short; it must not be taken for a failed removal
    // below.
    ec.clear();
    const std::string held = std::to_string(files) + " files, " + std::to_string(bytes) + " bytes";
    if (safe) {
        std::string error;
        if (MoveToTrash(folder, trashFolder, &error)) {
            platform::LogLine() << "Cleared: " << folder.string() << " (" << held << ") moved to the trash";
            return true;
        }
        platform::LogLine() << "Could not move " << folder.string() << " to the trash: " << error;
        return false;
    }
    fs::remove_all(folder, ec);
    if (ec) {
        platform::LogLine() << "Could not delete " << folder.string() << ": " << ec.message();
        return false;
    }
    platform::LogLine() << "Cleared: " << folder.string() << " (" << held << ") deleted";
    return true;
}

bool RunMaintenance(const CommandLineOptions& options, const MaintenanceFolders& folders,
                    const std::string& commandLine) {
    platform::LogLine() << "Uninstall or clear: " << commandLine;
    if (!IsAbsoluteFolderPath(folders.dataFolder)) {
        platform::LogLine() << "Refusing maintenance: the data folder \"" << folders.dataFolder.string()
                            << "\" is not an absolute path";
        return false;
    }
    const bool safe = options.clearCacheSafe;
    const fs::path cache = folders.dataFolder / kSymbolDatabaseFolder;
    if (options.uninstall) {
        platform::LogLine() << "Attempting uninstall from " << folders.installFolder.string();
        // A relative folder would be resolved against the current folder, and an empty name would
        // leave just the suffix as the file to delete. The uninstall still goes on to the log file
        // and the cache.
        if (!IsAbsoluteFolderPath(folders.installFolder) || folders.executableName.empty())
            platform::LogLine() << "No installation folder: the previous executable is left alone";
        else
            RemoveFileLogged(folders.installFolder / (folders.executableName + kPreviousExecutableSuffix));
        RemoveFileLogged(folders.dataFolder / kLogFileName);
    }
    platform::LogLine() << "Attempting to clear cache from " << cache.string();
    return ClearCache(cache, safe, folders.trashFolder);
}

}  // namespace orva::app
