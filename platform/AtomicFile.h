#pragma once
// Safe replacement of files that hold user data: the new content goes to a
// temporary file in the target's folder, is flushed to disk and then renamed
// over the target in one step. A failure at any point leaves the old file as
// it was and removes the temporary file.
//
// Temporary files are created exclusively and never through a symbolic link,
// and they are locked (flock) while their writer is alive. A temporary that a
// killed writer left ("<name>.tmp" and digits beside the target, or a named
// temporary) holds no lock: the next write of the same target removes it, and
// RemoveStaleTemporaries() does the same for a start-up that wants it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace orva::platform {

/// How a user's document (a book) is replaced.
struct AtomicWriteOptions {
    /// Permission of a new file, less the process's umask. A file that is
    /// replaced keeps its own permission.
    unsigned newFileMode = 0666;
    /// Refuse to replace a file that is read-only (no write permission bit set,
    /// or the process may not write it); the error then says so.
    bool refuseReadOnly = true;
    /// A target that is a symbolic link is written through: the file it
    /// finally points at is replaced and the link stays a link.
    bool followTargetLink = true;
};

class AtomicFileWriter {
public:
    /// Starts a replacement of `target`. The temporary file is `tempPath` when
    /// given (it must be in the same folder; a link or a dead writer's file at
    /// that name is removed first, a living writer's file is not touched, and
    /// the file is created exclusively), otherwise a unique name beside the
    /// target. `mode` is the exact permission of the new file (e.g. 0600 for
    /// private data). A symbolic link at the target is replaced, not followed.
    explicit AtomicFileWriter(std::filesystem::path target, std::filesystem::path tempPath = {},
                              unsigned mode = 0644);
    /// Starts a replacement of a user's document as `options` say.
    AtomicFileWriter(std::filesystem::path target, const AtomicWriteOptions& options);
    ~AtomicFileWriter();  ///< abandons the replacement unless Commit() succeeded
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    /// Moves the write position (to rewrite a head written first).
    bool Seek(std::uint64_t offset);

    /// Flushes, syncs and renames the temporary file over the target.
    /// Returns false (and keeps the old target) when anything failed since opening.
    bool Commit();
    /// Removes the temporary file; the target stays as it was.
    void Abandon();

    const std::string& Error() const { return error_; }
    const std::filesystem::path& TempPath() const { return temp_; }
    /// The file that Commit() replaces (the link's target when a link was followed).
    const std::filesystem::path& Target() const { return target_; }

private:
    void Open(const std::filesystem::path& tempPath, unsigned mode, bool exactMode);
    void Fail(const std::string& what);
    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    bool committed_ = false;
    std::string error_;
};

/// Writes the whole content through an AtomicFileWriter. On failure returns
/// false and, when `error` is given, sets it to a short description.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error = nullptr, unsigned mode = 0644);
/// The same for a user's document, replaced as `options` say.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         const AtomicWriteOptions& options, std::string* error = nullptr);

/// Renames `from` over `to` in one step (both in one folder), syncing the folder.
bool ReplaceFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to,
                           std::string* error = nullptr);

/// Removes the temporaries of `target` ("<name>.tmp" followed by digits, in
/// its folder) that no living writer holds: regular files of this user only;
/// links are never followed. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& target);

/// True when `path` (or the file its links name) is a regular file that is
/// read-only: no write permission bit is set, or this process may not write it.
bool IsReadOnlyFile(const std::filesystem::path& path);

/// The file a chain of symbolic links at `path` finally names (`path` itself
/// when it is no link); empty when the chain does not end (a loop, or more
/// than 40 links).
std::filesystem::path FinalLinkTarget(const std::filesystem::path& path);

}  // namespace orva::platform
