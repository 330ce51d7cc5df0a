#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace orva::platform {

namespace fs = std::filesystem;

namespace {

void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string ErrnoText(const std::string& what, const fs::path& p) {
    return what + " " + p.string() + ": " + std::strerror(errno);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(fs::path target, fs::path tempPath, unsigned mode)
    : target_(std::move(target)) {
    int fd = -1;
    if (!tempPath.empty()) {
        // A fixed temporary name may hold a stale file of a failed write or a
        // link planted by someone else: the name is removed (a link itself,
        // never its target) and created anew, exclusively, so that no write
        // ever goes through a link.
        temp_ = std::move(tempPath);
        if (::unlink(temp_.c_str()) != 0 && errno != ENOENT) {
            Fail(ErrnoText("cannot remove the stale", temp_));
            temp_.clear();
            return;
        }
        fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    } else {
        std::random_device rd;
        for (int attempt = 0; attempt < 50 && fd < 0; ++attempt) {
            temp_ = target_;
            temp_ += ".tmp" + std::to_string(rd() % 1000000);
            fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd < 0 && errno != EEXIST) break;
        }
    }
    if (fd < 0) {
        Fail(ErrnoText("cannot create", temp_));
        temp_.clear();
        return;
    }
    ::fchmod(fd, mode);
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
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        Fail(ErrnoText("cannot close", temp_));
    }
    file_ = nullptr;
    if (!ok) {
        Abandon();
        return false;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        Fail(ErrnoText("cannot rename onto", target_));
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

bool ReplaceFileAtomically(const fs::path& from, const fs::path& to, std::string* error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        if (error) *error = ErrnoText("cannot rename onto", to);
        return false;
    }
    SyncFolder(to.parent_path());
    return true;
}

}  // namespace orva::platform
