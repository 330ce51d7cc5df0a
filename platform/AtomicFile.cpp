#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace orva::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempInfix = ".tmp";
constexpr int kMaxLinks = 40;

void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string ErrnoText(const std::string& what, const fs::path& p) {
    return what + " " + p.string() + ": " + std::strerror(errno);
}

/// True when `name` is `stem` followed by ".tmp" and at least one digit, nothing else.
bool IsTemporaryName(std::string_view name, std::string_view stem) {
    if (name.size() <= stem.size() + kTempInfix.size() || !name.starts_with(stem)) return false;
    name.remove_prefix(stem.size());
    if (!name.starts_with(kTempInfix)) return false;
    name.remove_prefix(kTempInfix.size());
    for (char c : name)
        if (c < '0' || c > '9') return false;
    return true;
}

enum class StaleCheck { Removed, InUse, Kept };

/// Removes the file at `path` when no writer holds its lock. Only regular
/// files of this user are removed; with `links` a symbolic link at the name is
/// removed too (only the link goes, never what it names).
StaleCheck RemoveIfStale(const fs::path& path, bool links) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) return StaleCheck::Kept;
    if (S_ISLNK(named.st_mode)) {
        if (!links) return StaleCheck::Kept;
        return ::unlink(path.c_str()) == 0 ? StaleCheck::Removed : StaleCheck::Kept;
    }
    if (!S_ISREG(named.st_mode) || named.st_uid != ::geteuid()) return StaleCheck::Kept;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return StaleCheck::Kept;
    StaleCheck result = StaleCheck::InUse;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat held {};
        result = StaleCheck::Kept;
        // Removed only while it is still the file that was locked.
        if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino && ::unlink(path.c_str()) == 0)
            result = StaleCheck::Removed;
    }
    ::close(fd);
    return result;
}

}  // namespace

fs::path FinalLinkTarget(const fs::path& path) {
    fs::path p = path;
    for (int i = 0; i <= kMaxLinks; ++i) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::error_code ec;
        const fs::path link = fs::read_symlink(p, ec);
        if (ec) return {};
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    return {};
}

bool IsReadOnlyFile(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

int RemoveStaleTemporaries(const fs::path& target) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string stem = target.filename().string();
    if (stem.empty()) return 0;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsTemporaryName(name, stem) && RemoveIfStale(it->path(), false) == StaleCheck::Removed) ++removed;
    }
    return removed;
}

AtomicFileWriter::AtomicFileWriter(fs::path target, fs::path tempPath, unsigned mode)
    : target_(std::move(target)) {
    Open(tempPath, mode, true);
}

AtomicFileWriter::AtomicFileWriter(fs::path target, const AtomicWriteOptions& options) {
    target_ = options.followTargetLink ? FinalLinkTarget(target) : std::move(target);
    if (target_.empty()) {
        Fail("too many symbolic links at " + target.string());
        failed_ = true;
        return;
    }
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) {
            if (options.refuseReadOnly && IsReadOnlyFile(target_)) {
                Fail("the file " + target_.string() + " is read-only");
                return;
            }
            Open({}, st.st_mode & 07777, true);
            // The replacement keeps the owner where the process may keep it.
            if (file_ && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
                [[maybe_unused]] const int ignored = ::fchown(::fileno(file_), st.st_uid, st.st_gid);
            return;
        }
    }
    Open({}, options.newFileMode, false);
}

void AtomicFileWriter::Open(const fs::path& tempPath, unsigned mode, bool exactMode) {
    const unsigned createMode = exactMode ? 0600 : mode;  // a new file's mode is narrowed by the umask
    int fd = -1;
    if (!tempPath.empty()) {
        temp_ = tempPath;
        // A leftover at the fixed name (a killed writer's file, or a link
        // planted there) is removed; a living writer's file is not touched.
        if (RemoveIfStale(temp_, true) == StaleCheck::InUse) {
            Fail("the temporary file " + temp_.string() + " is in use by another writer");
            temp_.clear();
            return;
        }
        fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
    } else {
        RemoveStaleTemporaries(target_);
        std::random_device rd;
        for (int attempt = 0; attempt < 50 && fd < 0; ++attempt) {
            temp_ = target_;
            temp_ += std::string(kTempInfix) + std::to_string(100000 + rd() % 900000);
            fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
            if (fd < 0 && errno != EEXIST) break;
        }
    }
    if (fd < 0) {
        Fail(ErrnoText("cannot create", temp_));
        temp_.clear();
        return;
    }
    // Held until the file is renamed or removed: a temporary without the lock is stale.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (exactMode) ::fchmod(fd, mode);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        Fail(ErrnoText("cannot open", temp_));
        Abandon();
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    if (!committed_) Abandon();
}

void AtomicFileWriter::Fail(const std::string& what) {
    if (!failed_) error_ = what;
    failed_ = true;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (!file_ || failed_) return false;
    if (size && std::fwrite(data, 1, size, file_) != size) {
        Fail(ErrnoText("cannot write", temp_));
        return false;
    }
    return true;
}

bool AtomicFileWriter::Seek(std::uint64_t offset) {
    if (!file_ || failed_) return false;
    if (::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
        Fail(ErrnoText("cannot seek in", temp_));
        return false;
    }
    return true;
}

bool AtomicFileWriter::Commit() {
    if (!file_ || failed_) {
        Abandon();
        return false;
    }
    bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    if (!ok) Fail(ErrnoText("cannot flush", temp_));
    // The rename happens while the lock is still held, so that no other
    // writer takes the complete temporary for a stale one.
    if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) {
        ok = false;
        Fail(ErrnoText("cannot rename onto", target_));
    }
    // The data were synced before the rename: closing cannot lose them.
    std::fclose(file_);
    file_ = nullptr;
    if (!ok) {
        Abandon();
        return false;
    }
    SyncFolder(target_.parent_path());
    committed_ = true;
    return true;
}

void AtomicFileWriter::Abandon() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temp_.empty() && !committed_) {
        ::unlink(temp_.c_str());
    }
    failed_ = true;
}

bool WriteFileAtomically(const fs::path& target, std::string_view bytes, std::string* error, unsigned mode) {
    AtomicFileWriter writer(target, {}, mode);
    bool ok = writer.Write(bytes) && writer.Commit();
    if (!ok && error) *error = writer.Error();
    return ok;
}

bool WriteFileAtomically(const fs::path& target, std::string_view bytes, const AtomicWriteOptions& options,
                         std::string* error) {
    AtomicFileWriter writer(target, options);
    bool ok = writer.Write(bytes) && writer.Commit();
    if (!ok && error) *error = writer.Error();
    return ok;
}

bool ReplaceFileAtomically(const fs::path& from, const fs::path& to, std::string* error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        if (error) *error = ErrnoText("cannot rename onto", to);
        return false;
    }
    SyncFolder(to.parent_path());
    return true;
}

}  // namespace orva::platform
