#pragma once
// Autosave slots: each running instance owns one slot number from 1 to 255
// and autosaves its book into "Autosave<N>.sav" of the private autosave
// folder. Ownership is an advisory lock (flock) on "Autosave<N>.lock" in the
// same folder, held for the instance's life: the system frees it when the
// instance ends in any way, so a slot whose lock can be taken belongs to no
// running instance, and two instances starting together never get one slot.
// The book file itself may be replaced atomically without losing the claim.
//
// At start-up the scan claims the first slot without a file (creating it
// exclusively with the placeholder marker), deletes placeholders that dead
// instances left and finds the book a dead instance left behind.
#include <cstdint>
#include <initializer_list>
#include <filesystem>
#include <string>
#include <string_view>

namespace orva::app {

inline constexpr int kFirstAutosaveSlot = 1;
inline constexpr int kLastAutosaveSlot = 255;

/// "Autosave", the slot number in decimal and ".sav".
std::string AutosaveFileName(int slot);
/// "Autosave", the slot number and ".lock": the file whose lock owns the slot.
std::string AutosaveLockName(int slot);

/// The marker "<QVN_AUTO_SAVE>" as its 15 UTF-16 little-endian characters
/// (30 bytes, no byte-order mark, no line end): the content of a slot file
/// that holds no book yet.
std::string AutosavePlaceholderBytes();

/// What a slot file holds.
enum class SlotFileKind {
    Missing,      ///< there is no file
    Placeholder,  ///< the marker (or nothing at all): no book to recover
    Book,         ///< anything else: a book left to recover
    Unreadable,   ///< not a regular file, or it cannot be read
};

/// Classifies the bytes at the start of a slot file: a first line (UTF-16
/// characters up to the first line feed, one carriage return dropped) equal to
/// the marker, or an empty file, is a placeholder; anything else is a book.
SlotFileKind ClassifySlotBytes(std::string_view firstBytes);
/// Classifies the file at `path` (a symbolic link is never followed).
SlotFileKind ClassifySlotFile(const std::filesystem::path& path);

/// The autosave folder: the private per-user temporary folder (0700), or the
/// private local data folder when that cannot be had; empty when neither can.
/// The slot scan, the placeholders and the document's autosave all use it.
std::filesystem::path AutosaveFolder();

/// The lock that owns one slot. Move-only; releasing it (or destroying it)
/// removes the lock file and frees the slot.
class AutosaveSlotLock {
public:
    enum class Result { Acquired, Busy, Unavailable };

    AutosaveSlotLock() = default;
    ~AutosaveSlotLock();
    AutosaveSlotLock(AutosaveSlotLock&& other) noexcept;
    AutosaveSlotLock& operator=(AutosaveSlotLock&& other) noexcept;
    AutosaveSlotLock(const AutosaveSlotLock&) = delete;
    AutosaveSlotLock& operator=(const AutosaveSlotLock&) = delete;

    /// Tries to take the slot without waiting: Busy when a running instance
    /// holds it, Unavailable when its lock file cannot be opened.
    static Result TryAcquire(const std::filesystem::path& folder, int slot, AutosaveSlotLock& lock);

    bool IsHeld() const { return fd_ >= 0; }
    /// The slot number, 0 when none is held.
    int Slot() const { return fd_ >= 0 ? slot_ : 0; }
    /// The slot's autosave file; empty when none is held.
    std::filesystem::path SlotFile() const;
    void Release();

private:
    std::filesystem::path folder_;
    int slot_ = 0;
    int fd_ = -1;
};

/// The outcome of the start-up scan.
struct AutosaveScan {
    AutosaveSlotLock own;          ///< this instance's slot (not held: no slot, number 0)
    AutosaveSlotLock recoverable;  ///< the highest slot that holds a dead instance's book
    bool placeholderWritten = false;
};

/// Claims this instance's slot in `folder` and finds a recoverable book.
/// The recoverable slot stays locked until the caller releases it, so another
/// instance starting meanwhile neither offers it nor claims it.
AutosaveScan ClaimAutosaveSlot(const std::filesystem::path& folder);

/// True when a running instance other than the caller owns a slot in
/// `folder`. The caller names every slot it holds itself (its own slot and a
/// recoverable slot it keeps locked); those never count.
bool IsAnotherInstanceRunning(const std::filesystem::path& folder, std::initializer_list<int> callerSlots);

}  // namespace orva::app
