#pragma once
// Safe replacement of files that hold user data: the new content goes to a
// temporary file in the target's folder, is flushed to disk and then renamed
// over the target in one step. A failure at any point leaves the old file as
// it was and removes the temporary file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace orva::platform {

class AtomicFileWriter {
public:
    /// Starts a replacement of `target`. The temporary file is `tempPath` when
    /// given (it must be in the same folder; whatever is at that name, a link
    /// included, is removed first and the file created exclusively), otherwise
    /// a unique name beside the target. `mode` is the permission of the new file (e.g. 0600 for private data).
    explicit AtomicFileWriter(std::filesystem::path target, std::filesystem::path tempPath = {},
                              unsigned mode = 0644);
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

private:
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

/// Renames `from` over `to` in one step (both in one folder), syncing the folder.
bool ReplaceFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to,
                           std::string* error = nullptr);

}  // namespace orva::platform
