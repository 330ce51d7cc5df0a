#pragma once
// Crash recovery: a book that a dead instance left in its autosave slot is
// offered to the user, copied to a book file of the user's choice and opened.
// The slot file is deleted only after the copy succeeded; when the copy fails
// the file is kept (and offered again at the next start) and the user is told.
// When the user wants the book but cancels the Save As dialog, the file is
// kept (and its slot stays locked) and the book is opened from it untitled;
// the file goes when that book is saved. A book that the user declines to
// recover is deleted.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/AutosaveSlots.h"

namespace orva::app {

inline constexpr const wchar_t* kRecoverCaption = L"Auto Recover";
inline constexpr const wchar_t* kRecoverQuestion =
    L"An auto recovery file has been found on your system. Would you like to recover this file?";
/// The Save As dialog of the recovered book: file filter and default extension.
inline constexpr const char* kRecoverFileFilter = "Quorvane Files (*.qvn)|*.qvn";
inline constexpr const char* kRecoverDefaultExtension = "qvn";

/// The chosen path with ".qvn" appended when its file name has no extension.
std::filesystem::path WithBookExtension(const std::filesystem::path& chosen);
/// Profile section and entry that remember the folder of the last book dialog.
inline constexpr const char* kLastOpenSaveSection = "Last OpenSave";
inline constexpr const char* kLastOpenSaveEntry = "qvn";

/// Shows the Save As dialog in `initialFolder` (empty: the dialog's own
/// choice) with an overwrite prompt; the chosen path, or nullopt on cancel.
using SaveAsChooser = std::function<std::optional<std::filesystem::path>(const std::filesystem::path& initialFolder)>;

/// How an offer ended.
struct RecoveryOutcome {
    enum class Kind {
        NotOffered,  ///< no recoverable slot, or nobody to ask: the file stays
        Declined,    ///< the user said No: the file is deleted
        Cancelled,   ///< the user cancelled the Save As dialog: the file is kept and stays
                     ///< locked, and `bookPath` names it, to be opened as an untitled book
        Recovered,   ///< copied to `bookPath`, which is to be opened; the file is deleted
        CopyFailed,  ///< the copy failed: the file is kept and the user was told
    };
    Kind kind = Kind::NotOffered;
    std::filesystem::path bookPath;  ///< the book to open (Recovered), the kept slot file (Cancelled)
    std::string error;               ///< why the copy failed (CopyFailed only)
};

/// Asks about the book in the locked `slot` and recovers it; the slot's lock
/// is released at the end, except after a cancelled Save As (see Cancelled).
RecoveryOutcome OfferAutoRecover(AutosaveSlotLock& slot, const SaveAsChooser& chooseSavePath);

/// Copies `from` to `to` through a temporary file that replaces `to` only when
/// complete. False (and `error`) on failure, `to` then stays as it was.
bool CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string* error = nullptr);

}  // namespace orva::app
