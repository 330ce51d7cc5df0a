/*
 * Hands out autosave slots to running instances and sorts what earlier instances left in them. A
 * slot is owned through a flock on its lock file, and the scan reads a slot file only after taking
 * that lock, so a running instance's book is never judged or deleted. ClaimAutosaveSlot walks the
 * slots upwards, classifies each file by its first line and moves the locks worth keeping into its
 * result. Locks that are not kept are released at the end of their loop step.
 * IsAnotherInstanceRunning probes the same lock files without creating any.
 */
#include "app/AutosaveSlots.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/Log.h"
#include "settings/RegistryServices.h"

namespace fs = std::filesystem;

namespace orva::app {

namespace {

constexpr std::u16string_view kMarker = u"<QVN_AUTO_SAVE>";

bool IsValidSlot(int slot) { return slot >= kFirstAutosaveSlot && slot <= kLastAutosaveSlot; }

// A write may take only part of the bytes, so the loop goes on from where it stopped. A result of
// 0 counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Creates the slot file exclusively with the placeholder. 1 written, 0 the
// file already exists, -1 it could not be created or written.
int CreatePlaceholder(const fs::path& file) {
    // O_EXCL makes the test for an existing file and its creation one step, so a file that
    // appeared since the scan looked is reported as 0 and not overwritten.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST ? 0 : -1;
    const bool ok = WriteAll(fd, AutosavePlaceholderBytes());
    // The close comes first in the condition so that it also runs after a failed write; its result
    // counts because a write error may surface only there.
    return (::close(fd) == 0 && ok) ? 1 : -1;
}

}  // namespace

std::string AutosaveFileName(int slot) { return "Autosave" + std::to_string(slot) + ".sav"; }
std::string AutosaveLockName(int slot) { return "Autosave" + std::to_string(slot) + ".lock"; }

// The low byte is written first whatever the machine's byte order: '<' becomes 3C 00.
std::string AutosavePlaceholderBytes() {
    std::string bytes;
    for (char16_t c : kMarker) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// Joins byte pairs into characters and ignores an odd last byte. The marker in narrow text is
// therefore no match: its first two bytes, '<' and 'Q', join into 0x513C.
SlotFileKind ClassifySlotBytes(std::string_view firstBytes) {
    if (firstBytes.empty()) return SlotFileKind::Placeholder;
    std::u16string line;
    for (std::size_t i = 0; i + 1 < firstBytes.size(); i += 2) {
        // Without the unsigned casts a byte above 0x7F would be sign-extended and spoil the other
        // half of the character.
        const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(firstBytes[i]) |
                                                 (static_cast<unsigned char>(firstBytes[i + 1]) << 8));
        if (c == u'\n') break;
        line += c;
        // The longest line that can still match is the marker plus a carriage return, 16
        // characters; the 17th settles it as a book.
        if (line.size() > kMarker.size() + 1) return SlotFileKind::Book;
    }
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    return line == kMarker ? SlotFileKind::Placeholder : SlotFileKind::Book;
}

SlotFileKind ClassifySlotFile(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? SlotFileKind::Missing : SlotFileKind::Unreadable;
    // Checked before the open, because opening a FIFO for reading could block the start-up.
    if (!S_ISREG(st.st_mode)) return SlotFileKind::Unreadable;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // The file may have vanished since the lstat, which again means Missing.
    if (fd < 0) return errno == ENOENT ? SlotFileKind::Missing : SlotFileKind::Unreadable;
    // The marker line is 15 characters: a few more bytes decide.
    char buffer[64];
    std::size_t have = 0;
    bool failed = false;
    // A read may return less than asked for. The marker with carriage return and line feed takes
    // 34 bytes, so 64 are enough to decide.
    while (have < sizeof buffer) {
        ssize_t n = ::read(fd, buffer + have, sizeof buffer - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (failed) return SlotFileKind::Unreadable;
    return ClassifySlotBytes(std::string_view(buffer, have));
}

fs::path AutosaveFolder() {
    fs::path folder = settings::GetAppDataDir(settings::kTempFolder);
    if (folder.empty()) folder = settings::GetAppDataDir(settings::kLocalDataFolder);
    return folder;
}

AutosaveSlotLock::~AutosaveSlotLock() { Release(); }

// The source's descriptor becomes -1, so exactly one object owns the lock and the source's
// destructor does nothing.
AutosaveSlotLock::AutosaveSlotLock(AutosaveSlotLock&& other) noexcept
    : folder_(std::move(other.folder_)), slot_(other.slot_), fd_(std::exchange(other.fd_, -1)) {}

AutosaveSlotLock& AutosaveSlotLock::operator=(AutosaveSlotLock&& other) noexcept {
    if (this != &other) {
        // The slot held so far is freed before the other one is taken over; otherwise its
        // descriptor would leak and its lock stay held.
        Release();
        folder_ = std::move(other.folder_);
        slot_ = other.slot_;
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

AutosaveSlotLock::Result AutosaveSlotLock::TryAcquire(const fs::path& folder, int slot, AutosaveSlotLock& lock) {
    // Whatever the caller's lock held is given up first, even when the attempt then fails.
    lock.Release();
    if (folder.empty() || !IsValidSlot(slot)) return Result::Unavailable;
    const fs::path path = folder / AutosaveLockName(slot);
    // A releasing owner removes the lock file while it still holds the lock;
    // whoever locked the removed file sees that the name now points elsewhere
    // and tries again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return Result::Unavailable;
        // The lock belongs to this open of the file, so a second open is refused even within the
        // same process. LOCK_NB makes a taken slot return at once.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            return err == EWOULDBLOCK ? Result::Busy : Result::Unavailable;
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            lock.folder_ = folder;
            lock.slot_ = slot;
            lock.fd_ = fd;
            return Result::Acquired;
        }
        ::close(fd);
    }
    // After four lost races the slot is reported as Busy, and the scan passes over it.
    return Result::Busy;
}

fs::path AutosaveSlotLock::SlotFile() const { return IsHeld() ? folder_ / AutosaveFileName(slot_) : fs::path(); }

// The name is removed before the close frees the lock. In the other order a new owner could lock
// the file and then lose its name, and a third instance could create and lock a fresh file for the
// same slot. Repeated calls do nothing.
void AutosaveSlotLock::Release() {
    if (fd_ < 0) return;
    ::unlink((folder_ / AutosaveLockName(slot_)).c_str());
    ::close(fd_);
    fd_ = -1;
}

// With books in slots 3 and 7 and no other files, slot 1 is claimed, slot 2 is skipped, slot 3 is
// kept as recoverable and then replaced by slot 7. The book in slot 3 stays on disk for a later
// start.
AutosaveScan ClaimAutosaveSlot(const fs::path& folder) {
    AutosaveScan scan;
    if (folder.empty()) {
        platform::Log("No autosave folder: this instance runs without an autosave slot\n");
        return scan;
    }
    for (int slot = kFirstAutosaveSlot; slot <= kLastAutosaveSlot; ++slot) {
        const fs::path file = folder / AutosaveFileName(slot);
        struct stat st {};
        // Once a slot is owned, one without a file has nothing to offer, so no lock file is
        // created just to look at it.
        if (scan.own.IsHeld() && ::lstat(file.c_str(), &st) != 0 && errno == ENOENT) continue;  // nothing to look at
        AutosaveSlotLock lock;
        if (AutosaveSlotLock::TryAcquire(folder, slot, lock) != AutosaveSlotLock::Result::Acquired) continue;
        switch (ClassifySlotFile(file)) {
            case SlotFileKind::Missing:
                if (!scan.own.IsHeld()) {
                    const int created = CreatePlaceholder(file);
                    // This leaves only the switch: the lock is released and the search goes on
                    // with the next slot.
                    if (created == 0) break;  // appeared meanwhile: not ours to take
                    if (created < 0) platform::LogLine() << "Could not write the autosave placeholder " << file.string();
                    scan.placeholderWritten = created > 0;
                    // The slot is claimed even when its placeholder could not be written, since
                    // ownership rests on the lock and not on the file.
                    scan.own = std::move(lock);
                }
                break;
            case SlotFileKind::Placeholder:
                // A dead instance's placeholder; the slot is taken on a later start.
                ::unlink(file.c_str());
                break;
            case SlotFileKind::Book:
                scan.recoverable = std::move(lock);  // a higher slot replaces a lower one
                break;
            case SlotFileKind::Unreadable:
                break;
        }
    }
    return scan;
}

bool IsAnotherInstanceRunning(const fs::path& folder, std::initializer_list<int> callerSlots) {
    if (folder.empty()) return false;
    for (int slot = kFirstAutosaveSlot; slot <= kLastAutosaveSlot; ++slot) {
        // A lock the caller holds on another descriptor refuses it too: its own slots are passed over.
        if (std::find(callerSlots.begin(), callerSlots.end(), slot) != callerSlots.end()) continue;
        const fs::path path = folder / AutosaveLockName(slot);
        // Opened without O_CREAT: a missing lock file means that nobody owns the slot. A lock this
        // probe obtains itself is dropped by the close.
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        if (busy) return true;
    }
    return false;
}

}  // namespace orva::app
